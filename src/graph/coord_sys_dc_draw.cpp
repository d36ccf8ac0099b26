// Drawing a laid-out coordSys on a device context: the window's painting, redrawing and
// tracing. Grid, axes, markers and plot items are replays of their computed picture;
// every coordinate is a whole pixel.
#include "graph/coord_sys.h"

#include "graph/graph_numeric.h"

#include <wx/dc.h>

namespace {

using graph_detail::clamp_to_int;

// Rounds each point to whole pixels with clamp_to_int, keeping their count and order, because the
// device context takes only integer points.
std::vector<wxPoint> whole_pixels(const std::vector<wxPoint2DDouble>& points)
{
    std::vector<wxPoint> out;
    out.reserve(points.size());
    for (const wxPoint2DDouble& q : points)
        out.emplace_back(clamp_to_int(q.m_x), clamp_to_int(q.m_y));
    return out;
}

// Replays a computed picture; every coordinate is a whole pixel.
void dc_draw_geometry(wxDC& dc, const plotGeometry& geometry)
{
    // Pen, brush and font steps change the device context's state, and every drawing step after
    // them uses that state, so the steps must be replayed in their stored order.
    const stepVisitor visit{
        [&](const plotStep::pen& p) { dc.SetPen(plotStep::penOf(p)); },
        [&](const plotStep::brush& b) { dc.SetBrush(plotStep::brushOf(b)); },
        [&](const plotStep::font& f) { dc.SetFont(f.face); },
        [&](const plotStep::line& l) {
            dc.DrawLine(clamp_to_int(l.x1), clamp_to_int(l.y1), clamp_to_int(l.x2), clamp_to_int(l.y2));
        },
        [&](const plotStep::polygon& p) {
            const std::vector<wxPoint> points = whole_pixels(p.points);
            if (points.empty())
                return;
            // An outlined polygon uses the current pen. Otherwise the pen is transparent only
            // inside the else block, and wxDCPenChanger puts the previous pen back when the block
            // ends, so later steps keep it.
            if (p.outlined) {
                dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
            } else {
                wxDCPenChanger noOutline(dc, *wxTRANSPARENT_PEN);
                dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
            }
        },
        [&](const plotStep::polyline& p) {
            const std::vector<wxPoint> points = whole_pixels(p.points);
            // DrawLines needs at least two points, so a polyline of zero or one point draws
            // nothing.
            if (points.size() >= 2)
                dc.DrawLines(static_cast<int>(points.size()), points.data());
        },
        [&](const plotStep::point& p) { dc.DrawPoint(clamp_to_int(p.x), clamp_to_int(p.y)); },
        [&](const plotStep::circle& c) {
            // The pen and brush are swapped only for this circle: a flag that is off gives a
            // transparent pen or brush, a flag that is on keeps the current one. Both changers
            // restore the old ones afterwards.
            wxDCPenChanger outline(dc, c.outlined ? dc.GetPen() : *wxTRANSPARENT_PEN);
            wxDCBrushChanger fill(dc, c.filled ? dc.GetBrush() : *wxTRANSPARENT_BRUSH);
            dc.DrawCircle(clamp_to_int(c.x), clamp_to_int(c.y), clamp_to_int(c.radius));
        },
        [&](const plotStep::ellipse& e) {
            dc.DrawEllipse(clamp_to_int(e.x), clamp_to_int(e.y), clamp_to_int(e.width), clamp_to_int(e.height));
        },
        [&](const plotStep::rectangle& r) {
            dc.DrawRectangle(clamp_to_int(r.x), clamp_to_int(r.y), clamp_to_int(r.width), clamp_to_int(r.height));
        },
        [&](const plotStep::text& t) { dc.DrawText(t.content, clamp_to_int(t.x), clamp_to_int(t.y)); },
    };
    for (const plotGeometryStep& step : geometry.steps)
        std::visit(visit, step);
}

} // namespace

// Keeps copy, clear, invert, xor and no-op as they are and turns every other mode into wxCOPY; for
// example wxAND becomes wxCOPY and wxXOR stays wxXOR.
wxRasterOperationMode coordSys::drawableLogicalFunction(wxRasterOperationMode mode)
{
    switch (mode) {
    case wxCOPY:
    case wxCLEAR:
    case wxINVERT:
    case wxXOR:
    case wxNO_OP: return mode;
    default: return wxCOPY;
    }
}

void coordSys::applyLogicalFunction(wxDC& dc) const
{
    dc.SetLogicalFunction(drawableLogicalFunction(logicalFunction));
}

// Later layers cover earlier ones: grid, then plot items, then axes, then labelled points.
// Everything is clipped to the drawing size.
void coordSys::draw(wxDC& dc)
{
    sendPreDrawEvent(&dc);
    const wxSize s = getDrawSize();
    dc.SetClippingRegion(0, 0, s.GetWidth(), s.GetHeight());
    drawGrid(dc);
    drawPlotItems(dc);
    drawAxes(dc);
    drawLabelledPoints(dc);
    dc.DestroyClippingRegion();
    sendPostDrawEvent(&dc);
}

void coordSys::drawAtSize(wxDC& dc, int width, int height)
{
    atDrawSize(wxSize(width, height), [&] { draw(dc); });
}

void coordSys::drawAtSize(wxDC& dc, const wxSize& size)
{
    drawAtSize(dc, size.GetWidth(), size.GetHeight());
}

void coordSys::drawGrid(wxDC& dc)
{
    dc_draw_geometry(dc, gridGeometry(gridArea()));
}

void coordSys::drawAxes(wxDC& dc)
{
    // Margins are measured without a context, in the device form. axesCrossingPixel calls this
    // lambda only when an axis has to be moved back into view.
    const plotGeometry axes = axesGeometry(axesMetrics::graph(),
                                           [this] { return measureAxisMargins(nullptr, false, measureForm::device); });
    // With neither axis shown the geometry is empty, and the text settings of the context are left
    // alone.
    if (axes.steps.empty())
        return;
    // Labels are drawn in black on a transparent background so they do not hide the grid or plot
    // items under them.
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc_draw_geometry(dc, axes);
}

void coordSys::drawPlotItems(wxDC& dc)
{
    for (auto& item : plotItems)
        if (item.visible)
            drawPlotItem(dc, item);
}

void coordSys::drawPlotItemById(wxDC& dc, int id)
{
    // Unlike drawPlotItems, this ignores item.visible and draws every item with the id.
    for (auto& item : plotItems)
        if (item.id == id)
            drawPlotItem(dc, item);
}

void coordSys::drawLabelledPoints(wxDC& dc)
{
    dc_draw_geometry(dc, labelledPointsGeometry());
}

void coordSys::drawPlotItem(wxDC& dc, plotItem& item)
{
    dc_draw_geometry(dc, plotItemGeometry(item, seriesForm::deviceContext()));
}
