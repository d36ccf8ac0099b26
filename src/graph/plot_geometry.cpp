/*
 * Turns pen and brush steps into wx objects: a colourless pen is transparent or null, and a brush
 * follows its kind, with none giving the null brush.
 */
#include "graph/plot_geometry.h"

namespace plotStep {

wxPen penOf(const pen& p)
{
    if (p.colour.IsOk())
        return wxPen(p.colour, p.width, wxPENSTYLE_SOLID);
    return p.transparent ? *wxTRANSPARENT_PEN : wxNullPen;
}

wxBrush brushOf(const brush& b)
{
    switch (b.fill) {
    case brush::kind::transparent: return *wxTRANSPARENT_BRUSH;
    case brush::kind::solid: return wxBrush(b.colour, wxBRUSHSTYLE_SOLID);
    case brush::kind::none: break;
    }
    return wxNullBrush;
}

} // namespace plotStep
