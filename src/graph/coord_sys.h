#pragma once

#include <functional>
// The coordinate-system graph: axes, view, grid and tick settings, plotted series and
// marked points, the transforms between world coordinates and pixels of a drawing area,
// layout, drawing on a wxGraphicsContext and the "gridProperties" settings.
//
// This is the window-less model. A window that shows a graph derives from it and
// supplies its client size and the events; figures use the model directly with an
// explicit drawing size.
#include "graph/coord_axis.h"
#include "graph/plot_item.h"
#include "graph/plot_geometry.h"
#include "graph/view_rect.h"

#include <deque>
#include <string>
#include <vector>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxGraphicsContext;
class wxXmlNode;

// One major tick that lies in the drawing area, with its label when it gets one.
struct tickMark {
    double value = 0; // axis units
    int pixel = 0;    // column (x axis) or row (y axis)
    bool hasLabel = false;
    wxString text;
};

// Label margins in the order left, right, top, bottom (pixels or axis units).
struct graphMargins {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

class coordSys {
public:
    static constexpr double pi = 3.141592653589793;
    // Font sizes above this are refused: they come only from damaged settings.
    static constexpr int maxFontSize = 500;

    coordSys();
    virtual ~coordSys();
    coordSys(const coordSys&) = default;
    coordSys& operator=(const coordSys&) = default;

    // ---- settings (public fields, written directly by the settings reader) ----
    int drawingTime = 2000;
    int gridStyle = 3; // 0 none, 1 horizontal, 2 vertical, 3 both, 4 circles
    int minorGridStyle = 0;
    wxColour minorGridColour{204, 204, 204};
    wxColour gridColour{204, 204, 204};
    bool equalScaling = false;
    bool xTrigScale = false;
    bool yTrigScale = false;
    bool zoomKeysDisabled = false;
    bool originAlwaysViewable = false;
    bool axesAlwaysViewable = true;
    wxRasterOperationMode logicalFunction = wxAND;
    wxRealPoint axisIntersection{0, 0}; // axis units
    wxRealPoint tracePosition{0, 0};    // world units
    bool doubleBuffer = true;
    coordAxis xAxis;
    coordAxis yAxis;
    int traceMode = 0;
    int timerInterval = 50;
    std::deque<viewRect> viewHistory;
    std::deque<viewRect> savedViewHistory;
    viewRect lastView;
    viewRect defaultZoom{-5, 5, -5, 5}; // world units

    // ---- construction and defaults ----
    void init();
    void initDefaults();
    virtual void reset();

    // ---- view (axis units), clamped ----
    void setXMin(double v);
    void setXMax(double v);
    void setYMin(double v);
    void setYMax(double v);
    double getViewXMin() const { return xmin; }
    double getViewXMax() const { return xmax; }
    double getViewYMin() const { return ymin; }
    double getViewYMax() const { return ymax; }
    // The view in world units.
    viewRect getView() const;
    // Axis ranges in world units.
    double getXMin() const { return xAxis.getMin() * kx(); }
    double getXMax() const { return xAxis.getMax() * kx(); }
    double getYMin() const { return yAxis.getMin() * ky(); }
    double getYMax() const { return yAxis.getMax() * ky(); }

