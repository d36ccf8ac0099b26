#pragma once
// What the editor's toolkit leaves out of tabs and the printed text shows: the line under
// an underlined tab ("Name: ____") and the leader that fills a tab up to its stop. Drawn
// over the laid-out text, where the toolkit put the tabs.
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Draws the marks of the tabs in the paragraphs of the box that reach into the band from
// `top` to `bottom` (buffer coordinates).
void draw_tab_marks(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context, int top,
                    int bottom);

} // namespace richtext
