#include "emf_writer.h"

#include <cstring>

namespace qmtest {

namespace {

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

void putf(std::vector<uint8_t>& v, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put32(v, bits);
}

void set32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = uint8_t(x >> (8 * i));
}

} // namespace

EmfWriter::EmfWriter(int32_t frame_w, int32_t frame_h, int32_t dev_px, int32_t dev_mm)
{
    put32(out_, 1);     // EMR_HEADER
    put32(out_, 88);
    // bounds in device pixels
    put32(out_, 0); put32(out_, 0);
    put32(out_, uint32_t(int64_t(frame_w) * dev_px / (dev_mm * 100)));
    put32(out_, uint32_t(int64_t(frame_h) * dev_px / (dev_mm * 100)));
    // frame
    put32(out_, 0); put32(out_, 0); put32(out_, uint32_t(frame_w)); put32(out_, uint32_t(frame_h));
    put32(out_, 0x464D4520);
    put32(out_, 0x10000);
    put32(out_, 0);   // bytes, filled by finish
    put32(out_, 0);   // records
    put16(out_, 16); put16(out_, 0);
    put32(out_, 0); put32(out_, 0); put32(out_, 0);
    put32(out_, uint32_t(dev_px)); put32(out_, uint32_t(dev_px));
    put32(out_, uint32_t(dev_mm)); put32(out_, uint32_t(dev_mm));
}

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
    put32(p, uint32_t(escapement));
    put32(p, uint32_t(escapement));
    put32(p, uint32_t(weight));
    p.push_back(italic); p.push_back(0); p.push_back(0); p.push_back(charset);   // italic, underline, strike, charset
    p.push_back(0); p.push_back(0); p.push_back(0); p.push_back(0);
    for (size_t i = 0; i < 32; ++i)
        put16(p, i < face.size() ? uint16_t(static_cast<unsigned char>(face[i])) : 0);
    bytes(82, p);
}

void EmfWriter::select(uint32_t handle) { words(37, {int32_t(handle)}); }
void EmfWriter::rectangle(int32_t l, int32_t t, int32_t r, int32_t b) { words(43, {l, t, r, b}); }
void EmfWriter::ellipse(int32_t l, int32_t t, int32_t r, int32_t b) { words(42, {l, t, r, b}); }
void EmfWriter::move_to(int32_t x, int32_t y) { words(27, {x, y}); }
void EmfWriter::line_to(int32_t x, int32_t y) { words(54, {x, y}); }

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
    // bounds, graphics mode, scales, EMRTEXT (reference, count, string offset, options,
    // rectangle, dx offset), then the string and the spacing
    std::vector<uint8_t> p;
    for (int i = 0; i < 4; ++i)
        put32(p, 0);
    put32(p, 1);
    putf(p, 0); putf(p, 0);
    put32(p, uint32_t(x)); put32(p, uint32_t(y));
    put32(p, uint32_t(s.size()));
    uint32_t string_offset = 8 + 68;
    uint32_t string_bytes = uint32_t((s.size() * 2 + 3) / 4 * 4);
    put32(p, string_offset);
    put32(p, options);
    for (int32_t v : rect)
        put32(p, uint32_t(v));
    put32(p, dx.empty() ? 0 : string_offset + string_bytes);
    for (char16_t c : s)
        put16(p, uint16_t(c));
    while (p.size() % 4)
        p.push_back(0);
    for (int32_t d : dx)
        put32(p, uint32_t(d));
    bytes(84, p);
}

void EmfWriter::plus(uint16_t type, uint16_t flags, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> p;
    std::vector<uint8_t> rec;
    put16(rec, type);
    put16(rec, flags);
    put32(rec, uint32_t(12 + (data.size() + 3) / 4 * 4));
    put32(rec, uint32_t((data.size() + 3) / 4 * 4));
    rec.insert(rec.end(), data.begin(), data.end());
    while (rec.size() % 4)
        rec.push_back(0);
    put32(p, uint32_t(4 + rec.size()));
    p.insert(p.end(), {'E', 'M', 'F', '+'});
    p.insert(p.end(), rec.begin(), rec.end());
    bytes(70, p);
}

void EmfWriter::plus_header(bool dual)
{
    std::vector<uint8_t> d;
    put32(d, 0xDBC01002);   // version
    put32(d, 1);            // recorded on a video display
    put32(d, 96);           // dots per inch
    put32(d, 96);
    std::vector<uint8_t> p;
    std::vector<uint8_t> rec;
    put16(rec, 0x4001);
    put16(rec, dual ? 1 : 0);
    put32(rec, 28);
    put32(rec, 16);
    rec.insert(rec.end(), d.begin(), d.end());
    put32(p, uint32_t(4 + rec.size()));
    p.insert(p.end(), {'E', 'M', 'F', '+'});
    p.insert(p.end(), rec.begin(), rec.end());
    bytes(70, p);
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
    put32(p, uint32_t(x)); put32(p, uint32_t(y));
    put32(p, 0); put32(p, 0); put32(p, uint32_t(bw)); put32(p, uint32_t(bh));
    uint32_t off_bmi = 80, cb_bmi = 40, off_bits = 120, cb_bits = uint32_t(bw * bh * 4);
    put32(p, off_bmi); put32(p, cb_bmi); put32(p, off_bits); put32(p, cb_bits);
    put32(p, 0); put32(p, 0x00CC0020);
    put32(p, uint32_t(w)); put32(p, uint32_t(h));
    // BITMAPINFOHEADER, top-down 32 bits
    put32(p, 40); put32(p, uint32_t(bw)); put32(p, uint32_t(-bh)); put16(p, 1); put16(p, 32);
    for (int i = 0; i < 6; ++i)
        put32(p, 0);
    for (uint32_t px : pixels)
        put32(p, px);
    bytes(81, p);
}

std::vector<uint8_t> EmfWriter::finish()
{
    std::vector<uint8_t> v = out_;
    // EMR_EOF: no palette entries, offset 16, size 20
    for (uint32_t w : {14u, 20u, 0u, 16u, 20u})
        put32(v, w);
    set32(v, 48, uint32_t(v.size()));
    set32(v, 52, records_ + 1);
    return v;
}

} // namespace qmtest
