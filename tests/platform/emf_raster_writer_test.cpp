// Pictures written as enhanced metafiles: the frame is the picture's size, the bitmap
// plays back where it was drawn (by our player and by LibreOffice), and bad sizes give
// no metafile.
#include "emf_reference.h"

#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_writer.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "test_environment.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace gfx;

namespace {

bool dark(Color c)
{
    return c.GetR() < 80 && c.GetG() < 80 && c.GetB() < 80;
}
bool white(Color c)
{
    return c.GetR() > 235 && c.GetG() > 235 && c.GetB() > 235;
}
bool red(Color c)
{
    return c.GetR() > 200 && c.GetG() < 60 && c.GetB() < 60;
}
bool blue(Color c)
{
    return c.GetB() > 200 && c.GetR() < 60 && c.GetG() < 60;
}

// A recording of 120 x 20 mm: black over the left 30 mm, white elsewhere.
std::unique_ptr<Metafile> left_bar_picture()
{
    auto picture = Metafile::CreateRecording(120, 20);
    Graphics& g = picture->recording_graphics();
    g.SetPageUnit(Unit::Millimeter);
    SolidBrush black(Color(0, 0, 0));
    g.FillRectangle(black, 0, 0, 30, 20);
    return picture;
}

std::unique_ptr<ImageCanvas> play_on_pixels(const std::vector<uint8_t>& emf, int w, int h)
{
    auto canvas = std::make_unique<ImageCanvas>(w, h);
    auto m = Metafile::FromEmf(emf);
    EXPECT_NE(m, nullptr);
    if (m)
        canvas->graphics().DrawImage(*m, 0, 0, w, h);
    return canvas;
}

} // namespace

TEST(EmfRasterWriter, BitmapPlaysBackInPlaceWithTheFrameAsPhysicalSize)
{
    // 4 x 2 pixels: left half red, right half blue, over 40 x 10 mm.
    const uint32_t r = 0xffff0000, b = 0xff0000ff;
    const std::vector<uint8_t> emf = write_raster_emf(4, 2, {r, r, b, b, r, r, b, b}, 40, 10);
    const auto header = parse_emf_header(emf.data(), emf.size());
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->frame_width_mm(), 40);
    EXPECT_DOUBLE_EQ(header->frame_height_mm(), 10);
    EXPECT_EQ(header->total_bytes, emf.size());
    EXPECT_EQ(header->record_count, 4u);
    EXPECT_EQ(emf.size() % 4, 0u);

    auto canvas = play_on_pixels(emf, 80, 20);
    EXPECT_TRUE(red(canvas->pixel(10, 10)));
    EXPECT_TRUE(blue(canvas->pixel(70, 10)));
    EXPECT_TRUE(red(canvas->pixel(10, 2)) && red(canvas->pixel(10, 17))); // rows not swapped or lost
}

// Bits per pixel of the written bitmap (the header, the stretch mode, then the bitmap
// record with its bitmap info after 80 bytes).
int bits_per_pixel(const std::vector<uint8_t>& emf)
{
    return emf.size() > 216 ? emf[214] | (emf[215] << 8) : 0;
}

TEST(EmfRasterWriter, FewColoursGoInAPaletteManyAreKeptWhole)
{
    // 300 distinct colours in one row: 24 bits, every colour exact.
    std::vector<uint32_t> many(300);
    for (uint32_t i = 0; i < many.size(); ++i)
        many[i] = 0xff000000u | (i << 8) | (255 - i % 256);
    const std::vector<uint8_t> whole = write_raster_emf(300, 1, many, 300, 1);
    EXPECT_EQ(bits_per_pixel(whole), 24);
    auto canvas = play_on_pixels(whole, 300, 1);
    for (int x : {0, 17, 255, 299})
        EXPECT_EQ(canvas->pixel(x, 0).GetValue(), many[x]) << x;

    // 256 colours over 20 rows: one byte a pixel, the same colours.
    many.resize(256);
    std::vector<uint32_t> rows;
    for (int y = 0; y < 20; ++y)
        rows.insert(rows.end(), many.begin(), many.end());
    const std::vector<uint8_t> indexed = write_raster_emf(256, 20, rows, 256, 20);
    EXPECT_EQ(bits_per_pixel(indexed), 8);
    EXPECT_LT(indexed.size(), size_t(256 * 20 * 3));
    canvas = play_on_pixels(indexed, 256, 20);
    for (int x : {0, 17, 128, 255})
        EXPECT_EQ(canvas->pixel(x, 10).GetValue(), many[x]) << x;
}

