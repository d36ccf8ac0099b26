#pragma once
// The marks of school geometry drawn across or at the ends of objects, in pixels (y
// down) on a graphics context: tick marks (equal lengths), parallel arrows, both side
// by side, arrow heads and equal-angle markers. The mark routines set the stock black
// pen and brush whatever the object's colour; the arrow head uses the caller's.
// Each mark routine returns true when it drew.
#include <wx/gdicmn.h>

class wxDC;
class wxGraphicsContext;

bool geom_draw_ticks(wxGraphicsContext* gc, const wxPoint& p1, const wxPoint& p2, int count);
bool geom_draw_parallel_marks(wxGraphicsContext* gc, const wxPoint& p1, const wxPoint& p2, int count);
bool geom_draw_tick_parallel(wxGraphicsContext* gc, const wxPoint& p1, const wxPoint& p2, int ticks, int parallels);
// A filled head 11 px long and 6 px wide with its tip at `tip`; `direction` points from
// the tip back along the decorated line.
void geom_draw_arrow_head(wxGraphicsContext* gc, const wxPoint& tip, const wxPoint& direction);
// 0 circle, 1 x, 2 diamond; other values draw nothing.
bool geom_draw_angle_marker(wxGraphicsContext* gc, const wxPoint& point, int marker);

// The same marks on a device context (arrows point from p1 to p2; coordinates rounded).
bool geom_draw_ticks_dc(wxDC& dc, const wxPoint& p1, const wxPoint& p2, int count);
bool geom_draw_parallel_marks_dc(wxDC& dc, const wxPoint& p1, const wxPoint& p2, int count);
bool geom_draw_tick_parallel_dc(wxDC& dc, const wxPoint& p1, const wxPoint& p2, int ticks, int parallels);
bool geom_draw_angle_marker_dc(wxDC& dc, const wxPoint& point, int marker);
