/*
 * Makes and recognises the objects that end a paragraph inside a table cell: single line-break
 * characters whose numbered property names the paragraph that follows. A property rather than an
 * attribute carries the number, so text typed beside an end does not pick it up.
 */
#include "platform/richtext/cell_paragraph_ends.h"

#include "platform/richtext/rich_text_buffer.h"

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
    // The new object is returned for the caller to insert; its text is one line break character.
    auto* end = new wxRichTextPlainText(wxString(wxUniChar(wxRichTextLineBreakChar)), parent);
    end->SetAttributes(attributes);
    end->GetProperties().SetProperty(kStartsProperty, long(number));
    return end;
}

std::optional<int> cell_paragraph_started(const wxRichTextObject& object)
{
    const auto* text = dynamic_cast<const wxRichTextPlainText*>(&object);
    // Other text, or a bare line break without the property, is no end.
    if (!text || !text->GetProperties().HasProperty(kStartsProperty) ||
        text->GetText() != wxString(wxUniChar(wxRichTextLineBreakChar)))
        return std::nullopt;
    const long number = text->GetProperties().GetPropertyLong(kStartsProperty);
    // A negative number counts as no end; a number beyond int is held at INT_MAX.
    return number < 0 ? std::nullopt : std::optional<int>(int(std::min<long>(number, INT_MAX)));
}

bool attributes_after_cell_paragraph_end(const wxRichTextParagraphLayoutBox& box, long position,
                                         wxRichTextAttr& attributes)
{
    wxRichTextParagraph* paragraph = box.GetParagraphAtPosition(position);
    if (!paragraph || !is_table_row(*paragraph) || position <= paragraph->GetRange().GetStart())
        return false;
    const wxRichTextObject* end = paragraph->FindObjectAtPosition(position - 1);
    if (!end || !cell_paragraph_started(*end))
        return false;
    const auto* next = dynamic_cast<const wxRichTextPlainText*>(paragraph->FindObjectAtPosition(position));
    // Text typed right after an end takes the format of the text that follows it, unless that is
    // another end or a tab; otherwise it takes the end's own format.
    if (next && next != end && next->GetRange().GetLength() > 0 && !cell_paragraph_started(*next) &&
        next->GetText()[size_t(position - next->GetRange().GetStart())] != '\t')
        attributes = next->GetAttributes();
    else
        attributes = end->GetAttributes();
    return true;
}

} // namespace richtext
