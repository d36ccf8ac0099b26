#pragma once
#include "platform/graphics/types.h"

#include <vector>

namespace gfx {

// A clip region kept in device pixels: either infinite or the union of rectangles.
// Graphics::GetClip hands one out and Graphics::SetClip puts it back, so a caller can
// save and restore a clip around drawing of its own.
class Region {
public:
    Region() = default; // infinite
    explicit Region(const std::vector<RectF>& device_rects) : infinite_(false), rects_(device_rects) {}
    bool IsInfinite() const { return infinite_; }
    const std::vector<RectF>& device_rects() const { return rects_; }
private:
    bool infinite_ = true;
    std::vector<RectF> rects_;
};

} // namespace gfx
