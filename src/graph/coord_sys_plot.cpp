// Drawing plot items and labelled points on a graphics context.
#include "graph/coord_sys.h"

#include "graph/gc_helpers.h"

#include <wx/graphics.h>

void coordSys::drawPlotItems(wxGraphicsContext* context)
{
    // Hidden items are skipped here, unlike in drawPlotItemById.
    for (auto& item : plotItems)
        if (item.visible)
            drawPlotItem(context, item);
}

void coordSys::drawPlotItemById(wxGraphicsContext* context, int id)
{
    // Draws every item with a matching id, visible or not.
    for (auto& item : plotItems)
        if (item.id == id)
            drawPlotItem(context, item);
}

void coordSys::drawLabelledPoints(wxGraphicsContext* context)
{
    gc_draw_geometry(context, labelledPointsGeometry());
}

void coordSys::drawPlotItem(wxGraphicsContext* context, plotItem& item)
{
    // The item's geometry is built in the graphics-context series form and handed to the shared
    // drawer.
    gc_draw_geometry(context, plotItemGeometry(item, seriesForm::graphicsContext()));
}
