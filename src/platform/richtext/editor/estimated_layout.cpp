/*
 * Gives paragraphs that the toolkit has not laid out a rough layout: each one holds a single line
 * whose negative descent records its line count, and its height is that count times a line height.
 * estimate, estimate_all and restack stack paragraphs one under another. estimated_range and
 * first_estimated_run choose which paragraphs to lay out properly. lay_out_run lays a range out
 * with the toolkit and moves the paragraphs after it by the change in height. mark_for_layout and
 * clear_invalid_range edit the box's protected invalid range through InvalidRangeAccess.
 */
#include "platform/richtext/editor/estimated_layout.h"

#include <algorithm>

namespace richtext {

namespace {

// An estimated line is known by its descent, which is minus the number of lines it stands
// for; a laid-out line's descent is never negative.
const wxRichTextLine* estimated_line(const wxRichTextParagraph& paragraph)
{
    // A paragraph counts as estimated only when it has exactly one line and that line's descent is
    // negative; an estimate of 3 lines has a descent of -3.
    const wxRichTextLineVector& lines = paragraph.GetLines();
    if (lines.size() != 1 || lines[0]->GetDescent() >= 0)
        return nullptr;
    return lines[0];
}

template <typename Visit>
void for_each_paragraph_from(wxRichTextObjectList::compatibility_iterator node, Visit visit)
{
    // Hidden paragraphs are skipped, and the walk stops as soon as the visitor returns false.
    for (; node; node = node->GetNext()) {
        if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph); paragraph && paragraph->IsShown())
            if (!visit(*paragraph))
                return;
    }
}

template <typename Visit>
void for_each_paragraph(const wxRichTextParagraphLayoutBox& box, Visit visit)
{
    for_each_paragraph_from(box.GetChildren().GetFirst(), visit);
}

int bottom_of(const wxRichTextParagraph& paragraph)
{
    // A negative cached height, such as one left unset, counts as zero.
    return paragraph.GetPosition().y + std::max(0, paragraph.GetCachedSize().y);
}

// The protected mark of what waits for layout, reached through a class of the toolkit's
// own hierarchy.
struct InvalidRangeAccess : wxRichTextParagraphLayoutBox {
    // The member pointer is taken through the derived class, which may name the protected member,
    // and applying it to the box yields a reference to the box's own invalid range.
    static wxRichTextRange& of(wxRichTextParagraphLayoutBox& box) { return box.*(&InvalidRangeAccess::m_invalidRange); }
};

} // namespace

bool is_estimated(const wxRichTextParagraph& paragraph)
{
    return estimated_line(paragraph) != nullptr;
}

int line_count(const wxRichTextParagraph& paragraph)
{
    // A laid-out paragraph with no lines still counts as one line.
    if (const wxRichTextLine* line = estimated_line(paragraph))
        return -line->GetDescent();
    return std::max<int>(1, int(paragraph.GetLines().size()));
}

void estimate(wxRichTextParagraph& paragraph, const wxPoint& position, int lines, int lineHeight)
{
    // Both the line count and the line height are at least 1, so the height is never zero; 3 lines
    // of 18 pixels give a height of 54 and a descent of -3.
    lines = std::max(1, lines);
    const int height = lines * std::max(1, lineHeight);
    const wxRichTextRange range = paragraph.GetRange();
    // Reusing the first line and clearing the others leaves exactly one line, which is what
    // estimated_line looks for.
    wxRichTextLine* line = paragraph.AllocateLine(0);
    paragraph.ClearUnusedLines(1);
    // Line ranges count from the paragraph's start and leave out its closing newline.
    line->SetRange(0, range.GetEnd() - 1 - range.GetStart());
    line->SetPosition(wxPoint(0, 0));
    line->SetSize(wxSize(0, height));
    line->SetDescent(-lines);
    paragraph.SetPosition(position);
    paragraph.SetCachedSize(wxSize(0, height));
    paragraph.SetMinSize(wxSize(0, height));
    paragraph.SetMaxSize(wxSize(0, height));
    // The toolkit lays out the paragraphs after the ones it is asked to until it meets one
    // that neither was nor is beside a floating object.
    paragraph.SetImpactedByFloatingObjects(0);
}

void estimate_all(wxRichTextParagraphLayoutBox& box, const wxPoint& topLeft, int lineHeight)
{
    int y = topLeft.y;
    for_each_paragraph(box, [&](wxRichTextParagraph& paragraph) {
        estimate(paragraph, wxPoint(topLeft.x, y), line_count(paragraph), lineHeight);
        y += paragraph.GetCachedSize().y;
        return true;
    });
    // Once every paragraph has been estimated, the box's record of what waits for layout is
    // cleared.
    clear_invalid_range(box);
}

