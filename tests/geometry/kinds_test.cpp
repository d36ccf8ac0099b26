// Arcs, ellipses, regions and texts: constructions, extents, moves and values.
#include "geometry/geom_arc.h"
#include "geometry/geom_ellipse.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_point.h"
#include "geometry/geom_region.h"
#include "geometry/geom_text.h"
#include "figure_test_helpers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using geomtest::pi;
using geomtest::read;

// Looks up the id and casts to the wanted kind; the result is null if the id is absent or names
// another kind.
template <typename T>
T* object(geom_figure& f, int id)
{
    return dynamic_cast<T*>(f.find_object(id));
}

// Returns xmin, ymin, xmax, ymax, starting from zeros so a bound the object leaves unset reads as
// 0.
std::vector<double> extents(geom_obj* o)
{
    double a = 0, b = 0, c = 0, d = 0;
    o->get_extents(a, b, c, d);
    return {a, b, c, d};
}

void expect_near(const std::vector<double>& got, const std::vector<double>& want)
{
    // The ASSERT stops only this helper on a size mismatch, so the element loop never reads past
    // the shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << "index " << i;
}

TEST(Arcs, SubtypeFollowsTheLastAttribute)
{
    // Arc 1 ends with r and arc 3 with type=circle, so both are circles; arc 2 ends with start and
    // is an arc; arc 4's unknown type square falls back to circle.
    auto f = read(R"(<arc id="1" x="1" y="2" r="3"/><arc id="2" r="1" start="0"/>
                     <arc id="3" r="1" start="0" end="1" type="circle"/><arc id="4" type="square"/>)");
    EXPECT_EQ(object<geom_arc>(*f, 1)->get_subtype(), geom_arc::circle);
    EXPECT_EQ(object<geom_arc>(*f, 2)->get_subtype(), geom_arc::arc);
    EXPECT_EQ(object<geom_arc>(*f, 3)->get_subtype(), geom_arc::circle);
    EXPECT_EQ(object<geom_arc>(*f, 4)->get_subtype(), geom_arc::circle);
}

TEST(Arcs, Constructions)
{
    auto f = read(R"(
        <point id="1" x="0" y="0"/><point id="2" x="3" y="4"/><point id="3" x="-5" y="0"/>
        <arc id="10" constraint="centreradius"><parent ref="1"/><parent ref="2"/></arc>
        <arc id="11" constraint="diameter"><parent ref="1"/><parent ref="2"/></arc>
        <arc id="12" constraint="3pts"><parent ref="2"/><parent ref="3"/><parent ref="1"/></arc>
        <arc id="13" constraint="centre2pts"><parent ref="1"/><parent ref="2"/><parent ref="3"/></arc>
        <arc id="14" constraint="centre"><parent ref="2"/></arc>
        <point id="4" x="1" y="1"/><point id="5" x="2" y="2"/>
        <arc id="15" constraint="3pts" x="7" r="2"><parent ref="1"/><parent ref="4"/><parent ref="5"/></arc>
        <arc id="16" constraint="centreradius" r="2"><parent ref="1"/></arc>)");
    auto* a = object<geom_arc>(*f, 10);
    // Centre (0, 0) through (3, 4) gives radius hypot(3, 4) = 5.
    EXPECT_EQ(a->get_radius(), 5);
    a = object<geom_arc>(*f, 11);
    // The diameter from (0, 0) to (3, 4) has midpoint (1.5, 2) and half of its length 5, which is
    // 2.5.
    EXPECT_EQ(a->get_centre(), geom_pt(1.5, 2));
    EXPECT_EQ(a->get_radius(), 2.5);
    a = object<geom_arc>(*f, 12); // circumcircle of (3,4), (-5,0), (0,0)
    // Each of the three points lies hypot(2.5, 5) from (-2.5, 5); for (3, 4) the offset is (5.5,
    // -1), giving the same squared distance of 31.25.
    EXPECT_NEAR(a->get_centre().m_x, -2.5, 1e-12);
    EXPECT_NEAR(a->get_centre().m_y, 5, 1e-12);
    EXPECT_NEAR(a->get_radius(), std::hypot(2.5, 5), 1e-12);
    a = object<geom_arc>(*f, 13);
    EXPECT_EQ(a->get_subtype(), geom_arc::circle); // centre2pts leaves the subtype
    // About centre (0, 0), the start points to (3, 4) and the end to (-5, 0), at angle pi.
    EXPECT_NEAR(a->get_start_angle(), std::atan2(4, 3), 1e-12);
    EXPECT_NEAR(a->get_end_angle(), pi, 1e-12);
    a = object<geom_arc>(*f, 14);
    EXPECT_EQ(a->get_centre(), geom_pt(3, 4));
    EXPECT_EQ(a->get_radius(), 1); // never set: 1
    a = object<geom_arc>(*f, 15);  // collinear: not solved, keeps what it had
    // (0, 0), (1, 1) and (2, 2) lie on one line, so no circle passes through them and update
    // reports no change.
    EXPECT_EQ(a->get_centre(), geom_pt(7, 0));
    EXPECT_EQ(a->get_radius(), 2);
    EXPECT_FALSE(a->update());
    a = object<geom_arc>(*f, 16); // one parent matches no pattern
    EXPECT_FALSE(a->update());
    EXPECT_EQ(a->get_radius(), 2);
}

