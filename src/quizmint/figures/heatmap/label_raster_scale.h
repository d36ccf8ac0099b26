#pragma once
// The scales between a geometry figure, the raster of it that the label placement reads
// and the placement's map, shared by the item that draws the raster and the placement
// that reads it and turns its places back into figure positions.

namespace qm::heatmap {

// The raster draws the figure at this many times its size at 96 dpi; the raster's
// offsets and margins grow by the same factor.
constexpr double kRasterScale = 1.3;
// Figure pixel p lies at map pixel p / kFigurePixelsPerMapPixel + kMarginScale * margin.
constexpr double kFigurePixelsPerMapPixel = 1.277;
constexpr double kMarginScale = 1.33;
// A horizontal offset of the raster moves its ink this many map pixels per unit.
constexpr double kColumnShiftPerOffset = 2.1;

} // namespace qm::heatmap
