/*
 * Grows a box over the points of a path as it is traced. MoveTo and LineTo add their end point.
 * CurveTo and ArcTo also add the points inside the segment where x or y reaches an extreme, found
 * from the derivative, and then move to the end point. Every operation starts from the current
 * point left by the one before, so segments must be given in path order.
 */
#include "svg/path_bounds.h"

#include "platform/finite_numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SVG {

namespace {

// The parameters t in (0, 1) where one coordinate of a cubic Bezier curve with the
// control values p0..p3 turns: the roots of its derivative a t^2 + b t + c.
template <typename Visit>
void cubic_turns(double p0, double p1, double p2, double p3, Visit&& visit)
{
    // These are the coefficients of the derivative of cubic_at divided by 3; dividing by 3 leaves
    // its roots unchanged.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    auto inside = [&](double t) {
        // Only t strictly inside (0, 1) counts, because the ends are the current point and the
        // segment's end, which are added elsewhere.
        if (t > 0 && t < 1)
            visit(t);
    };
    // All-zero or non-finite coefficients give no turn. The end points then bound that coordinate.
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (scale == 0 || !std::isfinite(scale))
        return;
    // A leading coefficient that is tiny next to the others is treated as zero, leaving the linear
    // root. For example, 0, 1, 1, 0 gives a = 0, b = -2, c = 1, so t = 0.5, where cubic_at gives
    // 0.75.
    if (std::fabs(a) <= 1e-12 * scale) {
        if (b != 0)
            inside(-c / b);
        return;
    }
    const double discriminant = b * b - 4 * a * c;
    // With no real root the coordinate only rises or only falls across the segment.
    if (discriminant < 0)
        return;
    const double root = std::sqrt(discriminant);
    inside((-b + root) / (2 * a));
    inside((-b - root) / (2 * a));
}

double cubic_at(double p0, double p1, double p2, double p3, double t)
{
    const double s = 1 - t;
    return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
}

} // namespace

void PathBounds::Extend(double x, double y)
{
    // The first point sets all four bounds, so the initial zeros never count.
    min_x_ = any_ ? std::min(min_x_, x) : x;
    min_y_ = any_ ? std::min(min_y_, y) : y;
    max_x_ = any_ ? std::max(max_x_, x) : x;
    max_y_ = any_ ? std::max(max_y_, y) : y;
    any_ = true;
}

void PathBounds::MoveTo(double x, double y)
{
    current_x_ = x;
    current_y_ = y;
    Extend(x, y);
}

void PathBounds::LineTo(double x, double y)
{
    MoveTo(x, y);
}

void PathBounds::CurveTo(double x1, double y1, double x2, double y2, double x, double y)
{
    const double x0 = current_x_;
    const double y0 = current_y_;
    // A turn of either coordinate adds the full curve point at that t.
    auto add = [&](double t) { Extend(cubic_at(x0, x1, x2, x, t), cubic_at(y0, y1, y2, y, t)); };
    cubic_turns(x0, x1, x2, x, add);
    cubic_turns(y0, y1, y2, y, add);
    MoveTo(x, y);
}

void PathBounds::ArcTo(double rx, double ry, double rotation, double x, double y, bool large_arc, bool sweep)
{
    // The centre form of the arc, as the SVG standard converts its endpoint form.
    const double phi = rotation * std::numbers::pi / 180;
    const double cos_phi = std::cos(phi);
    const double sin_phi = std::sin(phi);
    const double x0 = current_x_;
    const double y0 = current_y_;
    const double dx = (x0 - x) / 2;
    const double dy = (y0 - y) / 2;
    const double x1p = cos_phi * dx + sin_phi * dy;
    const double y1p = -sin_phi * dx + cos_phi * dy;
    const double g = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    double k = 0;
    if (g < 0) {
        // A negative g means the radii cannot reach the end. This factor scales them so the end
        // lies exactly on the ellipse, and k stays 0, which puts the centre at the chord's
        // midpoint.
        const double grow = std::sqrt(1 - g / (rx * rx * ry * ry));
        rx *= grow;
        ry *= grow;
    } else {
        k = std::sqrt(g / (rx * rx * y1p * y1p + ry * ry * x1p * x1p));
    }
    // The sign of k picks which of the two possible centres the flags select.
    if (large_arc == sweep)
        k = -k;
    const double cxp = k * rx * y1p / ry;
    const double cyp = -k * ry * x1p / rx;
    const double cx = cos_phi * cxp - sin_phi * cyp + (x0 + x) / 2;
    const double cy = sin_phi * cxp + cos_phi * cyp + (y0 + y) / 2;
    const double theta1 = std::atan2((y1p - cyp) / ry, (x1p - cxp) / rx);
    double dtheta = std::atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx) - theta1;
    // The sweep angle is made positive when sweep is set and negative otherwise, so the arc runs
    // in the chosen direction.
    if (sweep && dtheta < 0)
        dtheta += 2 * std::numbers::pi;
    else if (!sweep && dtheta > 0)
        dtheta -= 2 * std::numbers::pi;

    // A radius of 0 or an end equal to the start gives no finite centre: only the line
    // to the end remains.
    if (platform::all_finite({cx, cy, theta1, dtheta})) {
        const double from = std::min(theta1, theta1 + dtheta);
        const double to = std::max(theta1, theta1 + dtheta);
        // Where x(t) and where y(t) of the ellipse turn, every half turn.
        const double turns[] = {std::atan2(-ry * sin_phi, rx * cos_phi), std::atan2(ry * cos_phi, rx * sin_phi)};
        for (const double turn : turns) {
            // theta1 lies in [-pi, pi] and dtheta within 2 pi of it, so the arc spans at most [-3
            // pi, 3 pi]. Stepping n from -6 to 6 half turns from each turn covers that whole
            // range.
            for (int n = -6; n <= 6; ++n) {
                const double t = turn + n * std::numbers::pi;
                // The strict bounds leave the arc's two ends to the points already added.
                if (t > from && t < to)
                    Extend(cx + rx * cos_phi * std::cos(t) - ry * sin_phi * std::sin(t),
                           cy + rx * sin_phi * std::cos(t) + ry * cos_phi * std::sin(t));
            }
        }
    }
    // The end point is added whether or not the arc's extremes were.
    MoveTo(x, y);
}

void PathBounds::Get(double& x, double& y, double& width, double& height) const
{
    if (!any_) {
        x = y = width = height = 0.0;
        return;
    }
    x = min_x_;
    y = min_y_;
    width = max_x_ - min_x_;
    height = max_y_ - min_y_;
}

} // namespace SVG
