/*
 * Turns a text object's label into the string it shows, then draws it, hit-tests it and measures
 * it in pixels. update works by subtype: a plain label stays as it is, a measured or formula value
 * is passed through geom_format, and attached texts go to update_attached. anchor_pixel gives
 * draw, pixel_box, hit_test and get_extents one shared pixel anchor and alignment. pixel_box keeps
 * the last measured box until one of its inputs changes.
 */
#include "geometry/geom_text.h"

#include "geometry/geom_decorations.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_format.h"
#include "geometry/geom_label.h"
#include "geometry/geom_parents.h"
#include "geometry/geom_point.h"
#include "graph/coord_sys.h"

#include <cmath>
#include <wx/graphics.h>

namespace {

// Pixels a text with a leader line is pushed off the line's end, on each side its alignment names:
// top or left adds it, and bottom or right takes it away.
constexpr int leader_gap_px = 5;

} // namespace

geom_text::geom_text() : geom_obj(geom_type_text)
{
    subtype_ = plain;
}

geom_text::geom_text(const std::vector<geom_obj*>& parents, const geom_pt& position, int kind) : geom_text()
{
    parents_ = parents;
    x_ = position.m_x;
    y_ = position.m_y;
    subtype_ = kind;
    initialised_ = true;
}

void geom_text::read_attributes(geom_attr_list& attrs)
{
    geom_obj::read_attributes(attrs);
    // The formula is given the figure before the loop, so a labeldata attribute met below is
    // compiled with it.
    formula_.set_figure(figure_);
    for (const geom_attr& a : attrs) {
        if (a.name == "x") {
            x_ = a.value.to_number();
        } else if (a.name == "y") {
            y_ = a.value.to_number();
        } else if (a.name == "labeldata") {
            formula_.compile(a.value);
        } else if (a.name == "type") {
            // Each name's index is its kind value; a name not in the list leaves the subtype as it
            // was.
            static const char* const kinds[] = {"plain",         "anglesum", "lengthsum", "lengthratio", "angleratio",
                                                "lengthproduct", "slope",    "equation",  "attached"};
            for (int i = 0; i < 9; ++i)
                if (a.value == kinds[i])
                    subtype_ = i;
        }
    }
}

void geom_text::drag(const geom_pt& from, const geom_pt& to)
{
    // Moves by the drag's world delta: a drag from (1, 1) to (3, 0) shifts the text by (2, -1).
    x_ += to.m_x - from.m_x;
    y_ += to.m_y - from.m_y;
}

bool geom_text::update()
{
    // Reset first, so a measuring kind whose parents do not match formats 0.
    value_ = 0;
    const auto& p = parents_;
    switch (subtype_) {
    // Plain and attached texts return before the format step; attached texts set their own text in
    // update_attached.
    case plain: text_ = style.label; return true;
    case anglesum:
        if (parents_all_of_type(p, geom_type_angle, p.size())) {
            for (const geom_obj* o : p)
                value_ += o->measured_angle();
            // Angles are summed in radians and converted once, so π/2 and π/4 give 135.
            value_ *= geom_radians_to_degrees;
        }
        break;
    case lengthsum:
        if (parents_all_of_type(p, geom_type_line, p.size()))
            for (const geom_obj* o : p)
                value_ += o->measured_length();
        break;
    // Second over first, so lines of length 2 and 6 give 3; with four points it is the distance
    // p2–p3 over p0–p1.
    case lengthratio:
        if (parents_all_of_type(p, geom_type_line, 2))
            value_ = p[1]->measured_length() / p[0]->measured_length();
        else if (parents_all_of_type(p, geom_type_point, 4))
            value_ = geom_distance(geom_position_of(p[2]), geom_position_of(p[3])) /
                     geom_distance(geom_position_of(p[0]), geom_position_of(p[1]));
        break;
    case angleratio:
        if (parents_all_of_type(p, geom_type_angle, 2))
            value_ = p[1]->measured_angle() / p[0]->measured_angle();
        break;
    case lengthproduct:
        if (parents_all_of_type(p, geom_type_line, 2))
            value_ = p[0]->measured_length() * p[1]->measured_length();
        break;
    case slope:
        if (parents_all_of_type(p, geom_type_line, 1))
            value_ = p[0]->measured_slope();
        else if (parents_all_of_type(p, geom_type_point, 2))
            value_ = geom_slope(geom_position_of(p[0]), geom_position_of(p[1]));
        break;
    case equation:
        if (formula_.is_compiled())
            value_ = formula_.evaluate();
        break;
    case attached: update_attached(); return true;
    default: return true;
    }
    // The label is the format, and the value is its one argument.
    text_ = geom_format(style.label, {value_});
    return true;
}

void geom_text::anchor_pixel(int& x, int& y, int& alignment) const
{
    coordSys* cs = coord_sys();
    x = cs->worldToPixelX(x_);
    y = cs->worldToPixelY(y_);
    alignment = geom_align_top | geom_align_left;
    // Autoplaced texts anchor top-left at their own position; otherwise the stored pixel offsets
    // and alignment apply.
    if (!style.autoplace) {
        x = geom_offset_pixel(x, style.labeloffx);
        y = geom_offset_pixel(y, style.labeloffy);
        alignment = style.alignment;
    }
}

