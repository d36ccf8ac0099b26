#include "platform/richtext/editor/justified_lines.h"

#include "platform/richtext/editor/editor_tab_field.h"

#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/printed_paragraph.h"
#include "platform/richtext/line_justification.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/editor/spread_line_dc.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <wx/dc.h>

namespace richtext {

LineSpread::LineSpread(std::vector<LineGap> gaps, int room) : gaps_(std::move(gaps)), widening_(gaps_.size(), 0)
{
    for (size_t i = 0; i < gaps_.size(); ++i)
        widening_[i] = int(spread_widening(room, gaps_.size(), i + 1, true) -
                           spread_widening(room, gaps_.size(), i, true));
}

int LineSpread::shown_x(int x) const
{
    int shift = 0;
    for (size_t i = 0; i < gaps_.size(); ++i) {
        const LineGap& gap = gaps_[i];
        if (x <= gap.left)
            break;
        if (x < gap.right)
            return x + shift + int((long long)(x - gap.left) * widening_[i] / (gap.right - gap.left));
        shift += widening_[i];
    }
    return x + shift;
}

int LineSpread::laid_out_x(int x) const
{
    int shift = 0;
    for (size_t i = 0; i < gaps_.size(); ++i) {
        const LineGap& gap = gaps_[i];
        if (x <= gap.left + shift)
            break;
        const int shown_width = gap.right - gap.left + widening_[i];
        if (x < gap.left + shift + shown_width)
            return gap.left + int((long long)(x - gap.left - shift) * (gap.right - gap.left) / shown_width);
        shift += widening_[i];
    }
    return x - shift;
}

void for_each_line_object(
    wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc, wxRichTextDrawingContext& context,
    const std::function<void(wxRichTextObject&, const wxRichTextRange&, const wxPoint&, const wxSize&)>& visit)
{
    wxRichTextObjectList::compatibility_iterator first = paragraph.GetChildren().GetFirst();
    for_each_line_object(paragraph, line, dc, context, first, visit);
}

void for_each_line_object(
    wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc, wxRichTextDrawingContext& context,
    wxRichTextObjectList::compatibility_iterator& first,
    const std::function<void(wxRichTextObject&, const wxRichTextRange&, const wxPoint&, const wxSize&)>& visit)
{
    for_each_measured_line_object(paragraph, line, dc, context, first,
                                  [&visit](wxRichTextObject& object, const wxRichTextRange& range, const wxPoint& at,
                                           const wxSize& size, int) { visit(object, range, at, size); });
}

void for_each_measured_line_object(
    wxRichTextParagraph& /*paragraph*/, const wxRichTextLine& line, wxDC& dc, wxRichTextDrawingContext& context,
    wxRichTextObjectList::compatibility_iterator& first,
    const std::function<void(wxRichTextObject&, const wxRichTextRange&, const wxPoint&, const wxSize&, int)>& visit,
    const RowModel* model)
{
    const wxRichTextRange lineRange = line.GetAbsoluteRange();
    wxPoint at = line.GetAbsolutePosition();
    while (first && first->GetData()->GetRange().GetEnd() < lineRange.GetStart())
        first = first->GetNext();
    for (wxRichTextObjectList::compatibility_iterator node = first; node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (child->GetRange().GetStart() > lineRange.GetEnd())
            break;
        if ((child->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()) || child->GetRange().GetLength() <= 0 ||
            child->GetRange().IsOutside(lineRange))
            continue;
        wxRichTextRange range = child->GetRange();
        range.LimitTo(lineRange);
        RowModel::Extent extent;
        if (model)
            extent = model->measure(*child, range, at, dc, context);
        else
            child->GetRangeSize(range, extent.size, extent.descent, dc, context, wxRICHTEXT_UNFORMATTED, at);
        visit(*child, range, at, extent.size, extent.descent);
        at.x += extent.size.x;
    }
}

namespace {

// What a position of a line holds, for spreading.
enum class Mark { Ink, Space, Tab, Blank };

bool is_justified(const wxRichTextParagraph& paragraph)
{
    return paragraph.GetCombinedAttributes().GetAlignment() == wxTEXT_ALIGNMENT_JUSTIFIED;
}

// The text's right edge in the paragraph's lines.
int text_right(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& available)
{
    wxRichTextParagraphLayoutBox* box = paragraph.GetParentContainer();
    const wxRect area = box ? box->GetAvailableContentArea(dc, context, available) : available;
    return area.x + area.width -
           paragraph.ConvertTenthsMMToPixels(dc, paragraph.GetCombinedAttributes().GetRightIndent());
}

bool is_last_line(const wxRichTextParagraph& paragraph, const wxRichTextLine& line)
{
    const auto& lines = paragraph.GetLines();
    return lines.empty() || lines.back() == &line;
}

} // namespace

std::optional<LineSpread> line_spread(wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc,
                                      wxRichTextDrawingContext& context, const wxRect& available)
{
    if (is_estimated(paragraph) || !is_justified(paragraph) || is_last_line(paragraph, line))
        return std::nullopt;
    // (a paragraph on print's places shows its lines spread where print spreads them)
    if (const auto* printed = dynamic_cast<const PrintedParagraph*>(&paragraph);
        printed && printed->ShowsOwnLines())
        return std::nullopt;
    const wxRichTextRange lineRange = line.GetAbsoluteRange();
    const long start = lineRange.GetStart();
    if (lineRange.GetLength() <= 0)
        return std::nullopt;
    // What each position holds; a box of its own (a table, a text box) is not spread over.
    std::vector<Mark> marks(size_t(lineRange.GetLength()), Mark::Blank);
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (child->GetRange().IsOutside(lineRange) || child->GetRange().GetLength() <= 0 ||
            (child->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()))
            continue;
        if (child->IsTopLevel())
            return std::nullopt;
        wxRichTextRange range = child->GetRange();
        range.LimitTo(lineRange);
        const bool text = dynamic_cast<const wxRichTextPlainText*>(child) != nullptr;
        const wxString chars = text ? child->GetTextForRange(range) : wxString();
        for (long i = range.GetStart(); i <= range.GetEnd(); ++i) {
            Mark& mark = marks[size_t(i - start)];
            if (!text)
                mark = is_tab_field(*child) ? Mark::Tab : Mark::Ink;
            else if (size_t(i - range.GetStart()) < chars.length()) {
                const wxUniChar c = chars[size_t(i - range.GetStart())];
                mark = c == ' '                       ? Mark::Space
                       : c == '\t'                    ? Mark::Tab
                       : c == wxRichTextLineBreakChar ? Mark::Blank
                                                      : Mark::Ink;
            }
        }
    }
    const auto last_ink = std::find(marks.rbegin(), marks.rend(), Mark::Ink);
    if (last_ink == marks.rend())
        return std::nullopt;
    const long ink_end = start + long(marks.rend() - last_ink) - 1;
    const auto last_tab = std::find(marks.rbegin(), marks.rend(), Mark::Tab);
    const long after_tab = start + long(marks.rend() - last_tab);
    auto spreads = [&](long i) { return i >= after_tab && i < ink_end && marks[size_t(i - start)] == Mark::Space; };

