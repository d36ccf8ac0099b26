/*
 * Builds GDI+-style paths as one flat list of points, each tagged Start, Line or Bezier, with a
 * close flag in the high bit of its last point. The flag new_figure_ decides whether the next
 * segment opens a figure with a Start point or joins the open one. begin_segment makes that choice
 * for the adding calls, while closed shapes call StartFigure first and CloseFigure last. Arcs,
 * ellipses and pies become cubic Beziers through append_arc_beziers, which first turns GDI+ angles
 * into ellipse parameters. Bounds and Transform work on the stored points only.
 */
#include "platform/graphics/graphics_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace gfx {

namespace {

// GDI+ measures the angle of an ellipse point in the ellipse's own (scaled) frame: the
// point at angle a lies on the ray at a from the centre. Convert that to the parameter t
// of (cx + rx cos t, cy + ry sin t).
double ellipse_parameter(double deg, double rx, double ry)
{
    // Example: 45° on rx 2, ry 1 gives t = atan2(0.707, 0.354) ≈ 63.4°, and (2 cos t, sin t) ≈
    // (0.894, 0.894) lies on the 45° ray.
    double a = deg * std::numbers::pi / 180.0;
    // A flat ellipse would divide by zero, so the angle is used as the parameter unchanged.
    if (rx == 0 || ry == 0)
        return a;
    double t = std::atan2(std::sin(a) / std::fabs(ry), std::cos(a) / std::fabs(rx));
    // keep the number of whole turns of a
    double turns = std::floor((a + std::numbers::pi) / (2 * std::numbers::pi));
    t += turns * 2 * std::numbers::pi;
    // These loops pull t to within half a turn of a, in case the turn count above landed one turn
    // off near the ±180° seam.
    while (t - a > std::numbers::pi)
        t -= 2 * std::numbers::pi;
    while (a - t > std::numbers::pi)
        t += 2 * std::numbers::pi;
    return t;
}

} // namespace

void append_arc_beziers(std::vector<GraphicsPath::Point>& out, double cx, double cy, double rx, double ry,
                        double start_deg, double sweep_deg, double& first_x, double& first_y)
{
    // Sweeps beyond a full turn draw the full ellipse, as GDI+ does.
    sweep_deg = std::clamp(sweep_deg, -360.0, 360.0);
    // Both ends are converted separately, because the sweep in degrees is not the sweep in
    // parameter on a non-circular ellipse.
    double t0 = ellipse_parameter(start_deg, rx, ry);
    double t1 = ellipse_parameter(start_deg + sweep_deg, rx, ry);
    // A full sweep would map both ends to the same parameter, so it is forced to exactly ±2π. The
    // other branches move t1 by a turn when the conversion put it on the wrong side of t0 for the
    // sweep's direction.
    if (std::fabs(sweep_deg) >= 360.0)
        t1 = t0 + (sweep_deg > 0 ? 2 * std::numbers::pi : -2 * std::numbers::pi);
    else if (sweep_deg > 0 && t1 < t0)
        t1 += 2 * std::numbers::pi;
    else if (sweep_deg < 0 && t1 > t0)
        t1 -= 2 * std::numbers::pi;
    // The first point is handed back rather than appended, so the caller decides whether it
    // becomes a Start or a joining Line.
    first_x = cx + rx * std::cos(t0);
    first_y = cy + ry * std::sin(t0);
    double total = t1 - t0;
    // The arc is split into pieces of at most a quarter turn. The -1e-9 keeps an exact 90° at one
    // piece despite rounding: 360° gives 4 pieces and 100° on a circle gives 2.
    int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(total) / (std::numbers::pi / 2) - 1e-9)));
    double step = total / segments;
    // For a circular arc of angle step, the control points sit 4/3·tan(step/4) along the tangents;
    // for a quarter turn k ≈ 0.5523. Scaling by rx and ry carries this onto the ellipse, which is
    // an affine image of the circle.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = t0;
    for (int i = 0; i < segments; ++i) {
        double c0 = std::cos(t), s0 = std::sin(t);
        double c1 = std::cos(t + step), s1 = std::sin(t + step);
        // Each piece is two control points on the tangents at its ends, where the tangent is
        // (-sin, cos), then the end point.
        out.push_back({cx + rx * (c0 - k * s0), cy + ry * (s0 + k * c0), GraphicsPath::Bezier});
        out.push_back({cx + rx * (c1 + k * s1), cy + ry * (s1 - k * c1), GraphicsPath::Bezier});
        out.push_back({cx + rx * c1, cy + ry * s1, GraphicsPath::Bezier});
        t += step;
    }
}

