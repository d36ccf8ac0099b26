/*
 * Models an angle in a geometry figure: it works out a vertex and two arm directions from its
 * parents, picks which sector between the arms to mark, and draws that sector. The parents are
 * either three points (arm end, vertex, arm end) or two lines and a point that chooses one of the
 * four sectors. update() runs the steps in order: solve_arms, then snap_to_right_angles for
 * snapped arms, then choose_sector, then update_parents, then the label handover. The results are
 * kept in vertex_, start_ and end_, which drawing, extents and property queries read. Directions
 * are in world radians, and the pixel sizes below are turned into world lengths through the
 * coordinate system when drawing.
 */
#include "geometry/geom_angle.h"

#include "geometry/geom_decorations.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_format.h"
#include "geometry/geom_label.h"
#include "geometry/geom_label_handover.h"
#include "geometry/geom_label_placement.h"
#include "geometry/geom_line.h"
#include "geometry/geom_parents.h"
#include "geometry/geom_point.h"
#include "graph/coord_sys.h"
#include "platform/finite_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <wx/graphics.h>

namespace {

constexpr double half_pi = geom_pi / 2;
// Arms shorter than this, in world units, have no direction; solve_arms then leaves s, e and z at
// the zeros update passes in.
constexpr double short_arm = 1e-9;
// How far, in radians, the anticlockwise sweep may differ from the solved size z and still count
// as that same sector in choose_sector.
constexpr double sector_tolerance = 0.01;
// A dragged arm within this many radians of a quarter or three quarters of a turn from the other
// arm is set exactly onto it.
constexpr double snap_tolerance = 0.01;
// Screen pixels, turned into world lengths when drawn: the side of the right-angle box, the wedge
// radius, the least gap between an equal-angle marker and the arms, and the label's distance along
// the bisector.
constexpr int box_px = 12;
constexpr int wedge_px = 16;
constexpr int marker_gap_px = 5;
constexpr int label_px = 32;
// Radius of the ring round the vertex on which a label is placed automatically.
constexpr int autoplace_px = 24;

// The cast is not checked: callers first make sure with parents_line_line_point that the object is
// a line.
const geom_line* as_line(const geom_obj* o)
{
    return static_cast<const geom_line*>(o);
}
double norm(double a)
{
    return geom_normalise_angle(a);
}

bool all_points(const std::vector<geom_obj*>& p)
{
    return parents_all_of_type(p, geom_type_point, p.size());
}

} // namespace

geom_angle::geom_angle() : geom_obj(geom_type_angle)
{
    subtype_ = normal;
    style.labeldata = label_angle;
    style.colour = wxColour(0, 255, 0);
}

// Calls update at once so a new angle has its vertex and sector; the colour is then set again
// after the update.
geom_angle::geom_angle(const std::vector<geom_obj*>& parents, int constraint, int kind) : geom_angle()
{
    constraint_ = constraint;
    subtype_ = kind;
    parents_ = parents;
    initialised_ = true;
    update();
    style.colour = wxColour(0, 255, 0);
}

double geom_angle::get_size() const
{
    return norm(end_ - start_);
}

double geom_angle::get_degrees() const
{
    // A NaN display_degrees_ means the size measured from the arms is used; otherwise the value
    // read from the "angle" attribute stands in for it, and draw uses that value to test for a
    // right angle.
    return std::isnan(display_degrees_) ? get_size() * geom_radians_to_degrees : display_degrees_;
}

double geom_angle::get_arm_limit() const
{
    // Only an angle on three plain points has arms of known length, and the limit is the shorter
    // one; anything else gets 1e100, so it never holds back the equal-angle marker.
    if (constraint_ != three_points || !parents_all_of_type(parents_, geom_type_point, 3))
        return 1e100;
    const geom_pt v = geom_position_of(parents_[1]);
    return std::min(geom_distance(v, geom_position_of(parents_[0])), geom_distance(v, geom_position_of(parents_[2])));
}

