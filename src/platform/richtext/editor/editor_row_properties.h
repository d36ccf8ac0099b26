#pragma once
// A table row in the editor is a paragraph whose properties say what it is: its cells' edges,
// borders, alignments and stops (the row property), and what the row property does not say:
// its cells' paragraphs, paddings, vertical places and direction (editor_cell_formats.h).
#include "platform/richtext/rich_text_model.h"

#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Whether the paragraph is a table row, its tab characters the ends of its cells.
bool is_table_row(const wxRichTextParagraph& paragraph);

// Makes the paragraph the row, whose text is `runs`.
void set_row_properties(wxRichTextParagraph& paragraph, const TableRow& row, const std::vector<Run>& runs);

// The row the paragraph is (no cells when it is none); with `cell_formats`, its cells'
// paragraphs too, listed as the numbers its paragraph ends name them (cell_paragraph_ends.h).
// Read from its properties on every call: the editor reads a row through its model
// (row_model.h).
TableRow editor_row(const wxRichTextParagraph& paragraph, bool cell_formats);

// The property of the paragraph that says its row (with `cell_formats`, its cells'
// paragraphs); a null variant when it has none. Its data changes whenever the property does.
wxVariant row_property_value(const wxRichTextParagraph& paragraph, bool cell_formats);

// Where each cell's text starts and ends as print lays the row out, in millimetres from
// where its first cell's text starts, the cells from the left in their order (whatever the
// row's direction): the editor shows the row's cells so.
struct CellTextEdges {
    double left = 0, right = 0;
};
std::vector<CellTextEdges> cell_text_edges(const TableRow& row);

// Where print starts the first cell's text, in millimetres from where the row's text may
// start, in a room `room_mm` wide: the row's left and the first cell's padding; for a
// centred or right-aligned row, where print centres it or puts it to the right in that
// room, never left of the room (a row wider than its room starts at its left, as far in
// reach as a left-aligned one). The editor shows the row's text so far in, in the room it
// wraps plain paragraphs in.
double first_cell_text_left(const TableRow& row, double room_mm);

// The properties that give a row paragraph these cells' paragraphs (each cell's list as the
// numbers of its paragraph ends name them), in place of its own.
wxRichTextProperties cell_formats_properties(const TableRow& row);

} // namespace richtext
