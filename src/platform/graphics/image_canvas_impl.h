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
    // The deleter comes with the context, from image_canvas_wx_context.cpp: the rest of the
    // canvas never deletes a wx GUI object itself (a checked delete, UBSan's, names its
    // type), so a program drawing only through the drawing layer links no GUI library.
    std::unique_ptr<wxGraphicsContext, void (*)(wxGraphicsContext*)> context{nullptr, nullptr};
    bool context_tried = false;
};

} // namespace gfx
