// The decimal type as Lua code sees it: the dec table, the metamethods and the
// conversions of Lua values into decimals.
#include "engine_fixture.h"

#include <set>

namespace {

struct LuaDecimalCase {
    const char* expression;
    const char* expected; // the engine's text of the value
};

class LuaDecimalTest : public qmtest::EngineTest {};

} // namespace

// The cases show that results keep the exponent their operands imply rather than being trimmed:
// '1.50' * 2 gives 3.00 with two places, while 1 / 8 gives 0.125. Division by zero gives a signed
// Infinity or NaN instead of raising an error. Equal values in dec.min and dec.max are ordered by
// exponent, so 2 and '2.0' pick different texts, and a NaN argument is passed over.
TEST_F(LuaDecimalTest, FunctionsAndMetamethodsGiveTheirDecimalText)
{
    const LuaDecimalCase cases[] = {
        // conversions
        {"dec.todecimal(0.1) + dec.todecimal(0.2)", "0.3"},
        {"dec.todecimal(2/3, 2)", "0.67"},
        {"dec.todecimal(2/3)", "0.6666666667"},
        {"dec.todecimal(1/3, -15)", "0.333333333333333"},
        {"dec.todecimal('1.50')", "1.50"},
        {"dec.todecimal('garbage')", "NaN"},
        {"dec.todecimal(1/0)", "Infinity"},
        {"dec.todecimal(-1/0)", "-Infinity"},
        {"dec.todecimal(0/0)", "NaN"},
        {"dec.todecimal(dec.todecimal('2.50'), 0)", "2.50"},
        {"dec.todecimal(12)", "12"},
        {"dec.todecimal(1e20)", "1E+20"},
        // metamethods, with numbers and numeric strings on either side
        {"dec.todecimal('1.50') + 1", "2.50"},
        {"1 + dec.todecimal('1.50')", "2.50"},
        {"'0.25' + dec.todecimal(1)", "1.25"},
        {"dec.todecimal('5.00') - 0.25", "4.75"},
        {"dec.todecimal('1.50') * 2", "3.00"},
        {"dec.todecimal(1) / 8", "0.125"},
        {"dec.todecimal(1) / 0", "Infinity"},
        {"dec.todecimal(-1) / 0", "-Infinity"},
        {"dec.todecimal(0) / 0", "NaN"},
        {"dec.todecimal(-7) % 3", "-1"},
        {"dec.todecimal(7) % 3", "1"},
        {"dec.todecimal('1E+40') % 7", "NaN"},
        {"dec.todecimal(2) ^ 10", "1024"},
        {"dec.todecimal('1.1') ^ 2", "1.21"},
        {"dec.todecimal(0) ^ 0", "NaN"},
        {"-dec.todecimal('1.50')", "-1.50"},
        {"-dec.todecimal(0)", "0"},
        {"-dec.todecimal('-0')", "0"},
        // tostring, isnan
        {"dec.tostring('0.30')", "0.30"},
        {"dec.tostring('1000E0')", "1000"},
        {"dec.tostring('1E3')", "1E+3"},
        {"dec.tostring(-1/0)", "-Infinity"},
        {"dec.tostring(0.1)", "0.1"},
        {"dec.isnan('x')", "true"},
        {"dec.isnan(1)", "false"},
        // functions through decNumber-style arithmetic
        {"dec.exp(1)", "2.718281828459045235360287471352662"},
        {"dec.log(10)", "2.302585092994045684017991454684364"},
        {"dec.log10(1000)", "3"},
        {"dec.sqrt(2)", "1.414213562373095048801688724209698"},
        {"dec.sqrt(-1)", "NaN"},
        {"dec.abs('-2.50')", "2.50"},
        {"dec.ceil('-2.5')", "-2"},
        {"dec.floor('-2.5')", "-3"},
        {"dec.floor(-0.5)", "-1"},
        {"dec.round(0.5)", "1"},
        {"dec.round(2.5)", "3"},
        {"dec.round(-2.5)", "-3"},
        {"dec.min(3, '2.5', 4)", "2.5"},
        {"dec.max(3, '2.5', 4)", "4"},
        {"dec.min(2, '2.0')", "2.0"},
        {"dec.max(2, '2.0')", "2"},
        {"dec.max('NaN', 1)", "1"},
        {"dec.min(7)", "7"},
        {"dec.trim('1.500')", "1.5"},
        {"dec.trim('1.0')", "1"},
        {"dec.trim(100)", "100"},
        {"dec.trim('1.50')", "1.5"},
        {"dec.rescale(2.345, 2)", "2.35"},
        {"dec.rescale(2, 2)", "2.00"},
        {"dec.rescale('1E+33', 2)", "NaN"},
        {"dec.rescale(1, 1e300)", "NaN"},
        // constants
        {"dec.pi", "3.141592653589793238462643383279503"},
        {"dec.huge", "Infinity"},
        // methods through __index
        {"dec.todecimal(2):sqrt()", "1.414213562373095048801688724209698"},
        {"dec.todecimal('1.500'):trim()", "1.5"},
        {"dec.todecimal('3.14159'):rescale(2)", "3.14"},
        {"dec.todecimal('1.5'):tostring()", "1.5"},
        // comparisons between decimals
        {"dec.todecimal(0.1) + dec.todecimal(0.2) == dec.todecimal('0.3')", "true"},
        {"dec.todecimal('1.0') == dec.todecimal(1)", "true"},
        {"dec.todecimal(1) < dec.todecimal('1.01')", "true"},
        {"dec.todecimal('1.00') <= dec.todecimal(1)", "true"},
        {"dec.todecimal(2) > dec.todecimal(1)", "true"},
        {"dec.todecimal('NaN') == dec.todecimal('NaN')", "false"},
        {"dec.todecimal('NaN') < dec.todecimal(1)", "false"},
        {"dec.todecimal('NaN') <= dec.todecimal('NaN')", "false"},
        // a decimal never equals a Lua number
        {"dec.todecimal(0.5) == 0.5", "false"},
        {"dec.isdecimal(dec.todecimal(1))", "true"},
        {"dec.isdecimal(1)", "false"},
        {"dec.isdecimal(setmetatable({}, {}))", "false"},
        {"dec.isdecimal(dec.todecimal(1), 2)", "true"},
    };
    // The log is cleared for every case, so a failure message shows only the log of the case that
    // failed.
    for (const auto& c : cases) {
        log.clear();
        // Copying into std::string makes the comparisons below compare text rather than the two
        // pointers.
        const std::string expected = c.expected;
        // booleans have no text of their own in the engine
        const std::string expression = expected == "true" || expected == "false"
                                           ? "tostring(" + std::string(c.expression) + ")"
                                           : c.expression;
        // eval answers with the engine's text of the value. Booleans were wrapped in tostring
        // above because they would otherwise come back with no text.
        EXPECT_EQ(eval(expression), expected) << c.expression << "\n" << log.all();
    }
}

