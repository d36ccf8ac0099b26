// A paragraph outside a table laid out on print's lines by the editor itself. The toolkit's
// layout of a paragraph measures what a line holds so far, finds where it wraps and which
// object follows it by looking through the paragraph's objects from the first, for every
// object and every line: a paragraph of thousands of words took time growing with the
// square of its length, only for its line breaks to be replaced by print's. Here the
// objects are measured once, in order, their sizes kept as the toolkit keeps them; each of
// print's lines is then as tall as the toolkit makes a line of the objects it holds, the
// lines spaced and the paragraph sized as the toolkit spaces and sizes them.
#include "platform/richtext/editor/printed_paragraph.h"
#include "platform/richtext/editor/own_layout.h"
#include "platform/richtext/editor/printed_places.h"

#include <algorithm>
#include <functional>
#include <vector>
#include <wx/dc.h>

namespace richtext {

namespace {

// How tall a line is as the toolkit makes it of its objects' kept sizes: an object without
// a descent may fill the line's height, the others stand on one baseline.
struct LineExtent {
    int filled = 0;
    int ascent = 0;
    int descent = 0;

    void add(const wxRichTextObject& object)
    {
        const int height = object.GetCachedSize().y;
        const int below = object.GetDescent();
        if (below == 0) {
            filled = std::max(filled, height);
        } else {
            ascent = std::max(ascent, height - below);
            descent = std::max(descent, below);
        }
    }
    int height() const { return std::max(filled, ascent + descent); }
};

// The extent of each of the paragraph's lines, its objects and lines walked once together.
// An object is counted in each line it reaches into; an empty object only in a paragraph of
// one line (the toolkit passes over one on a later line, and measures a line it wraps from
// what the line's range holds).
std::vector<LineExtent> line_extents(const wxRichTextParagraph& paragraph)
{
    const wxRichTextLineVector& lines = paragraph.GetLines();
    std::vector<LineExtent> extents(lines.size());
    if (lines.empty())
        return extents;
    size_t line = 0;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextObject& object = *node->GetData();
        if (object.IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode())
            continue;
        const wxRichTextRange range = object.GetRange();
        if (range.GetLength() <= 0) {
            if (lines.size() == 1)
                extents.front().add(object);
            continue;
        }
        while (line + 1 < lines.size() && lines[line]->GetAbsoluteRange().GetEnd() < range.GetStart())
            ++line;
        for (size_t i = line; i < lines.size() && lines[i]->GetAbsoluteRange().GetStart() <= range.GetEnd(); ++i)
            if (!lines[i]->GetAbsoluteRange().IsOutside(range))
                extents[i].add(object);
    }
    return extents;
}

// The width of a range of the paragraph's positions (from its start) by the extents of its
// characters laid along one line from its start.
int width_in(const wxArrayInt& extents, const wxRichTextRange& range)
{
    if (range.GetEnd() < range.GetStart() || range.GetStart() < 0 || size_t(range.GetEnd()) >= extents.size())
        return 0;
    return extents[size_t(range.GetEnd())] - (range.GetStart() > 0 ? extents[size_t(range.GetStart() - 1)] : 0);
}

} // namespace

wxSize PrintedParagraph::MeasureForLayout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                                          const wxRect& parentRect, wxArrayInt& extents)
{
    wxSize whole;
    int descent = 0;
    extents.Clear();
    GetRangeSize(GetRange(), whole, descent, dc, context, wxRICHTEXT_UNFORMATTED | wxRICHTEXT_CACHE_SIZE,
                 rect.GetPosition(), parentRect.GetSize(), &extents);
    return whole;
}

bool PrintedParagraph::LayOutOnPrintedLines(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                                            const wxRect& parentRect, wxArrayInt& extents)
{
    if (!lays_out_without_toolkit(*this))
        return false;
    wxRichTextBuffer* buffer = GetBuffer();
    // Whether a floating object reaches down to the paragraph, noted as the toolkit's layout
    // notes it: after an edit, the box's layout lays out the paragraphs that follow until one
    // none reaches. The box holds none, so none does but at its very top.
    wxRichTextParagraphLayoutBox* container = GetContainer();
    if (wxRichTextBuffer::GetFloatingLayoutMode() && container && container->GetFloatCollector() &&
        GetImpactedByFloatingObjects() == -1)
        SetImpactedByFloatingObjects(rect.GetTop() <= 0 ? 1 : 0);
    wxRichTextAttr attr = GetCombinedAttributes();
    AdjustAttributes(attr, context);

    SetPosition(rect.GetPosition());
    const wxSize whole = MeasureForLayout(dc, context, rect, parentRect, extents);

    // The narrowest the paragraph may be: its widest object that is not text, or a letter.
    const wxFont font = buffer->GetFontTable().FindFont(attr);
    if (font.IsOk())
        dc.SetFont(font);
    SetMinSize(with_paragraph_box(dc, buffer, attr, wxSize(narrowest_width(*this, dc), 0)));
    // The widest: all of it on one line.
    const int left = ConvertTenthsMMToPixels(dc, attr.GetLeftIndent());
    const int sub = ConvertTenthsMMToPixels(dc, attr.GetLeftSubIndent());
    const int right = ConvertTenthsMMToPixels(dc, attr.GetRightIndent());
    SetMaxSize(with_paragraph_box(dc, buffer, attr, wxSize(whole.x + std::max(left, left + sub) + right, 0)));
    return true;
}

