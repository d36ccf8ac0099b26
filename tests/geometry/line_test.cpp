// Lines: every construction kind from figure XML, the slope and length setters, the
// moved flags that drive parallels, and the moves a line pushes into its parents.
#include "geometry/geom_arc.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_line.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"
#include "figure_test_helpers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using geomtest::read;

// Gives nullptr when the id is missing or is not a line; the same holds for point_of with points.
geom_line* line_of(geom_figure& f, int id)
{
    return dynamic_cast<geom_line*>(f.find_object(id));
}
geom_point* point_of(geom_figure& f, int id)
{
    return dynamic_cast<geom_point*>(f.find_object(id));
}

using geomtest::expect_point;

// The points are A = (4,0), vertex (0,0) and B = (0,3): arms of length 4 and 3 meeting at a right
// angle.
const std::string three_points = R"(<point id="1" x="4" y="0"/><point id="2" x="0" y="0"/><point id="3" x="0" y="3"/>)";
// Two unit circles, centred 10 apart on the x axis.
const std::string two_circles = R"(<arc id="1" x="0" y="0" r="1"/><arc id="2" x="10" y="0" r="1"/>)";

struct Construction {
    const char* name;
    // p1 and p2 hold the expected ends after reading.
    std::string body; // the line under test has id 9
    geom_pt p1, p2;
};

