#include "graph/gc_helpers.h"

#include <wx/graphics.h>

void gc_draw_polygon(wxGraphicsContext* context, const std::vector<wxPoint2DDouble>& points)
{
    if (points.empty())
        return;
    wxGraphicsPath path = context->CreatePath();
    path.MoveToPoint(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        path.AddLineToPoint(points[i]);
    path.CloseSubpath();
    context->DrawPath(path, wxODDEVEN_RULE);
}