void PrintedParagraph::SetPrintedLines(const std::vector<LineStart>& starts, const wxArrayInt& extents, wxDC& dc,
                                       wxRichTextDrawingContext& context, const wxRect& rect)
{
    if (starts.empty())
        return;
    wxRichTextBuffer* buffer = GetBuffer();
    wxRichTextAttr attr = GetCombinedAttributes();
    AdjustAttributes(attr, context);
    const auto font = [&] { return buffer ? buffer->GetFontTable().FindFont(attr) : wxFont(); };
    const LineSpacing spacing = line_spacing(*this, attr, font, dc);

    // (the paragraph's end is no part of its last line)
    const long start = GetRange().GetStart();
    const long end = GetRange().GetEnd() - 1;
    for (size_t i = 0; i < starts.size(); ++i) {
        wxRichTextLine* line = AllocateLine(int(i));
        const long last = i + 1 < starts.size() ? starts[i + 1].at - 1 : end;
        line->SetRange(wxRichTextRange(starts[i].at - start, last - start));
        // (a tab measured in the line counts from where the line starts)
        line->SetPosition(wxPoint(starts[i].x, 0));
    }
    ClearUnusedLines(int(starts.size()));
    const std::vector<LineExtent> heights = line_extents(*this);

    // A line with nothing of a height takes the paragraph's font's; a line without a descent,
    // the font's.
    int font_height = 0, font_descent = 0;
    const auto read_font = [&] {
        if (font_height > 0)
            return;
        if (const wxFont shown = font(); shown.IsOk())
            dc.SetFont(shown);
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(wxT("X"), &width, &height, &font_descent);
        font_height = dc.GetCharHeight();
    };

    ParagraphMeasure measure(*this, dc, context);
    const wxRichTextLineVector& lines = GetLines();
    int y = spacing.before;
    int width = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        wxRichTextLine& line = *lines[i];
        // A line is as wide as the toolkit measures its part of the paragraph in its layout; a
        // right-to-left one as its letters are shaped on it, since it ends on the right where
        // print's does, its blanks at its end shown on its left.
        const int line_width = starts[i].right
                                   ? measure.width(line.GetAbsoluteRange(), GetPosition() + wxPoint(starts[i].x, y))
                                   : width_in(extents, line.GetRange());
        const int x = starts[i].right ? *starts[i].right - line_width : starts[i].x;
        const int height = heights[i].height();
        const int descent = heights[i].descent;
        if (height == 0 || descent == 0)
            read_font();
        line.SetPosition(wxPoint(x, y));
        line.SetSize(wxSize(line_width, height > 0 ? height : font_height));
        line.SetDescent(descent != 0 ? descent : font_descent);
        width = std::max(width, x + line_width);
        y += line.GetSize().y + spacing.between;
    }
    // Each object stands in the line that holds its start, after what stands before it there
    // (a text box or a floating object where the toolkit's layout put it).
    size_t line = 0;
    int offset = 0;
    for (wxRichTextObjectList::compatibility_iterator node = GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* object = node->GetData();
        if (object->IsTopLevel() || (object->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()))
            continue;
        for (;
             line + 1 < lines.size() && lines[line + 1]->GetAbsoluteRange().GetStart() <= object->GetRange().GetStart();
             ++line)
            offset = 0;
        object->Move(GetPosition() + lines[line]->GetPosition() + wxPoint(offset, 0));
        offset += object->GetCachedSize().x;
    }
    SetCachedSize(with_paragraph_box(dc, buffer, attr, wxSize(width, y + spacing.after)));
    // Print lays the paragraph out in the whole width: the toolkit, which lays a paragraph
    // narrower than its box out again in its own width, keeps to the box's.
    SetMaxSize(wxSize(std::max(GetMaxSize().x, rect.width), GetCachedSize().y));
    SetMinSize(wxSize(GetMinSize().x, GetCachedSize().y));
}

} // namespace richtext
