/*
 * Unit tests for qm::Decimal that check each result through toString. They cover parsing, rounding
 * to 34 digits with halves up, keeping exponents, and the handling of zero signs, infinities and
 * NaNs. Table-driven tests loop over local case arrays and stream the input into the failure
 * message, so a failing row names itself. All values come from fromString through the d helper,
 * except the double conversions and the byte round trip.
 */
#include "quizmint/quizmintcore/decimal.h"

#include <gtest/gtest.h>
#include <string>

using qm::Decimal;

namespace {

Decimal d(const char* text)
{
    return Decimal::fromString(text);
}

// Input text and the expected toString of the parsed value, shared by the parsing and trim tables.
struct TextCase {
    const char* input;
    const char* expected;
};

} // namespace

TEST(Decimal, ReadsNumericStringsAndWritesScientificText)
{
    // Plain notation holds while the exponent is at most 0 and the adjusted exponent is -6 or
    // more: 0.000001 stays plain, but 0.0000001 (adjusted -7) becomes 1E-7. A positive exponent
    // prints in scientific form, so 1e3 gives 1E+3 and 0E+2 stays 0E+2. Blanks, a lone point or a
    // dangling exponent make the whole text NaN.
    const TextCase cases[] = {
        {"123", "123"},
        {"-123", "-123"},
        {"1.50", "1.50"},
        {"0.30", "0.30"},
        {"1.23E3", "1.23E+3"},
        {"1E+3", "1E+3"},
        {"1e3", "1E+3"},
        {"12.3", "12.3"},
        {"0.00123", "0.00123"},
        {"0.000001", "0.000001"},
        {"0.00000123", "0.00000123"},
        {"0.0000001", "1E-7"},
        {"-1.23E-10", "-1.23E-10"},
        {"1.23456E+12", "1.23456E+12"},
        {"0", "0"},
        {"-0", "-0"},
        {"0.00", "0.00"},
        {"0E-8", "0E-8"},
        {"0E+2", "0E+2"},
        {".5", "0.5"},
        {"+.5", "0.5"},
        {"5.", "5"},
        {"Inf", "Infinity"},
        {"infinity", "Infinity"},
        {"-Infinity", "-Infinity"},
        {"NaN", "NaN"},
        {"-NaN", "-NaN"},
        {"sNaN", "sNaN"},
        // not numeric strings: NaN, blanks included
        {"abc", "NaN"},
        {"", "NaN"},
        {" 1.5", "NaN"},
        {"1.5 ", "NaN"},
        {"1e", "NaN"},
        {"1e+", "NaN"},
        {".", "NaN"},
        {"--1", "NaN"},
        {"1,5", "NaN"},
        {"0x10", "NaN"},
        // rounding to 34 digits, halves up
        {"12345678901234567890123456789012345678", "1.234567890123456789012345678901235E+37"},
        {"1.0000000000000000000000000000000005", "1.000000000000000000000000000000001"},
        {"1.0000000000000000000000000000000004999", "1.000000000000000000000000000000000"},
        // a long text still rounds on all its digits
        {"1.00000000000000000000000000000000049999999999999999999", "1.000000000000000000000000000000000"},
        {"0.00000000000000000000000000000000000000000000000001", "1E-50"},
        // exponents beyond the range
        {"1E+999999999999999", "Infinity"},
        {"-1E+7000", "-Infinity"},
        {"1E-999999999999999", "0E-6176"},
        {"0E+99999", "0E+6111"},
    };
    // In the 38-digit row, 34 digits are kept and the 35th, a 5, rounds up, so ...012345678
    // becomes ...01235E+37. Out of range, huge values become infinite, tiny ones clamp to 0E-6176
    // and a zero with a huge exponent clamps to 0E+6111.
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::fromString(c.input).toString(), c.expected) << "input: '" << c.input << "'";
}

