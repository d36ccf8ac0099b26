/*
 * Keeps an ellipse or elliptic arc as a centre, full axis lengths w and h and a turn r, evaluated
 * through the parametric pair x_at and y_at. read_attributes fills the fields from figure
 * attributes, and update recomputes them from two focus points under axis2pts. get_extents and
 * draw read the current fields. draw renders a unit circle or arc through a matrix; for arcs it
 * adds arrow heads placed by a search along the curve in pixels.
 */
#include "geometry/geom_ellipse.h"

#include "geometry/geom_decorations.h"
#include "geometry/geom_parents.h"
#include "geometry/geom_point.h"
#include "graph/coord_sys.h"
#include "mathcore/numeric.h"

#include <cmath>
#include <wx/graphics.h>

namespace {

// Distance from the end of the curve to the base of its arrow head, in pixels.
constexpr double arrow_reach_px = 11;

} // namespace

geom_ellipse::geom_ellipse() : geom_obj(geom_type_ellipse) {}

geom_ellipse::geom_ellipse(const geom_pt& c, double w, double h, double r) : geom_ellipse()
{
    x_ = c.m_x;
    y_ = c.m_y;
    w_ = w;
    h_ = h;
    r_ = r;
}

geom_ellipse::geom_ellipse(const geom_pt& c, double w, double h, double r, double start, double end)
    : geom_ellipse(c, w, h, r)
{
    start_ = start;
    end_ = end;
    kind_ = arc;
}

double geom_ellipse::x_at(double t) const
{
    // Example: centre (0,0), w 4, h 2, r 0. t = 0 gives (2, 0) and t = π/2 gives (0, 1).
    return x_ + std::cos(t) * (w_ / 2) * std::cos(r_) - std::sin(t) * (h_ / 2) * std::sin(r_);
}

double geom_ellipse::y_at(double t) const
{
    return y_ + std::cos(t) * (w_ / 2) * std::sin(r_) + std::sin(t) * (h_ / 2) * std::cos(r_);
}

double geom_ellipse::clamp_parameter(double t) const
{
    if (!std::isfinite(t))
        return t;
    // Very large values are reduced with fmod first, so the loops below run only a few rounds. An
    // arc's start_ and end_ are compared as they stand, without reduction.
    if (std::fabs(t) > 1000 * geom_two_pi)
        t = std::fmod(t, geom_two_pi);
    while (approx_less(t, 0))
        t += geom_two_pi;
    while (approx_greater(t, geom_two_pi))
        t -= geom_two_pi;
    if (kind_ == arc) {
        if (t < start_)
            t = start_;
        else if (t > end_)
            t = end_;
    }
    return t;
}

void geom_ellipse::read_attributes(geom_attr_list& attrs)
{
    geom_obj::read_attributes(attrs);
    for (const geom_attr& a : attrs) {
        const wxString& n = a.name;
        if (n == "x")
            x_ = a.value.to_number();
        else if (n == "y")
            y_ = a.value.to_number();
        else if (n == "w")
            w_ = a.value.to_number();
        else if (n == "h")
            h_ = a.value.to_number();
        else if (n == "r")
            r_ = a.value.to_number();
        else if (n == "start")
            start_ = a.value.to_number();
        else if (n == "end")
            end_ = a.value.to_number();
        else if (n == "constraint") {
            if (a.value == "free")
                constraint_ = free_ellipse;
            else if (a.value == "axis2pts")
                constraint_ = axis2pts;
        } else if (n == "type") {
            if (a.value == "ellipse")
                kind_ = ellipse;
            else if (a.value == "arc")
                kind_ = arc;
        }
    }
}

bool geom_ellipse::update()
{
    // On failure the fields keep their previous values. Success needs the axis2pts constraint, two
    // point parents and at least one parameter.
    if (constraint_ != axis2pts || !parents_all_of_type(parents_, geom_type_point, 2) || params_.empty())
        return false;
    const geom_pt f1 = static_cast<geom_point*>(parents_[0])->get_position();
    const geom_pt f2 = static_cast<geom_point*>(parents_[1])->get_position();
    const double a = params_[0];
    const double d = geom_distance(f1, f2);
    // params_[0] is the full major axis and d the focal distance, so b is the full minor axis.
    // Example: foci (0,0) and (6,0) with a = 10 give b = 8, centre (3,0) and r = 0. When a < d, b
    // is NaN, which the test below rejects along with any b under 1.
    const double b = std::sqrt(a * a - d * d);
    if (!(b >= 1))
        return false;
    const geom_pt c = geom_midpoint(f1, f2);
    x_ = c.m_x;
    y_ = c.m_y;
    w_ = a;
    h_ = b;
    r_ = std::atan2(f2.m_y - f1.m_y, f2.m_x - f1.m_x);
    return true;
}

