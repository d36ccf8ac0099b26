// ImageCanvas::context: a wxGraphicsContext on the canvas. Kept apart from the rest of
// the canvas so that a program drawing only through the drawing layer (a command-line
// tool) does not link wxWidgets' GUI library.
#include "platform/graphics/image_canvas.h"

#include "platform/graphics/image_canvas_impl.h"

namespace gfx {

wxGraphicsContext* ImageCanvas::context()
{
    if (!impl_->context_tried) {
        impl_->context_tried = true;
        if (wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer())
            impl_->context = {renderer->CreateContextFromNativeContext(impl_->cr),
                              [](wxGraphicsContext* context) { delete context; }};
    }
    return impl_->context.get();
}

} // namespace gfx