    // ---- other settings ----
    void setAxesStyle(int bits);
    int getAxesStyle() const;
    void setXAxisLabel(const wxString& text) { xAxis.label = text; }
    void setYAxisLabel(const wxString& text) { yAxis.label = text; }
    const wxString& getXAxisLabel() const { return xAxis.label; }
    const wxString& getYAxisLabel() const { return yAxis.label; }
    bool setXTickUnit(double u) { return xAxis.setTickUnit(u); }
    bool setYTickUnit(double u) { return yAxis.setTickUnit(u); }
    double getXTickUnit() const { return xAxis.getTickUnit(); }
    double getYTickUnit() const { return yAxis.getTickUnit(); }
    void setXAutoScale(bool b) { xAxis.autoScale = xAxis.minorAutoScale = b; }
    void setYAutoScale(bool b) { yAxis.autoScale = yAxis.minorAutoScale = b; }
    bool getXAutoScale() const { return xAxis.autoScale; }
    bool getYAutoScale() const { return yAxis.autoScale; }
    bool setXMaxTicks(int n) { return xAxis.setMaxTicks(n); }
    bool setYMaxTicks(int n) { return yAxis.setMaxTicks(n); }
    int getXMaxTicks() const { return xAxis.getMaxTicks(); }
    int getYMaxTicks() const { return yAxis.getMaxTicks(); }
    bool setFontSize(int n);
    int getFontSize() const { return fontSize; }
    void setDrawSize(const wxSize& size) { drawSize = size; }
    void setDrawSize(int width, int height) { drawSize = wxSize(width, height); }
    // drawSize, or the client size of the window when drawSize is (-1, -1).
    wxSize getDrawSize() const;
    bool setXTickLabelPosition(int bits);
    bool setYTickLabelPosition(int bits);
    bool setXAxisLabelPosition(int bits);
    bool setYAxisLabelPosition(int bits);
    int getXTickLabelPosition() const { return xTickLabelPosition; }
    int getYTickLabelPosition() const { return yTickLabelPosition; }
    int getXAxisLabelPosition() const { return xAxisLabelPosition; }
    int getYAxisLabelPosition() const { return yAxisLabelPosition; }
    void setCustomXTickLabels(const std::vector<wxString>& labels);
    void setCustomYTickLabels(const std::vector<wxString>& labels);
    void clearCustomXTickLabels();
    void clearCustomYTickLabels();
    bool getHasCustomXTickLabels() const { return hasCustomXTickLabels; }
    const std::vector<wxString>& getCustomXTickLabels() const { return customXTickLabels; }
    const std::vector<wxString>& getCustomYTickLabels() const { return customYTickLabels; }
    void setXTickLabelRotation(int n) { xTickLabelRotation = n; }
    int getXTickLabelRotation() const { return xTickLabelRotation; }
    bool hasRotatedXTickLabels() const { return xTickLabelRotation > 0; }

    // ---- transforms (world units <-> pixels of the drawing area) ----
    double kx() const { return xTrigScale ? pi : 1.0; }
    double ky() const { return yTrigScale ? pi : 1.0; }
    int worldToPixelX(double x) const;
    int worldToPixelY(double y) const;
    double worldToPixelXD(double x) const;
    double worldToPixelYD(double y) const;
    wxPoint worldToPixel(double x, double y) const;
    double pixelToWorldX(double px) const;
    double pixelToWorldY(double py) const;
    wxRealPoint pixelToWorld(double px, double py) const;
    double pixelLengthToWorldX(double n) const;
    double pixelLengthToWorldY(double n) const;
    int worldLengthToPixelX(double d) const;
    int worldLengthToPixelY(double d) const;
    bool isVisible(double x, double y) const;

    // ---- layout, margins and measuring ----
    // Which measuring rules apply: the window's device-context form or the
    // graphics-context form (rotated x tick labels reserve room only in the latter).
    enum class measureForm { device, graphics };

