/*
 * Holds a point's position and construction data, builds it in one of several ways, reads its
 * saved attributes, and draws it. Constructors with parents store the parents and a constraint
 * code, then call update() to solve the position. Setters and rotate store new coordinates first,
 * then call update_parents() so the parents follow the point. Attribute text is turned into
 * integer codes by looking it up in name tables whose order matches the header's enums. draw()
 * converts world coordinates to pixels through the coordSys and places the label automatically or
 * at a fixed offset.
 */
#include "geometry/geom_point.h"

#include "geometry/geom_figure.h"
#include "geometry/geom_format.h"
#include "geometry/geom_label.h"
#include "geometry/geom_label_placement.h"
#include "graph/coord_sys.h"

#include <cmath>
#include <wx/graphics.h>

namespace {

// Each index equals the matching constraint_kind value. The null at index 9 is the unnamed kind,
// which find_name skips, so no text maps to it.
const char* const constraint_names[] = {
    "free",      "midpoint",    "intersection", "rotation",     "reflection",    "translation",
    "scale",     "linedist",    "locus",        nullptr,        "linep1",        "linep2",
    "centre",    "arcstart",    "arcend",       "isectangents", "perpendicular", "tangent1",
    "tangent2",  "circleline1", "circleline2",  "circleline",   "magneticlocus", "stickymagneticlocus",
    "pt2ptdist",
};

// Index 0 shows the plain label; indexes 1 to 3 are the labeldata cases that label_text formats.
const char* const labeldata_names[] = {"simple", "x", "y", "xy"};

// Each index equals the matching locus_kind value; for example "circle" is index 3, which is
// locus_circle.
const char* const locus_names[] = {
    "line",          "lineseg",     "ray",      "circle",   "arc",     "distance", "distfromline", "insidecircle",
    "outsidecircle", "equidistant", "majorarc", "minorarc", "samearc", "point",    "ellipse",      "region",
};

// Runs a linear search and writes the index of the first match into field. On no match it returns
// false and leaves field unchanged, so unknown text keeps the previous setting.
template <std::size_t N>
bool find_name(const wxString& value, const char* const (&names)[N], int& field)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] && value == names[i]) {
            field = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Radius in pixels, so the drawn disc is 6 pixels across.
constexpr int marker_radius = 3;
constexpr int label_distance_px = 5;

} // namespace

// Points default to red; the constructor taking params does not delegate here, so it keeps the
// base object's colour.
geom_point::geom_point() : geom_obj(geom_type_point)
{
    style.colour = wxColour(255, 0, 0);
}

geom_point::geom_point(double x, double y) : geom_point()
{
    x_ = x;
    y_ = y;
    initialised_ = true;
}

// update()'s result is ignored, so the point counts as initialised even if the solve left it where
// it was.
geom_point::geom_point(const std::vector<geom_obj*>& parents, int constraint) : geom_point()
{
    parents_ = parents;
    constraint_ = constraint;
    initialised_ = true;
    update();
}

// The given x and y are only a starting guess; update() moves it onto the locus path chosen by the
// locus code.
geom_point::geom_point(const std::vector<geom_obj*>& parents, int locus, double x, double y) : geom_point()
{
    constraint_ = geom_point::locus;
    locus_ = locus;
    x_ = x;
    y_ = y;
    parents_ = parents;
    initialised_ = true;
    update();
}

geom_point::geom_point(const std::vector<geom_obj*>& parents, int constraint, const std::vector<double>& params)
    : geom_obj(geom_type_point)
{
    parents_ = parents;
    constraint_ = constraint;
    params_.insert(params_.end(), params.begin(), params.end());
    // The point starts at (0,0), so it is initialised only when the solve moves either coordinate
    // by at least 0.00001. A midpoint of two parents at the origin would stay uninitialised.
    initialised_ = update();
}

// Only the parents are moved to fit the new value; this point is not re-solved afterwards.
void geom_point::set_x(double x)
{
    x_ = x;
    update_parents();
}

void geom_point::set_y(double y)
{
    y_ = y;
    update_parents();
}

void geom_point::set_position(double x, double y)
{
    x_ = x;
    y_ = y;
    update_parents();
}

