// A Windows metafile written by LibreOffice (from a drawing of ours) drawn by our player
// and by LibreOffice itself: the shapes must sit in the same places. Skipped where
// LibreOffice or its Draw is not installed.
#include "emf_reference.h"

#include "platform/graphics/image.h"

#include "test_environment.h"

#include <gtest/gtest.h>

using namespace gfx;
using namespace qmtest;
namespace fs = std::filesystem;

namespace {

// Each colour test needs an opaque pixel (alpha above 128) with the named channel high and the
// other two below 80.
bool is_red(Color c)
{
    return c.GetA() > 128 && c.GetR() > 200 && c.GetG() < 80 && c.GetB() < 80;
}
bool is_blue(Color c)
{
    return c.GetA() > 128 && c.GetB() > 200 && c.GetR() < 80 && c.GetG() < 80;
}
bool is_green(Color c)
{
    // Green only needs G above 90 because the line is drawn in #008000, whose green channel is
    // 128, so a 200 threshold like red's and blue's would miss it.
    return c.GetA() > 128 && c.GetG() > 90 && c.GetR() < 80 && c.GetB() < 80;
}
bool is_black(Color c)
{
    // Any opaque dark pixel counts as black, and none of the other three colours can pass this
    // test because each has one channel above 90.
    return c.GetA() > 128 && c.GetR() < 80 && c.GetG() < 80 && c.GetB() < 80;
}

// The viewBox matches the size in millimetres, so one user unit is one millimetre. Each of the
// four shapes is drawn in a colour that exactly one classifier above picks out.
constexpr const char* kDrawing =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="120mm" height="60mm" viewBox="0 0 120 60">
  <rect x="5" y="5" width="50" height="25" fill="#ff0000"/>
  <circle cx="85" cy="20" r="15" fill="#0000ff"/>
  <polyline points="5,55 30,35 55,55 80,35 115,55" fill="none" stroke="#008000" stroke-width="1"/>
  <text x="10" y="48" font-family="Liberation Serif" font-size="8">9A Maths</text>
</svg>)";

// Gives nullptr when the bytes are not a metafile the player accepts.
std::unique_ptr<ImageCanvas> render_wmf(const fs::path& wmf)
{
    std::string bytes = read_file(wmf);
    auto picture = Metafile::FromWmf(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!picture)
        return nullptr;
    SizeF size = picture->GetPhysicalDimension();
    // The physical size comes in hundredths of a millimetre. The canvas gets 4 pixels a millimetre
    // (101.6 dpi), so a 110 mm picture becomes int(440.5) = 440 pixels.
    double w_mm = size.Width / 100.0, h_mm = size.Height / 100.0;
    auto canvas = std::make_unique<ImageCanvas>(int(w_mm * 4 + 0.5), int(h_mm * 4 + 0.5), 4 * 25.4);
    // Millimetre page units let DrawImage take the picture's size in millimetres directly.
    canvas->graphics().SetPageUnit(Unit::Millimeter);
    canvas->graphics().DrawImage(*picture, 0, 0, w_mm, h_mm);
    return canvas;
}

// Where each colour's ink lies, in fractions of the box of all coloured ink.
struct Layout {
    InkBox all;
    // Fractions indexed in the same order as the classifiers: red, blue, green, black.
    double x0[4], y0[4], x1[4], y1[4];
};

Layout layout_of(const ImageCanvas& c)
{
    static bool (*const colours[4])(Color) = {is_red, is_blue, is_green, is_black};
    Layout l{};
    InkBox boxes[4];
    for (int i = 0; i < 4; ++i)
        boxes[i] = ink_box(c, colours[i]);
    // The union starts from the red box and then grows by every non-empty box.
    l.all = boxes[0];
    for (const InkBox& b : boxes) {
        if (b.empty())
            continue;
        l.all.x0 = std::min(l.all.x0, b.x0);
        l.all.y0 = std::min(l.all.y0, b.y0);
        l.all.x1 = std::max(l.all.x1, b.x1);
        l.all.y1 = std::max(l.all.y1, b.y1);
    }
    // Dividing by the union's size makes the layouts comparable even when the two renderers use
    // different pixel sizes. A box starting at the union's left edge gets x0 = 0.
    for (int i = 0; i < 4; ++i) {
        l.x0[i] = double(boxes[i].x0 - l.all.x0) / l.all.width();
        l.x1[i] = double(boxes[i].x1 - l.all.x0) / l.all.width();
        l.y0[i] = double(boxes[i].y0 - l.all.y0) / l.all.height();
        l.y1[i] = double(boxes[i].y1 - l.all.y0) / l.all.height();
    }
    return l;
}

} // namespace

TEST(WmfFromLibreOffice, ShapesAndTextSitWhereLibreOfficeDrawsThem)
{
    if (!libreoffice_available())
        GTEST_SKIP() << "LibreOffice is not installed";
    fs::path dir = make_temp_dir("wmf-lo");
    write_file(dir / "drawing.svg", kDrawing);
    RunResult r = libreoffice_convert(dir / "drawing.svg", "wmf", dir);
    fs::path wmf = dir / "drawing.wmf";
    // A missing output file is skipped only when LibreOffice gives a reason it cannot draw.
    // Otherwise the assertion below fails and shows the converter's output.
    if (!fs::exists(wmf)) {
        if (std::string why = libreoffice_cannot_draw(); !why.empty())
            GTEST_SKIP() << why;
    }
    ASSERT_TRUE(r.status == 0 && fs::exists(wmf)) << r.output;

    auto ours = render_wmf(wmf);
    ASSERT_TRUE(ours);
    // The drawing is 120 x 60 mm; LibreOffice's box is the ink's, so about 110 x 50.
    EXPECT_NEAR(ours->width() / 4.0, 110, 6);
    EXPECT_NEAR(ours->height() / 4.0, 50, 6);
    Layout mine = layout_of(*ours);
    EXPECT_NEAR(mine.all.aspect(), 110.0 / 50, 0.1);
    const char* names[4] = {"red rectangle", "blue circle", "green line", "black text"};
    // More than 100 pixels of each colour shows that every shape was actually drawn.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(ink_box(*ours, i == 0   ? is_red
                                 : i == 1 ? is_blue
                                 : i == 2 ? is_green
                                          : is_black)
                      .pixels,
                  100)
            << names[i];

    auto lo = libreoffice_render(wmf);
    if (!lo) {
        if (std::string why = libreoffice_cannot_draw(); !why.empty())
            GTEST_SKIP() << why;
    }
    ASSERT_TRUE(lo);
    Layout theirs = layout_of(*lo);
    // The aspect ratios must agree within 5%. Horizontal edges must agree within 3% of the ink
    // box's width and vertical edges within 5% of its height.
    EXPECT_NEAR(mine.all.aspect(), theirs.all.aspect(), 0.05 * theirs.all.aspect());
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mine.x0[i], theirs.x0[i], 0.03) << names[i];
        EXPECT_NEAR(mine.x1[i], theirs.x1[i], 0.03) << names[i];
        EXPECT_NEAR(mine.y0[i], theirs.y0[i], 0.05) << names[i];
        EXPECT_NEAR(mine.y1[i], theirs.y1[i], 0.05) << names[i];
    }
}