TEST(EmfRasterWriter, TransparentPixelsBecomeWhite)
{
    const std::vector<uint8_t> emf = write_raster_emf(2, 1, {0x00000000, 0x80000000}, 20, 10);
    auto canvas = play_on_pixels(emf, 20, 10);
    EXPECT_TRUE(white(canvas->pixel(4, 5)));
    const Color half = canvas->pixel(15, 5);
    EXPECT_NEAR(half.GetR(), 127, 3);
}

TEST(EmfRasterWriter, UnusableSizesGiveNoMetafile)
{
    struct Case {
        int w, h;
        size_t pixels;
        double mm_w, mm_h;
    };
    const Case cases[] = {
        {0, 1, 0, 10, 10}, {1, 1, 2, 10, 10},  {1, 1, 1, 0, 10},
        {1, 1, 1, 10, -1}, {1, 1, 1, 1e9, 10}, {4097, 4097, 0, 10, 10}, // beyond the pixel bound (not allocated)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_TRUE(write_raster_emf(c.w, c.h, std::vector<uint32_t>(c.pixels, 0xff000000), c.mm_w, c.mm_h).empty());
    }
}

TEST(EmfRasterWriter, RecordedDrawingKeepsItsSizeAndPlace)
{
    const auto picture = left_bar_picture();
    const std::vector<uint8_t> emf = picture_to_emf(*picture);
    const auto header = parse_emf_header(emf.data(), emf.size());
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->frame_width_mm(), 120);
    EXPECT_DOUBLE_EQ(header->frame_height_mm(), 20);

    // At 2 pixels per millimetre: the bar ends at x = 60.
    auto canvas = play_on_pixels(emf, 240, 40);
    EXPECT_TRUE(dark(canvas->pixel(5, 20)));
    EXPECT_TRUE(dark(canvas->pixel(57, 20)));
    EXPECT_TRUE(white(canvas->pixel(63, 20)));
    EXPECT_TRUE(white(canvas->pixel(230, 20)));
}

TEST(EmfRasterWriter, VeryTallPicturesAreWrittenAtALowerResolution)
{
    auto picture = Metafile::CreateRecording(120, 1000);
    const std::vector<uint8_t> emf = picture_to_emf(*picture);
    const auto header = parse_emf_header(emf.data(), emf.size());
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->frame_height_mm(), 1000);
    EXPECT_LE(emf.size(), size_t(kMaxEmfRasterPixels) * 3 + 4096 * 3 + 1024);
}

TEST(EmfRasterWriter, LibreOfficeDrawsTheWrittenMetafileAsWeDo)
{
    if (!qmtest::libreoffice_available())
        GTEST_SKIP() << "LibreOffice is not installed";
    const std::filesystem::path path = qmtest::make_temp_dir("emf_writer") / "left_bar.emf";
    const std::vector<uint8_t> emf = picture_to_emf(*left_bar_picture());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(emf.data()), std::streamsize(emf.size()));
    auto reference = qmtest::libreoffice_render(path);
    if (!reference) {
        if (std::string why = qmtest::libreoffice_cannot_draw(); !why.empty())
            GTEST_SKIP() << why;
    }
    ASSERT_NE(reference, nullptr);
    // Its page is larger than the picture: compare the bar's shape, 30 x 20 mm.
    const qmtest::InkBox bar = qmtest::ink_box(*reference);
    ASSERT_FALSE(bar.empty());
    EXPECT_NEAR(bar.aspect(), 1.5, 0.1);
}
