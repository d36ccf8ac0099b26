// Translating a Windows metafile's drawing: lines and shapes, text (8-bit characters
// decoded by the font's character set) and device-independent bitmaps.
#include "platform/byte_reader.h"
#include "platform/emf/emf_reader.h"
#include "platform/emf/wmf_translator.h"
#include "platform/richtext/rtf_codepage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gfx::wmf {

// The size of a bitmap's BITMAPINFO (header, masks and colour table) at the start of a
// DIB, or 0 when it cannot be read from the bytes there.
size_t dib_info_size(const uint8_t* p, size_t n, uint16_t usage)
{
    if (n < 12)
        return 0;
    uint32_t header = read_le32(p);
    auto u16 = [&](size_t at) { return uint32_t(read_le16(p + at)); };
    auto u32 = [&](size_t at) { return read_le32(p + at); };
    uint64_t colours = 0, entry = usage == 1 ? 2 : 4, masks = 0;
    if (header == 12) { // BITMAPCOREHEADER
        uint32_t bits = u16(10);
        colours = bits <= 8 ? (uint64_t(1) << bits) : 0;
        entry = usage == 1 ? 2 : 3;
    } else if (header >= 40 && header <= n) {
        uint32_t bits = u16(14), compression = u32(16), used = u32(32);
        colours = used ? used : (bits <= 8 ? (uint64_t(1) << bits) : 0);
        if (header == 40 && compression == 3) // BI_BITFIELDS: three masks follow
            masks = 12;
        else if (header == 40 && compression == 6) // BI_ALPHABITFIELDS
            masks = 16;
    } else {
        return 0;
    }
    uint64_t total = uint64_t(header) + masks + colours * entry;
    return total <= n ? size_t(total) : 0;
}

void Translator::points16(const WmfRecord& r, size_t at, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        int16_t x = r.i16(at + i * 4), y = r.i16(at + i * 4 + 2);
        see(x, y);
        out_.u16(uint16_t(x));
        out_.u16(uint16_t(y));
    }
}

void Translator::poly(const WmfRecord& r, uint32_t type)
{
    int16_t n = r.i16(0);
    if (!r.ok || n <= 0 || !r.has(2, size_t(n) * 4))
        return;
    out_.begin(type);
    out_.no_bounds();
    out_.u32(uint32_t(n));
    points16(r, 2, size_t(n));
    out_.end();
}

void Translator::polypolygon(const WmfRecord& r)
{
    uint16_t n = r.u16(0);
    if (!r.ok || n == 0 || !r.has(2, size_t(n) * 2))
        return;
    size_t total = 0;
    for (uint16_t i = 0; i < n; ++i)
        total += r.u16(2 + size_t(i) * 2);
    size_t at = 2 + size_t(n) * 2;
    if (total == 0 || !r.has(at, total * 4))
        return;
    out_.begin(emr::POLYPOLYGON16);
    out_.no_bounds();
    out_.u32(n);
    out_.u32(uint32_t(total));
    for (uint16_t i = 0; i < n; ++i)
        out_.u32(r.u16(2 + size_t(i) * 2));
    points16(r, at, total);
    out_.end();
}

void Translator::arc_like(const WmfRecord& r, uint32_t type)
{
    int32_t ye = r.i16(0), xe = r.i16(2), ys = r.i16(4), xs = r.i16(6);
    Rect rc = reversed_rect(r, 8);
    if (!r.ok)
        return;
    out_.begin(type);
    out_.rect(rc);
    out_.i32(xs);
    out_.i32(ys);
    out_.i32(xe);
    out_.i32(ye);
    out_.end();
}

// 8-bit text at (x, y): Symbol text keeps its codes (the player maps them by the
// font), any other is decoded by the font's code page. dx (one per byte) is kept
// when decoding gave one character per byte.
void Translator::text(int32_t x, int32_t y, uint16_t options, const Rect& clip, const uint8_t* s, size_t n,
                      std::vector<int32_t> dx)
{
    see(x, y);
    bool symbol = dc_.charset == kSymbolCharset;
    std::u16string wide;
    if (!symbol) {
        std::u32string decoded = richtext::decode_bytes(std::string(reinterpret_cast<const char*>(s), n),
                                                        richtext::codepage_for_charset(dc_.charset, 1252));
        for (char32_t c : decoded) {
            if (c >= 0x10000) {
                c -= 0x10000;
                wide.push_back(char16_t(0xD800 + (c >> 10)));
                wide.push_back(char16_t(0xDC00 + (c & 0x3FF)));
            } else {
                wide.push_back(char16_t(c));
            }
        }
        if (wide.size() != n)
            dx.clear();
    }
    size_t chars = symbol ? n : wide.size();
    size_t string_bytes = symbol ? n : wide.size() * 2;
    out_.begin(symbol ? emr::EXTTEXTOUTA : emr::EXTTEXTOUTW);
    out_.no_bounds();
    out_.u32(1); // GM_COMPATIBLE
    out_.f32(0);
    out_.f32(0);
    out_.i32(x);
    out_.i32(y);
    out_.u32(uint32_t(chars));
    out_.u32(76); // the string right after the fixed part
    out_.u32(options);
    out_.rect(clip);
    out_.u32(dx.empty() ? 0 : uint32_t(76 + pad4(string_bytes)));
    if (symbol)
        out_.bytes(s, n);
    else
        for (char16_t c : wide)
            out_.u16(uint16_t(c));
    out_.pad4();
    for (int32_t d : dx)
        out_.i32(d);
    out_.end();
}

