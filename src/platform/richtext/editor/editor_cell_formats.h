#pragma once
// What the editor's row property does not say of a table row: each cell's paragraphs (their
// formats and labels), the paddings, where a cell's text stands in the row's height, the
// row's direction and its height. The editor keeps them as the RTF of the row without its
// text.
#include "platform/richtext/rich_text_model.h"

#include <wx/string.h>

namespace richtext {

// The property of a row paragraph whose text is `runs`.
wxString cell_formats_property(const TableRow& row, const std::vector<Run>& runs);

// The row as the property says beyond `row` (read from the row property): its paddings,
// direction and height; the cells it has both of take their paragraphs, paddings and
// vertical places.
void read_cell_formats(const wxString& property, TableRow& row);

// A paragraph end in the editor's row that starts the paragraph after the one before it in
// its cell (one the editor cannot mark: in hidden text).
constexpr int kNextCellParagraph = -1;

// The row's cells' paragraph formats after the editor changed its text: `starts` gives, for
// each paragraph end of the row's text in order, the number of the cell's paragraph it
// starts, as the row's cells list them when it was loaded (a cell's first paragraph is the
// first listed). A paragraph keeps the format it had; one the list does not have (its end
// brought from another cell) is aligned as its cell.
void follow_paragraph_ends(Paragraph& row, const std::vector<int>& starts);

} // namespace richtext
