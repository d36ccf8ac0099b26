#pragma once
// A device context that draws a piece of a shown line whose blanks are widened (a justified
// line's, shown_line.h): it draws through another context, with every x moved to where the
// line shows it. A text is drawn a word at a time at its shown place, its spaces stretched
// over their widened gaps (so that their underline and background reach across);
// rectangles (the selection) and lines keep their edges on the shown places. It lives
// while the piece is drawn.
#include <wx/dc.h>

namespace richtext {

class LineSpread;

class SpreadLineDC : public wxDC {
public:
    // The target is drawn on and must outlive this context, as must the spread.
    SpreadLineDC(wxDC& target, const LineSpread& spread);
};

} // namespace richtext