// The fill mode is kept; only the points go, and the next segment opens a new figure.
void GraphicsPath::Reset()
{
    points_.clear();
    new_figure_ = true;
}

void GraphicsPath::StartFigure()
{
    new_figure_ = true;
}

void GraphicsPath::CloseFigure()
{
    // On an empty path there is nothing to mark, and only the next-figure state changes.
    if (!points_.empty())
        points_.back().type |= CloseFlag;
    new_figure_ = true;
}

void GraphicsPath::begin_segment(double x, double y)
{
    // Joining segments share their end points: AddLine(0,0,1,1) then AddLine(1,1,2,2) stores
    // Start(0,0), Line(1,1), Line(2,2), because a start point equal to the last point adds
    // nothing.
    if (new_figure_ || points_.empty()) {
        points_.push_back({x, y, Start});
        new_figure_ = false;
    } else {
        const Point& last = points_.back();
        if (last.x != x || last.y != y)
            points_.push_back({x, y, Line});
    }
}

void GraphicsPath::MoveTo(double x, double y)
{
    new_figure_ = true;
    // A lone start point is dropped when the next figure starts.
    if (!points_.empty() && (points_.back().type & 0x7f) == Start)
        points_.pop_back();
    points_.push_back({x, y, Start});
    new_figure_ = false;
}

void GraphicsPath::LineTo(double x, double y)
{
    // Without an open figure, the target becomes the new figure's Start point, and no line is
    // drawn.
    if (new_figure_ || points_.empty()) {
        begin_segment(x, y);
        return;
    }
    points_.push_back({x, y, Line});
}

void GraphicsPath::BezierTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // With no open figure, the first control point is also pushed as the figure's Start, just
    // before the same point is pushed as a Bezier.
    if (new_figure_ || points_.empty())
        begin_segment(x1, y1);
    points_.push_back({x1, y1, Bezier});
    points_.push_back({x2, y2, Bezier});
    points_.push_back({x3, y3, Bezier});
}

void GraphicsPath::AddLine(double x1, double y1, double x2, double y2)
{
    begin_segment(x1, y1);
    points_.push_back({x2, y2, Line});
}

void GraphicsPath::AddLines(const PointF* pts, int count)
{
    if (!pts || count <= 0)
        return;
    // A single point only opens or joins the figure, and it adds nothing when it equals the last
    // point.
    begin_segment(pts[0].X, pts[0].Y);
    for (int i = 1; i < count; ++i)
        points_.push_back({pts[i].X, pts[i].Y, Line});
}

void GraphicsPath::AddBezier(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    begin_segment(x1, y1);
    points_.push_back({x2, y2, Bezier});
    points_.push_back({x3, y3, Bezier});
    points_.push_back({x4, y4, Bezier});
}

void GraphicsPath::AddBeziers(const PointF* pts, int count)
{
    if (!pts || count < 4)
        return;
    begin_segment(pts[0].X, pts[0].Y);
    // Only whole triples after the first point are used: with 6 points only one curve is added,
    // and points 5 and 6 are ignored.
    for (int i = 1; i + 2 < count; i += 3) {
        points_.push_back({pts[i].X, pts[i].Y, Bezier});
        points_.push_back({pts[i + 1].X, pts[i + 1].Y, Bezier});
        points_.push_back({pts[i + 2].X, pts[i + 2].Y, Bezier});
    }
}

