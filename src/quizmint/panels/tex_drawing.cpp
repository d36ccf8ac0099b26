#include "quizmint/panels/tex_drawing.h"

#include "platform/graphics/graphics.h"
#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"

#include <memory>
#include <wx/dc.h>
#include <wx/graphics.h>

namespace qm {

void drawTexResult(wxDC& dc, const TexResult& result, double scale, double x, double y)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    std::unique_ptr<wxGraphicsContext> own;
    if (gc == nullptr) {
        own.reset(wxGraphicsContext::CreateFromUnknownDC(dc));
        gc = own.get();
    }
    if (gc == nullptr)
        return;
    // GTK paints a window's children on one Cairo context, whose drawing settings another
    // window may have changed: this one draws in pixels and gives the settings back.
    gfx::Graphics graphics = gfx::Graphics::FromContext(gc);
    const gfx::Unit unit = graphics.GetPageUnit();
    graphics.SetPageUnit(gfx::Unit::Pixel);
    gc->PushState();
    gc->Translate(x, y);
    try {
        result.draw(gc, scale, false);
    } catch (const texwx::DviError&) {
        // Measured when typeset; a special that cannot be drawn leaves its place blank.
    }
    gc->PopState();
    graphics.SetPageUnit(unit);
}

} // namespace qm
