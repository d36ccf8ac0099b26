// The records that set the device context's mapping, modes and colours, save and restore
// it, and create, select and delete pens, brushes and fonts.
#include "platform/emf/emf_bitmap.h"
#include "platform/emf/emf_record_player.h"
#include "platform/graphics/image_canvas.h"
#include "platform/utf8_append.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gfx {

namespace {

// The mean colour of a pattern brush's bitmap: how the pattern looks from a distance.
std::optional<Color> pattern_mean_colour(const Bitmap& bitmap)
{
    int w = std::clamp(bitmap.GetWidth(), 1, 64), h = std::clamp(bitmap.GetHeight(), 1, 64);
    ImageCanvas canvas(w, h);
    if (canvas.graphics().DrawImage(bitmap, 0, 0, w, h) != Status::Ok)
        return std::nullopt;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = canvas.pixel(x, y);
            r += c.GetR();
            g += c.GetG();
            b += c.GetB();
        }
    double n = double(w) * h;
    return Color(uint8_t(r / n + 0.5), uint8_t(g / n + 0.5), uint8_t(b / n + 0.5));
}

void read_pair(const EmfRecord& r, double& x, double& y)
{
    x = r.i32(0);
    y = r.i32(4);
}

} // namespace

// ---- mapping ----

void EmfRecordPlayer::set_map_mode(const EmfRecord& r)
{
    dc_.state().map_mode = int(r.u32(0));
}

// An extent or origin: x and y.
void EmfRecordPlayer::set_window_ext(const EmfRecord& r)
{
    read_pair(r, dc_.state().win_ext_x, dc_.state().win_ext_y);
}
void EmfRecordPlayer::set_window_org(const EmfRecord& r)
{
    read_pair(r, dc_.state().win_org_x, dc_.state().win_org_y);
}
void EmfRecordPlayer::set_viewport_ext(const EmfRecord& r)
{
    read_pair(r, dc_.state().vp_ext_x, dc_.state().vp_ext_y);
}
void EmfRecordPlayer::set_viewport_org(const EmfRecord& r)
{
    read_pair(r, dc_.state().vp_org_x, dc_.state().vp_org_y);
}

// SCALEVIEWPORTEXTEX and SCALEWINDOWEXTEX: x and y numerators and denominators.
void EmfRecordPlayer::scale_extent(const EmfRecord& r)
{
    double xn = r.i32(0), xd = r.i32(4), yn = r.i32(8), yd = r.i32(12);
    if (xd == 0 || yd == 0 || !r.ok)
        return;
    EmfDcState& dc = dc_.state();
    bool viewport = r.type == emr::SCALEVIEWPORTEXTEX;
    double& ex = viewport ? dc.vp_ext_x : dc.win_ext_x;
    double& ey = viewport ? dc.vp_ext_y : dc.win_ext_y;
    ex = ex * xn / xd;
    ey = ey * yn / yd;
}

void EmfRecordPlayer::set_world_transform(const EmfRecord& r)
{
    Matrix m(r.f32(0), r.f32(4), r.f32(8), r.f32(12), r.f32(16), r.f32(20));
    if (r.ok && m.IsInvertible())
        dc_.state().xform = m;
}

// MWT_IDENTITY 1, MWT_LEFTMULTIPLY 2, MWT_RIGHTMULTIPLY 3, MWT_SET 4.
void EmfRecordPlayer::modify_world_transform(const EmfRecord& r)
{
    Matrix m(r.f32(0), r.f32(4), r.f32(8), r.f32(12), r.f32(16), r.f32(20));
    uint32_t mode = r.u32(24);
    if (!r.ok)
        return;
    Matrix& xform = dc_.state().xform;
    if (mode == 1) {
        xform = Matrix();
        return;
    }
    if (!m.IsInvertible())
        return;
    if (mode == 2)
        xform.Multiply(m, MatrixOrder::Prepend);
    else if (mode == 3)
        xform.Multiply(m, MatrixOrder::Append);
    else if (mode == 4)
        xform = m;
}

void EmfRecordPlayer::save_dc(const EmfRecord&)
{
    dc_.save();
}

void EmfRecordPlayer::restore_dc(const EmfRecord& r)
{
    int64_t n = r.i32(0);
    if (r.ok)
        dc_.restore(n);
}

// ---- colours and modes ----

void EmfRecordPlayer::set_text_color(const EmfRecord& r)
{
    dc_.state().text_color = emf_colorref(r.u32(0));
}
void EmfRecordPlayer::set_bk_color(const EmfRecord& r)
{
    dc_.state().bk_color = emf_colorref(r.u32(0));
}
void EmfRecordPlayer::set_bk_mode(const EmfRecord& r)
{
    dc_.state().bk_mode = int(r.u32(0));
}
void EmfRecordPlayer::set_text_align(const EmfRecord& r)
{
    dc_.state().text_align = r.u32(0);
}

void EmfRecordPlayer::set_poly_fill_mode(const EmfRecord& r)
{
    dc_.state().fill_mode = r.u32(0) == 2 ? FillMode::Winding : FillMode::Alternate;
}

void EmfRecordPlayer::set_arc_direction(const EmfRecord& r)
{
    dc_.state().clockwise = r.u32(0) == 2;
}
void EmfRecordPlayer::set_rop2(const EmfRecord& r)
{
    dc_.state().rop2 = raster_op_from_rop2(r.u32(0));
}

