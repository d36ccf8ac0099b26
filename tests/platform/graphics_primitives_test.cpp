// Pixels drawn through the drawing layer on an image surface at 96 dpi.
#include "platform/graphics/graphics.h"
#include "platform/graphics/image_canvas.h"
#include "canvas_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace gfx;

namespace {

bool is_dark_opaque(Color c)
{
    return c.GetA() > 128 && c.GetR() < 100 && c.GetG() < 100 && c.GetB() < 100;
}
bool is_near_white(Color c)
{
    return c.GetR() > 240 && c.GetG() > 240 && c.GetB() > 240;
}
using qmtest::is_red;

const SolidBrush kBlack(Color(0, 0, 0));
const SolidBrush kRed(Color(255, 0, 0));

} // namespace

TEST(GraphicsUnits, PageUnitsMapToDevicePixels)
{
    struct Case {
        Unit unit;
        double x, y; // world position of a 1x1 world-unit square's corner
        int px, py;  // a device pixel inside it
    } cases[] = {
        {Unit::Pixel, 10, 10, 10, 10},
        {Unit::Millimeter, 10, 20, int(10 * 96 / 25.4) + 1, int(20 * 96 / 25.4) + 1}, // 37.8, 75.6
        {Unit::Point, 72, 36, 96, 48},                                                // 96, 48 px
        {Unit::Inch, 1, 0.5, 100, 50},
    };
    for (const Case& c : cases) {
        ImageCanvas canvas(200, 200);
        Graphics& g = canvas.graphics();
        ASSERT_EQ(g.SetPageUnit(c.unit), Status::Ok);
        EXPECT_EQ(g.FillRectangle(kBlack, c.x, c.y, 1, 1), Status::Ok);
        EXPECT_TRUE(is_dark_opaque(canvas.pixel(c.px, c.py))) << int(c.unit);
        EXPECT_TRUE(is_near_white(canvas.pixel(c.px - 3, c.py - 3))) << int(c.unit);
    }
}

TEST(GraphicsUnits, ChangingThePageUnitKeepsTheWorldTransform)
{
    ImageCanvas canvas(300, 300);
    Graphics& g = canvas.graphics();
    g.TranslateTransform(5, 7);
    g.ScaleTransform(2, 3);
    ASSERT_EQ(g.SetPageUnit(Unit::Millimeter), Status::Ok);
    Matrix m = g.GetTransform();
    EXPECT_DOUBLE_EQ(m.M11(), 2);
    EXPECT_DOUBLE_EQ(m.M22(), 3);
    EXPECT_NEAR(m.OffsetX(), 5, 1e-9);
    EXPECT_NEAR(m.OffsetY(), 7, 1e-9);
    EXPECT_EQ(g.GetPageUnit(), Unit::Millimeter);
    // 1 mm square at world (0,0) lands at device 5 mm, 7 mm scaled (2 mm x 3 mm)
    g.FillRectangle(kBlack, 0, 0, 1, 1);
    EXPECT_TRUE(is_dark_opaque(canvas.pixel(int(6 * 96 / 25.4), int(8.5 * 96 / 25.4))));
    EXPECT_TRUE(is_near_white(canvas.pixel(int(4 * 96 / 25.4), int(8.5 * 96 / 25.4))));
}

TEST(GraphicsTransforms, PrependAndAppendOrder)
{
    ImageCanvas canvas(100, 100);
    Graphics& g = canvas.graphics();
    g.TranslateTransform(10, 0);
    g.RotateTransform(90); // prepended: rotation acts first
    double x = 1, y = 0;
    g.GetTransform().TransformPoint(x, y);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 1, 1e-9);

    g.ResetTransform();
    g.TranslateTransform(10, 0);
    g.RotateTransform(90, MatrixOrder::Append); // rotation acts last
    x = 1;
    y = 0;
    g.GetTransform().TransformPoint(x, y);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 11, 1e-9);
}

