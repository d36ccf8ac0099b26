/*
 * Checks the generator in util/rng, whose state all tests share, so each test seeds first.
 * rng_seed sets the state and returns the seed's low 32 bits, and rng_next returns the state it
 * advances to. rng_int, rng_int_checked and rng_real draw from it; rng_parse_seed reads a seed
 * from text and rng_seed_run seeds from a given value or the clock.
 */
#include "util/rng.h"

#include <gtest/gtest.h>
#include <climits>
#include <vector>

TEST(Rng, FixedSeedGivesKnownSequence)
{
    EXPECT_EQ(rng_seed(1), 1u);
    EXPECT_EQ(rng_next(), 17180000261ULL);
    // The second product exceeds 2^64 and wraps before the modulus is taken.
    EXPECT_EQ(rng_next(), 4503788607242265ULL);
    EXPECT_EQ(rng_state(), 4503788607242265ULL);
}

TEST(Rng, SeedReturnsLowBitsAndStateStaysBelowModulus)
{
    // 0x1234567890ABCDEF keeps only its low 32 bits, 0x90ABCDEF.
    EXPECT_EQ(rng_seed(0x1234567890ABCDEFULL), 0x90ABCDEFu);
    // 2305843009213693951 is 2^61 - 1; each of the 1000 states drawn must stay below it.
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(rng_next(), 2305843009213693951ULL);
}

TEST(Rng, IntDieRollAfterSeedOne)
{
    rng_seed(1);
    EXPECT_EQ(rng_int(1, 6), 6);
}

TEST(Rng, SingleValueRangeStillAdvances)
{
    rng_seed(7);
    const auto before = rng_state();
    // A range of a single value still consumes a draw: the state moves.
    EXPECT_EQ(rng_int(5, 5), 5);
    EXPECT_NE(rng_state(), before);
}

TEST(Rng, IntStaysInRangeIncludingNegativeAndExtremeBounds)
{
    struct Range {
        int a, b;
    };
    // The last range holds 2^31 - 1 values, the widest rng_int_checked takes, and the INT_MIN and
    // INT_MAX ranges keep results inside at both ends of int.
    const std::vector<Range> ranges = {
        {-3, 3}, {0, 1}, {INT_MIN, INT_MIN + 1000}, {INT_MAX - 10, INT_MAX}, {-1073741824, 1073741822}};
    rng_seed(99);
    for (const auto& r : ranges)
        for (int i = 0; i < 500; ++i) {
            int v = rng_int(r.a, r.b);
            ASSERT_GE(v, r.a);
            ASSERT_LE(v, r.b);
        }
}

TEST(Rng, SameSeedSameDraws)
{
    rng_seed(12345);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(rng_int(-100, 100));
    rng_seed(12345);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(rng_int(-100, 100), first[i]);
}

TEST(Rng, ClockSeedWithinOneSecondRepeats)
{
    // Two seeds of 0 in the same second give the same state (retry once across a tick).
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Two tries, so a second ticking over between the two seeds cannot fail the test alone.
        rng_seed(0);
        const auto a = rng_next();
        rng_seed(0);
        const auto b = rng_next();
        if (a == b)
            return;
    }
    FAIL() << "clock seeding did not repeat within one second";
}

TEST(Rng, BadRangesAreReportedWithoutDrawing)
{
    struct Range {
        int a, b;
    };
    // Each range here has no values or at least 2^31: {0, INT_MAX} holds exactly 2^31,
    // {-1073741824, 1073741824} holds 2^31 + 1.
    const std::vector<Range> bad = {{1, 0},    // empty: width 0
                                    {10, -10}, // reversed
                                    {INT_MAX, INT_MIN},
                                    {0, INT_MAX},       // exactly 2^31 values
                                    {INT_MIN, INT_MAX}, // 2^32 values
                                    {-1073741824, 1073741824}};
    for (const auto& r : bad) {
        // Reseeding to 42 before each range lets the state check below show that no draw was made.
        rng_seed(42);
        int out = 1234;
        EXPECT_FALSE(rng_int_checked(r.a, r.b, out)) << r.a << ".." << r.b;
        EXPECT_EQ(out, 1234);
        EXPECT_THROW(rng_int(r.a, r.b), RngRangeError) << r.a << ".." << r.b;
        EXPECT_EQ(rng_state(), 42u) << "a bad range must not draw";
    }
}

TEST(Rng, WidestAllowedRangeWorks)
{
    rng_seed(3);
    int out = 0;
    // 0 .. INT_MAX - 1 holds 2^31 - 1 values, one fewer than the refused 0 .. INT_MAX.
    EXPECT_TRUE(rng_int_checked(0, INT_MAX - 1, out));
    EXPECT_GE(out, 0);
}

TEST(Rng, RealLiesInInterval)
{
    rng_seed(1);
    // First state 17180000261 / 2^61.
    EXPECT_DOUBLE_EQ(rng_real(0.0, 1.0), 17180000261.0 / 2305843009213693952.0);
    for (int i = 0; i < 200; ++i) {
        // The interval is half-open: 5.0 itself never comes back.
        double v = rng_real(2.0, 5.0);
        EXPECT_GE(v, 2.0);
        EXPECT_LT(v, 5.0);
    }
}

TEST(Rng, SeedOptionTakesWholePositiveNumbersOnly)
{
    struct Case {
        const char* text;
        bool ok;
        std::uint64_t value;
    } const cases[] = {
        {"1", true, 1},
        {"42", true, 42},
        {"18446744073709551615", true, 18446744073709551615ULL},
        {"18446744073709551616", false, 0}, // 2^64 does not fit
        {"0", false, 0},                    // 0 would mean "from the clock"
        {"", false, 0},
        {"-5", false, 0},
        {"+5", false, 0},
        {" 5", false, 0},
        {"5x", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        std::uint64_t seed = 99;
        // Only plain decimal digits from 1 up to 2^64 - 1 are taken; on each refusal seed keeps
        // 99.
        EXPECT_EQ(rng_parse_seed(c.text, seed), c.ok) << c.text;
        EXPECT_EQ(seed, c.ok ? c.value : 99u) << c.text;
    }
}

TEST(Rng, RunSeedRepeatsAGivenSeedAndTakesTheClockOtherwise)
{
    EXPECT_EQ(rng_seed_run(12345), 12345u);
    const std::uint64_t first = rng_next();
    rng_seed_run(12345);
    EXPECT_EQ(rng_next(), first);

    // Two runs within the same second must not share their variations.
    const std::uint64_t a = rng_seed_run(0);
    const std::uint64_t b = rng_seed_run(0);
    // A seed of 0 takes one from the clock: the seed returned is never 0, two runs in the same
    // second differ, and the state ends as the last seed returned.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(rng_state(), b);
}
