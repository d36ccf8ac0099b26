#pragma once
// A table row laid out in its columns: each cell's paragraphs become paragraphs indented to
// the cell's text, and the cells' borders become strokes once the row's height is known.
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/text_decorations.h"

#include <vector>

namespace richtext {

// A cell of a row as it is laid out (mm from the picture's left and the row's top).
struct RowCell {
    std::vector<Paragraph> paragraphs; // the cell's, indented to its text
    double left = 0, right = 0;        // its edges
    double text_left = 0;              // where its text starts, from which its tab stops count
    double top_padding = 0, bottom_padding = 0;
    VerticalAlign vertical = VerticalAlign::Top;
};

// The cells of a row paragraph (one whose format has cells) at a text width in mm, in the
// row's order (a right-to-left row's first cell the rightmost). Cells the row definition
// lacks are an inch wide.
std::vector<RowCell> split_row(const Paragraph& row, double width_mm);

// The borders of the row's cells from top to bottom (mm).
std::vector<Stroke> cell_borders(const TableRow& row, const std::vector<RowCell>& cells, double top, double bottom);

} // namespace richtext
