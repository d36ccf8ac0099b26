/*
 * Builds an enhanced metafile holding one raster picture in an EmfOut byte buffer. begin_emf
 * writes the header with placeholder totals, the picture's records follow, and finish_emf appends
 * the end record and patches the byte count, record count and handle count into the header.
 * begin_emf must therefore run first on an empty buffer and finish_emf last. write_raster_emf
 * checks the pixels and drives that sequence, and picture_to_emf first draws an Image on a canvas
 * at a capped resolution and reads the pixels back for it.
 */
#include "platform/emf/emf_writer.h"

#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_record_buffer.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace gfx {

namespace {

// The header record with both extensions: 88 bytes of base fields, 12 of pixel-format and OpenGL
// fields, then 8 of device size in micrometres. finish_emf's fixed offsets 48, 52 and 56 rely on
// this layout.
constexpr size_t kHeaderBytes = 108;
// Type, size, bounds, destination corner, source corner, source size, four offset and size words,
// usage, raster code and destination size come to 80 bytes.
constexpr size_t kStretchDibitsFixedBytes = 80;
constexpr size_t kBitmapInfoBytes = 40;

} // namespace

int32_t emf_hundredths(double mm)
{
    // Rounds to the nearest hundredth of a millimetre, the unit of the header's frame: 21.004 mm
    // gives 2100.
    return int32_t(std::lround(mm * 100.0));
}

int32_t emf_device_pixels(double mm)
{
    // At least one pixel, so the inclusive bounds in begin_emf, which subtract one, never go
    // negative.
    return std::max<int32_t>(1, int32_t(std::lround(mm * kEmfDevicePixelsPerMm)));
}

void begin_emf(EmfOut& out, double width_mm, double height_mm)
{
    // EMR_HEADER with both extensions (pixel format, size in micrometres).
    out.u32(emr::HEADER);
    out.u32(kHeaderBytes);
    out.rect(0, 0, emf_device_pixels(width_mm) - 1, emf_device_pixels(height_mm) - 1);
    out.rect(0, 0, emf_hundredths(width_mm), emf_hundredths(height_mm));
    out.u32(kEmfSignature);
    out.u32(0x10000);
    out.u32(0); // nBytes, filled in by finish_emf
    out.u32(0); // nRecords, likewise
    out.u16(1); // nHandles, likewise
    out.u16(0);
    out.u32(0), out.u32(0), out.u32(0); // no description, no palette
    out.i32(kEmfDevicePixels), out.i32(kEmfDevicePixels);
    out.i32(kEmfDeviceMillimetres), out.i32(kEmfDeviceMillimetres);
    out.u32(0), out.u32(0), out.u32(0); // no pixel format, no OpenGL
    out.i32(kEmfDeviceMillimetres * 1000), out.i32(kEmfDeviceMillimetres * 1000);
    out.records = 1;
}

void finish_emf(EmfOut& out, uint16_t handles)
{
    // No palette entries, their offset 16, and nSizeLast 20, the size of this end record.
    out.record(emr::EOF_, {0, 16, 20}); // no palette
    constexpr size_t kBytesAt = 48, kRecordsAt = 52, kHandlesAt = 56;
    out.patch32(kBytesAt, uint32_t(out.bytes.size()));
    out.patch32(kRecordsAt, out.records);
    // nHandles is a 16-bit field, so it is stored low byte first by hand; patch32 would also
    // overwrite the reserved word after it.
    out.bytes[kHandlesAt] = uint8_t(handles);
    out.bytes[kHandlesAt + 1] = uint8_t(handles >> 8);
}

