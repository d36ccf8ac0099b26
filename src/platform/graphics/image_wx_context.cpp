// Metafile::CreateRecordingContext: a wxGraphicsContext on a recording. Kept apart from the
// rest of the pictures so that a program drawing only through the drawing layer (a
// command-line tool) does not link wxWidgets' GUI library.
#include "platform/graphics/image.h"

#include <wx/graphics.h>

namespace gfx {

std::unique_ptr<wxGraphicsContext> Metafile::CreateRecordingContext()
{
    if (!recorder_.IsValid())
        return nullptr;
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!renderer)
        return nullptr;
    return std::unique_ptr<wxGraphicsContext>(renderer->CreateContextFromNativeContext(recorder_.native()));
}

} // namespace gfx
