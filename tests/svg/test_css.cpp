// The CSS cascade: selectors, specificity, inline style and stylesheet parsing.
#include "svg/css_stylesheet.h"
#include "svg/style_property.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A minimal styled tree.
class FakeNode : public CSS::Node {
public:
    // Parents are held by raw pointer, so a parent must outlive its children; GetChildren is
    // always empty, so only ancestors take part in matching.
    FakeNode(std::string tag, const FakeNode* parent = nullptr, std::map<std::string, std::string> attributes = {})
        : tag_(std::move(tag)), parent_(parent), attributes_(std::move(attributes))
    {
    }
    std::vector<const CSS::Node*> GetChildren() const override { return {}; }
    const CSS::Node* GetParent() const override { return parent_; }
    std::string GetTagName() const override { return tag_; }
    std::string GetAttribute(const std::string& name) const override
    {
        const auto it = attributes_.find(name);
        // A missing attribute and an empty one both read as the same empty string.
        return it == attributes_.end() ? std::string() : it->second;
    }

private:
    std::string tag_;
    const FakeNode* parent_;
    std::map<std::string, std::string> attributes_;
};

class SvgCss : public ::testing::Test {
protected:
    static std::string fill_of(const CSS::Stylesheet& sheet, const CSS::Node& node)
    {
        // The flag true brings in the node's inline style attribute, as the false case in the
        // first test shows.
        const ComputedStyle style = sheet.ComputeStyle(&node, true);
        const auto it = style.find(kPropFill);
        return it == style.end() ? "<unset>" : it->second;
    }
};

TEST_F(SvgCss, InlineStyleParsing)
{
    CSS::Stylesheet sheet;
    struct Case {
        const char* style;
        const char* fill;
    } cases[] = {
        {" fill : red ; ; stroke:blue", "red"},
        {"fill:red;fill:blue", "red"},
        {"fill:", "<unset>"},
        {"a::b;fill:green", "green"},
        {"fill::green", "green"}, // empty parts dropped: "fill" and "green"
        {":red", "<unset>"},
        {"fill:red:blue", "<unset>"},
    };
    // No rules are parsed, so only the inline style decides: the first declaration of a name wins,
    // empty parts are dropped, and a declaration left with other than a name and a value is
    // ignored.
    for (const auto& c : cases) {
        FakeNode node("rect", nullptr, {{"style", c.style}});
        EXPECT_EQ(fill_of(sheet, node), c.fill) << c.style;
    }
    FakeNode styled("rect", nullptr, {{"style", " fill : red ; ; stroke:blue"}});
    EXPECT_EQ(sheet.ComputeStyle(&styled, true).at(kPropStroke), "blue");
    // With the flag false and no rules, nothing is computed, and a null node also gives an empty
    // style.
    EXPECT_TRUE(sheet.ComputeStyle(&styled, false).empty());
    EXPECT_TRUE(sheet.ComputeStyle(nullptr, true).empty());
}

TEST_F(SvgCss, RuleDeclarationsKeepEmptyParts)
{
    CSS::Style rule("rect", "a::b; :red; fill:; stroke : blue; stroke: red");
    const auto& d = rule.GetDeclarations();
    // "a::b" has three parts and is skipped; ":red" is carried under id 0.
    EXPECT_EQ(d.size(), 2u);
    ASSERT_EQ(d.count(0), 1u);
    EXPECT_EQ(d.at(0), "red");
    // "fill:" yields no fill entry, and the first stroke declaration, blue, beats the later red.
    EXPECT_EQ(d.count(kPropFill), 0u);
    EXPECT_EQ(d.at(kPropStroke), "blue");
}

TEST_F(SvgCss, SpecificityDecides)
{
    FakeNode rect("rect", nullptr, {{"id", "a"}, {"class", "c"}, {"style", "stroke:red"}});
    {
        CSS::Stylesheet sheet;
        sheet.Parse("rect {fill:red} #a {fill:blue} .c {fill:green}");
        // The id selector beats both the class selector and the tag selector.
        EXPECT_EQ(fill_of(sheet, rect), "blue");
    }
    {
        CSS::Stylesheet sheet;
        sheet.Parse("rect {fill:red} rect {fill:blue}");
        EXPECT_EQ(fill_of(sheet, rect), "blue") << "the later rule wins a tie";
    }
    {
        CSS::Stylesheet sheet;
        sheet.Parse("rect {stroke:blue}");
        // The inline stroke:red wins over the rule even though the rule matches.
        EXPECT_EQ(sheet.ComputeStyle(&rect, true).at(kPropStroke), "red") << "inline beats a rule";
    }
}

