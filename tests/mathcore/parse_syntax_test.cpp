#include "mathcore/parse.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string tokens_of(const parse& p)
{
    std::ostringstream out;
    p.write_tokens(out);
    return out.str();
}

// A parser with the letters a, b, t, x and y defined; z stays undefined.
parse with_letters_set()
{
    parse p;
    for (char c : std::string("abtxy"))
        p.set_variable(c, 1);
    return p;
}

struct SyntaxCase {
    const char* text;
    int code;
    const char* tokens; // as written token by token; empty for rejections
};

void check(const SyntaxCase& c, int mode)
{
    parse p = with_letters_set();
    int r = p.set_expression(c.text, mode, true);
    EXPECT_EQ(r, c.code) << "'" << c.text << "'";
    EXPECT_EQ(p.is_parsed(), r == 0) << c.text;
    EXPECT_EQ(tokens_of(p), c.tokens) << "'" << c.text << "'";
}

TEST(ParseSyntax, ForgivingNotation)
{
    const SyntaxCase cases[] = {
        {"2x", 0, "2*x"},
        {"x2", 0, "x*2"},
        {"2(3)", 0, "2*(3)"},
        {"(2)(3)", 0, "(2)*(3)"},
        {"xy", 0, "x*y"},
        {"2pix", 0, "2*3.141592653589793*x"},
        {"e^x", 0, "2.718281828459045^x"},
        {"sin x + 1", 0, "sin(x)+1"},
        {"sin 2x", 0, "sin(2*x)"},
        {"sin x^2", 0, "sin(x)^2"},
        {"sin x!", 0, "sin(x)!"},
        {"sin -x", 0, "sin(_x)"},
        {"sin(x)", 0, "sin(x)"},
        {"(sin x)", 0, "(sin(x))"},
        {"sin cos x", 0, "sin(cos(x))"},
        {"sin x cos x", 0, "sin(x)*cos(x)"},
        {"2 sin x", 0, "2*sin(x)"},
        {"cost", 0, "cos(t)"},
        {"sqrt4", 0, "sqrt(4)"},
        {"sqr 4", 0, "sqr(4)"},
        {"asinx", 0, "asin(x)"},
        {"sinhx", 0, "sinh(x)"},
        {"asech x", 0, "asech(x)"},
        {"cotha", 0, "coth(a)"},
        {"SIN X", 0, "sin(x)"},
        {"log_2 8", 0, "2l(8)"},
        {"3log_2 8", 0, "3*2l(8)"},
        {"log_10(100)", 0, "10l(100)"},
        {"log 100", 0, "log(100)"},
        {"|x - 3|", 0, "abs(x-3)"},
        {"2|x|", 0, "2*abs(x)"},
        {"||x||", 0, "abs(abs(x))"},
        {"|sin x|", 0, "abs(sin(x))"},
        {"|x|!", 0, "abs(x)!"},
        {"[2.7]", 0, "floor(2.7)"},
        {"[sin x]", 0, "floor(sin(x))"},
        {"5!", 0, "5!"},
        {"x!!", 0, "x!!"},
        {"30d", 0, "0.5235987755982988"},
        {"-x", 0, "_x"},
        {"2*-3", 0, "2*_3"},
        {"2--3", 0, "2-_3"},
        {"2^-x", 0, "2^_x"},
        {"2e3", 0, "2000"},
        {"2.5e-1", 0, "0.25"},
        {"2e", 0, "2*2.718281828459045"},
        {"2e-x", 0, "2*2.718281828459045-x"},
        {".5", 0, "0.5"},
        {"2.", 0, "2"},
        {"1e999", 0, "inf"},
        {" 2 + 3 ", 0, "2+3"},
        {"1,2", 0, "1,2"},
        {"x \xb7 y", 0, "x*y"},   // middle dot
        {"x\xc2\xb7y", 0, "x*y"}, // middle dot, UTF-8
        {"x \x96 y", 0, "x-y"},   // en dash
        {"\x96x", 0, "_x"},
        {"x\xe2\x80\x93y", 0, "x-y"}, // en dash, UTF-8
    };
    for (const auto& c : cases)
        check(c, 0);
}

TEST(ParseSyntax, RejectionPositions)
{
    const SyntaxCase cases[] = {
        {"2+*3", 3, ""},
        {"+1", 1, ""},
        {"sin", 4, ""},
        {"sin()", 5, ""},
        {"sin +x", 5, ""},
        {"(2", 3, ""},
        {"1.2.3", 4, ""},
        {".", 1, ""},
        {"z", 1, ""},
        {"2z", 2, ""},
        {"", -1, ""},
        {"   ", -1, ""},
        {"2_3", 2, ""},
        {"2 # 3", 3, ""},
        {")", 1, ""},
        {"2)", 2, ""},
        {"()", 2, ""},
        {"(2+)", 4, ""},
        {"!", 1, ""},
        {"(!2)", 2, ""},
        {"2]", 2, ""},
        {"[]", 2, ""},
        {"[2+]", 4, ""},
        {"[sin cos x]", 11, ""},
        {"|(x|", 4, ""},
        {"||", 3, ""},
        {"log_x", 4, ""},
        {"2+", 3, ""},
        {"2^", 3, ""},
        {"-", 2, ""},
        {"x\xe9", 2, ""},
        {"2e\x96"
         "5",
         2, ""}, // the en dash belongs to the exponent, which does not read
    };
    for (const auto& c : cases)
        check(c, 0);
}

