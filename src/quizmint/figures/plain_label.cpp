/*
 * Typesets plain, non-TeX figure labels one glyph at a time. plainLabelGlyphs splits the text into
 * glyphs and switches between math mode (the TeX fonts cmmi9, cmr9 and cmsy9) and text mode
 * (Times) at each "@". typeset_plain_label then draws each glyph on an SVG context or a graphics
 * context, or only measures it, and advances x by the glyph's measured width. When the face is
 * Times or there is no private font collection, wholeText draws or measures the whole string in
 * one pass. baseline is both input and output: the plainLabelMeasure value asks for the label's
 * ascent back.
 */
#include "quizmint/figures/plain_label.h"

#include "platform/graphics/brush.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image_canvas.h"
#include "platform/graphics/string_format.h"
#include "quizmint/figures/figure_units.h"
#include "svg/svg_context.h"
#include "tex/fonts/dvi_font.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace qm {

namespace {

constexpr float kPointSize = 9.0f;
const char* const kTimes = "Times New Roman";

// Code points of the program's Type 1 TeX fonts: their built-in encoding repeats the
// control codes 0-9 at 161-170 and 10-32 at 173-195.
constexpr char16_t kCmmiPeriod = 58;
constexpr char16_t kCmmiSlash = 61;
constexpr char16_t kCmsyMinus = 161;    // code 0
constexpr char16_t kCmsyAsterisk = 164; // code 3
constexpr char16_t kCmmiPi = 188;       // code 25
constexpr char16_t kPiMark = 0x00F0;    // the π of trigonometric axis labels

// Only ASCII whitespace is matched; other Unicode spaces fall through to the later font cases.
bool isAsciiSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Widths are measured in figure pixels (160 per inch) on one small canvas.
gfx::Graphics& measuringGraphics()
{
    // The canvas is created once. Every caller shares the same Graphics, and its page unit is
    // reset to pixels on each call.
    static gfx::ImageCanvas canvas(1, 1, kFigurePixelsPerInch);
    gfx::Graphics& g = canvas.graphics();
    g.SetPageUnit(gfx::Unit::Pixel);
    return g;
}

gfx::FontFamily familyOf(const PlainGlyph& glyph)
{
    const gfx::PrivateFontCollection* fonts = font_collection();
    // Times glyphs and a missing collection use the installed fonts; the TeX families are looked
    // up in the private collection.
    if (glyph.system || fonts == nullptr)
        return gfx::FontFamily(glyph.family);
    return gfx::FontFamily(glyph.family, fonts);
}

// Ascent of a 9-point glyph of the family, in inches.
double ascentInches(const gfx::FontFamily& family)
{
    const int em = family.GetEmHeight(gfx::FontStyleRegular);
    if (em == 0)
        return 0;
    // Example: an em of 2048 with a cell ascent of 1638 gives 9 × 1638 / 2048 ≈ 7.2 points, about
    // 0.1 inch. An em of 0 returns 0 instead of dividing by it.
    return kPointSize / em * family.GetCellAscent(gfx::FontStyleRegular) / 72.0;
}

double measureWidth(const gfx::Graphics& g, const std::u16string& text, const gfx::Font& font)
{
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    // The trailing-space flag makes a glyph that is a single space count its own width.
    format.SetFormatFlags(format.GetFormatFlags() | gfx::StringFormatFlagsMeasureTrailingSpaces);
    gfx::RectF box;
    // A failed measurement counts as width 0, so the next glyph is drawn at the same x.
    if (g.MeasureString(text, font, gfx::PointF(0, 0), format, &box) != gfx::Status::Ok)
        return 0;
    return box.Width;
}

std::u16string utf16(const wxString& text)
{
    std::u16string out;
    for (wxUniChar c : text) {
        const unsigned v = c.GetValue();
        if (v > 0xFFFF) {
            // Code points above 0xFFFF become surrogate pairs: 0x1D465 gives 0xD835 followed by
            // 0xDC65.
            out.push_back(static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(v));
        }
    }
    return out;
}

PlainLabelSize wholeText(const wxString& text, double& baseline, wxGraphicsContext* gc, const wxString& face)
{
    // In this path a measurement request gets a baseline of 0, not an ascent.
    if (baseline == plainLabelMeasure)
        baseline = 0;
    if (auto* svg = dynamic_cast<SVG::SVGContext*>(gc)) {
        svg->SetFontByName(kPointSize, face, *wxBLACK, false, false);
        svg->DrawText(text, 0, 0);
        // The SVG path draws the text and returns an empty size.
        return {};
    }
    const gfx::Font font(gfx::FontFamily(face.utf8_string()), kPointSize);
    const std::u16string units = utf16(text);
    if (gc != nullptr) {
        gfx::Graphics g = gfx::Graphics::FromContext(gc);
        g.DrawString(units, font, gfx::PointF(0, 0), gfx::StringFormat::GenericTypographic(),
                     gfx::SolidBrush(gfx::Color(0, 0, 0)));
        gfx::RectF box;
        g.MeasureString(units, font, gfx::PointF(0, 0), gfx::StringFormat::GenericTypographic(), &box);
        return {box.Width, box.Height};
    }
    gfx::Graphics& g = measuringGraphics();
    gfx::RectF box;
    g.MeasureString(units, font, gfx::PointF(0, 0), gfx::StringFormat::GenericTypographic(), &box);
    // When nothing is drawn, figure pixels are converted to millimetres at 25.4/160 mm each.
    const double mm = 25.4 / kFigurePixelsPerInch;
    return {box.Width * mm, box.Height * mm};
}

} // namespace