TEST(Lines, Constructions)
{
    // s3 serves the trisectors. The 30° ray (√3/2, 1/2)t meets x + y = 1 at t = 2/(1+√3), that is
    // (√3/(1+√3), 1/(1+√3)).
    const double s3 = std::sqrt(3.0);
    // Worked ends for the cases below. pt2line on a segment clamps the foot x = 5 to the end at 3.
    // The bisector meets AB at 4/7 of the way from A, giving (12/7, 12/7). The perpendicular keeps
    // length √5 from (2,1). A slope of 3 steps (1/3, 1) from (1,1). Three points step (3,4) from
    // (1,1). The fixed length 5 joins (3,0) and (0,4).
    const Construction cases[] = {
        {"free keeps its ends", R"(<line id="9" x1="1" y1="2" x2="3" y2="4"/>)", {1, 2}, {3, 4}},
        {"unknown kind adds free", R"(<line id="9" x1="1" y1="2" x2="3" y2="4" constraint="bogus"/>)", {1, 2}, {3, 4}},
        {"pt2pt",
         three_points + R"(<line id="9" constraint="pt2pt"><parent ref="1"/><parent ref="3"/></line>)",
         {4, 0},
         {0, 3}},
        {"pt2line onto a segment clamps",
         R"(<point id="1" x="5" y="2"/><line id="2" x1="0" y1="0" x2="3" y2="0"/>
            <line id="9" constraint="pt2line"><parent ref="1"/><parent ref="2"/></line>)",
         {5, 2},
         {3, 0}},
        {"pt2line onto a line projects",
         R"(<point id="1" x="5" y="2"/><line id="2" x1="0" y1="0" x2="3" y2="0" type="line"/>
            <line id="9" constraint="pt2line"><parent ref="1"/><parent ref="2"/></line>)",
         {5, 2},
         {5, 0}},
        {"tangentatpt",
         R"(<arc id="1" x="0" y="0" r="2"/><point id="2" x="5" y="0"/>
            <line id="9" constraint="tangentatpt"><parent ref="2"/><parent ref="1"/></line>)",
         {2, -2},
         {2, 2}},
        {"anglebisector",
         three_points +
             R"(<line id="9" constraint="anglebisector"><parent ref="1"/><parent ref="2"/><parent ref="3"/></line>)",
         {0, 0},
         {4 - 4 * 4.0 / 7, 3 * 4.0 / 7}},
        {"commontangent1 on the right",
         two_circles + R"(<line id="9" constraint="commontangent1"><parent ref="1"/><parent ref="2"/></line>)",
         {0, -1},
         {10, -1}},
        {"commontangent2 on the left",
         two_circles + R"(<line id="9" constraint="commontangent2"><parent ref="1"/><parent ref="2"/></line>)",
         {0, 1},
         {10, 1}},
        {"angletrisector1 next to VA",
         R"(<point id="1" x="1" y="0"/><point id="2" x="0" y="0"/><point id="3" x="0" y="1"/>
            <line id="9" constraint="angletrisector1"><parent ref="1"/><parent ref="2"/><parent ref="3"/></line>)",
         {0, 0},
         {s3 / (1 + s3), 1 / (1 + s3)}},
        {"angletrisector2 next to VB",
         R"(<point id="1" x="1" y="0"/><point id="2" x="0" y="0"/><point id="3" x="0" y="1"/>
            <line id="9" constraint="angletrisector2"><parent ref="1"/><parent ref="2"/><parent ref="3"/></line>)",
         {0, 0},
         {1 / (1 + s3), s3 / (1 + s3)}},
        {"perpendicular to two points keeps its length",
         R"(<point id="1" x="0" y="0"/><point id="2" x="4" y="0"/>
            <line id="9" x1="0" y1="0" x2="2" y2="1" constraint="perpendicular"><parent ref="1"/><parent ref="2"/></line>)",
         {0, 0},
         {0, std::sqrt(5.0)}},
        {"perpendicular with p2 on the point takes the + step",
         R"(<point id="1" x="1" y="1"/><point id="2" x="4" y="4"/>
            <line id="9" x1="1" y1="1" x2="1" y2="1" constraint="perpendicular"><parent ref="1"/><parent ref="2"/></line>)",
         {1, 1},
         {2, 0}},
        {"perpendicular to a horizontal pair from a line of no length",
         R"(<point id="1" x="0" y="0"/><point id="2" x="4" y="0"/>
            <line id="9" constraint="perpendicular"><parent ref="1"/><parent ref="2"/></line>)",
         {0, 0},
         {0, 1}},
        {"perpendicular to a line",
         R"(<point id="1" x="1" y="1"/><line id="2" x1="0" y1="0" x2="2" y2="2"/>
            <line id="9" x1="0" y1="0" x2="3" y2="0" constraint="perpendicular"><parent ref="1"/><parent ref="2"/></line>)",
         {1, 1},
         {2, 0}},
        {"slope of a line is about a unit long",
         R"(<point id="1" x="1" y="1"/><line id="2" x1="0" y1="0" x2="1" y2="3"/>
            <line id="9" x1="0" y1="0" x2="3" y2="3" constraint="slope"><parent ref="1"/><parent ref="2"/></line>)",
         {1, 1},
         {1 + 1 / 3.0, 2}},
        {"slope of three points has their length",
         R"(<point id="1" x="1" y="1"/><point id="2" x="0" y="0"/><point id="3" x="3" y="4"/>
            <line id="9" x1="0" y1="0" x2="9" y2="9" constraint="slope"><parent ref="1"/><parent ref="2"/><parent ref="3"/></line>)",
         {1, 1},
         {4, 5}},
        {"slope by a parameter",
         R"(<point id="1" x="1" y="1"/>
            <line id="9" x1="0" y1="0" x2="-9" y2="0" constraint="slope"><parent ref="1"/><param val="0.5"/></line>)",
         {1, 1},
         {0, 0.5}},
        {"fixed length between two lines",
         R"(<line id="1" x1="0" y1="0" x2="10" y2="0" type="line"/><line id="2" x1="0" y1="0" x2="0" y2="10" type="line"/>
            <line id="9" x1="3" y1="1" x2="0.1" y2="2" length="5" locus="fixedbetweenlines" constraint="locus">
            <parent ref="1"/><parent ref="2"/></line>)",
         {3, 0},
         {0, 4}},
        {"two kinds apply in order",
         R"(<point id="1" x="1" y="1"/><point id="2" x="2" y="3"/><line id="3" x1="0" y1="0" x2="0" y2="5"/>
            <line id="9" constraint="pt2pt"><parent ref="1"/><parent ref="2"/><constraint line="slope"/></line>)",
         {1, 1},
         {2, 3}},
    };
    for (const Construction& c : cases) {
        auto f = read(c.body);
        geom_line* l = line_of(*f, 9);
        ASSERT_NE(l, nullptr) << c.name;
        expect_point(l->get_p1(), c.p1.m_x, c.p1.m_y, std::string(c.name) + " p1");
        expect_point(l->get_p2(), c.p2.m_x, c.p2.m_y, std::string(c.name) + " p2");
    }
}

