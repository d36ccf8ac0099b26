/*
 * Encloses the range of each elementary real function over an interval argument, one routine per
 * function. Monotonic functions map the two bounds directly, swapping them when the function
 * decreases. Inverse functions with restricted domains go through inside_unit or outside_unit: the
 * undefined interval when the argument misses the domain, the whole line when it straddles a
 * domain edge. Periodic functions locate the argument by half periods, or by the nearest pole and
 * extremum at or below its upper bound. sin, cot and csc shift the argument by π/2 and reuse cos,
 * tan and sec.
 */
#include "mathcore/interval_functions.h"

#include "mathcore/parse_functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// π/2 as a double; tan and sec have their poles at its odd multiples.
constexpr double half_pi = 1.5707963267948966;

bool is_undefined(const interval& a)
{
    // Only nan_class 1 counts as undefined here; interval_abs tests class 2 on its own.
    return a.nan_class() == 1;
}
bool has_infinite_bound(const interval& a)
{
    return a.infinite_bounds() != 0;
}
bool holds(const interval& a, double x)
{
    // Any nonzero answer from contains counts as inside.
    return a.contains(x) != 0;
}
// Raw bounds: the functions below build intervals that may carry a NaN bound.
interval bounds(double lo, double hi)
{
    return interval(lo, hi);
}

bool is_odd(double integer)
{
    // fmod keeps the sign of its first argument, so negative odd values give -1 and still count:
    // is_odd(-3) is true.
    return std::fmod(integer, 2.0) != 0;
}

// The image of a under f, monotonic where it is defined: ordered bounds either way.
template <class F>
interval monotonic_image(interval a, F f, bool decreasing)
{
    return decreasing ? bounds(f(a.hi()), f(a.lo())) : bounds(f(a.lo()), f(a.hi()));
}

// A function defined on [-1, 1] and monotonic there.
template <class F>
interval inside_unit(interval a, F f, bool decreasing)
{
    // Entirely above 1 or entirely below -1 leaves no point of the domain.
    if (1 < a.lo() || a.hi() < -1)
        return interval::undefined();
    // An argument straddling an end of [-1, 1] gets the whole line rather than a clipped image,
    // e.g. asin over [0.5, 2].
    if (a.lo() < -1 || a.hi() > 1)
        return interval::whole_line();
    return monotonic_image(a, f, decreasing);
}

// A function defined outside (-1, 1) and monotonic on each of its two branches.
template <class F>
interval outside_unit(interval a, F f, bool decreasing)
{
    if (is_undefined(a))
        return interval::undefined();
    // An argument wholly above 1 or wholly below -1 lies on one branch, so its endpoints bound the
    // image.
    if (1 < a.lo() || a.hi() < -1)
        return monotonic_image(a, f, decreasing);
    // Strictly inside (-1, 1) the function is defined nowhere. Any other interval touches ±1 or
    // spans both branches and gets the whole line.
    if (-1 < a.lo() && a.hi() < 1)
        return interval::undefined();
    return interval::whole_line();
}
} // namespace

interval interval_abs(interval a)
{
    // nan_class 2 gives the whole line before fabs sees the bounds.
    if (a.nan_class() == 2)
        return interval::whole_line();
    double l = std::fabs(a.lo());
    double h = std::fabs(a.hi());
    // Across zero the minimum is 0, so [-3, 2] gives [0, 3]; otherwise the magnitudes are
    // reordered, so [-5, -2] gives [2, 5].
    if (a.lo() < 0 && 0 < a.hi())
        return bounds(0, std::max(l, h));
    return bounds(std::min(l, h), std::max(l, h));
}

interval interval_acos(interval a)
{
    return inside_unit(
        a, [](double x) { return std::acos(x); }, true);
}

interval interval_asin(interval a)
{
    return inside_unit(
        a, [](double x) { return std::asin(x); }, false);
}

interval interval_acosh(interval a)
{
    // An argument wholly below 1 misses the domain [1, ∞).
    if (a.hi() < 1)
        return interval::undefined();
    return bounds(parse_acosh(a.lo()), parse_acosh(a.hi()));
}

interval interval_acot(interval a)
{
    // Bounds are swapped because the function is treated as decreasing over the whole argument.
    return bounds(parse_acot(a.hi()), parse_acot(a.lo()));
}

