// Attached texts: the label of a point, a line or an angle moved into a text of its
// own, which takes its content from the parent's label settings and finds a place
// next to the parent where it crosses as little of the figure as it can.
#include "geometry/geom_figure.h"
#include "geometry/geom_format.h"
#include "geometry/geom_label_placement.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int point_label_px = 5;
constexpr double point_label_extra = 0.5; // world units added when the first ring is crowded
constexpr double line_fallback_radius = 1.0;
// Angle labels use a ring radius along the bisector and a pixel inset that sets how far along the
// bisector the text sits off the arms.
constexpr int angle_label_px = 19;
constexpr int angle_inset_px = 8;

geom_pt vertex_of(const geom_obj& angle)
{
    return geom_pt(angle.property_value(geom_prop_position_x), angle.property_value(geom_prop_position_y));
}

geom_pt at(const geom_pt& origin, double r, double direction)
{
    return geom_pt(origin.m_x + r * std::cos(direction), origin.m_y + r * std::sin(direction));
}

// True for scores below 10000 that are multiples of 100: 300 passes, while 305 and 10000 do not.
bool crosses_nothing(int score)
{
    return score < 10000 && score % 100 == 0;
}

} // namespace

void geom_text::update_attached()
{
    // The default style has wraplabels set, and this method sets it again at the end, so placement
    // runs only after something has cleared it.
    if (parents_.empty() || style.wraplabels)
        return;
    const geom_obj* parent = parents_[0];
    switch (parent->get_type()) {
    case geom_type_point: attach_to_point(*parent); break;
    case geom_type_line: attach_to_line(*parent); break;
    case geom_type_angle: attach_to_angle(*parent); break;
    default: break; // other kinds keep the text and its place
    }
    // Visibility follows the parent. Zero offsets and no autoplace make anchor_pixel use the
    // stored position and the alignment the placement chose.
    style.visible = parent->style.visible;
    style.wraplabels = true;
    style.labeloffx = 0;
    style.labeloffy = 0;
    style.autoplace = false;
}

void geom_text::attach_to_point(const geom_obj& point)
{
    const double px = point.property_value(geom_prop_position_x), py = point.property_value(geom_prop_position_y);
    anchor_ = geom_pt(px, py);
    // labeldata 1 formats the x coordinate, 2 the y and 3 both; any other value shows the label
    // unchanged.
    switch (point.style.labeldata) {
    case 1: text_ = geom_format(style.label, {px}); break;
    case 2: text_ = geom_format(style.label, {py}); break;
    case 3: text_ = geom_format(style.label, {px, py}); break;
    default: text_ = style.label; break;
    }
    coordSys* cs = coord_sys();
    if (!cs)
        return;
    const std::vector<geom_obj*>& objects = figure_->get_objects();
    const double r = cs->pixelLengthToWorldX(point_label_px);
    int flags = geom_place_label(anchor_, r, objects, x_, y_, text_, figure_->label_budget());
    // A leader flag means the first ring was crowded, so it retries on a ring point_label_extra
    // wider and keeps the leader flag whatever the retry returns.
    if (flags & geom_align_leader)
        flags = geom_place_label(anchor_, r + point_label_extra, objects, x_, y_, text_, figure_->label_budget()) |
                geom_align_leader;
    style.alignment = flags;
}

void geom_text::attach_to_line(const geom_obj& line)
{
    geom_pt a, b;
    line.line_points(a, b);
    anchor_ = geom_midpoint(a, b);
    const double length = line.measured_length(), slope = line.measured_slope();
    // 1 formats length and slope, 2 the length, 3 the slope and 4 the compiled formula; with 4 and
    // no compiled formula the previous text stays.
    switch (line.style.labeldata) {
    case 1: text_ = geom_format(style.label, {length, slope}); break;
    case 2: text_ = geom_format(style.label, {length}); break;
    case 3: text_ = geom_format(style.label, {slope}); break;
    case 4:
        if (formula_.is_compiled())
            text_ = geom_format(style.label, {formula_.evaluate()});
        break;
    default: text_ = style.label; break;
    }
    if (!figure_ || !coord_sys())
        return;
    const std::vector<geom_obj*>& objects = figure_->get_objects();
    int flags = geom_place_line_label(&line, objects, x_, y_, text_, figure_->label_budget());
    // When line placement needs a leader, a ring of line_fallback_radius around the midpoint is
    // tried instead, still with a leader.
    if (flags & geom_align_leader)
        flags = geom_place_label(anchor_, line_fallback_radius, objects, x_, y_, text_, figure_->label_budget()) |
                geom_align_leader;
    style.alignment = flags;
}

void geom_text::attach_to_angle(const geom_obj& angle)
{
    anchor_ = vertex_of(angle);
    // labeldata 0 formats the angle in degrees, so π/3 gives 60; any other value shows the label
    // as it is.
    text_ = angle.style.labeldata != 0 ? style.label
                                       : geom_format(style.label, {angle.measured_angle() * geom_radians_to_degrees});
    if (coordSys* cs = coord_sys())
        place_in_angle(angle, *cs);
}