TEST(Arcs, ParentsFollowMoves)
{
    auto f = read(R"(<point id="1" x="0" y="0"/><point id="2" x="3" y="4"/>
        <arc id="3" constraint="diameter"><parent ref="1"/><parent ref="2"/></arc>
        <point id="4" x="1" y="1"/>
        <arc id="5" constraint="centre"><parent ref="4"/></arc>)");
    auto* d = object<geom_arc>(*f, 3);
    // The centre (1.5, 2) stays and both ends move out along their directions, (0.6, 0.8) and its
    // opposite, to distance 5: point 2 goes to (4.5, 6) and point 1 to (-1.5, -2).
    d->set_radius(5);
    EXPECT_NEAR(object<geom_point>(*f, 2)->get_x(), 1.5 + 3, 1e-12);
    EXPECT_NEAR(object<geom_point>(*f, 1)->get_y(), 2 - 4, 1e-12);
    // Moving a centre-constrained arc moves its parent point along with it.
    object<geom_arc>(*f, 5)->set_centre(geom_pt(-2, 7));
    EXPECT_EQ(object<geom_point>(*f, 4)->get_position(), geom_pt(-2, 7));
}

TEST(Arcs, ExtentsDragRotate)
{
    geom_arc quarter(geom_pt(0, 0), 1, 0, pi / 2);
    // The quarter from 0 to pi/2 reaches only the first quadrant, so its box is that of the arc,
    // not of the whole circle.
    expect_near(extents(&quarter), {0, 0, 1, 1});
    geom_arc circle(geom_pt(0, 0), 1);
    expect_near(extents(&circle), {-1, -1, 1, 1});
    // A negative radius is not kept; the constructor gives 1 instead.
    EXPECT_EQ(geom_arc(geom_pt(0, 0), -3).get_radius(), 1);

    // Dragging a rim point from (2, 0) to (3, 0) takes the radius from 1 to 1.5 about a fixed
    // centre.
    circle.drag(geom_pt(2, 0), geom_pt(3, 0));
    EXPECT_DOUBLE_EQ(circle.get_radius(), 1.5);
    EXPECT_EQ(circle.get_centre(), geom_pt(0, 0));
    circle.drag(geom_pt(0, 0), geom_pt(3, 0)); // from the centre: the radius stays
    EXPECT_DOUBLE_EQ(circle.get_radius(), 1.5);
    // A full circle keeps its start angle at 0.
    circle.set_start_angle(1);
    EXPECT_EQ(circle.get_start_angle(), 0);

    geom_arc a(geom_pt(1, 1), 1, 0, pi / 2);
    // A half turn about the origin sends centre (1, 1) to (-1, -1) and adds pi to both angles.
    a.rotate(pi, 0, 0);
    EXPECT_DOUBLE_EQ(a.get_start_angle(), pi);
    EXPECT_DOUBLE_EQ(a.get_end_angle(), 3 * pi / 2);
    EXPECT_NEAR(a.get_centre().m_x, -1, 1e-12);
    EXPECT_NEAR(a.get_centre().m_y, -1, 1e-12);
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(a.hit_test(-1 - h, -1 - h, 1e-9));  // 5pi/4 lies on the turned arc
    EXPECT_FALSE(a.hit_test(-1 + h, -1 + h, 1e-9)); // pi/4 only on its circle
    // 3 and 6 lie outside 0..1 and come back as 1 and 0; 6 is only about 0.28 short of a full
    // turn.
    EXPECT_EQ(geom_clamp_angle(3, 0, 1), 1);
    EXPECT_EQ(geom_clamp_angle(6, 0, 1), 0);
    EXPECT_EQ(geom_clamp_angle(0.5, 1, 0), 0.5);
}

