// The text records: EXTTEXTOUTW/A and SMALLTEXTOUT, drawn in the current font (or its
// stand-in) upright at the reference point, turned by the escapement.
#include "platform/emf/emf_record_player.h"

#include "platform/emf/emf_symbol_fonts.h"
#include "platform/graphics/font.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/graphics_internal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

// The text options of the records.
enum : uint32_t { kEtoOpaque = 2, kEtoClipped = 4, kEtoGlyphIndex = 0x10, kEtoNoRect = 0x100, kEtoSmallChars = 0x200 };

// The language a font's character set writes, for choosing a stand-in that has its
// letters; empty for the Western sets.
const char* charset_language(unsigned charset, const std::string& face)
{
    switch (charset) {
    case 128: return "ja";    // SHIFTJIS_CHARSET
    case 129: return "ko";    // HANGUL_CHARSET
    case 134: return "zh-cn"; // GB2312_CHARSET
    case 136: return "zh-tw"; // CHINESEBIG5_CHARSET
    default: break;
    }
    std::string l = font_name_lower(face);
    for (const char* japanese : {"ms gothic", "ms pgothic", "ms ui gothic", "ms mincho", "ms pmincho",
                                 "\uff2d\uff33 \u30b4\u30b7\u30c3\u30af", "\uff2d\uff33 \u660e\u671d",
                                 "\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af", "\uff2d\uff33 \uff30\u660e\u671d"})
        if (l == japanese)
            return "ja";
    return "";
}

bool is_surrogate_pair(const std::u16string& text, size_t i)
{
    return i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00 && text[i + 1] >= 0xDC00 &&
           text[i + 1] < 0xE000;
}

// The font of a logical font: the family itself when installed, else its stand-in.
// dingbats: the text's codes must go through dingbat_to_unicode first.
Font logical_font(const EmfFont& f, double& em_logical, bool& dingbats)
{
    int style = (f.weight >= 600 ? FontStyleBold : 0) | (f.italic ? FontStyleItalic : 0);
    dingbats = false;
    FontFamily family(f.face);
    if (!family.IsAvailable()) {
        if (needs_dingbat_mapping(f.face, f.charset)) {
            dingbats = true;
            for (const char* name : kDingbatFamilies)
                if ((family = FontFamily(name)).IsAvailable())
                    break;
        } else if (f.charset == 2) {
            family = FontFamily("Symbol");
        } else {
            family = FontFamily::Substitute(f.face.empty() ? std::string_view("Arial") : f.face,
                                            charset_language(f.charset, f.face));
        }
    }
    if (!family.IsAvailable())
        family = FontFamily("Times New Roman");
    double h = f.height;
    if (h == 0)
        h = -12;
    if (h > 0) {
        double cell = double(family.GetCellAscent(style)) + family.GetCellDescent(style);
        em_logical = cell > 0 ? h * family.GetEmHeight(style) / cell : h;
    } else {
        em_logical = -h;
    }
    return Font(family, 1.0f, style, Unit::World); // sized by the transform
}

// ETO_CLIPPED: the characters are cut at the record's rectangle (logical units) while
// they are drawn; the clip is as before afterwards.
class ClipToTextBox {
public:
    ClipToTextBox(EmfDeviceContext& dc, uint32_t options, double l, double t, double r, double b) : g_(dc.graphics())
    {
        if (!(options & kEtoClipped) || !dc.use_logical())
            return;
        saved_ = g_.GetClip();
        active_ = true;
        g_.IntersectClip(
            RectF(float(std::min(l, r)), float(std::min(t, b)), float(std::fabs(r - l)), float(std::fabs(b - t))));
    }
    ~ClipToTextBox()
    {
        if (active_)
            g_.SetClip(saved_);
    }
    ClipToTextBox(const ClipToTextBox&) = delete;
    ClipToTextBox& operator=(const ClipToTextBox&) = delete;

private:
    Graphics& g_;
    Region saved_;
    bool active_ = false;
};

} // namespace

