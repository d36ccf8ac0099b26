#pragma once
// Where a line of a paragraph may end, the same in print and in the editor. Lines are filled
// with pieces of the paragraph's text: letters of one format with the blanks after them, a
// tab, a picture, what ends a line (a line break, the end of a cell's paragraph) or hidden
// text, which takes no room. A line ends only where it would in plain text: after blanks,
// and before or after a tab or a picture. Two pieces of letters with no blank between them
// are one word, whatever their formats (a bold syllable, a superscript and the comma after
// it, hidden text inside the word): the word goes on the next line whole when it does not
// fit, and only a word wider than a whole line is broken, after its last letter that fits.
#include <cstddef>
#include <functional>

namespace richtext {

struct LinePiece {
    enum class Kind {
        Letters, // text of one format, with any blanks after its letters
        Object,  // a tab or a picture
        LineEnd, // a line break, the end of a cell's paragraph or of a cell
        Hidden,  // takes no room and goes with what it follows
    } kind = Kind::Letters;
    bool ends_in_blank = false; // of letters: whether blanks end them
    double width = 0;           // mm, with the blanks after it
    double ink = 0;             // mm, without them
};

// Whether a line may end between two pieces that follow one another (hidden text between
// them left out).
bool line_may_end_between(const LinePiece& before, const LinePiece& after);

// A word: the pieces from one on up to the next place a line may end, the hidden pieces
// after the last of them included.
struct WordSpan {
    std::size_t end = 0; // one past its last piece
    double ink = 0;      // its width (mm), without the blanks after it
};

// The word that starts at piece `first` of `count`, each read by `piece`. A line end is a
// word of its own.
WordSpan word_from(std::size_t first, std::size_t count, const std::function<LinePiece(std::size_t)>& piece);

} // namespace richtext
