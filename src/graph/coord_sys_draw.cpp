// Drawing a laid-out coordSys on a graphics context: grid, plot items, axes with ticks
// and labels, labelled points.
#include "graph/coord_sys.h"

#include "graph/gc_helpers.h"
#include "graph/graph_numeric.h"

#include <cmath>
#include <cstdlib>
#include <wx/graphics.h>

void coordSys::draw(wxGraphicsContext* context)
{
    if (!context)
        return;
    sendPreDrawEvent(context);
    wxSize s = getDrawSize();
    context->Clip(0, 0, s.GetWidth(), s.GetHeight());
    drawGrid(context);
    drawPlotItems(context);
    drawAxes(context);
    drawLabelledPoints(context);
    context->ResetClip();
    sendPostDrawEvent(context);
}

void coordSys::drawAtSize(wxGraphicsContext* context, int width, int height)
{
    wxSize saved = drawSize;
    drawSize = wxSize(width, height);
    layout();
    sendLayoutEvent();
    draw(context);
    drawSize = saved;
    layout();
    sendLayoutEvent();
}

void coordSys::drawAtSize(wxGraphicsContext* context, const wxSize& size)
{
    drawAtSize(context, size.GetWidth(), size.GetHeight());
}

void coordSys::drawGrid(wxGraphicsContext* context)
{
    if (gridStyle == 0 && minorGridStyle == 0)
        return;
    wxSize s = getDrawSize();
    const int w = s.GetWidth(), h = s.GetHeight();
    const double left = worldToPixelX(xAxis.getMin() * kx());
    const double right = worldToPixelX(xAxis.getMax() * kx());
    const double bottom = worldToPixelY(yAxis.getMin() * ky());
    const double top = worldToPixelY(yAxis.getMax() * ky());

    std::vector<double> xs, ys;
    for (int pass = 0; pass < 2; ++pass) {
        const bool minor = pass == 0;
        const int style = minor ? minorGridStyle : gridStyle;
        if (style < 1 || style > 4)
            continue;
        const int which = minor ? 2 : 1;
        xAxis.getTickPositions(xs, which);
        yAxis.getTickPositions(ys, which);
        context->SetPen(wxPen(minor ? minorGridColour : gridColour, 1, wxPENSTYLE_SOLID));
        if (style == 2 || style == 3) {
            for (double v : xs) {
                int X = worldToPixelX(v * kx());
                if (X >= 0 && X <= w)
                    context->StrokeLine(X, bottom, X, top);
            }
        }
        if (style == 1 || style == 3) {
            for (double v : ys) {
                int Y = worldToPixelY(v * ky());
                if (Y >= 0 && Y <= h)
                    context->StrokeLine(left, Y, right, Y);
            }
        }
        if (style == 4) {
            context->SetBrush(*wxTRANSPARENT_BRUSH);
            auto circle = [&](double r) {
                r = std::fabs(r);
                double x0 = worldToPixelX(-r * kx());
                double y0 = worldToPixelY(r * ky());
                double cw = std::abs(worldToPixelX(2 * r * kx()) - worldToPixelX(0)) + 1;
                double ch = std::abs(worldToPixelY(2 * r * ky()) - worldToPixelY(0)) + 1;
                context->DrawEllipse(x0, y0, cw, ch);
            };
            for (double v : xs)
                circle(v);
            for (double v : ys)
                circle(v);
            context->SetBrush(wxNullBrush);
        }
    }
    context->SetPen(wxNullPen);
}

