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

class EmfWriter {
public:
    // Frame in hundredths of a millimetre; the reference device has dev_px pixels over
    // dev_mm millimetres (default: 4 pixels per millimetre).
    EmfWriter(int32_t frame_w, int32_t frame_h, int32_t dev_px = 1000, int32_t dev_mm = 250);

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
    void plus_header(bool dual);

    std::vector<uint8_t> finish();

private:
    std::vector<uint8_t> out_;
    uint32_t records_ = 1;
};

enum : uint32_t { kBlack = 0x000000, kWhite = 0xffffff, kRedRef = 0x0000ff, kBlueRef = 0xff0000, kGreenRef = 0x00ff00 };

} // namespace qmtest
