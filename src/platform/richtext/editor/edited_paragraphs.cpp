#include "platform/richtext/editor/edited_paragraphs.h"

#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/printed_paragraph.h"
#include "platform/richtext/editor/raised_text.h"
#include "platform/richtext/editor/row_paragraph.h"

namespace richtext {

wxRichTextParagraph* new_editor_paragraph(wxRichTextObject* parent, bool row)
{
    if (row)
        return new RowParagraph(parent);
    return new PrintedParagraph(parent);
}

void prepare_edited_paragraphs(wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range)
{
    // An edit may split a row's paragraph at its start or end (Enter before a row, an undone
    // paste): the toolkit then leaves the row's text in a plain paragraph of its own next to
    // the range, which it does not lay out again. The paragraphs beside the range are looked
    // at too, and a paragraph made here is laid out anew.
    for (wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextRange own = node->GetData()->GetRange();
        if (range != wxRICHTEXT_ALL && own.GetEnd() + 1 < range.GetStart())
            continue;
        if (range != wxRICHTEXT_ALL && own.GetStart() > range.GetEnd() + 1)
            break;
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            continue;
        // (laid out anew there, the paragraph with it: a row's model, which knows its
        // objects, is read again)
        if (const wxRichTextRange raised = show_raised_text_as_printed(*paragraph, range); raised != wxRICHTEXT_NONE)
            box.Invalidate(raised);
        const bool row = is_table_row(*paragraph);
        if (row ? dynamic_cast<RowParagraph*>(paragraph) != nullptr
                : dynamic_cast<PrintedParagraph*>(paragraph) != nullptr)
            continue;
        wxRichTextParagraph* made = row ? static_cast<wxRichTextParagraph*>(new RowParagraph(*paragraph))
                                        : new PrintedParagraph(*paragraph);
        made->SetParent(&box);
        made->SetRange(paragraph->GetRange());
        made->SetPosition(paragraph->GetPosition());
        node->SetData(made);
        paragraph->Dereference();
        made->Invalidate(wxRICHTEXT_ALL);
        box.Invalidate(made->GetRange());
    }
}

} // namespace richtext
