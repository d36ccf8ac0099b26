#pragma once
// A table row of the editor laid out by print (rich_text_layout.h, printed_lines): each
// line of its cells' paragraphs, where it starts in the buffer and where print puts each
// of its pieces. Where a cell's line breaks, where a wide label's tab puts the text and
// where a tab on a wrapped line stands are read here, so that the editor shows them where
// the paper has them.
#include "platform/richtext/rich_text_model.h"

#include <cstddef>
#include <optional>
#include <vector>

class wxRichTextParagraph;

namespace richtext {

class RowModel;

struct PrintedRowLine {
    // The number of the cell's paragraph it is of, among the row's paragraphs that take a line.
    size_t paragraph = 0;
    // The buffer position of its first character; -1 for a line that holds none.
    long start = -1;
    // Its pieces, each at its buffer position (-1 for a list label's) and its place (mm from
    // where the first cell's text starts, the cells from the left as the row's model places
    // them: editor_row_properties.h, CellTextEdges).
    // `ink_right`: where its ink ends (its blanks left out), as `x` counts; `starts_word`:
    // whether it starts a word; `width`: how far it reaches; `leader`: what fills a tab (none
    // for another piece), as PrintedLine's places say.
    struct Place {
        long at = -1;
        double x = 0;
        double ink_right = 0;
        bool starts_word = true;
        double width = 0;
        std::optional<TabLeader> leader = std::nullopt;
    };
    std::vector<Place> places;
    // Where the ink of its text (its label left out) ends on the right, as its places count.
    double text_right = 0;
    // Its top (mm below the row's top), its height and how far its baseline lies below its
    // top; where what follows the row starts (mm below the row's top).
    double top = 0, height = 0, ascent = 0, row_end = 0;
};

// The row's lines as print lays them out, its cells where the model places them.
std::vector<PrintedRowLine> printed_row_lines(const wxRichTextParagraph& row, const RowModel& model);

// Where print starts the line of the row's cells that holds the position, and the line
// after it in its paragraph (each a buffer position; -1 for none).
struct PrintedLineBounds {
    long start = -1, next = -1;
};
PrintedLineBounds printed_line_bounds(const std::vector<PrintedRowLine>& lines, long position);

} // namespace richtext