    virtual void layout();
    void fitAxesInView(wxGraphicsContext* context, double& a, double& b, double& c, double& d, int flags,
                       measureForm form = measureForm::graphics);
    void fitActualExtents(wxGraphicsContext* context, double& a, double& b, double& c, double& d, int flags);
    void applyEqualScaling(double& a, double& b, double& c, double& d) const;
    // The last steps of a layout from a fitted view (a, b) x (c, d): equal scaling (with fit
    // called again, with the flags of the axes still in view, when they must stay viewable),
    // the axes' ranges, and one tick unit for both axes when they share their scale.
    void finishLayout(double& a, double& b, double& c, double& d, const std::function<void(int flags)>& fit);
    // Widens the working ranges so that no upright label of the axes (the first and last
    // tick labels stand centred on their ticks) reaches past an edge of the drawing, then
    // finishes the layout again; widening may bring new ticks to an edge, so a few rounds
    // settle it. The graph window and the figures keep their labels whole by this one rule.
    void keepLabelsWhole(wxGraphicsContext* context, double& a, double& b, double& c, double& d,
                         const std::function<void(int flags)>& fit);
    // An upright label of the axes where the drawing puts it: top-left corner and size, pixels.
    struct placedLabel {
        double x = 0, y = 0;
        wxSize size;
    };
    // The upright labels of the axes as drawn with the present ranges.
    virtual std::vector<placedLabel> uprightAxisLabels(wxGraphicsContext* context);
    graphMargins measureMarginsPx(wxGraphicsContext* context, bool withYAxisLabel,
                                  measureForm form = measureForm::graphics);
    graphMargins measureAxisMargins(wxGraphicsContext* context, bool scaled, measureForm form = measureForm::graphics);
    graphMargins measureMargins(wxGraphicsContext* context, bool fitted);
    virtual wxSize measureYTickLabels(wxGraphicsContext* context);
    virtual wxSize measureYAxisLabel(wxGraphicsContext* context);
    virtual wxSize measureXTickLabels(wxGraphicsContext* context);
    virtual wxSize measureXAxisLabel(wxGraphicsContext* context);
    // Where the drawn axes cross, in pixels and in world units.
    wxPoint getAxesCrossingPixel();
    // The same with the margins an axis outside the view keeps to measured by `margins`.
    wxPoint axesCrossingPixel(const std::function<graphMargins()>& margins);
    wxRealPoint getAxesCrossing();

    // Size of a text in a font, in whole pixels; every label is measured through it.
    virtual wxSize measureText(const wxString& text, const wxFont& font) const;
    // The fonts of tick labels and axis labels.
    wxFont tickLabelFont() const;
    wxFont axisLabelFont() const;
    // The tick label texts of an axis before custom labels: "%.5g" of each major tick
    // position (in the order of the tick positions) in the pi form on a trig axis.
    wxString tickLabelText(double value, bool trig) const;
    // The major ticks of an axis inside the drawing area, in tick-position order, with
    // their labels: custom labels consumed one per tick, else the number (left out where
    // the other axis crosses).
    std::vector<tickMark> xTickMarks() const;
    std::vector<tickMark> yTickMarks() const;
    // The same for the x axis (isX) or the y axis, leaving out ticks outside [cutMin,
    // cutMax] when cutMax > cutMin.
    std::vector<tickMark> tickMarks(bool isX, double cutMin, double cutMax) const;
    // The character that stands for pi in tick labels of trig-scaled axes.
    virtual wxString piMark() const;

    // ---- the picture of grid, axes and markers, computed once for every backend ----
    // The whole drawing area as the grid's window.
    gridWindow gridArea() const;
    // Grid lines (styles 1 to 3) and circles (style 4), the minor grid first; empty
    // without either grid.
    plotGeometry gridGeometry(const gridWindow& area) const;
    // The axes with their heads, ticks, tick labels and axis labels, and the circle at the
    // origin; empty without axes. Where they cross follows axesCrossingPixel(margins).
    plotGeometry axesGeometry(const axesMetrics& metrics, const std::function<graphMargins()>& margins);
    // A marker at (x, y) in world units; empty where the point cannot be placed.
    plotGeometry markerGeometry(double x, double y, int style, int size) const;
    // The markers of the visible labelled points, each in its colour.
    plotGeometry labelledPointsGeometry() const;
    // A plot item's lines, shapes, markers and end decorations, in the form of the
    // backend that draws them.
    plotGeometry plotItemGeometry(const plotItem& item, const seriesForm& form) const;

    // ---- drawing on a graphics context ----
    // Coordinates are pixels of the drawing area. Callers drawing onto pixels (images,
    // windows) enable the context's offset so that 1 px lines cover whole pixels.
    virtual void draw(wxGraphicsContext* context);
    virtual void drawAtSize(wxGraphicsContext* context, int width, int height);
    virtual void drawAtSize(wxGraphicsContext* context, const wxSize& size);
    virtual void drawGrid(wxGraphicsContext* context);
    virtual void drawAxes(wxGraphicsContext* context);
    virtual void drawPlotItems(wxGraphicsContext* context);
    virtual void drawPlotItemById(wxGraphicsContext* context, int id);
    virtual void drawPlotItem(wxGraphicsContext* context, plotItem& item);
    virtual void drawLabelledPoints(wxGraphicsContext* context);