// Only a child's line attribute adds a kind, appended after free_line; the child using "other"
// adds nothing.
TEST(Lines, ConstraintChildElementAppendsKinds)
{
    auto f = read(R"(<point id="1" x="1" y="1"/><point id="2" x="2" y="3"/>
        <line id="9"><constraint line="pt2pt"/><constraint other="slope"/><parent ref="1"/><parent ref="2"/></line>)");
    EXPECT_EQ(line_of(*f, 9)->get_constraints(), (std::vector<int>{geom_line::free_line, geom_line::pt2pt}));
    expect_point(line_of(*f, 9)->get_p2(), 2, 3, "pt2pt from a child element");
}

TEST(Lines, AttributesAndMeasures)
{
    auto f = read(R"(<line id="1" x1="0" y1="0" x2="3" y2="4" type="ray" labeldata="length" label="%.1f"/>
        <line id="2" x1="0" y1="0" x2="0" y2="2" type="LINE" labeldata="length(1)*2" label="%.0f"/>
        <line id="3" x1="1" y1="1" x2="1" y2="1" labeldata="(((" label="raw"/>)");
    geom_line* a = line_of(*f, 1);
    EXPECT_EQ(a->get_subtype(), geom_line::ray);
    EXPECT_DOUBLE_EQ(a->get_length(), 5);
    EXPECT_DOUBLE_EQ(a->get_slope(), 4.0 / 3);
    EXPECT_EQ(a->label_text(), "5.0");
    EXPECT_EQ(line_of(*f, 2)->get_subtype(), geom_line::segment); // values are case-sensitive
    EXPECT_TRUE(std::isinf(line_of(*f, 2)->get_slope()));
    EXPECT_EQ(line_of(*f, 2)->label_text(), "10");
    EXPECT_TRUE(std::isnan(line_of(*f, 3)->get_slope()));
    EXPECT_EQ(line_of(*f, 3)->style.labeldata, geom_line::label_simple);
    EXPECT_EQ(line_of(*f, 3)->label_text(), "raw");
}

TEST(Lines, SlopeAndLengthSetters)
{
    geom_line l;
    l.set_p1({0, 0}, false);
    l.set_p2({-3, 0.1}, false);
    l.set_slope_moving_p2(2, false); // |m| > 1: (x -/+ 1/m, y -/+ 1), the one nearer the old p2
    // From p1 (0,0) with slope 2 the candidates are (±0.5, ±1). (-0.5,-1) is nearer the old p2
    // (-3, 0.1), squared distance 7.46 against 13.06.
    expect_point(l.get_p2(), -0.5, -1, "steep slope");
    l.set_slope_moving_p2(INFINITY, false);
    // An infinite slope keeps the nearer sense along y: the end becomes (0,-1).
    expect_point(l.get_p2(), 0, -1, "vertical");
    l.set_slope_moving_p2(-INFINITY, false); // already vertical: nothing
    expect_point(l.get_p2(), 0, -1, "still vertical");
    l.set_length_moving_p2(4, false);
    // The end is put 4 units along the direction (0,-1), at (0,-4).
    expect_point(l.get_p2(), 0, -4, "length");
    l.set_length_moving_p1(2, false);
    // p1 moves to 2 units from p2 (0,-4) along the line, landing at (0,-2).
    expect_point(l.get_p1(), 0, -2, "length moving p1");
    // Setters called with false leave both moved flags clear; true sets only the flag of the end
    // it moves.
    EXPECT_FALSE(l.get_p1_moved() || l.get_p2_moved());
    l.set_p1({1, 1}, true);
    EXPECT_TRUE(l.get_p1_moved());
    EXPECT_FALSE(l.get_p2_moved());
    geom_line zero;
    zero.set_length_moving_p2(3, false); // a line of no length has no direction
    // With no direction, the end becomes non-finite instead of being placed.
    EXPECT_FALSE(std::isfinite(zero.get_p2().m_x));
}

TEST(Lines, HitTestByType)
{
    struct Hit {
        int type;
        geom_pt q;
        bool hit;
    };
    // Subtype 7 matches no line kind and is not hit at (1,0), a point the segment case does hit.
    const Hit cases[] = {
        {geom_line::segment, {1, 0}, true}, {geom_line::segment, {3, 0}, false}, {geom_line::line, {-3, 0}, true},
        {geom_line::ray, {5, 0}, true},     {geom_line::ray, {-1, 0}, false},    {7, {1, 0}, false},
    };
    for (const Hit& h : cases) {
        geom_line l;
        l.set_subtype(h.type);
        l.set_p2({2, 0}, false);
        EXPECT_EQ(l.hit_test(h.q.m_x, h.q.m_y, 0.01), h.hit) << h.type << " at " << h.q.m_x;
    }
}

