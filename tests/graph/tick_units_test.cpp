/*
 * Tests coordAxis: how its automatic major and minor tick units follow the range on a 1, 2, 5
 * ladder under the two tick caps, and when hand-set units outlast a range change. They also check
 * which ranges, units and caps the setters refuse while keeping the earlier state. Position lists
 * from getTickPositions have a fixed order (zero, rising positives, falling negatives) and are
 * cleared before filling. A unit that splits its range into more than 100000 parts lists nothing.
 * Each test builds a fresh axis, so no state passes between cases.
 */
#include "graph/coord_axis.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// One parameter row: the range and the two caps fed in, then the major and minor units the axis
// must report after setRange.
struct UnitCase {
    double min, max;
    int maxTicks, maxMinorTicks;
    double major, minor;
};

class TickUnits : public testing::TestWithParam<UnitCase> {};

TEST_P(TickUnits, FollowTheRangeOnTheOneTwoFiveLadder)
{
    const UnitCase& c = GetParam();
    coordAxis axis;
    // The caps go in before the range because the expected units are the ones chosen when setRange
    // recomputes them.
    ASSERT_TRUE(axis.setMaxTicks(c.maxTicks));
    ASSERT_TRUE(axis.setMaxMinorTicks(c.maxMinorTicks));
    ASSERT_TRUE(axis.setRange(c.min, c.max));
    // DOUBLE_EQ allows a few ulps, since units such as 0.2 come out of arithmetic rather than
    // being typed in.
    EXPECT_DOUBLE_EQ(axis.getTickUnit(), c.major);
    EXPECT_DOUBLE_EQ(axis.getMinorTickUnit(), c.minor);
}

INSTANTIATE_TEST_SUITE_P(Cases, TickUnits,
                         testing::Values(UnitCase{-5, 5, 10, 50, 1, 1},     // range 10
                                         UnitCase{-1, 1, 10, 50, 0.2, 0.1}, // range 2
                                         UnitCase{0, 100, 5, 50, 20, 10},   // base by log to base 5: 10, then 20
                                         UnitCase{0, 30, 10, 20, 10, 2},    // major 5 = 2.5 minor units becomes 10
                                         UnitCase{0, 40, 10, 50, 5, 1},     // 1, 2, then 2.5 times: 5
                                         UnitCase{0, 7, 10, 50, 1, 0.2},    // minor 0.1 too dense for 50: 0.2
                                         UnitCase{-1e6, 1e6, 10, 50, 200000, 100000},
                                         UnitCase{0, 3e-7, 10, 50, 5e-8, 1e-8}));

TEST(TickUnits, ManualUnitsSurviveOnlyWithoutTheAutomaticFlags)
{
    coordAxis axis;
    // Both flags are cleared so that setRange leaves the hand-set 3 and 0.75 in place. The second
    // axis keeps its flags, so range 10 replaces its 3 with 1.
    axis.autoScale = false;
    axis.minorAutoScale = false;
    ASSERT_TRUE(axis.setTickUnit(3));
    ASSERT_TRUE(axis.setMinorTickUnit(0.75));
    axis.setRange(-100, 100);
    EXPECT_EQ(axis.getTickUnit(), 3);
    EXPECT_EQ(axis.getMinorTickUnit(), 0.75);

    coordAxis automatic;
    ASSERT_TRUE(automatic.setTickUnit(3));
    automatic.setRange(-5, 5);
    EXPECT_EQ(automatic.getTickUnit(), 1); // the next range change overwrites it
}

// Every refused call returns false and leaves the axis as it was, which is checked after each one.
TEST(TickUnits, RefusedValuesLeaveTheAxisAsItWas)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    coordAxis axis;
    ASSERT_TRUE(axis.setRange(-2, 3));
    // The last pair spans 2e308, beyond the largest double, so its width cannot be held. Equal,
    // reversed, NaN and infinite bounds are refused like it.
    struct {
        double min, max;
    } ranges[] = {{1, 1}, {3, -2}, {nan, 1}, {0, nan}, {-inf, inf}, {0, inf}, {-1e308, 1e308}};
    for (auto r : ranges) {
        EXPECT_FALSE(axis.setRange(r.min, r.max)) << r.min << " " << r.max;
        EXPECT_EQ(axis.getMin(), -2);
        EXPECT_EQ(axis.getMax(), 3);
    }
    for (double u : {0.0, -1.0, nan, inf}) {
        EXPECT_FALSE(axis.setTickUnit(u));
        EXPECT_FALSE(axis.setMinorTickUnit(u));
    }
    for (int n : {1, 0, -5, 1001, 2000000000}) {
        EXPECT_FALSE(axis.setMaxTicks(n));
        EXPECT_FALSE(axis.setMaxMinorTicks(n));
    }
    // Caps of 1 and below and of 1001 and above are all refused, so the defaults of 10 and 50
    // remain. The other tests show that 5 and 1000 are accepted.
    EXPECT_EQ(axis.getMaxTicks(), 10);
    EXPECT_EQ(axis.getMaxMinorTicks(), 50);
    // setMin(2.5) is accepted because it stays below the max of 3. setMax(2.5) would then equal
    // the min, which is the refused {1, 1} case.
    EXPECT_TRUE(axis.setMin(2.5));
    EXPECT_FALSE(axis.setMax(2.5));
    EXPECT_EQ(axis.getRange(), std::make_pair(2.5, 3.0));
}

