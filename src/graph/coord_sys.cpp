/*
 * Holds a coordinate system's view bounds, two axes and display settings, and converts between
 * world and pixel coordinates. init sets everything, including the default zoom and the id
 * counters. reset restores only the axes and the settings from initDefaults. The transforms use
 * the axis ranges scaled by kx() and ky() and the draw size, which is either the fixed drawSize or
 * the client size when drawSize is (−1,−1). Plot items and labelled points sit in vectors with ids
 * from counters that only grow. A labelled point whose link is a plot id is removed together with
 * that plot.
 */
#include "graph/coord_sys.h"

#include "graph/graph_numeric.h"
#include "mathcore/numeric.h"

#include <algorithm>
#include <cmath>

namespace {

// The clamping rules of the view setters; other is the opposite bound of the same axis.
double clamp_view_value(double v, double other, bool isMin)
{
    // Each rule returns at once, so a value clamped for magnitude is never checked against the gap
    // rules.
    if (v > 1e150)
        return 1e150;
    if (v < -1e150)
        return -1e150;
    if (v > 0 && v < 1e-150)
        return 1e-150;
    if (v < 0 && v > -1e-150)
        return -1e-150;
    double gap = std::fabs(other - v);
    if (gap < 2e-150)
        return isMin ? other - 2e-150 : other + 2e-150;
    if (gap > 2e150)
        return isMin ? other - 2e150 : other + 2e150;
    // Bounds of the same sign stay at least 1e−9 apart; for example, a max of 1.0000000001 against
    // a min of 1 becomes 1 + 1e−9.
    if (((v > 0 && other > 0) || (v < 0 && other < 0)) && gap < 1e-9)
        return isMin ? other - 1e-9 : other + 1e-9;
    return v;
}

double clamp_pixel(double v)
{
    // NaN maps to the lowest pixel value, and everything else is kept within ±10000 so drawing
    // coordinates stay bounded.
    if (std::isnan(v))
        return -10000;
    return std::clamp(v, -10000.0, 10000.0);
}

int to_pixel_int(double v)
{
    // Rounds to the nearest whole number, then clamps it to the int range.
    return graph_detail::clamp_to_int(round_nearest(v));
}

} // namespace

coordSys::coordSys()
{
    init();
}

coordSys::~coordSys() = default;

void coordSys::init()
{
    xAxis.setDefaults();
    yAxis.setDefaults();
    initDefaults();
    // Set only here; reset leaves the default zoom and the id counters alone.
    defaultZoom = viewRect(-5, 5, -5, 5);
    zoomBoxMode = false;
    dragging = false;
    nextPlotId = 0;
    nextPointId = 0;
    timerInterval = 50;
    traceMode = 0;
    drawingTime = 2000;
    minorGridColour = wxColour(204, 204, 204);
    gridColour = wxColour(204, 204, 204);
    xTickLabelRotation = 0;
}

void coordSys::initDefaults()
{
    xmin = -5;
    xmax = 5;
    ymin = -5;
    ymax = 5;
    // Axis ranges start equal to the view bounds, but the view setters below change only xmin,
    // xmax, ymin and ymax.
    xAxis.setRange(-5, 5);
    yAxis.setRange(-5, 5);
    xAxis.label = "x";
    yAxis.label = "y";
    fontSize = 12;
    gridStyle = 3;
    minorGridStyle = 0;
    zoomKeysDisabled = false;
    xTrigScale = false;
    yTrigScale = false;
    equalScaling = false;
    originAlwaysViewable = false;
    axesAlwaysViewable = true;
    hasCustomXTickLabels = false;
    hasCustomYTickLabels = false;
    customXTickLabels.clear();
    customYTickLabels.clear();
    xTickLabelPosition = 1;
    yTickLabelPosition = 4;
    xAxisLabelPosition = 10;
    yAxisLabelPosition = 10;
    axisIntersection = wxRealPoint(0, 0);
    tracePosition = wxRealPoint(0, 0);
    doubleBuffer = true;
    logicalFunction = wxAND;
    drawSize = wxSize(-1, -1);
}

void coordSys::reset()
{
    xAxis.setDefaults();
    yAxis.setDefaults();
    initDefaults();
}

// ---- view ----

void coordSys::setXMin(double v)
{
    // NaN is ignored, so the bound keeps its old value.
    if (!std::isnan(v))
        xmin = clamp_view_value(v, xmax, true);
}

void coordSys::setXMax(double v)
{
    if (!std::isnan(v))
        xmax = clamp_view_value(v, xmin, false);
}

