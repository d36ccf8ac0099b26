#pragma once
// Edits in the editor that keep its table rows rows. A row is one paragraph whose tab
// characters end its cells (its tabs within cells are tab objects); the row's end, after
// its last cell end, holds nothing. A row goes whole or keeps every cell end: no key joins
// a paragraph to a row or a row to a paragraph, and no text stands after a row's last
// cell, where the printed row has no cell to show it.
#include "platform/richtext/rich_text_model.h"

#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// The row that holds the position (its end included), or null.
wxRichTextParagraph* row_at(const wxRichTextParagraphLayoutBox& box, long position);

// Whether deleting the characters of the range (its end excluded, as the editor's
// selections are) leaves every row whole or gone whole.
bool deletion_keeps_rows(const wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range);

// The text of each cell that the range (its end excluded) covers, when it lies in one row
// and reaches over a cell end: emptying these (from the last) empties the cells' selected
// text and keeps the cells, as a word processor does with a selection across cells. Each
// range is the editor's own (its end included); a cell the range covers only the end of
// gives none. Empty for any other range.
std::vector<wxRichTextRange> cell_texts_in(const wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range);

// Whether text may go in at the position: anywhere but at a row's end.
bool insertion_keeps_rows(const wxRichTextParagraphLayoutBox& box, long position);

// Where the caret goes from the position in a row to the next cell (or, with back, to the
// previous one): the cell's start; after the last cell the start of what follows the row,
// -1 when nothing does.
long neighbour_cell_start(const wxRichTextParagraphLayoutBox& box, long position, bool back);

// The document as the text of one cell, to be pasted into a cell: its paragraphs become
// line breaks (a last one too when the text ended its paragraph), the cells of its rows
// stand apart by tabs.
Document as_cell_text(const Document& document, bool ends_with_paragraph);

// Whether the document holds a table row.
bool has_rows(const Document& document);

} // namespace richtext
