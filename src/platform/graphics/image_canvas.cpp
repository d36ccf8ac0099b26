/*
 * Owns one Cairo image surface and its cairo_t, seen through a Graphics on that context. The
 * constructor builds them in order and paints the canvas white; the destructor releases them in
 * reverse. Reading a pixel or writing PNG flushes the surface first, so drawing still pending
 * reaches memory.
 */
#include "platform/graphics/image_canvas.h"

#include "platform/graphics/graphics_internal.h"
#include "platform/graphics/image_canvas_impl.h"

#include <algorithm>

namespace gfx {

ImageCanvas::ImageCanvas(int width, int height, double dpi) : impl_(std::make_unique<Impl>())
{
    impl_->width = std::clamp(width, 1, 32767);
    impl_->height = std::clamp(height, 1, 32767);
    impl_->dpi = dpi > 0 && dpi < 1e5 ? dpi : 96.0;
    // Beyond a gigabyte of pixels the canvas stays unusable: it draws nothing and says so.
    constexpr int64_t kMaxPixels = int64_t(1) << 28;
    // Multiplied in 64 bits so two clamped sides cannot overflow: 32767 x 32767 is about 1.07e9,
    // above the 2^28 limit.
    bool too_large = int64_t(impl_->width) * impl_->height > kMaxPixels;
    // An invalid format yields a surface in an error state, so the context and Graphics built on
    // it draw nothing.
    impl_->surface = cairo_image_surface_create(too_large ? CAIRO_FORMAT_INVALID : CAIRO_FORMAT_ARGB32, impl_->width,
                                                impl_->height);
    impl_->cr = cairo_create(impl_->surface);
    impl_->graphics = Graphics::FromCairo(impl_->cr, impl_->dpi, impl_->dpi);
    clear();
}

ImageCanvas::~ImageCanvas()
{
    // The wx context and the Graphics both draw on the surface, so they are dropped before the
    // cairo_t and surface they use.
    impl_->context.reset();
    impl_->graphics = Graphics();
    cairo_destroy(impl_->cr);
    cairo_surface_destroy(impl_->surface);
}

int ImageCanvas::width() const
{
    return impl_->width;
}
int ImageCanvas::height() const
{
    return impl_->height;
}
double ImageCanvas::dpi() const
{
    return impl_->dpi;
}
Graphics& ImageCanvas::graphics()
{
    return impl_->graphics;
}

void ImageCanvas::clear(Color color)
{
    impl_->graphics.Clear(color);
}

Color ImageCanvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= impl_->width || y >= impl_->height)
        return Color(0, 0, 0, 0);
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    if (!data) // the surface could not be made (too large for memory)
        return Color(0, 0, 0, 0);
    int stride = cairo_image_surface_get_stride(impl_->surface);
    // Four bytes per ARGB32 pixel; rows are stride bytes apart.
    uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    unsigned a = v >> 24, r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
    if (a != 0 && a != 255) {
        // Undoes premultiplication with rounding: a=128 and stored r=64 give (16320+64)/128 = 128.
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
    }
    return Color(uint8_t(a), uint8_t(r), uint8_t(g), uint8_t(b));
}

bool ImageCanvas::save_png(const std::string& path) const
{
    if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_flush(impl_->surface);
    return cairo_surface_write_to_png(impl_->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::string ImageCanvas::png_bytes() const
{
    std::string out;
    cairo_surface_flush(impl_->surface);
    cairo_surface_write_to_png_stream(
        impl_->surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Appends each chunk Cairo hands over, so out grows to the whole PNG stream.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}

} // namespace gfx
