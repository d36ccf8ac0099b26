// Constrained points: every constraint and locus form solved from figure XML, the moves
// each kind pushes into its parents, dragging, and the magnetic loci.
#include "geometry/geom_arc.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_line.h"
#include "geometry/geom_point.h"
#include "graph/coord_sys.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Marks cases with no real solution; expect_at then only requires a non-finite coordinate.
const double nan_ = std::nan("");

// A figure on a 200 x 200 pixel view of -5 ... 5: 20 pixels per unit, so one hundredth
// of a pixel (the inset of segments, rays and arcs) is 0.0005.
struct Figure {
    // Declared before f because members are built in declaration order, and f receives the address
    // of cs.
    coordSys cs;
    geom_figure f{&cs};
    explicit Figure(const std::string& body)
    {
        // The draw size and layout are set before loading because loading already places the
        // points, and the insets tested below are measured in pixels of this view.
        cs.setDrawSize(200, 200);
        cs.layout();
        EXPECT_TRUE(f.load_text("<geomfigure>" + body + "</geomfigure>")) << f.last_error();
    }
    // dynamic_cast gives nullptr when the id is missing or names an object of another type.
    geom_point* point(int id) { return dynamic_cast<geom_point*>(f.find_object(id)); }
    geom_line* line(int id) { return dynamic_cast<geom_line*>(f.find_object(id)); }
    geom_arc* arc(int id) { return dynamic_cast<geom_arc*>(f.find_object(id)); }
};

// When x is NaN, y is ignored, and only a non-finite coordinate is expected.
void expect_at(const geom_pt& got, double x, double y, const std::string& what, double tol = 1e-9)
{
    if (std::isnan(x)) {
        EXPECT_FALSE(std::isfinite(got.m_x) && std::isfinite(got.m_y)) << what;
        return;
    }
    EXPECT_NEAR(got.m_x, x, tol) << what;
    EXPECT_NEAR(got.m_y, y, tol) << what;
}

const std::string unit_circle = R"(<arc id="1" x="0" y="0" r="1"/>)";
// d90 is ninety degrees: the arcstart case below with start d90 and radius 2 expects (0, 2).
const std::string quarter_arc = R"(<arc id="1" x="0" y="0" r="1" start="0" end="d90"/>)";
const std::string x_axis = R"(<line id="2" x1="-2" y1="0" x2="2" y2="0"/>)";
const std::string origin_and_east = R"(<point id="1" x="0" y="0"/><point id="2" x="1" y="0"/>)";

struct Solve {
    const char* name;
    std::string body; // the point under test has id 9
    double x, y;      // nan: no real solution
};

