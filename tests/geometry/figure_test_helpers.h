#pragma once
// What the figure tests share: pi under its short name, a figure read from XML, the
// numbers of an oracle's case line and a point compared with its expected coordinates.
#include "geometry/geom_figure.h"
#include "geometry/geom_plane.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace geomtest {

inline constexpr double pi = geom_pi;

// The figure of a <geomfigure> document with this body; a failed load fails the test.
inline std::unique_ptr<geom_figure> read(const std::string& body)
{
    auto f = std::make_unique<geom_figure>();
    EXPECT_TRUE(f->load_text("<geomfigure>" + body + "</geomfigure>")) << f->last_error();
    return f;
}

// The numbers of the JSON array after "key" in one line of an oracle's cases.
inline std::vector<double> numbers_after(const std::string& line, const std::string& key)
{
    std::vector<double> v;
    std::size_t at = line.find("\"" + key + "\": [");
    if (at == std::string::npos)
        return v;
    at = line.find('[', at) + 1;
    const char* p = line.c_str() + at;
    const char* stop = line.c_str() + line.find(']', at);
    while (p < stop) {
        char* next = nullptr;
        const double d = std::strtod(p, &next);
        if (next == p) {
            ++p;
        } else {
            v.push_back(d);
            p = next;
        }
    }
    return v;
}

// A point's coordinates, to within 1e-9; what names the point in a failure.
inline void expect_point(const geom_pt& got, double x, double y, const std::string& what)
{
    EXPECT_NEAR(got.m_x, x, 1e-9) << what;
    EXPECT_NEAR(got.m_y, y, 1e-9) << what;
}

} // namespace geomtest