void Translator::text_out(const WmfRecord& r)
{
    int16_t n = r.i16(0);
    if (!r.ok || n <= 0 || !r.has(2, size_t(n)))
        return;
    size_t after = 2 + ((size_t(n) + 1) & ~size_t(1));
    int32_t y = r.i16(after), x = r.i16(after + 2);
    if (!r.ok)
        return;
    text(x, y, 0, Rect{}, r.params + 2, size_t(n), {});
}

void Translator::ext_text_out(const WmfRecord& r)
{
    int32_t y = r.i16(0), x = r.i16(2);
    int16_t n = r.i16(4);
    uint16_t options = r.u16(6);
    if (!r.ok || n < 0)
        return;
    size_t at = 8;
    Rect clip;
    if (options & 0x0006) { // ETO_OPAQUE, ETO_CLIPPED: a rectangle comes first
        clip = Rect{r.i16(8), r.i16(10), r.i16(12), r.i16(14)};
        if (!r.ok)
            return;
        at += 8;
    }
    if (!r.has(at, size_t(n)))
        return;
    const uint8_t* s = r.params + at;
    std::vector<int32_t> dx;
    size_t dx_at = at + ((size_t(n) + 1) & ~size_t(1));
    if (n > 0 && r.has(dx_at, size_t(n) * 2))
        for (int16_t i = 0; i < n; ++i)
            dx.push_back(r.i16(dx_at + size_t(i) * 2));
    options &= ~uint16_t(0x0010); // glyph numbers mean nothing in 8-bit text
    text(x, y, options, clip, s, size_t(n), std::move(dx));
}

void Translator::stretch_dib(const WmfRecord& r, size_t dib_at, uint16_t usage, uint32_t rop, int32_t xd, int32_t yd,
                             int32_t wd, int32_t hd, int32_t xs, int32_t ys, int32_t ws, int32_t hs)
{
    if (!r.ok || !r.has(dib_at, 1))
        return;
    size_t n = r.param_size - dib_at;
    size_t info = dib_info_size(r.params + dib_at, n, usage);
    if (info == 0)
        return;
    see(xd, yd);
    see(xd + wd, yd + hd);
    size_t bits = n - info;
    out_.begin(emr::STRETCHDIBITS);
    out_.no_bounds();
    for (int32_t v : {xd, yd, xs, ys, ws, hs})
        out_.i32(v);
    out_.u32(80);
    out_.u32(uint32_t(info));
    out_.u32(uint32_t(80 + pad4(info)));
    out_.u32(uint32_t(bits));
    out_.u32(usage);
    out_.u32(rop);
    out_.i32(wd);
    out_.i32(hd);
    out_.bytes(r.params + dib_at, info);
    out_.pad4();
    out_.bytes(r.params + dib_at + info, bits);
    out_.end();
}

// A blit without a bitmap: the brush against the picture.
void Translator::pattern_blit(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop)
{
    see(x, y);
    see(x + w, y + h);
    out_.begin(emr::BITBLT);
    out_.no_bounds();
    for (int32_t v : {x, y, w, h})
        out_.i32(v);
    out_.u32(rop);
    out_.i32(0);
    out_.i32(0);
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        out_.f32(v);
    for (int i = 0; i < 6; ++i) // background colour, usage, no bitmap
        out_.u32(0);
    out_.end();
}

// A blit without a bitmap whose destination's height, width, y and x are at `at`.
void Translator::brush_blit(const WmfRecord& r, uint32_t rop, size_t at)
{
    int32_t h = r.i16(at), w = r.i16(at + 2), y = r.i16(at + 4), x = r.i16(at + 6);
    if (r.ok)
        pattern_blit(x, y, w, h, rop);
}

