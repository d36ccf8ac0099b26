// Layout of a coordSys: label measuring, margins, fitting the axes and their labels into
// the view, equal scaling.
#include "graph/coord_sys.h"

#include "graph/graph_numeric.h"
#include "util/text_helpers.h"

#include <algorithm>
#include <variant>

namespace {

// Takes width and height maxima separately, so a size started at 0 by 0 grows to hold every label
// measured; an empty list stays 0 by 0.
wxSize max_size(wxSize a, const wxSize& b)
{
    return wxSize(std::max(a.GetWidth(), b.GetWidth()), std::max(a.GetHeight(), b.GetHeight()));
}

// The largest tick label of one axis: its custom labels, else the numbers of its major
// ticks, leaving out the 0 where the other axis is shown.
wxSize measure_tick_labels(const coordSys& sys, bool has_custom, const std::vector<wxString>& custom,
                           const coordAxis& axis, bool other_axis_shown, bool trig)
{
    wxFont font = sys.tickLabelFont();
    wxSize size(0, 0);
    // Custom labels replace the numbers outright, and no zero is skipped among them.
    if (has_custom) {
        for (const auto& label : custom)
            size = max_size(size, sys.measureText(label, font));
        return size;
    }
    std::vector<double> ticks;
    axis.getTickPositions(ticks, 1);
    for (double v : ticks) {
        // The zero test is made on formatted text, so any tick value that formats as "0" is
        // skipped, not only an exact 0.0.
        if (graph_detail::format_5g(v) == "0" && other_axis_shown)
            continue;
        size = max_size(size, sys.measureText(sys.tickLabelText(v, trig), font));
    }
    return size;
}

} // namespace

