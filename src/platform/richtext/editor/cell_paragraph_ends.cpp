#include "platform/richtext/editor/cell_paragraph_ends.h"

#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/rich_text_buffer.h"

#include <algorithm>
#include <climits>

namespace richtext {

namespace {

// The number of the cell paragraph that the end starts. An object's properties, unlike its
// attributes, do not pass to text typed beside it.
const char* const kStartsProperty = "qm-cell-paragraph";

} // namespace

wxRichTextObject* new_cell_paragraph_end(const wxRichTextAttr& attributes, int number, wxRichTextObject* parent)
{
    auto* end = new wxRichTextPlainText(wxString(wxUniChar(wxRichTextLineBreakChar)), parent);
    end->SetAttributes(attributes);
    end->GetProperties().SetProperty(kStartsProperty, long(number));
    return end;
}

std::optional<int> cell_paragraph_started(const wxRichTextObject& object)
{
    const auto* text = dynamic_cast<const wxRichTextPlainText*>(&object);
    if (!text || !text->GetProperties().HasProperty(kStartsProperty) ||
        text->GetText() != wxString(wxUniChar(wxRichTextLineBreakChar)))
        return std::nullopt;
    const long number = text->GetProperties().GetPropertyLong(kStartsProperty);
    return number < 0 ? std::nullopt : std::optional<int>(int(std::min<long>(number, INT_MAX)));
}

bool attributes_at_cell_paragraph_start(const wxRichTextParagraphLayoutBox& box, long position,
                                        wxRichTextAttr& attributes)
{
    wxRichTextParagraph* paragraph = box.GetParagraphAtPosition(position);
    // (nothing stands at a row's end, after its last cell end)
    if (!paragraph || !is_table_row(*paragraph) || position >= paragraph->GetRange().GetEnd())
        return false;
    const auto char_at = [](const wxRichTextObject* object, long at) {
        const auto* text = dynamic_cast<const wxRichTextPlainText*>(object);
        return text && at >= text->GetRange().GetStart() && at <= text->GetRange().GetEnd()
                   ? text->GetText()[size_t(at - text->GetRange().GetStart())]
                   : wxUniChar(0);
    };
    const wxRichTextObject* before = position > paragraph->GetRange().GetStart()
                                         ? paragraph->FindObjectAtPosition(position - 1)
                                         : nullptr;
    const bool afterParagraphEnd = before && cell_paragraph_started(*before);
    // A cell's first paragraph starts the row or follows the cell end (a tab character) of
    // the cell before.
    const bool cellStart = !before || (!afterParagraphEnd && char_at(before, position - 1) == '\t');
    if (!afterParagraphEnd && !cellStart)
        return false;
    const wxRichTextObject* at = paragraph->FindObjectAtPosition(position);
    const bool text = dynamic_cast<const wxRichTextPlainText*>(at) != nullptr;
    const bool end = at && (cell_paragraph_started(*at) || char_at(at, position) == '\t');
    if (at && (text || is_tab_field(*at)) && !end)
        attributes = at->GetAttributes();
    else if (afterParagraphEnd)
        attributes = before->GetAttributes();
    else if (at && end)
        attributes = at->GetAttributes();
    else
        return false;
    return true;
}

} // namespace richtext
