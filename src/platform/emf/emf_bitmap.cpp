/*
 * Decodes the bitmaps that metafile records carry into ARGB Bitmaps. decode_dib reads an
 * uncompressed BITMAPINFO and its bits by hand, converting each pixel of the cropped rectangle
 * through a palette, fixed byte order or channel masks. When the header says the bits are an
 * embedded JPEG or PNG, it passes them to decode_compressed_image instead. That function streams
 * the bytes into a gdk-pixbuf loader, which a size-prepared callback may shrink below the pixel
 * cap, and repacks the result. Every size is checked against the buffers and caps before anything
 * is allocated.
 */
#include "platform/emf/emf_bitmap.h"

#include "platform/byte_reader.h"
#include "platform/emf/gdk_pixbuf_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace gfx {

namespace {

// Caps the pixels of a DIB's full header size; the check uses the width times the absolute height,
// before any cropping.
constexpr int64_t kMaxPixels = int64_t(64) * 1024 * 1024;
constexpr size_t kMaxCompressedBytes = size_t(64) * 1024 * 1024;

// Asks the loader for a picture within the cap when the file's is larger (a JPEG, which
// its decoder then reads at a fraction of its size).
void limit_size(GdkPixbufLoader* loader, int width, int height, gpointer)
{
    // Computed in double so a huge width times height cannot overflow int. Scaling each side by
    // the square root of cap/pixels lands the area at the cap: a picture with four times the cap's
    // pixels gets k = 0.5, halving each side. Both sides are kept at least 1.
    const double pixels = double(width) * height;
    const double cap = double(kMaxDecodedPicturePixels);
    if (width > 0 && height > 0 && pixels > cap) {
        const double k = std::sqrt(cap / pixels);
        gdk_pixbuf_library()->loader_set_size(loader, std::max(1, int(width * k)), std::max(1, int(height * k)));
    }
}

} // namespace

