// The picture of a graph's grid and axes in pixels, computed from the settings once for
// every backend: grid lines and circles, axis lines and heads, ticks, tick labels, axis
// labels and the circle at the origin.
#include "graph/coord_sys.h"

#include "graph/graph_numeric.h"

#include <cmath>
#include <cstdlib>

// Custom labels are used up one per tick that passes both filters, so the first kept tick gets the
// first label, and ticks beyond the list get none. Numeric labels compare "%.5g" strings: with
// axisIntersection.x = 2, an x tick at 2.000001 also prints "2" and stays unlabelled while the y
// axis is shown.
std::vector<tickMark> coordSys::tickMarks(bool isX, double cutMin, double cutMax) const
{
    const coordAxis& axis = isX ? xAxis : yAxis;
    const bool custom = isX ? hasCustomXTickLabels : hasCustomYTickLabels;
    const std::vector<wxString>& customLabels = isX ? customXTickLabels : customYTickLabels;
    const bool otherShown = isX ? yAxis.shown : xAxis.shown;
    const bool trig = isX ? xTrigScale : yTrigScale;
    std::vector<double> positions;
    axis.getTickPositions(positions, 1);
    const wxSize s = getDrawSize();
    const int limit = isX ? s.GetWidth() : s.GetHeight();
    // Tick positions are in axis units; multiplying by k (pi on a trig axis) gives world units for
    // the pixel transform.
    const double k = trig ? pi : 1.0;
    const std::string crossingText = graph_detail::format_5g(isX ? axisIntersection.x : axisIntersection.y);
    size_t used = 0;
    std::vector<tickMark> marks;
    for (double v : positions) {
        // The cut applies only when cutMax > cutMin, so a pair such as (1, -1) turns it off.
        if (cutMax > cutMin && (v < cutMin || v > cutMax))
            continue;
        tickMark mark;
        mark.value = v;
        mark.pixel = isX ? worldToPixelX(v * k) : worldToPixelY(v * k);
        // Ticks outside 0..limit pixels are dropped, both ends included, and they use up no custom
        // label.
        if (mark.pixel < 0 || mark.pixel > limit)
            continue;
        if (custom) {
            if (used < customLabels.size()) {
                mark.hasLabel = true;
                mark.text = customLabels[used++];
            }
        } else if (!(otherShown && graph_detail::format_5g(v) == crossingText)) {
            mark.hasLabel = true;
            mark.text = tickLabelText(v, trig);
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

std::vector<tickMark> coordSys::xTickMarks() const
{
    // The cut pair (1, -1) turns the cut off, so every tick inside the drawing is kept.
    return tickMarks(true, 1, -1);
}

std::vector<tickMark> coordSys::yTickMarks() const
{
    return tickMarks(false, 1, -1);
}

// Combines the drawing size with the pixel positions of the axis range ends, scaled from axis to
// world units by kx and ky.
gridWindow coordSys::gridArea() const
{
    const wxSize s = getDrawSize();
    const int left = worldToPixelX(xAxis.getMin() * kx());
    const int right = worldToPixelX(xAxis.getMax() * kx());
    const int bottom = worldToPixelY(yAxis.getMin() * ky());
    const int top = worldToPixelY(yAxis.getMax() * ky());
    return {0, double(s.GetWidth()),  double(bottom), double(top),
            0, double(s.GetHeight()), double(left),   double(right)};
}

// Two passes: the minor grid comes first so that major lines are drawn over it. A style outside
// 1..4 skips its pass, and style 3 draws lines in both directions.
plotGeometry coordSys::gridGeometry(const gridWindow& area) const
{
    plotGeometry g;
    if (gridStyle == 0 && minorGridStyle == 0)
        return g;
    std::vector<double> xs, ys;
    for (int pass = 0; pass < 2; ++pass) {
        const bool minor = pass == 0;
        const int style = minor ? minorGridStyle : gridStyle;
        if (style < 1 || style > 4)
            continue;
        // The second argument asks for minor (2) or major (1) tick positions, matching the pass.
        xAxis.getTickPositions(xs, minor ? 2 : 1);
        yAxis.getTickPositions(ys, minor ? 2 : 1);
        g.add(plotStep::pen{minor ? minorGridColour : gridColour, 1});
        if (style == 2 || style == 3) {
            for (double v : xs) {
                const int X = worldToPixelX(v * kx());
                // Only lines whose pixel lies inside the area's bounds, both ends included, are
                // added; each runs the area's full extent.
                if (X >= area.xLow && X <= area.xHigh)
                    g.addLine(X, area.yFrom, X, area.yTo);
            }
        }
        if (style == 1 || style == 3) {
            for (double v : ys) {
                const int Y = worldToPixelY(v * ky());
                if (Y >= area.yLow && Y <= area.yHigh)
                    g.addLine(area.xFrom, Y, area.xTo, Y);
            }
        }
        if (style == 4) {
            // Circles about the origin through every tick of either axis.
            g.addBrush(plotStep::brush::kind::transparent);
            // Every tick value of the x list and then the y list gives a circle of radius |v|
            // about the origin. Ticks at -1 and 1, or one value on both axes, add the same circle
            // more than once. With kx = 1 the width is |px(2r) - px(0)| + 1 pixels, drawn from the
            // corner (-r, r).
            for (const std::vector<double>* list : {&xs, &ys}) {
                for (double v : *list) {
                    const double r = std::fabs(v);
                    const int x0 = worldToPixelX(-r * kx());
                    const int y0 = worldToPixelY(r * ky());
                    const int cw = std::abs(worldToPixelX(2 * r * kx()) - worldToPixelX(0)) + 1;
                    const int ch = std::abs(worldToPixelY(2 * r * ky()) - worldToPixelY(0)) + 1;
                    g.addEllipse(x0, y0, cw, ch);
                }
            }
            // The transparent brush is set only for the circles and is dropped afterwards.
            g.addBrush(plotStep::brush::kind::none);
        }
    }
    // Ends with a default pen step, so steps replayed after the grid do not go on with a grid
    // colour.
    g.add(plotStep::pen{});
    return g;
}

// Starts at the pixel of axisIntersection. Only when the axes must stay viewable and the origin is
// not forced into view does a crossing outside the drawing move in: the row goes to the height
// minus the bottom margin, the column to the left margin. Example: height 400 and a bottom margin
// of 20 px give row 380.
wxPoint coordSys::axesCrossingPixel(const std::function<graphMargins()>& margins)
{
    const wxSize s = getDrawSize();
    int m = worldToPixelY(axisIntersection.y * ky());
    int u = worldToPixelX(axisIntersection.x * kx());
    if (axesAlwaysViewable && !originAlwaysViewable) {
        const graphMargins mg = margins();
        if (m < 0 || m > s.GetHeight())
            m = s.GetHeight() - worldLengthToPixelY(mg.bottom * ky());
        if (u < 0 || u > s.GetWidth())
            u = worldLengthToPixelX(mg.left * kx());
    }
    return wxPoint(u, m);
}

plotGeometry coordSys::axesGeometry(const axesMetrics& mt, const std::function<graphMargins()>& margins)
{
    plotGeometry g;
    if (!xAxis.shown && !yAxis.shown)
        return g;
    const wxPoint crossing = axesCrossingPixel(margins);
    const wxSize s = getDrawSize();
    const int w = s.GetWidth(), h = s.GetHeight();
    const int left = worldToPixelX(xAxis.getMin() * kx());
    const int right = worldToPixelX(xAxis.getMax() * kx());
    const int bottom = worldToPixelY(yAxis.getMin() * ky());
    const int top = worldToPixelY(yAxis.getMax() * ky());
    const int u = crossing.x, m = crossing.y;
    const double headLength = mt.headLength, headWidth = mt.headHalfWidth;
    const int gap = mt.axisLabelGap;

    const wxFont tickFont = tickLabelFont();
    const wxFont labelFont = axisLabelFont();
    auto useFont = [&](const wxFont& font) {
        if (mt.withFonts)
            g.add(plotStep::font{font});
    };
    // The black solid brush fills the arrow heads; the tick font is the font for the tick labels
    // that follow.
    g.add(plotStep::pen{*wxBLACK, 1});
    g.addBrush(plotStep::brush::kind::solid, *wxBLACK);
    useFont(tickFont);

    std::vector<double> minor;
    if (xAxis.shown) {
        // arrowStyle bit 4 puts a head at the left end and bit 8 at the right. With just one head
        // the line runs from the crossing to that end; with both or neither it spans the whole
        // range.
        const bool leftHead = mt.arrowStyle & 4, rightHead = mt.arrowStyle & 8;
        if (leftHead && !rightHead)
            g.addLine(left, m, u, m);
        else if (rightHead && !leftHead)
            g.addLine(u, m, right, m);
        else
            g.addLine(left, m, right, m);
        if (leftHead)
            g.addPolygon({{0.0, double(m)}, {headLength, m + headWidth}, {headLength, m - headWidth}});
        if (rightHead) {
            const double end = right - left;
            g.addPolygon({{end, double(m)}, {end - headLength, m + headWidth}, {end - headLength, m - headWidth}});
        }
        for (const tickMark& mark : tickMarks(true, mt.cutXMin, mt.cutXMax)) {
            const int X = mark.pixel;
            if (xAxis.showTicks)
                g.addLine(X, m + mt.tickOut, X, m - mt.tickIn);
            if (!xAxis.showTickLabels || !mark.hasLabel)
                continue;
            const wxSize t = measureText(mark.text, tickFont);
            // Any position other than 1 puts the labels above, centred on the tick. Rotated custom
            // labels are anchored at the tick itself; the rest are centred below.
            if (xTickLabelPosition != 1)
                g.addText(mark.text, X - t.GetWidth() / 2, m - t.GetHeight() - mt.xTickLabelAbove);
            else if (mt.rotateCustomXLabels && hasCustomXTickLabels && xTickLabelRotation >= 1)
                g.addText(mark.text, X, m + mt.xTickLabelBelow, xTickLabelRotation);
            else
                g.addText(mark.text, X - t.GetWidth() / 2, m + mt.xTickLabelBelow);
        }
        if (xAxis.showMinorTicks) {
            xAxis.getTickPositions(minor, 2);
            for (double v : minor) {
                const int X = worldToPixelX(v * kx());
                if (!mt.cutsX(v) && X >= 0 && X <= w)
                    g.addLine(X, m + 2, X, m - 3);
            }
        }
        useFont(labelFont);
        const wxSize t = measureText(xAxis.label, labelFont);
        // Bit 8 puts the label at the right end, otherwise at the left, inset by gap. Bit 2 lifts
        // it above the axis, further still past tick labels shown above; otherwise it drops below
        // the axis and past tick labels shown below.
        const int x = (xAxisLabelPosition & 8) ? right - t.GetWidth() - gap : left + gap;
        int y = 0;
        if (xAxisLabelPosition & 2) {
            y = m - t.GetHeight() - gap;
            if (xTickLabelPosition & 2)
                y -= measureXTickLabels(nullptr).GetHeight();
        } else {
            y = m + gap;
            if (xTickLabelPosition & 1)
                y += measureXTickLabels(nullptr).GetHeight() + mt.xLabelBelowTicksGap;
        }
        g.addText(xAxis.label, x, y);
        // Switches back to the tick font so the y axis starts from the same state.
        useFont(tickFont);
    }

    if (yAxis.shown) {
        // arrowStyle bit 1 puts a head at the bottom end and bit 2 at the top, with the same rule
        // for the line as on the x axis.
        const bool bottomHead = mt.arrowStyle & 1, topHead = mt.arrowStyle & 2;
        if (topHead && !bottomHead)
            g.addLine(u, m, u, top);
        else if (bottomHead && !topHead)
            g.addLine(u, bottom, u, m);
        else
            g.addLine(u, bottom, u, top);
        if (bottomHead) {
            const double end = bottom - top;
            g.addPolygon({{double(u), end}, {u - headWidth, end - headLength}, {u + headWidth, end - headLength}});
        }
        if (topHead)
            g.addPolygon({{double(u), 0.0}, {u - headWidth, headLength}, {u + headWidth, headLength}});
        for (const tickMark& mark : tickMarks(false, mt.cutYMin, mt.cutYMax)) {
            const int Y = mark.pixel;
            if (yAxis.showTicks)
                g.addLine(u + mt.tickOut, Y, u - mt.tickIn, Y);
            if (!yAxis.showTickLabels || !mark.hasLabel)
                continue;
            const wxSize t = measureText(mark.text, tickFont);
            // Only the exact value 4 puts the labels left of the axis; any other value puts them
            // right.
            const int x = yTickLabelPosition == 4 ? u - t.GetWidth() - mt.yTickLabelLeft : u + mt.yTickLabelRight;
            // Numeric labels are moved down by yNumberDrop; custom labels are not.
            const int drop = hasCustomYTickLabels ? 0 : mt.yNumberDrop;
            g.addText(mark.text, x, Y - t.GetHeight() / 2 + drop);
        }
        if (yAxis.showMinorTicks) {
            yAxis.getTickPositions(minor, 2);
            for (double v : minor) {
                const int Y = worldToPixelY(v * ky());
                if (!mt.cutsY(v) && Y >= 0 && Y <= h)
                    g.addLine(u + 2, Y, u - 3, Y);
            }
        }
        useFont(labelFont);
        const wxSize t = measureText(yAxis.label, labelFont);
        // Bit 1 puts the label at the bottom end, otherwise 5 px below the top end. Bit 4 puts it
        // left of the axis, past tick labels that are also on the left.
        const int y = (yAxisLabelPosition & 1) ? bottom - t.GetHeight() - gap : top + 5;
        int x = 0;
        if (yAxisLabelPosition & 4) {
            x = u - t.GetWidth() - gap;
            if (yTickLabelPosition & 4)
                x -= measureYTickLabels(nullptr).GetWidth() + 5;
        } else {
            x = u + gap + 5;
            if (yTickLabelPosition & 8)
                x += measureYTickLabels(nullptr).GetWidth() + 5;
        }
        g.addText(yAxis.label, x, y);
        useFont(tickFont);
    }

    // The comparison with 0 is exact, so a crossing at 1e-12 gets no circle unless the metrics ask
    // for one while the origin is kept in view.
    const bool atOrigin = xAxis.shown && yAxis.shown && isVisible(0, 0) && axisIntersection.x == 0 &&
                          axisIntersection.y == 0;
    if (atOrigin || (mt.originCircleWhenKeptInView && originAlwaysViewable)) {
        const double r = mt.originRadius;
        g.addBrush(plotStep::brush::kind::transparent);
        g.addEllipse(u - r, m - r, 2 * r, 2 * r);
        g.addBrush(plotStep::brush::kind::none);
    }
    return g;
}

// Takes world units with no kx or ky scaling. A non-finite coordinate or an unknown style gives an
// empty geometry. The square is 2s+1 pixels wide so it is centred on the point's pixel.
plotGeometry coordSys::markerGeometry(double x, double y, int style, int size) const
{
    plotGeometry g;
    if (!std::isfinite(x) || !std::isfinite(y))
        return g;
    const double px = worldToPixelX(x), py = worldToPixelY(y), s = size;
    switch (style) {
    case markerDiamond: g.addPolygon({{px, py - s}, {px + s, py}, {px, py + s}, {px - s, py}}); break;
    case markerSquare: g.addRectangle(px - s, py - s, 2 * s + 1, 2 * s + 1); break;
    case markerCircle: g.addEllipse(px - s, py - s, 2 * s, 2 * s); break;
    default: break;
    }
    return g;
}

plotGeometry coordSys::labelledPointsGeometry() const
{
    plotGeometry g;
    // Each visible point sets its own pen and brush before its marker, so every marker takes its
    // point's colour rather than the one left by the point before it.
    for (const auto& p : labelledPoints) {
        if (!p.visible)
            continue;
        g.add(plotStep::pen{p.colour, 1});
        g.addBrush(plotStep::brush::kind::solid, p.colour);
        for (plotGeometryStep& step : markerGeometry(p.x, p.y, p.markerStyle, p.markerSize).steps)
            g.steps.push_back(std::move(step));
    }
    return g;
}

// Lays out and draws at the given size, then restores drawSize and lays out again, so the model's
// state matches its own size after drawing.
void coordSys::atDrawSize(const wxSize& size, const std::function<void()>& drawing)
{
    const wxSize saved = drawSize;
    drawSize = size;
    layout();
    sendLayoutEvent();
    drawing();
    drawSize = saved;
    layout();
    sendLayoutEvent();
}
