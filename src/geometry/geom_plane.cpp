/*
 * Implements the plane helpers: angle normalisation and directions, slope-based line arithmetic,
 * point tests with a distance tolerance, intersection counts with ordered outputs, and the
 * nearest-point and tangent constructions built on them. Most constructions call the lower helpers
 * in turn, so geom_slope, geom_direction_angle and geom_normalise_angle set the conventions for
 * the rest: slopes may be infinite, and directions lie in [0, 2π). Intersection routines first
 * solve for the full line or circle, then pass both candidates through filter_two, which keeps the
 * accepted ones at the front of the outputs.
 */
#include "geometry/geom_plane.h"

#include <algorithm>
#include <cmath>

namespace {

// Tolerance of the segment, ray and arc filters of intersections.
constexpr double filter_tolerance = 1e-9;

} // namespace

double geom_normalise_angle(double a)
{
    // NaN and infinities are returned unchanged, because the loops below would never end on an
    // infinity.
    if (!std::isfinite(a))
        return a;
    // Large values would loop for long: reduce them first, then finish exactly as the
    // step-wise rule does.
    if (std::fabs(a) > 1000 * geom_two_pi)
        a = std::fmod(a, geom_two_pi);
    // The result lies in [0, 2π): -π/2 becomes 3π/2 and 7 becomes about 0.717.
    while (a >= geom_two_pi)
        a -= geom_two_pi;
    while (a < 0)
        a += geom_two_pi;
    return a;
}

double geom_direction_angle(const geom_pt& p1, const geom_pt& p2)
{
    const double dx = p2.m_x - p1.m_x, dy = p2.m_y - p1.m_y;
    // π/2 - atan2(dx, dy) equals atan2(dy, dx) up to a whole turn. So (0,0)→(0,1) gives π/2,
    // (0,0)→(-1,0) gives π, and coincident points give π/2.
    return geom_normalise_angle(geom_pi / 2 - std::atan2(dx, dy));
}

double geom_vector_angle(const geom_pt& a, const geom_pt& v, const geom_pt& b)
{
    const geom_pt u1 = subtract_point(a, v), u2 = subtract_point(b, v);
    const double l1 = geom_vector_length(u1.m_x, u1.m_y), l2 = geom_vector_length(u2.m_x, u2.m_y);
    // A zero-length arm has no direction, so 0 is returned instead of dividing by zero.
    if (l1 == 0 || l2 == 0)
        return 0;
    // Rounding can push the cosine of collinear vectors just past 1.
    const double c = std::clamp((u1.m_x * u2.m_x + u1.m_y * u2.m_y) / (l1 * l2), -1.0, 1.0);
    // The angle is unsigned and lies in [0, π]: a=(1,0), v=(0,0), b=(0,1) give π/2 in either order
    // of a and b.
    return std::acos(c);
}

double geom_tan(double a)
{
    // At π/2 the cosine of the double is about 6e-17, not zero, so the result is large and finite,
    // not infinite.
    return std::sin(a) / std::cos(a);
}

geom_pt geom_lerp(const geom_pt& p, const geom_pt& q, double t)
{
    // t weights p: t = 1 gives p and t = 0 gives q.
    return geom_pt(q.m_x + t * (p.m_x - q.m_x), q.m_y + t * (p.m_y - q.m_y));
}

geom_pt geom_midpoint(const geom_pt& p, const geom_pt& q)
{
    return geom_lerp(p, q, 0.5);
}

double geom_distance(const geom_pt& p, const geom_pt& q)
{
    return geom_vector_length(q.m_x - p.m_x, q.m_y - p.m_y);
}

