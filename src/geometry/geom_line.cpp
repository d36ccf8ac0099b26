/*
 * Keeps a line's two ends and derives them from its parent objects. On update, each entry of
 * constraints_ is applied in order, and a later entry may overwrite the ends set by an earlier
 * one. Moves made by the user (the setters with notify, drag and rotate) are pushed back into the
 * parents through update_parents; pushing_ stops that push from running again while it is already
 * in progress. The per-end moved flags tell parallel lines which end to follow. Drawing clips
 * infinite lines and rays to the view, draws the dash style, the marks and the end decorations,
 * then places the label.
 */
#include "geometry/geom_line.h"

#include "geometry/geom_arc.h"
#include "geometry/geom_decorations.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_format.h"
#include "geometry/geom_label.h"
#include "geometry/geom_label_handover.h"
#include "geometry/geom_label_placement.h"
#include "geometry/geom_parents.h"
#include "geometry/geom_point.h"
#include "graph/coord_sys.h"

#include <cmath>
#include <wx/graphics.h>

namespace {

// Indexed by constraint_kind, so the order must match that enum. The null entry at index 0 means
// free_line can never be matched by name.
const char* const kind_names[] = {
    nullptr,          "pt2pt",          "pt2line",         "tangentatpt",     "anglebisector",
    "commontangent1", "commontangent2", "angletrisector1", "angletrisector2", "perpendicular",
    "locus",          "slope",          "parallel",        "attached",
};

// Also used as the test for a vertical line: ends whose x values differ by less than this count as
// vertical.
constexpr double slope_tolerance = 1e-8;
constexpr double line_turn_tolerance = 1e-8;
// Ends decorated with a circle are drawn this many pixels short, so the stroke stops inside the
// circle.
constexpr int end_circle_inset_px = 3;

geom_line* as_line(geom_obj* o)
{
    // Unchecked cast. Each caller first confirms the parent's type with a parents_* helper.
    return static_cast<geom_line*>(o);
}
const geom_arc* as_arc(const geom_obj* o)
{
    return static_cast<const geom_arc*>(o);
}

geom_pt reflected_end(const geom_pt& fixed, const geom_pt& moving)
{
    // Reflects moving through fixed. For example, fixed (1,1) and moving (3,2) give (-1,0), which
    // reverses the line's direction.
    return geom_pt(2 * fixed.m_x - moving.m_x, 2 * fixed.m_y - moving.m_y);
}

// The turn that brings the direction of `from` onto the perpendicular of the direction
// of `to` nearer to it: a quarter turn at most.
double quarter_turn(double from_to_difference)
{
    // Worked cases: a normalised difference of 100 degrees gives 10 degrees, 200 gives -70, and
    // 300 gives 30.
    const double g0 = geom_normalise_angle(from_to_difference);
    return g0 > geom_pi ? g0 - 3 * geom_pi / 2 : g0 - geom_pi / 2;
}

// Sign bits of the rises of two lines differ (−0.0 counts as pointing down).
bool rises_differ(const geom_line& a, const geom_line& b)
{
    // Comparing sign bits rather than using < 0 means a rise of -0.0 differs from one of +0.0.
    return std::signbit(a.get_rise()) != std::signbit(b.get_rise());
}

bool has_end_circle(int decoration)
{
    return decoration == geom_end_filledcircle || decoration == geom_end_outlinecircle;
}

// `from` moved `by` pixels towards `to`, truncated toward zero.
wxPoint inset_pixel(const wxPoint& from, const wxPoint& to, double by)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Coincident pixels have no direction, so the point is returned unmoved.
    if (len == 0)
        return from;
    return wxPoint(static_cast<int>(from.x + by * dx / len), static_cast<int>(from.y + by * dy / len));
}

