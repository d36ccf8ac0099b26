#pragma once
// Writing enhanced metafiles: a picture drawn through the drawing layer is rasterised
// on white and kept as one stretched device-independent bitmap, uncompressed so that
// every metafile player shows it (8 bits with a palette when the picture has at most 256
// colours, else 24 bits), with the picture's physical size as its frame.
#include "platform/graphics/picture_header.h"

#include <cstdint>
#include <vector>

namespace gfx {

class Image;

// The resolution pictures are rasterised at, unless the picture is so large that it
// would pass kMaxEmfRasterPixels; then the resolution is lowered to fit. A written
// raster is never larger than a picture that is read.
constexpr double kEmfRasterDpi = 300.0;
constexpr int64_t kMaxEmfRasterPixels = kMaxDecodedPicturePixels;

// An EMF of a bitmap: `argb` holds width × height pixels 0xAARRGGBB, top row first,
// composited on white; the frame is width_mm × height_mm. Empty for sizes that are not
// positive, a pixel count that does not match, or more than kMaxEmfRasterPixels pixels.
std::vector<uint8_t> write_raster_emf(int width, int height, const std::vector<uint32_t>& argb, double width_mm,
                                      double height_mm);

// The picture drawn at its physical size (hundredths of a millimetre) on white and
// written as an EMF of that size; empty when the picture has no area.
std::vector<uint8_t> picture_to_emf(const Image& picture, double dpi = kEmfRasterDpi);

} // namespace gfx
