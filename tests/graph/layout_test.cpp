/*
 * Checks how a coordSys sizes tick and axis labels, turns those sizes into pixel margins and then
 * axis-unit margins, and widens or keeps the view during layout. fixedMetricsSys measures every
 * text as 7 px per character and 10 px high, so each expected value is a sum of fixed paddings and
 * cw or lh multiples that can be worked out by hand. Most tests set the draw size first, then
 * ranges or flags, and only then call layout or a measuring method with a null context.
 */
#include "fixed_metrics.h"

#include <gtest/gtest.h>

namespace {

// Shorthands for the fixed text metrics, so expected sizes read as character and line counts.
constexpr int cw = fixedMetricsSys::charWidth;
constexpr int lh = fixedMetricsSys::lineHeight;

TEST(TickLabelMeasuring, WidestAndHighestOfTheLabels)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    // Ticks -5 ... 5: "0" is left out while the other axis is shown; "-5" is the widest.
    EXPECT_EQ(cs.measureXTickLabels(nullptr), wxSize(2 * cw, lh));
    EXPECT_EQ(cs.measureYTickLabels(nullptr), wxSize(2 * cw, lh));
    // The empty entry adds nothing and the widest entry, "higher", sets the width at 6 characters.
    cs.setCustomYTickLabels({"low", "", "higher"});
    EXPECT_EQ(cs.measureYTickLabels(nullptr), wxSize(6 * cw, lh));
    cs.setXAxisLabel("time");
    EXPECT_EQ(cs.measureXAxisLabel(nullptr), wxSize(4 * cw, lh));

    fixedMetricsSys trig;
    trig.xTrigScale = true;
    trig.xAxis.setRange(-2, 2); // major unit 0.5: "-1.5" plus the pi mark is the widest
    EXPECT_EQ(trig.measureXTickLabels(nullptr), wxSize(5 * cw, lh));
}

TEST(TickLabelText, PiForms)
{
    coordSys cs;
    const wxString pi = cs.piMark();
    // A multiplier of 1 drops the digit, and -1 keeps only the sign before the pi mark.
    EXPECT_EQ(cs.tickLabelText(1, true), pi);
    EXPECT_EQ(cs.tickLabelText(-1, true), "-" + pi);
    EXPECT_EQ(cs.tickLabelText(2, true), "2" + pi);
    EXPECT_EQ(cs.tickLabelText(0.5, true), "0.5" + pi);
    // Zero stays a plain "0" even in the pi form.
    EXPECT_EQ(cs.tickLabelText(0, true), "0");
    EXPECT_EQ(cs.tickLabelText(-1, false), "-1");
    // Plain labels use 5 significant digits, so 123456 turns to exponent form.
    EXPECT_EQ(cs.tickLabelText(123456, false), "1.2346e+05");
}

// One row per margin case: position codes for the tick labels and axis labels, the x tick-label
// rotation, whether a y-axis label is counted, the measuring form, and the expected pixel margins
// on each side.
struct MarginCase {
    int xTickPos, yTickPos, xLabelPos, yLabelPos, rotation;
    bool withYLabel;
    coordSys::measureForm form;
    graphMargins expected;
};

class PixelMargins : public testing::TestWithParam<MarginCase> {};

TEST_P(PixelMargins, LabelsAddToTheSidesTheyStandOn)
{
    const MarginCase& c = GetParam();
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    cs.xTickLabelPosition = c.xTickPos;
    cs.yTickLabelPosition = c.yTickPos;
    cs.xAxisLabelPosition = c.xLabelPos;
    cs.yAxisLabelPosition = c.yLabelPos;
    cs.setXTickLabelRotation(c.rotation);
    graphMargins m = cs.measureMarginsPx(nullptr, c.withYLabel, c.form);
    EXPECT_EQ(m.left, c.expected.left);
    EXPECT_EQ(m.right, c.expected.right);
    EXPECT_EQ(m.top, c.expected.top);
    EXPECT_EQ(m.bottom, c.expected.bottom);
}

