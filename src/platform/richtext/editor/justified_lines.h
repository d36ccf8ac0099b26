#pragma once
// Justified paragraphs in the editor that the toolkit lays out itself (one holding a text
// box): the toolkit lays such a paragraph out as a left one; each of its lines but the last
// (a line ended by a line break too) is shown spread to the text's right edge, as the
// printed text has it: the room left on the line goes to its spaces after the line's last
// tab, in whole pixels. Line breaks stay where the toolkit put them (spreading only widens
// spaces); the paragraph keeps each line so spread as a ShownLine (shown_line.h), which its
// drawing, the caret and the mouse read. A paragraph on print's places (printed_paragraph.h)
// shows its lines spread where print spreads them: none of its lines is spread here.
#include "platform/richtext/editor/shown_line.h"

#include <functional>
#include <optional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

class RowModel;

// Calls `visit` with each object of the line that the toolkit draws in it, its part of the
// line, and where that part is drawn, as the toolkit's paragraph places them.
void for_each_line_object(
    wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc, wxRichTextDrawingContext& context,
    const std::function<void(wxRichTextObject&, const wxRichTextRange&, const wxPoint&, const wxSize&)>& visit);
// The same from `first`, a node of the paragraph's objects not after the line's first one,
// which is moved on past the objects that end before the line: the lines of a paragraph
// visited in order cost one walk over its objects.
void for_each_line_object(
    wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc, wxRichTextDrawingContext& context,
    wxRichTextObjectList::compatibility_iterator& first,
    const std::function<void(wxRichTextObject&, const wxRichTextRange&, const wxPoint&, const wxSize&)>& visit);

// The same, `visit` given the descent of each part too, as measured for it (by the row's
// model, when given, which keeps what it measured).
void for_each_measured_line_object(
    wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc, wxRichTextDrawingContext& context,
    wxRichTextObjectList::compatibility_iterator& first,
    const std::function<void(wxRichTextObject&, const wxRichTextRange&, const wxPoint&, const wxSize&, int)>& visit,
    const RowModel* model = nullptr);

// A space of a line as laid out, from its left edge to its right edge.
struct LineGap {
    int left = 0, right = 0;
};

// How a line laid out as left is shown: each gap widened by its share of the room.
class LineSpread {
public:
    // The gaps in order along the line; the room (pixels) is shared among them in whole
    // pixels that add up to it.
    LineSpread(std::vector<LineGap> gaps, int room);

    // Where a laid-out x is shown: what follows a gap moves by the widening of the gaps
    // before it and its own; a point inside a gap moves in proportion.
    int shown_x(int x) const;
    // The laid-out x shown at `x` (the inverse of shown_x).
    int laid_out_x(int x) const;

private:
    std::vector<LineGap> gaps_;
    std::vector<int> widening_; // each gap's share of the room
};

// Whether the paragraph is justified.
bool is_justified(const wxRichTextParagraph& paragraph);

// The line of a justified paragraph the toolkit laid out (as left) as it is shown spread,
// `right` the right edge of the area the paragraph was laid out in: its objects' parts
// where the toolkit laid them out, parted after each run of spaces that widens, each moved
// right by the widening before it, the spaces that end it shown widened. None for the
// paragraph's last line, a line holding a box of its own, or one with no spaces after its
// last tab before its last ink or no room before the text's right edge.
std::optional<ShownLine> spread_line(wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc,
                                     wxRichTextDrawingContext& context, int right);

} // namespace richtext
