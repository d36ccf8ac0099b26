#pragma once
// Figures (graphs and geometry) are laid out and drawn in pixels at the figure
// resolution; the pictures they make are measured in millimetres.
#include "platform/finite_numbers.h"
#include "svg/figure_resolution.h"

namespace qm {

using SVG::kFigurePixelMm;
using SVG::kFigurePixelsPerInch;

// A size in millimetres as whole figure pixels, truncated towards zero; 0 when it is no
// number or a million pixels or more either way.
inline int figurePixels(double millimetres)
{
    return platform::truncated_within(millimetres * kFigurePixelsPerInch / 25.4, 1e6);
}

} // namespace qm
