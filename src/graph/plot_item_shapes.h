#pragma once
// The parts of a plot item's picture: its pen and brushes, the rectangles of its columns
// and bars, its finite runs and its spline pieces.
#include "graph/plot_geometry.h"
#include "graph/plot_item.h"

#include <vector>

class coordSys;

// The pen and fills of a plot item. Columns and bars whose outline has the fill's
// colour get no outline; columns too narrow for one are outlined in the fill's colour.
struct plotItemPaint {
    bool penVisible = false;
    plotStep::pen pen;       // the transparent pen when not visible
    plotStep::brush fill;    // transparent without a fill colour
    plotStep::brush penFill; // the pen's colour, for end decorations

    plotItemPaint(const coordSys& cs, const plotItem& item);
};

// A rectangle in whole pixels.
struct pixelBox {
    int left = 0, top = 0, width = 0, height = 0;
};

// Places the columns (with stacked ellipses) or bars of one item in order: each reaches
// the axis and keeps to its neighbour by the adjacency rules (touching neighbours are
// separated, a neighbour one pixel away is joined when outlined).
class columnPlacer {
public:
    columnPlacer(const coordSys& cs, const plotItem& item, bool penVisible);
    pixelBox column(const wxRealPoint& p);
    pixelBox bar(const wxRealPoint& p);

private:
    // Moves the near edge `start` of a box of extent `size` away from the last box's far edge.
    void keepApart(int& start, int& size) const;

    const coordSys& cs_;
    const plotItem& item_;
    bool penVisible_;
    int axisX_, axisY_;
    int previousEdge_ = -999; // right edge of the last column (bottom edge of the last bar)
};

namespace graph_detail {

// Runs of consecutive finite points: a point that cannot be placed breaks a line.
std::vector<std::vector<wxRealPoint>> finite_runs(const std::vector<wxRealPoint>& list);

// The cardinal spline through the knots as one 21-point piece per pair of neighbouring
// knots, in world units.
std::vector<std::vector<wxRealPoint>> spline_pieces(const std::vector<wxRealPoint>& knots);

} // namespace graph_detail
