// Pixel checks of the marks, the clipper in use and the kinds' drawing.
#include "geometry/geom_decorations.h"
#include "geometry/geom_figure.h"
#include "graph/coord_sys.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <wx/graphics.h>
#include <wx/image.h>

namespace {

struct Canvas {
    wxImage image;
    std::unique_ptr<wxGraphicsContext> gc;
    Canvas(int w, int h) : image(w, h)
    {
        image.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
        gc.reset(wxGraphicsContext::Create(image));
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    // Ends drawing: the pixels reach the image when the context goes.
    const wxImage& done()
    {
        gc.reset();
        return image;
    }
};

int brightness(const wxImage& im, int x, int y)
{
    return (im.GetRed(x, y) + im.GetGreen(x, y) + im.GetBlue(x, y)) / 3;
}
bool dark(const wxImage& im, int x, int y)
{
    return brightness(im, x, y) < 128;
}

int count_dark(const wxImage& im, const wxRect& r)
{
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (x >= 0 && y >= 0 && x < im.GetWidth() && y < im.GetHeight() && dark(im, x, y))
                ++n;
    return n;
}

// Dark pixels in each row (rows as keys), for finding ticks along a horizontal segment.
std::vector<int> dark_columns(const wxImage& im, int y)
{
    std::vector<int> xs;
    for (int x = 0; x < im.GetWidth(); ++x)
        if (dark(im, x, y))
            xs.push_back(x);
    return xs;
}

TEST(Marks, TicksAcrossTheMiddle)
{
    Canvas c(100, 40);
    ASSERT_TRUE(geom_draw_ticks(c.gc.get(), wxPoint(20, 20), wxPoint(80, 20), 3));
    const wxImage& im = c.done();
    // Three vertical ticks 3 px apart around x = 50, 9 px long.
    const auto xs = dark_columns(im, 20);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_EQ(xs[1] - xs[0], 3);
    EXPECT_EQ(xs[2] - xs[1], 3);
    EXPECT_NEAR(xs[1], 50, 1);
    EXPECT_TRUE(dark(im, xs[0], 17));
    EXPECT_FALSE(dark(im, xs[0], 10));
    EXPECT_EQ(count_dark(im, wxRect(0, 0, 40, 40)), 0);
}

TEST(Marks, RefusalsDrawNothing)
{
    Canvas c(60, 60);
    wxGraphicsContext* gc = c.gc.get();
    EXPECT_FALSE(geom_draw_ticks(gc, wxPoint(10, 10), wxPoint(15, 10), 3)); // needs 6 px
    EXPECT_FALSE(geom_draw_ticks(gc, wxPoint(10, 10), wxPoint(10, 10), 1));
    EXPECT_FALSE(geom_draw_ticks(gc, wxPoint(10, 10), wxPoint(50, 10), 0));
    EXPECT_FALSE(geom_draw_parallel_marks(gc, wxPoint(10, 10), wxPoint(10, 31), 2));   // needs 22 px
    EXPECT_FALSE(geom_draw_tick_parallel(gc, wxPoint(10, 10), wxPoint(32, 10), 2, 1)); // needs 23 px
    EXPECT_FALSE(geom_draw_tick_parallel(gc, wxPoint(10, 10), wxPoint(10, 10), 1, 1));
    EXPECT_EQ(count_dark(c.done(), wxRect(0, 0, 60, 60)), 0);
}

TEST(Marks, ParallelArrowsPointUpWhicheverWay)
{
    for (bool reversed : {false, true}) {
        Canvas c(40, 120);
        const wxPoint top(20, 10), bottom(20, 110);
        ASSERT_TRUE(geom_draw_parallel_marks(c.gc.get(), reversed ? top : bottom, reversed ? bottom : top, 1));
        const wxImage& im = c.done();
        // One head 11 px long centred on y = 60: the tip (narrow) is above, the base below.
        int first = -1, last = -1;
        for (int y = 0; y < 120; ++y)
            if (count_dark(im, wxRect(0, y, 40, 1)) > 0) {
                if (first < 0)
                    first = y;
                last = y;
            }
        ASSERT_GE(first, 0);
        EXPECT_NEAR(first, 54, 2) << reversed;
        EXPECT_NEAR(last, 65, 2) << reversed;
        EXPECT_LT(count_dark(im, wxRect(0, first, 40, 2)), count_dark(im, wxRect(0, last - 1, 40, 2))) << reversed;
    }
}

TEST(Marks, TicksAndArrowsSideBySide)
{
    Canvas c(120, 40);
    ASSERT_TRUE(geom_draw_tick_parallel(c.gc.get(), wxPoint(10, 20), wxPoint(110, 20), 2, 1));
    const wxImage& im = c.done();
    // Arrows forward of the middle (right), ticks behind it (left).
    EXPECT_GT(count_dark(im, wxRect(61, 0, 20, 40)), 10);
    EXPECT_GT(count_dark(im, wxRect(40, 0, 20, 40)), 5);
    // A negative count draws nothing of its group and fails the whole.
    Canvas d(120, 40);
    EXPECT_FALSE(geom_draw_tick_parallel(d.gc.get(), wxPoint(10, 20), wxPoint(110, 20), -1, 1));
    EXPECT_GT(count_dark(d.done(), wxRect(0, 0, 120, 40)), 10);
}

TEST(Marks, ArrowHeadAndAngleMarkers)
{
    Canvas c(80, 40);
    c.gc->SetPen(*wxBLACK_PEN);
    c.gc->SetBrush(*wxBLACK_BRUSH);
    geom_draw_arrow_head(c.gc.get(), wxPoint(10, 20), wxPoint(20, 0)); // tip left, base 11 px right
    for (int m = 0; m < 4; ++m)
        EXPECT_TRUE(geom_draw_angle_marker(c.gc.get(), wxPoint(40 + 10 * m, 20), m));
    const wxImage& im = c.done();
    EXPECT_EQ(count_dark(im, wxRect(0, 0, 9, 40)), 0);
    EXPECT_GT(count_dark(im, wxRect(10, 17, 11, 7)), 20);
    EXPECT_EQ(count_dark(im, wxRect(23, 0, 12, 40)), 0);
    EXPECT_GT(count_dark(im, wxRect(36, 16, 9, 9)), 20); // filled circle
    EXPECT_GT(count_dark(im, wxRect(46, 16, 9, 9)), 6);  // x
    EXPECT_GT(count_dark(im, wxRect(56, 16, 9, 9)), 6);  // diamond
    EXPECT_EQ(count_dark(im, wxRect(66, 0, 14, 40)), 0); // unknown marker
}

// A figure on a 200 x 200 view of -5 ... 5 without grid or axes: 20 px per unit.
struct FigureCanvas {
    coordSys cs;
    geom_figure figure{&cs};
    FigureCanvas()
    {
        cs.setDrawSize(200, 200);
        cs.gridStyle = 0;
        cs.setAxesStyle(0);
        cs.layout();
    }
    wxImage draw(const std::string& body)
    {
        EXPECT_TRUE(figure.load_text("<geomfigure>" + body + "</geomfigure>")) << figure.last_error();
        Canvas c(200, 200);
        c.gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        figure.draw(c.gc.get(), -1, -1, false, true);
        return c.done();
    }
};

// Fills are translucent (alpha 64): red over white is a light red.
bool reddish(const wxImage& im, int x, int y)
{
    return im.GetRed(x, y) > 200 && im.GetGreen(x, y) < 225;
}

bool dark_near(const wxImage& im, int x, int y)
{
    return count_dark(im, wxRect(x - 1, y - 1, 3, 3)) > 0;
}

TEST(FigureDrawing, CircleArcAndNonFinite)
{
    FigureCanvas fc;
    const wxImage im = fc.draw(R"(<arc x="0" y="0" r="3" colour="black" fill="#ff0000"/>
        <arc x="0" y="0" r="-1e999" colour="black"/><point x="1e999" y="0"/>)");
    EXPECT_TRUE(dark_near(im, 160, 100)); // (3, 0)
    EXPECT_TRUE(dark_near(im, 100, 40));  // (0, 3)
    EXPECT_FALSE(dark_near(im, 100, 100));
    EXPECT_FALSE(reddish(im, 100, 100)); // a circle is never filled
    FigureCanvas inf;
    const wxImage none = inf.draw(R"(<arc x="0" y="0" r="1e999" colour="black"/><point x="1e999" y="0"/>
        <ellipse x="0" y="0" w="nan" h="1" colour="black"/>)");
    EXPECT_EQ(count_dark(none, wxRect(0, 0, 200, 200)), 0);
}

// One object that cannot be drawn (flat, not finite, beyond any page) is left out; the
// grid under it and the objects round it are drawn all the same.
TEST(FigureDrawing, AnObjectThatCannotBeDrawnLeavesTheRestDrawn)
{
    const char* const hostile[] = {
        R"(<ellipse x="0" y="0" w="0" h="2" colour="black" fill="#ff0000"/>)",
        R"(<ellipse x="0" y="0" w="4" h="0" colour="black" fill="#ff0000"/>)",
        R"(<ellipse x="0" y="0" w="0" h="0" type="arc" start="0" end="d90" colour="black" enddecoration="arrow"/>)",
        R"(<point x="nan" y="0" label="A"/>)",
        R"(<point x="1e308" y="-1e308" label="B"/>)",
        R"(<point x="0" y="-1e308" label="C" autoplace="true"/>)",
        R"(<ellipse x="1e308" y="0" w="1e308" h="1e308" colour="black" fill="#ff0000"/>)",
        R"(<arc x="1e308" y="1e308" r="1e308" colour="black"/>)",
    };
    for (const char* object : hostile) {
        coordSys cs;
        cs.setDrawSize(200, 200);
        cs.setAxesStyle(0);
        cs.gridStyle = 1;
        cs.layout();
        geom_figure figure(&cs);
        ASSERT_TRUE(figure.load_text(std::string("<geomfigure>") + object +
                                     R"(<arc x="0" y="0" r="3" colour="black"/></geomfigure>)"))
            << object;
        figure.update_all();
        Canvas c(200, 200);
        figure.draw_filled_shapes(c.gc.get(), -1, -1);
        cs.draw(c.gc.get());
        figure.draw(c.gc.get(), -1, -1, false, false);
        const wxImage& im = c.done();
        EXPECT_TRUE(dark_near(im, 160, 100)) << object; // the circle through (3, 0)
        int grid = 0;                                   // grey grid lines away from the circle
        for (int x = 0; x < 20; ++x)
            if (brightness(im, x, 100) < 250 || brightness(im, 100, x) < 250)
                ++grid;
        EXPECT_GT(grid, 0) << object;
    }
}

TEST(FigureDrawing, ArcRunsAnticlockwiseWithArrowsAndSector)
{
    FigureCanvas fc;
    // The upper half from 0 to pi with an arrow at its end (-3, 0), filled red.
    const wxImage im = fc.draw(R"(<arc x="0" y="0" r="3" start="0" end="d180" colour="black" fill="#ff0000"
        enddecoration="arrow"/>)");
    EXPECT_TRUE(dark_near(im, 100, 40));      // top of the circle drawn
    EXPECT_FALSE(dark_near(im, 100, 160));    // bottom not
    EXPECT_TRUE(reddish(im, 100, 80));        // the sector is filled
    EXPECT_EQ(brightness(im, 100, 120), 255); // nothing below the diameter
    // The end arrow: tip at (-3, 0) = pixel (40, 100), its base 11 px back up the arc.
    const int end_head = count_dark(im, wxRect(34, 89, 12, 11));
    const int start_area = count_dark(im, wxRect(154, 89, 12, 11));
    EXPECT_GT(end_head, start_area + 15);
    FigureCanvas both;
    const wxImage two = both.draw(R"(<arc x="0" y="0" r="3" start="0" end="d180" colour="black"
        startdecoration="arrow" enddecoration="arrow"/>)");
    EXPECT_GT(count_dark(two, wxRect(154, 89, 12, 11)), start_area + 15);
    FigureCanvas tiny; // a sweep below pi/20 gets no heads
    const wxImage small = tiny.draw(R"(<arc x="0" y="0" r="3" start="0" end="0.1" colour="black"
        startdecoration="arrow" enddecoration="arrow"/>)");
    EXPECT_LT(count_dark(small, wxRect(0, 0, 200, 200)), 12);
    FigureCanvas point; // radius 0: no length, so no heads (none at the centre either)
    const wxImage centre = point.draw(R"(<arc x="0" y="0" r="0" start="0" end="d180" colour="black"
        startdecoration="arrow" enddecoration="arrow"/>)");
    EXPECT_LT(count_dark(centre, wxRect(0, 0, 200, 200)), 2);
}

TEST(FigureDrawing, EllipseIsTurnedAnticlockwise)
{
    FigureCanvas fc;
    const wxImage im = fc.draw(R"(<ellipse x="0" y="0" w="8" h="2" r="d45" colour="black" fill="#ff0000"/>)");
    // The long axis runs up to the right: (2, 2) is inside, (2, -2) outside.
    EXPECT_TRUE(reddish(im, 140, 60));
    EXPECT_FALSE(reddish(im, 140, 140));
    EXPECT_FALSE(reddish(im, 60, 60));
    EXPECT_TRUE(reddish(im, 60, 140));
}

TEST(FigureDrawing, HalfPlaneFillsItsSideOfTheView)
{
    FigureCanvas fc;
    // Upward line x = 1: the half-plane right of it is filled to the view's edge.
    const wxImage im = fc.draw(R"(<point id="1" x="1" y="0" colour="null"/><point id="2" x="1" y="1" colour="null"/>
        <region colour="black" fill="#ff0000"><parent ref="1"/><parent ref="2"/></region>)");
    EXPECT_TRUE(reddish(im, 190, 10));
    EXPECT_TRUE(reddish(im, 190, 190));
    EXPECT_TRUE(reddish(im, 130, 100));
    EXPECT_FALSE(reddish(im, 100, 100));
    EXPECT_FALSE(reddish(im, 10, 10));
    EXPECT_TRUE(dark_near(im, 120, 5)); // the boundary runs to the edge
}

TEST(FigureDrawing, ClosedRegionAndFillPass)
{
    FigureCanvas fc;
    const std::string square = R"(<point id="1" x="-2" y="-2" colour="null"/><point id="2" x="-2" y="2" colour="null"/>
        <point id="3" x="2" y="2" colour="null"/><point id="4" x="2" y="-2" colour="null"/>
        <region type="closed" colour="black" fill="#ff0000"><parent ref="1"/><parent ref="2"/><parent ref="3"/>
        <parent ref="4"/></region>)";
    const wxImage im = fc.draw(square);
    EXPECT_TRUE(reddish(im, 100, 100));
    EXPECT_FALSE(reddish(im, 20, 100));
    Canvas c(200, 200);
    fc.figure.draw(c.gc.get(), -1, -1, false, false);
    const wxImage& unfilled = c.done();
    EXPECT_FALSE(reddish(unfilled, 100, 100));
    EXPECT_TRUE(dark_near(unfilled, 60, 100));
}

TEST(FigureDrawing, TextsAndHiddenTexts)
{
    FigureCanvas fc;
    const wxImage shown = fc.draw(R"(<text x="-4" y="4" label="WWW" colour="black"/>)");
    EXPECT_GT(count_dark(shown, wxRect(20, 20, 40, 20)), 10);
    Canvas c(200, 200);
    fc.figure.draw(c.gc.get(), -1, -1, true, true);
    EXPECT_EQ(count_dark(c.done(), wxRect(0, 0, 200, 200)), 0);
    FigureCanvas empty;
    const wxImage none = empty.draw(R"(<text x="-4" y="4" label="" colour="black"/>)");
    EXPECT_EQ(count_dark(none, wxRect(0, 0, 200, 200)), 0);
}

TEST(FigureDrawing, PointsMarkersTraceAndLabels)
{
    FigureCanvas fc;
    const wxImage im = fc.draw(R"(<point x="0" y="0" colour="blue" trace="true"/>
        <point x="3" y="3" colour="null" label="P" labeloffx="0" labeloffy="0"/>)");
    EXPECT_EQ(im.GetBlue(100, 100), 255);
    EXPECT_LT(im.GetRed(100, 100), 50);
    ASSERT_EQ(fc.cs.getLabelledPointCount(), 1);
    EXPECT_EQ(fc.cs.getLabelledPoints()[0].colour, wxColour(127, 127, 255));
    // The null-coloured point has no marker but its label is drawn (in blue).
    int blue = 0;
    for (int y = 40; y < 70; ++y)
        for (int x = 160; x < 180; ++x)
            if (im.GetBlue(x, y) > 150 && im.GetRed(x, y) < 150)
                ++blue;
    EXPECT_GT(blue, 3);
    EXPECT_FALSE(fc.figure.get_objects()[1]->is_shown());
}

} // namespace

namespace {

bool green(const wxImage& im, int x, int y)
{
    return im.GetGreen(x, y) > 200 && im.GetRed(x, y) < 100 && im.GetBlue(x, y) < 100;
}

bool black_near(const wxImage& im, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Grey to black: a one-pixel black line may be spread over two pixels.
            const int r = im.GetRed(x + dx, y + dy), g = im.GetGreen(x + dx, y + dy), b = im.GetBlue(x + dx, y + dy);
            if (std::max({r, g, b}) < 200 && std::abs(r - g) < 30 && std::abs(g - b) < 30)
                return true;
        }
    return false;
}

int count_green(const wxImage& im, const wxRect& r)
{
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            n += green(im, x, y);
    return n;
}

const char* const right_angle = R"(<point id="1" x="3" y="0" colour="NULL"/><point id="2" x="0" y="0" colour="NULL"/>
    <point id="3" x="0" y="3" colour="NULL"/>)";

} // namespace

