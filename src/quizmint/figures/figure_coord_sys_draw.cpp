// Axes, ticks, labels and grid of the figures' coordinate system.
#include "graph/gc_helpers.h"
#include "graph/graph_numeric.h"
#include "quizmint/figures/figure_coord_sys.h"
#include "quizmint/figures/figure_units.h"
#include "quizmint/figures/plain_label.h"
#include "svg/svg_context.h"

#include <cmath>
#include <wx/graphics.h>

namespace qm {

namespace {

constexpr int tick = 5;

} // namespace

wxSize coordSys::measureLabel(const wxString& text) const
{
    double baseline = plainLabelMeasure;
    const PlainLabelSize size = typeset_plain_label(text, baseline, nullptr, "custom", false);
    return wxSize(truncatedPixels(size.width), truncatedPixels(size.height));
}

wxSize coordSys::measureText(const wxString& text, const wxFont&) const
{
    return measureLabel(text);
}

wxString coordSys::piMark() const
{
    return wxString(wxUniChar(0x00F0));
}

void coordSys::drawLabel(wxGraphicsContext* context, const wxString& text, double x, double y, double rotation) const
{
    if (text.empty())
        return;
    context->PushState();
    context->Translate(x, y);
    context->Rotate(rotation * M_PI / 180);
    if (dynamic_cast<SVG::SVGContext*>(context) == nullptr) {
        wxDouble dpiX = 96, dpiY = 96;
        context->GetDPI(&dpiX, &dpiY);
        context->Scale(figurePixelsPerInch / dpiX, figurePixelsPerInch / dpiY);
    }
    double baseline = plainLabelMeasure;
    typeset_plain_label(text, baseline, nullptr, "custom", false);
    typeset_plain_label(text, baseline, context, "custom", false);
    context->PopState();
}

void coordSys::drawAxes(wxGraphicsContext* context)
{
    if (!xAxis.shown && !yAxis.shown)
        return;
    const wxSize s = getDrawSize();
    const int w = s.GetWidth(), h = s.GetHeight();
    const int left = worldToPixelX(xAxis.getMin() * kx());
    const int right = worldToPixelX(xAxis.getMax() * kx());
    const int bottom = worldToPixelY(yAxis.getMin() * ky());
    const int top = worldToPixelY(yAxis.getMax() * ky());
    const double ix = axisIntersection.x, iy = axisIntersection.y;
    context->SetPen(*wxBLACK_PEN);
    context->SetBrush(*wxBLACK_BRUSH);

    int m = worldToPixelY(iy * ky());
    int u = worldToPixelX(ix * kx());
    if (axesAlwaysViewable && !originAlwaysViewable) {
        const graphMargins mg = actualExtents ? measureMargins(context, false) : measureAxisMargins(context, false);
        if (m < 0 || m > h)
            m = h - worldLengthToPixelY(mg.bottom * ky());
        if (u < 0 || u > w)
            u = worldLengthToPixelX(mg.left * kx());
    }
    const int head = static_cast<int>(tick * 2.5);
    std::vector<double> positions;

    if (xAxis.shown) {
        const bool leftHead = arrowStyle & 4, rightHead = arrowStyle & 8;
        if (leftHead && !rightHead)
            context->StrokeLine(left, m, u, m);
        else if (rightHead && !leftHead)
            context->StrokeLine(u, m, right, m);
        else
            context->StrokeLine(left, m, right, m);
        if (leftHead)
            gc_draw_polygon(context, {{0.0, double(m)}, {double(head), m + 5.0}, {double(head), m - 5.0}});
        if (rightHead) {
            const double end = right - left;
            gc_draw_polygon(context, {{end, double(m)}, {end - head, m + 5.0}, {end - head, m - 5.0}});
        }
        xAxis.getTickPositions(positions, 1);
        std::size_t custom = 0;
        const std::string crossing = graph_detail::format_5g(ix);
        for (double v : positions) {
            if (cutsX(v))
                continue;
            const int X = worldToPixelX(v * kx());
            if (X < 0 || X > w)
                continue;
            if (xAxis.showTicks)
                context->StrokeLine(X, m + 5, X, m - 6);
            if (!xAxis.showTickLabels)
                continue;
            if (hasCustomXTickLabels) {
                if (custom >= customXTickLabels.size())
                    continue;
                const wxString& text = customXTickLabels[custom++];
                const wxSize t = measureLabel(text);
                if (xTickLabelPosition == 1) {
                    if (xTickLabelRotation < 1)
                        drawLabel(context, text, X - t.GetWidth() / 2, m + 15, 0);
                    else
                        drawLabel(context, text, X, m + 15, xTickLabelRotation);
                } else {
                    drawLabel(context, text, X - t.GetWidth() / 2, m - t.GetHeight() - 5, 0);
                }
            } else {
                if (yAxis.shown && graph_detail::format_5g(v) == crossing)
                    continue;
                const wxString text = tickLabelText(v, xTrigScale);
                const wxSize t = measureLabel(text);
                drawLabel(context, text, X - t.GetWidth() / 2, xTickLabelPosition == 1 ? m + 15 : m - t.GetHeight() - 5,
                          0);
            }
        }
        if (xAxis.showMinorTicks) {
            xAxis.getTickPositions(positions, 2);
            for (double v : positions) {
                const int X = worldToPixelX(v * kx());
                if (!cutsX(v) && X >= 0 && X <= w)
                    context->StrokeLine(X, m + 2, X, m - 3);
            }
        }
        const wxSize t = measureLabel(xAxis.label);
        const int x = (xAxisLabelPosition & 8) ? right - t.GetWidth() - 5 : left + 5;
        int y = 0;
        if (xAxisLabelPosition & 2) {
            y = m - t.GetHeight() - 5;
            if (xTickLabelPosition & 2)
                y -= measureXTickLabels(context).GetHeight();
        } else {
            y = m + 5;
            if (xTickLabelPosition & 1)
                y += measureXTickLabels(context).GetHeight() + 5;
        }
        drawLabel(context, xAxis.label, x, y, 0);
    }

    if (yAxis.shown) {
        const bool bottomHead = arrowStyle & 1, topHead = arrowStyle & 2;
        if (topHead && !bottomHead)
            context->StrokeLine(u, m, u, top);
        else if (bottomHead && !topHead)
            context->StrokeLine(u, bottom, u, m);
        else
            context->StrokeLine(u, bottom, u, top);
        if (bottomHead) {
            const double end = bottom - top;
            gc_draw_polygon(context, {{double(u), end}, {u - 5.0, end - head}, {u + 5.0, end - head}});
        }
        if (topHead)
            gc_draw_polygon(context, {{double(u), 0.0}, {u - 5.0, double(head)}, {u + 5.0, double(head)}});
        yAxis.getTickPositions(positions, 1);
        std::size_t custom = 0;
        const std::string crossing = graph_detail::format_5g(iy);
        for (double v : positions) {
            if (cutsY(v))
                continue;
            const int Y = worldToPixelY(v * ky());
            if (Y < 0 || Y > h)
                continue;
            if (yAxis.showTicks)
                context->StrokeLine(u + 5, Y, u - 6, Y);
            if (!yAxis.showTickLabels)
                continue;
            if (hasCustomYTickLabels) {
                if (custom >= customYTickLabels.size())
                    continue;
                const wxString& text = customYTickLabels[custom++];
                const wxSize t = measureLabel(text);
                drawLabel(context, text, yTickLabelPosition == 4 ? u - t.GetWidth() - 10 : u + 15, Y - t.GetHeight() / 2,
                          0);
            } else {
                if (xAxis.shown && graph_detail::format_5g(v) == crossing)
                    continue;
                const wxString text = tickLabelText(v, yTrigScale);
                const wxSize t = measureLabel(text);
                drawLabel(context, text, yTickLabelPosition == 4 ? u - t.GetWidth() - 10 : u + 15,
                          Y - t.GetHeight() / 2 + 5, 0);
            }
        }
        if (yAxis.showMinorTicks) {
            yAxis.getTickPositions(positions, 2);
            for (double v : positions) {
                const int Y = worldToPixelY(v * ky());
                if (!cutsY(v) && Y >= 0 && Y <= h)
                    context->StrokeLine(u + 2, Y, u - 3, Y);
            }
        }
        const wxSize t = measureLabel(yAxis.label);
        const int y = (yAxisLabelPosition & 1) ? bottom - t.GetHeight() - 5 : top + 5;
        int x = 0;
        if (yAxisLabelPosition & 4) {
            x = u - t.GetWidth() - 5;
            if (yTickLabelPosition & 4)
                x -= measureYTickLabels(context).GetWidth() + 5;
        } else {
            x = u + 10;
            if (yTickLabelPosition & 8)
                x += measureYTickLabels(context).GetWidth() + 5;
        }
        drawLabel(context, yAxis.label, x, y, 0);
    }

    if ((xAxis.shown && yAxis.shown && isVisible(0, 0) && ix == 0 && iy == 0) || originAlwaysViewable) {
        context->SetBrush(*wxTRANSPARENT_BRUSH);
        context->DrawEllipse(u - 9.5, m - 9.5, 19, 19);
        context->SetBrush(wxNullBrush);
    }
}

void coordSys::drawGrid(wxGraphicsContext* context)
{
    if (cutxMax < cutxMin || cutyMax < cutyMin) {
        ::coordSys::drawGrid(context);
        return;
    }
    const int x1 = worldToPixelX(cutxMin), x2 = worldToPixelX(cutxMax);
    const int y1 = worldToPixelY(cutyMax), y2 = worldToPixelY(cutyMin);
    context->PushState();
    std::vector<double> xs, ys;
    for (int pass = 0; pass < 2; ++pass) {
        const bool minor = pass == 0;
        const int style = minor ? minorGridStyle : gridStyle;
        if (style < 1 || style > 4)
            continue;
        xAxis.getTickPositions(xs, minor ? 2 : 1);
        yAxis.getTickPositions(ys, minor ? 2 : 1);
        context->SetPen(wxPen(minor ? minorGridColour : gridColour, 1, wxPENSTYLE_SOLID));
        if (style == 2 || style == 3)
            for (double v : xs) {
                const int X = worldToPixelX(v * kx());
                if (X >= x1 && X <= x2)
                    context->StrokeLine(X, y1, X, y2);
            }
        if (style == 1 || style == 3)
            for (double v : ys) {
                const int Y = worldToPixelY(v * ky());
                if (Y >= y1 && Y <= y2)
                    context->StrokeLine(x1, Y, x2, Y);
            }
        if (style == 4) {
            context->SetBrush(*wxTRANSPARENT_BRUSH);
            for (const std::vector<double>* list : {&xs, &ys})
                for (double v : *list) {
                    const double r = std::fabs(v);
                    const double x0 = worldToPixelX(-r * kx()), y0 = worldToPixelY(r * ky());
                    const double cw = std::abs(worldToPixelX(2 * r * kx()) - worldToPixelX(0)) + 1;
                    const double ch = std::abs(worldToPixelY(2 * r * ky()) - worldToPixelY(0)) + 1;
                    context->DrawEllipse(x0, y0, cw, ch);
                }
            context->SetBrush(wxNullBrush);
        }
    }
    context->SetPen(wxNullPen);
    context->PopState();
}

} // namespace qm
