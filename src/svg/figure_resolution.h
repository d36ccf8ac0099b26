#pragma once
// Figures (graphs and geometry figures) are laid out and drawn in pixels at this
// resolution; the SVG they are recorded as measures in millimetres, and a recorded label's
// font size is counted in these pixels.

namespace SVG {

constexpr double kFigurePixelsPerInch = 160.0;
constexpr double kFigurePixelMm = 25.4 / kFigurePixelsPerInch;

} // namespace SVG
