/*
 * Draws a selected picture by having the toolkit draw it as if unselected, then laying a
 * translucent rectangle of the system highlight colour over the area the picture fills.
 * take_editor_pictures swaps the toolkit's own pictures in a box's paragraphs for this kind so
 * that the Draw override is used for them.
 */
#include "platform/richtext/editor/editor_picture.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace richtext {

namespace {

// How much of the picture shows through the selection's colour (of 255).
constexpr unsigned char kSelectionOpacity = 110;

} // namespace

bool EditorPicture::Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
                         const wxRichTextSelection& selection, const wxRect& rect, int descent, int style)
{
    const bool selected = selection.WithinSelection(GetRange().GetStart(), this);
    // When the picture is selected, an empty selection is passed so the toolkit does not mark it
    // in its own way; the overlay below marks it instead.
    if (!wxRichTextImage::Draw(dc, context, range, selected ? wxRichTextSelection() : selection, rect, descent, style))
        return false;
    // A hidden picture gets no overlay, and neither does an unselected one.
    if (!selected || !IsShown())
        return true;
    // Where the toolkit drew the picture: inside its margins, border and padding.
    wxRichTextAttr attr(GetAttributes());
    AdjustAttributes(attr, context);
    wxRect margin = rect, border, content, padding, outline;
    GetBoxRects(dc, GetBuffer(), attr, margin, border, content, padding, outline);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // The brush alpha is 110 of 255, so the highlight colour covers the picture at about 43%.
    const wxDCBrushChanger brush(
        dc, wxBrush(wxColour(highlight.Red(), highlight.Green(), highlight.Blue(), kSelectionOpacity)));
    const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    dc.DrawRectangle(content);
    return true;
}

void take_editor_pictures(wxRichTextParagraphLayoutBox& box)
{
    for (wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            continue;
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            auto* picture = dynamic_cast<wxRichTextImage*>(child->GetData());
            // Objects that are not pictures are skipped, and so are pictures already converted, so
            // a repeated call does not copy them again.
            if (!picture || dynamic_cast<EditorPicture*>(picture))
                continue;
            auto* editors = new EditorPicture(*picture);
            editors->SetParent(paragraph);
            child->SetData(editors);
            // The copy has taken the old picture's place in the node, so the old picture's
            // reference is dropped.
            picture->Dereference();
        }
    }
}

} // namespace richtext
