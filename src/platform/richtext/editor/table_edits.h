#pragma once
// Edits in the editor that keep its table rows rows. A row is one paragraph whose tab
// characters end its cells (its tabs within cells are tab objects); the row's end, after
// its last cell end, holds nothing. A row goes whole or keeps every cell end: no key joins
// a paragraph to a row or a row to a paragraph, and no text stands after a row's last
// cell, where the printed row has no cell to show it.
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/editor/row_model.h"

#include <optional>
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

// What to delete of a selection (the range, its end excluded) so that rows stay rows, as
// a word processor empties a selection across a table's rows: the paragraphs and rows it
// takes whole go, and of each row it takes in part the selected text of each cell goes, the
// row's end staying. Ranges of the editor's own (their ends included), in order, to be
// deleted from the last. Empty where deleting the range as it stands keeps the rows, and
// where it takes text of a paragraph (no row) in part and of a row too, which is left as
// it is; cell_texts_in() for a range in one row.
std::vector<wxRichTextRange> deletion_keeping_rows(const wxRichTextParagraphLayoutBox& box,
                                                   const wxRichTextRange& range);

// Whether text may go in at the position: anywhere but at a row's end.
bool insertion_keeps_rows(const wxRichTextParagraphLayoutBox& box, long position);

// Where the caret goes from the position in a row to the next cell (or, with back, to the
// previous one): the cell's start; after the last cell the start of what follows the row,
// -1 when nothing does.
long neighbour_cell_start(const wxRichTextParagraphLayoutBox& box, long position, bool back);

// Where Up (or Down) takes the caret in and around table rows, as a word processor moves
// in a table: to the line above (below) in the caret's own cell; from a cell's first (last)
// line to the same cell's last (first) line in the row before (after); from a row's cell,
// or from the line before (after) a row, to that paragraph (its last or first line, for
// the caller to find the place shown nearest the caret's column on). The caret stands
// before `position` and is shown on `line`.
struct ColumnMove {
    // The caret positions of a cell's line (buffer positions the caret stands before): from
    // its first character to the line break or cell end that ends it, or to its last
    // character where it wraps.
    wxRichTextRange cell_line = wxRICHTEXT_NONE;
    bool starts_laid_out_line = false; // the cell's line starts a line the toolkit laid out
    const wxRichTextParagraph* paragraph = nullptr;
};
// None where neither the caret's paragraph nor the one it goes to is a row (the toolkit's
// own move); a move to nowhere (neither line nor paragraph) at the text's start or end.
std::optional<ColumnMove> column_move(const wxRichTextParagraphLayoutBox& box, long position, wxRichTextLine& line,
                                      bool down);

// The document as the text of one cell, to be pasted into a cell: its paragraphs become
// line breaks (a last one too when the text ended its paragraph), the cells of its rows
// stand apart by tabs.
Document as_cell_text(const Document& document, bool ends_with_paragraph);

// The document of a copy (`fragment`, the toolkit's copy of a selection) whose rows stand
// whole: a row copied from inside it (from `start`, the place in the row the selection
// starts at) keeps its cells from there on, as wide as they were, the first of them its
// paragraphs from there on, each in its own format; a row the copy ends inside ends with
// the cell it ends in.
Document copied_document(const wxRichTextBuffer& fragment, const std::optional<RowModel::Place>& start);

// A word processor's copy of a table ends with the empty paragraph that follows a table
// there (LibreOffice's does), which pasted would be an empty line: takes it away. True if
// the document ends with a row.
bool ends_with_table(Document& document);

// Whether the document holds a table row.
bool has_rows(const Document& document);

} // namespace richtext