// The base class reads its attributes first. Unknown attribute names are ignored.
void geom_point::read_attributes(geom_attr_list& attrs)
{
    geom_obj::read_attributes(attrs);
    for (const geom_attr& a : attrs) {
        if (a.name == "x")
            x_ = a.value.to_number();
        else if (a.name == "y")
            y_ = a.value.to_number();
        else if (a.name == "pt2ptdist")
            pt2ptdist_ = a.value.to_number();
        else if (a.name == "labeldata")
            find_name(a.value, labeldata_names, style.labeldata);
        else if (a.name == "constraint")
            find_name(a.value, constraint_names, constraint_);
        else if (a.name == "locus")
            find_name(a.value, locus_names, locus_);
    }
    // The reference is set from the loaded position after every attribute has been read; the
    // samearc locus uses it to pick which arc to keep.
    ref_x_ = x_;
    ref_y_ = y_;
}

wxString geom_point::label_text() const
{
    // Values 1, 2 and 3 pass x, y or both to geom_format together with the label; any other value
    // returns the label as it is.
    switch (style.labeldata) {
    case 1: return geom_format(style.label, {x_});
    case 2: return geom_format(style.label, {y_});
    case 3: return geom_format(style.label, {x_, y_});
    default: return style.label;
    }
}

void geom_point::draw(wxGraphicsContext* gc, bool show)
{
    coordSys* cs = coord_sys();
    // Nothing is drawn without a graphics context or coordSys. Non-finite coordinates are also
    // skipped, so a point whose solve produced NaN stays invisible.
    if (!show || !style.visible || !cs || !gc)
        return;
    if (!std::isfinite(x_) || !std::isfinite(y_))
        return;
    const int px = cs->worldToPixelX(x_), py = cs->worldToPixelY(y_);
    // An invalid colour skips the marker and trace mark, but the label is still drawn.
    if (style.colour.IsOk()) {
        gc->SetPen(wxPen(style.colour, 1, wxPENSTYLE_SOLID));
        gc->SetBrush(wxBrush(style.colour, wxBRUSHSTYLE_SOLID));
        gc->DrawEllipse(px - marker_radius, py - marker_radius, 2 * marker_radius, 2 * marker_radius);
        if (style.trace) {
            labelledPoint mark;
            mark.x = x_;
            mark.y = y_;
            mark.markerSize = 2;
            // Moves each channel halfway toward 255. For example 100 becomes 100 + 77.5, which
            // truncates to 177.
            const auto lighter = [](unsigned char c) { return static_cast<unsigned char>(c + (255 - c) * 0.5); };
            mark.colour = wxColour(lighter(style.colour.Red()), lighter(style.colour.Green()),
                                   lighter(style.colour.Blue()), 255);
            cs->addLabelledPoint(mark);
        }
    }
    if (style.label.empty())
        return;
    int ax, ay, alignment;
    if (style.autoplace) {
        // This is static so the reference passed to geom_place_label stays valid when there is no
        // figure.
        static const std::vector<geom_obj*> no_objects;
        double lx = 0, ly = 0;
        // The 5-pixel gap is converted to world units. Without a figure, an empty object list and
        // a null budget are passed.
        alignment = geom_place_label(get_position(), cs->pixelLengthToWorldX(label_distance_px),
                                     figure_ ? figure_->get_objects() : no_objects, lx, ly, label_text(),
                                     figure_ ? figure_->label_budget() : nullptr);
        ax = cs->worldToPixelX(lx);
        ay = cs->worldToPixelY(ly);
    } else {
        ax = geom_offset_pixel(px, style.labeloffx);
        ay = geom_offset_pixel(py, style.labeloffy);
        alignment = style.alignment;
    }
    // Labels are always drawn in blue, whatever the point's colour.
    geom_draw_label(gc, label_text(), ax, ay, style.labelfont, wxColour(0, 0, 255), alignment, wxNullColour);
}

bool geom_point::hit_test(double x, double y, double tolerance)
{
    // The boundary counts as a hit, because the test is distance <= tolerance.
    return geom_distance(geom_pt(x, y), get_position()) <= tolerance;
}

void geom_point::get_extents(double& xmin, double& ymin, double& xmax, double& ymax)
{
    // A single point gives a zero-size box.
    xmin = xmax = x_;
    ymin = ymax = y_;
}

void geom_point::rotate(double angle, double cx, double cy)
{
    const geom_pt p = geom_rotate_point(get_position(), geom_pt(cx, cy), angle);
    x_ = p.m_x;
    y_ = p.m_y;
    // The parents are pushed to fit the rotated position, just as they are for the setters.
    update_parents();
}

double geom_point::property_value(int property) const
{
    if (property == geom_prop_position_x)
        return x_;
    if (property == geom_prop_position_y)
        return y_;
    // Only the two position properties are supported; any other property reads as 0.
    return 0;
}
