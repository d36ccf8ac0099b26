#include "platform/richtext/editor/row_paragraph.h"

#include "platform/richtext/editor/cell_line_ends.h"
#include "platform/richtext/editor/cell_lines.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include <wx/dc.h>

namespace richtext {

namespace {

struct LaidLine {
    wxRichTextRange range; // absolute
    wxPoint position;
    wxSize size;
    int descent = 0;
};

// Measures ranges of a row's text object by object, from the object where the range
// before started: the paragraph's own measure looks through all its objects for every
// range, and a row's lines are measured piece by piece in order, by its model.
class RangeMeasure {
public:
    RangeMeasure(const wxRichTextParagraph& paragraph, const RowModel& model, wxDC& dc,
                 wxRichTextDrawingContext& context)
        : m_node(paragraph.GetChildren().GetFirst()), m_model(model), m_dc(dc), m_context(context)
    {
    }

    // The range's width and height (as tall as its tallest ascent and descent), and its
    // descent, its objects placed one after another from `position`.
    wxSize Size(const wxRichTextRange& range, const wxPoint& position, int& descent)
    {
        while (m_node && m_node->GetPrevious() && m_node->GetData()->GetRange().GetStart() > range.GetStart())
            m_node = m_node->GetPrevious();
        while (m_node && m_node->GetData()->GetRange().GetEnd() < range.GetStart())
            m_node = m_node->GetNext();
        int width = 0, ascent = 0;
        descent = 0;
        for (wxRichTextObjectList::compatibility_iterator node = m_node;
             node && node->GetData()->GetRange().GetStart() <= range.GetEnd(); node = node->GetNext()) {
            wxRichTextObject* object = node->GetData();
            if (object->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode())
                continue;
            wxRichTextRange part = object->GetRange();
            part.LimitTo(range);
            if (part.GetLength() <= 0)
                continue;
            const RowModel::Extent extent = m_model.measure(*object, part, position + wxPoint(width, 0), m_dc,
                                                            m_context);
            width += extent.size.x;
            descent = std::max(descent, extent.descent);
            ascent = std::max(ascent, extent.size.y - extent.descent);
        }
        return wxSize(width, ascent + descent);
    }

private:
    wxRichTextObjectList::compatibility_iterator m_node;
    const RowModel& m_model;
    wxDC& m_dc;
    wxRichTextDrawingContext& m_context;
};

} // namespace

bool RowParagraph::LayoutToBestSize(wxDC& dc, wxRichTextDrawingContext& context, wxRichTextBuffer* buffer,
                                    const wxRichTextAttr& parentAttr, const wxRichTextAttr& attr,
                                    const wxRect& availableParentSpace, const wxRect& availableContainerSpace,
                                    int style)
{
    const bool outer = m_layingOutToBestSize;
    m_layingOutToBestSize = true;
    m_roomTaken = outer && m_roomTaken;
    const bool laidOut = wxRichTextParagraph::LayoutToBestSize(dc, context, buffer, parentAttr, attr,
                                                               availableParentSpace, availableContainerSpace, style);
    m_layingOutToBestSize = outer;
    return laidOut;
}

void RowParagraph::Invalidate(const wxRichTextRange& invalidRange)
{
    // The toolkit marks all it laid out as valid again with an empty range, and invalidates
    // a paragraph it lays out again at its best size: neither is an edit, the row's text is
    // as it was.
    if (invalidRange != wxRICHTEXT_NONE && !m_layingOutToBestSize) {
        // One edit of a part of the row since the model was read: what the model measured
        // of the rest of the row stays true, and the next model takes it. After a second
        // one (whose positions the first has moved) everything is measured anew.
        if (invalidRange != wxRICHTEXT_ALL && m_model.value && m_model.value->edits() == m_edits)
            m_edited.value = Edited{m_model.value, invalidRange};
        else
            m_edited.value.reset();
        ++m_edits;
    }
    wxRichTextParagraph::Invalidate(invalidRange);
}

std::shared_ptr<const RowModel> RowParagraph::Model() const
{
    if (!m_model.value || !m_model.value->describes(*this)) {
        m_model.value.reset();
        auto model = std::make_shared<RowModel>(*this);
        if (m_edited.value)
            model->take_measures(m_edited.value->model, m_edited.value->changed);
        m_edited.value.reset();
        m_model.value = std::move(model);
    }
    return m_model.value;
}

bool RowParagraph::GetRangeSize(const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                                wxRichTextDrawingContext& context, int flags, const wxPoint& position,
                                const wxSize& parentSize, wxArrayInt* partialExtents) const
{
    if ((flags & wxRICHTEXT_UNFORMATTED) == 0 || !range.IsWithin(GetRange()))
        return wxRichTextParagraph::GetRangeSize(range, size, descent, dc, context, flags, position, parentSize,
                                                 partialExtents);
    const std::shared_ptr<const RowModel> model = Model();
    const std::vector<wxRichTextObject*>& objects = model->objects();
    if (objects.size() != GetChildCount())
        return wxRichTextParagraph::GetRangeSize(range, size, descent, dc, context, flags, position, parentSize,
                                                 partialExtents);
    // The objects from the first that ends in the range or after it, up to the last that
    // starts in it; each is as wide as its part of the range, and the range as tall as its
    // tallest ascent over its deepest descent, or as its tallest object without a descent
    // (a picture).
    auto first = std::lower_bound(objects.begin(), objects.end(), range.GetStart(),
                                  [](const wxRichTextObject* o, long p) { return o->GetRange().GetEnd() < p; });
    wxSize total;
    int ascent = 0, deepest = 0, tallest = 0;
    const auto add = [&](const wxSize& part, int partDescent) {
        if (partDescent == 0) {
            tallest = std::max(tallest, part.y);
        } else {
            deepest = std::max(deepest, partDescent);
            ascent = std::max(ascent, part.y - partDescent);
        }
        tallest = std::max(tallest, ascent + deepest);
        total.y = std::max(total.y, tallest);
        total.x += part.x;
        descent = deepest;
    };
    // Each object's extents follow on from the ones before it.
    const auto extend = [partialExtents](int by) {
        partialExtents->Add(by + (partialExtents->IsEmpty() ? 0 : partialExtents->Last()));
    };
    wxArrayInt objectExtents;
    for (auto it = first; it != objects.end() && (*it)->GetRange().GetStart() <= range.GetEnd(); ++it) {
        wxRichTextObject* object = *it;
        if (object->GetRange().IsOutside(range))
            continue;
        if (object->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()) {
            // (taking no room in its line)
            if (partialExtents)
                extend(0);
            continue;
        }
        const bool heightOnly = (flags & wxRICHTEXT_HEIGHT_ONLY) != 0 && object->GetCachedSize().y != 0;
        if (heightOnly || object->IsTopLevel()) {
            // As measured when laid out.
            add(object->GetCachedSize(), object->GetDescent());
            if (!heightOnly && partialExtents)
                extend(object->GetCachedSize().x);
            continue;
        }
        wxRichTextRange part = range;
        part.LimitTo(object->GetRange());
        wxSize partSize;
        int partDescent = 0;
        objectExtents.Clear();
        if (!object->GetRangeSize(part, partSize, partDescent, dc, context, flags,
                                  wxPoint(position.x + total.x, position.y), parentSize,
                                  partialExtents ? &objectExtents : nullptr))
            continue;
        add(partSize, partDescent);
        if ((flags & wxRICHTEXT_CACHE_SIZE) && part == object->GetRange()) {
            object->SetCachedSize(partSize);
            object->SetDescent(partDescent);
        }
        if (partialExtents) {
            const int before = partialExtents->IsEmpty() ? 0 : partialExtents->Last();
            for (const int extent : objectExtents)
                partialExtents->Add(before + extent);
        }
    }
    size = total;
    return true;
}

int RowParagraph::HitTest(wxDC& dc, wxRichTextDrawingContext& context, const wxPoint& pt, long& textPosition,
                          wxRichTextObject** obj, wxRichTextObject** contextObj, int flags)
{
    const int hit = wxRichTextParagraph::HitTest(dc, context, pt, textPosition, obj, contextObj, flags);
    if (hit == wxRICHTEXT_HITTEST_NONE)
        return hit;
    const std::shared_ptr<const RowLines> lines = row_lines(*this, dc, context);
    const std::optional<ShownHit> found = lines ? lines->hit_laid_out(pt, dc, context) : std::nullopt;
    return found ? take_shown_hit(*this, *found, textPosition, obj) : hit;
}

bool RowParagraph::Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
                        const wxRichTextSelection& selection, const wxRect& rect, int descent, int style)
{
    if (!IsShown() || row_lines(*this, dc, context))
        return true;
    wxRichTextAttr attr = GetCombinedAttributes();
    AdjustAttributes(attr, context);
    const std::shared_ptr<const RowModel> model = Model();
    const std::vector<wxRichTextObject*>& objects = model->objects();
    if ((style & wxRICHTEXT_DRAW_IGNORE_CACHE) != 0 || attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE ||
        objects.size() != GetChildCount())
        return wxRichTextParagraph::Draw(dc, context, range, selection, rect, descent, style);
    DrawBoxAttributes(dc, GetBuffer(), attr, GetRect(), 0);
    // (as far past the rectangle as a letter's ink may reach)
    const int reach = rect.height + 16;
    for (const wxRichTextLine* line : GetLines()) {
        const wxRichTextRange lineRange = line->GetAbsoluteRange();
        wxPoint at = line->GetPosition() + GetPosition();
        if (at.y + line->GetSize().y < rect.y || at.y > rect.y + rect.height || lineRange.IsOutside(range))
            continue;
        for (size_t i = model->object_at(lineRange.GetStart()).value_or(objects.size());
             i < objects.size() && objects[i]->GetRange().GetStart() <= lineRange.GetEnd() &&
             at.x <= rect.GetRight() + reach;
             ++i) {
            wxRichTextObject* object = objects[i];
            if ((object->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()) ||
                object->GetRange().GetLength() <= 0 || object->GetRange().IsOutside(lineRange))
                continue;
            wxRichTextRange part = object->GetRange();
            part.LimitTo(lineRange);
            wxSize size;
            if (object->IsTopLevel()) {
                size = object->GetCachedSize();
                part = object->GetOwnRange();
            } else {
                size = model->measure(*object, part, at, dc, context).size;
            }
            if (at.x + size.x >= rect.x - reach)
                object->Draw(dc, context, part, selection, wxRect(at, wxSize(size.x, line->GetSize().y)),
                             line->GetDescent(), style);
            at.x += size.x;
        }
    }
    return true;
}

