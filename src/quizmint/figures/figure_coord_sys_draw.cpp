// Axes, ticks, labels and grid of the figures' coordinate system: the graph's computed
// picture with the figure's own measures, heads and cut ranges, its labels set by the
// plain-label typesetter.
#include "graph/gc_helpers.h"
#include "graph/graph_numeric.h"
#include "quizmint/figures/figure_coord_sys.h"
#include "quizmint/figures/figure_units.h"
#include "quizmint/figures/plain_label.h"
#include "svg/svg_context.h"

#include <cmath>
#include <wx/graphics.h>

namespace qm {

namespace {

// The tick length in figure pixels, from which the other axis measures below are derived.
constexpr int tick = 5;

} // namespace

wxSize coordSys::measureLabel(const wxString& text) const
{
    // With a null context typeset_plain_label only measures; the baseline is passed by reference
    // and starts at plainLabelMeasure.
    double baseline = plainLabelMeasure;
    const PlainLabelSize size = typeset_plain_label(text, baseline, nullptr, "custom", false);
    return wxSize(figurePixels(size.width), figurePixels(size.height));
}

wxSize coordSys::measureText(const wxString& text, const wxFont&) const
{
    return measureLabel(text);
}

wxString coordSys::piMark() const
{
    return wxString(wxUniChar(0x00F0));
}

void coordSys::drawLabel(wxGraphicsContext* context, const wxString& text, double x, double y, double rotation) const
{
    if (text.empty())
        return;
    // The state is saved so that the translation, rotation and scale below do not carry over to
    // later drawing.
    context->PushState();
    context->Translate(x, y);
    context->Rotate(rotation * M_PI / 180);
    // Other contexts are scaled from their device DPI to figure pixels; SVG contexts are left
    // unscaled. The 96 stays if GetDPI leaves the values unchanged.
    if (dynamic_cast<SVG::SVGContext*>(context) == nullptr) {
        wxDouble dpiX = 96, dpiY = 96;
        context->GetDPI(&dpiX, &dpiY);
        context->Scale(kFigurePixelsPerInch / dpiX, kFigurePixelsPerInch / dpiY);
    }
    double baseline = plainLabelMeasure;
    // The measuring pass runs first on the same baseline variable, so the drawing pass starts from
    // the baseline it left.
    typeset_plain_label(text, baseline, nullptr, "custom", false);
    typeset_plain_label(text, baseline, context, "custom", false);
    context->PopState();
}

axesMetrics coordSys::figureAxesMetrics() const
{
    axesMetrics mt;
    mt.tickOut = tick;
    mt.tickIn = tick + 1;
    // 5 × 2.5 = 12.5, which truncates to a head length of 12.
    mt.headLength = static_cast<int>(tick * 2.5);
    mt.headHalfWidth = tick;
    mt.xTickLabelBelow = 15;
    mt.xTickLabelAbove = 5;
    mt.yTickLabelLeft = 10;
    mt.yTickLabelRight = 15;
    mt.yNumberDrop = 5;
    mt.rotateCustomXLabels = true;
    mt.axisLabelGap = 5;
    mt.xLabelBelowTicksGap = 5;
    mt.originRadius = 9.5;
    mt.originCircleWhenKeptInView = true;
    mt.withFonts = false;
    mt.arrowStyle = arrowStyle;
    mt.cutXMin = cutxMin;
    mt.cutXMax = cutxMax;
    mt.cutYMin = cutyMin;
    mt.cutYMax = cutyMax;
    return mt;
}

plotGeometry coordSys::figureAxes(wxGraphicsContext* context)
{
    // Margins are measured only when the geometry asks for them, and the choice matches layout's:
    // plot margins with actualExtents, axis margins otherwise.
    auto margins = [&] { return actualExtents ? measureMargins(context, false) : measureAxisMargins(context, false); };
    return axesGeometry(figureAxesMetrics(), margins);
}

void coordSys::drawAxes(wxGraphicsContext* context)
{
    gc_draw_geometry(context, figureAxes(context),
                     [&](const plotStep::text& t) { drawLabel(context, t.content, t.x, t.y, t.rotation); });
}

void coordSys::drawGrid(wxGraphicsContext* context)
{
    gc_draw_geometry(context, gridGeometry(figureGridWindow()));
}

gridWindow coordSys::figureGridWindow() const
{
    // A reversed range, such as the defaults 1 and -1, means no cut, so the grid covers its whole
    // area.
    if (cutxMax < cutxMin || cutyMax < cutyMin)
        return gridArea();
    // Lines only inside the cut rectangle; the circles of a polar grid are not cut.
    const double x1 = worldToPixelX(cutxMin), x2 = worldToPixelX(cutxMax);
    // Pixel y grows downwards, so the top edge y1 comes from cutyMax and the bottom edge y2 from
    // cutyMin.
    const double y1 = worldToPixelY(cutyMax), y2 = worldToPixelY(cutyMin);
    return {x1, x2, y1, y2, y1, y2, x1, x2};
}

} // namespace qm
