#pragma once
// What the editor's own layouts of a paragraph (a row as one line, row_one_line_layout.cpp;
// a paragraph on print's lines, printed_paragraph_layout.cpp) keep of the toolkit's: which
// paragraphs they may lay out without it, and the paragraph's box around what they lay out.
#include <functional>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Whether the editor may lay the paragraph out without the toolkit: it lies in a buffer,
// none of its objects is a box of its own (a text box), floating or hidden, and its box
// holds no floating object (text flows around one as the toolkit places it).
bool lays_out_without_toolkit(const wxRichTextParagraph& paragraph);

// The size of the paragraph's margins, borders and paddings around a content of `content`.
wxSize with_paragraph_box(wxDC& dc, wxRichTextBuffer* buffer, const wxRichTextAttr& attr, const wxSize& content);

// What the toolkit puts around and between a paragraph's lines, in pixels.
struct LineSpacing {
    int before = 0;
    int after = 0;
    int between = 0;
};

// The spacing of a paragraph of the attributes (`font` gives the paragraph's font, looked up
// only where the spacing depends on it, and left set on the context then).
LineSpacing line_spacing(const wxRichTextParagraph& paragraph, const wxRichTextAttr& attr,
                         const std::function<wxFont()>& font, wxDC& dc);

// The narrowest the paragraph may be laid out: its widest object that is not text, or a
// letter of the font set on the context.
int narrowest_width(const wxRichTextParagraph& paragraph, wxDC& dc);

} // namespace richtext
