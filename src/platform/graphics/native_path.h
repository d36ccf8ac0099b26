#pragma once
// Reading back a path that wxWidgets' Cairo renderer built: wxGraphicsPath::GetNativePath
// hands out a copy of the Cairo path, which this turns into plain segments (moves, lines,
// cubic curves, closes). Arcs and circles come as the curves Cairo made of them.
#include <vector>

namespace gfx {

struct NativePathSegment {
    enum Kind { Move, Line, Curve, Close };
    Kind kind = Move;
    // Move and Line use point 0; Curve uses the two control points and the end point.
    double x[3] = {0, 0, 0};
    double y[3] = {0, 0, 0};
};

// The segments of a cairo_path_t (as void*, the way wxGraphicsPath hands it out). False
// when the path reports an error (then `out` is empty).
bool read_native_path(const void* cairo_path, std::vector<NativePathSegment>& out);

} // namespace gfx
