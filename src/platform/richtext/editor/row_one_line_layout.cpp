// A row paragraph laid out as one line. The toolkit's layout of a paragraph looks through
// all its objects from the first for every object it places and every line it ends (to
// measure what the line holds so far, to find where a line wraps and which object follows
// it): a row of thousands of cell paragraphs took seconds at every key. And where the row's
// text reaches past the page's width it wrapped it there, in the middle of a cell's line,
// which print does not. A row's lines end at its line breaks and where a cell's line
// reaches past its cell, as the row breaks them after this layout
// (RowParagraph::BreakAtLineBreaks); here it is one line as the toolkit makes of a row that
// fits its width, its objects measured once, one after another.
#include "platform/richtext/editor/row_paragraph.h"

#include "platform/richtext/editor/own_layout.h"

#include <algorithm>
#include <wx/dc.h>

namespace richtext {

namespace {

// Rows of up to this many objects are laid out by the toolkit: in them its searches cost
// little, and a row wider than its room wraps as the toolkit wraps it before it is broken.
constexpr size_t kFewObjects = 0;

} // namespace

bool RowParagraph::LayOutAsOneLine(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                                   const wxRect& parentRect)
{
    if (!lays_out_without_toolkit(*this))
        return false;
    wxRichTextBuffer* buffer = GetBuffer();
    wxRichTextAttr attr = GetCombinedAttributes();
    AdjustAttributes(attr, context);
    if (attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE)
        return false;

    const int leftIndent = ConvertTenthsMMToPixels(dc, attr.GetLeftIndent());
    const int leftSubIndent = ConvertTenthsMMToPixels(dc, attr.GetLeftSubIndent());
    const int rightIndent = ConvertTenthsMMToPixels(dc, attr.GetRightIndent());
    const wxFont font = buffer->GetFontTable().FindFont(attr);
    if (font.IsOk())
        dc.SetFont(font);
    const LineSpacing spacing = line_spacing(
        *this, attr, [&font] { return font; }, dc);
    const int spaceBefore = spacing.before, spaceAfter = spacing.after;

    SetPosition(rect.GetPosition());
    // Every object measured where it stands in the line, its size kept for later measures,
    // as the toolkit measures it: with its letters' extents (text with a tab has a descent
    // only so).
    wxSize line;
    int descent = 0;
    wxArrayInt extents;
    GetRangeSize(GetRange(), line, descent, dc, context, wxRICHTEXT_UNFORMATTED | wxRICHTEXT_CACHE_SIZE,
                 rect.GetPosition(), parentRect.GetSize(), &extents);
    if (line.y == 0)
        line.y = dc.GetCharHeight();
    if (descent == 0) {
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(wxT("X"), &width, &height, &descent);
    }
    const wxPoint start(leftIndent, spaceBefore);
    const int minWidth = narrowest_width(*this, dc);
    int x = 0;
    for (wxRichTextObjectList::compatibility_iterator node = GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* object = node->GetData();
        object->Move(GetPosition() + start + wxPoint(x, 0));
        x += object->GetCachedSize().x;
    }

    wxRichTextLine* only = AllocateLine(0);
    // (the paragraph's end is no part of its line)
    only->SetRange(wxRichTextRange(0, GetRange().GetLength() - 2));
    only->SetPosition(start);
    only->SetSize(wxSize(line.x, line.y));
    only->SetDescent(descent);
    ApplyParagraphStyle(
        only, attr,
        wxRect(rect.x + leftIndent, rect.y + spaceBefore, rect.width - leftIndent - rightIndent, rect.height), dc);
    ClearUnusedLines(1);

    const int height = spaceBefore + line.y + spacing.between + spaceAfter;
    SetCachedSize(with_paragraph_box(dc, buffer, attr, wxSize(leftIndent + line.x, height)));
    const wxSize widest = with_paragraph_box(
        dc, buffer, attr, wxSize(line.x + std::max(leftIndent, leftIndent + leftSubIndent) + rightIndent, height));
    SetMaxSize(wxSize(std::max(GetCachedSize().x, widest.x), GetCachedSize().y));
    SetMinSize(with_paragraph_box(dc, buffer, attr, wxSize(minWidth, height)));
    return true;
}

} // namespace richtext
