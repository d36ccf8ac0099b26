#pragma once
// Cardinal (Hermite) splines for plotted curves and an interpolating cubic spline with its
// tridiagonal solver.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

struct point2d {
    double x = 0;
    double y = 0;
};

inline point2d operator+(point2d a, point2d b)
{
    return {a.x + b.x, a.y + b.y};
}
inline point2d operator-(point2d a, point2d b)
{
    return {a.x - b.x, a.y - b.y};
}
inline bool operator==(point2d a, point2d b)
{
    return a.x == b.x && a.y == b.y;
}

point2d scale_point(double s, point2d p);
point2d divide_point(point2d p, double d);

// Cubic Hermite interpolation between p0 (t = 0) and p1 (t = 1) with tangents m0, m1.
point2d hermite_point(double t, point2d p0, point2d p1, point2d m0, point2d m1);

// End tangents of one segment of the cardinal spline through the points; false (outputs
// untouched) with fewer than 3 points or a segment outside 0 .. n-2.
bool cardinal_tangents(std::size_t segment, const std::vector<point2d>& points, double tension, point2d& m0,
                       point2d& m1);

// The point at parameter t of a segment (between points[segment] and points[segment+1]).
// With two points it is the straight line for every t; with three or more t is clamped to
// the segment's end points, a segment index that is negative read as signed gives the first
// point and one past the last segment the last point.
point2d cardinal_spline_point(std::size_t segment, double t, const std::vector<point2d>& points, double tension);

// Power-basis coefficients (t^3 first) of one segment, for x and y; false when the tangents
// cannot be formed.
bool cardinal_segment_coefficients(std::size_t segment, const std::vector<point2d>& points, double tension,
                                   std::vector<double>& x_coefficients, std::vector<double>& y_coefficients);

// One column of a tridiagonal matrix.
struct tridiagonal_column {
    double above = 0;    // row i-1, column i
    double diagonal = 0; // row i, column i
    double below = 0;    // row i+1, column i
};

// Solves the n x n system; nothing when a diagonal entry passed in is exactly 0 or the
// arrays are shorter than n. The diagonals are overwritten by the elimination.
std::optional<std::vector<double>> solve_tridiagonal(std::size_t n, std::span<tridiagonal_column> columns,
                                                     std::span<const double> rhs);

// End conditions of the interpolating cubic spline.
enum cubic_spline_end_kind {
    spline_end_equal_second = 0, // M0 = M1 at that end (value unused)
    spline_end_first_derivative = 1,
    spline_end_second_derivative = 2,
};

// Second derivatives at the points: 0 success, 1 fewer than 2 points, 2 x not strictly
// increasing, 3 the solve failed. The result is cleared first.
int cubic_spline_second_derivatives(const std::vector<point2d>& points, std::vector<double>& second_derivatives,
                                    int start_kind, double start_value, int end_kind, double end_value);

// Value of the spline at x; outside the points the end segments are extrapolated. NaN when
// there are fewer than 2 points or the derivative list does not match.
double cubic_spline_value(double x, const std::vector<point2d>& points, const std::vector<double>& second_derivatives);