void geom_angle::read_attributes(geom_attr_list& attrs)
{
    geom_obj::read_attributes(attrs);
    // The index of a "type" value in this list is stored as the subtype, so the list follows the
    // order of the subtype values; unknown values leave every field unchanged.
    static const char* const kinds[] = {"normal", "reflex", "acw", "inside", "outside", "complement", "supplement"};
    for (const geom_attr& a : attrs) {
        const wxString& n = a.name;
        const wxString& v = a.value;
        if (n == "constraint") {
            if (v == "3pts")
                constraint_ = three_points;
            else if (v == "snap3pts")
                constraint_ = snap_three_points;
            else if (v == "2lines")
                constraint_ = two_lines;
        } else if (n == "labeldata") {
            if (v == "angle")
                style.labeldata = label_angle;
            else if (v == "simple")
                style.labeldata = label_simple;
        } else if (n == "type") {
            for (int i = 0; i < static_cast<int>(std::size(kinds)); ++i)
                if (v == kinds[i])
                    subtype_ = i;
        } else if (n == "end") {
            if (v == "arrow")
                arrow_end_ = true;
            else if (v == "none")
                arrow_end_ = false;
        } else if (n == "rightangle") {
            if (v == "always")
                right_angle_mode_ = right_always;
            else if (v == "show")
                right_angle_mode_ = right_show;
            else if (v == "hide")
                right_angle_mode_ = right_hide;
        } else if (n == "angle") {
            display_degrees_ = a.value.to_number();
        }
    }
}

// The angle follows its parents and is never dragged by itself.
void geom_angle::drag(const geom_pt&, const geom_pt&) {}

// Outputs: s and e are the arm directions from the vertex, z is the size to mark and m1 is the
// first line's slope; vertex_ is set along the way. Returns false when the parents fit no
// constraint, and the outputs then keep their passed-in values.
bool geom_angle::solve_arms(double& s, double& e, double& z, double& m1)
{
    const auto& p = parents_;
    if ((constraint_ == three_points || constraint_ == snap_three_points) &&
        parents_all_of_type(p, geom_type_point, 3)) {
        const geom_pt a = geom_position_of(p[0]), b = geom_position_of(p[2]);
        vertex_ = geom_position_of(p[1]);
        if (geom_distance(vertex_, a) < short_arm || geom_distance(vertex_, b) < short_arm)
            return true; // s = e = z = 0
        s = geom_direction_angle(vertex_, a);
        e = geom_direction_angle(vertex_, b);
        // With three_points, z is the geometric angle between the arms, so choose_sector can tell
        // whether the anticlockwise sweep from s to e is that angle; with snapped arms, z is the
        // sweep itself.
        z = constraint_ == three_points ? geom_vector_angle(a, vertex_, b) : norm(e - s);
        return true;
    }
    if (constraint_ == two_lines && parents_line_line_point(p)) {
        const geom_line* l1 = as_line(p[0]);
        const geom_line* l2 = as_line(p[1]);
        geom_pt v;
        // Parallel lines have no intersection, so the previous vertex is kept.
        if (geom_line_line_intersection(v, l1->get_p1(), l1->get_p2(), l2->get_p1(), l2->get_p2()))
            vertex_ = v;
        m1 = l1->get_slope();
        const double m2 = l2->get_slope();
        const auto dir = [this](double dx, double dy) {
            return geom_direction_angle(vertex_, geom_pt(vertex_.m_x + dx, vertex_.m_y + dy));
        };
        // Each line gives two opposite directions from the vertex, found by stepping one unit
        // along x and its slope along y.
        std::array<double, 4> d = {dir(1, m1), dir(-1, -m1), dir(1, m2), dir(-1, -m2)};
        // A line whose ends coincide has no direction: no sector to mark.
        if (std::any_of(d.begin(), d.end(), [](double a) { return std::isnan(a); }))
            return false;
        std::sort(d.begin(), d.end());
        const double q = geom_direction_angle(vertex_, geom_position_of(p[2]));
        // If the search finds no gap that holds q, the sector is the one that wraps from the
        // largest direction round to the smallest.
        s = d[3];
        e = d[0];
        for (int i = 0; i < 3; ++i) {
            // q lies in the gap that starts at d[i] when it is no further round from d[i] than
            // d[i+1] is. For example, with directions 0, π/4, π and 5π/4 and q at π/2, the test
            // fails for i = 0 (π/4 < π/2) and holds for i = 1 (3π/4 ≥ π/4), so the sector runs
            // from π/4 to π.
            if (norm(d[i + 1] - d[i]) >= norm(q - d[i])) {
                s = d[i];
                e = d[i + 1];
                break;
            }
        }
        z = norm(e - s);
        return true;
    }
    return false;
}

