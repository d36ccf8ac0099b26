// Drawing on an image through a graphics context, checked pixel by pixel at places
// where the picture is known.
#include "fixed_metrics.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/graphics.h>
#include <wx/image.h>

namespace {

wxImage render(coordSys& cs, int w, int h)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
    cs.setDrawSize(w, h);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    gc->EnableOffset(true); // 1 px lines on whole pixels, as on screen
    cs.draw(gc.get());
    gc.reset(); // the pixels reach the image when the context goes
    return image;
}

int brightness(const wxImage& image, int x, int y)
{
    return (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
}

// The darkest pixel of the square of side 2r + 1 about (x, y).
int darkest_near(const wxImage& image, int x, int y, int r = 1)
{
    int best = 255;
    for (int j = y - r; j <= y + r; ++j)
        for (int i = x - r; i <= x + r; ++i)
            if (i >= 0 && j >= 0 && i < image.GetWidth() && j < image.GetHeight())
                best = std::min(best, brightness(image, i, j));
    return best;
}

bool is_colour(const wxImage& image, int x, int y, unsigned char r, unsigned char g, unsigned char b)
{
    return image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
}

int count_non_white(const wxImage& image)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (brightness(image, x, y) < 250)
                ++n;
    return n;
}

// A laid-out graph with the view -5 ... 5 filling the whole area, no grid.
coordSys bare_graph(int w, int h)
{
    coordSys cs;
    cs.setDrawSize(w, h);
    cs.gridStyle = 0;
    cs.layout();
    return cs;
}

TEST(TickMarks, NumbersSkipTheCrossingAndUseThePiForm)
{
    coordSys cs = bare_graph(400, 400);
    std::vector<wxString> texts;
    for (const auto& m : cs.xTickMarks()) {
        if (m.value == 0)
            EXPECT_FALSE(m.hasLabel);
        else
            texts.push_back(m.text);
    }
    EXPECT_EQ(texts, (std::vector<wxString>{"1", "2", "3", "4", "5", "-1", "-2", "-3", "-4", "-5"}));

    cs.setAxesStyle(1); // without the y axis the crossing gets its label
    ASSERT_TRUE(cs.xTickMarks()[0].hasLabel);
    EXPECT_EQ(cs.xTickMarks()[0].text, "0");

    coordSys trig;
    trig.setDrawSize(400, 400);
    trig.xTrigScale = true;
    trig.setXAutoScale(false);
    trig.xAxis.setRange(-2.5, 2.5);
    trig.xAxis.setTickUnit(1);
    std::vector<wxString> trigTexts;
    for (const auto& m : trig.xTickMarks())
        trigTexts.push_back(m.hasLabel ? m.text : wxString("(none)"));
    const wxString pi = trig.piMark();
    EXPECT_EQ(trigTexts, (std::vector<wxString>{"(none)", pi, "2" + pi, "-" + pi, "-2" + pi}));
}

TEST(TickMarks, CustomLabelsAreConsumedByTheDrawnTicksInTickOrder)
{
    coordSys cs;
    cs.setDrawSize(400, 400);
    cs.setXAutoScale(false);
    cs.xAxis.setRange(-2.5, 2.5);
    cs.xAxis.setTickUnit(1);
    cs.setCustomXTickLabels({"a", "b", "c"});
    auto marks = cs.xTickMarks();
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[0].value, 0);
    EXPECT_EQ(marks[0].text, "a"); // custom labels replace the skipped "0" too
    EXPECT_EQ(marks[1].text, "b");
    EXPECT_EQ(marks[2].text, "c");
    EXPECT_FALSE(marks[3].hasLabel);
    EXPECT_FALSE(marks[4].hasLabel);

    // Ticks outside the area consume nothing: with the range 0.5 ... 4.5 the tick list
    // starts at 1 (0 is not listed), and 5 lies outside.
    cs.xAxis.setRange(0.5, 5.4);
    marks = cs.xTickMarks();
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[0].value, 1);
    EXPECT_EQ(marks[0].text, "a");
}