TEST(Lines, ParallelFollowsTheEndThatMoved)
{
    auto f = read(R"(<point id="1" x="0" y="0"/><point id="2" x="4" y="0"/>
        <line id="3" constraint="pt2pt"><parent ref="1"/><parent ref="2"/></line>
        <line id="4" x1="0" y1="2" x2="1" y2="2" constraint="parallel"><parent ref="3"/></line>
        <line id="5" x1="0" y1="5" x2="1" y2="6" constraint="parallel"><parent ref="5"/></line>)");
    f->update_all(); // nothing moved: the flags of the reading pass are cleared
    geom_line* par = line_of(*f, 4);
    const geom_pt before1 = par->get_p1(), before2 = par->get_p2();
    f->update_all();
    expect_point(par->get_p1(), before1.m_x, before1.m_y, "unmoved parent");
    expect_point(par->get_p2(), before2.m_x, before2.m_y, "unmoved parent");
    // The parent's second end goes up: the parallel's second end follows, keeping p1.
    point_of(*f, 2)->set_position(0, 4);
    f->update_all();
    expect_point(par->get_p1(), before1.m_x, before1.m_y, "p1 kept");
    EXPECT_NEAR(par->get_length(), 4, 1e-9);
    EXPECT_TRUE(std::isinf(par->get_slope()));
    EXPECT_GT(par->get_rise(), 0); // same sense as its parent
    // The flags set by the move are cleared by the update that used them.
    EXPECT_FALSE(par->get_p1_moved() || par->get_p2_moved());
    expect_point(line_of(*f, 5)->get_p2(), 1, 6, "a parent that is not a line");
}

// std::signbit separates -0.0 from +0.0, which compare equal. So the expected x is chosen by sign
// bit: -5 when the parent's rise is -0.0, 5 otherwise.
TEST(Lines, ParallelSignBitOfMinusZero)
{
    // A horizontal parent whose rise is -0.0 points down: the parallel, whose own rise is
    // +0.0, is turned end for end.
    for (const double y : {0.0, -0.0}) {
        auto f = read(R"(<point id="1" x="0" y="0"/><point id="2" x="5" y="1"/>
            <line id="3" constraint="pt2pt"><parent ref="1"/><parent ref="2"/></line>
            <line id="4" x1="0" y1="3" x2="5" y2="4" constraint="parallel"><parent ref="3"/></line>)");
        // The first update clears the flags from reading, so the next update sees only the point
        // move.
        f->update_all();
        point_of(*f, 2)->set_position(5, y);
        f->update_all();
        expect_point(line_of(*f, 4)->get_p2(), std::signbit(y) ? -5 : 5, 3, std::signbit(y) ? "-0.0" : "+0.0");
    }
}