void geom_text::draw(wxGraphicsContext* gc, bool show)
{
    coordSys* cs = coord_sys();
    if (!show || !style.visible || style.label.empty() || !style.colour.IsOk() || !cs || !gc)
        return;
    if (!std::isfinite(x_) || !std::isfinite(y_))
        return;
    int x, y, alignment;
    anchor_pixel(x, y, alignment);
    // A leader runs from the anchor to the text. An angle parent gets a 5-pixel dot at the anchor;
    // other parents get an arrow head there, given the anchor-to-text vector.
    if (alignment & geom_align_leader) {
        const wxPoint a = cs->worldToPixel(anchor_.m_x, anchor_.m_y);
        gc->SetPen(wxPen(style.colour, 1, wxPENSTYLE_SOLID));
        gc->SetBrush(wxBrush(style.colour, wxBRUSHSTYLE_SOLID));
        gc->StrokeLine(a.x, a.y, x, y);
        if (!parents_.empty() && parents_[0]->get_type() == geom_type_angle)
            gc->DrawEllipse(a.x - 2, a.y - 2, 5, 5);
        else
            geom_draw_arrow_head(gc, a, wxPoint(x - a.x, y - a.y));
        // Centred axes are not shifted; alignment 48 (right and bottom) moves the text 5 pixels
        // left and 5 up.
        if (!(alignment & geom_align_vcentre)) {
            if (alignment & geom_align_bottom)
                y -= leader_gap_px;
            else if (alignment & geom_align_top)
                y += leader_gap_px;
        }
        if (!(alignment & geom_align_hcentre)) {
            if (alignment & geom_align_right)
                x -= leader_gap_px;
            else if (alignment & geom_align_left)
                x += leader_gap_px;
        }
    }
    geom_draw_label(gc, text_, x, y, style.labelfont, style.colour, alignment, style.fill);
}

wxRect geom_text::pixel_box()
{
    int ax, ay, alignment;
    anchor_pixel(ax, ay, alignment);
    measured_box& m = measured_;
    // The box is remeasured only when the text, font, anchor pixel or alignment differs from the
    // cached one.
    if (!m.valid || m.x != ax || m.y != ay || m.alignment != alignment || m.text != text_ ||
        !(m.font == style.labelfont)) {
        m.text = text_;
        m.font = style.labelfont;
        m.x = ax;
        m.y = ay;
        m.alignment = alignment;
        m.box = geom_label_box(text_, ax, ay, style.labelfont, alignment);
        m.valid = true;
    }
    return m.box;
}

bool geom_text::hit_test(double x, double y, double)
{
    coordSys* cs = coord_sys();
    if (!cs)
        return false;
    // Tolerance is not used: a hit is a world point whose pixel falls inside the text's box.
    return pixel_box().Contains(cs->worldToPixel(x, y));
}

void geom_text::get_extents(double& xmin, double& ymin, double& xmax, double& ymax)
{
    coordSys* cs = coord_sys();
    if (text_.empty() || !cs) {
        xmin = ymin = xmax = ymax = 0;
        return;
    }
    const wxRect box = pixel_box();
    xmin = cs->pixelToWorldX(box.GetLeft());
    xmax = cs->pixelToWorldX(box.GetRight());
    // The box's bottom pixel row is taken as ymin and its top row as ymax.
    ymin = cs->pixelToWorldY(box.GetBottom());
    ymax = cs->pixelToWorldY(box.GetTop());
}

void geom_text::rotate(double angle, double cx, double cy)
{
    const geom_pt p = geom_rotate_point(get_position(), geom_pt(cx, cy), angle);
    x_ = p.m_x;
    y_ = p.m_y;
    update_parents();
}

// Splits the circle into eight sectors of π/8. Each result is a sum of geom_align flags: 10
// (left|vcentre) within π/8 of 0, and 36 (hcentre|bottom) between 3π/8 and 5π/8.
int label_alignment_for_direction(double a)
{
    a = geom_normalise_angle(a);
    const double e = geom_pi / 8;
    if (a > 15 * e)
        return 10;
    if (a > 13 * e)
        return 3;
    if (a > 11 * e)
        return 5;
    if (a > 9 * e)
        return 17;
    if (a > 7 * e)
        return 24;
    if (a > 5 * e)
        return 48;
    if (a > 3 * e)
        return 36;
    if (a > e)
        return 34;
    return 10;
}

int angle_quadrant(double a)
{
    a = geom_normalise_angle(a);
    if (a < geom_pi / 2)
        return 1;
    if (a < geom_pi)
        return 2;
    if (a < 3 * geom_pi / 2)
        return 3;
    return 4;
}

// Results as geom_align sums: 3 is top|left, 34 is left|bottom, 48 is right|bottom and 17 is
// top|right. The comparisons are strict, so exactly π gives 34.
int label_alignment_for_quadrant(double a)
{
    a = geom_normalise_angle(a);
    if (a > 3 * geom_pi / 2)
        return 17;
    if (a > geom_pi)
        return 48;
    if (a > geom_pi / 2)
        return 34;
    return 3;
}
