/*
 * Checks the plain number helpers: %g-style text at 5 and 6 significant digits, readers that take
 * the leading number of a string, and clamping into int.
 */
#include "graph/graph_numeric.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace graph_detail;

TEST(NumberText, FormatsLikePrintfG)
{
    struct {
        double v;
        const char* g5;
        const char* g6;
    } cases[] = {
        {0, "0", "0"},
        {0.5, "0.5", "0.5"},
        {-1.25, "-1.25", "-1.25"},
        {123456, "1.2346e+05", "123456"},
        {1e-5, "1e-05", "1e-05"},
        {0.1 + 0.2, "0.3", "0.3"},
        {2.5e-300, "2.5e-300", "2.5e-300"},
        {-1e150, "-1e+150", "-1e+150"},
    };
    // 0.1 + 0.2 prints "0.3" at both widths, and 123456 needs exponent form only at 5 digits.
    for (auto c : cases) {
        EXPECT_EQ(format_5g(c.v), c.g5);
        EXPECT_EQ(format_g(c.v), c.g6);
    }
}

TEST(NumberText, ReadsTheLeadingNumber)
{
    struct {
        const char* text;
        double v;
    } cases[] = {
        {"12", 12}, {"  -3.5e2xyz", -350}, {"+4", 4}, {"abc", 0}, {"", 0}, {".5", 0.5}, {"1,5", 1}, {"0x10", 16},
    };
    for (auto c : cases)
        EXPECT_EQ(parse_leading_double(c.text), c.v) << c.text;
    EXPECT_TRUE(std::isinf(parse_leading_double("inf")));
    EXPECT_EQ(parse_leading_long("45deg"), 45);
    EXPECT_EQ(parse_leading_long("4.9"), 4);
    EXPECT_EQ(parse_leading_long("x"), 0);
    // Overlong input saturates at the int maximum, as 1e300 does in clamp_to_int. NaN gives 0, and
    // fractions truncate toward zero.
    EXPECT_EQ(parse_leading_long("99999999999999999999"), 2147483647);
    EXPECT_EQ(clamp_to_int(2.9), 2);
    EXPECT_EQ(clamp_to_int(-2.9), -2);
    EXPECT_EQ(clamp_to_int(NAN), 0);
    EXPECT_EQ(clamp_to_int(1e300), 2147483647);
}

} // namespace
