#pragma once
// The toolkit draws a paragraph's list label as the paragraph's bullet, in the paragraph's
// colour; the editor draws it in the label's own colour, as print does (a red "1." red).

namespace richtext {

// Has the toolkit draw labels so, from now on (once; the toolkit owns the renderer).
void register_label_renderer();

} // namespace richtext
