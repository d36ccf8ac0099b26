// Metafiles laid out as Windows programs write them (built by our writer), drawn by our
// player and compared with LibreOffice's drawing where it is installed.
#include "emf_program_pictures.h"
#include "emf_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "test_environment.h"

using namespace gfx;
using namespace qmtest;
namespace fs = std::filesystem;

namespace {

bool is_blueish(Color c)
{
    return c.GetB() > 100 && c.GetR() < 100 && c.GetG() < 100;
}

// The pictures, each in a file of its own, and LibreOffice's drawings of those compared
// with it, all made by one run of soffice the first time one of them is asked for.
class Pictures {
public:
    static Pictures& get()
    {
        static Pictures pictures;
        return pictures;
    }

    std::unique_ptr<ImageCanvas> ours(const std::string& name) const { return render_emf_file(files_.at(name)); }

    const ImageCanvas* libreoffice(const std::string& name)
    {
        if (!converted_) {
            std::vector<fs::path> files;
            for (const char* compared :
                 {"dual_picture_of_two_text_lines", "chart_with_rotated_axis_title", "scatter_plot_of_pixels",
                  "heading_over_glyph_indices", "emf_plus_only_shapes"})
                files.push_back(files_.at(compared));
            libreoffice_ = libreoffice_render_all(files);
            converted_ = true;
        }
        auto it = libreoffice_.find(name);
        return it == libreoffice_.end() ? nullptr : it->second.get();
    }

private:
    Pictures()
    {
        fs::path dir = make_temp_dir("emf_program_pictures");
        auto write = [&](const std::string& file, const std::vector<uint8_t>& bytes) {
            write_file(dir / file, std::string(bytes.begin(), bytes.end()));
            files_[fs::path(file).stem().string()] = dir / file;
        };
        for (const auto& [file, bytes] : emf_program_pictures())
            write(file, bytes);
        write("heading_in_carlito.emf", heading_over_glyph_indices("Carlito"));
    }

    std::map<std::string, fs::path> files_;
    std::map<std::string, std::unique_ptr<ImageCanvas>> libreoffice_;
    bool converted_ = false;
};

std::unique_ptr<ImageCanvas> our_drawing(const std::string& name)
{
    return Pictures::get().ours(name);
}
const ImageCanvas* libreoffice_drawing(const std::string& name)
{
    return Pictures::get().libreoffice(name);
}

std::string why_no_drawing()
{
    std::string why = libreoffice_cannot_draw();
    return why.empty() ? "LibreOffice did not convert the picture" : why;
}

} // namespace

TEST(EmfProgramPictures, OfficeDualFileIsNotBlankedByItsClosingBlit)
{
    // An EMF+ picture with its plain-EMF fallback: two lines of text, then a blit that
    // leaves the destination as it is.
    auto ours = our_drawing("dual_picture_of_two_text_lines");
    ASSERT_TRUE(ours);
    InkBox ink = ink_box(*ours);
    EXPECT_GT(ink.pixels, 500);
    EXPECT_LT(ink.pixels, ours->width() * ours->height() / 20); // text, not a filled picture
    auto lo = libreoffice_drawing("dual_picture_of_two_text_lines");
    if (!lo)
        GTEST_SKIP() << why_no_drawing();
    InkBox lo_ink = ink_box(*lo);
    EXPECT_NEAR(ink.aspect(), lo_ink.aspect(), 0.15 * lo_ink.aspect());
}

TEST(EmfProgramPictures, ChartAxisTitleReadsUpwardsInAYUpMapping)
{
    // A chart in an anisotropic mapping with y growing upwards; the y axis title has an
    // escapement of 270 degrees and is centred on the axis.
    auto ours = our_drawing("chart_with_rotated_axis_title");
    ASSERT_TRUE(ours);
    InkPart title = ink_in_part(*ours, 0, 0, 0.03, 1);
    ASSERT_GT(title.pixels, 50);
    // The axis runs through the middle of the picture's height; a title turned the other
    // way would hang from its reference point towards the bottom.
    double centre = (title.y0 + title.y1) / 2;
    EXPECT_NEAR(centre, 0.5, 0.1);
    EXPECT_GT(title.y1 - title.y0, 0.2); // runs along the axis
    auto lo = libreoffice_drawing("chart_with_rotated_axis_title");
    if (!lo)
        GTEST_SKIP() << why_no_drawing();
    InkPart lo_title = ink_in_part(*lo, 0, 0, 0.03, 1);
    EXPECT_NEAR(centre, (lo_title.y0 + lo_title.y1) / 2, 0.05);
    EXPECT_NEAR(title.y1 - title.y0, lo_title.y1 - lo_title.y0, 0.05);
}

TEST(EmfProgramPictures, ScatterPlotOfSinglePixels)
{
    // A plot drawn one SETPIXELV record per point.
    auto ours = our_drawing("scatter_plot_of_pixels");
    ASSERT_TRUE(ours);
    InkBox points = ink_box(*ours, is_blueish);
    EXPECT_GT(points.pixels, 400);
    auto lo = libreoffice_drawing("scatter_plot_of_pixels");
    if (!lo)
        GTEST_SKIP() << why_no_drawing();
    InkBox lo_points = ink_box(*lo, is_blueish);
    EXPECT_NEAR(points.aspect(), lo_points.aspect(), 0.1 * lo_points.aspect());
}

