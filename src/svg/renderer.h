#pragma once
// The abstract drawing interface that SVG nodes build and draw through, and the three
// kinds of objects a renderer makes for them. Coordinates are doubles in points in the
// current user space.
#include "svg/matrix2d.h"

#include <memory>
#include <string>

class PaintStyle;

namespace SVG {

class PathData {
public:
    virtual ~PathData() = default;
    virtual void MoveTo(double x, double y) = 0;
    virtual void Close() = 0;
    virtual void LineTo(double x, double y) = 0;
    // A cubic Bezier curve from the current point.
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x, double y) = 0;
    // An elliptical arc in SVG endpoint form; rotation in degrees.
    virtual void ArcTo(double rx, double ry, double rotation, double x, double y, bool large_arc, bool sweep) = 0;
    virtual void GetBounds(double& x, double& y, double& width, double& height) const = 0;
};

class StyleData {
public:
    virtual ~StyleData() = default;
    // `text`: the node draws text, and the data holds the font it is drawn and measured
    // in (other nodes keep none).
    virtual void Set(const PaintStyle& style, bool text) = 0;
};

class ImageData {
public:
    virtual ~ImageData() = default;
    // The image reference (a data URI); anything else keeps nothing.
    virtual void Set(const std::string& reference) = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual std::unique_ptr<PathData> CreatePathData() = 0;
    virtual std::unique_ptr<StyleData> CreateStyleData() = 0;
    virtual std::unique_ptr<ImageData> CreateImageData() = 0;
    virtual void StrokePath(PathData& path, const StyleData& style) = 0;
    virtual void FillPath(PathData& path, const StyleData& style) = 0;
    // `text` is UTF-8; y is the baseline.
    virtual void DrawText(const std::string& text, double x, double y, const StyleData& style) = 0;
    virtual void DrawImage(const ImageData& image, double x, double y, double width, double height,
                           const StyleData& style) = 0;
    // Leaves the outputs untouched when the style cannot measure (no fill).
    virtual void MeasureText(const std::string& text, double& width, double& height, double& descent,
                             const StyleData& style) = 0;
    virtual void SetClip(double x, double y, double width, double height) = 0;
    virtual void GetClipBounds(double& x, double& y, double& width, double& height) = 0;
    virtual void SetTransform(const Matrix2D& matrix) = 0;
    virtual Matrix2D GetTransform() = 0;
};

} // namespace SVG