interval interval_acoth(interval a)
{
    return outside_unit(a, parse_acoth, true);
}

interval interval_acsc(interval a)
{
    return outside_unit(a, parse_acsc, true);
}

interval interval_acsch(interval a)
{
    if (is_undefined(a))
        return interval::undefined();
    // Any interval containing 0 reaches the pole there; otherwise the bounds are swapped for a
    // decreasing function.
    if (holds(a, 0))
        return interval::whole_line();
    return bounds(parse_acsch(a.hi()), parse_acsch(a.lo()));
}

interval interval_asec(interval a)
{
    return outside_unit(a, parse_asec, false);
}

interval interval_asech(interval a)
{
    if (is_undefined(a))
        return interval::undefined();
    if (has_infinite_bound(a))
        return interval::whole_line();
    // Wholly above 1 or wholly negative misses the domain (0, 1]; otherwise the bounds are swapped
    // for a decreasing function.
    if (1 < a.lo() || a.hi() < 0)
        return interval::undefined();
    return bounds(parse_asech(a.hi()), parse_asech(a.lo()));
}

interval interval_asinh(interval a)
{
    return bounds(parse_asinh(a.lo()), parse_asinh(a.hi()));
}
interval interval_atan(interval a)
{
    return bounds(std::atan(a.lo()), std::atan(a.hi()));
}

interval interval_atanh(interval a)
{
    if (is_undefined(a))
        return interval::undefined();
    if (has_infinite_bound(a))
        return interval::whole_line();
    if (1 < a.lo() || a.hi() < -1)
        return interval::undefined();
    return bounds(parse_atanh(a.lo()), parse_atanh(a.hi()));
}

interval interval_ceil(interval a)
{
    // Non-decreasing, so each bound is rounded on its own: [1.2, 3.7] maps to [2, 4].
    return bounds(std::ceil(a.lo()), std::ceil(a.hi()));
}
interval interval_floor(interval a)
{
    return bounds(std::floor(a.lo()), std::floor(a.hi()));
}

interval interval_cos(interval a)
{
    double lo = a.lo();
    double hi = a.hi();
    // A full period covers both the maximum 1 and the minimum -1.
    if (hi - lo >= 2 * std::numbers::pi)
        return bounds(-1, 1);
    // Half periods counted in doubles: no integer overflow for huge arguments.
    double p = std::floor(lo / std::numbers::pi);
    // cos is monotonic on each [kπ, (k+1)π], so p and q number the half periods of lo and hi. With
    // the width below 2π they differ by 0, 1 or 2.
    double q = std::floor(hi / std::numbers::pi);
    double cl = std::cos(lo);
    double ch = std::cos(hi);
    if (p == q)
        return bounds(std::min(cl, ch), std::max(cl, ch));
    // Two half-period boundaries are crossed, so both a maximum and a minimum lie inside.
    if (std::fabs(p - q) == 2)
        return bounds(-1, 1);
    // One boundary is crossed, at (p+1)π. For odd p that is an even multiple where cos is 1 (lo =
    // -1 gives p = -1 and crosses 0). For even p it is an odd multiple where cos is -1, so [3, 4]
    // gives [-1, max(cos 3, cos 4)].
    if (is_odd(p))
        return bounds(std::min(cl, ch), 1);
    return bounds(-1, std::max(cl, ch));
}

interval interval_sin(interval a)
{
    // Uses sin x = cos(x - π/2).
    return interval_cos(a - interval::half_pi());
}

interval interval_cosh(interval a)
{
    if (is_undefined(a))
        return interval::undefined();
    double cl = std::cosh(a.lo());
    double ch = std::cosh(a.hi());
    // cosh is smallest at 0. It increases for lo ≥ 0 and decreases for hi ≤ 0; across 0 the result
    // is [1, larger end value].
    if (a.lo() >= 0)
        return bounds(cl, ch);
    if (a.hi() <= 0)
        return bounds(ch, cl);
    return bounds(1, std::max(cl, ch));
}

