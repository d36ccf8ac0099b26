#pragma once
// Lines of the editor that hold right-to-left text, shown in the order the printed text
// shows them. The toolkit lays a line out in the order its characters are stored; such a
// line is shown (shown_line.h) with its parts (`bidi_order`) where print puts them, each part
// as one string, and the caret and the mouse go between a line's laid-out x and the x it is
// shown at.
#include "platform/richtext/editor/shown_line.h"

#include <optional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Whether a line of the paragraph may read from the right: the paragraph's direction, a
// letter of a right-to-left script or a right-to-left run in it (kept by a row's model).
bool may_read_from_the_right(const wxRichTextParagraph& paragraph);

// Whether the paragraph's lines may be shown in another order than laid out (asked once
// for all its lines: unless its layout on print's lines answered it, it reads the whole
// paragraph).
bool may_be_reordered(const wxRichTextParagraph& paragraph);

// The paragraph's line as it is shown in its reading order, each word where print puts it
// (none when the line is shown as laid out); `first` as for_each_line_object takes it.
std::optional<ShownLine> reordered_line(wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc,
                                        wxRichTextDrawingContext& context,
                                        wxRichTextObjectList::compatibility_iterator& first);

// How the paragraph's line at `point` (buffer coordinates) is shown if it is reordered.
std::optional<ShownLine> order_at(wxRichTextParagraphLayoutBox& box, const wxPoint& point, wxDC& dc,
                                  wxRichTextDrawingContext& context);

} // namespace richtext
