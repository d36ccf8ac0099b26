// Path data: commands, number splitting, relative coordinates and where a path ends.
#include "logging_renderer.h"
#include "svg_test_util.h"

#include "svg/svg_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using svgtest::num;

// Builds a path in a document whose user unit is one point, so the numbers in the
// expected segments are the numbers of the path text.
std::string segments(const std::string& d)
{
    SVG::Document document;
    // A bare number is a millimetre; 72 points wide for a viewBox of 72 millimetres makes
    // one user unit one point.
    document.SetAttribute("width", "72pt");
    document.SetAttribute("height", "72pt");
    document.SetAttribute("viewBox", "0 0 72 72");
    auto* path = new SVG::Path(&document, &document);
    path->SetAttribute("d", d);
    svgtest::LoggingRenderer renderer;
    document.Build(renderer); // scale from the viewBox
    document.Build(renderer);
    return svgtest::segments_of(path->GetPathData());
}

TEST(SvgPath, CommandTable)
{
    struct Case {
        const char* d;
        const char* expected;
    } cases[] = {
        {"M 0 0 L 10 0 L 10 10 Z", "M 0 0; L 10 0; L 10 10; Z"},
        {"M0,0L10,0 10,10z", "M 0 0; L 10 0; L 10 10; Z"},
        {"M10-5L0 0", "M 10 -5; L 0 0"},
        {"M1e-5 0", "M 0 0"}, // 0.00001 rounds to 0 in the log
        {"M0 0L10-5", "M 0 0; L 10 -5"},
        {"M 0 0 10 10", ""},
        {"M 0 0 Q 5 5 10 0", "M 0 0"},
        {"m 10 10 l 5 0 l 0 5", "M 10 10; L 15 10; L 15 15"},
        {"M 0 0 h 10 v 10 h -10 z", "M 0 0; L 10 0; L 10 10; L 0 10; Z"},
        {"M 0 0 L 10 0 z l 0 10", "M 0 0; L 10 0; Z; L 10 10"},
        {"M 0 0 H 5 7 V 3", "M 0 0; L 5 0; L 7 0; L 7 3"},
        {"M 0 0 A 5 5 0 0 1 10 0", "M 0 0; A 5 5 0 0 1 10 0"},
        {"M 0 0 A 5 5 0 0 1 10 0 20", "M 0 0"},
        {"M 1 1 a 5 6 30 1 0 10 0", "M 1 1; A 5 6 30 1 0 11 1"},
        {"M 1 1 C 1 2 3 4 5 6", "M 1 1; C 1 2 3 4 5 6"},
        {"M 1 1 c 1 2 3 4 5 6 1 1 1 1 1 1", "M 1 1; C 2 3 4 5 6 7; C 7 8 7 8 7 8"},
        {"M 1 1 C 1 2 3", "M 1 1"},
        {"M 1 1 S 3 4 5 6", "M 1 1; C 1 1 3 4 5 6"},
        {"M 1 1 s 3 4 5 6", "M 1 1; C 1 1 4 5 6 7"},
        {"M 1 1 L 2", "M 1 1"},
        {"M 1 1 Z 5 5 L 2 2", "M 1 1; Z; L 2 2"},
        {"5 5 M 1 1", "M 1 1"},
        {"", ""},
        {"M 1 1 E 5", "M 1 1"},
        {"M 1 1 T 5 5", "M 1 1"},
        {"M 1+1 2", "M 1 2"},
        {"M 1.5.5 2", "M 1.5 2"},
        // Letters are command letters, so a unit inside path data ends the path.
        {"M 2pt 3pt", ""},
        {"M 50% 2", "M 0 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(segments(c.d), c.expected) << c.d;
}

TEST(SvgPath, ExecuteCommandReportsUnknownLettersAndCounts)
{
    SVG::Document document;
    SVG::Path path(&document, nullptr);
    svgtest::LoggingPathData data;
    EXPECT_FALSE(path.ExecuteCommand(data, 'Q', {"1", "2", "3", "4"}));
    EXPECT_FALSE(path.ExecuteCommand(data, 'M', {"1", "2", "3", "4"}));
    EXPECT_FALSE(path.ExecuteCommand(data, 'L', {"1"}));
    EXPECT_TRUE(path.ExecuteCommand(data, 'L', {}));
    EXPECT_TRUE(path.ExecuteCommand(data, 'z', {"9"}));
    EXPECT_TRUE(data.segments.size() == 1 && data.segments[0] == "Z");
}

TEST(SvgPath, RebuildingReplacesTheSegments)
{
    SVG::Document document;
    auto* path = new SVG::Path(&document, &document);
    path->SetAttribute("d", "M 0 0 L 1 1");
    svgtest::LoggingRenderer renderer;
    document.Build(renderer);
    document.Build(renderer);
    EXPECT_EQ(svgtest::segments_of(path->GetPathData()), "M 0 0; L " + num(72 / 25.4) + " " + num(72 / 25.4));
}

} // namespace

namespace {

struct Box {
    double x, y, width, height;
};

// The box of a path built with one point per user unit.
Box box_of(const std::string& d)
{
    SVG::Document document;
    document.SetAttribute("width", "72pt");
    document.SetAttribute("height", "72pt");
    document.SetAttribute("viewBox", "0 0 72 72");
    auto* path = new SVG::Path(&document, &document);
    path->SetAttribute("d", d);
    svgtest::LoggingRenderer renderer;
    document.Build(renderer);
    document.Build(renderer);
    Box box{};
    path->GetBBox(box.x, box.y, box.width, box.height);
    return box;
}

} // namespace

TEST(SvgPath, BoxesReachTheExtremesOfCurvesAndArcs)
{
    const double r = std::sqrt(62.5);         // half-width of a 10 by 5 ellipse turned 45 degrees
    const double s = 10 * std::sqrt(3.0) / 6; // the turns of an S curve
    // The ends of the turned ellipse's long axis: (e, e) and (-e, -e).
    char ends[64];
    std::snprintf(ends, sizeof ends, "%.17g", 10 * std::sqrt(0.5));
    const std::string e = ends;
    struct Case {
        std::string d;
        Box expected;
    } cases[] = {
        {"M 1 2 L 4 -1", {1, -1, 3, 3}},
        // Curves: the turning points, not the control points.
        {"M 0 0 C 0 10 10 10 10 0", {0, 0, 10, 7.5}},
        {"M 0 0 C 10 0 -10 10 0 10", {-s, 0, 2 * s, 10}},
        // "S" takes the current point as its first control point here.
        {"M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0", {0, -40.0 / 9, 20, 7.5 + 40.0 / 9}},
        // A half circle above the x axis on a y-down page, and one from radii that grow.
        {"M 0 0 A 5 5 0 0 1 10 0", {0, -5, 10, 5}},
        {"M 0 0 A 1 1 0 0 1 10 0", {0, -5, 10, 5}},
        {"M 0 0 A 5 5 0 0 0 10 0", {0, 0, 10, 5}},
        // A full circle of two half arcs.
        {"M -5 0 A 5 5 0 0 1 5 0 A 5 5 0 0 1 -5 0 Z", {-5, -5, 10, 10}},
        // A quarter arc turns nowhere; the large arc the other way round passes two turns.
        {"M 10 0 A 10 10 0 0 1 0 10", {0, 0, 10, 10}},
        {"M 10 0 A 10 10 0 1 1 0 10", {0, 0, 20, 20}},
        // A turned ellipse.
        {"M -" + e + " -" + e + " A 10 5 45 0 1 " + e + " " + e + " A 10 5 45 0 1 -" + e + " -" + e,
         {-r, -r, 2 * r, 2 * r}},
        {"M 0 -10 A 10 5 90 0 1 0 10 A 10 5 90 0 1 0 -10", {-5, -10, 10, 20}},
        // A radius of 0, or an end on the start: a straight line.
        {"M 0 0 A 0 5 0 0 1 10 0", {0, 0, 10, 0}},
        {"M 3 4 A 5 5 0 0 1 3 4", {3, 4, 0, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Box got = box_of(c.d);
        EXPECT_NEAR(got.x, c.expected.x, 1e-6) << c.d;
        EXPECT_NEAR(got.y, c.expected.y, 1e-6) << c.d;
        EXPECT_NEAR(got.width, c.expected.width, 1e-6) << c.d;
        EXPECT_NEAR(got.height, c.expected.height, 1e-6) << c.d;
    }
}
