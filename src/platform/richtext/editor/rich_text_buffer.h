#pragma once
// The rich-text model to and from the buffer of the editor (wxRichTextCtrl). Pictures
// carry their RTF group as a property, so what comes back out is the picture that went
// in; pictures pasted in the editor come back as PNG.
#include "platform/richtext/editor/editor_char_format.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/rich_text_model.h"

#include <cstdint>
#include <optional>
#include <vector>

class wxRichTextAttr;
class wxRichTextBuffer;
class wxRichTextObject;
class wxRichTextParagraph;
class wxRichTextParagraphLayoutBox;
class wxString;

namespace richtext {

// Replaces the buffer's content by the document.
void load_into_buffer(const Document& document, wxRichTextBuffer& buffer);
// Replaces the buffer's content by the RTF text, each paragraph built as soon as it is
// read: the same content as load_into_buffer(read_rtf(rtf), buffer) without the whole
// document held on the way.
void load_rtf_into_buffer(const wxString& rtf, wxRichTextBuffer& buffer);
// The buffer's content as a document.
Document document_from_buffer(const wxRichTextBuffer& buffer);

// The paragraph alone as a document, as print reads it, and for each character of its runs'
// text (one run after another, a picture one character, hidden text included) where it
// stands in the paragraph, from its start.
Document paragraph_document(const wxRichTextParagraph& paragraph, std::vector<long>& positions);

// Twips between the default tab stops of the buffer's text.
int editor_default_tab(const wxRichTextBuffer& buffer);

// The paragraph's tab stops with their kinds and leaders, which the editor keeps beside
// its own stops (positions only).
std::vector<TabStop> editor_tab_stops(const wxRichTextParagraph& paragraph);

// The paragraph's format as the editor holds it, its tab stops with their kinds.
ParaFormat editor_paragraph_format(const wxRichTextParagraph& paragraph);

// Turns the tabs typed or pasted as characters into the editor's tab objects, but in
// table rows, whose tab characters end their cells.
void tabs_to_fields(wxRichTextParagraphLayoutBox& box);

// Whether a paragraph of these attributes shows its bullet or list label: BackSpace at a
// list item's start hides it, the item's text staying where it stood.
bool shows_bullet(const wxRichTextAttr& attr);

// The two paragraphs that Enter made of one take the settings the editor keeps beside its
// own attributes (the direction, line spacing, the kinds of tab stops) from the one that
// kept them; true if either changed.
bool carry_paragraph_format(wxRichTextParagraph& first, wxRichTextParagraph& second);

// How the paragraph's list label stands at its place, when the paragraph shows a label of
// text ("1.", "Question 10:") before its first line; none for a plain bullet or none.
std::optional<Align> text_label_align(const wxRichTextParagraph& paragraph);

// Whether the paragraph reads from the right (its lines start at their right edge).
bool is_right_to_left(const wxRichTextParagraph& paragraph);

// The colour of the paragraph's list label, when its label gives it one.
std::optional<wxColour> label_colour(const wxRichTextParagraph& paragraph);

// A list item made by breaking a labelled item `before` (Enter) takes the label that
// follows: the next number ("12." then "13."), the next letter ("a." then "b."), else
// the same label. False when `before` has no label or the item already has its own.
bool continue_label(wxRichTextParagraph& item, const wxRichTextParagraph& before);

// Indents of a bullet set in the editor when the paragraph has none (RichEdit's).
constexpr int kBulletLeftTwips = 990;
constexpr int kBulletHangTwips = 495;

} // namespace richtext
