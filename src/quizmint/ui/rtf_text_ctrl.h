#pragma once
// The text part of the rich-text editor: a wxRichTextCtrl that lays its text out through a
// richtext::LayoutDC, so that a long text (hundreds of thousands of paragraphs) is laid
// out in time in step with its length, with no round trip to the display per paragraph.
#include <wx/richtext/richtextctrl.h>

namespace Quizmint {

class RTFTextCtrl : public wxRichTextCtrl {
public:
    explicit RTFTextCtrl(wxWindow* parent);

protected:
    void DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                        const wxRect& parentRect, int flags) override;
};

} // namespace Quizmint