// A non-integer exponent always gives a full 34-digit result, even when the result is exact: 25 ^
// 0.5 shows 5 followed by 33 zeros, yet still compares equal to 10 in the third case. An integer
// power multiplies the places: '1.000' ^ 3 has 3 * 3 = 9 places.
TEST_F(LuaDecimalTest, PowersAndLogarithmsAreCorrectlyRoundedAndKeepTheirExponents)
{
    const LuaDecimalCase cases[] = {
        // exact results are exact; a non-integer power shows all 34 digits
        {"dec.todecimal(25) ^ 0.5", "5.000000000000000000000000000000000"},
        {"dec.floor(dec.todecimal(100) ^ 0.5)", "10"},
        {"tostring(dec.todecimal(100) ^ 0.5 == dec.todecimal(10))", "true"},
        // integer powers keep the exponent rules
        {"dec.todecimal('1.000') ^ 3", "1.000000000"},
        {"dec.todecimal('1.0') ^ 2", "1.00"},
        {"dec.todecimal('0.2') ^ -2", "25"},
        {"dec.todecimal(5) ^ -40", "1.099511627776E-28"},
        // long powers: one rounding, not hundreds of units off
        {"dec.todecimal('1.0000001') ^ 9000", "1.000900405076486827194733878688947"},
        {"dec.todecimal(2) ^ -100", "7.888609052210118054117285652827862E-31"},
        // inexact results have their full 34 digits
        {"dec.exp('1E-40')", "1.000000000000000000000000000000000"},
        {"dec.exp(1)", "2.718281828459045235360287471352662"},
        {"dec.log(10)", "2.302585092994045684017991454684364"},
        {"dec.log10(2)", "0.3010299956639811952137388947244930"},
        {"dec.log10(1000)", "3"},
        {"dec.log(1)", "0"},
        // negative bases, infinities and NaNs
        {"dec.todecimal(-2) ^ dec.huge", "NaN"},
        {"(-dec.huge) ^ 0.5", "NaN"},
        {"(-dec.huge) ^ 3", "-Infinity"},
        {"dec.todecimal(-8) ^ 3", "-512"},
        {"dec.todecimal('-NaN') ^ 2", "-NaN"},
        {"dec.todecimal('nan123')", "NaN123"},
        {"dec.rescale(1, -6112)", "0E+6111"},
        {"dec.rescale('5E+6119', -6120)", "1.000000000E+6120"},
    };
    // eval is used without tostring here because the one boolean case wraps itself.
    for (const LuaDecimalCase& c : cases)
        EXPECT_EQ(eval(c.expression), c.expected) << c.expression << "\n" << log.all();
}

