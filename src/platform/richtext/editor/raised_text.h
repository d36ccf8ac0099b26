#pragma once
// Raised and lowered text in the editor (a superscript or subscript, \up and \dn), shown as
// print shows it (script_placement.h): a superscript or subscript at print's share of its
// size, each baseline moved as far as print moves it, mapped to the screen's pixels as the
// editor maps print's other lengths. The toolkit's own text object shrinks a script to two
// thirds of its size in whole points and puts it at its line's top or foot; the editor's
// object measures (the caret, the mouse and the selection with it) and draws such text
// alike. A superscript or subscript keeps its line's height, as in print; \up and \dn make
// room for themselves. What the text holds and its format (the RTF written back) stay as
// they were.
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Gives each text of the paragraph that the range touches and that is raised or lowered
// the editor's object for it (the toolkit makes its own whenever it splits, pastes or
// types text). Returns the range of the texts given one, for the paragraph to be laid out
// anew there; wxRICHTEXT_NONE when none was.
wxRichTextRange show_raised_text_as_printed(wxRichTextParagraph& paragraph, const wxRichTextRange& range);

} // namespace richtext
