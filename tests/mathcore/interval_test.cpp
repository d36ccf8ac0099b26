/*
 * Checks the interval type and the interval versions of the math functions against hand-worked
 * bounds. Results are read through the lo/hi accessors, the nan_class and infinite_bounds codes,
 * and two helpers that recognise the whole real line and the fully undefined interval. The
 * arithmetic, power, elementary-function and factorial tests each check ordinary enclosures next
 * to the edge cases. Those edge cases are poles, domain edges, NaN bounds and infinite bounds,
 * which widen a result to the whole line or make it undefined.
 */
#include "mathcore/interval.h"
#include "mathcore/interval_functions.h"
#include "mathcore/parse_functions.h"
#include "special_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using mathtest::inf;
using mathtest::nan;

// True only when both bounds are infinite, which is how these tests spot a result widened past any
// finite enclosure.
bool is_whole_line(const interval& r)
{
    return r.lo() == -inf && r.hi() == inf;
}
// Class 1 is the code the fully undefined interval reports (see the ClassesAndContainment test); a
// single NaN bound gives class 2 instead.
bool is_undefined(const interval& r)
{
    return r.nan_class() == 1;
}

// Copies the argument into r_ once, so an interval expression is evaluated a single time, then
// checks each bound to an absolute 1e-12.
#define EXPECT_INTERVAL(r, l, h)                                                                                       \
    do {                                                                                                               \
        interval r_ = (r);                                                                                             \
        EXPECT_NEAR(r_.lo(), (l), 1e-12) << #r;                                                                        \
        EXPECT_NEAR(r_.hi(), (h), 1e-12) << #r;                                                                        \
    } while (0)

// A reversed pair is not swapped: the constructor yields [0, 0], and the setters refuse any value
// that would cross the other bound and leave the interval as it was.
TEST(Interval, ConstructionKeepsOrder)
{
    interval reversed(3, 1);
    EXPECT_EQ(reversed.lo(), 0);
    EXPECT_EQ(reversed.hi(), 0);
    interval a(1, 2);
    EXPECT_FALSE(a.set(3, 1));
    EXPECT_EQ(a.lo(), 1);
    EXPECT_EQ(a.hi(), 2);
    // Raising lo to 5 above hi 2, or lowering hi to 0 below lo 1, is refused; hi 7 is accepted, so
    // the width becomes 7 - 1 = 6.
    EXPECT_FALSE(a.set_lo(5));
    EXPECT_FALSE(a.set_hi(0));
    EXPECT_TRUE(a.set_hi(7));
    EXPECT_EQ(a.width(), 6);
    a.clear();
    EXPECT_TRUE(a.equals(0));
    interval half(nan, 4); // a NaN bound is kept as given
    EXPECT_TRUE(std::isnan(half.lo()));
    // One NaN bound gives nan_class 2, unlike the fully undefined interval's class 1.
    EXPECT_EQ(half.nan_class(), 2);
}