TEST(TickMarks, PixelsOfTheTicks)
{
    coordSys cs = bare_graph(400, 200);
    for (const auto& m : cs.yTickMarks())
        EXPECT_EQ(m.pixel, cs.worldToPixelY(m.value));
    EXPECT_EQ(cs.yTickMarks().size(), 11u);
}

TEST(Drawing, DefaultGraphDrawsAxesAndTheOriginCircle)
{
    coordSys cs = bare_graph(200, 200);
    wxImage image = render(cs, 200, 200);
    EXPECT_LT(darkest_near(image, 50, 100, 0), 100);  // x axis row
    EXPECT_LT(darkest_near(image, 100, 150, 0), 100); // y axis column
    // The origin circle of radius 8: its diagonal point (105.7, 94.3).
    EXPECT_LT(darkest_near(image, 106, 94), 160);
    EXPECT_GT(darkest_near(image, 103, 97, 0), 200); // inside the circle, off the axes
    // Arrow heads fill the tips: 10 px in from the right end, 2 px off the axis row.
    EXPECT_LT(darkest_near(image, 190, 98, 0), 100);
}

TEST(Drawing, HiddenAxesLeaveOnlyGridItemsAndPoints)
{
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    EXPECT_EQ(count_non_white(render(cs, 200, 200)), 0);

    cs.gridStyle = 3;
    wxImage grid = render(cs, 200, 200);
    // Grid lines are light grey: nothing darker than them, and no origin circle.
    EXPECT_GT(darkest_near(grid, 100, 100, 20), 190);
    EXPECT_LT(darkest_near(grid, 120, 50, 0), 250); // the vertical line at x = 1
}

TEST(Drawing, NothingIsDrawnOutsideTheDrawingArea)
{
    coordSys cs = bare_graph(100, 100);
    plotItem item;
    item.points = {{{-50, -50}, {50, 50}}};
    cs.addPlotItem(item);
    wxImage image(150, 150);
    image.SetRGB(wxRect(0, 0, 150, 150), 255, 255, 255);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        cs.draw(gc.get());
    }
    for (int i = 101; i < 150; ++i) {
        EXPECT_EQ(brightness(image, i, 140), 255);
        EXPECT_EQ(brightness(image, 140, i), 255);
    }
}

struct ColumnCase {
    const char* name;
    int type;
    wxRealPoint point;
    bool drawsSomething;
};

class ZeroColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(ZeroColumns, ColumnsAndBarsOfZeroLengthDrawNothing)
{
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    plotItem item;
    item.type = GetParam().type;
    item.points = {{GetParam().point}};
    cs.addPlotItem(item);
    EXPECT_EQ(count_non_white(render(cs, 200, 200)) > 0, GetParam().drawsSomething) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroColumns,
                         testing::Values(ColumnCase{"column y = 0", plotColumn, {1, 0}, false},
                                         ColumnCase{"column y = 2", plotColumn, {1, 2}, true},
                                         ColumnCase{"bar x = 0", plotBar, {0, 1}, false},
                                         ColumnCase{"bar x = -3", plotBar, {-3, 1}, true},
                                         ColumnCase{"stacked y = 0", plotStackedEllipses, {1, 0}, false},
                                         ColumnCase{"stacked y = 3", plotStackedEllipses, {1, 3}, true},
                                         ColumnCase{"unknown kind", 42, {1, 2}, false}));

TEST(Drawing, ColumnReachesTheAxisAndOneColourColumnsHaveNoOutline)
{
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    plotItem item;
    item.type = plotColumn;
    item.penColour = wxColour(255, 0, 0);
    item.fillColour = wxColour(255, 0, 0);
    item.penWidth = 6;
    item.columnWidth = 2;
    item.points = {{{0, 3}}}; // x -1 ... 1 (centred), y 0 ... 3: pixels 80 ... 120, 40 ... 100
    int id = cs.addPlotItem(item);
    wxImage image = render(cs, 200, 200);
    EXPECT_TRUE(is_colour(image, 100, 70, 255, 0, 0));
    EXPECT_TRUE(is_colour(image, 81, 99, 255, 0, 0));
    // Without an outline nothing spills over the edges (a 6 px pen would reach 3 px out).
    EXPECT_EQ(brightness(image, 77, 70), 255);
    EXPECT_EQ(brightness(image, 100, 102), 255);
    EXPECT_EQ(brightness(image, 100, 37), 255);
    // The item keeps both colours after drawing.
    EXPECT_EQ(cs.getPlotItem(id)->penColour, wxColour(255, 0, 0));
    EXPECT_EQ(cs.getPlotItem(id)->fillColour, wxColour(255, 0, 0));
}

