// The records that draw lines and shapes with the current pen and brush, or add them to
// the path being built, and the path records themselves.
#include "platform/emf/emf_record_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

// Reads count points (16-bit or 32-bit pairs) at `at`, handing each to add(x, y).
template <typename F>
void read_emf_points(const EmfRecord& r, size_t at, uint32_t count, bool short_points, F&& add)
{
    size_t each = short_points ? 4 : 8;
    if (!r.has(at, size_t(count) * each))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        size_t o = at + i * each;
        double x = short_points ? r.i16(o) : r.i32(o);
        double y = short_points ? r.i16(o + 2) : r.i32(o + 4);
        add(x, y);
    }
}

bool has_short_points(uint32_t type)
{
    switch (type) {
    case emr::POLYGON16:
    case emr::POLYLINE16:
    case emr::POLYBEZIER16:
    case emr::POLYBEZIERTO16:
    case emr::POLYLINETO16:
    case emr::POLYPOLYGON16:
    case emr::POLYPOLYLINE16: return true;
    default: return false;
    }
}

// GDI+ angle (degrees, clockwise on a y-down page) of a point seen from an ellipse's centre.
double angle_from_centre(double px, double py, double cx, double cy, double rx, double ry)
{
    double ax = rx != 0 ? (px - cx) / std::fabs(rx) : 0, ay = ry != 0 ? (py - cy) / std::fabs(ry) : 0;
    return std::atan2(ay, ax) * 180 / std::numbers::pi;
}

} // namespace

void EmfRecordPlayer::move_to(const EmfRecord& r)
{
    EmfDcState& dc = dc_.state();
    dc.cur_x = r.i32(0);
    dc.cur_y = r.i32(4);
    if (dc_.in_path())
        dc_.path_move_to(dc.cur_x, dc.cur_y);
}

void EmfRecordPlayer::line_to(const EmfRecord& r)
{
    double x = r.i32(0), y = r.i32(4);
    if (!r.ok)
        return;
    EmfDcState& dc = dc_.state();
    if (dc_.in_path()) {
        dc_.path_line_to(x, y);
    } else {
        GraphicsPath p;
        p.AddLine(dc.cur_x, dc.cur_y, x, y);
        dc_.shape(p, false, true);
    }
    dc.cur_x = x;
    dc.cur_y = y;
}

// RECTANGLE, ELLIPSE and ROUNDRECT: the box, and the corners' width and height.
void EmfRecordPlayer::box_shape(const EmfRecord& r)
{
    double l = r.i32(0), t = r.i32(4), rr = r.i32(8), b = r.i32(12);
    if (!r.ok)
        return;
    GraphicsPath p(dc_.state().fill_mode);
    if (r.type == emr::RECTANGLE) {
        p.AddRectangle(RectF(float(l), float(t), float(rr - l), float(b - t)));
    } else if (r.type == emr::ELLIPSE) {
        p.AddEllipse(l, t, rr - l, b - t);
    } else {
        double cw = std::min(std::fabs(double(r.i32(16))), std::fabs(rr - l));
        double ch = std::min(std::fabs(double(r.i32(20))), std::fabs(b - t));
        double x0 = std::min(l, rr), y0 = std::min(t, b), x1 = std::max(l, rr), y1 = std::max(t, b);
        p.AddArc(x1 - cw, y0, cw, ch, 270, 90);
        p.AddArc(x1 - cw, y1 - ch, cw, ch, 0, 90);
        p.AddArc(x0, y1 - ch, cw, ch, 90, 90);
        p.AddArc(x0, y0, cw, ch, 180, 90);
        p.CloseFigure();
    }
    dc_.shape(p, true, true);
}

