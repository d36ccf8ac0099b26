#include "platform/richtext/editor/label_renderer.h"

#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/printed_paragraph.h"
#include "platform/richtext/editor/rich_text_buffer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <wx/dc.h>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

namespace {

// A label's usual hang, in tenths of a millimetre.
constexpr int kQuarterInchTenths = 64;

// The label of a right-to-left list item where print shows it: from its left edge on, in
// the order it reads there, whatever the toolkit's place and alignment for it.
const ShownLine::Label* mirrored_label(const wxRichTextParagraph* paragraph)
{
    const auto* printed = dynamic_cast<const PrintedParagraph*>(paragraph);
    return printed && printed->MirroredLabel() ? &*printed->MirroredLabel() : nullptr;
}

// A right-to-left item's label stands past the text's right edge, where the toolkit clips
// what it draws to the text: while one lasts, the context draws unclipped (the paint goes
// to the window through the part to paint only).
class Unclipped {
public:
    explicit Unclipped(wxDC& dc) : m_dc(dc), m_clipped(dc.GetClippingBox(m_box)) { dc.DestroyClippingRegion(); }
    ~Unclipped()
    {
        if (m_clipped)
            m_dc.SetClippingRegion(m_box);
    }
    Unclipped(const Unclipped&) = delete;
    Unclipped& operator=(const Unclipped&) = delete;

private:
    wxDC& m_dc;
    wxRect m_box;
    bool m_clipped;
};

wxRect mirrored_rect(const wxRichTextParagraph& paragraph, const ShownLine::Label& label, wxDC& dc, const wxRect& rect)
{
    return wxRect(paragraph.GetPosition().x + label.x, rect.y, std::max(1, dc.GetTextExtent(label.text).x),
                  rect.height);
}

class LabelRenderer : public wxRichTextStdRenderer {
public:
    bool DrawTextBullet(wxRichTextParagraph* paragraph, wxDC& dc, const wxRichTextAttr& attr, const wxRect& rect,
                        const wxString& text) override
    {
        wxRichTextAttr shown(attr);
        if (const std::optional<wxColour> colour = paragraph ? label_colour(*paragraph) : std::nullopt)
            shown.SetTextColour(*colour);
        if (const ShownLine::Label* label = mirrored_label(paragraph)) {
            shown.SetBulletStyle((shown.GetBulletStyle() &
                                  ~(wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT | wxTEXT_ATTR_BULLET_STYLE_ALIGN_CENTRE)) |
                                 wxTEXT_ATTR_BULLET_STYLE_ALIGN_LEFT);
            const Unclipped unclipped(dc);
            return wxRichTextStdRenderer::DrawTextBullet(paragraph, dc, shown,
                                                         mirrored_rect(*paragraph, *label, dc, rect), label->text);
        }
        return wxRichTextStdRenderer::DrawTextBullet(paragraph, dc, shown, rect, text);
    }
    bool DrawStandardBullet(wxRichTextParagraph* paragraph, wxDC& dc, const wxRichTextAttr& attr,
                            const wxRect& rect) override
    {
        const ShownLine::Label* label = mirrored_label(paragraph);
        if (!label)
            return wxRichTextStdRenderer::DrawStandardBullet(paragraph, dc, attr, rect);
        wxRect moved = rect;
        moved.x = paragraph->GetPosition().x + label->x;
        const Unclipped unclipped(dc);
        return wxRichTextStdRenderer::DrawStandardBullet(paragraph, dc, attr, moved);
    }
};

} // namespace

namespace {

// How far the item's label reaches past the text's right edge (pixels): from where print
// starts it, as far past the edge as the first line hangs, over the label's width.
int label_reach(const wxRichTextParagraph& item, const wxRichTextAttr& attr, wxDC& dc)
{
    const ParaFormat format = editor_paragraph_format(item);
    const int hang_twips = std::max(0, -(format.left_indent + format.first_indent));
    const int hang = tenths_to_pixels(item, dc, int(std::lround(hang_twips * 254.0 / 1440.0)));
    const wxString text = attr.GetBulletText().empty() ? wxString(wxUniChar(0x2022)) : attr.GetBulletText();
    wxFont font = item.GetBuffer() ? item.GetBuffer()->GetFontTable().FindFont(attr) : dc.GetFont();
    if (!attr.GetBulletFont().empty() && font.IsOk())
        font.SetFaceName(attr.GetBulletFont());
    const wxDCFontChanger in_font(dc, font.IsOk() ? font : dc.GetFont());
    return hang + dc.GetTextExtent(text).x;
}

} // namespace

int right_label_room(const wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range, wxDC& dc)
{
    const bool all = range == wxRICHTEXT_ALL;
    int room = 0;
    for (wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(node->GetData());
        if (!paragraph || (!all && paragraph->GetRange().IsOutside(range)))
            continue;
        if (!all && paragraph->GetRange().GetStart() > range.GetEnd())
            break;
        if (!is_right_to_left(*paragraph) || is_table_row(*paragraph))
            continue;
        const wxRichTextAttr attr = paragraph->GetCombinedAttributes();
        if (!shows_bullet(attr))
            continue;
        if (room == 0)
            room = tenths_to_pixels(box, dc, kQuarterInchTenths);
        room = std::max(room, label_reach(*paragraph, attr, dc));
    }
    return room;
}

void register_label_renderer()
{
    if (!dynamic_cast<LabelRenderer*>(wxRichTextBuffer::GetRenderer()))
        wxRichTextBuffer::SetRenderer(new LabelRenderer);
}

} // namespace richtext
