// Views of a coordSys: setting one, the history behind the zoom keys, zooming about a
// point and zooming to the data; and the window-free halves of hovering and tracing.
#include "graph/coord_sys.h"

#include <algorithm>
#include <cmath>

// Clears zoom-box mode and dragging; setView calls it first, so any view change ends a zoom-box
// drag.
void coordSys::endZoomBox()
{
    zoomBoxMode = false;
    dragging = false;
}

// History rule: if the new view is narrower and shorter than the last history entry, or than the
// current view when history is empty, pushView is called. A view that differs from the last entry
// without being smaller clears the history. A view equal to the last entry leaves the history as
// it is.
void coordSys::setView(double x0, double x1, double y0, double y1)
{
    endZoomBox();
    const viewRect next(x0, x1, y0, y1);
    const viewRect current = getView();
    auto smaller = [](const viewRect& a, const viewRect& b) {
        return (a.xmax - a.xmin) < (b.xmax - b.xmin) && (a.ymax - a.ymin) < (b.ymax - b.ymin);
    };
    if (!viewHistory.empty()) {
        const viewRect last = viewHistory.back();
        if (smaller(next, last))
            pushView();
        else if (next != last)
            viewHistory.clear();
    } else if (smaller(next, current)) {
        pushView();
    }
    // The arguments are in scaled units (range times kx()/ky()), so they are divided back before
    // being stored. The view event reports the scaled rectangle.
    lastView = next;
    sendViewEvent(lastView);
    setXMin(x0 / kx());
    setXMax(x1 / kx());
    setYMin(y0 / ky());
    setYMax(y1 / ky());
    layout();
    sendLayoutEvent();
    refreshWindow();
}

// Because setView keeps an entry equal to the new view in place, popping afterwards is what
// removes it.
void coordSys::popView()
{
    if (viewHistory.empty())
        return;
    const viewRect last = viewHistory.back();
    setView(last);
    // setView keeps an equal last entry; it is used up now.
    if (!viewHistory.empty())
        viewHistory.pop_back();
}

// Keeps the centre and halves both spans; for example -5..5 gives qx = 2.5 and a view of
// -2.5..2.5. That is smaller, so it is pushed onto the history.
void coordSys::zoomIn()
{
    const double qx = (xmax - xmin) / 4, qy = (ymax - ymin) / 4;
    setView((xmin + qx) * kx(), (xmax - qx) * kx(), (ymin + qy) * ky(), (ymax - qy) * ky());
}

// Centres on (x, y), given in unscaled units, with half the current width and height.
void coordSys::zoomInAt(double x, double y)
{
    const double qx = (xmax - xmin) / 4, qy = (ymax - ymin) / 4;
    setView((x - qx) * kx(), (x + qx) * kx(), (y - qy) * ky(), (y + qy) * ky());
}

// Steps back through the history when there is one. Otherwise it doubles the spans about the
// centre, so -5..5 becomes -10..10.
void coordSys::zoomBack()
{
    if (hasViewHistory()) {
        popView();
        return;
    }
    const double hx = (xmax - xmin) / 2, hy = (ymax - ymin) / 2;
    setView((xmin - hx) * kx(), (xmax + hx) * kx(), (ymin - hy) * ky(), (ymax + hy) * ky());
}

// Doubles the spans and centres them on (x, y); with x = 0 and -5..5 it gives -10..10.
void coordSys::zoomOutAt(double x, double y)
{
    const double dx = xmax - xmin, dy = ymax - ymin;
    setView((x - dx) * kx(), (x + dx) * kx(), (y - dy) * ky(), (y + dy) * ky());
}

// History is cleared after setView, so reaching the default view leaves no back step.
void coordSys::resetView()
{
    setView(defaultZoom);
    clearViewHistory();
}

// Puts back the copy made by saveViewHistory and shows its last entry; because that view equals
// the last entry, setView leaves the restored history intact. With no saved copy it falls back to
// the default view.
void coordSys::restoreViewHistory()
{
    viewHistory.clear();
    if (savedViewHistory.empty()) {
        resetView();
        return;
    }
    viewHistory = savedViewHistory;
    savedViewHistory.clear();
    setView(viewHistory.back());
}

