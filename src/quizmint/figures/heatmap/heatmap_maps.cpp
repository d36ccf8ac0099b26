// The maps of the label placement: ink, heat spread by a kernel, each label's fitness
// over its box and the value of each candidate offset.
#include "quizmint/figures/heatmap/heatmap_solver.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qm::heatmap {

namespace {

// The kernel covers 19 x 19 pixels; each weight is 0.7 raised to the Euclidean distance, so 1 at
// the centre and about 0.04 nine pixels away on an axis.
constexpr int kernelReach = 9;
constexpr int kernelSide = 2 * kernelReach + 1;

const std::array<float, kernelSide * kernelSide>& kernel()
{
    static const auto values = [] {
        std::array<float, kernelSide * kernelSide> k{};
        for (int dy = -kernelReach; dy <= kernelReach; ++dy)
            for (int dx = -kernelReach; dx <= kernelReach; ++dx)
                k[(dy + kernelReach) * kernelSide + dx + kernelReach] = std::pow(
                    0.7f, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
        return k;
    }();
    return values;
}

} // namespace

// Keeps the raster as grey, the mean of R, G and B, so (255,0,0) becomes 85. The working maps are
// W x H, adding border pixels on each side. rgb must hold width*height*3 bytes, and negative sizes
// become 0.
void HeatMapSolver::setImage(const std::uint8_t* rgb, int width, int height)
{
    w = std::max(0, width);
    h = std::max(0, height);
    W = w + 2 * border;
    H = h + 2 * border;
    grey.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const std::uint8_t* p = rgb + i * 3;
        grey[i] = static_cast<std::uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
}

float HeatMapSolver::inkAt(int x, int y) const
{
    // x and y are in bordered map coordinates; border and outside pixels read as no ink, black
    // reads as 1 and white as 0.
    const int bx = x - border, by = y - border;
    if (bx < 0 || by < 0 || bx >= w || by >= h)
        return 0;
    return static_cast<float>(255 - grey[static_cast<std::size_t>(by) * w + bx]) / 255.0f;
}

// Copies the ink into the map with the offsets applied, then lets every pixel with ink of at least
// threshold stamp the kernel. Heat keeps the maximum stamp at each pixel rather than a sum, so it
// stays within 0..1.
void HeatMapSolver::buildHeatField(float threshold)
{
    const std::size_t size = static_cast<std::size_t>(W) * H;
    shiftedInk.assign(size, 0.0f);
    heat.assign(size, 0.0f);
    // Ink moves down by ceil(kRasterScale*offsetY) rows and left by columnShift columns; a
    // negative offsetX gives no column shift.
    const int rowShift = static_cast<int>(std::ceil(kRasterScale * offsetY));
    const int columnShift = truncInt(static_cast<float>(kColumnShiftPerOffset) *
                                     static_cast<float>(std::max(offsetX, 0)));
    // Only the bitmap's own pixels hold ink.
    const int y0 = std::max(0, border + rowShift), y1 = std::min(H, border + h + rowShift);
    // The ranges cover only map pixels whose source lies inside the bitmap, clipped to the map.
    const int x0 = std::max(0, border - columnShift), x1 = std::min(W, border + w - columnShift);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            shiftedInk[static_cast<std::size_t>(y) * W + x] = inkAt(x + columnShift, y - rowShift);
    const auto& k = kernel();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (shiftedInk[static_cast<std::size_t>(y) * W + x] < threshold)
                continue;
            // The stamp is clipped to the map edges; krow is the kernel row for the vertical
            // offset yy-y.
            const int ky0 = std::max(0, y - kernelReach), ky1 = std::min(H - 1, y + kernelReach);
            const int kx0 = std::max(0, x - kernelReach), kx1 = std::min(W - 1, x + kernelReach);
            for (int yy = ky0; yy <= ky1; ++yy) {
                float* row = &heat[static_cast<std::size_t>(yy) * W];
                const float* krow = &k[(yy - y + kernelReach) * kernelSide];
                for (int xx = kx0; xx <= kx1; ++xx)
                    row[xx] = std::max(row[xx], krow[xx - x + kernelReach]);
            }
        }
}

