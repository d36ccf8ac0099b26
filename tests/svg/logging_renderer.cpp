/*
 * Records drawing as text for tests: path data logs each segment and passes the same call to a
 * bounds tracker, and the renderer writes one log line per stroke, fill, text, image or clip call.
 * All numbers go through num, so logs compare as plain strings. Style and image data are read back
 * with a reference dynamic_cast, so they must come from this renderer's Create methods, or
 * std::bad_cast is thrown.
 */
#include "logging_renderer.h"

#include <cmath>
#include <cstdio>

namespace svgtest {

std::string num(double v)
{
    // Tiny values are snapped to zero first, so -0.00001 prints "0" instead of "-0.0000" trimmed
    // down to "-0".
    if (std::fabs(v) < 5e-5)
        v = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    std::string text = buffer;
    // Trim trailing zeros: "12.5000" -> "12.5", "3.0000" -> "3".
    if (text.find('.') != std::string::npos) {
        // The point check guards inf and nan, which print without one; when a point is present the
        // loop stops at it at worst, so the text never empties.
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

void LoggingPathData::MoveTo(double x, double y)
{
    segments.push_back("M " + num(x) + " " + num(y));
    // Every segment also goes to bounds_, so GetBounds describes the same path the log shows.
    bounds_.MoveTo(x, y);
}

void LoggingPathData::Close()
{
    segments.push_back("Z");
}

void LoggingPathData::LineTo(double x, double y)
{
    segments.push_back("L " + num(x) + " " + num(y));
    bounds_.LineTo(x, y);
}

void LoggingPathData::CurveTo(double x1, double y1, double x2, double y2, double x, double y)
{
    segments.push_back("C " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + num(x) + " " + num(y));
    bounds_.CurveTo(x1, y1, x2, y2, x, y);
}

void LoggingPathData::ArcTo(double rx, double ry, double rotation, double x, double y, bool large, bool sweep)
{
    // The two flags are written as 1 or 0 after the rotation, in SVG arc order.
    segments.push_back("A " + num(rx) + " " + num(ry) + " " + num(rotation) + " " + (large ? "1" : "0") + " " +
                       (sweep ? "1" : "0") + " " + num(x) + " " + num(y));
    bounds_.ArcTo(rx, ry, rotation, x, y, large, sweep);
}

void LoggingPathData::GetBounds(double& x, double& y, double& width, double& height) const
{
    bounds_.Get(x, y, width, height);
}

std::unique_ptr<SVG::PathData> LoggingRenderer::CreatePathData()
{
    return std::make_unique<LoggingPathData>();
}

std::unique_ptr<SVG::StyleData> LoggingRenderer::CreateStyleData()
{
    return std::make_unique<LoggingStyleData>();
}

std::unique_ptr<SVG::ImageData> LoggingRenderer::CreateImageData()
{
    return std::make_unique<LoggingImageData>();
}

namespace {

std::string colour(const StyleColour& c)
{
    if (!c.IsSet())
        return "none";
    char buffer[16];
    // Writes each channel as two lowercase hex digits, so red 255, green 0, blue 0 becomes
    // "#ff0000".
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red, c.green, c.blue);
    return buffer;
}

std::string transform_suffix(const Matrix2D& m)
{
    // An identity transform adds nothing, which keeps untransformed log lines short.
    if (m == Matrix2D())
        return "";
    return " tf=(" + num(m.a) + " " + num(m.b) + " " + num(m.c) + " " + num(m.d) + " " + num(m.e) + " " + num(m.f) +
           ")";
}

} // namespace

std::string segments_of(const SVG::PathData* path)
{
    const auto* logged = dynamic_cast<const LoggingPathData*>(path);
    if (!logged)
        return "<none>";
    std::string out;
    for (const auto& s : logged->segments)
        out += (out.empty() ? "" : "; ") + s;
    return out;
}

void LoggingRenderer::StrokePath(SVG::PathData& path, const SVG::StyleData& style)
{
    const auto& s = dynamic_cast<const LoggingStyleData&>(style).style;
    // The suffix uses whatever SetTransform stored last.
    log.push_back("stroke " + colour(s.GetStroke()) + " w=" + num(s.GetStrokeWidth()) + " [" + segments_of(&path) +
                  "]" + transform_suffix(transform));
}

void LoggingRenderer::FillPath(SVG::PathData& path, const SVG::StyleData& style)
{
    const auto& s = dynamic_cast<const LoggingStyleData&>(style).style;
    log.push_back("fill " + colour(s.GetFill()) + " [" + segments_of(&path) + "]" + transform_suffix(transform));
}

void LoggingRenderer::DrawText(const std::string& text, double x, double y, const SVG::StyleData& style)
{
    const auto& s = dynamic_cast<const LoggingStyleData&>(style).style;
    log.push_back("text \"" + text + "\" at " + num(x) + " " + num(y) + " size=" + num(s.GetFont().GetSize()) +
                  transform_suffix(transform));
}

void LoggingRenderer::DrawImage(const SVG::ImageData& image, double x, double y, double width, double height,
                                const SVG::StyleData&)
{
    // Only the first 30 characters of the reference are logged, and the image line carries no
    // transform.
    const auto& ref = dynamic_cast<const LoggingImageData&>(image).reference;
    log.push_back("image " + ref.substr(0, 30) + " " + num(x) + " " + num(y) + " " + num(width) + " " + num(height));
}

void LoggingRenderer::MeasureText(const std::string& text, double& width, double& height, double& descent,
                                  const SVG::StyleData& style)
{
    const auto& s = dynamic_cast<const LoggingStyleData&>(style).style;
    // Without a fill, the outputs stay as the caller set them; otherwise "abc" at size 12 gives
    // width 18, height 12 and descent 2.
    if (!s.GetFill().IsSet())
        return;
    width = 6.0 * static_cast<double>(text.size());
    height = s.GetFont().GetSize();
    descent = 2.0;
}

void LoggingRenderer::SetClip(double x, double y, double width, double height)
{
    clip[0] = x;
    clip[1] = y;
    clip[2] = width;
    clip[3] = height;
    // The new clip replaces the old one rather than intersecting it.
    log.push_back("clip " + num(x) + " " + num(y) + " " + num(width) + " " + num(height));
}

void LoggingRenderer::GetClipBounds(double& x, double& y, double& width, double& height)
{
    // Before any SetClip, this returns the default rectangle set in the header.
    x = clip[0];
    y = clip[1];
    width = clip[2];
    height = clip[3];
}

void LoggingRenderer::SetTransform(const Matrix2D& m)
{
    // Not logged: it only changes the suffix of later stroke, fill and text lines.
    transform = m;
}

} // namespace svgtest
