// Steps drawn into bitmaps through a device context. Each image is also written to a
// temporary folder (its path is printed) so that the steps can be looked at.
#include "geometry/geom_figure.h"
#include "graph/coord_sys.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>

namespace {

int count_where(const wxImage& im, bool (*test)(int r, int g, int b))
{
    int n = 0;
    for (int y = 0; y < im.GetHeight(); ++y)
        for (int x = 0; x < im.GetWidth(); ++x)
            if (test(im.GetRed(x, y), im.GetGreen(x, y), im.GetBlue(x, y)))
                ++n;
    return n;
}

bool blue(int r, int g, int b)
{
    return b > 200 && r < 120 && g < 120;
}
bool red(int r, int g, int b)
{
    return r > 200 && g < 120 && b < 120;
}

struct StepBitmaps : testing::Test {
    coordSys cs;
    geom_figure figure{&cs};
    void SetUp() override
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        cs.setDrawSize(320, 240);
        cs.layout();
        const auto path = qmtest::source_dir() / "tests" / "geometry" / "data" / "steps_circle.xml";
        ASSERT_TRUE(figure.load_file(wxString::FromUTF8(path.string()))) << figure.last_error();
    }
};

TEST_F(StepBitmaps, EachStepShowsWhatItDraws)
{
    const auto dir = qmtest::make_temp_dir("geometry-steps");
    std::vector<wxImage> images;
    for (int step : {1, 2, 0}) {
        const wxBitmap bitmap = figure.render_step_bitmap(350, 350, step);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), 350);
        EXPECT_EQ(bitmap.GetHeight(), 350);
        // The figure returns to the step it was on, and the coordSys to its size.
        EXPECT_EQ(figure.current_step_index(), 0);
        EXPECT_EQ(cs.getDrawSize(), wxSize(320, 240));
        images.push_back(bitmap.ConvertToImage());
        const auto file = dir / ("step" + std::to_string(step) + ".png");
        images.back().SaveFile(file.string(), wxBITMAP_TYPE_PNG);
        std::printf("step %d drawn at %s\n", step, file.string().c_str());
    }
    // Step 1 draws the blue circle (ids up to 4); index 0 means the last step, where
    // the circle has turned red; no step draws a grid.
    EXPECT_GT(count_where(images[0], blue), 100);
    EXPECT_LT(count_where(images[1], blue), count_where(images[0], blue));
    EXPECT_GT(count_where(images[1], red), count_where(images[0], red));
    EXPECT_EQ(images[2].GetRed(5, 5), 255);
}

TEST_F(StepBitmaps, NoSizeOrNoCoordSysGivesNoBitmap)
{
    ASSERT_TRUE(figure.go_to_step(1));
    EXPECT_FALSE(figure.render_step_bitmap(0, 100, 2).IsOk());
    EXPECT_FALSE(figure.render_step_bitmap(100, -1, 2).IsOk());
    EXPECT_EQ(figure.current_step_index(), 1);
    geom_figure alone;
    ASSERT_TRUE(alone.load_text(R"(<geomfigure><point/></geomfigure>)"));
    EXPECT_FALSE(alone.render_step_bitmap(100, 100, 0).IsOk());
}

TEST_F(StepBitmaps, DeviceContextDrawingFollowsTheRange)
{
    wxBitmap bitmap(320, 240, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        figure.draw_dc(dc, 1, 3); // the three points only
    }
    const wxImage points = bitmap.ConvertToImage();
    const int blue_labels = count_where(points, blue); // the points' names
    EXPECT_GT(count_where(points, red), 20);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        figure.draw_dc(dc, -1, -1);
    }
    EXPECT_GT(count_where(bitmap.ConvertToImage(), blue), blue_labels + 100); // and the circle
}

} // namespace
