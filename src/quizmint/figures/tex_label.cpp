/*
 * Labels for geometry figures that take the place of the figure's text objects. make_tex_labels
 * swaps each text for a tex_label and reorders them. update then picks the text, either from a
 * computed source or from the parent's coordinates, lengths, slopes or angles, and moves the label
 * to its anchor. set_text decides how the text is set: by TeX for "$$", by plain typesetting
 * otherwise. get_extents and draw use the same box rule, and draw relies on get_extents to refresh
 * the measured ascent before a plain label is drawn.
 */
#include "quizmint/figures/tex_label.h"

#include "geometry/geom_angle.h"
#include "geometry/geom_decorations.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_format.h"
#include "geometry/geom_plane.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"
#include "platform/finite_numbers.h"
#include "quizmint/figures/figure_units.h"
#include "quizmint/figures/plain_label.h"
#include "svg/svg_context.h"
#include "tex/runner/tex_runner.h"

#include <cmath>
#include <exception>
#include <wx/graphics.h>

namespace qm {

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// Millimetres of a TeX size as world units through the figure's pixels.
bool isComputedText(const geom_obj* o)
{
    // Only text subtypes from anglesum to equation count as computed.
    if (o == nullptr || o->get_type() != geom_type_text)
        return false;
    const int kind = o->get_subtype();
    return kind >= geom_text::anglesum && kind <= geom_text::equation;
}

} // namespace

tex_label::tex_label() : geom_obj(geom_type_text) {}

tex_label::~tex_label() = default;

void tex_label::set_text(const wxString& t)
{
    // A "$$" text that is unchanged is not rerun, whether its earlier run succeeded or failed.
    if (t.StartsWith("$$")) {
        if (t == text_ && (tex_ || texFailed_))
            return;
        tex_.reset();
        text_ = t;
        texFailed_ = false;
        try {
            // TeX's \mag scales the output by 900/1000. The endlabel special marks the end of the
            // text, so its position gives the label's size.
            TexResult result = texwx::run_tex(wxString("\\mag=900\n") + t.Mid(2) + "\\special{endlabel}", 0);
            result.compute_labels(1.0);
            tex_ = std::make_unique<TexResult>(std::move(result));
        } catch (const std::exception&) {
            // A label TeX cannot set has no size and draws nothing; its "$$" source is
            // no plain text to print either.
            texFailed_ = true;
        }
        return;
    }
    // Plain text drops any earlier TeX result or failure, so get_size measures the plain box
    // again.
    tex_.reset();
    texFailed_ = false;
    if (t.StartsWith("@@")) {
        text_ = t.Mid(2);
        face_ = "Times New Roman";
    } else {
        // "##" is only stripped, so "##$$x" prints "$$x" in the TeX fonts.
        text_ = t.StartsWith("##") ? t.Mid(2) : t;
        face_ = "cmr9";
    }
}

bool tex_label::tex_size(double& w, double& h)
{
    // Zero is the size reported whenever TeX gave no result or no endlabel position.
    w = h = 0;
    if (!tex_)
        return false;
    const std::vector<TexResult::Position>& at = tex_->label_positions("endlabel");
    ::coordSys* cs = coord_sys();
    if (at.empty() || cs == nullptr)
        return false;
    // The first endlabel position gives the width and height, converted through figure pixels into
    // world units.
    w = cs->pixelLengthToWorldX(figurePixels(at.front().first));
    h = cs->pixelLengthToWorldY(figurePixels(at.front().second));
    return true;
}

void tex_label::get_size(double& w, double& h)
{
    // A failed TeX label reports (0, 0) instead of falling back to its plain box.
    if (tex_ || texFailed_) {
        tex_size(w, h);
        return;
    }
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    get_plain_box(xmin, ymin, xmax, ymax);
    w = xmax - xmin;
    h = ymax - ymin;
}

// The alignment moves the anchor point. For example, position (2, 3), w 4, h 1, centred both ways:
// x = 0 and y = 3.5, giving the box (0, 2.5)–(4, 3.5), whose top is ymax.
void tex_label::box_at(double w, double h, double& xmin, double& ymin, double& xmax, double& ymax) const
{
    double x = position_.m_x, y = position_.m_y;
    const int a = style.alignment;
    if (a & geom_align_vcentre)
        y += h / 2;
    else if (a & geom_align_bottom)
        y += h;
    if (a & geom_align_hcentre)
        x -= w / 2;
    else if (a & geom_align_right)
        x -= w;
    xmin = x;
    xmax = x + w;
    ymax = y;
    ymin = y - h;
}

