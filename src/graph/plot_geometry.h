#pragma once
// The picture of a graph's grid, axes and plot items in pixels of the drawing area: what
// to draw, in drawing order, with the pens, brushes and fonts as plain values. It is computed once
// from the settings; each backend (graphics context, device context, the figures' labels)
// only replays it.
#include <variant>
#include <wx/brush.h>
#include <wx/pen.h>
#include <vector>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/geometry.h>
#include <wx/string.h>

namespace plotStep {

// The outline pen from here on; no colour is the null pen, or the transparent pen when
// `transparent` is set.
struct pen {
    wxColour colour;
    int width = 1;
    bool transparent = false;
};
// The fill from here on: none (the null brush), transparent or a solid colour.
struct brush {
    enum class kind { none, transparent, solid };
    kind fill = kind::none;
    wxColour colour;
};
// The text font from here on; texts are black.
struct font {
    wxFont face;
};
struct line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// A closed polygon, filled with the odd-even rule and, unless told otherwise, outlined.
struct polygon {
    std::vector<wxPoint2DDouble> points;
    bool outlined = true;
};
// An open line through the points.
struct polyline {
    std::vector<wxPoint2DDouble> points;
};
// A dot of one pixel at (x, y): a point on a device context, a 1 x 1 ellipse on a
// graphics context.
struct point {
    double x = 0, y = 0;
};
// A circle about (x, y), filled and/or outlined.
struct circle {
    double x = 0, y = 0, radius = 0;
    bool filled = true;
    bool outlined = false;
};
// The ellipse inside the box (x, y, width, height).
struct ellipse {
    double x = 0, y = 0, width = 0, height = 0;
};
struct rectangle {
    double x = 0, y = 0, width = 0, height = 0;
};
// A text with its top-left corner at (x, y), turned by rotation degrees about that corner.
struct text {
    wxString content;
    double x = 0, y = 0;
    double rotation = 0;
};

// The toolkit's pen and brush of a step, the same for every backend.
wxPen penOf(const pen& p);
wxBrush brushOf(const brush& b);

} // namespace plotStep

using plotGeometryStep =
    std::variant<plotStep::pen, plotStep::brush, plotStep::font, plotStep::line, plotStep::polygon, plotStep::polyline,
                 plotStep::point, plotStep::circle, plotStep::ellipse, plotStep::rectangle, plotStep::text>;

// A visitor of the steps made of one callable per kind of step.
template <class... Steps>
struct stepVisitor : Steps... {
    using Steps::operator()...;
};
// Spelled out for compilers without deduction of an aggregate's template arguments
// (clang before 17).
template <class... Steps>
stepVisitor(Steps...) -> stepVisitor<Steps...>;

struct plotGeometry {
    std::vector<plotGeometryStep> steps;

    template <class Step>
    void add(Step step)
    {
        steps.emplace_back(std::move(step));
    }
    void addLine(double x1, double y1, double x2, double y2) { add(plotStep::line{x1, y1, x2, y2}); }
    void addPolygon(std::vector<wxPoint2DDouble> points) { add(plotStep::polygon{std::move(points)}); }
    void addEllipse(double x, double y, double w, double h) { add(plotStep::ellipse{x, y, w, h}); }
    void addRectangle(double x, double y, double w, double h) { add(plotStep::rectangle{x, y, w, h}); }
    void addText(const wxString& content, double x, double y, double rotation = 0)
    {
        add(plotStep::text{content, x, y, rotation});
    }
    void addBrush(plotStep::brush::kind fill, const wxColour& colour = wxColour())
    {
        add(plotStep::brush{fill, colour});
    }
};

// How the graphics-context and device-context drawings of a plot item differ; everything
// else about a series is drawn alike.
struct seriesForm {
    bool wholePixels = false;         // points rounded to whole pixels
    bool decoratesEnds = true;        // arrows and circles at the ends of lines and splines
    bool splineBreaksAtGaps = true;   // else one spline through every finite point
    bool drawsBrokenLines = false;    // broken lines (x at or beyond 1e7 marks a break)
    int rectangleGrowth = 0;          // columns and bars this much wider and taller, for their outline
    bool drawsFlatRectangles = false; // columns of no height, bars of no width
    double wideDotLength = 1;         // a dot of a wider pen: a line this long
    bool pilesOfCircles = false;      // stacked ellipses as centred circles, else ellipses filling the column

    static seriesForm graphicsContext() { return {}; }
    static seriesForm deviceContext()
    {
        return {.wholePixels = true,
                .decoratesEnds = false,
                .splineBreaksAtGaps = false,
                .drawsBrokenLines = true,
                .rectangleGrowth = 1,
                .drawsFlatRectangles = true,
                .wideDotLength = 0,
                .pilesOfCircles = true};
    }
};

// The measures that set a graph's axes apart from a figure's: tick and arrow-head sizes
// and the gaps of tick labels and axis labels, in pixels.
struct axesMetrics {
    int tickOut = 4; // a major tick reaches from the axis this far down (x) or right (y)
    int tickIn = 5;  // and this far up (x) or left (y)
    int headLength = 16;
    int headHalfWidth = 4;
    int xTickLabelBelow = 6; // from the axis to a tick label's top
    int xTickLabelAbove = 6; // from a tick label's bottom to the axis
    int yTickLabelLeft = 11; // from a tick label's right end to the axis
    int yTickLabelRight = 14;
    int yNumberDrop = 0;              // numeric y tick labels sit this much lower than custom ones
    bool rotateCustomXLabels = false; // custom labels below the x axis take the rotation
    int axisLabelGap = 10;            // an axis label's distance from the axis ends and the axis
    int xLabelBelowTicksGap = 0;      // more room below the tick labels for the x axis label
    double originRadius = 8;
    bool originCircleWhenKeptInView = false; // a circle at the crossing whenever the origin must stay in view
    bool withFonts = true;                   // font steps for the tick labels and axis labels
    // Heads: 1 bottom end of the y axis, 2 its top end, 4 left end of the x axis, 8 its
    // right end. An axis with a head at one end only starts at the crossing.
    int arrowStyle = 15;
    // Ticks are limited to [min, max] when max > min.
    double cutXMin = 1, cutXMax = -1;
    double cutYMin = 1, cutYMax = -1;

    static axesMetrics graph() { return {}; }
    bool cutsX(double v) const { return cutXMax > cutXMin && (v < cutXMin || v > cutXMax); }
    bool cutsY(double v) const { return cutYMax > cutYMin && (v < cutYMin || v > cutYMax); }
};

// Where the grid's lines run: vertical lines at columns in [xLow, xHigh] from row yFrom
// to row yTo, horizontal ones at rows in [yLow, yHigh] from column xFrom to column xTo.
struct gridWindow {
    double xLow = 0, xHigh = 0, yFrom = 0, yTo = 0;
    double yLow = 0, yHigh = 0, xFrom = 0, xTo = 0;
};
