#include "platform/richtext/editor/own_layout.h"

namespace richtext {

bool lays_out_without_toolkit(const wxRichTextParagraph& paragraph)
{
    const wxRichTextParagraphLayoutBox* container = paragraph.GetContainer();
    if (!paragraph.GetBuffer() ||
        (wxRichTextBuffer::GetFloatingLayoutMode() && container && container->GetFloatingObjectCount() > 0))
        return false;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextObject* object = node->GetData();
        if (object->IsTopLevel() || object->IsFloating() || !object->IsShown())
            return false;
    }
    return true;
}

wxSize with_paragraph_box(wxDC& dc, wxRichTextBuffer* buffer, const wxRichTextAttr& attr, const wxSize& content)
{
    wxRect marginRect, borderRect, contentRect(wxPoint(0, 0), content), paddingRect, outlineRect;
    wxRichTextObject::GetBoxRects(dc, buffer, attr, marginRect, borderRect, contentRect, paddingRect, outlineRect);
    return marginRect.GetSize();
}

} // namespace richtext
