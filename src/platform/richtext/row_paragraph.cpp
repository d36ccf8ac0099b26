/*
 * Re-lays out table-row paragraphs whose text holds line-break characters. RowParagraph::Layout
 * lets the toolkit lay out the paragraph first. BreakAtLineBreaks then splits any line that runs
 * past a break into one line per piece, measures each piece and moves every later line down by the
 * height added. prepare_edited_rows swaps plain row paragraphs in a layout box for RowParagraph
 * copies, so later layouts of those rows go through this override.
 */
#include "platform/richtext/row_paragraph.h"

#include "platform/richtext/rich_text_buffer.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace richtext {

namespace {

// A snapshot of one line's range, place, size and descent, taken before the paragraph's lines are
// reallocated and overwritten.
struct LaidLine {
    wxRichTextRange range; // absolute
    wxPoint position;
    wxSize size;
    int descent = 0;
};

} // namespace

bool RowParagraph::Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                          int style)
{
    // The toolkit's own layout comes first; the splitting below only corrects the lines it made,
    // and only when that layout succeeded.
    const bool laidOut = wxRichTextParagraph::Layout(dc, context, rect, parentRect, style);
    if (laidOut && IsShown() && is_table_row(*this))
        BreakAtLineBreaks(dc, rect, context);
    return laidOut;
}

void RowParagraph::BreakAtLineBreaks(wxDC& dc, const wxRect& rect, wxRichTextDrawingContext& context)
{
    const std::vector<long> breaks = character_positions(*this, wxRichTextLineBreakChar);
    // (the lines and the breaks in order, each looked at once)
    std::vector<LaidLine> laid;
    bool missed = false;
    size_t next = 0;
    for (const wxRichTextLine* line : m_cachedLines) {
        laid.push_back({line->GetAbsoluteRange(), line->GetPosition(), line->GetSize(), line->GetDescent()});
        const wxRichTextRange range = laid.back().range;
        while (next < breaks.size() && breaks[next] < range.GetStart())
            ++next;
        // A break before a line's end means the toolkit ran text past it. A break at the line's
        // last position already ends that line and needs nothing.
        missed = missed || (next < breaks.size() && breaks[next] < range.GetEnd());
    }
    if (!missed)
        return;

    // The places the toolkit gives a line: after the indent of the first line or of the
    // others, aligned in the room between the indents.
    wxRichTextAttr attr = GetCombinedAttributes();
    AdjustAttributes(attr, context);
    const int leftIndent = ConvertTenthsMMToPixels(dc, attr.GetLeftIndent());
    const int subsequentStart = leftIndent + ConvertTenthsMMToPixels(dc, attr.GetLeftSubIndent());
    // With a bullet, the first line starts at the sub-indent like the others.
    const int firstStart = attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE ? subsequentStart : leftIndent;
    const int rightIndent = ConvertTenthsMMToPixels(dc, attr.GetRightIndent());
    // The gap between the first two laid lines is reused between new pieces; with a single line it
    // is 0.
    const int spacing = laid.size() > 1 ? std::max(0, laid[1].position.y - (laid[0].position.y + laid[0].size.y)) : 0;

    std::vector<LaidLine> lines;
    int moved = 0; // how far the lines below have moved down
    next = 0;
    for (const LaidLine& original : laid) {
        std::vector<wxRichTextRange> pieces;
        long start = original.range.GetStart();
        while (next < breaks.size() && breaks[next] < start)
            ++next;
        for (; next < breaks.size() && breaks[next] < original.range.GetEnd(); ++next) {
            pieces.emplace_back(start, breaks[next]);
            start = breaks[next] + 1;
        }
        if (pieces.empty()) {
            LaidLine kept = original;
            kept.position.y += moved;
            lines.push_back(kept);
            continue;
        }
        pieces.emplace_back(start, original.range.GetEnd());
        int y = original.position.y + moved;
        for (const wxRichTextRange& piece : pieces) {
            LaidLine line;
            line.range = piece;
            int descent = 0;
            GetRangeSize(piece, line.size, descent, dc, context, wxRICHTEXT_UNFORMATTED,
                         GetPosition() + wxPoint(original.position.x, y));
            // A piece with no height, such as one between two adjacent breaks, takes the original
            // line's height so it still takes room.
            if (line.size.y <= 0)
                line.size.y = original.size.y;
            line.descent = descent > 0 ? descent : original.descent;
            // Only the paragraph's first line starts at firstStart; every later piece starts at
            // subsequentStart and is aligned further below.
            line.position = wxPoint(lines.empty() ? firstStart : subsequentStart, y);
            lines.push_back(line);
            y += line.size.y + spacing;
        }
        // The added height so far. For an original line at y 0, 20 tall, split into two 20-tall
        // pieces with spacing 2, y ends at 44 and moved becomes 44 - 2 - 20 = 22.
        moved = y - spacing - (original.position.y + original.size.y);
    }

    std::set<std::pair<long, long>> laid_ranges;
    for (const LaidLine& original : laid)
        laid_ranges.emplace(original.range.GetStart(), original.range.GetEnd());
    int width = GetCachedSize().x;
    for (size_t i = 0; i < lines.size(); ++i) {
        wxRichTextLine* line = AllocateLine(int(i));
        const LaidLine& l = lines[i];
        // The line objects keep ranges relative to the paragraph's start, while LaidLine holds
        // absolute ones.
        line->SetRange(
            wxRichTextRange(l.range.GetStart() - GetRange().GetStart(), l.range.GetEnd() - GetRange().GetStart()));
        line->SetPosition(l.position);
        line->SetSize(l.size);
        line->SetDescent(l.descent);
        // A line whose range matches a toolkit line keeps the toolkit's placement; only new pieces
        // are aligned by the paragraph style.
        if (!laid_ranges.count({l.range.GetStart(), l.range.GetEnd()})) {
            const int start = l.position.x;
            // The room for alignment runs from the line's start to the right indent.
            const wxRect room(rect.x + start, rect.y, rect.width - start - rightIndent, rect.height);
            ApplyParagraphStyle(line, attr, room, dc);
        }
        width = std::max(width, line->GetPosition().x + l.size.x);
    }
    ClearUnusedLines(int(lines.size()));
    // The paragraph grows by the height the split lines added.
    SetCachedSize(wxSize(width, GetCachedSize().y + moved));
}

void prepare_edited_rows(wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range)
{
    for (wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        // Skips non-paragraphs, paragraphs that are no table row, and rows outside the range
        // unless the whole text is asked for.
        if (!paragraph || !is_table_row(*paragraph) ||
            (range != wxRICHTEXT_ALL && paragraph->GetRange().IsOutside(range)))
            continue;
        if (!dynamic_cast<RowParagraph*>(paragraph)) {
            // The copy takes the old paragraph's parent, range and position, so layout can go on
            // from where the old one stood; the old object's reference is then dropped.
            auto* row = new RowParagraph(*paragraph);
            row->SetParent(&box);
            row->SetRange(paragraph->GetRange());
            row->SetPosition(paragraph->GetPosition());
            node->SetData(row);
            paragraph->Dereference();
        }
    }
}

} // namespace richtext
