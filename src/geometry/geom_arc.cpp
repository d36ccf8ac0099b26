/*
 * Circles and arcs: update() rebuilds the centre and radius (and, for centre2pts, both angles)
 * from the parent objects under the chosen constraint, while update_parents() goes the other way,
 * moving the parents to fit the shape after set_*, drag or rotate change it. Free arcs have no
 * parents to follow, so update() reports false for them. draw() maps the world shape into pixels
 * and can add a sector fill and arrowheads; hit_test() and get_extents() work in world units. The
 * two angle helpers at the end serve get_extents().
 */
#include "geometry/geom_arc.h"

#include "geometry/geom_decorations.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_parents.h"
#include "geometry/geom_point.h"
#include "graph/coord_sys.h"

#include <cmath>
#include <wx/graphics.h>

geom_arc::geom_arc() : geom_obj(geom_type_arc)
{
    subtype_ = circle;
}

geom_arc::geom_arc(const geom_pt& centre, double radius) : geom_arc()
{
    centre_ = centre;
    // A radius that is zero or negative becomes 1, so a new circle always has some size.
    radius_ = radius > 0 ? radius : 1.0;
    start_ = 0;
    end_ = geom_two_pi;
}

// Delegating first gives a non-positive radius the same fallback of 1 before the arc angles are
// set.
geom_arc::geom_arc(const geom_pt& centre, double radius, double start, double end) : geom_arc(centre, radius)
{
    subtype_ = arc;
    start_ = start;
    end_ = end;
}

double geom_arc::get_sweep() const
{
    // start_ and end_ are stored unnormalised, so the raw difference is reduced here before it is
    // returned as a sweep.
    return geom_normalise_angle(end_ - start_);
}

geom_pt geom_arc::get_start_point() const
{
    return geom_pt(centre_.m_x + radius_ * std::cos(start_), centre_.m_y + radius_ * std::sin(start_));
}

geom_pt geom_arc::get_end_point() const
{
    return geom_pt(centre_.m_x + radius_ * std::cos(end_), centre_.m_y + radius_ * std::sin(end_));
}

void geom_arc::set_centre(const geom_pt& c)
{
    centre_ = c;
    update_parents();
}

void geom_arc::set_radius(double r)
{
    radius_ = r;
    update_parents();
}

void geom_arc::set_start_angle(double a)
{
    // A circle has no angles of its own, so this change is dropped rather than turning the circle
    // into an arc.
    if (subtype_ != arc)
        return;
    start_ = a;
    update_parents();
}

void geom_arc::set_end_angle(double a)
{
    if (subtype_ != arc)
        return;
    end_ = a;
    update_parents();
}

// Attributes apply in list order, so a "type" after "start" or "end" decides the subtype. Values
// go through to_number, so "d90" is read as degrees. A constraint name outside the six leaves the
// constraint unchanged, and the names' indices match constraint_kind.
void geom_arc::read_attributes(geom_attr_list& attrs)
{
    geom_obj::read_attributes(attrs);
    for (const geom_attr& a : attrs) {
        const wxString& n = a.name;
        if (n == "x") {
            centre_.m_x = a.value.to_number();
        } else if (n == "y") {
            centre_.m_y = a.value.to_number();
        } else if (n == "r") {
            radius_ = a.value.to_number();
        } else if (n == "start") {
            start_ = a.value.to_number();
            subtype_ = arc;
        } else if (n == "end") {
            end_ = a.value.to_number();
            subtype_ = arc;
        } else if (n == "constraint") {
            static const char* const names[] = {"free", "centreradius", "diameter", "3pts", "centre2pts", "centre"};
            for (int i = 0; i < 6; ++i)
                if (a.value == names[i])
                    constraint_ = i;
        } else if (n == "type") {
            if (a.value == "circle")
                subtype_ = circle;
            else if (a.value == "arc")
                subtype_ = arc;
        }
    }
}