std::vector<PlainGlyph> plainLabelGlyphs(const wxString& text)
{
    std::vector<PlainGlyph> glyphs;
    bool math = true;
    bool previousAt = false;
    for (wxUniChar c : text) {
        const unsigned v = c.GetValue();
        PlainGlyph g;
        g.family = "cmmi9";
        // A code point beyond 16 bits becomes one U+FFFD glyph.
        g.code = v > 0xFFFF ? char16_t(0xFFFD) : static_cast<char16_t>(v);
        if (c == '@') {
            if (previousAt) {
                // "@@" sets the at sign itself in Times and stays in math mode. The TeX
                // font set holds no Times, so it comes from the installed fonts.
                previousAt = false;
                math = true;
                g.family = kTimes;
                g.system = true;
                g.widened = true;
                glyphs.push_back(g);
                continue;
            }
            previousAt = true;
            // A single "@" only toggles the mode and emits nothing: "x@ cm@y" sets x in math mode,
            // " cm" in Times, and y in math mode again.
            math = !math;
            continue;
        }
        previousAt = false;
        // Math glyphs are widened, which stretches their drawn advance by 5%.
        g.widened = math;
        if (!math) {
            g.family = kTimes;
            g.system = true;
        } else if (isAsciiSpace(c) || v == 0x00B0) {
            g.family = kTimes;
            g.system = true;
        } else if ((v >= '0' && v <= '9') || c == '(' || c == ')' || c == ',' || c == '+') {
            g.family = "cmr9";
        } else if (v > 0 && v < 128 && std::strchr("=;:!?[]'#$%&", static_cast<char>(v)) != nullptr) {
            // Math italic holds other signs at these codes (a slash at "=").
            g.family = "cmr9";
        } else if (v > 0 && v < 128 && std::strchr("\"\\_{|}~^`", static_cast<char>(v)) != nullptr) {
            // Neither TeX text font holds these as typed.
            g.family = kTimes;
            g.system = true;
        } else if (c == '/') {
            g.code = kCmmiSlash;
        } else if (c == '.') {
            g.code = kCmmiPeriod;
        } else if (c == '-') {
            g.family = "cmsy9";
            g.code = kCmsyMinus;
        } else if (c == '*') {
            g.family = "cmsy9";
            g.code = kCmsyAsterisk;
        } else if (v == kPiMark) {
            // Glyphs that match no case, such as letters, stay in cmmi9 at their own code.
            g.code = kCmmiPi;
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

PlainLabelSize typeset_plain_label(const wxString& text, double& baseline, wxGraphicsContext* gc,
                                   const wxString& faceName, bool baselineFlag)
{
    if (faceName == kTimes || font_collection() == nullptr)
        return wholeText(text, baseline, gc, kTimes);

    const bool measuring = baseline == plainLabelMeasure;
    auto* svg = dynamic_cast<SVG::SVGContext*>(gc);
    gfx::Graphics target;
    double y = 0;
    double dpiY = kFigurePixelsPerInch;
    if (svg != nullptr) {
        // For SVG output the baseline is multiplied by 120 when baselineFlag is set and by 160
        // otherwise.
        y = baseline * (baselineFlag ? 120.0 : kFigurePixelsPerInch);
    } else if (gc != nullptr) {
        target = gfx::Graphics::FromContext(gc);
        dpiY = target.GetDpiY();
        y = dpiY * baseline;
    }
    gfx::Graphics& measure = measuringGraphics();
    const gfx::SolidBrush black(gfx::Color(0, 0, 0));

    double x = 0; // figure pixels, or device pixels on a drawing layer context
    double largestAscent = 0;
    for (const PlainGlyph& glyph : plainLabelGlyphs(text)) {
        const gfx::FontFamily family = familyOf(glyph);
        const gfx::Font font(family, kPointSize);
        const double a = ascentInches(family);
        const std::u16string one(1, glyph.code);
        double width = 0;
        if (svg != nullptr) {
            svg->SetFontByName(kPointSize, wxString::FromUTF8(glyph.family), *wxBLACK, false, false);
            svg->DrawTextAtBaseline(wxString(wxUniChar(glyph.code)), x, y);
            width = measureWidth(measure, one, font);
            if (glyph.widened)
                width *= 1.05;
        } else if (target.IsValid()) {
            // The drawing position is raised by the glyph's ascent so that glyphs of different
            // families share the baseline y.
            target.DrawString(one, font, gfx::PointF(static_cast<float>(x), static_cast<float>(y - dpiY * a)),
                              gfx::StringFormat::GenericTypographic(), black);
            width = measureWidth(target, one, font);
            if (glyph.widened)
                width *= 1.05;
        } else {
            // A measurement only is never widened, so measured and drawn widths of math text
            // differ by 5%.
            width = measureWidth(measure, one, font);
        }
        x += width;
        largestAscent = std::max(largestAscent, a);
    }
    if (measuring)
        baseline = largestAscent;
    if (svg == nullptr && !target.IsValid())
        x *= 25.4 / kFigurePixelsPerInch;
    return {x, plainLabelHeightMm};
}

} // namespace qm
