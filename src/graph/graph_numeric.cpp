/*
 * Converts between doubles, ints and text without depending on the process locale and without
 * overflowing an int. Parsing of integers goes through a C-locale handle, and formatting through
 * to_chars in general notation.
 */
#include "graph/graph_numeric.h"

#include "mathcore/number_text.h"

#include <wx/gdicmn.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace graph_detail {

namespace {

locale_t c_locale()
{
    // Made on the first call and kept for the life of the process.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

std::string format_general(double v, int precision)
{
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    char buf[64];
    // General notation at the given precision: 1234567 with precision 5 gives "1.2346e+06".
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return std::string(buf, res.ptr);
}

} // namespace

int clamp_to_int(double v)
{
    if (std::isnan(v))
        return 0;
    // Truncated before clamping: 2.9 gives 2 and -2.9 gives -2, and 1e20 gives INT_MAX.
    v = std::trunc(v);
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

std::string format_5g(double v)
{
    return format_general(v, 5);
}

std::string format_g(double v)
{
    return format_general(v, 6);
}

double parse_leading_double(const std::string& text)
{
    double value = 0;
    read_c_double(text, value);
    return value;
}

int parse_leading_long(const std::string& text)
{
    errno = 0;
    long v = strtol_l(text.c_str(), nullptr, 10, c_locale());
    // A long can be wider than an int, so the value is clamped.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

bool finite_point(const wxRealPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace graph_detail