int geom_text::overlap_score_here()
{
    double xmin, ymin, xmax, ymax;
    get_extents(xmin, ymin, xmax, ymax);
    return geom_label_overlap_score(xmin, ymin, xmax - xmin, ymax - ymin, figure_->get_objects());
}

void geom_text::place_in_angle(const geom_obj& angle, coordSys& cs)
{
    const geom_pt v = vertex_of(angle);
    const double s = angle.property_value(geom_prop_angle_start);
    const double size = angle.measured_angle();
    double r = cs.pixelLengthToWorldX(angle_label_px);
    const double b = geom_normalise_angle(s + size / 2);

    // In the corner first: the text's corner nearest the vertex tucked between the arms.
    anchor_ = at(v, r, b);
    // Position and alignment are set before measuring, since the extents come from the pixel box
    // at the current anchor and alignment.
    x_ = anchor_.m_x;
    y_ = anchor_.m_y;
    style.labeloffx = 0;
    style.labeloffy = 0;
    style.autoplace = false;
    style.alignment = label_alignment_for_direction(b);
    double xmin, ymin, xmax, ymax;
    get_extents(xmin, ymin, xmax, ymax);
    const double w = xmax - xmin, h = ymax - ymin;

    const double r8 = cs.pixelLengthToWorldX(angle_inset_px);
    // Angles of π/2 or more measure against a direction π/2 past the start arm instead of the end
    // arm.
    const double e = size >= geom_pi / 2 ? geom_normalise_angle(s + geom_pi / 2)
                                         : angle.property_value(geom_prop_angle_end);
    const double t0 = std::max(0.0, std::tan(s + geom_pi / 2 - e));
    double a = 0, d = w;
    const int qs = angle_quadrant(s), qe = angle_quadrant(e);
    const double diagonal = std::sqrt(w * w + h * h);
    // The start and end quadrants choose the text edge fitted against the arm, its length d and
    // the alignment. Pairs not listed keep a = 0, d = w and the bisector alignment.
    if (qs == 4 && qe == 1) {
        a = geom_pi / 2, d = h, style.alignment = 3;
    } else if (qs == 1 && qe == 1) {
        a = std::atan(-h / w), d = diagonal, style.alignment = 3;
    } else if (qs == 1 && qe == 2) {
        a = 0, d = w, style.alignment = 34;
    } else if (qs == 2 && qe == 2) {
        a = std::atan(h / w), d = diagonal, style.alignment = 34;
    } else if (qs == 2 && qe == 3) {
        a = geom_pi / 2, d = h, style.alignment = 48;
    } else if (qs == 3 && qe == 3) {
        a = std::atan(-h / w), d = diagonal, style.alignment = 48;
    } else if (qs == 3 && qe == 4) {
        a = 0, d = w, style.alignment = 17;
    } else if (qs == 4 && qe == 4) {
        a = std::atan(h / w), d = diagonal, style.alignment = 17;
    }
    const double t1 = std::tan(a + geom_pi / 2 - e);
    // With s = 0 and size π/2: e = π/2, quadrants 1 and 2, a = 0 and t0 = t1 = 0, so u = 0, which
    // the clamp lifts to r. v_off is r8·√2, so the text sits r up the end arm and about 11 pixels
    // out along the bisector.
    double u = (t0 - t1) * d / std::sqrt(t1 * t1 + 1);
    // An arm along the text's edge gives no finite distance: the text's own size then.
    if (!std::isfinite(u))
        u = d;
    // u stays between r and 5r, and v_off is capped so that u plus v_off is at most 5r.
    u = std::max(std::min(u, 5 * r), r);
    double v_off = r8 / std::sin(size / 2);
    v_off = std::min(std::max(v_off, 0.0), 5 * r - u);
    const double m = s + size / 2;
    x_ = v.m_x + u * std::cos(e) + v_off * std::cos(m);
    y_ = v.m_y + u * std::sin(e) + v_off * std::sin(m);
    if (crosses_nothing(overlap_score_here()))
        return;

    // Crowded: outside the angle, on a wider ring, the least crossed direction.
    r *= 1.5;
    // Adding 2π when e > s makes the sweep run from the end arm the long way round to the start
    // arm, through the outside of the angle.
    const double s_wrapped = e > s ? s + 2 * geom_pi : s;
    static const int steps[] = {5, 5, 6, 4, 7, 3, 8, 2, 9, 1};
    double chosen = b;
    int best = 10000;
    for (int k : steps) {
        const double direction = e + k * (s_wrapped - e) / 10;
        const geom_pt p = at(v, r, direction);
        x_ = p.m_x;
        y_ = p.m_y;
        style.alignment = label_alignment_for_direction(direction);
        const int score = overlap_score_here();
        // Scores above 10000 are skipped. Since best starts at 10000, the first remaining score is
        // always taken, and with <= a later equal remainder wins.
        if (score <= 10000 && score % 100 <= best) {
            chosen = direction;
            best = score % 100;
        }
    }
    const geom_pt p = at(v, r, chosen);
    x_ = p.m_x;
    y_ = p.m_y;
    // If no direction qualified, the bisector on the wider ring is kept without a leader; any
    // other choice is drawn with one.
    style.alignment = label_alignment_for_direction(chosen) | (chosen != b ? geom_align_leader : 0);
}
