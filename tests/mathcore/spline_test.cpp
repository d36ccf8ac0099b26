/*
 * Checks the curve routines of mathcore/spline.h: a cardinal spline through a list of points, its
 * tangents and per-segment cubic coefficients, a tridiagonal solver, and an interpolating cubic
 * spline with selectable end conditions. The tests pin down exact endpoints, how out-of-range
 * segments and parameters are clamped, and the status codes for too few or badly ordered points.
 * The cubic spline cases lean on the fact that exact end conditions make it reproduce a cubic, so
 * any sampled value can be checked against the polynomial.
 */
#include "mathcore/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Five points that go up and down, shared by the cardinal spline tests; they form segments 0 to 3.
const std::vector<point2d> zigzag = {{0, 0}, {1, 2}, {3, -1}, {4, 4}, {6, 0}};

TEST(CardinalSpline, PassesExactlyThroughSegmentEnds)
{
    for (std::size_t s = 0; s + 1 < zigzag.size(); ++s) {
        // Ends are compared with EXPECT_EQ, so they must come out exactly, not just nearly.
        EXPECT_EQ(cardinal_spline_point(s, 0, zigzag, 0.4), zigzag[s]);
        EXPECT_EQ(cardinal_spline_point(s, 1, zigzag, 0.4), zigzag[s + 1]);
        // With more than two points t is clamped to [0, 1]: -0.5 gives the segment start and 1.5
        // its end.
        EXPECT_EQ(cardinal_spline_point(s, -0.5, zigzag, 0.4), zigzag[s]);
        EXPECT_EQ(cardinal_spline_point(s, 1.5, zigzag, 0.4), zigzag[s + 1]);
    }
    // The wrapped value of -1 yields the first point while 4, one past the last segment, and 77
    // yield the last, so -1 is not handled like the other large indices.
    EXPECT_EQ(cardinal_spline_point(static_cast<std::size_t>(-1), 0.5, zigzag, 0.4), zigzag.front());
    EXPECT_EQ(cardinal_spline_point(4, 0.5, zigzag, 0.4), zigzag.back());
    EXPECT_EQ(cardinal_spline_point(77, 0.5, zigzag, 0.4), zigzag.back());
}

TEST(CardinalSpline, FewPoints)
{
    // No points give the origin; one point gives that point whatever the segment.
    EXPECT_EQ(cardinal_spline_point(0, 0.5, {}, 0.4), (point2d{0, 0}));
    EXPECT_EQ(cardinal_spline_point(3, 0.5, {{2, 5}}, 0.4), (point2d{2, 5}));
    // Two points: the straight line for every t and any segment, no clamping.
    const std::vector<point2d> two = {{1, 1}, {3, 5}};
    // Two points are not clamped: t = 2 gives (1 + 4, 1 + 8) = (5, 9), past the second point.
    for (double t : {-1.0, 0.0, 0.25, 1.0, 2.0}) {
        point2d p = cardinal_spline_point(9, t, two, 0.4);
        EXPECT_DOUBLE_EQ(p.x, 1 + 2 * t);
        EXPECT_DOUBLE_EQ(p.y, 1 + 4 * t);
    }
}

TEST(CardinalSpline, TangentsUseOneSidedEndsAndScaledCentralDifferences)
{
    point2d m0, m1;
    const double tension = 0.4, c = 0.3;
    // Segment 0 has no point before p0, so its start tangent is one-sided and unscaled by c.
    ASSERT_TRUE(cardinal_tangents(0, zigzag, tension, m0, m1));
    EXPECT_EQ(m0, (point2d{0.5, 1}));        // half of p1 - p0
    EXPECT_EQ(m1, (point2d{c * 3, c * -1})); // c (p2 - p0)
    ASSERT_TRUE(cardinal_tangents(1, zigzag, tension, m0, m1));
    EXPECT_EQ(m0, (point2d{c * 3, c * -1})); // c (p2 - p0)
    EXPECT_EQ(m1, (point2d{c * 3, c * 2}));  // c (p3 - p1)
    // Segment 3 joins the last two points, so its end tangent is one-sided.
    ASSERT_TRUE(cardinal_tangents(3, zigzag, tension, m0, m1));
    EXPECT_EQ(m0, (point2d{c * 3, c * 1})); // c (p4 - p2)
    EXPECT_EQ(m1, (point2d{1, -2}));        // half of p4 - p3

    // Preset so the false returns below can be seen to leave the outputs untouched.
    m0 = {7, 7};
    // Two points yield no tangents here even though cardinal_spline_point draws a line through
    // them; segment 4 has no end point.
    EXPECT_FALSE(cardinal_tangents(0, {{0, 0}, {1, 1}}, tension, m0, m1));
    EXPECT_EQ(m0, (point2d{7, 7}));
    EXPECT_FALSE(cardinal_tangents(4, zigzag, tension, m0, m1));
}