// The blits come with or without a bitmap; without one, the record has exactly the
// size its function number announces (high byte + 3 words).
bool Translator::has_bitmap(const WmfRecord& r)
{
    return r.param_size + 6 != (size_t(r.function >> 8) + 3) * 2;
}

void Translator::dib_bit_blt(const WmfRecord& r)
{
    uint32_t rop = r.u32(0);
    if (!has_bitmap(r)) {
        brush_blit(r, rop, 10);
        return;
    }
    if (r.function == meta::BITBLT)
        return; // device-dependent bitmaps of 16-bit Windows: not drawn
    int32_t ys = r.i16(4), xs = r.i16(6), h = r.i16(8), w = r.i16(10), yd = r.i16(12), xd = r.i16(14);
    stretch_dib(r, 16, 0, rop, xd, yd, w, h, xs, ys, w, h);
}

void Translator::dib_stretch_blt(const WmfRecord& r)
{
    uint32_t rop = r.u32(0);
    if (!has_bitmap(r)) {
        brush_blit(r, rop, 14);
        return;
    }
    if (r.function == meta::STRETCHBLT)
        return;
    int32_t hs = r.i16(4), ws = r.i16(6), ys = r.i16(8), xs = r.i16(10);
    int32_t hd = r.i16(12), wd = r.i16(14), yd = r.i16(16), xd = r.i16(18);
    stretch_dib(r, 20, 0, rop, xd, yd, wd, hd, xs, ys, ws, hs);
}

// MOVETO and LINETO: y, x.
void Translator::move_or_line_to(const WmfRecord& r)
{
    int32_t y = r.i16(0), x = r.i16(2);
    if (!r.ok)
        return;
    see(x, y);
    word(r.function == meta::MOVETO ? emr::MOVETOEX : emr::LINETO, {x, y});
}

// RECTANGLE and ELLIPSE: the box.
void Translator::box_shape(const WmfRecord& r)
{
    Rect rc = reversed_rect(r, 0);
    if (r.ok)
        word(r.function == meta::RECTANGLE ? emr::RECTANGLE : emr::ELLIPSE, {rc.left, rc.top, rc.right, rc.bottom});
}

// ROUNDRECT: the corners' height and width, then the box.
void Translator::round_rect(const WmfRecord& r)
{
    int32_t h = r.i16(0), w = r.i16(2);
    Rect rc = reversed_rect(r, 4);
    if (r.ok)
        word(emr::ROUNDRECT, {rc.left, rc.top, rc.right, rc.bottom, w, h});
}

void Translator::arc(const WmfRecord& r)
{
    arc_like(r, emr::ARC);
}
void Translator::pie(const WmfRecord& r)
{
    arc_like(r, emr::PIE);
}
void Translator::chord(const WmfRecord& r)
{
    arc_like(r, emr::CHORD);
}
void Translator::polygon(const WmfRecord& r)
{
    poly(r, emr::POLYGON16);
}
void Translator::polyline(const WmfRecord& r)
{
    poly(r, emr::POLYLINE16);
}

// SETPIXEL: colour, y, x.
void Translator::set_pixel(const WmfRecord& r)
{
    uint32_t c = r.u32(0);
    int32_t y = r.i16(4), x = r.i16(6);
    if (!r.ok)
        return;
    see(x, y);
    word(emr::SETPIXELV, {x, y, int32_t(c)});
}

// PATBLT: raster code, height, width, y, x.
void Translator::pat_blt(const WmfRecord& r)
{
    brush_blit(r, r.u32(0), 4);
}

// STRETCHDIB: raster code, usage, source height, width, y and x, destination height,
// width, y and x, then the bitmap.
void Translator::stretch_dib_record(const WmfRecord& r)
{
    uint32_t rop = r.u32(0);
    uint16_t usage = r.u16(4);
    int32_t hs = r.i16(6), ws = r.i16(8), ys = r.i16(10), xs = r.i16(12);
    int32_t hd = r.i16(14), wd = r.i16(16), yd = r.i16(18), xd = r.i16(20);
    stretch_dib(r, 22, usage, rop, xd, yd, wd, hd, xs, ys, ws, hs);
}

// SETDIBTODEV: usage, colour usage, scan lines, start scan, source y and x, height,
// width, destination y and x, then the bitmap.
void Translator::set_dib_to_dev(const WmfRecord& r)
{
    uint16_t usage = r.u16(0);
    int32_t ys = r.i16(6), xs = r.i16(8), h = r.i16(10), w = r.i16(12), yd = r.i16(14), xd = r.i16(16);
    stretch_dib(r, 18, usage, kSrcCopy, xd, yd, w, h, xs, ys, w, h);
}

} // namespace gfx::wmf
