#include "quizmint/app/questions/broken_question.h"

#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"

#include <wx/graphics.h>

namespace Quizmint {

void BrokenQuestion::Draw(wxGraphicsContext* gc, int)
{
    if (gc == nullptr)
        return;
    // Through the drawing layer, like the rest of a page: the font size is in points
    // whatever unit the page is drawn in (millimetres on paper and in the preview).
    static const gfx::Font font("Courier New", 10.0f, gfx::FontStyleBold);
    gfx::Graphics g = gfx::Graphics::FromContext(gc);
    g.DrawString(wxString(kNotAvailable).ToStdWstring(), font, gfx::PointF(0, 0),
                 gfx::StringFormat::GenericTypographic(), gfx::SolidBrush(gfx::Color(0, 0, 0)));
}

PartSize BrokenQuestion::GetSize(int part)
{
    return PartSize{part == 0 ? 150.0 : 70.0, 4.2};
}

} // namespace Quizmint