void coordSys::setYMin(double v)
{
    if (!std::isnan(v))
        ymin = clamp_view_value(v, ymax, true);
}

void coordSys::setYMax(double v)
{
    if (!std::isnan(v))
        ymax = clamp_view_value(v, ymin, false);
}

viewRect coordSys::getView() const
{
    // The stored bounds scaled by kx() and ky().
    return viewRect(xmin * kx(), xmax * kx(), ymin * ky(), ymax * ky());
}

// ---- other settings ----

void coordSys::setAxesStyle(int bits)
{
    // Bit 1 shows the x axis and bit 2 the y axis; getAxesStyle returns 3 when both are shown.
    xAxis.shown = (bits & 1) != 0;
    yAxis.shown = (bits & 2) != 0;
}

int coordSys::getAxesStyle() const
{
    return (xAxis.shown ? 1 : 0) | (yAxis.shown ? 2 : 0);
}

bool coordSys::setFontSize(int n)
{
    // Refused outside 1..maxFontSize, leaving the size unchanged.
    if (n < 1 || n > maxFontSize)
        return false;
    fontSize = n;
    return true;
}

wxSize coordSys::getDrawSize() const
{
    // (−1,−1) means follow the window's client size.
    if (drawSize == wxSize(-1, -1))
        return getClientSize();
    return drawSize;
}

bool coordSys::setXTickLabelPosition(int bits)
{
    // Bit 2 wins over bit 1, so 3 stores 2. Neither bit returns false with no change.
    if (bits & 2)
        xTickLabelPosition = 2;
    else if (bits & 1)
        xTickLabelPosition = 1;
    else
        return false;
    return true;
}

bool coordSys::setYTickLabelPosition(int bits)
{
    // Bit 4 wins over bit 8, so 12 stores 4.
    if (bits & 4)
        yTickLabelPosition = 4;
    else if (bits & 8)
        yTickLabelPosition = 8;
    else
        return false;
    return true;
}

namespace {

// Vertical part 2 or 1, then horizontal part 4 or 8; the vertical part stays stored
// when the horizontal one is missing.
bool set_axis_label_position(int& field, int bits)
{
    int vertical;
    if (bits & 2)
        vertical = 2;
    else if (bits & 1)
        vertical = 1;
    else
        return false;
    field = vertical;
    // Bits 15 give 2|4 = 6.
    if (bits & 4)
        field |= 4;
    else if (bits & 8)
        field |= 8;
    else
        return false;
    return true;
}

} // namespace

bool coordSys::setXAxisLabelPosition(int bits)
{
    return set_axis_label_position(xAxisLabelPosition, bits);
}

bool coordSys::setYAxisLabelPosition(int bits)
{
    return set_axis_label_position(yAxisLabelPosition, bits);
}

void coordSys::setCustomXTickLabels(const std::vector<wxString>& labels)
{
    // The flag is set even when the vector is empty.
    customXTickLabels = labels;
    hasCustomXTickLabels = true;
}

void coordSys::setCustomYTickLabels(const std::vector<wxString>& labels)
{
    customYTickLabels = labels;
    hasCustomYTickLabels = true;
}

void coordSys::clearCustomXTickLabels()
{
    customXTickLabels.clear();
    hasCustomXTickLabels = false;
}

void coordSys::clearCustomYTickLabels()
{
    customYTickLabels.clear();
    hasCustomYTickLabels = false;
}

// ---- transforms ----

double coordSys::worldToPixelXD(double x) const
{
    double w = getDrawSize().GetWidth();
    // The axis minimum maps to pixel 0 and the maximum to the width. With axis −5..5, width 500
    // and kx() 1, x = 0 maps to 250.
    return clamp_pixel((x - xAxis.getMin() * kx()) * w / (xAxis.getLength() * kx()));
}

double coordSys::worldToPixelYD(double y) const
{
    double h = getDrawSize().GetHeight();
    // Y is flipped so the axis maximum is at the top. With axis −5..5 and height 400, y = 5 maps
    // to 0 and y = 0 to 200.
    return clamp_pixel((yAxis.getMax() * ky() - y) * h / (yAxis.getLength() * ky()));
}

int coordSys::worldToPixelX(double x) const
{
    return to_pixel_int(worldToPixelXD(x));
}

int coordSys::worldToPixelY(double y) const
{
    return to_pixel_int(worldToPixelYD(y));
}

wxPoint coordSys::worldToPixel(double x, double y) const
{
    return wxPoint(worldToPixelX(x), worldToPixelY(y));
}

