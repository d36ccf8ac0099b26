/*
 * Cuts a shaded convex polygon to an axis-aligned box with four Sutherland-Hodgman passes, one per
 * side; each crossing interpolates position and colour together, so new corners carry the shading
 * found there.
 */
#include "platform/emf/emf_shaded_clip.h"

#include <cstddef>

namespace gfx {

namespace {

ShadedVertex between(const ShadedVertex& p, const ShadedVertex& q, double t)
{
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t,
            p.b + (q.b - p.b) * t};
}

// One Sutherland-Hodgman step: keeps the side where signed_distance >= 0.
template <typename Distance>
std::vector<ShadedVertex> clip_side(const std::vector<ShadedVertex>& polygon, Distance signed_distance)
{
    std::vector<ShadedVertex> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ShadedVertex& p = polygon[i];
        const ShadedVertex& q = polygon[(i + 1) % polygon.size()];
        const double dp = signed_distance(p), dq = signed_distance(q);
        if (dp >= 0)
            out.push_back(p);
        // A crossing adds the point where the distance is zero: dp=2, dq=-6 gives t=0.25, a
        // quarter of the way from p to q.
        if ((dp >= 0) != (dq >= 0))
            out.push_back(between(p, q, dp / (dp - dq)));
    }
    return out;
}

} // namespace

std::vector<ShadedVertex> clip_shaded_polygon(std::vector<ShadedVertex> polygon, const ClipBox& box)
{
    // An inverted box, or one with a NaN bound, fails this test, so nothing is kept.
    if (!(box.x1 <= box.x2 && box.y1 <= box.y2))
        return {};
    polygon = clip_side(polygon, [&](const ShadedVertex& v) { return v.x - box.x1; });
    polygon = clip_side(polygon, [&](const ShadedVertex& v) { return box.x2 - v.x; });
    polygon = clip_side(polygon, [&](const ShadedVertex& v) { return v.y - box.y1; });
    polygon = clip_side(polygon, [&](const ShadedVertex& v) { return box.y2 - v.y; });
    // Fewer than three vertices enclose no area; empty input ends here too.
    if (polygon.size() < 3)
        return {};
    return polygon;
}

} // namespace gfx
