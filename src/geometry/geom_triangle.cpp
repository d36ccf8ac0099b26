/*
 * Builds, solves and draws a triangle in a geometry figure. The vertices come from one of two
 * places. When the constraint is three_points, update copies them from the three point parents.
 * Otherwise one of three solvers computes them from sizes: each first calls start_solving to put
 * P1 at base and P2 side1 along +x, then places P3. read_attributes reads the sizes, labels and
 * constraint, then runs the matching solver with base at the origin. draw fills and outlines the
 * triangle in pixels, and draw_labels places labels among scratch sides and points alongside the
 * figure's own objects.
 */
#include "geometry/geom_triangle.h"

#include "geometry/geom_angle.h"
#include "geometry/geom_decorations.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_format.h"
#include "geometry/geom_label.h"
#include "geometry/geom_label_placement.h"
#include "geometry/geom_line.h"
#include "geometry/geom_parents.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"
#include "platform/finite_numbers.h"

#include <cmath>
#include <memory>
#include <wx/graphics.h>

namespace {

// Gap in pixels between a vertex and its label; draw_labels converts it to world units with
// pixelLengthToWorldX.
constexpr int point_label_distance_px = 3;

bool approx_equal(double a, double b)
{
    // Absolute tolerance rather than relative, used only to decide which sides count as equal for
    // tick marks.
    return std::fabs(a - b) < 1e-9;
}

} // namespace

geom_triangle::geom_triangle() : geom_obj(geom_type_triangle) {}

geom_triangle::geom_triangle(const geom_pt& base, int angle_degrees, double side1, double side2) : geom_triangle()
{
    set_angle_two_sides(base, angle_degrees, side1, side2);
}

geom_triangle::geom_triangle(const geom_pt& base, double side1, int angle1_degrees, int angle2_degrees)
    : geom_triangle()
{
    set_side_two_angles(base, side1, angle1_degrees, angle2_degrees);
}

geom_triangle::geom_triangle(const geom_pt& base, double side1, double side2, double side3) : geom_triangle()
{
    set_three_sides(base, side1, side2, side3);
}

// Only stores parents and constraint; the vertices stay at the origin until update copies them
// from point parents.
geom_triangle::geom_triangle(const std::vector<geom_obj*>& parents, int constraint) : geom_triangle()
{
    parents_ = parents;
    constraint_ = constraint;
}

// Shared first step of every solver: P1 at base and P2 side1 to the right, so side 1 lies on the
// +x direction and P3 alone depends on the other sizes.
void geom_triangle::start_solving(const geom_pt& base, double side1, int constraint)
{
    type_ = geom_type_triangle;
    subtype_ = 0;
    constraint_ = constraint;
    p_[0] = base;
    p_[1] = geom_pt(base.m_x + side1, base.m_y);
}

void geom_triangle::set_angle_two_sides(const geom_pt& base, int angle_degrees, double side1, double side2)
{
    start_solving(base, side1, angle_two_sides);
    const double a = angle_degrees * geom_degrees_to_radians;
    // P3 lies side2 from P1 at the given angle above side 1; for example base (0,0), angle 90 and
    // side2 3 give P3 about (0,3).
    p_[2] = geom_pt(base.m_x + side2 * std::cos(a), base.m_y + side2 * std::sin(a));
}

void geom_triangle::set_side_two_angles(const geom_pt& base, double side1, int angle1_degrees, int angle2_degrees)
{
    start_solving(base, side1, side_two_angles);
    // Whole degrees, in a wider type: the angles come from figure files.
    const long long a3 = 180LL - angle1_degrees - angle2_degrees;
    // Law of sines: P1P3 is opposite angle2 at P2, so d = side1·sin(angle2)/sin(angle3). Angles 60
    // and 60 give a3 = 60 and d = side1, an equilateral triangle.
    const double d = side1 * std::sin(angle2_degrees * geom_degrees_to_radians) /
                     std::sin(a3 * geom_degrees_to_radians);
    const double a1 = angle1_degrees * geom_degrees_to_radians;
    p_[2] = geom_pt(base.m_x + d * std::cos(a1), base.m_y + d * std::sin(a1));
}

void geom_triangle::set_three_sides(const geom_pt& base, double side1, double side2, double side3)
{
    start_solving(base, side1, three_sides);
    // Law of cosines for the angle at P1 between P1P2 (side1) and P1P3 (side2), opposite side3.
    // Sides 3, 4, 5 give (9+16−25)/24 = 0, so g is 90 degrees and P3 is about (0,4). Sizes outside
    // the triangle inequality put the argument outside [−1,1], and acos then gives NaN.
    const double g = std::acos((side1 * side1 + side2 * side2 - side3 * side3) / (2 * side1 * side2));
    p_[2] = geom_pt(base.m_x + side2 * std::cos(g), base.m_y + side2 * std::sin(g));
}