void geom_arc::drag(const geom_pt& from, const geom_pt& to)
{
    const double d = geom_distance(centre_, from);
    // A drag that starts at the centre itself says nothing about the radius.
    if (d == 0 || !std::isfinite(d))
        return;
    // The radius scales by how much farther the pointer is from the centre while the centre stays
    // fixed. With radius 2, a drag from distance 4 to distance 6 gives radius 3.
    radius_ = radius_ * geom_distance(centre_, to) / d;
    update_parents();
}

bool geom_arc::update()
{
    const auto& p = parents_;
    switch (constraint_) {
    case centreradius:
        // Two points give the centre and a point on the circle. A point and a line instead give a
        // circle centred on the point and touching the line, of radius equal to its perpendicular
        // distance from the line.
        if (parents_all_of_type(p, geom_type_point, 2)) {
            centre_ = geom_position_of(p[0]);
            radius_ = geom_distance(geom_position_of(p[0]), geom_position_of(p[1]));
            return true;
        }
        if (parents_point_line(p)) {
            geom_pt a, b;
            if (!p[1]->line_points(a, b))
                return false;
            centre_ = geom_position_of(p[0]);
            radius_ = geom_point_line_distance(centre_, a, b);
            return true;
        }
        return false;
    case diameter:
        if (!parents_all_of_type(p, geom_type_point, 2))
            return false;
        centre_ = geom_midpoint(geom_position_of(p[0]), geom_position_of(p[1]));
        radius_ = geom_distance(geom_position_of(p[0]), geom_position_of(p[1])) * 0.5;
        return true;
    case three_points: {
        if (!parents_all_of_type(p, geom_type_point, 3))
            return false;
        const geom_pt P0 = geom_position_of(p[0]), P1 = geom_position_of(p[1]), P2 = geom_position_of(p[2]);
        // The circumcentre is where the perpendicular bisectors of chords P0P1 and P1P2 meet. This
        // fails whenever the intersection helper finds no meeting point.
        const double m1 = geom_perpendicular_slope(geom_slope(P0, P1));
        const double m2 = geom_perpendicular_slope(geom_slope(P1, P2));
        geom_pt c;
        if (!geom_point_slope_intersection(c, geom_midpoint(P0, P1), m1, geom_midpoint(P1, P2), m2))
            return false;
        centre_ = c;
        radius_ = geom_distance(c, P0);
        return true;
    }
    case centre2pts: {
        if (!parents_all_of_type(p, geom_type_point, 3))
            return false;
        const geom_pt P0 = geom_position_of(p[0]), P1 = geom_position_of(p[1]), P2 = geom_position_of(p[2]);
        centre_ = P0;
        // Only P1 sets the radius. P2 gives just the end direction, so it need not lie on the
        // circle until update_parents moves it there.
        radius_ = geom_distance(P0, P1);
        start_ = geom_direction_angle(P0, P1);
        end_ = geom_direction_angle(P0, P2);
        return true;
    }
    case centre:
        if (!parents_all_of_type(p, geom_type_point, 1))
            return false;
        centre_ = geom_position_of(p[0]);
        // The centre-only form keeps whatever radius the arc already has.
        if (radius_ <= 0)
            radius_ = 1.0;
        return true;
    default: return false;
    }
}

