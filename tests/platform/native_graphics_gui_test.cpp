// The drawing layer behind contexts that wxWidgets makes on device contexts (needs a display).
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <memory>

using namespace gfx;

// Draws through a Graphics that wraps a wxGraphicsContext on a memory DC, then reads pixels: the
// black square from (8, 8), 16 pixels wide, covers (16, 16) and leaves (40, 40) white.
TEST(NativeGraphics, MemoryDcContextDrawsThroughTheLayer)
{
    wxBitmap bitmap(64, 64, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    {
        // The context lives in an inner scope so that it is destroyed before the bitmap is
        // deselected and read.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        ASSERT_NE(gc, nullptr);
        Graphics g = Graphics::FromContext(gc.get());
        ASSERT_TRUE(g.IsValid());
        EXPECT_GT(g.GetDpiX(), 0);
        g.SetPageUnit(Unit::Pixel);
        EXPECT_EQ(g.FillRectangle(SolidBrush(Color(0, 0, 0)), 8, 8, 16, 16), Status::Ok);
        // The same context answers the same state the next time.
        g.SetPageUnit(Unit::Millimeter);
        // A second Graphics made on the same context reports the unit set through the first.
        EXPECT_EQ(Graphics::FromContext(gc.get()).GetPageUnit(), Unit::Millimeter);
        RectF box;
        Font font("Arial", 10.0f);
        EXPECT_EQ(g.MeasureString(u"Ab", font, PointF(), StringFormat::GenericTypographic(), &box), Status::Ok);
        // The bounds are in millimetres, the page unit now set.
        EXPECT_GT(box.Width, 2.0f); // millimetres
        EXPECT_LT(box.Width, 8.0f);
    }
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    EXPECT_LT(image.GetRed(16, 16), 50);
    EXPECT_GT(image.GetRed(40, 40), 200);
}
