#pragma once
// Figures (graphs and geometry) are laid out and drawn in pixels at this resolution; the
// pictures they make are measured in millimetres.
#include "platform/finite_numbers.h"

#include <cmath>

namespace qm {

constexpr double figurePixelsPerInch = 160.0;
constexpr double figurePixelMm = 25.4 / figurePixelsPerInch;

// A size in millimetres as whole figure pixels, truncated towards zero.
inline int figurePixels(double millimetres)
{
    const double px = millimetres * figurePixelsPerInch / 25.4;
    if (!(px > -1e6 && px < 1e6))
        return 0;
    return static_cast<int>(px);
}

// A size in millimetres as figure pixels, truncated towards zero; 0 when out of range.
inline int truncatedPixels(double mm)
{
    const double px = mm * figurePixelsPerInch / 25.4;
    return platform::truncated_within(px, 1e9);
}

} // namespace qm