float HeatMapSolver::combinedAt(std::size_t i) const
{
    return std::max(shiftedInk[i], heat[i]);
}

// Fitness comes first because every placement map reads it. Free labels use levelPreference when
// grid is set and plain placementMap otherwise, aligned labels use alignedPreference, and other
// kinds get only their fitness here.
void HeatMapSolver::computeFitnessMaps()
{
    for (const auto& owned : labels_) {
        HeatMapLabel& label = *owned;
        labelFitness(label);
        if (label.kind == HeatMapLabel::free) {
            if (grid)
                levelPreference(label);
            else
                placementMap(label);
        } else if (label.kind == HeatMapLabel::aligned) {
            alignedPreference(label);
        }
    }
}

float HeatMapSolver::fitnessAt(const HeatMapLabel& label, int x, int y) const
{
    // The fitness box is (2*fitnessHalf+1) pixels on each axis and centred on the anchor. Outside
    // it, or before labelFitness has run, fitness reads 0.
    const int bx = x - label.anchor.x + label.fitnessHalf.x, by = y - label.anchor.y + label.fitnessHalf.y;
    const int bw = 2 * label.fitnessHalf.x + 1, bh = 2 * label.fitnessHalf.y + 1;
    if (bx < 0 || by < 0 || bx >= bw || by >= bh || label.fitness.empty())
        return 0;
    return label.fitness[static_cast<std::size_t>(by) * bw + bx];
}

float& HeatMapSolver::fitnessRef(HeatMapLabel& label, int x, int y)
{
    // Unlike fitnessAt this does no bounds check, so callers must stay inside the fitness box.
    const int bw = 2 * label.fitnessHalf.x + 1;
    return label.fitness[static_cast<std::size_t>(y - label.anchor.y + label.fitnessHalf.y) * bw +
                         (x - label.anchor.x + label.fitnessHalf.x)];
}

// Fitness is f = (1-d)^2 * (1 - normalised shade), where d is the distance over reach, capped at
// 1. Only pixels within the disc of radius reach+1 and below the label's free limit count.
// Example: with reach 10, the lightest pixel at distance 5 gets 0.25 before the rescale to 0..1.
void HeatMapSolver::labelFitness(HeatMapLabel& label)
{
    const Point a = label.anchor;
    // The box extends past the search box by half the label plus one, so every candidate label box
    // lies inside it.
    const Point q = label.searchHalf + label.halfSize + Point(1, 1);
    const int reach = std::max(q.x, q.y);
    const long long disk2 = static_cast<long long>(reach + 1) * (reach + 1);
    const float limit = label.freeLimit();
    label.fitnessHalf = q;
    label.fitness.assign(static_cast<std::size_t>(2 * q.x + 1) * (2 * q.y + 1), 0.0f);

    const int x0 = std::max(0, a.x - q.x), x1 = std::min(W - 1, a.x + q.x);
    const int y0 = std::max(0, a.y - q.y), y1 = std::min(H - 1, a.y + q.y);
    auto inDisk = [&](int x, int y) { return squaredDistance(Point(x, y), a) <= disk2; };

    float cMin = 999999, cMax = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * W + x;
            if (inDisk(x, y) && heat[i] < limit) {
                cMin = std::min(cMin, combinedAt(i));
                cMax = std::max(cMax, combinedAt(i));
            }
        }
    // When no pixel is free, cMax stays 0 and range falls back to 1.
    float range = cMax > 0 ? cMax - cMin : 1.0f;
    // Surroundings of one shade everywhere: the distance alone decides.
    if (range == 0)
        range = 1;

    float fMin = 999999, fMax = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * W + x;
            if (!inDisk(x, y) || heat[i] >= limit)
                continue;
            const float d = std::min(1.0f, distance(Point(x, y), a) / static_cast<float>(reach));
            const float f = (1 - d) * (1 - d) * (1 - (combinedAt(i) - cMin) / range);
            fitnessRef(label, x, y) = f;
            fMin = std::min(fMin, f);
            fMax = std::max(fMax, f);
        }
    // If all free fitness values are equal they stay unscaled. Otherwise free pixels are rescaled
    // to 0..1 and hot pixels set to 0 over the clipped box.
    if (fMax - fMin > 0) {
        const float span = fMax - fMin;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * W + x;
                float& f = fitnessRef(label, x, y);
                f = heat[i] < limit ? (f - fMin) / span : 0.0f;
            }
    }
}