interval interval_tan(interval a)
{
    double lo = a.lo();
    double hi = a.hi();
    // An argument as wide as a full period of tan always covers a pole.
    if (hi - lo >= std::numbers::pi)
        return interval::whole_line();
    // floor((x + π/2)/π) numbers the branch between consecutive poles, so different numbers for lo
    // and hi mean a pole lies between them.
    if (std::floor((lo + half_pi) / std::numbers::pi) != std::floor((hi + half_pi) / std::numbers::pi))
        return interval::whole_line();
    double t = std::tan(lo);
    double u = std::tan(hi);
    if (t <= u)
        return bounds(t, u);
    if (t > u) {
        // A bound rounded across the end of its branch.
        if (std::fabs(u) < std::fabs(t))
            return bounds(-t, u);
        return bounds(u, -u);
    }
    return bounds(t, u); // NaN bounds
}

interval interval_cot(interval a)
{
    // Uses cot x = tan(π/2 - x).
    return interval_tan(interval::half_pi() - a);
}

interval interval_coth(interval a)
{
    if (is_undefined(a))
        return interval::undefined();
    // Only an argument wholly on one side of 0 avoids the pole; touching 0 at an end also gives
    // the whole line.
    if (0 < a.lo() || a.hi() < 0)
        return bounds(parse_coth(a.hi()), parse_coth(a.lo()));
    return interval::whole_line();
}

interval interval_sec(interval a)
{
    double lo = a.lo();
    double hi = a.hi();
    // pole is the largest odd multiple of π/2 not above hi. If a misses it, a lies within one
    // branch, since any earlier pole is lower still. [1, 2] gives k = 0 and pole π/2, which is
    // inside, so the result is the whole line.
    double k = std::floor((hi - half_pi) / std::numbers::pi);
    double pole = k * std::numbers::pi + half_pi;
    if (holds(a, pole))
        return interval::whole_line();
    // extreme is the largest multiple of π not above hi, where sec is ±1. Within one branch, a can
    // contain at most one such point.
    double m = std::floor((hi - std::numbers::pi) / std::numbers::pi);
    double extreme = m * std::numbers::pi + std::numbers::pi;
    double sl = parse_sec(lo);
    double sh = parse_sec(hi);
    if (holds(a, extreme)) {
        // At (m+1)π sec equals 1 for odd m (the minimum of a positive branch) and -1 for even m
        // (the maximum of a negative branch). [-1, 1] gives m = -1 and extreme 0, so the result is
        // [1, sec 1].
        if (is_odd(m))
            return bounds(1, std::max(sl, sh));
        return bounds(std::min(sl, sh), -1);
    }
    return bounds(std::min(sl, sh), std::max(sl, sh));
}

interval interval_csc(interval a)
{
    // Uses csc x = sec(x - π/2).
    return interval_sec(a - interval::half_pi());
}

interval interval_csch(interval a)
{
    if (is_undefined(a))
        return interval::undefined();
    if (holds(a, 0))
        return interval::whole_line();
    return bounds(parse_csch(a.hi()), parse_csch(a.lo()));
}

interval interval_exp(interval a)
{
    // exp, ln, log and sinh increase, so their bounds map directly.
    return bounds(std::exp(a.lo()), std::exp(a.hi()));
}
interval interval_ln(interval a)
{
    return bounds(std::log(a.lo()), std::log(a.hi()));
}
interval interval_log(interval a)
{
    return bounds(std::log10(a.lo()), std::log10(a.hi()));
}
interval interval_sinh(interval a)
{
    return bounds(std::sinh(a.lo()), std::sinh(a.hi()));
}

interval interval_sech(interval a)
{
    double sl = parse_sech(a.lo());
    double sh = parse_sech(a.hi());
    // sech peaks at 1 at 0; it rises for negative arguments and falls for positive ones.
    if (a.lo() < 0 && 0 < a.hi())
        return bounds(std::min(sl, sh), 1);
    if (a.hi() <= 0)
        return bounds(sl, sh);
    return bounds(sh, sl);
}

interval interval_sqrt(interval a)
{
    // Square root is computed as the power with the point exponent 0.5.
    return interval_power(a, interval::point(0.5));
}

interval interval_tanh(interval a)
{
    // Any infinite bound gives the whole line before tanh is applied.
    if (has_infinite_bound(a))
        return interval::whole_line();
    return bounds(std::tanh(a.lo()), std::tanh(a.hi()));
}
