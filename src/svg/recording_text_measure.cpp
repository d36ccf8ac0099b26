/*
 * Measures a string's extent in pixels at 96 dpi on a hidden one-pixel image canvas, not on a
 * screen. When the requested face is not installed it falls back to Arial. Width and height come
 * from the measured box; descent and external leading come from the family's design metrics,
 * scaled from em units to pixels.
 */
#include "svg/recording_text_measure.h"

#include "platform/finite_numbers.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image_canvas.h"

#include <cmath>
#include <string>

namespace SVG {

namespace {

gfx::Graphics& measuring_graphics()
{
    // Main thread only, as all recording is.
    static gfx::ImageCanvas canvas(1, 1, 96.0);
    // The static initialiser sets the page unit once, on the first call, so every later
    // measurement reuses the configured canvas.
    static const bool ready = (canvas.graphics().SetPageUnit(gfx::Unit::Pixel), true);
    (void)ready;
    return canvas.graphics();
}

int truncated(double v)
{
    return platform::truncated_within(v, 1.0e9);
}

} // namespace

TextExtent measure_text_at_96_dpi(const wxString& text, const wxString& face, int point_size, bool bold, bool italic)
{
    // Every early return gives all zeros: a non-positive size, an unavailable font or a failed
    // measurement.
    TextExtent extent;
    if (point_size <= 0)
        return extent;
    gfx::FontFamily family(std::string(face.utf8_str()));
    if (!family.IsAvailable())
        family = gfx::FontFamily("Arial");
    const int style = (bold ? gfx::FontStyleBold : 0) | (italic ? gfx::FontStyleItalic : 0);
    const gfx::Font font(family, static_cast<float>(point_size), style, gfx::Unit::Point);
    if (!font.IsAvailable())
        return extent;
    const std::wstring wide = text.ToStdWstring();
    gfx::RectF box;
    gfx::Graphics& graphics = measuring_graphics();
    if (graphics.MeasureString(wide, font, gfx::PointF(0, 0), gfx::StringFormat::GenericTypographic(), &box) !=
        gfx::Status::Ok)
        return extent;
    const double em = family.GetEmHeight(style);
    // Points to pixels at 96 dpi: 12 pt gives 12 * 96 / 72 = 16 pixels.
    const double pixels = point_size * 96.0 / 72.0;
    extent.width = truncated(box.Width);
    extent.height = truncated(box.Height);
    if (em > 0) {
        extent.descent = truncated(pixels * family.GetCellDescent(style) / em);
        const double cell = family.GetCellAscent(style) + family.GetCellDescent(style);
        // Leading is the line spacing beyond ascent plus descent, clamped at zero, in the same
        // em-to-pixel scale.
        extent.leading = truncated(pixels * std::max(0.0, family.GetLineSpacing(style) - cell) / em);
    }
    return extent;
}

} // namespace SVG
