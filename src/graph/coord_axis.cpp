#include "graph/coord_axis.h"

#include "graph/graph_numeric.h"
#include "mathcore/numeric.h"

#include <cmath>

namespace {

// 1, 2, 5, 10, 20, 50, ...: 2.5 after a value that is twice a power of ten, else 2.
double next_step(double u)
{
    double l = std::log10(u / 2);
    if (std::fabs(l - round_nearest(l)) <= 1e-9)
        return u * 2.5;
    return u * 2;
}

// Enough steps to cross any finite ratio of doubles.
constexpr int maxSteps = 4000;

} // namespace

coordAxis::coordAxis()
{
    setDefaults();
}

void coordAxis::setDefaults()
{
    autoScale = true;
    minorAutoScale = true;
    label.clear();
    showTicks = true;
    showMinorTicks = true;
    showTickLabels = true;
    shown = true;
    maxTicks_ = 10;
    maxMinorTicks_ = 50;
    setRange(-1, 1);
}

bool coordAxis::setRange(double min, double max)
{
    if (!(max > min) || !std::isfinite(min) || !std::isfinite(max) || !std::isfinite(max - min))
        return false;
    min_ = min;
    max_ = max;
    computeTickUnit(2);
    computeTickUnit(1);
    return true;
}

bool coordAxis::setTickUnit(double u)
{
    if (!(u > 0) || !std::isfinite(u))
        return false;
    tickUnit_ = u;
    return true;
}

bool coordAxis::setMinorTickUnit(double u)
{
    if (!(u > 0) || !std::isfinite(u))
        return false;
    minorTickUnit_ = u;
    return true;
}

bool coordAxis::setMaxTicks(int n)
{
    if (n <= 1 || n > maxTickCountLimit)
        return false;
    maxTicks_ = n;
    return true;
}

bool coordAxis::setMaxMinorTicks(int n)
{
    if (n <= 1 || n > maxTickCountLimit)
        return false;
    maxMinorTicks_ = n;
    return true;
}

void coordAxis::computeTickUnit(int which)
{
    double range = max_ - min_;
    if (!(range > 0) || !std::isfinite(range))
        return;
    double base = std::pow(10.0, std::floor(std::log(range / maxTicks_) / std::log(static_cast<double>(maxTicks_))));
    if (!(base > 0) || !std::isfinite(base))
        base = range;

    double u = base;
    if (minorAutoScale) {
        for (int i = 0; i < maxSteps && maxMinorTicks_ * u < range; ++i)
            u = next_step(u);
        minorTickUnit_ = u;
    }
    if (which == 2)
        return;
    if (autoScale) {
        double v = base;
        for (int i = 0; i < maxSteps && maxTicks_ * v < range; ++i)
            v = next_step(v);
        if (minorAutoScale && std::fabs(v - 2.5 * u) < std::pow(10.0, std::log10(u) - 9))
            v *= 2;
        tickUnit_ = v;
    }
}

bool coordAxis::hasTooManyTicks(int which) const
{
    const double unit = which == 2 ? minorTickUnit_ : tickUnit_;
    return unit > 0 && std::isfinite(unit) && !((max_ - min_) / unit <= maxTickPositions);
}

void coordAxis::getTickPositions(std::vector<double>& list, int which) const
{
    list.clear();
    double unit = which == 2 ? minorTickUnit_ : tickUnit_;
    if (!(unit > 0) || !std::isfinite(unit))
        return;
    // A unit that would give more positions than the cap lists none: grids, ticks and
    // their labels (each measured for the margins) would otherwise run to the cap in
    // each direction, and no drawing can tell that many apart.
    if (hasTooManyTicks(which))
        return;
    if (min_ <= 0 && 0 <= max_)
        list.push_back(0);

    double start = min_ <= 0 ? unit : std::floor(min_ / unit + 0.5) * unit;
    for (int i = 0; i < maxTickPositions; ++i) {
        double v = start + i * unit;
        if (!(v <= max_))
            break;
        list.push_back(v + 0.0);
    }
    start = max_ >= 0 ? -unit : std::ceil(max_ / unit - 0.5) * unit;
    for (int i = 0; i < maxTickPositions; ++i) {
        double v = start - i * unit;
        if (!(v >= min_))
            break;
        list.push_back(v + 0.0); // never -0, which would read "-0" in a label
    }
}
