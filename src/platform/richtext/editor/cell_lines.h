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
// ends. The caret and the mouse go between where the toolkit laid a character out and
// where it is shown.
#include <climits>
#include <memory>
#include <optional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Where the parts of a row, each a part of one laid-out line in one cell, are laid out and
// shown (buffer coordinates).
class RowLines {
public:
    struct Part {
        wxRichTextObject* object = nullptr;
        wxRichTextRange range;
        wxRect laid_out; // the part's width, its line's height
        wxPoint shown;
        size_t cell = 0;
        int clip_right = INT_MAX;   // where the next column starts
        int content_width = 0;      // without the line break or cell end that ends it
        bool ends_in_break = false; // ends in a line break or a cell end
        int shown_height = 0;       // of its line in the cell: as tall as that line's contents
        int descent = 0;            // of its line in the cell
        bool rtl = false;           // shown from the right: its start at its right edge
        int gap = 0;                // room shown after it, up to the next part of its line
        bool starts_piece = false;  // starts a piece of print's, where print shows it
    };
    // A list item's label (a bullet, or a label's text) where it is shown: its text's top at
    // `shown`, on its line in the cell, whose baseline lies `descent` above its foot.
    struct Label {
        wxString text;
        wxFont font;
        wxColour colour;
        wxPoint shown;
        int height = 0, descent = 0;
        int clip_right = INT_MAX;
    };
    // `boxes`: where each cell's box starts (the first's at the row's left), by cell; `end`:
    // where what follows the row starts as print lays the row out (INT_MIN: where its lines end).
    explicit RowLines(std::vector<Part> parts, std::vector<Label> labels = {}, std::vector<int> boxes = {},
                      int end = INT_MIN)
        : parts_(std::move(parts)), labels_(std::move(labels)), boxes_(std::move(boxes)), end_(end)
    {
    }

    const std::vector<Part>& parts() const { return parts_; }
    const std::vector<Label>& labels() const { return labels_; }
    const std::vector<int>& boxes() const { return boxes_; }
    int end() const { return end_; }
    // The laid-out point shown at `point`, in the cell whose box holds it: on the part shown
    // there (its first letter for a point before the line's text, its last for one after it),
    // or at the end of the part of the cell that is shown nearest above it.
    wxPoint laid_out_point(const wxPoint& point) const;

private:
    std::vector<Part> parts_;
    std::vector<Label> labels_;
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
// then each part where it is shown, with the selection.
void draw_row_lines(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                    const wxRichTextSelection& selection, const wxColour& background, int top, int bottom);

} // namespace richtext
