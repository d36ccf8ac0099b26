#pragma once
// Where a tab goes, the same in the printed text and in the editor: the stop it reaches
// and, for a decimal stop, the character the text stands on.
#include "platform/richtext/rich_text_model.h"

#include <string_view>

namespace richtext {

// The stop a tab at x (mm from the text's left edge) goes to: the paragraph's next stop,
// the left indent of a hanging first line, or the next default stop (every `default_tab`
// twips, after the last stop of the paragraph's own).
TabStop next_tab_stop(const ParaFormat& format, double x, int default_tab = kDefaultTabTwips);

// The room a tab at x takes before the text after it, which is `whole` wide, `before_point`
// of it before its decimal point (x, the stop and the widths in one unit, from the text's
// left edge): the text starts at a left stop, is centred on a centre stop, ends at a right
// stop or has its point on a decimal stop. A right, centre or decimal stop at or past the
// line's right edge ends the text at that edge at the latest, so that it stays on its line.
double tab_gap(TabKind kind, double stop, double x, double whole, double before_point, double right_edge);

// The character a decimal stop puts the text on: its first '.', or where the text has
// none, its first ',' (a decimal comma), so that "12,345.67" stands on its point; 0 when
// it has neither.
char32_t decimal_point(std::u32string_view text);

} // namespace richtext
