// Value parsers, string helpers and the property table.
#include "svg/paint_style.h"
#include "svg/style_property.h"
#include "svg/value_parsers.h"

#include <gtest/gtest.h>

#include <locale>

namespace {

// Wraps split_string so it returns a value; starting from an empty list matters, because
// split_string appends.
std::vector<std::string> split(const std::string& text, const std::string& delimiters, bool drop)
{
    std::vector<std::string> parts;
    split_string(text, delimiters, drop, parts);
    return parts;
}

using Parts = std::vector<std::string>;

TEST(SvgValues, SplitStringKeepsOrDropsEmptyPartsButNeverATrailingOne)
{
    // When empty parts are kept, a leading one stays (",a" gives "" then "a"), but a trailing
    // delimiter never adds an empty last part; an empty text gives no parts.
    EXPECT_EQ(split("a,,b,", ",", false), (Parts{"a", "", "b"}));
    EXPECT_EQ(split("a,,b,", ",", true), (Parts{"a", "b"}));
    EXPECT_EQ(split(",a", ",", false), (Parts{"", "a"}));
    EXPECT_EQ(split("", ",", false), Parts{});
    // In dropping mode, several delimiter characters, and runs of them, separate the text as a
    // single delimiter would.
    EXPECT_EQ(split("0 0,10  20", " ,", true), (Parts{"0", "0", "10", "20"}));
    // Appends to what the list holds.
    Parts parts{"x"};
    split_string("y;z", ";", true, parts);
    EXPECT_EQ(parts, (Parts{"x", "y", "z"}));
}

TEST(SvgValues, NextTokenGivesTheNonEmptyPartsOneByOne)
{
    // For each text, including ones made only of delimiters, next_token must give the same parts
    // as split_string in dropping mode, and must leave pos at the text's end once it returns
    // false.
    for (const std::string text : {"0 0,10  20", " ,a", "a,,b,", "", " , ", "x"}) {
        Parts tokens;
        std::string::size_type pos = 0;
        std::string token;
        while (next_token(text, " ,", pos, token))
            tokens.push_back(token);
        EXPECT_EQ(tokens, split(text, " ,", true)) << text;
        EXPECT_EQ(pos, text.size()) << text;
    }
}

TEST(SvgValues, TrimWhitespace)
{
    // Spaces, tabs, CR and LF are removed from both ends while inner spaces stay, and an
    // all-whitespace text trims to empty.
    EXPECT_EQ(trim_whitespace(" \t a b\r\n"), "a b");
    EXPECT_EQ(trim_whitespace(" \t\r\n"), "");
    EXPECT_EQ(trim_whitespace("x"), "x");
}

TEST(SvgValues, ParseNumbersLikeStreamExtraction)
{
    // parse_double reads the longest leading number and ignores the rest ("12abc" gives 12,
    // "1.2.3" gives 1.2, "12-3" gives 12). It fails when there are no digits, on a lone sign or
    // point, and on an out-of-range value such as 1e400.
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12abc", true, 12},
        {"abc", false, 0},
        {"", false, 0},
        {"  -2.5", true, -2.5},
        {"1e-5", true, 1e-5},
        {"1e400", false, 0},
        {"+3", true, 3},
        // plain decimals, as a drawing writes them, and near-misses
        {"-12.5", true, -12.5},
        {".25", true, 0.25},
        {"5.", true, 5},
        {"0.1", true, 0.1},
        {"1.2.3", true, 1.2},
        {"12-3", true, 12},
        {"-", false, 0},
        {".", false, 0},
    };
    for (const auto& c : cases) {
        double d = 0.0;
        EXPECT_EQ(parse_double(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d, c.value) << c.text;
        }
    }
    int i = 0;
    EXPECT_TRUE(parse_int("650", i));
    EXPECT_EQ(i, 650);
    // Text with no leading digits fails, so a keyword weight such as "bolder" is not read as a
    // number.
    EXPECT_FALSE(parse_int("bolder", i));
}

// A global locale whose decimal separator is a comma, as a German user's would be.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits separated by '.', so a locale-aware stream would write 1234.25 as
    // 1.234,25.
    std::string do_grouping() const override { return "\3"; }
};

TEST(SvgValues, NumbersIgnoreTheUserLocale)
{
    // std::locale::global returns the previous global locale. The three results are taken while
    // the comma locale is in force and checked only after it is restored, so later tests run under
    // the locale they had before.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    double d = 0.0;
    const bool read = parse_double("1.5", d);
    const std::string written = number_to_text(1234.25);
    const double length = parse_length("2.5mm", 0, 12, kUnitMm);
    std::locale::global(saved);
    EXPECT_TRUE(read);
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_EQ(written, "1234.25");
    EXPECT_DOUBLE_EQ(length, 2.5);
}

TEST(SvgValues, NumberToTextUsesSixSignificantDigits)
{
    // The format follows printf's %g: trailing zeros are dropped, 28.346456… rounds to 28.3465,
    // and 1e7 switches to exponent form.
    EXPECT_EQ(number_to_text(12.0), "12");
    EXPECT_EQ(number_to_text(28.346456692913385), "28.3465");
    EXPECT_EQ(number_to_text(1e7), "1e+07");
}

