#include "geometry/geom_region.h"

#include "geometry/geom_figure.h"
#include "geometry/geom_parents.h"
#include "geometry/geom_point.h"
#include "graph/coord_sys.h"

#include <cmath>
#include <wx/graphics.h>

namespace {

// P lies strictly to the left of the direction a -> b: outside that edge.
bool left_of(const geom_pt& p, const geom_pt& a, const geom_pt& b)
{
    return (b.m_x - a.m_x) * (p.m_y - a.m_y) - (b.m_y - a.m_y) * (p.m_x - a.m_x) > 0;
}

geom_pt nearest_on_segment(const geom_pt& q, const geom_pt& a, const geom_pt& b)
{
    return geom_nearest_point_on_inset_segment(q, a, b, 0);
}

// Nearest point of the ray that starts at `from` and passes through `through`.
geom_pt nearest_on_ray(const geom_pt& q, const geom_pt& from, const geom_pt& through)
{
    return geom_nearest_point_on_inset_ray(q, from, through, 0);
}

// Position of a border point along the view's border, clockwise (y up) from the top
// left corner; -1 when the point is not on the border.
double border_position(const geom_clipper& v, const geom_pt& p)
{
    const double W = v.xmax - v.xmin, H = v.ymax - v.ymin;
    if (p.m_y == v.ymax)
        return p.m_x - v.xmin;
    if (p.m_x == v.xmax)
        return W + (v.ymax - p.m_y);
    if (p.m_y == v.ymin)
        return W + H + (v.xmax - p.m_x);
    if (p.m_x == v.xmin)
        return 2 * W + H + (p.m_y - v.ymin);
    return -1;
}

// The view's corners met when walking its border clockwise from `from` to `to`.
std::vector<geom_pt> corners_between(const geom_clipper& v, const geom_pt& from, const geom_pt& to)
{
    const double W = v.xmax - v.xmin, H = v.ymax - v.ymin, P = 2 * (W + H);
    const double a = border_position(v, from), b = border_position(v, to);
    std::vector<geom_pt> out;
    if (a < 0 || b < 0 || !(W > 0) || !(H > 0))
        return out;
    const std::pair<double, geom_pt> corners[] = {{W, geom_pt(v.xmax, v.ymax)},
                                                  {W + H, geom_pt(v.xmax, v.ymin)},
                                                  {2 * W + H, geom_pt(v.xmin, v.ymin)},
                                                  {P, geom_pt(v.xmin, v.ymax)}};
    const double span = b >= a ? b - a : b + P - a;
    for (int lap = 0; lap < 2; ++lap)
        for (const auto& [t, corner] : corners) {
            const double along = t + lap * P - a;
            if (along > 0 && along < span)
                out.push_back(corner);
        }
    return out;
}

} // namespace

geom_region::geom_region() : geom_obj(geom_type_region) {}

void geom_region::read_attributes(geom_attr_list& attrs)
{
    geom_obj::read_attributes(attrs);
    for (const geom_attr& a : attrs) {
        if (a.name == "type") {
            if (a.value == "open")
                closed_ = open;
            else if (a.value == "closed")
                closed_ = closed;
        } else if (a.name == "constraint") {
            if (a.value == "points")
                constraint_ = 0;
        }
    }
}

bool geom_region::update()
{
    if (constraint_ != 0 || parents_.size() < 2 || !parents_all_of_type(parents_, geom_type_point, parents_.size()))
        return false;
    vertices_.clear();
    for (geom_obj* p : parents_)
        vertices_.push_back(static_cast<geom_point*>(p)->get_position());
    return true;
}

bool geom_region::is_shown() const
{
    if (style.wraplabels)
        return true;
    return geom_obj::is_shown();
}

