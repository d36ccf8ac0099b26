// The graph both graph benchmarks draw: grid, minor grid, axes with labels, a curve, a
// spline with an arrow, columns, scatter points and marked points.
#pragma once

#include "graph/coord_sys.h"

#include <cmath>

namespace bench {

// Builds a graph of w by h pixels spanning x from −6 to 6 and y from −4 to 8. layout runs after
// the range is set and before any item is added.
inline coordSys full_graph(int w, int h)
{
    coordSys cs;
    cs.setDrawSize(w, h);
    cs.setXMin(-6);
    cs.setXMax(6);
    cs.setYMin(-4);
    cs.setYMax(8);
    cs.minorGridStyle = 3;
    cs.layout();

    plotItem line;
    line.penColour = wxColour(30, 80, 190);
    line.points.emplace_back();
    for (int i = 0; i <= 400; ++i) {
        // 401 points with x stepping by 0.03: i = 200 gives x = 0 and y = −2, the lowest point of
        // the parabola.
        double x = -6 + 12.0 * i / 400;
        line.points.back().emplace_back(x, 0.25 * x * x - 2);
    }
    cs.addPlotItem(line);

    plotItem spline;
    spline.type = plotSpline;
    spline.penColour = wxColour(200, 80, 0);
    spline.endDecoration = decorationArrow;
    spline.points.emplace_back();
    for (int i = -6; i <= 6; ++i)
        spline.points.back().emplace_back(i, 3 * std::sin(i * 0.7) + 2);
    cs.addPlotItem(spline);

    plotItem columns;
    columns.type = plotColumn;
    columns.penColour = *wxBLACK;
    columns.fillColour = wxColour(240, 170, 40);
    columns.columnWidth = 0.6;
    columns.points.emplace_back();
    for (int i = -5; i <= 5; ++i)
        columns.points.back().emplace_back(i, 1 + (i * i) % 5);
    cs.addPlotItem(columns);

    plotItem scatter;
    scatter.type = plotScatter;
    scatter.points.emplace_back();
    for (int i = 0; i < 40; ++i)
        scatter.points.back().emplace_back(-5.5 + 0.27 * i, std::cos(i * 0.4) * 3);
    cs.addPlotItem(scatter);

    for (int i = 0; i < 8; ++i) {
        labelledPoint p;
        p.x = i - 4;
        // x is set first because y is computed from it, which puts all eight points on the curve,
        // from x = −4 (y = 2) to x = 3.
        p.y = 0.25 * p.x * p.x - 2;
        cs.addLabelledPoint(p);
    }
    return cs;
}

} // namespace bench