// std::to_string writes six decimals, so 0.5 appears as 0.500000 in the XML.
std::string pt(int id, double x, double y)
{
    return "<point id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}
std::string parents(std::initializer_list<int> ids)
{
    std::string s;
    for (int id : ids)
        s += "<parent ref=\"" + std::to_string(id) + "\"/>";
    return s;
}
// Builds the point under test, id 9 unless given: its attributes, then its parent references in
// the order given, then any extra children such as param elements. The order of the parents
// matters: tangent1 takes the outside point first, and circleline1 accepts either the line or the
// circle first.
std::string subject(const std::string& attributes, std::initializer_list<int> ids, const std::string& extra = "",
                    int id = 9)
{
    return "<point id=\"" + std::to_string(id) + "\" " + attributes + ">" + parents(ids) + extra + "</point>";
}

TEST(PointConstraints, Solving)
{
    // h is sin 60° for the tangent points from (2, 0); m is the inset of one hundredth of a pixel,
    // 0.0005 units, which on the unit circle is also 0.0005 radians.
    const double h = std::sqrt(3.0) / 2;
    const double m = 0.0005;
    // Worked cases: linedist walks 2 along the line's direction (0.6, 0.8) from (1, 1), giving
    // (2.2, 2.6). Translation adds (2, 3) - (0, 0) to (1, 1), giving (3, 4). Scale by 3 about (2,
    // 0) takes (4, 0) to (8, 0). circleline1 takes the crossing farther along the line's
    // direction, so reversing the line gives (-1, 0). At equal distance from both crossings,
    // circleline picks (-1, 0). pt2ptdist pushes (0.5, 0) out to distance 1 from (0, 0) and leaves
    // (3, 0); with a second parent at (3, 0), (2.5, 0) goes to (2, 0).
    const Solve cases[] = {
        {"midpoint of two points", pt(1, 0, 0) + pt(2, 4, 2) + subject(R"(constraint="midpoint")", {1, 2}), 2, 1},
        {"midpoint of a line", x_axis + subject(R"(constraint="midpoint")", {2}), 0, 0},
        {"intersection of lines",
         x_axis + R"(<line id="3" x1="1" y1="-1" x2="1" y2="1"/>)" +
             subject(R"(constraint="intersection" x="7" y="7")", {2, 3}),
         1, 0},
        {"intersection of four points",
         pt(1, 0, 0) + pt(2, 2, 2) + pt(3, 0, 2) + pt(4, 2, 0) + subject(R"(constraint="intersection")", {1, 2, 3, 4}),
         1, 1},
        {"parallel lines leave the point",
         x_axis + R"(<line id="3" x1="0" y1="1" x2="1" y2="1"/>)" +
             subject(R"(constraint="intersection" x="7" y="8")", {2, 3}),
         7, 8},
        {"rotation by a parameter",
         pt(1, 2, 0) + pt(2, 0, 0) + subject(R"(constraint="rotation")", {1, 2}, R"(<param val="d90"/>)"), 0, 2},
        {"rotation by three points",
         pt(1, 1, 0) + pt(2, 0, 0) + pt(3, 0, 1) + pt(4, 0, 0) + pt(5, 1, 0) +
             subject(R"(constraint="rotation")", {1, 2, 3, 4, 5}),
         0, 1},
        {"reflection in a line", pt(1, 1, 2) + x_axis + subject(R"(constraint="reflection")", {1, 2}), 1, -2},
        {"reflection in two points",
         pt(1, 1, 0) + pt(2, 0, 0) + pt(3, 1, 1) + subject(R"(constraint="reflection")", {1, 2, 3}), 0, 1},
        {"translation by two points",
         pt(1, 1, 1) + pt(2, 0, 0) + pt(3, 2, 3) + subject(R"(constraint="translation")", {1, 2, 3}), 3, 4},
        {"translation by parameters",
         pt(1, 1, 1) + subject(R"(constraint="translation")", {1}, R"(<param val="2"/><param val="-1"/>)"), 3, 0},
        {"scale", pt(1, 4, 0) + pt(2, 2, 0) + subject(R"(constraint="scale")", {1, 2}, R"(<param val="3"/>)"), 8, 0},
        {"scale without its parameter stays",
         pt(1, 4, 0) + pt(2, 2, 0) + subject(R"(constraint="scale" x="5" y="6")", {1, 2}), 5, 6},
        {"linedist",
         pt(1, 1, 1) + R"(<line id="2" x1="0" y1="0" x2="3" y2="4"/>)" +
             subject(R"(constraint="linedist")", {1, 2}, R"(<param val="2"/>)"),
         2.2, 2.6},
        {"linedist on a line of no length",
         pt(1, 1, 1) + R"(<line id="2"/>)" + subject(R"(constraint="linedist")", {1, 2}, R"(<param val="2"/>)"), nan_,
         0},
        {"linep1", x_axis + subject(R"(constraint="linep1")", {2}), -2, 0},
        {"linep2", x_axis + subject(R"(constraint="linep2")", {2}), 2, 0},
        {"centre", R"(<arc id="1" x="3" y="4" r="1"/>)" + subject(R"(constraint="centre")", {1}), 3, 4},
        {"arcstart",
         R"(<arc id="1" x="0" y="0" r="2" start="d90" end="d180"/>)" + subject(R"(constraint="arcstart")", {1}), 0, 2},
        {"arcend", R"(<arc id="1" x="0" y="0" r="2" start="d90" end="d180"/>)" + subject(R"(constraint="arcend")", {1}),
         -2, 0},
        {"isectangents", unit_circle + pt(2, 2, 0) + pt(3, 0, 2) + subject(R"(constraint="isectangents")", {1, 2, 3}),
         1, 1},
        {"tangent1", pt(2, 2, 0) + unit_circle + subject(R"(constraint="tangent1")", {2, 1}), 0.5, h},
        {"tangent2", pt(2, 2, 0) + unit_circle + subject(R"(constraint="tangent2")", {2, 1}), 0.5, -h},
        {"tangent1 from the left", pt(2, -2, 0) + unit_circle + subject(R"(constraint="tangent1")", {2, 1}), -0.5, -h},
        {"tangent from inside", pt(2, 0.2, 0) + unit_circle + subject(R"(constraint="tangent1")", {2, 1}), nan_, 0},
        {"circleline1", x_axis + unit_circle + subject(R"(constraint="circleline1")", {2, 1}), 1, 0},
        {"circleline2", x_axis + unit_circle + subject(R"(constraint="circleline2")", {2, 1}), -1, 0},
        {"circleline1 of the reversed line",
         R"(<line id="2" x1="2" y1="0" x2="-2" y2="0"/>)" + unit_circle +
             subject(R"(constraint="circleline1")", {2, 1}),
         -1, 0},
        {"circleline1 of arc and line", unit_circle + x_axis + subject(R"(constraint="circleline1")", {1, 2}), 1, 0},
        {"circleline1 of arc and points",
         unit_circle + pt(2, 0, -3) + pt(3, 0, 3) + subject(R"(constraint="circleline1")", {1, 2, 3}), 0, 1},
        {"circleline nearer the old place",
         x_axis + unit_circle + subject(R"(constraint="circleline" x="-0.9" y="0.1")", {2, 1}), -1, 0},
        {"circleline at equal distance",
         x_axis + unit_circle + subject(R"(constraint="circleline" x="0" y="3")", {2, 1}), -1, 0},
        {"circleline missing the circle",
         R"(<line id="2" x1="-2" y1="3" x2="2" y2="3"/>)" + unit_circle + subject(R"(constraint="circleline")", {2, 1}),
         nan_, 0},
        {"pt2ptdist pushes away", pt(1, 0, 0) + subject(R"(constraint="pt2ptdist" pt2ptdist="1" x="0.5" y="0")", {1}),
         1, 0},
        {"pt2ptdist far enough", pt(1, 0, 0) + subject(R"(constraint="pt2ptdist" pt2ptdist="1" x="3" y="0")", {1}), 3,
         0},
        {"pt2ptdist second point",
         pt(1, 0, 0) + pt(2, 3, 0) + subject(R"(constraint="pt2ptdist" pt2ptdist="1" x="2.5" y="0")", {1, 2}), 2, 0},
        {"unknown constraint stays free",
         pt(1, 0, 0) + pt(2, 4, 2) + subject(R"(constraint="center" x="5" y="5")", {1, 2}), 5, 5},
        // loci
        {"line", x_axis + subject(R"(constraint="locus" locus="line" x="5" y="1")", {2}), 5, 0},
        {"line of two points", origin_and_east + subject(R"(constraint="locus" locus="line" x="5" y="1")", {1, 2}), 5,
         0},
        {"lineseg inset",
         R"(<line id="2" x1="0" y1="0" x2="10" y2="0"/>)" +
             subject(R"(constraint="locus" locus="lineseg" x="-5" y="1")", {2}),
         m, 0},
        {"ray inset", origin_and_east + subject(R"(constraint="locus" locus="ray" x="-5" y="1")", {1, 2}), m, 0},
        {"ray beyond", origin_and_east + subject(R"(constraint="locus" locus="ray" x="5" y="1")", {1, 2}), 5, 0},
        {"circle", unit_circle + subject(R"(constraint="locus" locus="circle" x="0" y="3")", {1}), 0, 1},
        {"circle from its centre", unit_circle + subject(R"(constraint="locus" locus="circle" x="0" y="0")", {1}), nan_,
         0},
        {"arc end nearer", quarter_arc + subject(R"(constraint="locus" locus="arc" x="-1" y="-0.1")", {1}),
         std::cos(geom_pi / 2 - 0.0005), std::sin(geom_pi / 2 - 0.0005)},
        {"arc between points",
         unit_circle + pt(2, 0, 1) + pt(3, -1, 0) +
             subject(R"(constraint="locus" locus="arc" x="3" y="0.1")", {1, 2, 3}),
         std::cos(geom_pi / 2 + 0.0005), std::sin(geom_pi / 2 + 0.0005)},
        {"distance",
         origin_and_east + pt(3, 1, 1) + subject(R"(constraint="locus" locus="distance" x="0" y="5")", {1, 2, 3}), 0,
         1},
        {"distfromline",
         x_axis + pt(3, 0, 0) + pt(4, 0, 1) +
             subject(R"(constraint="locus" locus="distfromline" x="3" y="0")", {2, 3, 4}),
         3, 0},
        {"insidecircle outside", unit_circle + subject(R"(constraint="locus" locus="insidecircle" x="2" y="0")", {1}),
         1, 0},
        {"insidecircle inside", unit_circle + subject(R"(constraint="locus" locus="insidecircle" x="0.5" y="0")", {1}),
         0.5, 0},
        {"outsidecircle inside",
         unit_circle + subject(R"(constraint="locus" locus="outsidecircle" x="0.5" y="0")", {1}), 1, 0},
        {"outsidecircle outside", unit_circle + subject(R"(constraint="locus" locus="outsidecircle" x="2" y="0")", {1}),
         2, 0},
        {"equidistant",
         pt(1, 0, 0) + pt(2, 4, 0) + subject(R"(constraint="locus" locus="equidistant" x="0" y="3")", {1, 2}), 2, 3},
        {"majorarc",
         unit_circle + pt(2, 1, 0) + pt(3, 0, 1) +
             subject(R"(constraint="locus" locus="majorarc" x="1" y="0.5")", {1, 2, 3}),
         std::cos(0.0005), -std::sin(0.0005)},
        {"minorarc",
         unit_circle + pt(2, 1, 0) + pt(3, 0, 1) +
             subject(R"(constraint="locus" locus="minorarc" x="1" y="1")", {1, 2, 3}),
         std::sqrt(0.5), std::sqrt(0.5)},
        {"point: the nearest, earliest on ties",
         pt(1, 0, 0) + pt(2, 2, 0) + pt(3, 2, 0) +
             subject(R"(constraint="locus" locus="point" x="1.5" y="0")", {1, 2, 3}),
         2, 0},
        {"ellipse",
         R"(<ellipse id="1" x="0" y="0" w="4" h="2"/>)" +
             subject(R"(constraint="locus" locus="ellipse" x="0" y="3")", {1}),
         0, 1},
        {"region",
         pt(1, 0, 0) + pt(2, 0, 2) + pt(3, 2, 2) + pt(4, 2, 0) +
             R"(<region id="5" type="closed"><parent ref="1"/><parent ref="2"/><parent ref="3"/><parent ref="4"/></region>)" +
             subject(R"(constraint="locus" locus="region" x="3" y="1")", {5}),
         2, 1},
        {"a locus whose parents do not fit",
         pt(1, 0, 0) + subject(R"(constraint="locus" locus="circle" x="3" y="1")", {1}), 3, 1},
    };
    // More loci: majorarc runs from (0, 1) round to (1, 0), so (1, 0.5) on the minor arc goes to
    // the 0° end, inset to -0.0005 radians. For the point locus, (1.5, 0) is 0.5 from both copies
    // of (2, 0), and the earlier one wins. The ellipse's h of 2 puts its top at y = 1. The region
    // moves (3, 1) to the nearest edge point (2, 1). A circle locus with a point as parent stays
    // where it was written.
    for (const Solve& c : cases) {
        // A fresh figure for every case, so no moves carry over between cases.
        Figure fig(c.body);
        geom_point* p = fig.point(9);
        ASSERT_NE(p, nullptr) << c.name;
        expect_at(p->get_position(), c.x, c.y, c.name);
    }
}

TEST(PointConstraints, PerpendicularKeepsItsFirstDistance)
{
    // The first solve keeps the point's distance from P0 (0, 0): √(0.3² + 2²) = √4.09, laid off
    // along the perpendicular to P0P1, and stored as the single parameter.
    Figure fig(origin_and_east + subject(R"(constraint="perpendicular" x="0.3" y="2")", {1, 2}));
    geom_point* p = fig.point(9);
    const double d = std::sqrt(4.09);
    expect_at(p->get_position(), 0, d, "first solve");
    ASSERT_EQ(p->get_params().size(), 1u);
    EXPECT_NEAR(p->get_params()[0], d, 1e-12);
    p->set_position(5, -1); // its own update_parents moves P0 to the foot (5, 0) ...
    // Both parents are put back and the point set again, so update_all starts from the original
    // line.
    fig.point(1)->set_position(0, 0);
    fig.point(2)->set_position(1, 0);
    p->set_position(5, -1);
    // Re-solving must put the point back on the perpendicular through P0 with its stored distance,
    // on the negative side where it was placed.
    fig.f.update_all();
    EXPECT_NEAR(p->get_x(), fig.point(1)->get_x(), 1e-9);
    EXPECT_LT(p->get_y(), 0); // ... and the point stays on its own side

    // Placed on P0 itself, the distance is 0, and the expected point is one step along the
    // perpendicular slope of the x axis, which is infinite, giving (0, 1).
    Figure on_p0(origin_and_east + subject(R"(constraint="perpendicular" x="0" y="0")", {1, 2}));
    expect_at(on_p0.point(9)->get_position(), 0, 1, "on P0: the + step of the perpendicular slope");

    Figure to_line(pt(1, 0, 0) + R"(<line id="2" x1="0" y1="0" x2="1" y2="1"/>)" +
                   subject(R"(constraint="perpendicular" x="3" y="0")", {1, 2}));
    // (1, -1) lies on the perpendicular through P0 to the line of slope 1.
    expect_at(to_line.point(9)->get_position(), 1, -1, "perpendicular to a line");
}

TEST(PointConstraints, MovesTravelToTheParents)
{
    struct Push {
        const char* name;
        std::string body;
        geom_pt to; // where point 9 is put
        int parent; // the parent point checked
        geom_pt expected;
    };
    // Worked cases: midpoint with P1 at (0, 0) sets P2 to 2·(3, 3) = (6, 6). Scale 2 about (2, 0)
    // takes (8, 0) back to (2, 0) + 6/2 = (5, 0). Translation sets the vector end to (4, 4) - (1,
    // 1) = (3, 3). linedist steps 2 back along the x axis, from (5, 5) to (3, 5). pt2ptdist with
    // the point at (0.5, 0) moves the parent to (-0.5, 0), one unit beyond it. tangent1 moves the
    // outside point to (√3, 1), which keeps distance 2 from the centre and lies on the tangent y =
    // 1 at (0, 1).
    const Push cases[] = {
        {"midpoint moves the second point",
         pt(1, 0, 0) + pt(2, 4, 2) + subject(R"(constraint="midpoint")", {1, 2}),
         {3, 3},
         2,
         {6, 6}},
        {"rotation turns back",
         pt(1, 2, 0) + pt(2, 0, 0) + subject(R"(constraint="rotation")", {1, 2}, R"(<param val="d90"/>)"),
         {0, 3},
         1,
         {3, 0}},
        {"rotation by three points turns back",
         pt(1, 1, 0) + pt(2, 0, 0) + pt(3, 0, 1) + pt(4, 0, 0) + pt(5, 1, 0) +
             subject(R"(constraint="rotation")", {1, 2, 3, 4, 5}),
         {-1, 0},
         1,
         {0, 1}},
        {"reflection in a line mirrors",
         pt(1, 1, 2) + x_axis + subject(R"(constraint="reflection")", {1, 2}),
         {3, -4},
         1,
         {3, 4}},
        {"pt2ptdist pushes the second parent",
         pt(1, 0, 0) + pt(2, 3, 0) + subject(R"(constraint="pt2ptdist" pt2ptdist="1" x="1.5" y="0")", {1, 2}),
         {2.5, 0},
         2,
         {3.5, 0}},
        {"reflection mirrors",
         pt(1, 1, 2) + pt(2, 0, 0) + pt(3, 1, 0) + subject(R"(constraint="reflection")", {1, 2, 3}),
         {4, 5},
         1,
         {4, -5}},
        {"translation changes the vector",
         pt(1, 1, 1) + pt(2, 0, 0) + pt(3, 2, 3) + subject(R"(constraint="translation")", {1, 2, 3}),
         {4, 4},
         3,
         {3, 3}},
        {"scale divides",
         pt(1, 4, 0) + pt(2, 2, 0) + subject(R"(constraint="scale")", {1, 2}, R"(<param val="2"/>)"),
         {8, 0},
         1,
         {5, 0}},
        {"linedist steps back",
         pt(1, 1, 1) + x_axis + subject(R"(constraint="linedist")", {1, 2}, R"(<param val="2"/>)"),
         {5, 5},
         1,
         {3, 5}},
        {"isectangents touches from the new place",
         unit_circle + pt(2, 2, 0) + pt(3, 0, 2) + subject(R"(constraint="isectangents")", {1, 2, 3}),
         {2, 0},
         2,
         {0.5, std::sqrt(0.75)}},
        {"tangent1 keeps the distance from the centre",
         pt(2, 2, 0) + unit_circle + subject(R"(constraint="tangent1")", {2, 1}),
         {0, 1},
         2,
         {std::sqrt(3.0), 1}},
        {"pt2ptdist pushes the parent",
         pt(1, 0, 0) + subject(R"(constraint="pt2ptdist" pt2ptdist="1" x="3" y="0")", {1}),
         {0.5, 0},
         1,
         {-0.5, 0}},
        {"perpendicular moves P0 to the foot",
         origin_and_east + subject(R"(constraint="perpendicular" x="0" y="2")", {1, 2}),
         {0.5, 2},
         1,
         {0.5, 0}},
        {"circleline with two points",
         unit_circle + pt(2, -3, 0.5) + pt(3, 3, 0) + subject(R"(constraint="circleline1")", {1, 2, 3}),
         {0, 2},
         2,
         {-2.55, 1.85}},
    };
    for (const Push& c : cases) {
        Figure fig(c.body);
        // set_position pushes the move into the parents; the looser 1e-4 tolerance covers
        // solutions that go through square roots.
        fig.point(9)->set_position(c.to.m_x, c.to.m_y);
        expect_at(fig.point(c.parent)->get_position(), c.expected.m_x, c.expected.m_y, c.name, 1e-4);
    }
}

TEST(PointConstraints, MovesReachLinesAndArcs)
{
    {
        Figure fig(pt(1, 0, 0) + pt(2, 4, 0) +
                   R"(<line id="3" constraint="pt2pt"><parent ref="1"/><parent ref="2"/></line>)" +
                   subject(R"(constraint="linep1")", {3}) + subject(R"(constraint="midpoint")", {3}, "", 8));
        fig.point(9)->drag({0, 0}, {1, 1}); // linep1 takes the drag's end: the line's p1 and its point follow
        expect_at(fig.line(3)->get_p1(), 1, 1, "line p1");
        expect_at(fig.point(1)->get_position(), 1, 1, "the line's first point");
        // The line also records that its first end was moved.
        EXPECT_TRUE(fig.line(3)->get_p1_moved());
        fig.point(8)->set_position(3, 1); // the midpoint of a line moves its p2
        // With p1 now at (1, 1), the midpoint at (3, 1) requires p2 = (5, 1).
        expect_at(fig.point(2)->get_position(), 5, 1, "the line's second point");
    }
    {
        Figure fig(R"(<arc id="1" x="0" y="0" r="2" start="0" end="d90"/>)" + subject(R"(constraint="arcstart")", {1}) +
                   subject(R"(constraint="centre")", {1}, "", 8));
        fig.point(9)->drag({0, 0}, {0, -5});
        expect_at(fig.point(9)->get_position(), 0, -2, "arcstart projected onto the circle");
        // Normalised before comparing, so any equal angle passes; the start moves to 270°, where
        // (0, -2) lies.
        EXPECT_NEAR(geom_normalise_angle(fig.arc(1)->get_start_angle()), 3 * geom_pi / 2, 1e-12);
        fig.point(8)->drag({0, 0}, {1, 1}); // the centre moves by the drag
        // The centre follows the drag's offset of (1, 1).
        expect_at(fig.arc(1)->get_centre(), 1, 1, "centre");
    }
    {
        Figure fig(unit_circle + x_axis + subject(R"(constraint="circleline1")", {1, 2}));
        fig.point(9)->drag({0, 0}, {1, 0.5}); // onto the line, and the circle moves by as much
        expect_at(fig.point(9)->get_position(), 1, 0, "on the line");
        // The point stays at (1, 0) on the line, and the circle centre moves down by 0.5.
        expect_at(fig.arc(1)->get_centre(), 0, -0.5, "circle moved");
    }
    { // circleline of a line and a circle: the line turns through the point's place
        Figure fig(x_axis + unit_circle + subject(R"(constraint="circleline1")", {2, 1}));
        fig.point(9)->set_position(0, 3);
        expect_at(fig.point(9)->get_position(), 0, 1, "onto the circle");
        // p1 keeps its distance 2 from the centre, since |(-1.2, 1.6)| = 2, and the line from p2
        // (2, 0) through p1 passes through (0, 1).
        expect_at(fig.line(2)->get_p1(), -1.2, 1.6, "line p1");
        expect_at(fig.line(2)->get_p2(), 2, 0, "line p2 kept");
    }
    { // perpendicular to a line: the line turns to meet the point at a right angle
        Figure fig(pt(1, 0, 0) + R"(<line id="2" x1="0" y1="0" x2="1" y2="1"/>)" +
                   subject(R"(constraint="perpendicular" x="3" y="0")", {1, 2}));
        fig.point(9)->set_position(0, 2);
        // The point at (0, 2) is straight above P0, so the line turns to slope 0.
        EXPECT_NEAR(fig.line(2)->get_slope(), 0, 1e-12);
        expect_at(fig.point(1)->get_position(), 0, 0, "P0 at the line's first end");
        fig.point(9)->set_position(3, 0); // on the line itself: the parents stay
        EXPECT_NEAR(fig.line(2)->get_slope(), 0, 1e-12);
    }
}

TEST(PointConstraints, Dragging)
{
    // Point 9 starts at (1, 0) on the circle; point 8 is a tangent point from point 2 at (2, 0).
    Figure fig(unit_circle + pt(2, 2, 0) + subject(R"(constraint="locus" locus="circle" x="1" y="0")", {1}) +
               subject(R"(constraint="tangent1")", {2, 1}, "", 8));
    geom_point* on_circle = fig.point(9);
    on_circle->drag({1, 0}, {0, 3}); // a locus point goes to the drag's end, then onto its path
    expect_at(on_circle->get_position(), 0, 1, "locus drag");
    geom_point* free_point = fig.point(2);
    free_point->drag({5, 5}, {6, 5}); // others move by the drag
    // The drag's offset is (1, 0), so the free point goes from (2, 0) to (3, 0).
    expect_at(free_point->get_position(), 3, 0, "free drag");
    geom_point* tangent = fig.point(8);
    const geom_pt t = tangent->get_position();
    tangent->drag({0, 0}, {0, 0.5}); // moved by the drag, then its parent follows
    expect_at(tangent->get_position(), t.m_x, t.m_y + 0.5, "tangent point dragged");
    // The free point is the tangent's outside parent, so it has moved away from x = 3.
    EXPECT_NE(free_point->get_x(), 3);
}

TEST(PointConstraints, MagneticLociLetGoBeyondSixPixels)
{
    // 20 pixels per unit: 4 pixels is 0.2, 8 pixels 0.4.
    for (const char* kind : {"magneticlocus", "stickymagneticlocus"}) {
        Figure fig(unit_circle + "<point id=\"9\" constraint=\"" + kind +
                   R"(" locus="circle" x="1" y="0"><parent ref="1"/></point>)");
        geom_point* p = fig.point(9);
        // 4 pixels out of the circle, inside the six-pixel range, so the point snaps back onto it.
        p->drag({1, 0}, {1.2, 0});
        expect_at(p->get_position(), 1, 0, std::string(kind) + " 4 px out snaps");
        // 8 pixels out is beyond the range, so the point is released where it was dropped.
        p->drag({1, 0}, {1.4, 0});
        expect_at(p->get_position(), 1.4, 0, std::string(kind) + " 8 px out stays");
    }
}

TEST(PointConstraints, SameArcFollowsTheArcOfItsReference)
{
    // (1, 0) and (0, 1) split the unit circle into a quarter arc and a major arc; samearc keeps
    // the point on whichever of the two holds its reference.
    const std::string arc_points = unit_circle + pt(2, 1, 0) + pt(3, 0, 1);
    const double r = std::sqrt(0.5);
    {
        // The reference starts at 45°, (r, r), on the quarter arc.
        Figure fig(arc_points + subject("constraint=\"locus\" locus=\"samearc\" x=\"" + std::to_string(r) + "\" y=\"" +
                                            std::to_string(r) + "\"",
                                        {1, 2, 3}));
        geom_point* p = fig.point(9);
        p->drag({0, 0}, {-1, 0}); // the quarter arc holds the reference: the nearer end
        // The drag's end (-1, 0) lies on the other arc, so the point stops 0.0005 radians inside
        // the quarter arc's end at 90°.
        expect_at(p->get_position(), std::cos(geom_pi / 2 - 0.0005), std::sin(geom_pi / 2 - 0.0005), "quarter arc",
                  1e-9);
    }
    {
        // Starting at (-1, 0) puts the reference on the major arc, and (0, -1) lies on that same
        // arc.
        Figure fig(arc_points + subject(R"(constraint="locus" locus="samearc" x="-1" y="0")", {1, 2, 3}));
        geom_point* p = fig.point(9);
        p->drag({0, 0}, {0, -1}); // the reference on the major arc: it stays on that arc
        expect_at(p->get_position(), 0, -1, "major arc");
        expect_at(p->get_reference(), 0, -1, "the reference follows");
    }
}

TEST(PointConstraints, ConstructedPoints)
{
    // Points built directly from parent pointers, outside any figure.
    geom_point a(0, 0), b(4, 2);
    // The midpoint constructor places the point at once and gives it the colour red.
    geom_point mid(std::vector<geom_obj*>{&a, &b}, geom_point::midpoint);
    expect_at(mid.get_position(), 2, 1, "midpoint constructor");
    EXPECT_TRUE(mid.is_initialised());
    EXPECT_EQ(mid.style.colour, wxColour(255, 0, 0));
    // Scaling b by 0.5 about a gives (2, 1); such a point is drawn in black.
    geom_point scaled(std::vector<geom_obj*>{&b, &a}, geom_point::scale, std::vector<double>{0.5});
    expect_at(scaled.get_position(), 2, 1, "scale with a parameter");
    EXPECT_TRUE(scaled.is_initialised()); // it moved
    EXPECT_EQ(scaled.style.colour, *wxBLACK);
    // Scaling a about itself leaves it where it was, so it does not count as initialised.
    geom_point unmoved(std::vector<geom_obj*>{&a, &a}, geom_point::scale, std::vector<double>{2});
    EXPECT_FALSE(unmoved.is_initialised());
}

} // namespace
