#pragma once
// Device-independent bitmaps inside metafile records.
#include "platform/graphics/image.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace gfx {

// Decodes a BITMAPINFO and its bits (uncompressed 1, 4, 8, 16, 24 or 32 bits per pixel)
// and crops the source rectangle (clamped to the bitmap). Null for anything it cannot
// read, including sizes beyond what the buffers hold.
std::unique_ptr<Bitmap> decode_dib(const uint8_t* bmi, size_t bmi_size, const uint8_t* bits, size_t bits_size,
                                   int src_x, int src_y, int src_w, int src_h);

// Decodes a compressed picture as image files hold it (PNG, JPEG or GIF). Null for
// anything else, and for a picture whose header gives more than kMaxDecodedPicturePixels
// pixels (or no size at all).
std::unique_ptr<Bitmap> decode_compressed_image(const uint8_t* data, size_t size);

} // namespace gfx