TEST(ParseSyntax, StrictModeAcceptsOnlyLinearExpressions)
{
    const SyntaxCase cases[] = {
        {"3x + 2(y - 1)", 0, "3*x+2*(y-1)"},
        {"2(x+y)", 0, "2*(x+y)"},
        {"x+y-t", 0, "x+y-t"},
        {"x/2", 0, "x/2"},
        {"3!x", 0, "3!*x"},
        {"x+3!", 0, "x+3!"},
        {"x - (y)", 0, "x-(y)"},
        {"(x)(1)", 0, "(x)*(1)"},
        {"sin 2 + x", 0, "sin(2)+x"},
        {"x(1+y)", 5, ""},
        {"x*y", 3, ""},
        {"xy", 2, ""},
        {"x^2", 2, ""},
        {"(x)^2", 4, ""},
        {"2^x", 3, ""},
        {"2/x", 3, ""},
        {"2/-x", 4, ""},
        {"2/(x+1)", 4, ""},
        {"sin x", 5, ""},
        {"|x|", 2, ""},
        {"[x]", 2, ""},
        {"x!", 2, ""},
        {"(x)!", 4, ""},
        {"(x+1)(x-1)", 7, ""},
        {"(x+1)(y+1)", 7, ""},
    };
    for (const auto& c : cases)
        check(c, 1);
}

TEST(ParseSyntax, CaseAndVariablesAcrossParses)
{
    parse p;
    EXPECT_TRUE(p.set_variable('X', 3));
    EXPECT_TRUE(p.is_defined('x'));
    EXPECT_EQ(p.variable_value('x'), 3);
    EXPECT_FALSE(p.set_variable('1', 3));
    EXPECT_EQ(p.variable_value('#'), 0);
    EXPECT_TRUE(p.set_interval_variable('y', interval(1, 2)));
    EXPECT_TRUE(p.set_variable('y', 5)); // counted once
    EXPECT_EQ(p.variable_count(), 2);

    // Without lower-casing, an upper-case letter names its lower-case variable and is no
    // function name.
    EXPECT_EQ(p.set_expression("2X", 0, false), 0);
    EXPECT_EQ(tokens_of(p), "2*x");
    EXPECT_EQ(p.set_expression("SIN x", 0, false), 1); // "s" is not defined

    // A failed parse empties the tokens; the variables stay.
    EXPECT_EQ(p.set_expression("x+", 0, true), 3);
    EXPECT_FALSE(p.is_parsed());
    EXPECT_TRUE(p.tokens().empty());
    EXPECT_EQ(p.variable_value('x'), 3);

    p.undefine('x');
    p.undefine('x');
    EXPECT_EQ(p.variable_count(), 1);
    EXPECT_EQ(p.set_expression("x", 0, true), 1);
    p.clear_variables();
    EXPECT_EQ(p.variable_count(), 0);
    EXPECT_EQ(p.variable_value('y'), 0);

    parse q("2 \xb7 PI", 0);
    EXPECT_TRUE(q.is_parsed());
    EXPECT_EQ(q.expression(), "2 * pi");
}

TEST(ParseSyntax, TokenEquality)
{
    parse a, b;
    a.set_expression("2+sin(3)", 0, true);
    b.set_expression("2 + sin 3", 0, true);
    EXPECT_EQ(a.tokens(), b.tokens());
    b.set_expression("2 + cos 3", 0, true);
    EXPECT_NE(a.tokens(), b.tokens());
    parse_token none1, none2;
    EXPECT_EQ(none1, none2);
}

} // namespace

TEST(ParseSyntax, LongRunsOfLettersAreReadLetterByLetter)
{
    // Only prefixes up to the longest function name are looked up, so the result is
    // the same as for short runs, and a long run costs no more than its length.
    const std::string xs(20000, 'x');
    parse p = with_letters_set();
    ASSERT_EQ(p.set_expression(xs, 0, true), 0);
    std::string expected = "x";
    for (std::size_t i = 1; i < xs.size(); ++i)
        expected += "*x";
    EXPECT_EQ(tokens_of(p), expected);

    // A function name at the start of a long run still wins; the first undefined
    // letter after it rejects the text at its place.
    EXPECT_EQ(p.set_expression("cos" + std::string(16000, 't'), 0, true), 0);
    EXPECT_EQ(p.set_expression("sinh" + std::string(16000, 'z'), 0, true), 5);
    EXPECT_EQ(p.set_expression(std::string(16000, 'q'), 0, true), 1);
}