// ARC, ARCTO, CHORD and PIE: the box, then the points the start and end rays go through.
void EmfRecordPlayer::arc_like(const EmfRecord& r)
{
    double l = r.i32(0), t = r.i32(4), rr = r.i32(8), b = r.i32(12);
    double sx = r.i32(16), sy = r.i32(20), ex = r.i32(24), ey = r.i32(28);
    if (!r.ok)
        return;
    // The box is taken in either corner order.
    if (l > rr)
        std::swap(l, rr);
    if (t > b)
        std::swap(t, b);
    double cx = (l + rr) / 2, cy = (t + b) / 2, rx = (rr - l) / 2, ry = (b - t) / 2;
    double a1 = angle_from_centre(sx, sy, cx, cy, rx, ry), a2 = angle_from_centre(ex, ey, cx, cy, rx, ry);
    // Counter-clockwise on the device unless SetArcDirection said otherwise.
    EmfDcState& dc = dc_.state();
    bool flipped = dc_.logical_to_device().Determinant() < 0;
    bool increasing = dc.clockwise != flipped;
    double sweep = increasing ? std::fmod(a2 - a1 + 720, 360) : -std::fmod(a1 - a2 + 720, 360);
    if (sweep == 0)
        sweep = increasing ? 360 : -360;
    GraphicsPath p;
    if (r.type == emr::PIE) {
        p.AddPie(l, t, rr - l, b - t, a1, sweep);
        dc_.shape(p, true, true);
        return;
    }
    p.AddArc(l, t, rr - l, b - t, a1, sweep);
    if (r.type == emr::CHORD) {
        p.CloseFigure();
        dc_.shape(p, true, true);
    } else if (r.type == emr::ARCTO) {
        if (p.empty())
            return;
        // A line from the current position to the arc's start, then the arc.
        GraphicsPath q;
        PointF first(float(p.points().front().x), float(p.points().front().y));
        q.AddLine(dc.cur_x, dc.cur_y, first.X, first.Y);
        q.AddPath(p, true);
        PointF last;
        q.GetLastPoint(&last);
        dc_.shape(q, false, true);
        dc.cur_x = last.X;
        dc.cur_y = last.Y;
    } else {
        dc_.shape(p, false, true);
    }
}

// ANGLEARC: centre, radius, start and sweep angles; a line from the current position.
void EmfRecordPlayer::angle_arc(const EmfRecord& r)
{
    double cx = r.i32(0), cy = r.i32(4), radius = r.u32(8);
    double start = r.f32(12), sweep = r.f32(16);
    if (!r.ok || !std::isfinite(start) || !std::isfinite(sweep))
        return;
    EmfDcState& dc = dc_.state();
    GraphicsPath p;
    // angles counter-clockwise in logical space with y up on the device
    p.AddLine(dc.cur_x, dc.cur_y, cx + radius * std::cos(start * std::numbers::pi / 180),
              cy - radius * std::sin(start * std::numbers::pi / 180));
    GraphicsPath a;
    a.AddArc(cx - radius, cy - radius, 2 * radius, 2 * radius, -start, -sweep);
    p.AddPath(a, true);
    PointF last;
    dc_.shape(p, false, true);
    if (p.GetLastPoint(&last)) {
        dc.cur_x = last.X;
        dc.cur_y = last.Y;
    }
}

// The single-list point records: bounds, count, points.
void EmfRecordPlayer::poly(const EmfRecord& r)
{
    uint32_t count = r.u32(16);
    if (!r.ok || count == 0)
        return;
    bool short_points = has_short_points(r.type);
    std::vector<PointF> pts;
    size_t each = short_points ? 4 : 8;
    if (!r.has(20, size_t(count) * each))
        return;
    pts.reserve(count);
    read_emf_points(r, 20, count, short_points, [&](double x, double y) { pts.emplace_back(float(x), float(y)); });
    GraphicsPath p(dc_.state().fill_mode);
    switch (r.type) {
    case emr::POLYGON:
    case emr::POLYGON16:
        p.AddPolygon(pts.data(), int(pts.size()));
        dc_.shape(p, true, true);
        break;
    case emr::POLYLINE:
    case emr::POLYLINE16:
        p.AddLines(pts.data(), int(pts.size()));
        dc_.shape(p, false, true);
        break;
    case emr::POLYBEZIER:
    case emr::POLYBEZIER16:
        p.AddBeziers(pts.data(), int(pts.size()));
        dc_.shape(p, false, true);
        break;
    case emr::POLYLINETO:
    case emr::POLYLINETO16: poly_to(pts, false); break;
    case emr::POLYBEZIERTO:
    case emr::POLYBEZIERTO16: poly_to(pts, true); break;
    default: break;
    }
}