TEST(GraphicsClip, ClipLimitsFillsAndCanBeSavedAndRestored)
{
    ImageCanvas canvas(100, 100);
    Graphics& g = canvas.graphics();
    g.SetClip(RectF(10, 10, 20, 20));
    Region saved = g.GetClip();
    ASSERT_FALSE(saved.IsInfinite());
    RectF b = g.GetClipBounds();
    EXPECT_FLOAT_EQ(b.X, 10);
    EXPECT_FLOAT_EQ(b.Width, 20);

    g.IntersectClip(RectF(20, 0, 50, 50));
    g.FillRectangle(kBlack, 0, 0, 100, 100);
    EXPECT_TRUE(is_near_white(canvas.pixel(15, 15)));
    EXPECT_TRUE(is_dark_opaque(canvas.pixel(25, 25)));
    EXPECT_TRUE(is_near_white(canvas.pixel(35, 25)));

    g.SetClip(saved);
    g.FillRectangle(kRed, 0, 0, 100, 100);
    EXPECT_TRUE(is_red(canvas.pixel(15, 15)));
    EXPECT_TRUE(is_near_white(canvas.pixel(35, 25)));

    g.ResetClip();
    EXPECT_TRUE(g.GetClip().IsInfinite());
}

TEST(GraphicsClip, ARectangleClipReplacesTheOldOne)
{
    ImageCanvas canvas(100, 100);
    Graphics& g = canvas.graphics();
    g.SetClip(RectF(0, 0, 20, 20));
    g.SetClip(RectF(0, 0, 100, 100));
    RectF b = g.GetClipBounds();
    EXPECT_FLOAT_EQ(b.Width, 100);
    g.FillRectangle(kBlack, 0, 0, 100, 100);
    EXPECT_TRUE(is_dark_opaque(canvas.pixel(50, 50)));
}

TEST(GraphicsClip, ClipBoundsAreInWorldCoordinates)
{
    ImageCanvas canvas(400, 400);
    Graphics& g = canvas.graphics();
    g.SetPageUnit(Unit::Millimeter);
    g.TranslateTransform(10, 10);
    g.SetClip(RectF(0, 0, 20, 30));
    RectF b = g.GetClipBounds();
    // bounds are rounded out to whole device pixels (0.26 mm)
    EXPECT_NEAR(b.X, 0, 0.3);
    EXPECT_NEAR(b.Y, 0, 0.3);
    EXPECT_NEAR(b.Width, 20, 0.6);
    EXPECT_NEAR(b.Height, 30, 0.6);
}

TEST(GraphicsArcs, ArcFollowsClockwiseAnglesAndNegativeSweeps)
{
    // Circle of radius 40 around (50, 50); a 3-pixel pen.
    struct Case {
        double start, sweep;
        int inx, iny;   // a pixel on the drawn part
        int outx, outy; // a pixel on the part not drawn
    } cases[] = {
        {0, 90, 78, 78, 21, 21},    // from the right end clockwise down to the bottom
        {0, -90, 78, 21, 78, 78},   // counter-clockwise: right end up to the top
        {180, 90, 21, 21, 78, 78},  // left end to the top
        {90, -180, 90, 50, 10, 50}, // bottom through the right to the top
    };
    for (const Case& c : cases) {
        ImageCanvas canvas(100, 100);
        Pen pen(Color(0, 0, 0), 3);
        EXPECT_EQ(canvas.graphics().DrawArc(pen, 10, 10, 80, 80, c.start, c.sweep), Status::Ok);
        EXPECT_TRUE(is_dark_opaque(canvas.pixel(c.inx, c.iny))) << c.start << " " << c.sweep;
        EXPECT_TRUE(is_near_white(canvas.pixel(c.outx, c.outy))) << c.start << " " << c.sweep;
    }
}

TEST(GraphicsArcs, NegativeWidthMirrorsTheBox)
{
    // The DVI renderer draws arcs from right to left with a negative width.
    ImageCanvas canvas(100, 100);
    Pen pen(Color(0, 0, 0), 3);
    canvas.graphics().DrawArc(pen, 90, 30, -80, 40, 0, -180);
    // box x from 10 to 90, the arc is a half ellipse through the top at y = 30
    EXPECT_TRUE(is_dark_opaque(canvas.pixel(50, 30)));
    EXPECT_TRUE(is_near_white(canvas.pixel(50, 70)));
}

TEST(GraphicsPens, ArrowCapsSitAtTheEndsAndScaleWithTheWidth)
{
    for (float width : {2.0f, 4.0f}) {
        ImageCanvas canvas(200, 100);
        Pen pen(Color(0, 0, 0), width);
        pen.SetStartCap(LineCap::Custom);
        pen.SetCustomEndCap(AdjustableArrowCap(4, 4, true));
        canvas.graphics().DrawLine(pen, 20, 50, 180, 50);
        float half = 2 * width; // half the head's width
        // beside the shaft, just before the tip: inside the head only
        EXPECT_TRUE(is_dark_opaque(canvas.pixel(int(180 - 3 * width), int(50 + half * 0.5))));
        EXPECT_TRUE(is_dark_opaque(canvas.pixel(100, 50))); // the shaft
        EXPECT_TRUE(is_near_white(canvas.pixel(int(180 - 3 * width), int(50 + half + 2))));
        // the start has no head
        EXPECT_TRUE(is_near_white(canvas.pixel(21, int(50 + half * 0.6 + 1))));
        // nothing beyond the tip
        EXPECT_TRUE(is_near_white(canvas.pixel(183, 50)));
    }
}

