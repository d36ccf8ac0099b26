#pragma once
// A table row laid out in its columns: each cell's text becomes a paragraph indented to
// its column, and the cells' borders become strokes once the row's height is known.
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/text_decorations.h"

#include <vector>

namespace richtext {

struct RowCells {
    std::vector<Paragraph> paragraphs; // one a cell, indented to the cell's column
    std::vector<double> edges;         // mm: the first cell's left edge, then each cell's right edge
};

// The cells of a row paragraph (one whose format has cells) at a text width in mm. Cells
// the row definition lacks are an inch wide.
RowCells split_row(const Paragraph& row, double width_mm);

// The borders of the row's cells from top to bottom (mm).
std::vector<Stroke> cell_borders(const TableRow& row, const std::vector<double>& edges, double top, double bottom);

} // namespace richtext
