#pragma once
// Paragraph commands (alignment, bullets) on the paragraphs of the editor's table rows: a
// row's own paragraph format is its place between the margins, while what prints of each
// cell's paragraphs is in the row's cell formats (editor_row_properties.h). A command on the
// row's text changes the formats of the cells' paragraphs it covers.
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/editor/row_model.h"

#include <functional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// A paragraph of a cell, by the number the cell's list of paragraphs gives it.
using CellParagraphPlace = RowModel::Place;

// The paragraphs of the row's cells that the range of buffer positions covers (its end
// excluded; an empty range is a caret before its start, a caret at the row's end is in
// its last cell), in order.
std::vector<CellParagraphPlace> cell_paragraphs_in(const wxRichTextParagraph& row, const wxRichTextRange& range);

// The row's cells' paragraphs at those places, those the row's list does not hold yet as
// its cells' own paragraphs are.
std::vector<CellParagraph> cell_paragraphs_at(const wxRichTextParagraph& row,
                                              const std::vector<CellParagraphPlace>& places);

// Changes the cells' paragraphs the range covers in each row of the box it touches, as one
// step to undo per row; false when it touches no row.
bool change_cell_paragraphs(wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range,
                            const std::function<void(CellParagraph&)>& change);

} // namespace richtext