bool RowParagraph::Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                          int style)
{
    ++m_layouts;
    // The toolkit lays a paragraph out to its best size in the room it has, then again as
    // wide as its widest line: the first is the room.
    if (!m_layingOutToBestSize || !m_roomTaken) {
        wxRichTextAttr attr = GetCombinedAttributes();
        AdjustAttributes(attr, context);
        m_room.x = ConvertTenthsMMToPixels(dc, attr.GetLeftIndent());
        m_room.width = std::max(0, rect.width - m_room.x - ConvertTenthsMMToPixels(dc, attr.GetRightIndent()));
        m_roomTaken = m_layingOutToBestSize;
    }
    const bool row = IsShown() && is_table_row(*this);
    const bool laidOut = (row && LayOutAsOneLine(dc, context, rect, parentRect)) ||
                         wxRichTextParagraph::Layout(dc, context, rect, parentRect, style);
    if (laidOut && row) {
        BreakAtLineBreaks(dc, rect, context);
        FitToShownCells(dc, context);
    }
    return laidOut;
}

void RowParagraph::FitToShownCells(wxDC& dc, wxRichTextDrawingContext& context)
{
    // A row shown in its columns is as tall as its cells' lines shown there, each line where
    // print puts it: shorter than the toolkit's lines where a picture's line is laid out with
    // the descent of the text beside it or another cell's lines follow the tallest line of a
    // cell, taller or shorter where print's lines are (their fonts' heights, their spacing).
    if (m_cachedLines.empty())
        return;
    const std::shared_ptr<const RowLines> lines = row_lines(*this, dc, context);
    if (!lines)
        return;
    const int top = GetPosition().y;
    int shown = INT_MIN;
    for (const ShownLine& line : lines->lines())
        shown = std::max(shown, line.in_cell->top + line.in_cell->height - top);
    // (print's row reaches below its lines by its cells' padding, the room after their last
    // paragraphs and its bottom border's room)
    if (lines->end() != INT_MIN)
        shown = std::max(shown, lines->end() - top);
    // Each laid-out line reaches as far down as the cells' lines laid out on it and the lines above
    // it are shown (at least a pixel tall, leaving each line below a pixel), the last one to
    // the row's foot: a line's place depends only on the lines above it, however many follow.
    std::map<int, int> shown_foot; // by the top of the line laid out
    for (const ShownLine& line : lines->lines()) {
        int& foot = shown_foot[line.in_cell->laid_out_top];
        foot = std::max(foot, line.in_cell->top + line.in_cell->height - top);
    }
    const int count = int(m_cachedLines.size());
    std::map<int, wxRichTextLine*> laid_at; // each line by its top as it was laid out
    for (wxRichTextLine* line : m_cachedLines)
        laid_at.emplace(top + line->GetPosition().y, line);
    const wxRichTextLine& last = *m_cachedLines.back();
    const int laid = last.GetPosition().y + last.GetSize().y;
    int bottom = m_cachedLines.front()->GetPosition().y, reach = bottom;
    shown = std::max(shown, bottom + count);
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        wxRichTextLine& line = *m_cachedLines[size_t(i)];
        const auto foot = shown_foot.find(top + line.GetPosition().y);
        reach = std::max(reach, foot != shown_foot.end() ? foot->second : bottom + 1);
        const int line_bottom = i + 1 == count ? shown : std::max(bottom + 1, std::min(reach, shown - (count - 1 - i)));
        changed = changed || line.GetPosition().y != bottom || line.GetSize().y != line_bottom - bottom;
        line.SetPosition(wxPoint(line.GetPosition().x, bottom));
        line.SetSize(wxSize(line.GetSize().x, line_bottom - bottom));
        line.SetDescent(std::min(line.GetDescent(), line_bottom - bottom));
        bottom = line_bottom;
    }
    if (!changed)
        return;
    SetCachedSize(wxSize(GetCachedSize().x, GetCachedSize().y - (laid - bottom)));
    // The cells' lines as laid out have moved with the toolkit's lines; what is shown stays (a
    // row of thousands of lines is not measured again for it).
    std::vector<ShownLine> shown_lines = lines->lines();
    for (ShownLine& line : shown_lines)
        if (const auto laid_out = laid_at.find(line.in_cell->laid_out_top); laid_out != laid_at.end()) {
            line.in_cell->laid_out_top = top + laid_out->second->GetPosition().y;
            line.in_cell->laid_out_height = laid_out->second->GetSize().y;
        }
    ++m_layouts;
    double scale = 1, unused = 1;
    dc.GetUserScale(&scale, &unused);
    Model()->keep_shown_lines({GetPosition(), m_layouts, scale},
                              std::make_shared<const RowLines>(std::move(shown_lines), lines->boxes(), lines->end()));
}

