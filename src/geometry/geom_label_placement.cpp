/*
 * Chooses where an object's label goes and scores how badly a label box collides with other
 * objects. geom_place_label finds the directions in which shown lines, arcs through the anchor and
 * region edges leave a circle round the anchor, and takes the middle of each gap between them as a
 * candidate. Each candidate's label box is converted to world units through the figure's coordSys
 * and scored by geom_label_overlap_score, which adds up crossing counts from the polygon, arc and
 * ellipse helpers. The lowest score wins, and a budget caps the total work across placements.
 */
#include "geometry/geom_label_placement.h"

#include "geometry/geom_arc.h"
#include "geometry/geom_ellipse.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_label.h"
#include "geometry/geom_obj.h"
#include "geometry/geom_region.h"
#include "geometry/geom_style.h"
#include "graph/coord_sys.h"

#include <algorithm>
#include <cmath>

namespace {

// World-unit distance of a line's label from the line's midpoint.
constexpr double line_label_radius = 0.3;
// Pixel radius of the arc an angle object is scored as, converted to world units through the
// coordSys Y scale.
constexpr int angle_arc_px = 16;
// Added once for each text whose extents box the label box crosses or reaches into; this keeps any
// overlap with text above every crossing count of ordinary size.
constexpr int text_overlap_penalty = 100000;

// Wraps index 0 to the last vertex, so edge 0 closes the polygon.
const geom_pt& previous_vertex(const geom_polygon& polygon, std::size_t i)
{
    return polygon[i == 0 ? polygon.size() - 1 : i - 1];
}

// Closes the polygon by repeating its first vertex, which needs a non-empty polygon;
// geom_polygon_crossings returns before calling this for an empty one.
bool inside(const geom_pt& p, const geom_polygon& polygon)
{
    geom_polygon closed = polygon;
    closed.push_back(polygon.front());
    return geom_point_in_polygon(p.m_x, p.m_y, std::move(closed));
}

// The line kinds' subtypes: segment 0, line 1, ray 2.
int circle_line_object_intersections(const geom_pt& c, double r, const geom_pt& a, const geom_pt& b, int subtype,
                                     geom_pt& o1, geom_pt& o2)
{
    // Any subtype other than segment or ray is treated as an infinite line.
    switch (subtype) {
    case geom_cross_segment: return geom_segment_circle_intersections(c, r, a, b, o1, o2);
    case geom_cross_ray: return geom_ray_circle_intersections(c, r, a, b, o1, o2);
    default: return geom_line_circle_intersections(c, r, a, b, o1, o2);
    }
}

// A count of 0 adds nothing; 1 adds the direction to o1, and 2 adds the directions to both points.
void collect(std::vector<double>& directions, const geom_pt& anchor, int count, const geom_pt& o1, const geom_pt& o2)
{
    if (count >= 1)
        directions.push_back(geom_direction_angle(anchor, o1));
    if (count == 2)
        directions.push_back(geom_direction_angle(anchor, o2));
}

// Where the shown objects leave the circle (anchor, r), as directions from the anchor.
std::vector<double> leaving_directions(const geom_pt& anchor, double r, const std::vector<geom_obj*>& objects)
{
    std::vector<double> directions;
    for (geom_obj* o : objects) {
        // Hidden objects give no directions and so do not split the circle.
        if (!o->is_shown())
            continue;
        geom_pt o1, o2;
        switch (o->get_type()) {
        case geom_type_line: {
            geom_pt a, b;
            if (o->line_points(a, b))
                collect(directions, anchor, circle_line_object_intersections(anchor, r, a, b, o->get_subtype(), o1, o2),
                        o1, o2);
            break;
        }
        case geom_type_arc: {
            const auto* arc = dynamic_cast<const geom_arc*>(o);
            // An arc counts only if it passes through the anchor itself, within 1e-9; other
            // circles are ignored even if they cross the small circle.
            if (!arc || !geom_point_on_circle(anchor, arc->get_centre(), arc->get_radius(), 1e-9))
                break;
            int n = geom_circle_circle_intersections(anchor, r, arc->get_centre(), arc->get_radius(), o1, o2);
            // For an arc, intersections outside its start-to-end span are dropped, and the kept
            // ones are moved to the front so that collect still reads o1 first.
            if (arc->get_subtype() == geom_arc::arc) {
                const auto on_arc = [&](const geom_pt& p) {
                    return geom_point_on_arc(p, arc->get_centre(), arc->get_radius(), arc->get_start_angle(),
                                             arc->get_end_angle(), 1e-9);
                };
                std::vector<geom_pt> kept;
                if (n >= 1 && on_arc(o1))
                    kept.push_back(o1);
                if (n == 2 && on_arc(o2))
                    kept.push_back(o2);
                n = static_cast<int>(kept.size());
                if (n >= 1)
                    o1 = kept[0];
                if (n == 2)
                    o2 = kept[1];
            }
            collect(directions, anchor, n, o1, o2);
            break;
        }
        case geom_type_region: {
            const auto* region = dynamic_cast<const geom_region*>(o);
            if (!region)
                break;
            const geom_polygon& vertices = region->get_points();
            // Each region edge is taken as a segment between consecutive vertices, the first
            // paired with the last.
            for (std::size_t i = 0; i < vertices.size(); ++i)
                collect(directions, anchor,
                        geom_segment_circle_intersections(anchor, r, vertices[i], previous_vertex(vertices, i), o1, o2),
                        o1, o2);
            break;
        }
        // Other kinds give no directions; they still count in the overlap score.
        default: break;
        }
    }
    return directions;
}

// One gap-middle direction with the overlap score of the label box placed there.
struct candidate {
    int score;
    double direction;
};

// The world box of the text placed at a world anchor with the alignment, measured in
// the label font of the first object and the pixels of its figure's coordSys; false
// without a coordSys.
bool world_box(const std::vector<geom_obj*>& objects, const wxString& text, const geom_pt& at, int alignment, double& x,
               double& y, double& w, double& h)
{
    // The objects must not be empty; geom_place_label returns before this for an empty list.
    const geom_obj* first = objects.front();
    const geom_figure* figure = first->get_figure();
    const coordSys* cs = figure ? figure->get_coord_sys() : nullptr;
    if (!cs)
        return false;
    const wxRect box = geom_label_box(text, cs->worldToPixelX(at.m_x), cs->worldToPixelY(at.m_y),
                                      first->style.labelfont, alignment);
    x = cs->pixelToWorldX(box.GetLeft());
    y = cs->pixelToWorldY(box.GetTop());
    w = cs->pixelLengthToWorldX(box.GetWidth());
    // x and y are the world image of the box's top-left pixel; h is the negated world length of
    // the pixel height, the signed extent that geom_label_overlap_score builds its corners from.
    h = -cs->pixelLengthToWorldY(box.GetHeight());
    return true;
}

geom_pt at_direction(const geom_pt& anchor, double r, double theta)
{
    // theta is measured from the +x axis; for example, r 0.3 at 7π/4 gives (x + 0.212, y - 0.212).
    return geom_pt(anchor.m_x + r * std::cos(theta), anchor.m_y + r * std::sin(theta));
}

} // namespace

