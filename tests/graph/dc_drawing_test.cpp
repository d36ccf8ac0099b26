// Drawing on a device context (the window's painting) against drawing on a graphics
// context: the same grid, axes, ticks, labels and markers on the same pixels, and the
// device context's own rules for broken lines, columns and raster operations.
#include "graph/coord_sys.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace {

wxImage blank(int w, int h)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
    return image;
}

wxImage render_gc(coordSys& cs, int w, int h)
{
    wxImage image = blank(w, h);
    cs.setDrawSize(w, h);
    cs.layout();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    gc->EnableOffset(true);
    cs.draw(gc.get());
    return image; // the context went first: its pixels are in the image
}

wxImage render_dc(coordSys& cs, int w, int h)
{
    wxImage image = blank(w, h);
    cs.setDrawSize(w, h);
    cs.layout();
    {
        wxGraphicsContext* gc = wxGraphicsContext::Create(image);
        gc->EnableOffset(true);
        wxGCDC dc(gc);
        cs.applyLogicalFunction(dc);
        cs.draw(dc);
    }
    return image;
}

int differing_pixels(const wxImage& a, const wxImage& b)
{
    int n = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i)
        if (p[3 * i] != q[3 * i] || p[3 * i + 1] != q[3 * i + 1] || p[3 * i + 2] != q[3 * i + 2])
            ++n;
    return n;
}

bool is_white(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

int non_white(const wxImage& image)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += !is_white(image, x, y);
    return n;
}

struct SameDrawingCase {
    const char* name;
    void (*setUp)(coordSys&);
};

// Diamonds and circles; squares are checked on their own below.
void add_markers(coordSys& cs)
{
    for (int style : {markerDiamond, markerCircle}) {
        labelledPoint p;
        p.x = -3 + 2.5 * style;
        p.y = 1.5 * style - 2;
        p.markerStyle = style;
        p.markerSize = 3 + style;
        p.colour = wxColour(200, 0, 40 * style);
        cs.addLabelledPoint(p);
    }
}

const SameDrawingCase sameDrawingCases[] = {
    {"defaults", [](coordSys&) {}},
    {"labels and ticks on the other sides",
     [](coordSys& cs) {
         cs.setXAxisLabel("time");
         cs.setYAxisLabel("speed");
         cs.setXTickLabelPosition(2);
         cs.setYTickLabelPosition(8);
         cs.setXAxisLabelPosition(5);
         cs.setYAxisLabelPosition(6);
     }},
    {"trig scale and polar grid",
     [](coordSys& cs) {
         cs.xTrigScale = true;
         cs.gridStyle = 4;
         cs.setXMin(-2);
         cs.setXMax(2);
     }},
    {"axes off the view, minor ticks and grid",
     [](coordSys& cs) {
         cs.setXMin(3);
         cs.setXMax(11);
         cs.setYMin(2);
         cs.setYMax(9);
         cs.minorGridStyle = 3;
         cs.xAxis.showMinorTicks = true;
         cs.yAxis.showMinorTicks = true;
     }},
};

class SameDrawing : public ::testing::TestWithParam<SameDrawingCase> {};

TEST_P(SameDrawing, TicksLabelsAndMarkersFallOnTheSamePixels)
{
    coordSys cs;
    GetParam().setUp(cs);
    add_markers(cs);
    const wxImage gc = render_gc(cs, 400, 300);
    const wxImage dc = render_dc(cs, 400, 300);
    EXPECT_GT(non_white(dc), 2000);
    EXPECT_EQ(differing_pixels(gc, dc), 0);
}

