#pragma once
// Checks on doubles from outside or from arithmetic that may have overflowed: are they
// finite, and which int do they make. Each caller states the bound it trusts; a value
// outside it never reaches a conversion whose result the language leaves undefined.
#include <algorithm>
#include <cmath>
#include <climits>
#include <initializer_list>

namespace platform {

// True when none of the values is infinite or NaN.
inline bool all_finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// True when both coordinates of a point (geom_pt, wxPoint2DDouble) are finite.
template <typename Point>
bool finite_point(const Point& p)
{
    return std::isfinite(p.m_x) && std::isfinite(p.m_y);
}

// v itself when it is finite, else fallback.
inline double finite_or(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// v truncated toward zero when it is finite and |v| < limit; 0 otherwise. The limit
// must not exceed what Int holds.
template <typename Int = int>
Int truncated_within(double v, double limit)
{
    return std::isfinite(v) && std::fabs(v) < limit ? static_cast<Int>(v) : Int{0};
}

// v truncated toward zero, saturated to int's range; 0 for infinities and NaN.
inline int truncated_saturating(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// v clamped to [lo, hi] and then truncated toward zero; fallback when v is not finite.
template <typename Int>
Int clamped_int(double v, Int lo, Int hi, Int fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return static_cast<Int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

} // namespace platform
