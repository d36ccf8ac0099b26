"""Reference results for whole geometry figures, computed exactly with sympy.

Writes tests/geometry/data/figure_oracle.json: one case per line, each a figure (XML
with single-quoted attributes) and the places its constructed objects must reach:
  "checks": [id, what, x, y, ...] with what 0 for a point's position, 1 and 2 for a
  line's first and second end.
The figures chain constructions the way teachers build them: tangent points and the
chord through them, tangents at a point, common tangents of two circles, angle
bisectors meeting at the incentre, trisectors meeting the opposite side.
sympy gives sets; orders are imposed here from their geometric meaning.
Run: python3 tests/geometry/figure_oracle.py > tests/geometry/data/figure_oracle.json
"""
import json
import random
import sys

from sympy import Circle, Line, Point, Rational, Triangle, atan2, cos, sin, sqrt

DIGITS = 30


def num(v):
    return float(v.evalf(DIGITS))


def rnd(rng, lo=-6, hi=6):
    return Rational(rng.randint(lo * 4, hi * 4), 4)


def cross(o, a, b):
    """z of (a - o) x (b - o): negative when b lies right of the direction o -> a."""
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x)


def xml_point(pid, p):
    return "<point id='%d' x='%s' y='%s'/>" % (pid, float(p.x), float(p.y))


def xml_circle(cid, c, r):
    return "<arc id='%d' x='%s' y='%s' r='%s'/>" % (cid, float(c.x), float(c.y), float(r))


def parents(*ids):
    return "".join("<parent ref='%d'/>" % i for i in ids)


def case(kind, body, checks):
    flat = []
    for oid, what, p in checks:
        flat += [oid, what, num(p.x), num(p.y)]
    return {"kind": kind, "figure": "<geomfigure>" + body + "</geomfigure>", "checks": flat}


def tangent_chord(rng):
    """Tangent points from Q, the chord of contact, and where QC meets the chord."""
    c = Point(rnd(rng, -3, 3), rnd(rng, -3, 3))
    r = Rational(rng.randint(2, 8), 4)
    q = Point(rnd(rng), rnd(rng))
    if q.distance(c) <= r + Rational(1, 4) or q.x == c.x:
        return None
    circle = Circle(c, r)
    touching = []
    for t in circle.tangent_lines(q):
        touching += circle.intersection(t)
    touching.sort(key=lambda p: cross(q, c, p))  # seen from q towards c: right first
    t1, t2 = touching
    inverse = c + (q - c) * (r * r / q.distance(c) ** 2)
    body = (xml_circle(1, c, r) + xml_point(2, q) + xml_point(3, c) +
            "<point id='4' constraint='tangent1'>" + parents(2, 1) + "</point>" +
            "<point id='5' constraint='tangent2'>" + parents(2, 1) + "</point>" +
            "<line id='6' constraint='pt2pt'>" + parents(4, 5) + "</line>" +
            "<line id='7' constraint='pt2pt'>" + parents(2, 3) + "</line>" +
            "<point id='8' constraint='intersection'>" + parents(6, 7) + "</point>")
    return case("tangent_chord", body, [(4, 0, t1), (5, 0, t2), (6, 1, t1), (6, 2, t2), (8, 0, inverse)])


def tangent_at_point(rng):
    """The tangent where the ray from the centre through P meets the circle."""
    c = Point(rnd(rng, -3, 3), rnd(rng, -3, 3))
    r = Rational(rng.randint(2, 8), 4)
    p = Point(rnd(rng), rnd(rng))
    if p == c:
        return None
    n = c + (p - c) * (r / p.distance(c))
    tangent = Circle(c, r).tangent_lines(n)[0]
    along = tangent.direction.unit * r
    ends = [n + along, n - along]
    # The first end is the centre turned a quarter anticlockwise about n.
    ends.sort(key=lambda e: -cross(n, c, e))
    body = (xml_circle(1, c, r) + xml_point(2, p) +
            "<line id='3' constraint='tangentatpt' type='line'>" + parents(2, 1) + "</line>" +
            "<point id='4' constraint='locus' locus='line' x='%s' y='%s'>" % (float(c.x), float(c.y)) +
            parents(3) + "</point>")
    return case("tangent_at_point", body, [(3, 1, ends[0]), (3, 2, ends[1]), (4, 0, n)])


