/*
 * Shows each line of a justified paragraph spread to the right edge, as the toolkit laid it out
 * flush left. spread_line first records what each position of the line holds. It then walks the
 * line's objects through for_each_line_object to find the edges of the space runs that widen and
 * of the last ink. The room left before the right indent is shared among those gaps by a
 * LineSpread, and each part of the line is moved by the widening before it. LineSpread maps
 * laid-out x to shown x and back; the caret and mouse need both directions.
 */
#include "platform/richtext/editor/justified_lines.h"

#include "platform/richtext/editor/editor_tab_field.h"

#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/line_justification.h"
#include "platform/richtext/editor/row_model.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <wx/dc.h>

namespace richtext {

// Each gap's share is the difference of two successive cumulative widenings from spread_widening,
// so the shares telescope and their sum is exactly the cumulative value for all gaps.
LineSpread::LineSpread(std::vector<LineGap> gaps, int room) : gaps_(std::move(gaps)), widening_(gaps_.size(), 0)
{
    for (size_t i = 0; i < gaps_.size(); ++i)
        widening_[i] = int(spread_widening(room, gaps_.size(), i + 1, true) -
                           spread_widening(room, gaps_.size(), i, true));
}

// Walks the gaps left to right, adding the whole widening of every gap lying before x. Example: a
// gap 10..20 widened by 5 shows x=15 at 15+5*5/10=17 and x=20 at 25.
int LineSpread::shown_x(int x) const
{
    int shift = 0;
    for (size_t i = 0; i < gaps_.size(); ++i) {
        const LineGap& gap = gaps_[i];
        if (x <= gap.left)
            break;
        // The product is taken in long long so that a wide gap times its widening cannot overflow
        // int.
        if (x < gap.right)
            return x + shift + int((long long)(x - gap.left) * widening_[i] / (gap.right - gap.left));
        shift += widening_[i];
    }
    return x + shift;
}

// Compares x with each gap's shown edges, which are its laid-out edges plus the shift so far.
// Integer division makes it only an approximate inverse: shown 17 in the gap above gives
// 10+7*10/15=14, not 15.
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
    // Starts from the paragraph's first object, so each call walks the object list from its head.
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
    // Moves the caller's iterator past objects that end before the line, so the next line of the
    // paragraph starts its walk here.
    while (first && first->GetData()->GetRange().GetEnd() < lineRange.GetStart())
        first = first->GetNext();
    for (wxRichTextObjectList::compatibility_iterator node = first; node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        // Objects are in range order, so the first one starting after the line ends the walk.
        if (child->GetRange().GetStart() > lineRange.GetEnd())
            break;
        // Skips floating objects when the toolkit lays them out as floating, empty objects, and
        // objects outside the line, matching what spread_line marks.
        if ((child->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()) || child->GetRange().GetLength() <= 0 ||
            child->GetRange().IsOutside(lineRange))
            continue;
        wxRichTextRange range = child->GetRange();
        range.LimitTo(lineRange);
        RowModel::Extent extent;
        // Measures through the row's model when one is given, otherwise with the toolkit's own
        // measurement at the running position.
        if (model)
            extent = model->measure(*child, range, at, dc, context);
        else
            child->GetRangeSize(range, extent.size, extent.descent, dc, context, wxRICHTEXT_UNFORMATTED, at);
        visit(*child, range, at, extent.size, extent.descent);
        // Each part is placed at the right edge of the one before it.
        at.x += extent.size.x;
    }
}

namespace {

// What a position of a line holds, for spreading.
enum class Mark { Ink, Space, Tab, Blank };

bool is_last_line(const wxRichTextParagraph& paragraph, const wxRichTextLine& line)
{
    // A paragraph with no lines counts its line as the last, so such a line is never spread.
    const auto& lines = paragraph.GetLines();
    return lines.empty() || lines.back() == &line;
}

} // namespace

bool is_justified(const wxRichTextParagraph& paragraph)
{
    return paragraph.GetCombinedAttributes().GetAlignment() == wxTEXT_ALIGNMENT_JUSTIFIED;
}