namespace {

std::vector<tickMark> tick_marks(const coordSys& cs, const coordAxis& axis, bool isX, bool custom,
                                 const std::vector<wxString>& customLabels, double crossing, bool otherShown,
                                 bool trig)
{
    std::vector<double> positions;
    axis.getTickPositions(positions, 1);
    const wxSize s = cs.getDrawSize();
    const int limit = isX ? s.GetWidth() : s.GetHeight();
    const double k = trig ? coordSys::pi : 1.0;
    const std::string crossingText = graph_detail::format_5g(crossing);
    size_t used = 0;
    std::vector<tickMark> marks;
    for (double v : positions) {
        tickMark mark;
        mark.value = v;
        mark.pixel = isX ? cs.worldToPixelX(v * k) : cs.worldToPixelY(v * k);
        if (mark.pixel < 0 || mark.pixel > limit)
            continue;
        if (custom) {
            if (used < customLabels.size()) {
                mark.hasLabel = true;
                mark.text = customLabels[used++];
            }
        } else if (!(otherShown && graph_detail::format_5g(v) == crossingText)) {
            mark.hasLabel = true;
            mark.text = cs.tickLabelText(v, trig);
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

} // namespace

std::vector<tickMark> coordSys::xTickMarks() const
{
    return tick_marks(*this, xAxis, true, hasCustomXTickLabels, customXTickLabels, axisIntersection.x, yAxis.shown,
                      xTrigScale);
}

std::vector<tickMark> coordSys::yTickMarks() const
{
    return tick_marks(*this, yAxis, false, hasCustomYTickLabels, customYTickLabels, axisIntersection.y, xAxis.shown,
                      yTrigScale);
}

void coordSys::drawAxes(wxGraphicsContext* context)
{
    if (getAxesStyle() == 0)
        return;
    wxSize s = getDrawSize();
    const int w = s.GetWidth(), h = s.GetHeight();
    const int left = worldToPixelX(xAxis.getMin() * kx());
    const int right = worldToPixelX(xAxis.getMax() * kx());
    const int bottom = worldToPixelY(yAxis.getMin() * ky());
    const int top = worldToPixelY(yAxis.getMax() * ky());
    const double ix = axisIntersection.x, iy = axisIntersection.y;

    const wxFont tickFont = tickLabelFont();
    const wxFont labelFont = axisLabelFont();
    context->SetPen(*wxBLACK_PEN);
    context->SetBrush(*wxBLACK_BRUSH);
    context->SetFont(tickFont, *wxBLACK);

    int m = worldToPixelY(iy * ky());
    int u = worldToPixelX(ix * kx());
    if (axesAlwaysViewable && !originAlwaysViewable) {
        graphMargins mg = measureAxisMargins(context, false);
        if (m < 0 || m > h)
            m = h - worldLengthToPixelY(mg.bottom * ky());
        if (u < 0 || u > w)
            u = worldLengthToPixelX(mg.left * kx());
    }

    std::vector<double> minor;
    if (xAxis.shown) {
        context->StrokeLine(left, m, right, m);
        gc_draw_polygon(context, {{0.0, double(m)}, {16.0, m + 4.0}, {16.0, m - 4.0}});
        const double end = right - left;
        gc_draw_polygon(context, {{end, double(m)}, {end - 16, m + 4.0}, {end - 16, m - 4.0}});

        for (const tickMark& mark : xTickMarks()) {
            const int X = mark.pixel;
            if (xAxis.showTicks)
                context->StrokeLine(X, m + 4, X, m - 5);
            if (xAxis.showTickLabels && mark.hasLabel) {
                wxSize t = measureText(mark.text, tickFont);
                int x = X - t.GetWidth() / 2;
                int y = xTickLabelPosition == 1 ? m + 6 : m - t.GetHeight() - 6;
                context->DrawText(mark.text, x, y);
            }
        }
        if (xAxis.showMinorTicks) {
            xAxis.getTickPositions(minor, 2);
            for (double v : minor) {
                int X = worldToPixelX(v * kx());
                if (X >= 0 && X <= w)
                    context->StrokeLine(X, m + 2, X, m - 3);
            }
        }
        context->SetFont(labelFont, *wxBLACK);
        wxSize t = measureText(xAxis.label, labelFont);
        int x = (xAxisLabelPosition & 8) ? right - t.GetWidth() - 10 : left + 10;
        int y;
        if (xAxisLabelPosition & 2) {
            y = m - t.GetHeight() - 10;
            if (xTickLabelPosition & 2)
                y -= measureXTickLabels(context).GetHeight();
        } else {
            y = m + 10;
            if (xTickLabelPosition & 1)
                y += measureXTickLabels(context).GetHeight();
        }
        context->DrawText(xAxis.label, x, y);
        context->SetFont(tickFont, *wxBLACK);
    }

    if (yAxis.shown) {
        context->StrokeLine(u, bottom, u, top);
        const double end = bottom - top;
        gc_draw_polygon(context, {{double(u), end}, {u - 4.0, end - 16}, {u + 4.0, end - 16}});
        gc_draw_polygon(context, {{double(u), 0.0}, {u - 4.0, 16.0}, {u + 4.0, 16.0}});

        for (const tickMark& mark : yTickMarks()) {
            const int Y = mark.pixel;
            if (yAxis.showTicks)
                context->StrokeLine(u + 4, Y, u - 5, Y);
            if (yAxis.showTickLabels && mark.hasLabel) {
                wxSize t = measureText(mark.text, tickFont);
                int x = yTickLabelPosition == 4 ? u - t.GetWidth() - 11 : u + 14;
                context->DrawText(mark.text, x, Y - t.GetHeight() / 2);
            }
        }
        if (yAxis.showMinorTicks) {
            yAxis.getTickPositions(minor, 2);
            for (double v : minor) {
                int Y = worldToPixelY(v * ky());
                if (Y >= 0 && Y <= h)
                    context->StrokeLine(u + 2, Y, u - 3, Y);
            }
        }
        context->SetFont(labelFont, *wxBLACK);
        wxSize t = measureText(yAxis.label, labelFont);
        int y = (yAxisLabelPosition & 1) ? bottom - t.GetHeight() - 10 : top + 5;
        int x;
        if (yAxisLabelPosition & 4) {
            x = u - t.GetWidth() - 10;
            if (yTickLabelPosition & 4)
                x -= measureYTickLabels(context).GetWidth() + 5;
        } else {
            x = u + 15;
            if (yTickLabelPosition & 8)
                x += measureYTickLabels(context).GetWidth() + 5;
        }
        context->DrawText(yAxis.label, x, y);
        context->SetFont(tickFont, *wxBLACK);
    }

    if (xAxis.shown && yAxis.shown && isVisible(0, 0) && ix == 0 && iy == 0) {
        context->SetBrush(*wxTRANSPARENT_BRUSH);
        context->DrawEllipse(u - 8, m - 8, 16, 16);
        context->SetBrush(wxNullBrush);
    }
}