TEST_F(SvgCss, SelectorMatchTable)
{
    FakeNode root("svg");
    FakeNode g("g", &root, {{"class", "outer"}});
    FakeNode inner("g", &g);
    FakeNode rect("rect", &inner, {{"id", "b"}, {"class", "abc"}, {"x", "10"}, {"y", ""}});
    FakeNode lone("rect", &root);
    struct Case {
        const char* selector;
        const FakeNode* node;
        int expected;
    } cases[] = {
        {"*", &rect, 0},       {"rect", &rect, 1},          {".b", &rect, 11},     {".a", &rect, 11},
        {"#b", &rect, 101},    {"#bb", &rect, -1},          {"[x=1]", &rect, 11},  {"[x]", &rect, 11},
        {"[y]", &rect, -1},    {"rect#b.abc", &rect, 111},  {"circle", &rect, -1}, {"g rect", &rect, 2},
        {"g rect", &lone, -1}, {"g.outer rect", &rect, 12}, {"svg g", &g, 2},      {"* rect", &rect, 1},
        {"rect", &root, -1},
    };
    for (const auto& c : cases) {
        CSS::Style rule(c.selector, "fill:red");
        // A score of -1 means no match, and a descendant selector adds the scores of its parts, so
        // "g rect" gives 2 and "g.outer rect" 12. The class qualifiers .a and .b both match class
        // "abc", [x=1] matches x="10", and [y] fails on y="" since FakeNode returns the same empty
        // string as for a missing attribute.
        EXPECT_EQ(rule.Match(c.node), c.expected) << c.selector;
    }
}

TEST_F(SvgCss, QualifiersAreSplitAtEveryDelimiter)
{
    // "rect[x=1.5]" is cut at the ".": a presence test of x and a class qualifier "5]".
    CSS::SimpleSelector selector("rect[x=1.5]");
    EXPECT_EQ(selector.GetTag(), "rect");
    EXPECT_EQ(selector.QualifierCount(), 2u);
    FakeNode plain("rect", nullptr, {{"x", "anything"}});
    FakeNode classy("rect", nullptr, {{"x", "1"}, {"class", "x5]"}});
    EXPECT_EQ(selector.Match(&plain), -1);
    // plain has no class, so the "5]" qualifier fails; classy has x and a class containing "5]",
    // and scores 21.
    EXPECT_EQ(selector.Match(&classy), 21);
    EXPECT_EQ(CSS::SimpleSelector("").GetTag(), "*");
    // With a null node, only the universal selector matches, scoring 0.
    EXPECT_EQ(CSS::SimpleSelector("*").Match(nullptr), 0);
    EXPECT_EQ(CSS::SimpleSelector("rect").Match(nullptr), -1);
}

TEST_F(SvgCss, StylesheetParsing)
{
    {
        CSS::Stylesheet sheet;
        EXPECT_TRUE(sheet.Parse("a {} b {fill:red}"));
        ASSERT_EQ(sheet.GetRules().size(), 1u);
        // Two blocks yield a single rule whose declarations are empty, and Parse still reports
        // success.
        EXPECT_TRUE(sheet.GetRules()[0].GetDeclarations().empty());
    }
    {
        CSS::Stylesheet sheet;
        sheet.Parse(" rect { fill : red } g rect {stroke:blue} dangling");
        // The trailing word without a block adds no rule, and the spaces around the name and the
        // value are trimmed.
        ASSERT_EQ(sheet.GetRules().size(), 2u);
        EXPECT_EQ(sheet.GetRules()[0].GetDeclarations().at(kPropFill), "red");
    }
}

TEST_F(SvgCss, UnreadableSelectorsApplyNowhere)
{
    FakeNode root("svg");
    FakeNode g("g", &root);
    FakeNode rect("rect", &g);
    CSS::Stylesheet sheet;
    sheet.Parse("svg g rect {fill:red}  {fill:blue}");
    // Neither the three-part selector nor the block with no selector gives the rect a fill.
    EXPECT_EQ(fill_of(sheet, rect), "<unset>");
}

TEST_F(SvgCss, CopiedRulesMatchLikeTheOriginal)
{
    CSS::Stylesheet sheet;
    sheet.Parse("g rect#a {fill:red}");
    const CSS::Stylesheet copy = sheet;
    FakeNode g("g");
    FakeNode rect("rect", &g, {{"id", "a"}});
    EXPECT_EQ(fill_of(copy, rect), "red");
    // The copy still scores 102: rect#a gives 101 and the ancestor g adds 1.
    EXPECT_EQ(copy.GetRules()[0].Match(&rect), 102);
}

} // namespace
