// Solving a constrained point from its parents (update), moving the parents after the
// point itself was moved (update_parents), and dragging.
#include "geometry/geom_arc.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_label_handover.h"
#include "geometry/geom_line.h"
#include "geometry/geom_parents.h"
#include "geometry/geom_point.h"
#include "graph/coord_sys.h"

#include <cmath>

namespace {

// update() reports a move when either coordinate changes by at least this amount; for example dx =
// 0.00002 counts as moved.
constexpr double moved_tolerance = 0.00001;
// Angles and slopes closer than this count as equal, which avoids needless rotations and slope
// steps.
constexpr double point_solve_turn_tolerance = 1e-8;
// The reach of the magnetic locus kinds, in pixels.
constexpr int magnetic_reach_px = 6;

geom_line* line(geom_obj* o)
{
    return static_cast<geom_line*>(o);
}
geom_arc* arc(geom_obj* o)
{
    return static_cast<geom_arc*>(o);
}

// Scales v to length 1.
geom_pt unit(const geom_pt& v)
{
    return geom_scaled(v, 1 / geom_vector_length(v.m_x, v.m_y));
}

// The turn that brings pos onto the perpendicular at `at` of the direction towards
// `other`, on pos's own side: a quarter turn at most.
double turn_to_perpendicular(const geom_pt& at, const geom_pt& other, const geom_pt& pos)
{
    // theta is the angle from pos's direction to other's direction, seen from at. For example
    // theta = pi/3 gives -pi/6, and theta = 5*pi/3 gives pi/6.
    const double theta = geom_normalise_angle(geom_direction_angle(at, other) - geom_direction_angle(at, pos));
    return theta <= geom_pi ? theta - geom_pi / 2 : theta - 3 * geom_pi / 2;
}

// The circle and line of the circleline kinds: (arc, point, point), (line, arc) or
// (arc, line). False when the parents fit none of them.
bool circle_and_line(const std::vector<geom_obj*>& p, geom_arc*& circle, geom_pt& a, geom_pt& b)
{
    // The line is the one through the two point parents or the line parent's ends. On false the
    // outputs are left untouched.
    if (parents_arc_point_point(p)) {
        circle = arc(p[0]);
        a = geom_position_of(p[1]);
        b = geom_position_of(p[2]);
    } else if (parents_line_arc(p)) {
        circle = arc(p[1]);
        a = line(p[0])->get_p1();
        b = line(p[0])->get_p2();
    } else if (parents_arc_line(p)) {
        circle = arc(p[0]);
        a = line(p[1])->get_p1();
        b = line(p[1])->get_p2();
    } else {
        return false;
    }
    return true;
}

bool is_locus_kind(int c)
{
    // These three kinds are solved by solve_locus, and drag re-solves them instead of pushing
    // their parents.
    return c == geom_point::locus || c == geom_point::magneticlocus || c == geom_point::stickymagneticlocus;
}

} // namespace

double geom_point::inset() const
{
    coordSys* cs = coord_sys();
    // With a world/pixel ratio of 0.1, this gives 0.001.
    return cs ? cs->pixelLengthToWorldX(1) / 100 : 0;
}

// Solves, applies the magnetic release, hands over the label, and returns whether the point moved.
bool geom_point::update()
{
    const geom_pt old = get_position();
    solve_constraint(old);
    if (constraint_ == magneticlocus || constraint_ == stickymagneticlocus) {
        // Beyond its reach the locus lets go: the point stays where it was put.
        coordSys* cs = coord_sys();
        // The test is whether the position before the solve lies within 6 pixels of the solved
        // point. For example, if 6 pixels is 0.3 world units and the solve moved the point 0.5,
        // the point goes back to where it was.
        if (cs && !hit_test(old.m_x, old.m_y, cs->pixelLengthToWorldX(magnetic_reach_px))) {
            move_to(old);
            if (locus_ == locus_samearc) {
                // solve_locus has already written the solved position into the reference, so the
                // reference is reset along with the point.
                ref_x_ = old.m_x;
                ref_y_ = old.m_y;
            }
        }
    }
    if (!style.label.empty())
        geom_hand_over_label(*this, wxColour(0, 0, 255), false);
    const double dx = std::fabs(x_ - old.m_x), dy = std::fabs(y_ - old.m_y);
    // The conditions are written as negated comparisons, so a NaN coordinate also counts as moved.
    return !(dx < moved_tolerance) || !(dy < moved_tolerance);
}

