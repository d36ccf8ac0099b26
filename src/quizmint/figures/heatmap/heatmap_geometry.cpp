/*
 * Implements the placement's plane geometry in single precision. lineY evaluates a line by its
 * slope and truncates the result, and the side, wedge, signed-distance and crossing tests are
 * built on it, so they share its rounding. Distances project the point onto the line, clamping the
 * projection to the segment's ends when asked.
 */
#include "quizmint/figures/heatmap/heatmap_geometry.h"

#include <cstdlib>

namespace qm::heatmap {

// Swapping makes the result independent of point order, and a vertical line returns a.y. Example:
// a=(0,0), b=(4,2), x=3 gives slope 0.5 and 1.5, truncated to 1.
int lineY(Point a, Point b, int x)
{
    if (a.x > b.x)
        std::swap(a, b);
    if (a.x == b.x)
        return a.y;
    const float slope = static_cast<float>(b.y - a.y) / static_cast<float>(b.x - a.x);
    return truncInt(static_cast<double>(static_cast<float>(x - a.x) * slope + static_cast<float>(a.y)));
}

namespace {

float projectedDistance(Point p, Point a, Point b, bool clampToSegment)
{
    const float abx = static_cast<float>(b.x - a.x), aby = static_cast<float>(b.y - a.y);
    const float len2 = abx * abx + aby * aby;
    // When a and b coincide, t stays 0, so the distance is then the distance to a.
    float t = 0;
    if (len2 > 0)
        t = (static_cast<float>(p.x - a.x) * abx + static_cast<float>(p.y - a.y) * aby) / len2;
    if (clampToSegment) {
        if (t < 0)
            t = 0;
        else if (t > 1)
            t = 1;
    }
    const float qx = static_cast<float>(a.x) + t * abx, qy = static_cast<float>(a.y) + t * aby;
    const float dx = static_cast<float>(p.x) - qx, dy = static_cast<float>(p.y) - qy;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

float distanceToLine(Point p, Point a, Point b)
{
    return projectedDistance(p, a, b, false);
}
float distanceToSegment(Point p, Point a, Point b)
{
    return projectedDistance(p, a, b, true);
}

// sp and sq are each point's offset from the line, and only their signs are compared. Zero counts
// with the positive side, so a point on the line groups with points left of a vertical line or
// above other lines (y grows downwards).
bool sameSide(Point p, Point a, Point b, Point q)
{
    long long sp = 0, sq = 0;
    if (a.x == b.x) {
        sp = a.x - p.x;
        sq = a.x - q.x;
    } else {
        sp = static_cast<long long>(lineY(a, b, p.x)) - p.y;
        sq = static_cast<long long>(lineY(a, b, q.x)) - q.y;
    }
    return (sp < 0) == (sq < 0);
}

bool insideAngle(Point p, Point a, Point v, Point b)
{
    // P is inside when it is on B's side of line VA and on A's side of line VB.
    return sameSide(p, v, a, b) && sameSide(p, v, b, a);
}

bool insideWedge(Point p, Point a, Point v, Point b, float sign)
{
    const bool inside = insideAngle(p, a, v, b);
    // A negative sign selects the complement, so the reflex side of the angle counts as the wedge.
    return sign >= 0 ? inside : !inside;
}

float signedDistance(Point p, const Line& line)
{
    if (line.vertical())
        return static_cast<float>(p.x - line.p0.x);
    if (line.horizontal())
        return static_cast<float>(p.y - line.p0.y);
    const float d = distanceToLine(p, line.p0, line.p1);
    // The sign comes from the truncated y of the line at p.x: a point with a smaller y (above the
    // line) gets the negative distance.
    return p.y < lineY(line.p0, line.p1, p.x) ? -d : d;
}

bool intersection(const Line& s, const Line& t, Point& out)
{
    if (s.vertical() && t.vertical())
        return false;
    if (s.vertical()) {
        out = Point(s.p0.x, lineY(t.p0, t.p1, s.p0.x));
        return true;
    }
    if (t.vertical()) {
        out = Point(t.p0.x, lineY(s.p0, s.p1, t.p0.x));
        return true;
    }
    // Both slopes exist because vertical lines were handled above; equal slopes, including the
    // same line given twice, count as no crossing.
    const float a = static_cast<float>(s.p1.y - s.p0.y) / static_cast<float>(s.p1.x - s.p0.x);
    const float b = static_cast<float>(t.p1.y - t.p0.y) / static_cast<float>(t.p1.x - t.p0.x);
    if (a == b)
        return false;
    // Solves a(x - s0.x) + s0.y = b(x - t0.x) + t0.y for x. Example: s through (0,0),(2,2) has
    // a=1, t through (0,4),(4,0) has b=-1, so x=(0-0-0+4)/2=2 and y=2.
    const float x = (static_cast<float>(s.p0.x) * a - static_cast<float>(t.p0.x) * b - static_cast<float>(s.p0.y) +
                     static_cast<float>(t.p0.y)) /
                    (a - b);
    const float y = a * (x - static_cast<float>(s.p0.x)) + static_cast<float>(s.p0.y);
    out = Point(truncInt(x), truncInt(y));
    return true;
}

} // namespace qm::heatmap
