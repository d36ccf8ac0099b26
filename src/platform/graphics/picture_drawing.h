#pragma once
// The one way a picture (a metafile, a bitmap, an SVG figure, a recording) reaches a page:
// on a surface of its own, so that whatever goes wrong inside it stays there.
#include "platform/graphics/graphics.h"
#include "platform/graphics/types.h"

#include <functional>
#include <optional>

class wxGraphicsContext;

namespace gfx {

// Runs `draw` on a Graphics of the same page unit, resolution, world transform and clip as
// `g` but on a context of its own, clipped to `box` (world units of g; none: the picture
// may draw wherever g's clip lets it, as the program's own recordings do). On pixels (images,
// windows) the picture draws on a surface of its own that starts as the page below the
// box and replaces it when done; one that leaves its context or its surface in an error
// state is dropped whole. On recordings and PDF pages it draws on the page's surface and
// an error stays in its own context. Either way a failure is reported as GenericError,
// and g, its clip and what is drawn on it later are as if the picture had not failed.
Status draw_picture(Graphics& g, const std::optional<RectF>& box, const std::function<Status(Graphics&)>& draw);

// The same for pictures that draw on a wxGraphicsContext: `draw` gets a context on the
// picture's own surface with the transform of `context`; `box` is in its user units.
Status draw_picture(wxGraphicsContext* context, const RectF& box, const std::function<void(wxGraphicsContext*)>& draw);

} // namespace gfx
