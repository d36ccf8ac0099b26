/*
 * Fits a line, ray or segment through two points to a closed rectangle. Lines and rays are first
 * stretched along their slope to the rectangle's borders. Then every kind goes through a
 * Cohen-Sutherland loop that moves an outside end onto a border until both ends are inside or both
 * lie beyond one side. The outcodes use the rectangle given to set_rect, so it must be set before
 * clipping.
 */
#include "geometry/geom_clipper.h"

#include <cmath>

namespace {
// The Cohen-Sutherland loop moves one end to a border per round; a finite line needs at
// most four rounds. Non-finite input never settles, so the loop is bounded.
constexpr int max_clip_rounds = 16;
} // namespace

void geom_clipper::set_rect(const geom_pt& min_corner, const geom_pt& max_corner)
{
    xmin = min_corner.m_x;
    ymin = min_corner.m_y;
    xmax = max_corner.m_x;
    ymax = max_corner.m_y;
}

int geom_clipper::outcode(const geom_pt& p) const
{
    int code = 0;
    if (p.m_y > ymax)
        code = 1;
    else if (p.m_y < ymin)
        code = 2;
    if (p.m_x > xmax)
        code |= 4;
    else if (p.m_x < xmin)
        code |= 8;
    return code;
}

bool geom_clipper::clip(geom_pt& P, geom_pt& Q, int kind)
{
    double m = 0, inv = 0;
    // In the vertical and horizontal cases m and inv stay 0, yet a segment still gets correct
    // border points in the loop: a vertical segment crossing the top keeps its x, and a horizontal
    // one crossing a side keeps its y.
    if (Q.m_x == P.m_x) {
        if (kind == kind_line) {
            P.m_y = ymin;
            Q.m_y = ymax;
            return true;
        }
        if (kind == kind_ray) {
            Q.m_y = Q.m_y > P.m_y ? ymax : ymin;
            return true;
        }
    } else if (Q.m_y == P.m_y) {
        if (kind == kind_line) {
            P.m_x = xmin;
            Q.m_x = xmax;
            return true;
        }
        if (kind == kind_ray) {
            Q.m_x = Q.m_x > P.m_x ? xmax : xmin;
            return true;
        }
    } else {
        m = (Q.m_y - P.m_y) / (Q.m_x - P.m_x);
        inv = 1 / m;
        // Example: rectangle (0,0)-(10,10), P (2,1), Q (4,5). m = 2 is steep, so P becomes (6.5,
        // 10), and Q, computed from the moved P, becomes (1.5, 0). Both outcodes are 0 and the
        // line is visible.
        const bool steep = m <= -1 || m >= 1;
        if (kind == kind_line) {
            if (steep) {
                P = geom_pt(P.m_x + (ymax - P.m_y) * inv, ymax);
                Q = geom_pt(P.m_x + (ymin - P.m_y) * inv, ymin);
            } else {
                P = geom_pt(xmax, P.m_y + (xmax - P.m_x) * m);
                Q = geom_pt(xmin, P.m_y + (xmin - P.m_x) * m);
            }
        } else if (kind == kind_ray) {
            if (steep) {
                const double y = P.m_y < Q.m_y ? ymax : ymin;
                Q = geom_pt(P.m_x + (y - P.m_y) * inv, y);
            } else {
                const double x = P.m_x < Q.m_x ? xmax : xmin;
                Q = geom_pt(x, P.m_y + (x - P.m_x) * m);
            }
        }
    }

    int c1 = outcode(P), c2 = outcode(Q);
    for (int round = 0; round < max_clip_rounds; ++round) {
        if (c1 == 0 && c2 == 0)
            return true;
        if (c1 & c2)
            return false;
        const int c = c1 ? c1 : c2;
        geom_pt X;
        if (c & 1)
            X = geom_pt(P.m_x + (ymax - P.m_y) * inv, ymax);
        else if (c & 2)
            X = geom_pt(P.m_x + (ymin - P.m_y) * inv, ymin);
        else if (c & 4)
            X = geom_pt(xmax, P.m_y + (xmax - P.m_x) * m);
        else
            X = geom_pt(xmin, P.m_y + (xmin - P.m_x) * m);
        if (c == c1) {
            P = X;
            c1 = outcode(P);
        } else {
            Q = X;
            c2 = outcode(Q);
        }
    }
    return false;
}
