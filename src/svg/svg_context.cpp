/*
 * Records wxGraphicsContext calls as an SVG document instead of drawing them. Each shape, text or
 * image becomes a new element under current_, the innermost open group. Each transformation or
 * clip opens a new group beneath current_ and makes it current, so later drawing nests inside it.
 * PushState saves current_ and PopState restores it, which is how a caller leaves the groups it
 * opened. kept_ and clip_ shadow the groups so that GetTransform and GetClipBox can answer; text
 * is measured off-screen at 96 dpi and bitmaps are embedded as PNG data URIs.
 */
#include "svg/svg_context.h"

#include "platform/finite_numbers.h"
#include "svg/figure_resolution.h"
#include "svg/recording_text_measure.h"
#include "svg/svg_elements.h"
#include "svg/svg_path.h"
#include "svg/svg_recording_data.h"
#include "svg/svg_recording_path.h"

#include "util/plain_text.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace SVG {

namespace {

// Joins the formatted values with single spaces and no trailing space.
std::string numbers(std::initializer_list<double> values)
{
    std::string text;
    for (const double v : values) {
        if (!text.empty())
            text += " ";
        text += format_number(v);
    }
    return text;
}

// Each pair is followed by a space, so non-empty text ends in one; n of zero gives empty text.
std::string points_text(size_t n, const wxPoint2DDouble* points)
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += format_number(points[i].m_x) + " " + format_number(points[i].m_y) + " ";
    return text;
}

bool finite_points(size_t n, const wxPoint2DDouble* points)
{
    for (size_t i = 0; i < n; ++i)
        if (!platform::finite_point(points[i]))
            return false;
    // With n of zero the answer is true whatever points is.
    return points != nullptr || n == 0;
}

std::string utf8(const wxString& text)
{
    // Copies by the buffer's length rather than by a terminator.
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

// Gives empty text on any failure (bad image, failed encoding, no bytes), and AddImage then
// records nothing.
std::string png_data_uri(const wxImage& image)
{
    if (!image.IsOk())
        return {};
    // wxImage can only save through a registered handler, so the PNG handler is added on first
    // need.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_PNG))
        return {};
    std::vector<unsigned char> bytes(out.GetLength());
    if (bytes.empty())
        return {};
    out.CopyTo(bytes.data(), bytes.size());
    return "data:image/png;base64," + to_ascii(base64_encode_bytes(bytes));
}

} // namespace

SVGContext::SVGContext(wxGraphicsRenderer* renderer, double width, double height)
    : wxGraphicsContext(renderer), current_(&document_)
{
    m_width = width;
    m_height = height;
    // Starts as the renderer's default (identity) matrix, matching the document's untransformed
    // root.
    kept_ = renderer->CreateMatrix();
    // For a 210 by 297 page the root gets width and height in "mm" and the view box "0 0 210 297",
    // so millimetre coordinates map one to one. A zero or non-finite size leaves the root without
    // them.
    if (width != 0.0 && height != 0.0 && platform::all_finite({width, height})) {
        document_.SetAttribute("width", format_number(width) + "mm");
        document_.SetAttribute("height", format_number(height) + "mm");
        document_.SetAttribute("viewBox", "0 0 " + numbers({width, height}));
    }
}

SVGContext::~SVGContext() = default;

void SVGContext::OpenGroup(const char* attribute, const std::string& value)
{
    auto* group = new Group(&document_, current_); // appended to, and owned by, the current group
    group->SetAttribute(attribute, value);
    current_ = group;
}

void SVGContext::PushState()
{
    // Only the group pointer is saved; pen, brush, font, kept_ and clip_ are not.
    groups_.push_back(current_);
}

void SVGContext::PopState()
{
    if (groups_.empty())
        return;
    current_ = groups_.back();
    groups_.pop_back();
}

// Region clips are not recorded at all.
void SVGContext::Clip(const wxRegion&) {}

void SVGContext::Clip(wxDouble x, wxDouble y, wxDouble w, wxDouble h)
{
    if (!platform::all_finite({x, y, w, h}))
        return;
    // The clip becomes a group style; clip_ keeps the box for GetClipBox. A second clip overwrites
    // clip_ instead of intersecting, while its group nests inside the first.
    OpenGroup("style", "clip: box(" + numbers({x, y, w, h}) + ");");
    clip_[0] = x;
    clip_[1] = y;
    clip_[2] = w;
    clip_[3] = h;
}

