#pragma once
#include "platform/graphics/matrix.h"
#include "platform/graphics/types.h"

#include <vector>

namespace gfx {

// A path of figures made of lines and cubic Bezier curves, in world units, with a fill
// mode. Like GDI+, lines and curves added one after the other join into one figure until
// StartFigure or CloseFigure; arcs and closed shapes follow the same rules.
class GraphicsPath {
public:
    enum PointType : unsigned char { Start = 0, Line = 1, Bezier = 3, CloseFlag = 0x80 };
    struct Point {
        double x, y;
        unsigned char type;
    };

    explicit GraphicsPath(FillMode mode = FillMode::Alternate) : fill_mode_(mode) {}

    FillMode GetFillMode() const { return fill_mode_; }
    void SetFillMode(FillMode mode) { fill_mode_ = mode; }

    void Reset();
    void StartFigure();
    void CloseFigure();

    void AddLine(double x1, double y1, double x2, double y2);
    void AddLines(const PointF* points, int count);
    void AddBezier(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void AddBeziers(const PointF* points, int count);
    // Arc of the ellipse inscribed in the box, from start angle over sweep (degrees,
    // clockwise on a y-down page); negative sizes and sweeps are allowed.
    void AddArc(double x, double y, double width, double height, double start_angle, double sweep_angle);
    void AddEllipse(double x, double y, double width, double height);
    void AddRectangle(const RectF& rect);
    void AddPolygon(const PointF* points, int count);
    void AddPie(double x, double y, double width, double height, double start_angle, double sweep_angle);
    void AddPath(const GraphicsPath& other, bool connect);

    // Bounds of the points without pen and with the given transform (none: as stored).
    RectF GetBounds(const Matrix* matrix = nullptr) const;
    bool GetLastPoint(PointF* out) const;
    void Transform(const Matrix& matrix);

    const std::vector<Point>& points() const { return points_; }
    bool empty() const { return points_.empty(); }

    // Continues the current figure with a line or curve from the last point (used by
    // readers that keep a current point, such as the metafile player).
    void LineTo(double x, double y);
    void BezierTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void MoveTo(double x, double y);

private:
    void begin_segment(double x, double y);
    std::vector<Point> points_;
    bool new_figure_ = true;
    FillMode fill_mode_;
};

// Appends the Bezier approximation of an elliptic arc (centre, radii, angles in degrees)
// to out; the first point is not appended. Angles are GDI+'s: measured on the ellipse
// (as on a circle scaled to it), clockwise in y-down space.
void append_arc_beziers(std::vector<GraphicsPath::Point>& out, double cx, double cy, double rx, double ry,
                        double start_deg, double sweep_deg, double& first_x, double& first_y);

} // namespace gfx
