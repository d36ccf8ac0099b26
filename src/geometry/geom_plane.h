/*
 * Declares the plane helpers, and defines inline the componentwise point arithmetic and the angle
 * constants they rely on. geom_pt is wxPoint2DDouble, so every routine reads and writes its m_x
 * and m_y fields directly. Routines with two results write them through references and return a
 * count or a flag, and the count tells how many outputs are meaningful.
 */
#pragma once
// Plane geometry on world points (y up, angles in radians anticlockwise from +x).
//
// Free functions without state. They report failure only through their results, and
// their numerics and result orders are relied on by the constructions that feed one
// result into the next: keep them as they are. Slopes are computed without guards (a
// vertical line has an infinite slope, coincident points give NaN); intersections with
// no real solution leave NaN where a function says so.
#include <vector>
#include <wx/geometry.h>

using geom_pt = wxPoint2DDouble;

inline geom_pt add_point(const geom_pt& a, const geom_pt& b)
{
    return geom_pt(a.m_x + b.m_x, a.m_y + b.m_y);
}
inline geom_pt subtract_point(const geom_pt& a, const geom_pt& b)
{
    return geom_pt(a.m_x - b.m_x, a.m_y - b.m_y);
}
// Gives the same sum as add_point, taken from four raw coordinates.
inline geom_pt geom_add_points(double x1, double y1, double x2, double y2)
{
    return geom_pt(x1 + x2, y1 + y2);
}
// Exact equality of both coordinates.
inline bool geom_same_point(const geom_pt& a, const geom_pt& b)
{
    // NaN never compares equal, so a point with a NaN coordinate is never the same as any point,
    // itself included, while 0.0 and -0.0 match.
    return a.m_x == b.m_x && a.m_y == b.m_y;
}

// geom_normalise_angle wraps at twice this value.
constexpr double geom_pi = 3.141592653589793;
constexpr double geom_two_pi = 2 * geom_pi;
// 180 times this gives geom_pi, and geom_pi times geom_radians_to_degrees gives 180 up to
// rounding.
constexpr double geom_degrees_to_radians = geom_pi / 180;
constexpr double geom_radians_to_degrees = 180 / geom_pi;

// Scales from the origin: (2,-1) by 3 gives (6,-3).
inline geom_pt geom_scaled(const geom_pt& p, double k)
{
    return geom_pt(p.m_x * k, p.m_y * k);
}

// ---- angles and directions ----
double geom_normalise_angle(double a);
// Direction of p1→p2 in [0, 2π): (0,0)→(1,1) gives π/4.
double geom_direction_angle(const geom_pt& p1, const geom_pt& p2);
// Unsigned angle at v between a and b, in [0, π].
double geom_vector_angle(const geom_pt& a, const geom_pt& v, const geom_pt& b);
double geom_tan(double a);

// ---- points, vectors and lines ----
geom_pt geom_lerp(const geom_pt& p, const geom_pt& q, double t);
geom_pt geom_midpoint(const geom_pt& p, const geom_pt& q);
double geom_distance(const geom_pt& p, const geom_pt& q);
double geom_vector_length(double dx, double dy);
geom_pt geom_rotate_point(const geom_pt& p, const geom_pt& c, double a);
// Rise over run; its sign and infinities follow IEEE division.
double geom_slope(const geom_pt& p1, const geom_pt& p2);
double geom_perpendicular_slope(double m);
double geom_intercept(const geom_pt& p1, const geom_pt& p2);
double geom_point_line_distance(const geom_pt& p, const geom_pt& a, const geom_pt& b);
// Negative for p left of a→b, positive for p to the right.
double geom_side_of_line(const geom_pt& p, const geom_pt& a, const geom_pt& b);
geom_pt geom_project_point(const geom_pt& p, const geom_pt& a, const geom_pt& b);
geom_pt geom_reflect_point(const geom_pt& p, const geom_pt& a, const geom_pt& b);
// Takes a unit step from s in x or in y, whichever axis changes faster for slope m.
geom_pt geom_slope_step(const geom_pt& s, double m);
geom_pt geom_slope_step_toward(const geom_pt& q, const geom_pt& s, double m);
geom_pt geom_point_along_slope(const geom_pt& p1, const geom_pt& p2, double m);
bool geom_line_line_intersection(geom_pt& out, const geom_pt& a1, const geom_pt& a2, const geom_pt& b1,
                                 const geom_pt& b2);
