/*
 * Turns the renderer's drawing commands into drawing-layer objects. GdiplusPathData adds moves,
 * lines, Bezier curves and SVG arcs to a GraphicsPath, keeping its bounds and a float current
 * point. Any coordinate that is not finite drops its command and marks the whole path unusable.
 * GdiplusStyleData rebuilds its pen, brush and font from a PaintStyle on each Set.
 * GdiplusImageData decodes a base64 data reference into either a typeset DVI result or a PNG
 * bitmap.
 */
#include "svg/gdiplus_data.h"

#include "platform/finite_numbers.h"
#include "platform/graphics/picture_header.h"
#include "svg/gdiplus_renderer.h"
#include "svg/paint_style.h"
#include "svg/svg_base64.h"

#include "tex/dvi/tex_result.h"

#include <cmath>
#include <numbers>

namespace SVG {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The angle helper's wrap-around uses this shorter constant; the sweep correction uses
// the full double of two pi.
constexpr double kArcWrap = 6.28318530718;
// The arc walk stops when the angle is this close to the end.
constexpr double kArcEndTolerance = 0.00001;
// Four curves make a full sweep; a few more are allowed for rounding, never an endless walk.
constexpr int kMaxArcCurves = 8;

// The angle from u to v in [0, two pi).
double arc_vector_angle(double ux, double uy, double vx, double vy)
{
    const double t1 = std::atan2(uy, ux);
    const double t2 = std::atan2(vy, vx);
    if (t1 <= t2)
        return t2 - t1;
    return kArcWrap - (t1 - t2);
}

float single(double v)
{
    return static_cast<float>(v);
}

} // namespace

bool GdiplusPathData::Finite(std::initializer_list<double> values)
{
    for (const double v : values) {
        // Values past 3.0e38 do not fit a single float, whose largest value is about 3.4e38. Once
        // usable_ is false it stays false.
        if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
            usable_ = false;
            return false;
        }
    }
    return true;
}

void GdiplusPathData::MoveTo(double x, double y)
{
    if (!Finite({x, y}))
        return;
    // Each move starts a new figure, so no line joins it to the previous one.
    path_.StartFigure();
    current_x_ = single(x);
    current_y_ = single(y);
    bounds_.MoveTo(current_x_, current_y_);
}

void GdiplusPathData::Close()
{
    path_.CloseFigure();
}

void GdiplusPathData::LineTo(double x, double y)
{
    if (!Finite({x, y}))
        return;
    // The segment starts at the stored float point, so consecutive segments meet exactly where the
    // last one ended.
    path_.AddLine(current_x_, current_y_, single(x), single(y));
    current_x_ = single(x);
    current_y_ = single(y);
    bounds_.LineTo(current_x_, current_y_);
}

void GdiplusPathData::CurveTo(double x1, double y1, double x2, double y2, double x, double y)
{
    if (!Finite({x1, y1, x2, y2, x, y}))
        return;
    path_.AddBezier(current_x_, current_y_, single(x1), single(y1), single(x2), single(y2), single(x), single(y));
    bounds_.CurveTo(single(x1), single(y1), single(x2), single(y2), single(x), single(y));
    current_x_ = single(x);
    current_y_ = single(y);
}