TEST(EmfProgramPictures, CalibriHeadingIsDrawnInItsMetricTwin)
{
    // A heading in Calibri (not installed here) over a line of glyph indices of a Hebrew
    // font. The heading must come out as if the file had asked for Carlito.
    auto ours = our_drawing("heading_over_glyph_indices");
    auto twin = our_drawing("heading_in_carlito");
    ASSERT_TRUE(ours && twin);
    InkBox a = ink_box(*ours), b = ink_box(*twin);
    EXPECT_GT(a.pixels, 100);
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(a.x0, b.x0);
    EXPECT_EQ(a.x1, b.x1);
    auto lo = libreoffice_drawing("heading_over_glyph_indices");
    if (!lo)
        GTEST_SKIP() << why_no_drawing();
    // LibreOffice sets the heading with Carlito too: the same proportions of its first line.
    InkBox lo_all = ink_box(*lo);
    InkBox lo_heading = ink_box(*lo, is_ink, lo_all.x0, lo_all.y0, lo_all.x1, lo_all.y0 + lo_all.height() / 3);
    EXPECT_NEAR(a.aspect(), lo_heading.aspect(), 0.1 * lo_heading.aspect());
}

namespace {

// The lilac fills of the first row (not the magenta of the hatched arrow below them).
bool is_purple(Color c)
{
    return c.GetR() > 150 && c.GetR() < 230 && c.GetG() > 90 && c.GetG() < 170 && c.GetB() > 220;
}
bool is_dark_red(Color c)
{
    return c.GetR() > 90 && c.GetR() < 200 && c.GetG() < 40 && c.GetB() < 40;
}

double centre_x(const InkBox& b)
{
    return (b.x0 + b.x1) / 2.0;
}
double centre_y(const InkBox& b)
{
    return (b.y0 + b.y1) / 2.0;
}

} // namespace

TEST(EmfProgramPictures, EmfPlusOnlyPictureIsDrawnFromItsPlusRecords)
{
    // A GDI+ picture without plain drawing records (though its header calls it dual):
    // filled and outlined paths, rectangles, curves, pies, squares under a translation.
    auto ours = our_drawing("emf_plus_only_shapes");
    ASSERT_TRUE(ours);
    InkBox purple = ink_box(*ours, is_purple), squares = ink_box(*ours, is_dark_red);
    EXPECT_GT(purple.pixels, 300);
    EXPECT_GT(squares.pixels, 300);
    auto lo = libreoffice_drawing("emf_plus_only_shapes");
    if (!lo)
        GTEST_SKIP() << why_no_drawing();
    InkBox lo_purple = ink_box(*lo, is_purple), lo_squares = ink_box(*lo, is_dark_red);
    ASSERT_FALSE(lo_purple.empty() || lo_squares.empty());
    // Where the squares lie seen from the purple shapes, in units of the purple row's
    // width: the same in both drawings whatever their scales.
    double dx = (centre_x(squares) - centre_x(purple)) / purple.width();
    double dy = (centre_y(squares) - centre_y(purple)) / purple.width();
    double lo_dx = (centre_x(lo_squares) - centre_x(lo_purple)) / lo_purple.width();
    double lo_dy = (centre_y(lo_squares) - centre_y(lo_purple)) / lo_purple.width();
    EXPECT_NEAR(dx, lo_dx, 0.05);
    EXPECT_NEAR(dy, lo_dy, 0.05);
}

TEST(EmfProgramPictures, SmallTextAndGradientFillsUnderARotation)
{
    // Turned by a world transform: two lines of SMALLTEXTOUT (8-bit and 16-bit
    // characters) in red and green, and gradient-filled rectangles and triangles.
    // LibreOffice leaves both kinds of record out, so the checks are our own: the texts'
    // colours, and shaded fills with many colours.
    auto ours = our_drawing("rotated_small_text_and_gradients");
    ASSERT_TRUE(ours);
    auto red = [](Color c) { return c.GetR() > 200 && c.GetG() < 60 && c.GetB() < 60; };
    auto green = [](Color c) { return c.GetG() > 200 && c.GetR() < 60 && c.GetB() < 60; };
    InkBox red_text = ink_box(*ours, +red), green_text = ink_box(*ours, +green);
    EXPECT_GT(red_text.pixels, 150);
    EXPECT_GT(green_text.pixels, 150);
    // Shades: pixels of the gradients that are neither pure primaries nor paper.
    std::set<uint32_t> shades;
    for (int y = 0; y < ours->height(); ++y)
        for (int x = 0; x < ours->width(); ++x) {
            Color c = ours->pixel(x, y);
            if (is_ink(c) && !red(c) && !green(c))
                shades.insert(c.GetValue() & 0xf0f0f0);
        }
    EXPECT_GT(shades.size(), 40u);
}