TEST(Interval, ClassesAndContainment)
{
    // infinite_bounds codes as the cases show them: 1 for both bounds infinite, 4 for only lo at
    // -inf, 3 for only hi at +inf, 0 for none.
    EXPECT_EQ(interval::whole_line().infinite_bounds(), 1);
    EXPECT_EQ(interval(-inf, 2).infinite_bounds(), 4);
    EXPECT_EQ(interval(2, inf).infinite_bounds(), 3);
    EXPECT_EQ(interval(1, 2).infinite_bounds(), 0);
    EXPECT_EQ(interval::undefined().nan_class(), 1);
    EXPECT_TRUE(interval(1, 2).is_normal());
    // A bound at zero is enough to make is_normal false here.
    EXPECT_FALSE(interval(0, 2).is_normal());

    struct Case {
        interval a;
        double x;
        int expected;
    };
    // contains returns an int, not a bool: 1 inside, 0 outside, 2 when the interval has a NaN
    // bound. Thus [NaN, 4] answers 2 even for 5, while a NaN x always gets 0. Bounds are
    // inclusive: [1, 2] holds 1.
    const Case cases[] = {
        {interval(2, inf), 5, 1}, {interval(2, inf), 1, 0},      {interval(-inf, 4), -100, 1},
        {interval(nan, 4), 5, 2}, {interval::undefined(), 0, 0}, {interval::whole_line(), 1e300, 1},
        {interval(1, 2), 1, 1},   {interval(1, 2), 2.5, 0},      {interval(1, 2), nan, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.contains(c.x), c.expected) << c.a.lo() << ".." << c.a.hi() << " holds " << c.x;

    interval a(1, 2), b(3, 4);
    // is_above is strict between whole intervals: lo 3 of b exceeds hi 2 of a.
    EXPECT_TRUE(b.is_above(a));
    EXPECT_TRUE(a.is_below(b));
    // is_at_or_above lets the lower bound equal the other's upper bound: [2, 3] passes against [1,
    // 2], while [1.5, 3] overlaps and fails.
    EXPECT_TRUE(interval(2, 3).is_at_or_above(a));
    EXPECT_FALSE(interval(1.5, 3).is_at_or_above(a));
    // The point tests place the point against the interval: 0.5 lies below lo 1, and 2 is at or
    // above hi 2.
    EXPECT_TRUE(a.below(0.5));
    EXPECT_TRUE(a.at_or_above(2));
}

TEST(Interval, Arithmetic)
{
    EXPECT_INTERVAL(-interval(1, 2), -2, -1);
    EXPECT_INTERVAL(interval(1, 2) + interval(-3, 4), -2, 6);
    EXPECT_INTERVAL(interval(1, 2) - interval(-3, 4), -3, 5);
    // The product takes the extremes of the four corner products: 1*-3, 1*4, 2*-3, 2*4 give -3, 4,
    // -6, 8, hence [-6, 8].
    EXPECT_INTERVAL(interval(1, 2) * interval(-3, 4), -6, 8);
    EXPECT_INTERVAL(interval(-2, -1) * interval(-3, 4), -8, 6);
    // Any divisor that contains zero, even only as an endpoint like [0, 1], gives the whole line
    // rather than a split or half-open result.
    EXPECT_TRUE(is_whole_line(interval(1, 2) / interval(-1, 1)));
    EXPECT_TRUE(is_whole_line(interval(1, 2) / interval(0, 1)));
    EXPECT_INTERVAL(interval(1, 2) / interval(2, 4), 0.25, 1);
    EXPECT_INTERVAL(interval(1, 2) * 3.0, 3, 6);
    EXPECT_INTERVAL(interval(1, 2) / -2.0, -1, -0.5);
    // A NaN bound in either operand widens the result to the whole line, whereas a fully undefined
    // operand keeps the result undefined.
    EXPECT_TRUE(is_whole_line(interval(nan, 2) * interval(1, 2)));
    EXPECT_TRUE(is_whole_line(interval(1, 2) / interval(nan, 2)));
    EXPECT_TRUE(is_undefined(interval::undefined() * interval(1, 2)));
    // 0 * infinity corners say nothing about the finite products.
    EXPECT_INTERVAL(interval(0, 1) * interval(1, 2), 0, 2);
    // The corner 0 * inf is NaN and is skipped, so the bounds come from the other corners: 0*1 = 0
    // and 1*inf = inf.
    interval unbounded = interval(0, 1) * interval(1, inf);
    EXPECT_EQ(unbounded.lo(), 0);
    EXPECT_EQ(unbounded.hi(), inf);
}

TEST(IntervalPower, ExponentRules)
{
    // Exponent 2 behaves like multiplying the interval by itself, corner by corner: -2*3 = -6
    // gives the low end, not the true square range [0, 9]. Exponent 4 does give the true range [0,
    // 81].
    EXPECT_INTERVAL(interval_power(interval(-2, 3), interval::point(2)), -6, 9); // a * a
    EXPECT_INTERVAL(interval_power(interval(-2, 3), interval::point(4)), 0, 81);
    // Exponent 3 matches [-6, 9] * [-2, 3], whose corners -18 and 27 form the bounds.
    EXPECT_INTERVAL(interval_power(interval(-2, 3), interval::point(3)), -18, 27);
    EXPECT_INTERVAL(interval_power(interval(-2, 3), interval::point(0)), 1, 1);
    EXPECT_INTERVAL(interval_power(interval(2, 4), interval::point(-1)), 0.25, 0.5);
    EXPECT_INTERVAL(interval_power(interval(2, 4), interval::point(-2)), 1.0 / 16, 0.25);
    // A negative exponent over a base that spans zero meets the pole at 0 and widens to the whole
    // line.
    EXPECT_TRUE(is_whole_line(interval_power(interval(-1, 4), interval::point(-1))));
    // A square root of a base that is partly negative widens to the whole line; if the base is
    // wholly negative, as at the next check but one, the result is undefined.
    EXPECT_TRUE(is_whole_line(interval_power(interval(-1, 4), interval::point(0.5))));
    EXPECT_INTERVAL(interval_power(interval(4, 9), interval::point(0.5)), 2, 3);
    EXPECT_TRUE(is_undefined(interval_power(interval(-9, -4), interval::point(0.5))));
    // Exponents with an odd denominator accept negative bases: (-8)^(2/3) = 4 and 0^(2/3) = 0
    // bound [-8, 8], and (-8)^(1/3) = -2 ends the next case.
    EXPECT_INTERVAL(interval_power(interval(-8, 8), interval::point(2.0 / 3)), 0, 4);
    EXPECT_INTERVAL(interval_power(interval(-8, -1), interval::point(1.0 / 3)), -2, -1);
    // With an interval exponent the corners suffice here: 0.5^1 and 2^-1 give 0.5, 2^1 and 0.5^-1
    // give 2.
    EXPECT_INTERVAL(interval_power(interval(0.5, 2), interval(-1, 1)), 0.5, 2);
    EXPECT_TRUE(is_undefined(interval_power(interval::undefined(), interval::point(2))));
    // An infinite base bound widens the power to the whole line instead of [1, inf].
    EXPECT_TRUE(is_whole_line(interval_power(interval(1, inf), interval::point(2))));
}

TEST(IntervalPower, EnclosesNegativeBasesAndPolesThatCornersMiss)
{
    // (-2)^(5/3) = -3.17 lies below every corner value of [-2, -1]^[1, 2].
    interval r = interval_power(interval(-2, -1), interval(1, 2));
    // The enclosure must reach at least as low as (-2)^(5/3) and as high as (-2)^2 = 4.
    EXPECT_LE(r.lo(), parse_power(-2, 5.0 / 3));
    EXPECT_GE(r.hi(), parse_power(-2, 2));
    // 0.001^(-1/3) = 10, far above the corners -1 and 1 of [-1, 1]^(-1/3).
    EXPECT_TRUE(is_whole_line(interval_power(interval(-1, 1), interval::point(-1.0 / 3))));
    // Corner exponents without an odd denominator, inner ones with one (51/101).
    interval inner = interval_power(interval(-2, -1), interval(0.5, 0.51));
    // The inner exponent 51/101 has an odd denominator, so (-2)^(51/101) is real and must lie in
    // the result.
    EXPECT_EQ(inner.contains(parse_power(-2, 51.0 / 101)), 1);
}

TEST(IntervalFunctions, EdgeCases)
{
    // sqrt follows the power rule: mixed-sign input gives the whole line, wholly negative input is
    // undefined.
    EXPECT_TRUE(is_whole_line(interval_sqrt(interval(-1, 4))));
    EXPECT_INTERVAL(interval_sqrt(interval(4, 9)), 2, 3);
    EXPECT_TRUE(is_undefined(interval_sqrt(interval(-9, -4))));
    EXPECT_INTERVAL(interval_abs(interval(-2, 3)), 0, 3);
    EXPECT_INTERVAL(interval_abs(interval(-3, -2)), 2, 3);
    // A NaN bound in the input widens abs to the whole line.
    EXPECT_TRUE(is_whole_line(interval_abs(interval(nan, 3))));
    // [0, 7] is wider than 2*pi, so cos covers all of [-1, 1]; [3, 3.5] contains pi, which pins lo
    // to -1.
    EXPECT_INTERVAL(interval_cos(interval(0, 7)), -1, 1);
    EXPECT_INTERVAL(interval_cos(interval(0.5, 1)), std::cos(1), std::cos(0.5));
    EXPECT_INTERVAL(interval_cos(interval(3, 3.5)), -1, std::max(std::cos(3), std::cos(3.5)));
    EXPECT_INTERVAL(interval_cos(interval(-0.5, 0.5)), std::cos(0.5), 1);
    // [1, 2] contains pi/2, where sin reaches its maximum 1.
    EXPECT_INTERVAL(interval_sin(interval(1, 2)), std::sin(1), 1);
    // tan has a pole at pi/2 inside [1, 2] and inside [0, 4], so both widen to the whole line; [0,
    // 1] has none.
    EXPECT_TRUE(is_whole_line(interval_tan(interval(1, 2))));
    EXPECT_INTERVAL(interval_tan(interval(0, 1)), 0, std::tan(1));
    EXPECT_TRUE(is_whole_line(interval_tan(interval(0, 4))));
    EXPECT_TRUE(is_whole_line(interval_sec(interval(1, 2))));
    EXPECT_INTERVAL(interval_sec(interval(-0.5, 0.5)), 1, 1 / std::cos(0.5));
    // Around pi, sec is negative with its top value -1 at pi itself.
    EXPECT_INTERVAL(interval_sec(interval(3, 3.5)), std::min(1 / std::cos(3), 1 / std::cos(3.5)), -1);
    // acos is undefined on an input wholly above 1 and widens to the whole line on one that only
    // partly leaves [-1, 1].
    EXPECT_TRUE(is_undefined(interval_acos(interval(2, 3))));
    EXPECT_TRUE(is_whole_line(interval_acos(interval(0.5, 2))));
    EXPECT_INTERVAL(interval_acos(interval(0, 0.5)), std::acos(0.5), std::acos(0));
    // cosh reaches its minimum 1 at 0 inside [-1, 2], not at a corner.
    EXPECT_INTERVAL(interval_cosh(interval(-1, 2)), 1, std::cosh(2));
    // coth and csch have a pole at 0, reached here inside or at an endpoint; acoth is undefined on
    // input wholly within (-1, 1).
    EXPECT_TRUE(is_whole_line(interval_coth(interval(-1, 1))));
    EXPECT_TRUE(is_undefined(interval_acoth(interval(-0.5, 0.5))));
    EXPECT_TRUE(is_whole_line(interval_csch(interval(0, 1))));
    EXPECT_INTERVAL(interval_sech(interval(-1, 2)), 1 / std::cosh(2), 1);
    // An infinite bound widens tanh to the whole line even though tanh itself stays within [0, 1).
    EXPECT_TRUE(is_whole_line(interval_tanh(interval(0, inf))));
    // floor maps the bounds: -1.5 to -2 and 2.5 to 2.
    EXPECT_INTERVAL(interval_floor(interval(-1.5, 2.5)), -2, 2);
}

TEST(IntervalFactorial, ExtremaAndPoles)
{
    // Between the poles -2 and -1 the factorial is negative, and its upper end is the local
    // maximum -3.5446 inside the interval, not a corner value.
    interval r = interval_factorial(interval(-1.8, -1.2));
    EXPECT_NEAR(r.lo(), std::min(parse_factorial(-1.8), parse_factorial(-1.2)), 1e-12);
    EXPECT_NEAR(r.hi(), -3.54464361115501, 1e-12);
    // On [2, 4] the bounds are the corners 2! = 2 and 4! = 24.
    EXPECT_INTERVAL(interval_factorial(interval(2, 4)), 2, 24);
    EXPECT_NEAR(interval_factorial(interval(0, 1)).lo(), 0.885603194410889, 1e-12); // minimum inside
    EXPECT_NEAR(interval_factorial(interval(-0.9, 0.2)).hi(), parse_factorial(-0.9), 1e-9);
    // [-2.5, -1.5] holds the pole at -2 and [-1.5, 0.3] holds the pole at -1, so both widen to the
    // whole line.
    EXPECT_TRUE(is_whole_line(interval_factorial(interval(-2.5, -1.5))));
    EXPECT_TRUE(is_whole_line(interval_factorial(interval(-1.5, 0.3))));
    EXPECT_TRUE(is_undefined(interval_factorial(interval::undefined())));
    // Far out, the hull reaches 0 instead of a tabled extremum.
    interval far = interval_factorial(interval(-30.6, -30.4));
    EXPECT_TRUE(far.contains(parse_factorial(-30.5)));
    EXPECT_TRUE(far.contains(0));
}

} // namespace