void GdiplusPathData::ArcTo(double rx, double ry, double rotation, double x2, double y2, bool large_arc, bool sweep)
{
    if (!Finite({rx, ry, rotation, x2, y2}))
        return;
    // Endpoint to centre parameterisation, then quarter-sweep Bezier segments.
    const double phi = rotation * std::numbers::pi / 180.0;
    const double cos_phi = std::cos(phi);
    const double sin_phi = std::sin(phi);
    const double x1 = current_x_;
    const double y1 = current_y_;
    // The half-difference of the end points, rotated into the ellipse's own axes.
    const double x1p = cos_phi * (x1 - x2) / 2.0 + sin_phi * (y1 - y2) / 2.0;
    const double y1p = -sin_phi * (x1 - x2) / 2.0 + cos_phi * (y1 - y2) / 2.0;

    // A negative g means the radii cannot span the two end points.
    double g = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    double k0 = 0.0;
    if (g < 0.0) {
        // Radii too small to reach the end point grow until they just do.
        const double grow = std::sqrt(1.0 - g / (rx * rx * ry * ry));
        rx *= grow;
        ry *= grow;
    } else {
        k0 = std::sqrt(g / (rx * rx * y1p * y1p + ry * ry * x1p * x1p));
    }
    double cxp = k0 * rx * y1p / ry;
    double cyp = -k0 * ry * x1p / rx;
    // Of the two possible centres, this picks the one that gives the requested arc size and
    // direction.
    if (large_arc == sweep) {
        cxp = -cxp;
        cyp = -cyp;
    }
    const double cx = cos_phi * cxp - sin_phi * cyp + (x1 + x2) / 2.0;
    const double cy = sin_phi * cxp + cos_phi * cyp + (y1 + y2) / 2.0;

    const double theta1 = arc_vector_angle(1.0, 0.0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    // dtheta is the sweep from the start vector to the end vector on the unit circle.
    double dtheta = arc_vector_angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    if (sweep && dtheta < 0.0)
        dtheta += kTwoPi;
    else if (!sweep && dtheta > 0.0)
        dtheta -= kTwoPi;

    const double s = dtheta / 4.0;
    // 8/3 sin²(s/4) / sin(s/2) equals 4/3 tan(s/4), the tangent-length factor for one curve
    // spanning s. A full sweep gives s = pi/2 and k ≈ 0.5523.
    const double k = 2.6666666666666665 * std::sin(s / 4.0) * std::sin(s / 4.0) / std::sin(s / 2.0);
    auto point = [&](double t, double& px, double& py) {
        px = cx + rx * cos_phi * std::cos(t) - ry * sin_phi * std::sin(t);
        py = cy + rx * sin_phi * std::cos(t) + ry * cos_phi * std::sin(t);
    };
    auto derivative = [&](double t, double& dx, double& dy) {
        dx = -rx * cos_phi * std::sin(t) - ry * sin_phi * std::cos(t);
        dy = -rx * sin_phi * std::sin(t) + ry * cos_phi * std::cos(t);
    };

    // With a radius of 0 nothing here is finite and only the closing line remains.
    const bool walkable = platform::all_finite({theta1, dtheta, k, cx, cy, rx, ry});
    double t = theta1;
    int curves = 0;
    // Each pass advances a quarter of the sweep, so the walk ends after about four curves unless
    // rounding keeps it just short.
    while (walkable && std::fabs(t - (theta1 + dtheta)) > kArcEndTolerance && curves < kMaxArcCurves) {
        const double next = t + dtheta / 4.0;
        double dx0 = 0.0, dy0 = 0.0, dx1 = 0.0, dy1 = 0.0, ex = 0.0, ey = 0.0;
        derivative(t, dx0, dy0);
        derivative(next, dx1, dy1);
        point(next, ex, ey);
        // Control points lie along the tangents at both ends of the curve, scaled by k.
        CurveTo(current_x_ + k * dx0, current_y_ + k * dy0, ex - k * dx1, ey - k * dy1, ex, ey);
        t = next;
        ++curves;
    }
    // Ends exactly on the requested point, whatever rounding the curves left, and draws a straight
    // line when the arc could not be walked.
    LineTo(x2, y2);
}

void GdiplusPathData::GetBounds(double& x, double& y, double& width, double& height) const
{
    bounds_.Get(x, y, width, height);
}

// ---- style ------------------------------------------------------------------------------

GdiplusStyleData::GdiplusStyleData() = default;
GdiplusStyleData::~GdiplusStyleData() = default;

void GdiplusStyleData::Set(const PaintStyle& style, bool text)
{
    // Reused objects start empty, so nothing from an earlier style carries over.
    pen_.reset();
    brush_.reset();
    font_.reset();
    family_.reset();

    const StyleColour stroke = style.GetStroke();
    // No pen without a set colour and a positive width, so StrokePath draws nothing then.
    if (stroke.IsSet() && style.GetStrokeWidth() > 0.0) {
        pen_.emplace(gfx::Color(stroke.red, stroke.green, stroke.blue), single(style.GetStrokeWidth()));
        // Line cap 1 is round, 2 is square, and anything else is flat.
        switch (style.GetLineCap()) {
        case 1: pen_->SetLineCap(gfx::LineCap::Round, gfx::LineCap::Round, gfx::DashCap::Round); break;
        case 2: pen_->SetLineCap(gfx::LineCap::Square, gfx::LineCap::Square, gfx::DashCap::Flat); break;
        default: pen_->SetLineCap(gfx::LineCap::Flat, gfx::LineCap::Flat, gfx::DashCap::Flat); break;
        }
        // Line join 1 is round, 2 is bevel, and anything else is miter.
        switch (style.GetLineJoin()) {
        case 1: pen_->SetLineJoin(gfx::LineJoin::Round); break;
        case 2: pen_->SetLineJoin(gfx::LineJoin::Bevel); break;
        default: pen_->SetLineJoin(gfx::LineJoin::Miter); break;
        }
        const std::vector<double>& dashes = style.GetDashArray();
        if (!dashes.empty()) {
            // Dash lengths count in pen widths. Lists the drawing layer cannot draw
            // (all zero, negative, not finite) draw solid there.
            std::vector<float> pattern;
            pattern.reserve(dashes.size());
            for (const double d : dashes)
                pattern.push_back(single(d));
            pen_->SetDashStyle(gfx::DashStyle::Custom);
            pen_->SetDashPattern(pattern.data(), static_cast<int>(pattern.size()));
            pen_->SetDashOffset(single(style.GetDashOffset()));
        } else {
            pen_->SetDashStyle(gfx::DashStyle::Solid);
        }
    }

    const StyleColour fill = style.GetFill();
    if (fill.IsSet())
        brush_.emplace(gfx::Color(fill.red, fill.green, fill.blue));
    // A font is built only for text with a fill, because text is drawn with the brush.
    if (fill.IsSet() && text) {
        int flags = gfx::FontStyleRegular;
        if (style.GetFont().GetStyle() == 1)
            flags |= gfx::FontStyleItalic;
        // Weights of 700 and above are bold; 600 stays regular.
        if (style.GetFont().GetWeight() > 699)
            flags |= gfx::FontStyleBold;
        const std::string& name = style.GetFont().GetFamily();
        // These two families come from the system; any other name is looked up in the program's
        // font collection.
        const bool system = name == "Times New Roman" || name == "Arial";
        // The font refers to this family, which is why font_ is reset before family_ at the top.
        family_ = std::make_unique<gfx::FontFamily>(name, system ? nullptr : svg_font_collection());
        font_ = std::make_unique<gfx::Font>(*family_, single(style.GetFont().GetSize()), flags, gfx::Unit::Point);
    }

    // Fill rule 1 fills even-odd; anything else fills by winding.
    fill_mode_ = style.GetFillRule() == 1 ? gfx::FillMode::Alternate : gfx::FillMode::Winding;
}

// ---- images -----------------------------------------------------------------------------

GdiplusImageData::GdiplusImageData() = default;
GdiplusImageData::~GdiplusImageData() = default;

void GdiplusImageData::Set(const std::string& reference)
{
    // At most one of image_ and typeset_ is set afterwards. A reference with neither prefix leaves
    // both empty.
    image_.reset();
    typeset_.reset();
    static constexpr std::string_view kDvi = "data:application/x-dvi;base64,";
    static constexpr std::string_view kPng = "data:image/png;base64,";
    const std::string_view text(reference);
    if (text.substr(0, kDvi.size()) == kDvi) {
        const std::vector<unsigned char> bytes = base64_decode_buffer(text.substr(kDvi.size()));
        // Empty decoded bytes leave no typeset result.
        if (!bytes.empty())
            typeset_ = std::make_unique<TexResult>(std::string(bytes.begin(), bytes.end()));
    } else if (text.substr(0, kPng.size()) == kPng) {
        const std::vector<unsigned char> bytes = base64_decode_buffer(text.substr(kPng.size()));
        // The picture comes from outside: its size is checked before anything is decoded.
        const gfx::PictureHeader header = gfx::read_picture_header(bytes.data(), bytes.size());
        // A header that is not PNG, cannot be decoded or exceeds kMaxImageSide on either side
        // leaves image_ empty.
        if (header.format != gfx::PictureFormat::Png || !header.decodable() || header.width > kMaxImageSide ||
            header.height > kMaxImageSide)
            return;
        image_ = gfx::Bitmap::FromPng(bytes.data(), bytes.size());
    }
}

} // namespace SVG