// Gives the mean fitness over free pixels under the label box centred at (x, y). A hot pixel under
// a dark mask pixel makes the place impossible (0); hot pixels under light mask pixels are simply
// not counted.
float HeatMapSolver::placementScore(const HeatMapLabel& label, int x, int y) const
{
    const int left = x - label.halfSize.x, top = y - label.halfSize.y;
    const int iw = label.inkSize.x, ih = label.inkSize.y;
    const int c0 = std::max(0, left), c1 = std::min(W, left + iw);
    const int r0 = std::max(0, top), r1 = std::min(H, top + ih);
    const float limit = label.freeLimit();
    // A mask pixel is dark when it is below (1-limit)*255; for example, limit 0.4 gives 153.
    const float hot = (1 - limit) * 255;
    float sum = 0;
    int count = 0;
    for (int r = r0; r < r1; ++r) {
        const float* heatRow = &heat[static_cast<std::size_t>(r) * W];
        const std::uint8_t* maskRow = &label.mask[static_cast<std::size_t>(r - top) * iw];
        for (int c = c0; c < c1; ++c) {
            if (heatRow[c] < limit) {
                sum += fitnessAt(label, c, r);
                ++count;
            } else if (maskRow[c - left] < hot) {
                return 0;
            }
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

void HeatMapSolver::placementMap(HeatMapLabel& label)
{
    const int rx = label.searchHalf.x, ry = label.searchHalf.y;
    const int gw = 2 * rx + 1;
    label.placement.assign(static_cast<std::size_t>(gw) * (2 * ry + 1), 0.0f);

    // Every candidate box lies inside the fitness box: running sums over it give each
    // box's free fitness and free pixels at once, and only the label's dark mask pixels
    // need a look at the heat.
    const float limit = label.freeLimit();
    const float hot = (1 - limit) * 255;
    const Point a = label.anchor, q = label.fitnessHalf;
    const int bx0 = std::max(0, a.x - q.x), bx1 = std::min(W - 1, a.x + q.x);
    const int by0 = std::max(0, a.y - q.y), by1 = std::min(H - 1, a.y + q.y);
    if (bx1 < bx0 || by1 < by0)
        return;
    // An extra leading row and column of zeros let every box sum be read without edge cases.
    const int sw = bx1 - bx0 + 2, sh = by1 - by0 + 2;
    std::vector<double> sum(static_cast<std::size_t>(sw) * sh, 0.0);
    std::vector<int> count(static_cast<std::size_t>(sw) * sh, 0);
    for (int y = by0; y <= by1; ++y) {
        double rowSum = 0;
        int rowCount = 0;
        const std::size_t above = static_cast<std::size_t>(y - by0) * sw, here = above + sw;
        for (int x = bx0; x <= bx1; ++x) {
            if (heat[static_cast<std::size_t>(y) * W + x] < limit) {
                rowSum += fitnessAt(label, x, y);
                ++rowCount;
            }
            const std::size_t i = static_cast<std::size_t>(x - bx0 + 1);
            // Each entry holds the total over rows by0..y and columns bx0..x, built from the row
            // above plus this row's running sum.
            sum[here + i] = sum[above + i] + rowSum;
            count[here + i] = count[above + i] + rowCount;
        }
    }
    std::vector<Point> dark;
    for (int r = 0; r < label.inkSize.y; ++r)
        for (int c = 0; c < label.inkSize.x; ++c)
            if (label.mask[static_cast<std::size_t>(r) * label.inkSize.x + c] < hot)
                dark.emplace_back(c, r);

    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
            // Offsets outside the search disc keep 0.
            if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy > label.searchRadius2)
                continue;
            const int left = a.x + dx - label.halfSize.x, top = a.y + dy - label.halfSize.y;
            bool blocked = false;
            for (const Point& d : dark) {
                const int x = left + d.x, y = top + d.y;
                // Only dark mask pixels on the map can block an offset; dark pixels that fall off
                // the map are ignored.
                if (x >= 0 && y >= 0 && x < W && y < H && heat[static_cast<std::size_t>(y) * W + x] >= limit) {
                    blocked = true;
                    break;
                }
            }
            if (blocked)
                continue;
            // The box is clipped to the fitness box; an offset whose box misses it, or covers no
            // free pixel, stays 0.
            const int c0 = std::max(bx0, left) - bx0, c1 = std::min(bx1 + 1, left + label.inkSize.x) - bx0;
            const int r0 = std::max(by0, top) - by0, r1 = std::min(by1 + 1, top + label.inkSize.y) - by0;
            if (c1 <= c0 || r1 <= r0)
                continue;
            auto at = [sw](int c, int r) { return static_cast<std::size_t>(r) * sw + c; };
            // Inclusion–exclusion over the four corners gives the count and the sum inside the
            // box.
            const int n = count[at(c1, r1)] - count[at(c0, r1)] - count[at(c1, r0)] + count[at(c0, r0)];
            if (n <= 0)
                continue;
            const double total = sum[at(c1, r1)] - sum[at(c0, r1)] - sum[at(c1, r0)] + sum[at(c0, r0)];
            label.placement[static_cast<std::size_t>(dy + ry) * gw + dx + rx] = static_cast<float>(total / n);
        }
}

// Reads the placement value at the label's current position; positions outside the search box, and
// labels without a placement map, score 0.
float HeatMapSolver::scoreAt(const HeatMapLabel& label) const
{
    const int dx = label.position.x - label.anchor.x, dy = label.position.y - label.anchor.y;
    const int rx = label.searchHalf.x, ry = label.searchHalf.y;
    if (dx < -rx || dx > rx || dy < -ry || dy > ry || label.placement.empty())
        return 0;
    return label.placement[static_cast<std::size_t>(dy + ry) * (2 * rx + 1) + dx + rx];
}

// Favours the anchor's row: offsets in other rows are cut to 75% directly above or below the
// anchor and to 50% elsewhere.
void HeatMapSolver::levelPreference(HeatMapLabel& label)
{
    placementMap(label);
    const int rx = label.searchHalf.x, ry = label.searchHalf.y;
    for (int dy = -ry; dy <= ry; ++dy) {
        if (dy == 0)
            continue;
        for (int dx = -rx; dx <= rx; ++dx)
            label.placement[static_cast<std::size_t>(dy + ry) * (2 * rx + 1) + dx + rx] *= dx == 0 ? 0.75f : 0.5f;
    }
}

// Halves offsets that lie on the centroid's side of line AB, or outside the band between the
// normals through A and B.
void HeatMapSolver::alignedPreference(HeatMapLabel& label)
{
    placementMap(label);
    const int rx = label.searchHalf.x, ry = label.searchHalf.y;
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
            const Point p = label.anchor + Point(dx, dy);
            if (sameSide(p, label.lineA, label.lineB, label.centroid) ||
                !sameSide(p, label.normalA, label.lineA, label.lineB) ||
                !sameSide(p, label.normalB, label.lineB, label.lineA))
                label.placement[static_cast<std::size_t>(dy + ry) * (2 * rx + 1) + dx + rx] *= 0.5f;
        }
}