// The arm being dragged snaps to a quarter or three quarters of a turn from the other.
void geom_angle::snap_to_right_angles(double& s, double& e) const
{
    // Needs three parents, as update checks before calling. Only the arm whose point is grabbed
    // moves, and the test on s > e keeps it on its side. For example, with s = 0 and e = 1.575,
    // the gap is 0.004 from π/2, so e becomes exactly π/2.
    const geom_obj* grabbed = figure_ ? figure_->get_grabbed() : nullptr;
    const int g = grabbed ? grabbed->get_id() : -1;
    const double delta = std::fabs(e - s);
    if (parents_[2]->get_id() == g) {
        if (std::fabs(delta - half_pi) < snap_tolerance)
            e = s > e ? s - half_pi : s + half_pi;
        else if (std::fabs(delta - 3 * half_pi) < snap_tolerance)
            e = s > e ? s - 3 * half_pi : s + 3 * half_pi;
    } else if (parents_[0]->get_id() == g) {
        if (std::fabs(delta - half_pi) < snap_tolerance)
            s = s > e ? e + half_pi : e - half_pi;
        else if (std::fabs(delta - 3 * half_pi) < snap_tolerance)
            s = s > e ? e + 3 * half_pi : e - 3 * half_pi;
    }
}

// Sets start_ and end_ so that the marked sector runs anticlockwise from start_ to end_.
void geom_angle::choose_sector(double s, double e, double z, double m1)
{
    const double a = norm(e - s);
    const auto mark = [this](double from, double to) {
        start_ = from;
        end_ = to;
    };
    // The complement (part π/2) or supplement (part π) beside the arms.
    const auto beside = [&](double part) {
        // The mark lies beside arm e, on the far side from s. For example, with s = 0 and e = π/6,
        // the sweep is well under 2π − π/2, so the mark runs from π/6 to π/2, which is the 60°
        // complement.
        if (constraint_ == three_points) {
            if (norm(e - s) > 2 * geom_pi - part)
                mark(norm(s - part), e);
            else
                mark(e, norm(s + part));
        } else if (constraint_ == two_lines) {
            // If the start arm lies along the first line, the mark runs from the end arm to part
            // past the start; otherwise it starts part before the end arm and ends at the start
            // arm. Other constraints leave start_ and end_ as they were.
            if (std::fabs(m1 - geom_tan(s)) < 1e-8)
                mark(norm(s + z), norm(s + part));
            else
                mark(norm(e - part), s);
        }
    };
    switch (subtype_) {
    case normal:
        // If the anticlockwise sweep from s to e matches z, it is the solved angle and is kept;
        // otherwise the arms are swapped to mark the other sweep. Reflex does the opposite.
        if (std::fabs(a - z) < sector_tolerance)
            mark(s, e);
        else
            mark(e, s);
        break;
    case reflex:
        if (std::fabs(a - z) < sector_tolerance)
            mark(e, s);
        else
            mark(s, e);
        break;
    case acw: mark(s, e); break;
    case inside:
    case outside:
        // The parent points, closed into a polygon, decide the side. A probe point 0.00001 world
        // units out along the bisector is tested for being inside it.
        if (all_points(parents_) && !parents_.empty()) {
            const double m = norm(s + a / 2);
            std::vector<geom_pt> polygon;
            for (const geom_obj* o : parents_)
                polygon.push_back(geom_position_of(o));
            polygon.push_back(polygon.front());
            const bool in = geom_point_in_polygon(vertex_.m_x + 0.00001 * std::cos(m),
                                                  vertex_.m_y + 0.00001 * std::sin(m), polygon);
            if (in == (subtype_ == inside))
                mark(s, e);
            else
                mark(e, s);
        }
        break;
    case complement:
        // A complement exists only for angles under a quarter turn; otherwise the NaN start makes
        // draw skip the angle and makes update report a change.
        if (z < half_pi)
            beside(half_pi);
        else
            start_ = std::numeric_limits<double>::quiet_NaN();
        break;
    case supplement: beside(geom_pi); break;
    default: break;
    }
}