void restack(wxRichTextParagraphLayoutBox& box, int lineHeight)
{
    // Stacking starts at the first shown paragraph's own top and keeps each paragraph's x.
    // Estimated paragraphs are re-estimated with the current line height, and laid-out paragraphs
    // are moved only when their y changes.
    bool first = true;
    int y = 0;
    wxRichTextRange firstRange = wxRICHTEXT_NONE;
    for_each_paragraph(box, [&](wxRichTextParagraph& paragraph) {
        if (first) {
            y = paragraph.GetPosition().y;
            firstRange = paragraph.GetRange();
            first = false;
        }
        const wxPoint position(paragraph.GetPosition().x, y);
        if (is_estimated(paragraph))
            estimate(paragraph, position, line_count(paragraph), lineHeight);
        else if (position != paragraph.GetPosition())
            paragraph.Move(position);
        y += std::max(0, paragraph.GetCachedSize().y);
        return true;
    });
    // Only the first shown paragraph's range is marked. When no paragraph is shown, firstRange
    // stays none and nothing is marked.
    mark_for_layout(box, firstRange);
}

wxRichTextRange estimated_range(const wxRichTextParagraphLayoutBox& box, int top, int bottom)
{
    // The result spans from the first to the last estimated paragraph that overlaps the band from
    // top to bottom, so laid-out paragraphs between them are included. With estimated paragraphs
    // 0..9 and 20..29 around a laid-out 10..19, the result is 0..29.
    wxRichTextRange range = wxRICHTEXT_NONE;
    for_each_paragraph(box, [&](wxRichTextParagraph& paragraph) {
        if (paragraph.GetPosition().y >= bottom)
            return false;
        if (bottom_of(paragraph) > top && is_estimated(paragraph)) {
            if (range == wxRICHTEXT_NONE)
                range.SetStart(paragraph.GetRange().GetStart());
            range.SetEnd(paragraph.GetRange().GetEnd());
        }
        return true;
    });
    return range;
}

wxRichTextRange first_estimated_run(const wxRichTextParagraphLayoutBox& box, int paragraphs, long from)
{
    // Nodes that end before `from` are skipped. The run then starts at the first estimated
    // paragraph and takes up to `paragraphs` paragraphs, whether estimated or not, and always at
    // least one.
    wxRichTextRange range = wxRICHTEXT_NONE;
    int taken = 0;
    wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst();
    while (node && node->GetData()->GetRange().GetEnd() < from)
        node = node->GetNext();
    for_each_paragraph_from(node, [&](wxRichTextParagraph& paragraph) {
        if (range == wxRICHTEXT_NONE) {
            if (!is_estimated(paragraph))
                return true;
            range.SetStart(paragraph.GetRange().GetStart());
        }
        range.SetEnd(paragraph.GetRange().GetEnd());
        return ++taken < paragraphs;
    });
    return range;
}

const wxRichTextLine* last_line(const wxRichTextParagraphLayoutBox& box)
{
    // Returns the last line of the last paragraph that has any lines, or null when none has.
    for (wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetLast(); node;
         node = node->GetPrevious())
        if (const auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            paragraph && !paragraph->GetLines().empty())
            return paragraph->GetLines().back();
    return nullptr;
}

wxRichTextParagraph* paragraph_at_y(const wxRichTextParagraphLayoutBox& box, int y)
{
    wxRichTextParagraph* found = nullptr;
    // Finds the first shown paragraph whose bottom lies below y; the result is null when y is
    // below all of them.
    for_each_paragraph(box, [&](wxRichTextParagraph& paragraph) {
        if (bottom_of(paragraph) > y)
            found = &paragraph;
        return found == nullptr;
    });
    return found;
}

void for_each_laid_out_paragraph(const wxRichTextParagraphLayoutBox& box, int top, int bottom,
                                 const std::function<void(wxRichTextParagraph&)>& visit)
{
    for_each_paragraph(box, [&](wxRichTextParagraph& paragraph) {
        if (paragraph.GetPosition().y > bottom)
            return false;
        // Estimated paragraphs in the band are passed over; only laid-out ones are visited.
        if (bottom_of(paragraph) > top && !is_estimated(paragraph))
            visit(paragraph);
        return true;
    });
}

int laid_out_line_height(const wxRichTextParagraphLayoutBox& box, int top, int bottom)
{
    long height = 0, lines = 0;
    for_each_paragraph(box, [&](wxRichTextParagraph& paragraph) {
        if (paragraph.GetPosition().y >= bottom)
            return false;
        if (bottom_of(paragraph) > top && !is_estimated(paragraph) && !paragraph.GetLines().empty()) {
            height += std::max(0, paragraph.GetCachedSize().y);
            lines += long(paragraph.GetLines().size());
        }
        return true;
    });
    // The average is rounded to the nearest pixel: 100 pixels over 3 lines gives (100 + 1) / 3 =
    // 33, and no lines gives 0.
    return lines ? int((height + lines / 2) / lines) : 0;
}