    // ---- drawing on a device context (the window's painting) ----
    // The same picture in integer pixels; no end decorations on lines and splines.
    virtual void draw(wxDC& dc);
    virtual void drawAtSize(wxDC& dc, int width, int height);
    virtual void drawAtSize(wxDC& dc, const wxSize& size);
    virtual void drawGrid(wxDC& dc);
    virtual void drawAxes(wxDC& dc);
    virtual void drawPlotItems(wxDC& dc);
    virtual void drawPlotItemById(wxDC& dc, int id);
    virtual void drawPlotItem(wxDC& dc, plotItem& item);
    virtual void drawLabelledPoints(wxDC& dc);
    // Gives a device context the graph's logicalFunction. Cairo-backed contexts have no
    // mode for most raster operations (AND among them) and would then draw nothing at
    // all; those are applied as a plain copy, which on a white ground is the same picture.
    void applyLogicalFunction(wxDC& dc) const;
    static wxRasterOperationMode drawableLogicalFunction(wxRasterOperationMode mode);

    // ---- views and their history (world units) ----
    // Every change of view goes through setView: a smaller view than the last one pushes
    // that one on the history, a different one empties it.
    void setView(double x0, double x1, double y0, double y1);
    void setView(const viewRect& view) { setView(view.xmin, view.xmax, view.ymin, view.ymax); }
    void pushView() { viewHistory.push_back(getView()); }
    void popView();
    void clearViewHistory() { viewHistory.clear(); }
    bool hasViewHistory() const { return !viewHistory.empty(); }
    // Half the ranges about the centre, or about (x, y) in axis units.
    void zoomIn();
    void zoomInAt(double x, double y);
    // The previous view, or with no history twice the ranges about the centre.
    void zoomBack();
    void zoomOutAt(double x, double y);
    void resetView();
    void setDefaultView(double x0, double x1, double y0, double y1) { defaultZoom = viewRect(x0, x1, y0, y1); }
    void setDefaultView(const viewRect& view) { defaultZoom = view; }
    viewRect getDefaultView() const { return defaultZoom; }
    void saveViewHistory() { savedViewHistory = viewHistory; }
    void restoreViewHistory();
    // Zoom to data: the view that shows the points of one plot item (id -1: all) with the
    // given pixel margins; flags bit 1 takes the fitted y range, bit 2 the x range.
    viewRect getFittedExtents(int id, int top, int bottom, int left, int right, int sel);
    void addLabelRoomToMargins(int& top, int& bottom, int& left, int& right, const viewRect& rect, int sel, bool column,
                               bool bar);
    viewRect addPixelMargins(const viewRect& rect, int top, int bottom, int left, int right);
    bool zoomToData(int id, int top, int bottom, int left, int right, int flags, int sel);
    bool zoomToData(int id, int margin, int flags, int sel)
    {
        return zoomToData(id, margin, margin, margin, margin, flags, sel);
    }
    bool zoomToData(int id, int vertical, int horizontal, int flags, int sel)
    {
        return zoomToData(id, vertical, vertical, horizontal, horizontal, flags, sel);
    }
    void zoomWithMargins(int top, int bottom, int left, int right);
    void zoomWithMargins(int margin) { zoomWithMargins(margin, margin, margin, margin); }
    // Zoom mode (the rubber band of the window); the window restores its cursor too.
    virtual void beginZoomBox() { zoomBoxMode = true; }
    virtual void endZoomBox();
    bool isZoomBoxMode() const { return zoomBoxMode; }

    // ---- hovering and tracing ----
    // The tooltip of the first labelled point whose marker centre lies within its
    // markerSize of the pixel (px, py): its coordinates and/or its label; empty when none.
    wxString labelledPointTooltip(int px, int py) const;
    // Points drawn per step of a fast trace: the line takes drawingTime / timerInterval
    // steps (at least one), each of at least 2 points.
    static int traceStepSize(int pointCount, int drawingTime, int timerInterval);
    // Where a trace of the item begins: the first visible point, one point earlier when
    // that is not the first of its list so that the line enters the area. False when no
    // point is visible.
    bool findTraceStart(const plotItem& item, int& list, int& index) const;
    // One step of a fast trace from (list, index): up to n points as polylines in pixels
    // (the last point of a step begins the next). Empty when the trace is at its end.
    std::vector<std::vector<wxPoint>> takeTraceStep(const plotItem& item, int n, int& list, int& index);

