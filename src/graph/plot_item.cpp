/*
 * Sums and bounds a plot item's points. The extents scan every point, then make columns reach y =
 * 0 and bars reach x = 0, and widen them by their width on the side their position picks.
 */
#include "graph/plot_item.h"

#include <algorithm>

int plotItem::getPointCount() const
{
    size_t n = 0;
    for (const auto& list : points)
        n += list.size();
    // The total is capped at the largest int, so the cast cannot wrap.
    return static_cast<int>(std::min<size_t>(n, 0x7fffffff));
}

viewRect plotItem::getExtents() const
{
    viewRect r(1e150, -1e150, 1e150, -1e150);
    if (getPointCount() == 0)
        return r;
    // Seeding one axis with 0 makes a column's y range always include the axis. A bar's x range
    // does the same.
    if (type == plotColumn)
        r.ymin = r.ymax = 0;
    else if (type == plotBar)
        r.xmin = r.xmax = 0;
    for (const auto& list : points) {
        for (const auto& p : list) {
            r.xmin = std::min(r.xmin, p.x);
            r.xmax = std::max(r.xmax, p.x);
            r.ymin = std::min(r.ymin, p.y);
            r.ymax = std::max(r.ymax, p.y);
        }
    }
    // Position 0 reaches right of x, 1 is centred and 2 reaches left. For example, centred columns
    // at x 1..3 of width 1 give xmin 0.5 and xmax 3.5.
    auto widen = [this](double& lo, double& hi) {
        switch (columnPosition) {
        case 0: hi += columnWidth; break;
        case 1:
            lo -= columnWidth / 2;
            hi += columnWidth / 2;
            break;
        case 2: lo -= columnWidth; break;
        default: break;
        }
    };
    if (type == plotColumn)
        widen(r.xmin, r.xmax);
    else if (type == plotBar)
        widen(r.ymin, r.ymax);
    return r;
}

int plotDecorationNamed(const wxString& name)
{
    // Matching is exact and case-sensitive.
    if (name == "arrow")
        return decorationArrow;
    if (name == "filled")
        return decorationFilledCircle;
    if (name == "circle")
        return decorationOpenCircle;
    if (name == "smallarrow")
        return decorationSmallArrow;
    return decorationNone;
}
