#pragma once
// A tiny enhanced-metafile writer for test fixtures and the fuzz corpus: a header with a
// chosen frame and reference device, then records as the tests spell them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace qmtest {

// Little-endian parameter bytes, built in the order a record lays them out.
class LeBytes {
public:
    LeBytes& u8(uint8_t v);
    LeBytes& u16(uint16_t v);
    LeBytes& u32(uint32_t v);
    LeBytes& i32(int32_t v) { return u32(uint32_t(v)); }
    LeBytes& f32(float v);
    LeBytes& utf16(const std::u16string& s); // no terminator
    LeBytes& raw(const std::vector<uint8_t>& v);
    LeBytes& pad4();
    const std::vector<uint8_t>& bytes() const { return b_; }
    operator const std::vector<uint8_t>&() const { return b_; }

private:
    std::vector<uint8_t> b_;
};

// The reference device of a picture: its size in pixels and in millimetres.
struct EmfDevice {
    int32_t px_w = 1000, px_h = 1000, mm_w = 250, mm_h = 250;
};

// One text record (EXTTEXTOUTW, or EXTTEXTOUTA with ansi set). With ETO_GLYPH_INDEX in
// the options, chars holds glyph numbers.
struct EmfText {
    int32_t x = 0, y = 0;
    std::u16string chars;
    std::vector<int32_t> dx;
    uint32_t options = 0;
    std::array<int32_t, 4> rect{};
    uint32_t graphics_mode = 1;
    float ex_scale = 0, ey_scale = 0;
    bool ansi = false;
};

// A vertex of GRADIENTFILL: position and 16-bit channels.
struct EmfVertex {
    int32_t x = 0, y = 0;
    uint16_t r = 0, g = 0, b = 0, a = 0;
};

// One EMF+ record: type, flags and data (padded to whole words when written).
struct EmfPlusRecord {
    uint16_t type = 0;
    uint16_t flags = 0;
    std::vector<uint8_t> data;
};

class EmfWriter {
public:
    // Frame in hundredths of a millimetre; the reference device has dev_px pixels over
    // dev_mm millimetres (default: 4 pixels per millimetre).
    EmfWriter(int32_t frame_w, int32_t frame_h, int32_t dev_px = 1000, int32_t dev_mm = 250);
    // A reference device whose pixels need not be square.
    EmfWriter(int32_t frame_w, int32_t frame_h, EmfDevice device);

    void words(uint32_t type, std::initializer_list<int32_t> params);
    void bytes(uint32_t type, const std::vector<uint8_t>& params);

    void create_pen(uint32_t handle, uint32_t style, int32_t width, uint32_t colorref);
    void create_brush(uint32_t handle, uint32_t style, uint32_t colorref);
    void create_font(uint32_t handle, int32_t height, int32_t weight, bool italic, const std::string& face,
                     int32_t escapement = 0, uint8_t charset = 0);
    void select(uint32_t handle);
    void rectangle(int32_t l, int32_t t, int32_t r, int32_t b);
    void ellipse(int32_t l, int32_t t, int32_t r, int32_t b);
    void move_to(int32_t x, int32_t y);
    void line_to(int32_t x, int32_t y);
    void polygon16(const std::vector<std::pair<int16_t, int16_t>>& pts);
    void polyline(const std::vector<std::pair<int32_t, int32_t>>& pts);
    void world_transform(float m11, float m12, float m21, float m22, float dx, float dy);
    // MODIFYWORLDTRANSFORM: mode 1 resets, 2 multiplies on the left, 3 on the right.
    void modify_world_transform(float m11, float m12, float m21, float m22, float dx, float dy, uint32_t mode);
    void set_pixel(int32_t x, int32_t y, uint32_t colorref);
    // EXTSELECTCLIPRGN with a region of rectangles (none: the whole picture again).
    void select_clip_region(uint32_t mode, const std::vector<std::array<int32_t, 4>>& rects);
    // GRADIENTFILL: mode 0 and 1 take index pairs (rectangles), mode 2 index triples.
    void gradient_fill(uint32_t mode, const std::vector<EmfVertex>& vertices, const std::vector<uint32_t>& indices);
    // SMALLTEXTOUT with the options given (ETO_SMALL_CHARS: 8-bit characters; ETO_NO_RECT:
    // no rectangle).
    void small_text(int32_t x, int32_t y, const std::u16string& s, uint32_t options,
                    std::array<int32_t, 4> rect = {0, 0, -1, -1});
    // A GDICOMMENT of the bytes given (after its size word).
    void comment(const std::vector<uint8_t>& data);
    void text(const EmfText& t);
    void text(int32_t x, int32_t y, const std::u16string& s, const std::vector<int32_t>& dx = {}, uint32_t options = 0,
              std::array<int32_t, 4> rect = {});
    // A blit without a bitmap: the brush against the picture through a raster code.
    void bitblt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);
    // A bitmap of 32-bit 0x00RRGGBB pixels, top row first, stretched to the rectangle.
    void stretch_dib(int32_t x, int32_t y, int32_t w, int32_t h, int32_t bw, int32_t bh,
                     const std::vector<uint32_t>& pixels);

    // One EMF+ record (type, flags, data) in a comment record of its own; plus_header
    // starts the EMF+ part (dual: the plain records draw the picture as well).
    void plus(uint16_t type, uint16_t flags, const std::vector<uint8_t>& data);
    void plus_header(bool dual, uint32_t dpi = 96);
    // Several EMF+ records in one comment, as GDI+ writes them.
    void plus(const std::vector<EmfPlusRecord>& records);

    std::vector<uint8_t> finish();

private:
    std::vector<uint8_t> out_;
    uint32_t records_ = 1;
};

enum : uint32_t { kBlack = 0x000000, kWhite = 0xffffff, kRedRef = 0x0000ff, kBlueRef = 0xff0000, kGreenRef = 0x00ff00 };

} // namespace qmtest
