/*
 * Evaluates two kinds of spline through a list of 2-D points. A cardinal spline works per segment:
 * cardinal_tangents derives the segment's end tangents from neighbouring points and tension, and
 * hermite_point or cardinal_segment_coefficients turn them into a point or cubic coefficients. A
 * cubic spline is a function of x. cubic_spline_second_derivatives solves a tridiagonal system,
 * through solve_tridiagonal, for the second derivative at each point. cubic_spline_value must then
 * be given the same points with that result.
 */
#include "mathcore/spline.h"

#include <cmath>
#include <cstddef>
#include <limits>

point2d scale_point(double s, point2d p)
{
    return {s * p.x, s * p.y};
}
point2d divide_point(point2d p, double d)
{
    return {p.x / d, p.y / d};
}

// At t = 0 only h00 is 1, and at t = 1 only h01 is, so the curve passes through p0 and p1; h10 and
// h11 weight the tangents.
point2d hermite_point(double t, point2d p0, point2d p1, point2d m0, point2d m1)
{
    double t2 = t * t;
    double t3 = t2 * t;
    double h00 = 2 * t3 - 3 * t2 + 1;
    double h10 = t3 - 2 * t2 + t;
    double h01 = -2 * t3 + 3 * t2;
    double h11 = t3 - t2;
    return {h00 * p0.x + h10 * m0.x + h01 * p1.x + h11 * m1.x, h00 * p0.y + h10 * m0.y + h01 * p1.y + h11 * m1.y};
}

bool cardinal_tangents(std::size_t segment, const std::vector<point2d>& points, double tension, point2d& m0,
                       point2d& m1)
{
    std::size_t n = points.size();
    // At least three points are needed, and the segment must have a right end point.
    if (n < 3 || segment > n - 2)
        return false;
    // Tension 0 gives c = 0.5; tension 1 gives zero tangents wherever c is used.
    double c = (1 - tension) * 0.5;
    std::size_t i = segment;
    // The first segment's start and the last segment's end use a one-sided difference with a fixed
    // 0.5, unaffected by tension. For (0,0), (1,1), (2,0) at tension 0, segment 0 gets m0 = (0.5,
    // 0.5) and m1 = 0.5 * (2, 0) = (1, 0).
    if (i == 0)
        m0 = scale_point(0.5, points[1] - points[0]);
    else
        m0 = scale_point(c, points[i + 1] - points[i - 1]);
    if (i == 0)
        m1 = scale_point(c, points[2] - points[0]);
    else if (i >= n - 2)
        m1 = scale_point(0.5, points[i + 1] - points[i]);
    else
        m1 = scale_point(c, points[i + 2] - points[i]);
    return true;
}

point2d cardinal_spline_point(std::size_t segment, double t, const std::vector<point2d>& points, double tension)
{
    std::size_t n = points.size();
    if (n == 0)
        return {0, 0};
    if (n == 1)
        return points[0];
    if (n == 2)
        return scale_point(1 - t, points[0]) + scale_point(t, points[1]);
    // An index whose top bit is set reads as negative and clamps to the first point.
    if (static_cast<std::ptrdiff_t>(segment) < 0)
        return points[0];
    if (segment >= n - 1)
        return points[n - 1];
    // t outside [0, 1] clamps to the segment's end points.
    if (t <= 0)
        return points[segment];
    if (t >= 1)
        return points[segment + 1];
    point2d m0, m1;
    // This cannot fail here, because n >= 3 and segment <= n - 2 were checked above.
    cardinal_tangents(segment, points, tension, m0, m1);
    return hermite_point(t, points[segment], points[segment + 1], m0, m1);
}

bool cardinal_segment_coefficients(std::size_t segment, const std::vector<point2d>& points, double tension,
                                   std::vector<double>& x_coefficients, std::vector<double>& y_coefficients)
{
    point2d m0, m1;
    if (!cardinal_tangents(segment, points, tension, m0, m1))
        return false;
    point2d p0 = points[segment];
    point2d p1 = points[segment + 1];
    // Coefficients of t^3, t^2, t and 1, in that order, from expanding the Hermite form. With p0 =
    // 0, p1 = 1 and m0 = m1 = 0 they are {-2, 3, 0, 0}, that is 3t^2 - 2t^3.
    auto fill = [](std::vector<double>& out, double p0, double p1, double m0, double m1) {
        out.clear();
        out.push_back(2 * p0 + m0 - 2 * p1 + m1);
        out.push_back(-3 * p0 - 2 * m0 + 3 * p1 - m1);
        out.push_back(m0);
        out.push_back(p0);
    };
    fill(x_coefficients, p0.x, p1.x, m0.x, m1.x);
    fill(y_coefficients, p0.y, p1.y, m0.y, m1.y);
    return true;
}