void geom_triangle::read_attributes(geom_attr_list& attrs)
{
    geom_obj::read_attributes(attrs);
    // The index of each string equals its constraint_kind value. A string that matches none leaves
    // the constraint unchanged.
    static const char* const kinds[] = {"3pt", "angle2sides", "side2angles", "3sides"};
    for (const geom_attr& a : attrs) {
        const wxString& n = a.name;
        if (n == "side1" || n == "side2" || n == "side3") {
            // The last character maps "side1".."side3" to 0..2 and "angle1"/"angle2" to 0..1.
            side_[n.Last() - '1'] = a.value.to_number();
        } else if (n == "angle1" || n == "angle2") {
            angle_[n.Last() - '1'] = geom_leading_int(a.value);
        } else if (n == "constraint") {
            for (int i = 0; i < 4; ++i)
                if (a.value == kinds[i])
                    constraint_ = i;
        } else if (n.length() == 10 && n.EndsWith("label") && n[4] >= '1' && n[4] <= '3') {
            const int i = n[4] - '1';
            if (n.StartsWith("side"))
                side_labels[i] = a.value;
        } else if (n.length() == 11 && n.EndsWith("label") && n[5] >= '1' && n[5] <= '3') {
            const int i = n[5] - '1';
            if (n.StartsWith("angle"))
                angle_labels[i] = a.value;
            else if (n.StartsWith("point"))
                point_labels[i] = a.value;
        }
    }
    // Solving runs only after every attribute has been read, so the order of attributes in the
    // file does not matter.
    const geom_pt base(0, 0);
    switch (constraint_) {
    case angle_two_sides: set_angle_two_sides(base, angle_[0], side_[0], side_[1]); break;
    case side_two_angles: set_side_two_angles(base, side_[0], angle_[0], angle_[1]); break;
    case three_sides: set_three_sides(base, side_[0], side_[1], side_[2]); break;
    default: break; // the vertices come from the parents
    }
}

bool geom_triangle::update()
{
    // Only the three_points constraint with point parents overwrites the vertices; solved
    // triangles keep their computed positions. The result is always true.
    if (constraint_ == three_points && parents_all_of_type(parents_, geom_type_point, 3))
        for (int i = 0; i < 3; ++i)
            p_[i] = static_cast<const geom_point*>(parents_[i])->get_position();
    return true;
}

void geom_triangle::get_extents(double& xmin, double& ymin, double& xmax, double& ymax)
{
    xmin = std::min({p_[0].m_x, p_[1].m_x, p_[2].m_x});
    xmax = std::max({p_[0].m_x, p_[1].m_x, p_[2].m_x});
    ymin = std::min({p_[0].m_y, p_[1].m_y, p_[2].m_y});
    ymax = std::max({p_[0].m_y, p_[1].m_y, p_[2].m_y});
}

void geom_triangle::rotate(double angle, double cx, double cy)
{
    // Each vertex turns about (cx, cy). update_parents is empty here, so point parents do not
    // move, and for three_points the next update puts the vertices back.
    for (geom_pt& p : p_)
        p = geom_rotate_point(p, geom_pt(cx, cy), angle);
    update_parents();
}

void geom_triangle::draw(wxGraphicsContext* gc, bool show)
{
    coordSys* cs = coord_sys();
    if (!show || !cs || !gc)
        return;
    // Sizes that admit no triangle leave a vertex that is not a number: nothing to draw.
    if (!platform::finite_point(p_[0]) || !platform::finite_point(p_[1]) || !platform::finite_point(p_[2]))
        return;
    // Four entries, with the last repeating the first, so that StrokeLines draws the closing side.
    wxPoint2DDouble q[4];
    for (int i = 0; i < 3; ++i) {
        const wxPoint p = cs->worldToPixel(p_[i].m_x, p_[i].m_y);
        q[i] = wxPoint2DDouble(p.x, p.y);
    }
    q[3] = q[0];
    if (style.fill.IsOk()) {
        gc->SetBrush(wxBrush(style.fill, wxBRUSHSTYLE_SOLID));
        wxGraphicsPath path = gc->CreatePath();
        path.MoveToPoint(q[0]);
        path.AddLineToPoint(q[1]);
        path.AddLineToPoint(q[2]);
        path.CloseSubpath();
        gc->FillPath(path, wxODDEVEN_RULE);
    }
    // Labels go over the fill but under the outline.
    draw_labels(gc);
    if (style.colour.IsOk()) {
        gc->SetPen(wxPen(style.colour, 1, wxPENSTYLE_SOLID));
        gc->StrokeLines(4, q);
    }
}

