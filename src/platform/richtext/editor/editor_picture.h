#pragma once
// A picture of the editor's text that shows when the selection holds it: the selection's
// colour laid over it, as over selected letters. (The toolkit marks a selected picture by
// inverting it, which the screen's contexts do not draw: a picture copied with the
// selection looked just like one left out.)
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

class EditorPicture : public wxRichTextImage {
public:
    EditorPicture(const wxImage& image, wxRichTextObject* parent) : wxRichTextImage(image, parent) {}
    explicit EditorPicture(const wxRichTextImage& picture) : wxRichTextImage(picture) {}

    bool Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
              const wxRichTextSelection& selection, const wxRect& rect, int descent, int style) override;
    wxRichTextObject* Clone() const override { return new EditorPicture(*this); }
};

// The toolkit's pictures of the box's paragraphs (a pasted or inserted picture) become the
// editor's.
void take_editor_pictures(wxRichTextParagraphLayoutBox& box);

} // namespace richtext