// Unions the extents of every item with points (id -1) or takes the one item with that id. With no
// points, it falls back to defaultZoom. The column/bar kind comes only from the first item that
// contributes. With no items at all, it returns the current view without margins.
viewRect coordSys::getFittedExtents(int id, int top, int bottom, int left, int right, int sel)
{
    if (plotItems.empty())
        return getView();
    viewRect r;
    bool column = false, bar = false, found = false;
    if (id == -1) {
        for (const auto& item : plotItems) {
            if (item.getPointCount() == 0)
                continue;
            const viewRect e = item.getExtents();
            if (!found) {
                r = e;
                column = item.type == plotColumn;
                bar = item.type == plotBar;
                found = true;
            } else {
                r.xmin = std::min(r.xmin, e.xmin);
                r.xmax = std::max(r.xmax, e.xmax);
                r.ymin = std::min(r.ymin, e.ymin);
                r.ymax = std::max(r.ymax, e.ymax);
            }
        }
    } else {
        const int at = findPlotItem(id);
        if (at >= 0 && plotItems[at].getPointCount() > 0) {
            r = plotItems[at].getExtents();
            column = plotItems[at].type == plotColumn;
            bar = plotItems[at].type == plotBar;
            found = true;
        }
    }
    if (!found)
        r = defaultZoom;
    addLabelRoomToMargins(top, bottom, left, right, r, sel, column, bar);
    return addPixelMargins(r, top, bottom, left, right);
}

// Widens margins only when axes must stay visible and the origin need not. Left gains the measured
// left margin plus 20 px when x = 0 lies outside the x range (e.g. 1..4) and the item is a column
// or sel is 2 or 3. Bottom is widened likewise for y. Top and right are never changed.
void coordSys::addLabelRoomToMargins(int& top, int& bottom, int& left, int& right, const viewRect& rect, int sel,
                                     bool column, bool bar)
{
    (void)top;
    (void)right;
    const graphMargins m = measureMarginsPx(nullptr, true, measureForm::device);
    if (!axesAlwaysViewable || originAlwaysViewable)
        return;
    if ((column || sel == 2 || sel == 3) && (rect.xmin > 0 || rect.xmax < 0))
        left += static_cast<int>(m.left) + 20;
    if ((bar || sel == 1 || sel == 3) && (rect.ymin > 0 || rect.ymax < 0))
        bottom += static_cast<int>(m.bottom) + 20;
}

viewRect coordSys::addPixelMargins(const viewRect& rect, int top, int bottom, int left, int right)
{
    // Measured on the rectangle laid out as the view; afterwards the view and its history
    // are what they were (not the default view, which an empty history would give back).
    const viewRect before = getView();
    saveViewHistory();
    setView(rect);
    // Pixel lengths are converted at the scale of rect. top and right then extend ymax and xmax,
    // while bottom and left extend ymin and xmin downwards.
    const double t = pixelLengthToWorldY(top), b = pixelLengthToWorldY(bottom);
    const double l = pixelLengthToWorldX(left), r = pixelLengthToWorldX(right);
    setView(before);
    viewHistory = savedViewHistory;
    savedViewHistory.clear();
    return viewRect(rect.xmin - l, rect.xmax + r, rect.ymin - b, rect.ymax + t);
}

// Bit 1 of flags takes the fitted y range and bit 2 the fitted x range. The result is false only
// when the fitted rectangle equals the current view; otherwise it is true even if flags selects
// neither axis.
bool coordSys::zoomToData(int id, int top, int bottom, int left, int right, int flags, int sel)
{
    const viewRect fitted = getFittedExtents(id, top, bottom, left, right, sel);
    viewRect view = getView();
    if (fitted == view)
        return false;
    if (flags & 1) {
        view.ymin = fitted.ymin;
        view.ymax = fitted.ymax;
    }
    if (flags & 2) {
        view.xmin = fitted.xmin;
        view.xmax = fitted.xmax;
    }
    setView(view);
    return true;
}

