#include "platform/richtext/editor/label_first_line.h"

#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/paragraph_boxes.h"
#include "platform/richtext/tab_stops.h"

#include <cmath>
#include <wx/dc.h>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

namespace {

// The innermost layout scope that lasts (none outside one).
thread_local const LabelLineLayoutScope* layout_scope = nullptr;

// Lays the paragraphs with a wide label out at their indents, in a scope: their first line
// starts where print starts its text, without the bullet the toolkit would start it after.
class LabelLineHandler : public wxRichTextDrawingHandler {
public:
    LabelLineHandler() : wxRichTextDrawingHandler("qm-label-line") {}

    bool HasVirtualAttributes(wxRichTextObject* object) const override { return Indents(object).has_value(); }
    bool GetVirtualAttributes(wxRichTextAttr& attr, wxRichTextObject* object) const override
    {
        const std::optional<LaidOutIndents> indents = Indents(object);
        if (!indents)
            return false;
        attr.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_NONE);
        attr.SetLeftIndent(indents->first, indents->other - indents->first);
        return true;
    }
    int GetVirtualSubobjectAttributesCount(wxRichTextObject*) const override { return 0; }
    int GetVirtualSubobjectAttributes(wxRichTextObject*, wxArrayInt&, wxRichTextAttrArray&) const override { return 0; }
    bool HasVirtualText(const wxRichTextPlainText*) const override { return false; }
    bool GetVirtualText(const wxRichTextPlainText*, wxString&) const override { return false; }

private:
    static std::optional<LaidOutIndents> Indents(wxRichTextObject* object)
    {
        const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(object);
        if (!layout_scope || !paragraph)
            return std::nullopt;
        return label_line_indents(*paragraph, layout_scope->dc());
    }
};

// The width of the paragraph's label as the toolkit draws it (pixels), none without one.
std::optional<int> label_width(const wxRichTextParagraph& paragraph, const wxRichTextAttr& attr, wxDC& dc)
{
    wxRichTextRenderer* renderer = wxRichTextBuffer::GetRenderer();
    if (!renderer)
        return std::nullopt;
    const wxFont font = dc.GetFont();
    wxSize size;
    const bool measured = renderer->MeasureBullet(const_cast<wxRichTextParagraph*>(&paragraph), dc, attr, size);
    if (font.IsOk())
        dc.SetFont(font);
    return measured ? std::optional<int>(size.x) : std::nullopt;
}

} // namespace

std::optional<LaidOutIndents> label_line_indents(const wxRichTextParagraph& paragraph, wxDC& dc)
{
    const std::optional<Align> align = text_label_align(paragraph);
    if (!align || is_table_row(paragraph))
        return std::nullopt;
    const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
    const std::optional<int> width = label_width(paragraph, attr, dc);
    const double px_per_mm = editor_pixels_per_mm(paragraph, dc);
    if (!width || !(px_per_mm > 0))
        return std::nullopt;
    // Where print starts the label and where the tab after it brings the text.
    ParaFormat format = editor_paragraph_format(paragraph);
    format.bullet = false;
    const double label_mm = *width / px_per_mm;
    const wxRichTextObject* box = paragraph.GetParent();
    const double box_mm = box && box->GetCachedSize().x > 0 ? box->GetCachedSize().x / px_per_mm : 1000.0;
    const ParagraphBoxes boxes = paragraph_boxes(format, box_mm, label_lead(*align, false, label_mm), false);
    const int default_tab = paragraph.GetBuffer() ? editor_default_tab(*paragraph.GetBuffer()) : kDefaultTabTwips;
    const double start = label_text_start(format, boxes.first.left + label_mm, boxes.first.right, default_tab);
    LaidOutIndents indents;
    indents.first = int(std::lround(start * 10));
    indents.other = attr.GetLeftIndent() + attr.GetLeftSubIndent();
    // (a label within its hanging indent leaves the text where the toolkit starts it)
    if (indents.first == indents.other)
        return std::nullopt;
    return indents;
}

LabelLineLayoutScope::LabelLineLayoutScope(wxDC& dc, wxRichTextDrawingContext& context)
    : m_dc(dc), m_context(context), m_virtualAttributes(context.GetVirtualAttributesEnabled()), m_outer(layout_scope)
{
    if (!wxRichTextBuffer::FindDrawingHandler("qm-label-line"))
        wxRichTextBuffer::AddDrawingHandler(new LabelLineHandler);
    context.EnableVirtualAttributes(true);
    layout_scope = this;
}

LabelLineLayoutScope::~LabelLineLayoutScope()
{
    m_context.EnableVirtualAttributes(m_virtualAttributes);
    layout_scope = m_outer;
}

} // namespace richtext