TEST(Lines, UpdateParents)
{
    { // pt2pt: a drag moves both parent points
        auto f = read(three_points + R"(<line id="9" constraint="pt2pt"><parent ref="1"/><parent ref="3"/></line>)");
        // A drag by (1,2) takes (4,0) to (5,2) and (0,3) to (1,5).
        line_of(*f, 9)->drag({0, 0}, {1, 2});
        expect_point(point_of(*f, 1)->get_position(), 5, 2, "pt2pt p1");
        expect_point(point_of(*f, 3)->get_position(), 1, 5, "pt2pt p2");
    }
    { // constructions snap back onto their parents
        auto f = read(
            three_points +
            R"(<line id="9" constraint="anglebisector"><parent ref="1"/><parent ref="2"/><parent ref="3"/></line>)");
        const geom_pt p2 = line_of(*f, 9)->get_p2();
        // The vertex is not moved, so the bisector's end is recomputed where it was.
        line_of(*f, 9)->drag({0, 0}, {1, 2});
        expect_point(line_of(*f, 9)->get_p2(), p2.m_x, p2.m_y, "bisector snaps back");
        expect_point(point_of(*f, 2)->get_position(), 0, 0, "vertex untouched");
    }
    { // slope: the point parent follows p1
        auto f = read(
            R"(<point id="1" x="1" y="1"/><line id="9" constraint="slope"><parent ref="1"/><param val="1"/></line>)");
        // A drag by (2,0) takes the point from (1,1) to (3,1).
        line_of(*f, 9)->drag({0, 0}, {2, 0});
        expect_point(point_of(*f, 1)->get_position(), 3, 1, "slope parent");
    }
    { // perpendicular to two points: A moves to the foot of p2, B turns about it
        auto f = read(R"(<point id="1" x="0" y="0"/><point id="2" x="4" y="0"/>
            <line id="9" x1="0" y1="0" x2="0" y2="2" constraint="perpendicular"><parent ref="1"/><parent ref="2"/></line>)");
        geom_line* l = line_of(*f, 9);
        // Point 1 goes to (1,0), the foot of the dragged line. Point 2 stays, since the x axis is
        // still perpendicular to a vertical line.
        l->drag({0, 0}, {1, 0});
        expect_point(point_of(*f, 1)->get_position(), 1, 0, "foot");
        expect_point(point_of(*f, 2)->get_position(), 4, 0, "already perpendicular");
    }
    { // parallel: the parent line takes the dragged end's slope and length
        auto f = read(R"(<point id="1" x="0" y="0"/><point id="2" x="4" y="0"/>
            <line id="3" constraint="pt2pt"><parent ref="1"/><parent ref="2"/></line>
            <line id="4" x1="0" y1="2" x2="4" y2="2" constraint="parallel"><parent ref="3"/></line>)");
        f->update_all();
        geom_line* par = line_of(*f, 4);
        // Passing true pushes the move into the parent. The parallel now runs from (0,2) to (0,6),
        // so the parent keeps (0,0) and its end goes to (0,4).
        par->set_p2({0, 6}, true); // now vertical, length 4, pointing up
        const geom_line* base = line_of(*f, 3);
        expect_point(base->get_p1(), 0, 0, "parent p1 kept");
        expect_point(base->get_p2(), 0, 4, "parent p2 follows");
        expect_point(point_of(*f, 2)->get_position(), 0, 4, "and its point");
    }
}

TEST(Lines, RotateAndExtents)
{
    auto f = read(three_points + R"(<line id="9" constraint="pt2pt"><parent ref="1"/><parent ref="3"/></line>)");
    geom_line* l = line_of(*f, 9);
    f->update_all();
    double a, b, c, d;
    l->get_extents(a, b, c, d);
    // With ends (4,0) and (0,3), the four extents are 0, 0, 4 and 3.
    EXPECT_EQ((std::vector<double>{a, b, c, d}), (std::vector<double>{0, 0, 4, 3}));
    // A quarter turn about the origin takes parent point (4,0) to (0,4).
    l->rotate(geom_pi / 2, 0, 0);
    expect_point(point_of(*f, 1)->get_position(), 0, 4, "rotated parent");
    EXPECT_FALSE(l->get_p1_moved());
}

TEST(Lines, LabelHandedOverOnce)
{
    geom_figure f;
    f.own_labels = false;
    ASSERT_TRUE(f.load_text(R"(<geomfigure><line id="1" x1="0" y1="0" x2="1" y2="0" label="a"/></geomfigure>)"));
    // The handed-over text is listed first, before the line.
    ASSERT_EQ(f.get_objects().size(), 2u);
    auto* text = dynamic_cast<geom_text*>(f.get_objects()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_id(), 10000);
    EXPECT_EQ(text->get_subtype(), geom_text::attached);
    EXPECT_EQ(text->style.label, "a");
    EXPECT_FALSE(text->style.cangrab || text->style.autoplace);
    EXPECT_TRUE(text->style.wraplabels); // placed by its first update
    EXPECT_EQ(text->style.colour, geom_named_colour("STEEL BLUE"));
    EXPECT_EQ(text->get_parents(), std::vector<geom_obj*>{f.find_object(1)});
    EXPECT_TRUE(f.find_object(1)->style.label.empty());
    f.update_all();
    // The update adds no second text: the label is handed over only once.
    EXPECT_EQ(f.get_objects().size(), 2u);
}

} // namespace