void GraphicsPath::AddArc(double x, double y, double w, double h, double start, double sweep)
{
    // Any non-finite input drops the whole arc, leaving the path as it was.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(start) ||
        !std::isfinite(sweep))
        return;
    std::vector<Point> curve;
    double fx = 0, fy = 0;
    // fmod keeps the start within (-360, 360) with its sign; the sweep is clamped later, inside
    // append_arc_beziers.
    append_arc_beziers(curve, x + w / 2, y + h / 2, w / 2, h / 2, std::fmod(start, 360.0), sweep, fx, fy);
    // The arc's first point joins an open figure by a line, as GDI+ arcs do.
    begin_segment(fx, fy);
    points_.insert(points_.end(), curve.begin(), curve.end());
}

void GraphicsPath::AddEllipse(double x, double y, double w, double h)
{
    // An ellipse is always a closed figure of its own, made of four quarter-turn Beziers.
    StartFigure();
    AddArc(x, y, w, h, 0, 360);
    CloseFigure();
}

void GraphicsPath::AddRectangle(const RectF& r)
{
    StartFigure();
    points_.push_back({r.X, r.Y, Start});
    // The sums are taken in double so that adding the width and height does not round in float.
    points_.push_back({double(r.X) + r.Width, r.Y, Line});
    points_.push_back({double(r.X) + r.Width, double(r.Y) + r.Height, Line});
    points_.push_back({r.X, double(r.Y) + r.Height, Line});
    CloseFigure();
}

void GraphicsPath::AddPolygon(const PointF* pts, int count)
{
    // Fewer than two points add nothing. The closing edge back to the first point comes from the
    // close flag, not from an extra point.
    if (!pts || count < 2)
        return;
    StartFigure();
    points_.push_back({pts[0].X, pts[0].Y, Start});
    for (int i = 1; i < count; ++i)
        points_.push_back({pts[i].X, pts[i].Y, Line});
    CloseFigure();
}

void GraphicsPath::AddPie(double x, double y, double w, double h, double start, double sweep)
{
    StartFigure();
    // A pie figure starts at the centre, runs a line to the start of the arc, follows the arc, and
    // closes back to the centre.
    points_.push_back({x + w / 2, y + h / 2, Start});
    new_figure_ = false;
    std::vector<Point> curve;
    double fx = 0, fy = 0;
    append_arc_beziers(curve, x + w / 2, y + h / 2, w / 2, h / 2, start, sweep, fx, fy);
    points_.push_back({fx, fy, Line});
    points_.insert(points_.end(), curve.begin(), curve.end());
    CloseFigure();
}

void GraphicsPath::AddPath(const GraphicsPath& other, bool connect)
{
    bool first = true;
    for (const Point& p : other.points_) {
        // Only the other path's first point can join: when connecting to an open figure, its Start
        // becomes a Line, and its close flag is kept.
        if (first && connect && !points_.empty() && !new_figure_ && (p.type & 0x7f) == Start) {
            points_.push_back({p.x, p.y, static_cast<unsigned char>(Line | (p.type & CloseFlag))});
        } else {
            points_.push_back(p);
        }
        first = false;
    }
    // The figure state is taken from the other path, so a following segment continues or starts a
    // figure as it would have there.
    new_figure_ = other.new_figure_;
}

RectF GraphicsPath::GetBounds(const Matrix* matrix) const
{
    // An empty path gives an empty rectangle at the origin.
    if (points_.empty())
        return RectF();
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    // Bezier control points are included, so the box can be larger than the drawn curve.
    for (const Point& p : points_) {
        double x = p.x, y = p.y;
        if (matrix)
            matrix->TransformPoint(x, y);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    return RectF(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
}

bool GraphicsPath::GetLastPoint(PointF* out) const
{
    // False for an empty path or a null output pointer, and out is left unchanged.
    if (points_.empty() || !out)
        return false;
    *out = PointF(float(points_.back().x), float(points_.back().y));
    return true;
}

void GraphicsPath::Transform(const Matrix& m)
{
    // Points are transformed in place; types and close flags stay as they were.
    for (Point& p : points_)
        m.TransformPoint(p.x, p.y);
}

} // namespace gfx
