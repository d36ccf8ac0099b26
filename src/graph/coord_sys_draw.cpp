// Drawing a laid-out coordSys on a graphics context: grid, plot items, axes with ticks
// and labels, labelled points. Grid and axes are replays of their computed picture.
#include "graph/coord_sys.h"

#include "graph/gc_helpers.h"

#include <wx/graphics.h>

void coordSys::draw(wxGraphicsContext* context)
{
    if (!context)
        return;
    sendPreDrawEvent(context);
    wxSize s = getDrawSize();
    context->Clip(0, 0, s.GetWidth(), s.GetHeight());
    drawGrid(context);
    drawPlotItems(context);
    drawAxes(context);
    drawLabelledPoints(context);
    context->ResetClip();
    sendPostDrawEvent(context);
}

void coordSys::drawAtSize(wxGraphicsContext* context, int width, int height)
{
    atDrawSize(wxSize(width, height), [&] { draw(context); });
}

void coordSys::drawAtSize(wxGraphicsContext* context, const wxSize& size)
{
    drawAtSize(context, size.GetWidth(), size.GetHeight());
}

void coordSys::drawGrid(wxGraphicsContext* context)
{
    gc_draw_geometry(context, gridGeometry(gridArea()));
}

void coordSys::drawAxes(wxGraphicsContext* context)
{
    gc_draw_geometry(context, axesGeometry(axesMetrics::graph(), [&] { return measureAxisMargins(context, false); }));
}
