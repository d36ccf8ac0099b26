#pragma once
// Where the lines of a table row's cells end in the editor: where print ends them. The row
// is laid out by print (printed_row_lines.h) and its cells' lines are broken where print
// breaks them, then shown at the screen's scale.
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
std::vector<long> cell_line_ends(const wxRichTextParagraph& row, const RowModel& model);

} // namespace richtext
