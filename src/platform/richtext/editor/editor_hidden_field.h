#pragma once
// Hidden text (\v) in the editor: one object that keeps the text, its format in the
// object's attributes, for the RTF written back, and takes no room and draws nothing, as in
// the printed text.
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// The name of the editor's hidden-text field type.
constexpr const char* kHiddenFieldType = "qm-hidden";

// Makes the field type known to the editor's toolkit (and to its own clipboard format);
// calls after the first do nothing.
void register_hidden_field();

// A new hidden text of the character attributes.
wxRichTextObject* new_hidden_field(const wxString& text, const wxRichTextAttr& attributes,
                                   wxRichTextObject* parent = nullptr);

// The text of a hidden field; false when the object is none.
bool hidden_field_text(const wxRichTextObject& object, wxString& text);

} // namespace richtext
