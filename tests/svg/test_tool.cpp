// qmtool svg-dump and svg-write: the dump of every case in tests/svg/cases matches its
// expected text, and writing a case gives well-formed SVG that reads back the same.
#include "render_test_util.h"
#include "test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Collects only the .svg files in tests/svg/cases, so the .dump expectations beside them are
// skipped; sorting keeps the order the same on every run.
std::vector<std::filesystem::path> cases()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(qmtest::source_dir() / "tests/svg/cases")) {
        if (entry.path().extension() == ".svg")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SvgTool, DumpMatchesTheExpectedText)
{
    const auto files = cases();
    // Without this check, an empty or missing case list would let the loop pass without checking
    // anything.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto expected_file = file;
        expected_file.replace_extension(".dump");
        // The dump's captured output must equal the .dump file beside the case byte for byte.
        const auto result = qmtest::run_program({QMTOOL_ALL_PATH, "svg-dump", file.string()});
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(result.output, qmtest::read_file(expected_file));
    }
}

TEST(SvgTool, WriteGivesWellFormedSvgThatReadsBackTheSame)
{
    const auto dir = qmtest::make_temp_dir("svg-write");
    const bool have_xmllint = std::filesystem::exists("/usr/bin/xmllint");
    for (const auto& file : cases()) {
        SCOPED_TRACE(file.filename().string());
        // "once" is the case rewritten and "twice" is "once" rewritten; a stable writer gives
        // identical bytes for both.
        const auto once = dir / ("once-" + file.filename().string());
        const auto twice = dir / ("twice-" + file.filename().string());
        ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "svg-write", file.string(), once.string()}).status, 0);
        ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "svg-write", once.string(), twice.string()}).status, 0);
        EXPECT_EQ(qmtest::read_file(once), qmtest::read_file(twice));
        // The rewritten file builds to the same tree (the dump of a merged nested svg
        // or of folded presentation attributes is the same as the original's).
        const auto original = qmtest::run_program({QMTOOL_ALL_PATH, "svg-dump", file.string()});
        const auto rewritten = qmtest::run_program({QMTOOL_ALL_PATH, "svg-dump", once.string()});
        EXPECT_EQ(original.output, rewritten.output);
        // xmllint is optional; when it is absent, well-formedness is not checked.
        if (have_xmllint) {
            EXPECT_EQ(qmtest::run_program({"/usr/bin/xmllint", "--noout", once.string()}).status, 0);
        }
    }
}

TEST(SvgTool, RefusesWhatIsNotSvg)
{
    const auto dir = qmtest::make_temp_dir("svg-bad");
    // A readable file whose root is not svg must be refused with status 1. svg-write on a missing
    // input also gives 1 and must leave no output file behind; a missing argument gives status 2.
    qmtest::write_file(dir / "bad.svg", "<html/>");
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "svg-dump", (dir / "bad.svg").string()}).status, 1);
    EXPECT_EQ(
        qmtest::run_program({QMTOOL_ALL_PATH, "svg-write", (dir / "missing.svg").string(), (dir / "out.svg").string()})
            .status,
        1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "svg-dump"}).status, 2);
}

} // namespace

// A graph recorded by qmtool graph is well-formed SVG that reads back through the model
// and writes again identically, and drawn by svg-render it looks like the graph drawn
// directly (the tick labels' sizes differ: recorded text keeps its size in figure pixels).
TEST(SvgTool, RecordedGraphRoundTripsAndDrawsLikeTheGraph)
{
    const auto dir = qmtest::make_temp_dir("svg-graph");
    const auto settings = qmtest::source_dir() / "tests/graph/data/parabola.xml";
    const auto svg = dir / "graph.svg";
    const auto again = dir / "again.svg";
    const auto direct = dir / "direct.png";
    const auto drawn = dir / "drawn.png";
    // The graph command runs on the same settings twice: here to an .svg path, and below to a .png
    // path that is then read as a PNG.
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "graph", settings.string(), svg.string()}).status, 0);
    if (std::filesystem::exists("/usr/bin/xmllint")) {
        EXPECT_EQ(qmtest::run_program({"/usr/bin/xmllint", "--noout", svg.string()}).status, 0);
    }
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "svg-write", svg.string(), again.string()}).status, 0);
    // The recorded file is already in the writer's form, so svg-write reproduces it byte for byte.
    EXPECT_EQ(qmtest::read_file(svg), qmtest::read_file(again));

    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "graph", settings.string(), direct.string()}).status, 0);
    // Here svg-render runs from QMTOOL_PATH, not QMTOOL_ALL_PATH. The 480x360 size must match the
    // direct PNG, which the same_size check enforces.
    ASSERT_EQ(
        qmtest::run_program({QMTOOL_PATH, "svg-render", svg.string(), drawn.string(), "--size", "480x360"}).status, 0);
    const auto a = svgtest::load_png(direct.string());
    const auto b = svgtest::load_png(drawn.string());
    ASSERT_TRUE(a && b);
    const svgtest::Difference d = svgtest::compare(*a, *b);
    ASSERT_TRUE(d.same_size);
    EXPECT_LE(d.mean, 8.0);
    EXPECT_LE(d.bad, 0.03);
}