void draw_end_decoration(wxGraphicsContext* gc, int decoration, const wxPoint& centre, const wxPoint& tip,
                         const wxPoint& direction)
{
    wxGraphicsPath circle = gc->CreatePath();
    // The circle is centred on the undecorated end, while the inset tip only shortens the stroke.
    circle.AddEllipse(centre.x - 4, centre.y - 4, 7, 7);
    switch (decoration) {
    case geom_end_arrow: geom_draw_arrow_head(gc, tip, direction); break;
    case geom_end_filledcircle: gc->FillPath(circle, wxODDEVEN_RULE); break;
    case geom_end_outlinecircle: gc->StrokePath(circle); break;
    default: break;
    }
}

} // namespace

geom_line::geom_line() : geom_obj(geom_type_line)
{
    // A default line is a free segment: constraints_ already holds just free_line.
    subtype_ = segment;
}

geom_line::geom_line(const std::vector<geom_obj*>& parents, int kind, int type) : geom_line()
{
    subtype_ = type;
    // Replaces the default free_line entry, so the kind list starts with the construction itself.
    constraints_ = {kind};
    parents_ = parents;
    initialised_ = true;
    update();
}

int geom_line::parse_constraint_kind(const wxString& name)
{
    for (int i = 0; i < static_cast<int>(std::size(kind_names)); ++i)
        if (kind_names[i] && name == kind_names[i])
            return i;
    // Names that are unknown, and names that match the null slot, fall back to free_line.
    return free_line;
}

// ---- setters ----

void geom_line::set_p1(const geom_pt& p, bool notify)
{
    // Without notify only the value changes. This is how apply writes ends during solving without
    // pushing them back into the parents.
    p1_ = p;
    if (notify) {
        p1_moved_ = true;
        update_parents();
    }
}

void geom_line::set_p2(const geom_pt& p, bool notify)
{
    p2_ = p;
    if (notify) {
        p2_moved_ = true;
        update_parents();
    }
}

void geom_line::set_slope_moving_p2(double m, bool notify)
{
    // Skips a slope that already matches. For a vertical line inf minus inf is NaN, which fails
    // this test, so the next check catches that case.
    if (std::fabs(m - get_slope()) < slope_tolerance)
        return;
    if (std::isinf(m) && std::fabs(p1_.m_x - p2_.m_x) < slope_tolerance)
        return;
    p2_ = geom_slope_step_toward(p2_, p1_, m);
    if (notify) {
        p2_moved_ = true;
        update_parents();
    }
}

void geom_line::set_slope_moving_p1(double m, bool notify)
{
    if (std::fabs(m - get_slope()) < slope_tolerance)
        return;
    if (std::isinf(m) && std::fabs(p1_.m_x - p2_.m_x) < slope_tolerance)
        return;
    p1_ = geom_slope_step_toward(p1_, p2_, m);
    if (notify) {
        p1_moved_ = true;
        update_parents();
    }
}

void geom_line::set_length_moving_p2(double d, bool notify)
{
    // Scales the vector from p1 to p2 by d over the current length. For example, p1 (0,0), p2
    // (3,4) and d 10 give a factor of 2, so p2 becomes (6,8).
    p2_ = add_point(p1_, geom_scaled(subtract_point(p2_, p1_), d / get_length()));
    if (notify) {
        p2_moved_ = true;
        update_parents();
    }
}

void geom_line::set_length_moving_p1(double d, bool notify)
{
    p1_ = add_point(p2_, geom_scaled(subtract_point(p1_, p2_), d / get_length()));
    if (notify) {
        p1_moved_ = true;
        update_parents();
    }
}

// ---- reading ----