// Lines or Beziers on from the current position, which moves to their end.
void EmfRecordPlayer::poly_to(const std::vector<PointF>& pts, bool bezier)
{
    EmfDcState& dc = dc_.state();
    std::vector<PointF> all;
    all.emplace_back(float(dc.cur_x), float(dc.cur_y));
    size_t usable = bezier ? pts.size() / 3 * 3 : pts.size();
    all.insert(all.end(), pts.begin(), pts.begin() + long(usable));
    if (dc_.in_path()) {
        Matrix m = dc_.logical_to_device();
        GraphicsPath& path = dc_.path();
        for (size_t i = 1; i < all.size(); i += bezier ? 3 : 1) {
            if (bezier) {
                PointF a = m.TransformPoint(all[i]), b = m.TransformPoint(all[i + 1]), c = m.TransformPoint(all[i + 2]);
                path.BezierTo(a.X, a.Y, b.X, b.Y, c.X, c.Y);
            } else {
                PointF a = m.TransformPoint(all[i]);
                path.LineTo(a.X, a.Y);
            }
        }
    } else {
        GraphicsPath p(dc.fill_mode);
        if (bezier)
            p.AddBeziers(all.data(), int(all.size()));
        else
            p.AddLines(all.data(), int(all.size()));
        dc_.shape(p, false, true);
    }
    if (usable > 0) {
        dc.cur_x = pts[usable - 1].X;
        dc.cur_y = pts[usable - 1].Y;
    }
}

// POLYPOLYGON and POLYPOLYLINE: bounds, number of lists, number of points, the lists'
// counts, then the points.
void EmfRecordPlayer::polypoly(const EmfRecord& r)
{
    bool polygon = r.type == emr::POLYPOLYGON || r.type == emr::POLYPOLYGON16;
    bool short_points = has_short_points(r.type);
    uint32_t n = r.u32(16), total = r.u32(20);
    if (!r.ok || n == 0 || total == 0)
        return;
    size_t each = short_points ? 4 : 8;
    if (!r.has(24, size_t(n) * 4) || !r.has(24 + size_t(n) * 4, size_t(total) * each))
        return;
    size_t at = 24 + size_t(n) * 4;
    uint64_t sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        sum += r.u32(24 + i * 4);
    if (sum > total)
        return;
    GraphicsPath p(dc_.state().fill_mode);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t c = r.u32(24 + i * 4);
        std::vector<PointF> pts;
        read_emf_points(r, at, c, short_points, [&](double x, double y) { pts.emplace_back(float(x), float(y)); });
        at += size_t(c) * each;
        if (polygon) {
            p.AddPolygon(pts.data(), int(pts.size()));
        } else {
            p.StartFigure();
            p.AddLines(pts.data(), int(pts.size()));
        }
    }
    dc_.shape(p, polygon, true);
}

// ---- paths ----

void EmfRecordPlayer::begin_path(const EmfRecord&)
{
    dc_.begin_path();
}
void EmfRecordPlayer::end_path(const EmfRecord&)
{
    dc_.end_path();
}
void EmfRecordPlayer::abort_path(const EmfRecord&)
{
    dc_.take_path();
}

void EmfRecordPlayer::close_figure(const EmfRecord&)
{
    if (dc_.in_path())
        dc_.path().CloseFigure();
}

// FILLPATH, STROKEPATH and STROKEANDFILLPATH: the path is drawn in device units, the pen
// scaled as the logical units are.
void EmfRecordPlayer::draw_path(const EmfRecord& r)
{
    GraphicsPath p = dc_.take_path();
    p.SetFillMode(dc_.state().fill_mode);
    if (!dc_.use_device())
        return;
    double det = std::fabs(dc_.logical_to_device().Determinant());
    double pen_scale = std::sqrt(det);
    dc_.fill_and_stroke(p, r.type != emr::STROKEPATH, r.type != emr::FILLPATH, pen_scale);
}

// SETPIXELV: one pixel of the reference device.
void EmfRecordPlayer::set_pixel(const EmfRecord& r)
{
    double x = r.i32(0), y = r.i32(4);
    Color c = emf_colorref(r.u32(8));
    if (!r.ok)
        return;
    dc_.logical_to_device().TransformPoint(x, y);
    if (dc_.use_device())
        dc_.graphics().FillRectangle(SolidBrush(c), std::floor(x), std::floor(y), 1, 1);
}

} // namespace gfx