TEST(GraphicsPens, ZeroWidthDrawsOnePixel)
{
    ImageCanvas canvas(50, 50);
    Pen pen(Color(0, 0, 0), 0);
    canvas.graphics().DrawLine(pen, 0, 10.5, 50, 10.5);
    EXPECT_TRUE(is_dark_opaque(canvas.pixel(25, 10)));
    EXPECT_TRUE(is_near_white(canvas.pixel(25, 12)));
}

TEST(GraphicsPens, DashesInMultiplesOfTheWidth)
{
    ImageCanvas canvas(100, 20);
    Pen pen(Color(0, 0, 0), 2);
    float pattern[] = {5, 5}; // 10 px on, 10 px off
    pen.SetDashPattern(pattern, 2);
    canvas.graphics().DrawLine(pen, 0, 10, 100, 10);
    EXPECT_TRUE(is_dark_opaque(canvas.pixel(5, 10)));
    EXPECT_TRUE(is_near_white(canvas.pixel(15, 10)));
    EXPECT_TRUE(is_dark_opaque(canvas.pixel(25, 10)));
}

TEST(GraphicsPens, PatternsOfTooManyDashesStrokeSolid)
{
    // The bound counts the dashes drawn, not the periods of the pattern: a long pattern
    // over a long line is as costly as a short one repeated as often.
    struct Case {
        const char* what;
        size_t entries; // of 5 px each: dash, gap, dash, ...
        double length;  // of the line, most of it beyond the canvas
        bool dashed;
    };
    const Case cases[] = {
        {"a dash and a gap", 2, 100, true},
        {"ten thousand entries over a short line", 10000, 100, true},
        {"a dash and a gap over a long line", 2, 3e6, false},
        {"ten thousand entries over a long line", 10000, 3e6, false},
    };
    for (const Case& c : cases) {
        ImageCanvas canvas(100, 20);
        Pen pen(Color(0, 0, 0), 1);
        const std::vector<float> pattern(c.entries, 5.0f);
        pen.SetDashPattern(pattern.data(), int(pattern.size()));
        canvas.graphics().DrawLine(pen, 0, 10.5, c.length, 10.5);
        EXPECT_TRUE(is_dark_opaque(canvas.pixel(2, 10))) << c.what;
        EXPECT_EQ(is_near_white(canvas.pixel(7, 10)), c.dashed) << c.what;
    }
}

TEST(GraphicsPens, ALongRoundPolylineDrawsEverySegment)
{
    // Thousands of segments stroked with round caps and joins: the one from the 4096th to
    // the 4097th point crosses the canvas, the rest stay in two small corners.
    const int count = 9000;
    std::vector<PointF> points;
    for (int i = 0; i < count; ++i) {
        if (i <= 4096)
            points.push_back(PointF(i % 2 == 0 ? 5.0f : 6.0f, 5.0f));
        else
            points.push_back(PointF(i % 2 == 0 ? 90.0f : 91.0f, 40.0f));
    }
    for (const Color colour : {Color(0, 0, 0), Color(128, 0, 0, 0)}) {
        ImageCanvas canvas(100, 50);
        Pen pen(colour, 2);
        pen.SetLineCap(LineCap::Round, LineCap::Round, DashCap::Round);
        pen.SetLineJoin(LineJoin::Round);
        ASSERT_EQ(canvas.graphics().DrawLines(pen, points.data(), count), Status::Ok);
        for (const auto& [x, y] : {std::pair{5, 5}, std::pair{47, 22}, std::pair{91, 40}}) {
            EXPECT_LT(canvas.pixel(x, y).GetR(), colour.GetA() == 255 ? 100 : 200) << x << "," << y;
        }
        EXPECT_TRUE(is_near_white(canvas.pixel(47, 40)));
    }
}