// EXTTEXTOUTW and EXTTEXTOUTA: bounds(16), graphics mode, ex scale, ey scale, then the
// EMRTEXT (reference point, count, offset of the string, options, rectangle, offset of
// the advances).
void EmfRecordPlayer::ext_text_out(const EmfRecord& r)
{
    bool wide = r.type == emr::EXTTEXTOUTW;
    double rx = r.i32(28), ry = r.i32(32);
    uint32_t n = r.u32(36), off_string = r.u32(40), options = r.u32(44);
    double rl = r.i32(48), rt = r.i32(52), rr = r.i32(56), rb = r.i32(60);
    uint32_t off_dx = r.u32(64);
    if (!r.ok)
        return;
    size_t each = wide ? 2 : 1;
    // A count beyond what the record holds refuses the whole record, its box included.
    if (n > 0 && (off_string < 8 || !r.has(off_string - 8, size_t(n) * each)))
        return;
    paint_opaque_box(options, rl, rt, rr, rb);
    if (n == 0 || n > 100000)
        return;
    size_t at = off_string - 8;
    std::u16string text;
    for (uint32_t i = 0; i < n; ++i)
        text.push_back(wide ? char16_t(r.u16(at + i * 2)) : char16_t(r.params[at + i]));
    std::vector<double> dx;
    if (off_dx >= 8 && r.has(off_dx - 8, size_t(n) * 4))
        for (uint32_t i = 0; i < n; ++i)
            dx.push_back(r.i32(off_dx - 8 + i * 4));
    ClipToTextBox clip(dc_, options, rl, rt, rr, rb);
    draw_text(rx, ry, options, std::move(text), dx);
}

// SMALLTEXTOUT: reference point, count, options, graphics mode and scales, the
// rectangle unless ETO_NO_RECT, then 8-bit characters (ETO_SMALL_CHARS) or UTF-16.
void EmfRecordPlayer::small_text_out(const EmfRecord& r)
{
    double x = r.i32(0), y = r.i32(4);
    uint32_t n = r.u32(8), options = r.u32(12);
    if (!r.ok)
        return;
    const bool with_rect = !(options & kEtoNoRect), small = options & kEtoSmallChars;
    const size_t at = with_rect ? 44 : 28;
    // A count beyond what the record holds refuses the whole record, its box included.
    if (!r.has(at, size_t(n) * (small ? 1 : 2)))
        return;
    if (with_rect)
        paint_opaque_box(options, r.i32(28), r.i32(32), r.i32(36), r.i32(40));
    if (n == 0 || n > 100000)
        return;
    std::u16string text;
    for (uint32_t i = 0; i < n; ++i)
        text.push_back(small ? char16_t(r.params[at + i]) : char16_t(r.u16(at + i * 2)));
    ClipToTextBox clip(dc_, (options & kEtoNoRect) ? 0 : options, r.i32(28), r.i32(32), r.i32(36), r.i32(40));
    draw_text(x, y, options, std::move(text), {});
}

// The opaque rectangle of a text record is painted even without characters (a
// common way to paint backgrounds).
void EmfRecordPlayer::paint_opaque_box(uint32_t options, double rl, double rt, double rr, double rb)
{
    if ((options & kEtoOpaque) && !(rr == rl || rb == rt) && dc_.use_logical())
        dc_.graphics().FillRectangle(SolidBrush(dc_.state().bk_color), std::min(rl, rr), std::min(rt, rb),
                                     std::fabs(rr - rl), std::fabs(rb - rt));
}

// The frame text is drawn in: at the reference point, scaled like the logical units
// times the em, y down, turned by the escapement.
Matrix EmfRecordPlayer::text_frame(const Matrix& l2w, double rx, double ry, double em) const
{
    // Text stands upright whatever the mapping's y direction.
    double ox = rx, oy = ry;
    l2w.TransformPoint(ox, oy);
    double sx = std::hypot(l2w.M11(), l2w.M12()), sy = std::hypot(l2w.M21(), l2w.M22());
    Matrix frame(sx * em, 0, 0, sy * em, 0, 0);
    double base_angle = std::atan2(l2w.M12(), l2w.M11()) * 180 / std::numbers::pi;
    // The escapement turns counter-clockwise on the device, the metric mapping modes
    // (y up) included. Where the writer mirrored the picture itself (extents of
    // opposite signs, a reflecting world transform) it turns the other way, so an axis
    // title at 270 degrees in a y-up chart reads upwards.
    double esc = -double(dc_.state().font.escapement) / 10.0;
    if (dc_.writer_mirrors())
        esc = -esc;
    frame.Rotate(base_angle + esc, MatrixOrder::Append);
    frame.Translate(ox, oy, MatrixOrder::Append);
    return frame;
}

