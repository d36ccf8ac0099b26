/*
 * Draws the tab leaders and underlines that the editor's toolkit leaves out, over paragraphs
 * already laid out. draw_tab_marks visits the paragraphs reaching into a vertical band. For each
 * tab character on a paragraph's lines, the tab's span is found from the positions before and
 * after it. The stop that span ends on gives the leader, and draw_leader paints it in the tab's
 * colour and font.
 */
#include "platform/richtext/editor_tab_marks.h"

#include "platform/richtext/estimated_layout.h"
#include "platform/richtext/rich_text_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <wx/dc.h>

namespace richtext {

namespace {

// A tab ends on its stop to within this many pixels.
constexpr int kStopSlack = 8;

// The leader of the stop the tab ends at, if the paragraph has a stop there.
TabLeader leader_at(const std::vector<TabStop>& stops, wxDC& dc, int paragraph_x, int end_x)
{
    for (const TabStop& stop : stops) {
        // Stops are twips from the paragraph's left, turned into pixels through millimetres and
        // the device's horizontal pixels per inch. The first stop within kStopSlack pixels wins.
        const double mm = stop.position / kTwipsPerMm;
        const int x = paragraph_x + int(std::lround(mm * dc.GetPPI().x / 25.4));
        if (std::abs(x - end_x) <= kStopSlack)
            return stop.leader;
    }
    return TabLeader::None;
}

void draw_leader(wxDC& dc, TabLeader leader, const wxColour& colour, int x0, int x1, int baseline, int ascent)
{
    // The stroke grows with the ascent: 24 gives 2, and anything under 24 gives 1. Thick draws
    // three strokes wide.
    const int stroke = std::max(1, ascent / 12);
    dc.SetPen(wxPen(colour, leader == TabLeader::Thick ? stroke * 3 : stroke));
    switch (leader) {
    case TabLeader::None: return;
    case TabLeader::Dots:
    case TabLeader::Hyphens: {
        const wxString mark = leader == TabLeader::Dots ? "." : "-";
        const int width = dc.GetTextExtent(mark).x;
        if (width <= 0)
            return;
        // Marks fill the span less one mark, at most 2000, and are aligned to its right end. From
        // x 30 to 100 with marks 5 wide, that gives 13 marks starting at x 35.
        const int count = std::min((x1 - x0) / width - 1, 2000);
        if (count <= 0)
            return;
        int descent = 0, height = 0, w = 0;
        dc.GetTextExtent(mark, &w, &height, &descent);
        dc.SetTextForeground(colour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // DrawText takes the text's top, so the marks are raised by their height less their
        // descent to sit on the baseline.
        dc.DrawText(wxString(mark[0], size_t(count)), x1 - count * width, baseline - (height - descent));
        return;
    }
    case TabLeader::Underline:
    // Underline and Thick differ only in the pen width set above; both draw two strokes below the
    // baseline.
    case TabLeader::Thick: dc.DrawLine(x0, baseline + stroke * 2, x1, baseline + stroke * 2); return;
    case TabLeader::Equals:
        // Two lines a quarter of the ascent above the baseline and three strokes apart.
        dc.DrawLine(x0, baseline - ascent / 4, x1, baseline - ascent / 4);
        dc.DrawLine(x0, baseline - ascent / 4 - stroke * 3, x1, baseline - ascent / 4 - stroke * 3);
        return;
    }
}

void draw_paragraph_marks(wxDC& dc, wxRichTextParagraph& paragraph, wxRichTextDrawingContext& context)
{
    const wxString text = paragraph.GetTextForRange(paragraph.GetRange());
    // A paragraph without a tab character costs only this search.
    if (text.Find('\t') == wxNOT_FOUND)
        return;
    const std::vector<TabStop> stops = editor_tab_stops(paragraph);
    const long start = paragraph.GetRange().GetStart();
    wxRichTextBuffer* buffer = paragraph.GetBuffer();
    for (const wxRichTextLine* line : paragraph.GetLines()) {
        const wxRichTextRange range = line->GetAbsoluteRange();
        const wxPoint line_at = line->GetAbsolutePosition();
        const int baseline = line_at.y + line->GetSize().y - line->GetDescent();
        // The line's range includes its end; offsets past the paragraph's text are skipped.
        for (long i = range.GetStart(); i <= range.GetEnd(); ++i) {
            const size_t offset = size_t(i - start);
            if (offset >= text.length() || text[offset] != '\t')
                continue;
            // The toolkit places a position after its character.
            wxPoint from = line_at, to;
            int height = 0;
            // The tab spans from where the previous character ends to where the tab ends; a tab
            // that starts its line spans from the line's left.
            if (i > range.GetStart() && !paragraph.FindPosition(dc, context, i - 1, from, &height, false))
                continue;
            if (!paragraph.FindPosition(dc, context, i, to, &height, false))
                continue;
            // A tab drawn with no width gets no marks.
            if (to.x <= from.x)
                continue;
            wxRichTextAttr attr;
            // The attributes of the object holding the tab, combined with the paragraph's; without
            // one, the paragraph's alone.
            if (wxRichTextObject* leaf = paragraph.FindObjectAtPosition(i))
                attr = paragraph.GetCombinedAttributes(leaf->GetAttributes());
            else
                attr = paragraph.GetCombinedAttributes();
            const wxColour colour = attr.HasTextColour() ? attr.GetTextColour() : *wxBLACK;
            // The font is set so that dot and hyphen leaders are measured and drawn in the tab's
            // own font.
            if (buffer)
                dc.SetFont(buffer->GetFontTable().FindFont(attr));
            const int ascent = std::max(1, line->GetSize().y - line->GetDescent());
            // An underlined tab draws its line, as the printed text does.
            if (attr.HasFontUnderlined() && attr.GetFontUnderlined())
                draw_leader(dc, TabLeader::Underline, colour, from.x, to.x, baseline, ascent);
            // An underlined tab whose stop has a leader gets both marks.
            draw_leader(dc, leader_at(stops, dc, paragraph.GetPosition().x, to.x), colour, from.x, to.x, baseline,
                        ascent);
        }
    }
}

} // namespace

void draw_tab_marks(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context, int top, int bottom)
{
    // Only paragraphs laid out and reaching into the band are visited.
    for_each_laid_out_paragraph(box, top, bottom,
                                [&](wxRichTextParagraph& paragraph) { draw_paragraph_marks(dc, paragraph, context); });
}

} // namespace richtext
