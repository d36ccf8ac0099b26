#pragma once
// Plays the records of an enhanced metafile through the drawing layer.
#include "platform/emf/emf_reader.h"
#include "platform/graphics/graphics.h"

namespace gfx {

// How deep SaveDC nests; deeper saves are ignored.
constexpr int kEmfMaxSaveDepth = 256;

// Draws the metafile so that its frame fills the rectangle (world units of g). The
// graphics' transform, page unit and clip are the same afterwards. Records the player
// does not know are skipped; a malformed record ends the picture there.
Status play_emf(Graphics& g, const uint8_t* data, size_t size, double x, double y, double width, double height);

} // namespace gfx
