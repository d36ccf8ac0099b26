/*
 * Draws a tab's leader on the screen. Dots and hyphens are drawn one mark at a time at the places
 * print's measures give, and the other leaders are one or two lines drawn across the tab.
 */
#include "platform/richtext/editor/tab_leader.h"

#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/text_decorations.h"

#include <algorithm>
#include <cmath>
#include <wx/dc.h>

namespace richtext {

void draw_leader(wxDC& dc, const PrintedTab& tab, const CharFormat& format, const wxColour& colour, int x0, int x1,
                 int baseline, int ascent, double px_per_mm)
{
    const int stroke = screen_stroke(ascent);
    // The pen is set before the switch, so it is set even for a tab with no leader. A thick
    // leader's pen is three strokes wide.
    dc.SetPen(wxPen(colour, tab.leader == TabLeader::Thick ? stroke * 3 : stroke));
    switch (tab.leader) {
    case TabLeader::None: return;
    case TabLeader::Dots:
    case TabLeader::Hyphens: {
        // Each mark where print puts it, counted back from where print's tab ends: the
        // screen's font rounds a mark's width to whole pixels, which would add up along the
        // leader.
        const LeaderMarks marks = leader_marks(tab.leader, format, tab.width_mm);
        // Nothing is drawn when print gives no marks or the scale is not positive; the negated
        // test also catches a NaN scale.
        if (marks.count <= 0 || !(px_per_mm > 0))
            return;
        const wxString mark = tab.leader == TabLeader::Dots ? "." : "-";
        int width = 0, height = 0, descent = 0;
        dc.GetTextExtent(mark, &width, &height, &descent);
        dc.SetTextForeground(colour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // Mark k starts k steps before the tab's end, offset from x1. With a 2 mm step at 4 px a
        // millimetre and end_past_pixel 0, the marks start at x1-24, x1-16 and x1-8. The y is the
        // text's top that puts the mark's baseline on the line's baseline.
        for (int k = marks.count; k > 0; --k)
            dc.DrawText(mark, x1 + int(std::lround(tab.end_past_pixel - k * marks.step * px_per_mm)),
                        baseline - (height - descent));
        return;
    }
    case TabLeader::Underline:
    // Both leaders are one rule two strokes below the baseline; only the pen's width differs.
    case TabLeader::Thick: dc.DrawLine(x0, baseline + stroke * 2, x1, baseline + stroke * 2); return;
    case TabLeader::Equals:
        // The lower rule is a quarter of the ascent above the baseline, and the upper one is three
        // strokes higher.
        dc.DrawLine(x0, baseline - ascent / 4, x1, baseline - ascent / 4);
        dc.DrawLine(x0, baseline - ascent / 4 - stroke * 3, x1, baseline - ascent / 4 - stroke * 3);
        return;
    }
}

} // namespace richtext
