#pragma once
// Lines of the editor that hold right-to-left text, shown in the order the printed text
// shows them. The toolkit lays a line out, and draws it, in the order its characters are
// stored, each run as one string (whose own letters the toolkit's text drawing orders); such
// a line is drawn again with its parts (`bidi_order`) moved to where they are shown, each
// part as one string, and the caret and the mouse go between a line's laid-out x and the x
// it is shown at.
#include <optional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Where the parts of a line are laid out and where they are shown (pixels).
class LineOrder {
public:
    struct Part {
        int laid_out = 0, shown = 0, width = 0;
        bool rtl = false; // shown from the right: its start at its right edge
    };
    explicit LineOrder(std::vector<Part> parts) : parts_(std::move(parts)) {}

    // Where a laid-out x is shown; the end of a part is the end of its shown part.
    int shown_x(int x) const;
    // The laid-out x shown at `x` (the inverse of shown_x).
    int laid_out_x(int x) const;

private:
    std::vector<Part> parts_;
};

// Whether a line of the paragraph may read from the right: the paragraph's direction, a
// letter of a right-to-left script or a right-to-left run in it (kept by a row's model).
bool may_read_from_the_right(const wxRichTextParagraph& paragraph);

// How the paragraph's line at `point` (buffer coordinates) is shown if it is reordered.
std::optional<LineOrder> order_at(wxRichTextParagraphLayoutBox& box, const wxPoint& point, wxDC& dc,
                                  wxRichTextDrawingContext& context);

// Draws the reordered lines of the box reaching into the band from `top` to `bottom` again
// over what the toolkit drew: each line's box filled with the background, then its parts
// where they are shown, with the selection.
void draw_reordered_lines(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                          const wxRichTextSelection& selection, const wxColour& background, int top, int bottom);

} // namespace richtext