void RowParagraph::BreakAtLineBreaks(wxDC& dc, const wxRect& rect, wxRichTextDrawingContext& context)
{
    // A line ends at each line break, and where a cell's line reaches past its cell, as
    // print breaks it there.
    std::vector<long> breaks = Model()->line_breaks();
    const std::vector<long> wraps = cell_line_ends(*this, *Model());
    breaks.insert(breaks.end(), wraps.begin(), wraps.end());
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    // (the lines and the breaks in order, each looked at once)
    std::vector<LaidLine> laid;
    bool missed = false;
    size_t next = 0;
    for (const wxRichTextLine* line : m_cachedLines) {
        laid.push_back({line->GetAbsoluteRange(), line->GetPosition(), line->GetSize(), line->GetDescent()});
        const wxRichTextRange range = laid.back().range;
        while (next < breaks.size() && breaks[next] < range.GetStart())
            ++next;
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
    const int firstStart = attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE ? subsequentStart : leftIndent;
    const int rightIndent = ConvertTenthsMMToPixels(dc, attr.GetRightIndent());
    const int spacing = laid.size() > 1 ? std::max(0, laid[1].position.y - (laid[0].position.y + laid[0].size.y)) : 0;

    std::vector<LaidLine> lines;
    int moved = 0; // how far the lines below have moved down
    next = 0;
    const std::shared_ptr<const RowModel> model = Model();
    RangeMeasure measure(*this, *model, dc, context);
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
            line.size = measure.Size(piece, GetPosition() + wxPoint(original.position.x, y), descent);
            if (line.size.y <= 0)
                line.size.y = original.size.y;
            line.descent = descent > 0 ? descent : original.descent;
            line.position = wxPoint(lines.empty() ? firstStart : subsequentStart, y);
            lines.push_back(line);
            y += line.size.y + spacing;
        }
        moved = y - spacing - (original.position.y + original.size.y);
    }

    std::set<std::pair<long, long>> laid_ranges;
    for (const LaidLine& original : laid)
        laid_ranges.emplace(original.range.GetStart(), original.range.GetEnd());
    int width = GetCachedSize().x;
    for (size_t i = 0; i < lines.size(); ++i) {
        wxRichTextLine* line = AllocateLine(int(i));
        const LaidLine& l = lines[i];
        line->SetRange(
            wxRichTextRange(l.range.GetStart() - GetRange().GetStart(), l.range.GetEnd() - GetRange().GetStart()));
        line->SetPosition(l.position);
        line->SetSize(l.size);
        line->SetDescent(l.descent);
        if (!laid_ranges.count({l.range.GetStart(), l.range.GetEnd()})) {
            const int start = l.position.x;
            const wxRect room(rect.x + start, rect.y, rect.width - start - rightIndent, rect.height);
            ApplyParagraphStyle(line, attr, room, dc);
        }
        width = std::max(width, line->GetPosition().x + l.size.x);
    }
    ClearUnusedLines(int(lines.size()));
    SetCachedSize(wxSize(width, GetCachedSize().y + moved));
}

} // namespace richtext