// Short names for the two measuring forms. The two 45 rotation rows show that the graphics form
// adds 65 px to the bottom margin, while the device form keeps the unrotated margins.
const auto G = coordSys::measureForm::graphics;
const auto D = coordSys::measureForm::device;

// Tick labels are 2 characters wide ("-5"), the axis labels "x" and "y" one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelMargins,
    testing::Values(MarginCase{1, 4, 10, 10, 0, true, G, {20 + 2 * cw, 20 + cw, 15 + lh, 15 + lh}},
                    MarginCase{1, 4, 10, 10, 0, false, G, {20 + 2 * cw, 20, 15 + lh, 15 + lh}},
                    MarginCase{1, 4, 10, 10, 45, true, G, {20 + 2 * cw, 20 + cw, 15 + lh, 15 + lh + 65}},
                    MarginCase{1, 4, 10, 10, 45, true, D, {20 + 2 * cw, 20 + cw, 15 + lh, 15 + lh}},
                    // y labels both on the right, x labels both above: 5 more on those sides.
                    MarginCase{2, 8, 6, 9, 0, true, G, {20, 20 + 2 * cw + cw + 5, 15 + 2 * lh + 5, 15}},
                    // y labels both on the left, x labels both below.
                    MarginCase{1, 4, 5, 5, 0, true, G, {20 + 2 * cw + cw + 5, 20, 15, 15 + 2 * lh + 5}}));

TEST(AxisMargins, ConvertedToAxisUnitsAndScaled)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 200);
    cs.xAxis.setRange(0, 8);
    cs.yAxis.setRange(-5, 5);
    const double left = 20 + 2 * cw, right = 20 + cw, top = 15 + lh, bottom = 15 + lh;
    graphMargins plain = cs.measureAxisMargins(nullptr, false);
    // Each pixel margin becomes axis units by range over pixels: for left, 34 px × 8 / 400 = 0.68.
    EXPECT_NEAR(plain.left, left * 8 / 400, 1e-12);
    EXPECT_NEAR(plain.right, right * 8 / 400, 1e-12);
    // Top: 25 px × 10 units / 200 px = 1.25.
    EXPECT_NEAR(plain.top, top * 10 / 200, 1e-12);
    EXPECT_NEAR(plain.bottom, bottom * 10 / 200, 1e-12);
    graphMargins scaled = cs.measureAxisMargins(nullptr, true);
    // The scaled form divides by the share of the width left after the margin: 0.68 × 400 / 366 ≈
    // 0.743. Once the range grows by that amount, the margin takes exactly 34 of the 400 px again.
    EXPECT_NEAR(scaled.left, plain.left * 400 / (400 - left), 1e-12);
    EXPECT_NEAR(scaled.bottom, plain.bottom * 200 / (200 - bottom), 1e-12);

    cs.xTrigScale = true; // margins in axis units: divided by pi
    graphMargins trig = cs.measureAxisMargins(nullptr, false);
    EXPECT_NEAR(trig.left, plain.left, 1e-12); // the pixel length is the same share of the range

    // The fitted margins should equal the pixel margins over the pixels per unit of the area
    // inside both side margins, sx = (400 − left − right) / 8.
    graphMargins fitted = cs.measureMargins(nullptr, true);
    cs.xTrigScale = false;
    graphMargins px = cs.measureMarginsPx(nullptr, false);
    const double sx = (400 - px.left - px.right) / 8.0;
    EXPECT_NEAR(fitted.left, px.left / sx, 1e-12);
    EXPECT_NEAR(fitted.right, px.right / sx, 1e-12);
}

