#pragma once
// The size a compressed picture file (PNG, JPEG, GIF) gives in its header, read without
// decoding anything: a small file can name a picture of gigabytes, so its size is
// checked before a decoder sees it.
#include <cstddef>
#include <cstdint>

namespace gfx {

// Pictures from outside are decoded only up to this many pixels, and this side length.
constexpr int64_t kMaxDecodedPicturePixels = int64_t(1) << 24;
constexpr int kMaxDecodedPictureSide = 16384;
// A JPEG decoder reads a sequential picture of one scan at a half, a quarter or an eighth
// of its size without holding it whole: such a JPEG (a photograph of many megapixels) may
// name this many times more pixels and is decoded scaled down to the cap.
constexpr int64_t kJpegScaleDownFactor = 64;

// The width and height a PNG file's header gives; false when the bytes do not start as a PNG.
bool png_header_size(const void* data, size_t size, uint32_t& width, uint32_t& height);

enum class PictureFormat { None, Png, Jpeg, Gif };

// The picture's format and the size its header gives: for a JPEG the first frame header,
// for a GIF the largest of its screen and of the extent of every image up to where the
// bytes end. Format None when the bytes are none of these; width and height 0 when the
// size cannot be read (a JPEG without a frame header, a GIF cut off in its screen).
struct PictureHeader {
    PictureFormat format = PictureFormat::None;
    uint32_t width = 0, height = 0;
    // A sequential JPEG read in one scan of all its components, which its decoder can
    // read at a fraction of its size.
    bool scalable = false;
    // A size of at least one pixel and at most kMaxDecodedPicturePixels (for a scalable
    // JPEG, kJpegScaleDownFactor times that).
    bool decodable() const;
};
PictureHeader read_picture_header(const void* data, size_t size);

} // namespace gfx