int geom_polygon_crossings(const geom_pt& p1, const geom_pt& p2, const geom_polygon& polygon, int kind)
{
    if (polygon.empty())
        return 0;
    int score = 0;
    if (inside(p1, polygon))
        score += 100;
    if (inside(p2, polygon))
        score += 100;
    // Each edge's infinite line is intersected with the line p1-p2; a parallel pair, or an
    // intersection off the edge (tolerance 0), adds nothing.
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const geom_pt& a = polygon[i];
        const geom_pt& b = previous_vertex(polygon, i);
        geom_pt x;
        if (!geom_line_line_intersection(x, p1, p2, a, b) || !geom_point_on_segment(x, a, b, 0))
            continue;
        // kind then restricts the hit to the segment p1-p2 or to the ray from p1 through p2; any
        // other kind counts every hit on the edge.
        if (kind == geom_cross_segment)
            score += geom_point_on_segment(x, p1, p2, 0) ? 1 : 0;
        else if (kind == geom_cross_ray)
            score += geom_point_on_ray(x, p1, p2, 0) ? 1 : 0;
        else
            score += 1;
    }
    return score;
}

int geom_polygon_polygon_crossings(const geom_polygon& a, const geom_polygon& b)
{
    int score = 0;
    // Each vertex of a starts two edges, so a vertex of a inside b adds 200, and the edge
    // crossings add 1 each.
    for (std::size_t i = 0; i < a.size(); ++i)
        score += geom_polygon_crossings(a[i], previous_vertex(a, i), b, geom_cross_segment);
    return score;
}

int geom_arc_polygon_crossings(const geom_pt& centre, double r, const geom_polygon& polygon, double start, double end)
{
    int count = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        geom_pt o1, o2;
        const int n = geom_segment_circle_intersections(centre, r, polygon[i], previous_vertex(polygon, i), o1, o2);
        const auto counts = [&](const geom_pt& p) {
            // Equal start and end count every hit, as a whole circle; otherwise a hit must lie on
            // the arc within 1e-5.
            return start == end || geom_point_on_arc(p, centre, r, start, end, 1e-5);
        };
        if (n >= 1 && counts(o1))
            ++count;
        if (n == 2 && counts(o2))
            ++count;
    }
    return count;
}

