// Plane geometry: the stated numerics, result orders and degenerate cases.
#include "geometry/geom_plane.h"
#include "figure_test_helpers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using geomtest::pi;
// sin 60°: the y of the points at ±60° on the unit circle, such as the tangent points from (2, 0)
// or the crossings of unit circles whose centres are 1 apart.
const double r3 = std::sqrt(3.0) / 2;

// A macro rather than a function, so gtest reports the failing call site; both coordinates are
// checked to 1e-9.
#define EXPECT_PT(p, X, Y)                                                                                             \
    do {                                                                                                               \
        EXPECT_NEAR((p).m_x, (X), 1e-9);                                                                               \
        EXPECT_NEAR((p).m_y, (Y), 1e-9);                                                                               \
    } while (0)

TEST(Angles, NormaliseAndDirection)
{
    // Normalising maps angles into one turn starting at 0: -0.1 becomes 2π - 0.1, and 2π itself
    // must come out as exactly 0, not as 2π.
    EXPECT_NEAR(geom_normalise_angle(-0.1), 2 * pi - 0.1, 1e-12);
    EXPECT_EQ(geom_normalise_angle(2 * pi), 0);
    // Direction angles count counterclockwise from the positive x axis; a zero vector, from (0, 0)
    // to (0, 0), is expected to give π/2 rather than NaN.
    struct Case {
        geom_pt to;
        double expected;
    } cases[] = {{{0, 1}, pi / 2}, {{0, -1}, 3 * pi / 2}, {{-1, 0}, pi}, {{0, 0}, pi / 2}, {{1, 0}, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(geom_direction_angle(geom_pt(0, 0), c.to), c.expected, 1e-12) << c.to.m_x << "," << c.to.m_y;
    // Collinear vectors stay defined (the cosine is kept in [-1, 1]).
    // acos is steep near -1: one rounding step in the quotient moves the angle by 2e-8.
    EXPECT_NEAR(geom_vector_angle({3, 3}, {1, 1}, {-1, -1}), pi, 1e-7);
    // The angle is taken at the middle point: the arms (2, 0) and (0, 5) from the origin are
    // perpendicular.
    EXPECT_NEAR(geom_vector_angle({2, 0}, {0, 0}, {0, 5}), pi / 2, 1e-12);
    // A zero-length arm yields exactly 0, not NaN.
    EXPECT_EQ(geom_vector_angle({0, 0}, {0, 0}, {1, 1}), 0);
}

TEST(Slopes, UnguardedValues)
{
    // No guards: a vertical pair gives an infinite slope and two equal points give 0/0, which is
    // NaN.
    EXPECT_TRUE(std::isinf(geom_slope({1, 1}, {1, 5})));
    EXPECT_TRUE(std::isnan(geom_slope({1, 1}, {1, 1})));
    // The perpendicular slope is -1/m: infinity gives 0, 0 gives infinity and 2 gives -0.5.
    EXPECT_EQ(geom_perpendicular_slope(INFINITY), 0);
    EXPECT_TRUE(std::isinf(geom_perpendicular_slope(0)));
    EXPECT_EQ(geom_perpendicular_slope(2), -0.5);
    // One step from the start with the larger of the two coordinate changes equal to 1: slope 0.5
    // steps 1 in x, while slopes 4 and infinity step 1 in y.
    EXPECT_PT(geom_slope_step({0, 0}, INFINITY), 0, 1);
    EXPECT_PT(geom_slope_step({0, 0}, 0.5), 1, 0.5);
    EXPECT_PT(geom_slope_step({0, 0}, 4), 0.25, 1);
    // The expected (-1, 0) is one unit from (0, 0) in the direction of (-5, 0).
    EXPECT_PT(geom_slope_step_toward({-5, 0}, {0, 0}, 0), -1, 0);
}

TEST(Points, ReflectionBranches)
{
    EXPECT_PT(geom_reflect_point({3, 2}, {1, 0}, {1, 5}), -1, 2); // vertical mirror
    EXPECT_PT(geom_reflect_point({3, 2}, {0, 1}, {5, 1}), 3, 0);  // horizontal mirror
    EXPECT_PT(geom_reflect_point({1, 0}, {0, 0}, {1, 1}), 0, 1);  // y = x
    EXPECT_PT(geom_rotate_point({1, 0}, {0, 0}, pi / 2), 0, 1);
    // Projecting onto a line whose two points coincide returns that point.
    EXPECT_PT(geom_project_point({5, 5}, {2, 2}, {2, 2}), 2, 2);
    // The distance from (4, 1) to the vertical line x = 1 is 3.
    EXPECT_NEAR(geom_point_line_distance({4, 1}, {1, 0}, {1, 9}), 3, 1e-12);
}

TEST(Tests, OnArcIncludesStartExcludesEnd)
{
    // The arc from 0 to π/2 is half-open: its start point counts as on it, its end point at π/2
    // does not.
    EXPECT_TRUE(geom_point_on_arc({1, 0}, {0, 0}, 1, 0, pi / 2, 1e-9));
    EXPECT_FALSE(geom_point_on_arc({std::cos(pi / 2), 1}, {0, 0}, 1, 0, pi / 2, 1e-9));
    // An arc whose end is exactly one turn after its start is empty, not a full circle.
    EXPECT_FALSE(geom_point_on_arc({1, 0}, {0, 0}, 1, 1, 1 + 2 * pi, 1e-9)); // start = end: empty
    // The ray runs from (0, 0) through (1, 0) without end, while the segment stops at (1, 0), so
    // (5, 0) is on the ray only.
    EXPECT_TRUE(geom_point_on_ray({5, 0}, {0, 0}, {1, 0}, 1e-9));
    EXPECT_FALSE(geom_point_on_ray({-5, 0}, {0, 0}, {1, 0}, 1e-9));
    EXPECT_FALSE(geom_point_on_segment({5, 0}, {0, 0}, {1, 0}, 1e-9));
}

TEST(Tests, PolygonIsNotClosedImplicitly)
{
    // The closed list repeats the first vertex; the open list does not, and no closing edge is
    // added for it.
    const std::vector<geom_pt> closed{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    const std::vector<geom_pt> open{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_TRUE(geom_point_in_polygon(1, 1, closed));
    EXPECT_FALSE(geom_point_in_polygon(-1, 1, closed));
    // From (-1, 1) only the right edge at x = 2 lies across its row, so the point counts as
    // inside.
    EXPECT_TRUE(geom_point_in_polygon(-1, 1, open));  // the left edge is missing
    EXPECT_TRUE(geom_point_in_polygon(1, 0, closed)); // half-open rule: bottom in, top out
    EXPECT_FALSE(geom_point_in_polygon(1, 2, closed));
    // A single vertex has no edges, so nothing is inside.
    EXPECT_FALSE(geom_point_in_polygon(0, 0, {{0, 0}}));
}

TEST(Intersections, LineCircleOrderAndZeroCount)
{
    // In the table the first output is the crossing farther along the direction from p to q;
    // reversing the line swaps the two. A tangent line gives a count of 1 with the touching point
    // in both outputs.
    const geom_pt o(0, 0);
    geom_pt a, b;
    struct Case {
        geom_pt p, q;
        int count;
        geom_pt out1, out2;
    } cases[] = {
        {{0, -5}, {0, 5}, 2, {0, 1}, {0, -1}}, {{0, 5}, {0, -5}, 2, {0, -1}, {0, 1}},
        {{-5, 0}, {5, 0}, 2, {1, 0}, {-1, 0}}, {{5, 0}, {-5, 0}, 2, {-1, 0}, {1, 0}},
        {{1, -5}, {1, 5}, 1, {1, 0}, {1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(geom_line_circle_intersections(o, 1, c.p, c.q, a, b), c.count);
        EXPECT_PT(a, c.out1.m_x, c.out1.m_y);
        EXPECT_PT(b, c.out2.m_x, c.out2.m_y);
    }
    // No solution: written anyway, NaN where the square root fails.
    EXPECT_EQ(geom_line_circle_intersections(o, 1, {5, -1}, {5, 1}, a, b), 0);
    EXPECT_EQ(a.m_x, 5);
    EXPECT_TRUE(std::isnan(a.m_y));
    // A sloped line that misses the circle leaves NaN in every coordinate written.
    EXPECT_EQ(geom_line_circle_intersections(o, 1, {-5, 3}, {5, 4}, a, b), 0);
    EXPECT_TRUE(std::isnan(a.m_x) && std::isnan(a.m_y) && std::isnan(b.m_x));

    // The segment from the centre to (5, 0) keeps only the crossing at (1, 0); the ray toward (-5,
    // 0) keeps only (-1, 0), since the other crossing lies behind its start.
    EXPECT_EQ(geom_segment_circle_intersections(o, 1, {0, 0}, {5, 0}, a, b), 1);
    EXPECT_PT(a, 1, 0);
    EXPECT_EQ(geom_ray_circle_intersections(o, 1, {0, 0}, {-5, 0}, a, b), 1);
    EXPECT_PT(a, -1, 0);
}

TEST(Intersections, CircleCircle)
{
    // The outputs start at (7, 7) so the test can see whether they get written. Circles whose
    // centres are 2 apart with radii 1 and 1 touch once, and both outputs get the touching point.
    geom_pt a(7, 7), b(7, 7);
    EXPECT_EQ(geom_circle_circle_intersections({0, 0}, 1, {2, 0}, 1, a, b), 1);
    EXPECT_PT(a, 1, 0);
    EXPECT_PT(b, 1, 0);
    a = b = geom_pt(7, 7);
    // Centres 3 apart with total radius 2 give no crossing, and the outputs stay as they were.
    EXPECT_EQ(geom_circle_circle_intersections({0, 0}, 1, {3, 0}, 1, a, b), 0);
    EXPECT_PT(a, 7, 7); // untouched
    // Concentric circles report 0 crossings.
    EXPECT_EQ(geom_circle_circle_intersections({0, 0}, 1, {0, 0}, 2, a, b), 0);
    EXPECT_EQ(geom_circle_circle_intersections({0, 0}, 1, {1, 0}, 1, a, b), 2);
    EXPECT_PT(a, 0.5, -r3); // right of the direction between the centres
    EXPECT_PT(b, 0.5, r3);
    // Arcs: of the two crossings only (0.5, -r3), at 300 degrees on the first circle,
    // lies on both arcs.
    EXPECT_EQ(geom_arc_arc_intersections({0, 0}, 1, pi, 2 * pi, {1, 0}, 1, 0, 2 * pi - 0.001, a, b), 1);
    EXPECT_PT(a, 0.5, -r3);
}

TEST(Intersections, LineLine)
{
    geom_pt out(9, 9);
    // Two parallel vertical lines give false and leave out unchanged.
    EXPECT_FALSE(geom_line_line_intersection(out, {1, 0}, {1, 5}, {2, 0}, {2, 5}));
    EXPECT_PT(out, 9, 9);
    EXPECT_TRUE(geom_line_line_intersection(out, {0, 0}, {1, 0}, {3, 7}, {3, 9}));
    EXPECT_PT(out, 3, 0);
    // The line through (0, 1) with slope 1 meets the vertical line through (2, 0) at (2, 3), so an
    // infinite slope is handled.
    EXPECT_TRUE(geom_point_slope_intersection(out, {0, 1}, 1, {2, 0}, INFINITY));
    EXPECT_PT(out, 2, 3);
}

TEST(NearestPoints, InsetSegmentRayAndArc)
{
    // The segment from (0, 0) to (10, 0) with inset 2 is clamped to x in [2, 8]. An inset of 6 is
    // more than half the length of 5, and the result is the midpoint (5, 0).
    EXPECT_PT(geom_nearest_point_on_inset_segment({-5, 1}, {0, 0}, {10, 0}, 2), 2, 0);
    EXPECT_PT(geom_nearest_point_on_inset_segment({-5, 1}, {0, 0}, {10, 0}, 6), 5, 0);
    EXPECT_PT(geom_nearest_point_on_inset_segment({4, 3}, {0, 0}, {10, 0}, 1), 4, 0);
    // A ray is inset only at its start: (50, 1) far beyond the second point still projects to (50,
    // 0).
    EXPECT_PT(geom_nearest_point_on_inset_ray({-5, 1}, {0, 0}, {10, 0}, 1), 1, 0);
    EXPECT_PT(geom_nearest_point_on_inset_ray({50, 1}, {0, 0}, {10, 0}, 1), 50, 0);
    // The end at π/2 is nearer to (-1, -0.1) than the start is: about 1.49 against 2.0. The
    // expected point lies 0.0005 radians short of that end, although the last argument is 0.
    const geom_pt e = geom_nearest_point_on_arc({-1, -0.1}, {0, 0}, 1, 0, pi / 2, 0);
    EXPECT_PT(e, std::cos(pi / 2 - 0.0005), std::sin(pi / 2 - 0.0005));
    // (3, 4) is 5 from the centre; scaled to radius 1 it gives (0.6, 0.8).
    EXPECT_PT(geom_nearest_point_on_circle({3, 4}, {0, 0}, 1), 0.6, 0.8);
    EXPECT_PT(geom_point_at_distance_from_segment({5, 3}, {0, 0}, {10, 0}, 2), 5, 2);
    // (14, 3) is exactly 5 from the end (10, 0), so it comes back unchanged.
    EXPECT_PT(geom_point_at_distance_from_segment({14, 3}, {0, 0}, {10, 0}, 5), 14, 3);
    EXPECT_PT(geom_radial_point_on_ellipse({5, 0}, {0, 0}, 2, 4, 0), 2, 0);
    EXPECT_PT(geom_radial_point_on_ellipse({5, 0}, {0, 0}, 2, 4, pi / 2), 1, 0);
}

TEST(Constructions, TangentsOrders)
{
    geom_pt a, b;
    // The right-hand tangent point as seen from q comes first: from (2, 0), looking toward the
    // centre, that is (0.5, r3).
    EXPECT_TRUE(geom_tangent_points({2, 0}, {0, 0}, 1, a, b));
    EXPECT_PT(a, 0.5, r3);
    EXPECT_PT(b, 0.5, -r3);
    EXPECT_TRUE(geom_tangent_points({-2, 0}, {0, 0}, 1, a, b));
    EXPECT_PT(a, -0.5, -r3);
    // A point inside the circle has no tangents and gives false.
    EXPECT_FALSE(geom_tangent_points({0.5, 0}, {0, 0}, 1, a, b));
    // Straight above the centre: solved, with the right-hand point first as seen from q.
    EXPECT_TRUE(geom_tangent_points({0, 2}, {0, 0}, 1, a, b));
    EXPECT_PT(a, -r3, 0.5);
    EXPECT_PT(b, r3, 0.5);

    // Equal circles 4 apart: the last argument picks the side, 1 for the lower common tangent y =
    // -1 and 0 for the upper one y = 1. The outputs are the touching points on each circle.
    EXPECT_TRUE(geom_common_tangent({0, 0}, 1, {4, 0}, 1, a, b, 1));
    EXPECT_PT(a, 0, -1);
    EXPECT_PT(b, 4, -1);
    geom_common_tangent({0, 0}, 1, {4, 0}, 1, a, b, 0);
    EXPECT_PT(a, 0, 1);
    EXPECT_PT(b, 4, 1);

    // The nearest point of the unit circle to (3, 0) is (1, 0); the tangent there is x = 1,
    // returned as the points one unit either side of it.
    geom_tangent_at_nearest_point({3, 0}, {0, 0}, 1, a, b);
    EXPECT_PT(a, 1, -1);
    EXPECT_PT(b, 1, 1);
}

TEST(Constructions, BisectorAndTrisectors)
{
    // The arms have equal length 2, so the bisector foot on the segment from a to b is its
    // midpoint.
    EXPECT_PT(geom_bisector_foot({2, 0}, {0, 0}, {0, 2}), 1, 1);
    // The feet lie on the segment from a to b, which is x + y = 1 here, at 30° and 60° from the
    // vertex.
    const geom_pt t1 = geom_trisector_foot_1({1, 0}, {0, 0}, {0, 1});
    EXPECT_NEAR(geom_direction_angle({0, 0}, t1), pi / 6, 1e-12);
    EXPECT_NEAR(t1.m_x + t1.m_y, 1, 1e-12);
    const geom_pt t2 = geom_trisector_foot_2({1, 0}, {0, 0}, {0, 1});
    EXPECT_NEAR(geom_direction_angle({0, 0}, t2), pi / 3, 1e-12);
    // Clockwise from a to b: the first trisector still lies next to a.
    const geom_pt t3 = geom_trisector_foot_1({0, 1}, {0, 0}, {1, 0});
    EXPECT_NEAR(geom_direction_angle({0, 0}, t3), pi / 3, 1e-12);
    // When a equals b the angle is zero, and the foot is that point.
    EXPECT_PT(geom_trisector_foot_1({1, 1}, {0, 0}, {1, 1}), 1, 1);
}

} // namespace
