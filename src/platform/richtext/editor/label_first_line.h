#pragma once
// The first line of a list item whose label is wider than its hanging indent ("Question
// 10:" with a quarter-inch hang). Print starts the item's text at the stop the tab after
// the label reaches: the next tab stop past the label's end. The toolkit starts the text of
// a labelled paragraph's first line where its other lines start, under a wide label. While
// the editor lays its text out, such a paragraph is laid out with the first line's indent
// where print starts its text and the other lines where they were, so that its first line
// breaks in the room print gives it; the toolkit then draws the text, the caret and the
// selection there and hit-tests the mouse there, and draws the label at the first line's
// indent (a paragraph's label is drawn from the paragraph's indent to its first line).
// Table rows lay out their cells' labels themselves (cell_paragraph_layout.h).
#include <optional>

class wxDC;
class wxRichTextDrawingContext;
class wxRichTextParagraph;

namespace richtext {

// The indents (tenths of a millimetre from the paragraph's left) the paragraph is laid
// out at: its first line's text and its other lines.
struct LaidOutIndents {
    int first = 0;
    int other = 0;
};

// The indents of a plain paragraph whose label puts its first line's text elsewhere than
// the toolkit puts it; none for every other paragraph.
std::optional<LaidOutIndents> label_line_indents(const wxRichTextParagraph& paragraph, wxDC& dc);

// While one lasts, the paragraphs laid out with the context, measured on the context
// given, are laid out at their label_line_indents. The editor keeps one around each layout
// of its text.
class LabelLineLayoutScope {
public:
    LabelLineLayoutScope(wxDC& dc, wxRichTextDrawingContext& context);
    ~LabelLineLayoutScope();
    LabelLineLayoutScope(const LabelLineLayoutScope&) = delete;
    LabelLineLayoutScope& operator=(const LabelLineLayoutScope&) = delete;

    wxDC& dc() const { return m_dc; }

private:
    wxDC& m_dc;
    wxRichTextDrawingContext& m_context;
    bool m_virtualAttributes;
    const LabelLineLayoutScope* m_outer;
};

} // namespace richtext