void geom_line::read_attributes(geom_attr_list& attrs)
{
    // The base reads its attributes first. The formula then receives figure_ before any labeldata
    // attribute below compiles against it.
    geom_obj::read_attributes(attrs);
    label_formula_.set_figure(figure_);
    for (const geom_attr& a : attrs) {
        const wxString& n = a.name;
        if (n == "x1") {
            p1_.m_x = a.value.to_number();
        } else if (n == "y1") {
            p1_.m_y = a.value.to_number();
        } else if (n == "x2") {
            p2_.m_x = a.value.to_number();
        } else if (n == "y2") {
            p2_.m_y = a.value.to_number();
        } else if (n == "length") {
            length_ = a.value.to_number();
        } else if (n == "labeldata") {
            if (a.value == "simple")
                style.labeldata = label_simple;
            else if (a.value == "lengthandslope")
                style.labeldata = label_length_and_slope;
            else if (a.value == "length")
                style.labeldata = label_length;
            else if (a.value == "slope")
                style.labeldata = label_slope;
            else
                style.labeldata = label_formula_.compile(a.value) ? label_formula : label_simple;
        } else if (n == "constraint") {
            // Appended after the existing entries, so a line read from attributes keeps its
            // leading free_line, which apply ignores.
            constraints_.push_back(parse_constraint_kind(a.value));
        } else if (n == "locus") {
            if (a.value == "fixedbetweenlines")
                locus_mode_ = locus_fixed_between_lines;
        } else if (n == "type") {
            // An unknown type value leaves the subtype as it was.
            if (a.value == "segment")
                subtype_ = segment;
            else if (a.value == "line")
                subtype_ = line;
            else if (a.value == "ray")
                subtype_ = ray;
        }
    }
}

// ---- solving ----

bool geom_line::update()
{
    const geom_pt old1 = p1_, old2 = p2_;
    // Kinds run in list order, so where two kinds set the same end, the later one wins.
    for (int kind : constraints_)
        apply(kind);
    if (!style.label.empty())
        geom_hand_over_label(*this, geom_named_colour("STEEL BLUE"), true);
    // Flags are only ever set here. Clearing them is left to clear_moved, so a parallel child
    // later in the same pass can still see which end moved.
    const bool moved1 = !geom_same_point(p1_, old1), moved2 = !geom_same_point(p2_, old2);
    if (moved1)
        p1_moved_ = true;
    if (moved2)
        p2_moved_ = true;
    // True when either end changed.
    return moved1 || moved2;
}

void geom_line::apply(int kind)
{
    const auto& p = parents_;
    switch (kind) {
    case pt2pt:
        // Every case checks the parents' types first. When the check fails, the ends keep their
        // last values.
        if (parents_all_of_type(p, geom_type_point, 2)) {
            p1_ = geom_position_of(p[0]);
            p2_ = geom_position_of(p[1]);
        }
        break;
    case pt2line:
        if (parents_point_line(p)) {
            const geom_line* l = as_line(p[1]);
            p1_ = geom_position_of(p[0]);
            // For an infinite line or a ray, the foot is projected onto the full carrier line. For
            // a segment, the nearest point on the segment itself is used.
            if (l->get_subtype() == line || l->get_subtype() == ray)
                p2_ = geom_project_point(p1_, l->get_p1(), l->get_p2());
            else
                p2_ = geom_nearest_point_on_inset_segment(p1_, l->get_p1(), l->get_p2(), 0);
        }
        break;
    case tangentatpt:
        if (parents_point_arc(p))
            geom_tangent_at_nearest_point(geom_position_of(p[0]), as_arc(p[1])->get_centre(),
                                          as_arc(p[1])->get_radius(), p1_, p2_);
        break;
    case anglebisector:
        if (parents_all_of_type(p, geom_type_point, 3)) {
            p1_ = geom_position_of(p[1]);
            p2_ = geom_bisector_foot(geom_position_of(p[0]), p1_, geom_position_of(p[2]));
        }
        break;
    case commontangent1:
    case commontangent2:
        // Both ends come from the tangent helper. The kind only chooses which of the two common
        // tangents (1 or 2) is taken.
        if (parents_all_of_type(p, geom_type_arc, 2))
            geom_common_tangent(as_arc(p[0])->get_centre(), as_arc(p[0])->get_radius(), as_arc(p[1])->get_centre(),
                                as_arc(p[1])->get_radius(), p1_, p2_, kind == commontangent1 ? 1 : 2);
        break;
    case angletrisector1:
    case angletrisector2:
        if (parents_all_of_type(p, geom_type_point, 3)) {
            p1_ = geom_position_of(p[1]);
            p2_ = kind == angletrisector1 ? geom_trisector_foot_1(geom_position_of(p[0]), p1_, geom_position_of(p[2]))
                                          : geom_trisector_foot_2(geom_position_of(p[0]), p1_, geom_position_of(p[2]));
        }
        break;
    case perpendicular: apply_perpendicular(); break;
    case locus: apply_locus(); break;
    case slope: apply_slope(); break;
    case parallel: apply_parallel(); break;
    default: break; // free and attached construct nothing
    }
}

