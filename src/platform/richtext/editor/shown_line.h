#pragma once
// One line of the editor as it is shown, made from print's line of it: its pieces from the
// left as they are shown (each a part of one object: its range, where the toolkit laid it
// out, where it is shown, how wide it is, and whether it reads from the right, its start at
// its right edge), the "-" print ends it with at an optional hyphen, and the list label
// print starts it with where the editor draws that label itself. A paragraph outside a
// table keeps one for each of its lines (printed_paragraph.h); drawing a line, placing the
// caret on it and finding the character at a point of it read it alone.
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

    // Where a laid-out x is shown; the end of a piece is the end of its shown piece.
    int shown_x(int laid_out_x) const;
    // The laid-out x shown at `x` (the inverse of shown_x).
    int laid_out_x(int x) const;
    // How far right its pieces are shown (`from` with none).
    int right(int from) const;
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

// Where the "-" of the optional hyphen at `at` (a position of the piece, the last of its
// line) is shown: after the letters before it, left of them in a piece read from the right.
ShownLine::Hyphen hyphen_after(const ShownLine::Piece& piece, long at, wxDC& dc, wxRichTextDrawingContext& context);

// Draws the line's pieces where they are shown, in the line's box `box` (its top and height;
// nothing of it is clipped), with the selection, and its "-" at an optional hyphen.
void draw_shown_line(wxDC& dc, wxRichTextParagraph& paragraph, wxRichTextDrawingContext& context, const ShownLine& line,
                     const wxRichTextSelection& selection, const wxRect& box, int descent, int style);

} // namespace richtext