TEST(CardinalSpline, CoefficientsDescribeTheSameCurve)
{
    for (std::size_t s = 0; s + 1 < zigzag.size(); ++s) {
        // xc starts with a stray value, so the size check shows the vectors are replaced rather
        // than appended to.
        std::vector<double> xc = {9}, yc;
        ASSERT_TRUE(cardinal_segment_coefficients(s, zigzag, 0.4, xc, yc));
        ASSERT_EQ(xc.size(), 4u);
        ASSERT_EQ(yc.size(), 4u);
        for (double t : {0.1, 0.5, 0.8}) {
            point2d p = cardinal_spline_point(s, t, zigzag, 0.4);
            // Coefficients run from the highest power down and are evaluated by Horner's rule.
            EXPECT_NEAR(((xc[0] * t + xc[1]) * t + xc[2]) * t + xc[3], p.x, 1e-12);
            EXPECT_NEAR(((yc[0] * t + yc[1]) * t + yc[2]) * t + yc[3], p.y, 1e-12);
        }
    }
    std::vector<double> xc, yc;
    // A single point has no segment, hence no coefficients.
    EXPECT_FALSE(cardinal_segment_coefficients(0, {{0, 0}}, 0.4, xc, yc));
}

TEST(Tridiagonal, SolvesAndRejectsZeroDiagonal)
{
    // [2 1 0; 1 3 1; 0 1 4] x = [3, 5, 5]  ->  x = [1, 1, 1]
    std::vector<tridiagonal_column> cols = {{0, 2, 1}, {1, 3, 1}, {1, 4, 0}};
    std::vector<double> rhs = {3, 5, 5};
    auto x = solve_tridiagonal(3, cols, rhs);
    ASSERT_TRUE(x);
    ASSERT_EQ(x->size(), 3u);
    for (double v : *x)
        EXPECT_NEAR(v, 1, 1e-14);

    // A zero on the middle diagonal is refused instead of producing a result.
    std::vector<tridiagonal_column> singular = {{0, 2, 1}, {1, 0, 1}, {1, 4, 0}};
    EXPECT_FALSE(solve_tridiagonal(3, singular, rhs));
    // Four unknowns asked of three-element arrays are refused.
    EXPECT_FALSE(solve_tridiagonal(4, cols, rhs)); // arrays too short
}

double cube(double x)
{
    return x * x * x;
}

TEST(CubicSpline, ReproducesPolynomialsUnderEachEndCondition)
{
    std::vector<point2d> pts;
    for (double x : {-2.0, -0.5, 0.0, 1.0, 2.5, 3.0})
        pts.push_back({x, cube(x)});
    std::vector<double> m;
    // Exact first derivatives at the ends: a cubic is reproduced.
    ASSERT_EQ(cubic_spline_second_derivatives(pts, m, 1, 3 * 4.0, 1, 3 * 9.0), 0);
    ASSERT_EQ(m.size(), pts.size());
    for (double x : {-1.7, -0.2, 0.6, 2.0, 2.9})
        EXPECT_NEAR(cubic_spline_value(x, pts, m), cube(x), 1e-9) << x;
    // Exact second derivatives at the ends: the same.
    ASSERT_EQ(cubic_spline_second_derivatives(pts, m, 2, -12.0, 2, 18.0), 0);
    for (double x : {-1.7, 0.6, 2.9})
        EXPECT_NEAR(cubic_spline_value(x, pts, m), cube(x), 1e-9) << x;
    // Equal second derivatives at the ends hold for a parabola; extrapolation continues it.
    std::vector<point2d> par;
    for (double x : {0.0, 1.0, 1.5, 4.0})
        par.push_back({x, x * x - 3 * x});
    // The zeros passed with code 0 are not imposed, since the parabola's second derivative is 2
    // throughout yet it is still reproduced.
    ASSERT_EQ(cubic_spline_second_derivatives(par, m, 0, 0, 0, 0), 0);
    // -1 and 5 lie outside the knots 0 to 4.
    for (double x : {-1.0, 0.5, 3.0, 5.0})
        EXPECT_NEAR(cubic_spline_value(x, par, m), x * x - 3 * x, 1e-9) << x;
}

TEST(CubicSpline, Statuses)
{
    std::vector<double> m = {5};
    // Status 1 for a single point, with m cleared.
    EXPECT_EQ(cubic_spline_second_derivatives({{0, 0}}, m, 0, 0, 0, 0), 1);
    EXPECT_TRUE(m.empty());
    // Status 2 for a repeated x (1 then 1) or one going back (2 then 1).
    EXPECT_EQ(cubic_spline_second_derivatives({{0, 0}, {1, 1}, {1, 2}}, m, 0, 0, 0, 0), 2);
    EXPECT_EQ(cubic_spline_second_derivatives({{0, 0}, {2, 1}, {1, 2}}, m, 0, 0, 0, 0), 2);
    // With two points the end conditions are not applied: m is two zeros though code 2 asks for 9.
    EXPECT_EQ(cubic_spline_second_derivatives({{0, 0}, {1, 1}}, m, 1, 7, 2, 9), 0);
    EXPECT_EQ(m, (std::vector<double>{0, 0}));
    // A first segment of the smallest width has a diagonal h/3 that is exactly 0.
    EXPECT_EQ(cubic_spline_second_derivatives({{0, 0}, {5e-324, 1}, {1, 2}}, m, 1, 0, 0, 0), 3);
    EXPECT_TRUE(m.empty());
    // A single knot gives NaN for any x.
    EXPECT_TRUE(std::isnan(cubic_spline_value(0.5, {{0, 0}}, {0})));
}

} // namespace
