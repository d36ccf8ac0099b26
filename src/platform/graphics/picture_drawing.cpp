// Pictures drawn apart from the page. Cairo keeps a context's error for good, and an error
// of a surface breaks every context that draws on it later: a picture that fails on the
// page's own context would blank the rest of the page, the window or the file. On pixels
// each picture draws on a surface of its own covering what of its box can be seen,
// starting from the page below it, which replaces the box only when the picture's context
// and surface both came through. On surfaces that keep commands (recordings, PDF) it
// draws through a context of its own on the same surface.
#include "platform/graphics/picture_drawing.h"

#include "platform/finite_numbers.h"
#include "platform/graphics/graphics_internal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace gfx {

namespace {

// A side of the picture's surface is at most this many device units: beyond it lies
// nothing a page or a window shows.
constexpr double kMaxSurfaceSide = 32767;

struct DeviceBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// Clips cr (its state saved by the caller) to the box, if any, and gives the whole device
// units that the clip leaves visible.
DeviceBox clip_to_box(cairo_t* cr, const std::optional<RectF>& box)
{
    const Matrix w2d = world_to_device(cr);
    cairo_identity_matrix(cr);
    if (box) {
        cairo_new_path(cr);
        const double xs[] = {box->X, double(box->X) + box->Width};
        const double ys[] = {box->Y, double(box->Y) + box->Height};
        const double corners[4][2] = {{xs[0], ys[0]}, {xs[1], ys[0]}, {xs[1], ys[1]}, {xs[0], ys[1]}};
        for (const auto& corner : corners) {
            double x = corner[0], y = corner[1];
            w2d.TransformPoint(x, y);
            x = std::clamp(x, -kDeviceLimit, kDeviceLimit);
            y = std::clamp(y, -kDeviceLimit, kDeviceLimit);
            cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_clip(cr);
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    set_device_matrix(cr, w2d);
    DeviceBox out;
    if (!(x1 > x0) || !(y1 > y0))
        return out;
    out.x = int(std::floor(x0));
    out.y = int(std::floor(y0));
    out.width = int(std::min(std::ceil(x1) - out.x, kMaxSurfaceSide));
    out.height = int(std::min(std::ceil(y1) - out.y, kMaxSurfaceSide));
    return out;
}

// A Graphics on `sub` that answers like `g`: same unit, scale, resolution, smoothing and
// world transform, its device origin moved to the picture surface's corner.
Graphics graphics_like(const Graphics& g, cairo_t* sub, const DeviceBox& device)
{
    const GraphicsState& from = *GraphicsAccess::state(g);
    Graphics out = Graphics::FromCairo(sub, from.dpi_x, from.dpi_y);
    GraphicsState* state = GraphicsAccess::state(out);
    if (!state)
        return out;
    *state = from;
    state->base.Translate(-device.x, -device.y, MatrixOrder::Append);
    Matrix w2d = world_to_device(g.native());
    w2d.Translate(-device.x, -device.y, MatrixOrder::Append);
    set_device_matrix(sub, w2d);
    return out;
}

// Surfaces of pixels (an image, a window) can be read back; the others record or write
// drawing commands (a recording, a PDF or PostScript page).
bool draws_pixels(cairo_surface_t* surface)
{
    switch (cairo_surface_get_type(surface)) {
    case CAIRO_SURFACE_TYPE_IMAGE:
    case CAIRO_SURFACE_TYPE_XLIB:
    case CAIRO_SURFACE_TYPE_XCB: return true;
    default: return false;
    }
}

// Commands: the picture draws on a context of its own on the same surface, with the
// page's clip and its box, so that its raster operations still meet the page below it.
// A failure leaves its context alone, not the page's; what it drew before failing stays.
Status draw_on_own_context(const Graphics& g, cairo_surface_t* target, const Region& page_clip,
                           const std::optional<RectF>& box, const std::function<Status(Graphics&)>& draw)
{
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> sub(cairo_create(target), cairo_destroy);
    if (!usable(sub.get()))
        return Status::GenericError;
    Graphics own = graphics_like(g, sub.get(), DeviceBox{});
    if (!own.IsValid())
        return Status::GenericError;
    own.SetClip(page_clip);
    if (box)
        own.IntersectClip(*box);
    const Status status = draw(own);
    return cairo_status(sub.get()) == CAIRO_STATUS_SUCCESS ? status : Status::GenericError;
}

} // namespace

Status draw_picture(Graphics& g, const std::optional<RectF>& box, const std::function<Status(Graphics&)>& draw)
{
    cairo_t* cr = g.native();
    if (!usable(cr) || !GraphicsAccess::state(g))
        return Status::GenericError;
    if (box && !platform::all_finite({box->X, box->Y, box->Width, box->Height}))
        return Status::InvalidParameter;
    const Region page_clip = g.GetClip();
    // Put back on every way out, an exception from the picture included.
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> page_state(cr, cairo_restore);
    cairo_save(cr);
    const DeviceBox device = clip_to_box(cr, box);
    if (device.width <= 0 || device.height <= 0)
        return Status::Ok;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!draws_pixels(target))
        return draw_on_own_context(g, target, page_clip, box, draw);

    // Pixels: the picture starts from what lies below its box (raster operations meet the
    // page as they would drawn straight on it) and replaces the box when it came through.
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR_ALPHA, device.width, device.height),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> sub(cairo_create(surface.get()), cairo_destroy);
    Status status = Status::GenericError;
    if (usable(sub.get())) {
        cairo_set_source_surface(sub.get(), target, -device.x, -device.y);
        cairo_set_operator(sub.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(sub.get());
        cairo_set_operator(sub.get(), CAIRO_OPERATOR_OVER);
        cairo_set_source_rgb(sub.get(), 0, 0, 0);
        Graphics own = graphics_like(g, sub.get(), device);
        if (own.IsValid()) {
            if (box)
                own.IntersectClip(*box);
            status = draw(own);
        }
    }
    const bool drawn = cairo_status(sub.get()) == CAIRO_STATUS_SUCCESS &&
                       cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
    sub.reset();
    if (!drawn)
        return Status::GenericError;
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface.get(), device.x, device.y);
    cairo_paint(cr);
    return status;
}

} // namespace gfx