void geom_line::apply_perpendicular()
{
    const auto& p = parents_;
    if (parents_all_of_type(p, geom_type_point, 2)) {
        const geom_pt b = geom_position_of(p[1]);
        p1_ = geom_position_of(p[0]);
        // Coincident ends give no direction to turn, so the line is given the perpendicular slope
        // directly.
        if (geom_same_point(p1_, p2_)) {
            const double m = geom_perpendicular_slope(geom_slope(p1_, b));
            // The slope setter leaves an end alone when the line is already vertical, as
            // a line of no length counts: give it its unit step up.
            if (std::isinf(m))
                p2_ = geom_slope_step(p1_, m);
            else
                set_slope_moving_p2(m, false);
            return;
        }
        // Rotates p2 about p1 until p1→p2 is at a right angle to p1→b. Turns below the tolerance
        // are skipped, so repeated updates do not keep nudging the end.
        const double g = quarter_turn(geom_direction_angle(p1_, b) - geom_direction_angle(p1_, p2_));
        if (std::fabs(g) > line_turn_tolerance)
            p2_ = geom_rotate_point(p2_, p1_, g);
    } else if (parents_point_line(p)) {
        p1_ = geom_position_of(p[0]);
        set_slope_moving_p2(geom_perpendicular_slope(as_line(p[1])->get_slope()), false);
    }
}

void geom_line::apply_locus()
{
    // Only the fixedbetweenlines mode, with exactly two line parents, is solved. Every other case
    // leaves the ends unchanged.
    if (locus_mode_ != locus_fixed_between_lines || !parents_all_of_type(parents_, geom_type_line, 2))
        return;
    const geom_line* l1 = as_line(parents_[0]);
    const geom_line* l2 = as_line(parents_[1]);
    // One end slides onto its line; the other keeps the length on the other line.
    const auto solve = [this](geom_pt& near, geom_pt& far, const geom_line* near_line, const geom_line* far_line) {
        near = geom_project_point(near, near_line->get_p1(), near_line->get_p2());
        // When the snapped end lies farther from the other line than length_, no circle of radius
        // length_ can reach that line. The far end goes to the foot of the perpendicular, and the
        // near end is pulled back along it so the length is kept, which takes the near end off its
        // own line.
        if (geom_point_line_distance(near, far_line->get_p1(), far_line->get_p2()) > length_) {
            far = geom_project_point(near, far_line->get_p1(), far_line->get_p2());
            near = add_point(far, geom_scaled(subtract_point(near, far), length_ / geom_distance(near, far)));
        } else {
            geom_pt out;
            // When the helper reports no intersection, the far end stays where it was.
            if (geom_nearest_line_circle_intersection(far, near, length_, far_line->get_p1(), far_line->get_p2(), out))
                far = out;
        }
    };
    const double d1 = geom_point_line_distance(p1_, l1->get_p1(), l1->get_p2());
    const double d2 = geom_point_line_distance(p2_, l2->get_p1(), l2->get_p2());
    // The end that lies farther from its own line is the one snapped onto it, and the other end
    // follows.
    if (d2 < d1)
        solve(p1_, p2_, l1, l2);
    else
        solve(p2_, p1_, l2, l1);
}