INSTANTIATE_TEST_SUITE_P(Graphs, SameDrawing, ::testing::ValuesIn(sameDrawingCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// A bare graph whose view -5 ... 5 fills 200 x 200 pixels: 20 px per unit.
coordSys bare_dc_graph()
{
    coordSys cs;
    cs.gridStyle = 0;
    cs.setAxesStyle(0);
    cs.axesAlwaysViewable = false;
    return cs;
}

TEST(DeviceContextDrawing, SquareMarkerIsCentredOnItsPoint)
{
    // The square (px - s, py - s, 2s + 1, 2s + 1) covers 2s + 1 pixels about the point on
    // a device context; the graphics context strokes its outline one pixel further right
    // and down.
    coordSys cs = bare_dc_graph();
    labelledPoint p;
    p.markerStyle = markerSquare;
    p.markerSize = 4;
    p.colour = *wxBLACK;
    cs.addLabelledPoint(p);
    const wxImage dc = render_dc(cs, 200, 200);
    const int px = cs.worldToPixelX(0), py = cs.worldToPixelY(0);
    EXPECT_FALSE(is_white(dc, px - 4, py - 4));
    EXPECT_FALSE(is_white(dc, px + 4, py + 4));
    EXPECT_TRUE(is_white(dc, px + 5, py));
    EXPECT_TRUE(is_white(dc, px - 5, py));
    EXPECT_TRUE(is_white(dc, px, py + 5));
    EXPECT_EQ(non_white(dc), 81);
}

TEST(DeviceContextDrawing, BrokenLineBreaksAtMarkerPoints)
{
    coordSys cs = bare_dc_graph();
    plotItem item;
    item.type = plotBrokenLine;
    item.penWidth = 1;
    item.penColour = *wxBLACK;
    item.points = {{{0, 0}, {1, 1}, {1e7, 0}, {2, 2}, {3, 1}}};
    cs.addPlotItem(item);
    const wxImage image = render_dc(cs, 200, 200);
    auto at = [&](double x, double y) { return is_white(image, cs.worldToPixelX(x), cs.worldToPixelY(y)); };
    EXPECT_FALSE(at(0.5, 0.5));
    EXPECT_FALSE(at(2.5, 1.5));
    EXPECT_TRUE(at(1.5, 1.5)); // no bridge across the marker point
    EXPECT_TRUE(at(1.5, 0.5)); // nor a line to the marker point itself
}

TEST(DeviceContextDrawing, ColumnOfHeightZeroIsOnePixelHighOnlyOnADeviceContext)
{
    coordSys cs = bare_dc_graph();
    plotItem item;
    item.type = plotColumn;
    item.penColour = *wxRED;
    item.fillColour = *wxRED;
    item.points = {{{2, 0}}};
    cs.addPlotItem(item);
    const wxImage dc = render_dc(cs, 200, 200);
    const wxImage gc = render_gc(cs, 200, 200);
    const int x = cs.worldToPixelX(2), y = cs.worldToPixelY(0);
    EXPECT_FALSE(is_white(dc, x, y));
    EXPECT_TRUE(is_white(dc, x, y - 1));
    EXPECT_TRUE(is_white(dc, x, y + 1));
    EXPECT_EQ(non_white(gc), 0);
}

TEST(DeviceContextDrawing, StackedEllipsesDrawOneCirclePerWholeUnit)
{
    coordSys cs = bare_dc_graph();
    plotItem item;
    item.type = plotStackedEllipses;
    item.penColour = *wxBLACK;
    item.fillColour = *wxBLUE;
    item.points = {{{0, 3.7}}};
    cs.addPlotItem(item);
    const wxImage image = render_dc(cs, 200, 200);
    // Circles of diameter 10 px (half a unit) stacked from the top of the column down,
    // one per whole unit of the height: three of them, in the middle of the column.
    int runs = 0;
    bool inside = false;
    const int x = cs.worldToPixelX(0);
    for (int y = cs.worldToPixelY(4); y <= cs.worldToPixelY(0); ++y) {
        const bool ink = !is_white(image, x, y);
        if (ink && !inside)
            ++runs;
        inside = ink;
    }
    EXPECT_EQ(runs, 3);
}

TEST(DeviceContextDrawing, RasterOperationsCairoCannotDoAreAppliedAsCopy)
{
    EXPECT_EQ(coordSys::drawableLogicalFunction(wxAND), wxCOPY);
    EXPECT_EQ(coordSys::drawableLogicalFunction(wxOR), wxCOPY);
    EXPECT_EQ(coordSys::drawableLogicalFunction(wxCOPY), wxCOPY);
    EXPECT_EQ(coordSys::drawableLogicalFunction(wxXOR), wxXOR);

    coordSys cs; // logicalFunction AND, as every new graph has
    ASSERT_EQ(cs.logicalFunction, wxAND);
    EXPECT_GT(non_white(render_dc(cs, 300, 200)), 1000);
}

} // namespace
