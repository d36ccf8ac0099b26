/*
 * Turns a tab's x position into the stop it reaches and the room it takes. next_tab_stop compares
 * paragraph stops (twips) with x (mm), and tab_gap then uses that stop with the measured text
 * widths.
 */
#include "platform/richtext/tab_stops.h"

#include <algorithm>
#include <cmath>

namespace richtext {

static double twips_to_mm(double twips)
{
    return twips / kTwipsPerMm;
}

TabStop next_tab_stop(const ParaFormat& f, double x, int default_tab)
{
    if (default_tab <= 0)
        default_tab = kDefaultTabTwips;
    const double every = twips_to_mm(default_tab);
    const double left = twips_to_mm(f.left_indent);
    TabStop stop;
    stop.position = -1;
    for (const TabStop& tab : f.tabs)
        if (twips_to_mm(tab.position) > x + 1e-6) {
            stop = tab;
            break;
        }
    // A hanging first line's tab goes to the left indent when that lies past x and before any
    // paragraph stop found.
    if (f.first_indent < 0 && left > x + 1e-6 && (stop.position < 0 || left < twips_to_mm(stop.position))) {
        stop = TabStop{};
        stop.position = f.left_indent;
    }
    if (stop.position >= 0)
        return stop;
    double from = x;
    if (!f.tabs.empty())
        from = std::max(from, twips_to_mm(f.tabs.back().position));
    // The 1e-6 keeps an x already on a grid stop moving to the next one: x exactly 2 × every gives
    // floor(2) + 1 = 3, the third stop.
    stop.position = int(std::lround((std::floor(from / every + 1e-6) + 1) * every * kTwipsPerMm));
    return stop;
}

double tab_gap(TabKind kind, double stop, double x, double whole, double before_point, double right_edge)
{
    double gap = stop - x;
    switch (kind) {
    // A left stop is never pulled back by the right edge.
    case TabKind::Left: return std::max(0.0, gap);
    case TabKind::Center: gap -= whole / 2; break;
    case TabKind::Right: gap -= whole; break;
    case TabKind::Decimal: gap -= before_point; break;
    }
    // Example: right stop 100, x 20, whole 30 gives gap 50; with the right edge at 90 it becomes
    // 40.
    if (stop >= right_edge)
        gap = std::min(gap, right_edge - x - whole);
    return std::max(0.0, gap);
}

char32_t decimal_point(std::u32string_view text)
{
    for (const char32_t point : {U'.', U','})
        if (text.find(point) != std::u32string_view::npos)
            return point;
    return 0;
}

} // namespace richtext