std::optional<ShownLine> spread_line(wxRichTextParagraph& paragraph, const wxRichTextLine& line, wxDC& dc,
                                     wxRichTextDrawingContext& context, int right)
{
    if (is_estimated(paragraph) || !is_justified(paragraph) || is_last_line(paragraph, line))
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
        // A line holding a box of its own is not spread at all, so the toolkit shows it as laid
        // out.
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
    // Example: with start 100 and marks Ink Space Ink Ink Blank, rend minus last_ink is 4, so
    // ink_end is 103.
    const long ink_end = start + long(marks.rend() - last_ink) - 1;
    const auto last_tab = std::find(marks.rbegin(), marks.rend(), Mark::Tab);
    // With no tab, last_tab is rend and after_tab is start; with a tab at index 1, after_tab is
    // start+2.
    const long after_tab = start + long(marks.rend() - last_tab);
    // Only spaces after the last tab and before the last ink widen; trailing spaces and those
    // before a tab keep their width.
    auto spreads = [&](long i) { return i >= after_tab && i < ink_end && marks[size_t(i - start)] == Mark::Space; };

    // The line's parts as laid out, parted after each run of spaces that widens, and the
    // edges of those runs and of the last ink.
    std::vector<ShownLine::Piece> parts;
    std::vector<LineGap> gaps;
    int ink_right = 0;
    for_each_line_object(
        paragraph, line, dc, context,
        [&](wxRichTextObject& child, const wxRichTextRange& range, const wxPoint& at, const wxSize& size) {
            // Right edge of the child's part up to position i, measured from the start of its part
            // on this line.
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
            long from = range.GetStart();
            int from_x = at.x;
            for (long i = range.GetStart(); i <= range.GetEnd(); ++i) {
                // Only widening spaces and the last ink mark edges; other positions are passed
                // over.
                if (!spreads(i) && i != ink_end)
                    continue;
                // A run's left edge is the right of the character before it; within a run, each
                // space starts where the one before it ended, so each space is a gap of its own.
                if (i > range.GetStart() && !spreads(i - 1))
                    left = right_of(i - 1);
                const int gap_right = right_of(i);
                if (i == ink_end) {
                    ink_right = gap_right;
                } else {
                    // max keeps a gap from having a negative width if the measured prefix narrows.
                    gaps.push_back({left, std::max(left, gap_right)});
                    // Closes a part after the last space of a run inside this child; a run ending
                    // at the child's end is closed by the part pushed after the loop.
                    if (i + 1 <= range.GetEnd() && !spreads(i + 1)) {
                        parts.push_back({&child, wxRichTextRange(from, i), from_x, from_x, gap_right - from_x, false});
                        from = i + 1;
                        from_x = gap_right;
                    }
                }
                left = gap_right;
            }
            parts.push_back(
                {&child, wxRichTextRange(from, range.GetEnd()), from_x, from_x, at.x + size.x - from_x, false});
        });
    // Room is what lies between the last ink and the right edge less the paragraph's right indent.
    const int room = right - paragraph.ConvertTenthsMMToPixels(dc, paragraph.GetCombinedAttributes().GetRightIndent()) -
                     ink_right;
    if (gaps.empty() || room <= 0)
        return std::nullopt;
    // Each part moved by the widening before it; the spaces that end it shown widened.
    const LineSpread spread(gaps, room);
    ShownLine shown;
    for (ShownLine::Piece part : parts) {
        part.x = spread.shown_x(part.laid_out);
        // widened is how much the part's span grows when shown, which is the widening of the gaps
        // inside it.
        part.widened = spread.shown_x(part.laid_out + part.width) - part.x - part.width;
        // (from the first of the spaces that end it)
        const auto blanks = std::find_if(gaps.begin(), gaps.end(), [&part](const LineGap& gap) {
            return gap.left < part.laid_out + part.width && gap.right > part.laid_out;
        });
        if (part.widened > 0 && blanks != gaps.end())
            part.blanks_at = std::max(0, blanks->left - part.laid_out);
        shown.pieces.push_back(part);
    }
    return shown;
}

} // namespace richtext
