#pragma once
// The "-" print shows where it ends a line at an optional hyphen (U+00AD, which shows
// nothing anywhere else): the editor shows it after the line's last letter, in that letter's
// font and colour, on the line's baseline, in a paragraph and in a table's cell alike.
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Whether the character at `position` (buffer coordinates) of the paragraph is an optional
// hyphen.
bool is_optional_hyphen_at(wxRichTextParagraph& paragraph, long position);
// The same for a position of the object (text; anything else holds none).
bool is_optional_hyphen_in(const wxRichTextObject& object, long position);

// Draws the "-" of the optional hyphen at `position` (buffer coordinates) from `x` (ending
// at `x` when `leftward`), its baseline at `baseline`.
void draw_line_end_hyphen(wxDC& dc, wxRichTextParagraph& paragraph, long position, int x, int baseline,
                          bool leftward = false);

} // namespace richtext
