// Drawing a laid-out coordSys on a device context: the window's painting, redrawing and
// tracing. Grid, axes and markers are replays of their computed picture, plot items share
// their shapes with the graphics-context drawing; every coordinate is a whole pixel.
#include "graph/coord_sys.h"

#include "graph/graph_numeric.h"
#include "graph/plot_item_shapes.h"

#include <algorithm>
#include <cmath>
#include <wx/dc.h>

namespace {

using graph_detail::clamp_to_int;
using graph_detail::finite_point;

// x at or beyond this marks a break in a broken line.
constexpr double breakMarkX = 1e7;

// Replays a computed picture; every coordinate is a whole pixel.
void dc_draw_geometry(wxDC& dc, const plotGeometry& geometry)
{
    const stepVisitor visit{
        [&](const plotStep::pen& p) { dc.SetPen(plotStep::penOf(p)); },
        [&](const plotStep::brush& b) { dc.SetBrush(plotStep::brushOf(b)); },
        [&](const plotStep::font& f) { dc.SetFont(f.face); },
        [&](const plotStep::line& l) {
            dc.DrawLine(clamp_to_int(l.x1), clamp_to_int(l.y1), clamp_to_int(l.x2), clamp_to_int(l.y2));
        },
        [&](const plotStep::polygon& p) {
            std::vector<wxPoint> points;
            for (const wxPoint2DDouble& q : p.points)
                points.emplace_back(clamp_to_int(q.m_x), clamp_to_int(q.m_y));
            if (!points.empty())
                dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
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
    const plotGeometry axes = axesGeometry(axesMetrics::graph(),
                                           [this] { return measureAxisMargins(nullptr, false, measureForm::device); });
    if (axes.steps.empty())
        return;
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
    for (auto& item : plotItems)
        if (item.id == id)
            drawPlotItem(dc, item);
}

void coordSys::drawMarker(wxDC& dc, double x, double y, int style, int size)
{
    dc_draw_geometry(dc, markerGeometry(x, y, style, size));
}

void coordSys::drawLabelledPoints(wxDC& dc)
{
    dc_draw_geometry(dc, labelledPointsGeometry());
}

void coordSys::drawPlotItem(wxDC& dc, plotItem& item)
{
    const plotItemPaint paint(*this, item);
    dc.SetPen(paint.pen);
    dc.SetBrush(paint.fill);
    columnPlacer placer(*this, item, paint.penVisible);

    auto toPixels = [this](const wxRealPoint& p) { return wxPoint(worldToPixelX(p.x), worldToPixelY(p.y)); };
    auto polyline = [&](const std::vector<wxRealPoint>& points) {
        std::vector<wxPoint> px;
        px.reserve(points.size());
        for (const auto& p : points)
            px.push_back(toPixels(p));
        if (px.size() >= 2)
            dc.DrawLines(static_cast<int>(px.size()), px.data());
    };

    for (const auto& list : item.points) {
        switch (item.type) {
        case plotLine:
            for (const auto& run : graph_detail::finite_runs(list))
                polyline(run);
            break;
        case plotScatter:
            for (const auto& p : list)
                drawMarker(dc, p.x, p.y, item.markerStyle, item.markerSize);
            break;
        case plotColumn:
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                const pixelBox b = placer.column(p);
                dc.DrawRectangle(b.left, b.top, b.width + 1, b.height + 1);
            }
            break;
        case plotDots:
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                const wxPoint q = toPixels(p);
                if (item.penWidth == 1)
                    dc.DrawPoint(q);
                else
                    dc.DrawLine(q, q);
            }
            break;
        case plotSpline: {
            // One spline through every finite point of the list.
            std::vector<wxRealPoint> knots;
            for (const auto& p : list)
                if (finite_point(p))
                    knots.push_back(p);
            for (const auto& piece : graph_detail::spline_pieces(knots))
                polyline(piece);
            break;
        }
        case plotBar:
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                const pixelBox b = placer.bar(p);
                dc.DrawRectangle(b.left, b.top, b.width + 1, b.height + 1);
            }
            break;
        case plotBrokenLine: {
            std::vector<wxRealPoint> run;
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                if (p.x >= breakMarkX) {
                    polyline(run);
                    run.clear();
                } else {
                    run.push_back(p);
                }
            }
            polyline(run);
            break;
        }
        case plotStackedEllipses:
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                pixelBox b = placer.column(p);
                const double ay = std::fabs(p.y);
                if (b.height == 0 || ay < 1)
                    continue;
                const double step = b.height / ay;
                int d = worldLengthToPixelY(0.5);
                if (d < b.width && b.width < step / 2)
                    d = b.width;
                const int half = worldLengthToPixelX(item.columnWidth) / 2;
                if (d > half)
                    d = half;
                // The pile stands in the middle of its column.
                b.left += b.width / 2 - d / 2;
                const int count = static_cast<int>(std::min<double>(std::floor(ay), graph_detail::max_pile));
                for (int k = 1; k <= count; ++k)
                    dc.DrawEllipse(b.left, static_cast<int>(b.top + (k - 1) * step), d, d);
            }
            break;
        default: break;
        }
    }

    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}