bool geom_angle::update()
{
    const geom_pt old_vertex = vertex_;
    const double old_start = start_, old_end = end_;
    double s = 0, e = 0, z = 0, m1 = 0;
    solve_arms(s, e, z, m1);
    const bool snapping = constraint_ == snap_three_points && parents_all_of_type(parents_, geom_type_point, 3);
    if (snapping)
        snap_to_right_angles(s, e);
    choose_sector(s, e, z, m1);
    // This runs after choose_sector, so the dragged point is moved onto the snapped direction now
    // held in start_ or end_.
    if (snapping)
        update_parents();
    if (!style.label.empty())
        geom_hand_over_label(*this, *wxBLACK, false);
    // Exact comparisons: a direction that became not a number counts as changed.
    return !(start_ == old_start) || !(end_ == old_end) || !geom_same_point(vertex_, old_vertex);
}

// Moves the dragged arm's point onto the snapped direction.
void geom_angle::update_parents()
{
    if (constraint_ != snap_three_points || !parents_all_of_type(parents_, geom_type_point, 3))
        return;
    const geom_pt a = geom_position_of(parents_[0]), v = geom_position_of(parents_[1]),
                  b = geom_position_of(parents_[2]);
    // Each stored direction is compared with the real direction of its point. The arm that differs
    // more is the snapped one, and its point is rotated about the vertex by that difference.
    const double ds = start_ - geom_direction_angle(v, a);
    const double de = end_ - geom_direction_angle(v, b);
    if (std::fabs(de) > std::fabs(ds)) {
        const geom_pt to = geom_rotate_point(b, v, de);
        static_cast<geom_point*>(parents_[2])->set_position(to.m_x, to.m_y);
    } else {
        const geom_pt to = geom_rotate_point(a, v, ds);
        static_cast<geom_point*>(parents_[0])->set_position(to.m_x, to.m_y);
    }
}

bool geom_angle::hit_test(double, double, double)
{
    // An angle is never picked by a click.
    return false;
}

geom_pt geom_angle::pixels_from_vertex(double n, double a) const
{
    // Pixel lengths are turned into world lengths separately per axis, since the axes may scale
    // differently. Without a coordinate system the vertex itself is returned.
    coordSys* cs = coord_sys();
    if (!cs)
        return vertex_;
    return geom_pt(vertex_.m_x + cs->pixelLengthToWorldX(n) * std::cos(a),
                   vertex_.m_y + cs->pixelLengthToWorldY(n) * std::sin(a));
}

void geom_angle::get_extents(double& xmin, double& ymin, double& xmax, double& ymax)
{
    // The box spans only the two arm ends at wedge radius.
    const geom_pt s = pixels_from_vertex(wedge_px, start_), e = pixels_from_vertex(wedge_px, end_);
    xmin = std::min(s.m_x, e.m_x);
    xmax = std::max(s.m_x, e.m_x);
    ymin = std::min(s.m_y, e.m_y);
    ymax = std::max(s.m_y, e.m_y);
}

void geom_angle::rotate(double angle, double cx, double cy)
{
    vertex_ = geom_rotate_point(vertex_, geom_pt(cx, cy), angle);
    // Directions are shifted without normalising, so they may leave a single turn.
    start_ += angle;
    end_ += angle;
}

double geom_angle::property_value(int property) const
{
    switch (property) {
    case geom_prop_position_x: return vertex_.m_x;
    case geom_prop_position_y: return vertex_.m_y;
    case geom_prop_angle_start: return start_;
    case geom_prop_angle_end: return end_;
    case geom_prop_angle: return get_size();
    default: return 0;
    }
}

double geom_angle::sweep_degrees() const
{
    double sigma = (end_ - start_) * geom_radians_to_degrees;
    if (!std::isfinite(sigma))
        return sigma;
    // Reduced into [0, 360]; large values first by the remainder, to the same result.
    if (std::fabs(sigma) > 360 * 1000)
        sigma = std::fmod(sigma, 360.0);
    // For example, −90 becomes 270 and 450 becomes 90, while 720 stops at 360 because the loop
    // only subtracts while above it.
    while (sigma > 360)
        sigma -= 360;
    while (sigma < 0)
        sigma += 360;
    return sigma;
}

