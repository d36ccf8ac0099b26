/*
 * Replays a computed plotGeometry on a wxGraphicsContext, mapping each kind of step to a context
 * call through a visitor. Pen, brush and font steps only change context state used by the drawing
 * steps after them, so step order matters. Polygons and circles are built as paths, and texts go
 * to the caller's callback when one is given.
 */
#include "graph/gc_helpers.h"

#include <wx/graphics.h>

void gc_draw_polygon(wxGraphicsContext* context, const std::vector<wxPoint2DDouble>& points, bool outlined)
{
    // An empty point list draws nothing.
    if (points.empty())
        return;
    wxGraphicsPath path = context->CreatePath();
    path.MoveToPoint(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        path.AddLineToPoint(points[i]);
    path.CloseSubpath();
    // DrawPath fills and strokes; without an outline the path is only filled.
    if (outlined)
        context->DrawPath(path, wxODDEVEN_RULE);
    else
        context->FillPath(path, wxODDEVEN_RULE);
}

namespace {

void gc_draw_circle(wxGraphicsContext* context, const plotStep::circle& c)
{
    wxGraphicsPath path = context->CreatePath();
    path.AddCircle(c.x, c.y, c.radius);
    // Fill and outline are independent: with neither set the circle draws nothing.
    if (c.filled)
        context->FillPath(path, wxODDEVEN_RULE);
    if (c.outlined)
        context->StrokePath(path);
}

} // namespace

void gc_draw_geometry(wxGraphicsContext* context, const plotGeometry& geometry,
                      const std::function<void(const plotStep::text&)>& drawText)
{
    const stepVisitor visit{
        [&](const plotStep::pen& p) { context->SetPen(plotStep::penOf(p)); },
        [&](const plotStep::brush& b) { context->SetBrush(plotStep::brushOf(b)); },
        [&](const plotStep::font& f) { context->SetFont(f.face, *wxBLACK); },
        [&](const plotStep::line& l) { context->StrokeLine(l.x1, l.y1, l.x2, l.y2); },
        [&](const plotStep::polygon& p) { gc_draw_polygon(context, p.points, p.outlined); },
        [&](const plotStep::polyline& p) { context->StrokeLines(p.points.size(), p.points.data()); },
        [&](const plotStep::point& p) { context->DrawEllipse(p.x, p.y, 1, 1); },
        [&](const plotStep::circle& c) { gc_draw_circle(context, c); },
        [&](const plotStep::ellipse& e) { context->DrawEllipse(e.x, e.y, e.width, e.height); },
        [&](const plotStep::rectangle& r) { context->DrawRectangle(r.x, r.y, r.width, r.height); },
        [&](const plotStep::text& t) {
            // A callback takes over all text, for example to handle rotation, which DrawText here
            // ignores.
            if (drawText)
                drawText(t);
            else
                context->DrawText(t.content, t.x, t.y);
        },
    };
    for (const plotGeometryStep& step : geometry.steps)
        std::visit(visit, step);
}
