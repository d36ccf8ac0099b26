/*
 * Turns a world rectangle into a device-unit box and tests a cairo context's clip against such a
 * box, or against no clip at all. The rectangle helpers add widths to origins in double before
 * narrowing to float. Both clip tests read extents through device_clip_extents, which sets the
 * identity matrix, so every comparison is in device units. clip_is_box then probes points just
 * inside and just outside each edge, and puts the caller's matrix back afterwards.
 */
#include "platform/graphics/clip_box.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// The clip's extents in device units (whole units).
void device_clip_extents(cairo_t* cr, double& x0, double& y0, double& x1, double& y1)
{
    // The caller's user-space transform is saved and put back, so the only lasting effect is the
    // extents read in device units under the identity matrix.
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_set_matrix(cr, &saved);
}

} // namespace

std::optional<RectF> device_box(const RectF& rect, const Matrix& w2d)
{
    // A shear or rotation term maps the rectangle to a shape whose sides are not along the axes,
    // so no box can stand for it.
    if (w2d.M12() != 0 || w2d.M21() != 0)
        return std::nullopt;
    // The far corners are summed in double, so a large origin plus a small width does not round
    // away in float.
    double x0 = rect.X, y0 = rect.Y, x1 = double(rect.X) + rect.Width, y1 = double(rect.Y) + rect.Height;
    w2d.TransformPoint(x0, y0);
    w2d.TransformPoint(x1, y1);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return std::nullopt;
    // min and fabs undo a negative scale that swaps corners: y from 0 to 10 under a y scale of -1
    // gives y0 0 and y1 -10, so the box has Y -10 and height 10.
    return RectF(float(std::min(x0, x1)), float(std::min(y0, y1)), float(std::fabs(x1 - x0)),
                 float(std::fabs(y1 - y0)));
}

std::optional<RectF> overlap(const RectF& a, const RectF& b)
{
    const double x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
    const double x1 = std::min(double(a.X) + a.Width, double(b.X) + b.Width);
    const double y1 = std::min(double(a.Y) + a.Height, double(b.Y) + b.Height);
    // The negated comparisons also reject NaN, and rectangles that only touch (x1 equal to x0)
    // count as not overlapping.
    if (!(x1 > x0) || !(y1 > y0))
        return std::nullopt;
    return RectF(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
}

bool clip_is_box(cairo_t* cr, const RectF& box)
{
    // Cairo keeps clips to 1/256 of its target's unit: probes this far inside and outside
    // each edge (a target scaled to its device has units of its own).
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_group_target(cr), &sx, &sy);
    // One unit of the target in device units: a device scale of 2 gives 0.5. The max keeps a zero
    // scale from dividing by zero.
    const double ux = 1 / std::max(sx, 1e-9), uy = 1 / std::max(sy, 1e-9);
    // 0.02 units is several times the 1/256 step of the clip, so a probe never lands on the
    // rounded edge itself.
    const double probe = 0.02 * std::max(ux, uy);
    const double x0 = box.X, y0 = box.Y, x1 = double(box.X) + box.Width, y1 = double(box.Y) + box.Height;
    // A box no wider or taller than four probes leaves no room to probe inside it from both sides,
    // so it never counts as the clip.
    if (!(x1 - x0 > 4 * probe) || !(y1 - y0 > 4 * probe))
        return false;
    double ex0, ey0, ex1, ey1;
    device_clip_extents(cr, ex0, ey0, ex1, ey1);
    // Nothing of the clip beyond the whole units of the target around the box.
    if (ex0 < x0 - ux - probe || ey0 < y0 - uy - probe || ex1 > x1 + ux + probe || ey1 > y1 + uy + probe)
        return false;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_identity_matrix(cr);
    // The probes sit at the middle of each edge, one probe's distance inside and one outside.
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    const bool inside = cairo_in_clip(cr, x0 + probe, ym) && cairo_in_clip(cr, x1 - probe, ym) &&
                        cairo_in_clip(cr, xm, y0 + probe) && cairo_in_clip(cr, xm, y1 - probe);
    const bool outside = !cairo_in_clip(cr, x0 - probe, ym) && !cairo_in_clip(cr, x1 + probe, ym) &&
                         !cairo_in_clip(cr, xm, y0 - probe) && !cairo_in_clip(cr, xm, y1 + probe);
    cairo_set_matrix(cr, &saved);
    return inside && outside;
}

bool clip_is_unbounded(cairo_t* cr)
{
    double x0, y0, x1, y1, u0, v0, u1, v1;
    device_clip_extents(cr, x0, y0, x1, y1);
    cairo_save(cr);
    // Within save and restore, resetting the clip gives the extents of the whole target; the clip
    // is unbounded when it covers all of them.
    cairo_reset_clip(cr);
    device_clip_extents(cr, u0, v0, u1, v1);
    cairo_restore(cr);
    return x0 <= u0 && y0 <= v0 && x1 >= u1 && y1 >= v1;
}

} // namespace gfx
