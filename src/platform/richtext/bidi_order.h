#pragma once
// Right-to-left text in a line: the order in which the parts of a line are shown, by the
// Unicode bidirectional algorithm, and Arabic letters in the forms that join them.
#include <cstddef>
#include <string>
#include <vector>

namespace richtext {

// A piece of a line in reading order. A tab or a picture is one character that is never
// split ('\t', U+FFFC).
struct LinePart {
    std::u32string text;
    bool rtl_run = false; // of a run marked right-to-left: its neutral characters read that way
};

// A stretch of one part shown as a whole: characters [begin, end) of parts[part], `text` as
// shown from the left (right-to-left letters reversed, a letter's marks still after it,
// brackets mirrored).
struct ShownPart {
    size_t part = 0;
    size_t begin = 0, end = 0;
    std::u32string text;
    bool rtl = false;
};

// Whether the character may make a line read from the right: no letter before Hebrew's reads
// from the right, nor does any control of direction. A line of none, in no run marked
// right-to-left and in a paragraph read left to right, reads left to right throughout.
constexpr bool may_read_right_to_left(char32_t c)
{
    return c >= 0x0590;
}

// The parts of a line from left to right, each split where its direction changes; empty
// when the line reads left to right throughout and is shown as it stands.
std::vector<ShownPart> visual_order(const std::vector<LinePart>& parts, bool rtl_paragraph);

// The text with its Arabic letters in their joined forms (the presentation forms a font
// draws them in), a lam and alef as one letter followed by an invisible filler, and others
// as they stand. Letters join within the text only.
std::u32string with_joining_forms(const std::u32string& text);

} // namespace richtext
