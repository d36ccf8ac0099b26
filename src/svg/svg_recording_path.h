#pragma once
// The paths of the recording renderer: the toolkit's path calls kept as SVG path commands
// ("M", "L", "C", "A", "Z"), so arcs stay arcs in the recording. The toolkit builds
// quadratic curves, circles, arcs to a point, ellipses and rounded rectangles from them.
// Paths made by other renderers are ignored by AddPath; a path has no box and contains
// nothing (nothing that records asks).
#include "svg/svg_recording_toolkit_data.h"

#include <array>
#include <string>
#include <vector>

namespace SVG {

class SVGPathData : public wxGraphicsPathData {
public:
    explicit SVGPathData(wxGraphicsRenderer* renderer) : wxGraphicsPathData(renderer) {}
    // The path data of a toolkit path; null when another renderer made it.
    static const SVGPathData* Of(const wxGraphicsPath& path);

    // The SVG path text: numbers with six decimals, each pair followed by a blank. False
    // when a number is not finite: such a path cannot be written.
    bool GetText(std::string& text) const;

    wxGraphicsObjectRefData* Clone() const override;
    void MoveToPoint(wxDouble x, wxDouble y) override;
    void AddLineToPoint(wxDouble x, wxDouble y) override;
    void AddCurveToPoint(wxDouble cx1, wxDouble cy1, wxDouble cx2, wxDouble cy2, wxDouble x, wxDouble y) override;
    void AddPath(const wxGraphicsPathData* path) override;
    void CloseSubpath() override;
    void GetCurrentPoint(wxDouble* x, wxDouble* y) const override;
    // Angles in radians; clockwise as seen with y growing down (the toolkit's sense).
    void AddArc(wxDouble x, wxDouble y, wxDouble r, wxDouble startAngle, wxDouble endAngle, bool clockwise) override;
    void AddRectangle(wxDouble x, wxDouble y, wxDouble w, wxDouble h) override;
    void* GetNativePath() const override { return const_cast<std::vector<Command>*>(&commands_); }
    void UnGetNativePath(void*) const override {}
    // Maps every point, and each arc's ellipse, by the matrix (recording matrices only).
    void Transform(const wxGraphicsMatrixData* matrix) override;
    void GetBox(wxDouble*, wxDouble*, wxDouble*, wxDouble*) const override {}
    bool Contains(wxDouble, wxDouble, wxPolygonFillMode) const override { return false; }

private:
    // One command and its numbers: M and L (x y), C (three points), A (rx ry rotation in
    // degrees, large-arc and sweep flags, end point), Z (none).
    struct Command {
        char letter = 'M';
        std::array<double, 7> v{};
        bool blank_after_close = false; // a transformed path writes "Z "
    };

    void Add(char letter, std::initializer_list<double> values);

    std::vector<Command> commands_;
    double current_x_ = 0, current_y_ = 0;
    double start_x_ = 0, start_y_ = 0;
};

} // namespace SVG
