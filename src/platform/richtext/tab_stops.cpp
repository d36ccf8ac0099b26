#include "platform/richtext/tab_stops.h"

#include <algorithm>
#include <cmath>

namespace richtext {

static double twips_to_mm(double twips)
{
    return twips / kTwipsPerMm;
}

TabStop next_tab_stop(const ParaFormat& f, double x)
{
    const double left = twips_to_mm(f.left_indent);
    TabStop stop;
    stop.position = -1;
    for (const TabStop& tab : f.tabs)
        if (twips_to_mm(tab.position) > x + 1e-6) {
            stop = tab;
            break;
        }
    if (f.first_indent < 0 && left > x + 1e-6 && (stop.position < 0 || left < twips_to_mm(stop.position))) {
        stop = TabStop{};
        stop.position = f.left_indent;
    }
    if (stop.position >= 0)
        return stop;
    double from = x;
    if (!f.tabs.empty())
        from = std::max(from, twips_to_mm(f.tabs.back().position));
    stop.position = int(std::lround((std::floor(from / kDefaultTabMm + 1e-6) + 1) * kDefaultTabMm * kTwipsPerMm));
    return stop;
}

char32_t decimal_point(std::u32string_view text)
{
    for (const char32_t point : {U'.', U','})
        if (text.find(point) != std::u32string_view::npos)
            return point;
    return 0;
}

} // namespace richtext
