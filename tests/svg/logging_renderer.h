#pragma once
// A renderer for tests: path data keeps its segments, style data keeps the style record
// it was given, and every drawing call is appended to a log as one line of text.
#include "svg/paint_style.h"
#include "svg/path_bounds.h"
#include "svg/renderer.h"

#include <string>
#include <vector>

namespace svgtest {

std::string num(double v);

class LoggingPathData : public SVG::PathData {
public:
    void MoveTo(double x, double y) override;
    void Close() override;
    void LineTo(double x, double y) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y) override;
    void ArcTo(double rx, double ry, double rotation, double x, double y, bool large, bool sweep) override;
    void GetBounds(double& x, double& y, double& width, double& height) const override;

    // Segments as "M x y", "L x y", "C ...", "A rx ry rot large sweep x y", "Z" (numbers
    // in points, rounded to 4 decimals).
    std::vector<std::string> segments;

private:
    SVG::PathBounds bounds_;
};

class LoggingStyleData : public SVG::StyleData {
public:
    void Set(const PaintStyle& style, bool text) override
    {
        this->style = style;
        this->text = text;
        ++set_count;
    }
    PaintStyle style;
    bool text = false;
    int set_count = 0;
};

class LoggingImageData : public SVG::ImageData {
public:
    void Set(const std::string& reference) override { this->reference = reference; }
    std::string reference;
};

class LoggingRenderer : public SVG::Renderer {
public:
    std::unique_ptr<SVG::PathData> CreatePathData() override;
    std::unique_ptr<SVG::StyleData> CreateStyleData() override;
    std::unique_ptr<SVG::ImageData> CreateImageData() override;
    void StrokePath(SVG::PathData& path, const SVG::StyleData& style) override;
    void FillPath(SVG::PathData& path, const SVG::StyleData& style) override;
    void DrawText(const std::string& text, double x, double y, const SVG::StyleData& style) override;
    void DrawImage(const SVG::ImageData& image, double x, double y, double width, double height,
                   const SVG::StyleData& style) override;
    // Width = 6 points per byte, height = the font size, descent 2; nothing without a fill.
    void MeasureText(const std::string& text, double& width, double& height, double& descent,
                     const SVG::StyleData& style) override;
    void SetClip(double x, double y, double width, double height) override;
    void GetClipBounds(double& x, double& y, double& width, double& height) override;
    void SetTransform(const Matrix2D& matrix) override;
    Matrix2D GetTransform() override { return transform; }

    std::vector<std::string> log;
    Matrix2D transform;
    double clip[4] = {-1000, -1000, 100000, 100000};
};

// The segments of a path data made by a LoggingRenderer, joined with "; ".
std::string segments_of(const SVG::PathData* path);

} // namespace svgtest
