// Drawing a laid-out coordSys on a device context: the window's painting, redrawing and
// tracing. The geometry is the graphics-context drawing's; only the primitives differ
// and every coordinate is a whole pixel.
#include "graph/coord_sys.h"

#include "graph/graph_numeric.h"
#include "mathcore/spline.h"

#include <algorithm>
#include <cmath>
#include <wx/dc.h>

namespace {

using graph_detail::finite_point;

// x at or beyond this marks a break in a broken line.
constexpr double breakMarkX = 1e7;

void draw_polygon(wxDC& dc, const std::vector<wxPoint>& points)
{
    if (!points.empty())
        dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
}

} // namespace

wxRasterOperationMode coordSys::drawableLogicalFunction(wxRasterOperationMode mode)
{
    switch (mode) {
    case wxCOPY:
    case wxCLEAR:
    case wxINVERT:
    case wxXOR:
    case wxNO_OP:
        return mode;
    default:
        return wxCOPY;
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
    const wxSize saved = drawSize;
    drawSize = wxSize(width, height);
    layout();
    sendLayoutEvent();
    draw(dc);
    drawSize = saved;
    layout();
    sendLayoutEvent();
}

void coordSys::drawAtSize(wxDC& dc, const wxSize& size)
{
    drawAtSize(dc, size.GetWidth(), size.GetHeight());
}

void coordSys::drawGrid(wxDC& dc)
{
    if (gridStyle == 0 && minorGridStyle == 0)
        return;
    const wxSize s = getDrawSize();
    const int w = s.GetWidth(), h = s.GetHeight();
    const int left = worldToPixelX(xAxis.getMin() * kx());
    const int right = worldToPixelX(xAxis.getMax() * kx());
    const int bottom = worldToPixelY(yAxis.getMin() * ky());
    const int top = worldToPixelY(yAxis.getMax() * ky());

    std::vector<double> xs, ys;
    for (int pass = 0; pass < 2; ++pass) {
        const bool minor = pass == 0;
        const int style = minor ? minorGridStyle : gridStyle;
        if (style < 1 || style > 4)
            continue;
        xAxis.getTickPositions(xs, minor ? 2 : 1);
        yAxis.getTickPositions(ys, minor ? 2 : 1);
        dc.SetPen(wxPen(minor ? minorGridColour : gridColour, 1, wxPENSTYLE_SOLID));
        if (style == 2 || style == 3) {
            for (double v : xs) {
                const int X = worldToPixelX(v * kx());
                if (X >= 0 && X <= w)
                    dc.DrawLine(X, bottom, X, top);
            }
        }
        if (style == 1 || style == 3) {
            for (double v : ys) {
                const int Y = worldToPixelY(v * ky());
                if (Y >= 0 && Y <= h)
                    dc.DrawLine(left, Y, right, Y);
            }
        }
        if (style == 4) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            auto circle = [&](double r) {
                r = std::fabs(r);
                const int x0 = worldToPixelX(-r * kx());
                const int y0 = worldToPixelY(r * ky());
                const int cw = std::abs(worldToPixelX(2 * r * kx()) - worldToPixelX(0)) + 1;
                const int ch = std::abs(worldToPixelY(2 * r * ky()) - worldToPixelY(0)) + 1;
                dc.DrawEllipse(x0, y0, cw, ch);
            };
            for (double v : xs)
                circle(v);
            for (double v : ys)
                circle(v);
            dc.SetBrush(wxNullBrush);
        }
    }
    dc.SetPen(wxNullPen);
}