// sel 3 checks both axes. Clearing the history first means setView compares against the current
// view; a wider view is not smaller, so no back step is recorded.
void coordSys::zoomWithMargins(int top, int bottom, int left, int right)
{
    const viewRect view = getView();
    addLabelRoomToMargins(top, bottom, left, right, view, 3, false, false);
    const viewRect wider = addPixelMargins(view, top, bottom, left, right);
    clearViewHistory();
    setView(wider);
}

// Returns the text of the first labelled point, in list order, whose centre is within markerSize
// pixels of (px, py). Points with neither coordinates nor a label shown are passed over.
wxString coordSys::labelledPointTooltip(int px, int py) const
{
    for (const auto& p : labelledPoints) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        const double dx = worldToPixelX(p.x) - px, dy = worldToPixelY(p.y) - py;
        if (std::sqrt(dx * dx + dy * dy) > p.markerSize)
            continue;
        wxString text;
        if (p.showCoordinates)
            text = wxString::Format("(%.5g, %.5g)", p.x, p.y);
        if (p.showCoordinates && p.showLabel)
            text += "\n---------------------\n";
        if (p.showLabel)
            text += p.label;
        if (!text.empty())
            return text;
    }
    return wxString();
}

// Points per timer tick: 1000 points, drawingTime 2000 and interval 50 give 40 steps and 25
// points. A zero interval gives one step, and at least 2 points are used so each step can draw a
// segment.
int coordSys::traceStepSize(int pointCount, int drawingTime, int timerInterval)
{
    const int steps = std::max(1, timerInterval > 0 ? drawingTime / timerInterval : 1);
    return std::max(2, pointCount / steps);
}

// Starts one point before the first finite visible point, so the first segment leads into it; at
// index 0 it stays 0.
bool coordSys::findTraceStart(const plotItem& item, int& list, int& index) const
{
    for (size_t l = 0; l < item.points.size(); ++l) {
        const auto& points = item.points[l];
        for (size_t i = 0; i < points.size(); ++i) {
            if (std::isfinite(points[i].x) && std::isfinite(points[i].y) && isVisible(points[i].x, points[i].y)) {
                list = static_cast<int>(l);
                index = i > 0 ? static_cast<int>(i) - 1 : 0;
                return true;
            }
        }
    }
    return false;
}

// Draws up to n points from (list, index) and moves on to later non-empty lists. Index advances by
// m-1, so the next step starts at the last point drawn; from 0 with n 4 it draws 0..3, then 3..6.
// A single leftover point draws nothing. tracePosition ends on the last point reached.
std::vector<std::vector<wxPoint>> coordSys::takeTraceStep(const plotItem& item, int n, int& list, int& index)
{
    std::vector<std::vector<wxPoint>> lines;
    const int lists = static_cast<int>(item.points.size());
    auto nextNonEmpty = [&](int from) {
        int k = from + 1;
        while (k < lists && item.points[k].empty())
            ++k;
        return k;
    };
    if (list < 0 || list >= lists || index < 0 || index >= static_cast<int>(item.points[list].size()))
        return lines;
    if (index == static_cast<int>(item.points[list].size()) - 1 && nextNonEmpty(list) >= lists)
        return lines; // resting on the very last point: the trace is done
    int drawn = 0;
    while (drawn < n) {
        const auto& points = item.points[list];
        const int m = std::min(n - drawn, static_cast<int>(points.size()) - index);
        if (m >= 2) {
            std::vector<wxPoint> line;
            line.reserve(m);
            for (int i = index; i < index + m; ++i)
                line.push_back(worldToPixel(points[i].x, points[i].y));
            lines.push_back(std::move(line));
        }
        drawn += m;
        index += m - 1;
        tracePosition = points[index];
        if (drawn >= n)
            break;
        const int next = nextNonEmpty(list);
        if (next >= lists)
            break;
        list = next;
        index = 0;
    }
    return lines;
}