void geom_line::apply_slope()
{
    const auto& p = parents_;
    if (parents_point_line(p)) {
        p1_ = geom_position_of(p[0]);
        set_slope_moving_p2(as_line(p[1])->get_slope(), false);
    } else if (parents_all_of_type(p, geom_type_point, 3)) {
        const geom_pt b = geom_position_of(p[1]), c = geom_position_of(p[2]);
        p1_ = geom_position_of(p[0]);
        // The slope setter leaves p2 one unit step from p1, so the length has to be set
        // afterwards. The result copies b→c, placed to start at a.
        set_slope_moving_p2(geom_slope(b, c), false);
        set_length_moving_p2(geom_distance(b, c), false);
    } else if (parents_all_of_type(p, geom_type_point, 1) && !params_.empty()) {
        p1_ = geom_position_of(p[0]);
        set_slope_moving_p2(params_[0], false);
    }
}

void geom_line::apply_parallel()
{
    if (!parents_all_of_type(parents_, geom_type_line, 1))
        return;
    const geom_line* l = as_line(parents_[0]);
    // Reads the parent's moved flags, so this only acts after the parent moved in the same pass
    // and before those flags are cleared.
    if (l->get_p1_moved()) {
        set_slope_moving_p1(l->get_slope(), false);
        set_length_moving_p1(l->get_length(), false);
        // Slope alone cannot tell the two directions of a line apart. Differing rise signs mean
        // the copy points the opposite way, so the moved end is reflected through the fixed one.
        if (rises_differ(*this, *l))
            p1_ = reflected_end(p2_, p1_);
    } else if (l->get_p2_moved()) {
        set_slope_moving_p2(l->get_slope(), false);
        set_length_moving_p2(l->get_length(), false);
        if (rises_differ(*this, *l))
            p2_ = reflected_end(p1_, p2_);
    }
}

void geom_line::update_parents()
{
    // Parents can be changed by steps; a loop of parents must not recurse forever.
    if (pushing_)
        return;
    pushing_ = true;
    const auto& p = parents_;
    for (int kind : constraints_) {
        switch (kind) {
        case pt2pt:
            if (parents_all_of_type(p, geom_type_point, 2)) {
                // Both point parents are moved to sit on the ends.
                geom_move_point(p[0], p1_);
                geom_move_point(p[1], p2_);
            }
            break;
        case pt2line:
        case tangentatpt:
        case anglebisector:
        case commontangent1:
        case commontangent2:
        case angletrisector1:
        case angletrisector2:
            // These parents cannot follow a moved line, so the ends are recomputed from the
            // parents instead.
            apply(kind); // the line snaps back onto its construction
            break;
        case perpendicular: parents_perpendicular(); break;
        case slope:
            // Only the anchor point follows. The slope source is left alone.
            if (parents_all_of_type(p, geom_type_point, 1))
                geom_move_point(p[0], p1_);
            break;
        case parallel: parents_parallel(); break;
        default: break;
        }
    }
    pushing_ = false;
}

void geom_line::parents_perpendicular()
{
    const auto& p = parents_;
    if (!parents_all_of_type(p, geom_type_point, 2))
        return;
    const geom_pt a = geom_position_of(p[0]), b = geom_position_of(p[1]);
    const geom_pt f = geom_project_point(p2_, a, b);
    // With the foot on b, the direction from the foot to b is undefined, so nothing is moved.
    if (geom_same_point(f, b))
        return;
    // The first parent moves to the foot of p2 on line a–b. The second parent is then turned about
    // it so that line stays at a right angle to the foot→p2 direction.
    geom_move_point(p[0], f);
    const double l = quarter_turn(geom_direction_angle(f, b) - geom_direction_angle(f, p2_));
    if (std::fabs(l) > line_turn_tolerance)
        geom_move_point(p[1], geom_rotate_point(b, geom_position_of(p[0]), -l));
}

