/*
 * Checks what parsed expressions evaluate to, both as a single number and as an interval. The
 * numbers come from the point value of each variable, the intervals from its interval value.
 * evaluate and evaluate_interval return a status code beside the result. The cases show 0 for
 * success, -2 for operators with no value such as ',' and '=', -3 for an infinite result or one
 * above 10000000 in magnitude, -4 for NaN, and -5 when nothing is parsed. Further tests cover
 * evaluation before parsing, variables changed after parsing, and very deep or long input.
 */
#include "mathcore/parse.h"
#include "special_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using mathtest::inf;
const double pi = 3.141592653589793;

// Point and interval values are set separately for x, y and t; evaluate reads the first set,
// evaluate_interval the second.
parse with_values_and_intervals()
{
    parse p;
    p.set_variable('x', 0.5);
    p.set_variable('y', 2);
    p.set_variable('t', 0);
    p.set_interval_variable('x', interval(-2, 3));
    p.set_interval_variable('y', interval(4, 9));
    p.set_interval_variable('t', interval(-9, -4));
    return p;
}

struct EvalCase {
    const char* text;
    int code;
    double value; // NaN: only the code is checked
};

TEST(ParseEvaluate, ValuesAndCodes)
{
    const double nan = std::nan("");
    // The cases fix precedence: unary minus binds looser than ^ (-2^2 = -4), and ^ groups from the
    // left (2^3^2 = 64 = 8^2). Factorial applies to the exponent (2^3! = 2^6) and repeats (3!! =
    // 720). log_2 binds tighter than ^, so log_2 8^2 = 3^2 = 9.
    const EvalCase cases[] = {
        {"2+3*4", 0, 14},
        {"-2^2", 0, -4},
        {"2^-1", 0, 0.5},
        {"2^3^2", 0, 64},
        {"-x^2", 0, -0.25},
        {"2-3-4", 0, -5},
        {"2/4/2", 0, 0.25},
        {"2*-3+1", 0, -5},
        {"--1", 0, 1},
        {"---2^2", 0, -4},
        {"2*--3", 0, 6},
        {"2^--1", 0, 2},
        {"log_2 8", 0, 3},
        {"3log_2 8 + 1", 0, 10},
        {"log_2 8^2", 0, 9},
        {"10!", 0, 3628800},
        {"5!", 0, 120},
        {"3!!", 0, 720},
        {"2^3!", 0, 64},
        {"x!", 0, 0.886226925452758}, // Gamma(3/2)
        {"(-0.5)!", 0, std::sqrt(pi)},
        {"(-1.5)!", 0, -2 * std::sqrt(pi)}, // Gamma(-1/2)
        {"(-2)!", -3, inf},
        {"(-8)^(1/3)", 0, -2},
        {"(-8)^(2/3)", 0, 4},
        {"(-32)^(3/5)", 0, -8},
        {"(-8)^0.5", -4, nan},
        {"0^-1", -4, nan},
        {"0^0", 0, 1},
        {"1/0", -3, inf},
        {"-1/0", -3, -inf},
        {"1/(1/0)", -4, nan}, // division by an infinity is not a number
        {"10000000", 0, 10000000},
        {"10000000.000001", -3, 10000000.000001},
        {"-10000000.5", -3, -10000000.5},
        {"2x", 0, 1},
        {"sin 30d", 0, 0.5},
        {"|x - 3|", 0, 2.5},
        {"[-2.5]", 0, -3},
        {"e", 0, 2.718281828459045},
        {"2pi", 0, 2 * pi},
        {"cost", 0, 1},
        {"sqrt4", 0, 2},
        {"sqrt(-1)", -4, nan},
        {"acot 0", 0, pi / 2},
        {"acosh 1", 0, 0},
        {"atanh 0.5", 0, 0.5493061443340549},
        {"asinh(-1e9)", 0, -21.416413017506358},
        {"coth 1000", 0, 1},
        {"coth(-1000)", 0, -1},
        {"coth 1", 0, 1.3130352854993312},
        {"sec 0", 0, 1},
        {"csc(pi/2)", 0, 1},
        {"cot(pi/4)", 0, 1},
        {"sech 0", 0, 1},
        {"log 1000", 0, 3},
        {"ln e", 0, 1},
        {"det 5", 0, 5},
        {"inv y", 0, 2},
        {"ceil 2.1", 0, 3},
        {"1,2", -2, nan},
        {"x=1", -2, nan},
        {"1e300!", -3, inf},
        {"(-1e300)!", -3, inf},
    };
    for (const auto& c : cases) {
        parse p = with_values_and_intervals();
        ASSERT_EQ(p.set_expression(c.text, 0, true), 0) << c.text;
        // Preset to a value no case expects, so a result that was never written is caught.
        double v = -12345;
        EXPECT_EQ(p.evaluate(v), c.code) << c.text;
        if (!std::isnan(c.value)) {
            // Infinities are compared exactly; when a case expects NaN only the code is checked,
            // plus a NaN output for code -4.
            if (std::isinf(c.value))
                EXPECT_EQ(v, c.value) << c.text;
            else
                EXPECT_NEAR(v, c.value, 1e-12 * std::fmax(1.0, std::fabs(c.value))) << c.text;
        } else if (c.code == -4) {
            EXPECT_TRUE(std::isnan(v)) << c.text;
        }
    }
}