int geom_ellipse_segment_crossings(const geom_pt& centre, double h, double w, double rotation, const geom_pt& p,
                                   const geom_pt& q)
{
    // Into the ellipse's own axes (turned back by its rotation), then scaled onto the
    // unit circle.
    const auto unit = [&](const geom_pt& v) {
        // Turning by -rotation about the centre aligns the ellipse with the axes; scaling by 2/w
        // and 2/h maps it onto the unit circle, so with w 4 and h 2 at the origin, (2, 0) maps to
        // (1, 0).
        const geom_pt turned = geom_rotate_point(v, centre, -rotation);
        return geom_pt(centre.m_x + (turned.m_x - centre.m_x) * 2 / w, centre.m_y + (turned.m_y - centre.m_y) * 2 / h);
    };
    geom_pt o1, o2;
    return geom_segment_circle_intersections(centre, 1, unit(p), unit(q), o1, o2);
}

int geom_ellipse_polygon_crossings(const geom_pt& centre, double h, double w, double rotation,
                                   const geom_polygon& polygon)
{
    int count = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        count += geom_ellipse_segment_crossings(centre, h, w, rotation, polygon[i], previous_vertex(polygon, i));
    return count;
}

int geom_circle_polygon_intersections(const geom_pt& centre, double r, const geom_polygon& polygon, geom_pt& out1,
                                      geom_pt& out2)
{
    int count = 0;
    // Gathers single hits from separate edges until there are two; the first edge that is met
    // twice returns its own pair directly, replacing any single hit found earlier.
    for (std::size_t i = 0; i < polygon.size() && count < 2; ++i) {
        geom_pt o1, o2;
        const int n = geom_segment_circle_intersections(centre, r, polygon[i], previous_vertex(polygon, i), o1, o2);
        if (n == 2) {
            out1 = o1;
            out2 = o2;
            return 2;
        }
        if (n == 1) {
            (count == 0 ? out1 : out2) = o1;
            ++count;
        }
    }
    return count;
}

