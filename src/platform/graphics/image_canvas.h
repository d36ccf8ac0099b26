#pragma once
#include "platform/graphics/graphics.h"

#include <memory>
#include <string>

class wxGraphicsContext;

namespace gfx {

// A picture in memory (one Cairo image surface, 32-bit ARGB, white at start) that can be
// drawn on both through the drawing layer (graphics()) and through wxWidgets
// (context(): a wxGraphicsContext on the same surface, made by wx's Cairo renderer), and
// saved as PNG. Needs no display for graphics(); both views share the transform and clip.
class ImageCanvas {
public:
    // Sides are clamped to 1..32767; a canvas of more than 2^28 pixels is not made (its
    // graphics() is invalid and draws nothing).
    ImageCanvas(int width, int height, double dpi = 96.0);
    ~ImageCanvas();
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    int width() const;
    int height() const;
    double dpi() const;

    Graphics& graphics();
    // Owned by the canvas; null if wx's Cairo renderer is not available.
    wxGraphicsContext* context();

    void clear(Color color = Color(255, 255, 255));
    // Colour of one pixel (un-premultiplied); transparent black outside the canvas.
    Color pixel(int x, int y) const;
    bool save_png(const std::string& path) const;
    std::string png_bytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace gfx