// Groups wedges by vertex. A wedge joins the first vertex at squared distance below 5, so (2,0)
// away joins but (2,1) does not; otherwise it gets a new vertex. label.vertex stays valid as the
// vector grows, because the HeatMapVertex objects live behind unique_ptr.
void HeatMapSolver::registerWedge(HeatMapLabel& label)
{
    const HeatMapWedge wedge{label.wedgeFirst, label.wedgeVertex, label.wedgeLast,
                             static_cast<float>(label.bisectorSign)};
    for (const auto& v : vertices)
        if (squaredDistance(v->point, label.wedgeVertex) < 5) {
            v->wedges.push_back(wedge);
            label.vertex = v.get();
            return;
        }
    auto v = std::make_unique<HeatMapVertex>();
    v->point = label.wedgeVertex;
    v->wedges.push_back(wedge);
    label.vertex = v.get();
    vertices.push_back(std::move(v));
}

// Needs labelFitness first, because it filters the existing fitness. Values are kept only inside
// the label's wedge, within the search disc and below freeLimitAngle. Points in other wedges at
// the same vertex are zeroed, the rest is rescaled to 0..1, and the placement map is rebuilt.
void HeatMapSolver::restrictToAngle(HeatMapLabel& label)
{
    const Point a = label.anchor;
    const int rx = label.searchHalf.x, ry = label.searchHalf.y;
    const float limit = freeLimitAngle;
    // Works from a copy, so the old values stay readable while the fitness is cleared.
    const std::vector<float> before = label.fitness;
    const Point half = label.fitnessHalf;
    const int bw = 2 * half.x + 1;
    auto old = [&](int x, int y) {
        return before[static_cast<std::size_t>(y - a.y + half.y) * bw + (x - a.x + half.x)];
    };
    std::fill(label.fitness.begin(), label.fitness.end(), 0.0f);
    // Only the search box is refilled; the rest of the fitness box stays 0 after the fill.
    const int x0 = std::max(0, a.x - rx), x1 = std::min(W - 1, a.x + rx);
    const int y0 = std::max(0, a.y - ry), y1 = std::min(H - 1, a.y + ry);
    const float sign = static_cast<float>(label.bisectorSign);
    auto inDisk = [&](int x, int y) { return squaredDistance(Point(x, y), a) <= label.searchRadius2; };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Point p(x, y);
            if (inDisk(x, y) && heat[static_cast<std::size_t>(y) * W + x] < limit &&
                insideWedge(p, label.wedgeFirst, label.wedgeVertex, label.wedgeLast, sign))
                fitnessRef(label, x, y) = old(x, y);
        }
    if (label.vertex != nullptr)
        for (const HeatMapWedge& other : label.vertex->wedges) {
            // The label's own wedge is recognised by its three points and skipped.
            if (other.first == label.wedgeFirst && other.vertex == label.wedgeVertex && other.last == label.wedgeLast)
                continue;
            // Other wedges zero their points without regard to the disc or the heat.
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (insideWedge(Point(x, y), other.first, other.vertex, other.last, other.sign))
                        fitnessRef(label, x, y) = 0;
        }
    float vMin = 999999, vMax = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (inDisk(x, y) && heat[static_cast<std::size_t>(y) * W + x] < limit) {
                const float v = fitnessRef(label, x, y);
                vMin = std::min(vMin, v);
                vMax = std::max(vMax, v);
            }
    if (vMax - vMin > 0)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float& v = fitnessRef(label, x, y);
                v = heat[static_cast<std::size_t>(y) * W + x] < limit ? (v - vMin) / (vMax - vMin) : 0.0f;
            }
    placementMap(label);
}

} // namespace qm::heatmap