TEST(Drawing, SplineThroughTwoPointsIsAStraightLine)
{
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    plotItem item;
    item.type = plotSpline;
    item.penColour = *wxBLACK;
    item.points = {{{-4, -4}, {4, 4}}};
    cs.addPlotItem(item);
    wxImage image = render(cs, 200, 200);
    for (int x = 30; x <= 170; x += 20)
        EXPECT_LT(darkest_near(image, x, 200 - x), 100) << x;
    EXPECT_EQ(brightness(image, 60, 60), 255);
}

TEST(Drawing, LineWithOnePointDrawsNoDecorations)
{
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    plotItem item;
    item.startDecoration = decorationFilledCircle;
    item.endDecoration = decorationArrow;
    item.points = {{{1, 1}}};
    cs.addPlotItem(item);
    EXPECT_EQ(count_non_white(render(cs, 200, 200)), 0);

    item.points = {{{-3, 0}, {3, 0}}};
    cs.clearPlotItems();
    cs.addPlotItem(item);
    wxImage image = render(cs, 200, 200);
    EXPECT_TRUE(darkest_near(image, 40, 96, 0) < 250);   // the filled circle (radius 4.5) at (40, 100)
    EXPECT_TRUE(darkest_near(image, 150, 103, 0) < 250); // the arrow head, 14 px wide, back from (160, 100)
}

TEST(Drawing, NonFinitePointsAreSkippedAndBreakTheLine)
{
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    plotItem item;
    item.penColour = *wxBLACK;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    item.points = {{{-4, 2}, {-1, 2}, {nan, 0}, {1, 2}, {4, 2}}};
    cs.addPlotItem(item);
    for (int type : {plotLine, plotSpline, plotScatter, plotColumn, plotBar, plotDots}) {
        cs.getPlotItem(1)->type = type;
        wxImage image = render(cs, 200, 200);
        EXPECT_GT(count_non_white(image), 0) << type; // the finite points are drawn
        if (type == plotLine) {
            EXPECT_EQ(brightness(image, 100, 60), 255); // no segment across the gap
        }
    }
}

TEST(Drawing, LabelledPointMarkers)
{
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    labelledPoint p;
    p.x = 2;
    p.y = 2;
    p.colour = wxColour(0, 128, 0);
    p.markerStyle = 5; // no such shape
    int id = cs.addLabelledPoint(p);
    EXPECT_EQ(count_non_white(render(cs, 200, 200)), 0);

    cs.removeLabelledPoint(id);
    for (int style : {markerDiamond, markerSquare, markerCircle}) {
        cs.clearLabelledPoints();
        p.markerStyle = style;
        cs.addLabelledPoint(p);
        wxImage image = render(cs, 200, 200);
        EXPECT_TRUE(is_colour(image, 140, 60, 0, 128, 0)) << style; // the centre at (140, 60)
        EXPECT_EQ(brightness(image, 146, 60), 255) << style;        // 4 px marker size
    }
    cs.clearLabelledPoints();
    p.visible = false;
    cs.addLabelledPoint(p);
    EXPECT_EQ(count_non_white(render(cs, 200, 200)), 0);
}

TEST(Drawing, PolarGridDrawsCirclesAboutTheOrigin)
{
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    cs.gridStyle = 4;
    cs.gridColour = *wxBLACK;
    wxImage image = render(cs, 200, 200);
    // The circle of radius 2 (40 px) crosses the diagonal at (128.3, 71.7).
    EXPECT_LT(darkest_near(image, 128, 72), 200);
    EXPECT_EQ(brightness(image, 135, 65), 255);
}

