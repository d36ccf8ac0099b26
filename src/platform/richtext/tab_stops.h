#pragma once
// Where a tab goes, the same in the printed text and in the editor: the stop it reaches
// and, for a decimal stop, the character the text stands on.
#include "platform/richtext/rich_text_model.h"

#include <string_view>

namespace richtext {

// Default tab stops are this far apart (half an inch).
constexpr double kDefaultTabMm = 720 / kTwipsPerMm;

// The stop a tab at x (mm from the text's left edge) goes to: the paragraph's next stop,
// the left indent of a hanging first line, or the next default stop (every half inch,
// after the last stop of the paragraph's own).
TabStop next_tab_stop(const ParaFormat& format, double x);

// The character a decimal stop puts the text on: its first '.', or where the text has
// none, its first ',' (a decimal comma), so that "12,345.67" stands on its point; 0 when
// it has neither.
char32_t decimal_point(std::u32string_view text);

} // namespace richtext