TEST(FigureDrawing, RightAngleBoxOrWedge)
{
    struct Case {
        const char* mode;
        bool box, wedge;
    };
    for (const Case& c : {Case{"show", true, false}, Case{"hide", false, true}, Case{"always", true, false}}) {
        FigureCanvas fc;
        const wxImage im = fc.draw(std::string(right_angle) + "<angle rightangle=\"" + c.mode +
                                   R"("><parent ref="1"/><parent ref="2"/><parent ref="3"/></angle>)");
        // The box: 12 px along each arm, its far corner at (112, 88).
        EXPECT_EQ(black_near(im, 112, 94) && black_near(im, 106, 88), c.box) << c.mode;
        EXPECT_EQ(count_green(im, wxRect(103, 91, 6, 6)) > 20, c.wedge) << c.mode;
    }
    FigureCanvas reflex; // 270 degrees: the box in the gap and the wedge as well
    const wxImage im = reflex.draw(
        std::string(right_angle) +
        R"(<angle type="reflex"><parent ref="1"/><parent ref="2"/><parent ref="3"/></angle>)");
    EXPECT_TRUE(black_near(im, 112, 94));
    EXPECT_GT(count_green(im, wxRect(91, 103, 6, 6)), 20);
    EXPECT_EQ(count_green(im, wxRect(103, 91, 6, 6)), 0);
}

