/*
 * Builds the geometry of tick marks and parallel arrows once, in doubles, in tick_lines and
 * arrow_triangles. Two sets of entry points draw it: one strokes it on a graphics context in
 * fractional pixels, the other rounds it to whole pixels for a device context. tick_parallel
 * places both kinds side by side along a segment and calls back whichever pair of drawers it is
 * given. Arrow heads and angle markers are drawn directly from fixed pixel offsets around the
 * given point.
 */
#include "geometry/geom_decorations.h"

#include "geometry/geom_plane.h"

#include <array>
#include <cmath>
#include <vector>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/brush.h>

namespace {

// Pixel sizes of the marks: a tick's length, the spacing between ticks, an arrow's length along
// the segment and the factor that sizes its base.
constexpr double tick_length = 9;
constexpr double tick_gap = 3;
constexpr double arrow_length = 11;
constexpr double arrow_base = 5;

geom_pt dbl(const wxPoint& p)
{
    return geom_pt(p.x, p.y);
}
int trunc_px(double v)
{
    return static_cast<int>(v);
}
geom_pt unit(const geom_pt& a, const geom_pt& b)
{
    const double len = geom_distance(a, b);
    // Nothing here guards against a zero length; each caller rejects equal end points first.
    return geom_pt((b.m_x - a.m_x) / len, (b.m_y - a.m_y) / len);
}

// A line segment given by doubles, drawn by either kind of surface.
struct mark_line {
    geom_pt a, b;
};

// Tick geometry shared by both surfaces: the count ticks across the middle of p1p2.
bool tick_lines(const wxPoint& p1, const wxPoint& p2, int count, std::vector<mark_line>& out)
{
    const geom_pt a1 = dbl(p1), a2 = dbl(p2);
    // The length test checks that count ticks at tick_gap spacing fit; for count 1 any non-zero
    // length passes.
    if (count < 1 || p1 == p2 || geom_distance(a1, a2) < (count - 1) * tick_gap)
        return false;
    const double w = geom_distance(a1, a2);
    const geom_pt M = geom_midpoint(a1, a2);
    // a and b lie on the perpendicular to p1p2 through M, so each tick built from them crosses the
    // segment at right angles.
    const geom_pt a = geom_lerp(geom_rotate_point(a1, M, geom_pi / 2), M, tick_length / w);
    const geom_pt b = geom_lerp(geom_rotate_point(a2, M, geom_pi / 2), M, tick_length / w);
    const geom_pt u = unit(a1, a2);
    const geom_pt step(u.m_x * tick_gap, u.m_y * tick_gap);
    // offset starts half the run before M and grows by one step before each tick is pushed. So
    // count 3 puts the ticks at -1.5, 1.5 and 4.5 px from M along p1 -> p2.
    geom_pt offset(-(count * tick_gap / 2) * u.m_x, -(count * tick_gap / 2) * u.m_y);
    for (int i = 0; i < count; ++i) {
        offset = add_point(offset, step);
        out.push_back({add_point(a, offset), add_point(b, offset)});
    }
    return true;
}

// Parallel-arrow triangles (w1, w2, tip) for the segment A -> B.
bool arrow_triangles(const geom_pt& A, const geom_pt& B, int count, std::vector<std::array<geom_pt, 3>>& out)
{
    const double w = geom_distance(A, B);
    if (count < 1 || w < arrow_length * count)
        return false;
    const geom_pt M = geom_midpoint(A, B);
    geom_pt w1 = geom_lerp(geom_rotate_point(A, M, geom_pi / 2), M, arrow_base / w);
    geom_pt w2 = geom_lerp(geom_rotate_point(B, M, geom_pi / 2), M, arrow_base / w);
    const geom_pt u = unit(A, B);
    const geom_pt s(u.m_x * arrow_length, u.m_y * arrow_length);
    // h is half the arrows' total run. tip starts one arrow length beyond M + h, and every
    // triangle steps back by s. So count 2 gives tips at M + 11 and at M along A -> B, each with
    // its base 11 px behind it on the perpendicular: the arrows point toward B.
    const geom_pt h(u.m_x * arrow_length * count / 2, u.m_y * arrow_length * count / 2);
    w1 = add_point(w1, h);
    w2 = add_point(w2, h);
    geom_pt tip = add_point(add_point(M, h), s);
    for (int i = 0; i < count; ++i) {
        tip = subtract_point(tip, s);
        w1 = subtract_point(w1, s);
        w2 = subtract_point(w2, s);
        out.push_back({w1, w2, tip});
    }
    return true;
}

// The vector of length s along p1 -> p2 in the rule of the combined marks.
geom_pt along(const wxPoint& p1, const wxPoint& p2, double s)
{
    if (p2.x == p1.x)
        return geom_pt(0, p2.y < p1.y ? -s : s);
    // Example: p1 (0,0), p2 (3,4), s 5 give m = 4/3, dx = sqrt(25 / (25/9)) = 3 and dy = 4. Both
    // signs flip when p2 lies left of p1.
    const double m = static_cast<double>(p2.y - p1.y) / (p2.x - p1.x);
    double dx = std::sqrt(s * s / (m * m + 1)), dy = dx * m;
    if (p2.x < p1.x) {
        dx = -dx;
        dy = -dy;
    }
    return geom_pt(dx, dy);
}

wxPoint shifted(const wxPoint& p, const geom_pt& v, double sign)
{
    return wxPoint(trunc_px(p.x + sign * v.m_x + 0.5), trunc_px(p.y + sign * v.m_y + 0.5));
}

template <typename Ticks, typename Arrows>
bool tick_parallel(const wxPoint& p1, const wxPoint& p2, int T, int P, Ticks ticks, Arrows arrows)
{
    if (p1 == p2)
        return false;
    if (P == 0)
        return ticks(p1, p2, T);
    if (T == 0)
        return arrows(p1, p2, P);
    // With both marks present, a 9 px gap separates the two groups. Example: T 2, P 1 needs a
    // segment of at least 3 + 11 + 9 = 23 px.
    const double gap = T > 0 && P > 0 ? 9 : 0;
    if (geom_distance(dbl(p1), dbl(p2)) < (T - 1) * tick_gap + arrow_length * P + gap)
        return false;
    // The arrows are drawn on the whole segment moved toward p2 by vT, and the ticks on it moved
    // toward p1 by vP, which separates the two groups around the midpoint. With T 2, P 1, vP is 10
    // px long and vT is 6 px.
    const geom_pt vP = along(p1, p2, (arrow_length * P + gap) / 2);
    const geom_pt vT = along(p1, p2, (gap + (T - 1) * tick_gap) / 2);
    // Both results are computed before they are combined, so the ticks are still drawn when the
    // arrows fail.
    const bool drewArrows = arrows(shifted(p1, vT, 1), shifted(p2, vT, 1), P);
    const bool drewTicks = ticks(shifted(p1, vP, -1), shifted(p2, vP, -1), T);
    return drewArrows && drewTicks;
}

} // namespace

