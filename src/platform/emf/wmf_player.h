#pragma once
// Plays the records of a Windows metafile through the drawing layer.
#include "platform/graphics/graphics.h"

namespace gfx {

// Draws the metafile so that its picture fills the rectangle (world units of g): its
// records become enhanced-metafile records (wmf_to_emf.h), which the EMF player draws.
// InvalidParameter when the bytes are no WMF; the graphics are left as they were.
Status play_wmf(Graphics& g, const uint8_t* data, size_t size, double x, double y, double width, double height);

} // namespace gfx