wxString geom_angle::label_text() const
{
    // With label_angle, the label is a format given the sweep in degrees; otherwise it is shown as
    // written.
    return style.labeldata == label_angle ? geom_format(style.label, {sweep_degrees()}) : style.label;
}

void geom_angle::draw(wxGraphicsContext* gc, bool show)
{
    coordSys* cs = coord_sys();
    if (!show || !style.visible || !cs || !gc)
        return;
    if (!std::isfinite(start_) || !std::isfinite(end_) || !std::isfinite(vertex_.m_x) || !std::isfinite(vertex_.m_y))
        return;
    const double sigma = sweep_degrees();
    // Degrees are rounded to tenths: 89.96 gives 900.1, which becomes 900 and counts as right.
    // Anything from 89.95 up to just below 90.05 does the same.
    const double tenths = get_degrees() * 10 + 0.5;
    const long g = platform::truncated_within<long>(tenths, 1e15);
    // Both 90 and 270 degrees get the box, but only 90 is a quarter.
    const bool right = g == 900 || g == 2700;
    const bool quarter = g == 900;
    const auto pixel = [cs](const geom_pt& w) { return cs->worldToPixel(w.m_x, w.m_y); };
    const wxPoint vp = pixel(vertex_);

    if ((right && right_angle_mode_ == right_show) || right_angle_mode_ == right_always) {
        gc->SetPen(*wxBLACK_PEN);
        const geom_pt s = pixels_from_vertex(box_px, start_), e = pixels_from_vertex(box_px, end_);
        // The box's far corner completes the parallelogram on the two arm points, at s + e −
        // vertex.
        const geom_pt c(s.m_x + e.m_x - vertex_.m_x, s.m_y + e.m_y - vertex_.m_y);
        const wxPoint sp = pixel(s), ep = pixel(e), cp = pixel(c);
        gc->StrokeLine(sp.x, sp.y, cp.x, cp.y);
        gc->StrokeLine(cp.x, cp.y, ep.x, ep.y);
    }

    // Mode always draws no arc. At a quarter turn the arc is drawn only in hide mode, so show
    // draws the box alone at 90 degrees but both box and arc at 270.
    const bool arc_allowed = right_angle_mode_ != right_always && (!quarter || right_angle_mode_ == right_hide);
    const auto wedge_path = [&]() {
        wxGraphicsPath path = gc->CreatePath();
        path.MoveToPoint(vp.x, vp.y);
        // Pixel y grows down: the world's anticlockwise arc is the negated angles.
        path.AddArc(vp.x, vp.y, wedge_px, -start_, -end_, false);
        path.AddLineToPoint(vp.x, vp.y);
        return path;
    };
    if (style.colour.IsOk() && arc_allowed && !arrow_end_) {
        gc->SetPen(wxPen(style.colour, 1, wxPENSTYLE_SOLID));
        gc->SetBrush(wxBrush(style.colour, wxBRUSHSTYLE_SOLID));
        const wxGraphicsPath path = wedge_path();
        // Arms on the same pixel: a full turn is still drawn, a sliver is not.
        if (pixel(pixels_from_vertex(wedge_px, start_)) == pixel(pixels_from_vertex(wedge_px, end_))) {
            if (sigma > 180) {
                gc->FillPath(path, wxODDEVEN_RULE);
                gc->StrokePath(path);
            }
        } else {
            gc->FillPath(path, wxODDEVEN_RULE);
            gc->StrokePath(path);
        }
    }

    if (style.decoration == geom_deco_eqangle)
        draw_marker(gc);

    // An arrowed angle is an outline in the fill colour rather than a filled wedge. It gets no
    // head at 30 degrees or less, or at a quarter turn.
    if (arrow_end_ && arc_allowed) {
        gc->SetPen(wxPen(style.fill, 1, wxPENSTYLE_SOLID));
        gc->SetBrush(wxBrush(style.fill, wxBRUSHSTYLE_SOLID));
        gc->StrokePath(wedge_path());
        if (sigma > 30 && !quarter) {
            // The head's direction comes from an angle a tenth of π short of the end arm, given as
            // sine and cosine times 20.
            const double t = end_ - geom_pi / 10;
            geom_draw_arrow_head(gc, pixel(pixels_from_vertex(wedge_px, end_)),
                                 wxPoint(static_cast<int>(std::sin(t) * 20), static_cast<int>(std::cos(t) * 20)));
        }
    }

    if (!style.label.empty())
        draw_label(gc);
}

