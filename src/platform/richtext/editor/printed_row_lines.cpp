/*
 * Lays a table row out with print's line layout and carries each printed line back to the editor's
 * buffer positions, with places in mm from the first cell's text start. The row becomes a
 * one-paragraph document whose `positions` give, for each index of its text, an offset from the
 * row's start. The cells' paragraphs are numbered in split_row's order, keeping those that take a
 * line, so that a line's paragraph number and index within it map to a buffer position.
 * printed_line_bounds then looks up a position among these lines.
 */
#include "platform/richtext/editor/printed_row_lines.h"

#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/table_layout.h"

#include <algorithm>
#include <string>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

std::vector<PrintedRowLine> printed_row_lines(const wxRichTextParagraph& row, const RowModel& model)
{
    std::vector<long> positions;
    Document document = paragraph_document(row, positions);
    std::vector<PrintedRowLine> out;
    // No document or no cell edges gives no lines.
    if (document.paragraphs.empty() || model.edges().empty())
        return out;
    Paragraph& paragraph = document.paragraphs.front();
    // The row laid out where the model places its cells: from the left in their order, as
    // wide as it is.
    paragraph.format.row.align = Align::Left;
    paragraph.format.row.rtl = false;
    // Example: a last cell edge at 150 mm lays the row out 160 mm wide; the clamp keeps the width
    // between 10 and 9000.
    const double width = std::clamp(model.edges().back().right + 10.0, 10.0, 9000.0);

    // Where each of the row's paragraphs starts in its text (a picture one character), in the
    // order print lays them out, those that take no line left out.
    std::vector<size_t> bases(1, 0);
    size_t at = 0;
    for (const Run& run : paragraph.runs) {
        if (run.is_picture) {
            ++at;
            continue;
        }
        for (const char32_t c : run.text) {
            ++at;
            // A cell end or cell paragraph end closes a paragraph, so the next starts one past it:
            // "ab" and an end give bases {0, 3}.
            if (c == kCellEnd || c == kCellParagraphEnd)
                bases.push_back(at);
        }
    }
    std::vector<size_t> laid_bases;
    size_t index = 0;
    const std::vector<RowCell> cells = split_row(paragraph, width);
    const double origin = cells.empty() ? 0 : cells.front().text_left;
    for (const RowCell& cell : cells)
        for (const Paragraph& of_cell : cell.paragraphs) {
            if (!takes_no_line(of_cell))
                laid_bases.push_back(index < bases.size() ? bases[index] : std::u32string::npos);
            ++index;
        }

    const long row_start = row.GetRange().GetStart();
    const auto buffer_position = [&](size_t paragraph_number, size_t in_paragraph) -> long {
        if (paragraph_number >= laid_bases.size() || in_paragraph == std::u32string::npos ||
            laid_bases[paragraph_number] == std::u32string::npos)
            return -1;
        const size_t i = laid_bases[paragraph_number] + in_paragraph;
        // An index past `positions` gives -1 rather than reading out of range.
        return i < positions.size() ? row_start + positions[i] : -1;
    };
    for (const PrintedLine& line : printed_lines(document, width)) {
        PrintedRowLine shown;
        shown.top = line.top - line.row_top;
        shown.height = line.height;
        shown.ascent = line.ascent;
        shown.row_end = line.row_end - line.row_top;
        shown.paragraph = line.paragraph;
        shown.start = buffer_position(line.paragraph, line.first);
        shown.text_right = line.text_right - origin;
        for (const PrintedLine::Place& place : line.places)
            shown.places.push_back({buffer_position(line.paragraph, place.at), place.x - origin,
                                    place.ink_right - origin, place.starts_word, place.width, place.leader});
        out.push_back(std::move(shown));
    }
    return out;
}

PrintedLineBounds printed_line_bounds(const std::vector<PrintedRowLine>& lines, long position)
{
    PrintedLineBounds bounds;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].start < 0 || lines[i].start > position)
            continue;
        // (the last line starting at or before the position, in its paragraph)
        if (bounds.start > lines[i].start)
            continue;
        // The latest start at or before the position wins; on equal starts, the later line does.
        bounds.start = lines[i].start;
        bounds.next = -1;
        // Example: starts 10 and 25 in paragraph 0 and 40 in paragraph 1, position 30: start 25,
        // next -1.
        if (i + 1 < lines.size() && lines[i + 1].paragraph == lines[i].paragraph)
            bounds.next = lines[i + 1].start;
    }
    return bounds;
}

} // namespace richtext
