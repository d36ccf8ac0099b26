#pragma once
// Where the lines of a table row's cells end in the editor: where print ends them. Print
// measures a line's pieces in millimetres, each word of one format with the blanks after it
// on its own, and ends lines only where its rule (line_breaks.h) lets it: a word, whatever
// formats its letters are in, goes on the next line when it does not fit after what the
// line holds, and only a word wider than a whole line is broken, after its last letter
// that fits. The editor's own widths are whole pixels of a
// screen font at a zoom, which add up otherwise: a cell's line broken on them may hold a
// word more or less than the printed line. So its lines are broken on print's widths, in
// the room print gives each line between its paragraph's indents (cell_paragraph_layout.h),
// and then shown at the screen's scale.
#include "platform/richtext/rich_text_model.h"

#include <string>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

class RowModel;

// The width (mm) print gives text of the format on a line: each word with the blanks after
// it measured on its own, added up.
double printed_words_width(const std::u32string& text, const CharFormat& format);

// The buffer positions at which a line of a cell of the row (whose model is `model`) ends
// where print wraps it: the last character each wrapped line holds. Line breaks, the ends
// of the cells' paragraphs and cell ends end their lines themselves, and are not listed.
std::vector<long> cell_line_ends(const wxRichTextParagraph& row, const RowModel& model, wxDC& dc,
                                 wxRichTextDrawingContext& context);

} // namespace richtext
