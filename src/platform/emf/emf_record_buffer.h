#pragma once
// The pieces our metafile writers share: a little-endian record buffer, the header of a
// metafile for a reference display of 96 dpi, and a stretched device-independent bitmap.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace gfx {

// The reference device the records are written for: 96 pixels per inch, as a display.
constexpr int32_t kEmfDevicePixels = 960;
constexpr int32_t kEmfDeviceMillimetres = 254;
constexpr double kEmfDevicePixelsPerMm = double(kEmfDevicePixels) / kEmfDeviceMillimetres;

class EmfOut {
public:
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void u16(uint16_t v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void rect(int32_t l, int32_t t, int32_t r, int32_t b) { i32(l), i32(t), i32(r), i32(b); }
    void patch32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(v >> (8 * i));
    }
    // A record of fixed parameters, counted as it goes.
    void record(uint32_t type, std::initializer_list<uint32_t> params)
    {
        u32(type);
        u32(uint32_t(8 + 4 * params.size()));
        for (uint32_t p : params)
            u32(p);
        ++records;
    }
    std::vector<uint8_t> bytes;
    uint32_t records = 0;
};

// Hundredths of a millimetre, rounded.
int32_t emf_hundredths(double mm);
// The reference device's pixels of a length in millimetres, at least one.
int32_t emf_device_pixels(double mm);

// EMR_HEADER for a picture of width_mm x height_mm; finish_emf fills in the totals and
// ends the metafile with EMR_EOF.
void begin_emf(EmfOut& out, double width_mm, double height_mm);
void finish_emf(EmfOut& out, uint16_t handles);

struct EmfBox {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// EMR_STRETCHDIBITS of width x height pixels 0xAARRGGBB (top row first) composited on
// white, stretched into `dest` (logical units; `device` is the same box in the reference
// device's pixels), uncompressed: 8 bits with a palette when there are at most 256
// colours, else 24 bits. `width_mm` is the width the pixels stand for (their resolution).
// False (nothing written) when the pixels are not width x height.
bool write_stretch_dibits(EmfOut& out, const EmfBox& dest, const EmfBox& device, int width, int height,
                          const std::vector<uint32_t>& argb, double width_mm);

} // namespace gfx
