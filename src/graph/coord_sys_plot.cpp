// Drawing plot items and labelled points on a graphics context.
#include "graph/coord_sys.h"

#include "graph/gc_helpers.h"
#include "graph/graph_numeric.h"
#include "mathcore/spline.h"

#include <algorithm>
#include <cmath>
#include <wx/graphics.h>

namespace {

using graph_detail::finite_point;

// Runs of consecutive finite points: a point that cannot be placed breaks a line.
std::vector<std::vector<wxRealPoint>> finite_runs(const std::vector<wxRealPoint>& list)
{
    std::vector<std::vector<wxRealPoint>> runs(1);
    for (const auto& p : list) {
        if (finite_point(p))
            runs.back().push_back(p);
        else if (!runs.back().empty())
            runs.emplace_back();
    }
    if (runs.back().empty())
        runs.pop_back();
    return runs;
}

} // namespace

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
    for (const auto& p : labelledPoints) {
        if (!p.visible)
            continue;
        context->SetPen(wxPen(p.colour, 1, wxPENSTYLE_SOLID));
        context->SetBrush(wxBrush(p.colour, wxBRUSHSTYLE_SOLID));
        drawMarker(context, p.x, p.y, p.markerStyle, p.markerSize);
    }
}

void coordSys::drawPlotItem(wxGraphicsContext* context, plotItem& item)
{
    const wxColour savedPen = item.penColour, savedFill = item.fillColour;
    const bool columnsOrBars = item.type == plotColumn || item.type == plotBar;
    if (columnsOrBars && item.penColour == item.fillColour)
        item.penColour = wxNullColour;

    const bool penVisible = item.penColour.IsOk();
    wxPen pen = penVisible ? wxPen(item.penColour, item.penWidth, wxPENSTYLE_SOLID) : *wxTRANSPARENT_PEN;
    if (columnsOrBars && penVisible && worldLengthToPixelX(item.columnWidth) - 2 * item.penWidth < 2 &&
        item.fillColour.IsOk())
        pen.SetColour(item.fillColour);
    const wxBrush fillBrush =
        item.fillColour.IsOk() ? wxBrush(item.fillColour, wxBRUSHSTYLE_SOLID) : *wxTRANSPARENT_BRUSH;
    const wxBrush penBrush =
        item.penColour.IsOk() ? wxBrush(item.penColour, wxBRUSHSTYLE_SOLID) : *wxTRANSPARENT_BRUSH;
    context->SetPen(pen);
    context->SetBrush(fillBrush);

    const int axisX = worldToPixelX(0), axisY = worldToPixelY(0);
    int previousEdge = -999;  // right edge of the last column (bottom edge of the last bar)

    auto decorate = [&](int kind, const wxPoint2DDouble& tip, const wxPoint2DDouble& from) {
        const double a = std::atan2(tip.m_y - from.m_y, tip.m_x - from.m_x);
        context->SetBrush(penBrush);
        switch (kind) {
        case decorationArrow:
            drawArrowHead(context, a, tip.m_x, tip.m_y, 7);
            break;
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
        case decorationSmallArrow:
            drawArrowHead(context, a, tip.m_x, tip.m_y, 4);
            break;
        default:
            break;
        }
    };
    auto decorateEnds = [&](const std::vector<wxPoint2DDouble>& px) {
        if (px.size() < 2)
            return;
        decorate(item.startDecoration, px[0], px[1]);
        decorate(item.endDecoration, px[px.size() - 1], px[px.size() - 2]);
        context->SetBrush(fillBrush);
    };
    auto toPixels = [this](const wxRealPoint& p) { return wxPoint2DDouble(worldToPixelXD(p.x), worldToPixelYD(p.y)); };

    // The column rectangle of one point (kinds 2 and 7), after positioning, the
    // adjacency rules and reaching the axis.
    auto columnRect = [&](const wxRealPoint& p, int& left, int& top, int& width, int& height) {
        left = worldToPixelX(p.x);
        top = std::min(worldToPixelY(p.y), axisY);
        width = worldToPixelX(p.x + item.columnWidth) - worldToPixelX(p.x);
        height = worldLengthToPixelY(std::fabs(p.y));
        if (item.columnPosition == 1)
            left -= width / 2;
        else if (item.columnPosition == 2)
            left -= width;
        if (previousEdge == left) {
            left += 1;
            width -= 1;
        } else if (previousEdge == left + 1) {
            left += 2;
            width -= 2;
        }
        if (penVisible && previousEdge == left - 1) {
            left -= 1;
            width += 1;
        }
        if (top != axisY && top + height != axisY)
            height = axisY - top;
    };

    for (const auto& list : item.points) {
        switch (item.type) {
        case plotLine:
            for (const auto& run : finite_runs(list)) {
                std::vector<wxPoint2DDouble> px;
                px.reserve(run.size());
                for (const auto& p : run)
                    px.push_back(toPixels(p));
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
                if (!finite_point(p))
                    continue;
                int left, top, width, height;
                columnRect(p, left, top, width, height);
                if (height != 0)
                    context->DrawRectangle(left, top, width, height);
                previousEdge = left + width;
            }
            break;
        case plotDots:
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                wxPoint2DDouble q = toPixels(p);
                if (item.penWidth == 1)
                    context->DrawEllipse(q.m_x, q.m_y, 1, 1);
                else
                    context->StrokeLine(q.m_x, q.m_y, q.m_x + 1, q.m_y + 1);
            }
            break;
        case plotSpline:
            for (const auto& run : finite_runs(list)) {
                if (run.size() < 2)
                    continue;
                std::vector<point2d> knots;
                knots.reserve(run.size());
                for (const auto& p : run)
                    knots.push_back(point2d{p.x, p.y});
                std::vector<wxPoint2DDouble> segment(21);
                for (size_t i = 0; i + 1 < run.size(); ++i) {
                    for (int j = 0; j <= 20; ++j) {
                        point2d q = cardinal_spline_point(i, j / 20.0, knots, 0.4);
                        segment[j] = toPixels(wxRealPoint(q.x, q.y));
                    }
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
                if (!finite_point(p))
                    continue;
                int left = std::min(worldToPixelX(p.x), axisX);
                int top = worldToPixelY(p.y);
                int width = worldLengthToPixelX(std::fabs(p.x));
                int height = worldLengthToPixelY(std::fabs(item.columnWidth));
                if (item.columnPosition == 1)
                    top -= height / 2;
                else if (item.columnPosition == 2)
                    top -= height;
                if (previousEdge == top) {
                    top += 1;
                    height -= 1;
                } else if (previousEdge == top + 1) {
                    top += 2;
                    height -= 2;
                }
                if (penVisible && previousEdge == top - 1) {
                    top -= 1;
                    height += 1;
                }
                if (left != axisX && left + width != axisX)
                    width = axisX - left;
                if (width != 0)
                    context->DrawRectangle(left, top, width, height);
                previousEdge = top + height;
            }
            break;
        case plotStackedEllipses:
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                int left, top, width, height;
                columnRect(p, left, top, width, height);
                previousEdge = left + width;
                const double ay = std::fabs(p.y);
                if (height == 0 || ay == 0)
                    continue;
                const double step = 0.9 * height / ay;
                const int count = static_cast<int>(std::min<double>(std::floor(ay), graph_detail::max_pile)) + 1;
                for (int k = 0; k < count; ++k)
                    context->DrawEllipse(left, top + k * step, width, step);
            }
            break;
        default:
            break;
        }
    }

    item.penColour = savedPen;
    item.fillColour = savedFill;
    context->SetPen(wxNullPen);
    context->SetBrush(wxNullBrush);
}