// nil and booleans come back unchanged, whereas a table or function raises the conversion error
// tested below.
TEST_F(LuaDecimalTest, TodecimalPassesNilAndBooleansThrough)
{
    EXPECT_EQ(run("print(tostring(dec.todecimal(nil)))"), "nil");
    EXPECT_EQ(run("print(tostring(dec.todecimal(false)))"), "false");
    EXPECT_EQ(run("print(tostring(dec.todecimal(true)))"), "true");
}

// The precision bound applies to either sign. Argument numbers count from 1, and in a metamethod
// the operand that is not a decimal is argument 2. io is not a global in the engine, so its type
// is reported as nil.
TEST_F(LuaDecimalTest, ErrorsHaveTheirExactTexts)
{
    const LuaDecimalCase cases[] = {
        {"dec.todecimal(2, 16)", "precisions of more than 15 are impossible"},
        {"dec.todecimal(2, -16)", "precisions of more than 15 are impossible"},
        {"dec.todecimal({})", "cannot convert argument 1 (type table) to a decimal"},
        {"dec.todecimal(1) + {}", "cannot convert argument 2 (type table) to a decimal"},
        {"dec.sqrt(print)", "cannot convert argument 1 (type function) to a decimal"},
        {"dec.abs(io)", "cannot convert argument 1 (type nil) to a decimal"},
        {"dec.rand(2, 1)", "the first argument to dec.rand() must not be greater than the second"},
        {"dec.rand(10, '1E+2')", "arguments to dec.rand() must not have positive exponents"},
        {"dec.rand(1, dec.huge)", "arguments to dec.rand() must not have positive exponents"},
    };
    // The "local x = " prefix turns each bare expression into a statement that Lua will run.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(std::string("local x = ") + c.expression), c.expected) << c.expression;

    // Lua's own errors for what the decimal type does not offer
    EXPECT_NE(errorOf("local x = dec.todecimal(1) .. 'a'"), "");
    // Mixed comparisons are not converted the way mixed arithmetic is, so Lua raises its own
    // error. Only a non-empty message is checked.
    EXPECT_NE(errorOf("local x = dec.todecimal(1) < 2"), "");
    EXPECT_NE(errorOf("local x = dec.todecimal(1)()"), "");
}

// The write goes through _TOP into the scope, and getString reads it back as text that keeps the
// trailing zero of '12.50'.
TEST_F(LuaDecimalTest, TheEngineWritesDecimalsAsDecimalText)
{
    qm::Environment scope;
    scope.run("_TOP.price = dec.todecimal('12.50')", "<test>");
    EXPECT_EQ(scope.getString("price"), "12.50");
    // Lua's own tostring shows a userdata
    EXPECT_EQ(run("print(tostring(dec.todecimal(1)):sub(1, 9))"), "userdata:");
}

// The first bound's one decimal place sets the step: '1.5' to 2 gives six values, 1.5 to 2.0 in
// steps of 0.1. With six equally likely values, the chance that 400 draws miss one is about 6 *
// (5/6)^400, roughly 1e-31.
TEST_F(LuaDecimalTest, RandDrawsEveryValueOfTheRangeWithItsPlaces)
{
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i)
        seen.insert(eval("dec.rand('1.5', 2)"));
    const std::set<std::string> all{"1.5", "1.6", "1.7", "1.8", "1.9", "2.0"};
    EXPECT_EQ(seen, all);

    // A true third argument drops values whose last digit is zero. Here that removes 2.0, and
    // below it removes 10 from 8 to 12.
    std::set<std::string> noZero;
    for (int i = 0; i < 400; ++i)
        noZero.insert(eval("dec.rand('1.5', 2, true)"));
    const std::set<std::string> withoutTrailingZero{"1.5", "1.6", "1.7", "1.8", "1.9"};
    EXPECT_EQ(noZero, withoutTrailingZero);

    std::set<std::string> integers;
    for (int i = 0; i < 200; ++i)
        integers.insert(eval("dec.rand(8, 12, true)"));
    EXPECT_EQ(integers, (std::set<std::string>{"8", "9", "11", "12"}));

    // A range of one value returns that value with its own places, even when it is negative.
    EXPECT_EQ(eval("dec.rand(3, 3)"), "3");
    EXPECT_EQ(eval("dec.rand('-0.05', '-0.05')"), "-0.05");
    // This two-value range keeps the two places of its bounds, whichever of the two values is
    // drawn.
    const std::string negative = eval("dec.rand('-1.00', '-0.99')");
    EXPECT_TRUE(negative == "-1.00" || negative == "-0.99") << negative;
}

// The same seed repeating the same draw shows that dec.rand takes its numbers from the program's
// generator rather than from one of its own.
TEST_F(LuaDecimalTest, RandFollowsTheProgramsGenerator)
{
    rng_seed(99);
    const std::string first = eval("dec.rand(0, '1000000')");
    rng_seed(99);
    EXPECT_EQ(eval("dec.rand(0, '1000000')"), first);
}
