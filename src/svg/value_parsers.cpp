/*
 * Converts between text and numbers for the SVG and CSS code. A number is first tried by
 * read_plain_decimal, which accepts only a leading minus, digits and one point and reads them with
 * std::from_chars; anything else falls back to a classic-locale stream through extract. A length
 * is split into a number and a unit, brought to millimetres by to_millimetres, then to the
 * requested unit by from_millimetres.
 */
#include "svg/value_parsers.h"

#include <charconv>
#include <locale>
#include <sstream>

namespace {

constexpr const char* kBlanks = " \t\r\n";
constexpr double kPointsPerMm = 72.0 / 25.4;

bool is_ascii_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Each factor is per millimetre: 2.834645669291339 is 72 / 25.4 points and 3.7795275590551185 is
// 96 / 25.4 pixels. A pica is 12 points, em and ex both take font_size, and an unknown or empty
// unit leaves d in millimetres. Example: "50%" of a 144 pt reference gives 144 / 2.8346 × 50 / 100
// = 25.4 mm.
double to_millimetres(double d, const std::string& unit, double reference, double font_size)
{
    if (unit == "pt")
        return d / 2.834645669291339;
    if (unit == "in")
        return d * 25.4;
    if (unit == "cm")
        return d * 10.0;
    if (unit == "mm")
        return d;
    if (unit == "pc")
        return d * 12.0 / 2.834645669291339;
    if (unit == "em" || unit == "ex")
        return font_size / kPointsPerMm * d;
    if (unit == "%")
        return reference / kPointsPerMm * d / 100.0;
    if (unit == "px")
        return d / 3.7795275590551185;
    return d;
}

// kUnitMm and any unlisted code fall to the default and get millimetres back. For example, 25.4 mm
// with kUnitPx gives 96.
double from_millimetres(double m, int unit_code)
{
    switch (unit_code) {
    case kUnitPx: return m * 3.7795275590551185;
    case kUnitIn: return m / 25.4;
    case kUnitCm: return m / 10.0;
    case kUnitPt: return m * 72.0 / 25.4;
    case kUnitPc: return m * 72.0 / 25.4 / 12.0;
    default: return m;
    }
}

// "-12.5", "3", ".25": nearly every number a picture holds (a drawing's coordinates), read
// without a stream; both ways give the nearest double.
bool read_plain_decimal(const std::string& text, double& value)
{
    std::size_t digits = 0;
    bool point = false;
    // A plus sign, an exponent or a blank rejects the text here, so "+3", "1e3" and " 4" go on to
    // the stream reader instead.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else if (!(c == '-' && i == 0))
            return false;
    }
    // A lone "-" or "." has no digits and is rejected before from_chars sees it.
    if (digits == 0)
        return false;
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    return read.ec == std::errc() && read.ptr == end;
}

template <typename T>
bool extract(const std::string& text, T& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T read{};
    in >> read;
    if (in.fail())
        return false;
    // value is written only when the extraction succeeded, so a failed read leaves the caller's
    // value as it was.
    value = read;
    return true;
}

} // namespace

std::string trim_whitespace(const std::string& text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

void split_string(const std::string& text, const std::string& delimiters, bool drop_empty,
                  std::vector<std::string>& parts)
{
    std::string::size_type start = 0;
    for (;;) {
        const auto pos = text.find_first_of(delimiters, start);
        if (pos == std::string::npos)
            break;
        // With drop_empty off, "a,,b" yields "a", "", "b", and a leading delimiter gives an empty
        // first piece.
        if (pos > start || !drop_empty)
            parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    if (start < text.size())
        parts.push_back(text.substr(start));
}

bool next_token(const std::string& text, const std::string& delimiters, std::string::size_type& pos, std::string& token)
{
    const auto start = text.find_first_not_of(delimiters, pos);
    if (start == std::string::npos) {
        pos = text.size();
        return false;
    }
    auto end = text.find_first_of(delimiters, start);
    if (end == std::string::npos)
        end = text.size();
    token.assign(text, start, end - start);
    pos = end;
    return true;
}

bool parse_int(const std::string& text, int& value)
{
    return extract(text, value);
}

bool parse_double(const std::string& text, double& value)
{
    return read_plain_decimal(text, value) || extract(text, value);
}

std::string number_to_text(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

double parse_length(const std::string& text, double reference, double font_size, int unit_code)
{
    double plain = 0.0;
    // A bare number skips the unit search and is taken as millimetres.
    if (read_plain_decimal(text, plain))
        return from_millimetres(plain, unit_code);
    std::string::size_type unit_start = text.size();
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        // The unit starts at the first '%' or the first pair of letters. So the lone 'e' of
        // "1e3mm" stays with the number, which the stream reads as 1000. A single trailing letter,
        // as in "5x", also stays in the number text, where the stream reads 5 and ignores the
        // rest.
        if (text[i] == '%' || (is_ascii_letter(text[i]) && i + 1 < text.size() && is_ascii_letter(text[i + 1]))) {
            unit_start = i;
            break;
        }
    }
    const std::string number = trim_whitespace(text.substr(0, unit_start));
    const std::string unit = trim_whitespace(text.substr(unit_start));
    double d = 0.0;
    if (!parse_double(number, d))
        return reference;
    return from_millimetres(to_millimetres(d, unit, reference, font_size), unit_code);
}
