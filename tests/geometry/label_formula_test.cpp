// Label formulas: reference rewriting, letters and evaluation against a figure.
#include "geometry/geom_figure.h"
#include "geometry/geom_labelformula.h"
#include "geometry/geom_parents.h"

#include <gtest/gtest.h>

namespace {

// Points at (0, 0), (3, 4) and (-1, 0), a circle of radius 2.5 about (1, 2), and an arc of radius
// 1 from 30 to 120 degrees.
const char* const figure_xml = R"(<geomfigure>
  <point id="1" x="0" y="0"/><point id="2" x="3" y="4"/><point id="3" x="-1" y="0"/>
  <arc id="5" x="1" y="2" r="2.5"/>
  <arc id="6" x="0" y="0" r="1" start="d30" end="d120"/>
</geomfigure>)";

TEST(LabelFormula, RewritesAndEvaluates)
{
    geom_figure figure;
    ASSERT_TRUE(figure.load_text(figure_xml)) << figure.last_error();
    struct Case {
        const char* text;
        const char* rewritten;
        double value;
    } cases[] = {
        {"2*radius(5)", "2*a", 5},         {"position_x( 2 )+position_y(2)", "a+b", 7},
        {"position_x2(5)", "a", 0}, // names object 5, which has no second point
        {"radius(5)+radius(5)", "a+b", 5}, {"diameter(5) - radius(9)", "a - b", 5}, // a missing object counts 0
        {"angle(6)", "a", geom_pi / 2},    {"angle_start(6)*angle_end(6)", "a*b", (geom_pi / 6) * (2 * geom_pi / 3)},
        {"position_x (3)", "a", -1},
    };
    // Each reference is replaced by the next letter in order of appearance, repeats included, so
    // radius(5)+radius(5) becomes a+b; spaces before and inside the brackets are accepted. Values:
    // 2 * 2.5 = 5, 3 + 4 = 7, and angle(6) spans 120 - 30 = 90 degrees, which is pi/2.
    for (const auto& c : cases) {
        geom_labelformula f(&figure, c.text);
        ASSERT_TRUE(f.is_compiled()) << c.text;
        EXPECT_EQ(f.rewritten(), c.rewritten) << c.text;
        EXPECT_NEAR(f.evaluate(), c.value, 1e-12) << c.text;
    }
}

TEST(LabelFormula, LettersSkipEAndStopAtY)
{
    std::string text;
    // 24 references take the letters a to y without e, 24 letters in all; one more reference fails
    // compilation and evaluates to 0.
    for (int i = 0; i < 24; ++i)
        text += (i ? "+" : "") + std::string("radius(5)");
    geom_figure figure;
    ASSERT_TRUE(figure.load_text(figure_xml));
    geom_labelformula f(&figure, text);
    ASSERT_TRUE(f.is_compiled());
    EXPECT_EQ(f.references()[3].letter, 'd');
    EXPECT_EQ(f.references()[4].letter, 'f');
    EXPECT_EQ(f.references().back().letter, 'y');
    EXPECT_NEAR(f.evaluate(), 24 * 2.5, 1e-9);
    geom_labelformula g(&figure, text + "+radius(5)");
    EXPECT_FALSE(g.is_compiled());
    EXPECT_EQ(g.evaluate(), 0);
}

TEST(LabelFormula, CaseSensitiveNamesAndRejectedText)
{
    // Names are case-sensitive, so Slope is not recognised as a reference.
    geom_labelformula f(nullptr, "Slope(3)");
    EXPECT_TRUE(f.references().empty());
    geom_labelformula g(nullptr, "2*+*");
    EXPECT_FALSE(g.is_compiled());
    // length is a known name, so the text compiles even without a figure.
    geom_labelformula h(nullptr, "length(3)");
    ASSERT_TRUE(h.is_compiled());
    EXPECT_EQ(h.evaluate(), 0); // no figure
}

TEST(ParentPredicates, CountsAndTypes)
{
    geom_figure figure;
    ASSERT_TRUE(figure.load_text(figure_xml));
    const auto& o = figure.get_objects();
    // Going by these cases, only the first count parents need the type: an arc in third place
    // passes with count 2, while a single parent fails it.
    EXPECT_TRUE(parents_all_of_type({}, geom_type_point, 0));
    EXPECT_FALSE(parents_all_of_type({o[0]}, geom_type_point, 2));
    EXPECT_TRUE(parents_all_of_type({o[0], o[1], o[3]}, geom_type_point, 2));
    // A point followed by an arc passes, with any extra parents after them; an arc first fails.
    EXPECT_TRUE(parents_point_arc({o[0], o[3], o[0]}));
    EXPECT_FALSE(parents_point_arc({o[3], o[0]}));
    // An arc with one point is too few; the arc needs two points after it.
    EXPECT_FALSE(parents_arc_point_point({o[3], o[0]}));
    EXPECT_TRUE(parents_arc_point_point({o[3], o[0], o[1]}));
}

} // namespace
