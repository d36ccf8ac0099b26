// The image canvas: one surface seen through the drawing layer and through wxWidgets.
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"

#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

using namespace gfx;

namespace {
// Loose thresholds let anti-aliased or blended pixels still count as black.
bool is_near_black(Color c)
{
    return c.GetR() < 80 && c.GetG() < 80 && c.GetB() < 80;
}
bool is_mostly_blue(Color c)
{
    return c.GetB() > 200 && c.GetR() < 60;
}
} // namespace

TEST(ImageCanvas, WxContextAndGraphicsShareOneSurfaceAndTransform)
{
    ImageCanvas canvas(100, 100);
    wxGraphicsContext* gc = canvas.context();
    ASSERT_NE(gc, nullptr);
    gc->SetBrush(wxBrush(wxColour(0, 0, 255)));
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->DrawRectangle(10, 10, 20, 20);
    EXPECT_TRUE(is_mostly_blue(canvas.pixel(20, 20)));

    // A translation made through wx is part of the drawing layer's world transform.
    gc->Translate(50, 50);
    // The Graphics wraps the same wx context, so the translation of 50, 50 made through wx already
    // shows as its transform's offset.
    Graphics g = Graphics::FromContext(gc);
    ASSERT_TRUE(g.IsValid());
    EXPECT_FLOAT_EQ(g.GetDpiX(), 96.0f);
    EXPECT_DOUBLE_EQ(g.GetTransform().OffsetX(), 50);
    // Drawn at 0..10 in world coordinates, the square lands at 50..60 on the surface, so (55, 55)
    // is black and (45, 45) is not.
    g.FillRectangle(SolidBrush(Color(0, 0, 0)), 0, 0, 10, 10);
    EXPECT_TRUE(is_near_black(canvas.pixel(55, 55)));
    EXPECT_FALSE(is_near_black(canvas.pixel(45, 45)));
}

TEST(ImageCanvas, SavesPngThatReadsBack)
{
    ImageCanvas canvas(40, 30);
    canvas.graphics().FillRectangle(SolidBrush(Color(0, 0, 0)), 0, 0, 20, 30);
    auto dir = qmtest::make_temp_dir("canvas");
    ASSERT_TRUE(canvas.save_png((dir / "c.png").string()));
    std::string bytes = qmtest::read_file(dir / "c.png");
    // The saved file's bytes must equal the in-memory PNG encoding.
    EXPECT_EQ(bytes, canvas.png_bytes());
    auto bitmap = Bitmap::FromPng(bytes.data(), bytes.size());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 40);
    EXPECT_EQ(bitmap->GetHeight(), 30);

    // Drawn scaled into a rectangle twice its size.
    ImageCanvas target(100, 100);
    // The 40 by 30 image is drawn into 80 by 60, so its filled left half 0..20 covers 0..40: (30,
    // 30) is inside, (50, 30) lies in the unfilled half.
    target.graphics().DrawImage(*bitmap, 0, 0, 80, 60);
    EXPECT_TRUE(is_near_black(target.pixel(30, 30)));
    EXPECT_FALSE(is_near_black(target.pixel(50, 30)));
    // Half of the PNG bytes must be refused with null.
    EXPECT_EQ(Bitmap::FromPng(bytes.data(), bytes.size() / 2), nullptr);
}

TEST(Metafiles, RecordingDrawsLaterAtAnyScale)
{
    auto picture = Metafile::CreateRecording(10.0, 5.0); // 10 x 5 mm
    Graphics& rec = picture->recording_graphics();
    rec.SetPageUnit(Unit::Millimeter);
    rec.FillRectangle(SolidBrush(Color(0, 0, 0)), 0, 0, 5, 5); // left half
    SizeF size = picture->GetPhysicalDimension();
    // Physical dimensions are in hundredths of a millimetre: 10 by 5 mm gives 1000 by 500.
    EXPECT_FLOAT_EQ(size.Width, 1000);
    EXPECT_FLOAT_EQ(size.Height, 500);

    ImageCanvas canvas(200, 100);
    Graphics& g = canvas.graphics();
    // 200 px across 10 mm is 20 px per mm, so the 5 mm square covers 0..100 in both directions.
    g.DrawImage(*picture, 0, 0, 200, 100); // 20 px per mm
    EXPECT_TRUE(is_near_black(canvas.pixel(50, 50)));
    EXPECT_TRUE(is_near_black(canvas.pixel(95, 95)));
    EXPECT_FALSE(is_near_black(canvas.pixel(105, 50)));
    auto copy = picture->Clone();
    // At 2 px per mm the square covers 0..10 of the 20 pixel width, so x 4 is black and x 15 is
    // not.
    ImageCanvas small(20, 10);
    small.graphics().DrawImage(*copy, 0, 0, 20, 10);
    EXPECT_TRUE(is_near_black(small.pixel(4, 5)));
    EXPECT_FALSE(is_near_black(small.pixel(15, 5)));
}

TEST(Metafiles, WxDrawingIsRecordedToo)
{
    auto picture = Metafile::CreateRecording(10.0, 10.0);
    {
        // The block ends the recording context's lifetime before the picture is drawn.
        auto gc = picture->CreateRecordingContext();
        ASSERT_NE(gc, nullptr);
        gc->SetBrush(wxBrush(wxColour(0, 0, 255)));
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->DrawRectangle(0, 0, 19, 38); // 96 dpi pixels: 5 x 10 mm
    }
    ImageCanvas canvas(100, 100);
    // At 10 px per mm the 5 mm wide rectangle covers about 0..50, so x 20 is blue and x 70 is not.
    canvas.graphics().DrawImage(*picture, 0, 0, 100, 100);
    EXPECT_TRUE(is_mostly_blue(canvas.pixel(20, 50)));
    EXPECT_FALSE(is_mostly_blue(canvas.pixel(70, 50)));
}

TEST(ImageCanvas, AnOversizedCanvasDrawsNothingAndAnswersCalmly)
{
    // 32767 squared pixels at 4 bytes each is about 4.3 GB, for which the canvas gets no drawing
    // surface.
    ImageCanvas canvas(32767, 32767, 96); // 4 GB
    EXPECT_FALSE(canvas.graphics().IsValid());
    EXPECT_NE(canvas.graphics().FillRectangle(SolidBrush(Color(0, 0, 0)), 0, 0, 10, 10), Status::Ok);
    // Reading a pixel still works and gives a fully transparent colour.
    EXPECT_EQ(canvas.pixel(5, 5).GetA(), 0);
    EXPECT_FALSE(canvas.save_png((qmtest::make_temp_dir("big") / "x.png").string()));
}