// Ranges at 1e300, a span of 1e-12 next to 1 and a span of 2e-150 must still give a finite
// positive unit. Their lists stay within twice maxTickPositions plus one.
TEST(TickUnits, ExtremeRangesGiveFiniteUnitsAndBoundedTickLists)
{
    for (auto [lo, hi] :
         {std::pair{-1e150, 1e150}, std::pair{1.0, 1.0 + 1e-12}, std::pair{0.0, 2e-150}, std::pair{-1e300, 1e300}}) {
        coordAxis axis;
        ASSERT_TRUE(axis.setMaxTicks(1000));
        ASSERT_TRUE(axis.setRange(lo, hi)) << lo << " " << hi;
        EXPECT_TRUE(std::isfinite(axis.getTickUnit()));
        EXPECT_GT(axis.getTickUnit(), 0);
        std::vector<double> ticks;
        axis.getTickPositions(ticks, 2);
        EXPECT_LE(ticks.size(), 2u * coordAxis::maxTickPositions + 1);
    }
    // Units far too small for their range list nothing; up to the cap, every position.
    struct DenseCase {
        double min, max, unit;
        std::size_t count;
    };
    // Worked limits: 0..100000 by 1 is 100000 units and lists 100001 positions, zero included,
    // while 0..100001 is one unit over and lists none. -50000..50000 also lists 100001, so the
    // limit counts the whole range and not each side of zero.
    const DenseCase dense_cases[] = {
        {-10, 10, 1e-300, 0},   {0, 1e9, 0.001, 0}, {-1e300, 1e300, 1e-300, 0},
        {0, 100000, 1, 100001}, {0, 100001, 1, 0},  {-50000, 50000, 1, 100001},
    };
    for (const DenseCase& c : dense_cases) {
        coordAxis dense;
        dense.autoScale = false;
        ASSERT_TRUE(dense.setRange(c.min, c.max));
        ASSERT_TRUE(dense.setTickUnit(c.unit));
        std::vector<double> ticks;
        // Argument 1 asks for major positions and 2 for minor ones, as the minor-list test below
        // shows.
        dense.getTickPositions(ticks, 1);
        EXPECT_EQ(ticks.size(), c.count) << c.min << " " << c.max << " " << c.unit;
    }
}

struct PositionCase {
    double min, max, unit;
    std::vector<double> expected;
};

class TickPositions : public testing::TestWithParam<PositionCase> {};

// The range end nearer zero is taken to a multiple toward zero (1.3 to 1, -1.3 to -1, and -0.3 to
// 0 in the negative-zero test). The far end is not extended (4.6 stops at 4), and exact multiples
// such as 1000 and 1003 appear as they are.
TEST_P(TickPositions, ZeroThenAscendingPositivesThenDescendingNegatives)
{
    const PositionCase& c = GetParam();
    coordAxis axis;
    axis.autoScale = false;
    ASSERT_TRUE(axis.setRange(c.min, c.max));
    ASSERT_TRUE(axis.setTickUnit(c.unit));
    std::vector<double> ticks{42}; // the list is cleared first
    axis.getTickPositions(ticks, 1);
    // ASSERT stops the test before the loop could index past either vector.
    ASSERT_EQ(ticks.size(), c.expected.size());
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], c.expected[i], 1e-12) << "at " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, TickPositions,
                         testing::Values(PositionCase{1.3, 4.6, 1, {1, 2, 3, 4}}, // 1 lies below the range
                                         PositionCase{-3, 3, 1, {0, 1, 2, 3, -1, -2, -3}},
                                         PositionCase{-4.6, -1.3, 1, {-1, -2, -3, -4}}, // -1 lies above the range
                                         PositionCase{0, 1, 0.25, {0, 0.25, 0.5, 0.75, 1}},
                                         PositionCase{
                                             -0.375, 0.375, 0.125, {0, 0.125, 0.25, 0.375, -0.125, -0.25, -0.375}},
                                         PositionCase{1000, 1003, 1, {1000, 1001, 1002, 1003}}));

