#pragma once
// Measuring text for the recording context: through the drawing layer at 96 dpi, never
// on the screen, so a recorded picture does not depend on the machine it was made on.
#include <wx/string.h>

namespace SVG {

struct TextExtent {
    int width = 0;  // pixels at 96 dpi, truncated
    int height = 0; // the text cell: ascent + descent
    int descent = 0;
    int leading = 0; // external leading: line spacing beyond the cell
};

// The face comes from the installed fonts; a face they do not have is measured as
// "Arial" (its metric twin), so text always has a size.
TextExtent measure_text_at_96_dpi(const wxString& text, const wxString& face, int point_size, bool bold, bool italic);

} // namespace SVG
