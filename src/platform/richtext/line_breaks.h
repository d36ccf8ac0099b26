#pragma once
// Where a line of a paragraph may end, the same in print and in the editor. Lines are filled
// with pieces of the paragraph's text: letters of one format with the blanks after them, a
// tab, a picture, what ends a line (a line break, the end of a cell's paragraph) or hidden
// text, which takes no room. A line ends only where it would in plain text: after blanks
// (but those before a full stop, a comma, a closing bracket and the like, or after an
// opening bracket before anything but a Hebrew or Arabic word, where the line is not full at
// them), and before or after a tab or a picture (but before such a mark). Two pieces of
// letters with no blank between them are one word, whatever their formats (a bold syllable,
// a superscript and the comma after it, hidden text inside the word): the word goes on the
// next line whole when it does not fit, and only a word wider than a whole line is broken,
// after its last letter that fits. A word may also end a line after a hyphen or a dash
// inside it, as word processors break words: an optional hyphen (shown as "-" only where
// the line ends), a hyphen or hyphens, an en or an em dash between letters, digits or
// brackets ("self- / assessment", "3- / 4-5", "10-- / 20", "2000– / 2010", "a- / (b)"),
// before an em dash ("x / —y"), and before an opening bracket after closing punctuation or
// a plus sign ("(a) / (b)", "x. / [1]", "f(x)) / (("). Where these stand in the text is read
// over the whole paragraph, whatever runs its letters stand in.
#include "platform/richtext/rich_text_model.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace richtext {

// Whether the character is a letter (of any script): what a hyphen joins.
bool is_word_letter(char32_t c);

// For each character of a paragraph's shown text (its runs' text one after another, a
// picture one character, hidden text left out), whether a line may end after it inside a
// word. An optional hyphen is such a place before more of the word, but not before a hyphen
// (the hyphen is); a hyphen or a dash is one after a letter, a digit or closing punctuation
// and before a letter, a digit or an opening bracket (not before an optional hyphen, which
// is), never after a right-to-left (Hebrew) letter, whose word stays whole; so is what stands
// before an em dash, of the same kinds, and closing punctuation (but a quotation mark) or a
// plus sign before an opening bracket. The cost grows with the text.
std::vector<bool> line_ends_inside_words(std::u32string_view text);

// Closing punctuation, which does not start a line when a word is broken just before it: the
// last letter goes with it, where it and the punctuation after it fit on a line. (A run of it
// begun on a line goes on there and is broken where the line is full.)
bool closes_word(char32_t c);

// Punctuation that holds to the blanks, the tab or the picture before it: full stops,
// commas, colons, semicolons, question and exclamation marks, closing brackets and slashes
// ("x : y", "Name: ......"). A line does not end before it, but where the line is full at
// those blanks.
bool holds_to_blanks_before(char32_t c);

// Punctuation that holds to the blanks after it: opening brackets ("( ) Yes"). A line does
// not end at those blanks, but before a Hebrew or Arabic word ("( / מבחן").
bool holds_to_blanks_after(char32_t c);

// Whether the character is a Hebrew or an Arabic letter.
bool is_right_to_left_letter(char32_t c);

struct LinePiece {
    enum class Kind {
        Letters, // text of one format, with any blanks after its letters
        Object,  // a tab or a picture
        LineEnd, // a line break, the end of a cell's paragraph or of a cell
        Hidden,  // takes no room and goes with what it follows
    } kind = Kind::Letters;
    bool ends_in_blank = false; // of letters: whether blanks end them
    // Of letters: whether they start with punctuation that holds to the blanks before it,
    // or end, before their blanks, with punctuation that holds to those.
    bool starts_holding_blanks = false;
    bool ends_holding_blanks = false;
    bool starts_right_to_left = false; // of letters: whether a Hebrew or Arabic letter starts them
    // Of letters: whether a line may end after them inside a word, at an optional hyphen
    // (shown where the line ends), after a hyphen or a dash, or before an opening bracket.
    enum class Hyphen { None, Optional, Hard } hyphen = Hyphen::None;
    double width = 0; // mm, with the blanks after it
    double ink = 0;   // mm, without them (with the "-" shown where the line ends after it)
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
