// The locus kinds of a point: the path it is kept on (a line, a segment, a ray, a
// circle or arc, a distance, a polygon's boundary, ...), chosen by `locus`. Each rule
// takes the point's current position to the nearest place on its path.
#include "geometry/geom_arc.h"
#include "geometry/geom_ellipse.h"
#include "geometry/geom_line.h"
#include "geometry/geom_parents.h"
#include "geometry/geom_point.h"
#include "geometry/geom_region.h"

#include <cmath>

namespace {

// These are passed as the mode argument of geom_nearest_point_on_arc.
enum arc_mode : int { as_given = 0, major = 1, minor = 2 };

// This cast is unchecked; every caller checks the parent type first through the parents_* helpers.
const geom_line* line(const geom_obj* o)
{
    return static_cast<const geom_line*>(o);
}
const geom_arc* arc(const geom_obj* o)
{
    return static_cast<const geom_arc*>(o);
}

} // namespace

// The case is chosen by locus_. When the parents do not fit the form a case expects, or the locus
// code is unknown, the point stays where it is.
void geom_point::solve_locus()
{
    const auto& p = parents_;
    const geom_pt pos = get_position();
    // The two ends of a line parent, or of the first two point parents.
    const auto two_ends = [&p](geom_pt& a, geom_pt& b) {
        // A single line parent is preferred; otherwise two point parents define the ends.
        if (parents_all_of_type(p, geom_type_line, 1)) {
            a = line(p[0])->get_p1();
            b = line(p[0])->get_p2();
            return true;
        }
        if (parents_all_of_type(p, geom_type_point, 2)) {
            a = geom_position_of(p[0]);
            b = geom_position_of(p[1]);
            return true;
        }
        return false;
    };
    // The arc of an (arc, point, point) form between the directions of the points.
    const auto on_arc_between_points = [&](int mode) {
        // Only the arc's centre and radius are used. The end directions come from the centre
        // toward parents 1 and 2, not from the arc's own angles.
        if (!parents_arc_point_point(p))
            return;
        const geom_arc* a = arc(p[0]);
        const geom_pt c = a->get_centre();
        move_to(geom_nearest_point_on_arc(pos, c, a->get_radius(), geom_direction_angle(c, geom_position_of(p[1])),
                                          geom_direction_angle(c, geom_position_of(p[2])), mode));
    };
    geom_pt a, b;
    switch (locus_) {
    case locus_line:
        // Projects onto the infinite line through both ends.
        if (two_ends(a, b))
            move_to(geom_project_point(pos, a, b));
        break;
    case locus_lineseg:
        // The ends are pulled in by inset(), one hundredth of a pixel, so the point never sits
        // exactly on an endpoint.
        if (two_ends(a, b))
            move_to(geom_nearest_point_on_inset_segment(pos, a, b, inset()));
        break;
    case locus_ray:
        if (two_ends(a, b))
            move_to(geom_nearest_point_on_inset_ray(pos, a, b, inset()));
        break;
    case locus_circle:
        if (parents_all_of_type(p, geom_type_arc, 1))
            move_to(geom_nearest_point_on_circle(pos, arc(p[0])->get_centre(), arc(p[0])->get_radius()));
        break;
    case locus_arc:
        // The (arc, point, point) form is tried first; a bare arc uses its own start and end
        // angles.
        if (parents_arc_point_point(p)) {
            on_arc_between_points(as_given);
        } else if (parents_all_of_type(p, geom_type_arc, 1)) {
            const geom_arc* c = arc(p[0]);
            move_to(geom_nearest_point_on_arc(pos, c->get_centre(), c->get_radius(), c->get_start_angle(),
                                              c->get_end_angle(), as_given));
        }
        break;
    case locus_distance:
        if (parents_all_of_type(p, geom_type_point, 3)) {
            const geom_pt p0 = geom_position_of(p[0]);
            // Scales the offset from p0 so the distance equals |p1 p2|. With p0 at (0,0), pos at
            // (3,4) and |p1 p2| = 10, k is 2 and the point goes to (6,8).
            const double k = geom_distance(geom_position_of(p[1]), geom_position_of(p[2])) / geom_distance(p0, pos);
            move_to(add_point(p0, geom_scaled(subtract_point(pos, p0), k)));
        }
        break;
    case locus_distfromline:
        if (parents_line_point_point(p))
            move_to(geom_point_at_distance_from_segment(pos, line(p[0])->get_p1(), line(p[0])->get_p2(),
                                                        geom_distance(geom_position_of(p[1]), geom_position_of(p[2]))));
        break;
    case locus_insidecircle:
    case locus_outsidecircle:
        if (parents_all_of_type(p, geom_type_arc, 1)) {
            const geom_pt c = arc(p[0])->get_centre();
            const double r = arc(p[0])->get_radius(), d = geom_distance(pos, c);
            // The point moves only when it breaks its side. With r = 2 and d = 3, insidecircle
            // pulls the point onto the circle, while outsidecircle leaves it.
            if (locus_ == locus_insidecircle ? d > r : d < r)
                move_to(geom_nearest_point_on_circle(pos, c, r));
        }
        break;
    case locus_equidistant:
        if (parents_all_of_type(p, geom_type_point, 2)) {
            const geom_pt p0 = geom_position_of(p[0]), p1 = geom_position_of(p[1]);
            // Shifts the point along the p0 p1 direction onto the perpendicular bisector. With p0
            // at (0,0), p1 at (4,0) and pos at (1,3), the projection is (1,0), the midpoint is
            // (2,0), and the result is (2,3).
            move_to(add_point(pos, subtract_point(geom_midpoint(p0, p1), geom_project_point(pos, p0, p1))));
        }
        break;
    case locus_majorarc: on_arc_between_points(major); break;
    case locus_minorarc: on_arc_between_points(minor); break;
    case locus_samearc:
        if (parents_arc_point_point(p)) {
            // The arc between the two points that holds the last accepted position.
            const geom_pt c = arc(p[0])->get_centre();
            const double a1 = geom_direction_angle(c, geom_position_of(p[1])),
                         a2 = geom_direction_angle(c, geom_position_of(p[2]));
            // span is the angle from the direction of p1 to the direction of p2. rel is where the
            // reference position lies past a1. A reference inside span keeps the arc that runs
            // from a1 to a2; that arc is the minor one when span < pi. For example a1 = 0, a2 =
            // pi/2 and a reference at pi/4 give minor.
            const double span = geom_normalise_angle(a2 - a1);
            const double rel = geom_normalise_angle(geom_direction_angle(c, get_reference()) - a1);
            int mode;
            if (span < geom_pi)
                mode = rel <= span ? minor : major;
            else
                mode = rel <= span ? major : minor;
            move_to(geom_nearest_point_on_arc(pos, c, arc(p[0])->get_radius(), a1, a2, mode));
            // Saving the new position as the reference makes the next solve stay on the same arc.
            ref_x_ = x_;
            ref_y_ = y_;
        }
        break;
    case locus_point:
        // Picks the nearest parent point. Because the comparison is strict, a tie keeps the
        // earlier parent.
        if (!p.empty() && parents_all_of_type(p, geom_type_point, p.size())) {
            geom_pt best = geom_position_of(p[0]);
            for (const geom_obj* o : p)
                if (geom_distance(pos, geom_position_of(o)) < geom_distance(pos, best))
                    best = geom_position_of(o);
            move_to(best);
        }
        break;
    case locus_ellipse:
        if (parents_all_of_type(p, geom_type_ellipse, 1)) {
            const auto* e = static_cast<const geom_ellipse*>(p[0]);
            // Hands the ellipse's centre, h, w and r to geom_radial_point_on_ellipse, which gives
            // the new place.
            move_to(geom_radial_point_on_ellipse(pos, e->get_centre(), e->get_h(), e->get_w(), e->get_r()));
        }
        break;
    case locus_region:
        if (parents_all_of_type(p, geom_type_region, 1))
            move_to(static_cast<const geom_region*>(p[0])->nearest_boundary_point(x_, y_));
        break;
    default: break;
    }
}
