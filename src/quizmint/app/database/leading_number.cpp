/*
 * Reads a number from the start of a wxString without any locale. The text is cut to its ASCII
 * prefix, then blanks and one sign are skipped. Integers are then read digit by digit with
 * clamping, and doubles through std::from_chars.
 */
#include "quizmint/app/database/leading_number.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

// Stops at the first character above 127 or after 401 characters, which bounds the work on long
// attribute texts.
std::string ascii_prefix(const wxString& text)
{
    std::string out;
    for (wxUniChar c : text) {
        const auto code = c.GetValue();
        if (code > 127)
            break;
        out.push_back(static_cast<char>(code));
        if (out.size() > 400)
            break;
    }
    return out;
}

// Moves i past leading white space and one sign; true when the sign was a minus.
bool skip_space_and_sign(const std::string& s, std::size_t& i)
{
    // Only these four blank characters are skipped; any other character ends the skip.
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    return negative;
}

} // namespace

long LeadingLong(const wxString& text)
{
    const std::string s = ascii_prefix(text);
    std::size_t i = 0;
    const bool negative = skip_space_and_sign(s, i);
    long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        const int digit = s[i] - '0';
        // The test runs before multiplying, so the value never overflows. Once the next digit
        // would pass LONG_MAX, the result is LONG_MAX and later digits are ignored; a negative
        // text then yields -LONG_MAX.
        if (value > (LONG_MAX - digit) / 10) {
            value = LONG_MAX;
            break;
        }
        value = value * 10 + digit;
    }
    // A sign with no digits after it gives 0.
    return negative ? -value : value;
}

int LeadingInt(const wxString& text)
{
    const long value = LeadingLong(text);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double LeadingDouble(const wxString& text)
{
    const std::string s = ascii_prefix(text);
    std::size_t i = 0;
    const bool negative = skip_space_and_sign(s, i);
    double value = 0;
    const auto result = std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
    // No parsable number after the sign, a range error reported by from_chars, or an infinite or
    // NaN result all give 0.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}