bool geom_draw_ticks(wxGraphicsContext* gc, const wxPoint& p1, const wxPoint& p2, int count)
{
    std::vector<mark_line> lines;
    if (!tick_lines(p1, p2, count, lines))
        return false;
    gc->SetPen(*wxBLACK_PEN);
    for (const auto& l : lines)
        gc->StrokeLine(l.a.m_x + 0.5, l.a.m_y + 0.5, l.b.m_x + 0.5, l.b.m_y + 0.5);
    return true;
}

bool geom_draw_parallel_marks(wxGraphicsContext* gc, const wxPoint& p1, const wxPoint& p2, int count)
{
    if (p1 == p2)
        return false;
    geom_pt A = dbl(p1), B = dbl(p2);
    // A becomes the lower point on the page (larger y), or the left one on a horizontal segment.
    // So these arrows point up or right whatever the order of p1 and p2, while the device-context
    // version keeps p1 -> p2.
    if (p1.y < p2.y || (p1.y == p2.y && p1.x > p2.x))
        std::swap(A, B);
    std::vector<std::array<geom_pt, 3>> arrows;
    if (!arrow_triangles(A, B, count, arrows))
        return false;
    gc->SetPen(*wxBLACK_PEN);
    gc->SetBrush(*wxBLACK_BRUSH);
    for (const auto& t : arrows) {
        wxGraphicsPath path = gc->CreatePath();
        path.MoveToPoint(t[0]);
        path.AddLineToPoint(t[1]);
        path.AddLineToPoint(t[2]);
        path.CloseSubpath();
        gc->DrawPath(path, wxODDEVEN_RULE);
    }
    return true;
}

bool geom_draw_tick_parallel(wxGraphicsContext* gc, const wxPoint& p1, const wxPoint& p2, int ticks, int parallels)
{
    return tick_parallel(
        p1, p2, ticks, parallels,
        [gc](const wxPoint& a, const wxPoint& b, int n) { return geom_draw_ticks(gc, a, b, n); },
        [gc](const wxPoint& a, const wxPoint& b, int n) { return geom_draw_parallel_marks(gc, a, b, n); });
}

