#include "quizmint/ui/rtf_text_ctrl.h"

#include "platform/richtext/layout_dc.h"

namespace Quizmint {

RTFTextCtrl::RTFTextCtrl(wxWindow* parent)
    : wxRichTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, 200),
                     wxRE_MULTILINE | wxVSCROLL | wxBORDER_SUNKEN)
{
}

void RTFTextCtrl::DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                                 const wxRect& rect, const wxRect& parentRect, int flags)
{
    richtext::LayoutDC layoutDC(dc);
    buffer.Layout(layoutDC, context, rect, parentRect, flags);
}

} // namespace Quizmint