// The labels are placed among the figure's objects and scratch sides and vertices of
// this triangle, in a scratch figure that borrows them all and owns none.
void geom_triangle::draw_labels(wxGraphicsContext* gc)
{
    coordSys* cs = coord_sys();
    geom_figure scratch(cs);
    std::vector<std::unique_ptr<geom_obj>> owned;
    // A copy of the figure's object list, or empty without a figure, to which the scratch objects
    // are appended.
    std::vector<geom_obj*> listed = figure_ ? figure_->get_objects() : std::vector<geom_obj*>{};
    geom_line* sides[3];
    geom_point* points[3];
    for (int i = 0; i < 3; ++i) {
        auto side = std::make_unique<geom_line>();
        side->set_figure(&scratch);
        side->set_p1(p_[(i + 1) % 3], true); // side 1 from P2 to P1, side 2 from P3 to P2, ...
        side->set_p2(p_[i], true);
        sides[i] = side.get();
        owned.push_back(std::move(side));
    }
    for (int i = 0; i < 3; ++i) {
        auto point = std::make_unique<geom_point>(p_[i].m_x, p_[i].m_y);
        point->set_figure(&scratch);
        points[i] = point.get();
        owned.push_back(std::move(point));
    }
    for (const auto& o : owned)
        listed.push_back(o.get());
    scratch.borrow_objects(listed);

    // Vertex labels sit this world distance from their vertex, measured along x.
    const double r3 = cs->pixelLengthToWorldX(point_label_distance_px);
    for (int i = 0; i < 3; ++i) {
        double x = 0, y = 0;
        // Placement sees the scratch sides and points too, so vertex labels avoid the triangle's
        // own edges.
        const int alignment = geom_place_label(p_[i], r3, scratch.get_objects(), x, y, point_labels[i]);
        geom_draw_label(gc, point_labels[i], cs->worldToPixelX(x), cs->worldToPixelY(y), style.labelfont, *wxBLACK,
                        alignment, wxNullColour);
    }
    // Only side labels get this background; vertex labels pass wxNullColour.
    const wxColour background = figure_ ? figure_->get_label_colour() : wxNullColour;
    for (int i = 0; i < 3; ++i) {
        // Per the header, the side label is a printf-style format applied to the side's length.
        const wxString text = geom_format(side_labels[i], {sides[i]->get_length()});
        double x = 0, y = 0;
        const int alignment = geom_place_line_label(sides[i], scratch.get_objects(), x, y, text);
        geom_draw_label(gc, text, cs->worldToPixelX(x), cs->worldToPixelY(y), style.labelfont,
                        geom_named_colour("STEEL BLUE"), alignment, background);
    }

    if (style.decoration == geom_deco_tick) {
        const double l1 = sides[0]->get_length(), l2 = sides[1]->get_length(), l3 = sides[2]->get_length();
        bool tick[3] = {false, false, false};
        // All three sides equal marks every side; otherwise only the first equal pair found is
        // marked. Lengths 3, 3, 5 mark sides 1 and 2.
        if (approx_equal(l1, l2) && approx_equal(l2, l3))
            tick[0] = tick[1] = tick[2] = true;
        else if (approx_equal(l1, l2))
            tick[0] = tick[1] = true;
        else if (approx_equal(l1, l3))
            tick[0] = tick[2] = true;
        else if (approx_equal(l2, l3))
            tick[1] = tick[2] = true;
        // Tick i runs from Pi to the next vertex, the same segment as sides[i].
        for (int i = 0; i < 3; ++i)
            if (tick[i])
                geom_draw_ticks(gc, cs->worldToPixel(p_[i].m_x, p_[i].m_y),
                                cs->worldToPixel(p_[(i + 1) % 3].m_x, p_[(i + 1) % 3].m_y), style.tickcount);
    }

    for (int i = 0; i < 3; ++i) {
        // Only angles with a label get a mark.
        if (angle_labels[i].empty())
            continue;
        // The angle at Pi between the neighbouring vertices, marked inside the triangle.
        geom_angle angle({points[(i + 2) % 3], points[i], points[(i + 1) % 3]}, geom_angle::three_points,
                         geom_angle::inside);
        angle.set_figure(&scratch);
        // The angle is computed from the scratch points before drawing.
        angle.update();
        angle.style.label = angle_labels[i];
        // A label containing "%" shows the measured angle; any other label is drawn as plain text.
        angle.style.labeldata = angle_labels[i].Contains("%") ? geom_angle::label_angle : geom_angle::label_simple;
        angle.style.labelfont = style.labelfont;
        angle.draw(gc, true);
    }
}
