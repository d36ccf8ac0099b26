#pragma once
// Text drawn in capitals (\caps) or small capitals (\scaps): the capital of a letter, and
// the stretches of a text that small capitals draw smaller.
#include <cstddef>
#include <string>
#include <vector>

namespace richtext {

// The size of the small letters of small capitals, of the text's size.
constexpr double kSmallCapitalsScale = 0.8;

// The capital of a small letter (Latin, Greek, Cyrillic); other characters as they are.
char32_t capital_of(char32_t c);
std::u32string in_capitals(std::u32string_view text);

// A stretch of text drawn in one size: its capitals, and whether they stand for small
// letters (drawn at kSmallCapitalsScale).
struct CaseSpan {
    std::u32string text;
    bool small = false;
};

// The text as drawn: one span in capitals for \caps, spans of capitals and of small
// letters made capitals for \scaps, the text itself otherwise.
std::vector<CaseSpan> case_spans(std::u32string_view text, bool caps, bool small_caps);

} // namespace richtext