void EmfRecordPlayer::draw_text(double rx, double ry, uint32_t options, std::u16string text,
                                const std::vector<double>& dx)
{
    EmfDcState& dc = dc_.state();
    Graphics& g = dc_.graphics();
    bool update_cp = dc.text_align & 1;
    if (update_cp) {
        rx = dc.cur_x;
        ry = dc.cur_y;
    }
    Matrix l2w = dc_.logical_to_world();
    if (!l2w.IsInvertible())
        return;
    double em = 12;
    bool dingbats = false;
    Font font = logical_font(dc.font, em, dingbats);
    if (!font.IsAvailable() || !(em > 0) || em > 1e6)
        return;
    if (dingbats && !(options & kEtoGlyphIndex))
        for (char16_t& c : text) {
            char32_t u = dingbat_to_unicode(dc.font.face, c);
            c = u && u < 0x10000 ? char16_t(u) : u' '; // unknown symbols are left out
        }
    if (g.SetTransform(text_frame(l2w, rx, ry, em)) != Status::Ok)
        return;
    // In the frame, units are ems.
    StringFormat fmt = StringFormat::GenericTypographic();
    fmt.SetFormatFlags(fmt.GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces);
    RectF box;
    g.MeasureString(text, font, PointF(), fmt, &box);
    const FontFamily& fam = font.GetFamily();
    int style = font.GetStyle();
    double emh = fam.GetEmHeight(style);
    double ascent = emh > 0 ? fam.GetCellAscent(style) / emh : 0.8;
    double descent = emh > 0 ? fam.GetCellDescent(style) / emh : 0.2;
    double width = box.Width;
    if (!dx.empty()) {
        width = 0;
        for (double d : dx)
            width += d;
        width /= em;
    }
    // TA_CENTER 6, TA_RIGHT 2; TA_BASELINE 24, TA_BOTTOM 8
    double x0 = 0, y0 = 0;
    uint32_t h = dc.text_align & 6, v = dc.text_align & 24;
    if (h == 6)
        x0 = -width / 2;
    else if (h == 2)
        x0 = -width;
    if (v == 24)
        y0 = -ascent;
    else if (v == 8)
        y0 = -(ascent + descent);
    if (dc.bk_mode == 2 && !(options & kEtoOpaque))
        g.FillRectangle(SolidBrush(dc.bk_color), x0, y0, width, ascent + descent);
    if (options & kEtoGlyphIndex) {
        draw_glyph_numbers(text, dx, font, em, PointF(float(x0), float(y0)));
        return;
    }
    SolidBrush brush(dc.text_color);
    if (dx.empty()) {
        g.DrawString(text, font, PointF(float(x0), float(y0)), fmt, brush);
    } else {
        // One advance per UTF-16 unit: a character past U+FFFF is its two units drawn
        // together, moved on by both advances.
        double x = x0;
        for (size_t i = 0; i < text.size();) {
            const size_t units = is_surrogate_pair(text, i) ? 2 : 1;
            g.DrawString(std::u16string_view(&text[i], units), font, PointF(float(x), float(y0)), fmt, brush);
            for (size_t k = i; k < i + units && k < dx.size(); ++k)
                x += dx[k] / em;
            i += units;
        }
    }
    if (update_cp) {
        double adv = dx.empty() ? box.Width * em : width * em;
        dc.cur_x += h == 2 ? -adv : adv;
    }
}

// ETO_GLYPH_INDEX: glyph numbers of the writer's font. They mean something only in that
// very font; with a stand-in nothing is drawn.
void EmfRecordPlayer::draw_glyph_numbers(const std::u16string& glyphs, const std::vector<double>& dx, const Font& font,
                                         double em, PointF origin)
{
    const EmfDcState& dc = dc_.state();
    if (font_name_lower(dc.font.face) != font_name_lower(font.face()->family_name()))
        return;
    std::vector<unsigned> ids(glyphs.begin(), glyphs.end());
    std::vector<double> advances;
    for (double d : dx)
        advances.push_back(d / em);
    draw_glyph_indices(dc_.graphics(), ids, advances, font, origin, dc.text_color);
}

} // namespace gfx
