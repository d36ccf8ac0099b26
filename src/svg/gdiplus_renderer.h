#pragma once
// The renderer of SVG documents on the drawing layer: paths, pens, brushes and fonts
// made once at build time, drawn on a gfx::Graphics whose page unit is points.
#include "svg/renderer.h"

#include "platform/graphics/graphics.h"

namespace gfx {
class PrivateFontCollection;
}

namespace SVG {

// Font families other than "Times New Roman" and "Arial" come from this collection once
// it is set (the application state sets it after loading its fonts and owns it); until
// then they come from the installed fonts. Null unsets it.
void set_svg_font_collection(const gfx::PrivateFontCollection* collection);
const gfx::PrivateFontCollection* svg_font_collection();

class GdiplusRenderer : public Renderer {
public:
    // A renderer over an existing Graphics (not owned, not changed). Null makes a
    // renderer that only builds documents; it must not be asked to draw.
    explicit GdiplusRenderer(gfx::Graphics* graphics);

    std::unique_ptr<PathData> CreatePathData() override;
    std::unique_ptr<StyleData> CreateStyleData() override;
    std::unique_ptr<ImageData> CreateImageData() override;
    void StrokePath(PathData& path, const StyleData& style) override;
    void FillPath(PathData& path, const StyleData& style) override;
    void DrawText(const std::string& text, double x, double y, const StyleData& style) override;
    // A DVI image may throw texwx::DviError; the page unit and transform are put back
    // before it leaves.
    void DrawImage(const ImageData& image, double x, double y, double width, double height,
                   const StyleData& style) override;
    void MeasureText(const std::string& text, double& width, double& height, double& descent,
                     const StyleData& style) override;
    void SetClip(double x, double y, double width, double height) override;
    void GetClipBounds(double& x, double& y, double& width, double& height) override;
    void SetTransform(const Matrix2D& matrix) override;
    Matrix2D GetTransform() override;

private:
    // False while the last transform set was not finite or not invertible: what would be
    // drawn under it is skipped.
    bool CanDraw() const { return graphics_ && transform_usable_; }

    gfx::Graphics* graphics_;
    bool transform_usable_ = true;
    Matrix2D unusable_transform_;
};

} // namespace SVG
