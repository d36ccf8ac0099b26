// DviRenderer::render in a wxColour. Kept apart from the rest of the renderer: reading a
// wxColour (under UBSan, even a call on one names its type) would make a command-line
// tool that only typesets and draws link wxWidgets' GUI library.
#include "tex/dvi/dvi_renderer.h"

#include <wx/colour.h>

namespace texwx {

void DviRenderer::render(const wxColour& colour)
{
    render(gfx::Color(colour.Red(), colour.Green(), colour.Blue()));
}

} // namespace texwx
