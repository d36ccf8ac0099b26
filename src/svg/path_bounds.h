#pragma once
// The exact box of a path given through the PathData operations: curves and arcs add
// their extreme points, not their control points, so a circle made of two half arcs has
// its full box. No pen and no transform.

namespace SVG {

class PathBounds {
public:
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // A cubic Bezier curve from the current point.
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y);
    // An elliptical arc in SVG endpoint form (rotation in degrees) from the current point.
    // Radii too small to reach the end grow until they do; with a radius of 0, or an end
    // equal to the start, the arc is a straight line.
    void ArcTo(double rx, double ry, double rotation, double x, double y, bool large_arc, bool sweep);
    // Closing a figure leaves the current point where it is and adds nothing.

    bool IsEmpty() const { return !any_; }
    // Zeros while the path has no point.
    void Get(double& x, double& y, double& width, double& height) const;

private:
    void Extend(double x, double y);

    double current_x_ = 0.0;
    double current_y_ = 0.0;
    bool any_ = false;
    double min_x_ = 0.0, min_y_ = 0.0, max_x_ = 0.0, max_y_ = 0.0;
};

} // namespace SVG