TEST(Decimal, ConvertsDoublesThroughTextWithAPrecision)
{
    struct Case {
        double value;
        int precision;
        const char* expected;
    };
    // As the -10 rows show, a negative precision gives up to ten significant digits with trailing
    // zeros dropped, so 1234567890123 becomes 1.23456789E+12. A precision of 2 or 3 gives that
    // many decimal places, padded as in 12.5 to 12.500.
    const Case cases[] = {
        {0.1, -10, "0.1"},
        {1.0 / 3.0, -10, "0.3333333333"},
        {2.0 / 3.0, -10, "0.6666666667"},
        {2.0 / 3.0, 2, "0.67"},
        {2.5, 0, "2"}, // fixed notation rounds as the stream does
        {100, -10, "100"},
        {1e20, -10, "1E+20"},
        {-0.0, -10, "-0"},
        {1234567890123.0, -10, "1.23456789E+12"},
        {12.5, 3, "12.500"},
        {1.0 / 0.0, -10, "Infinity"},
        {-1.0 / 0.0, -10, "-Infinity"},
        {0.0 / 0.0, -10, "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::fromDouble(c.value, c.precision).toString(), c.expected)
            << c.value << " with precision " << c.precision;
}

TEST(Decimal, ArithmeticIsExactAndKeepsDecimalPlaces)
{
    // The sum is exactly 0.3 here, unlike with binary doubles.
    EXPECT_EQ((d("0.1") + d("0.2")).toString(), "0.3");
    EXPECT_TRUE((d("0.1") + d("0.2")).equals(d("0.3")));
    // Exponents add under multiplication: 1.50 (150E-2) times 2 is 300E-2, printed 3.00. An exact
    // quotient keeps the dividend's exponent minus the divisor's: 1.20 / 2 gives 0.60.
    EXPECT_EQ((d("1.50") * d("2")).toString(), "3.00");
    EXPECT_EQ((d("1.20") / d("2")).toString(), "0.60");
    // An inexact quotient fills 34 digits and rounds the 35th half up, so it ends in 7.
    EXPECT_EQ((d("2") / d("3")).toString(), "0.6666666666666666666666666666666667");
    EXPECT_EQ((d("1") / d("8")).toString(), "0.125");
    EXPECT_EQ((d("5.00") - d("0.25")).toString(), "4.75");
    // Dividing by zero gives a signed infinity, 0/0 gives NaN, and a product past the largest
    // exponent gives Infinity.
    EXPECT_EQ((d("1") / d("0")).toString(), "Infinity");
    EXPECT_EQ((d("-1") / d("0")).toString(), "-Infinity");
    EXPECT_EQ((d("0") / d("0")).toString(), "NaN");
    EXPECT_EQ((d("9E+6144") * d("10")).toString(), "Infinity");
}

TEST(Decimal, RemainderTruncatesAndRefusesHugeQuotients)
{
    // The quotient is truncated toward zero and the remainder takes the dividend's sign: -7 / 3
    // truncates to -2, leaving -7 - (-6) = -1. 7 rem 2.0 keeps the smaller exponent, giving 1.0.
    EXPECT_EQ(d("-7").remainder(d("3")).toString(), "-1");
    EXPECT_EQ(d("7").remainder(d("-3")).toString(), "1");
    EXPECT_EQ(d("5").remainder(d("3")).toString(), "2");
    EXPECT_EQ(d("7").remainder(d("2.0")).toString(), "1.0");
    EXPECT_EQ(d("-7.5").remainder(d("2")).toString(), "-1.5");
    EXPECT_EQ(d("1").remainder(d("0")).toString(), "NaN");
    EXPECT_EQ(d("Inf").remainder(d("7")).toString(), "NaN");
    EXPECT_EQ(d("7").remainder(d("Inf")).toString(), "7");
    // the integer quotient would need more than 34 digits
    EXPECT_EQ(d("1E+40").remainder(d("7")).toString(), "NaN");
    // 1E+34 / 1 is a 35-digit integer, one digit past the limit, while 34 nines still fit and
    // leave 0.
    EXPECT_EQ(d("1E+34").remainder(d("1")).toString(), "NaN");
    EXPECT_EQ(d("9999999999999999999999999999999999").remainder(d("1")).toString(), "0");
}

TEST(Decimal, PowerAndFunctions)
{
    // Exact powers keep all their digits (1.1^2 = 1.21). 0^0, NaN^0 and a negative base raised to
    // a fractional power all give NaN.
    EXPECT_EQ(d("2").power(d("10")).toString(), "1024");
    EXPECT_EQ(d("1.1").power(d("2")).toString(), "1.21");
    EXPECT_EQ(d("2").power(d("-1")).toString(), "0.5");
    EXPECT_EQ(d("0").power(d("0")).toString(), "NaN");
    EXPECT_EQ(d("NaN").power(d("0")).toString(), "NaN");
    EXPECT_EQ(d("-8").power(d("0.5")).toString(), "NaN");
    // Inexact results fill 34 digits. log10 of an exact power of ten is exact. An exact sqrt
    // halves the exponent: 4.00 is 400E-2, so the root is 20E-1, printed 2.0.
    EXPECT_EQ(d("1").exp().toString(), "2.718281828459045235360287471352662");
    EXPECT_EQ(d("10").ln().toString(), "2.302585092994045684017991454684364");
    EXPECT_EQ(d("1000").log10().toString(), "3");
    EXPECT_EQ(d("2").sqrt().toString(), "1.414213562373095048801688724209698");
    EXPECT_EQ(d("4.00").sqrt().toString(), "2.0");
    EXPECT_EQ(d("-1").sqrt().toString(), "NaN");
    EXPECT_EQ(d("-1").ln().toString(), "NaN");
    EXPECT_EQ(d("0").ln().toString(), "-Infinity");
}

TEST(Decimal, NegationOfZeroIsPositiveZero)
{
    // Negating any zero gives positive zero but keeps its exponent, while a NaN keeps its sign. A
    // signalling NaN comes out quiet from negation, abs and trim alike, and abs leaves a NaN's
    // sign alone.
    EXPECT_EQ((-d("0")).toString(), "0");
    EXPECT_EQ((-d("0.00")).toString(), "0.00");
    EXPECT_EQ((-d("-0")).toString(), "0");
    EXPECT_EQ((-d("1.50")).toString(), "-1.50");
    EXPECT_EQ((-d("-1E+3")).toString(), "1E+3");
    EXPECT_EQ((-d("Infinity")).toString(), "-Infinity");
    EXPECT_EQ((-d("NaN")).toString(), "NaN");
    EXPECT_EQ((-d("-NaN")).toString(), "-NaN");
    EXPECT_EQ((-d("sNaN")).toString(), "NaN"); // operations give quiet NaNs
    EXPECT_EQ(d("-sNaN").abs().toString(), "-NaN");
    EXPECT_EQ(d("sNaN").trim().toString(), "NaN");
    EXPECT_EQ(d("-2.50").abs().toString(), "2.50");
}

TEST(Decimal, RoundingToIntegers)
{
    struct Case {
        const char* input;
        const char* ceil;
        const char* floor;
        const char* round;
    };
    // ceil and floor round toward the infinities, and round sends halves away from zero, so -2.5
    // becomes -3. The ceiling of -0.5 keeps the sign as -0. 1.00 loses its decimals, while 1E+3,
    // already integral, is unchanged.
    const Case cases[] = {
        {"2.5", "3", "2", "3"},           {"-2.5", "-2", "-3", "-3"},
        {"0.5", "1", "0", "1"},           {"-0.5", "-0", "-1", "-1"},
        {"0.49", "1", "0", "0"},          {"1.00", "1", "1", "1"},
        {"1E+3", "1E+3", "1E+3", "1E+3"}, {"Infinity", "Infinity", "Infinity", "Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d(c.input).ceil().toString(), c.ceil) << c.input;
        EXPECT_EQ(d(c.input).floor().toString(), c.floor) << c.input;
        EXPECT_EQ(d(c.input).round().toString(), c.round) << c.input;
    }
}

TEST(Decimal, TrimDropsOnlyTrailingZerosOfTheFraction)
{
    // Zeros below the units digit go (120.0 becomes 120, not 1.2E+2) and 100 keeps its zeros.
    // 2.50E+5, coefficient 250 with exponent 3, still loses its trailing zero to become 25E+4.
    const TextCase cases[] = {
        {"1.500", "1.5"}, {"1.0", "1"},       {"100", "100"},        {"1E+3", "1E+3"}, {"0.00", "0"},
        {"-0.00", "-0"},  {"1.0E-7", "1E-7"}, {"2.50E+5", "2.5E+5"}, {"NaN", "NaN"},   {"-Infinity", "-Infinity"},
        {"120.0", "120"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d(c.input).trim().toString(), c.expected) << c.input;
}

TEST(Decimal, RescaleSetsTheExponentOrGivesNaN)
{
    struct Case {
        const char* input;
        int places;
        const char* expected;
    };
    // places is the target exponent negated: 2 means exponent -2, and -2 means exponent 2, so
    // 1234.5 becomes 12E+2. Rounding is half up (2.345 to 2.35, 1.005 to 1.01). 1E+33 at two
    // places needs 34 + 2 = 36 digits and gives NaN, as do target exponents outside -6176 to 6144.
    const Case cases[] = {
        {"2.345", 2, "2.35"},
        {"2", 2, "2.00"},
        {"1.005", 2, "1.01"},
        {"-2.345", 2, "-2.35"},
        {"1234.5", -2, "1.2E+3"},
        {"1E+33", 2, "NaN"}, // would need 36 digits
        {"1", 6177, "NaN"},  // exponent below the range
        {"1", -6145, "NaN"}, // exponent above the range
        // exponents beyond the largest coefficient's, up to the format's limit
        {"1", -6112, "0E+6111"},
        {"5E+6119", -6120, "1.000000000E+6120"},
        {"1E+6144", -6144, "1.000000000000000000000000000000000E+6144"},
        {"9.99E+6144", -6144, "NaN"}, // rounds up to 1E+6145
        {"Infinity", 2, "NaN"},
        {"0", 6176, "0E-6176"},
    };
    // A result whose exponent exceeds 6111 is shown with a padded coefficient. 5E+6119 at exponent
    // 6120 rounds up to 1E+6120, printed with 6120 - 6111 = 9 zeros. 9.99E+6144 would round to
    // 1E+6145, above the range, so it gives NaN.
    for (const auto& c : cases)
        EXPECT_EQ(d(c.input).rescale(c.places).toString(), c.expected) << c.input << " to " << c.places;
}

TEST(Decimal, MinAndMaxPickAmongEqualValuesByTotalOrder)
{
    struct Case {
        const char* a;
        const char* b;
        const char* min;
        const char* max;
    };
    // Equal values are ordered by total order. Among positives the smaller exponent ranks lower
    // (min(2, 2.0) is 2.0); among negatives the larger one does (min(-2, -2.0) is -2). -0 ranks
    // below 0, and a NaN against a number yields the number.
    const Case cases[] = {
        {"1", "2", "1", "2"},   {"2", "2.0", "2.0", "2"}, {"2.0", "2", "2.0", "2"}, {"-2", "-2.0", "-2", "-2.0"},
        {"0", "-0", "-0", "0"}, {"NaN", "3", "3", "3"},   {"3", "NaN", "3", "3"},   {"NaN", "NaN", "NaN", "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decimal::min(d(c.a), d(c.b)).toString(), c.min) << c.a << ", " << c.b;
        EXPECT_EQ(Decimal::max(d(c.a), d(c.b)).toString(), c.max) << c.a << ", " << c.b;
    }
}

TEST(Decimal, ComparisonsAreNumericAndNaNOrdersNothing)
{
    // Comparisons are numeric and ignore exponents. Any comparison with NaN is false, so NaN is
    // not even equal to itself.
    EXPECT_TRUE(d("1.0").equals(d("1")));
    EXPECT_TRUE(d("1").less(d("1.01")));
    EXPECT_TRUE(d("1.00").lessEqual(d("1")));
    EXPECT_FALSE(d("NaN").equals(d("NaN")));
    EXPECT_FALSE(d("NaN").less(d("1")));
    EXPECT_FALSE(d("1").lessEqual(d("NaN")));
    EXPECT_TRUE(d("-Infinity").less(d("-1E+6000")));
}

TEST(Decimal, BytesRoundTripAtAnyAlignment)
{
    // The extra byte lets the value sit at an odd address, so the round trip checks that toBytes
    // and fromBytes need no alignment.
    unsigned char buffer[Decimal::byteSize + 1];
    const Decimal value = d("-123.456E-7");
    value.toBytes(buffer + 1);
    EXPECT_EQ(Decimal::fromBytes(buffer + 1).toString(), value.toString());
    // exponent() is the stored exponent, not the adjusted one. scaleB adds to it and leaves the
    // coefficient alone: 3.00 is 300E-2, so scaleB(2) gives 300E0, printed 300.
    EXPECT_EQ(d("1.50").exponent(), -2);
    EXPECT_EQ(d("1E+3").exponent(), 3);
    EXPECT_EQ(d("3.00").scaleB(2).toString(), "300");
    EXPECT_EQ(d("150").scaleB(-2).toString(), "1.50");
}
