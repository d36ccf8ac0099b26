#include "platform/richtext/editor/editor_tab_field.h"

#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_char_format.h"
#include "platform/richtext/editor/tab_leader.h"
#include "platform/richtext/editor/tab_places.h"
#include "platform/richtext/text_decorations.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <wx/dc.h>
#include <wx/richtext/richtextxml.h>
#include <wx/settings.h>

namespace richtext {

// The tab's object: its text is a tab.
class EditorTabField : public wxRichTextField {
    wxDECLARE_DYNAMIC_CLASS(EditorTabField);

public:
    EditorTabField() : wxRichTextField(kTabFieldType) {}
    EditorTabField(const EditorTabField& other) = default;
    EditorTabField& operator=(const EditorTabField&) = delete;

    wxString GetTextForRange(const wxRichTextRange&) const override { return "\t"; }
    wxRichTextObject* Clone() const override { return new EditorTabField(*this); }
    // The toolkit's clipboard format names the object so that it comes back as a tab.
    wxString GetXMLNodeName() const override { return "qmtab"; }
    // Its type says so too; answered here without looking the type up by the name in the
    // object's properties, which the toolkit does for every object whenever it walks a
    // paragraph's objects (at each key, for the whole paragraph).
    bool IsTopLevel() const override { return false; }
};

wxIMPLEMENT_DYNAMIC_CLASS(EditorTabField, wxRichTextField);

namespace {

class TabFieldType : public wxRichTextFieldType {
public:
    TabFieldType() : wxRichTextFieldType(kTabFieldType) {}

    bool Draw(wxRichTextField* tab, wxDC& dc, wxRichTextDrawingContext&, const wxRichTextRange&,
              const wxRichTextSelection& selection, const wxRect& rect, int descent, int) override
    {
        const wxRichTextAttr attr = tab_attributes(*tab);
        const bool selected = selection.WithinSelection(tab->GetRange().GetStart(), tab);
        if (selected || attr.HasBackgroundColour()) {
            const wxColour fill = selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                           : attr.GetBackgroundColour();
            dc.SetBrush(wxBrush(fill));
            dc.SetPen(wxPen(fill));
            dc.DrawRectangle(rect);
        }
        if (rect.width <= 0)
            return true;
        wxColour colour = attr.HasTextColour() && attr.GetTextColour().IsOk() ? attr.GetTextColour() : *wxBLACK;
        if (selected)
            colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        if (const wxRichTextBuffer* buffer = tab->GetBuffer())
            dc.SetFont(const_cast<wxRichTextBuffer*>(buffer)->GetFontTable().FindFont(attr));
        const int baseline = rect.y + rect.height - descent;
        const int ascent = std::max(1, rect.height - descent);
        const int x0 = rect.x, x1 = rect.x + rect.width;
        // An underlined tab draws its line in its style, as the printed text does; a line
        // under words alone leaves it blank.
        const CharFormat format = editor_char_format(attr);
        if (format.underline && format.underline_style != UnderlineStyle::Words) {
            const int stroke = screen_stroke(ascent);
            for (const Stroke& s : underline_strokes(format.underline_style, x0, x1, baseline + stroke * 2, stroke)) {
                dc.SetPen(wxPen(colour, std::max(1, int(std::lround(s.width)))));
                dc.DrawLine(int(std::lround(s.x1)), int(std::lround(s.y1)), int(std::lround(s.x2)),
                            int(std::lround(s.y2)));
            }
        }
        // Print's leader, from print's reach of the tab.
        if (const std::optional<ShownTab> shown = shown_tab(*tab, dc))
            draw_leader(dc, shown->printed, format, colour, x0, x1, baseline, ascent, editor_pixels_per_mm(*tab, dc));
        return true;
    }

    bool Layout(wxRichTextField* tab, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect&,
                int) override
    {
        wxSize size;
        int descent = 0;
        GetRangeSize(tab, tab->GetRange(), size, descent, dc, context, wxRICHTEXT_UNFORMATTED, rect.GetPosition(),
                     wxDefaultSize, nullptr);
        tab->SetCachedSize(size);
        tab->SetDescent(descent);
        return true;
    }

    bool GetRangeSize(wxRichTextField* tab, const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                      wxRichTextDrawingContext&, int, const wxPoint&, const wxSize&,
                      wxArrayInt* partialExtents) const override
    {
        if (!range.IsWithin(tab->GetRange()))
            return false;
        // As far as print's tab reaches; nothing while print's lines are not known.
        const std::optional<ShownTab> shown = shown_tab(*tab, dc);
        // (a row's tab as tall as its place in its cell keeps it: its font is looked up once)
        int height = 0;
        if (shown && shown->height >= 0) {
            height = shown->height;
            descent = shown->descent;
        } else {
            height = blank_extent(*tab, dc, descent).y;
        }
        size = wxSize(shown ? shown->printed.width : 0, height);
        if (partialExtents)
            partialExtents->Add(size.x);
        return true;
    }

    bool IsTopLevel(wxRichTextField*) const override { return false; }
};

} // namespace

wxRichTextAttr tab_attributes(const wxRichTextObject& tab)
{
    if (const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(tab.GetParent()))
        return paragraph->GetCombinedAttributes(tab.GetAttributes());
    return tab.GetAttributes();
}

void register_tab_field()
{
    if (wxRichTextBuffer::FindFieldType(kTabFieldType))
        return;
    wxRichTextBuffer::AddFieldType(new TabFieldType);
    wxRichTextXMLHandler::RegisterNodeName("qmtab", "EditorTabField");
}

wxRichTextObject* new_tab_field(const wxRichTextAttr& attributes, wxRichTextObject* parent)
{
    auto* tab = new EditorTabField;
    tab->SetParent(parent);
    tab->SetAttributes(attributes);
    return tab;
}

bool is_tab_field(const wxRichTextObject& object)
{
    // (a field's type is a property looked up by its name: a row asks of every object at
    // every measure)
    if (dynamic_cast<const EditorTabField*>(&object))
        return true;
    const auto* field = dynamic_cast<const wxRichTextField*>(&object);
    static const wxString type(kTabFieldType);
    return field && field->GetFieldType() == type;
}

} // namespace richtext