void tex_label::get_plain_box(double& xmin, double& ymin, double& xmax, double& ymax)
{
    // The measure sentinel makes typeset_plain_label write the ascent back into ascent_, and draw
    // later uses it as the baseline.
    ascent_ = plainLabelMeasure;
    const PlainLabelSize size = typeset_plain_label(text_, ascent_, nullptr, face_, style.autoplace);
    double w = 0, h = 0;
    // With no coordinate system the box has zero size at the aligned position.
    if (::coordSys* cs = coord_sys()) {
        w = cs->pixelLengthToWorldX(figurePixels(size.width));
        h = cs->pixelLengthToWorldY(figurePixels(size.height));
    }
    box_at(w, h, xmin, ymin, xmax, ymax);
}

void tex_label::get_extents(double& xmin, double& ymin, double& xmax, double& ymax)
{
    if (!tex_ && !texFailed_) {
        get_plain_box(xmin, ymin, xmax, ymax);
        return;
    }
    // If TeX failed or gave no size, the box shrinks to the position point.
    xmin = xmax = position_.m_x;
    ymin = ymax = position_.m_y;
    double w = 0, h = 0;
    if (tex_size(w, h))
        box_at(w, h, xmin, ymin, xmax, ymax);
}

bool tex_label::update()
{
    if (isComputedText(source_.get())) {
        // Sums, ratios, slopes and formulas keep the value their text object computes.
        source_->update();
        set_text(static_cast<const geom_text*>(source_.get())->get_text());
        style.wraplabels = true;
        return true;
    }
    // Once set, wraplabels sends later calls here, so parent values are read and the label is
    // moved to its anchor only on the first call.
    if (parents_.empty() || style.wraplabels) {
        set_text(style.label);
        style.wraplabels = true;
        return true;
    }
    const geom_obj* parent = parents_.front();
    const int data = parent->style.labeldata;
    wxString text = style.label;
    switch (parent->get_type()) {
    case geom_type_point: {
        const double x = parent->property_value(geom_prop_position_x);
        const double y = parent->property_value(geom_prop_position_y);
        anchor_ = geom_pt(x, y);
        // labeldata selects the values filled into the label: 1 gives x, 2 gives y, 3 gives both;
        // any other value keeps the label unformatted.
        if (data == 1)
            text = geom_format(style.label, {x});
        else if (data == 2)
            text = geom_format(style.label, {y});
        else if (data == 3)
            text = geom_format(style.label, {x, y});
        break;
    }
    case geom_type_line: {
        geom_pt a, b;
        // If the line has no endpoints, the anchor keeps its previous value.
        if (parent->line_points(a, b))
            anchor_ = geom_pt((a.m_x + b.m_x) / 2, (a.m_y + b.m_y) / 2);
        const double length = parent->measured_length(), slope = parent->measured_slope();
        // For lines: 1 gives length and slope, 2 gives length, 3 gives slope.
        if (data == 1)
            text = geom_format(style.label, {length, slope});
        else if (data == 2)
            text = geom_format(style.label, {length});
        else if (data == 3)
            text = geom_format(style.label, {slope});
        break;
    }
    case geom_type_angle: {
        // The vertex: the angle's own, else the middle point of its three points.
        if (const auto* angle = dynamic_cast<const geom_angle*>(parent)) {
            anchor_ = angle->get_vertex();
        } else {
            const std::vector<geom_obj*>& points = parent->get_parents();
            const geom_obj* vertex = points.size() >= 3 ? points[1] : parent;
            anchor_ = geom_pt(vertex->property_value(geom_prop_position_x),
                              vertex->property_value(geom_prop_position_y));
        }
        // Only labeldata 0 prints the angle, converted from radians to degrees.
        if (data == 0)
            text = geom_format(style.label, {parent->measured_angle() * kRadiansToDegrees});
        break;
    }
    default:
        // Other kinds lay out no label text: it keeps its text and place.
        set_text(style.label);
        style.wraplabels = true;
        return true;
    }
    set_text(text);
    // The label takes the parent's visibility, loses its offsets and automatic placement, and sits
    // on the anchor.
    style.visible = parent->style.visible;
    style.wraplabels = true;
    style.labeloffx = style.labeloffy = 0;
    style.autoplace = false;
    position_ = anchor_;
    return true;
}

