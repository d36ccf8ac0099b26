#pragma once
// Integer plane geometry of the label placement: points in map pixels, lines through
// two points, sides, distances and the parallel lines of label groups. Every result that
// becomes an integer is truncated toward zero.
#include "platform/finite_numbers.h"

#include <cmath>

namespace qm::heatmap {

struct Point {
    int x = 0, y = 0;
    Point() = default;
    Point(int x, int y) : x(x), y(y) {}
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, int k) { return {a.x * k, a.y * k}; }
    friend Point operator/(Point a, int k) { return {a.x / k, a.y / k}; }
    friend bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(Point a, Point b) { return !(a == b); }
};

// A double truncated toward zero into an int, 0 for values no int holds.
inline int truncInt(double v)
{
    return platform::truncated_within(v, 2147483648.0);
}

inline long long squaredDistance(Point a, Point b)
{
    const long long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
inline float distance(Point a, Point b)
{
    return std::sqrt(static_cast<float>(squaredDistance(a, b)));
}

// |dx| <= t and |dy| <= t.
inline bool near(Point p, Point q, int t)
{
    return std::abs(p.x - q.x) <= t && std::abs(p.y - q.y) <= t;
}

// y of the line AB at x (A.x != B.x), the slope in single precision.
int lineY(Point a, Point b, int x);
// Distance from P to the infinite line AB, and to the segment AB.
float distanceToLine(Point p, Point a, Point b);
float distanceToSegment(Point p, Point a, Point b);
// P and Q on the same side of line AB (a point on the line counts with the
// non-negative side).
bool sameSide(Point p, Point a, Point b, Point q);
// P in the convex angle AVB, arms included; with a negative sign, outside it.
bool insideAngle(Point p, Point a, Point v, Point b);
bool insideWedge(Point p, Point a, Point v, Point b, float sign);

// A line through two points (the ends of a segment or of a parallel to it).
struct Line {
    Point p0, p1;
    bool vertical() const { return p0.x == p1.x; }
    bool horizontal() const { return p0.y == p1.y; }
};

// Signed distance of P from the line: right of a vertical line and below other lines
// are positive (y grows downwards).
float signedDistance(Point p, const Line& line);
// The crossing of two lines; false for parallel lines.
bool intersection(const Line& s, const Line& t, Point& out);

} // namespace qm::heatmap