void geom_point::solve_constraint(const geom_pt& old)
{
    const auto& p = parents_;
    const auto& q = params_;
    // Each case fits the position to its parents only when they match the case's form; otherwise
    // the point keeps its place.
    switch (constraint_) {
    case midpoint:
        if (parents_all_of_type(p, geom_type_point, 2))
            move_to(geom_midpoint(geom_position_of(p[0]), geom_position_of(p[1])));
        else if (parents_all_of_type(p, geom_type_line, 1))
            move_to(geom_midpoint(line(p[0])->get_p1(), line(p[0])->get_p2()));
        break;
    case intersection: {
        geom_pt out;
        if (parents_all_of_type(p, geom_type_line, 2)) {
            // The point moves only when geom_line_line_intersection reports success.
            if (geom_line_line_intersection(out, line(p[0])->get_p1(), line(p[0])->get_p2(), line(p[1])->get_p1(),
                                            line(p[1])->get_p2()))
                move_to(out);
        } else if (parents_all_of_type(p, geom_type_point, 4)) {
            if (geom_line_line_intersection(out, geom_position_of(p[0]), geom_position_of(p[1]), geom_position_of(p[2]),
                                            geom_position_of(p[3])))
                move_to(out);
        }
        break;
    }
    case rotation:
        if (parents_all_of_type(p, geom_type_point, 5)) {
            // The angle is the one between the directions from p3 toward p2 and toward p4. p0 is
            // then rotated by it about p1.
            const double a = geom_direction_angle(geom_position_of(p[3]), geom_position_of(p[2])) -
                             geom_direction_angle(geom_position_of(p[3]), geom_position_of(p[4]));
            move_to(geom_rotate_point(geom_position_of(p[0]), geom_position_of(p[1]), a));
        } else if (parents_all_of_type(p, geom_type_point, 2) && !q.empty()) {
            // Here params_[0] is the angle itself.
            move_to(geom_rotate_point(geom_position_of(p[0]), geom_position_of(p[1]), q[0]));
        }
        break;
    case reflection:
        if (parents_point_line(p))
            move_to(geom_reflect_point(geom_position_of(p[0]), line(p[1])->get_p1(), line(p[1])->get_p2()));
        else if (parents_all_of_type(p, geom_type_point, 3))
            move_to(geom_reflect_point(geom_position_of(p[0]), geom_position_of(p[1]), geom_position_of(p[2])));
        break;
    case translation:
        if (parents_all_of_type(p, geom_type_point, 3))
            move_to(add_point(geom_position_of(p[0]), subtract_point(geom_position_of(p[2]), geom_position_of(p[1]))));
        else if (parents_all_of_type(p, geom_type_point, 1) && q.size() >= 2)
            move_to(add_point(geom_position_of(p[0]), geom_pt(q[0], q[1])));
        break;
    case scale:
        if (parents_all_of_type(p, geom_type_point, 2) && !q.empty())
            move_to(add_point(geom_position_of(p[1]),
                              geom_scaled(subtract_point(geom_position_of(p[0]), geom_position_of(p[1])), q[0])));
        break;
    case linedist:
        if (parents_point_line(p) && !q.empty())
            move_to(add_point(geom_position_of(p[0]),
                              geom_scaled(unit(subtract_point(line(p[1])->get_p2(), line(p[1])->get_p1())), q[0])));
        break;
    case locus:
    case magneticlocus:
    case stickymagneticlocus: solve_locus(); break;
    case linep1:
        if (parents_all_of_type(p, geom_type_line, 1))
            move_to(line(p[0])->get_p1());
        break;
    case linep2:
        if (parents_all_of_type(p, geom_type_line, 1))
            move_to(line(p[0])->get_p2());
        break;
    case centre:
        if (parents_all_of_type(p, geom_type_arc, 1))
            move_to(arc(p[0])->get_centre());
        break;
    case arcstart:
        if (parents_all_of_type(p, geom_type_arc, 1))
            move_to(arc(p[0])->get_start_point());
        break;
    case arcend:
        if (parents_all_of_type(p, geom_type_arc, 1))
            move_to(arc(p[0])->get_end_point());
        break;
    case isectangents:
        if (parents_arc_point_point(p)) {
            const geom_pt c = arc(p[0])->get_centre();
            const double r = arc(p[0])->get_radius();
            geom_pt a1, a2, b1, b2, out;
            // Builds the tangent lines at the circle points nearest to each point parent; the
            // point goes to where those tangents meet.
            geom_tangent_at_nearest_point(geom_position_of(p[1]), c, r, a1, a2);
            geom_tangent_at_nearest_point(geom_position_of(p[2]), c, r, b1, b2);
            if (geom_line_line_intersection(out, a1, a2, b1, b2))
                move_to(out);
        }
        break;
    case perpendicular: solve_perpendicular(); break;
    case tangent1:
    case tangent2:
        if (parents_point_arc(p)) {
            geom_pt t1, t2;
            geom_tangent_points(geom_position_of(p[0]), arc(p[1])->get_centre(), arc(p[1])->get_radius(), t1, t2);
            // tangent1 and tangent2 pick the first and second tangent point from p0.
            move_to(constraint_ == tangent1 ? t1 : t2);
        }
        break;
    case circleline1:
    case circleline2:
    case circleline: {
        geom_arc* c = nullptr;
        geom_pt a, b, o1, o2;
        if (!circle_and_line(p, c, a, b))
            break;
        geom_line_circle_intersections(c->get_centre(), c->get_radius(), a, b, o1, o2);
        if (constraint_ == circleline1)
            move_to(o1);
        else if (constraint_ == circleline2)
            move_to(o2);
        else
            move_to(geom_distance(old, o1) < geom_distance(old, o2) ? o1 : o2);
        break;
    }
    case pt2ptdist: {
        // Only a point closer than pt2ptdist_ is moved, straight away from `from` out to that
        // distance. With a distance of 2, a parent at (0,0) and the point at (1,0), the point goes
        // to (2,0).
        const auto keep_away = [this](const geom_pt& from) {
            const double d = geom_distance(from, get_position());
            if (!(d < pt2ptdist_))
                return false;
            move_to(add_point(from, geom_scaled(subtract_point(get_position(), from), pt2ptdist_ / d)));
            return true;
        };
        if (parents_all_of_type(p, geom_type_point, 2)) {
            // The second parent is checked only when the first one caused no move.
            if (!keep_away(geom_position_of(p[0])))
                keep_away(geom_position_of(p[1]));
        } else if (parents_all_of_type(p, geom_type_point, 1)) {
            keep_away(geom_position_of(p[0]));
        }
        break;
    }
    default: break; // free and the unnamed kind
    }
}