// columns[i] holds column i of the matrix A: diagonal is A[i][i], above is A[i-1][i], below is
// A[i+1][i]. Forward elimination then back substitution, without pivoting, overwriting the
// diagonals in columns.
std::optional<std::vector<double>> solve_tridiagonal(std::size_t n, std::span<tridiagonal_column> columns,
                                                     std::span<const double> rhs)
{
    if (columns.size() < n || rhs.size() < n)
        return std::nullopt;
    for (std::size_t i = 0; i < n; ++i)
        if (columns[i].diagonal == 0)
            return std::nullopt;
    std::vector<double> d(rhs.begin(), rhs.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 1; i < n; ++i) {
        double m = columns[i - 1].below / columns[i - 1].diagonal;
        columns[i].diagonal -= m * columns[i].above;
        d[i] -= m * d[i - 1];
    }
    std::vector<double> x(n);
    // With n = 0 the result is an empty vector.
    if (n == 0)
        return x;
    x[n - 1] = d[n - 1] / columns[n - 1].diagonal;
    for (std::size_t k = n - 1; k-- > 0;)
        x[k] = (d[k] - columns[k + 1].above * x[k + 1]) / columns[k].diagonal;
    return x;
}

int cubic_spline_second_derivatives(const std::vector<point2d>& points, std::vector<double>& second_derivatives,
                                    int start_kind, double start_value, int end_kind, double end_value)
{
    second_derivatives.clear();
    std::size_t n = points.size();
    // Returns 0 on success, 1 for fewer than two points, 2 for x values not strictly increasing, 3
    // when the solver fails.
    if (n < 2)
        return 1;
    // !(a < b) also rejects equal x values and NaN.
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (!(points[i].x < points[i + 1].x))
            return 2;
    // Two points give all-zero second derivatives, a straight line, whatever the end kinds.
    if (n == 2) {
        second_derivatives.assign(2, 0.0);
        return 0;
    }
    auto h = [&](std::size_t i) { return points[i + 1].x - points[i].x; };
    auto slope = [&](std::size_t i) { return (points[i + 1].y - points[i].y) / h(i); };

    std::vector<tridiagonal_column> cols(n);
    std::vector<double> d(n, 0.0);
    // The start row is h0/3 M0 + h0/6 M1 = slope0 - start_value for a first derivative, M0 =
    // start_value for a second derivative, and M0 - M1 = 0 for any other kind.
    switch (start_kind) {
    case spline_end_first_derivative:
        d[0] = slope(0) - start_value;
        cols[0].diagonal = h(0) / 3;
        cols[1].above = h(0) / 6;
        break;
    case spline_end_second_derivative:
        d[0] = start_value;
        cols[0].diagonal = 1;
        cols[1].above = 0;
        break;
    default:
        d[0] = 0;
        cols[0].diagonal = 1;
        cols[1].above = -1;
        break;
    }
    // Row r: h(r-1)/6 M(r-1) + (x(r+1) - x(r-1))/3 M(r) + h(r)/6 M(r+1) = slope(r) - slope(r-1).
    for (std::size_t r = 1; r + 1 < n; ++r) {
        d[r] = slope(r) - slope(r - 1);
        cols[r - 1].below = h(r - 1) / 6;
        cols[r].diagonal = (points[r + 1].x - points[r - 1].x) / 3;
        cols[r + 1].above = h(r) / 6;
    }
    switch (end_kind) {
    case spline_end_first_derivative:
        d[n - 1] = end_value - slope(n - 2);
        cols[n - 2].below = h(n - 2) / 6;
        cols[n - 1].diagonal = h(n - 2) / 3;
        break;
    case spline_end_second_derivative:
        d[n - 1] = end_value;
        cols[n - 2].below = 0;
        cols[n - 1].diagonal = 1;
        break;
    default:
        d[n - 1] = 0;
        cols[n - 2].below = -1;
        cols[n - 1].diagonal = 1;
        break;
    }
    auto solved = solve_tridiagonal(n, cols, d);
    if (!solved)
        return 3;
    second_derivatives = std::move(*solved);
    return 0;
}

double cubic_spline_value(double x, const std::vector<point2d>& points, const std::vector<double>& second_derivatives)
{
    std::size_t n = points.size();
    if (n < 2 || second_derivatives.size() != n)
        return std::numeric_limits<double>::quiet_NaN();
    // Uses the first interval whose right end exceeds x. x beyond the last point extrapolates with
    // the last cubic, and x below the first point with the first.
    std::size_t i = n - 2;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (points[k + 1].x > x) {
            i = k;
            break;
        }
    }
    const point2d& p0 = points[i];
    const point2d& p1 = points[i + 1];
    double mi = second_derivatives[i];
    double mj = second_derivatives[i + 1];
    double u = x - p0.x;
    double h = p1.x - p0.x;
    // The cubic in u = x - x_i gives y_i at u = 0 and y_(i+1) at u = h. For (0,0), (2,2) with zero
    // second derivatives it reduces to y = u.
    return p0.y + u * ((p1.y - p0.y) / h - h * (mi / 3 + mj / 6)) + u * u * (mi / 2) + u * u * u * (mj - mi) / (6 * h);
}
