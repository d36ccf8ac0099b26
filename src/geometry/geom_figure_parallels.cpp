// Numbering the parallel arrows of lines decorated "dynamicparallel".
#include "geometry/geom_figure.h"
#include "geometry/geom_line.h"

#include <cmath>

namespace {

constexpr double same_slope = 9e-5;
// A moved end is snapped only when its snapped position lies less than this far (world units) from
// where it was dragged.
constexpr double snap_reach = 0.09;

// key is the slope of the line that opened the group; later members need only lie within
// same_slope of it, not of each other.
struct slope_group {
    double key;
    std::vector<geom_line*> lines;
};

// Vertical lines of both senses share one key; equal infinities are at distance 0.
double slope_distance(double a, double b)
{
    return a == b ? 0 : std::fabs(a - b);
}

// Inserts before the first larger key, which keeps the groups ascending so the numbering below
// counts up by slope.
void add_group(std::vector<slope_group>& groups, double key, geom_line* line)
{
    auto at = groups.begin();
    while (at != groups.end() && at->key < key)
        ++at;
    groups.insert(at, slope_group{key, {line}});
}

// The end at distance |p1 p2| from `fixed` along the slope `key`, on the side of
// increasing x when fixed.x is not greater than moving.x.
geom_pt along_key(const geom_pt& fixed, const geom_pt& moving, double key)
{
    // Example: fixed (0,0), moving (3,3.05), key 1 give d ≈ 4.278 and a = π/4, so the result is
    // about (3.025,3.025), about 0.035 from the moving end and within snap_reach.
    const double d = geom_distance(fixed, moving), a = std::atan(key);
    const double sense = fixed.m_x <= moving.m_x ? 1 : -1;
    return geom_pt(fixed.m_x + sense * d * std::cos(a), fixed.m_y + sense * d * std::sin(a));
}

} // namespace

void geom_figure::number_dynamic_parallels()
{
    std::vector<slope_group> groups; // ascending keys
    std::vector<geom_line*> aside;
    for (geom_obj* o : objects_) {
        if (o->get_type() != geom_type_line || o->style.decoration != geom_deco_dynamicparallel)
            continue;
        auto* line = static_cast<geom_line*>(o);
        double slope = line->get_slope();
        if (std::isnan(slope)) {
            // Ends that coincide have no direction: no arrows, and no key to sort by.
            line->style.parallelcount = 0;
            continue;
        }
        // Both infinities become +inf, so vertical lines drawn upwards or downwards share one key.
        if (std::isinf(slope))
            slope = INFINITY;
        slope_group* match = nullptr;
        for (slope_group& g : groups)
            if (slope_distance(slope, g.key) < same_slope) {
                match = &g;
                break;
            }
        // A line with a moved end that matches no group is held back until every unmoved line is
        // grouped, so it is snapped towards those groups rather than opening its own.
        if (match)
            match->lines.push_back(line);
        else if (line->get_p1_moved() || line->get_p2_moved())
            aside.push_back(line);
        else
            add_group(groups, slope, line);
    }

    for (geom_line* line : aside) {
        double slope = line->get_slope();
        if (std::isinf(slope))
            slope = INFINITY;
        if (groups.empty()) {
            add_group(groups, slope, line);
            continue;
        }
        // The first group with the smallest slope distance wins, so on a tie the lower key is
        // taken.
        const slope_group* nearest = &groups.front();
        for (const slope_group& g : groups)
            if (slope_distance(slope, g.key) < slope_distance(slope, nearest->key))
                nearest = &g;
        const double key = nearest->key;
        bool snapped = false;
        if (line->get_p1_moved()) {
            const geom_pt candidate = along_key(line->get_p2(), line->get_p1(), key);
            if (geom_distance(candidate, line->get_p1()) < snap_reach) {
                line->set_p1(candidate, true);
                snapped = true;
            }
        }
        if (line->get_p2_moved()) {
            const geom_pt candidate = along_key(line->get_p1(), line->get_p2(), key);
            if (geom_distance(candidate, line->get_p2()) < snap_reach) {
                line->set_p2(candidate, true);
                snapped = true;
            }
        }
        // The line joins the group whose key it was snapped to, and the objects linked to it are
        // updated because an end has moved.
        if (snapped) {
            for (slope_group& g : groups)
                if (g.key == key)
                    g.lines.push_back(line);
            for (geom_obj* linked : line->get_links())
                linked->update();
        } else {
            add_group(groups, slope, line);
        }
    }

    // Example: groups with keys -1 (two lines), 0.5 (one line) and 2 (three lines) get the arrow
    // numbers 1, 0 and 2.
    int counter = 1;
    for (const slope_group& g : groups) {
        if (g.lines.size() >= 2) {
            for (geom_line* line : g.lines)
                line->style.parallelcount = counter;
            ++counter;
        } else {
            for (geom_line* line : g.lines)
                line->style.parallelcount = 0;
        }
    }
}
