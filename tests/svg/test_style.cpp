// The style record: applying computed styles, inheritance, dashes, fonts, box fields.
#include "svg/paint_style.h"
#include "svg/style_property.h"

#include <gtest/gtest.h>

namespace {

// Fixture whose only member builds a computed style inline from name and value pairs, so each test
// can state its declarations as a literal list.
class SvgStyle : public ::testing::Test {
protected:
    // Each name is turned into an id by style_property_id, which gives 0 for names it does not
    // know (see the property table test), so a misspelt name here lands under id 0.
    static ComputedStyle css(std::initializer_list<std::pair<const char*, const char*>> declarations)
    {
        ComputedStyle style;
        for (const auto& [name, value] : declarations)
            style[style_property_id(name)] = value;
        return style;
    }
};

TEST_F(SvgStyle, DefaultsAndReset)
{
    // A fresh style has a black fill, no stroke, a stroke width of 1, no dashes, 12 pt serif at
    // weight 400, borders of width 1, black colour and no background; the second half checks which
    // of these Reset restores.
    PaintStyle s;
    EXPECT_EQ(s.GetFill(), StyleColour(0, 0, 0));
    EXPECT_FALSE(s.GetStroke().IsSet());
    EXPECT_EQ(s.GetStrokeWidth(), 1.0);
    EXPECT_TRUE(s.GetDashArray().empty());
    EXPECT_EQ(s.GetFont().GetSize(), 12.0);
    EXPECT_EQ(s.GetFont().GetFamily(), "serif");
    EXPECT_EQ(s.GetFont().GetWeight(), 400);
    EXPECT_EQ(s.GetBorderWidth(kSideLeft), 1.0);
    EXPECT_EQ(s.GetColour(), StyleColour(0, 0, 0));
    EXPECT_FALSE(s.GetBackgroundColour().IsSet());

    // The font size is applied together with the drawing fields, so the test can show that Reset
    // returns fill, stroke and dashes to their defaults but leaves the size at 20.
    s.Apply(css({{"fill", "red"}, {"stroke", "blue"}, {"stroke-dasharray", "1pt"}, {"font-size", "20pt"}}));
    s.Reset();
    EXPECT_EQ(s.GetFill(), StyleColour(0, 0, 0));
    EXPECT_FALSE(s.GetStroke().IsSet());
    EXPECT_TRUE(s.GetDashArray().empty());
    EXPECT_EQ(s.GetFont().GetSize(), 20.0) << "the font is not part of Reset";
}

TEST_F(SvgStyle, DrawingFieldsFromKeywords)
{
    PaintStyle s;
    // Keywords are stored as small integers: evenodd 1, round cap 1, bevel join 2, middle anchor
    // 1; pt lengths are kept as points, so 2pt gives 2.0.
    s.Apply(css({{"fill-rule", "evenodd"},
                 {"stroke-linecap", "round"},
                 {"stroke-linejoin", "bevel"},
                 {"text-anchor", "middle"},
                 {"stroke-width", "2pt"},
                 {"stroke-dashoffset", "3pt"}}));
    EXPECT_EQ(s.GetFillRule(), 1);
    EXPECT_EQ(s.GetLineCap(), 1);
    EXPECT_EQ(s.GetLineJoin(), 2);
    EXPECT_EQ(s.GetTextAnchor(), 1);
    EXPECT_DOUBLE_EQ(s.GetStrokeWidth(), 2.0);
    EXPECT_DOUBLE_EQ(s.GetDashOffset(), 3.0);

    // Matching is case-sensitive and unknown keywords fall back to 0: "EvenOdd" gives 0 rather
    // than 1, and the unknown join "x" gives 0 rather than keeping the earlier bevel (2).
    s.Apply(css(
        {{"fill-rule", "EvenOdd"}, {"stroke-linecap", "square"}, {"stroke-linejoin", "x"}, {"text-anchor", "end"}}));
    EXPECT_EQ(s.GetFillRule(), 0);
    EXPECT_EQ(s.GetLineCap(), 2);
    EXPECT_EQ(s.GetLineJoin(), 0);
    EXPECT_EQ(s.GetTextAnchor(), 2);
}

TEST_F(SvgStyle, UnknownColourClearsThePaint)
{
    PaintStyle s;
    s.SetFill("red");
    // An unknown name does not keep the earlier red; it leaves the fill unset.
    s.SetFill("orange");
    EXPECT_FALSE(s.GetFill().IsSet());
}

TEST_F(SvgStyle, DashLists)
{
    // Odd-length lists are repeated to an even length (5, 3, 2 becomes six entries; a single 3
    // becomes 3, 3). "none" gives a 0, 0 pair rather than an empty list, and a trailing comma adds
    // nothing. A bare number is read in millimetres, so 2 gives 72 × 2 / 25.4 ≈ 5.669 pt.
    struct Case {
        const char* value;
        std::vector<double> expected;
    } cases[] = {
        {"5pt, 3pt, 2pt", {5, 3, 2, 5, 3, 2}},
        {"4pt,2pt", {4, 2}},
        {"3pt", {3, 3}},
        {"none", {0, 0}},
        {"1.000000pt, 1.000000pt, ", {1, 1}},
        {"2", {72.0 * 2 / 25.4, 72.0 * 2 / 25.4}},
    };
    for (const auto& c : cases) {
        // A new style for each case, so no dash list carries over between values.
        PaintStyle s;
        s.SetDashArray(c.value);
        ASSERT_EQ(s.GetDashArray().size(), c.expected.size()) << c.value;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(s.GetDashArray()[i], c.expected[i], 1e-9) << c.value;
    }
}

TEST_F(SvgStyle, RelativeLengthsUseTheCurrentValue)
{
    PaintStyle s;
    s.SetStrokeWidth("2pt");
    // A percentage is taken of the current stroke width: 2pt, then 200%, gives 4. An unreadable
    // value such as "x" leaves the 4 in place.
    s.SetStrokeWidth("200%");
    EXPECT_DOUBLE_EQ(s.GetStrokeWidth(), 4.0);
    s.SetStrokeWidth("x");
    EXPECT_DOUBLE_EQ(s.GetStrokeWidth(), 4.0);

    // Relative font sizes are taken from the default 12, so 150% and 1.5em both give 18.
    for (const char* size : {"150%", "1.5em"}) {
        PaintStyle f;
        f.SetFontSize(size);
        EXPECT_DOUBLE_EQ(f.GetFont().GetSize(), 18.0) << size;
    }
    // "em" lengths of the same computed style see the new font size.
    PaintStyle e;
    // Within one computed style the new font size is in force when the em length is read: 0.5em of
    // 20 gives 10, where the default 12 would give 6.
    e.Apply(css({{"font-size", "20pt"}, {"stroke-width", "0.5em"}}));
    EXPECT_DOUBLE_EQ(e.GetStrokeWidth(), 10.0);
}

TEST_F(SvgStyle, FontProperties)
{
    // The style, weight and variant fields are the numbers GetFont reports; the family is compared
    // as the exact text.
    struct Case {
        const char* name;
        const char* value;
        int style, weight, variant;
        const char* family;
    } cases[] = {
        {"font-weight", "650", 0, 650, 0, "serif"},
        {"font-weight", "bold", 0, 700, 0, "serif"},
        {"font-weight", "bolder", 0, 400, 0, "serif"},
        {"font-style", "italic", 1, 400, 0, "serif"},
        {"font-style", "oblique", 2, 400, 0, "serif"},
        {"font-style", "Italic", 0, 400, 0, "serif"},
        {"font-variant", "small-caps", 0, 400, 1, "serif"},
        {"font-family", "Arial, serif", 0, 400, 0, "Arial, serif"},
        {"font-family", "'Times New Roman'", 0, 400, 0, "'Times New Roman'"},
        {"font", "bold 20pt Arial", 0, 400, 0, "serif"},
    };
    // Numeric weights are kept as given and bold gives 700, but bolder leaves 400. Keywords are
    // case-sensitive ("Italic" leaves style 0). Family lists and quotes are stored as written. The
    // "font" shorthand changes nothing.
    for (const auto& c : cases) {
        PaintStyle s;
        s.Apply(css({{c.name, c.value}}));
        EXPECT_EQ(s.GetFont().GetStyle(), c.style) << c.name << ": " << c.value;
        EXPECT_EQ(s.GetFont().GetWeight(), c.weight) << c.name << ": " << c.value;
        EXPECT_EQ(s.GetFont().GetVariant(), c.variant) << c.name << ": " << c.value;
        EXPECT_EQ(s.GetFont().GetFamily(), c.family) << c.name << ": " << c.value;
    }
}

TEST_F(SvgStyle, InheritCopiesEverythingButDashesAndTheBoxFields)
{
    // The parent sets every drawing field, along with dashes and a margin, so the child shows
    // exactly which fields Inherit carries over.
    PaintStyle parent;
    parent.Apply(css({{"fill", "red"},
                      {"stroke", "blue"},
                      {"stroke-width", "3pt"},
                      {"stroke-dasharray", "2pt"},
                      {"stroke-dashoffset", "1pt"},
                      {"stroke-linecap", "round"},
                      {"stroke-linejoin", "round"},
                      {"fill-rule", "evenodd"},
                      {"text-anchor", "end"},
                      {"font-size", "20pt"},
                      {"color", "green"},
                      {"margin", "5pt"}}));
    PaintStyle child;
    // Inherit copies fill, stroke, width, cap, join, fill rule, anchor, font and colour, while the
    // child keeps an empty dash list, a zero dash offset and zero margins.
    child.Inherit(parent);
    EXPECT_EQ(child.GetFill(), StyleColour(255, 0, 0));
    EXPECT_EQ(child.GetStroke(), StyleColour(0, 0, 255));
    EXPECT_DOUBLE_EQ(child.GetStrokeWidth(), 3.0);
    EXPECT_TRUE(child.GetDashArray().empty());
    EXPECT_DOUBLE_EQ(child.GetDashOffset(), 0.0);
    EXPECT_EQ(child.GetLineCap(), 1);
    EXPECT_EQ(child.GetLineJoin(), 1);
    EXPECT_EQ(child.GetFillRule(), 1);
    EXPECT_EQ(child.GetTextAnchor(), 2);
    EXPECT_EQ(child.GetFont(), parent.GetFont());
    EXPECT_EQ(child.GetColour(), StyleColour(0, 255, 0));
    EXPECT_DOUBLE_EQ(child.GetMargin(kSideTop), 0.0);
}

TEST_F(SvgStyle, BoxShorthandsAndSides)
{
    PaintStyle s;
    // A four-part margin goes top, right, bottom, left. A two-part padding gives top and bottom
    // the first value and left and right the second.
    s.Apply(css({{"margin", "1pt 2pt 3pt 4pt"},
                 {"padding", "1pt 2pt"},
                 {"border-left", "2pt dashed red"},
                 {"border-top-style", "dotted"},
                 {"border-right-width", "5pt"},
                 {"background-color", "white"},
                 {"text-align", "center"}}));
    EXPECT_DOUBLE_EQ(s.GetMargin(kSideTop), 1);
    EXPECT_DOUBLE_EQ(s.GetMargin(kSideRight), 2);
    EXPECT_DOUBLE_EQ(s.GetMargin(kSideBottom), 3);
    EXPECT_DOUBLE_EQ(s.GetMargin(kSideLeft), 4);
    EXPECT_DOUBLE_EQ(s.GetPadding(kSideTop), 1);
    EXPECT_DOUBLE_EQ(s.GetPadding(kSideBottom), 1);
    EXPECT_DOUBLE_EQ(s.GetPadding(kSideLeft), 2);
    EXPECT_DOUBLE_EQ(s.GetPadding(kSideRight), 2);
    EXPECT_DOUBLE_EQ(s.GetBorderWidth(kSideLeft), 2);
    // Border styles are small integers (dashed 2, dotted 3), and text-align center gives 2.
    EXPECT_EQ(s.GetBorderStyle(kSideLeft), 2);
    EXPECT_EQ(s.GetBorderColour(kSideLeft), StyleColour(255, 0, 0));
    EXPECT_EQ(s.GetBorderStyle(kSideTop), 3);
    EXPECT_DOUBLE_EQ(s.GetBorderWidth(kSideRight), 5);
    EXPECT_EQ(s.GetBackgroundColour(), StyleColour(255, 255, 255));
    EXPECT_EQ(s.GetTextAlign(), 2);

    PaintStyle three;
    // Shorthands with a part count they do not accept are ignored whole: a three-part margin
    // leaves 0, and a two-part border leaves the default width 1.
    three.Apply(css({{"margin", "1pt 2pt 3pt"}, {"border", "2pt solid"}}));
    EXPECT_DOUBLE_EQ(three.GetMargin(kSideTop), 0) << "three parts change nothing";
    EXPECT_DOUBLE_EQ(three.GetBorderWidth(kSideTop), 1) << "two parts change nothing";
}

TEST_F(SvgStyle, CopiesAndComparisonsSeeTheBoxProperties)
{
    PaintStyle plain;
    PaintStyle boxed;
    boxed.Apply(css({{"margin-left", "3pt"}, {"border-top-color", "blue"}}));
    // Both copy construction and == include the box fields, so a margin or a border colour alone
    // is enough to make boxed differ from plain.
    PaintStyle copy(boxed);
    EXPECT_TRUE(copy == boxed);
    EXPECT_FALSE(copy == plain);
    EXPECT_DOUBLE_EQ(copy.GetMargin(kSideLeft), 3);
    EXPECT_EQ(copy.GetBorderColour(kSideTop), StyleColour(0, 0, 255));
    // A copy is a style of its own; box properties set to their defaults compare as unset.
    copy.Apply(css({{"margin-left", "0pt"}, {"border-top-color", "black"}}));
    EXPECT_DOUBLE_EQ(boxed.GetMargin(kSideLeft), 3);
    // Once margin-left is 0 and the top border colour is black, the copy equals a style that never
    // set them.
    EXPECT_TRUE(copy == plain);
    // Assignment carries the box fields across, just as the copy constructor does.
    plain = boxed;
    EXPECT_EQ(plain.GetBorderColour(kSideTop), StyleColour(0, 0, 255));
    // The base-class BoxStyle::Reset clears only boxed's own box fields; plain, assigned from
    // boxed above, keeps its margin of 3.
    boxed.BoxStyle::Reset();
    EXPECT_DOUBLE_EQ(boxed.GetMargin(kSideLeft), 0);
    EXPECT_DOUBLE_EQ(plain.GetMargin(kSideLeft), 3);
}

} // namespace
