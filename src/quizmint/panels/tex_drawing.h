#pragma once
// Draws a typeset result on a window's device context, as the expression box preview and
// the typeset drop-down do.
class TexResult;
class wxDC;

namespace qm {

// Draws result at (x, y) pixels of dc, scaled by scale, on the context's graphics context
// (GTK's device contexts draw through Cairo). What cannot be drawn stays blank.
void drawTexResult(wxDC& dc, const TexResult& result, double scale, double x, double y);

} // namespace qm
