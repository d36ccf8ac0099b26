#include "quizmint/quizmintcore/error_message.h"

#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/string_format.h"

namespace qm {

void drawErrorMessage(wxGraphicsContext* gc, const wxString& text)
{
    if (gc == nullptr)
        return;
    // wxGraphicsContext::SetFont sizes a wxFont in the context's own units, which on a
    // millimetre page makes 9 points 9 mm; the drawing layer keeps points as points.
    gfx::Graphics graphics = gfx::Graphics::FromContext(gc);
    static const gfx::Font font("Courier New", 9.0f);
    graphics.DrawString(text.ToStdWstring(), font, gfx::PointF(0, 0), gfx::StringFormat::GenericTypographic(),
                        gfx::SolidBrush(gfx::Color(0, 0, 0)));
}

} // namespace qm
