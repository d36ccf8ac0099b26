#include "quizmint/app/questions/broken_question.h"

#include <wx/font.h>
#include <wx/graphics.h>

namespace Quizmint {

void BrokenQuestion::Draw(wxGraphicsContext* gc, int)
{
    if (gc == nullptr)
        return;
    wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).Bold());
    gc->SetFont(font, *wxBLACK);
    gc->DrawText("Custom question not available.", 0, 0);
}

PartSize BrokenQuestion::GetSize(int part)
{
    return PartSize{part == 0 ? 150.0 : 70.0, 4.2};
}

} // namespace Quizmint