TEST(SvgTool, SvgRenderDrawsAndRefuses)
{
    const auto dir = qmtest::make_temp_dir("svg-render");
    const auto out = dir / "out.png";
    const auto shapes = qmtest::source_dir() / "tests/svg/render/shapes.svg";
    // 40 mm at 192 dpi is 40 / 25.4 × 192 ≈ 302.36 pixels; the expected 303 shows that the count
    // is rounded up.
    const auto ok = qmtest::run_program({QMTOOL_PATH, "svg-render", shapes.string(), out.string(), "--dpi", "192"});
    ASSERT_EQ(ok.status, 0);
    const auto image = svgtest::load_png(out.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 303); // 40 mm at 192 dpi
    EXPECT_EQ(image->height(), 227);

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 2 marks a bad command line: no output path, a zero dpi, or a size with no height.
    // Status 1 marks an input file that cannot be read.
    const Case cases[] = {
        {{"svg-render", shapes.string()}, 2},
        {{"svg-render", shapes.string(), out.string(), "--dpi", "0"}, 2},
        {{"svg-render", shapes.string(), out.string(), "--size", "10x"}, 2},
        {{"svg-render", (dir / "missing.svg").string(), out.string()}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {QMTOOL_PATH};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The last argument identifies the case in a failure message.
        EXPECT_EQ(qmtest::run_program(args).status, c.status) << c.args.back();
    }
}

TEST(SvgTool, SvgRenderSaysWhichLimitOfTheReaderRefusedAFile)
{
    const auto dir = qmtest::make_temp_dir("svg-render");
    // Three hundred open g elements go past the reader's limit of 256 levels. The document is
    // never closed, yet the expected message shows that the depth limit is what gets reported.
    std::string deep = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    for (int i = 0; i < 300; ++i)
        deep += "<g>";
    struct Case {
        const char* what;
        std::string text;
        const char* reported; // the end of the message line
    };
    const Case cases[] = {
        {"nested too deep", deep, "is not an SVG document: The XML is nested more than 256 levels deep (line 1).\n"},
        {"broken", "<svg", "is not an SVG document\n"},
        {"another root", "<html/>", "is not an SVG document\n"},
    };
    for (const Case& c : cases) {
        qmtest::write_file(dir / "in.svg", c.text);
        // The command runs through sh so that 2>&1 puts the error stream into the captured output;
        // each path is single-quoted for the shell.
        const auto result = qmtest::run_program({"/bin/sh", "-c",
                                                 std::string("'") + QMTOOL_PATH + "' svg-render '" +
                                                     (dir / "in.svg").string() + "' '" + (dir / "out.png").string() +
                                                     "' 2>&1"});
        EXPECT_EQ(result.status, 1) << c.what;
        // find accepts the expected text anywhere in the output, so the start of the message line
        // is not checked.
        EXPECT_NE(result.output.find(c.reported), std::string::npos) << c.what << ": " << result.output;
    }
}

// svg-render runs in qmtool's small front; the full tool beside it draws the same picture
// byte for byte: system families, a family of the program's fonts.dat (when the build has
// one) and numbers that a comma locale would misread.
TEST(SvgTool, SvgRenderOfTheFrontEqualsTheFullTool)
{
    const std::filesystem::path front = QMTOOL_PATH;
    // The full tool is looked for beside the front binary, under the name qmtool-all.
    const std::filesystem::path all = front.parent_path() / "qmtool-all";
    ASSERT_TRUE(std::filesystem::exists(all));
    const auto dir = qmtest::make_temp_dir("svg-render-front");
    qmtest::write_file(
        dir / "mixed.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50mm\" height=\"20mm\" viewBox=\"0 0 50 20\">\n"
        "  <rect x=\"1.5\" y=\"1.25\" width=\"20.75\" height=\"8.5\" fill=\"#8cf\" stroke=\"#036\" stroke-width=\"0.4\"/>\n"
        "  <text x=\"2\" y=\"16\" style=\"font-family:Arial;font-size:4.5\">y = 2x + 1</text>\n"
        "  <text x=\"26\" y=\"8\" style=\"font-family:Times New Roman;font-size:5;font-style:italic\">Hx</text>\n"
        "  <text x=\"26\" y=\"16\" style=\"font-family:cmr10;font-size:5.5\">TeX 1,5</text>\n"
        "</svg>\n");
    // Two resolutions, so that scaling also has to agree between the tools.
    for (const char* dpi : {"96", "150"}) {
        SCOPED_TRACE(dpi);
        const auto ours = dir / (std::string("front-") + dpi + ".png");
        const auto theirs = dir / (std::string("all-") + dpi + ".png");
        const auto a = qmtest::run_program(
            {front.string(), "svg-render", (dir / "mixed.svg").string(), ours.string(), "--dpi", dpi});
        const auto b = qmtest::run_program(
            {all.string(), "svg-render", (dir / "mixed.svg").string(), theirs.string(), "--dpi", dpi});
        ASSERT_EQ(a.status, 0);
        ASSERT_EQ(b.status, 0);
        // "OUT.png: WxH pixels at N dpi"
        EXPECT_EQ(a.output.substr(a.output.find(": ")), b.output.substr(b.output.find(": ")));
        // The PNG files must be identical, not merely within a tolerance.
        EXPECT_EQ(qmtest::read_file(ours), qmtest::read_file(theirs));
    }
}
