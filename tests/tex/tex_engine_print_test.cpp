// Printing and arithmetic on a fresh engine: numbers, scaled values, line breaking,
// control sequences, command names and the badness function.
#include <gtest/gtest.h>

#include <string>

#include "tex_initex/tex_initex_harness.h"

namespace texwx {
namespace {

// Each test builds its own harness, so every case starts from a fresh engine.
class TexEnginePrint : public ::testing::Test {
protected:
    InitexHarness harness{""};
};

TEST_F(TexEnginePrint, Integers)
{
    const struct {
        integer n;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-7, "-7"},
                 {2147483647, "2147483647"},
                 {-99999999, "-99999999"},
                 {-100000000, "-100000000"},
                 {-2147483647 - 1, "-2147483648"}};
    // The cases reach both ends of the 32-bit range, including -2147483648, which has no positive
    // counterpart, and both sides of -100000000.
    for (const auto& c : cases)
        EXPECT_EQ(InitexHarness::printed([&] { print_int(c.n); }), c.text) << c.n;
}

TEST_F(TexEnginePrint, ScaledValuesRoundToFiveDigits)
{
    const struct {
        scaled s;
        const char* text;
    } cases[] = {{0, "0.0"},
                 {unity, "1.0"},
                 {-unity, "-1.0"},
                 {unity / 2, "0.5"},
                 {1, "0.00002"},
                 {-1, "-0.00002"},
                 {unity / 3, "0.33333"},
                 {2 * unity / 3, "0.66666"},
                 {0x7fffffff, "32767.99998"},
                 {4736286, "72.26999"},
                 {4736287, "72.27"}};
    // A scaled value counts 65536ths of a point and prints with at most five decimals: 1 gives
    // 0.00002, unity / 3 = 21845 gives 0.33333, and the neighbours 4736286 and 4736287 still print
    // differently.
    for (const auto& c : cases)
        EXPECT_EQ(InitexHarness::printed([&] { print_scaled(c.s); }), c.text) << c.s;
}

TEST_F(TexEnginePrint, OtherNumberForms)
{
    EXPECT_EQ(InitexHarness::printed([] { print_hex(255); }), "\"FF");
    EXPECT_EQ(InitexHarness::printed([] { print_two(7); }), "07");
    const struct {
        integer n;
        const char* text;
    } romans[] = {{1, "i"},    {4, "iv"},           {9, "ix"},           {14, "xiv"}, {40, "xl"}, {90, "xc"},
                  {400, "cd"}, {1984, "mcmlxxxiv"}, {3999, "mmmcmxcix"}, {0, ""},     {-3, ""}};
    // Zero and negative numbers print nothing.
    for (const auto& r : romans)
        EXPECT_EQ(InitexHarness::printed([&] { print_roman_int(r.n); }), r.text) << r.n;
}

TEST_F(TexEnginePrint, BadStringNumbersPrintAsQuestionMarks)
{
    EXPECT_EQ(InitexHarness::printed([] { print(str_ptr + 5); }), "???");
    EXPECT_EQ(InitexHarness::printed([] { print(-2); }), "???");
    EXPECT_EQ(InitexHarness::printed([] { print(S("ext2")); }), "ext2");
    EXPECT_EQ(InitexHarness::printed([] { print('A'); }), "A");
}

TEST_F(TexEnginePrint, ControlSequences)
{
    EXPECT_EQ(InitexHarness::printed([] { print_cs(null_cs); }), "\\csname\\endcsname");
    EXPECT_EQ(InitexHarness::printed([] { sprint_cs(null_cs); }), "\\csname\\endcsname");
    // A single-letter name is followed by a space so a following letter cannot join it; a
    // non-letter name such as \1 is not, and an active character prints bare.
    EXPECT_EQ(InitexHarness::printed([] { print_cs(single_base + 'a'); }), "\\a ");
    EXPECT_EQ(InitexHarness::printed([] { print_cs(single_base + '1'); }), "\\1");
    EXPECT_EQ(InitexHarness::printed([] { print_cs(active_base + '~'); }), "~");
    EXPECT_EQ(InitexHarness::printed([] { print_cs(frozen_relax); }), "\\relax ");
    EXPECT_EQ(InitexHarness::printed([] { print_cs(undefined_control_sequence); }), "\\IMPOSSIBLE.");
}

TEST_F(TexEnginePrint, CommandNamesOfExtensions)
{
    const struct {
        halfword chr;
        const char* text;
    } cases[] = {{open_node, "\\openout"},
                 {write_node, "\\write"},
                 {immediate_code, "\\immediate"},
                 {wide_char_node, "\\widechar"},
                 {7, "[unknown extension!]"}};
    // Code 7 names no extension, so the fallback text, pool string 1290, is printed.
    for (const auto& c : cases)
        EXPECT_EQ(InitexHarness::printed([&] { print_cmd_chr(extension, c.chr); }), c.text);
}

TEST_F(TexEnginePrint, TerminalLinesBreakAfterColumn79)
{
    std::string before = harness.terminal();
    // Only the terminal receives output, and the first print_ln sets term_offset to zero so the
    // column count below starts clean.
    selector = term_only;
    print_ln();
    std::string eighty(80, 'x');
    for (char c : eighty)
        print_char(static_cast<ASCII_code>(c));
    print_ln();
    std::string out = harness.terminal().substr(before.size());
    // The 80th character does not fit on a 79-column line, so a line break comes first and the
    // last line holds a single x.
    EXPECT_EQ(out, "\n" + std::string(79, 'x') + "\nx\n");
    // Exactly 79 characters: the line break follows at once.
    before = harness.terminal();
    for (int k = 0; k < 79; ++k)
        print_char('y');
    // Reaching column 79 breaks the line at once, leaving term_offset at zero with no print_ln
    // needed.
    EXPECT_EQ(harness.terminal().substr(before.size()), std::string(79, 'y') + "\n");
    EXPECT_EQ(term_offset, 0);
}

TEST(TexEngineArithmetic, Badness)
{
    const struct {
        scaled t, s;
        halfword b;
    } cases[] = {{0, 0, 0},
                 {0, 100, 0},
                 {100, 0, inf_bad},
                 {100, -5, inf_bad},
                 {100, 100, 100},
                 {50, 100, 12},
                 {10, 100, 0},
                 {120, 100, 172},
                 {1000, 100, inf_bad},
                 {7230584, 7230584, 100},
                 {7230585, 7230585, 100},
                 {7230585, 1000, inf_bad},
                 {20000000, 1663497 * 10, 174}};
    // Badness is zero when t is zero and inf_bad when t is positive and s is zero or negative;
    // otherwise it grows roughly as 100 times the cube of t / s, so 50/100 gives 12, 120/100 gives
    // 172 and 1000/100 gives inf_bad.
    for (const auto& c : cases)
        EXPECT_EQ(badness(c.t, c.s), c.b) << c.t << "/" << c.s;
}

TEST(TexEngineArithmetic, DivisionsAndOverflow)
{
    // arith_error stays set until cleared, so the test clears it before each case that checks it.
    arith_error = false;
    EXPECT_EQ(x_over_n(7, 2), 3);
    EXPECT_EQ(remainder, 1);
    // Division truncates toward zero and remainder takes the sign of x: -7 / 2 gives -3 with
    // remainder -1.
    EXPECT_EQ(x_over_n(-7, 2), -3);
    EXPECT_EQ(remainder, -1);
    // 65536 * 7227 / 100 is 4736286.72, truncated to 4736286, the same value that scanning "1in"
    // yields.
    EXPECT_EQ(xn_over_d(unity, 7227, 100), 4736286);
    EXPECT_FALSE(arith_error);
    // Dividing by zero returns 0 and sets arith_error instead of trapping.
    EXPECT_EQ(x_over_n(5, 0), 0);
    EXPECT_TRUE(arith_error);
    arith_error = false;
    // 2 * 0x3fffffff is 2147483646, beyond what nx_plus_y accepts, so it returns 0 with
    // arith_error set.
    EXPECT_EQ(nx_plus_y(2, 0x3fffffff, 0), 0);
    EXPECT_TRUE(arith_error);
    arith_error = false;
    // half rounds odd values up: 5 gives 3 and -5 gives -2.
    EXPECT_EQ(half(5), 3);
    EXPECT_EQ(half(-5), -2);
    EXPECT_EQ(round_decimals(0), 0);
}

} // namespace
} // namespace texwx
