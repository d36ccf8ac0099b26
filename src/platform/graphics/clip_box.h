#pragma once
// A clip that is one rectangle in device units, known exactly. Cairo hands out a clip whose
// edges do not fall on whole device units only as the whole units around it (on a PDF page,
// whole points), so a clip handed on to a picture's own context would reach past its edge
// by up to a unit; the rectangle a Graphics set is kept to hand on instead.
#include "platform/graphics/matrix.h"
#include "platform/graphics/types.h"

#include <cairo.h>
#include <optional>

namespace gfx {

// The rectangle in device units, when the transform keeps its sides along the axes.
std::optional<RectF> device_box(const RectF& rect, const Matrix& world_to_device);

// The overlap of two rectangles, none when they do not overlap.
std::optional<RectF> overlap(const RectF& a, const RectF& b);

// Whether the context's clip is `box` (device units) now: its edges lie where the box's
// lie and nothing of it reaches past them.
bool clip_is_box(cairo_t* cr, const RectF& box);

// Whether the context has no clip: its clip covers all its target does without one.
bool clip_is_unbounded(cairo_t* cr);

} // namespace gfx