// Records nothing; an open clip group stays current until PopState leaves it.
void SVGContext::ResetClip() {}

// Null pointers are skipped. Before any clip, every output is 0.
void SVGContext::GetClipBox(wxDouble* x, wxDouble* y, wxDouble* w, wxDouble* h)
{
    if (x)
        *x = clip_[0];
    if (y)
        *y = clip_[1];
    if (w)
        *w = clip_[2];
    if (h)
        *h = clip_[3];
}

void SVGContext::Translate(wxDouble dx, wxDouble dy)
{
    // Non-finite input is dropped silently: no group, and kept_ unchanged.
    if (!platform::all_finite({dx, dy}))
        return;
    OpenGroup("transform", "translate(" + numbers({dx, dy}) + ")");
    // kept_ follows the groups so that GetTransform reports the accumulated transformation.
    kept_.Translate(dx, dy);
}

void SVGContext::Scale(wxDouble sx, wxDouble sy)
{
    if (!platform::all_finite({sx, sy}))
        return;
    OpenGroup("transform", "scale(" + numbers({sx, sy}) + ")");
    kept_.Scale(sx, sy);
}

void SVGContext::Rotate(wxDouble angle)
{
    if (!platform::all_finite({angle}))
        return;
    // wxWidgets angles are radians, SVG rotate takes degrees: pi / 2 becomes 90.
    OpenGroup("transform", "rotate(" + format_number(angle * 180.0 / std::numbers::pi) + ")");
    kept_.Rotate(angle);
}

void SVGContext::ConcatTransform(const wxGraphicsMatrix& matrix)
{
    if (matrix.IsNull())
        return;
    // The new group carries the whole kept matrix, nested in the groups of the earlier
    // transformations.
    wxGraphicsMatrix combined = GetTransform();
    combined.Concat(matrix);
    SetTransform(combined);
}

void SVGContext::SetTransform(const wxGraphicsMatrix& matrix)
{
    if (matrix.IsNull())
        return;
    // Identity defaults, so the values stay defined even if Get fills nothing.
    wxDouble a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    matrix.Get(&a, &b, &c, &d, &tx, &ty);
    if (!platform::all_finite({a, b, c, d, tx, ty}))
        return;
    OpenGroup("transform", "matrix(" + numbers({a, b, c, d, tx, ty}) + ")");
    // kept_ takes the absolute matrix just written to the group.
    kept_.Set(a, b, c, d, tx, ty);
}

wxGraphicsMatrix SVGContext::GetTransform() const
{
    wxDouble a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    kept_.Get(&a, &b, &c, &d, &tx, &ty);
    // A fresh matrix built from kept_'s six values, so changing the result cannot alter kept_.
    return CreateMatrix(a, b, c, d, tx, ty);
}

void SVGContext::SetFont(const wxGraphicsFont& font)
{
    // A font not carrying this recording's font data is ignored, and the current font stays.
    const SVGFontData* data = SVGFontData::Of(font);
    if (!data)
        return;
    const PaintStyle& style = data->GetStyle();
    const StyleColour fill = style.GetFill();
    // An unset fill gives a default, invalid wxColour.
    const wxColour colour = fill.IsSet() ? wxColour(fill.red, fill.green, fill.blue) : wxColour();
    SetFontByName(style.GetFont().GetSize(), wxString::FromUTF8(style.GetFont().GetFamily()), colour,
                  style.GetFont().GetWeight() >= 700, style.GetFont().GetStyle() == 1);
}

void SVGContext::SetFontByName(double size, const wxString& family, const wxColour& colour, bool bold, bool italic)
{
    // Points in the figures' pixels (figure_resolution.h).
    wxGraphicsFont font;
    // The font data built here replaces m_font through the base SetFont, so later text and
    // measuring use it.
    font.SetRefData(new SVGFontData(family, size / kFigurePixelMm, bold, italic, colour));
    wxGraphicsContext::SetFont(font);
}

std::string SVGContext::ShapeStyle() const
{
    const SVGBrushData* brush = SVGBrushData::Of(m_brush);
    const SVGPenData* pen = SVGPenData::Of(m_pen);
    if (!brush && !pen)
        return {};
    // With only a brush the pen part is "stroke: none;", and with only a pen the brush part is
    // "fill: none;".
    return (brush ? brush->GetStyleText() : "fill: none;") + (pen ? pen->GetStyleText() : "stroke: none;");
}

