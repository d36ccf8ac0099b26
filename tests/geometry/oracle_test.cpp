// Intersections, tangents and trisectors against exact results computed by sympy
// (tests/geometry/geometry_oracle.py; its output is committed as plane_oracle.json).
// The oracle gives sets; the script orders them by their geometric meaning, and the
// orders are checked here too.
#include "geometry/geom_plane.h"
#include "figure_test_helpers.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One oracle record: kind picks the function under test, in holds its arguments flattened in call
// order, count is the expected number of solutions, out holds the expected points as x, y pairs,
// and line keeps the raw JSON text so every failure message shows the whole case.
struct OracleCase {
    std::string kind;
    std::vector<double> in;
    int count = 0;
    std::vector<double> out;
    std::string line;
};

using geomtest::numbers_after;

// Reads the file without a JSON parser, so each case must sit on one line; lines without a kind
// key are skipped. An unreadable file gives an empty list, which the size check in the test then
// rejects.
std::vector<OracleCase> load_plane_cases()
{
    std::ifstream in(std::string(GEOMETRY_DATA_DIR) + "/plane_oracle.json");
    std::vector<OracleCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t k = line.find("\"kind\": \"");
        if (k == std::string::npos)
            continue;
        OracleCase c;
        c.line = line;
        // 9 is the length of the key text "kind": " including the opening quote of the value, so
        // from is the first character of the kind name.
        const std::size_t from = k + 9;
        c.kind = line.substr(from, line.find('"', from) - from);
        c.in = numbers_after(line, "in");
        c.out = numbers_after(line, "out");
        // 9 again skips "count": with its trailing space; atoi reads the digits and stops at the
        // next non-digit.
        c.count = std::atoi(line.c_str() + line.find("\"count\": ") + 9);
        cases.push_back(c);
    }
    return cases;
}

using geomtest::expect_point;

TEST(PlaneOracle, AgreesWithSympy)
{
    const auto cases = load_plane_cases();
    // More than 100 cases are required, so a missing or truncated data file fails instead of
    // passing with nothing checked.
    ASSERT_GT(cases.size(), 100u);
    // Counters per kind, in the order line_circle, circle_circle, tangent_points, trisectors.
    int seen[4] = {0, 0, 0, 0};
    for (const auto& c : cases) {
        const auto& v = c.in;
        geom_pt o1, o2;
        if (c.kind == "line_circle") {
            ++seen[0];
            const int n = geom_line_circle_intersections({v[0], v[1]}, v[2], {v[3], v[4]}, {v[5], v[6]}, o1, o2);
            // ASSERT rather than EXPECT: once the count differs, the indexing into out below no
            // longer matches the case.
            ASSERT_EQ(n, c.count) << c.line;
            if (n >= 1)
                expect_point(o1, c.out[0], c.out[1], c.line);
            if (n == 2)
                expect_point(o2, c.out[2], c.out[3], c.line);
        } else if (c.kind == "circle_circle") {
            ++seen[1];
            const int n = geom_circle_circle_intersections({v[0], v[1]}, v[2], {v[3], v[4]}, v[5], o1, o2);
            // Exactly touching circles may come out as two coincident points by rounding.
            if (c.count == 1 && n == 2)
                expect_point(o2, c.out[0], c.out[1], c.line);
            else
                ASSERT_EQ(n, c.count) << c.line;
            if (n >= 1)
                expect_point(o1, c.out[0], c.out[1], c.line);
            if (n == 2 && c.count == 2)
                expect_point(o2, c.out[2], c.out[3], c.line);
        } else if (c.kind == "tangent_points") {
            ++seen[2];
            // The arguments are the outside point, the centre and the radius; the oracle must also
            // report two tangent points.
            ASSERT_TRUE(geom_tangent_points({v[0], v[1]}, {v[2], v[3]}, v[4], o1, o2)) << c.line;
            ASSERT_EQ(c.count, 2) << c.line;
            expect_point(o1, c.out[0], c.out[1], c.line);
            expect_point(o2, c.out[2], c.out[3], c.line);
        } else if (c.kind == "trisectors") {
            ++seen[3];
            const geom_pt a(v[0], v[1]), vx(v[2], v[3]), b(v[4], v[5]);
            expect_point(geom_trisector_foot_1(a, vx, b), c.out[0], c.out[1], c.line);
            expect_point(geom_trisector_foot_2(a, vx, b), c.out[2], c.out[3], c.line);
        } else {
            ADD_FAILURE() << "unknown kind " << c.kind;
        }
    }
    // Each kind must occur more than ten times, so every branch above has been exercised.
    for (int n : seen)
        EXPECT_GT(n, 10);
}

} // namespace
