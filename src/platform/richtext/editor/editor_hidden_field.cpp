#include "platform/richtext/editor/editor_hidden_field.h"

#include <wx/richtext/richtextxml.h>

namespace richtext {

namespace {

const char* const kTextProperty = "qm-hidden-text";

} // namespace

// The hidden text's object: one character of the editor's text, none of what it shows.
class EditorHiddenField : public wxRichTextField {
    wxDECLARE_DYNAMIC_CLASS(EditorHiddenField);

public:
    EditorHiddenField() : wxRichTextField(kHiddenFieldType) {}
    EditorHiddenField(const EditorHiddenField& other) = default;
    EditorHiddenField& operator=(const EditorHiddenField&) = delete;

    wxString GetTextForRange(const wxRichTextRange&) const override { return wxEmptyString; }
    wxRichTextObject* Clone() const override { return new EditorHiddenField(*this); }
    // The toolkit's clipboard format names the object so that it comes back hidden.
    wxString GetXMLNodeName() const override { return "qmhidden"; }
    // Its type says so too; answered here without looking the type up by the name in the
    // object's properties, which the toolkit does for every object whenever it walks a
    // paragraph's objects (at each key, for the whole paragraph).
    bool IsTopLevel() const override { return false; }
};

wxIMPLEMENT_DYNAMIC_CLASS(EditorHiddenField, wxRichTextField);

namespace {

class HiddenFieldType : public wxRichTextFieldType {
public:
    HiddenFieldType() : wxRichTextFieldType(kHiddenFieldType) {}

    bool Draw(wxRichTextField*, wxDC&, wxRichTextDrawingContext&, const wxRichTextRange&, const wxRichTextSelection&,
              const wxRect&, int, int) override
    {
        return true;
    }

    bool Layout(wxRichTextField* field, wxDC&, wxRichTextDrawingContext&, const wxRect&, const wxRect&, int) override
    {
        field->SetCachedSize(wxSize(0, 0));
        field->SetDescent(0);
        return true;
    }

    bool GetRangeSize(wxRichTextField* field, const wxRichTextRange& range, wxSize& size, int& descent, wxDC&,
                      wxRichTextDrawingContext&, int, const wxPoint&, const wxSize&,
                      wxArrayInt* partialExtents) const override
    {
        if (!range.IsWithin(field->GetRange()))
            return false;
        size = wxSize(0, 0);
        descent = 0;
        if (partialExtents)
            partialExtents->Add(0);
        return true;
    }

    bool IsTopLevel(wxRichTextField*) const override { return false; }
};

} // namespace

void register_hidden_field()
{
    if (wxRichTextBuffer::FindFieldType(kHiddenFieldType))
        return;
    wxRichTextBuffer::AddFieldType(new HiddenFieldType);
    wxRichTextXMLHandler::RegisterNodeName("qmhidden", "EditorHiddenField");
}

wxRichTextObject* new_hidden_field(const wxString& text, const wxRichTextAttr& attributes, wxRichTextObject* parent)
{
    auto* field = new EditorHiddenField;
    field->SetParent(parent);
    field->SetAttributes(attributes);
    field->GetProperties().SetProperty(kTextProperty, text);
    return field;
}

bool hidden_field_text(const wxRichTextObject& object, wxString& text)
{
    const auto* field = dynamic_cast<const wxRichTextField*>(&object);
    if (!field || field->GetFieldType() != kHiddenFieldType)
        return false;
    text = field->GetProperties().GetPropertyString(kTextProperty);
    return true;
}

} // namespace richtext