void SVGContext::StrokePath(const wxGraphicsPath& path)
{
    const SVGPenData* pen = SVGPenData::Of(m_pen);
    const SVGPathData* data = SVGPathData::Of(path);
    std::string d;
    if (!pen || !data || !data->GetText(d))
        return;
    auto* element = new Path(&document_, current_);
    // SVG fills shapes black by default, so a stroke-only path must say "fill: none;" explicitly.
    element->SetAttribute("style", pen->GetStyleText() + "fill: none;");
    element->SetAttribute("d", d);
}

void SVGContext::FillPath(const wxGraphicsPath& path, wxPolygonFillMode)
{
    const SVGBrushData* brush = SVGBrushData::Of(m_brush);
    const SVGPathData* data = SVGPathData::Of(path);
    std::string d;
    if (!brush || !data || !data->GetText(d))
        return;
    auto* element = new Path(&document_, current_);
    element->SetAttribute("style", brush->GetStyleText() + "stroke: none;");
    element->SetAttribute("d", d);
}

void SVGContext::StrokeLines(size_t n, const wxPoint2DDouble* points)
{
    const SVGPenData* pen = SVGPenData::Of(m_pen);
    if (!pen || !finite_points(n, points))
        return;
    // A polyline stays open; DrawLines below records a closed polygon instead.
    auto* element = new Polyline(&document_, current_);
    element->SetAttribute("style", pen->GetStyleText() + "fill: none;");
    element->SetAttribute("points", points_text(n, points));
}

void SVGContext::DrawLines(size_t n, const wxPoint2DDouble* points, wxPolygonFillMode)
{
    const SVGBrushData* brush = SVGBrushData::Of(m_brush);
    if (!brush || !finite_points(n, points))
        return;
    auto* element = new Polygon(&document_, current_);
    element->SetAttribute("style", brush->GetStyleText() + "stroke: none;");
    element->SetAttribute("points", points_text(n, points));
}

void SVGContext::DrawRectangle(wxDouble x, wxDouble y, wxDouble w, wxDouble h)
{
    const std::string style = ShapeStyle();
    if (style.empty() || !platform::all_finite({x, y, w, h}))
        return;
    auto* element = new Rect(&document_, current_);
    element->SetAttribute("style", style);
    element->SetAttribute("x", format_number(x));
    element->SetAttribute("y", format_number(y));
    element->SetAttribute("width", format_number(w));
    element->SetAttribute("height", format_number(h));
}

void SVGContext::DrawEllipse(wxDouble x, wxDouble y, wxDouble w, wxDouble h)
{
    const std::string style = ShapeStyle();
    if (style.empty() || !platform::all_finite({x, y, w, h}))
        return;
    auto* element = new Ellipse(&document_, current_);
    element->SetAttribute("style", style);
    // From the bounding box to centre and radii: x 10, w 20 give cx 20, rx 10.
    element->SetAttribute("cx", format_number(x + w / 2.0));
    element->SetAttribute("cy", format_number(y + h / 2.0));
    element->SetAttribute("rx", format_number(w / 2.0));
    element->SetAttribute("ry", format_number(h / 2.0));
}

void SVGContext::DrawRoundedRectangle(wxDouble x, wxDouble y, wxDouble w, wxDouble h, wxDouble radius)
{
    const std::string style = ShapeStyle();
    if (style.empty() || !platform::all_finite({x, y, w, h, radius}))
        return;
    auto* element = new Rect(&document_, current_);
    element->SetAttribute("style", style);
    element->SetAttribute("x", format_number(x));
    element->SetAttribute("y", format_number(y));
    element->SetAttribute("width", format_number(w));
    element->SetAttribute("height", format_number(h));
    // The one radius serves both corner axes.
    element->SetAttribute("rx", format_number(radius));
    element->SetAttribute("ry", format_number(radius));
}

bool SVGContext::MeasuringFont(wxString& face, int& size, bool& bold, bool& italic) const
{
    const SVGFontData* data = SVGFontData::Of(m_font);
    if (!data)
        return false;
    const FontStyle& font = data->GetStyle().GetFont();
    // Rounds half up before measuring in whole points: 10.5 gives 11, 10.4 gives 10.
    const double rounded = std::floor(font.GetSize() + 0.5);
    size = platform::truncated_within(rounded, 1.0e6);
    face = wxString::FromUTF8(font.GetFamily());
    bold = font.GetWeight() > 699;
    italic = font.GetStyle() == 1;
    return true;
}

