// Interval power and factorial.
#include "mathcore/interval.h"
#include "mathcore/parse_functions.h"

#include <algorithm>
#include <cmath>

namespace {

// True only for the point interval [v, v].
bool exponent_is(const interval& b, double v)
{
    return b.lo() == v && b.hi() == v;
}

// Position and value of the single local extremum of x! between -k-1 and -k (k >= 1), and
// for k = 0 the minimum of x! above -1.
struct factorial_extremum {
    double x;
    double value;
};
// Entry 0 is read for arguments above -1, and entry k for arguments between -k-1 and -k, with k =
// -1 - floor(hi).
const factorial_extremum factorial_extrema[20] = {
    {0.46163214496836, 0.885603194410889},         {-1.504083008264455, -3.54464361115501},
    {-2.57349847316239, 2.30240725833968},         {-3.61072086844414, -0.888136358401242},
    {-4.6352933664369011, 0.24512753983436625},    {-5.6532377617431424, -0.052779639587319401},
    {-6.6671624415568855, 0.0093245944826148505},  {-7.6784182130734267, -0.0013973966089497673},
    {-8.687788325031626, 0.00018187844490940419},  {-9.6957641638164013, -2.0925290446526669e-5},
    {-10.702672540001864, 2.1574161045228505e-6},  {-11.708740838254145, -2.0151991188921065e-7},
    {-12.714133061228954, 1.7207085789530816e-8},  {-13.718971025749207, -1.3531240177514444e-9},
    {-14.723347457363827, 9.8615805618306151e-11}, {-15.727334416018529, -6.6970100886159934e-12},
    {-16.730988906332882, 4.2577014382629827e-13}, {-17.734356723955736, -2.5445427064342185e-14},
    {-18.737475159977589, 1.4346831786086192e-15}, {-19.7403749447799, -7.65616413411857e-17},
};

} // namespace

interval interval_power(interval a, interval b)
{
    // A base with nan_class 1 gives undefined; any infinite base bound gives the whole line.
    if (a.nan_class() == 1)
        return interval::undefined();
    if (a.infinite_bounds() != 0)
        return interval::whole_line();
    // Small integer point exponents go through interval multiplication and division instead of
    // pow. Exponent 1 and other points fall through to the corner evaluation.
    if (b.width() < 1e-99) {
        interval one = interval::point(1);
        if (exponent_is(b, 0))
            return one;
        if (exponent_is(b, 2))
            return a * a;
        if (exponent_is(b, 3))
            return (a * a) * a;
        if (exponent_is(b, -1))
            return one / a;
        if (exponent_is(b, -2))
            return one / (a * a);
        if (exponent_is(b, -3))
            return one / ((a * a) * a);
    }

    // Near a zero inside the base, negative exponents grow without bound.
    if (a.lo() < 0 && 0 < a.hi() && b.lo() < 0)
        return interval::whole_line();
    // A negative base under a range of exponents takes both signs between the corners
    // ((-2)^(5/3) lies below (-2)^1 and (-2)^2): enclose by the largest magnitude.
    if (a.lo() < 0 && b.lo() < b.hi()) {
        // small and large are the least and greatest magnitudes in the base; small is 0 when the
        // base reaches zero.
        double small = (a.hi() >= 0) ? 0.0 : std::fabs(a.hi());
        double large = std::max(std::fabs(a.lo()), std::fabs(a.hi()));
        const double m[4] = {std::pow(small, b.lo()), std::pow(small, b.hi()), std::pow(large, b.lo()),
                             std::pow(large, b.hi())};
        // NaN corners are skipped, and top stays 0 if all four are NaN.
        double top = 0;
        for (double v : m)
            if (!std::isnan(v))
                top = std::max(top, v);
        return interval(-top, top);
    }

    // Otherwise the four corners of base and exponent bound the result.
    double w = parse_power(a.lo(), b.lo());
    double x = parse_power(a.lo(), b.hi());
    double y = parse_power(a.hi(), b.lo());
    double z = parse_power(a.hi(), b.hi());
    int nans = std::isnan(w) + std::isnan(x) + std::isnan(y) + std::isnan(z);
    // Every corner NaN gives undefined; only some NaN gives the whole line.
    if (nans == 4)
        return interval::undefined();
    if (nans > 0)
        return interval::whole_line();
    double top = std::max({w, x, y, z});
    // When contains reports 1 for zero and the lo-lo corner is positive, the lower bound becomes
    // 0.
    if (a.contains(0) == 1 && w > 0)
        return interval(0, top);
    return interval(std::min({w, x, y, z}), top);
}

interval interval_factorial(interval a)
{
    if (a.nan_class() == 1)
        return interval::undefined();
    double lo = a.lo();
    double hi = a.hi();
    double flo = parse_factorial(lo);
    double fhi = parse_factorial(hi);
    const factorial_extremum& first = factorial_extrema[0];
    // From the minimum above -1 onward x! increases, so the bounds map directly.
    if (first.x <= lo)
        return interval(flo, fhi);
    // Between -1 and that minimum x! decreases; an interval reaching past the minimum takes its
    // value as the lower bound.
    if (-1 < lo) {
        if (a.contains(first.x) != 0)
            return interval(first.value, std::max(flo, fhi));
        return interval(fhi, flo);
    }
    double top = std::floor(hi);
    // Here lo ≤ -1, so containing floor(hi) means some integer lies in the argument, and then -1
    // or a lower pole does too.
    if (a.contains(top) != 0)
        return interval::whole_line();
    // The argument lies strictly between -k-1 and -k, where x! has one local extremum: [-2.7,
    // -2.2] gives top = -3 and k = 2.
    double k = -1 - top;
    double l = std::min(flo, fhi);
    double h = std::max(flo, fhi);
    if (k <= 19) {
        const factorial_extremum& e = factorial_extrema[static_cast<int>(k)];
        if (a.contains(e.x) != 0) {
            l = std::min(l, e.value);
            h = std::max(h, e.value);
        }
    } else {
        l = std::min(l, 0.0);
        h = std::max(h, 0.0);
    }
    return interval(l, h);
}