void geom_point::solve_perpendicular()
{
    const auto& p = parents_;
    // In the two-point form, the point is kept on the perpendicular to p0→p1 through p0, at a
    // fixed distance from p0.
    if (parents_all_of_type(p, geom_type_point, 2)) {
        const geom_pt p0 = geom_position_of(p[0]), p1 = geom_position_of(p[1]);
        if (geom_same_point(get_position(), p0)) {
            // A point sitting on p0 has no direction to rotate from, so it is stepped off along
            // the perpendicular slope.
            move_to(geom_slope_step_toward(get_position(), p0, geom_perpendicular_slope(geom_slope(p0, p1))));
        } else {
            const double delta = turn_to_perpendicular(p0, p1, get_position());
            if (std::fabs(delta) > point_solve_turn_tolerance)
                move_to(geom_rotate_point(get_position(), p0, delta));
        }
        // The first solve fixes the distance from P0.
        const double d = geom_distance(p0, get_position());
        // Later solves rescale the offset from p0 back to the stored distance.
        if (params_.empty())
            params_.push_back(d);
        else
            move_to(add_point(p0, geom_scaled(subtract_point(get_position(), p0), params_[0] / d)));
    } else if (parents_point_line(p)) {
        const geom_pt p0 = geom_position_of(p[0]);
        // In the point-line form, the point is kept on the line through p0 perpendicular to the
        // line parent.
        const double m = geom_perpendicular_slope(line(p[1])->get_slope());
        if (std::fabs(m - geom_slope(p0, get_position())) < point_solve_turn_tolerance)
            return;
        // When the perpendicular is vertical, slopes cannot be compared, so an equal x is treated
        // as already in place.
        if (std::isinf(m) && std::fabs(p0.m_x - x_) < point_solve_turn_tolerance)
            return;
        move_to(geom_slope_step_toward(get_position(), p0, m));
    }
}

// ---- moving the parents ----

