#pragma once
// What fills a tab up to its stop: dots, hyphens, a line, a thick line or two lines, as
// print draws them.
#include "platform/richtext/editor/printed_places.h"
#include "platform/richtext/rich_text_model.h"

class wxColour;
class wxDC;

namespace richtext {

// Draws the leader of print's tab `tab` (of the character format) shown from x0 to x1, on the
// baseline of text `ascent` tall, at `px_per_mm` pixels a millimetre: print's dots and
// hyphens, as many as print draws and as far apart, the last ending at x1; a rule from x0
// to x1.
void draw_leader(wxDC& dc, const PrintedTab& tab, const CharFormat& format, const wxColour& colour, int x0, int x1,
                 int baseline, int ascent, double px_per_mm);

} // namespace richtext
