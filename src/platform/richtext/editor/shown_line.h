#pragma once
// One line of the editor as it is shown, made from print's line of it, in a paragraph or in
// a table's cell: its pieces from the left as they are shown (each a part of one object:
// its range, where the toolkit laid it out, where it is shown, how wide it is, and whether
// it reads from the right, its start at its right edge), the "-" print ends it with at an
// optional hyphen, the list label print starts it with where the editor draws that label
// itself, and for a cell's line where it stands in its cell. A paragraph outside a table
// keeps one for each of its lines (printed_paragraph.h), a row one for each line of each
// cell (cell_lines.h); drawing a line, placing the caret on it and finding the character at
// a point of it read it alone.
#include <climits>
#include <optional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

struct ShownLine {
    struct Piece {
        wxRichTextObject* object = nullptr;
        wxRichTextRange range; // buffer positions
        int laid_out = 0;      // x as the toolkit laid it out
        int x = 0;             // x where it is shown
        int width = 0;
        bool rtl = false; // read from the right: its start at its right edge
        // What a piece of a table cell's line is drawn and reached by beyond a paragraph's:
        int gap = 0;                // room shown after it up to the next piece of its line
        bool ends_in_break = false; // its last position is the line break or cell end that ends its line
        int break_width = 0;        // how much of `width` that break takes, as laid out
        bool starts_piece = false;  // starts a piece of print's, where print shows it

        // Blanks at the piece's end shown wider than the screen's font makes them (a
        // justified line's, or up to where print starts the next word): they start `blanks_at`
        // pixels from the piece's left and are shown `widened` pixels wider, drawn along
        // that room with what they show (an underline, a background, the selection).
        int blanks_at = 0;
        int widened = 0;
        // How wide the piece is shown.
        int shown_width() const { return width + widened; }
    };
    std::vector<Piece> pieces;
    // The optional hyphen print ends the line at (buffer position) and where its "-" is shown:
    // from `x` on, or ending at `x` after a word read from the right.
    struct Hyphen {
        long at = 0;
        int x = 0;
        bool leftward = false;
    };
    std::optional<Hyphen> hyphen;
    // A list item's label on its first line: its text as it reads on the line, left to right
    // (".1" on a right-to-left line), in its own font and colour, its left edge at `x`.
    struct Label {
        wxString text;
        wxFont font;
        wxColour colour;
        int x = 0;
    };
    std::optional<Label> label;
    // A line of a table's cell, shown in its cell's column (cell_lines.h), with the label
    // shown on it: its cell, where it is shown (its top, height and baseline, as print's line
    // is), the right edge nothing of it is shown past (where the next column starts), and where
    // the toolkit laid it out (its top and height). Lines outside tables have none.
    struct InCell {
        size_t cell = 0;
        int top = 0, height = 0, descent = 0;
        int clip_right = INT_MAX;
        int laid_out_top = 0, laid_out_height = 0;
    };
    std::optional<InCell> in_cell;
};

// Where the caret after the character at `index` (a buffer position; one before the line's
// first character: the line's start) is shown on the line, its letters measured from their
// piece's start by the screen's font; none when no piece holds it. Before a character that
// starts a piece it stands at that piece's start (its right edge when read from the right).
std::optional<int> shown_caret_x(const ShownLine& line, long index, wxDC& dc, wxRichTextDrawingContext& context);

// The character shown at `x` on the line and the side of it `x` is on
// (wxRICHTEXT_HITTEST_BEFORE or _AFTER, with _OUTSIDE left or right of all its pieces): the
// letters of a piece halved each step, as long as the piece is. None for a line of no pieces.
struct ShownHit {
    long position = 0;
    int side = 0;
};
std::optional<ShownHit> shown_hit(const ShownLine& line, int x, wxDC& dc, wxRichTextDrawingContext& context);
// Gives the paragraph's hit test's answer from `hit`: its position, the object there (when
// asked for) and the side, which it returns.
int take_shown_hit(wxRichTextParagraph& paragraph, const ShownHit& hit, long& textPosition, wxRichTextObject** obj);

// The "-" the line shows where print ends it at an optional hyphen: the line's last position
// `last` (buffer coordinates) holds one, in a piece that does not end in a line break or a
// cell end; it is shown after the letters before it, left of them in a piece read from the
// right. None otherwise (the line of a paragraph that ends it shows none: its caller passes
// no such line).
std::optional<ShownLine::Hyphen> line_end_hyphen(const ShownLine& line, long last, wxDC& dc,
                                                 wxRichTextDrawingContext& context);

// Draws the line's pieces where they are shown, in the line's box `box` (its top and height),
// with the selection, and its "-" at an optional hyphen. Nothing of a paragraph's line is
// clipped; a cell's line is drawn piece by piece inside each piece's box and left of the next
// column, a tab reaching across the room after it, the line break or cell end that ends it
// drawn as nothing, and the room between two selected pieces selected too.
void draw_shown_line(wxDC& dc, wxRichTextParagraph& paragraph, wxRichTextDrawingContext& context, const ShownLine& line,
                     const wxRichTextSelection& selection, const wxRect& box, int descent, int style);

} // namespace richtext
