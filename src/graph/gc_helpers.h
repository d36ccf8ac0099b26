#pragma once
#include <vector>
#include <wx/geometry.h>

class wxGraphicsContext;

// A closed polygon through the points, filled with the odd-even rule and then stroked
// with the context's current pen and brush.
void gc_draw_polygon(wxGraphicsContext* context, const std::vector<wxPoint2DDouble>& points);
