// Text through the drawing layer: glyphs placed by the fonts' unhinted design advances,
// drawn with Cairo from FreeType faces, the cell's top-left corner at the origin.
#include "platform/graphics/font.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/graphics_internal.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx {

namespace {

// Zero-width spaces and joiners, direction marks, bidi embeddings and overrides, the word joiner,
// invisible operators and U+FEFF. layout_text skips these, so they get no glyph and no advance.
bool is_invisible_mark(char32_t c)
{
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// These are left out of font fallback, and they do not extend the width that excludes trailing
// spaces.
bool is_unicode_space(char32_t c)
{
    return c == 0x20 || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

} // namespace

// Used twice: to compose a mark with the letter before it, and otherwise to place the mark over
// that letter without advancing.
bool is_combining_mark(char32_t c)
{
    // (Hebrew points and cantillation, Arabic vowel signs)
    const bool hebrew = (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 ||
                        c == 0x05C5 || c == 0x05C7;
    const bool arabic = (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
                        (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
                        (c >= 0x06EA && c <= 0x06ED);
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || hebrew || arabic;
}

namespace {

// Glyphs of one face; x relative to the start of the text, y 0.
struct GlyphRun {
    // Not owned: either the caller's face or a fallback face held alive by Layout::fallbacks.
    const FontFace* face = nullptr;
    std::vector<cairo_glyph_t> glyphs;
};

struct Layout {
    std::vector<GlyphRun> runs;
    double width = 0;                                       // world units, trailing spaces as asked
    double ascent = 0, height = 0;                          // world units
    double padding = 0;                                     // left padding of GenericDefault
    std::vector<std::shared_ptr<const FontFace>> fallbacks; // kept while the layout lives

    // A run only holds one face, so text that switches faces twice (face, fallback, face) makes
    // three runs.
    void add(const FontFace* face, unsigned glyph, double x)
    {
        if (runs.empty() || runs.back().face != face)
            runs.push_back(GlyphRun{face, {}});
        runs.back().glyphs.push_back({glyph, x, 0});
    }
    bool empty() const { return runs.empty(); }
};

// A letter and the combining marks after it as one character where Unicode has it and the
// face holds it ("e" and U+0301 as "é"), as shaped text shows them.
std::u32string with_marks_composed(const std::u32string& text, const FontFace& face)
{
    // Composition is tried against the last output character, which may already be composed, so a
    // letter and two marks can compose twice. A mark that does not compose, or whose composed
    // character has no glyph in the face, stays separate.
    std::u32string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        gunichar composed = 0;
        if (!out.empty() && is_combining_mark(c) && g_unichar_compose(gunichar(out.back()), gunichar(c), &composed) &&
            face.glyph_for(composed) != 0)
            out.back() = char32_t(composed);
        else
            out.push_back(c);
    }
    return out;
}

Layout layout_text(const std::u32string& given, const FontFace& face, double size, const StringFormat& format)
{
    const std::u32string text = with_marks_composed(given, face);
    Layout l;
    // Font units to world units: with size 12 and an em of 2048, an advance of 1229 units becomes
    // 7.2.
    double scale = size / face.em_height();
    l.ascent = face.cell_ascent() * scale;
    l.height = (double(face.cell_ascent()) + face.cell_descent()) * scale;
    l.padding = format.IsTypographic() ? 0.0 : size / 6.0;
    bool measure_trailing = (format.GetFormatFlags() & StringFormatFlagsMeasureTrailingSpaces) != 0;
    double x = 0;
    double width_without_trailing = 0;
    const FontFace* last_face = nullptr; // the last letter drawn, for the marks after it
    unsigned last_glyph = 0;
    double last_x = 0;
    for (char32_t c : text) {
        if (is_invisible_mark(c))
            continue;
        unsigned g = face.glyph_for(c);
        const FontFace* from = &face;
        double adv = 0;
        if (g) {
            // A character missing from the face that is a control below 0x20 or a space gets no
            // fallback: no glyph and no advance.
            adv = face.advance(g) * scale;
        } else if (c >= 0x20 && !is_unicode_space(c)) {
            // A character the face lacks comes from another installed font, as on screen.
            if (std::shared_ptr<const FontFace> other = fallback_face(face, c)) {
                g = other->glyph_for(c);
                from = other.get();
                // A fallback glyph is scaled by its own face's em, not by the main face's.
                adv = other->advance(g) * size / other->em_height();
                // Each fallback face is kept once. Holding its shared_ptr keeps the raw face
                // pointers in the runs valid while the layout lives.
                if (std::find(l.fallbacks.begin(), l.fallbacks.end(), other) == l.fallbacks.end())
                    l.fallbacks.push_back(other);
            }
        }
        if (from != &face || g) {
            // A combining mark stands over the letter before it, the middles of their ink
            // lined up, and takes no room of its own.
            if (is_combining_mark(c) && last_face && g) {
                const double centre = last_x + last_face->ink_centre(last_glyph) * size / last_face->em_height();
                l.add(from, g, centre - from->ink_centre(g) * size / from->em_height());
                continue;
            }
            l.add(from, g, x);
            // A glyph 0 from a fallback face is drawn but gives later marks no letter to sit on.
            last_face = g ? from : nullptr;
            last_glyph = g;
            last_x = x;
        }
        x += adv;
        // With advances of 5, "ab  " ends at x 20 but records 10 here, which becomes the width
        // unless trailing spaces are measured.
        if (!is_unicode_space(c))
            width_without_trailing = x;
    }
    l.width = measure_trailing ? x : width_without_trailing;
    if (!format.IsTypographic())
        l.width += 2 * l.padding;
    return l;
}

std::u32string to_code_points(std::wstring_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // Each wchar_t is taken as one whole code point. Surrogate values and values beyond
        // U+10FFFF become U+FFFD.
        char32_t u = static_cast<char32_t>(c);
        out.push_back(u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : u);
    }
    return out;
}

Status draw_text(cairo_t* cr, const GraphicsState& state, const Layout& l, double size, double x, double y, Color color)
{
    if (l.empty())
        return Status::Ok;
    // The font's device size along each axis is the size times the length of that axis's image: a
    // size of 10 under a scale of 2 is 20 pixels.
    Matrix w2d = world_to_device(cr);
    // FreeType refuses glyph sizes beyond 65535 pixels along either axis (and the cairo_t
    // would keep that error); glyphs below a tenth of a pixel are invisible anyway.
    double size_x = size * std::hypot(w2d.M11(), w2d.M12());
    double size_y = size * std::hypot(w2d.M21(), w2d.M22());
    if (!std::isfinite(size_x) || !std::isfinite(size_y) || !std::isfinite(x) || !std::isfinite(y))
        return Status::InvalidParameter;
    if (size_x > 2e4 || size_y > 2e4)
        return Status::InvalidParameter;
    // FreeType's rasteriser fails on glyphs stretched a few hundred times along one axis.
    if (std::max(size_x, size_y) > 100 * std::min(size_x, size_y))
        return Status::InvalidParameter;
    // Text this small is skipped, yet reported as drawn.
    if (size_x < 0.1 || size_y < 0.1 || std::fabs(w2d.Determinant()) * size * size < 0.01)
        return Status::Ok;
    // dx includes the left padding, and dy is the baseline, one cell ascent below the top of the
    // cell. Only the two ends of the baseline are checked against kDeviceLimit.
    double dx = x + l.padding, dy = y + l.ascent;
    double tx = dx, ty = dy;
    w2d.TransformPoint(tx, ty);
    double ex = dx + l.width, ey = dy;
    w2d.TransformPoint(ex, ey);
    if (!(std::fabs(tx) < kDeviceLimit && std::fabs(ty) < kDeviceLimit && std::fabs(ex) < kDeviceLimit &&
          std::fabs(ey) < kDeviceLimit))
        return Status::InvalidParameter;
    // Save and restore keep the font matrix, options, face and source from staying on the cairo_t
    // that the other Graphics handles share.
    cairo_save(cr);
    cairo_matrix_t fm;
    // The font matrix is in user space, so glyphs are sized in world units under the current world
    // transform.
    cairo_matrix_init_scale(&fm, size, size);
    cairo_set_font_matrix(cr, &fm);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting is off so glyph shapes stay unhinted, like the design advances the layout used.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Only the two single-bit hints draw without antialiasing; every other hint draws gray.
    bool aliased = state.text_hint == TextRenderingHint::SingleBitPerPixel ||
                   state.text_hint == TextRenderingHint::SingleBitPerPixelGridFit;
    cairo_font_options_set_antialias(options, aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    set_source_color(cr, color);
    for (const GlyphRun& run : l.runs) {
        // The copy takes the per-call offsets, because the layout is const and x in a run is
        // relative to the text start.
        std::vector<cairo_glyph_t> glyphs = run.glyphs;
        for (auto& g : glyphs) {
            g.x += dx;
            g.y = dy;
        }
        cairo_set_font_face(cr, run.face->cairo_face());
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    cairo_restore(cr);
    return Status::Ok;
}

} // namespace

// Glyph ids at or past the face's glyph count are not drawn, yet they still advance by their given
// advance, or by 0 when none is given. Example: glyphs {5, 99999} with advances {3.0} draw glyph 5
// at 0 and give a width of 3. There is no padding, so the origin is the cell's left edge.
Status draw_glyph_indices(Graphics& g, const std::vector<unsigned>& glyphs, const std::vector<double>& advances,
                          const Font& font, PointF origin, Color color)
{
    cairo_t* cr = g.native();
    if (!usable(cr))
        return Status::GenericError;
    if (!font.IsAvailable())
        return font.GetLastStatus();
    const FontFace& face = *font.face();
    double size = g.font_size_in_world(font);
    double scale = size / face.em_height();
    Layout l;
    l.ascent = face.cell_ascent() * scale;
    l.height = (double(face.cell_ascent()) + face.cell_descent()) * scale;
    double x = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        unsigned id = glyphs[i];
        bool valid = id < face.glyph_count();
        if (valid)
            l.add(&face, id, x);
        x += i < advances.size() ? advances[i] : (valid ? face.advance(id) * scale : 0.0);
    }
    l.width = x;
    return draw_text(cr, *GraphicsAccess::state(g), l, size, origin.X, origin.Y, color);
}

double Graphics::font_size_in_world(const Font& font) const
{
    // The vertical resolution converts every unit, including sizes along x.
    double dpi = GetDpiY();
    double pixels;
    switch (font.GetUnit()) {
    // World sizes are returned unchanged, with no page conversion.
    case Unit::World: return font.GetSize();
    case Unit::Point: pixels = font.GetSize() * dpi / 72.0; break;
    case Unit::Inch: pixels = font.GetSize() * dpi; break;
    case Unit::Document: pixels = font.GetSize() * dpi / 300.0; break;
    case Unit::Millimeter: pixels = font.GetSize() * dpi / 25.4; break;
    default: pixels = font.GetSize(); break;
    }
    // Example: 12 points at 96 dpi is 16 pixels, which is 16 world units with the Pixel page unit
    // and 12 with the Point unit, where a unit is 96/72 pixels.
    return pixels / page_to_device_y();
}

Status Graphics::MeasureString(std::u16string_view text, const Font& font, PointF origin, const StringFormat& format,
                               RectF* box) const
{
    if (!box)
        return Status::InvalidParameter;
    *box = RectF(origin.X, origin.Y, 0, 0);
    if (!font.IsAvailable())
        return font.GetLastStatus();
    double size = font_size_in_world(font);
    Layout l = layout_text(utf16_to_code_points(text), *font.face(), size, format);
    *box = RectF(origin.X, origin.Y, float(l.width), float(l.height));
    return Status::Ok;
}

Status Graphics::MeasureString(std::wstring_view text, const Font& font, PointF origin, const StringFormat& format,
                               RectF* box) const
{
    if (!box)
        return Status::InvalidParameter;
    *box = RectF(origin.X, origin.Y, 0, 0);
    if (!font.IsAvailable())
        return font.GetLastStatus();
    double size = font_size_in_world(font);
    Layout l = layout_text(to_code_points(text), *font.face(), size, format);
    *box = RectF(origin.X, origin.Y, float(l.width), float(l.height));
    return Status::Ok;
}

Status Graphics::DrawString(std::u16string_view text, const Font& font, PointF origin, const StringFormat& format,
                            const Brush& brush)
{
    if (!usable(cr_))
        return Status::GenericError;
    if (!font.IsAvailable())
        return font.GetLastStatus();
    double size = font_size_in_world(font);
    Layout l = layout_text(utf16_to_code_points(text), *font.face(), size, format);
    // The brush only gives a colour to this text path.
    return draw_text(cr_, *state_, l, size, origin.X, origin.Y, brush.GetColor());
}

Status Graphics::DrawString(std::wstring_view text, const Font& font, PointF origin, const StringFormat& format,
                            const Brush& brush)
{
    if (!usable(cr_))
        return Status::GenericError;
    if (!font.IsAvailable())
        return font.GetLastStatus();
    double size = font_size_in_world(font);
    Layout l = layout_text(to_code_points(text), *font.face(), size, format);
    return draw_text(cr_, *state_, l, size, origin.X, origin.Y, brush.GetColor());
}

Status Graphics::DrawString(std::u16string_view text, const Font& font, const RectF& rect, const StringFormat& format,
                            const Brush& brush)
{
    if (!usable(cr_))
        return Status::GenericError;
    if (!font.IsAvailable())
        return font.GetLastStatus();
    double size = font_size_in_world(font);
    Layout l = layout_text(utf16_to_code_points(text), *font.face(), size, format);
    double x = rect.X, y = rect.Y;
    // Alignment centres or right-aligns the measured box inside the rectangle: a box 40 wide in a
    // rectangle 100 wide moves right by 30. The text is neither wrapped nor clipped to the
    // rectangle.
    if (format.GetAlignment() == StringAlignment::Center)
        x += (rect.Width - l.width) / 2;
    else if (format.GetAlignment() == StringAlignment::Far)
        x += rect.Width - l.width;
    // Vertical alignment uses the cell height, ascent plus descent.
    if (format.GetLineAlignment() == StringAlignment::Center)
        y += (rect.Height - l.height) / 2;
    else if (format.GetLineAlignment() == StringAlignment::Far)
        y += rect.Height - l.height;
    return draw_text(cr_, *state_, l, size, x, y, brush.GetColor());
}

} // namespace gfx
