/*
 * Implements the interval class. The constructor ignores reversed bounds, the queries account for
 * NaN and infinite bounds, and the operators work on the bounds. Sums and differences combine
 * matching bounds. Products and quotients take the hull of the four corner values, skipping NaN
 * corners. An operand with exactly one NaN bound, or a divisor spanning zero, gives the whole
 * line.
 */
#include "mathcore/interval.h"

#include <cmath>
#include <limits>

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double quiet_nan = std::numeric_limits<double>::quiet_NaN();

// Hull of the values that are numbers; undefined when none is.
interval hull_of(const double* v, int n)
{
    // Starting at +inf and −inf lets the first number set both bounds.
    double lo = inf;
    double hi = -inf;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(v[i]))
            continue;
        any = true;
        if (v[i] < lo)
            lo = v[i];
        if (v[i] > hi)
            hi = v[i];
    }
    return any ? interval(lo, hi) : interval::undefined();
}
} // namespace

interval::interval(double lo, double hi)
{
    // A reversed pair leaves the default [0, 0]. A NaN bound fails the comparison and is stored.
    if (lo > hi)
        return;
    lo_ = lo;
    hi_ = hi;
}

interval interval::pi()
{
    return point(3.141592653589793);
}
interval interval::half_pi()
{
    return point(1.5707963267948966);
}
interval interval::whole_line()
{
    return interval(-inf, inf);
}

interval interval::undefined()
{
    interval r;
    r.lo_ = quiet_nan;
    r.hi_ = -quiet_nan;
    return r;
}

bool interval::set(double lo, double hi)
{
    if (lo > hi)
        return false;
    lo_ = lo;
    hi_ = hi;
    return true;
}

bool interval::set_lo(double x)
{
    // A NaN upper bound fails the comparison, so the new lower bound is accepted.
    if (hi_ < x)
        return false;
    lo_ = x;
    return true;
}

bool interval::set_hi(double x)
{
    if (lo_ > x)
        return false;
    hi_ = x;
    return true;
}

int interval::infinite_bounds() const
{
    bool l = std::isinf(lo_);
    bool h = std::isinf(hi_);
    if (l && h)
        return 1;
    if (l)
        return 4;
    if (h)
        return 3;
    return 0;
}

int interval::nan_class() const
{
    bool l = std::isnan(lo_);
    bool h = std::isnan(hi_);
    if (l && h)
        return 1;
    if (l || h)
        return 2;
    return 0;
}

bool interval::is_normal() const
{
    return std::isnormal(lo_) && std::isnormal(hi_);
}

int interval::contains(double x) const
{
    bool l = std::isinf(lo_);
    bool h = std::isinf(hi_);
    // The infinite-bound cases return before the NaN check. For example, with lo = −inf and hi
    // finite, any x ≤ hi counts as inside.
    if (h && !l && x >= lo_)
        return 1;
    if (l && !h && x <= hi_)
        return 1;
    if (l && h)
        return 1;
    switch (nan_class()) {
    case 1: return 0;
    case 2: return 2;
    default: return lo_ <= x && x <= hi_ ? 1 : 0;
    }
}

interval operator-(interval a)
{
    return interval(-a.hi(), -a.lo());
}
interval operator+(interval a, interval b)
{
    // Sums add matching bounds, and differences pair each bound with the opposite one. For
    // example, [1, 2] − [0, 5] gives [−4, 2].
    return interval(a.lo() + b.lo(), a.hi() + b.hi());
}
interval operator-(interval a, interval b)
{
    return interval(a.lo() - b.hi(), a.hi() - b.lo());
}

interval operator*(interval a, interval b)
{
    if (a.nan_class() == 2 || b.nan_class() == 2)
        return interval::whole_line();
    // 0 * infinity corners are NaN and say nothing about the finite products: skipped.
    const double v[4] = {a.lo() * b.lo(), a.lo() * b.hi(), a.hi() * b.lo(), a.hi() * b.hi()};
    return hull_of(v, 4);
}

interval operator/(interval a, interval b)
{
    // A divisor with one NaN bound may hold 0 as well.
    if (a.nan_class() == 2 || b.nan_class() == 2)
        return interval::whole_line();
    // This test also covers a divisor that is exactly [0, 0].
    if (b.lo() <= 0 && 0 <= b.hi())
        return interval::whole_line();
    const double v[4] = {a.lo() / b.lo(), a.lo() / b.hi(), a.hi() / b.lo(), a.hi() / b.hi()};
    // For example, [1, 2] / [4, 8] has corners 0.25, 0.125, 0.5 and 0.25, giving [0.125, 0.5]. A
    // divisor with both bounds NaN makes every corner NaN, so the result is undefined.
    return hull_of(v, 4);
}

interval operator+(interval a, double b)
{
    // A plain number acts as the one-point interval [b, b].
    return a + interval::point(b);
}
interval operator-(interval a, double b)
{
    return a - interval::point(b);
}
interval operator*(interval a, double b)
{
    return a * interval::point(b);
}
interval operator/(interval a, double b)
{
    return a / interval::point(b);
}

interval interval_identity(interval a)
{
    return a;
}