void geom_point::update_parents()
{
    // Steps can change parents; a loop of parents must not recurse forever.
    if (pushing_)
        return;
    // The flag stays set while parents are moved, so any call that comes back to this point
    // returns at once.
    pushing_ = true;
    const auto& p = parents_;
    const auto& q = params_;
    const geom_pt pos = get_position();
    switch (constraint_) {
    case midpoint:
        if (parents_all_of_type(p, geom_type_point, 2))
            geom_move_point(p[1], subtract_point(geom_scaled(pos, 2), geom_position_of(p[0])));
        else if (parents_all_of_type(p, geom_type_line, 1))
            line(p[0])->set_p2(subtract_point(geom_scaled(pos, 2), line(p[0])->get_p1()), true);
        break;
    case rotation:
        if (parents_all_of_type(p, geom_type_point, 5)) {
            double a = geom_direction_angle(geom_position_of(p[3]), geom_position_of(p[2])) -
                       geom_direction_angle(geom_position_of(p[3]), geom_position_of(p[4]));
            // Unlike the solve, the turned-back angle here is scaled by params_[0] when one is
            // present.
            if (!q.empty())
                a *= q[0];
            // Rotates the point back about p1 and puts p0 there, so the next solve gives this
            // position again.
            geom_move_point(p[0], geom_rotate_point(pos, geom_position_of(p[1]), -a));
        } else if (parents_all_of_type(p, geom_type_point, 2) && !q.empty()) {
            geom_move_point(p[0], geom_rotate_point(pos, geom_position_of(p[1]), -q[0]));
        }
        break;
    case reflection:
        if (parents_point_line(p))
            geom_move_point(p[0], geom_reflect_point(pos, line(p[1])->get_p1(), line(p[1])->get_p2()));
        else if (parents_all_of_type(p, geom_type_point, 3))
            geom_move_point(p[0], geom_reflect_point(pos, geom_position_of(p[1]), geom_position_of(p[2])));
        break;
    case translation:
        if (parents_all_of_type(p, geom_type_point, 3))
            geom_move_point(p[2], add_point(geom_position_of(p[1]), subtract_point(pos, geom_position_of(p[0]))));
        break;
    case scale:
        if (parents_all_of_type(p, geom_type_point, 2) && !q.empty())
            geom_move_point(p[0], add_point(geom_position_of(p[1]),
                                            geom_scaled(subtract_point(pos, geom_position_of(p[1])), 1 / q[0])));
        break;
    case linedist:
        if (parents_point_line(p) && !q.empty())
            geom_move_point(
                p[0], subtract_point(
                          pos, geom_scaled(unit(subtract_point(line(p[1])->get_p2(), line(p[1])->get_p1())), q[0])));
        break;
    case linep1:
        if (parents_all_of_type(p, geom_type_line, 1))
            line(p[0])->set_p1(pos, true);
        break;
    case linep2:
        if (parents_all_of_type(p, geom_type_line, 1))
            line(p[0])->set_p2(pos, true);
        break;
    case centre:
        if (parents_all_of_type(p, geom_type_arc, 1))
            arc(p[0])->set_centre(pos);
        break;
    case arcstart:
    case arcend:
        if (parents_all_of_type(p, geom_type_arc, 1)) {
            geom_arc* a = arc(p[0]);
            // The point itself is snapped onto the circle first, and then the arc's end is turned
            // to face it.
            move_to(geom_nearest_point_on_circle(pos, a->get_centre(), a->get_radius()));
            const double direction = geom_direction_angle(a->get_centre(), get_position());
            if (constraint_ == arcstart)
                a->set_start_angle(direction);
            else
                a->set_end_angle(direction);
        }
        break;
    case isectangents:
        if (parents_arc_point_point(p)) {
            geom_pt t1, t2;
            // The two point parents move to the tangent points from this point, and only when
            // geom_tangent_points succeeds.
            if (geom_tangent_points(pos, arc(p[0])->get_centre(), arc(p[0])->get_radius(), t1, t2)) {
                geom_move_point(p[1], t1);
                geom_move_point(p[2], t2);
            }
        }
        break;
    case perpendicular: push_perpendicular(); break;
    case tangent1:
    case tangent2:
        if (parents_point_arc(p)) {
            const geom_pt c = arc(p[1])->get_centre(), p0 = geom_position_of(p[0]);
            geom_pt ta, tb, o1, o2;
            geom_tangent_at_nearest_point(pos, c, arc(p[1])->get_radius(), ta, tb);
            // Intersects the tangent nearest the point with the circle of p0's current distance
            // from the centre. p0 moves to the nearer crossing, so its distance from the centre is
            // kept.
            geom_line_circle_intersections(c, geom_distance(c, p0), ta, tb, o1, o2);
            geom_move_point(p[0], geom_distance(o2, p0) < geom_distance(o1, p0) ? o2 : o1);
        }
        break;
    case circleline1:
    case circleline2:
    case circleline: push_circleline(); break;
    case pt2ptdist: {
        const auto push_away = [&](geom_obj* parent) {
            const geom_pt from = geom_position_of(parent);
            const double d = geom_distance(from, pos);
            if (!(d < pt2ptdist_))
                return false;
            // Here the parent is pushed away from this point, not the other way round.
            geom_move_point(parent, add_point(pos, geom_scaled(subtract_point(from, pos), pt2ptdist_ / d)));
            return true;
        };
        if (parents_all_of_type(p, geom_type_point, 2)) {
            if (!push_away(p[0]))
                push_away(p[1]);
        } else if (parents_all_of_type(p, geom_type_point, 1)) {
            push_away(p[0]);
        }
        break;
    }
    default: break;
    }
    // The flag is cleared only at the end, after every parent move has finished.
    pushing_ = false;
}

