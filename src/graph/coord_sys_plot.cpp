// Drawing plot items and labelled points on a graphics context.
#include "graph/coord_sys.h"

#include "graph/gc_helpers.h"
#include "graph/graph_numeric.h"
#include "graph/plot_item_shapes.h"

#include <algorithm>
#include <cmath>
#include <wx/graphics.h>

void coordSys::drawPlotItems(wxGraphicsContext* context)
{
    for (auto& item : plotItems)
        if (item.visible)
            drawPlotItem(context, item);
}

void coordSys::drawPlotItemById(wxGraphicsContext* context, int id)
{
    for (auto& item : plotItems)
        if (item.id == id)
            drawPlotItem(context, item);
}

void coordSys::drawArrowHead(wxGraphicsContext* context, double a, double x, double y, double d)
{
    const double bx = x - 2 * d * std::cos(a), by = y - 2 * d * std::sin(a);
    const double ox = d * std::cos(a + pi / 2), oy = d * std::sin(a + pi / 2);
    wxGraphicsPath path = context->CreatePath();
    path.MoveToPoint(x, y);
    path.AddLineToPoint(bx + ox, by + oy);
    path.AddLineToPoint(bx - ox, by - oy);
    path.CloseSubpath();
    context->FillPath(path, wxODDEVEN_RULE);
}

void coordSys::drawMarker(wxGraphicsContext* context, double x, double y, int style, int size)
{
    gc_draw_geometry(context, markerGeometry(x, y, style, size));
}

void coordSys::drawLabelledPoints(wxGraphicsContext* context)
{
    gc_draw_geometry(context, labelledPointsGeometry());
}

void coordSys::drawPlotItem(wxGraphicsContext* context, plotItem& item)
{
    const plotItemPaint paint(*this, item);
    context->SetPen(paint.pen);
    context->SetBrush(paint.fill);
    columnPlacer placer(*this, item, paint.penVisible);

    auto decorate = [&](int kind, const wxPoint2DDouble& tip, const wxPoint2DDouble& from) {
        const double a = std::atan2(tip.m_y - from.m_y, tip.m_x - from.m_x);
        context->SetBrush(paint.penFill);
        switch (kind) {
        case decorationArrow: drawArrowHead(context, a, tip.m_x, tip.m_y, 7); break;
        case decorationFilledCircle: {
            wxGraphicsPath path = context->CreatePath();
            path.AddCircle(tip.m_x, tip.m_y, 4.5);
            context->FillPath(path, wxODDEVEN_RULE);
            break;
        }
        case decorationOpenCircle: {
            wxGraphicsPath path = context->CreatePath();
            path.AddCircle(tip.m_x, tip.m_y, 4.5);
            context->SetBrush(*wxWHITE_BRUSH);
            context->FillPath(path, wxODDEVEN_RULE);
            context->StrokePath(path);
            break;
        }
        case decorationSmallArrow: drawArrowHead(context, a, tip.m_x, tip.m_y, 4); break;
        default: break;
        }
    };
    auto decorateEnds = [&](const std::vector<wxPoint2DDouble>& px) {
        if (px.size() < 2)
            return;
        decorate(item.startDecoration, px[0], px[1]);
        decorate(item.endDecoration, px[px.size() - 1], px[px.size() - 2]);
        context->SetBrush(paint.fill);
    };
    auto toPixels = [this](const wxRealPoint& p) { return wxPoint2DDouble(worldToPixelXD(p.x), worldToPixelYD(p.y)); };
    auto allToPixels = [&](const std::vector<wxRealPoint>& points) {
        std::vector<wxPoint2DDouble> px;
        px.reserve(points.size());
        for (const auto& p : points)
            px.push_back(toPixels(p));
        return px;
    };

    for (const auto& list : item.points) {
        switch (item.type) {
        case plotLine:
            for (const auto& run : graph_detail::finite_runs(list)) {
                const std::vector<wxPoint2DDouble> px = allToPixels(run);
                if (px.size() >= 2)
                    context->StrokeLines(px.size(), px.data());
                decorateEnds(px);
            }
            break;
        case plotScatter:
            for (const auto& p : list)
                drawMarker(context, p.x, p.y, item.markerStyle, item.markerSize);
            break;
        case plotColumn:
            for (const auto& p : list) {
                if (!graph_detail::finite_point(p))
                    continue;
                const pixelBox b = placer.column(p);
                if (b.height != 0)
                    context->DrawRectangle(b.left, b.top, b.width, b.height);
            }
            break;
        case plotDots:
            for (const auto& p : list) {
                if (!graph_detail::finite_point(p))
                    continue;
                wxPoint2DDouble q = toPixels(p);
                if (item.penWidth == 1)
                    context->DrawEllipse(q.m_x, q.m_y, 1, 1);
                else
                    context->StrokeLine(q.m_x, q.m_y, q.m_x + 1, q.m_y + 1);
            }
            break;
        case plotSpline:
            for (const auto& run : graph_detail::finite_runs(list)) {
                if (run.size() < 2)
                    continue;
                for (const auto& piece : graph_detail::spline_pieces(run)) {
                    const std::vector<wxPoint2DDouble> segment = allToPixels(piece);
                    context->StrokeLines(segment.size(), segment.data());
                }
                std::vector<wxPoint2DDouble> ends{toPixels(run[0]), toPixels(run[1]), toPixels(run[run.size() - 2]),
                                                  toPixels(run.back())};
                if (run.size() == 2)
                    ends = {ends[0], ends[1]};
                decorateEnds(ends);
            }
            break;
        case plotBar:
            for (const auto& p : list) {
                if (!graph_detail::finite_point(p))
                    continue;
                const pixelBox b = placer.bar(p);
                if (b.width != 0)
                    context->DrawRectangle(b.left, b.top, b.width, b.height);
            }
            break;
        case plotStackedEllipses:
            for (const auto& p : list) {
                if (!graph_detail::finite_point(p))
                    continue;
                const pixelBox b = placer.column(p);
                const double ay = std::fabs(p.y);
                if (b.height == 0 || ay == 0)
                    continue;
                const double step = 0.9 * b.height / ay;
                const int count = static_cast<int>(std::min<double>(std::floor(ay), graph_detail::max_pile)) + 1;
                for (int k = 0; k < count; ++k)
                    context->DrawEllipse(b.left, b.top + k * step, b.width, step);
            }
            break;
        default: break;
        }
    }

    context->SetPen(wxNullPen);
    context->SetBrush(wxNullBrush);
}