double geom_vector_length(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

geom_pt geom_rotate_point(const geom_pt& p, const geom_pt& c, double a)
{
    const double dx = p.m_x - c.m_x, dy = p.m_y - c.m_y;
    const double cs = std::cos(a), sn = std::sin(a);
    // Turns anticlockwise by a about c: (1,0) about the origin by π/2 gives (0,1) up to rounding.
    return geom_pt(c.m_x + cs * dx - sn * dy, c.m_y + sn * dx + cs * dy);
}

double geom_slope(const geom_pt& p1, const geom_pt& p2)
{
    // A vertical pair divides by zero and gives ±infinity, and equal points give NaN.
    return (p2.m_y - p1.m_y) / (p2.m_x - p1.m_x);
}

double geom_perpendicular_slope(double m)
{
    // Infinite slopes map to 0 and 0 maps to +infinity, so the perpendicular of a vertical line is
    // horizontal and the reverse. For example, m = 2 gives -0.5.
    if (std::isinf(m))
        return 0;
    if (m == 0)
        return INFINITY;
    return -1 / m;
}

double geom_intercept(const geom_pt& p1, const geom_pt& p2)
{
    // Where the line meets x = 0: (1,3),(2,5) give slope 2 and intercept 1.
    return p1.m_y - p1.m_x * geom_slope(p1, p2);
}

double geom_point_line_distance(const geom_pt& p, const geom_pt& a, const geom_pt& b)
{
    // A vertical line, which includes a = b, measures only the horizontal gap.
    if (a.m_x == b.m_x)
        return std::fabs(a.m_x - p.m_x);
    const double m = geom_slope(a, b);
    // Distance to y = m x + c: a=(0,0), b=(1,1), p=(0,1) give |0 - 1 + 0| / √2 ≈ 0.707.
    return std::fabs(m * p.m_x - p.m_y + (a.m_y - m * a.m_x)) / std::sqrt(m * m + 1);
}

double geom_side_of_line(const geom_pt& p, const geom_pt& a, const geom_pt& b)
{
    // Cross product of a→b and a→p. For a=(0,0), b=(1,0), p=(0,1) it is -1, so points left of a→b
    // are negative, points to the right positive, and points on the line zero.
    return (b.m_y - a.m_y) * (p.m_x - a.m_x) - (b.m_x - a.m_x) * (p.m_y - a.m_y);
}

geom_pt geom_project_point(const geom_pt& p, const geom_pt& a, const geom_pt& b)
{
    // Equal ends would make the denominator below zero.
    if (geom_same_point(a, b))
        return a;
    const geom_pt d = subtract_point(b, a), ap = subtract_point(p, a);
    // t is not clamped, so the result can lie beyond a or b on the infinite line.
    const double t = (ap.m_x * d.m_x + ap.m_y * d.m_y) / (d.m_x * d.m_x + d.m_y * d.m_y);
    return add_point(a, geom_scaled(d, t));
}

geom_pt geom_reflect_point(const geom_pt& p, const geom_pt& a, const geom_pt& b)
{
    // Axis-parallel lines reflect exactly, without trigonometry.
    if (b.m_x == a.m_x)
        return geom_pt(2 * a.m_x - p.m_x, p.m_y);
    if (b.m_y == a.m_y)
        return geom_pt(p.m_x, 2 * a.m_y - p.m_y);
    const double c = geom_intercept(a, b);
    const double th = 2 * std::atan(geom_slope(a, b));
    // Reflects across y = m x + c as a turn of 2·atan(m): a=(0,0), b=(1,1), p=(1,0) give (0,1) up
    // to rounding.
    return geom_pt(p.m_x * std::cos(th) + (p.m_y - c) * std::sin(th),
                   p.m_x * std::sin(th) - (p.m_y - c) * std::cos(th) + c);
}

geom_pt geom_slope_step(const geom_pt& s, double m)
{
    // Takes one unit along the axis that changes faster, towards +x or, for steep and vertical
    // slopes, towards +y. So m = 0.5 gives (x+1, y+0.5), m = 2 gives (x+0.5, y+1) and m = -2 gives
    // (x-0.5, y+1).
    if (std::isinf(m))
        return geom_pt(s.m_x, s.m_y + 1);
    if (std::fabs(m) <= 1)
        return geom_pt(s.m_x + 1, s.m_y + m);
    return geom_pt(s.m_x + 1 / m, s.m_y + 1);
}

geom_pt geom_slope_step_toward(const geom_pt& q, const geom_pt& s, double m)
{
    const geom_pt d = subtract_point(geom_slope_step(s, m), s);
    const geom_pt plus = add_point(s, d), minus = subtract_point(s, d);
    // Of the two unit steps either side of s, takes the one nearer q; a tie takes the forward
    // step.
    return geom_distance(q, minus) < geom_distance(q, plus) ? minus : plus;
}

geom_pt geom_point_along_slope(const geom_pt& p1, const geom_pt& p2, double m)
{
    // Goes the distance |p1p2| from p1 along slope m, on p2's side in x. So p1=(0,0), p2=(3,4),
    // m=0 give (5,0), and a p2 left of p1 would give (-5,0).
    const double len = geom_distance(p1, p2), a = std::atan(m);
    geom_pt off(len * std::cos(a), len * std::sin(a));
    if (p2.m_x < p1.m_x)
        off = geom_scaled(off, -1);
    return add_point(p1, off);
}

bool geom_line_line_intersection(geom_pt& out, const geom_pt& a1, const geom_pt& a2, const geom_pt& b1,
                                 const geom_pt& b2)
{
    const double m1 = geom_slope(a1, a2), m2 = geom_slope(b1, b2);
    // Equal slopes, two vertical lines included, leave out untouched and report no crossing.
    if (m1 == m2)
        return false;
    double x;
    if (std::isinf(m1))
        x = a1.m_x;
    else if (std::isinf(m2))
        x = b1.m_x;
    else
        x = ((b1.m_y - m2 * b1.m_x) - (a1.m_y - m1 * a1.m_x)) / (m1 - m2);
    // y is taken from the flatter line, and from b when a is vertical since m1 is then infinite.
    // For example, a=(0,0)-(1,1) and b=(0,2)-(1,1) give x = 1, y = 1.
    const double y = std::fabs(m1) <= std::fabs(m2) ? a1.m_y + m1 * (x - a1.m_x) : b2.m_y - m2 * (b2.m_x - x);
    out = geom_pt(x, y);
    return true;
}

bool geom_point_slope_intersection(geom_pt& out, const geom_pt& p1, double m1, const geom_pt& p2, double m2)
{
    if (m1 == m2)
        return false;
    double x;
    if (std::isinf(m1))
        x = p1.m_x;
    else if (std::isinf(m2))
        x = p2.m_x;
    else
        x = ((p2.m_y - m2 * p2.m_x) - (p1.m_y - m1 * p1.m_x)) / (m1 - m2);
    // An infinite m1 makes the first form undefined, so y then comes from the second line.
    const double y = std::isfinite(m1) ? p1.m_y + m1 * (x - p1.m_x) : p2.m_y + m2 * (x - p2.m_x);
    out = geom_pt(x, y);
    return true;
}

bool geom_point_on_line(const geom_pt& p, const geom_pt& a, const geom_pt& b, double t)
{
    return geom_point_line_distance(p, a, b) <= t;
}

bool geom_point_on_segment(const geom_pt& p, const geom_pt& a, const geom_pt& b, double t)
{
    if (!geom_point_on_line(p, a, b, t))
        return false;
    const double ab = geom_distance(a, b);
    // The point must lie within the band and be no farther from either end than the ends are from
    // each other.
    return ab >= geom_distance(p, a) && ab >= geom_distance(p, b);
}

bool geom_point_on_ray(const geom_pt& p, const geom_pt& a, const geom_pt& b, double t)
{
    if (!geom_point_on_line(p, a, b, t))
        return false;
    const double ab = geom_distance(a, b), pa = geom_distance(p, a), pb = geom_distance(p, b);
    // Tests the ray from a through b: with a=(0,0), b=(1,0), p=(5,0) passes because it is nearer b
    // than a, while p=(-1,0) fails.
    return (ab >= pa && ab >= pb) || pa > pb;
}

bool geom_point_on_circle(const geom_pt& p, const geom_pt& c, double r, double t)
{
    return std::fabs(geom_distance(p, c) - r) <= t;
}

bool geom_point_on_arc(const geom_pt& p, const geom_pt& c, double r, double start, double end, double t)
{
    if (!geom_point_on_circle(p, c, r, t))
        return false;
    // The arc runs anticlockwise from start to end, and the offset from start must be strictly
    // below the span. So the end angle itself does not match, and an arc with start equal to end
    // matches nothing.
    return geom_normalise_angle(end - start) > geom_normalise_angle(geom_direction_angle(c, p) - start);
}

bool geom_point_in_polygon(double x, double y, std::vector<geom_pt> polygon)
{
    bool inside = false;
    // Each edge runs from polygon[i] to polygon[i+1]. A list with fewer than two points has no
    // edges and gives false.
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        const geom_pt& p = polygon[i];
        const geom_pt& q = polygon[i + 1];
        // The test is half-open in y, so a vertex shared by two edges is counted once, and
        // horizontal edges never pass. Each crossing to the right of x toggles the result.
        if ((y >= p.m_y && y < q.m_y) || (y < p.m_y && y >= q.m_y)) {
            const double cross = p.m_x + (q.m_x - p.m_x) * ((y - p.m_y) / (q.m_y - p.m_y));
            if (x < cross)
                inside = !inside;
        }
    }
    return inside;
}

