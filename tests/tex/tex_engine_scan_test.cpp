// Scanning on a fresh engine: integers in every radix, dimensions in every unit,
// values out of range, and the error context shown for a long line.
#include <gtest/gtest.h>

#include <string>

#include "tex_initex/tex_initex_harness.h"

namespace texwx {
namespace {

// The terminal line holds the text to scan; the log is open so errors can be read.
struct ScanFixture {
    explicit ScanFixture(const std::string& text) : harness("", text + "\\endtest") { open_log_file(); }
    InitexHarness harness;
};

TEST(TexEngineScan, IntegersInEveryRadix)
{
    // Signs may repeat and be separated by spaces ("--42" is 42, "+ -7" is -7); a leading ' reads
    // octal and " reads hex, where only uppercase letters count as digits, so "\"ff" yields 0 with
    // radix still 16; a backquote gives a character code with radix 0.
    const struct {
        const char* text;
        integer value;
        integer radix;
    } cases[] = {{"0", 0, 10},
                 {"42", 42, 10},
                 {"-42", -42, 10},
                 {"--42", 42, 10},
                 {"+ -7", -7, 10},
                 {"'777", 511, 8},
                 {"\"7FFFFFFF", 2147483647, 16},
                 {"\"ff", 0, 16},
                 {"`a", 97, 0},
                 {"`\\a", 97, 0},
                 {"2147483647", 2147483647, 10}};
    for (const auto& c : cases) {
        // A new fixture per case gives each scan a fresh engine and input line, so no case sees
        // what the previous one left.
        ScanFixture f(c.text);
        scan_int();
        EXPECT_EQ(cur_val, c.value) << c.text;
        // radix records the notation the last integer was read in.
        EXPECT_EQ(radix, c.radix) << c.text;
    }
}

TEST(TexEngineScan, TooBigNumberIsReportedAndClamped)
{
    ScanFixture f("2147483648");
    scan_int();
    // One past the largest integer is clamped to 2147483647 and reported, not wrapped.
    EXPECT_EQ(cur_val, 2147483647);
    EXPECT_NE(f.harness.log().find("! Number too big."), std::string::npos) << f.harness.log();
}

TEST(TexEngineScan, MissingNumberIsZero)
{
    ScanFixture f("x");
    scan_int();
    // A non-number where a number is needed yields 0 and an error in the log.
    EXPECT_EQ(cur_val, 0);
    EXPECT_NE(f.harness.log().find("! Missing number, treated as zero."), std::string::npos);
}

TEST(TexEngineScan, DimensionsInEveryUnit)
{
    // 1in and 72.27pt differ by one (4736286 against 4736287) because they are rounded
    // differently; 1cm equals 10mm; a comma works as the decimal point; digits beyond the scaled
    // precision round, so 0.99999999pt is exactly 1pt; "true" leaves 2pt at 131072 on this fresh
    // engine; unit letters ignore case.
    const struct {
        const char* text;
        scaled value;
    } cases[] = {{"1pt", 65536},
                 {"72.27pt", 4736287},
                 {"1in", 4736286},
                 {"1pc", 786432},
                 {"1cm", 1864679},
                 {"10mm", 1864679},
                 {"1mm", 186467},
                 {"1bp", 65781},
                 {"1dd", 70124},
                 {"1cc", 841489},
                 {"1sp", 1},
                 {"-.5pt", -32768},
                 {"1,5pt", 98304},
                 {"0.99999999pt", 65536},
                 {"16383.99999pt", 1073741823},
                 {"2 true pt", 131072},
                 {"1 PT", 65536}};
    for (const auto& c : cases) {
        ScanFixture f(c.text);
        scan_normal_dimen();
        EXPECT_EQ(cur_val, c.value) << c.text;
    }
}

TEST(TexEngineScan, TooLargeDimensionIsReportedAndClamped)
{
    // 16383.99999pt is the largest dimension accepted; 16384pt, 20000in and -16384pt all end at
    // plus or minus max_dimen with an error logged.
    for (const char* text : {"16384pt", "20000in", "-16384pt"}) {
        ScanFixture f(text);
        scan_normal_dimen();
        EXPECT_EQ(abs(cur_val), max_dimen) << text;
        EXPECT_NE(f.harness.log().find("! Dimension too large."), std::string::npos) << text;
    }
}

TEST(TexEngineScan, MissingUnitIsPoints)
{
    ScanFixture f("3 x");
    scan_normal_dimen();
    // With no unit after the number, points are assumed and an error logged, so 3 becomes 3 *
    // unity.
    EXPECT_EQ(cur_val, 3 * unity);
    EXPECT_NE(f.harness.log().find("! Illegal unit of measure (pt inserted)."), std::string::npos);
}

TEST(TexEngineScan, GlueWithStretchAndShrink)
{
    ScanFixture f("3pt plus 2fil minus 1fill");
    // scan_glue leaves the new glue spec in cur_val; the fil and fill keywords set the order of
    // each part, with the amount before them counted in points.
    scan_glue(glue_val);
    pointer g = cur_val;
    EXPECT_EQ(width(g), 3 * unity);
    EXPECT_EQ(stretch(g), 2 * unity);
    EXPECT_EQ(stretch_order(g), fil);
    EXPECT_EQ(shrink(g), unity);
    EXPECT_EQ(shrink_order(g), fill);
}

TEST(TexEngineScan, CodesOutOfRangeBecomeZero)
{
    // Each scanner has its own bound (255, 15, 32767, 2^27 - 1); one past it, or -1 for
    // scan_char_num, leaves cur_val at 0.
    const struct {
        void (*scan)();
        const char* text;
        integer value;
    } cases[] = {{scan_eight_bit_int, "255", 255},
                 {scan_eight_bit_int, "256", 0},
                 {scan_char_num, "-1", 0},
                 {scan_four_bit_int, "16", 0},
                 {scan_fifteen_bit_int, "32767", 32767},
                 {scan_fifteen_bit_int, "32768", 0},
                 {scan_twenty_seven_bit_int, "134217728", 0}};
    for (const auto& c : cases) {
        ScanFixture f(c.text);
        c.scan();
        EXPECT_EQ(cur_val, c.value) << c.text;
    }
}

TEST(TexEngineScan, KeywordsIgnoreCaseAndBackUp)
{
    ScanFixture f("PlUs minx");
    // Keyword letters match in either case; on "minx" the match fails at x and the letters already
    // read are put back, so the next token is still m.
    EXPECT_TRUE(scan_keyword(S("plus")));
    EXPECT_FALSE(scan_keyword(S("minus")));
    get_x_token();
    EXPECT_EQ(cur_chr, 'm');
}

TEST(TexEngineContext, LongLinesAreShownInTwoBoundedLines)
{
    std::string before(100, 'a');
    std::string after(100, '1');
    // A hundred characters on each side of the undefined control sequence make the line too long
    // to show whole.
    InitexHarness harness(before + "\\undefinedthing" + after);
    harness.expand_all();
    std::string log = harness.log();
    std::string::size_type at = log.find("l.1 ");
    ASSERT_NE(at, std::string::npos) << log;
    std::string::size_type end1 = log.find('\n', at);
    std::string line1 = log.substr(at, end1 - at);
    std::string::size_type end2 = log.find('\n', end1 + 1);
    std::string line2 = log.substr(end1 + 1, end2 - end1 - 1);
    // The first context line is cut to half_error_line columns, begins with "..." after "l.1 " and
    // ends at the control sequence; the second is indented by half_error_line and cut to
    // error_line, ending in "...".
    EXPECT_EQ(line1.size(), static_cast<std::size_t>(half_error_line)) << line1;
    EXPECT_EQ(line1.substr(0, 7), "l.1 ...");
    EXPECT_EQ(line1.substr(line1.size() - 15), "\\undefinedthing");
    EXPECT_EQ(line2.size(), static_cast<std::size_t>(error_line)) << line2;
    EXPECT_EQ(line2.substr(0, half_error_line), std::string(half_error_line, ' '));
    EXPECT_EQ(line2.substr(line2.size() - 3), "...");
}

TEST(TexEngineContext, ShortLinesAreShownWhole)
{
    InitexHarness harness("ab\\undefinedthing cd");
    harness.expand_all();
    EXPECT_NE(harness.log().find("l.1 ab\\undefinedthing\n" + std::string(21, ' ') + " cd\n"), std::string::npos)
        << harness.log();
}

} // namespace
} // namespace texwx
