// The picture of one plot item, computed once in the form of the backend that replays it.
#include "graph/coord_sys.h"

#include "graph/graph_numeric.h"
#include "graph/plot_item_shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// x at or beyond this marks a break in a broken line.
constexpr double breakMarkX = 1e7;

// A filled arrow head with its tip at (x, y), pointing along angle a, of half width d.
plotStep::polygon arrowHead(double a, double x, double y, double d)
{
    // The base lies 2d back from the tip, and the two corners sit d to either side of it. For
    // example, a = 0, tip (10, 0) and d = 7 give corners (-4, 7) and (-4, -7).
    const double bx = x - 2 * d * std::cos(a), by = y - 2 * d * std::sin(a);
    const double ox = d * std::cos(a + coordSys::pi / 2), oy = d * std::sin(a + coordSys::pi / 2);
    return {{{x, y}, {bx + ox, by + oy}, {bx - ox, by - oy}}, false};
}

} // namespace

plotGeometry coordSys::plotItemGeometry(const plotItem& item, const seriesForm& form) const
{
    plotGeometry g;
    // The pen and fill are added before any shape, so every later step draws with them until a
    // step changes them.
    const plotItemPaint paint(*this, item);
    g.add(paint.pen);
    g.add(paint.fill);
    // One placer serves all point lists of the item. Adjacency with the previous column therefore
    // carries over from one list to the next.
    columnPlacer placer(*this, item, paint.penVisible);

    // form.wholePixels chooses between rounded integer pixels and fractional pixels.
    const auto at = [&](const wxRealPoint& p) {
        return form.wholePixels ? wxPoint2DDouble(worldToPixelX(p.x), worldToPixelY(p.y))
                                : wxPoint2DDouble(worldToPixelXD(p.x), worldToPixelYD(p.y));
    };
    const auto allAt = [&](const std::vector<wxRealPoint>& points) {
        std::vector<wxPoint2DDouble> px;
        px.reserve(points.size());
        for (const auto& p : points)
            px.push_back(at(p));
        return px;
    };
    // A run of fewer than two pixels adds nothing.
    const auto polyline = [&](const std::vector<wxPoint2DDouble>& px) {
        if (px.size() >= 2)
            g.add(plotStep::polyline{px});
    };
    const auto decorate = [&](int kind, const wxPoint2DDouble& tip, const wxPoint2DDouble& from) {
        // The angle runs from the neighbouring point to the tip, so arrow heads point outwards
        // along the end segment.
        const double a = std::atan2(tip.m_y - from.m_y, tip.m_x - from.m_x);
        g.add(paint.penFill);
        switch (kind) {
        case decorationArrow: g.add(arrowHead(a, tip.m_x, tip.m_y, 7)); break;
        case decorationFilledCircle: g.add(plotStep::circle{tip.m_x, tip.m_y, 4.5, true, false}); break;
        case decorationOpenCircle:
            // An open circle is filled white and outlined with the item's pen.
            g.addBrush(plotStep::brush::kind::solid, *wxWHITE);
            g.add(plotStep::circle{tip.m_x, tip.m_y, 4.5, true, true});
            break;
        case decorationSmallArrow: g.add(arrowHead(a, tip.m_x, tip.m_y, 4)); break;
        default: break;
        }
    };
    const auto decorateEnds = [&](const std::vector<wxPoint2DDouble>& px) {
        if (!form.decoratesEnds || px.size() < 2)
            return;
        decorate(item.startDecoration, px[0], px[1]);
        decorate(item.endDecoration, px[px.size() - 1], px[px.size() - 2]);
        // Decorations switch the brush to the pen colour or white. Re-adding the item's fill
        // restores it for the shapes that follow.
        g.add(paint.fill);
    };
    const auto rectangle = [&](const pixelBox& b, bool flat) {
        // A flat box is skipped unless the form draws flat boxes. form.rectangleGrowth enlarges
        // both sides of every drawn box.
        if (!flat || form.drawsFlatRectangles)
            g.addRectangle(b.left, b.top, b.width + form.rectangleGrowth, b.height + form.rectangleGrowth);
    };

    for (const auto& list : item.points) {
        switch (item.type) {
        case plotLine:
            // A non-finite point splits the line. Each piece is a separate polyline and gets its
            // own start and end decorations.
            for (const auto& run : graph_detail::finite_runs(list)) {
                const std::vector<wxPoint2DDouble> px = allAt(run);
                polyline(px);
                decorateEnds(px);
            }
            break;
        case plotScatter:
            for (const auto& p : list)
                for (plotGeometryStep& step : markerGeometry(p.x, p.y, item.markerStyle, item.markerSize).steps)
                    g.steps.push_back(std::move(step));
            break;
        case plotColumn:
        case plotBar:
            // A column of no height or a bar of no width is flat.
            for (const auto& p : list)
                if (graph_detail::finite_point(p)) {
                    const bool column = item.type == plotColumn;
                    const pixelBox b = column ? placer.column(p) : placer.bar(p);
                    rectangle(b, column ? b.height == 0 : b.width == 0);
                }
            break;
        case plotDots:
            for (const auto& p : list) {
                if (!graph_detail::finite_point(p))
                    continue;
                const wxPoint2DDouble q = at(p);
                // A pen of width 1 draws a single point. Wider pens draw a short diagonal stroke
                // of form.wideDotLength.
                if (item.penWidth == 1)
                    g.add(plotStep::point{q.m_x, q.m_y});
                else
                    g.addLine(q.m_x, q.m_y, q.m_x + form.wideDotLength, q.m_y + form.wideDotLength);
            }
            break;
        case plotSpline: {
            std::vector<std::vector<wxRealPoint>> runs = graph_detail::finite_runs(list);
            // When the form does not break splines at gaps, the finite runs are joined and the
            // curve passes over the gap as one spline.
            if (!form.splineBreaksAtGaps) {
                std::vector<wxRealPoint> knots;
                for (const auto& run : runs)
                    knots.insert(knots.end(), run.begin(), run.end());
                runs = {knots};
            }
            for (const auto& run : runs) {
                if (run.size() < 2)
                    continue;
                for (const auto& piece : graph_detail::spline_pieces(run))
                    polyline(allAt(piece));
                // Decorations follow the first and last knot pairs, not the sampled curve. With
                // only two knots the list is cut back to those two.
                std::vector<wxPoint2DDouble> ends{at(run[0]), at(run[1]), at(run[run.size() - 2]), at(run.back())};
                if (run.size() == 2)
                    ends = {ends[0], ends[1]};
                decorateEnds(ends);
            }
            break;
        }
        case plotBrokenLine: {
            // Broken lines are left out entirely when the form does not draw them.
            if (!form.drawsBrokenLines)
                break;
            std::vector<wxRealPoint> run;
            for (const auto& p : list) {
                if (!graph_detail::finite_point(p))
                    continue;
                // A point at x ≥ 1e7 closes the current run and is not drawn itself. Non-finite
                // points are skipped without breaking the run.
                if (p.x >= breakMarkX) {
                    polyline(allAt(run));
                    run.clear();
                } else {
                    run.push_back(p);
                }
            }
            // This flushes the run left after the last break mark.
            polyline(allAt(run));
            break;
        }
        case plotStackedEllipses:
            for (const auto& p : list) {
                if (!graph_detail::finite_point(p))
                    continue;
                // Ellipses use the column box, so they share the columns' placement and adjacency
                // rules.
                pixelBox b = placer.column(p);
                const double ay = std::fabs(p.y);
                if (form.pilesOfCircles) {
                    if (b.height == 0 || ay < 1)
                        continue;
                    // Circles of half a unit, no wider than half the column, standing in
                    // the middle of it.
                    const double step = b.height / ay;
                    int d = worldLengthToPixelY(0.5);
                    if (d < b.width && b.width < step / 2)
                        d = b.width;
                    // After the column-width case, the diameter is capped at half the column width
                    // in pixels.
                    d = std::min(d, worldLengthToPixelX(item.columnWidth) / 2);
                    b.left += b.width / 2 - d / 2;
                    // Whole units only, capped at graph_detail::max_pile.
                    const int count = static_cast<int>(std::min<double>(std::floor(ay), graph_detail::max_pile));
                    for (int k = 1; k <= count; ++k)
                        g.addEllipse(b.left, static_cast<int>(b.top + (k - 1) * step), d, d);
                } else {
                    if (b.height == 0 || ay == 0)
                        continue;
                    // Ellipses as wide as the column, one per unit and one more.
                    const double step = 0.9 * b.height / ay;
                    const int count = static_cast<int>(std::min<double>(std::floor(ay), graph_detail::max_pile)) + 1;
                    for (int k = 0; k < count; ++k)
                        g.addEllipse(b.left, b.top + k * step, b.width, step);
                }
            }
            break;
        default: break;
        }
    }

    // The item's paint is dropped at the end, so steps after this geometry do not inherit its pen
    // or brush.
    g.add(plotStep::pen{});
    g.addBrush(plotStep::brush::kind::none);
    return g;
}