def common_tangents(rng):
    """The two direct common tangents of two separate circles and where they meet."""
    c0 = Point(rnd(rng, -4, 0), rnd(rng, -3, 3))
    c1 = Point(rnd(rng, 1, 5), rnd(rng, -3, 3))
    r0 = Rational(rng.randint(2, 6), 4)
    r1 = Rational(rng.randint(2, 6), 4)
    if c0.distance(c1) <= r0 + r1 + Rational(1, 4):
        return None
    if (c1.x - c0.x) + (r0 - r1) == 0:
        return None
    circle0, circle1 = Circle(c0, r0), Circle(c1, r1)
    pairs = []
    if r0 == r1:
        normal = Point(-(c1 - c0).y, (c1 - c0).x) * (r0 / c0.distance(c1))
        pairs = [(c0 + normal, c1 + normal), (c0 - normal, c1 - normal)]
    else:
        centre = (c0 * r1 - c1 * r0) / (r1 - r0)  # the outer centre of similarity
        for t in circle0.tangent_lines(centre):
            pairs.append((circle0.intersection(t)[0], circle1.intersection(t)[0]))
    pairs.sort(key=lambda pr: cross(c0, c1, pr[0]))  # right of c0 -> c1 first
    body = (xml_circle(1, c0, r0) + xml_circle(2, c1, r1) +
            "<line id='3' constraint='commontangent1'>" + parents(1, 2) + "</line>" +
            "<line id='4' constraint='commontangent2'>" + parents(1, 2) + "</line>")
    checks = [(3, 1, pairs[0][0]), (3, 2, pairs[0][1]), (4, 1, pairs[1][0]), (4, 2, pairs[1][1])]
    if r0 != r1:
        body += "<point id='5' constraint='intersection'>" + parents(3, 4) + "</point>"
        checks.append((5, 0, (c0 * r1 - c1 * r0) / (r1 - r0)))
    return case("common_tangents", body, checks)


def incentre(rng):
    """Two angle bisectors of a triangle meet at its incentre; each meets the far side."""
    a, b, c = (Point(rnd(rng), rnd(rng)) for _ in range(3))
    if Point.is_collinear(a, b, c):
        return None
    tri = Triangle(a, b, c)
    foot_a = Line(b, c).intersection(tri.bisectors()[a])[0]
    foot_b = Line(c, a).intersection(tri.bisectors()[b])[0]
    body = (xml_point(1, a) + xml_point(2, b) + xml_point(3, c) +
            "<line id='4' constraint='anglebisector'>" + parents(2, 1, 3) + "</line>" +
            "<line id='5' constraint='anglebisector'>" + parents(3, 2, 1) + "</line>" +
            "<point id='6' constraint='intersection'>" + parents(4, 5) + "</point>" +
            "<point id='7' constraint='linep2'>" + parents(4) + "</point>")
    return case("incentre", body, [(4, 1, a), (4, 2, foot_a), (5, 2, foot_b), (6, 0, tri.incenter), (7, 0, foot_a)])


def trisectors(rng):
    """Both trisectors of angle AVB meet AB; the midpoint of their feet follows."""
    v = Point(rnd(rng, -3, 3), rnd(rng, -3, 3))
    a = Point(rnd(rng), rnd(rng))
    b = Point(rnd(rng), rnd(rng))
    if a == b or a == v or b == v or Line(a, v).contains(b):
        return None
    va, vb = a - v, b - v
    da = atan2(va.y, va.x)
    db = atan2(vb.y, vb.x)
    turn = atan2(va.x * vb.y - va.y * vb.x, va.dot(vb))  # signed, the short way round
    feet = []
    for angle in (da + turn / 3, db - turn / 3):
        direction = Point(cos(angle).evalf(DIGITS + 10), sin(angle).evalf(DIGITS + 10))
        feet.append(Line(a, b).intersection(Line(v, v + direction))[0])
    body = (xml_point(1, a) + xml_point(2, v) + xml_point(3, b) +
            "<line id='4' constraint='angletrisector1'>" + parents(1, 2, 3) + "</line>" +
            "<line id='5' constraint='angletrisector2'>" + parents(1, 2, 3) + "</line>" +
            "<point id='6' constraint='linep2'>" + parents(4) + "</point>" +
            "<point id='7' constraint='linep2'>" + parents(5) + "</point>" +
            "<point id='8' constraint='midpoint'>" + parents(6, 7) + "</point>")
    return case("trisectors", body, [(4, 1, v), (4, 2, feet[0]), (5, 2, feet[1]), (8, 0, (feet[0] + feet[1]) / 2)])


def main():
    rng = random.Random(24)
    cases = []
    for _ in range(25):
        for make in (tangent_chord, tangent_at_point, common_tangents, incentre, trisectors):
            c = make(rng)
            if c:
                cases.append(c)
    out = sys.stdout
    out.write("{\"cases\": [\n")
    out.write(",\n".join(json.dumps(c) for c in cases))
    out.write("\n]}\n")


if __name__ == "__main__":
    main()