void geom_line::parents_parallel()
{
    if (!parents_all_of_type(parents_, geom_type_line, 1))
        return;
    geom_line* l = as_line(parents_[0]);
    if (p1_moved_) {
        // Setters called with notify, so the parent line marks its own moved end and pushes on to
        // its own parents.
        l->set_slope_moving_p1(get_slope(), true);
        l->set_length_moving_p1(get_length(), true);
        if (rises_differ(*this, *l))
            l->set_p1(reflected_end(l->get_p2(), l->get_p1()), true);
    } else if (p2_moved_) {
        l->set_slope_moving_p2(get_slope(), true);
        l->set_length_moving_p2(get_length(), true);
        if (rises_differ(*this, *l))
            l->set_p2(reflected_end(l->get_p1(), l->get_p2()), true);
    }
}

// ---- moving ----

void geom_line::drag(const geom_pt& from, const geom_pt& to)
{
    const geom_pt d = subtract_point(to, from);
    p1_ = add_point(p1_, d);
    p2_ = add_point(p2_, d);
    // Translating moves both ends, so a parallel line can see both flags and follows p1 first.
    p1_moved_ = p2_moved_ = true;
    update_parents();
}

void geom_line::rotate(double angle, double cx, double cy)
{
    const geom_pt c(cx, cy);
    p1_ = geom_rotate_point(p1_, c, angle);
    p2_ = geom_rotate_point(p2_, c, angle);
    // Unlike drag, no moved flag is set here. parents_parallel therefore acts only if a flag is
    // already set from earlier in the pass.
    update_parents();
}

bool geom_line::hit_test(double x, double y, double tolerance)
{
    const geom_pt q(x, y);
    switch (subtype_) {
    case segment: return geom_point_on_segment(q, p1_, p2_, tolerance);
    case line: return geom_point_on_line(q, p1_, p2_, tolerance);
    case ray: return geom_point_on_ray(q, p1_, p2_, tolerance);
    // Any subtype other than the three known ones is never hit.
    default: return false;
    }
}

void geom_line::get_extents(double& xmin, double& ymin, double& xmax, double& ymax)
{
    xmin = std::min(p1_.m_x, p2_.m_x);
    xmax = std::max(p1_.m_x, p2_.m_x);
    ymin = std::min(p1_.m_y, p2_.m_y);
    ymax = std::max(p1_.m_y, p2_.m_y);
}

double geom_line::property_value(int property) const
{
    switch (property) {
    case geom_prop_position_x: return p1_.m_x;
    case geom_prop_position_y: return p1_.m_y;
    case geom_prop_position_x2: return p2_.m_x;
    case geom_prop_position_y2: return p2_.m_y;
    case geom_prop_length: return get_length();
    case geom_prop_slope: return get_slope();
    case geom_prop_rise: return get_rise();
    case geom_prop_run: return get_run();
    // Properties that do not apply to a line, such as radius or angle, read as 0.
    default: return 0;
    }
}

// ---- drawing ----

wxString geom_line::label_text()
{
    switch (style.labeldata) {
    // style.label serves as the format, and the measured values are passed to it.
    case label_length_and_slope: return geom_format(style.label, {get_length(), get_slope()});
    case label_length: return geom_format(style.label, {get_length()});
    case label_slope: return geom_format(style.label, {get_slope()});
    case label_formula:
        // A formula that did not compile shows no text at all.
        return label_formula_.is_compiled() ? geom_format(style.label, {label_formula_.evaluate()}) : wxString();
    default: return style.label;
    }
}

