#pragma once
#include "platform/graphics/brush.h"
#include "platform/graphics/types.h"

#include <optional>
#include <vector>

namespace gfx {

// Arrow head as a custom line cap: width and height in multiples of the pen width, so the
// head grows with the pen. The tip sits on the end of the line.
class AdjustableArrowCap {
public:
    AdjustableArrowCap(float height, float width, bool filled = true) : height_(height), width_(width), filled_(filled)
    {
    }
    float GetHeight() const { return height_; }
    float GetWidth() const { return width_; }
    bool IsFilled() const { return filled_; }
private:
    float height_, width_;
    bool filled_;
};

// A pen: colour, width in world units (0 draws one device pixel wide), caps, joins and
// dashes. Dash lengths and the dash offset are multiples of the width.
class Pen {
public:
    explicit Pen(Color color, float width = 1.0f) : color_(color), width_(width) {}
    explicit Pen(const Brush& brush, float width = 1.0f) : color_(brush.GetColor()), width_(width) {}

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float GetWidth() const { return width_; }

    void SetStartCap(LineCap cap) { start_cap_ = cap; }
    void SetLineCap(LineCap start, LineCap end, DashCap dash)
    {
        start_cap_ = start;
        end_cap_ = end;
        dash_cap_ = dash;
    }
    LineCap GetStartCap() const { return start_cap_; }
    LineCap GetEndCap() const { return end_cap_; }
    DashCap GetDashCap() const { return dash_cap_; }
    // Setting a custom cap also sets the cap kind to Custom.
    void SetCustomStartCap(const AdjustableArrowCap& cap)
    {
        custom_start_ = cap;
        start_cap_ = LineCap::Custom;
    }
    void SetCustomEndCap(const AdjustableArrowCap& cap)
    {
        custom_end_ = cap;
        end_cap_ = LineCap::Custom;
    }
    const std::optional<AdjustableArrowCap>& GetCustomStartCap() const { return custom_start_; }
    const std::optional<AdjustableArrowCap>& GetCustomEndCap() const { return custom_end_; }

    void SetLineJoin(LineJoin join) { join_ = join; }
    LineJoin GetLineJoin() const { return join_; }
    void SetMiterLimit(float limit) { miter_limit_ = limit; }
    float GetMiterLimit() const { return miter_limit_; }

    void SetDashStyle(DashStyle style) { dash_style_ = style; }
    DashStyle GetDashStyle() const { return dash_style_; }
    // Any list is accepted; when drawing, negative entries count as 0 and a list that
    // sums to nothing (or is not finite) draws solid.
    void SetDashPattern(const float* values, int count);
    const std::vector<float>& GetDashPattern() const { return dash_pattern_; }
    void SetDashOffset(float offset) { dash_offset_ = offset; }
    float GetDashOffset() const { return dash_offset_; }

    // The dash lengths in use for the current style, in multiples of the width.
    std::vector<double> effective_dashes() const;

private:
    Color color_;
    float width_;
    LineCap start_cap_ = LineCap::Flat;
    LineCap end_cap_ = LineCap::Flat;
    DashCap dash_cap_ = DashCap::Flat;
    std::optional<AdjustableArrowCap> custom_start_;
    std::optional<AdjustableArrowCap> custom_end_;
    LineJoin join_ = LineJoin::Miter;
    float miter_limit_ = 10.0f;
    DashStyle dash_style_ = DashStyle::Solid;
    std::vector<float> dash_pattern_;
    float dash_offset_ = 0;
};

} // namespace gfx
