/*
 * Reads the figure's own coordinate settings on top of the graph's, refuses labels and tick counts
 * that would cost too much, and lays out the view. The checks throw PictureError. The geometry
 * figure calls checkLabels before layout and checkTicks after it, because layout may widen the
 * ranges.
 */
#include "quizmint/figures/figure_coord_sys.h"

#include "platform/graphics/image_canvas.h"
#include "quizmint/quizmintcore/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <variant>
#include <vector>
#include <wx/xml/xml.h>

namespace qm {

namespace {

// Text that is not a number gives 0 through strtod, and so does an infinity or NaN: "1e999"
// overflows to infinity and reads as 0.
double settingNumber(const wxXmlNode* e)
{
    const double v = std::strtod(e->GetNodeContent().utf8_string().c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

// Values outside the int range read as 0 rather than overflowing the cast. Fractions truncate
// towards zero, so "2.9" gives 2 and "-2.9" gives -2.
int settingInteger(const wxXmlNode* e)
{
    const double v = settingNumber(e);
    return v > -2147483648.0 && v < 2147483648.0 ? static_cast<int>(v) : 0;
}

} // namespace

void coordSys::readProperties(const wxXmlNode* node)
{
    if (node == nullptr)
        return;
    ::coordSys::readProperties(node);
    // A repeated setting overwrites the earlier one. actualExtents is only ever set true, by the
    // exact text "1"; any other text leaves it as it was.
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        if (name == "cutxMin")
            cutxMin = settingNumber(child);
        else if (name == "cutxMax")
            cutxMax = settingNumber(child);
        else if (name == "cutyMin")
            cutyMin = settingNumber(child);
        else if (name == "cutyMax")
            cutyMax = settingNumber(child);
        else if (name == "arrowStyle")
            arrowStyle = settingInteger(child);
        else if (name == "actualExtents" && child->GetNodeContent() == "1")
            actualExtents = true;
    }
}

void coordSys::checkLabels(const wxString& owner) const
{
    // Throws at once, so only the first label that is too long is named.
    auto refuse = [&](const wxString& label) {
        throw PictureError("The %s's %s has more than %d characters.", owner, label, static_cast<int>(maxLabelChars));
    };
    if (getXAxisLabel().length() > maxLabelChars)
        refuse("x-axis label");
    if (getYAxisLabel().length() > maxLabelChars)
        refuse("y-axis label");
    // Counts both axis labels and every custom tick label. Each label is checked on its own first;
    // the total is checked only after all of them pass.
    std::size_t total = getXAxisLabel().length() + getYAxisLabel().length();
    for (const char axis : {'x', 'y'}) {
        const std::vector<wxString>& labels = axis == 'x' ? getCustomXTickLabels() : getCustomYTickLabels();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (labels[i].length() > maxLabelChars)
                refuse(wxString::Format("tick label %zu of the %c-axis", i + 1, axis));
            total += labels[i].length();
        }
    }
    // A hundred labels of 1000 characters each come to exactly 100,000 and pass; one more
    // character anywhere is refused.
    if (total > maxAllLabelsChars)
        throw PictureError("The %s's axis and tick labels have more than %d characters in all.", owner,
                           static_cast<int>(maxAllLabelsChars));
}

void coordSys::checkTicks(const wxString& owner) const
{
    // Grid styles: 1 horizontal lines (at the y-axis's units), 2 vertical (the x-axis's),
    // 3 both, 4 circles (both).
    auto gridUses = [](int style, bool isX) { return style == 3 || style == 4 || style == (isX ? 2 : 1); };
    for (const bool isX : {true, false}) {
        const coordAxis& axis = isX ? xAxis : yAxis;
        // Major ticks count when the axis is shown with ticks or tick labels, or when the grid
        // draws lines at its units. With gridStyle 1, for example, a hidden y-axis is still
        // checked.
        const bool major = (axis.shown && (axis.showTicks || axis.showTickLabels)) || gridUses(gridStyle, isX);
        const bool minor = (axis.shown && axis.showMinorTicks) || gridUses(minorGridStyle, isX);
        for (const int which : {1, 2}) {
            // `which` 1 asks hasTooManyTicks about the major unit and 2 about the minor one; an
            // axis whose ticks are not drawn is never checked.
            if ((which == 1 ? major : minor) && axis.hasTooManyTicks(which))
                throw PictureError("The %s's %c-axis has more than %d %stick units across its range: its %s cannot be "
                                   "drawn.",
                                   owner, isX ? 'x' : 'y', coordAxis::maxTickPositions, which == 1 ? "" : "minor ",
                                   which == 1 ? "ticks, tick labels and grid lines" : "minor ticks and grid lines");
        }
    }
}

void coordSys::layout()
{
    // The small canvas only supplies a graphics context to measure text in; nothing drawn on it is
    // used.
    gfx::ImageCanvas measuring(32, 32);
    wxGraphicsContext* context = measuring.context();
    double a = xmin, b = xmax, c = ymin, d = ymax;
    // If the origin must stay in view, the ranges grow to hold the axis crossing. Otherwise the
    // crossing is pulled into the ranges: with x from -5 to 5 and a crossing at x 8, it moves to
    // 5.
    if (originAlwaysViewable) {
        a = std::min(a, axisIntersection.x);
        b = std::max(b, axisIntersection.x);
        c = std::min(c, axisIntersection.y);
        d = std::max(d, axisIntersection.y);
    } else {
        axisIntersection.x = std::clamp(axisIntersection.x, std::min(a, b), std::max(a, b));
        axisIntersection.y = std::clamp(axisIntersection.y, std::min(c, d), std::max(c, d));
    }
    // fit either wraps the ranges round the plot extents or fits the axes in the view;
    // finishLayout and keepLabelsWhole call it again after the first pass.
    auto fit = [&](int flags) {
        if (actualExtents)
            fitActualExtents(context, a, b, c, d, flags);
        else
            fitAxesInView(context, a, b, c, d, flags, measureForm::graphics);
    };
    fit(getAxesStyle());
    finishLayout(a, b, c, d, fit);
    keepLabelsWhole(context, a, b, c, d, fit);
}

std::vector<coordSys::placedLabel> coordSys::uprightAxisLabels(wxGraphicsContext* context)
{
    std::vector<placedLabel> labels;
    // Only unrotated text steps are kept, measured with measureLabel so their sizes match the
    // labels as drawn.
    for (const plotGeometryStep& step : figureAxes(context).steps) {
        const auto* label = std::get_if<plotStep::text>(&step);
        if (label != nullptr && label->rotation == 0)
            labels.push_back({label->x, label->y, measureLabel(label->content)});
    }
    return labels;
}

} // namespace qm
