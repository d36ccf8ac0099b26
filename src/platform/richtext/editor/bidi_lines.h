#pragma once
// Lines of the editor that hold right-to-left text, shown in the order the printed text
// shows them. The toolkit lays a line out in the order its characters are stored; such a
// line is shown (shown_line.h) with its parts (`bidi_order`) where print puts them, each part
// as one string, and the caret and the mouse go between a line's laid-out x and the x it is
// shown at.
#include "platform/richtext/editor/shown_line.h"
#include "platform/richtext/editor/cell_line_places.h"

#include <optional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Whether a line of the paragraph may read from the right: the paragraph's direction, a
// letter of a right-to-left script or a right-to-left run in it (kept by a row's model).
bool may_read_from_the_right(const wxRichTextParagraph& paragraph);

// The paragraph's line as it is shown in its reading order, each word where print puts it
// (`places`, by position: print's places of the pieces that start words on the line; none
// where print's lines are not known), or none when the line is shown as laid out.
std::optional<ShownLine> reordered_line(wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc,
                                        wxRichTextDrawingContext& context, const std::vector<PrintedPiece>* places);

} // namespace richtext
