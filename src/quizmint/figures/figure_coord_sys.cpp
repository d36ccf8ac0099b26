#include "quizmint/figures/figure_coord_sys.h"

#include "platform/graphics/image_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <variant>
#include <wx/xml/xml.h>

namespace qm {

namespace {

double settingNumber(const wxXmlNode* e)
{
    const double v = std::strtod(e->GetNodeContent().utf8_string().c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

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

void coordSys::layout()
{
    gfx::ImageCanvas measuring(32, 32);
    wxGraphicsContext* context = measuring.context();
    double a = xmin, b = xmax, c = ymin, d = ymax;
    if (originAlwaysViewable) {
        a = std::min(a, axisIntersection.x);
        b = std::max(b, axisIntersection.x);
        c = std::min(c, axisIntersection.y);
        d = std::max(d, axisIntersection.y);
    } else {
        axisIntersection.x = std::clamp(axisIntersection.x, std::min(a, b), std::max(a, b));
        axisIntersection.y = std::clamp(axisIntersection.y, std::min(c, d), std::max(c, d));
    }
    auto fit = [&](int flags) {
        if (actualExtents)
            fitActualExtents(context, a, b, c, d, flags);
        else
            fitAxesInView(context, a, b, c, d, flags, measureForm::graphics);
    };
    fit(getAxesStyle());
    finishLayout(a, b, c, d, fit);
    // Widening may bring new ticks to an edge: a few rounds settle it.
    for (int round = 0; round < 3 && widenForLabels(context, a, b, c, d); ++round)
        finishLayout(a, b, c, d, fit);
}

bool coordSys::widenForLabels(wxGraphicsContext* context, double& a, double& b, double& c, double& d)
{
    const wxSize size = getDrawSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    // A label keeps two pixels clear of the edges, so that its ink stays whole (its size is
    // measured in whole pixels, truncated).
    constexpr double kGap = 2;
    graphMargins reach; // pixels past the left, right, top and bottom limits
    for (const plotGeometryStep& step : figureAxes(context).steps) {
        const auto* label = std::get_if<plotStep::text>(&step);
        if (label == nullptr || label->rotation != 0)
            continue;
        const wxSize extent = measureLabel(label->content);
        reach.left = std::max(reach.left, kGap - label->x);
        reach.right = std::max(reach.right, label->x + extent.x + kGap - size.x);
        reach.top = std::max(reach.top, kGap - label->y);
        reach.bottom = std::max(reach.bottom, label->y + extent.y + kGap - size.y);
    }
    // Less than half a pixel is the rounding of the label positions.
    constexpr double kSlack = 0.5;
    // Widening by m units on either side of a range r drawn on n pixels leaves the new ends
    // p pixels further out when m = p r / (n - p_low - p_high).
    auto widen = [&](double& low, double& high, double reachLow, double reachHigh, double pixels) {
        reachLow = reachLow > kSlack ? reachLow : 0;
        reachHigh = reachHigh > kSlack ? reachHigh : 0;
        const double room = pixels - reachLow - reachHigh;
        if ((reachLow == 0 && reachHigh == 0) || room <= 0)
            return false;
        const double range = high - low;
        low -= reachLow * range / room;
        high += reachHigh * range / room;
        return true;
    };
    const bool x = widen(a, b, reach.left, reach.right, size.x);
    const bool y = widen(c, d, reach.bottom, reach.top, size.y);
    return x || y;
}

} // namespace qm