void geom_draw_arrow_head(wxGraphicsContext* gc, const wxPoint& tip, const wxPoint& direction)
{
    const double len = geom_vector_length(direction.x, direction.y);
    // The negated test rejects a NaN length as well as zero.
    if (!(len > 0))
        return;
    const geom_pt u(direction.x / len, direction.y / len), n(-u.m_y, u.m_x);
    const geom_pt T = dbl(tip);
    // Example: tip (10,10), direction (0,5) give u (0,1), n (-1,0), base (10,21) and base corners
    // (7,21) and (13,21).
    const geom_pt base(T.m_x + arrow_length * u.m_x, T.m_y + arrow_length * u.m_y);
    wxGraphicsPath path = gc->CreatePath();
    path.MoveToPoint(base.m_x + 3 * n.m_x, base.m_y + 3 * n.m_y);
    path.AddLineToPoint(base.m_x - 3 * n.m_x, base.m_y - 3 * n.m_y);
    path.AddLineToPoint(T);
    path.CloseSubpath();
    gc->DrawPath(path, wxODDEVEN_RULE);
}

bool geom_draw_angle_marker(wxGraphicsContext* gc, const wxPoint& p, int marker)
{
    gc->SetPen(*wxBLACK_PEN);
    gc->SetBrush(*wxBLACK_BRUSH);
    const int x = p.x, y = p.y;
    if (marker == 0) {
        gc->DrawEllipse(x - 3, y - 3, 6, 6);
    } else if (marker == 1) {
        gc->StrokeLine(x - 2, y - 2, x + 3, y + 3);
        gc->StrokeLine(x - 2, y + 2, x + 3, y - 3);
    } else if (marker == 2) {
        gc->StrokeLine(x, y - 3, x - 3, y);
        gc->StrokeLine(x - 3, y, x, y + 3);
        gc->StrokeLine(x, y + 3, x + 3, y);
        gc->StrokeLine(x + 3, y, x, y - 3);
    }
    // Returns true for every marker value, including those that draw nothing.
    return true;
}

bool geom_draw_ticks_dc(wxDC& dc, const wxPoint& p1, const wxPoint& p2, int count)
{
    std::vector<mark_line> lines;
    if (!tick_lines(p1, p2, count, lines))
        return false;
    dc.SetPen(*wxBLACK_PEN);
    for (const auto& l : lines)
        dc.DrawLine(trunc_px(l.a.m_x + 0.5), trunc_px(l.a.m_y + 0.5), trunc_px(l.b.m_x + 0.5), trunc_px(l.b.m_y + 0.5));
    return true;
}

bool geom_draw_parallel_marks_dc(wxDC& dc, const wxPoint& p1, const wxPoint& p2, int count)
{
    if (p1 == p2)
        return false;
    std::vector<std::array<geom_pt, 3>> arrows;
    if (!arrow_triangles(dbl(p1), dbl(p2), count, arrows))
        return false;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    for (const auto& t : arrows) {
        wxPoint pts[3];
        for (int i = 0; i < 3; ++i)
            pts[i] = wxPoint(trunc_px(t[i].m_x + 0.5), trunc_px(t[i].m_y + 0.5));
        dc.DrawPolygon(3, pts, 0, 0, wxODDEVEN_RULE);
    }
    return true;
}

bool geom_draw_tick_parallel_dc(wxDC& dc, const wxPoint& p1, const wxPoint& p2, int ticks, int parallels)
{
    return tick_parallel(
        p1, p2, ticks, parallels,
        [&dc](const wxPoint& a, const wxPoint& b, int n) { return geom_draw_ticks_dc(dc, a, b, n); },
        [&dc](const wxPoint& a, const wxPoint& b, int n) { return geom_draw_parallel_marks_dc(dc, a, b, n); });
}

bool geom_draw_angle_marker_dc(wxDC& dc, const wxPoint& p, int marker)
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    const int x = p.x, y = p.y;
    if (marker == 0) {
        dc.DrawCircle(x, y, 3);
    } else if (marker == 1) {
        dc.DrawLine(x - 2, y - 2, x + 3, y + 3);
        dc.DrawLine(x - 2, y + 2, x + 3, y - 3);
    } else if (marker == 2) {
        dc.DrawLine(x, y - 3, x - 3, y);
        dc.DrawLine(x - 3, y, x, y + 3);
        dc.DrawLine(x, y + 3, x + 3, y);
        dc.DrawLine(x + 3, y, x, y - 3);
    }
    return true;
}