int geom_line_circle_intersections(const geom_pt& c, double r, const geom_pt& a, const geom_pt& b, geom_pt& out1,
                                   geom_pt& out2)
{
    // Without a real solution the outputs hold NaN from the square root of a negative and the
    // count is 0. A tangent line gives a count of 1 with equal outputs.
    int count;
    if (b.m_x == a.m_x) {
        const double d = r * r - (a.m_x - c.m_x) * (a.m_x - c.m_x);
        count = d < 0 ? 0 : d == 0 ? 1 : 2;
        out1 = geom_pt(a.m_x, c.m_y + std::sqrt(d));
        out2 = geom_pt(b.m_x, c.m_y - std::sqrt(d));
    } else {
        const double m = geom_slope(a, b), k = geom_intercept(a, b);
        const double A = m * m + 1;
        // Substitutes y = m x + k into the circle equation to get A x² + B x + C = 0.
        const double B = 2 * m * k - 2 * c.m_x - 2 * c.m_y * m;
        const double C = c.m_x * c.m_x + c.m_y * c.m_y + k * k - r * r - 2 * c.m_y * k;
        const double D = B * B - 4 * A * C;
        count = D < 0 ? 0 : D == 0 ? 1 : 2;
        const double x1 = (-B + std::sqrt(D)) / (2 * A), x2 = (-B - std::sqrt(D)) / (2 * A);
        out1 = geom_pt(x1, m * x1 + k);
        out2 = geom_pt(x2, m * x2 + k);
    }
    const double dir = geom_direction_angle(a, b);
    // Before this step, out1 has the larger x (or the larger y on a vertical line). Swapping when
    // a→b points leftward or downward makes out1 the crossing farther along a→b in every case. For
    // example, a=(1,0), b=(0,0) on the unit circle give out1 = (-1,0).
    if (dir > geom_pi / 2 && dir <= 3 * geom_pi / 2)
        std::swap(out1, out2);
    return count;
}

