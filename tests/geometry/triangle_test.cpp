// Triangles: the three solvers from their attributes, the vertices of point parents,
// and what a triangle offers other objects (nothing to hit, drag or avoid).
#include "geometry/geom_figure.h"
#include "geometry/geom_point.h"
#include "geometry/geom_triangle.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Wraps the body in a geomfigure root, records a failed load as a non-fatal expectation, and
// returns object 9 as a triangle, or null if it is absent or of another kind.
geom_triangle* read_triangle(geom_figure& f, const std::string& body)
{
    EXPECT_TRUE(f.load_text("<geomfigure>" + body + "</geomfigure>")) << f.last_error();
    return dynamic_cast<geom_triangle*>(f.find_object(9));
}

struct Solved {
    const char* attributes;
    geom_pt p3;
    bool finite;
};

TEST(Triangles, SolvedFromSizes)
{
    // An equilateral triangle of side 2 on the x axis has its apex at (1, √3).
    const double r3 = std::sqrt(3.0);
    // For 3-4-5 the solver puts p1 at the origin and p2 at (3, 0), leaving p3 at (0, 4). Angles
    // 60.9 and 60.2 are cut to whole degrees, giving the equilateral case, while sides 1, 1, 5
    // break the triangle inequality.
    const Solved cases[] = {
        {R"(constraint="angle2sides" angle1="90" side1="3" side2="4")", {0, 4}, true},
        {R"(constraint="3sides" side1="3" side2="4" side3="5")", {0, 4}, true},
        {R"(constraint="3sides" side1="2" side2="2" side3="2")", {1, r3}, true},
        {R"(constraint="side2angles" side1="2" angle1="60" angle2="60")", {1, r3}, true},
        {R"(constraint="side2angles" side1="2" angle1="60.9" angle2="60.2")", {1, r3}, true}, // whole degrees
        {R"(constraint="3sides" side1="1" side2="1" side3="5")", {0, 0}, false},              // no such triangle
        {R"(constraint="side2angles" side1="2" angle1="90" angle2="90")", {0, 0}, false},     // parallel sides
        {R"(constraint="3sides")", {0, 0}, false},                                            // sizes not given are 0
    };
    for (const Solved& c : cases) {
        geom_figure f;
        geom_triangle* t = read_triangle(f, std::string("<triangle id=\"9\" ") + c.attributes + "/>");
        ASSERT_NE(t, nullptr) << c.attributes;
        EXPECT_EQ(t->get_p1(), geom_pt(0, 0)) << c.attributes;
        if (!c.finite) {
            EXPECT_FALSE(std::isfinite(t->get_p3().m_x) && std::isfinite(t->get_p3().m_y)) << c.attributes;
            continue;
        }
        // p2's x equals its distance from p1 at the origin only if p2 lies on the non-negative x
        // axis.
        EXPECT_NEAR(t->get_p2().m_x, geom_distance(t->get_p1(), t->get_p2()), 1e-12) << c.attributes;
        EXPECT_NEAR(t->get_p3().m_x, c.p3.m_x, 1e-9) << c.attributes;
        EXPECT_NEAR(t->get_p3().m_y, c.p3.m_y, 1e-9) << c.attributes;
    }
}

TEST(Triangles, PointParentsLabelsAndInertness)
{
    geom_figure f;
    geom_triangle* t = read_triangle(
        f, R"(<point id="1" x="1" y="1"/><point id="2" x="4" y="1"/><point id="3" x="2" y="5"/>
        <triangle id="9" side2label="%.1f" angle3label="γ" point1label="A" bogus="1">
        <parent ref="1"/><parent ref="2"/><parent ref="3"/></triangle>)");
    ASSERT_NE(t, nullptr);
    // Three point parents select the three_points solver, and the unknown attribute bogus does not
    // stop the load.
    EXPECT_EQ(t->get_constraint(), geom_triangle::three_points);
    EXPECT_EQ(t->get_p3(), geom_pt(2, 5));
    // Label attributes are numbered from 1 but stored from index 0, so side2label lands in
    // side_labels[1].
    EXPECT_EQ(t->side_labels[1], "%.1f");
    EXPECT_EQ(t->angle_labels[2], wxString::FromUTF8("γ"));
    EXPECT_EQ(t->point_labels[0], "A");
    dynamic_cast<geom_point*>(f.find_object(3))->set_position(3, 6);
    EXPECT_TRUE(t->update());
    EXPECT_EQ(t->get_p3(), geom_pt(3, 6));
    // The drag leaves p1 at its parent's position (1, 1).
    t->drag({0, 0}, {1, 1});
    EXPECT_EQ(t->get_p1(), geom_pt(1, 1));
    EXPECT_FALSE(t->hit_test(1, 1, 10));
    EXPECT_FALSE(t->is_shown());
    double a, b, c, d;
    t->get_extents(a, b, c, d);
    // The box spans the vertices (1,1), (4,1) and (3,6), giving xmin 1, ymin 1, xmax 4 and ymax 6.
    EXPECT_EQ((std::vector<double>{a, b, c, d}), (std::vector<double>{1, 1, 4, 6}));
    // Turning by π about the origin sends p2 from (4, 1) to (-4, -1), while parent point 2 keeps x
    // = 4.
    t->rotate(geom_pi, 0, 0);
    EXPECT_NEAR(t->get_p2().m_x, -4, 1e-12);
    EXPECT_EQ(dynamic_cast<geom_point*>(f.find_object(2))->get_x(), 4); // parents stay
}

} // namespace
