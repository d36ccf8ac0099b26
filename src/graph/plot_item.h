#pragma once
#include "graph/view_rect.h"

#include <vector>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// Kinds of plotted series.
enum plotItemType {
    plotLine = 0,
    plotScatter = 1,
    plotColumn = 2,
    plotDots = 3,
    plotSpline = 4,
    plotBar = 5,
    plotBrokenLine = 6,
    plotStackedEllipses = 7,
};

// Decorations at the ends of line and spline series.
enum plotDecoration {
    decorationNone = 0,
    decorationArrow = 1,
    decorationFilledCircle = 2,
    decorationOpenCircle = 3,
    decorationSmallArrow = 4,
};

// The decoration a series' "start"/"end" attribute names ("arrow", "filled", "circle",
// "smallarrow"); anything else is none.
int plotDecorationNamed(const wxString& name);

// Marker shapes of scatter series and labelled points.
enum markerShape {
    markerDiamond = 0,
    markerSquare = 1,
    markerCircle = 2,
};

// One plotted series: a list of point lists in world units, each drawn on its own.
struct plotItem {
    using pointList = std::vector<wxRealPoint>;

    int id = 0;
    bool visible = true;
    int type = plotLine;
    int penWidth = 2;
    int markerSize = 4;
    int markerStyle = markerDiamond;
    int endDecoration = decorationNone;
    int startDecoration = decorationNone;
    double columnWidth = 1.0;
    int columnPosition = 1;
    wxColour penColour{0, 0, 255};
    wxColour fillColour{0, 0, 255};
    std::vector<pointList> points;

    plotItem() = default;

    void setDefaults() { *this = plotItem(); }
    void clearPoints() { points.clear(); }
    void setType(int t) { type = t; }
    // Points over all lists.
    int getPointCount() const;
    // The smallest rectangle holding every point (columns and bars widened by their
    // width and reaching the axis); the sentinels (1e150, -1e150, 1e150, -1e150) when
    // the item has no points.
    viewRect getExtents() const;
};

// A marked point: one marker, with a text the window shows on hovering.
struct labelledPoint {
    double x = 0;
    double y = 0;
    int markerStyle = markerCircle;
    int markerSize = 4;
    wxColour colour{0, 0, 255};
    bool visible = true;
    wxString label;
    bool showLabel = true;
    bool showCoordinates = true;
    int id = 0;
    int link = -1; // id of the plot item the point belongs to; -1 none
};
