/*
 * Builds enhanced-metafile byte streams for test fixtures. LeBytes lays out parameter bytes lowest
 * byte first, and each EmfWriter record method encodes its parameters and hands them to bytes(),
 * which pads them, prefixes the record type and size, appends them to out_ and counts them in
 * records_. The constructor must run first because it writes the 88-byte header that every later
 * record follows. EMF+ records travel inside comment records, as a signature followed by their own
 * headers. finish() appends the end record to a copy and patches the header's total size and
 * record count, so it can be called more than once.
 */
#include "emf_writer.h"

#include <algorithm>
#include <cstring>

namespace qmtest {

namespace {

// Lowest byte first: 0x11223344 is written as 44 33 22 11. Every multi-byte field goes through
// this or put16, so the stream is little-endian whatever the host's byte order.
void put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

void put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

// memcpy copies the float's bit pattern into an integer without breaking aliasing rules, so a
// float field is stored as its four raw IEEE bytes.
void putf(std::vector<uint8_t>& v, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put32(v, bits);
}

// Overwrites four bytes that already exist; at + 4 must not exceed the size. finish only patches
// header fields, which keeps this true.
void set32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = uint8_t(x >> (8 * i));
}

} // namespace

LeBytes& LeBytes::u8(uint8_t v)
{
    b_.push_back(v);
    return *this;
}

LeBytes& LeBytes::u16(uint16_t v)
{
    put16(b_, v);
    return *this;
}

LeBytes& LeBytes::u32(uint32_t v)
{
    put32(b_, v);
    return *this;
}

LeBytes& LeBytes::f32(float v)
{
    putf(b_, v);
    return *this;
}

LeBytes& LeBytes::utf16(const std::u16string& s)
{
    for (char16_t c : s)
        put16(b_, uint16_t(c));
    return *this;
}

LeBytes& LeBytes::raw(const std::vector<uint8_t>& v)
{
    b_.insert(b_.end(), v.begin(), v.end());
    return *this;
}

// Zero-fills up to the next multiple of four, so 6 bytes become 8; an aligned buffer is left
// unchanged.
LeBytes& LeBytes::pad4()
{
    while (b_.size() % 4)
        b_.push_back(0);
    return *this;
}

// The single pixel count and millimetre count serve both axes, so the pixels are square.
EmfWriter::EmfWriter(int32_t frame_w, int32_t frame_h, int32_t dev_px, int32_t dev_mm)
    : EmfWriter(frame_w, frame_h, EmfDevice{dev_px, dev_px, dev_mm, dev_mm})
{
}

EmfWriter::EmfWriter(int32_t frame_w, int32_t frame_h, EmfDevice dev)
{
    put32(out_, 1); // EMR_HEADER
    // 88 is this header's own length, and the words and halfwords written below add up to it;
    // adding a field means changing this value too.
    put32(out_, 88);
    // bounds in device pixels
    put32(out_, 0);
    put32(out_, 0);
    // Device-pixel bounds are the frame in hundredths of a millimetre times pixels per millimetre.
    // With the defaults (1000 px over 250 mm) a frame of 5000 gives 5000*1000/(250*100) = 200. The
    // 64-bit products keep large frames from overflowing before the division, which truncates.
    put32(out_, uint32_t(int64_t(frame_w) * dev.px_w / (int64_t(dev.mm_w) * 100)));
    put32(out_, uint32_t(int64_t(frame_h) * dev.px_h / (int64_t(dev.mm_h) * 100)));
    // frame
    put32(out_, 0);
    put32(out_, 0);
    put32(out_, uint32_t(frame_w));
    put32(out_, uint32_t(frame_h));
    put32(out_, 0x464D4520);
    put32(out_, 0x10000);
    put32(out_, 0); // bytes, filled by finish
    put32(out_, 0); // records
    put16(out_, 16);
    put16(out_, 0);
    put32(out_, 0);
    put32(out_, 0);
    put32(out_, 0);
    put32(out_, uint32_t(dev.px_w));
    put32(out_, uint32_t(dev.px_h));
    put32(out_, uint32_t(dev.mm_w));
    put32(out_, uint32_t(dev.mm_h));
}

