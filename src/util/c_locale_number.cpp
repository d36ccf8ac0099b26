/*
 * Formats and parses numbers through std::to_chars and std::from_chars, which never consult the
 * locale; both parsers trim first and demand that the whole text be consumed.
 */
#include "util/c_locale_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace qmutil {

std::string format_fixed(double value, int decimals)
{
    // Negative counts mean none, and above 60 the count is capped, so 309 digits, sign, point and
    // 60 decimals fit the 400-byte buffer.
    if (decimals < 0)
        decimals = 0;
    // NaN and infinities are spelled out before to_chars, keeping a NaN's sign.
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Largest double in fixed notation: 309 digits, sign, point and decimals.
    std::array<char, 400> buffer{};
    // Example: format_fixed(3.14159, 2) gives "3.14".
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                   decimals > 60 ? 60 : decimals);
    if (ec != std::errc())
        return "0";
    return std::string(buffer.data(), end);
}

wxString format_fixed_wx(double value, int decimals)
{
    return wxString::FromAscii(format_fixed(value, decimals).c_str());
}

namespace {

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(blanks);
    std::string result = text.substr(first, last - first + 1);
    // from_chars takes no leading plus, so one is dropped: " +12 " becomes "12". "+-5" and a lone
    // "+" keep their plus and so fail to parse.
    if (!result.empty() && result[0] == '+' && result.size() > 1 && result[1] != '-')
        result.erase(0, 1);
    return result;
}

} // namespace

bool parse_double(const std::string& text, double& out)
{
    std::string t = trimmed(text);
    if (t.empty())
        return false;
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Any remainder fails the whole text: "1.5x" is rejected rather than read as 1.5, and an
    // out-of-range value gives an error code.
    if (ec != std::errc() || end != t.data() + t.size())
        return false;
    out = value;
    return true;
}

bool parse_double(const wxString& text, double& out)
{
    return parse_double(std::string(text.utf8_str()), out);
}

bool parse_long(const std::string& text, long& out)
{
    std::string t = trimmed(text);
    if (t.empty())
        return false;
    long value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 10);
    if (ec != std::errc() || end != t.data() + t.size())
        return false;
    out = value;
    return true;
}

bool parse_long(const wxString& text, long& out)
{
    return parse_long(std::string(text.utf8_str()), out);
}

} // namespace qmutil
