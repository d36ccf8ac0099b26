// Graphics::FromContext: the drawing layer on a wxGraphicsContext. Kept apart from the
// rest of Graphics so that a program drawing only on its own surfaces (a command-line
// tool) does not link wxWidgets' GUI library.
#include "platform/graphics/graphics.h"

#include "platform/graphics/graphics_internal.h"

#include <wx/graphics.h>

#include <cmath>

namespace gfx {

Graphics Graphics::FromContext(wxGraphicsContext* context, double dpi_x, double dpi_y)
{
    if (!context || !context->GetRenderer() || context->GetRenderer()->GetName() != "cairo")
        return Graphics();
    auto* cr = static_cast<cairo_t*>(context->GetNativeContext());
    if (!usable(cr))
        return Graphics();
    if (dpi_x <= 0 && !has_graphics_state(cr)) {
        wxDouble x = 0, y = 0;
        context->GetDPI(&x, &y);
        // Contexts without a window answer a nominal 72; the program draws for the screen.
        dpi_x = x > 0 && x != 72.0 ? x : 96.0;
        dpi_y = y > 0 && y != 72.0 ? y : 96.0;
    }
    return FromCairo(cr, dpi_x, dpi_y);
}

Graphics Graphics::FromContextForNewPage(wxGraphicsContext* context, double dpi_x, double dpi_y)
{
    if (!context || !context->GetRenderer() || context->GetRenderer()->GetName() != "cairo")
        return Graphics();
    forget_graphics_state(static_cast<cairo_t*>(context->GetNativeContext()));
    Graphics graphics = FromContext(context, dpi_x, dpi_y);
    // The page starts in printer pixels: a line thinner than one keeps its width, as on the
    // printer, rather than widening to one unit of the device (a point on GTK's surfaces).
    if (GraphicsState* state = GraphicsAccess::state(graphics)) {
        const double pixel = std::sqrt(std::fabs(state->base.Determinant()));
        if (std::isfinite(pixel) && pixel > 0 && pixel < 1)
            state->device_pixel = pixel;
    }
    return graphics;
}

} // namespace gfx
