// The "qmtool graph" command draws the sample graph files onto PNG images.
#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/imagpng.h>

namespace {

class GraphCommand : public testing::TestWithParam<const char*> {};

TEST_P(GraphCommand, DrawsTheSampleOntoAnImage)
{
    // wxImage can only decode a PNG once a handler for that type is registered. The FindHandler
    // check keeps a second handler from being added when the other test in this suite, or an
    // earlier run of this one, has already registered it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const auto dir = qmtest::make_temp_dir("graph-tool");
    const auto in = qmtest::source_dir() / "tests" / "graph" / "data" / GetParam();
    const auto out = dir / "out.png";
    // The 300x200 passed with --size must match the width and height checks and the bounds of the
    // pixel loop below; change all of them together.
    auto run = qmtest::run_program({QMTOOL_ALL_PATH, "graph", in.string(), out.string(), "--size", "300x200"});
    ASSERT_EQ(run.status, 0) << run.output;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(out.string(), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetWidth(), 300);
    EXPECT_EQ(image.GetHeight(), 200);
    // Something dark (axes, labels) and something coloured (the series) are on it.
    int dark = 0, coloured = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // A pixel counts as dark when its channels sum to under 150. For example, (40,40,40)
            // sums to 120 and counts, while (60,60,60) sums to 180 and does not.
            if (r + g + b < 150)
                ++dark;
            // A pixel counts as coloured when its strongest and weakest channels differ by more
            // than 100. For example, (20,40,200) spreads 180 and counts, while any grey spreads 0
            // and never does.
            if (std::max({r, g, b}) - std::min({r, g, b}) > 100)
                ++coloured;
        }
    // These are lower bounds only, so small layout changes that move pixels do not fail the test.
    // They still catch an image that is blank, white or grey.
    EXPECT_GT(dark, 300);
    EXPECT_GT(coloured, 100);
}

TEST_P(GraphCommand, DeviceContextDrawingPutsAxesTicksAndLabelsOnTheSamePixels)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const auto dir = qmtest::make_temp_dir("graph-tool-dc");
    const auto in = qmtest::source_dir() / "tests" / "graph" / "data" / GetParam();
    const auto gcOut = dir / "gc.png", dcOut = dir / "dc.png";
    // This run gives no --size, so both pictures get the tool's default size. The size comparison
    // below confirms that --dc leaves that size unchanged.
    auto run = qmtest::run_program({QMTOOL_ALL_PATH, "graph", in.string(), gcOut.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    run = qmtest::run_program({QMTOOL_ALL_PATH, "graph", in.string(), dcOut.string(), "--dc"});
    ASSERT_EQ(run.status, 0) << run.output;
    wxImage gc, dc;
    ASSERT_TRUE(gc.LoadFile(gcOut.string(), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(dc.LoadFile(dcOut.string(), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(gc.GetSize(), dc.GetSize());
    // Every solid black or grey pixel of the graphics-context picture (axes, ticks, tick
    // labels, grid) is the same on the device-context one; only the series, drawn in
    // whole pixels, may differ, and with them the odd text pixel that blends with a
    // series beneath it.
    int checked = 0, differing = 0;
    for (int y = 0; y < gc.GetHeight(); ++y)
        for (int x = 0; x < gc.GetWidth(); ++x) {
            const int r = gc.GetRed(x, y), g = gc.GetGreen(x, y), b = gc.GetBlue(x, y);
            // Only neutral pixels are compared: all three channels equal and none above 100. For
            // example, (100,100,100) is checked, but (101,101,101) and (90,90,91) are skipped.
            if (r != g || g != b || r > 100)
                continue;
            ++checked;
            // Each bool adds 0 or 1, so this counts the checked pixels whose colour on the
            // device-context picture is not exactly the same.
            differing += dc.GetRed(x, y) != r || dc.GetGreen(x, y) != g || dc.GetBlue(x, y) != b;
        }
    // This keeps the comparison from passing trivially, as it would if the graphics-context
    // picture had almost no dark neutral pixels.
    EXPECT_GT(checked, 500);
    EXPECT_LE(differing, 5);
}

// Each sample file name runs both tests above.
INSTANTIATE_TEST_SUITE_P(Samples, GraphCommand, testing::Values("parabola.xml", "trig.xml", "bars.xml"));

TEST(GraphCommandErrors, BadInputIsReportedNotDrawn)
{
    const auto dir = qmtest::make_temp_dir("graph-tool-bad");
    // The root element is never closed, so parsing fails and the tool must exit with 1 rather than
    // draw.
    qmtest::write_file(dir / "broken.xml", "<graph><gridProperties>");
    const auto out = (dir / "out.png").string();
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "graph", (dir / "broken.xml").string(), out}).status, 1);
    // none.xml is never written, so a missing input also gives status 1.
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "graph", (dir / "none.xml").string(), out}).status, 1);
    const auto sample = (qmtest::source_dir() / "tests" / "graph" / "data" / "bars.xml").string();
    // Bad command-line arguments give status 2, unlike unreadable files, which give 1. Each size
    // here is refused: a zero width, a missing height, a height of 99999, a negative width, and
    // three parts. The size is streamed so a failure shows which one.
    for (const char* size : {"0x10", "10", "10x99999", "-5x5", "3x4x5"})
        EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "graph", sample, out, "--size", size}).status, 2) << size;
    // This call has no output path at all.
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "graph", sample}).status, 2);
    // Every failing run above aimed at out.png, and none of them may have left the file behind.
    EXPECT_FALSE(std::filesystem::exists(out));
    // The directory "no" does not exist, so writing the image fails, and an output failure is
    // reported with 1 like an input failure.
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "graph", sample, (dir / "no" / "out.png").string()}).status, 1);
}

TEST(GraphCommandErrors, FilesAreReadInTheEncodingTheyDeclare)
{
    const auto dir = qmtest::make_temp_dir("graph-tool-encoding");
    const auto out = (dir / "out.png").string();
    // "caf\xe9" is a Latin-1 e-acute: well-formed only where the declaration says so.
    const std::string body = "<graph><!-- caf\xe9 --><gridProperties><xmin>-2</xmin><xmax>2</xmax>"
                             "<ymin>-2</ymin><ymax>2</ymax></gridProperties></graph>";
    qmtest::write_file(dir / "latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body);
    qmtest::write_file(dir / "utf8.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body);
    // Both files hold the same bytes apart from the declaration, so only the declared encoding
    // decides whether the tool reads them. Both runs reuse the same output path.
    auto run = qmtest::run_program({QMTOOL_ALL_PATH, "graph", (dir / "latin1.xml").string(), out});
    EXPECT_EQ(run.status, 0) << run.output;
    run = qmtest::run_program({QMTOOL_ALL_PATH, "graph", (dir / "utf8.xml").string(), out});
    EXPECT_EQ(run.status, 1) << run.output;
}

} // namespace
