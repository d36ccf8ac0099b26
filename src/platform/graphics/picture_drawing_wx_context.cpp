// draw_picture for pictures drawn on a wxGraphicsContext. Kept apart from the rest of the
// picture drawing so that a program drawing only through the drawing layer (a command-line
// tool) does not link wxWidgets' GUI library.
#include "platform/graphics/picture_drawing.h"

#include <wx/graphics.h>

#include <memory>

namespace gfx {

Status draw_picture(wxGraphicsContext* context, const RectF& box, const std::function<void(wxGraphicsContext*)>& draw)
{
    Graphics g = Graphics::FromContext(context);
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!g.IsValid() || !renderer)
        return Status::GenericError;
    // The context's user space is the world space of its Graphics.
    return draw_picture(g, std::optional<RectF>(box), [&](Graphics& picture) {
        std::unique_ptr<wxGraphicsContext> own(renderer->CreateContextFromNativeContext(picture.native()));
        if (!own)
            return Status::GenericError;
        draw(own.get());
        return Status::Ok;
    });
}

} // namespace gfx
