// Whole figures against exact results computed by sympy (tests/geometry/figure_oracle.py;
// its output is committed as figure_oracle.json): tangent points and their chord,
// tangents at a point, common tangents, angle bisectors meeting at the incentre and
// trisectors meeting the opposite side, each followed by points built on them.
#include "geometry/geom_figure.h"
#include "geometry/geom_line.h"
#include "geometry/geom_point.h"
#include "graph/coord_sys.h"
#include "figure_test_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// One line of the data file: its kind, the figure text to load, and checks as a flat list of
// groups of four numbers (object id, part, expected x, expected y).
struct FigureCase {
    std::string kind;
    std::string figure;
    std::vector<double> checks;
};

// Finds "key": " on one line and returns the text up to the next quote, or empty when the key is
// absent. The 5 covers the quotes, colon and space around the key: for "kind" the match "kind": "
// is 9 characters, 4 + 5.
std::string string_after(const std::string& line, const std::string& key)
{
    const std::size_t at = line.find("\"" + key + "\": \"");
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + key.size() + 5;
    return line.substr(from, line.find('"', from) - from);
}

using geomtest::numbers_after;

// Each case must sit on one line: lines with no kind are skipped. If the file cannot be opened no
// case is read, and the size assertion in the test then fails.
std::vector<FigureCase> load_figure_cases()
{
    std::ifstream in(std::string(GEOMETRY_DATA_DIR) + "/figure_oracle.json");
    std::vector<FigureCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        FigureCase c;
        c.kind = string_after(line, "kind");
        if (c.kind.empty())
            continue;
        c.figure = string_after(line, "figure");
        c.checks = numbers_after(line, "checks");
        cases.push_back(c);
    }
    return cases;
}

// The tolerance is relative above magnitude 1 and absolute below it: want 1000 allows 1e-6, want
// 0.001 allows 1e-9.
bool close(double got, double want)
{
    return std::fabs(got - want) <= 1e-9 * std::max(1.0, std::fabs(want));
}

TEST(FigureOracle, ConstructionsThroughWholeFigures)
{
    const std::vector<FigureCase> cases = load_figure_cases();
    ASSERT_GE(cases.size(), 100u);
    std::map<std::string, int> kinds;
    for (const FigureCase& c : cases) {
        ++kinds[c.kind];
        coordSys cs;
        cs.setDrawSize(200, 200);
        cs.layout();
        geom_figure f(&cs);
        ASSERT_TRUE(f.load_text(c.figure)) << c.figure;
        f.update_all(); // a second pass changes nothing
        // Checks come in fours, so a short last group fails here instead of reading past the end
        // of the list.
        ASSERT_EQ(c.checks.size() % 4, 0u);
        for (std::size_t i = 0; i < c.checks.size(); i += 4) {
            const int id = static_cast<int>(c.checks[i]), what = static_cast<int>(c.checks[i + 1]);
            geom_obj* o = f.find_object(id);
            ASSERT_NE(o, nullptr) << c.kind << " id " << id;
            geom_pt got;
            // Part 0 reads a point's position, and parts 1 and 2 read a line's first and second
            // end. A reference dynamic_cast throws std::bad_cast if the object is of another kind.
            if (what == 0)
                got = dynamic_cast<geom_point&>(*o).get_position();
            else
                got = what == 1 ? dynamic_cast<geom_line&>(*o).get_p1() : dynamic_cast<geom_line&>(*o).get_p2();
            EXPECT_TRUE(close(got.m_x, c.checks[i + 2]) && close(got.m_y, c.checks[i + 3]))
                << c.kind << " object " << id << " part " << what << ": got (" << got.m_x << ", " << got.m_y
                << "), want (" << c.checks[i + 2] << ", " << c.checks[i + 3] << ")\n"
                << c.figure;
        }
    }
    // Each of the five kinds needs ten cases, so a data file that loses one kind fails even while
    // the total stays at 100 or more.
    for (const char* k : {"tangent_chord", "tangent_at_point", "common_tangents", "incentre", "trisectors"})
        EXPECT_GE(kinds[k], 10) << k;
}

} // namespace
