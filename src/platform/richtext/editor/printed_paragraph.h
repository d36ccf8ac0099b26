#pragma once
// A paragraph of the editor outside a table, laid out on print's lines: where a line breaks
// on screen, and where its text starts, come from print's own layout of the paragraph
// (rich_text_layout.h, printed_lines) at the width the editor lays the text out in, mapped
// to screen pixels. The toolkit lays the paragraph out first (its lines' heights, its
// spacing); its lines are then made print's: each starts on the character print starts it
// on, its text where print puts it (its indent, its alignment, a wide label's tab), each
// as tall as its own text. Drawing, the caret, the mouse, Up and Down and Home and End all
// read those lines.
#include <optional>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

class PrintedParagraph : public wxRichTextParagraph {
public:
    explicit PrintedParagraph(wxRichTextObject* parent = nullptr) : wxRichTextParagraph(parent) {}
    // A paragraph made of another: its contents, attributes and properties.
    explicit PrintedParagraph(const wxRichTextParagraph& paragraph) : wxRichTextParagraph(paragraph) {}

    bool Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                int style) override;
    wxRichTextObject* Clone() const override { return new PrintedParagraph(*this); }

    // A right-to-left list item's label as print shows it on its first line: its left edge
    // (pixels from the paragraph's left) and its text as it reads there, left to right
    // (".1"); none for any other paragraph.
    struct ShownLabel {
        int x = 0;
        wxString text;
    };
    const std::optional<ShownLabel>& MirroredLabel() const { return m_label; }

private:
    std::optional<ShownLabel> m_label;

    // Makes the toolkit's lines print's, laid out at the width of `rect`.
    void TakePrintedLines(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect);
};

} // namespace richtext