TEST(GraphicsPaths, FillModesAndFigures)
{
    ImageCanvas canvas(100, 100);
    Graphics& g = canvas.graphics();
    GraphicsPath p(FillMode::Alternate);
    p.AddRectangle(RectF(10, 10, 80, 80));
    p.AddRectangle(RectF(30, 30, 40, 40));
    g.FillPath(kBlack, p);
    EXPECT_TRUE(is_dark_opaque(canvas.pixel(20, 20)));
    EXPECT_TRUE(is_near_white(canvas.pixel(50, 50)));
    p.SetFillMode(FillMode::Winding);
    g.FillPath(kRed, p);
    EXPECT_TRUE(is_red(canvas.pixel(50, 50)));

    RectF b = p.GetBounds();
    EXPECT_FLOAT_EQ(b.X, 10);
    EXPECT_FLOAT_EQ(b.GetRight(), 90);
}

TEST(GraphicsPaths, LinesAndCurvesJoinIntoOneFigureUntilStartFigure)
{
    GraphicsPath p;
    p.AddLine(0, 0, 10, 0);
    p.AddLine(10, 0, 10, 10);
    p.AddBezier(10, 10, 5, 15, 0, 15, 0, 10);
    int starts = 0;
    for (const auto& pt : p.points())
        starts += (pt.type & 0x7f) == GraphicsPath::Start;
    EXPECT_EQ(starts, 1);
    p.StartFigure();
    p.AddLine(20, 20, 30, 30);
    starts = 0;
    for (const auto& pt : p.points())
        starts += (pt.type & 0x7f) == GraphicsPath::Start;
    EXPECT_EQ(starts, 2);
}

TEST(GraphicsHostileInput, BadInputIsRefusedAndTheSurfaceStillDraws)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ImageCanvas canvas(60, 60);
    Graphics& g = canvas.graphics();
    EXPECT_NE(g.SetTransform(Matrix(0, 0, 0, 0, 0, 0)), Status::Ok);
    EXPECT_NE(g.SetTransform(Matrix(nan, 0, 0, 1, 0, 0)), Status::Ok);
    EXPECT_NE(g.SetTransform(Matrix(1, 2, 2, 4, 0, 0)), Status::Ok); // singular
    EXPECT_NE(g.ScaleTransform(0, 1), Status::Ok);
    EXPECT_NE(g.RotateTransform(inf), Status::Ok);
    EXPECT_NE(g.TranslateTransform(nan, 0), Status::Ok);
    EXPECT_NE(g.SetPageScale(0), Status::Ok);
    EXPECT_NE(g.SetPageScale(float(nan)), Status::Ok);
    EXPECT_NE(g.DrawArc(Pen(Color(0, 0, 0), 1), 0, 0, 10, 10, inf, 90), Status::Ok);
    EXPECT_NE(g.FillRectangle(kBlack, nan, 0, 10, 10), Status::Ok);

    Pen bad_dash(Color(0, 0, 0), 1);
    float zeros[] = {0, 0};
    bad_dash.SetDashPattern(zeros, 2);
    g.DrawLine(bad_dash, 0, 5, 60, 5);
    float negative[] = {-1, -3};
    bad_dash.SetDashPattern(negative, 2);
    g.DrawLine(bad_dash, 0, 5, 60, 5);
    float tiny[] = {1e-9f, 1e-9f};
    bad_dash.SetDashPattern(tiny, 2);
    g.DrawLine(bad_dash, 0, 5, 1e6, 5);
    g.DrawLine(Pen(Color(0, 0, 0), 1e30f), 0, 0, 1, 1);
    g.DrawLine(Pen(Color(0, 0, 0), float(nan)), 0, 0, 1, 1);
    g.FillRectangle(kRed, -1e30, -1e30, 2e30, 2e30); // huge: clamped, fills everything
    EXPECT_TRUE(is_red(canvas.pixel(30, 30)));

    // The context still works.
    EXPECT_EQ(g.ResetTransform(), Status::Ok);
    EXPECT_EQ(g.FillRectangle(kBlack, 40, 40, 10, 10), Status::Ok);
    EXPECT_TRUE(is_dark_opaque(canvas.pixel(45, 45)));
}

TEST(GraphicsSharing, EveryGraphicsOnOneSurfaceSharesItsState)
{
    ImageCanvas canvas(50, 50);
    Graphics a = canvas.graphics();
    a.SetPageUnit(Unit::Millimeter);
    Graphics b = Graphics::FromCairo(a.native());
    EXPECT_EQ(b.GetPageUnit(), Unit::Millimeter);
    EXPECT_FLOAT_EQ(b.GetDpiX(), 96.0f);
}