wxFont coordSys::tickLabelFont() const
{
    return wxFont(fontSize, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Times New Roman");
}

wxFont coordSys::axisLabelFont() const
{
    return wxFont(fontSize + 2, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL, false, "Times New Roman");
}

wxSize coordSys::measureText(const wxString& text, const wxFont& font) const
{
    int w = 0, h = 0;
    text_extent_gc(text, w, h, font);
    return wxSize(w, h);
}

wxString coordSys::piMark() const
{
    return wxString(wxUniChar(0x03C0));
}

// In trig mode the value counts multiples of pi: "1" becomes "π", "-1" becomes "-π", "0" stays
// "0", and any other text gets the mark appended.
wxString coordSys::tickLabelText(double value, bool trig) const
{
    wxString t = wxString::FromUTF8(graph_detail::format_5g(value));
    if (trig) {
        if (t == "1")
            t = piMark();
        else if (t == "-1")
            t = "-" + piMark();
        else if (t != "0")
            t += piMark();
    }
    return t;
}

wxSize coordSys::measureXTickLabels(wxGraphicsContext*)
{
    return measure_tick_labels(*this, hasCustomXTickLabels, customXTickLabels, xAxis, yAxis.shown, xTrigScale);
}

wxSize coordSys::measureYTickLabels(wxGraphicsContext*)
{
    return measure_tick_labels(*this, hasCustomYTickLabels, customYTickLabels, yAxis, xAxis.shown, yTrigScale);
}

wxSize coordSys::measureXAxisLabel(wxGraphicsContext*)
{
    return measureText(xAxis.label, axisLabelFont());
}

wxSize coordSys::measureYAxisLabel(wxGraphicsContext*)
{
    return measureText(yAxis.label, axisLabelFont());
}

graphMargins coordSys::measureMarginsPx(wxGraphicsContext* context, bool withYAxisLabel, measureForm form)
{
    // Base pixel margins are 20 left and right and 15 top and bottom; each label size is added on
    // the side its position bits choose.
    graphMargins m{20, 20, 15, 15};
    wxSize yTicks = measureYTickLabels(context);
    if (yTickLabelPosition & 4)
        m.left += yTicks.GetWidth();
    else
        m.right += yTicks.GetWidth();
    if (withYAxisLabel) {
        wxSize yLabel = measureYAxisLabel(context);
        if (yAxisLabelPosition & 4)
            m.left += yLabel.GetWidth();
        else
            m.right += yLabel.GetWidth();
    }
    // Five more pixels separate tick labels from the axis label on a shared side: a 30 pixel tick
    // column and a 12 pixel label, both on the left, give 20 + 30 + 12 + 5 = 67.
    if ((yTickLabelPosition & 4) && (yAxisLabelPosition & 4))
        m.left += 5;
    if ((yTickLabelPosition & 8) && (yAxisLabelPosition & 8))
        m.right += 5;

    wxSize xTicks = measureXTickLabels(context);
    if (xTickLabelPosition & 2)
        m.top += xTicks.GetHeight();
    else
        m.bottom += xTicks.GetHeight();
    wxSize xLabel = measureXAxisLabel(context);
    if (xAxisLabelPosition & 2)
        m.top += xLabel.GetHeight();
    else
        m.bottom += xLabel.GetHeight();
    if ((xTickLabelPosition & 2) && (xAxisLabelPosition & 2))
        m.top += 5;
    if ((xTickLabelPosition & 1) && (xAxisLabelPosition & 1))
        m.bottom += 5;

    if (form == measureForm::graphics && xTickLabelRotation > 0)
        m.bottom += 65;
    return m;
}

graphMargins coordSys::measureAxisMargins(wxGraphicsContext* context, bool scaled, measureForm form)
{
    graphMargins px = measureMarginsPx(context, true, form);
    // Pixel margins become world lengths at the current ranges, so callers set the ranges first.
    graphMargins m{pixelLengthToWorldX(px.left), pixelLengthToWorldX(px.right), pixelLengthToWorldY(px.top),
                   pixelLengthToWorldY(px.bottom)};
    // After a range R is widened by m, the margin must still span p of its w pixels: m = R p / (w
    // - p), the plain conversion times w / (w - p); 400 pixels and a 40 pixel margin give a factor
    // of about 1.11.
    if (scaled) {
        wxSize s = getDrawSize();
        double w = s.GetWidth(), h = s.GetHeight();
        if (w - px.left != 0)
            m.left *= w / (w - px.left);
        if (w - px.right != 0)
            m.right *= w / (w - px.right);
        if (h - px.top != 0)
            m.top *= h / (h - px.top);
        if (h - px.bottom != 0)
            m.bottom *= h / (h - px.bottom);
    }
    m.left /= kx();
    m.right /= kx();
    m.top /= ky();
    m.bottom /= ky();
    return m;
}

graphMargins coordSys::measureMargins(wxGraphicsContext* context, bool fitted)
{
    graphMargins px = measureMarginsPx(context, false, measureForm::graphics);
    wxSize s = getDrawSize();
    // Pixels per unit of axis length left after the margins: 500 pixels, 50 + 50 of margin and a
    // length of 8 give sx = 50, so a 50 pixel margin becomes 1.
    double sx = (s.GetWidth() - px.left - px.right) / xAxis.getLength();
    double sy = (s.GetHeight() - px.top - px.bottom) / yAxis.getLength();
    if (fitted && sx > 0 && sy > 0)
        return graphMargins{px.left / sx, px.right / sx, px.top / sy, px.bottom / sy};
    // Unfitted, or a drawing too small to hold its own margins.
    return graphMargins{pixelLengthToWorldX(px.left) / kx(), pixelLengthToWorldX(px.right) / kx(),
                        pixelLengthToWorldY(px.top) / ky(), pixelLengthToWorldY(px.bottom) / ky()};
}

void coordSys::fitAxesInView(wxGraphicsContext* context, double& a, double& b, double& c, double& d, int flags,
                             measureForm form)
{
    // The ranges are set first because the margins, tick labels included, are measured against
    // them.
    xAxis.setRange(a, b);
    yAxis.setRange(c, d);
    graphMargins m = measureAxisMargins(context, true, form);
    double ix = axisIntersection.x, iy = axisIntersection.y;
    // For both axes with the origin not forced into view, a range is widened only if one of its
    // ends lies in the margin band around the intersection; with ix = 0, margins 0.5 and 0.3, a =
    // -0.2 and b = 10, a is inside, so x becomes -0.5 to 10.
    if (!originAlwaysViewable && flags == 3) {
        flags = 0;
        auto inBand = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
        if (inBand(a, ix - m.left, ix + m.right) || inBand(b, ix - m.left, ix + m.right))
            flags |= 2;
        if (inBand(c, iy - m.bottom, iy + m.top) || inBand(d, iy - m.bottom, iy + m.top))
            flags |= 1;
    }
    // Bit 2 widens the x range around ix and bit 1 the y range around iy; min and max only ever
    // grow them.
    if (flags & 2) {
        a = std::min(a, ix - m.left);
        b = std::max(b, ix + m.right);
    }
    if (flags & 1) {
        c = std::min(c, iy - m.bottom);
        d = std::max(d, iy + m.top);
    }
}

void coordSys::fitActualExtents(wxGraphicsContext* context, double& a, double& b, double& c, double& d, int flags)
{
    xAxis.setRange(a, b);
    yAxis.setRange(c, d);
    graphMargins m = measureMargins(context, true);
    // Only both axes with the origin not forced get padding, on all four sides at once; the axes
    // themselves keep the unpadded ranges set above.
    if (!originAlwaysViewable && flags == 3) {
        a -= m.left;
        b += m.right;
        c -= m.bottom;
        d += m.top;
    }
}

void coordSys::applyEqualScaling(double& a, double& b, double& c, double& d) const
{
    wxSize s = getDrawSize();
    double w = s.GetWidth() == 0 ? 1 : s.GetWidth();
    double h = s.GetHeight() == 0 ? 1 : s.GetHeight();
    double r = w / h;
    double X = (b - a) * kx();
    double Y = (d - c) * ky();
    // The shorter side grows, half at each end, until its scaled aspect matches the drawing's: w =
    // 400, h = 200 and X = Y = 10 give r = 2, so each x end moves (20 - 10) / 2 = 5 scaled units
    // out.
    if (X / Y > r) {
        double grow = (X / r - Y) / 2 / ky();
        c -= grow;
        d += grow;
    } else {
        double grow = (Y * r - X) / 2 / kx();
        a -= grow;
        b += grow;
    }
}

void coordSys::layout()
{
    double a = xmin, b = xmax, c = ymin, d = ymax;
    const double ix = axisIntersection.x, iy = axisIntersection.y;
    if (originAlwaysViewable) {
        a = std::min(a, ix);
        b = std::max(b, ix);
        c = std::min(c, iy);
        d = std::max(d, iy);
    }
    // fit captures a to d by reference, so finishLayout and keepLabelsWhole refit the same values
    // they are changing.
    auto fit = [&](int flags) { fitAxesInView(nullptr, a, b, c, d, flags, measureForm::device); };
    fit(getAxesStyle());
    finishLayout(a, b, c, d, fit);
    if (keepsLabelsWhole())
        keepLabelsWhole(nullptr, a, b, c, d, fit);
}

std::vector<coordSys::placedLabel> coordSys::uprightAxisLabels(wxGraphicsContext*)
{
    // The axes as the window draws them, each label measured in the font it is drawn in.
    const plotGeometry axes = axesGeometry(axesMetrics::graph(),
                                           [this] { return measureAxisMargins(nullptr, false, measureForm::device); });
    std::vector<placedLabel> labels;
    wxFont font = tickLabelFont();
    // A font step sets the font for the text steps after it; rotated labels are skipped, so only
    // upright boxes are returned.
    for (const plotGeometryStep& step : axes.steps) {
        if (const auto* face = std::get_if<plotStep::font>(&step))
            font = face->face;
        const auto* label = std::get_if<plotStep::text>(&step);
        if (label != nullptr && label->rotation == 0)
            labels.push_back({label->x, label->y, measureText(label->content, font)});
    }
    return labels;
}

void coordSys::keepLabelsWhole(wxGraphicsContext* context, double& a, double& b, double& c, double& d,
                               const std::function<void(int flags)>& fit)
{
    const wxSize size = getDrawSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // A label keeps two pixels clear of the edges, so that its ink stays whole (its size is
    // measured in whole pixels, truncated).
    constexpr double kGap = 2;
    // Less than half a pixel is the rounding of the label positions.
    constexpr double kSlack = 0.5;
    // Widening by m units on either side of a range r drawn on n pixels leaves the new ends
    // p pixels further out when m = p r / (n - p_low - p_high).
    auto widen = [&](double& low, double& high, double reachLow, double reachHigh, double pixels) {
        // Reaches within kSlack are dropped, so rounding alone never widens a range.
        reachLow = reachLow > kSlack ? reachLow : 0;
        reachHigh = reachHigh > kSlack ? reachHigh : 0;
        const double room = pixels - reachLow - reachHigh;
        // With nothing to move, or labels needing more pixels than the drawing has, the range
        // stays as it is and false is returned.
        if ((reachLow == 0 && reachHigh == 0) || room <= 0)
            return false;
        const double range = high - low;
        // 400 pixels showing 0 to 10 with a label 20 pixels past the low end: room is 380, low
        // moves by 20 × 10 / 380 ≈ 0.526, which is 20 of 400 pixels of the new 10.526 range.
        low -= reachLow * range / room;
        high += reachHigh * range / room;
        return true;
    };
    // finishLayout can change the ranges and so move the labels, so the reach is measured afresh
    // each round, for at most three; a round with nothing to widen ends the loop.
    for (int round = 0; round < 3; ++round) {
        graphMargins reach; // pixels past the left, right, top and bottom limits
        for (const placedLabel& label : uprightAxisLabels(context)) {
            reach.left = std::max(reach.left, kGap - label.x);
            reach.right = std::max(reach.right, label.x + label.size.x + kGap - size.x);
            reach.top = std::max(reach.top, kGap - label.y);
            reach.bottom = std::max(reach.bottom, label.y + label.size.y + kGap - size.y);
        }
        const bool x = widen(a, b, reach.left, reach.right, size.x);
        // World y runs upward, so its low end c takes the bottom reach and d the top.
        const bool y = widen(c, d, reach.bottom, reach.top, size.y);
        if (!x && !y)
            return;
        finishLayout(a, b, c, d, fit);
    }
}

void coordSys::finishLayout(double& a, double& b, double& c, double& d, const std::function<void(int flags)>& fit)
{
    const double ix = axisIntersection.x, iy = axisIntersection.y;
    if (equalScaling) {
        applyEqualScaling(a, b, c, d);
        // When axes must stay visible without forcing the origin, the ranges containing the
        // intersection are refitted, then equalised again, since the fit can widen one range.
        if (axesAlwaysViewable && !originAlwaysViewable) {
            const bool inX = a <= ix && ix <= b, inY = c <= iy && iy <= d;
            // An ix inside the x range gives flag 1, refitting y around iy; an iy inside gives 2,
            // and both give 3.
            const int flags = inX && inY ? 3 : inX ? 1 : inY ? 2 : 0;
            if (flags != 0)
                fit(flags);
            applyEqualScaling(a, b, c, d);
        }
    }
    xAxis.setRange(a, b);
    yAxis.setRange(c, d);
    // The axis with the larger tick unit takes the other's major and minor units, so x unit 2 and
    // y unit 1 both become 1.
    if (equalScaling && xAxis.shown && yAxis.shown && xTrigScale == yTrigScale && xAxis.autoScale &&
        xAxis.minorAutoScale && yAxis.autoScale && yAxis.minorAutoScale) {
        if (xAxis.getTickUnit() >= yAxis.getTickUnit()) {
            xAxis.setTickUnit(yAxis.getTickUnit());
            xAxis.setMinorTickUnit(yAxis.getMinorTickUnit());
        } else {
            yAxis.setTickUnit(xAxis.getTickUnit());
            yAxis.setMinorTickUnit(xAxis.getMinorTickUnit());
        }
    }
}

wxPoint coordSys::getAxesCrossingPixel()
{
    return axesCrossingPixel([this] { return measureAxisMargins(nullptr, false); });
}

wxRealPoint coordSys::getAxesCrossing()
{
    wxPoint p = getAxesCrossingPixel();
    return pixelToWorld(p.x, p.y);
}
