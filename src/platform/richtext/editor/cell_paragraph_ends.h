#pragma once
// The ends of a table cell's paragraphs in the editor. The editor shows a cell's paragraphs
// as lines of the row (a row breaks its lines at every line break, row_paragraph.h): an end
// is a line break, an object of its own that names the paragraph it starts, by its number
// among the cell's paragraphs as the row's cell formats list them (editor_cell_formats.h).
// The cell's first paragraph is that list's first. A line break typed in a cell names none
// and stays a line break; deleting an end joins the paragraph after it to the one before,
// which keeps its format, as paragraphs outside tables join.
#include <optional>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// A new end of a cell's paragraph, in the attributes, that starts the cell's paragraph `number`.
wxRichTextObject* new_cell_paragraph_end(const wxRichTextAttr& attributes, int number,
                                         wxRichTextObject* parent = nullptr);

// The number of the cell paragraph the object starts, if it is a cell paragraph's end.
std::optional<int> cell_paragraph_started(const wxRichTextObject& object);

// The attributes of text typed at the position (in buffer positions) at the start of a
// cell's paragraph, the cell's first one included (after the cell end of the cell before,
// or at the row's start): those of the paragraph's first character, or, where the paragraph
// is empty, those of the end that starts it (of the cell end that ends it, for an empty
// cell's first). False elsewhere, where typed text takes the attributes of the character
// before it.
bool attributes_at_cell_paragraph_start(const wxRichTextParagraphLayoutBox& box, long position,
                                        wxRichTextAttr& attributes);

} // namespace richtext
