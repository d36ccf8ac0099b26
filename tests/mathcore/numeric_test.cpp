/*
 * Checks the tolerant number helpers: comparisons with a fixed absolute tolerance, rounding to
 * nearest, tolerant floor and ceil, rounding to significant figures, gcd and lcm, and conversion
 * of decimals to fractions. Each test is table-driven, and the cases include NaN, infinities and
 * extreme integers.
 */
#include "mathcore/numeric.h"
#include "special_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using mathtest::inf;
using mathtest::nan;

// Expected answers of the five comparisons for one pair a, b.
struct ComparisonCase {
    double a, b;
    bool equal, greater_equal, greater, less_equal, less;
};

TEST(ApproxCompare, AbsoluteToleranceStrictlyBelowOneBillionth)
{
    // Differences strictly below 1e-9 count as equal: 5e-10 is equal, 2e-9 is not. No relative
    // part exists, so 1e12 + 1e-3 already counts as greater. Any NaN, including inf - inf, makes
    // all five answers false.
    const ComparisonCase cases[] = {
        {0.1 + 0.2, 0.3, true, true, false, true, false},
        {1 + 5e-10, 1, true, true, false, true, false},
        {1 - 5e-10, 1, true, true, false, true, false},
        {1 + 2e-9, 1, false, true, true, false, false},
        {1 - 2e-9, 1, false, false, false, true, true},
        {1e12 + 1e-3, 1e12, false, true, true, false, false}, // no relative tolerance
        {-3, -3, true, true, false, true, false},
        {nan, 1, false, false, false, false, false},
        {1, nan, false, false, false, false, false},
        {inf, inf, false, false, false, false, false}, // inf - inf is NaN
        {inf, 1, false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(approx_equal(c.a, c.b), c.equal);
        EXPECT_EQ(approx_greater_equal(c.a, c.b), c.greater_equal);
        EXPECT_EQ(approx_greater(c.a, c.b), c.greater);
        EXPECT_EQ(approx_less_equal(c.a, c.b), c.less_equal);
        EXPECT_EQ(approx_less(c.a, c.b), c.less);
    }
}

TEST(ApproxCompare, SpecialValues)
{
    // The zero test is strict: -5e-10 is zero, 1e-9 is not.
    EXPECT_TRUE(approx_zero(-5e-10));
    EXPECT_FALSE(approx_zero(1e-9));
    EXPECT_TRUE(approx_one(1 + 9.9e-10));
    EXPECT_TRUE(approx_integer(2.9999999999));
    EXPECT_TRUE(approx_integer(-7.0000000001));
    EXPECT_FALSE(approx_integer(2.5));
    EXPECT_FALSE(approx_integer(nan));
}

TEST(Rounding, NearestTiesToEven)
{
    // Ties go to the even neighbour: 0.5 to 0, 1.5 and 2.5 to 2, -2.5 to -2.
    const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-1.5, -2}, {2.4999, 2}, {-0.4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(round_nearest(c[0]), c[1]) << c[0];
    // -0.5 rounds to a zero that keeps its negative sign.
    EXPECT_TRUE(std::signbit(round_nearest(-0.5)));
}

TEST(Rounding, TolerantFloorAndCeil)
{
    // A value within the tolerance of an integer snaps to it before flooring: 2.9999999999 floors
    // to 3, while 2.999 floors to 2.
    EXPECT_EQ(tolerant_floor(2.9999999999), 3);
    EXPECT_EQ(tolerant_floor(2.5), 2);
    EXPECT_EQ(tolerant_floor(-2.5), -3);
    EXPECT_EQ(tolerant_floor(2.999), 2);
    // Likewise ceil snaps 3.0000000001 and -3.0000000001 to 3 and -3 before rounding up.
    EXPECT_EQ(tolerant_ceil(3.0000000001), 3);
    EXPECT_EQ(tolerant_ceil(3.2), 4);
    EXPECT_EQ(tolerant_ceil(-3.0000000001), -3);
}

TEST(Rounding, SignificantFigures)
{
    struct Case {
        double x;
        int n;
        double expected;
    };
    // n = 0 and n = 20 both leave the value as given, and 9.96 rounds up into the next power of
    // ten, to 10.
    const Case cases[] = {
        {123.456, 2, 120}, {1.25, 2, 1.3},      {0.012345, 2, 0.01}, {-1.26, 2, -1.2}, {5.5, 0, 5.5},
        {9.96, 2, 10},     {123456, 3, 123000}, {1e-12, 3, 1e-12},   {0.5, 1, 0.5},    {7.25, 20, 7.25},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(round_sigfigs(c.x, c.n), c.expected, 1e-9 * std::fabs(c.expected)) << c.x << " with " << c.n;
    // Infinity never comes down to 10: returned as it is instead of looping.
    EXPECT_EQ(round_sigfigs(inf, 3), inf);
    // NaN passes through unchanged.
    EXPECT_TRUE(std::isnan(round_sigfigs(nan, 3)));
}

TEST(Integers, GcdAndLcm)
{
    struct Case {
        int a, b, gcd, lcm;
    };
    // A negative argument can give a negative gcd and lcm: (-3, 6) gives -3 and -6. A zero
    // argument gives gcd equal to the other argument and lcm 0.
    const Case cases[] = {
        {12, 18, 6, 36}, {18, 12, 6, 36}, {7, 13, 1, 91}, {-3, 6, -3, -6}, {0, 5, 5, 0}, {9, 9, 9, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gcd(c.a, c.b), c.gcd) << c.a << ", " << c.b;
        EXPECT_EQ(lcm(c.a, c.b), c.lcm) << c.a << ", " << c.b;
    }
    // Outside Euclid's domain, yet no trap.
    EXPECT_EQ(gcd(12, 0), 12);
    EXPECT_EQ(lcm(0, 0), 0);
    // The pair INT_MIN, -1 must return -1 without trapping.
    EXPECT_EQ(gcd(INT_MIN, -1), -1);
}

TEST(Integers, DecimalToFraction)
{
    struct Case {
        double x;
        int num, den;
    };
    // Denominators found include 9999; 0.333333333333 is close enough to 1/3, and 0 becomes 0/1.
    const Case cases[] = {
        {0.75, 3, 4}, {0.333333333333, 1, 3}, {2, 2, 1}, {-0.5, -1, 2}, {0.1, 1, 10}, {1.0 / 9999, 1, 9999}, {0, 0, 1},
    };
    for (const auto& c : cases) {
        int num = 99, den = 99;
        ASSERT_TRUE(decimal_to_fraction(c.x, num, den)) << c.x;
        EXPECT_EQ(num, c.num) << c.x;
        EXPECT_EQ(den, c.den) << c.x;
    }
    // pi, 1/10007, huge values, NaN and inf yield no fraction, and the outputs keep their previous
    // values.
    for (double x : {3.141592653589793, 1.0 / 10007, 1e300, nan, inf}) {
        int num = 99, den = 98;
        EXPECT_FALSE(decimal_to_fraction(x, num, den)) << x;
        EXPECT_EQ(num, 99);
        EXPECT_EQ(den, 98);
    }
}

} // namespace
