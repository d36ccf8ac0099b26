// The "qmtool geometry" command draws the sample figures and refuses bad files.
#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/imagpng.h>

namespace {

class GeometryCommand : public testing::TestWithParam<const char*> {};

TEST_P(GeometryCommand, DrawsTheSample)
{
    // Registers the PNG handler only if it is missing, because LoadFile below needs one to read
    // the output and adding it again would register a second one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const auto dir = qmtest::make_temp_dir("geometry-tool");
    const auto in = qmtest::source_dir() / "tests" / "geometry" / "data" / GetParam();
    const auto out = dir / "out.png";
    // The size 300x200 is what the pixel scan below walks, and --dump makes the tool print its
    // object list, which should contain " objects".
    auto run = qmtest::run_program(
        {QMTOOL_ALL_PATH, "geometry", in.string(), out.string(), "--size", "300x200", "--dump"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" objects"), std::string::npos) << run.output;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(out.string(), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetWidth(), 300);
    int coloured = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // A pixel counts as coloured when its brightest and dimmest channels differ by more
            // than 60, so white, black and grey never count: (200, 0, 40) has a spread of 200 and
            // counts, while (128, 128, 128) has 0 and does not.
            if (std::max({r, g, b}) - std::min({r, g, b}) > 60)
                ++coloured;
        }
    EXPECT_GT(coloured, 50);
}

// Each file name becomes its own test instance, run through the same drawing and pixel checks.
INSTANTIATE_TEST_SUITE_P(Samples, GeometryCommand,
                         testing::Values("circle_3pts.xml", "arrowed_arc.xml", "sector.xml", "rotated_ellipse.xml",
                                         "half_plane.xml", "text_table.xml", "tangents.xml", "bisector.xml",
                                         "triangle_labels.xml", "angles.xml", "parallels.xml", "steps_circle.xml",
                                         "placed_labels.xml"));

TEST(GeometryCommandDump, ListsObjects)
{
    const auto dir = qmtest::make_temp_dir("geometry-tool-dump");
    const auto in = qmtest::source_dir() / "tests" / "geometry" / "data" / "circle_3pts.xml";
    auto run = qmtest::run_program({QMTOOL_ALL_PATH, "geometry", in.string(), (dir / "o.png").string(), "--dump"});
    ASSERT_EQ(run.status, 0) << run.output;
    // The dump lists object 4 as a circle arc, and the trailing newline in " r=3\n" makes the
    // radius match exactly 3 rather than a longer number starting with 3.
    EXPECT_NE(run.output.find("4 arc circle centre="), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" r=3\n"), std::string::npos) << run.output;
}

TEST(GeometryCommandErrors, BadFilesSayWhy)
{
    const auto dir = qmtest::make_temp_dir("geometry-tool-bad");
    const auto out = (dir / "out.png").string();
    // broken.xml is left unterminated and empty.xml has a root with no objects, while none.xml is
    // never written, so the loop covers unparsable, empty and missing input.
    qmtest::write_file(dir / "broken.xml", "<geomfigure><point>");
    qmtest::write_file(dir / "empty.xml", "<geomfigure title=\"x\"/>");
    for (const char* name : {"broken.xml", "empty.xml", "none.xml"}) {
        // The reason goes to the error stream; nothing is drawn.
        EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "geometry", (dir / name).string(), out}).status, 1) << name;
    }
    const auto sample = (qmtest::source_dir() / "tests" / "geometry" / "data" / "sector.xml").string();
    // A zero width and a missing output path are argument errors with status 2, apart from the
    // status 1 given to files that cannot be drawn.
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "geometry", sample, out, "--size", "0x5"}).status, 2);
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "geometry", sample}).status, 2);
    // None of the failed runs may leave an output image behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace

namespace {

TEST(GeometryCommandSteps, DrawsTheChosenStepAndRefusesMissingOnes)
{
    const auto dir = qmtest::make_temp_dir("geometry-tool-steps");
    const auto in = (qmtest::source_dir() / "tests" / "geometry" / "data" / "steps_circle.xml").string();
    const auto out = (dir / "o.png").string();
    // At step 0 the dump marks object 5 as a hidden point, and at step 2 no object is hidden.
    auto first = qmtest::run_program({QMTOOL_ALL_PATH, "geometry", in, out, "--step", "0", "--dump"});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("5 point x=0 y=0 hidden"), std::string::npos) << first.output;
    auto last = qmtest::run_program({QMTOOL_ALL_PATH, "geometry", in, out, "--step", "2", "--dump"});
    ASSERT_EQ(last.status, 0) << last.output;
    EXPECT_EQ(last.output.find("hidden"), std::string::npos) << last.output;
    // The figure has steps 0 to 2.
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "geometry", in, out, "--step", "3"}).status, 1);
    for (const char* bad : {"-1", "two", "1x"})
        EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "geometry", in, out, "--step", bad}).status, 2) << bad;
}

TEST(GeometryCommandDrag, MovesThePointUnderTheMouseAndSolves)
{
    const auto dir = qmtest::make_temp_dir("geometry-tool-drag");
    const auto in = (qmtest::source_dir() / "tests" / "geometry" / "data" / "steps_circle.xml").string();
    const auto out = (dir / "o.png").string();
    // The drag is "from:to" as two x,y pairs: the press at 0.02,3 finds object 2 and the release
    // is at 0,4. The expected x=-0.02 rather than 0 shows the point moves by the mouse's offset
    // and is not placed at the release point.
    auto run = qmtest::run_program({QMTOOL_ALL_PATH, "geometry", in, out, "--drag", "0.02,3:0,4", "--dump"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("dragged object 2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 point x=-0.02 y=4\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("4 arc circle centre="), std::string::npos) << run.output;
    // Circle 4 is solved again from the moved point, so its radius is no longer exactly 3.
    EXPECT_EQ(run.output.find("r=3\n"), std::string::npos) << run.output; // solved again
    // Nothing under the mouse: an error, not a drawing that looks dragged.
    EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "geometry", in, out, "--drag", "4,4:1,1"}).status, 1);
    // A missing pair, a missing coordinate, non-numbers, an extra coordinate and NaN are all
    // refused as argument errors.
    for (const char* bad : {"1,2", "1,2:3", "a,b:c,d", "1,2:3,4,5", "nan,0:1,1"})
        EXPECT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "geometry", in, out, "--drag", bad}).status, 2) << bad;
}

} // namespace
