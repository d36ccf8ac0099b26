/*
 * Resolves a pen's dash style into dash lengths, with built-in patterns for the named styles and
 * cleaned-up values for a custom list.
 */
#include "platform/graphics/pen.h"

#include <cmath>

namespace gfx {

void Pen::SetDashPattern(const float* values, int count)
{
    dash_pattern_.clear();
    if (values && count > 0)
        dash_pattern_.assign(values, values + count);
    // An empty or null list still selects Custom; effective_dashes then finds a zero sum and draws
    // solid.
    dash_style_ = DashStyle::Custom;
}

std::vector<double> Pen::effective_dashes() const
{
    std::vector<double> d;
    switch (dash_style_) {
    case DashStyle::Solid: return d;
    case DashStyle::Dash: d = {3, 1}; break;
    case DashStyle::Dot: d = {1, 1}; break;
    case DashStyle::DashDot: d = {3, 1, 1, 1}; break;
    case DashStyle::DashDotDot: d = {3, 1, 1, 1, 1, 1}; break;
    case DashStyle::Custom:
        for (float v : dash_pattern_)
            d.push_back(std::isfinite(v) && v > 0 ? v : 0.0);
        break;
    }
    double sum = 0;
    for (double v : d)
        sum += v;
    // A sum that is zero, NaN or infinite, for example when every entry became 0, clears the list,
    // which means solid.
    if (!(sum > 0) || !std::isfinite(sum))
        d.clear();
    return d;
}

} // namespace gfx
