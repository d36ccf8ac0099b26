#pragma once
// The path, style and image data of the drawing-layer renderer.
#include "svg/path_bounds.h"
#include "svg/renderer.h"

#include "platform/graphics/brush.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics_path.h"
#include "platform/graphics/image.h"
#include "platform/graphics/pen.h"

#include <memory>
#include <initializer_list>
#include <optional>

class TexResult;

namespace SVG {

class GdiplusPathData : public PathData {
public:
    void MoveTo(double x, double y) override;
    void Close() override;
    void LineTo(double x, double y) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y) override;
    // The arc as up to four Bezier curves and a closing line to the end point.
    void ArcTo(double rx, double ry, double rotation, double x, double y, bool large_arc, bool sweep) override;
    void GetBounds(double& x, double& y, double& width, double& height) const override;

    gfx::GraphicsPath& path() { return path_; }
    const gfx::GraphicsPath& path() const { return path_; }
    // False once a coordinate was not finite: such a path is not drawn.
    bool IsUsable() const { return usable_; }

private:
    bool Finite(std::initializer_list<double> values);

    gfx::GraphicsPath path_{gfx::FillMode::Alternate};
    PathBounds bounds_;
    float current_x_ = 0.0f;
    float current_y_ = 0.0f;
    bool usable_ = true;
};

class GdiplusStyleData : public StyleData {
public:
    GdiplusStyleData();
    ~GdiplusStyleData() override;
    void Set(const PaintStyle& style, bool text) override;

    const gfx::Pen* pen() const { return pen_ ? &*pen_ : nullptr; }
    const gfx::SolidBrush* brush() const { return brush_ ? &*brush_ : nullptr; }
    const gfx::Font* font() const { return font_.get(); }
    const gfx::FontFamily* family() const { return family_.get(); }
    gfx::FillMode fill_mode() const { return fill_mode_; }

private:
    std::optional<gfx::Pen> pen_;
    std::optional<gfx::SolidBrush> brush_;
    std::unique_ptr<gfx::Font> font_;
    std::unique_ptr<gfx::FontFamily> family_;
    gfx::FillMode fill_mode_ = gfx::FillMode::Winding;
};

class GdiplusImageData : public ImageData {
public:
    GdiplusImageData();
    ~GdiplusImageData() override;
    void Set(const std::string& reference) override;

    const gfx::Bitmap* image() const { return image_.get(); }
    const TexResult* typeset() const { return typeset_.get(); }

private:
    std::unique_ptr<gfx::Bitmap> image_;
    std::unique_ptr<TexResult> typeset_;
};

// PNG pictures wider or taller than this are not decoded (their header says how large
// they are), nor any beyond the drawing layer's pixel cap.
constexpr unsigned kMaxImageSide = gfx::kMaxDecodedPictureSide;

} // namespace SVG
