#pragma once
// The coordinate system of figures: a graph without a window whose labels are set in
// the TeX fonts, whose axes carry arrow heads at chosen ends (a missing head makes a half
// axis), and whose ticks and grid can be cut to a range.
#include "graph/coord_sys.h"

#include <cstddef>
#include <wx/string.h>

namespace qm {

class coordSys : public ::coordSys {
public:
    // Ticks and grid are limited to [min, max] when max > min.
    double cutxMin = 1, cutxMax = -1;
    double cutyMin = 1, cutyMax = -1;
    // 1 bottom end of the y axis, 2 its top end, 4 left end of the x axis, 8 its right end.
    int arrowStyle = 15;
    bool actualExtents = false;

    // The graph settings plus cutxMin, cutxMax, cutyMin, cutyMax, arrowStyle and
    // actualExtents among the children of every element the reading visits.
    void readProperties(const wxXmlNode* node) override;

    // Labels longer than this fail the figure, as a geometry figure's do: typesetting and
    // placing them would cost without bound.
    static constexpr std::size_t maxLabelChars = 1000;
    // All the labels of the axes together (axis labels and custom tick labels): many labels
    // each within maxLabelChars would cost as much as one without bound.
    static constexpr std::size_t maxAllLabelsChars = 100'000;
    // Throws PictureError naming the first label of the axes (an axis label, a custom tick
    // label) longer than maxLabelChars, or the labels together when they hold more than
    // maxAllLabelsChars; `owner` is the figure the message names ("graph").
    void checkLabels(const wxString& owner) const;
    // Throws PictureError naming the first axis whose ticks, tick labels or grid lines
    // would be drawn at a unit that divides its range into more than
    // coordAxis::maxTickPositions units (none of them are drawn then). Asked after layout,
    // which may widen the ranges.
    void checkTicks(const wxString& owner) const;

    // The graph layout measured in the graphics-context form, with the stored axis
    // crossing kept inside the view (unless the origin must stay in view) and, with
    // actualExtents, the ranges fitted round the plot extents.
    void layout() override;

    // Labels are measured and drawn by the plain-label typesetter.
    wxSize measureText(const wxString& text, const wxFont& font) const override;
    wxString piMark() const override;
    void drawAxes(wxGraphicsContext* context) override;
    void drawGrid(wxGraphicsContext* context) override;
    void drawAxesIf(wxGraphicsContext* context, bool flag)
    {
        if (flag)
            drawAxes(context);
    }
    void drawGridIf(wxGraphicsContext* context, bool flag)
    {
        if (flag)
            drawGrid(context);
    }

    // A label's size in figure pixels, and the label drawn with its top-left corner at
    // (x, y), turned by rotation degrees about that corner.
    wxSize measureLabel(const wxString& text) const;
    void drawLabel(wxGraphicsContext* context, const wxString& text, double x, double y, double rotation) const;

private:
    // The figure's tick and arrow-head sizes and label gaps, with its heads and cut ranges.
    axesMetrics figureAxesMetrics() const;
    // The axes, ticks and labels as drawn with the present ranges.
    plotGeometry figureAxes(wxGraphicsContext* context);
    // The upright labels of the figure's axes, in the figure's label fonts.
    std::vector<placedLabel> uprightAxisLabels(wxGraphicsContext* context) override;
    // Where the grid's lines run: inside the cut rectangle when there is one.
    gridWindow figureGridWindow() const;
};

} // namespace qm