double coordSys::pixelToWorldX(double px) const
{
    double w = getDrawSize().GetWidth();
    // A zero width is treated as 1 to avoid dividing by zero. This inverse does not clamp.
    if (w == 0)
        w = 1;
    return px * xAxis.getLength() * kx() / w + xAxis.getMin() * kx();
}

double coordSys::pixelToWorldY(double py) const
{
    double h = getDrawSize().GetHeight();
    if (h == 0)
        h = 1;
    return -py * yAxis.getLength() * ky() / h + yAxis.getMax() * ky();
}

wxRealPoint coordSys::pixelToWorld(double px, double py) const
{
    return wxRealPoint(pixelToWorldX(px), pixelToWorldY(py));
}

double coordSys::pixelLengthToWorldX(double n) const
{
    // A length as the difference of two converted positions, so the offset cancels.
    return std::fabs(pixelToWorldX(n) - pixelToWorldX(0));
}

double coordSys::pixelLengthToWorldY(double n) const
{
    return std::fabs(pixelToWorldY(n) - pixelToWorldY(0));
}

int coordSys::worldLengthToPixelX(double d) const
{
    double w = getDrawSize().GetWidth();
    // Scale only, with no offset, because it converts a length.
    return to_pixel_int(d * w / (xAxis.getLength() * kx()));
}

int coordSys::worldLengthToPixelY(double d) const
{
    double h = getDrawSize().GetHeight();
    return to_pixel_int(d * h / (yAxis.getLength() * ky()));
}

bool coordSys::isVisible(double x, double y) const
{
    wxSize s = getDrawSize();
    int px = worldToPixelX(x);
    int py = worldToPixelY(y);
    // Visible means inside [0,width)×[0,height). Far points clamp to ±10000 and fall outside.
    return px >= 0 && px < s.GetWidth() && py >= 0 && py < s.GetHeight();
}

// ---- plot items and labelled points ----

int coordSys::addPlotItem(const plotItem& item)
{
    stopTrace();
    plotItems.push_back(item);
    // Ids start at 1 and are not reused; only init resets the counter.
    plotItems.back().id = ++nextPlotId;
    return nextPlotId;
}

int coordSys::findPlotItem(int id) const
{
    for (size_t i = 0; i < plotItems.size(); ++i)
        if (plotItems[i].id == id)
            return static_cast<int>(i);
    return -1;
}

plotItem* coordSys::getPlotItem(int id)
{
    int i = findPlotItem(id);
    // The pointer points into the vector, so a later add or remove invalidates it.
    return i < 0 ? nullptr : &plotItems[static_cast<size_t>(i)];
}

bool coordSys::removePlotItem(int id)
{
    stopTrace();
    int i = findPlotItem(id);
    if (i < 0)
        return false;
    // Labelled points linked to this plot go with it.
    removePlotLabelledPoints(id);
    plotItems.erase(plotItems.begin() + i);
    return true;
}

bool coordSys::replacePlotItem(const plotItem& item)
{
    stopTrace();
    int i = findPlotItem(item.id);
    if (i < 0)
        return false;
    // The replacement keeps its id but moves to the end of the list.
    plotItems.erase(plotItems.begin() + i);
    plotItems.push_back(item);
    return true;
}

void coordSys::clearPlotItems()
{
    stopTrace();
    plotItems.clear();
    // Clearing also drops every labelled point with link ≥ 0, keeping those with a negative link.
    removeLinkedLabelledPoints();
}

int coordSys::addLabelledPoint(const labelledPoint& point)
{
    labelledPoints.push_back(point);
    labelledPoint& p = labelledPoints.back();
    p.id = ++nextPointId;
    // Coordinates within 1e−10 of zero become exactly 0; for example, 1e−12 becomes 0.
    if (std::fabs(p.x) < 1e-10)
        p.x = 0;
    if (std::fabs(p.y) < 1e-10)
        p.y = 0;
    return p.id;
}

bool coordSys::removeLabelledPoint(int id)
{
    auto it = std::find_if(labelledPoints.begin(), labelledPoints.end(),
                           [id](const labelledPoint& p) { return p.id == id; });
    if (it == labelledPoints.end())
        return false;
    labelledPoints.erase(it);
    return true;
}

int coordSys::removePlotLabelledPoints(int plotId)
{
    // Returns how many points were removed.
    auto n = std::erase_if(labelledPoints, [plotId](const labelledPoint& p) { return p.link == plotId; });
    return static_cast<int>(n);
}

int coordSys::removeLinkedLabelledPoints()
{
    auto n = std::erase_if(labelledPoints, [](const labelledPoint& p) { return p.link >= 0; });
    return static_cast<int>(n);
}
