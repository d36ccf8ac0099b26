#pragma once
// Where a paragraph's lines lie across the text: its indents measured from the side its
// lines start at, and its first line's start moved back for a list label that is centred
// on it or ends at it. Right-to-left paragraphs take their indents, and the place of their
// label, from the right, as Word and LibreOffice mirror them.
#include "platform/richtext/rich_text_model.h"

namespace richtext {

// How far before the first line's start (in its reading direction) its label begins: 0
// for a label that starts there, its width for one that ends there, half of it for one
// centred on it. LibreOffice aligns the labels of right-to-left lines to the left or
// the right of the page as it does those of left-to-right ones: seen from the start of a
// `mirrored` line (laid out from the right), left and right swap.
double label_lead(Align label_align, bool mirrored, double label_width);

struct LineBox {
    double left = 0, right = 0; // mm from the text's left edge
};

struct ParagraphBoxes {
    LineBox first; // the first line's, reaching into the margin for a hanging label
    LineBox other; // every other line's
};

// The boxes of the lines of a paragraph in a text `width` mm wide; `lead` moves the first
// line's start back (label_lead). From the right for a `mirrored` (right-to-left)
// paragraph. The first line keeps at least 1 mm, every line at least 1 mm.
ParagraphBoxes paragraph_boxes(const ParaFormat& format, double width, double lead, bool mirrored);

// Where a plain bullet (a list item without a label of its own) starts: at the first line's
// indent, mm from the text's left edge; on a `mirrored` line its left end there, as
// LibreOffice puts a label. The first line's text starts at the paragraph's indent.
double bullet_position(const ParaFormat& format, double width, bool mirrored);

// Where a position on a line lies in its reading direction, mm from the side the text's
// lines start at (the tab stops are measured so): the same for left-to-right text.
double reading_position(double x, double width, bool mirrored);

} // namespace richtext
