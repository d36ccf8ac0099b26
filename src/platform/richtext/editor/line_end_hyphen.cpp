/*
 * Finds optional hyphens at a paragraph position, and draws the visible "-" for one. The dash
 * takes the font and colour of the letter found at that position, and its baseline is placed on
 * the given y.
 */
#include "platform/richtext/editor/line_end_hyphen.h"

#include "platform/richtext/rich_text_model.h"

#include <wx/dc.h>

namespace richtext {

bool is_optional_hyphen_at(wxRichTextParagraph& paragraph, long position)
{
    // No object at the position means no hyphen.
    const wxRichTextObject* letter = paragraph.FindObjectAtPosition(position);
    return letter && is_optional_hyphen_in(*letter, position);
}

bool is_optional_hyphen_in(const wxRichTextObject& object, long position)
{
    // Only plain text can hold the character; images and other objects give false.
    if (!dynamic_cast<const wxRichTextPlainText*>(&object))
        return false;
    // A one-position range gives that single character, and it counts only if exactly one
    // character comes back.
    const wxString text = object.GetTextForRange(wxRichTextRange(position, position));
    return text.length() == 1 && wxUniChar(text[0]).GetValue() == kOptionalHyphen;
}

void draw_line_end_hyphen(wxDC& dc, wxRichTextParagraph& paragraph, long position, int x, int baseline, bool leftward)
{
    // The paragraph's own attributes stand in when no object lies at the position.
    wxRichTextAttr attr = paragraph.GetAttributes();
    if (const wxRichTextObject* letter = paragraph.FindObjectAtPosition(position))
        attr = paragraph.GetCombinedAttributes(letter->GetAttributes());
    if (wxRichTextBuffer* buffer = paragraph.GetBuffer())
        if (const wxFont font = buffer->GetFontTable().FindFont(attr); font.IsOk())
            dc.SetFont(font);
    dc.SetTextForeground(attr.HasTextColour() && attr.GetTextColour().IsOk() ? attr.GetTextColour() : *wxBLACK);
    wxCoord width = 0, height = 0, descent = 0;
    dc.GetTextExtent(wxS("-"), &width, &height, &descent);
    // The top is the baseline minus the ascent (height less descent), so the dash sits on the
    // baseline. When leftward, the dash is shifted left by its width so it ends at x.
    dc.DrawText(wxS("-"), leftward ? x - width : x, baseline - (height - descent));
}

} // namespace richtext