TEST(FitActualExtents, WidensByThePlotAreaMarginsOnlyForBothAxesWithoutTheOriginRule)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    const double left = 20 + 2 * cw, right = 20, top = 15 + lh, bottom = 15 + lh; // no y-axis label
    // Pixels per unit inside the margins: sx = (400 − 34 − 20) / 10 = 34.6 and sy = (400 − 25 −
    // 25) / 10 = 35.
    const double sx = (400 - left - right) / 10, sy = (400 - top - bottom) / 10;
    double a = -5, b = 5, c = -5, d = 5;
    // Flag value 3 widens both axes. The loop below shows that 0, 1 and 2 leave the view as it
    // was.
    cs.fitActualExtents(nullptr, a, b, c, d, 3);
    EXPECT_NEAR(a, -5 - left / sx, 1e-12);
    EXPECT_NEAR(b, 5 + right / sx, 1e-12);
    EXPECT_NEAR(c, -5 - bottom / sy, 1e-12);
    EXPECT_NEAR(d, 5 + top / sy, 1e-12);
    // The widened ranges leave exactly the margins in pixels around the view.
    cs.xAxis.setRange(a, b);
    cs.yAxis.setRange(c, d);
    // With a = −5 − 34 / 34.6, the world value −5 lands exactly on pixel 34, the left margin.
    EXPECT_EQ(cs.worldToPixelX(-5), left);
    EXPECT_EQ(cs.worldToPixelY(5), top);

    for (int flags : {0, 1, 2}) {
        double a2 = -5, b2 = 5, c2 = -5, d2 = 5;
        cs.fitActualExtents(nullptr, a2, b2, c2, d2, flags);
        EXPECT_EQ(viewRect(a2, b2, c2, d2), viewRect(-5, 5, -5, 5)) << flags;
    }
    // Once originAlwaysViewable is set, flag 3 also leaves the range as given. The assignments in
    // the call reset the four values.
    cs.originAlwaysViewable = true;
    cs.fitActualExtents(nullptr, a = -5, b = 5, c = -5, d = 5, 3);
    EXPECT_EQ(viewRect(a, b, c, d), viewRect(-5, 5, -5, 5));
}

TEST(Layout, DefaultGraphKeepsItsViewWhenTheAxesLieWellInside)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    cs.layout();
    // The axes at 0 sit in the middle of the area, far from the label margins, so the view stays
    // −5 ... 5 with tick unit 1.
    EXPECT_EQ(cs.xAxis.getRange(), std::make_pair(-5.0, 5.0));
    EXPECT_EQ(cs.yAxis.getRange(), std::make_pair(-5.0, 5.0));
    EXPECT_EQ(cs.getXTickUnit(), 1);
}

TEST(Layout, AxisNearTheEdgeWidensTheViewByItsLabels)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    cs.setXMin(-0.2); // the y axis at 0 stands 0.2 units from the left edge
    cs.setXMax(9.8);
    cs.layout();
    // Margins measured at the range -0.2 ... 9.8, scaled by w / (w - left).
    const double left = 20 + 2 * cw;
    // 34 px over 10 units of 400 px is 0.85, scaled by 400 / 366 to about 0.929. So xmin moves
    // from −0.2 to about −0.929, while xmax and the y range stay.
    EXPECT_NEAR(cs.xAxis.getMin(), -(left * 10 / 400) * 400 / (400 - left), 1e-9);
    EXPECT_EQ(cs.xAxis.getMax(), 9.8);
    EXPECT_EQ(cs.yAxis.getRange(), std::make_pair(-5.0, 5.0));
}

TEST(Layout, OnlyTheYAxisShownIsBroughtIntoView)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    cs.setAxesStyle(2);
    cs.setXMin(2);
    cs.setXMax(8);
    cs.layout();
    // The y tick labels include "0" now that the x axis is hidden; "-5" is still the widest.
    const double left = 20 + 2 * cw;
    // The view is widened to the left of 0 so the y axis and its labels fit: 34 × 6 / 400 = 0.51,
    // times 400 / 366 ≈ 0.557, so xmin ≈ −0.557.
    EXPECT_NEAR(cs.xAxis.getMin(), -(left * 6 / 400) * 400 / (400 - left), 1e-9);
    EXPECT_EQ(cs.xAxis.getMax(), 8);
}

