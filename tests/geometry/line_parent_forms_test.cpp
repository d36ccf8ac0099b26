// The forms of texts and arcs whose parents are lines or angles.
#include "geometry/geom_arc.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_line.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const char* const two_lines_xml = R"(<point id="1" x="0" y="0"/><point id="2" x="3" y="4"/><point id="3" x="6" y="0"/>
    <line id="4" constraint="pt2pt"><parent ref="1"/><parent ref="2"/></line>
    <line id="5" x1="0" y1="-1" x2="6" y2="-1"/>)";

TEST(LineParentForms, TextsMeasureLines)
{
    struct Form {
        const char* text; // the text has id 9
        const char* shown;
    };
    // The sum is 5 + 6 = 11, the ratio 6/5 = 1.20 (second over first) and the product 30. The
    // equation gives 5 + 0 + 3 = 8. A point as a parent adds nothing, so the sum shows 0.0.
    const Form cases[] = {
        {R"(<text id="9" type="lengthsum" label="%.1f"><parent ref="4"/><parent ref="5"/></text>)", "11.0"},
        {R"(<text id="9" type="lengthratio" label="%.2f"><parent ref="4"/><parent ref="5"/></text>)", "1.20"},
        {R"(<text id="9" type="lengthproduct" label="%.0f"><parent ref="4"/><parent ref="5"/></text>)", "30"},
        {R"(<text id="9" type="slope" label="%.3f"><parent ref="4"/></text>)", "1.333"},
        {R"x(<text id="9" type="equation" labeldata="length(4)+rise(5)+run(4)" label="%.0f"/>)x", "8"},
        {R"(<text id="9" type="lengthsum" label="%.1f"><parent ref="4"/><parent ref="1"/></text>)", "0.0"},
    };
    for (const Form& c : cases) {
        // A fresh figure for each case lets every case reuse id 9.
        geom_figure f;
        ASSERT_TRUE(f.load_text(std::string("<geomfigure>") + two_lines_xml + c.text + "</geomfigure>"));
        EXPECT_EQ(dynamic_cast<geom_text*>(f.find_object(9))->get_text(), c.shown) << c.text;
    }
}

TEST(LineParentForms, TextsFollowMovedLines)
{
    geom_figure f;
    ASSERT_TRUE(f.load_text(std::string("<geomfigure>") + two_lines_xml +
                            R"(<text id="9" type="lengthsum" label="%.1f"><parent ref="4"/></text></geomfigure>)"));
    dynamic_cast<geom_point*>(f.find_object(2))->set_position(0, 2);
    f.update_all();
    EXPECT_EQ(dynamic_cast<geom_text*>(f.find_object(9))->get_text(), "2.0");
}

TEST(LineParentForms, CircleTouchingALine)
{
    geom_figure f;
    ASSERT_TRUE(f.load_text(std::string("<geomfigure>") + two_lines_xml +
                            R"(<point id="6" x="9" y="3"/>
                               <arc id="9" constraint="centreradius"><parent ref="6"/><parent ref="5"/></arc></geomfigure>)"));
    auto* circle = dynamic_cast<geom_arc*>(f.find_object(9));
    EXPECT_EQ(circle->get_centre(), geom_pt(9, 3));
    EXPECT_DOUBLE_EQ(circle->get_radius(), 4); // to the infinite line, beyond the segment's end
    dynamic_cast<geom_line*>(f.find_object(5))->set_p1({0, 1}, true);
    f.update_all();
    EXPECT_NEAR(circle->get_radius(), std::fabs(geom_point_line_distance({9, 3}, {0, 1}, {6, -1})), 1e-12);
    circle->set_radius(10); // pushing back recomputes from the parents; no parent moves
    EXPECT_NEAR(circle->get_radius(), geom_point_line_distance({9, 3}, {0, 1}, {6, -1}), 1e-12);
    // The line's far end stays at (6,-1), showing that set_radius moved no parent.
    EXPECT_EQ(dynamic_cast<geom_line*>(f.find_object(5))->get_p2(), geom_pt(6, -1));
}

} // namespace