int geom_label_overlap_score(double x, double y, double w, double h, const std::vector<geom_obj*>& objects)
{
    if (objects.empty())
        return 0;
    // The label's four corners from (x, y) and the signed extents, in the edge order of
    // geom_polygon.
    const geom_polygon label{{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
    // The sum is kept in long long because each overlapped text adds 100000, and is held to
    // 1000000000 before it is returned as int.
    long long score = 0;
    for (geom_obj* o : objects) {
        if (!o->is_shown())
            continue;
        switch (o->get_type()) {
        case geom_type_line: {
            geom_pt a, b;
            if (o->line_points(a, b))
                score += geom_polygon_crossings(a, b, label, o->get_subtype());
            break;
        }
        case geom_type_arc:
            if (const auto* arc = dynamic_cast<const geom_arc*>(o)) {
                // A circle is whole whatever angles it carries.
                const bool whole = arc->get_subtype() == geom_arc::circle;
                score += geom_arc_polygon_crossings(arc->get_centre(), arc->get_radius(), label,
                                                    whole ? 0 : arc->get_start_angle(),
                                                    whole ? 0 : arc->get_end_angle());
            }
            break;
        case geom_type_angle: {
            // An angle is scored as an arc of angle_arc_px pixels round its vertex, between its
            // start and end angles; without a coordSys it adds nothing.
            const geom_figure* figure = o->get_figure();
            const coordSys* cs = figure ? figure->get_coord_sys() : nullptr;
            if (!cs)
                break;
            const geom_pt vertex(o->property_value(geom_prop_position_x), o->property_value(geom_prop_position_y));
            score += geom_arc_polygon_crossings(vertex, cs->pixelLengthToWorldY(angle_arc_px), label,
                                                o->property_value(geom_prop_angle_start),
                                                o->property_value(geom_prop_angle_end));
            break;
        }
        case geom_type_text: {
            double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
            o->get_extents(xmin, ymin, xmax, ymax);
            const geom_polygon box{{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}};
            // Crossings include corners of the label inside the text box, so any overlap at all
            // adds the penalty once per text.
            if (geom_polygon_polygon_crossings(label, box) > 0)
                score += text_overlap_penalty;
            break;
        }
        case geom_type_ellipse:
            if (const auto* e = dynamic_cast<const geom_ellipse*>(o))
                score += geom_ellipse_polygon_crossings(e->get_centre(), e->get_h(), e->get_w(), e->get_r(), label);
            break;
        case geom_type_region:
            if (const auto* region = dynamic_cast<const geom_region*>(o))
                score += geom_polygon_polygon_crossings(label, region->get_points());
            break;
        default: break;
        }
    }
    // Many overlapping texts stay a large penalty rather than wrapping round.
    return static_cast<int>(std::min<long long>(score, 1'000'000'000));
}

// Sectors π/4 wide, centred on the multiples of π/4, each map to one flag set; past 15π/8 the
// angle gets the same flags as near 0. For example, π/2 passes 3e but not 5e and returns 36.
int geom_label_octant_flags(double theta)
{
    theta = geom_normalise_angle(theta);
    const double e = geom_pi / 8;
    int flags = 10;
    if (theta > e)
        flags = 34;
    if (theta > 3 * e)
        flags = 36;
    if (theta > 5 * e)
        flags = 48;
    if (theta > 7 * e)
        flags = 24;
    if (theta > 9 * e)
        flags = 17;
    if (theta > 11 * e)
        flags = 5;
    if (theta > 13 * e)
        flags = 3;
    if (theta > 15 * e)
        flags = 10;
    return flags;
}

bool geom_label_budget::take(long long cost)
{
    // A cost larger than what is left empties the budget, so every later take fails, even a small
    // one.
    if (cost > work_left) {
        work_left = 0;
        return false;
    }
    work_left -= cost;
    return true;
}

int geom_place_label(const geom_pt& anchor, double r, const std::vector<geom_obj*>& objects, double& out_x,
                     double& out_y, const wxString& text, geom_label_budget* budget)
{
    // The default answer is below right of the anchor with top-left alignment; every early return
    // leaves out_x and out_y at this point.
    const int unplaced = geom_align_top | geom_align_left;
    const geom_pt below_right = at_direction(anchor, r, 7 * geom_pi / 4);
    out_x = below_right.m_x;
    out_y = below_right.m_y;
    // !(r > 0) also rejects a NaN radius.
    if (objects.empty() || !(r > 0))
        return unplaced;
    const long long count = static_cast<long long>(objects.size());
    // First pays for one pass over the objects to find directions, then for scoring each object
    // against each candidate.
    if (budget && !budget->take(count))
        return unplaced;

    std::vector<double> d = leaving_directions(anchor, r, objects);
    if (d.empty())
        return unplaced;
    if (budget && !budget->take(count * static_cast<long long>(d.size())))
        return unplaced;
    // Sorted directions make neighbouring entries bound the gaps round the circle.
    std::sort(d.begin(), d.end());

    std::vector<candidate> candidates;
    candidates.reserve(d.size());
    const auto add_candidate = [&](double theta) {
        const int flags = geom_label_octant_flags(theta);
        double x, y, w, h;
        if (!world_box(objects, text, at_direction(anchor, r, theta), flags, x, y, w, h))
            return;
        candidates.push_back({geom_label_overlap_score(x, y, w, h, objects), theta});
    };
    // Gaps between consecutive directions, and the one across the last and the first.
    for (std::size_t i = 0; i < d.size(); ++i) {
        // The last index pairs the last direction with the first, wrapping the gap across the
        // start of the circle; for example, with directions {0.5, 2.0}, the first gap's middle is
        // 1.25.
        const double start = i + 1 < d.size() ? d[i] : d.back();
        const double gap = i + 1 < d.size() ? d[i + 1] - d[i] : geom_normalise_angle(d.front() - d.back());
        // With a single direction there is one gap, the whole circle, and the candidate is the
        // opposite direction.
        add_candidate(d.size() == 1 ? geom_normalise_angle(d.front() + geom_pi)
                                    : geom_normalise_angle(start + gap / 2));
    }
    // No candidate survives when the figure has no coordSys to measure the label in.
    if (candidates.empty())
        return unplaced;
    const candidate best = *std::min_element(
        candidates.begin(), candidates.end(), [](const candidate& a, const candidate& b) {
            // On an equal score, the smaller direction wins, so the choice does not depend on the
            // order in which candidates were added.
            return a.score != b.score ? a.score < b.score : a.direction < b.direction;
        });
    const geom_pt placed = at_direction(anchor, r, best.direction);
    out_x = placed.m_x;
    out_y = placed.m_y;
    int flags = geom_label_octant_flags(best.direction);
    // By the scoring rule, a score above 9999 or one that is not a multiple of 100 crosses
    // something, so the leader flag is added.
    if (best.score > 9999 || best.score % 100 != 0)
        flags |= geom_align_leader;
    return flags;
}

int geom_place_line_label(const geom_obj* line, const std::vector<geom_obj*>& objects, double& out_x, double& out_y,
                          const wxString& text, geom_label_budget* budget)
{
    geom_pt a, b;
    // With no line or no two line points, the result is top-left alignment and out_x, out_y are
    // left as they were.
    if (!line || !line->line_points(a, b))
        return geom_align_top | geom_align_left;
    return geom_place_label(geom_midpoint(a, b), line_label_radius, objects, out_x, out_y, text, budget);
}