TEST(ParseEvaluate, NothingParsed)
{
    parse p;
    double v = 7;
    // Before any parse, and after a rejected one ("2+" fails one past its end), both evaluators
    // return -5 and leave the output untouched.
    EXPECT_EQ(p.evaluate(v), -5);
    interval iv;
    EXPECT_EQ(p.evaluate_interval(iv), -5);
    EXPECT_EQ(p.set_expression("2+", 0, true), 3);
    EXPECT_EQ(p.evaluate(v), -5);
    EXPECT_EQ(v, 7);
}

TEST(ParseEvaluate, VariablesAreReadAtEvaluation)
{
    parse p;
    p.set_variable('r', 1);
    ASSERT_EQ(p.set_expression("pi r^2", 0, true), 0);
    double v = 0;
    // The expression is parsed once, and each evaluate reads the current value of r, so the area
    // follows r after parsing.
    for (double r : {1.0, 2.0, 0.5}) {
        p.set_variable('r', r);
        ASSERT_EQ(p.evaluate(v), 0);
        EXPECT_DOUBLE_EQ(v, pi * r * r);
    }
}

TEST(ParseEvaluate, DeepNestingAndLongInputStayBounded)
{
    // 200000 nested parentheses, 200000 minus signs (an even count, so the value is 1), 20000
    // chained sin, 100000 additions and 50000 nested bars must parse and evaluate with code 0.
    const int depth = 200000;
    std::string nested = std::string(depth, '(') + "1" + std::string(depth, ')');
    std::string minus(depth, '-');
    minus += "1";
    std::string functions;
    for (int i = 0; i < 20000; ++i)
        functions += "sin ";
    functions += "x";
    std::string sum = "1";
    for (int i = 0; i < 100000; ++i)
        sum += "+1";
    std::string bars;
    for (int i = 0; i < 50000; ++i)
        bars += "|";
    bars += "x";
    for (int i = 0; i < 50000; ++i)
        bars += "|";

    struct Case {
        // A reference member, valid because the strings outlive the cases array.
        const std::string& text;
        double value;
    };
    const Case cases[] = {{nested, 1}, {minus, 1}, {functions, std::nan("")}, {sum, 100001}, {bars, 0.5}};
    for (const auto& c : cases) {
        parse p = with_values_and_intervals();
        ASSERT_EQ(p.set_expression(c.text, 0, true), 0);
        double v = 0;
        EXPECT_EQ(p.evaluate(v), 0);
        if (!std::isnan(c.value)) {
            EXPECT_EQ(v, c.value);
        }
        interval iv;
        EXPECT_EQ(p.evaluate_interval(iv), 0);
    }
    // Unbalanced nesting is rejected one past the end, not by exhausting anything.
    parse p;
    // Nothing closes the parentheses, so the text is rejected at depth + 1, one past its end.
    EXPECT_EQ(p.set_expression(std::string(depth, '('), 0, true), depth + 1);
}

struct IntervalCase {
    const char* text;
    int code;
    double lo, hi; // NaN lo: only the code is checked
};

TEST(ParseEvaluate, IntervalValuesAndCodes)
{
    const double nan = std::nan("");
    // The interval cases use x in [-2, 3], y in [4, 9] and t in [-9, -4]. 1/x spans the pole at 0
    // and gives -3 with the whole line; sqrt t and ln t lie wholly outside their domains and give
    // -4. x^2 keeps the corner product [-6, 9], and y! runs from 4! = 24 to 9! = 362880.
    const IntervalCase cases[] = {
        {"x^2", 0, -6, 9},       {"x^4", 0, 0, 81},
        {"|x|", 0, 0, 3},        {"sqrt y", 0, 2, 3},
        {"2x+1", 0, -3, 7},      {"-x", 0, -3, 2},
        {"(x)", 0, -2, 3},       {"y/2", 0, 2, 4.5},
        {"[x/2]", 0, -1, 1},     {"1/x", -3, -inf, inf},
        {"sqrt t", -4, nan, 0},  {"ln t", -4, nan, 0},
        {"ln x", 0, nan, 0},     // one NaN bound is returned with 0
        {"log_2 8", -2, nan, 0}, // the base logarithm has no interval version: operands dropped
        {"det x", 0, -2, 3},     {"cos x", 0, std::cos(3.0), 1},
        {"y!", 0, 24, 362880},   {"2^3^2", 0, 64, 64},
    };
    for (const auto& c : cases) {
        parse p = with_values_and_intervals();
        ASSERT_EQ(p.set_expression(c.text, 0, true), 0) << c.text;
        interval r;
        EXPECT_EQ(p.evaluate_interval(r), c.code) << c.text;
        // Infinite bounds are compared exactly; a NaN lo leaves only the code checked.
        if (std::isinf(c.lo)) {
            EXPECT_EQ(r.lo(), c.lo) << c.text;
            EXPECT_EQ(r.hi(), c.hi) << c.text;
        } else if (!std::isnan(c.lo)) {
            EXPECT_NEAR(r.lo(), c.lo, 1e-9 * std::fmax(1.0, std::fabs(c.lo))) << c.text;
            EXPECT_NEAR(r.hi(), c.hi, 1e-9 * std::fmax(1.0, std::fabs(c.hi))) << c.text;
        }
    }
}

} // namespace
