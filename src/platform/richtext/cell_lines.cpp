#include "platform/richtext/cell_lines.h"

#include "platform/richtext/estimated_layout.h"
#include "platform/richtext/justified_lines.h"
#include "platform/richtext/rich_text_buffer.h"
#include "platform/richtext/table_edits.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <wx/dc.h>

namespace richtext {

namespace {

struct Extent {
    wxSize size;
    int descent = 0;
};

Extent extent_of(wxRichTextObject& object, long from, long to, const wxPoint& at, wxDC& dc,
                 wxRichTextDrawingContext& context)
{
    Extent extent;
    if (to >= from)
        object.GetRangeSize(wxRichTextRange(from, to), extent.size, extent.descent, dc, context, wxRICHTEXT_UNFORMATTED,
                            at);
    return extent;
}

int width_of(wxRichTextObject& object, long from, long to, const wxPoint& at, wxDC& dc,
             wxRichTextDrawingContext& context)
{
    return extent_of(object, from, to, at, dc, context).size.x;
}

bool ends_line_or_cell(wxUniChar c)
{
    return c == '\t' || c == wxRichTextLineBreakChar;
}

} // namespace

wxPoint RowLines::laid_out_point(const wxPoint& point) const
{
    if (parts_.empty())
        return point;
    // The column of the point: the last whose start is not right of it.
    size_t cell = parts_.front().cell;
    std::map<size_t, int> column_start;
    for (const Part& part : parts_) {
        auto [it, added] = column_start.emplace(part.cell, part.shown.x);
        if (!added)
            it->second = std::min(it->second, part.shown.x);
    }
    for (const auto& [c, start] : column_start)
        if (start <= point.x)
            cell = c;
    // In that column, the part shown at the point's height (the last one starting left of
    // the point), or the one shown nearest above it, or its first.
    const Part* chosen = nullptr;
    for (const Part& part : parts_) {
        if (part.cell != cell)
            continue;
        const bool in_band = point.y >= part.shown.y && point.y < part.shown.y + part.shown_height;
        const bool above = part.shown.y <= point.y;
        if (!chosen) {
            chosen = &part;
            continue;
        }
        const bool chosen_in_band = point.y >= chosen->shown.y && point.y < chosen->shown.y + chosen->shown_height;
        if (in_band && (!chosen_in_band || part.shown.x <= point.x))
            chosen = &part;
        else if (!chosen_in_band && !in_band && above && part.shown.y >= chosen->shown.y)
            chosen = &part;
    }
    const int dx = std::clamp(point.x - chosen->shown.x, 0, std::max(0, chosen->content_width - 1));
    const int dy = std::clamp(point.y - chosen->shown.y, 0,
                              std::max(0, std::min(chosen->laid_out.height, chosen->shown_height) - 1));
    return {chosen->laid_out.x + dx, chosen->laid_out.y + dy};
}

std::optional<RowLines> row_lines(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context)
{
    if (!is_table_row(paragraph) || is_estimated(paragraph) || paragraph.GetLines().empty())
        return std::nullopt;
    struct Laid {
        RowLines::Part part;
        size_t line = 0;
        bool ends_cell = false;
    };
    std::vector<Laid> laid;
    size_t cell = 0, line_index = 0;
    wxRichTextObjectList::compatibility_iterator first = paragraph.GetChildren().GetFirst();
    for (const wxRichTextLine* line : paragraph.GetLines()) {
        const wxPoint top = line->GetAbsolutePosition();
        for_each_line_object(
            paragraph, *line, dc, context, first,
            [&](wxRichTextObject& object, const wxRichTextRange& range, const wxPoint& at, const wxSize&) {
                const auto* text = dynamic_cast<const wxRichTextPlainText*>(&object);
                const wxString chars = text ? object.GetTextForRange(range) : wxString();
                long from = range.GetStart();
                int x = at.x;
                // The object's part up to `to` (included) is a part of the row.
                auto add = [&](long to, bool ends_cell) {
                    const wxPoint place(x, top.y);
                    RowLines::Part part;
                    part.object = &object;
                    part.range = wxRichTextRange(from, to);
                    const Extent own = extent_of(object, from, to, place, dc, context);
                    part.laid_out = wxRect(place, wxSize(own.size.x, line->GetSize().y));
                    const bool ended = text && ends_line_or_cell(chars[size_t(to - range.GetStart())]);
                    // Text is as tall as its letters: the toolkit measures no descent for text
                    // with a tab.
                    const Extent content = ended ? extent_of(object, from, to - 1, place, dc, context) : own;
                    part.content_width = content.size.x;
                    part.ends_in_break = ended;
                    const Extent& tall = ended && to > from ? content : own;
                    part.shown_height = tall.size.y;
                    part.descent = tall.descent;
                    part.cell = cell;
                    laid.push_back({part, line_index, ends_cell});
                    x += part.laid_out.width;
                    from = to + 1;
                };
                for (size_t i = 0; i < chars.length(); ++i)
                    if (chars[i] == '\t') {
                        add(range.GetStart() + long(i), true);
                        ++cell;
                    }
                if (from <= range.GetEnd())
                    add(range.GetEnd(), false);
            });
        ++line_index;
    }
    if (laid.empty())
        return std::nullopt;
    const size_t cells = laid.back().part.cell + 1;
    const int row_top = paragraph.GetLines().front()->GetAbsolutePosition().y;

    // Each cell's lines: where each starts as laid out, how wide its text is, how tall it is
    // (as the toolkit measures a line: what has no descent, a picture, as tall as it is, text
    // by its ascent over its descent), where it is shown from the row's top.
    struct CellLine {
        int start = INT_MAX, extent = 0, ascent = 0, descent = 0, height = 0, shown_y = 0;
    };
    std::vector<std::map<size_t, CellLine>> cell_lines(cells);
    for (const Laid& l : laid) {
        CellLine& cl = cell_lines[l.part.cell][l.line];
        cl.start = std::min(cl.start, l.part.laid_out.x);
        if (l.part.descent == 0) {
            cl.height = std::max(cl.height, l.part.shown_height);
        } else {
            cl.ascent = std::max(cl.ascent, l.part.shown_height - l.part.descent);
            cl.descent = std::max(cl.descent, l.part.descent);
        }
    }
    for (auto& lines : cell_lines)
        for (auto& [index, cl] : lines)
            cl.height = std::max(cl.height, cl.ascent + cl.descent);
    std::vector<int> widest(cells, 0);
    for (const Laid& l : laid) {
        CellLine& cl = cell_lines[l.part.cell][l.line];
        cl.extent = std::max(cl.extent, l.part.laid_out.x + l.part.content_width - cl.start);
        widest[l.part.cell] = std::max(widest[l.part.cell], cl.extent);
    }
    for (auto& lines : cell_lines) {
        int y = row_top;
        for (auto& [index, cl] : lines) {
            cl.shown_y = y;
            y += cl.height;
        }
    }
    // A column starts where print starts its cell's text, as far from the first column as
    // there; where the widest line of the column before reaches past that (a line print
    // breaks in its cell), at the stop its cell end reaches from that line.
    const std::vector<CellTextEdges> edges = editor_cell_text_edges(paragraph);
    std::vector<const Laid*> cell_end(cells, nullptr);
    for (const Laid& l : laid)
        if (l.ends_cell && !cell_end[l.part.cell])
            cell_end[l.part.cell] = &l;
    std::vector<int> column(cells, 0);
    column[0] = cell_lines[0].empty() ? laid.front().part.laid_out.x : cell_lines[0].begin()->second.start;
    for (size_t c = 1; c < cells; ++c) {
        const int from = column[c - 1] + widest[c - 1];
        const int printed = c < edges.size()
                                ? column[0] +
                                      paragraph.ConvertTenthsMMToPixels(dc, int(std::lround(edges[c].left * 10)))
                                : INT_MIN;
        column[c] = std::max(from, printed);
        if (printed < from && cell_end[c - 1]) {
            const long end = cell_end[c - 1]->part.range.GetEnd();
            column[c] = from + width_of(*cell_end[c - 1]->part.object, end, end, wxPoint(from, row_top), dc, context);
        }
    }

    std::vector<RowLines::Part> parts;
    bool moved = false;
    for (const Laid& l : laid) {
        RowLines::Part part = l.part;
        const CellLine& cl = cell_lines[part.cell][l.line];
        part.shown = wxPoint(column[part.cell] + part.laid_out.x - cl.start, cl.shown_y);
        part.shown_height = cl.height;
        part.descent = cl.descent;
        if (part.cell + 1 < cells)
            part.clip_right = column[part.cell + 1];
        moved = moved || part.shown != part.laid_out.GetTopLeft() || part.shown_height != part.laid_out.height;
        parts.push_back(part);
    }
    if (!moved)
        return std::nullopt;
    return RowLines(std::move(parts));
}

std::optional<RowLines> row_lines_at(wxRichTextParagraphLayoutBox& box, int y, wxDC& dc,
                                     wxRichTextDrawingContext& context)
{
    wxRichTextParagraph* paragraph = paragraph_at_y(box, y);
    if (!paragraph)
        return std::nullopt;
    return row_lines(*paragraph, dc, context);
}

std::optional<wxRect> shown_caret(wxRichTextParagraphLayoutBox& box, long position, wxDC& dc,
                                  wxRichTextDrawingContext& context)
{
    wxRichTextParagraph* paragraph = row_at(box, position);
    if (!paragraph)
        return std::nullopt;
    const std::optional<RowLines> lines = row_lines(*paragraph, dc, context);
    if (!lines)
        return std::nullopt;
    for (const RowLines::Part& part : lines->parts())
        if (part.range.Contains(position))
            return wxRect(part.shown.x + width_of(*part.object, part.range.GetStart(), position - 1,
                                                  part.laid_out.GetTopLeft(), dc, context),
                          part.shown.y, 0, part.shown_height);
    const RowLines::Part& last = lines->parts().back();
    return wxRect(last.shown.x + last.laid_out.width, last.shown.y, 0, last.shown_height);
}

void draw_row_lines(wxDC& dc, wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                    const wxRichTextSelection& selection, const wxColour& background, int top, int bottom)
{
    for_each_laid_out_paragraph(box, top, bottom, [&](wxRichTextParagraph& paragraph) {
        const std::optional<RowLines> lines = row_lines(paragraph, dc, context);
        if (!lines)
            return;
        const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
        // What the toolkit drew where it laid the row out goes, however far its lines reach
        // past the row's box: its letters' ink may reach past their advance (right-to-left
        // text drawn with its line break's blank on its left), so the row's band goes whole
        // across the box.
        wxRect rowBox(paragraph.GetPosition(), paragraph.GetCachedSize());
        for (const RowLines::Part& part : lines->parts())
            rowBox.Union(part.laid_out);
        rowBox.SetLeft(std::min(rowBox.GetLeft(), box.GetPosition().x));
        rowBox.SetRight(std::max(rowBox.GetRight(), box.GetPosition().x + box.GetCachedSize().x));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(attr.HasBackgroundColour() ? attr.GetBackgroundColour() : background));
        dc.DrawRectangle(rowBox);
        for (const RowLines::Part& part : lines->parts()) {
            const wxRect shown(part.shown, wxSize(part.laid_out.width, part.shown_height));
            wxRect clip = shown;
            if (part.clip_right != INT_MAX)
                clip.width = std::max(0, std::min(clip.width, part.clip_right - clip.x));
            if (clip.width <= 0)
                continue;
            dc.SetClippingRegion(clip);
            // The line break or cell end that ends the part is drawn as nothing: the toolkit
            // draws a break as a blank, which a right-to-left text puts before its letters.
            wxRichTextRange drawn = part.range;
            if (part.ends_in_break && drawn.GetLength() > 1)
                drawn.SetEnd(drawn.GetEnd() - 1);
            part.object->Draw(dc, context, drawn, selection, shown, part.descent, 0);
            dc.DestroyClippingRegion();
        }
    });
}

} // namespace richtext
