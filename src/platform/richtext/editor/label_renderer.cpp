#include "platform/richtext/editor/label_renderer.h"

#include "platform/richtext/editor/rich_text_buffer.h"

#include <optional>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

namespace {

class LabelRenderer : public wxRichTextStdRenderer {
public:
    bool DrawTextBullet(wxRichTextParagraph* paragraph, wxDC& dc, const wxRichTextAttr& attr, const wxRect& rect,
                        const wxString& text) override
    {
        const std::optional<wxColour> colour = paragraph ? label_colour(*paragraph) : std::nullopt;
        if (!colour)
            return wxRichTextStdRenderer::DrawTextBullet(paragraph, dc, attr, rect, text);
        wxRichTextAttr coloured(attr);
        coloured.SetTextColour(*colour);
        return wxRichTextStdRenderer::DrawTextBullet(paragraph, dc, coloured, rect, text);
    }
};

} // namespace

void register_label_renderer()
{
    if (!dynamic_cast<LabelRenderer*>(wxRichTextBuffer::GetRenderer()))
        wxRichTextBuffer::SetRenderer(new LabelRenderer);
}

} // namespace richtext
