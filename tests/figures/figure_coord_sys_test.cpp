// The figures' coordinate system drawn: arrow heads at chosen ends make half axes, cut
// ranges limit ticks and grid, labels come from the TeX-font typesetter.
#include "figure_fonts.h"
#include "platform/graphics/image_canvas.h"
#include "quizmint/figures/figure_coord_sys.h"
#include "recording_fingerprint.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <wx/graphics.h>

namespace {

// Canvas size in pixels. With setUp's symmetric ranges, the tests expect the axes to cross at the
// centre, (200, 150).
constexpr int kW = 400, kH = 300;

// x from -5 to 5 and y from -4 to 4, ticks every unit, axes crossing at the centre.
void setUp(qm::coordSys& cs)
{
    // The draw size matches the Drawn canvas below, so worldToPixelX/Y give pixels of that canvas.
    cs.setDrawSize(kW, kH);
    cs.xAxis.setRange(-5, 5);
    cs.yAxis.setRange(-4, 4);
    cs.setXAutoScale(false);
    cs.setYAutoScale(false);
    cs.setXTickUnit(1);
    cs.setYTickUnit(1);
    // No grid by default. Tests that check a grid set gridStyle themselves.
    cs.gridStyle = 0;
}

// A canvas the size of the figure at 96 dpi. dark counts a pixel as ink when its channels sum
// below 480 (a mean below 160). For example, black (0, 0, 0) and grey (128, 128, 128, sum 384) are
// dark, while white (765) is not.
struct Drawn {
    gfx::ImageCanvas canvas{kW, kH, 96};
    bool dark(int x, int y) const
    {
        const gfx::Color c = canvas.pixel(x, y);
        return c.GetR() + c.GetG() + c.GetB() < 3 * 160;
    }
};

void draw(qm::coordSys& cs, Drawn& d, bool grid)
{
    // Cleared first, because CutRangesLimitTicksAndGrid draws into the same Drawn twice. The grid
    // goes down before the axes, so the axes lie over it.
    d.canvas.clear();
    if (grid)
        cs.drawGrid(d.canvas.context());
    cs.drawAxes(d.canvas.context());
}

TEST(FigureAxes, ArrowStyleChoosesHeadsAndHalfAxes)
{
    figtest::label_fonts();
    struct Case {
        int style;
        bool leftPart, rightHead, leftHead, topPart, bottomHead, topHead;
    };
    // What each style is expected to draw, as the table shows: 0 gives two full axes without
    // heads, 12 gives heads at both ends of x and none on y, and 15 gives heads at all four ends.
    const Case cases[] = {
        // 9 = right end of x and bottom end of y: half axes towards those heads
        {9, false, true, false, false, true, false},
        {0, true, false, false, true, false, false},
        {12, true, true, true, true, false, false},
        {15, true, true, true, true, true, true},
    };
    // m is the pixel row of the x axis and u the column of the y axis, both at the canvas centre.
    const int m = kH / 2, u = kW / 2;
    for (const Case& c : cases) {
        qm::coordSys cs;
        setUp(cs);
        cs.arrowStyle = c.style;
        Drawn d;
        draw(cs, d, false);
        // A point 25 pixels left of the crossing lies on the negative half of x. It is dark only
        // when that half is drawn.
        EXPECT_EQ(d.dark(u - 25, m), c.leftPart) << c.style;
        // The right half must show ink when a right head is expected. Without one, either result
        // passes.
        EXPECT_TRUE(d.dark(u + 25, m) || !c.rightHead) << c.style;
        // These samples sit 6 pixels in from an edge and 2 pixels off the axis line. There only
        // the spread of an arrow head leaves ink, not the line itself.
        EXPECT_EQ(d.dark(kW - 6, m + 2), c.rightHead) << c.style;
        EXPECT_EQ(d.dark(6, m + 2), c.leftHead) << c.style;
        EXPECT_EQ(d.dark(u, m - 25), c.topPart) << c.style;
        EXPECT_EQ(d.dark(u + 2, kH - 6), c.bottomHead) << c.style;
        EXPECT_EQ(d.dark(u + 2, 6), c.topHead) << c.style;
    }
}

TEST(FigureAxes, CutRangesLimitTicksAndGrid)
{
    figtest::label_fonts();
    qm::coordSys cs;
    setUp(cs);
    cs.cutxMin = -2;
    cs.cutxMax = 3;
    Drawn d;
    draw(cs, d, false);
    const int m = kH / 2;
    // A tick sample is 4 pixels below the x axis at the tick's column, where a tick shows ink and
    // the axis line does not.
    auto tickAt = [&](double x) { return d.dark(cs.worldToPixelX(x), m + 4); };
    // With the cut set to [-2, 3], ticks are expected at both bounds and none at -4 or 4, which
    // lie outside.
    EXPECT_FALSE(tickAt(-4));
    EXPECT_TRUE(tickAt(-2));
    EXPECT_TRUE(tickAt(3));
    EXPECT_FALSE(tickAt(4));
    // The point -4.5 lies outside the cut and between ticks, but the line is still dark there: the
    // cut limits the ticks, not the length of the axis.
    EXPECT_TRUE(d.dark(cs.worldToPixelX(-4.5), m)); // the axis keeps its length

    // The grid keeps to the cut rectangle only when both ranges are set.
    cs.gridStyle = 3;
    cs.gridColour = *wxBLACK;
    cs.setAxesStyle(0);
    draw(cs, d, true);
    // With only the x cut set, the vertical grid line at x = -4, outside that cut, still shows at
    // y = 3.5.
    EXPECT_TRUE(d.dark(cs.worldToPixelX(-4), cs.worldToPixelY(3.5)));
    cs.cutyMin = -1;
    cs.cutyMax = 2;
    draw(cs, d, true);
    // With both cuts set, the grid is expected only inside [-2, 3] × [-1, 2]. The line x = -4 and
    // the sample at y = 3.5 lie outside, while (1, 1.5) on the line x = 1 lies inside.
    EXPECT_FALSE(d.dark(cs.worldToPixelX(-4), cs.worldToPixelY(0.5)));
    EXPECT_FALSE(d.dark(cs.worldToPixelX(1), cs.worldToPixelY(3.5)));
    EXPECT_TRUE(d.dark(cs.worldToPixelX(1), cs.worldToPixelY(1.5)));
}

TEST(FigureLayout, TheStoredCrossingIsKeptInsideTheView)
{
    figtest::label_fonts();
    qm::coordSys cs;
    cs.setDrawSize(kW, kH);
    cs.originAlwaysViewable = false;
    // The stored crossing is set outside the view that layout builds for this figure.
    cs.axisIntersection = wxRealPoint(7, -9);
    cs.layout();
    // Each coordinate is expected clamped into the view: 7 to 5 and -9 to -5.
    EXPECT_EQ(cs.axisIntersection, wxRealPoint(5, -5));
    EXPECT_LE(cs.xAxis.getMin(), -5);
    EXPECT_GE(cs.xAxis.getMax(), 5);

    qm::coordSys origin;
    origin.setDrawSize(kW, kH);
    // With the origin kept in view, the crossing at x = 7 is expected kept, and the x range grown
    // to reach it.
    origin.originAlwaysViewable = true;
    origin.axisIntersection = wxRealPoint(7, 0);
    origin.layout();
    EXPECT_EQ(origin.axisIntersection.x, 7);
    EXPECT_GE(origin.xAxis.getMax(), 7);
}

TEST(FigureAxes, LabelsAreMeasuredByTheTypesetter)
{
    if (!figtest::label_fonts())
        GTEST_SKIP() << "no fonts.dat in this build";
    qm::coordSys cs;
    // 9 points: 20 pixels at 160 per inch, whatever the text.
    EXPECT_EQ(cs.measureLabel("x").GetHeight(), 20);
    EXPECT_EQ(cs.measureLabel("-12.5").GetHeight(), 20);
    // The minus sign adds width to the label.
    EXPECT_GT(cs.measureLabel("-12.5").GetWidth(), cs.measureLabel("12.5").GetWidth());
    // measureText is expected to give the label measure whatever font it is passed.
    EXPECT_EQ(cs.measureText("ab", wxFont()), cs.measureLabel("ab"));
    EXPECT_EQ(cs.piMark(), wxString(wxUniChar(0xF0)));
}

// The whole figure graph recorded as SVG, call by call, for a table of settings; each
// recording's fingerprint is checked, so any change of what is drawn, where, with which
// pen or brush, or in which order shows.
std::uint64_t recordedFingerprint(qm::coordSys& cs)
{
    // A context of size 0 × 0 records the drawing calls. The saved SVG text is then reduced to one
    // 64-bit fingerprint.
    SVG::SVGRenderer renderer;
    std::unique_ptr<SVG::SVGContext> context(renderer.CreateSizedContext(0, 0));
    cs.draw(context.get());
    return qmtest::fingerprint(context->GetDocument().SaveToString());
}

// name titles the test, setUp runs after the file's common setUp, and fingerprint is the value the
// recording must give.
struct RecordedFigureCase {
    const char* name;
    void (*setUp)(qm::coordSys&);
    std::uint64_t fingerprint;
};

// Every lambda starts from setUp's -5 to 5 and -4 to 4 ranges with ticks of 1, and changes only
// what its case is about.
const RecordedFigureCase recordedFigureCases[] = {
    {"plain axes", [](qm::coordSys&) {}, 14676125592006804936ull},
    {"half axes and a grid",
     [](qm::coordSys& cs) {
         cs.arrowStyle = 9;
         cs.gridStyle = 3;
     },
     16207460370055058077ull},
    {"heads at the other ends",
     [](qm::coordSys& cs) {
         cs.arrowStyle = 6;
         cs.xAxis.showMinorTicks = true;
         cs.yAxis.showMinorTicks = true;
     },
     3506213529551875687ull},
    {"no heads, labels on the other sides",
     [](qm::coordSys& cs) {
         cs.arrowStyle = 0;
         cs.setXAxisLabel("x");
         cs.setYAxisLabel("y");
         cs.setXTickLabelPosition(2);
         cs.setYTickLabelPosition(8);
         cs.setXAxisLabelPosition(5);
         cs.setYAxisLabelPosition(6);
     },
     2018880732262266090ull},
    {"axis labels beside tick labels",
     [](qm::coordSys& cs) {
         cs.setXAxisLabel("t");
         cs.setYAxisLabel("v");
         cs.setXAxisLabelPosition(9);
         cs.setYAxisLabelPosition(5);
     },
     11645550544523247482ull},
    {"cut ranges with grid and minor ticks",
     [](qm::coordSys& cs) {
         cs.cutxMin = -2;
         cs.cutxMax = 3;
         cs.cutyMin = -1;
         cs.cutyMax = 2;
         cs.gridStyle = 3;
         cs.minorGridStyle = 2;
         cs.xAxis.showMinorTicks = true;
         cs.yAxis.showMinorTicks = true;
     },
     5002783100290771328ull},
    {"polar grid", [](qm::coordSys& cs) { cs.gridStyle = 4; }, 14235277374814768650ull},
    {"custom labels, rotated below the axis",
     [](qm::coordSys& cs) {
         cs.setCustomXTickLabels({"a", "b", "c"});
         cs.setCustomYTickLabels({"p", "q"});
         cs.setXTickLabelRotation(30);
     },
     5260579584000555360ull},
    {"custom labels above the axis",
     [](qm::coordSys& cs) {
         cs.setCustomXTickLabels({"a", "b"});
         cs.setXTickLabelPosition(2);
         cs.setXTickLabelRotation(30);
     },
     10980697546343978835ull},
    {"trig scale", [](qm::coordSys& cs) { cs.xTrigScale = true; }, 14451906612412326168ull},
    {"crossing off the origin",
     [](qm::coordSys& cs) {
         cs.originAlwaysViewable = false;
         cs.axisIntersection = wxRealPoint(1, -2);
     },
     16936655804960688525ull},
    {"range off zero",
     [](qm::coordSys& cs) {
         // This case sets both the axes' ranges and xmin/xmax/ymin/ymax.
         cs.xAxis.setRange(2, 9);
         cs.yAxis.setRange(1, 6);
         cs.xmin = 2;
         cs.xmax = 9;
         cs.ymin = 1;
         cs.ymax = 6;
     },
     17240402180505824178ull},
    {"origin kept in view",
     [](qm::coordSys& cs) {
         cs.originAlwaysViewable = true;
         cs.xmin = 2;
         cs.xmax = 9;
     },
     71690439870606106ull},
    {"fitted to the plot extents",
     [](qm::coordSys& cs) {
         cs.actualExtents = true;
         cs.xmin = 1;
         cs.xmax = 6;
         // Three points from x = 1 to 6 and y = 1 to 3, which the fitted extents are expected to
         // follow.
         plotItem line;
         line.points = {{{1, 1}, {2, 3}, {6, 2}}};
         cs.addPlotItem(line);
     },
     13636466492206802225ull},
    {"x axis only", [](qm::coordSys& cs) { cs.setAxesStyle(1); }, 9427149951458352196ull},
    {"y axis only", [](qm::coordSys& cs) { cs.setAxesStyle(2); }, 14027789036131826819ull},
};

class RecordedFigure : public ::testing::TestWithParam<RecordedFigureCase> {};

TEST_P(RecordedFigure, DrawsWhatItDrewBefore)
{
    if (!figtest::label_fonts())
        GTEST_SKIP() << "no fonts.dat in this build";
    qm::coordSys cs;
    setUp(cs);
    // The common settings go first so each case can override them. layout runs before drawing so
    // the settings take effect.
    GetParam().setUp(cs);
    cs.layout();
    EXPECT_EQ(recordedFingerprint(cs), GetParam().fingerprint);
}

// Test names may hold only letters, digits and '_', so every other character becomes '_'. For
// example, "plain axes" becomes "plain_axes". The cast to unsigned char keeps isalnum defined for
// bytes above 127.
INSTANTIATE_TEST_SUITE_P(Figures, RecordedFigure, ::testing::ValuesIn(recordedFigureCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

} // namespace
