#pragma once
// Where a line of a paragraph may end, the same in print and in the editor. Lines are filled
// with pieces of the paragraph's text: letters of one format with the blanks after them, a
// tab, a picture, what ends a line (a line break, the end of a cell's paragraph) or hidden
// text, which takes no room. A line ends only where it would in plain text: after blanks,
// and before or after a tab or a picture. Two pieces of letters with no blank between them
// are one word, whatever their formats (a bold syllable, a superscript and the comma after
// it, hidden text inside the word): the word goes on the next line whole when it does not
// fit, and only a word wider than a whole line is broken, after its last letter that fits.
// A word may also end a line after a hyphen inside it, as word processors break words: an
// optional hyphen (shown as "-" only where the line ends), or a hyphen between a letter and
// the letters after it ("self- / assessment").
#include "platform/richtext/rich_text_model.h"

#include <cstddef>
#include <functional>

namespace richtext {

// Whether the character is a letter (of any script): what a hyphen joins.
bool is_word_letter(char32_t c);

// Whether a line may end after the hyphen at text[at]: an optional hyphen before more of the
// word, or a hyphen after a letter and before one. `after` is what follows it (0: the text's
// end).
bool breaks_after_hyphen(char32_t before, char32_t hyphen, char32_t after);

// Closing punctuation, which never starts a line when a word is broken before it: the last
// letter goes with it.
bool closes_word(char32_t c);

struct LinePiece {
    enum class Kind {
        Letters, // text of one format, with any blanks after its letters
        Object,  // a tab or a picture
        LineEnd, // a line break, the end of a cell's paragraph or of a cell
        Hidden,  // takes no room and goes with what it follows
    } kind = Kind::Letters;
    bool ends_in_blank = false; // of letters: whether blanks end them
    // Of letters: whether an optional hyphen ends them, or a hyphen after a letter (then a
    // line may end after them when letters follow).
    enum class Hyphen { None, Optional, Hard } hyphen = Hyphen::None;
    bool starts_with_letter = false; // of letters
    double width = 0;                // mm, with the blanks after it
    double ink = 0;                  // mm, without them (with the "-" shown where the line ends after it)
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
