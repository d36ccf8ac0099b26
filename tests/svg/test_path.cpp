// Path data: commands, number splitting, relative coordinates and where a path ends.
#include "logging_renderer.h"
#include "svg_test_util.h"

#include "svg/svg_path.h"

#include <gtest/gtest.h>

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
        {"M1e-5 0", "M 0 0"},  // 0.00001 rounds to 0 in the log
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