void tex_label::draw(wxGraphicsContext* gc, bool show)
{
    if (gc == nullptr)
        return;
    // While measuring, the label is drawn even if it is hidden or not shown.
    if (!measuring_ && (!style.visible || (!show && !style.autoplace)))
        return;
    ::coordSys* cs = coord_sys();
    if (cs == nullptr)
        return;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    get_extents(xmin, ymin, xmax, ymax);
    // Only the top-left corner is used for drawing, so only that corner needs to be finite.
    if (!platform::all_finite({xmin, ymax}))
        return;

    if (style.alignment & geom_align_leader) {
        const wxPoint a = cs->worldToPixel(anchor_.m_x, anchor_.m_y);
        const wxPoint p = cs->worldToPixel(position_.m_x, position_.m_y);
        gc->SetPen(wxPen(style.colour, 1, wxPENSTYLE_SOLID));
        gc->SetBrush(wxBrush(style.colour, wxBRUSHSTYLE_SOLID));
        gc->StrokeLine(a.x, a.y, p.x, p.y);
        // Angle labels get a dot at the vertex; any other parent gets an arrow head pointing from
        // the anchor towards the label.
        if (!parents_.empty() && parents_.front()->get_type() == geom_type_angle)
            gc->DrawEllipse(a.x - 2, a.y - 2, 5, 5);
        else
            geom_draw_arrow_head(gc, a, wxPoint(p.x - a.x, p.y - a.y));
    }

    auto* svg = dynamic_cast<SVG::SVGContext*>(gc);
    // xmin and ymax form the box's top-left corner, which becomes the drawing origin.
    const double tx = cs->worldToPixelXD(xmin), ty = cs->worldToPixelYD(ymax);
    gc->PushState();
    // While measuring, no translation is applied, so the text is drawn at the context's origin.
    if (!measuring_)
        gc->Translate(tx, ty);
    // On non-SVG contexts, units are scaled so one figure pixel covers the matching device pixels.
    if (!svg && !measuring_) {
        wxDouble dpiX = 96, dpiY = 96;
        gc->GetDPI(&dpiX, &dpiY);
        gc->Scale(kFigurePixelsPerInch / dpiX, kFigurePixelsPerInch / dpiY);
    }
    if (texFailed_) {
        // Nothing of the text to draw.
    } else if (!tex_) {
        typeset_plain_label(text_, ascent_, gc, face_, style.autoplace);
    } else if (svg) {
        svg->PushState();
        // Pixels per inch divided by 25.4 gives pixels per millimetre, so the DVI image is drawn
        // in millimetres.
        svg->Scale(kFigurePixelsPerInch / 25.4, kFigurePixelsPerInch / 25.4);
        svg->DrawDviImage(tex_->dvi(), 0, 0, 0, 0);
        svg->PopState();
    } else {
        try {
            // A TeX result that fails to draw leaves the label blank rather than stopping the
            // figure.
            tex_->draw(gc, 1.0, false);
        } catch (const std::exception&) {
        }
    }
    gc->PopState();
}

void tex_label::rotate(double angle, double cx, double cy)
{
    // Only the position turns; the anchor, and so a leader's start, stays where it was.
    position_ = geom_rotate_point(position_, geom_pt(cx, cy), angle);
}

void make_tex_labels(geom_figure& figure)
{
    struct Ordered {
        double key;
        tex_label* label;
    };
    std::vector<std::size_t> places;
    std::vector<Ordered> order;
    const std::vector<geom_obj*>& objects = figure.get_objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        geom_obj* text = objects[i];
        // Existing labels are skipped, so a second call converts only texts that are new.
        if (text->get_type() != geom_type_text || dynamic_cast<tex_label*>(text) != nullptr)
            continue;
        auto label = std::make_unique<tex_label>();
        label->set_parents(text->get_parents());
        label->style.label = text->style.label;
        label->style.alignment = text->style.alignment;
        label->style.autoplace = text->style.autoplace;
        label->style.visible = text->style.visible;
        label->style.colour = text->style.colour;
        label->set_id(text->get_id());
        label->set_figure(&figure);
        if (const auto* t = dynamic_cast<const geom_text*>(text))
            label->set_position(t->get_position());
        tex_label* raw = label.get();
        // The replaced text becomes the label's source, so computed texts can still update.
        label->set_source(figure.replace_object(i, std::move(label)));

        // Angle labels are keyed by their size in radians; every other label gets 4.0. For
        // example, an angle label of 0.5 goes before an earlier label keyed 4.0.
        double key = 4.0;
        const std::vector<geom_obj*>& parents = raw->get_parents();
        if (!parents.empty() && parents.front()->get_type() == geom_type_angle)
            key = parents.front()->measured_angle();
        std::size_t at = order.size();
        // A label with no parents is always appended after those placed so far.
        if (!parents.empty()) {
            for (std::size_t k = 0; k < order.size(); ++k)
                if (order[k].key > key) {
                    at = k;
                    break;
                }
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), Ordered{key, raw});
        places.push_back(i);
    }
    // The places that held texts take the labels in that order.
    figure.reorder_objects(places, [&order] {
        std::vector<geom_obj*> labels;
        for (const Ordered& o : order)
            labels.push_back(o.label);
        return labels;
    }());
}

wxString tex_color_special(const wxColour& colour)
{
    return wxString::Format("\\special{!rgb %i %i %i}", colour.Red(), colour.Green(), colour.Blue());
}

} // namespace qm
