/*
 * Turns the toolkit's pens, brushes and fonts into PaintStyle records for the SVG recording
 * renderer, and writes those records back as inline CSS declarations. Each constructor feeds text
 * values (colours, caps, dashes, sizes) through PaintStyle's setters, so the record parses them as
 * it would a document's. GetStyleText maps the parsed values back to CSS names. Colours pass
 * through html_colour to fold in alpha, and family names pass through to_ascii.
 */
#include "svg/svg_recording_data.h"

#include "platform/finite_numbers.h"
#include "util/c_locale_number.h"

#include <wx/brush.h>
#include <wx/font.h>

#include <cmath>
#include <cstdio>

namespace SVG {

namespace {

constexpr double kPointsPerMillimetre = 2.834645669291339;

std::string colour_text(const StyleColour& colour)
{
    char buffer[16];
    // Two lowercase hex digits per channel, taken from the record's parsed components.
    std::snprintf(buffer, sizeof buffer, "#%.2x%.2x%.2x", colour.red, colour.green, colour.blue);
    return buffer;
}

// The picture model has no opacity: a translucent colour is recorded as the opaque colour
// it shows over white paper (the toolkit's HTML form of it would be empty, and the fill or
// stroke lost), a fully transparent one as none.
std::string html_colour(const wxColour& colour)
{
    const unsigned alpha = colour.Alpha();
    if (alpha == wxALPHA_OPAQUE)
        return to_ascii(colour.GetAsString(wxC2S_HTML_SYNTAX));
    if (alpha == wxALPHA_TRANSPARENT)
        return "none";
    // Blends with white and rounds to nearest: alpha 128 turns a 0 channel into (0 + 255*127 +
    // 127) / 255 = 127, hex 7F.
    const auto over_white = [alpha](unsigned channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "#%.2X%.2X%.2X", over_white(colour.Red()), over_white(colour.Green()),
                  over_white(colour.Blue()));
    return buffer;
}

} // namespace

std::string format_number(double value)
{
    // Six fixed decimals, so 2.5 is written as 2.500000.
    return qmutil::format_fixed(value, 6);
}

std::string to_ascii(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (const wxUniChar c : text) {
        const auto code = c.GetValue();
        // One output char per code point, so the result has as many chars as the text has
        // characters.
        out.push_back(code < 128 ? static_cast<char>(code) : '_');
    }
    return out;
}

// ---- pen ----------------------------------------------------------------------------

SVGPenData::SVGPenData(const wxGraphicsPenInfo& info)
{
    const wxColour colour = info.GetColour();
    // An invalid colour leaves every other field at the record's defaults.
    if (!colour.IsOk()) {
        style_.SetStroke("none");
        return;
    }
    switch (info.GetCap()) {
    case wxCAP_ROUND: style_.SetLineCap("round"); break;
    case wxCAP_PROJECTING: style_.SetLineCap("square"); break;
    default: style_.SetLineCap("butt"); break;
    }
    switch (info.GetJoin()) {
    case wxJOIN_BEVEL: style_.SetLineJoin("bevel"); break;
    case wxJOIN_ROUND: style_.SetLineJoin("round"); break;
    default: style_.SetLineJoin("miter"); break;
    }
    std::string dashes;
    switch (info.GetStyle()) {
    case wxPENSTYLE_DOT: dashes = "1pt, 1pt"; break;
    case wxPENSTYLE_LONG_DASH: dashes = "4pt, 4pt"; break;
    case wxPENSTYLE_SHORT_DASH: dashes = "2pt, 2pt"; break;
    case wxPENSTYLE_DOT_DASH: dashes = "4pt, 2pt, 1pt, 2pt"; break;
    case wxPENSTYLE_USER_DASH: {
        // The pen's own dash lengths, in their order.
        wxDash* lengths = nullptr;
        const int count = info.GetDashes(&lengths);
        // Each length is truncated to whole points; a null array writes nothing.
        for (int i = 0; i < count && lengths; ++i)
            dashes += std::to_string(static_cast<int>(lengths[i])) + "pt, ";
        break;
    }
    default: break;
    }
    // Pen styles without dashes pass an empty text here.
    style_.SetDashArray(dashes);
    // Whole widths as the pen has them; a pen thinner than 1 (0 is the toolkit's
    // thinnest line) is recorded as 1, never as 0, which would not draw at all.
    const double width = info.GetWidth();
    const int whole = platform::clamped_int(width, 1, 1000000, 1);
    style_.SetStrokeWidth(std::to_string(whole) + "pt");
    style_.SetStroke(html_colour(colour));
    // Checked after the colour is set, so a transparent pen style overrides any colour.
    if (info.GetStyle() == wxPENSTYLE_TRANSPARENT)
        style_.SetStroke("none");
}

const SVGPenData* SVGPenData::Of(const wxGraphicsPen& pen)
{
    return dynamic_cast<const SVGPenData*>(pen.GetRefData());
}

std::string SVGPenData::GetStyleText() const
{
    std::string text = "stroke-linecap:";
    // Maps the record's cap and join codes back to the names the constructor set.
    text += style_.GetLineCap() == 0 ? "butt;" : style_.GetLineCap() == 1 ? "round;" : "square;";
    text += "stroke-linejoin:";
    text += style_.GetLineJoin() == 0 ? "miter;" : style_.GetLineJoin() == 2 ? "bevel;" : "round;";
    text += "stroke-dasharray:";
    for (const double dash : style_.GetDashArray())
        text += format_number(dash) + "pt, ";
    text += ";";
    // An unset stroke, as after "none", is written as none.
    text += style_.GetStroke().IsSet() ? "stroke: " + colour_text(style_.GetStroke()) + ";" : "stroke: none;";
    text += "stroke-width: " + format_number(style_.GetStrokeWidth()) + ";";
    return text;
}

// ---- brush --------------------------------------------------------------------------

SVGBrushData::SVGBrushData(const wxBrush& brush)
{
    if (!brush.IsOk()) {
        style_.SetFill("none");
        return;
    }
    style_.SetFill(html_colour(brush.GetColour()));
    // Checked after the colour is set, so a transparent brush style overrides any colour.
    if (brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT)
        style_.SetFill("none");
}

const SVGBrushData* SVGBrushData::Of(const wxGraphicsBrush& brush)
{
    return dynamic_cast<const SVGBrushData*>(brush.GetRefData());
}

std::string SVGBrushData::GetStyleText() const
{
    return style_.GetFill().IsSet() ? "fill: " + colour_text(style_.GetFill()) + ";" : "fill: none;";
}

// ---- font ---------------------------------------------------------------------------

SVGFontData::SVGFontData(const wxString& family, double size, bool bold, bool italic, const wxColour& colour)
{
    SetUp(family, size, bold, italic, colour);
}

SVGFontData::SVGFontData(const wxFont& font, const wxColour& colour)
{
    // An invalid font keeps the record's defaults, its fill included.
    if (!font.IsOk())
        return;
    SetUp(font.GetFaceName(), font.GetPointSize(), font.GetWeight() == wxFONTWEIGHT_BOLD,
          font.GetStyle() == wxFONTSTYLE_ITALIC, colour);
}

void SVGFontData::SetUp(const wxString& family, double size, bool bold, bool italic, const wxColour& colour)
{
    style_.SetFill(colour.IsOk() ? html_colour(colour) : std::string("none"));
    // A size of 12 points gives about 4.233333.
    const double millimetres = size / kPointsPerMillimetre;
    // A non-finite size leaves the default font size in place.
    if (std::isfinite(millimetres))
        style_.SetFontSize(format_number(millimetres) + "pt");
    style_.SetFontFamily(to_ascii(family));
    style_.SetFontWeight(bold ? "bold" : "normal");
    style_.SetFontStyle(italic ? "italic" : "normal");
}

const SVGFontData* SVGFontData::Of(const wxGraphicsFont& font)
{
    return dynamic_cast<const SVGFontData*>(font.GetRefData());
}

std::string SVGFontData::GetStyleText() const
{
    const FontStyle& font = style_.GetFont();
    std::string text = "font-family:" + font.GetFamily() + ";";
    text += "font-style:";
    text += font.GetStyle() == 1 ? "italic;" : "normal;";
    text += "font-weight:";
    // Weights of 700 and above are written as bold.
    text += font.GetWeight() < 700 ? "normal;" : "bold;";
    text += "font-size:" + format_number(font.GetSize()) + ";";
    text += style_.GetFill().IsSet() ? "fill: " + colour_text(style_.GetFill()) + ";" : "fill: none;";
    return text;
}

} // namespace SVG