namespace {

template <typename OnIt>
int filter_two(int n, geom_pt& out1, const geom_pt& out2, OnIt on)
{
    // Keeps accepted candidates at the front: if out1 fails and out2 passes, out2 is copied into
    // out1 and the count is 1. out2 is not cleared, so callers read only as many outputs as the
    // count.
    if (n == 0)
        return 0;
    if (n == 1)
        return on(out1) ? 1 : 0;
    int count = 2;
    if (!on(out1)) {
        count = 1;
        out1 = out2;
    }
    if (!on(out2))
        --count;
    return count;
}

} // namespace

int geom_segment_circle_intersections(const geom_pt& c, double r, const geom_pt& a, const geom_pt& b, geom_pt& out1,
                                      geom_pt& out2)
{
    const int n = geom_line_circle_intersections(c, r, a, b, out1, out2);
    return filter_two(n, out1, out2,
                      [&](const geom_pt& p) { return geom_point_on_segment(p, a, b, filter_tolerance); });
}

int geom_ray_circle_intersections(const geom_pt& c, double r, const geom_pt& a, const geom_pt& b, geom_pt& out1,
                                  geom_pt& out2)
{
    const int n = geom_line_circle_intersections(c, r, a, b, out1, out2);
    return filter_two(n, out1, out2, [&](const geom_pt& p) { return geom_point_on_ray(p, a, b, filter_tolerance); });
}

bool geom_nearest_line_circle_intersection(const geom_pt& q, const geom_pt& c, double r, const geom_pt& a,
                                           const geom_pt& b, geom_pt& out)
{
    geom_pt o1, o2;
    // With no real crossing, out is left unchanged.
    if (geom_line_circle_intersections(c, r, a, b, o1, o2) == 0)
        return false;
    // Takes whichever crossing is nearer q; a tie goes to o1, the crossing farther along a→b.
    out = geom_distance(q, o2) < geom_distance(q, o1) ? o2 : o1;
    return true;
}

