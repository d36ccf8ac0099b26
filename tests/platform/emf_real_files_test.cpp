// Metafiles made by Windows programs (from a public corpus of EMF test files), drawn by our
// player and compared with LibreOffice's drawing where it is installed.
#include "emf_reference.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gfx;
using namespace qmtest;

namespace {

bool is_blueish(Color c) { return c.GetB() > 100 && c.GetR() < 100 && c.GetG() < 100; }

std::unique_ptr<ImageCanvas> reference(const std::string& fixture)
{
    return libreoffice_render(emf_fixture(fixture));
}

} // namespace

TEST(EmfRealFiles, OfficeDualFileIsNotBlankedByItsClosingBlit)
{
    // An EMF+ picture with its plain-EMF fallback: two lines of text, then a blit that
    // leaves the destination as it is.
    auto ours = render_emf_file(emf_fixture("emfplus_dual_cyrillic_text.emf"));
    ASSERT_TRUE(ours);
    InkBox ink = ink_box(*ours);
    EXPECT_GT(ink.pixels, 500);
    EXPECT_LT(ink.pixels, ours->width() * ours->height() / 20);   // text, not a filled picture
    auto lo = reference("emfplus_dual_cyrillic_text.emf");
    if (!lo)
        GTEST_SKIP() << "LibreOffice is not installed";
    InkBox lo_ink = ink_box(*lo);
    EXPECT_NEAR(ink.aspect(), lo_ink.aspect(), 0.15 * lo_ink.aspect());
}

TEST(EmfRealFiles, ChartAxisTitleReadsUpwardsInAYUpMapping)
{
    // A chart in an anisotropic mapping with y growing upwards; the y axis title has an
    // escapement of 270 degrees and is centred on the axis.
    auto ours = render_emf_file(emf_fixture("chart_rotated_axis_title.emf"));
    ASSERT_TRUE(ours);
    InkPart title = ink_in_part(*ours, 0, 0, 0.03, 1);
    ASSERT_GT(title.pixels, 50);
    double centre = (title.y0 + title.y1) / 2;
    EXPECT_GT(centre, 0.3);
    EXPECT_LT(centre, 0.7);
    EXPECT_GT(title.y1 - title.y0, 0.2);   // runs along the axis
    auto lo = reference("chart_rotated_axis_title.emf");
    if (!lo)
        GTEST_SKIP() << "LibreOffice is not installed";
    InkPart lo_title = ink_in_part(*lo, 0, 0, 0.03, 1);
    EXPECT_NEAR(centre, (lo_title.y0 + lo_title.y1) / 2, 0.05);
    EXPECT_NEAR(title.y1 - title.y0, lo_title.y1 - lo_title.y0, 0.05);
}

TEST(EmfRealFiles, ScatterPlotOfSinglePixels)
{
    // A plot drawn one SETPIXELV record per point (every eighth point of the original).
    auto ours = render_emf_file(emf_fixture("scatter_plot_of_pixels.emf"));
    ASSERT_TRUE(ours);
    InkBox points = ink_box(*ours, is_blueish);
    EXPECT_GT(points.pixels, 400);
    auto lo = reference("scatter_plot_of_pixels.emf");
    if (!lo)
        GTEST_SKIP() << "LibreOffice is not installed";
    InkBox lo_points = ink_box(*lo, is_blueish);
    EXPECT_NEAR(points.aspect(), lo_points.aspect(), 0.1 * lo_points.aspect());
}
