#pragma once
// The text after a tab that its stop places: a right or centre stop puts all of it before
// the stop, a decimal stop what stands before its decimal point.
#include "platform/richtext/rich_text_model.h"

#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// The width of what follows the tab up to the next tab, line break or the paragraph's end
// (in a table row, its line's end in its cell), without the blanks it ends in; for a
// decimal stop only up to its decimal point.
int segment_width(const wxRichTextField& tab, TabKind kind, wxDC& dc, wxRichTextDrawingContext& context);

// The width of an object as the toolkit measures it on its line.
int object_width(const wxRichTextObject& object, wxDC& dc, wxRichTextDrawingContext& context);

} // namespace richtext
