#pragma once
// What the editor's row property does not say of a table row: each cell's paragraphs (their
// formats and labels), the paddings, where a cell's text stands in the row's height and the
// row's direction. The editor keeps them as the RTF of the row without its text.
#include "platform/richtext/rich_text_model.h"

#include <wx/string.h>

namespace richtext {

// The property of a row paragraph whose text is `runs`.
wxString cell_formats_property(const TableRow& row, const std::vector<Run>& runs);

// The row as the property says beyond `row` (read from the row property): the cells it
// has both of take their paragraphs, paddings and vertical places.
void read_cell_formats(const wxString& property, TableRow& row);

} // namespace richtext
