// The device-context forms of the marks, on a memory DC.
#include "geometry/geom_decorations.h"
#include "geometry/geom_label.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// The memory DC is scoped so that it releases the bitmap before ConvertToImage reads it.
wxImage draw(const std::function<void(wxDC&)>& what)
{
    wxBitmap bitmap(120, 120, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        what(dc);
    }
    return bitmap.ConvertToImage();
}

// A pixel counts as dark when its R + G + B is below 384, that is, when the channel average is
// below 128.
int count_dark(const wxImage& im, const wxRect& r)
{
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (im.GetRed(x, y) + im.GetGreen(x, y) + im.GetBlue(x, y) < 384)
                ++n;
    return n;
}

TEST(DcMarks, TicksArrowsAndMarkers)
{
    // The ticks go at the middle of the horizontal segment. The strip left of x = 45 must stay
    // white.
    const wxImage ticks = draw(
        [](wxDC& dc) { EXPECT_TRUE(geom_draw_ticks_dc(dc, wxPoint(10, 60), wxPoint(110, 60), 2)); });
    EXPECT_GT(count_dark(ticks, wxRect(50, 50, 20, 20)), 8);
    EXPECT_EQ(count_dark(ticks, wxRect(0, 0, 45, 120)), 0);

    // Without ordering the arrows point from p1 to p2: here downwards, the tip below.
    const wxImage arrows = draw(
        [](wxDC& dc) { EXPECT_TRUE(geom_draw_parallel_marks_dc(dc, wxPoint(60, 10), wxPoint(60, 110), 1)); });
    EXPECT_GT(count_dark(arrows, wxRect(55, 54, 11, 3)), count_dark(arrows, wxRect(55, 64, 11, 3)));

    const wxImage both = draw([](wxDC& dc) {
        // The long segment gets a tick and an arrow. The 10 px segment at y = 20 is refused and
        // draws nothing, which the empty top 40 rows confirm.
        EXPECT_TRUE(geom_draw_tick_parallel_dc(dc, wxPoint(10, 60), wxPoint(110, 60), 1, 1));
        EXPECT_FALSE(geom_draw_tick_parallel_dc(dc, wxPoint(10, 20), wxPoint(20, 20), 2, 1));
    });
    EXPECT_GT(count_dark(both, wxRect(40, 50, 40, 20)), 10);
    EXPECT_EQ(count_dark(both, wxRect(0, 0, 120, 40)), 0);

    const wxImage markers = draw([](wxDC& dc) {
        // Marker kinds 0, 1 and 2 are centred at x = 20, 50 and 80. Each is checked in an 11 px
        // square around its centre.
        for (int m = 0; m < 3; ++m)
            EXPECT_TRUE(geom_draw_angle_marker_dc(dc, wxPoint(20 + 30 * m, 60), m));
    });
    for (int m = 0; m < 3; ++m)
        EXPECT_GT(count_dark(markers, wxRect(15 + 30 * m, 55, 11, 11)), 5) << m;
}

TEST(DcLabels, TableWithBackground)
{
    const wxFont font(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxImage im = draw([&](wxDC& dc) {
        // The tab and the newline lay the label out as a table with two rows. The yellow
        // background is drawn behind it.
        geom_draw_label_dc(dc, "a\tb\nccc", 10, 10, font, *wxBLACK, 3, wxColour(255, 255, 0));
        int w = 0, h = 0;
        geom_label_size_dc(dc, "a\tb\nccc", font, w, h);
        EXPECT_GT(w, 10);
        EXPECT_GT(h, 20);
    });
    // Pixel (11, 11) lies inside the yellow box, whose blue channel is 0.
    EXPECT_EQ(im.GetBlue(11, 11), 0); // the yellow box
    EXPECT_GT(count_dark(im, wxRect(10, 10, 40, 40)), 10);
}

} // namespace