    // The edges of the spreading spaces and of the last ink, as laid out.
    std::vector<LineGap> gaps;
    int ink_right = 0;
    for_each_line_object(
        paragraph, line, dc, context,
        [&](wxRichTextObject& child, const wxRichTextRange& range, const wxPoint& at, const wxSize& size) {
            auto right_of = [&](long i) {
                if (i == range.GetEnd())
                    return at.x + size.x;
                wxSize part;
                int descent = 0;
                child.GetRangeSize(wxRichTextRange(range.GetStart(), i), part, descent, dc, context,
                                   wxRICHTEXT_UNFORMATTED, at);
                return at.x + part.x;
            };
            int left = at.x;
            for (long i = range.GetStart(); i <= range.GetEnd(); ++i) {
                if (!spreads(i) && i != ink_end)
                    continue;
                if (i > range.GetStart() && !spreads(i - 1))
                    left = right_of(i - 1);
                const int right = right_of(i);
                if (i == ink_end)
                    ink_right = right;
                else
                    gaps.push_back({left, std::max(left, right)});
                left = right;
            }
        });
    const int room = text_right(paragraph, dc, context, available) - ink_right;
    if (gaps.empty() || room <= 0)
        return std::nullopt;
    return LineSpread(std::move(gaps), room);
}

wxRichTextParagraph* justified_paragraph_at(const wxRichTextParagraphLayoutBox& box, int y)
{
    wxRichTextParagraph* paragraph = paragraph_at_y(box, y);
    return paragraph && !is_estimated(*paragraph) && is_justified(*paragraph) ? paragraph : nullptr;
}

std::optional<LineSpread> spread_at(wxRichTextParagraph& paragraph, const wxPoint& point, wxDC& dc,
                                    wxRichTextDrawingContext& context, const wxRect& available)
{
    for (const wxRichTextLine* line : paragraph.GetLines()) {
        const int top = line->GetAbsolutePosition().y;
        if (point.y >= top && point.y < top + line->GetSize().y)
            return line_spread(paragraph, *line, dc, context, available);
    }
    return std::nullopt;
}

namespace {

void draw_spread_line(wxDC& dc, wxRichTextParagraph& paragraph, const wxRichTextLine& line, const LineSpread& spread,
                      int right, wxRichTextDrawingContext& context, const wxRichTextSelection& selection,
                      const wxColour& background)
{
    const wxPoint at = line.GetAbsolutePosition();
    const wxRect box(at, wxSize(std::max(0, right - at.x), line.GetSize().y));
    dc.SetClippingRegion(box);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(box);
    SpreadLineDC shown(dc, spread);
    for_each_line_object(
        paragraph, line, dc, context,
        [&](wxRichTextObject& child, const wxRichTextRange& range, const wxPoint& from, const wxSize& size) {
            child.Draw(shown, context, range, selection, wxRect(from, wxSize(size.x, box.height)), line.GetDescent(),
                       0);
        });
    dc.DestroyClippingRegion();
}

} // namespace

void draw_spread_lines(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                       const wxRichTextSelection& selection, const wxRect& available, const wxColour& background,
                       int top, int bottom)
{
    for_each_laid_out_paragraph(box, top, bottom, [&](wxRichTextParagraph& paragraph) {
        if (!is_justified(paragraph))
            return;
        const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
        const wxColour fill = attr.HasBackgroundColour() ? attr.GetBackgroundColour() : background;
        const int right = text_right(paragraph, dc, context, available);
        for (const wxRichTextLine* line : paragraph.GetLines()) {
            const int y = line->GetAbsolutePosition().y;
            if (y + line->GetSize().y < top || y > bottom)
                continue;
            if (const std::optional<LineSpread> spread = line_spread(paragraph, *line, dc, context, available))
                draw_spread_line(dc, paragraph, *line, *spread, right, context, selection, fill);
        }
    });
}

} // namespace richtext