int geom_circle_circle_intersections(const geom_pt& c1, double r1, const geom_pt& c2, double r2, geom_pt& out1,
                                     geom_pt& out2)
{
    const double d = geom_distance(c1, c2);
    // Circles too far apart, or concentric ones, give 0. A circle inside the other is caught by
    // the next test.
    if (r1 + r2 < d || d == 0)
        return 0;
    const double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    if (r1 < std::fabs(a))
        return 0;
    // a is the distance from c1 to the chord's midpoint along c1→c2, and h is half the chord. For
    // example, c1=(0,0), r1=5, c2=(8,0), r2=5 give a=4, h=3, so out1=(4,-3) and out2=(4,3).
    const double h = std::sqrt(r1 * r1 - a * a);
    const double dx = c2.m_x - c1.m_x, dy = c2.m_y - c1.m_y;
    const geom_pt base(c1.m_x + a * dx / d, c1.m_y + a * dy / d);
    // off is c1→c2 turned a quarter clockwise, so out1 lies on the right of c1→c2.
    const geom_pt off(dy * h / d, -dx * h / d);
    out1 = add_point(base, off);
    out2 = subtract_point(base, off);
    return std::fabs(a - r1) < 1e-9 ? 1 : 2;
}

int geom_arc_arc_intersections(const geom_pt& c1, double r1, double start1, double end1, const geom_pt& c2, double r2,
                               double start2, double end2, geom_pt& out1, geom_pt& out2)
{
    const int n = geom_circle_circle_intersections(c1, r1, c2, r2, out1, out2);
    // A point counts only if it lies on both arcs.
    return filter_two(n, out1, out2, [&](const geom_pt& p) {
        return geom_point_on_arc(p, c1, r1, start1, end1, filter_tolerance) &&
               geom_point_on_arc(p, c2, r2, start2, end2, filter_tolerance);
    });
}

geom_pt geom_nearest_point_on_circle(const geom_pt& q, const geom_pt& c, double r)
{
    const geom_pt d = subtract_point(q, c);
    const double len = geom_vector_length(d.m_x, d.m_y);
    // A q at the centre gives 0/0 and NaN coordinates.
    return add_point(c, geom_scaled(d, r / len));
}

geom_pt geom_nearest_point_on_arc(const geom_pt& q, const geom_pt& c, double r, double start, double end, int mode)
{
    const geom_pt n = geom_nearest_point_on_circle(q, c, r);
    const double th = geom_direction_angle(c, n);
    const double se = geom_normalise_angle(start - end), es = geom_normalise_angle(end - start);
    // mode 1 orders the ends so the arc runs the longer way between them, and mode 2 the shorter
    // way. Any other mode keeps start and end as given.
    if ((mode == 1 && se > es) || (mode == 2 && se < es))
        std::swap(start, end);
    // Pulls both ends 0.0005 rad inward, so a returned end point lies just inside the arc.
    start += 0.0005;
    end -= 0.0005;
    if (geom_normalise_angle(end - start) >= geom_normalise_angle(th - start))
        return n;
    const geom_pt es_pt(c.m_x + r * std::cos(start), c.m_y + r * std::sin(start));
    const geom_pt ee_pt(c.m_x + r * std::cos(end), c.m_y + r * std::sin(end));
    // Outside the span, the nearer inset end is returned, with ties going to end.
    return geom_distance(n, ee_pt) <= geom_distance(n, es_pt) ? ee_pt : es_pt;
}

namespace {

// The point at distance d from a towards b.
geom_pt towards(const geom_pt& a, const geom_pt& b, double d)
{
    const double len = geom_distance(a, b);
    // Equal a and b give NaN.
    return add_point(a, geom_scaled(subtract_point(b, a), d / len));
}

} // namespace

geom_pt geom_nearest_point_on_inset_segment(const geom_pt& q, const geom_pt& a, const geom_pt& b, double m)
{
    const double len = geom_distance(a, b);
    // An inset segment with no length left collapses to the midpoint.
    if (2 * m >= len)
        return geom_midpoint(a, b);
    const geom_pt f = geom_project_point(q, a, b);
    const geom_pt b2 = towards(a, b, len - m), a2 = towards(a, b, m);
    const double w = len - 2 * m;
    const double fa = geom_distance(f, a2), fb = geom_distance(f, b2);
    // f is within w of both inset ends only when it lies between them. For example, a=(0,0),
    // b=(10,0), m=2, q=(1,3) give f=(1,0), fa=1 and fb=7 > w=6, so the inset end (2,0) is
    // returned.
    if (fa <= w && fb <= w)
        return f;
    return fb < fa ? b2 : a2;
}

