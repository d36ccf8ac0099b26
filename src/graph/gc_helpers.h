#pragma once
#include "graph/plot_geometry.h"

#include <functional>
#include <vector>
#include <wx/geometry.h>

class wxGraphicsContext;

// A closed polygon through the points, filled with the odd-even rule and then, when
// outlined, stroked with the context's current pen and brush.
void gc_draw_polygon(wxGraphicsContext* context, const std::vector<wxPoint2DDouble>& points, bool outlined = true);

// Replays a computed picture on the context; texts go to drawText when it is given.
void gc_draw_geometry(wxGraphicsContext* context, const plotGeometry& geometry,
                      const std::function<void(const plotStep::text&)>& drawText = {});
