/*
 * Helpers for the editor's own paragraph layouts. One decides whether a paragraph may bypass the
 * toolkit, one sizes the paragraph's box around a content size, one gives the spacing before,
 * after and between lines, and one gives the narrowest usable width.
 */
#include "platform/richtext/editor/own_layout.h"

#include <algorithm>
#include <wx/dc.h>

namespace richtext {

bool lays_out_without_toolkit(const wxRichTextParagraph& paragraph)
{
    const wxRichTextParagraphLayoutBox* container = paragraph.GetContainer();
    // A paragraph with no buffer is refused. So is any paragraph whose container holds floating
    // objects, but only while the toolkit's floating layout mode is on.
    if (!paragraph.GetBuffer() ||
        (wxRichTextBuffer::GetFloatingLayoutMode() && container && container->GetFloatingObjectCount() > 0))
        return false;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextObject* object = node->GetData();
        // Any single child that is a box of its own, floating or hidden makes it refuse; a
        // paragraph with no children is accepted.
        if (object->IsTopLevel() || object->IsFloating() || !object->IsShown())
            return false;
    }
    return true;
}

wxSize with_paragraph_box(wxDC& dc, wxRichTextBuffer* buffer, const wxRichTextAttr& attr, const wxSize& content)
{
    // The content rectangle starts at the origin with the given size; GetBoxRects fills the
    // rectangles around it, and the outermost, the margin rectangle, gives the total size.
    wxRect marginRect, borderRect, contentRect(wxPoint(0, 0), content), paddingRect, outlineRect;
    wxRichTextObject::GetBoxRects(dc, buffer, attr, marginRect, borderRect, contentRect, paddingRect, outlineRect);
    return marginRect.GetSize();
}

LineSpacing line_spacing(const wxRichTextParagraph& paragraph, const wxRichTextAttr& attr,
                         const std::function<wxFont()>& font, wxDC& dc)
{
    LineSpacing spacing;
    // Paragraph spacing is stored in tenths of a millimetre and converted for this context.
    spacing.before = paragraph.ConvertTenthsMMToPixels(dc, attr.GetParagraphSpacingBefore());
    spacing.after = paragraph.ConvertTenthsMMToPixels(dc, attr.GetParagraphSpacingAfter());
    // (10 is single spacing, 15 one and a half)
    if (attr.HasLineSpacing() && attr.GetLineSpacing() > 0 && attr.HasFont()) {
        if (const wxFont shown = font(); shown.IsOk()) {
            dc.SetFont(shown);
            // Example: spacing 15 with a character height of 20 gives 20 × (1.5 − 1) = 10 pixels;
            // spacing 10 gives 0. Spacing below 10 gives a negative value (5 gives −10). The int
            // cast truncates toward zero.
            spacing.between = int(double(dc.GetCharHeight()) * (double(attr.GetLineSpacing()) / 10.0 - 1.0));
        }
    }
    return spacing;
}

int narrowest_width(const wxRichTextParagraph& paragraph, wxDC& dc)
{
    // The current font's character width is the floor even when the paragraph holds only text.
    int narrowest = dc.GetCharWidth();
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextObject* object = node->GetData();
        // Objects with an empty range, and plain text, are passed over; any other object can raise
        // the floor to its minimum width.
        if (object->GetRange().GetLength() != 0 && !object->IsKindOf(wxCLASSINFO(wxRichTextPlainText)))
            narrowest = std::max(narrowest, object->GetMinSize().x);
    }
    return narrowest;
}

} // namespace richtext
