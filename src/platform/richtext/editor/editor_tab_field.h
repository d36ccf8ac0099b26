#pragma once
// A tab in the editor: a field of one character (its text a '\t') that reaches as far as
// print's tab does (print's layout applies the stops: left, centre, right and decimal, the
// hanging indent, default stops), and draws what fills it up to the stop: its leader and,
// when underlined, its line ("Name: ____"). How far it reaches is in tab_places.h, its
// leader in tab_leader.h.
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// The name of the editor's tab field type.
constexpr const char* kTabFieldType = "qm-tab";

// Makes the tab field type known to the editor's toolkit (and to its own clipboard
// format); calls after the first do nothing.
void register_tab_field();

// A new tab of the character attributes.
wxRichTextObject* new_tab_field(const wxRichTextAttr& attributes, wxRichTextObject* parent = nullptr);

bool is_tab_field(const wxRichTextObject& object);

// The character attributes the tab is drawn and measured in: its paragraph's with its own.
wxRichTextAttr tab_attributes(const wxRichTextObject& tab);

} // namespace richtext
