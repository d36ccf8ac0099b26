// Graphics::FromContext: the drawing layer on a wxGraphicsContext. Kept apart from the
// rest of Graphics so that a program drawing only on its own surfaces (a command-line
// tool) does not link wxWidgets' GUI library.
#include "platform/graphics/graphics.h"

#include "platform/graphics/graphics_internal.h"

#include <wx/graphics.h>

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
    return FromContext(context, dpi_x, dpi_y);
}

} // namespace gfx
