#pragma once
// The toolkit draws a paragraph's list label as the paragraph's bullet, in the paragraph's
// colour; the editor draws it in the label's own colour, as print does (a red "1." red).
// A right-to-left item's label stands where print puts it: past the text's right edge, in
// the margin, which the editor widens for it and where the label is drawn unclipped.

class wxRichTextParagraphLayoutBox;
class wxRichTextRange;

namespace richtext {

// Has the toolkit draw labels so, from now on (once; the toolkit owns the renderer).
void register_label_renderer();

// The room past the text's right edge that the editor keeps for a right-to-left item's
// label (tenths of a millimetre): a quarter inch, a label's hang.
constexpr int kRightLabelRoomTenths = 64;

// Whether a paragraph of `range` (wxRICHTEXT_ALL: of the whole box) outside a table is a
// right-to-left list item showing a label, which print puts past the text's right edge.
bool holds_right_label(const wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range);

} // namespace richtext
