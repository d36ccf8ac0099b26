/*
 * Reads a list label as a prefix, a number and a suffix, the prefix and suffix at most
 * kMaxLabelAffix characters each. The number is tried as decimal digits, then as a roman numeral,
 * then as a single letter. roman_value accepts a numeral only when writing its value back with
 * roman gives the same letters.
 */
#include "platform/richtext/label_number.h"

#include <algorithm>

namespace richtext {

namespace {

constexpr size_t kMaxLabelAffix = 4;

bool is_ascii_letter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// A value as a roman numeral in lower case ("xiv").
std::u32string roman(long value)
{
    // Parts are taken greedily from the largest: 14 takes x, then iv. A value below 1 gives an
    // empty string.
    static const std::pair<long, const char32_t*> parts[] = {
        {1000, U"m"}, {900, U"cm"}, {500, U"d"}, {400, U"cd"}, {100, U"c"}, {90, U"xc"}, {50, U"l"},
        {40, U"xl"},  {10, U"x"},   {9, U"ix"},  {5, U"v"},    {4, U"iv"},  {1, U"i"},
    };
    std::u32string out;
    for (const auto& [part, letters] : parts)
        for (; value >= part; value -= part)
            out += letters;
    return out;
}

// The value of a roman numeral written as numerals are written ("xiv", "XIV"), or 0.
long roman_value(std::u32string_view numeral)
{
    // Over 15 letters is refused outright.
    if (numeral.empty() || numeral.size() > 15)
        return 0;
    std::u32string lower(numeral);
    long value = 0;
    long next = 0; // the value of the letter after the one read
    // Read from the right, a letter smaller than the largest seen so far subtracts. For "xiv", v
    // adds 5, i subtracts 1 and x adds 10, giving 14.
    for (size_t i = lower.size(); i > 0; --i) {
        char32_t& c = lower[i - 1];
        // Setting bit 0x20 makes an ASCII capital small; any character that is not then one of the
        // seven letters fails the lookup.
        c |= 0x20;
        static const std::u32string_view letters = U"ivxlcdm";
        static const long values[] = {1, 5, 10, 50, 100, 500, 1000};
        const size_t at = letters.find(c);
        if (at == std::u32string_view::npos)
            return 0;
        value += values[at] < next ? -values[at] : values[at];
        next = std::max(next, values[at]);
    }
    // "iiv" or "vx" add up to a value too, but no numeral is written so.
    return value > 0 && roman(value) == lower ? value : 0;
}

} // namespace

LabelNumber label_number(std::u32string_view label)
{
    LabelNumber n;
    size_t from = 0;
    // The prefix is the characters that are neither letters nor digits at the label's start, at
    // most kMaxLabelAffix of them.
    while (from < label.size() && from < kMaxLabelAffix && !is_ascii_letter(label[from]) &&
           !is_ascii_digit(label[from]))
        ++from;
    size_t end = from;
    // At most 9 digits are read. A tenth stays in the suffix, and the check below then refuses the
    // label.
    while (end < label.size() && end - from < 9 && is_ascii_digit(label[end]))
        n.value = n.value * 10 + long(label[end++] - '0');
    if (end > from) {
        n.kind = "\\pndec";
    } else {
        while (end < label.size() && end - from < 15 && is_ascii_letter(label[end]))
            ++end;
        const std::u32string_view letters = label.substr(from, end - from);
        // The case comes from the first letter alone, so "Xiv" counts as upper.
        const bool lower = !letters.empty() && letters.front() >= 'a';
        // The roman reading comes first, so "i" is roman 1, not the ninth letter.
        if ((n.value = roman_value(letters)) > 0) {
            n.kind = lower ? "\\pnlcrm" : "\\pnucrm";
        } else if (letters.size() == 1) {
            // A single letter counts from a: "b" and "B" are both 2.
            n.value = long((letters.front() | 0x20) - 'a' + 1);
            n.kind = lower ? "\\pnlcltr" : "\\pnucltr";
        }
    }
    // A label with no number, or with a suffix too long or holding letters or digits, gives no
    // number. "12a." reads 12, then refuses the suffix "a.".
    if (!n.kind || label.size() - end > kMaxLabelAffix ||
        std::any_of(label.begin() + std::ptrdiff_t(end), label.end(),
                    [](char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c); }))
        return LabelNumber{};
    n.before = label.substr(0, from);
    n.after = label.substr(end);
    return n;
}

} // namespace richtext
