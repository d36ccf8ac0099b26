#pragma once
// The paragraphs of a table row's cells: the row's text cut at its cell ends, each cell's
// text at its paragraph ends, each paragraph with the format the cell gives it.
#include "platform/richtext/rich_text_model.h"

#include <vector>

namespace richtext {

// The runs of each cell of the row's text: the text between two cell ends, pictures where
// they stand. What follows the last cell end is no cell unless it holds something.
std::vector<std::vector<Run>> cell_runs(const std::vector<Run>& runs);

// The runs of each paragraph of a cell's runs (one more than its paragraph ends).
std::vector<std::vector<Run>> paragraph_runs(const std::vector<Run>& runs);

// The cell's paragraphs with their formats, labels and text, not yet placed in a column. A
// paragraph the cell has no format for is aligned as the cell and has its stops; a cell of
// a row without its cells' paragraph formats takes the row paragraph's indents and spacing.
std::vector<Paragraph> cell_paragraphs(const TableCell& cell, const Paragraph& row, const std::vector<Run>& runs);

} // namespace richtext