void geom_arc::update_parents()
{
    const auto& p = parents_;
    switch (constraint_) {
    case centreradius:
        if (parents_all_of_type(p, geom_type_point, 2)) {
            // The second point is pulled to the nearest point on the circle so it keeps its
            // direction from the centre.
            geom_move_point(p[1], geom_nearest_point_on_circle(geom_position_of(p[1]), centre_, radius_));
        } else if (parents_point_line(p)) {
            geom_pt a, b;
            // A line parent is not moved. Centre and radius are rebuilt from the parents instead,
            // so a drag or set_radius on this form is undone.
            if (p[1]->line_points(a, b)) {
                centre_ = geom_position_of(p[0]);
                radius_ = geom_point_line_distance(centre_, a, b);
            }
        }
        break;
    case diameter:
        if (parents_all_of_type(p, geom_type_point, 2)) {
            const geom_pt P0 = geom_position_of(p[0]), P1 = geom_position_of(p[1]);
            const double d = geom_distance(P0, P1) / 2;
            // Both points are scaled about the centre so their half-distance becomes the radius.
            // With radius 3 and points 4 apart, d is 2 and k is 1.5.
            const double k = radius_ / d;
            geom_move_point(
                p[0], geom_pt(centre_.m_x + k * (P0.m_x - centre_.m_x), centre_.m_y + k * (P0.m_y - centre_.m_y)));
            geom_move_point(
                p[1], geom_pt(centre_.m_x + k * (P1.m_x - centre_.m_x), centre_.m_y + k * (P1.m_y - centre_.m_y)));
        }
        break;
    case three_points:
        if (parents_all_of_type(p, geom_type_point, 3))
            for (int i = 0; i < 3; ++i)
                geom_move_point(p[i], geom_nearest_point_on_circle(geom_position_of(p[i]), centre_, radius_));
        break;
    case centre2pts:
        if (parents_all_of_type(p, geom_type_point, 3)) {
            // Here P2 is placed on the circle too, at the end angle.
            geom_move_point(p[1], get_start_point());
            geom_move_point(p[2], get_end_point());
        }
        break;
    case centre:
        if (parents_all_of_type(p, geom_type_point, 1))
            geom_move_point(p[0], centre_);
        break;
    default: break;
    }
}

void geom_arc::draw(wxGraphicsContext* gc, bool show)
{
    coordSys* cs = coord_sys();
    if (!show || !style.visible || !cs || !gc || !style.colour.IsOk())
        return;
    // Non-finite geometry, for example from a failed solve, is skipped rather than drawn.
    if (!std::isfinite(start_) || !std::isfinite(end_) || !std::isfinite(radius_) || !std::isfinite(centre_.m_x) ||
        !std::isfinite(centre_.m_y))
        return;
    gc->SetPen(wxPen(style.colour, style.thickness, geom_pen_style(style.linestyle)));
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    if (subtype_ == circle) {
        // World y points up, so the box's top-left corner is at centre y plus the radius.
        gc->DrawEllipse(cs->worldToPixelX(centre_.m_x - radius_), cs->worldToPixelY(centre_.m_y + radius_),
                        cs->worldLengthToPixelX(2 * radius_), cs->worldLengthToPixelY(2 * radius_));
        return;
    }
    if (subtype_ != arc)
        return;
    const wxPoint c = cs->worldToPixel(centre_.m_x, centre_.m_y);
    // The pixel radius uses only the x scale.
    const double rp = cs->worldLengthToPixelX(radius_);
    const geom_pt sp = get_start_point();
    const wxPoint s = cs->worldToPixel(sp.m_x, sp.m_y);

    wxGraphicsPath outline = gc->CreatePath();
    outline.MoveToPoint(s.x, s.y);
    // Pixel y grows down: the world's anticlockwise arc is the negated angles.
    outline.AddArc(c.x, c.y, rp, -start_, -end_, false);
    // The sector is filled before the outline is stroked, so the outline lies on top of the fill.
    if (style.fill.IsOk()) {
        wxGraphicsPath sector = gc->CreatePath();
        sector.MoveToPoint(c.x, c.y);
        sector.AddLineToPoint(s.x, s.y);
        sector.AddArc(c.x, c.y, rp, -start_, -end_, false);
        sector.CloseSubpath();
        gc->SetBrush(wxBrush(style.fill, wxBRUSHSTYLE_SOLID));
        gc->FillPath(sector, wxODDEVEN_RULE);
    }
    gc->StrokePath(outline);

    // Heads only on an arc long enough to carry them: a short sweep has none, and an arc of
    // radius 0 (no length at all) has no direction to point them in.
    if (!(radius_ > 0) || get_sweep() < geom_pi / 20)
        return;
    gc->SetPen(wxPen(style.colour, 1, wxPENSTYLE_SOLID));
    gc->SetBrush(wxBrush(style.colour, wxBRUSHSTYLE_SOLID));
    if (style.enddecoration == geom_end_arrow) {
        // The head's direction is taken a small step back from the end, π/100 divided by the
        // radius. Radius 1 gives about 0.031 radians.
        const double e = end_ - (1 / (radius_ * 10)) * (geom_pi / 10);
        const geom_pt ep = get_end_point();
        geom_draw_arrow_head(gc, cs->worldToPixel(ep.m_x, ep.m_y),
                             wxPoint(static_cast<int>(20 * std::sin(e)), static_cast<int>(20 * std::cos(e))));
    }
    if (style.startdecoration == geom_end_arrow) {
        // The start head uses the same step into the arc, with its offset negated.
        const double st = start_ + (1 / (radius_ * 10)) * (geom_pi / 10);
        geom_draw_arrow_head(gc, s,
                             wxPoint(static_cast<int>(-20 * std::sin(st)), static_cast<int>(-20 * std::cos(st))));
    }
}

