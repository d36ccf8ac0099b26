// Doubles from outside turned into ints: bounds exclusive, truncation toward zero,
// and infinities and NaN never reaching a conversion.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/finite_numbers.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FiniteNumbers, AllFiniteAndFinitePoint)
{
    EXPECT_TRUE(platform::all_finite({}));
    // 5e-324 is the smallest subnormal double and still counts as finite.
    EXPECT_TRUE(platform::all_finite({0.0, -1e308, 1e308, 5e-324}));
    for (const double bad : {kInf, -kInf, kNaN}) {
        EXPECT_FALSE(platform::all_finite({1.0, bad, 2.0})) << bad;
        EXPECT_FALSE(platform::all_finite({bad})) << bad;
    }
    // finite_point accepts this local struct, so it only needs members named m_x and m_y.
    struct Pt {
        double m_x, m_y;
    };
    EXPECT_TRUE(platform::finite_point(Pt{-3, 4}));
    EXPECT_FALSE(platform::finite_point(Pt{kNaN, 4}));
    EXPECT_FALSE(platform::finite_point(Pt{3, -kInf}));
}

TEST(FiniteNumbers, FiniteOrFallsBackOnlyForInfinitiesAndNaN)
{
    EXPECT_EQ(platform::finite_or(-0.5, 7), -0.5);
    EXPECT_EQ(platform::finite_or(1e308, 7), 1e308);
    for (const double bad : {kInf, -kInf, kNaN})
        EXPECT_EQ(platform::finite_or(bad, 7), 7) << bad;
}

TEST(FiniteNumbers, TruncatedWithinKeepsTheLimitExclusive)
{
    struct Case {
        double value, limit;
        int expected;
    };
    // Values at or beyond the limit in either direction give 0 rather than being clamped.
    // -2147483648.0 also gives 0 although INT_MIN could hold it, because the bound is the same on
    // both sides.
    const Case cases[] = {
        {2.9, 10, 2},
        {-2.9, 10, -2},
        {9.999, 10, 9},
        {10, 10, 0},
        {-10, 10, 0},
        {1e300, 1e9, 0},
        {kInf, 1e9, 0},
        {-kInf, 1e9, 0},
        {kNaN, 1e9, 0},
        {2147483647.5, 2147483648.0, INT_MAX},
        {-2147483647.5, 2147483648.0, -INT_MAX},
        {-2147483648.0, 2147483648.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::truncated_within(c.value, c.limit), c.expected) << c.value << " within " << c.limit;
    // 9e14 + 0.5 is exact in a double, so the long version truncates it to exactly
    // 900000000000000.
    EXPECT_EQ(platform::truncated_within<long>(9e14 + 0.5, 1e15), 900000000000000L);
}

TEST(FiniteNumbers, TruncatedSaturatingStaysInsideInt)
{
    struct Case {
        double value;
        int expected;
    };
    // Finite values beyond the int range saturate to INT_MAX or INT_MIN, while infinities and NaN
    // give 0 rather than saturating.
    const Case cases[] = {
        {0.99, 0},
        {-0.99, 0},
        {123.7, 123},
        {-123.7, -123},
        {2147483646.9, 2147483646},
        {2147483647.0, INT_MAX},
        {1e300, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-1e300, INT_MIN},
        {kInf, 0},
        {-kInf, 0},
        {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::truncated_saturating(c.value), c.expected) << c.value;
}

TEST(FiniteNumbers, ClampedIntClampsBeforeTruncating)
{
    struct Case {
        double value;
        int lo, hi, fallback, expected;
    };
    // The clamp comes before truncation: 0.5 clamps to 1, while -3.9 is in range and truncates
    // toward zero to -3. The fallback is used only for NaN and the infinities.
    const Case cases[] = {
        {0.5, 1, 100, 1, 1},    {100.7, 1, 100, 1, 100}, {1e300, 1, 100, 1, 100}, {-1e300, -10, 10, 0, -10},
        {-3.9, -10, 10, 0, -3}, {kNaN, 1, 100, 7, 7},    {kInf, 1, 100, 7, 7},    {-kInf, 1, 100, 7, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::clamped_int(c.value, c.lo, c.hi, c.fallback), c.expected) << c.value;
}

} // namespace
