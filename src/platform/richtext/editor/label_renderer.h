#pragma once
// The toolkit draws a paragraph's list label as the paragraph's bullet, in the paragraph's
// colour; the editor draws it in the label's own colour, as print does (a red "1." red).
// A right-to-left item's label stands where print puts it: past the text's right edge, in
// the margin, which the editor widens for it and where the label is drawn unclipped.

class wxDC;
class wxRichTextParagraphLayoutBox;
class wxRichTextRange;

namespace richtext {

// Has the toolkit draw labels so, from now on (once; the toolkit owns the renderer).
void register_label_renderer();

// The room past the text's right edge that the editor keeps for right-to-left items'
// labels, in pixels: none while no paragraph of `range` (wxRICHTEXT_ALL: of the whole box)
// outside a table is a right-to-left list item showing a label; else as far as the
// furthest of their labels reaches past that edge, and at least a quarter inch, a label's
// usual hang. Print starts such a label as far past the edge as its item's first line
// hangs before the indent, and it reads on from there.
int right_label_room(const wxRichTextParagraphLayoutBox& box, const wxRichTextRange& range, wxDC& dc);

} // namespace richtext