void coordSys::drawAxes(wxDC& dc)
{
    if (getAxesStyle() == 0)
        return;
    const wxSize s = getDrawSize();
    const int w = s.GetWidth(), h = s.GetHeight();
    const int left = worldToPixelX(xAxis.getMin() * kx());
    const int right = worldToPixelX(xAxis.getMax() * kx());
    const int bottom = worldToPixelY(yAxis.getMin() * ky());
    const int top = worldToPixelY(yAxis.getMax() * ky());
    const double ix = axisIntersection.x, iy = axisIntersection.y;

    const wxFont tickFont = tickLabelFont();
    const wxFont labelFont = axisLabelFont();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetFont(tickFont);
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    int m = worldToPixelY(iy * ky());
    int u = worldToPixelX(ix * kx());
    if (axesAlwaysViewable && !originAlwaysViewable) {
        const graphMargins mg = measureAxisMargins(nullptr, false, measureForm::device);
        if (m < 0 || m > h)
            m = h - worldLengthToPixelY(mg.bottom * ky());
        if (u < 0 || u > w)
            u = worldLengthToPixelX(mg.left * kx());
    }

    std::vector<double> minor;
    if (xAxis.shown) {
        dc.DrawLine(left, m, right, m);
        draw_polygon(dc, {{0, m}, {16, m + 4}, {16, m - 4}});
        const int end = right - left;
        draw_polygon(dc, {{end, m}, {end - 16, m + 4}, {end - 16, m - 4}});
        for (const tickMark& mark : xTickMarks()) {
            const int X = mark.pixel;
            if (xAxis.showTicks)
                dc.DrawLine(X, m + 4, X, m - 5);
            if (xAxis.showTickLabels && mark.hasLabel) {
                const wxSize t = measureText(mark.text, tickFont);
                const int y = xTickLabelPosition == 1 ? m + 6 : m - t.GetHeight() - 6;
                dc.DrawText(mark.text, X - t.GetWidth() / 2, y);
            }
        }
        if (xAxis.showMinorTicks) {
            xAxis.getTickPositions(minor, 2);
            for (double v : minor) {
                const int X = worldToPixelX(v * kx());
                if (X >= 0 && X <= w)
                    dc.DrawLine(X, m + 2, X, m - 3);
            }
        }
        dc.SetFont(labelFont);
        const wxSize t = measureText(xAxis.label, labelFont);
        const int x = (xAxisLabelPosition & 8) ? right - t.GetWidth() - 10 : left + 10;
        int y;
        if (xAxisLabelPosition & 2) {
            y = m - t.GetHeight() - 10;
            if (xTickLabelPosition & 2)
                y -= measureXTickLabels(nullptr).GetHeight();
        } else {
            y = m + 10;
            if (xTickLabelPosition & 1)
                y += measureXTickLabels(nullptr).GetHeight();
        }
        dc.DrawText(xAxis.label, x, y);
        dc.SetFont(tickFont);
    }

    if (yAxis.shown) {
        dc.DrawLine(u, bottom, u, top);
        const int end = bottom - top;
        draw_polygon(dc, {{u, end}, {u - 4, end - 16}, {u + 4, end - 16}});
        draw_polygon(dc, {{u, 0}, {u - 4, 16}, {u + 4, 16}});
        for (const tickMark& mark : yTickMarks()) {
            const int Y = mark.pixel;
            if (yAxis.showTicks)
                dc.DrawLine(u + 4, Y, u - 5, Y);
            if (yAxis.showTickLabels && mark.hasLabel) {
                const wxSize t = measureText(mark.text, tickFont);
                const int x = yTickLabelPosition == 4 ? u - t.GetWidth() - 11 : u + 14;
                dc.DrawText(mark.text, x, Y - t.GetHeight() / 2);
            }
        }
        if (yAxis.showMinorTicks) {
            yAxis.getTickPositions(minor, 2);
            for (double v : minor) {
                const int Y = worldToPixelY(v * ky());
                if (Y >= 0 && Y <= h)
                    dc.DrawLine(u + 2, Y, u - 3, Y);
            }
        }
        dc.SetFont(labelFont);
        const wxSize t = measureText(yAxis.label, labelFont);
        const int y = (yAxisLabelPosition & 1) ? bottom - t.GetHeight() - 10 : top + 5;
        int x;
        if (yAxisLabelPosition & 4) {
            x = u - t.GetWidth() - 10;
            if (yTickLabelPosition & 4)
                x -= measureYTickLabels(nullptr).GetWidth() + 5;
        } else {
            x = u + 15;
            if (yTickLabelPosition & 8)
                x += measureYTickLabels(nullptr).GetWidth() + 5;
        }
        dc.DrawText(yAxis.label, x, y);
        dc.SetFont(tickFont);
    }

    if (xAxis.shown && yAxis.shown && isVisible(0, 0) && ix == 0 && iy == 0) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawEllipse(u - 8, m - 8, 16, 16);
        dc.SetBrush(wxNullBrush);
    }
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
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    const int px = worldToPixelX(x), py = worldToPixelY(y), s = size;
    switch (style) {
    case markerDiamond:
        draw_polygon(dc, {{px, py - s}, {px + s, py}, {px, py + s}, {px - s, py}});
        break;
    case markerSquare:
        dc.DrawRectangle(px - s, py - s, 2 * s + 1, 2 * s + 1);
        break;
    case markerCircle:
        dc.DrawEllipse(px - s, py - s, 2 * s, 2 * s);
        break;
    default:
        break;
    }
}