namespace {

TEST(Lines, DynamicParallelNumbers)
{
    auto f = read(R"(<line id="1" x1="0" y1="0" x2="1" y2="1" decoration="dynamicparallel"/>
        <line id="2" x1="0" y1="1" x2="1" y2="2.00005" decoration="dynamicparallel"/>
        <line id="3" x1="0" y1="0" x2="1" y2="2" decoration="dynamicparallel"/>
        <line id="4" x1="0" y1="0" x2="1" y2="3" decoration="dynamicparallel" parallelcount="7"/>
        <line id="5" x1="2" y1="0" x2="3" y2="3" decoration="dynamicparallel"/>
        <line id="6" x1="4" y1="0" x2="4" y2="3" decoration="dynamicparallel"/>
        <line id="7" x1="5" y1="3" x2="5" y2="0" decoration="dynamicparallel"/>
        <line id="8" x1="1" y1="1" x2="1" y2="1" decoration="dynamicparallel" parallelcount="5"/>
        <line id="9" x1="0" y1="0" x2="1" y2="1" decoration="parallel" parallelcount="4"/>)");
    f->update_all();
    const int expected[] = {1, 1, 0, 2, 2, 3, 3, 0, 4};
    for (int id = 1; id <= 9; ++id)
        EXPECT_EQ(line_of(*f, id)->style.parallelcount, expected[id - 1]) << "line " << id;
}

TEST(Lines, DynamicParallelSnapsAMovedLine)
{
    auto f = read(R"(<line id="1" x1="0" y1="0" x2="4" y2="0" decoration="dynamicparallel"/>
        <point id="2" x="0" y="2"/><point id="3" x="4" y="2"/>
        <line id="4" constraint="pt2pt" decoration="dynamicparallel"><parent ref="2"/><parent ref="3"/></line>)");
    f->update_all();
    dynamic_cast<geom_point*>(f->find_object(3))->set_position(4, 2.05); // nearly parallel: snapped back
    f->update_all();
    EXPECT_NEAR(line_of(*f, 4)->get_slope(), 0, 1e-12);
    EXPECT_NEAR(point_of(*f, 3)->get_y(), 2, 1e-12);
    EXPECT_EQ(line_of(*f, 4)->style.parallelcount, 1);
    // A slope of 0.25 is not snapped, so the line stands in a group of its own with count 0.
    point_of(*f, 3)->set_position(4, 3); // far off: a group of its own
    f->update_all();
    EXPECT_EQ(line_of(*f, 4)->style.parallelcount, 0);
    EXPECT_NEAR(point_of(*f, 3)->get_y(), 3, 1e-12);
}

} // namespace

namespace {

// Steps may give objects parents that form a loop: moves and updates still end.
TEST(Lines, ParentLoopsEnd)
{
    auto f = read(R"(<point id="1" x="0" y="0"/><point id="2" x="4" y="0"/>
        <line id="3" constraint="pt2pt"><parent ref="1"/><parent ref="2"/></line>
        <point id="4" constraint="linep1"><parent ref="3"/></point>)");
    geom_obj* p1 = f->find_object(1);
    p1->set_parents({f->find_object(3)}); // the line's first point now follows the line
    p1->set_attribute("constraint", "linep1");
    dynamic_cast<geom_point*>(f->find_object(4))->drag({0, 0}, {2, 2});
    EXPECT_EQ(line_of(*f, 3)->get_p1(), geom_pt(2, 2));
    EXPECT_EQ(point_of(*f, 1)->get_position(), geom_pt(2, 2));
    // A pair of points each translated by the other keeps moving on every update.
    auto g = read(
        R"(<point id="1" x="0" y="0"/><point id="2" constraint="translation"><parent ref="1"/><param val="1"/><param val="0"/></point>)");
    // Point 2 is point 1 shifted by (1,0); making point 1 point 2 shifted by (1,0) closes a loop.
    g->find_object(1)->set_parents({g->find_object(2)});
    g->find_object(1)->set_attribute("constraint", "translation");
    g->find_object(1)->add_param(1);
    g->find_object(1)->add_param(0);
    // Each pass of the loop pushes point 1 further right; the test checks that the update returns
    // with x above 0.
    g->find_object(1)->propagate_update(g->get_objects());
    EXPECT_GT(dynamic_cast<geom_point*>(g->find_object(1))->get_x(), 0);
}

} // namespace
