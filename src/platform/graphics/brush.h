#pragma once
#include "platform/graphics/types.h"

namespace gfx {

// Base of the brushes; only solid colour brushes exist.
class Brush {
public:
    virtual ~Brush() = default;
    virtual Color GetColor() const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(Color color) : color_(color) {}
    Color GetColor() const override { return color_; }
    void SetColor(Color color) { color_ = color; }
private:
    Color color_;
};

} // namespace gfx
