// The figures' coordinate system drawn: arrow heads at chosen ends make half axes, cut
// ranges limit ticks and grid, labels come from the TeX-font typesetter.
#include "figure_fonts.h"
#include "platform/graphics/image_canvas.h"
#include "quizmint/figures/figure_coord_sys.h"

#include <gtest/gtest.h>
#include <wx/graphics.h>

namespace {

constexpr int kW = 400, kH = 300;

// x from -5 to 5 and y from -4 to 4, ticks every unit, axes crossing at the centre.
void setUp(qm::coordSys& cs)
{
    cs.setDrawSize(kW, kH);
    cs.xAxis.setRange(-5, 5);
    cs.yAxis.setRange(-4, 4);
    cs.setXAutoScale(false);
    cs.setYAutoScale(false);
    cs.setXTickUnit(1);
    cs.setYTickUnit(1);
    cs.gridStyle = 0;
}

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
    const Case cases[] = {
        // 9 = right end of x and bottom end of y: half axes towards those heads
        {9, false, true, false, false, true, false},
        {0, true, false, false, true, false, false},
        {12, true, true, true, true, false, false},
        {15, true, true, true, true, true, true},
    };
    const int m = kH / 2, u = kW / 2;
    for (const Case& c : cases) {
        qm::coordSys cs;
        setUp(cs);
        cs.arrowStyle = c.style;
        Drawn d;
        draw(cs, d, false);
        EXPECT_EQ(d.dark(u - 25, m), c.leftPart) << c.style;
        EXPECT_TRUE(d.dark(u + 25, m) || !c.rightHead) << c.style;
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
    auto tickAt = [&](double x) { return d.dark(cs.worldToPixelX(x), m + 4); };
    EXPECT_FALSE(tickAt(-4));
    EXPECT_TRUE(tickAt(-2));
    EXPECT_TRUE(tickAt(3));
    EXPECT_FALSE(tickAt(4));
    EXPECT_TRUE(d.dark(cs.worldToPixelX(-4.5), m));  // the axis keeps its length

    // The grid keeps to the cut rectangle only when both ranges are set.
    cs.gridStyle = 3;
    cs.gridColour = *wxBLACK;
    cs.setAxesStyle(0);
    draw(cs, d, true);
    EXPECT_TRUE(d.dark(cs.worldToPixelX(-4), cs.worldToPixelY(3.5)));
    cs.cutyMin = -1;
    cs.cutyMax = 2;
    draw(cs, d, true);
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
    cs.axisIntersection = wxRealPoint(7, -9);
    cs.layout();
    EXPECT_EQ(cs.axisIntersection, wxRealPoint(5, -5));
    EXPECT_LE(cs.xAxis.getMin(), -5);
    EXPECT_GE(cs.xAxis.getMax(), 5);

    qm::coordSys origin;
    origin.setDrawSize(kW, kH);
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
    EXPECT_GT(cs.measureLabel("-12.5").GetWidth(), cs.measureLabel("12.5").GetWidth());
    EXPECT_EQ(cs.measureText("ab", wxFont()), cs.measureLabel("ab"));
    EXPECT_EQ(cs.piMark(), wxString(wxUniChar(0xF0)));
}

} // namespace