void SVGContext::GetTextExtent(const wxString& text, wxDouble* width, wxDouble* height, wxDouble* descent,
                               wxDouble* externalLeading) const
{
    wxString face;
    int size = 0;
    bool bold = false, italic = false;
    // Without the recording's font data the outputs are left untouched.
    if (!MeasuringFont(face, size, bold, italic))
        return;
    const TextExtent extent = measure_text_at_96_dpi(text, face, size, bold, italic);
    // Pixels at 96 dpi as points.
    constexpr double kToPoints = 72.0 / 96.0;
    if (width)
        *width = extent.width * kToPoints;
    if (height)
        *height = extent.height * kToPoints;
    if (descent)
        *descent = extent.descent * kToPoints;
    if (externalLeading)
        *externalLeading = extent.leading * kToPoints;
}

// Records no per-character widths; the array is left as given.
void SVGContext::GetPartialTextExtents(const wxString&, wxArrayDouble&) const {}

void SVGContext::AddText(const wxString& text, wxDouble x, wxDouble y)
{
    const SVGFontData* data = SVGFontData::Of(m_font);
    if (!data || !platform::all_finite({x, y}))
        return;
    auto* element = new Text(&document_, current_);
    element->SetAttribute("style", data->GetStyleText());
    element->SetAttribute("x", format_number(x));
    element->SetAttribute("y", format_number(y));
    // The text is stored as a UTF-8 attribute named "text".
    element->SetAttribute("text", utf8(text));
}

void SVGContext::DoDrawText(const wxString& text, wxDouble x, wxDouble y)
{
    wxString face;
    int size = 0;
    bool bold = false, italic = false;
    if (!MeasuringFont(face, size, bold, italic))
        return;
    // (x, y) is the top of the text: move y to the baseline by the ascent of an "x".
    const TextExtent extent = measure_text_at_96_dpi("x", face, size, bold, italic);
    // Example: an "x" measuring 16 px high with 4 px descent moves y down by (16 - 4) * 0.75 = 9
    // points.
    AddText(text, x, y + (extent.height - extent.descent) * 72.0 / 96.0);
}

void SVGContext::DrawTextAtBaseline(const wxString& text, wxDouble x, wxDouble y)
{
    AddText(text, x, y);
}

void SVGContext::AddImage(const std::string& reference, wxDouble x, wxDouble y, wxDouble w, wxDouble h)
{
    if (reference.empty() || !platform::all_finite({x, y, w, h}))
        return;
    auto* element = new Image(&document_, current_);
    element->SetAttribute("xlink:href", reference);
    element->SetAttribute("x", format_number(x));
    element->SetAttribute("y", format_number(y));
    element->SetAttribute("width", format_number(w));
    element->SetAttribute("height", format_number(h));
}

void SVGContext::DrawBitmap(const wxGraphicsBitmap& bitmap, wxDouble x, wxDouble y, wxDouble w, wxDouble h)
{
    // The Cairo renderer turns the graphics bitmap into an image; without it nothing is recorded.
    wxGraphicsRenderer* cairo = wxGraphicsRenderer::GetCairoRenderer();
    if (bitmap.IsNull() || !cairo)
        return;
    AddImage(png_data_uri(cairo->CreateImageFromBitmap(bitmap)), x, y, w, h);
}

void SVGContext::DrawBitmap(const wxBitmap& bitmap, wxDouble x, wxDouble y, wxDouble w, wxDouble h)
{
    if (!bitmap.IsOk())
        return;
    AddImage(png_data_uri(bitmap.ConvertToImage()), x, y, w, h);
}

void SVGContext::DrawIcon(const wxIcon& icon, wxDouble x, wxDouble y, wxDouble w, wxDouble h)
{
    if (!icon.IsOk())
        return;
    wxBitmap bitmap;
    // Icons go through a bitmap and then the same PNG path.
    bitmap.CopyFromIcon(icon);
    DrawBitmap(bitmap, x, y, w, h);
}

void SVGContext::DrawDviImage(const std::string& dvi, wxDouble x, wxDouble y, wxDouble w, wxDouble h)
{
    // The DVI bytes are embedded as they are, base64-encoded under their own media type, with no
    // PNG conversion.
    const wxString payload = base64_encode_bytes(reinterpret_cast<const unsigned char*>(dvi.data()),
                                                 static_cast<unsigned>(dvi.size()));
    AddImage("data:application/x-dvi;base64," + to_ascii(payload), x, y, w, h);
}

} // namespace SVG
