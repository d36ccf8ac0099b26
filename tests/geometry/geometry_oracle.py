"""Reference results for the plane-geometry tests, computed exactly with sympy.

Writes tests/geometry/data/plane_oracle.json: one case per line, each with its kind, the
input numbers, the number of results and the results in the order the figures rely on:
  line_circle    in: cx cy r ax ay bx by   out1 comes later along a -> b
  circle_circle  in: x1 y1 r1 x2 y2 r2     out1 on the right of the direction c1 -> c2
  tangent_points in: qx qy cx cy r         out1 on the right, seen from q towards c
  trisectors     in: ax ay vx vy bx by     foot next to va, then foot next to vb
sympy gives sets of points; the orders are imposed here from their geometric meaning.
Run: python3 tests/geometry/geometry_oracle.py > tests/geometry/data/plane_oracle.json
"""
import json
import random
import sys

from sympy import Circle, Line, Point, Rational, atan2, cos, sin, sqrt

DIGITS = 30


def num(v):
    return float(v.evalf(DIGITS))


def pt(p):
    return [num(p.x), num(p.y)]


def cross(o, a, b):
    """z of (a - o) x (b - o): negative when b lies right of the direction o -> a."""
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x)


def rnd(rng, lo=-6, hi=6):
    return Rational(rng.randint(lo * 4, hi * 4), 4)


def line_circle(rng, cases):
    c = Point(rnd(rng), rnd(rng))
    r = Rational(rng.randint(2, 16), 4)
    a = Point(rnd(rng), rnd(rng))
    b = Point(rnd(rng), rnd(rng))
    if rng.random() < 0.25:
        b = Point(a.x, b.y)  # vertical lines take their own branch
    if rng.random() < 0.1:
        a, b = Point(c.x + r, c.y - 3), Point(c.x + r, c.y + 2)  # exact tangent
    if a == b:
        return
    found = Circle(c, r).intersection(Line(a, b))
    d = b - a
    found.sort(key=lambda p: -num((p - a).dot(d)))
    out = [pt(p) for p in found]
    cases.append({"kind": "line_circle", "in": [num(v) for v in (c.x, c.y, r, a.x, a.y, b.x, b.y)],
                  "count": len(found), "out": sum(out, [])})


def circle_circle(rng, cases):
    c1 = Point(rnd(rng, -3, 3), rnd(rng, -3, 3))
    c2 = Point(rnd(rng, -3, 3), rnd(rng, -3, 3))
    r1 = Rational(rng.randint(2, 16), 4)
    r2 = Rational(rng.randint(2, 16), 4)
    if rng.random() < 0.15:
        r2 = c1.distance(c2) - r1  # touching from outside, when that is possible
        if r2 <= 0:
            return
    if c1 == c2:
        return
    found = Circle(c1, r1).intersection(Circle(c2, r2))
    found.sort(key=lambda p: num(cross(c1, c2, p)))  # right (negative) first
    cases.append({"kind": "circle_circle", "in": [num(v) for v in (c1.x, c1.y, r1, c2.x, c2.y, r2)],
                  "count": len(found), "out": sum([pt(p) for p in found], [])})


def tangent_points(rng, cases):
    c = Point(rnd(rng, -3, 3), rnd(rng, -3, 3))
    r = Rational(rng.randint(2, 8), 4)
    q = Point(rnd(rng), rnd(rng))
    if rng.random() < 0.15:
        q = Point(c.x, c.y + rnd(rng, 3, 6))  # straight above the centre
    if q.distance(c) <= r:
        return
    circle = Circle(c, r)
    touching = []
    for t in circle.tangent_lines(q):
        touching += circle.intersection(t)
    touching.sort(key=lambda p: num(cross(q, c, p)))  # seen from q towards c: right (negative) first
    cases.append({"kind": "tangent_points", "in": [num(v) for v in (q.x, q.y, c.x, c.y, r)],
                  "count": len(touching), "out": sum([pt(p) for p in touching], [])})


def trisectors(rng, cases):
    v = Point(rnd(rng, -3, 3), rnd(rng, -3, 3))
    a = Point(rnd(rng), rnd(rng))
    b = Point(rnd(rng), rnd(rng))
    if a == b or a == v or b == v or Line(a, v).contains(b):
        return
    va, vb = a - v, b - v
    da = atan2(va.y, va.x)
    db = atan2(vb.y, vb.x)
    # The signed turn from va to vb, the short way round (the angle is at most pi).
    turn = atan2(va.x * vb.y - va.y * vb.x, va.dot(vb))
    feet = []
    for angle in (da + turn / 3, db - turn / 3):
        direction = Point(cos(angle).evalf(DIGITS + 10), sin(angle).evalf(DIGITS + 10))
        feet.append(Line(a, b).intersection(Line(v, v + direction))[0])
    cases.append({"kind": "trisectors", "in": [num(x) for x in (a.x, a.y, v.x, v.y, b.x, b.y)],
                  "count": 2, "out": sum([pt(p) for p in feet], [])})


def main():
    rng = random.Random(23)
    cases = []
    for _ in range(40):
        line_circle(rng, cases)
        circle_circle(rng, cases)
        tangent_points(rng, cases)
        trisectors(rng, cases)
    out = sys.stdout
    out.write("{\"cases\": [\n")
    out.write(",\n".join(json.dumps(c) for c in cases))
    out.write("\n]}\n")


if __name__ == "__main__":
    main()
