#pragma once
// Stand-ins for the layout of paragraphs not laid out yet, so that a long text can be laid
// out in part. A paragraph waiting for its layout holds one line over all its text, as
// tall as the lines it is expected to take; the toolkit's layout then moves it as it moves
// laid-out paragraphs, and lays out only the paragraphs it is asked to (and those without
// lines). Laying such a paragraph out replaces its line by real ones.
#include <functional>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// True when the paragraph holds an estimated line instead of its layout.
bool is_estimated(const wxRichTextParagraph& paragraph);

// The lines the paragraph takes or is expected to take (at least one).
int line_count(const wxRichTextParagraph& paragraph);

// Gives the paragraph one estimated line for `lines` lines of `lineHeight` pixels and
// places it at `position`.
void estimate(wxRichTextParagraph& paragraph, const wxPoint& position, int lines, int lineHeight);

// Every paragraph of the box waits for its layout: each keeps the number of lines it had
// (one if it had none), at `lineHeight` a line, stacked from `topLeft`. Nothing is left
// marked for layout.
void estimate_all(wxRichTextParagraphLayoutBox& box, const wxPoint& topLeft, int lineHeight);

// Stacks the paragraphs again from the first one's place, the estimated ones at
// `lineHeight` a line, and marks the first paragraph for layout so that the next layout
// finds the box's size again.
void restack(wxRichTextParagraphLayoutBox& box, int lineHeight);

// The range of the paragraphs waiting for layout among those that reach into the band
// from `top` to `bottom` (buffer coordinates, bottom excluded); wxRICHTEXT_NONE if none
// does.
wxRichTextRange estimated_range(const wxRichTextParagraphLayoutBox& box, int top, int bottom);

// The range of `paragraphs` paragraphs from the first one waiting for its layout among
// those that end at or after `from` (fewer at the end of the box); wxRICHTEXT_NONE if none
// waits there. The paragraphs before `from` are passed over by their ranges alone.
wxRichTextRange first_estimated_run(const wxRichTextParagraphLayoutBox& box, int paragraphs, long from = 0);

// The last line of the box's last paragraph that has lines (the one the toolkit finds past
// the text's end), or null; found from the end, not by walking the box.
const wxRichTextLine* last_line(const wxRichTextParagraphLayoutBox& box);

// The paragraph that reaches down past `y` first, or null.
wxRichTextParagraph* paragraph_at_y(const wxRichTextParagraphLayoutBox& box, int y);

// Calls `visit` with each laid-out paragraph of the box that reaches into the band from
// `top` to `bottom` (buffer coordinates, both included), in order.
void for_each_laid_out_paragraph(const wxRichTextParagraphLayoutBox& box, int top, int bottom,
                                 const std::function<void(wxRichTextParagraph&)>& visit);

// Average height of a laid-out line over the laid-out paragraphs in the band from `top`
// to `bottom`, paragraph spacing included; 0 when the band holds none.
int laid_out_line_height(const wxRichTextParagraphLayoutBox& box, int top, int bottom);

// Lays out the paragraphs of the range in the box, laid out before at the width of `rect`,
// as the toolkit's layout of the box lays each out, and moves those after them by the
// change in height: the estimated ones in place only, since their contents are placed when
// they are laid out. The toolkit's layout would move every following paragraph and all its
// contents, even when nothing changed height. Not for boxes with floating objects.
void lay_out_run(wxRichTextParagraphLayoutBox& box, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                 const wxRichTextRange& range);

// True if some paragraph of the box in the range holds a floating object (text flows
// around it).
bool has_floating_objects(const wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range = wxRICHTEXT_ALL);

// Marks the paragraphs of the range for layout. Unlike the toolkit's Invalidate, which
// visits every paragraph of the box, this visits those up to the range's end only.
void mark_for_layout(wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range);

// Marks nothing of the box as waiting for layout. The toolkit widens its mark and lays out
// everything once all is marked; the partial layout narrows it to the part it lays out.
void clear_invalid_range(wxRichTextParagraphLayoutBox& box);

} // namespace richtext