// Every record passes through here. The parameters are copied and zero-padded to whole words, and
// the size counts the 8 bytes of type and size as well: 5 parameter bytes pad to 8 and give a size
// of 16. records_ counts the record for finish.
void EmfWriter::bytes(uint32_t type, const std::vector<uint8_t>& params)
{
    std::vector<uint8_t> p = params;
    while (p.size() % 4)
        p.push_back(0);
    put32(out_, type);
    put32(out_, uint32_t(p.size() + 8));
    out_.insert(out_.end(), p.begin(), p.end());
    ++records_;
}

// Each value becomes its two's-complement four bytes, so negative coordinates and colour words
// keep their bit patterns.
void EmfWriter::words(uint32_t type, std::initializer_list<int32_t> params)
{
    std::vector<uint8_t> p;
    for (int32_t w : params)
        put32(p, uint32_t(w));
    bytes(type, p);
}

void EmfWriter::create_pen(uint32_t handle, uint32_t style, int32_t width, uint32_t colorref)
{
    words(38, {int32_t(handle), int32_t(style), width, 0, int32_t(colorref)});
}

void EmfWriter::create_brush(uint32_t handle, uint32_t style, uint32_t colorref)
{
    words(39, {int32_t(handle), int32_t(style), int32_t(colorref), 0});
}

void EmfWriter::create_font(uint32_t handle, int32_t height, int32_t weight, bool italic, const std::string& face,
                            int32_t escapement, uint8_t charset)
{
    std::vector<uint8_t> p;
    put32(p, handle);
    put32(p, uint32_t(height));
    put32(p, 0);
    // The same escapement fills two consecutive words, the escapement and orientation of the font
    // description, so the line of text and each character turn together.
    put32(p, uint32_t(escapement));
    put32(p, uint32_t(escapement));
    put32(p, uint32_t(weight));
    p.push_back(italic);
    p.push_back(0);
    p.push_back(0);
    p.push_back(charset); // italic, underline, strike, charset
    p.push_back(0);
    p.push_back(0);
    p.push_back(0);
    p.push_back(0);
    // The face name is 32 UTF-16 units: each byte is widened to one unit, the rest are zeros, and
    // longer names are cut to 32.
    for (size_t i = 0; i < 32; ++i)
        put16(p, i < face.size() ? uint16_t(static_cast<unsigned char>(face[i])) : 0);
    bytes(82, p);
}

void EmfWriter::select(uint32_t handle)
{
    words(37, {int32_t(handle)});
}
void EmfWriter::rectangle(int32_t l, int32_t t, int32_t r, int32_t b)
{
    words(43, {l, t, r, b});
}
void EmfWriter::ellipse(int32_t l, int32_t t, int32_t r, int32_t b)
{
    words(42, {l, t, r, b});
}
void EmfWriter::move_to(int32_t x, int32_t y)
{
    words(27, {x, y});
}
void EmfWriter::line_to(int32_t x, int32_t y)
{
    words(54, {x, y});
}

// Bounds are left zero. A count follows, then each point as two 16-bit halves, with the casts
// keeping negative values' bit patterns.
void EmfWriter::polygon16(const std::vector<std::pair<int16_t, int16_t>>& pts)
{
    std::vector<uint8_t> p;
    for (int i = 0; i < 4; ++i)
        put32(p, 0);
    put32(p, uint32_t(pts.size()));
    for (auto [x, y] : pts) {
        put16(p, uint16_t(x));
        put16(p, uint16_t(y));
    }
    bytes(86, p);
}

// Same layout as polygon16, but with 32-bit coordinates.
void EmfWriter::polyline(const std::vector<std::pair<int32_t, int32_t>>& pts)
{
    std::vector<uint8_t> p;
    for (int i = 0; i < 4; ++i)
        put32(p, 0);
    put32(p, uint32_t(pts.size()));
    for (auto [x, y] : pts) {
        put32(p, uint32_t(x));
        put32(p, uint32_t(y));
    }
    bytes(4, p);
}

void EmfWriter::world_transform(float m11, float m12, float m21, float m22, float dx, float dy)
{
    std::vector<uint8_t> p;
    for (float f : {m11, m12, m21, m22, dx, dy})
        putf(p, f);
    bytes(35, p);
}

void EmfWriter::text(int32_t x, int32_t y, const std::u16string& s, const std::vector<int32_t>& dx, uint32_t options,
                     std::array<int32_t, 4> rect)
{
    // Builds an EmfText with the remaining fields at their defaults: graphics mode 1, zero scales,
    // UTF-16 characters.
    text(EmfText{.x = x, .y = y, .chars = s, .dx = dx, .options = options, .rect = rect});
}

