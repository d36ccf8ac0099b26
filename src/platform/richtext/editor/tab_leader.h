#pragma once
// What fills a tab up to its stop: dots, hyphens, a line, a thick line or two lines.
#include "platform/richtext/rich_text_model.h"

class wxColour;
class wxDC;

namespace richtext {

// Draws the leader from x0 to x1 on the baseline of text `ascent` tall; dots and hyphens
// end at x1, as print draws them.
void draw_leader(wxDC& dc, TabLeader leader, const wxColour& colour, int x0, int x1, int baseline, int ascent);

} // namespace richtext
