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
    keepLabelsWhole(context, a, b, c, d, fit);
}

std::vector<coordSys::placedLabel> coordSys::uprightAxisLabels(wxGraphicsContext* context)
{
    std::vector<placedLabel> labels;
    for (const plotGeometryStep& step : figureAxes(context).steps) {
        const auto* label = std::get_if<plotStep::text>(&step);
        if (label != nullptr && label->rotation == 0)
            labels.push_back({label->x, label->y, measureLabel(label->content)});
    }
    return labels;
}

} // namespace qm
