#pragma once
// The inside of an ImageCanvas (not for use outside src/platform).
#include "platform/graphics/image_canvas.h"

#include "platform/graphics/graphics.h"

#include <cairo.h>
#include <wx/graphics.h>

#include <memory>

namespace gfx {

struct ImageCanvas::Impl {
    int width = 1, height = 1;
    double dpi = 96.0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Graphics graphics;
    std::unique_ptr<wxGraphicsContext> context;
    bool context_tried = false;
};

}  // namespace gfx