geom_pt geom_nearest_point_on_inset_ray(const geom_pt& q, const geom_pt& a, const geom_pt& b, double m)
{
    const double len = geom_distance(a, b);
    const geom_pt s = towards(a, b, m);
    const geom_pt f = geom_project_point(q, a, b);
    const double fb = geom_distance(f, b);
    // f is kept if it lies beyond the inset start s, on the ray side. With a=(0,0), b=(10,0), m=2,
    // s is (2,0): a foot at (20,0) passes since 10 < 18, while one at (1,0) fails both tests and s
    // is returned.
    if (fb <= len - m || fb < geom_distance(f, s))
        return f;
    return s;
}

geom_pt geom_point_at_distance_from_segment(const geom_pt& q, const geom_pt& a, const geom_pt& b, double d)
{
    const double pm = geom_perpendicular_slope(geom_slope(a, b));
    geom_pt f = q;
    // Finds the foot of the perpendicular from q on line ab. If the lines are reported parallel, f
    // stays at q.
    geom_line_line_intersection(f, a, b, q, geom_slope_step(q, pm));
    if (!geom_point_on_segment(f, a, b, 0))
        f = geom_distance(f, b) <= geom_distance(f, a) ? b : a;
    geom_pt v = subtract_point(q, f);
    // A q lying on the segment gives no direction, so the perpendicular step is used instead.
    if (geom_same_point(q, f))
        v = subtract_point(geom_slope_step(q, pm), q);
    const double len = geom_vector_length(v.m_x, v.m_y);
    // For example, a=(0,0), b=(10,0), q=(3,4), d=2 give f=(3,0) and v=(0,4), so the point is
    // (3,2).
    return add_point(f, geom_scaled(v, d / len));
}

geom_pt geom_radial_point_on_ellipse(const geom_pt& q, const geom_pt& c, double h, double w, double rot)
{
    const double t = geom_direction_angle(c, q) - rot;
    const double hw = w / 2, hh = h / 2;
    const double ct = std::cos(t), st = std::sin(t);
    // Polar radius, in direction t, of an axis-aligned ellipse with half-axes w/2 and h/2, then
    // turned back by rot. With w=4, h=2, rot=0 and q straight above c, rho is 1, giving (c.x,
    // c.y+1).
    const double rho = hw * hh / std::sqrt(hh * hh * ct * ct + hw * hw * st * st);
    return geom_rotate_point(geom_pt(c.m_x + rho * ct, c.m_y + rho * st), c, rot);
}

void geom_tangent_at_nearest_point(const geom_pt& q, const geom_pt& c, double r, geom_pt& out1, geom_pt& out2)
{
    const geom_pt n = geom_nearest_point_on_circle(q, c, r);
    // Turning the centre a quarter each way about the touching point n gives two points on the
    // tangent at n, each r from n. For example, c=(0,0), r=1, q=(2,0) give (1,-1) and (1,1).
    out1 = geom_rotate_point(c, n, geom_pi / 2);
    out2 = geom_rotate_point(c, n, -geom_pi / 2);
}

namespace {

// The polar-line solution for q.x != c.x, before the ordering rule. D < 0 means q is
// inside the circle.
double tangent_points_polar(const geom_pt& q, const geom_pt& c, double r, geom_pt& out1, geom_pt& out2)
{
    // The touching points lie on the polar of q, (q-c)·(p-c) = r². That line is written as x = s y
    // + k and substituted into the circle to give A y² + B y + C = 0.
    const double k = (r * r + c.m_x * q.m_x - c.m_x * c.m_x + c.m_y * q.m_y - c.m_y * c.m_y) / (q.m_x - c.m_x);
    const double s = (c.m_y - q.m_y) / (q.m_x - c.m_x);
    const double A = s * s + 1;
    const double B = 2 * s * k - 2 * c.m_x * s - 2 * c.m_y;
    const double C = c.m_y * c.m_y + c.m_x * c.m_x + k * k - 2 * c.m_x * k - r * r;
    const double D = B * B - 4 * A * C;
    // For D < 0 the square root gives NaN, which lands in the outputs.
    const double y1 = (-B + std::sqrt(D)) / (2 * A);
    out1 = geom_pt(s * y1 + k, y1);
    if (D == 0) {
        out2 = out1;
    } else {
        const double y2 = (-B - std::sqrt(D)) / (2 * A);
        out2 = geom_pt(s * y2 + k, y2);
    }
    return D;
}

geom_pt swap_xy(const geom_pt& p)
{
    return geom_pt(p.m_y, p.m_x);
}

} // namespace