TEST(Ellipses, FociConstruction)
{
    auto f = read(R"(<point id="1" x="0" y="0"/><point id="2" x="6" y="0"/>
        <ellipse id="3" constraint="axis2pts"><parent ref="1"/><parent ref="2"/><param val="10"/></ellipse>
        <ellipse id="4" constraint="axis2pts" x="9" w="2"><parent ref="1"/><parent ref="2"/><param val="6.05"/></ellipse>
        <ellipse id="5" constraint="axis2pts" x="9"><parent ref="1"/><parent ref="2"/><param val="5"/></ellipse>)");
    auto* e = object<geom_ellipse>(*f, 3);
    // Foci (0, 0) and (6, 0) with a major axis of 10 give centre (3, 0) and semi-axes 5 and
    // sqrt(25 - 9) = 4, so w is 10 and h is 8, unturned.
    EXPECT_EQ(e->get_centre(), geom_pt(3, 0));
    EXPECT_EQ(e->get_w(), 10);
    EXPECT_EQ(e->get_h(), 8);
    EXPECT_EQ(e->get_r(), 0);
    for (int id : {4, 5}) { // minor axis below 1, or none at all: unchanged
        // For 6.05 the minor semi-axis is sqrt(3.025 squared minus 9), about 0.39, so the axis is
        // about 0.78; for 5, which is shorter than the 6 between the foci, no ellipse exists.
        e = object<geom_ellipse>(*f, id);
        EXPECT_EQ(e->get_centre(), geom_pt(9, 0)) << id;
        EXPECT_FALSE(e->update());
    }
}

TEST(Ellipses, Extents)
{
    geom_ellipse flat(geom_pt(1, 2), 4, 2, 0);
    // Width 4 and height 2 about (1, 2) span x -1..3 and y 1..3.
    expect_near(extents(&flat), {-1, 1, 3, 3});
    geom_ellipse turned(geom_pt(0, 0), 4, 2, pi / 2);
    // A quarter turn swaps the spans: x -1..1, y -2..2.
    expect_near(extents(&turned), {-1, -2, 1, 2});
    geom_ellipse upper(geom_pt(0, 0), 4, 2, 0, 0, pi); // the upper half
    const auto box = extents(&upper);
    // Only the upper half is drawn, so y runs 0..1 instead of -1..1.
    EXPECT_NEAR(box[3], 1, 1e-9);
    EXPECT_NEAR(box[1], 0, 1e-9);
    EXPECT_NEAR(upper.clamp_parameter(-0.5), pi, 1e-12); // 2pi - 0.5 is past the end
    geom_ellipse e(geom_pt(0, 0), 4, 2, 0);
    // Neither dragging from (0, 0) to (5, 5) nor turning by 1 about (3, 3) moves this ellipse's
    // centre.
    e.drag(geom_pt(0, 0), geom_pt(5, 5));
    e.rotate(1, 3, 3);
    EXPECT_EQ(e.get_centre(), geom_pt(0, 0));
}

TEST(Regions, UpdateAndNearestBoundaryPoint)
{
    auto f = read(R"(<point id="1" x="0" y="0"/><point id="2" x="0" y="2"/>
        <point id="3" x="2" y="2"/><point id="4" x="2" y="0"/>
        <region id="5" type="closed"><parent ref="1"/><parent ref="2"/><parent ref="3"/><parent ref="4"/></region>
        <region id="6" type="closed"><parent ref="4"/><parent ref="3"/><parent ref="2"/><parent ref="1"/></region>
        <region id="7" type="polygon"><parent ref="1"/><parent ref="2"/></region>
        <region id="8"><parent ref="1"/></region>)");
    auto* cw = object<geom_region>(*f, 5);
    // Around the clockwise square (0,0), (0,2), (2,2), (2,0), an inside point stays, (3, 1) comes
    // back to the edge x = 2, and (-1, 3) comes back to the corner (0, 2).
    EXPECT_EQ(cw->nearest_boundary_point(1, 1), geom_pt(1, 1));
    EXPECT_EQ(cw->nearest_boundary_point(3, 1), geom_pt(2, 1));
    EXPECT_EQ(cw->nearest_boundary_point(-1, 3), geom_pt(0, 2));
    auto* ccw = object<geom_region>(*f, 6); // anticlockwise: everything is outside
    const geom_pt moved = ccw->nearest_boundary_point(1, 0.5);
    EXPECT_EQ(moved, geom_pt(1, 0));
    auto* open = object<geom_region>(*f, 7);
    // Two parents give an open region, not a closed one.
    EXPECT_FALSE(open->is_closed());
    // A half-plane: right of the upward line x = 0 is inside.
    EXPECT_EQ(open->nearest_boundary_point(3, 9), geom_pt(3, 9));
    EXPECT_EQ(open->nearest_boundary_point(-3, 9), geom_pt(0, 9));
    // A single parent makes no region, so the point list is empty.
    EXPECT_TRUE(object<geom_region>(*f, 8)->get_points().empty());
    // The box of the square region is its 0..2 span in both directions.
    expect_near(extents(cw), {0, 0, 2, 2});
}