void geom_region::draw(wxGraphicsContext* gc, bool show)
{
    coordSys* cs = coord_sys();
    if (!show || !style.visible || !cs || !gc || !style.colour.IsOk() || vertices_.size() < 2)
        return;
    for (const geom_pt& v : vertices_)
        if (!std::isfinite(v.m_x) || !std::isfinite(v.m_y))
            return;
    gc->SetPen(wxPen(style.colour, style.thickness, geom_pen_style(style.linestyle)));
    if (style.fill.IsOk())
        gc->SetBrush(wxBrush(style.fill, wxBRUSHSTYLE_SOLID));
    else
        gc->SetBrush(*wxTRANSPARENT_BRUSH);

    const auto px = [cs](const geom_pt& p) {
        return wxPoint2DDouble(cs->worldToPixelX(p.m_x), cs->worldToPixelY(p.m_y));
    };
    const std::size_t n = vertices_.size();
    if (closed_ == closed) {
        wxGraphicsPath path = gc->CreatePath();
        path.MoveToPoint(px(vertices_[n - 1]));
        for (const geom_pt& v : vertices_)
            path.AddLineToPoint(px(v));
        gc->DrawPath(path, wxODDEVEN_RULE);
        return;
    }
    // Open: the first and last vertices run out to the view's edge along the first and
    // last edges.
    const geom_clipper view = figure_ ? figure_->get_view_rect() : geom_clipper();
    geom_clipper clipper = view;
    geom_pt from = vertices_[1], first = vertices_[0];
    clipper.clip_ray(from, first);
    geom_pt before = vertices_[n - 2], last = vertices_[n - 1];
    clipper.clip_ray(before, last);
    wxGraphicsPath outline = gc->CreatePath();
    outline.MoveToPoint(px(first));
    for (std::size_t i = 1; i + 1 < n; ++i)
        outline.AddLineToPoint(px(vertices_[i]));
    outline.AddLineToPoint(px(last));
    if (style.fill.IsOk()) {
        // The area lies on the right of the edges: it is closed along the view's border,
        // clockwise from the last edge point back to the first, so that a half-plane or a
        // wedge is filled to the edge of the view.
        wxGraphicsPath area = gc->CreatePath();
        area.AddPath(outline);
        for (const geom_pt& corner : corners_between(view, last, first))
            area.AddLineToPoint(px(corner));
        area.CloseSubpath();
        gc->FillPath(area, wxODDEVEN_RULE);
    }
    gc->StrokePath(outline);
}

void geom_region::get_extents(double& xmin, double& ymin, double& xmax, double& ymax)
{
    if (vertices_.empty()) {
        // Never had its points: an empty box at the origin.
        xmin = ymin = xmax = ymax = 0;
        return;
    }
    xmin = xmax = vertices_[0].m_x;
    ymin = ymax = vertices_[0].m_y;
    for (const geom_pt& v : vertices_) {
        xmin = std::min(xmin, v.m_x);
        xmax = std::max(xmax, v.m_x);
        ymin = std::min(ymin, v.m_y);
        ymax = std::max(ymax, v.m_y);
    }
}

void geom_region::rotate(double angle, double cx, double cy)
{
    for (geom_pt& v : vertices_)
        v = geom_rotate_point(v, geom_pt(cx, cy), angle);
}

geom_pt geom_region::nearest_boundary_point(double x, double y) const
{
    const geom_pt P(x, y);
    const std::size_t n = vertices_.size();
    std::vector<geom_pt> candidates;
    if (n < 2)
        return P;
    if (closed_ == closed) {
        for (std::size_t i = 0; i < n; ++i) {
            const geom_pt& a = vertices_[i];
            const geom_pt& b = vertices_[(i + 1) % n];
            if (left_of(P, a, b))
                candidates.push_back(nearest_on_segment(P, a, b));
        }
    } else {
        for (std::size_t i = 1; i + 2 < n; ++i)
            if (left_of(P, vertices_[i], vertices_[i + 1]))
                candidates.push_back(nearest_on_segment(P, vertices_[i], vertices_[i + 1]));
        if (left_of(P, vertices_[0], vertices_[1]))
            candidates.push_back(nearest_on_ray(P, vertices_[1], vertices_[0]));
        if (left_of(P, vertices_[n - 2], vertices_[n - 1]))
            candidates.push_back(nearest_on_ray(P, vertices_[n - 2], vertices_[n - 1]));
    }
    if (candidates.empty())
        return P;
    geom_pt best = candidates[0];
    for (const geom_pt& c : candidates)
        if (geom_distance(P, c) < geom_distance(P, best))
            best = c;
    return best;
}