TEST(FigureDrawing, LinesClippedDashedAndDecorated)
{
    FigureCanvas fc;
    const wxImage im = fc.draw(R"(<line x1="0" y1="2" x2="1" y2="2" type="line"/>
        <line x1="0" y1="-2" x2="1" y2="-2" type="ray" linestyle="dashed"/>
        <line x1="-4" y1="-4" x2="-4" y2="4" enddecoration="filledcircle"/>
        <line x1="nan" y1="0" x2="1" y2="1"/>)");
    EXPECT_TRUE(dark_near(im, 2, 60)); // a line reaches both edges of the view
    EXPECT_TRUE(dark_near(im, 197, 60));
    EXPECT_FALSE(dark_near(im, 60, 140)); // a ray starts at its first end
    int dashes = 0;
    for (int x = 110; x < 190; ++x)
        dashes += dark(im, x, 140) && !dark(im, x + 1, 140);
    EXPECT_GE(dashes, 5);
    EXPECT_GT(count_dark(im, wxRect(17, 18, 7, 7)), 25); // the filled end circle at (20, 20)
}

TEST(FigureDrawing, TriangleFillOutlineAndAngleMarks)
{
    FigureCanvas fc;
    const wxImage im = fc.draw(R"(<point id="1" x="0" y="0" colour="NULL"/><point id="2" x="4" y="0" colour="NULL"/>
        <point id="3" x="0" y="4" colour="NULL"/>
        <triangle fill="#ff0000" angle2label="x" angle3label=""><parent ref="1"/><parent ref="2"/><parent ref="3"/></triangle>
        <triangle constraint="3sides" side1="1" side2="1" side3="9" fill="#ff0000"/>)");
    EXPECT_TRUE(reddish(im, 120, 90));                    // inside (1, 0.5)
    EXPECT_TRUE(dark_near(im, 140, 100));                 // the outline along side 1
    EXPECT_GT(count_green(im, wxRect(170, 93, 6, 5)), 5); // the wedge at P2 (4, 0)
    EXPECT_EQ(count_green(im, wxRect(101, 20, 8, 8)), 0); // no mark for an empty angle label
    EXPECT_EQ(count_green(im, wxRect(101, 93, 6, 6)), 0); // nor for one not given
}