TEST(SvgValues, ParseLengthUnitsAndReferences)
{
    struct Case {
        const char* text;
        double reference;
        double font;
        int code;
        double expected;
    } cases[] = {
        {"12pt", 0, 12, kUnitPt, 12},         {"1in", 0, 12, kUnitPt, 72},  {"25.4mm", 0, 12, kUnitPt, 72},
        {"2.54cm", 0, 12, kUnitPt, 72},       {"96px", 0, 12, kUnitPt, 72}, {"1pc", 0, 12, kUnitPt, 12},
        {"10", 0, 12, kUnitPt, 720.0 / 25.4}, {"2em", 0, 12, kUnitPt, 24},  {"2ex", 0, 12, kUnitPt, 24},
        {"50%", 3, 12, kUnitPt, 1.5},         {"pt", 7, 12, kUnitPt, 7},    {"", 7, 12, kUnitMm, 7},
        {"1e1mm", 0, 12, kUnitMm, 10},        {"5 pt", 0, 12, kUnitPt, 5},  {"5PT", 0, 12, kUnitMm, 5},
        {"1in", 0, 12, kUnitPx, 96},          {"1in", 0, 12, kUnitIn, 1},   {"1in", 0, 12, kUnitCm, 2.54},
        {"1in", 0, 12, kUnitPc, 6},           {"1in", 0, 12, 99, 25.4},     {"-2.5", 0, 12, kUnitMm, -2.5},
        {".5", 0, 12, kUnitPt, 36 / 25.4},
    };
    // The arguments are the text, the reference used for percentages and empty input, the font
    // size for em and ex, and the unit code of the result. A number with no unit is in
    // millimetres, so "10" in points is 10 × 72 / 25.4 ≈ 28.35. ex counts like em (2ex of 12 gives
    // 24), a bare unit or empty text gives the reference, a space before the unit and capitals are
    // accepted, and the unknown code 99 gives millimetres (1in is 25.4).
    for (const auto& c : cases)
        EXPECT_NEAR(parse_length(c.text, c.reference, c.font, c.code), c.expected, 1e-9)
            << c.text << " code " << c.code;
}

TEST(SvgValues, ColourParsing)
{
    struct Case {
        const char* text;
        StyleColour expected;
    } cases[] = {
        {"#FF8000", {255, 128, 0}},
        {"#ff8000", {255, 128, 0}},
        {"#ff800", {}},
        {"#gg0000", {0, 0, 0}},
        {"red", {255, 0, 0}},
        {"green", {0, 255, 0}},
        {"blue", {0, 0, 255}},
        {"white", {255, 255, 255}},
        {"black", {0, 0, 0}},
        {"Red", {}},
        {"none", {}},
        {"", {}},
        {"rgb(1,2,3)", {}},
        {"#0a0B0c", {10, 11, 12}},
        // A pair that does not start with a hexadecimal digit is 0, whatever follows;
        // one that does is read up to its first other character.
        {"#-1-1-1", {0, 0, 0}},
        {"# 1 2 3", {0, 0, 0}},
        {"#+f+f+f", {0, 0, 0}},
        {"#1g2h3i", {1, 2, 3}},
        {"#ff-1 2", {255, 0, 0}},
        {"#0x0X00", {0, 0, 0}},
    };
    // Only #rrggbb and the lower-case names shown are read. A wrong length, another case or a
    // functional form gives the default-constructed colour, while a full-length hex with bad
    // digits still gives a colour, here black.
    for (const auto& c : cases)
        EXPECT_EQ(StyleColour::Parse(c.text), c.expected) << c.text;
}

TEST(SvgPropertyTable, LookupsAndFlags)
{
    struct Case {
        const char* name;
        int id;
    } cases[] = {
        {"fill", 1016},
        {"font-size", 42},
        {"stop-opacty", 1010},
        {"marker-start", 1023},
        {"background", 1},
        {"z-index", 98},
        {"clip", 31},
        {"border-top-width", 15},
        {"border-right-color", 26},
        {"writing-mode", 1041},
        {"clip-path", 1000},
        {"Fill", 0},
        {" fill", 0},
        {"", 0},
        {"stop-opacity", 0},
    };
    // Lookups are exact: a different case, a leading space or an empty name gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(style_property_id(c.name), c.id) << c.name;
    // Ids 12, 13 and 14 have no name in the table.
    for (int id : {12, 13, 14})
        EXPECT_EQ(style_property_name(id), "") << id;
    EXPECT_TRUE(style_property_inherited(1016));
    EXPECT_TRUE(style_property_inherited(32));
    EXPECT_FALSE(style_property_inherited(1025));
    // An id missing from the table, such as 5000, is reported as not inherited.
    EXPECT_FALSE(style_property_inherited(5000));

    int inherited_css = 0;
    int css = 0;
    int svg = 0;
    // Ids below 1000 are counted as CSS entries and the rest as SVG ones. The totals (95 CSS, 27
    // of them inherited, and 42 SVG) pin the table's contents, so adding or removing a property
    // means updating them.
    for (const auto& [id, property] : style_property_table()) {
        if (id < 1000) {
            ++css;
            inherited_css += property.inherited ? 1 : 0;
        } else {
            ++svg;
        }
    }
    EXPECT_EQ(css, 95);
    EXPECT_EQ(inherited_css, 27);
    EXPECT_EQ(svg, 42);
}

TEST(SvgPropertyTable, AddingAKnownIdChangesNothing)
{
    // The table is copied by value, since a reference would see any change that add_style_property
    // makes.
    const StylePropertyMap before = style_property_table();
    // A property whose id is already in the table is ignored: the size stays the same, fill keeps
    // its id, and the new name "paint" is not found.
    add_style_property(StyleProperty(1016, "paint", false));
    const StylePropertyMap& after = style_property_table();
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(style_property_id("fill"), 1016);
    EXPECT_EQ(style_property_id("paint"), 0);
}

} // namespace