void lay_out_run(wxRichTextParagraphLayoutBox& box, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                 const wxRichTextRange& range)
{
    // Neither an empty range nor the whole range is laid out here.
    if (range == wxRICHTEXT_NONE || range == wxRICHTEXT_ALL)
        return;
    // The attributes and the space the box's layout gives its paragraphs.
    wxRichTextAttr attr(box.GetAttributes());
    box.AdjustAttributes(attr, context);
    wxRect available = box.GetAvailableContentArea(dc, context, rect);
    // A top-level box is given the rect's width in pixels.
    if (!box.GetParent())
        attr.GetTextBoxAttr().GetWidth().SetValue(rect.GetWidth(), wxTEXT_ATTR_UNITS_PIXELS);
    const int style = wxRICHTEXT_VARIABLE_HEIGHT;

    // (the paragraphs before the range are passed over by their ranges alone; the range's
    // first one starts below the last of them shown)
    wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst();
    while (node && node->GetData()->GetRange().GetEnd() < range.GetStart())
        node = node->GetNext();
    if (!node)
        return;
    // The shown paragraph just before the range supplies the y where the range's first paragraph
    // starts; when there is none, the available area's own top is kept.
    const wxRichTextParagraph* previous = nullptr;
    for (auto before = node->GetPrevious(); before && !previous; before = before->GetPrevious())
        if (auto* paragraph = wxDynamicCast(before->GetData(), wxRichTextParagraph); paragraph && paragraph->IsShown())
            previous = paragraph;
    int shift = 0;
    for_each_paragraph_from(node, [&](wxRichTextParagraph& paragraph) {
        const wxRichTextRange own = paragraph.GetRange();
        // Each paragraph in the range starts at the bottom of the one before, so the last one's
        // shift holds the total change: an old bottom of 200 and a new bottom of 230 give a shift
        // of 30.
        if (own.GetStart() <= range.GetEnd()) {
            const int oldBottom = bottom_of(paragraph);
            available.y = previous ? bottom_of(*previous) : available.y;
            paragraph.LayoutToBestSize(dc, context, box.GetBuffer(), attr, paragraph.GetAttributes(), available, rect,
                                       style);
            shift = bottom_of(paragraph) - oldBottom;
            previous = &paragraph;
            return true;
        }
        // After the range, an unchanged height ends the walk. Otherwise each following paragraph
        // moves by the shift, with estimated paragraphs only repositioned and laid-out paragraphs
        // moved.
        if (shift == 0)
            return false;
        const wxPoint moved(paragraph.GetPosition().x, paragraph.GetPosition().y + shift);
        if (is_estimated(paragraph))
            paragraph.SetPosition(moved);
        else
            paragraph.Move(moved);
        return true;
    });
    if (shift != 0) {
        // The box's cached height grows or shrinks by the same shift.
        const wxSize size = box.GetCachedSize();
        box.SetCachedSize(wxSize(size.x, size.y + shift));
    }
}

bool has_floating_objects(const wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range)
{
    if (range == wxRICHTEXT_NONE)
        return false;
    const bool all = range == wxRICHTEXT_ALL;
    bool found = false;
    for_each_paragraph(box, [&](wxRichTextParagraph& paragraph) {
        // The search stops at the first paragraph past the range and at the first floating child
        // it finds.
        if (!all && paragraph.GetRange().GetStart() > range.GetEnd())
            return false;
        if (!all && paragraph.GetRange().IsOutside(range))
            return true;
        for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node && !found;
             node = node->GetNext())
            found = node->GetData()->IsFloating();
        return !found;
    });
    return found;
}

void mark_for_layout(wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range)
{
    if (range == wxRICHTEXT_NONE)
        return;
    wxRichTextRange& marked = InvalidRangeAccess::of(box);
    // If either the new range or the range already marked covers everything, the whole box is
    // invalidated.
    if (range == wxRICHTEXT_ALL || marked == wxRICHTEXT_ALL) {
        box.Invalidate(wxRICHTEXT_ALL);
        return;
    }
    for_each_paragraph(box, [&](wxRichTextParagraph& paragraph) {
        if (paragraph.GetRange().GetStart() > range.GetEnd())
            return false;
        if (!paragraph.GetRange().IsOutside(range))
            paragraph.Invalidate(wxRICHTEXT_ALL);
        return true;
    });
    box.SetCachedSize(wxDefaultSize);
    // A new mark widens the existing one to cover both: 5..10 marked, plus 20..30, gives 5..30.
    if (marked == wxRICHTEXT_NONE)
        marked = range;
    else
        marked = wxRichTextRange(std::min(marked.GetStart(), range.GetStart()),
                                 std::max(marked.GetEnd(), range.GetEnd()));
}

void clear_invalid_range(wxRichTextParagraphLayoutBox& box)
{
    InvalidRangeAccess::of(box) = wxRICHTEXT_NONE;
}

} // namespace richtext