void coordSys::drawLabelledPoints(wxDC& dc)
{
    for (const auto& p : labelledPoints) {
        if (!p.visible)
            continue;
        dc.SetPen(wxPen(p.colour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(p.colour, wxBRUSHSTYLE_SOLID));
        drawMarker(dc, p.x, p.y, p.markerStyle, p.markerSize);
    }
}

void coordSys::drawPlotItem(wxDC& dc, plotItem& item)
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
    dc.SetPen(pen);
    dc.SetBrush(item.fillColour.IsOk() ? wxBrush(item.fillColour, wxBRUSHSTYLE_SOLID) : *wxTRANSPARENT_BRUSH);

    const int axisX = worldToPixelX(0), axisY = worldToPixelY(0);
    int previousEdge = -999;  // right edge of the last column (bottom edge of the last bar)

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
    auto toPixels = [this](const wxRealPoint& p) { return wxPoint(worldToPixelX(p.x), worldToPixelY(p.y)); };
    auto polyline = [&dc](const std::vector<wxPoint>& px) {
        if (px.size() >= 2)
            dc.DrawLines(static_cast<int>(px.size()), px.data());
    };

    for (const auto& list : item.points) {
        switch (item.type) {
        case plotLine: {
            std::vector<wxPoint> px;
            for (const auto& p : list) {
                if (finite_point(p)) {
                    px.push_back(toPixels(p));
                } else {
                    polyline(px);
                    px.clear();
                }
            }
            polyline(px);
            break;
        }
        case plotScatter:
            for (const auto& p : list)
                drawMarker(dc, p.x, p.y, item.markerStyle, item.markerSize);
            break;
        case plotColumn:
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                int left, top, width, height;
                columnRect(p, left, top, width, height);
                dc.DrawRectangle(left, top, width + 1, height + 1);
                previousEdge = left + width;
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
            std::vector<point2d> knots;
            for (const auto& p : list)
                if (finite_point(p))
                    knots.push_back(point2d{p.x, p.y});
            std::vector<wxPoint> segment(21);
            for (size_t i = 0; knots.size() >= 2 && i + 1 < knots.size(); ++i) {
                for (int j = 0; j <= 20; ++j) {
                    const point2d q = cardinal_spline_point(i, j / 20.0, knots, 0.4);
                    segment[j] = toPixels(wxRealPoint(q.x, q.y));
                }
                polyline(segment);
            }
            break;
        }
        case plotBar:
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                const int left0 = std::min(worldToPixelX(p.x), axisX);
                int left = left0;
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
                dc.DrawRectangle(left, top, width + 1, height + 1);
                previousEdge = top + height;
            }
            break;
        case plotBrokenLine: {
            std::vector<wxPoint> px;
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                if (p.x >= breakMarkX) {
                    polyline(px);
                    px.clear();
                } else {
                    px.push_back(toPixels(p));
                }
            }
            polyline(px);
            break;
        }
        case plotStackedEllipses:
            for (const auto& p : list) {
                if (!finite_point(p))
                    continue;
                int left, top, width, height;
                columnRect(p, left, top, width, height);
                previousEdge = left + width;
                const double ay = std::fabs(p.y);
                if (height == 0 || ay < 1)
                    continue;
                const double step = height / ay;
                int d = worldLengthToPixelY(0.5);
                if (d < width && width < step / 2)
                    d = width;
                const int half = worldLengthToPixelX(item.columnWidth) / 2;
                if (d > half)
                    d = half;
                // The pile stands in the middle of its column.
                left += width / 2 - d / 2;
                const int count = static_cast<int>(std::min<double>(std::floor(ay), graph_detail::max_pile));
                for (int k = 1; k <= count; ++k)
                    dc.DrawEllipse(left, static_cast<int>(top + (k - 1) * step), d, d);
            }
            break;
        default:
            break;
        }
    }

    item.penColour = savedPen;
    item.fillColour = savedFill;
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}