TEST(Drawing, DrawAtSizeRestoresTheSize)
{
    coordSys cs;
    cs.setDrawSize(300, 100);
    cs.layout();
    const auto range = cs.xAxis.getRange();
    wxImage image(50, 50);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        cs.drawAtSize(gc.get(), 50, 50);
    }
    EXPECT_EQ(cs.getDrawSize(), wxSize(300, 100));
    EXPECT_EQ(cs.xAxis.getRange(), range);
}

} // namespace

namespace {

struct AdjacencyCase {
    const char* name;
    bool outlined;
    double columnWidth;
    int column; // pixel column between the two columns
    bool gap;   // that column stays white
};

class ColumnAdjacency : public testing::TestWithParam<AdjacencyCase> {};

// Two columns starting at x = 0 and x = 1 (20 px per unit, the first from pixel 100).
TEST_P(ColumnAdjacency, NeighbouringColumnsAreSeparatedOrJoined)
{
    const AdjacencyCase& c = GetParam();
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    plotItem item;
    item.type = plotColumn;
    item.columnPosition = 0;
    item.columnWidth = c.columnWidth;
    item.penWidth = 1;
    item.fillColour = wxColour(255, 0, 0);
    item.penColour = c.outlined ? *wxBLACK : wxNullColour;
    item.points = {{{0, 2}}, {{1, 2}}}; // the right edge carries over from one list to the next
    cs.addPlotItem(item);
    wxImage image = render(cs, 200, 200);
    EXPECT_EQ(brightness(image, c.column, 80) == 255, c.gap) << c.name;
    EXPECT_LT(brightness(image, c.column - 3, 80), 255) << c.name;
    EXPECT_LT(brightness(image, c.column + 3, 80), 255) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ColumnAdjacency,
                         testing::Values(
                             // Touching columns (right edge 120 = next left) get a one-pixel gap unless outlined.
                             AdjacencyCase{"touching, no outline", false, 1.0, 120, true},
                             AdjacencyCase{"touching, outlined", true, 1.0, 120, false},
                             // Overlapping by one pixel (right edge 121, next left 120): moved two pixels right.
                             AdjacencyCase{"overlapping, no outline", false, 1.05, 121, true},
                             AdjacencyCase{"overlapping, outlined", true, 1.05, 121, false}));

TEST(Drawing, MinorPolarGridKeepsTheMajorLinesAcrossTheArea)
{
    coordSys cs = bare_graph(200, 200);
    cs.setAxesStyle(0);
    cs.gridStyle = 3;
    cs.minorGridStyle = 4;
    cs.gridColour = *wxBLACK;
    wxImage image = render(cs, 200, 200);
    for (int y : {1, 50, 199})
        EXPECT_LT(brightness(image, 120, y), 100) << y; // the vertical line at x = 1
    for (int x : {1, 150, 199})
        EXPECT_LT(brightness(image, x, 80), 100) << x; // the horizontal line at y = 1
}

} // namespace

namespace {

TEST(Drawing, AxisOutsideTheViewIsDrawnAtTheMargin)
{
    coordSys cs;
    cs.setDrawSize(300, 200);
    cs.gridStyle = 0;
    cs.setXMin(2);
    cs.setXMax(8);
    cs.layout();
    const wxPoint crossing = cs.getAxesCrossingPixel();
    ASSERT_GT(crossing.x, 10); // moved in by the y labels' margin
    ASSERT_LT(crossing.x, 100);
    wxImage image = render(cs, 300, 200);
    EXPECT_LT(brightness(image, crossing.x, 150), 100);
    EXPECT_LT(brightness(image, crossing.x, 30), 100);

    cs.axesAlwaysViewable = false; // now the y axis lies outside and is not seen
    image = render(cs, 300, 200);
    EXPECT_EQ(brightness(image, crossing.x, 150), 255);
}

} // namespace