// The equal-angle marker on the bisector, moved out for narrow angles and left out when
// it would pass the arms.
void geom_angle::draw_marker(wxGraphicsContext* gc)
{
    // cs is used without a check: this is reached only from draw, after draw has made sure a
    // coordinate system exists.
    coordSys* cs = coord_sys();
    const double z = get_size();
    const double m = norm(start_ + z / 2);
    double r = cs->pixelLengthToWorldX(wedge_px);
    if (z < half_pi) {
        // At distance r5 along the bisector, the marker is r5·sin(z/2) from each arm, which is the
        // gap. For z = 20°, sin 10° ≈ 0.174, so r5 ≈ 28.8 px, which is beyond the 16-pixel wedge,
        // so r5 is used.
        const double r5 = cs->pixelLengthToWorldX(marker_gap_px) / std::sin(z / 2);
        if (!(cs->pixelLengthToWorldX(wedge_px) > r5))
            r = r5;
    }
    double limit = 0.9 * get_arm_limit();
    const geom_pt marker(vertex_.m_x + r * std::cos(m), vertex_.m_y + r * std::sin(m));
    // For two lines, the circle of radius r about the vertex must meet each line on its drawn
    // segment; if either misses, limit becomes 0 and no marker is drawn.
    if (constraint_ == two_lines && parents_line_line_point(parents_)) {
        for (int i = 0; i < 2; ++i) {
            auto* l = static_cast<geom_line*>(parents_[i]);
            geom_pt x;
            if (!geom_nearest_line_circle_intersection(marker, vertex_, r, l->get_p1(), l->get_p2(), x) ||
                !l->hit_test(x.m_x, x.m_y, 1e-9))
                limit = 0;
        }
    }
    if (r < limit)
        geom_draw_angle_marker(gc, cs->worldToPixel(marker.m_x, marker.m_y), style.eqanglemarker);
}

void geom_angle::draw_label(wxGraphicsContext* gc)
{
    // As with draw_marker, this is reached only after draw has checked cs.
    coordSys* cs = coord_sys();
    const wxString text = label_text();
    const wxPoint vp = cs->worldToPixel(vertex_.m_x, vertex_.m_y);
    int x = geom_offset_pixel(vp.x, style.labeloffx), y = geom_offset_pixel(vp.y, style.labeloffy);
    int alignment = style.alignment;
    const double z = get_size();
    const double mid = start_ + z / 2;
    if (style.autoplace) {
        static const std::vector<geom_obj*> no_objects;
        double lx = 0, ly = 0;
        // Placed on a ring of autoplace_px around the vertex, clear of the figure's objects when a
        // figure exists; the placement also decides the alignment.
        alignment = geom_place_label(vertex_, cs->pixelLengthToWorldX(autoplace_px),
                                     figure_ ? figure_->get_objects() : no_objects, lx, ly, text,
                                     figure_ ? figure_->label_budget() : nullptr);
        x = cs->worldToPixelX(lx);
        y = cs->worldToPixelY(ly);
    } else if (style.alignment & geom_align_acentre) {
        // Narrow angles push the label further out: k is 1/z held between 1 and 2.5, so z = 0.5
        // rad gives k = 2 and any z of 1 rad or more gives 1.
        const double k = std::clamp(1 / z, 1.0, 2.5);
        const wxPoint at = cs->worldToPixel(vertex_.m_x + std::cos(mid) * cs->pixelLengthToWorldX(label_px) * k,
                                            vertex_.m_y + std::sin(mid) * cs->pixelLengthToWorldY(label_px) * k);
        x = geom_offset_pixel(at.x, style.labeloffx);
        y = geom_offset_pixel(at.y, style.labeloffy);
        gc->DrawEllipse(x, y, 1, 1);
    }
    geom_draw_label(gc, text, x, y, style.labelfont, *wxBLACK, alignment, wxNullColour);
}