void geom_line::draw(wxGraphicsContext* gc, bool show)
{
    coordSys* cs = coord_sys();
    if (!show || !style.visible || !cs || !gc)
        return;
    // A zero-length or degenerate solve can leave NaN or infinite ends, and such a line is not
    // drawn.
    if (!std::isfinite(p1_.m_x) || !std::isfinite(p1_.m_y) || !std::isfinite(p2_.m_x) || !std::isfinite(p2_.m_y))
        return;
    geom_pt c1 = p1_, c2 = p2_;
    // Infinite lines and rays are cut to the view rectangle, so they span the visible area rather
    // than just the segment between their ends.
    if (figure_ && subtype_ == line)
        figure_->get_view_rect().clip_line(c1, c2); // drawn between the clipper's points either way
    else if (figure_ && subtype_ == ray)
        figure_->get_view_rect().clip_ray(c1, c2);
    wxPoint q1 = cs->worldToPixel(c1.m_x, c1.m_y), q2 = cs->worldToPixel(c2.m_x, c2.m_y);
    // The undecorated ends are kept as the centres of the end circles, while q1 and q2 may be
    // moved inward.
    const wxPoint o1 = q1, o2 = q2;
    if (has_end_circle(style.startdecoration))
        q1 = inset_pixel(q1, q2, end_circle_inset_px);
    if (has_end_circle(style.enddecoration))
        q2 = inset_pixel(q2, q1, end_circle_inset_px);

    if (style.colour.IsOk()) {
        wxPen pen(style.colour, style.thickness, wxPENSTYLE_SOLID);
        // Static so the dash arrays stay valid for as long as the pen may refer to them.
        static wxDash dotted[] = {2, 2};
        static wxDash dashed[] = {4, 4};
        if (style.linestyle == geom_dotted) {
            pen.SetStyle(wxPENSTYLE_USER_DASH);
            pen.SetDashes(2, dotted);
        } else if (style.linestyle == geom_dashed) {
            pen.SetStyle(wxPENSTYLE_USER_DASH);
            pen.SetDashes(2, dashed);
        }
        gc->SetPen(pen);
        gc->StrokeLine(q1.x, q1.y, q2.x, q2.y);
        // What follows is drawn solid.
        gc->SetPen(wxPen(style.colour, style.thickness, wxPENSTYLE_SOLID));
    }

    switch (style.decoration) {
    case geom_deco_tick: geom_draw_ticks(gc, q1, q2, style.tickcount); break;
    case geom_deco_parallel:
    case geom_deco_dynamicparallel: geom_draw_parallel_marks(gc, q1, q2, style.parallelcount); break;
    case geom_deco_paralleltick: geom_draw_tick_parallel(gc, q1, q2, style.tickcount, style.parallelcount); break;
    default: break;
    }

    // The filled end circle is drawn with this brush.
    if (style.colour.IsOk())
        gc->SetBrush(wxBrush(style.colour, wxBRUSHSTYLE_SOLID));
    draw_end_decoration(gc, style.startdecoration, o1, q1, q2 - q1);
    draw_end_decoration(gc, style.enddecoration, o2, q2, q1 - q2);

    if (style.label.empty())
        return;
    const wxString text = label_text();
    int x, y, alignment = style.alignment;
    if (style.autoplace) {
        // Static empty list, so the placement call has objects to take a reference to when no
        // figure is set.
        static const std::vector<geom_obj*> no_objects;
        double lx = 0, ly = 0;
        // Auto placement returns the alignment it chose, together with world coordinates for the
        // label.
        alignment = geom_place_line_label(this, figure_ ? figure_->get_objects() : no_objects, lx, ly, text,
                                          figure_ ? figure_->label_budget() : nullptr);
        x = cs->worldToPixelX(lx);
        y = cs->worldToPixelY(ly);
    } else {
        // Manual placement uses the midpoint of the unclipped ends, plus the style's pixel
        // offsets.
        const geom_pt mid = geom_midpoint(p1_, p2_);
        x = geom_offset_pixel(cs->worldToPixelX(mid.m_x), style.labeloffx);
        y = geom_offset_pixel(cs->worldToPixelY(mid.m_y), style.labeloffy);
    }
    const wxColour background = figure_ ? figure_->get_label_colour() : wxNullColour;
    geom_draw_label(gc, text, x, y, style.labelfont, geom_named_colour("STEEL BLUE"), alignment, background);
}