bool write_stretch_dibits(EmfOut& out, const EmfBox& dest, const EmfBox& device, int width, int height,
                          const std::vector<uint32_t>& argb, double width_mm)
{
    // Rejects an empty size or a pixel vector that does not hold exactly width × height entries
    // before anything is written, so the buffer is untouched on failure.
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height))
        return false;
    // The pixels on white; a picture of at most 256 colours (text, most drawings) is kept
    // with a palette at a third of the size.
    std::vector<uint32_t> rgb(argb.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t v = argb[i];
        const unsigned a = v >> 24;
        // Blends a channel over white with rounding: c = 0 at alpha 128 gives (0 + 255·127 + 127)
        // / 255 = 127; alpha 255 keeps c, and alpha 0 gives 255.
        auto on_white = [a](unsigned c) { return (c * a + 255 * (255 - a) + 127) / 255; };
        rgb[i] = (on_white((v >> 16) & 0xff) << 16) | (on_white((v >> 8) & 0xff) << 8) | on_white(v & 0xff);
    }
    std::vector<uint32_t> palette;
    std::unordered_map<uint32_t, uint8_t> index;
    for (uint32_t c : rgb) {
        if (index.count(c) != 0)
            continue;
        // A 257th distinct colour empties the palette, which switches the bitmap to 24 bits.
        if (palette.size() == 256) {
            palette.clear();
            break;
        }
        index.emplace(c, uint8_t(palette.size()));
        palette.push_back(c);
    }
    const bool indexed = !palette.empty();
    const int bits_per_pixel = indexed ? 8 : 24;
    // Rows are padded to a multiple of 4 bytes: 10 pixels take 12 bytes at 8 bits and 32 at 24
    // bits.
    const size_t stride = (size_t(width) * (bits_per_pixel / 8) + 3) & ~size_t(3);
    const size_t bits_bytes = stride * size_t(height);
    const size_t info_bytes = kBitmapInfoBytes + 4 * palette.size();

    out.u32(emr::STRETCHDIBITS);
    // The bitmap info is a multiple of 4 bytes, so the bits that follow it stay aligned.
    out.u32(uint32_t(kStretchDibitsFixedBytes + info_bytes + bits_bytes));
    out.rect(device.x, device.y, device.x + device.width - 1, device.y + device.height - 1);
    out.i32(dest.x), out.i32(dest.y);  // destination
    out.i32(0), out.i32(0);            // source corner
    out.i32(width), out.i32(height);   // source size
    out.u32(kStretchDibitsFixedBytes); // bitmap info right after the fixed part
    out.u32(uint32_t(info_bytes));
    out.u32(uint32_t(kStretchDibitsFixedBytes + info_bytes));
    out.u32(uint32_t(bits_bytes));
    out.u32(0); // DIB_RGB_COLORS
    out.u32(kSrcCopy);
    out.i32(dest.width), out.i32(dest.height); // destination size
    // The record is emitted field by field, so it is counted here.
    ++out.records;

    // Pixels per metre from the physical width: 2362 pixels over 200 mm give 11810.
    const int32_t pixels_per_metre = width_mm > 0 ? int32_t(std::lround(width / (width_mm / 1000.0))) : 3780;
    out.u32(kBitmapInfoBytes);
    out.i32(width);
    out.i32(height); // positive: bottom row first
    out.u16(1);
    out.u16(uint16_t(bits_per_pixel));
    out.u32(0); // BI_RGB
    out.u32(uint32_t(bits_bytes));
    out.i32(pixels_per_metre), out.i32(pixels_per_metre);
    // biClrUsed is the palette size, 0 for 24 bits.
    out.u32(uint32_t(palette.size())), out.u32(0);
    for (uint32_t c : palette)
        out.u32(c); // RGBQUAD: blue, green, red, 0

    const size_t bits_at = out.bytes.size();
    // The zero fill supplies each row's padding bytes.
    out.bytes.resize(bits_at + bits_bytes, 0);
    for (int row = 0; row < height; ++row) {
        // Top source row goes to the last stored row, matching the positive height.
        uint8_t* line = out.bytes.data() + bits_at + size_t(height - 1 - row) * stride;
        const uint32_t* source = rgb.data() + size_t(row) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = source[x];
            if (indexed) {
                // Every colour in rgb was given an index while the palette was built, so the
                // lookup always finds one.
                line[x] = index[c];
                continue;
            }
            line[x * 3 + 0] = uint8_t(c);
            line[x * 3 + 1] = uint8_t(c >> 8);
            line[x * 3 + 2] = uint8_t(c >> 16);
        }
    }
    return true;
}

std::vector<uint8_t> write_raster_emf(int width, int height, const std::vector<uint32_t>& argb, double width_mm,
                                      double height_mm)
{
    // The 1e6 mm cap keeps the frame's hundredths (at most 1e8) within int32.
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxEmfRasterPixels ||
        argb.size() != size_t(width) * size_t(height) || !(width_mm > 0) || !(height_mm > 0) || width_mm > 1e6 ||
        height_mm > 1e6)
        return {};
    // Both the bounds and the destination are the whole reference device, so the bitmap is
    // stretched to fill the frame.
    const EmfBox device{0, 0, emf_device_pixels(width_mm), emf_device_pixels(height_mm)};
    EmfOut out;
    begin_emf(out, width_mm, height_mm);
    // Set before the bitmap record, so players apply it when scaling that bitmap.
    out.record(emr::SETSTRETCHBLTMODE, {kHalftone});
    if (!write_stretch_dibits(out, device, device, width, height, argb, width_mm))
        return {};
    finish_emf(out, 1); // the metafile's own slot
    return std::move(out.bytes);
}

std::vector<uint8_t> picture_to_emf(const Image& picture, double dpi)
{
    const SizeF size = picture.GetPhysicalDimension();
    // The physical dimension is in hundredths of a millimetre.
    const double width_mm = size.Width / 100.0, height_mm = size.Height / 100.0;
    if (!(width_mm > 0) || !(height_mm > 0) || !(dpi > 0))
        return {};
    // Lower the resolution of a picture that would be too many pixels at this one.
    const double inches = (width_mm / 25.4) * (height_mm / 25.4);
    // Pixels equal square inches × dpi², so capping dpi at sqrt(max / square inches) keeps the
    // raster within kMaxEmfRasterPixels.
    dpi = std::min(dpi, std::sqrt(double(kMaxEmfRasterPixels) / inches));
    // 210 mm at 300 dpi gives floor(2480.3) = 2480 pixels.
    const int width = std::max(1, int(std::floor(width_mm / 25.4 * dpi)));
    const int height = std::max(1, int(std::floor(height_mm / 25.4 * dpi)));
    // Checked again because clamping a side up to 1 pixel can push the product past the cap.
    if (int64_t(width) * height > kMaxEmfRasterPixels)
        return {};

    ImageCanvas canvas(width, height, dpi);
    Graphics& g = canvas.graphics();
    if (!g.IsValid())
        return {};
    // The target rectangle is then given in canvas pixels.
    g.SetPageUnit(Unit::Pixel);
    if (g.DrawImage(picture, 0, 0, width, height) != Status::Ok)
        return {};
    std::vector<uint32_t> argb(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb[size_t(y) * width + x] = canvas.pixel(x, y).GetValue();
    return write_raster_emf(width, height, argb, width_mm, height_mm);
}

} // namespace gfx