void geom_point::push_perpendicular()
{
    const auto& p = parents_;
    const geom_pt pos = get_position();
    if (parents_all_of_type(p, geom_type_point, 2)) {
        const geom_pt p1 = geom_position_of(p[1]);
        // f is the foot of the point on the line through p0 and p1, and it becomes the new p0.
        // When it coincides with p1 there is no direction, so nothing moves.
        const geom_pt f = geom_project_point(pos, geom_position_of(p[0]), p1);
        if (geom_same_point(f, p1))
            return;
        geom_move_point(p[0], f);
        const double delta = turn_to_perpendicular(f, p1, pos);
        if (std::fabs(delta) > point_solve_turn_tolerance)
            geom_move_point(p[1], geom_rotate_point(p1, f, -delta));
        params_.clear();
        // The stored distance is replaced, so later solves keep the point at its new distance.
        params_.push_back(geom_distance(f, pos));
    } else if (parents_point_line(p)) {
        geom_line* l = line(p[1]);
        // The line through L.p1 and the point meets L at L.p1; a point on L itself gives
        // no single meeting place, and then the parents stay.
        const double side = geom_side_of_line(pos, l->get_p1(), l->get_p2());
        if (!(side != 0) || geom_same_point(pos, l->get_p1()))
            return;
        const geom_pt x = l->get_p1();
        // The line keeps p1 and turns by moving p2, which puts it perpendicular to the direction
        // from p1 to the point.
        geom_move_point(p[0], x);
        l->set_p1(x, true);
        l->set_slope_moving_p2(geom_perpendicular_slope(geom_slope(x, pos)), true);
    }
}

void geom_point::push_circleline()
{
    const auto& p = parents_;
    if (parents_arc_point_point(p)) {
        const geom_arc* c = arc(p[0]);
        // The point is snapped onto the circle, then point parent 1 is moved onto the line through
        // this point and parent 2.
        move_to(geom_nearest_point_on_circle(get_position(), c->get_centre(), c->get_radius()));
        geom_move_point(p[1], geom_project_point(geom_position_of(p[1]), get_position(), geom_position_of(p[2])));
    } else if (parents_line_arc(p)) {
        const geom_arc* c = arc(p[1]);
        geom_line* l = line(p[0]);
        move_to(geom_nearest_point_on_circle(get_position(), c->get_centre(), c->get_radius()));
        // The line's p1 is moved onto the line through this point and the line's p2, so the line
        // passes through the point.
        l->set_p1(geom_project_point(l->get_p1(), get_position(), l->get_p2()), true);
    } else if (parents_arc_line(p)) {
        geom_arc* c = arc(p[0]);
        const geom_line* l = line(p[1]);
        const geom_pt before = get_position();
        move_to(geom_project_point(before, l->get_p1(), l->get_p2()));
        // The point is snapped onto the line, and the circle is shifted by that same offset.
        c->set_centre(add_point(c->get_centre(), subtract_point(get_position(), before)));
    }
}

void geom_point::drag(const geom_pt& from, const geom_pt& to)
{
    // Locus kinds jump to the pointer and are re-solved onto their path; their parents are not
    // moved.
    if (is_locus_kind(constraint_)) {
        move_to(to);
        update();
        return;
    }
    switch (constraint_) {
    case linep1:
    case linep2:
    case arcstart:
    case arcend:
    case isectangents:
    case circleline1:
    // These kinds are placed straight at the pointer.
    case circleline2: move_to(to); break;
    // Any other kind moves by the drag offset. For example, a drag from (1,1) to (2,3) shifts the
    // point by (1,2).
    default: move_to(add_point(get_position(), subtract_point(to, from))); break;
    }
    update_parents();
}