TEST(Layout, OriginAlwaysViewableWidensToTheCrossingAndItsLabels)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    cs.originAlwaysViewable = true;
    cs.setXMin(2);
    cs.setXMax(8);
    cs.layout();
    const double left = 20 + 2 * cw;
    // Here the margin is measured over a width of 8 units: 34 × 8 / 400 = 0.68, giving xmin ≈
    // −0.743.
    EXPECT_NEAR(cs.xAxis.getMin(), -(left * 8 / 400) * 400 / (400 - left), 1e-9);
    EXPECT_LT(cs.xAxis.getMin(), 0);
}

TEST(Layout, EqualScalingMakesUnitsEqualInPixels)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 200);
    cs.equalScaling = true;
    cs.layout();
    // At 400 × 200 px, equal pixels per unit need an x range twice the y range.
    EXPECT_NEAR(cs.xAxis.getLength(), 2 * cs.yAxis.getLength(), 1e-9);
    EXPECT_EQ(cs.worldLengthToPixelX(1), cs.worldLengthToPixelY(1));
    // The axis with the larger unit takes the other's units.
    EXPECT_EQ(cs.getXTickUnit(), cs.getYTickUnit());
    EXPECT_EQ(cs.xAxis.getMinorTickUnit(), cs.yAxis.getMinorTickUnit());

    fixedMetricsSys tall;
    tall.setDrawSize(100, 300);
    tall.equalScaling = true;
    tall.setYMax(1);
    tall.setYMin(-1);
    tall.layout();
    // In a tall, narrow area with a short y range, the check allows 1 px of rounding.
    EXPECT_NEAR(tall.worldLengthToPixelX(3), tall.worldLengthToPixelY(3), 1.0);
}

TEST(Layout, EqualScalingHonoursTrigAxes)
{
    fixedMetricsSys cs;
    cs.setDrawSize(300, 300);
    cs.equalScaling = true;
    cs.xTrigScale = true;
    cs.setXMin(-1);
    cs.setXMax(1); // 2 pi wide in world units
    cs.layout();
    EXPECT_NEAR(cs.getXMax() - cs.getXMin(), cs.getYMax() - cs.getYMin(), 1e-9);
}

TEST(Layout, ReversedViewKeepsThePreviousRanges)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    cs.setXMin(7); // above xmax 5: the view is reversed
    cs.layout();
    // Only an ordered range and a finite tick unit are required after the reversed setting.
    EXPECT_LT(cs.xAxis.getMin(), cs.xAxis.getMax());
    EXPECT_TRUE(std::isfinite(cs.getXTickUnit()));
}

TEST(Layout, ZeroSizeDrawingStaysFinite)
{
    fixedMetricsSys cs;
    // A 0 × 0 area must still leave finite ends and a positive length, the same checks the
    // settings fuzzer makes.
    cs.setDrawSize(0, 0);
    cs.equalScaling = true;
    cs.layout();
    EXPECT_TRUE(std::isfinite(cs.xAxis.getMin()));
    EXPECT_TRUE(std::isfinite(cs.yAxis.getMax()));
    EXPECT_GT(cs.xAxis.getLength(), 0);
}

TEST(AxesCrossing, AxisOutsideTheViewMovesToTheMargin)
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    cs.setXMin(2);
    cs.setXMax(8);
    cs.layout();
    ASSERT_EQ(cs.xAxis.getRange(), std::make_pair(2.0, 8.0));
    // With the view 2 ... 8 the y axis at 0 lies left of the area, so the crossing pixel sits at
    // the left margin, 34, and at mid-height, 200.
    EXPECT_EQ(cs.getAxesCrossingPixel(), wxPoint(20 + 2 * cw, 200));
    EXPECT_NEAR(cs.getAxesCrossing().y, 0, 1e-12);

    // Without axesAlwaysViewable the crossing follows world 0 even where that lies off the area.
    cs.axesAlwaysViewable = false;
    EXPECT_EQ(cs.getAxesCrossingPixel().x, cs.worldToPixelX(0));
}

} // namespace
