/*
 * Maps small letters to capitals by code point ranges in ASCII, Latin-1, Greek, Cyrillic and Latin
 * Extended-A. It also splits text into the runs that small capitals draw at full or reduced size.
 */
#include "platform/richtext/letter_case.h"

namespace richtext {

char32_t capital_of(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c < 0x80)
        return c;
    // In these ranges the small letters sit 0x20 above their capitals; the division sign 0xF7 and
    // the final sigma are left out.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    // Latin Extended-A pairs a capital with the small letter after it.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // In most of the block the capital is even and the small letter odd. In the two ranges
        // here the pairs start on an odd capital, so 0x13A gives 0x139.
        const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if ((c % 2 == 1) != odd_pairs)
            return c - 1;
        return c;
    }
    return c;
}

std::u32string in_capitals(std::u32string_view text)
{
    std::u32string out(text);
    for (char32_t& c : out)
        c = capital_of(c);
    return out;
}

std::vector<CaseSpan> case_spans(std::u32string_view text, bool caps, bool small_caps)
{
    if (caps || !small_caps)
        return {{caps ? in_capitals(text) : std::u32string(text), false}};
    std::vector<CaseSpan> spans;
    for (char32_t c : text) {
        const char32_t capital = capital_of(c);
        // Blanks go with the letters before them.
        const bool small = spans.empty() || c != ' ' ? capital != c : spans.back().small;
        if (spans.empty() || spans.back().small != small)
            spans.push_back({std::u32string(), small});
        spans.back().text += capital;
    }
    return spans;
}

} // namespace richtext
