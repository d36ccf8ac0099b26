#pragma once
// Each paragraph of the editor is of the class that lays it out: a table row a
// RowParagraph (row_paragraph.h), any other a PrintedParagraph (printed_paragraph.h). The
// toolkit makes plain paragraphs of its own when it splits, pastes or undoes.
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// A new paragraph of the box for the text of a row (`row`) or of any other paragraph.
wxRichTextParagraph* new_editor_paragraph(wxRichTextObject* parent, bool row);

// Readies each paragraph of the box in the range (and those beside it) for layout after an
// edit: makes it of its class, to be laid out anew, and its raised and lowered text of the
// editor's object for it (raised_text.h).
void prepare_edited_paragraphs(wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range);

} // namespace richtext
