#pragma once
// Cutting a shaded triangle down to a rectangle, its colours carried along: a gradient
// triangle of a metafile may reach 2^31 units, and Cairo's mesh patterns take time in
// proportion to their size on the device.
#include <vector>

namespace gfx {

struct ShadedVertex {
    double x, y;
    double r, g, b;
};

struct ClipBox {
    double x1, y1, x2, y2;
};

// The part of the convex polygon inside the box, as a convex polygon whose colours are
// those the polygon's linear shading gives at its corners; empty when nothing is inside.
std::vector<ShadedVertex> clip_shaded_polygon(std::vector<ShadedVertex> polygon, const ClipBox& box);

} // namespace gfx
