/*
 * Turns a paragraph's indents, given in twips, into line boxes in millimetres. Positions are
 * worked out from the start side and then mirrored across the width for right-to-left text.
 */
#include "platform/richtext/paragraph_boxes.h"

#include <algorithm>

namespace richtext {

double label_lead(Align label_align, bool mirrored, double label_width)
{
    switch (label_align) {
    case Align::Center: return label_width / 2;
    case Align::Right: return mirrored ? 0 : label_width;
    default: return mirrored ? label_width : 0;
    }
}

ParagraphBoxes paragraph_boxes(const ParaFormat& f, double width, double lead, bool mirrored)
{
    // In the reading direction: from the start side.
    const double start = f.left_indent / kTwipsPerMm;
    // The end stays at least 1 mm past the start, even when the indents add up to more than the
    // width.
    const double end = std::max(start + 1.0, width - f.right_indent / kTwipsPerMm);
    // A bulleted first line starts at the left indent, and the first line is capped 1 mm before
    // the end. For example, left 10 mm, first 5 mm and lead 3 mm give a start of 12 mm.
    const double first = std::min(start + (f.bullet ? 0 : f.first_indent / kTwipsPerMm) - lead, end - 1.0);
    const auto placed = [&](double from, double to) {
        return mirrored ? LineBox{width - to, width - from} : LineBox{from, to};
    };
    return {placed(first, end), placed(start, end)};
}

double bullet_position(const ParaFormat& f, double width, bool mirrored)
{
    return reading_position((f.left_indent + f.first_indent) / kTwipsPerMm, width, mirrored);
}

double reading_position(double x, double width, bool mirrored)
{
    return mirrored ? width - x : x;
}

} // namespace richtext
