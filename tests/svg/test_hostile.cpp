// Hostile input: deep nesting, huge numbers, broken data, and the crash fixtures that
// the librsvg2-tests package ships. Everything must load, build, draw and write without
// a crash or a hang.
#include "logging_renderer.h"
#include "hostile_xml.h"
#include "svg_test_util.h"

#include "test_environment.h"

#include "svg/svg_document.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

// Counts the levels below the node, with the node itself at 0; a root holding one g that holds a
// rect gives 2.
int depth_of(const SVG::Node& node)
{
    // Iterative, so the check itself cannot overflow.
    int deepest = 0;
    std::vector<std::pair<const SVG::Node*, int>> stack{{&node, 0}};
    while (!stack.empty()) {
        const auto [n, d] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, d);
        for (const auto& child : n->Children())
            stack.emplace_back(child.get(), d + 1);
    }
    return deepest;
}

// Runs a loaded document through build, draw, copying and building the copy, and saving, and then
// checks that the saved text loads again. Trouble at any stage shows as a crash, a hang or that
// last expectation failing.
void exercise(SVG::Document& document)
{
    // The logging renderer needs no surface, so Draw walks the whole tree without any pixels.
    svgtest::LoggingRenderer renderer;
    document.Build(renderer);
    document.Draw(renderer);
    SVG::Document copy(document);
    copy.Build(renderer);
    const std::string written = svgtest::save_svg_text(document);
    SVG::Document again;
    EXPECT_TRUE(svgtest::load_svg_text(again, written));
}

TEST(SvgHostile, NestingDepthIsBounded)
{
    // Deeper than the model keeps but within what the XML reader accepts: the elements
    // below the model's limit are dropped.
    std::string text = "<svg>";
    constexpr int kLevels = 250;
    for (int i = 0; i < kLevels; ++i)
        text += "<g>";
    text += "<rect width=\"1\" height=\"1\"/>";
    for (int i = 0; i < kLevels; ++i)
        text += "</g>";
    text += "</svg>";
    SVG::Document document;
    ASSERT_TRUE(svgtest::load_svg_text(document, text));
    // The 250 nested groups plus the rect are cut to exactly kMaxNestingDepth levels, and the cut
    // tree must still pass exercise.
    EXPECT_EQ(depth_of(document), SVG::kMaxNestingDepth);
    exercise(document);
}

TEST(SvgHostile, VeryDeepXmlIsRefused)
{
    // Far deeper than any picture: the XML reader refuses it, from a file as from text.
    constexpr int kLevels = 600000;
    std::string text = "<svg>";
    // Each level adds "<g>" and "</g>", 7 characters, so 600000 levels make about 4.2 MB;
    // reserving once avoids growing the string repeatedly.
    text.reserve(kLevels * 7 + 16);
    for (int i = 0; i < kLevels; ++i)
        text += "<g>";
    for (int i = 0; i < kLevels; ++i)
        text += "</g>";
    text += "</svg>";
    const auto dir = qmtest::make_temp_dir("svg-deep");
    qmtest::write_file(dir / "deep.svg", text);
    SVG::Document from_file;
    EXPECT_FALSE(from_file.LoadFile((dir / "deep.svg").string()));
    SVG::Document from_text;
    EXPECT_FALSE(svgtest::load_svg_text(from_text, text));
}

// Each case is written to a file and loaded, and the result must match whether that case is marked
// readable. The time is taken in CPU seconds, so other load on the machine does not count against
// it.
TEST(SvgHostile, HostileXmlFilesAreRefusedOrReadQuickly)
{
    const auto dir = qmtest::make_temp_dir("svg-hostile");
    for (const hostile_xml::Case& c : hostile_xml::cases("svg")) {
        SCOPED_TRACE(c.name);
        qmtest::write_file(dir / "h.svg", c.xml);
        SVG::Document document;
        const double start = hostile_xml::cpu_seconds();
        EXPECT_EQ(document.LoadFile((dir / "h.svg").string()), c.readable);
        // A guard against stalls, not a speed test.
        EXPECT_LT(hostile_xml::cpu_seconds() - start, hostile_xml::kStallSeconds);
    }
}

// Every text here must still load. Its overflowing, negative, NaN and malformed values must then
// pass exercise without a crash.
TEST(SvgHostile, ExtremeNumbersAndBrokenValues)
{
    const char* const cases[] = {
        "<svg width=\"1e308\" height=\"1e308\" viewBox=\"0 0 1e-308 1e-308\"><rect width=\"1e308\" "
        "height=\"1e308\" stroke-width=\"1e308\" stroke-dasharray=\"1e308 -1\"/></svg>",
        "<svg viewBox=\"0 0 0 0\" width=\"0\" height=\"0\"><circle r=\"-5\"/><ellipse rx=\"-1\" ry=\"nan\"/></svg>",
        "<svg><path d=\"M 1e308 1e308 A 1e308 1e308 1e308 1 1 -1e308 -1e308 c 1e308 1e308 1e308 1e308 1e308 "
        "1e308\"/></svg>",
        "<svg><path d=\"-------e-e-e-e,,,,,...MMMMzzzz\"/><path d=\"M\"/><polygon points=\",,,,\"/></svg>",
        "<svg><g transform=\"matrix(1e308 1e308 1e308 1e308 1e308 1e308) rotate(1e308) scale(nan nan)\">"
        "<text font-size=\"1e308pt\" style=\"font-size:1e308em\">x</text></g></svg>",
        "<svg><g style=\"clip: box(1e308 -1e308 1e308 1e308)\"><rect/></g><g style=\"clip: box(,,,,)\"/></svg>",
        "<svg><image xlink:href=\"data:image/png;base64,\"/><image xlink:href=\"file:///etc/passwd\"/></svg>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        SVG::Document document;
        ASSERT_TRUE(svgtest::load_svg_text(document, text));
        exercise(document);
    }
}

// The fixtures are read from the installed librsvg test package when it is present. They are
// sorted so the same file is reported in the same place on each run, and the test is skipped when
// none are found.
TEST(SvgHostile, LibrsvgCrashFixtures)
{
    const std::filesystem::path root = "/usr/libexec/installed-tests/RSVG/fixtures";
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"crash", "render-crash"}) {
        const auto dir = root / folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".svg")
                files.push_back(entry.path());
        }
    }
    if (files.empty())
        GTEST_SKIP() << "librsvg2-tests is not installed";
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        SVG::Document document;
        if (!document.LoadFile(file.string()))
            continue; // not XML, or not an "svg" root: refused, which is fine
        ++loaded;
        exercise(document);
    }
    // At least one fixture must load, or the loop above would have tested nothing.
    EXPECT_GT(loaded, 0);
}

} // namespace
