// Automatic label placement: the crossing counts behind the score, the octant flags,
// the score itself and the choice of a gap round a point.
#include "test_kinds.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_label.h"
#include "geometry/geom_label_placement.h"
#include "geometry/geom_point.h"
#include "geometry/geom_region.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"
#include "figure_test_helpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using geomtest::pi;

const geom_polygon unit_square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

struct CrossingCase {
    const char* what;
    geom_pt p1, p2;
    int kind;
    int expected;
};

TEST(LabelCrossings, SegmentsLinesAndRaysAgainstASquare)
{
    const CrossingCase cases[] = {
        {"segment straight through", {-1, 0.5}, {2, 0.5}, geom_cross_segment, 2},
        {"segment from inside", {0.5, 0.5}, {2, 0.5}, geom_cross_segment, 101},
        {"segment wholly inside", {0.4, 0.5}, {0.6, 0.5}, geom_cross_segment, 200},
        {"segment short of the square", {-2, 0.5}, {-1, 0.5}, geom_cross_segment, 0},
        {"line through two inner points", {0.2, 0.5}, {0.4, 0.5}, geom_cross_line, 202},
        {"line outside, crossing where extended", {-2, 0.5}, {-1, 0.5}, geom_cross_line, 2},
        {"ray from inside leaves once", {0.5, 0.5}, {0.6, 0.5}, geom_cross_ray, 201},
        {"ray pointing away", {-1, 0.5}, {-2, 0.5}, geom_cross_ray, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geom_polygon_crossings(c.p1, c.p2, unit_square, c.kind), c.expected) << c.what;
    EXPECT_EQ(geom_polygon_crossings({0, 0}, {1, 1}, {}, geom_cross_segment), 0);
}

TEST(LabelCrossings, PolygonsArcsEllipses)
{
    // The shifted square's corner (1, 1) lies inside the first; two edges each end
    // there and cross one edge.
    const geom_polygon shifted{{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}};
    EXPECT_EQ(geom_polygon_polygon_crossings(unit_square, shifted), 202);
    EXPECT_EQ(geom_polygon_polygon_crossings(unit_square, {{5, 5}, {6, 5}, {6, 6}}), 0);

    // A box across the right of the unit circle: cut at the top and at the bottom.
    const geom_polygon box{{0.5, -0.25}, {1.5, -0.25}, {1.5, 0.25}, {0.5, 0.25}};
    EXPECT_EQ(geom_arc_polygon_crossings({0, 0}, 1, box, 0, 0), 2);       // whole circle
    EXPECT_EQ(geom_arc_polygon_crossings({0, 0}, 1, box, 0, pi / 2), 1);  // upper quarter
    EXPECT_EQ(geom_arc_polygon_crossings({0, 0}, 1, box, pi / 2, pi), 0); // far side

    // An ellipse 4 wide and 1 high, turned a quarter: it stands upright, half a unit
    // either side of the y axis.
    EXPECT_EQ(geom_ellipse_segment_crossings({0, 0}, 1, 4, 0, {1, 0}, {3, 0}), 1);
    EXPECT_EQ(geom_ellipse_segment_crossings({0, 0}, 1, 4, pi / 2, {1, 0}, {3, 0}), 0);
    EXPECT_EQ(geom_ellipse_segment_crossings({0, 0}, 1, 4, pi / 2, {0, 1}, {0, 3}), 1);
    EXPECT_EQ(geom_ellipse_polygon_crossings({0, 0}, 1, 4, 0, {{1, -1}, {1.5, -1}, {1.5, 1}, {1, 1}}), 4);

    geom_pt o1, o2;
    const geom_polygon strip{{-2, -0.5}, {2, -0.5}, {2, 0.5}, {-2, 0.5}};
    ASSERT_EQ(geom_circle_polygon_intersections({0, 0}, 1, strip, o1, o2), 2);
    EXPECT_NEAR(o1.m_y, -0.5, 1e-12); // the bottom edge, met first, has both
    EXPECT_NEAR(o2.m_y, -0.5, 1e-12);
    EXPECT_EQ(geom_circle_polygon_intersections({10, 10}, 1, strip, o1, o2), 0);
}

TEST(LabelOctants, LastMatchingRowWins)
{
    const struct {
        double theta;
        int flags;
    } cases[] = {{0, 10},          {pi / 8, 10},    {0.5, 34},        {pi / 2, 36},
                 {3 * pi / 4, 48}, {pi, 24},        {5 * pi / 4, 17}, {3 * pi / 2, 5},
                 {7 * pi / 4, 3},  {1.95 * pi, 10}, {-pi / 2, 5},     {2 * pi + 0.5, 34}};
    for (const auto& c : cases)
        EXPECT_EQ(geom_label_octant_flags(c.theta), c.flags) << c.theta;
}

// A figure on a 200 x 200 view of -5 ... 5 without grid or axes: 20 px per unit, so
// a point's label ring of 5 px has a radius of 0.25.
struct PlacementFigure : testing::Test {
    coordSys cs;
    geom_figure figure{&cs};
    void SetUp() override
    {
        cs.setDrawSize(200, 200);
        cs.gridStyle = 0;
        cs.setAxesStyle(0);
        cs.layout();
        ASSERT_TRUE(figure.load_text(R"(<geomfigure><point id="1" x="0" y="0" label="A"/></geomfigure>)"));
    }
    geom_obj* add(std::unique_ptr<geom_obj> o)
    {
        geom_obj* raw = o.get();
        figure.add_object(std::move(o));
        return raw;
    }
    // The world box of the text at a world anchor, as the placement measures it.
    void world_box(const wxString& text, const geom_pt& at, int flags, double& x, double& y, double& w, double& h)
    {
        const wxRect box = geom_label_box(text, cs.worldToPixelX(at.m_x), cs.worldToPixelY(at.m_y),
                                          figure.get_objects()[0]->style.labelfont, flags);
        x = cs.pixelToWorldX(box.GetLeft());
        y = cs.pixelToWorldY(box.GetTop());
        w = cs.pixelLengthToWorldX(box.GetWidth());
        h = -cs.pixelLengthToWorldY(box.GetHeight());
    }
    int place(const geom_pt& anchor, double& x, double& y, const wxString& text = "A")
    {
        return geom_place_label(anchor, 0.25, figure.get_objects(), x, y, text);
    }
};

TEST_F(PlacementFigure, NothingRoundThePointGoesBelowRight)
{
    double x, y;
    EXPECT_EQ(place({0, 0}, x, y), 3);
    EXPECT_NEAR(x, 0.25 * std::cos(7 * pi / 4), 1e-12);
    EXPECT_NEAR(y, 0.25 * std::sin(7 * pi / 4), 1e-12);
    // No ring, no objects: the same place.
    EXPECT_EQ(geom_place_label({1, 1}, 0, figure.get_objects(), x, y, "A"), 3);
    EXPECT_EQ(geom_place_label({1, 1}, 0.25, {}, x, y, "A"), 3);
    EXPECT_NEAR(x, 1 + 0.25 * std::cos(7 * pi / 4), 1e-12);
}

TEST_F(PlacementFigure, PlacementsStopWhenTheirWorkBudgetIsSpent)
{
    // A line through the point: placed across it while the budget lasts, below right
    // (as with nothing round it) once it is spent; a spent budget stays spent.
    add(make_line(geom_pt(-3, -3), geom_pt(3, 3), 1));
    double free_x, free_y;
    const int free_flags = place({0, 0}, free_x, free_y);
    struct Case {
        long long work;
        bool placed;
    };
    const Case cases[] = {{geom_label_budget::full, true}, {100, true}, {3, false}, {0, false}};
    for (const Case& c : cases) {
        geom_label_budget budget;
        budget.work_left = c.work;
        double x, y;
        const int flags = geom_place_label({0, 0}, 0.25, figure.get_objects(), x, y, "A", &budget);
        if (c.placed) {
            EXPECT_EQ(flags, free_flags) << c.work;
            EXPECT_NEAR(x, free_x, 1e-12) << c.work;
            EXPECT_NEAR(y, free_y, 1e-12) << c.work;
            EXPECT_LT(budget.work_left, c.work) << c.work;
        } else {
            EXPECT_EQ(flags, 3) << c.work;
            EXPECT_NEAR(x, 0.25 * std::cos(7 * pi / 4), 1e-12) << c.work;
            EXPECT_EQ(budget.work_left, 0) << c.work;
        }
    }
}

TEST_F(PlacementFigure, PointOnOneLineGoesAcrossIt)
{
    // A line through the point at θ leaves the ring at θ and θ + π: two gaps of π, so
    // the candidates are θ ± π/2 and, crossing nothing, the smaller direction wins.
    for (double theta : {0.0, pi / 6, 2.0, 4.0}) {
        auto* line = add(make_line(geom_pt(-3 * std::cos(theta), -3 * std::sin(theta)),
                                   geom_pt(3 * std::cos(theta), 3 * std::sin(theta)), 1));
        double x, y;
        const int flags = place({0, 0}, x, y);
        const double a = geom_normalise_angle(theta + pi / 2), b = geom_normalise_angle(theta + 3 * pi / 2);
        const double expected = std::min(a, b);
        EXPECT_NEAR(std::atan2(y, x), std::remainder(expected, 2 * pi), 1e-9) << theta;
        EXPECT_NEAR(std::hypot(x, y), 0.25, 1e-12);
        EXPECT_EQ(flags, geom_label_octant_flags(expected)) << theta;
        line->style.visible = false; // hidden objects leave no direction
    }
    double x, y;
    EXPECT_EQ(place({0, 0}, x, y), 3);
}

TEST_F(PlacementFigure, LeaderFlagOnlyWhenALineCrossesTheBox)
{
    add(make_line(geom_pt(-3, 0), geom_pt(3, 0), 1));
    // Candidates straight above (36) and below (5). Tiny segments wholly inside both
    // boxes score 200 each: ends inside, no crossing, no leader.
    std::vector<geom_obj*> inner;
    for (int flags : {36, 5}) {
        const geom_pt at(0, flags == 36 ? 0.25 : -0.25);
        double x, y, w, h;
        world_box("A", at, flags, x, y, w, h);
        const geom_pt c(x + w / 2, y + h / 2);
        inner.push_back(add(make_line(geom_pt(c.m_x - 0.02, c.m_y), geom_pt(c.m_x + 0.02, c.m_y))));
        EXPECT_EQ(geom_label_overlap_score(x, y, w, h, figure.get_objects()), 200);
    }
    double x, y;
    EXPECT_EQ(place({0, 0}, x, y), 36);
    EXPECT_NEAR(y, 0.25, 1e-12);

    // Long segments through both boxes: every place crosses a line.
    for (geom_obj* o : inner)
        o->style.visible = false;
    add(make_line(geom_pt(-0.5, 0.5), geom_pt(0.5, 0.5)));
    add(make_line(geom_pt(-0.5, -0.5), geom_pt(0.5, -0.5)));
    const int flags = place({0, 0}, x, y);
    EXPECT_EQ(flags & geom_align_leader, geom_align_leader);
    EXPECT_EQ(flags & ~geom_align_leader, 36);
}

TEST_F(PlacementFigure, CrowdedSideLosesToTheFreeOne)
{
    // A line through the point, and a second one crossing just above it: the label
    // goes below, although above is the smaller direction.
    add(make_line(geom_pt(-3, 0), geom_pt(3, 0), 1));
    add(make_line(geom_pt(-3, 0.4), geom_pt(3, 0.4), 1));
    double x, y;
    EXPECT_EQ(place({0, 0}, x, y), 5);
    EXPECT_NEAR(y, -0.25, 1e-12);
}

TEST_F(PlacementFigure, RegionEdgesAndArcsThroughThePoint)
{
    // A point on the edge of a square region and on a circle: both leave directions.
    ASSERT_TRUE(figure.load_text(R"(<geomfigure>
        <point id="1" x="0" y="0"/><point id="2" x="2" y="0"/><point id="3" x="2" y="-2"/><point id="4" x="0" y="-2"/>
        <region id="5" type="closed"><parent ref="1"/><parent ref="2"/><parent ref="3"/><parent ref="4"/></region>
        <arc id="6" x="0" y="0" r="3"/>
      </geomfigure>)"));
    double x, y;
    // The corner (0, 0) of the region: its two edges leave at 0 and 3π/2; the circle
    // about (0, 0) does not pass through its own centre and adds nothing.
    const int flags = place({0, 0}, x, y);
    // The big gap from 0 round to 3π/2 has its middle at 3π/4: above left.
    EXPECT_EQ(flags, 48);
    EXPECT_NEAR(std::atan2(y, x), 3 * pi / 4, 1e-9);
    // A point on the circle: the circle leaves the ring twice.
    EXPECT_EQ(place({3, 0}, x, y), 10);
    EXPECT_NEAR(x, 3.25, 1e-9);
}

TEST_F(PlacementFigure, OverlapScoreCountsShownObjects)
{
    EXPECT_EQ(geom_label_overlap_score(0, 0, 1, 1, {}), 0);
    auto* line = add(make_line(geom_pt(-1, 0.5), geom_pt(2, 0.5)));
    EXPECT_EQ(geom_label_overlap_score(0, 1, 1, -1, figure.get_objects()), 2); // signed extents
    line->style.visible = false;
    EXPECT_EQ(geom_label_overlap_score(0, 1, 1, -1, figure.get_objects()), 0);
    // An angle counts its 16 px arc (0.8 units here).
    add(std::make_unique<fake_angle>(geom_pt(0, 0), 0, pi / 2));
    EXPECT_EQ(geom_label_overlap_score(0.5, 0.5, 1, 1, figure.get_objects()), 2);
    EXPECT_EQ(geom_label_overlap_score(-1.5, 0.5, 1, 1, figure.get_objects()), 0);
}

TEST_F(PlacementFigure, TextsInTheWayCostMost)
{
    ASSERT_TRUE(figure.load_text(R"(<geomfigure>
        <point id="1" x="0" y="0" label="A"/>
        <text id="2" x="0.2" y="-0.2" label="Some words"/>
      </geomfigure>)"));
    figure.update_all();
    double xmin, ymin, xmax, ymax;
    figure.find_object(2)->get_extents(xmin, ymin, xmax, ymax);
    ASSERT_LT(xmin, xmax);
    EXPECT_GE(geom_label_overlap_score(xmin + 0.1, ymax + 0.1, 0.3, -0.3, figure.get_objects()), 100000);
    EXPECT_EQ(geom_label_overlap_score(xmax + 1, ymax, 0.3, -0.3, figure.get_objects()), 0);
}

TEST(LinePlacement, MidpointAtAThirdOfAUnit)
{
    coordSys cs;
    cs.setDrawSize(200, 200);
    cs.layout();
    geom_figure figure(&cs);
    ASSERT_TRUE(figure.load_text(R"(<geomfigure><point x="5" y="5"/></geomfigure>)"));
    auto line = make_line(geom_pt(0, 0), geom_pt(2, 0));
    geom_line* raw = line.get();
    figure.add_object(std::move(line));
    double x = 7, y = 7;
    EXPECT_EQ(geom_place_line_label(nullptr, figure.get_objects(), x, y, "L"), 3);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(geom_place_line_label(raw, figure.get_objects(), x, y, "L"), 36);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 0.3, 1e-12);
}

} // namespace