void EmfWriter::text(const EmfText& t)
{
    // bounds, graphics mode, scales, EMRTEXT (reference, count, string offset, options,
    // rectangle, dx offset), then the string and the spacing
    LeBytes p;
    p.i32(0).i32(0).i32(0).i32(0);
    p.u32(t.graphics_mode).f32(t.ex_scale).f32(t.ey_scale);
    p.i32(t.x).i32(t.y).u32(uint32_t(t.chars.size()));
    // Offsets count from the start of the record: 8 bytes of type and size, plus 68 fixed
    // parameter bytes (16 bounds, 4 mode, 8 scales, 40 for the text structure). The string
    // therefore starts right after them.
    uint32_t string_offset = 8 + 68;
    size_t char_bytes = t.ansi ? 1 : 2;
    // The string is rounded up to whole words: 9 UTF-16 characters take 18 bytes and round to 20,
    // which puts the spacing at 76 + 20 = 96.
    uint32_t string_bytes = uint32_t((t.chars.size() * char_bytes + 3) / 4 * 4);
    p.u32(string_offset).u32(t.options);
    for (int32_t v : t.rect)
        p.i32(v);
    // A zero spacing offset means the record carries no spacing array.
    p.u32(t.dx.empty() ? 0 : string_offset + string_bytes);
    if (t.ansi) {
        // ANSI text keeps only the low byte of each UTF-16 unit.
        for (char16_t c : t.chars)
            p.u8(uint8_t(c));
    } else {
        p.utf16(t.chars);
    }
    // Padding here makes the spacing array start exactly where string_bytes says it does.
    p.pad4();
    for (int32_t d : t.dx)
        p.i32(d);
    bytes(t.ansi ? 83 : 84, p);
}

void EmfWriter::modify_world_transform(float m11, float m12, float m21, float m22, float dx, float dy, uint32_t mode)
{
    bytes(36, LeBytes().f32(m11).f32(m12).f32(m21).f32(m22).f32(dx).f32(dy).u32(mode));
}

void EmfWriter::set_pixel(int32_t x, int32_t y, uint32_t colorref)
{
    words(15, {x, y, int32_t(colorref)});
}

void EmfWriter::select_clip_region(uint32_t mode, const std::vector<std::array<int32_t, 4>>& rects)
{
    // RGNDATA: header (size, type, count, bytes of rectangles, bounds), then the rectangles
    LeBytes region;
    // With no rectangles the region stays empty, and the record holds only a size of 0 and the
    // mode.
    if (!rects.empty()) {
        // The bound is the union of the rectangles: {0,0,10,10} and {20,5,30,15} give {0,0,30,15}.
        std::array<int32_t, 4> bound = rects[0];
        for (const auto& r : rects) {
            bound[0] = std::min(bound[0], r[0]);
            bound[1] = std::min(bound[1], r[1]);
            bound[2] = std::max(bound[2], r[2]);
            bound[3] = std::max(bound[3], r[3]);
        }
        // The region header is 32 bytes, and each rectangle adds 16.
        region.u32(32).u32(1).u32(uint32_t(rects.size())).u32(uint32_t(rects.size() * 16));
        for (int32_t v : bound)
            region.i32(v);
        for (const auto& r : rects)
            for (int32_t v : r)
                region.i32(v);
    }
    bytes(75, LeBytes().u32(uint32_t(region.bytes().size())).u32(mode).raw(region));
}

void EmfWriter::gradient_fill(uint32_t mode, const std::vector<EmfVertex>& vertices,
                              const std::vector<uint32_t>& indices)
{
    // Mode 2 takes index triples and the other modes take pairs. The shape count uses integer
    // division, so 7 indices in mode 2 count as 2 triangles.
    size_t per = mode == 2 ? 3 : 2;
    LeBytes p;
    p.i32(0).i32(0).i32(-1).i32(-1);
    p.u32(uint32_t(vertices.size())).u32(uint32_t(indices.size() / per)).u32(mode);
    for (const EmfVertex& v : vertices)
        p.i32(v.x).i32(v.y).u16(v.r).u16(v.g).u16(v.b).u16(v.a);
    for (uint32_t i : indices)
        p.u32(i);
    bytes(118, p);
}