bool geom_arc::hit_test(double x, double y, double tolerance)
{
    if (subtype_ == circle)
        return geom_point_on_circle(geom_pt(x, y), centre_, radius_, tolerance);
    if (subtype_ == arc)
        return geom_point_on_arc(geom_pt(x, y), centre_, radius_, start_, end_, tolerance);
    // Any subtype other than circle or arc is never hit.
    return false;
}

double geom_angle_distance(double a, double b)
{
    // Takes the shorter way round for angles less than a full turn apart. With a = 0.1 and b =
    // 6.2, d is 6.1, which is more than π, so the result is 2π − 6.1 ≈ 0.18.
    double d = std::fabs(a - b);
    if (d > geom_pi)
        d = geom_two_pi - d;
    return d;
}

double geom_clamp_angle(double theta, double lo, double hi)
{
    if (hi < lo)
        std::swap(lo, hi);
    if (lo <= theta && theta <= hi)
        return theta;
    // A tie goes to lo. For lo = 0, hi = π/2 and θ = π, hi is π/2 away and lo is π away, so hi is
    // returned.
    return geom_angle_distance(hi, theta) < geom_angle_distance(lo, theta) ? hi : lo;
}

void geom_arc::get_extents(double& xmin, double& ymin, double& xmax, double& ymax)
{
    if (subtype_ == circle) {
        xmin = centre_.m_x - radius_;
        ymin = centre_.m_y - radius_;
        xmax = centre_.m_x + radius_;
        ymax = centre_.m_y + radius_;
    } else if (subtype_ == arc) {
        // Each axis extreme of the full circle is kept when its direction falls within the arc,
        // else the nearer end of the arc is used. For an arc from 0 to π/2, π clamps to π/2 and
        // 3π/2 clamps to 0, so xmin and ymin are both at the centre.
        const auto k = [&](double t) { return geom_clamp_angle(t, start_, end_); };
        xmin = centre_.m_x + radius_ * std::cos(k(geom_pi));
        xmax = centre_.m_x + radius_ * std::cos(k(0));
        ymin = centre_.m_y + radius_ * std::sin(k(3 * geom_pi / 2));
        ymax = centre_.m_y + radius_ * std::sin(k(geom_pi / 2));
    }
}

void geom_arc::rotate(double angle, double cx, double cy)
{
    start_ += angle;
    end_ += angle;
    centre_ = geom_rotate_point(centre_, geom_pt(cx, cy), angle);
    // The parents are moved afterwards so they follow the rotated arc.
    update_parents();
}

double geom_arc::property_value(int property) const
{
    switch (property) {
    case geom_prop_position_x: return centre_.m_x;
    case geom_prop_position_y: return centre_.m_y;
    case geom_prop_diameter: return 2 * radius_;
    case geom_prop_radius: return radius_;
    // A circle reports 0 for all three angle properties.
    case geom_prop_angle_start: return subtype_ == arc ? start_ : 0;
    case geom_prop_angle_end: return subtype_ == arc ? end_ : 0;
    case geom_prop_angle: return subtype_ == arc ? geom_normalise_angle(end_ - start_) : 0;
    default: return 0;
    }
}