TEST(TickPositions, LongAxesListEveryPosition)
{
    // up and down count positions beyond zero, so the list holds up + down + 1 entries.
    struct Case {
        double min, max, unit;
        size_t up, down; // positions above and below 0
    } cases[] = {
        {-5000, 5000, 1, 5000, 5000},
        {0, 30000, 1, 30000, 0},
        {-25000, 0, 1, 0, 25000},
        {-10000, 10000, 0.5, 20000, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " by " << c.unit);
        coordAxis axis;
        axis.autoScale = false;
        ASSERT_TRUE(axis.setRange(c.min, c.max));
        ASSERT_TRUE(axis.setTickUnit(c.unit));
        std::vector<double> ticks;
        axis.getTickPositions(ticks, 1);
        ASSERT_EQ(ticks.size(), 1 + c.up + c.down);
        // Zero comes first, positives fill indices 1 to up, and the negatives follow. So
        // ticks[c.up] is the largest positive and back() the most negative.
        EXPECT_EQ(ticks[0], 0);
        if (c.up > 0) {
            // Worked: -10000..10000 by 0.5 gives 20000 positions each side, with ticks[20000] near
            // 10000, and 40001 in all.
            EXPECT_NEAR(ticks[c.up], c.up * c.unit, 1e-9);
        }
        if (c.down > 0) {
            EXPECT_NEAR(ticks.back(), -double(c.down) * c.unit, 1e-9);
        }
    }
}

// -0.3 rounds toward zero to 0, so 0 is listed although it lies above the range.
TEST(TickPositions, NoNegativeZero)
{
    coordAxis axis;
    axis.autoScale = false;
    axis.setRange(-4.6, -0.3);
    axis.setTickUnit(1);
    std::vector<double> ticks;
    axis.getTickPositions(ticks, 1);
    ASSERT_EQ(ticks.size(), 5u); // 0 (above the range), -1 ... -4
    EXPECT_EQ(ticks[0], 0);
    // -0.0 compares equal to 0, so only signbit tells them apart.
    EXPECT_FALSE(std::signbit(ticks[0]));
}

// Range 2 gives major 0.2 (11 positions from -1 to 1) and minor 0.1 (21 positions), matching the
// parameter row for -1..1.
TEST(TickPositions, MinorListUsesTheMinorUnit)
{
    coordAxis axis;
    axis.setRange(-1, 1); // major 0.2, minor 0.1
    std::vector<double> major, minor;
    axis.getTickPositions(major, 1);
    axis.getTickPositions(minor, 2);
    EXPECT_EQ(major.size(), 11u);
    EXPECT_EQ(minor.size(), 21u);
    EXPECT_NEAR(minor[1], 0.1, 1e-15);
    // Multiples computed by multiplication, not by adding up: 0.7 is 7 * 0.1 exactly.
    EXPECT_EQ(minor[7], 7 * 0.1);
}

} // namespace

// An axis tells when a unit divides its range into more units than are listed: exactly
// then it lists no positions, for the major and the minor unit alike.
TEST(TickPositions, TooManyUnitsAreToldAndListNone)
{
    // which is 1 for the major unit and 2 for the minor one. tooMany is what hasTooManyTicks must
    // report and also whether the list is empty. 1 by 1e-5 is exactly 100000 units and still
    // listed, while 1e-6 gives a million. 1e300 by 1e-300 overflows to an infinite count.
    struct Case {
        double max, unit;
        int which;
        bool tooMany;
    } cases[] = {
        {100000, 1, 1, false}, {100001, 1, 1, true}, {1, 1e-5, 1, false},      {1, 1e-6, 1, true},
        {1, 1e-6, 2, true},    {1, 1e-5, 2, false},  {1e300, 1e-300, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "0.." << c.max << " by " << c.unit << " (" << c.which << ")");
        coordAxis axis;
        // The chained assignment clears both flags, so neither hand-set unit is replaced.
        axis.autoScale = axis.minorAutoScale = false;
        ASSERT_TRUE(axis.setRange(0, c.max));
        // The same which picks the setter, the hasTooManyTicks argument and the list, so the major
        // and minor units are judged alike.
        ASSERT_TRUE(c.which == 1 ? axis.setTickUnit(c.unit) : axis.setMinorTickUnit(c.unit));
        EXPECT_EQ(axis.hasTooManyTicks(c.which), c.tooMany);
        std::vector<double> ticks;
        axis.getTickPositions(ticks, c.which);
        EXPECT_EQ(ticks.empty(), c.tooMany);
    }
}
