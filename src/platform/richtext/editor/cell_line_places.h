#pragma once
// Each piece of a shown line (shown_line.h; a word with the blanks after it, a tab, a
// picture) where print puts it, in a table's cell (cell_lines.h) and in a paragraph shown in
// its reading order (bidi_lines.h) alike: the line's pieces are split where print's pieces
// start (printed_row_lines.h), each shown at print's x for it, the letters inside a piece
// measured by the screen's font from the piece's start. Print's
// widths and the screen's differ a little for each word, which would add up along a line;
// this way no word strays from the paper by more than its own width's difference. Only the
// pieces that start words are split at (printed_places.h): a run of another format inside
// a word follows the word's start as the screen's font measures it.
#include "platform/richtext/editor/printed_row_lines.h"
#include "platform/richtext/editor/shown_line.h"

#include <functional>
#include <map>
#include <vector>

namespace richtext {

// Where print starts a piece of the row's text: its buffer position, its x and where its
// ink ends (mm, as PrintedRowLine gives them) and the number of its printed line.
struct PrintedPiece {
    long at = 0;
    double x = 0;
    size_t line = 0;
    double ink_right = 0;
};

// The pieces of the row's printed lines that start at a buffer position (labels' are left
// out), by position.
std::vector<PrintedPiece> printed_pieces(const std::vector<PrintedRowLine>& lines);

// Where print starts the text of each list label of the row's lines (mm, as
// PrintedRowLine gives it), by the buffer position the label's paragraph starts at.
std::map<long, double> printed_label_places(const std::vector<PrintedRowLine>& lines);

// The pieces of one line, read left to right in the order they are laid out, split where
// the pieces print puts on that line start (those that start a word) and shown at their
// places: `shown_x` maps print's x to the shown x, `width_before` says how wide a piece's
// letters before a position of it are laid out. A piece that starts inside one of print's
// follows that one's start as laid out; pieces before the line's first of print's stand as
// they were. Each piece's `gap` says how much room is shown after it up to the next.
std::vector<ShownLine::Piece> at_printed_places(std::vector<ShownLine::Piece> line,
                                                const std::vector<PrintedPiece>& pieces,
                                                const std::function<int(double)>& shown_x,
                                                const std::function<int(const ShownLine::Piece&, long)>& width_before);

// The same for a line that holds right-to-left text, its pieces read left to right in the
// order they are shown (each split where its direction changes): each is split where print's
// pieces start, one read left to right shown from print's x for it, one read from the right
// (its first letter on its right) so that its first letter ends where print's ink of it
// ends; `starts_piece` says which start one of print's. A piece that starts none of print's
// (a run of another format inside a word, the line's break) keeps its place beside the
// nearest that starts one on the side its word comes from.
std::vector<ShownLine::Piece>
reordered_at_printed_places(std::vector<ShownLine::Piece> line, const std::vector<PrintedPiece>& pieces,
                            const std::function<int(double)>& shown_x,
                            const std::function<int(const ShownLine::Piece&, long)>& width_before);

} // namespace richtext