bool geom_point_slope_intersection(geom_pt& out, const geom_pt& p1, double m1, const geom_pt& p2, double m2);

// ---- tests ----
bool geom_point_on_line(const geom_pt& p, const geom_pt& a, const geom_pt& b, double t);
bool geom_point_on_segment(const geom_pt& p, const geom_pt& a, const geom_pt& b, double t);
bool geom_point_on_ray(const geom_pt& p, const geom_pt& a, const geom_pt& b, double t);
bool geom_point_on_circle(const geom_pt& p, const geom_pt& c, double r, double t);
bool geom_point_on_arc(const geom_pt& p, const geom_pt& c, double r, double start, double end, double t);
// Crossing-number test; the polygon is not closed implicitly.
bool geom_point_in_polygon(double x, double y, std::vector<geom_pt> polygon);

// ---- intersections (counts 0, 1, 2) ----
int geom_line_circle_intersections(const geom_pt& c, double r, const geom_pt& a, const geom_pt& b, geom_pt& out1,
                                   geom_pt& out2);
int geom_segment_circle_intersections(const geom_pt& c, double r, const geom_pt& a, const geom_pt& b, geom_pt& out1,
                                      geom_pt& out2);
int geom_ray_circle_intersections(const geom_pt& c, double r, const geom_pt& a, const geom_pt& b, geom_pt& out1,
                                  geom_pt& out2);
bool geom_nearest_line_circle_intersection(const geom_pt& q, const geom_pt& c, double r, const geom_pt& a,
                                           const geom_pt& b, geom_pt& out);
int geom_circle_circle_intersections(const geom_pt& c1, double r1, const geom_pt& c2, double r2, geom_pt& out1,
                                     geom_pt& out2);
int geom_arc_arc_intersections(const geom_pt& c1, double r1, double start1, double end1, const geom_pt& c2, double r2,
                               double start2, double end2, geom_pt& out1, geom_pt& out2);

// ---- nearest points and constructions ----
geom_pt geom_nearest_point_on_circle(const geom_pt& q, const geom_pt& c, double r);
// mode 1 takes the longer way between start and end, and mode 2 the shorter.
geom_pt geom_nearest_point_on_arc(const geom_pt& q, const geom_pt& c, double r, double start, double end, int mode);
geom_pt geom_nearest_point_on_inset_segment(const geom_pt& q, const geom_pt& a, const geom_pt& b, double m);
geom_pt geom_nearest_point_on_inset_ray(const geom_pt& q, const geom_pt& a, const geom_pt& b, double m);
geom_pt geom_point_at_distance_from_segment(const geom_pt& q, const geom_pt& a, const geom_pt& b, double d);
geom_pt geom_radial_point_on_ellipse(const geom_pt& q, const geom_pt& c, double h, double w, double rot);
void geom_tangent_at_nearest_point(const geom_pt& q, const geom_pt& c, double r, geom_pt& out1, geom_pt& out2);
// out1 is the right-hand touching point seen from q towards c. The result is false when q is
// inside.
bool geom_tangent_points(const geom_pt& q, const geom_pt& c, double r, geom_pt& out1, geom_pt& out2);
// which picks one of the two tangents found.
bool geom_common_tangent(const geom_pt& c0, double r0, const geom_pt& c1, double r1, geom_pt& out0, geom_pt& out1,
                         int which);
// Where the bisector of the angle at v meets ab.
geom_pt geom_bisector_foot(const geom_pt& a, const geom_pt& v, const geom_pt& b);
// Where the trisector nearer a meets ab; geom_trisector_foot_2 gives the one nearer b.
geom_pt geom_trisector_foot_1(const geom_pt& a, const geom_pt& v, const geom_pt& b);
geom_pt geom_trisector_foot_2(const geom_pt& a, const geom_pt& v, const geom_pt& b);
