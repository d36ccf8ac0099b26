#include "graph/graph_numeric.h"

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
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return std::string(buf, res.ptr);
}

} // namespace

double round_even(double x)
{
    return std::nearbyint(x);
}

int clamp_to_int(double v)
{
    if (std::isnan(v))
        return 0;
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
    return strtod_l(text.c_str(), nullptr, c_locale());
}

int parse_leading_long(const std::string& text)
{
    errno = 0;
    long v = strtol_l(text.c_str(), nullptr, 10, c_locale());
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace graph_detail

namespace graph_detail {

wxRealPoint cardinal_point(size_t segment, double t, const std::vector<wxRealPoint>& p, double tension)
{
    const size_t n = p.size();
    if (n == 0)
        return wxRealPoint(0, 0);
    if (n == 1)
        return p[0];
    if (n == 2)
        return wxRealPoint((1 - t) * p[0].x + t * p[1].x, (1 - t) * p[0].y + t * p[1].y);
    if (static_cast<long long>(segment) < 0)
        return p[0];
    if (segment >= n - 1)
        return p[n - 1];
    const size_t i = segment;
    if (t <= 0)
        return p[i];
    if (t >= 1)
        return p[i + 1];
    const double c = (1 - tension) * 0.5;
    wxRealPoint m0 = i == 0 ? (p[1] - p[0]) * 0.5 : (p[i + 1] - p[i - 1]) * c;
    wxRealPoint m1 = i == 0 ? (p[2] - p[0]) * c : i >= n - 2 ? (p[i + 1] - p[i]) * 0.5 : (p[i + 2] - p[i]) * c;
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return wxRealPoint(h00 * p[i].x + h10 * m0.x + h01 * p[i + 1].x + h11 * m1.x,
                       h00 * p[i].y + h10 * m0.y + h01 * p[i + 1].y + h11 * m1.y);
}

} // namespace graph_detail
