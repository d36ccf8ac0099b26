#pragma once
// Where raised and lowered text stands and how large it is drawn, as LibreOffice draws it:
// a superscript or subscript (\super, \sub) at 58 % of its size, a superscript's top at the
// full size's top, a subscript lowered by as much of the full size's descent as it shrank;
// \up and \dn move the baseline by their share of the size in the font's whole height
// (ascent, descent and line gap). Print and the editor both size and place them so.
#include "platform/richtext/rich_text_model.h"

namespace richtext {

// The share of its size a superscript or subscript is drawn at.
constexpr double kScriptSizeRatio = 0.58;

// The size (points) text of the format is drawn at.
double script_points(const CharFormat& format);

// How far up (negative: down) the baseline of text of the format is moved, in the unit of
// the full-size font's metrics given: its ascent above the baseline with any line gap, and
// its descent below.
double script_raise(const CharFormat& format, double ascent, double descent);

} // namespace richtext
