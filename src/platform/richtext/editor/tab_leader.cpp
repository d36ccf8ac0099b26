#include "platform/richtext/editor/tab_leader.h"

#include <algorithm>
#include <wx/dc.h>

namespace richtext {

void draw_leader(wxDC& dc, TabLeader leader, const wxColour& colour, int x0, int x1, int baseline, int ascent)
{
    const int stroke = std::max(1, ascent / 12);
    dc.SetPen(wxPen(colour, leader == TabLeader::Thick ? stroke * 3 : stroke));
    switch (leader) {
    case TabLeader::None: return;
    case TabLeader::Dots:
    case TabLeader::Hyphens: {
        const wxString mark = leader == TabLeader::Dots ? "." : "-";
        int width = 0, height = 0, descent = 0;
        dc.GetTextExtent(mark, &width, &height, &descent);
        if (width <= 0)
            return;
        const int count = std::min((x1 - x0) / width, 2000);
        if (count <= 0)
            return;
        dc.SetTextForeground(colour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(wxString(mark[0], size_t(count)), x1 - count * width, baseline - (height - descent));
        return;
    }
    case TabLeader::Underline:
    case TabLeader::Thick: dc.DrawLine(x0, baseline + stroke * 2, x1, baseline + stroke * 2); return;
    case TabLeader::Equals:
        dc.DrawLine(x0, baseline - ascent / 4, x1, baseline - ascent / 4);
        dc.DrawLine(x0, baseline - ascent / 4 - stroke * 3, x1, baseline - ascent / 4 - stroke * 3);
        return;
    }
}

} // namespace richtext