bool geom_tangent_points(const geom_pt& q, const geom_pt& c, double r, geom_pt& out1, geom_pt& out2)
{
    if (q.m_x == c.m_x) {
        // Straight above or below the centre the polar line is horizontal: solve with x
        // and y exchanged, then put the right-hand touching point (seen from q towards
        // the centre) first, as the general rule does.
        geom_pt a, b;
        const double D = tangent_points_polar(swap_xy(q), swap_xy(c), r, a, b);
        out1 = swap_xy(a);
        out2 = swap_xy(b);
        if (geom_side_of_line(out1, q, c) < geom_side_of_line(out2, q, c))
            std::swap(out1, out2);
        return !(D < 0);
    }
    // For example, c=(0,0), r=1, q=(2,0) give k=0.5, s=0 and D=3, so out1=(0.5, √3/2) and
    // out2=(0.5, -√3/2); q lies right of c, so no swap is needed.
    const double D = tangent_points_polar(q, c, r, out1, out2);
    const double dir = geom_direction_angle(c, q);
    // When q lies left of c the quadratic's order is reversed, so out1 stays the right-hand
    // touching point seen from q towards c.
    if (dir > geom_pi / 2 && dir <= 3 * geom_pi / 2)
        std::swap(out1, out2);
    // Returns false when q is inside the circle, and the outputs then hold NaN.
    return !(D < 0);
}

bool geom_common_tangent(const geom_pt& c0, double r0, const geom_pt& c1, double r1, geom_pt& out0, geom_pt& out1,
                         int which)
{
    // u is the common direction of both radii. The tangent touches at c0 + r0(cos u, sin u) and c1
    // + r1(cos u, sin u) when dx cos u + dy sin u = r0 - r1, which is solved through t = tan(u/2).
    const double dx = c1.m_x - c0.m_x, dy = c1.m_y - c0.m_y, dr = r0 - r1;
    const double D = dx * dx + dy * dy - dr * dr;
    // which == 1 takes the minus root and any other value the plus root.
    const double t = which == 1 ? (dy - std::sqrt(D)) / (dx + dr) : (dy + std::sqrt(D)) / (dx + dr);
    const double u = 2 * std::atan(t);
    out0 = geom_pt(c0.m_x + r0 * std::cos(u), c0.m_y + r0 * std::sin(u));
    out1 = geom_pt(c1.m_x + r1 * std::cos(u), c1.m_y + r1 * std::sin(u));
    // The result is true even when D < 0; the points then hold NaN.
    return true;
}

geom_pt geom_bisector_foot(const geom_pt& a, const geom_pt& v, const geom_pt& b)
{
    const double va = geom_distance(v, a), vb = geom_distance(v, b);
    // By the angle bisector theorem the foot splits ab in the ratio |va| : |vb|. So va=3, vb=1 put
    // it three quarters of the way from a to b.
    return add_point(a, geom_scaled(subtract_point(b, a), va / (va + vb)));
}

namespace {

geom_pt trisector_foot(const geom_pt& a, const geom_pt& v, const geom_pt& b, bool first)
{
    // Equal a and b leave no angle to divide.
    if (geom_same_point(a, b))
        return a;
    const double alpha = geom_vector_angle(a, v, b);
    double sigma = 1;
    // sigma is -1 when b lies anticlockwise of a by exactly the inner angle. Then the first foot
    // turns a towards b, and the second turns b towards a.
    if (std::fabs(geom_normalise_angle(geom_direction_angle(v, b) - geom_direction_angle(v, a)) - alpha) < 1e-8)
        sigma = -1;
    const geom_pt r = first ? geom_rotate_point(a, v, -sigma * alpha / 3) : geom_rotate_point(b, v, sigma * alpha / 3);
    geom_pt out;
    // Takes where the turned ray meets ab. If the ray is parallel to ab, the turned point itself
    // is returned.
    if (!geom_line_line_intersection(out, a, b, v, r))
        return r;
    return out;
}

} // namespace

geom_pt geom_trisector_foot_1(const geom_pt& a, const geom_pt& v, const geom_pt& b)
{
    return trisector_foot(a, v, b, true);
}

geom_pt geom_trisector_foot_2(const geom_pt& a, const geom_pt& v, const geom_pt& b)
{
    return trisector_foot(a, v, b, false);
}
