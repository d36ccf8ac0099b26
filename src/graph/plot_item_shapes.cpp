/*
 * Works out a plot item's pen and brushes and places its columns and bars in whole pixels. It also
 * splits point lists at non-finite points and samples cardinal splines into short polylines for
 * drawing. Because columnPlacer remembers the far edge of the last box it placed, its column and
 * bar calls must come in drawing order.
 */
#include "graph/plot_item_shapes.h"

#include "graph/coord_sys.h"
#include "graph/graph_numeric.h"
#include "mathcore/spline.h"

#include <algorithm>
#include <cmath>

plotItemPaint::plotItemPaint(const coordSys& cs, const plotItem& item)
{
    const bool columnsOrBars = item.type == plotColumn || item.type == plotBar;
    // A column or bar whose pen matches its fill gets a null pen colour, so it has no outline.
    const wxColour penColour = columnsOrBars && item.penColour == item.fillColour ? wxNullColour : item.penColour;
    penVisible = penColour.IsOk();
    pen = penVisible ? plotStep::pen{penColour, item.penWidth} : plotStep::pen{wxNullColour, 1, true};
    // For example, a column 5 pixels wide with pen width 2 leaves 5 − 4 = 1 < 2. The outline then
    // takes the fill colour.
    if (columnsOrBars && penVisible && cs.worldLengthToPixelX(item.columnWidth) - 2 * item.penWidth < 2 &&
        item.fillColour.IsOk())
        pen.colour = item.fillColour;
    const auto solidOr = [](const wxColour& colour) {
        return colour.IsOk() ? plotStep::brush{plotStep::brush::kind::solid, colour}
                             : plotStep::brush{plotStep::brush::kind::transparent, wxColour()};
    };
    fill = solidOr(item.fillColour);
    penFill = solidOr(penColour);
}

columnPlacer::columnPlacer(const coordSys& cs, const plotItem& item, bool penVisible)
    : cs_(cs), item_(item), penVisible_(penVisible), axisX_(cs.worldToPixelX(0)), axisY_(cs.worldToPixelY(0))
{
}

void columnPlacer::keepApart(int& start, int& size) const
{
    // Take a previous edge of 50. Without a pen, a start of 50 moves to 51 and a start of 49 moves
    // to 51, leaving a one-pixel gap. With a pen, starts of 49, 50 or 51 all end at 50, so the
    // outlines share the edge.
    if (previousEdge_ == start) {
        start += 1;
        size -= 1;
    } else if (previousEdge_ == start + 1) {
        start += 2;
        size -= 2;
    }
    if (penVisible_ && previousEdge_ == start - 1) {
        start -= 1;
        size += 1;
    }
}

pixelBox columnPlacer::column(const wxRealPoint& p)
{
    pixelBox b;
    b.left = cs_.worldToPixelX(p.x);
    b.top = std::min(cs_.worldToPixelY(p.y), axisY_);
    // The width is the difference of two rounded edges, so adjacent columns agree on their shared
    // edge.
    b.width = cs_.worldToPixelX(p.x + item_.columnWidth) - cs_.worldToPixelX(p.x);
    b.height = cs_.worldLengthToPixelY(std::fabs(p.y));
    if (item_.columnPosition == 1)
        b.left -= b.width / 2;
    else if (item_.columnPosition == 2)
        b.left -= b.width;
    keepApart(b.left, b.width);
    // For positive values, rounding can leave a box ending off the axis. Recomputing the height
    // from the top pins the bottom to the axis.
    if (b.top != axisY_ && b.top + b.height != axisY_)
        b.height = axisY_ - b.top;
    previousEdge_ = b.left + b.width;
    return b;
}

pixelBox columnPlacer::bar(const wxRealPoint& p)
{
    pixelBox b;
    // Bars mirror columns with the axes swapped. The rounding rule pins the left end to the x
    // axis.
    b.left = std::min(cs_.worldToPixelX(p.x), axisX_);
    b.top = cs_.worldToPixelY(p.y);
    b.width = cs_.worldLengthToPixelX(std::fabs(p.x));
    b.height = cs_.worldLengthToPixelY(std::fabs(item_.columnWidth));
    if (item_.columnPosition == 1)
        b.top -= b.height / 2;
    else if (item_.columnPosition == 2)
        b.top -= b.height;
    keepApart(b.top, b.height);
    if (b.left != axisX_ && b.left + b.width != axisX_)
        b.width = axisX_ - b.left;
    previousEdge_ = b.top + b.height;
    return b;
}

namespace graph_detail {

std::vector<std::vector<wxRealPoint>> finite_runs(const std::vector<wxRealPoint>& list)
{
    // A gap opens a new run only after a non-empty one, and a trailing empty run is dropped. For
    // example, [a, NaN, NaN, b, c, NaN] gives [[a], [b, c]], and an empty list gives no runs.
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

std::vector<std::vector<wxRealPoint>> spline_pieces(const std::vector<wxRealPoint>& knots)
{
    std::vector<point2d> points;
    points.reserve(knots.size());
    for (const auto& p : knots)
        points.push_back(point2d{p.x, p.y});
    std::vector<std::vector<wxRealPoint>> pieces;
    // Each neighbouring pair of knots yields 21 samples at t = 0, 0.05, …, 1 with tension 0.4.
    // Fewer than two knots give no pieces.
    for (size_t i = 0; points.size() >= 2 && i + 1 < points.size(); ++i) {
        std::vector<wxRealPoint> piece(21);
        for (int j = 0; j <= 20; ++j) {
            const point2d q = cardinal_spline_point(i, j / 20.0, points, 0.4);
            piece[j] = wxRealPoint(q.x, q.y);
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

} // namespace graph_detail