    // ---- plot items and labelled points ----
    int addPlotItem(const plotItem& item);
    bool removePlotItem(int id);
    bool replacePlotItem(const plotItem& item);
    void clearPlotItems();
    int getPlotItemCount() const { return static_cast<int>(plotItems.size()); }
    int findPlotItem(int id) const;
    plotItem* getPlotItem(int id);
    const std::vector<plotItem>& getPlotItems() const { return plotItems; }
    int addLabelledPoint(const labelledPoint& point);
    void clearLabelledPoints() { labelledPoints.clear(); }
    // Asks the window showing the graph, if any, to paint it again (a figure that
    // moved to another step); nothing without a window.
    void repaint() { refreshWindow(); }
    bool removeLabelledPoint(int id);
    int removePlotLabelledPoints(int plotId);
    int removeLinkedLabelledPoints();
    int getLabelledPointCount() const { return static_cast<int>(labelledPoints.size()); }
    const std::vector<labelledPoint>& getLabelledPoints() const { return labelledPoints; }

    // ---- settings XML ("gridProperties") ----
    virtual void readProperties(const wxXmlNode* node);
    void readProperty(const wxXmlNode* element);
    void readCustomTickLabels(const wxXmlNode* element, std::vector<wxString>& list, int& rotation);
    // The settings as UTF-8 XML text.
    std::string writeProperties() const;
    bool loadProperties(const wxString& fileName);
    // Writes through a temporary file that replaces the target only when complete.
    bool saveProperties(const wxString& fileName, bool overwrite);

protected:
    // Whether layout() keeps the axis labels whole (keepLabelsWhole); the off-screen graph
    // lays out by the base rule alone.
    virtual bool keepsLabelsWhole() const { return false; }
    // Hooks of the window: its client size and the events around drawing and layout.
    virtual wxSize getClientSize() const { return wxSize(0, 0); }
    virtual void sendPreDrawEvent(wxGraphicsContext*) {}
    virtual void sendPostDrawEvent(wxGraphicsContext*) {}
    virtual void sendPreDrawEvent(wxDC*) {}
    virtual void sendPostDrawEvent(wxDC*) {}
    virtual void sendLayoutEvent() {}
    // Draws at another drawing size: laid out for it, then laid out again for the old one.
    void atDrawSize(const wxSize& size, const std::function<void()>& drawing);
    // Stops an animated trace; the window overrides it.
    virtual void stopTrace() {}
    // The window tells its owner about a new view and repaints itself.
    virtual void sendViewEvent(const viewRect&) {}
    virtual void refreshWindow() {}

    // Nesting depth of readProperties; settings deeper than maxSettingsDepth are ignored.
    static constexpr int maxSettingsDepth = 200;
    int readDepth_ = 0;

public:
    double xmin = -5, xmax = 5, ymin = -5, ymax = 5; // the requested view, axis units
    int fontSize = 12;
    int xTickLabelPosition = 1;  // 1 below the x axis, 2 above
    int yTickLabelPosition = 4;  // 4 left of the y axis, 8 right
    int xAxisLabelPosition = 10; // 1 below / 2 above, plus 4 left end / 8 right end
    int yAxisLabelPosition = 10; // 1 bottom end / 2 top end, plus 4 left / 8 right
    bool hasCustomXTickLabels = false;
    int xTickLabelRotation = 0;
    bool hasCustomYTickLabels = false;
    wxSize drawSize{-1, -1};
    std::vector<wxString> customXTickLabels;
    std::vector<wxString> customYTickLabels;
    bool zoomBoxMode = false;
    bool dragging = false;
    int nextPlotId = 0;
    std::vector<plotItem> plotItems;
    int nextPointId = 0;
    std::vector<labelledPoint> labelledPoints;
    int tracedItemId = 0;
};
