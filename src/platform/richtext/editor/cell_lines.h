#pragma once
// Table rows of the editor shown as the printed row shows them. The toolkit lays a row out
// as one paragraph, its cells one after another with a tab after each, so that a line
// break in a cell puts the rest of the row on the next line. A row is drawn again with
// each cell's lines stacked in the cell's column, each line at the top and as tall as print
// lays it out below the row's top (a picture in another cell makes the toolkit's line
// taller, and the toolkit's screen fonts are taller or shorter than print's lines);
// a column starts where print starts its cell's text, or after the widest line of the
// column before where that reaches further. Each cell paragraph's lines stand between its
// indents, aligned, its list label before its first line, as print lays them out
// (cell_paragraph_layout.h). A cell's line that holds right-to-left text is shown in the
// order print shows it, read in the direction of its paragraph, each part where its
// direction changes drawn as one string. On every line each piece print places on its own
// (a word with its blanks, a run of one format, a tab, a picture) stands where print puts
// it (cell_line_places.h): a word read from the right with its first letter where print's
// ends. Each cell's line is a `ShownLine` (shown_line.h), drawn by `draw_shown_line` in its
// column; the caret and the mouse go between where the toolkit laid a character out and
// where it is shown by that model alone.
#include "platform/richtext/editor/shown_line.h"

#include <climits>
#include <memory>
#include <optional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// How a row is shown: each line of each cell a `ShownLine` (its pieces, its "-", its label,
// and where in its cell it stands: `ShownLine::InCell`), in the order laid out (buffer
// coordinates).
class RowLines {
public:
    // `lines`: each with its `in_cell`; `boxes`: where each cell's box starts (the first's at
    // the row's left), by cell; `end`: where what follows the row starts as print lays the
    // row out (INT_MIN: where its lines end).
    explicit RowLines(std::vector<ShownLine> lines, std::vector<int> boxes = {}, int end = INT_MIN)
        : lines_(std::move(lines)), boxes_(std::move(boxes)), end_(end)
    {
    }

    const std::vector<ShownLine>& lines() const { return lines_; }
    const std::vector<int>& boxes() const { return boxes_; }
    int end() const { return end_; }
    // The laid-out point shown at `point`, in the cell whose box holds it: on the piece shown
    // there (its first letter for a point before the line's text, its last for one after it),
    // or at the end of the piece of the cell that is shown nearest above it.
    wxPoint laid_out_point(const wxPoint& point) const;
    // The character at a laid-out point of the row (as laid_out_point gives one) and the side
    // of it the point is on: found in the piece laid out there, by its letters as the line
    // shows them (measured together from the piece's start, counted from its start edge),
    // not by the toolkit's widths of the laid-out line, which a text holding both directions
    // lays out otherwise. None off every piece.
    std::optional<ShownHit> hit_laid_out(const wxPoint& point, wxDC& dc, wxRichTextDrawingContext& context) const;

private:
    std::vector<ShownLine> lines_;
    std::vector<int> boxes_;
    int end_ = INT_MIN;
};

// How the laid-out row paragraph is shown, if anything of it is shown elsewhere than laid out
// (none otherwise): measured once for each layout of the row, and shared.
std::shared_ptr<const RowLines> row_lines(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context);

// The row's lines at `y` (buffer coordinates), if that row is shown so.
std::shared_ptr<const RowLines> row_lines_at(wxRichTextParagraphLayoutBox& box, int y, wxDC& dc,
                                             wxRichTextDrawingContext& context);

// Where the caret before the position is shown in the row, when the row is shown in
// columns: at the top of its line in its cell, as tall as that line (no width), on the side
// of the character before it where the next one typed goes (left of right-to-left letters);
// before a piece of print's, at its first letter where print puts it (on the right of a
// word read from the right).
std::optional<wxRect> shown_caret(wxRichTextParagraphLayoutBox& box, long position, wxDC& dc,
                                  wxRichTextDrawingContext& context);

// Draws the rows of the box reaching into the band from `top` to `bottom` that are shown in
// columns again over what the toolkit drew: the row's box filled with the background,
// then each cell's line where it is shown, with the selection, and its label.
void draw_row_lines(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                    const wxRichTextSelection& selection, const wxColour& background, int top, int bottom);

} // namespace richtext