void EmfRecordPlayer::set_miter_limit(const EmfRecord& r)
{
    float v = r.f32(0);
    // stored as a float by some writers and as an integer by others
    if (!(v >= 1 && v < 1e4))
        v = float(r.u32(0));
    if (v >= 1 && v < 1e4)
        dc_.state().miter_limit = v;
}

// ---- objects ----

// CREATEPEN: handle, style, width (a point), colour.
void EmfRecordPlayer::create_pen(const EmfRecord& r)
{
    uint32_t ih = r.u32(0), style = r.u32(4);
    int32_t width = r.i32(8);
    uint32_t color = r.u32(16);
    if (!r.ok)
        return;
    EmfPen p;
    p.null = (style & 0xf) == 5;
    p.color = emf_colorref(color);
    p.width = std::fabs(double(width));
    p.cosmetic = width <= 1;
    if ((style & 0xf) >= 1 && (style & 0xf) <= 4)
        p.dash = DashStyle(style & 0xf);
    EmfObject o;
    o.pen = p;
    dc_.store(ih, o);
}

// EXTCREATEPEN: handle, the bitmap's offsets and sizes, then the LOGPEN32 (style, width,
// brush style, colour, hatch, dash entries and the entries).
void EmfRecordPlayer::ext_create_pen(const EmfRecord& r)
{
    uint32_t ih = r.u32(0), style = r.u32(20), width = r.u32(24), brush_style = r.u32(28), color = r.u32(32),
             entries = r.u32(40);
    if (!r.ok)
        return;
    EmfPen p;
    p.null = (style & 0xf) == 5 || brush_style == 1;
    p.color = emf_colorref(color);
    bool geometric = (style & 0xf0000) == 0x10000;
    p.width = width;
    p.cosmetic = !geometric || width == 0;
    uint32_t kind = style & 0xf;
    if (kind >= 1 && kind <= 4)
        p.dash = DashStyle(kind);
    if (kind == 7 && entries > 0 && entries <= 64 && r.has(44, size_t(entries) * 4))
        for (uint32_t i = 0; i < entries; ++i)
            p.user_dashes.push_back(float(r.u32(44 + i * 4)));
    switch (style & 0xf00) {
    case 0x100: p.cap = LineCap::Square; break;
    case 0x200: p.cap = LineCap::Flat; break;
    default: p.cap = LineCap::Round; break;
    }
    switch (style & 0xf000) {
    case 0x1000: p.join = LineJoin::Bevel; break;
    case 0x2000: p.join = LineJoin::Miter; break;
    default: p.join = LineJoin::Round; break;
    }
    EmfObject o;
    o.pen = p;
    dc_.store(ih, o);
}

void EmfRecordPlayer::create_brush(const EmfRecord& r)
{
    uint32_t ih = r.u32(0), style = r.u32(4), color = r.u32(8);
    if (!r.ok)
        return;
    EmfObject o;
    Color c = emf_colorref(color);
    if (style == 2) // hatched: thin lines of the colour, seen as a light tint of it
        c = Color(80, c.GetR(), c.GetG(), c.GetB());
    o.brush = EmfBrush{style == 1, c};
    dc_.store(ih, o);
}

// CREATEMONOBRUSH and CREATEDIBPATTERNBRUSHPT: handle, usage, the bitmap: its mean colour.
void EmfRecordPlayer::create_pattern_brush(const EmfRecord& r)
{
    uint32_t ih = r.u32(0), off_bmi = r.u32(8), cb_bmi = r.u32(12), off_bits = r.u32(16), cb_bits = r.u32(20);
    if (!r.ok)
        return;
    EmfObject o;
    o.brush = EmfBrush{false, Color(128, 128, 128)};
    if (off_bmi >= 8 && off_bits >= 8 && r.has(off_bmi - 8, cb_bmi) && r.has(off_bits - 8, cb_bits))
        if (auto bmp = decode_dib(r.params + off_bmi - 8, cb_bmi, r.params + off_bits - 8, cb_bits, 0, 0, 0, 0))
            if (auto c = pattern_mean_colour(*bmp))
                o.brush->color = *c;
    dc_.store(ih, o);
}

// EXTCREATEFONTINDIRECTW: handle, then the LOGFONTW (height, width, escapement,
// orientation, weight, italic, underline, strike-out, charset, ..., face of 32 UTF-16 units).
void EmfRecordPlayer::create_font(const EmfRecord& r)
{
    uint32_t ih = r.u32(0);
    EmfFont f;
    f.height = r.i32(4);
    f.escapement = r.i32(12);
    f.weight = r.i32(20);
    f.italic = r.has(24, 1) && r.params[24] != 0;
    f.charset = r.has(27, 1) ? r.params[27] : 0;
    if (!r.ok)
        return;
    for (size_t i = 0; i < 32 && r.has(32 + i * 2, 2); ++i) {
        char16_t c = char16_t(r.u16(32 + i * 2));
        if (c == 0)
            break;
        append_utf8(f.face, c >= 0xD800 && c <= 0xDFFF ? U'\uFFFD' : char32_t(c));
    }
    EmfObject o;
    o.font = f;
    dc_.store(ih, o);
}

void EmfRecordPlayer::select_object(const EmfRecord& r)
{
    dc_.select(r.u32(0));
}
void EmfRecordPlayer::delete_object(const EmfRecord& r)
{
    dc_.erase(r.u32(0));
}

} // namespace gfx