void EmfWriter::small_text(int32_t x, int32_t y, const std::u16string& s, uint32_t options, std::array<int32_t, 4> rect)
{
    LeBytes p;
    // A graphics-mode word of 1 and two scale floats of 1 always follow the options. No padding is
    // added here; bytes() pads the record.
    p.i32(x).i32(y).u32(uint32_t(s.size())).u32(options).u32(1).f32(1).f32(1);
    // The rectangle is written only when option 0x100 is clear, and 8-bit characters are used when
    // 0x200 is set, matching the header's two option names.
    if (!(options & 0x100))
        for (int32_t v : rect)
            p.i32(v);
    if (options & 0x200) {
        for (char16_t c : s)
            p.u8(uint8_t(c));
    } else {
        p.utf16(s);
    }
    bytes(108, p);
}

void EmfWriter::comment(const std::vector<uint8_t>& data)
{
    // The size word counts only the data given, not the padding that bytes() may add after it.
    bytes(70, LeBytes().u32(uint32_t(data.size())).raw(data));
}

void EmfWriter::plus(uint16_t type, uint16_t flags, const std::vector<uint8_t>& data)
{
    plus(std::vector<EmfPlusRecord>{{type, flags, data}});
}

void EmfWriter::plus(const std::vector<EmfPlusRecord>& records)
{
    LeBytes p;
    // After the signature, each record has type, flags, total size (12 + padded data), data size
    // and data, padded. For example, 5 data bytes pad to 8 and give a size of 20.
    p.raw({'E', 'M', 'F', '+'});
    for (const EmfPlusRecord& r : records) {
        uint32_t padded = uint32_t((r.data.size() + 3) / 4 * 4);
        p.u16(r.type).u16(r.flags).u32(12 + padded).u32(padded).raw(r.data).pad4();
    }
    comment(p);
}

void EmfWriter::plus_header(bool dual, uint32_t dpi)
{
    // version, recorded on a video display, dots per inch
    plus(0x4001, dual ? 1 : 0, LeBytes().u32(0xDBC01002).u32(1).u32(dpi).u32(dpi));
}

void EmfWriter::bitblt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop)
{
    // bounds, destination, raster code, source position and transform, colour, usage and
    // an empty bitmap description
    words(76, {0, 0, 0, 0, x, y, w, h, int32_t(rop), 0, 0, 0x3f800000, 0, 0, 0x3f800000, 0, 0, 0, 0, 0, 0, 0, 0});
}

void EmfWriter::stretch_dib(int32_t x, int32_t y, int32_t w, int32_t h, int32_t bw, int32_t bh,
                            const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> p;
    for (int i = 0; i < 4; ++i)
        put32(p, 0);
    put32(p, uint32_t(x));
    put32(p, uint32_t(y));
    put32(p, 0);
    put32(p, 0);
    put32(p, uint32_t(bw));
    put32(p, uint32_t(bh));
    // Offsets count from the start of the record. The 8 header bytes and 72 fixed parameter bytes
    // put the bitmap header at 80; that header is 40 bytes, so the pixels start at 120. Each pixel
    // takes 4 bytes, so a 2x2 bitmap needs 16.
    uint32_t off_bmi = 80, cb_bmi = 40, off_bits = 120, cb_bits = uint32_t(bw * bh * 4);
    put32(p, off_bmi);
    put32(p, cb_bmi);
    put32(p, off_bits);
    put32(p, cb_bits);
    put32(p, 0);
    put32(p, 0x00CC0020);
    put32(p, uint32_t(w));
    put32(p, uint32_t(h));
    // BITMAPINFOHEADER, top-down 32 bits
    put32(p, 40);
    put32(p, uint32_t(bw));
    put32(p, uint32_t(-bh));
    put16(p, 1);
    put16(p, 32);
    for (int i = 0; i < 6; ++i)
        put32(p, 0);
    for (uint32_t px : pixels)
        put32(p, px);
    bytes(81, p);
}

std::vector<uint8_t> EmfWriter::finish()
{
    // Works on a copy, so out_ and records_ are left unchanged: finish can be called again, and
    // records added afterwards still go before the end record.
    std::vector<uint8_t> v = out_;
    // EMR_EOF: no palette entries, offset 16, size 20
    for (uint32_t w : {14u, 20u, 0u, 16u, 20u})
        put32(v, w);
    // The total size includes the end record. records_ started at 1 for the header, and +1 counts
    // the end record, so the shapes fixture's 8 drawing records give a count of 10.
    set32(v, 48, uint32_t(v.size()));
    set32(v, 52, records_ + 1);
    return v;
}

} // namespace qmtest
