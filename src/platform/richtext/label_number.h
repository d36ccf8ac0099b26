#pragma once
// The number in a list label as the old numbering (\pn) writes it: "12." is decimal 12
// and ".", "(iv)" is roman 4 between "(" and ")", "b)" is the letter 2.
#include <string>
#include <string_view>

namespace richtext {

struct LabelNumber {
    const char* kind = nullptr; // \pndec, \pnlcrm, \pnucrm, \pnlcltr, \pnucltr; null: no number
    long value = 0;
    std::u32string before, after; // the label's text around the number
};

// The number of a label's text (without its tab). A letter that is also a roman numeral
// ("i", "v", "x", "c") is read as one: either way it prints as that letter.
LabelNumber label_number(std::u32string_view label);

} // namespace richtext