TEST(Regions, ShownUnlessUnwrapped)
{
    geom_region r;
    // Neither visibility nor colour decides whether a region is shown; wraplabels does.
    r.style.visible = false;
    r.style.colour = wxNullColour;
    EXPECT_TRUE(r.is_shown());
    r.style.wraplabels = false;
    EXPECT_FALSE(r.is_shown());
}

TEST(Texts, ComputedKinds)
{
    auto f = read(R"(<point id="1" x="0" y="0"/><point id="2" x="2" y="1"/><point id="3" x="0" y="3"/>
        <text id="10" label="100% %d"/>
        <text id="11" type="slope" label="%.2f"><parent ref="1"/><parent ref="2"/></text>
        <text id="12" type="lengthratio" label="%.1f"><parent ref="1"/><parent ref="3"/><parent ref="1"/><parent ref="2"/></text>
        <text id="13" type="lengthratio" label="r=%.1f"><parent ref="1"/><parent ref="2"/><parent ref="3"/></text>
        <arc id="14" x="0" y="0" r="2"/>
        <text id="15" type="equation" labeldata="radius(14)*3" label="%g"/>
        <text id="16" type="anglesum" label="%.0f"><parent ref="1"/></text>
        <text id="17" type="equation" labeldata="radius((" label="%g"/>)");
    // A text with no parents shows its label as written, with the %d left untouched.
    EXPECT_EQ(object<geom_text>(*f, 10)->get_text(), "100% %d");
    // The slope from (0, 0) to (2, 1) is 1/2.
    EXPECT_EQ(object<geom_text>(*f, 11)->get_text(), "0.50");
    EXPECT_EQ(object<geom_text>(*f, 12)->get_text(), "0.7"); // sqrt(5)/3
    // A length ratio with three parents instead of four yields 0.
    EXPECT_EQ(object<geom_text>(*f, 13)->get_text(), "r=0.0");
    // Arc 14's radius of 2 times 3 gives 6.
    EXPECT_EQ(object<geom_text>(*f, 15)->get_text(), "6");
    // An angle sum over a single point is 0, and a formula that cannot be read also gives 0.
    EXPECT_EQ(object<geom_text>(*f, 16)->get_text(), "0");
    EXPECT_EQ(object<geom_text>(*f, 17)->get_text(), "0");
}

TEST(Texts, AttachedToAnArcIsOnlyMarkedPlaced)
{
    auto f = read(R"(<arc id="1" r="1" visible="false"/>
        <text id="2" type="attached" x="3" y="4" label="L" labeloffx="5"><attached ref="1"/><parent ref="1"/></text>)");
    f->own_labels = false;
    // With own_labels false, solving marks the attached text placed, hides it, zeroes its x offset
    // and leaves its position at (3, 4).
    f->update_all();
    auto* t = object<geom_text>(*f, 2);
    EXPECT_TRUE(t->style.wraplabels);
    EXPECT_FALSE(t->style.visible);
    EXPECT_EQ(t->style.labeloffx, 0);
    EXPECT_EQ(t->get_position(), geom_pt(3, 4));
    t->style.visible = true;
    t->update(); // already placed: left alone
    EXPECT_TRUE(t->style.visible);
}

TEST(Texts, MovesAndDirections)
{
    geom_text t;
    t.set_position(geom_pt(1, 1));
    // A drag moves by the difference of its two points, (2, -1), so (1, 1) goes to (3, 0); a
    // quarter turn about the origin then takes it to (0, 3).
    t.drag(geom_pt(0, 0), geom_pt(2, -1));
    EXPECT_EQ(t.get_position(), geom_pt(3, 0));
    t.rotate(pi / 2, 0, 0);
    EXPECT_NEAR(t.get_x(), 0, 1e-12);
    EXPECT_NEAR(t.get_y(), 3, 1e-12);
    struct Case {
        double angle;
        int direction, quadrant, quadrant_flags;
    } cases[] = {
        {0, 10, 1, 3},     {pi / 4, 34, 1, 3},      {pi / 2, 36, 2, 3},     {3 * pi / 4, 48, 2, 34},
        {pi, 24, 3, 34},   {5 * pi / 4, 17, 3, 48}, {3 * pi / 2, 5, 4, 48}, {7 * pi / 4, 3, 4, 17},
        {-0.1, 10, 4, 17}, {2 * pi, 10, 1, 3},
    };
    // Angles outside 0..2pi are folded in: -0.1 lands in quadrant 4 with the flags of 7pi/4, and
    // 2pi behaves like 0.
    for (const auto& c : cases) {
        EXPECT_EQ(label_alignment_for_direction(c.angle), c.direction) << c.angle;
        EXPECT_EQ(angle_quadrant(c.angle), c.quadrant) << c.angle;
        EXPECT_EQ(label_alignment_for_quadrant(c.angle), c.quadrant_flags) << c.angle;
    }
}

} // namespace