std::unique_ptr<Bitmap> decode_compressed_image(const uint8_t* data, size_t size)
{
    // The lower bound of 8 bytes is the shortest input read_picture_header is given.
    if (!data || size < 8 || size > kMaxCompressedBytes)
        return nullptr;
    // Only the formats pictures carry go to a decoder, each to its own, and only at a size
    // the header gives and the cap allows: decoders make room for the whole picture first.
    const PictureHeader header = read_picture_header(data, size);
    if (!header.decodable())
        return nullptr;
    const char* type = header.format == PictureFormat::Png    ? "png"
                       : header.format == PictureFormat::Jpeg ? "jpeg"
                                                              : "gif";
    const GdkPixbufLibrary* pixbufs = gdk_pixbuf_library();
    if (!pixbufs)
        return nullptr;
    GdkPixbufLoader* loader = pixbufs->loader_new_with_type(type, nullptr);
    if (!loader)
        return nullptr;
    // The handler must be connected before any bytes are written, because the loader emits
    // size-prepared as soon as it has read the dimensions.
    pixbufs->signal_connect_data(loader, "size-prepared", G_CALLBACK(limit_size), nullptr, nullptr, GConnectFlags(0));
    bool ok = pixbufs->loader_write(loader, data, size, nullptr) != FALSE;
    // Close is called even when the write failed so the loader always finishes; ok stays true only
    // if both calls succeed.
    ok = pixbufs->loader_close(loader, nullptr) != FALSE && ok;
    std::unique_ptr<Bitmap> out;
    GdkPixbuf* pixbuf = ok ? pixbufs->loader_get_pixbuf(loader) : nullptr;
    // Only 8-bit RGB pixbufs are repacked; any other colour space or depth yields null.
    if (pixbuf && pixbufs->get_colorspace(pixbuf) == GDK_COLORSPACE_RGB && pixbufs->get_bits_per_sample(pixbuf) == 8) {
        int w = pixbufs->get_width(pixbuf), h = pixbufs->get_height(pixbuf);
        int channels = pixbufs->get_n_channels(pixbuf), stride = pixbufs->get_rowstride(pixbuf);
        bool alpha = pixbufs->get_has_alpha(pixbuf);
        const guchar* pixels = pixbufs->read_pixels(pixbuf);
        if (w > 0 && h > 0 && channels >= (alpha ? 4 : 3) && pixels) {
            std::vector<uint32_t> argb(size_t(w) * size_t(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Rows are stride bytes apart and pixels are channels bytes wide. The input is
                    // R, G, B and optionally A, repacked as 0xAARRGGBB with an opaque alpha when
                    // there is none.
                    const guchar* p = pixels + size_t(y) * size_t(stride) + size_t(x) * size_t(channels);
                    uint32_t a = alpha ? p[3] : 0xff;
                    argb[size_t(y) * size_t(w) + size_t(x)] = a << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 |
                                                              p[2];
                }
            out = Bitmap::FromArgb(w, h, argb);
        }
    }
    // Only the loader is released here; the pixbuf came from loader_get_pixbuf and is not unreffed
    // separately.
    pixbufs->object_unref(loader);
    return out;
}

std::unique_ptr<Bitmap> decode_dib(const uint8_t* bmi, size_t bmi_size, const uint8_t* bits, size_t bits_size,
                                   int src_x, int src_y, int src_w, int src_h)
{
    if (!bmi || !bits || bmi_size < 40)
        return nullptr;
    uint32_t header_size = read_le32(bmi);
    if (header_size < 40 || header_size > bmi_size)
        return nullptr;
    int32_t width = int32_t(read_le32(bmi + 4));
    int32_t height = int32_t(read_le32(bmi + 8));
    uint16_t bpp = read_le16(bmi + 14);
    uint32_t compression = read_le32(bmi + 16);
    uint32_t colours_used = read_le32(bmi + 32);
    // A negative height marks top-down rows. INT32_MIN is refused because its absolute value does
    // not fit.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return nullptr;
    bool top_down = height < 0;
    int64_t h = std::llabs(int64_t(height));
    // The product is int64, so width times height cannot overflow before it is compared with the
    // cap.
    if (int64_t(width) * h > kMaxPixels)
        return nullptr;
    if (compression == 4 || compression == 5) // the bits are a JPEG or PNG file
        return decode_compressed_image(bits, bits_size);
    // Besides BI_RGB (0), only bit-field compression (3) is read, and only at 16 or 32 bits per
    // pixel.
    if (compression != 0 && !(compression == 3 && (bpp == 16 || bpp == 32)))
        return nullptr; // run-length compressions are not read
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return nullptr;
    // palette
    std::vector<uint32_t> palette;
    size_t palette_at = header_size;
    // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8 with the top byte
    // ignored.
    uint32_t masks[3] = {0x7c00, 0x03e0, 0x001f};
    if (bpp == 32) {
        masks[0] = 0xff0000;
        masks[1] = 0xff00;
        masks[2] = 0xff;
    }
    if (compression == 3) {
        size_t at = header_size == 40 ? 40 : 40;
        if (bmi_size < at + 12)
            return nullptr;
        for (int i = 0; i < 3; ++i)
            masks[i] = read_le32(bmi + at + 4 * i);
        // With a plain 40-byte header the three masks follow it, so the palette starts after them
        // at 52.
        palette_at = header_size == 40 ? 52 : header_size;
    }
    if (bpp <= 8) {
        // A colour count of 0 means the full 2^bpp entries. The palette is then cut to as many
        // 4-byte entries as bmi_size holds, and an empty result is refused.
        size_t n = colours_used ? colours_used : (1u << bpp);
        if (n > 256)
            return nullptr;
        if (bmi_size < palette_at || (bmi_size - palette_at) / 4 < n)
            n = (bmi_size - std::min(bmi_size, palette_at)) / 4;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* q = bmi + palette_at + i * 4;
            // Entries are stored blue, green, red, reserved; each one is made opaque.
            palette.push_back(0xff000000u | (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0]);
        }
        if (palette.empty())
            return nullptr;
    }
    // Rows are padded to 4 bytes. For example, width 10 at 24 bpp gives 240 bits, (240 + 31) / 32
    // = 8, and 8 * 4 = 32 bytes.
    size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
    // Dividing instead of multiplying stride by h avoids overflow.
    if (bits_size / stride < size_t(h))
        return nullptr;

    // crop
    if (src_w <= 0 || src_h <= 0) {
        src_x = 0;
        src_y = 0;
        src_w = width;
        src_h = int(h);
    }
    // The crop is clamped to the bitmap. For example, src_x = -5 and src_w = 20 on width 10 give
    // x0 = 0 and x1 = 10.
    int64_t x0 = std::clamp<int64_t>(src_x, 0, width), y0 = std::clamp<int64_t>(src_y, 0, h);
    int64_t x1 = std::clamp<int64_t>(int64_t(src_x) + src_w, 0, width),
            y1 = std::clamp<int64_t>(int64_t(src_y) + src_h, 0, h);
    if (x1 <= x0 || y1 <= y0)
        return nullptr;
    int out_w = int(x1 - x0), out_h = int(y1 - y0);
    // Crops wider or taller than 32767 pixels are refused.
    if (out_w > 32767 || out_h > 32767)
        return nullptr;

    // Shifts the mask down to its lowest set bit and scales the field to 0..255. For mask 0x7c00
    // the shift is 10 and m is 31, so a field of 16 gives 16 * 255 / 31 = 131.
    auto channel = [](uint32_t v, uint32_t mask) -> uint32_t {
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        uint32_t m = mask >> shift;
        return m ? ((v >> shift) & m) * 255 / m : 0;
    };
    std::vector<uint32_t> out(size_t(out_w) * out_h);
    for (int oy = 0; oy < out_h; ++oy) {
        int64_t y = y0 + oy;
        // Bottom-up bitmaps store the last row first.
        int64_t row = top_down ? y : h - 1 - y;
        const uint8_t* line = bits + size_t(row) * stride;
        for (int ox = 0; ox < out_w; ++ox) {
            int64_t x = x0 + ox;
            uint32_t argb = 0xff000000u;
            switch (bpp) {
            // Palette indices past the last entry are clamped to that entry. In 4-bit rows, even
            // pixels use the high nibble.
            case 1: argb = palette[std::min<size_t>((line[x / 8] >> (7 - x % 8)) & 1, palette.size() - 1)]; break;
            case 4: argb = palette[std::min<size_t>((line[x / 2] >> (x % 2 ? 0 : 4)) & 15, palette.size() - 1)]; break;
            case 8: argb = palette[std::min<size_t>(line[x], palette.size() - 1)]; break;
            case 16: {
                uint32_t v = read_le16(line + x * 2);
                argb = 0xff000000u | (channel(v, masks[0]) << 16) | (channel(v, masks[1]) << 8) | channel(v, masks[2]);
                break;
            }
            case 24:
                argb = 0xff000000u | (uint32_t(line[x * 3 + 2]) << 16) | (uint32_t(line[x * 3 + 1]) << 8) | line[x * 3];
                break;
            case 32: {
                uint32_t v = read_le32(line + x * 4);
                argb = 0xff000000u | (channel(v, masks[0]) << 16) | (channel(v, masks[1]) << 8) | channel(v, masks[2]);
                break;
            }
            }
            out[size_t(oy) * out_w + ox] = argb;
        }
    }
    return Bitmap::FromArgb(out_w, out_h, out);
}

} // namespace gfx