void geom_ellipse::get_extents(double& xmin, double& ymin, double& xmax, double& ymax)
{
    // t1 and t1 + π are where dx/dt is zero; t2 and t2 + π are where dy/dt is zero. With r = 0, t1
    // = 0 and t2 = atan(inf) = π/2. For an arc, the clamp holds these parameters to its range.
    const double t1 = std::atan(std::tan(r_) * (-h_ / w_));
    const double xa = x_at(clamp_parameter(t1)), xb = x_at(clamp_parameter(t1 + geom_pi));
    xmin = std::min(xa, xb);
    xmax = std::max(xa, xb);
    const double t2 = std::atan((1 / std::tan(r_)) * (h_ / w_));
    const double ya = y_at(clamp_parameter(t2)), yb = y_at(clamp_parameter(t2 + geom_pi));
    ymin = std::min(ya, yb);
    ymax = std::max(ya, yb);
}

void geom_ellipse::draw(wxGraphicsContext* gc, bool show)
{
    coordSys* cs = coord_sys();
    if (!show || !style.visible || !cs || !gc || !style.colour.IsOk())
        return;
    for (double v : {x_, y_, w_, h_, r_})
        if (!std::isfinite(v))
            return;
    if (kind_ == arc && (!std::isfinite(start_) || !std::isfinite(end_)))
        return;
    const double cx = cs->worldToPixelXD(x_), cy = cs->worldToPixelYD(y_);
    const double pw = cs->worldLengthToPixelX(w_), ph = cs->worldLengthToPixelY(h_);
    // A flat ellipse (under a pixel across) has no transform to the unit circle: the
    // toolkit would refuse it and stop drawing whatever comes after.
    if (pw == 0 || ph == 0)
        return;
    gc->SetPen(wxPen(style.colour, style.thickness, geom_pen_style(style.linestyle)));
    if (style.fill.IsOk())
        gc->SetBrush(wxBrush(style.fill, wxBRUSHSTYLE_SOLID));
    else
        gc->SetBrush(*wxTRANSPARENT_BRUSH);

    wxGraphicsPath path = gc->CreatePath();
    if (kind_ == arc) {
        path.MoveToPoint(std::cos(-start_), std::sin(-start_));
        path.AddArc(0, 0, 1, -start_, -end_, false);
    } else {
        path.AddCircle(0, 0, 1);
    }
    // Translate, then turn anticlockwise as seen on the page (y down: a negative angle),
    // then scale the unit circle to the half axes.
    wxGraphicsMatrix m = gc->CreateMatrix();
    m.Translate(cx, cy);
    m.Rotate(-r_);
    m.Scale(pw / 2, ph / 2);
    path.Transform(m);
    gc->DrawPath(path, wxODDEVEN_RULE);

    if (kind_ != arc)
        return;
    // The heads use a thin solid pen and a brush in the line colour. The end decoration goes at
    // start_ and searches toward larger parameters; the start decoration goes at end_ and searches
    // back.
    gc->SetPen(wxPen(style.colour, 1, wxPENSTYLE_SOLID));
    gc->SetBrush(wxBrush(style.colour, wxBRUSHSTYLE_SOLID));
    if (style.enddecoration == geom_end_arrow)
        draw_end_arrow(gc, start_, true);
    if (style.startdecoration == geom_end_arrow)
        draw_end_arrow(gc, end_, false);
}

void geom_ellipse::draw_end_arrow(wxGraphicsContext* gc, double t, bool forward)
{
    coordSys* cs = coord_sys();
    const wxPoint q = cs->worldToPixel(x_at(t), y_at(t));
    const auto pixel_at = [&](double s) { return cs->worldToPixel(x_at(s), y_at(s)); };
    // Searches for the curve point 11 px from q. Each round moves s forward while the point is too
    // close (g < 0) and back when it is too far, halving the step. The search stops within 1 px or
    // after 20 rounds. The steps sum to under π/2, so s stays within that of t. This relies on
    // draw having checked the coordinate system.
    double step = forward ? geom_pi / 4 : -geom_pi / 4;
    double s = t, g = -1;
    wxPoint found = q;
    for (int round = 0; round < 20; ++round) {
        s = g < 0 ? s + step : s - step;
        step /= 2;
        found = pixel_at(s);
        g = geom_vector_length(found.x - q.x, found.y - q.y) - arrow_reach_px;
        if (std::fabs(g) <= 1)
            break;
    }
    geom_draw_arrow_head(gc, q, wxPoint(found.x - q.x, found.y - q.y));
}
