/*
 * Tests coordSys without a window: defaults and reset, view setters that clamp their value,
 * world-to-pixel transforms and their inverses, visibility, and setters that filter label-position
 * bits. Graphs are sized by hand with setDrawSize and direct axis ranges, so the pixel arithmetic
 * is exact (320 pixels over -5..5 is 32 per unit). Pixel x grows rightward from xmin, and pixel y
 * grows downward from ymax. The view setters keep magnitudes within 1e-150..1e150 (zero allowed)
 * and keep the two bounds of an axis apart. They ignore NaN and keep a min above its max
 * unchanged.
 */
#include "graph/coord_sys.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A graph laid out by hand: axis ranges set directly, no label margins.
coordSys graph_with_ranges(double x0, double x1, double y0, double y1, int w, int h)
{
    coordSys cs;
    cs.setDrawSize(w, h);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(cs.xAxis.setRange(x0, x1));
    EXPECT_TRUE(cs.yAxis.setRange(y0, y1));
    return cs;
}

// A new graph shows -5..5 on both axes, with grid style 3, axes style 3 and 12-point text.
TEST(Defaults, NewGraph)
{
    coordSys cs;
    EXPECT_EQ(cs.getViewXMin(), -5);
    EXPECT_EQ(cs.getViewXMax(), 5);
    EXPECT_EQ(cs.getViewYMin(), -5);
    EXPECT_EQ(cs.getViewYMax(), 5);
    EXPECT_EQ(cs.xAxis.getRange(), std::make_pair(-5.0, 5.0));
    EXPECT_EQ(cs.yAxis.getRange(), std::make_pair(-5.0, 5.0));
    EXPECT_EQ(cs.getXAxisLabel(), "x");
    EXPECT_EQ(cs.getYAxisLabel(), "y");
    EXPECT_EQ(cs.gridStyle, 3);
    EXPECT_TRUE(cs.axesAlwaysViewable);
    EXPECT_EQ(cs.getAxesStyle(), 3);
    EXPECT_EQ(cs.getFontSize(), 12);
    EXPECT_EQ(cs.getDrawSize(), wxSize(0, 0)); // no window, no size set
    EXPECT_EQ(cs.defaultZoom, viewRect(-5, 5, -5, 5));
}

// reset restores the view, grid style, label and tick cap, but keeps the one plot item. The next
// item still gets id 2, so ids continue from before the reset.
TEST(Defaults, ResetKeepsItemsAndIdsButRestoresSettings)
{
    coordSys cs;
    cs.setXMin(-1);
    cs.gridStyle = 0;
    cs.setXAxisLabel("t");
    cs.xAxis.setMaxTicks(4);
    cs.addPlotItem(plotItem());
    cs.reset();
    EXPECT_EQ(cs.getViewXMin(), -5);
    EXPECT_EQ(cs.gridStyle, 3);
    EXPECT_EQ(cs.getXAxisLabel(), "x");
    EXPECT_EQ(cs.getXMaxTicks(), 10);
    EXPECT_EQ(cs.getPlotItemCount(), 1);
    EXPECT_EQ(cs.addPlotItem(plotItem()), 2);
}

// Picks which of the four view setters a row drives.
enum Setter { XMin, XMax, YMin, YMax };

struct ClampCase {
    Setter setter;
    double other; // the opposite bound of the same axis
    double value;
    double expected;
};

class ViewClamping : public testing::TestWithParam<ClampCase> {};

// The opposite bound is written straight to its field, so only the setter under test clamps
// anything.
TEST_P(ViewClamping, SettersClampTheirValue)
{
    const ClampCase& c = GetParam();
    coordSys cs;
    // Put the opposite bound in place first (from the defaults it is always accepted).
    switch (c.setter) {
    case XMin:
        cs.xmax = c.other;
        cs.setXMin(c.value);
        EXPECT_EQ(cs.getViewXMin(), c.expected);
        break;
    case XMax:
        cs.xmin = c.other;
        cs.setXMax(c.value);
        EXPECT_EQ(cs.getViewXMax(), c.expected);
        break;
    case YMin:
        cs.ymax = c.other;
        cs.setYMin(c.value);
        EXPECT_EQ(cs.getViewYMin(), c.expected);
        break;
    case YMax:
        cs.ymin = c.other;
        cs.setYMax(c.value);
        EXPECT_EQ(cs.getViewYMax(), c.expected);
        break;
    }
}

// Worked rows: 3 against a max of 3.0000000001 moves to 1e-9 below it, so bounds stay at least
// 1e-9 apart. 1e-200 rises to 1e-150 and -1e200 to -1e150. 1e-150 against the same max goes to
// -1e-150, so bounds straddling zero stay 2e-150 apart. -1e150+1 against 2e150 becomes 0, at most
// 2e150 apart. A min of 7 above a max of 5 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewClamping,
    testing::Values(ClampCase{XMin, 5, -3, -3}, ClampCase{XMin, 3.0000000001, 3, 3.0000000001 - 1e-9},
                    ClampCase{XMax, 3, 3.0000000001, 3 + 1e-9}, ClampCase{XMin, 5, 1e-200, 1e-150},
                    ClampCase{YMax, -5, -1e-200, -1e-150}, ClampCase{XMin, 5, -1e200, -1e150},
                    ClampCase{YMax, -5, 1e300, 1e150},
                    ClampCase{XMin, 1e-150, 1e-150, 1e-150 - 2e-150},  // rule 3: too close across zero
                    ClampCase{YMin, 2e150, -1e150 + 1, 2e150 - 2e150}, // rule 4: too far apart
                    ClampCase{XMin, -2, -2 - 1e-10, -2 - 1e-9},        // both negative, too close
                    ClampCase{XMin, 5, 7, 7},                          // min above max is kept
                    ClampCase{XMin, 5, 0, 0}));

// A NaN passed to any of the four setters leaves the default view unchanged.
TEST(ViewClamping, NotANumberIsIgnored)
{
    coordSys cs;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    cs.setXMin(nan);
    cs.setXMax(nan);
    cs.setYMin(nan);
    cs.setYMax(nan);
    EXPECT_EQ(cs.getView(), viewRect(-5, 5, -5, 5));
    cs.setXMax(std::numeric_limits<double>::infinity());
    // Infinity is not ignored like NaN but clamped to the 1e150 ceiling.
    EXPECT_EQ(cs.getViewXMax(), 1e150);
}

// Worked: x has 320 px over 10 units, 32 per unit, so 0 lands at 160. y has 200 px over 8 units,
// 25 per unit, counted down from 6, so 0 lands at 150.
TEST(Transforms, PixelsOfTheRangeEnds)
{
    coordSys cs = graph_with_ranges(-5, 5, -2, 6, 320, 200);
    EXPECT_EQ(cs.worldToPixelX(-5), 0);
    EXPECT_EQ(cs.worldToPixelX(5), 320);
    EXPECT_EQ(cs.worldToPixelX(0), 160);
    EXPECT_EQ(cs.worldToPixelY(6), 0);
    EXPECT_EQ(cs.worldToPixelY(-2), 200);
    EXPECT_EQ(cs.worldToPixelY(0), 150);
    EXPECT_EQ(cs.worldToPixel(5, 6), wxPoint(320, 0));
    EXPECT_EQ(cs.worldToPixelXD(1.0 / 64), 160.5);
    // Ties go to the even pixel.
    EXPECT_EQ(cs.worldToPixelX(1.0 / 64), 160);
    // 1/64 unit is half a pixel, so 160.5 rounds to the even 160. 3/64 is 161.5 and rounds to the
    // even 162.
    EXPECT_EQ(cs.worldToPixelX(3.0 / 64), 162);
}

// Results beyond ten thousand pixels either way are clamped to ±10000, infinity included. NaN may
// come out at either end.
TEST(Transforms, FarPointsAreClampedToTenThousandPixels)
{
    coordSys cs = graph_with_ranges(-5, 5, -5, 5, 400, 400);
    EXPECT_EQ(cs.worldToPixelX(1e12), 10000);
    EXPECT_EQ(cs.worldToPixelX(-1e12), -10000);
    EXPECT_EQ(cs.worldToPixelY(-1e300), 10000);
    EXPECT_EQ(cs.worldToPixelYD(1e300), -10000);
    EXPECT_EQ(cs.worldToPixelX(std::numeric_limits<double>::infinity()), 10000);
    int nanPixel = cs.worldToPixelX(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(nanPixel == 10000 || nanPixel == -10000);
}

// With xTrigScale the axis range -2..2 counts in multiples of pi, so the world x runs from -2pi to
// 2pi.
TEST(Transforms, TrigScaledAxisCountsInPi)
{
    coordSys cs;
    cs.xTrigScale = true;
    cs.setDrawSize(300, 300);
    cs.xAxis.setRange(-2, 2);
    EXPECT_DOUBLE_EQ(cs.getXMin(), -2 * M_PI);
    EXPECT_DOUBLE_EQ(cs.getXMax(), 2 * M_PI);
    // 300 px over 4pi puts one pi at 75 px: world 0 at 150, pi at 225, and pixel 75 back to -pi.
    EXPECT_EQ(cs.worldToPixelX(0), 150);
    EXPECT_EQ(cs.worldToPixelX(M_PI), 225);
    EXPECT_DOUBLE_EQ(cs.pixelToWorldX(75), -M_PI);
    // setXMin takes axis units, so -1 means -pi in world units.
    cs.setXMin(-1);
    EXPECT_DOUBLE_EQ(cs.getView().xmin, -M_PI); // the view in world units
}

struct RoundTripCase {
    double x0, x1, y0, y1;
    int w, h;
    bool trigX, trigY;
};

class RoundTrips : public testing::TestWithParam<RoundTripCase> {};

// Every sampled pixel must map to the world and back to the same integer pixel. The fractional
// variants may differ by at most 1e-6.
TEST_P(RoundTrips, PixelToWorldAndBack)
{
    const RoundTripCase& c = GetParam();
    coordSys cs = graph_with_ranges(c.x0, c.x1, c.y0, c.y1, c.w, c.h);
    cs.xTrigScale = c.trigX;
    cs.yTrigScale = c.trigY;
    // Stepping by w/7 + 1 keeps the step at least 1 for the 1-pixel case, where w/7 is 0, and
    // samples about eight columns otherwise.
    for (int px = 0; px <= c.w; px += c.w / 7 + 1) {
        for (int py = 0; py <= c.h; py += c.h / 5 + 1) {
            wxRealPoint world = cs.pixelToWorld(px, py);
            EXPECT_EQ(cs.worldToPixel(world.x, world.y), wxPoint(px, py));
            EXPECT_NEAR(cs.worldToPixelXD(world.x), px, 1e-6);
            EXPECT_NEAR(cs.worldToPixelYD(world.y), py, 1e-6);
        }
    }
    // Lengths: a world length of n pixels maps back to n pixels.
    for (int n : {0, 1, 17, c.w}) {
        EXPECT_EQ(cs.worldLengthToPixelX(cs.pixelLengthToWorldX(n)), n);
        EXPECT_EQ(cs.worldLengthToPixelY(cs.pixelLengthToWorldY(n)), n * 1);
    }
}

// The rows cover an offset narrow y range (1000..1000.5), trig scaling on either axis, an odd 1001
// x 99 drawing and a 1 x 1 drawing.
INSTANTIATE_TEST_SUITE_P(Cases, RoundTrips,
                         testing::Values(RoundTripCase{-5, 5, -5, 5, 400, 400, false, false},
                                         RoundTripCase{-0.001, 0.002, 1000, 1000.5, 640, 480, false, false},
                                         RoundTripCase{-2, 2, -1.5, 1.5, 500, 300, true, false},
                                         RoundTripCase{0, 1e6, -1e-3, 0, 1001, 99, false, true},
                                         RoundTripCase{-123.25, 77.5, -3, 9, 1, 1, false, false}));

// Visible pixels form a half-open box: column w and row h lie outside, while pixel 0 and pixel w-1
// lie inside.
TEST(Transforms, VisibilityExcludesTheRightAndBottomEdges)
{
    coordSys cs = graph_with_ranges(0, 10, 0, 10, 100, 100);
    EXPECT_TRUE(cs.isVisible(0, 10));    // pixel (0, 0)
    EXPECT_TRUE(cs.isVisible(9.9, 0.1)); // pixel (99, 99)
    EXPECT_FALSE(cs.isVisible(10, 5));   // column w
    EXPECT_FALSE(cs.isVisible(5, 0));    // row h
    EXPECT_FALSE(cs.isVisible(-0.1, 5));
}

// A zero-sized drawing must give finite world values rather than an infinite or NaN scale. It maps
// x to pixel 0.
TEST(Transforms, ZeroSizeDrawingGivesFiniteWorldValues)
{
    coordSys cs = graph_with_ranges(-5, 5, -5, 5, 0, 0);
    EXPECT_TRUE(std::isfinite(cs.pixelToWorldX(10)));
    EXPECT_TRUE(std::isfinite(cs.pixelLengthToWorldY(10)));
    EXPECT_EQ(cs.worldToPixelX(3), 0);
}

// One bit pattern, and for each setter kind whether it is accepted and what the getter reads
// afterwards.
struct PositionSetterCase {
    int bits;
    bool xTickOk;
    int xTick;
    bool yTickOk;
    int yTick;
    bool labelOk;
    int label;
};

class LabelPositionSetters : public testing::TestWithParam<PositionSetterCase> {};

// X tick labels keep bit 1 or 2 and y tick labels keep bit 4 or 8, and with both bits set 2 and 4
// win (15 gives 2 and 4, 12 gives 4). Bits outside a setter's group are dropped, and a value with
// none of them is refused and stores nothing. Axis-label setters return true only when the value
// holds a bit from each group (5 keeps 5, 15 becomes 6). With only 1 or 2 they still store that
// part (3 stores 2). With only 4 or 8 they keep the default 10.
TEST_P(LabelPositionSetters, KeepOnlyTheAllowedBits)
{
    const PositionSetterCase& c = GetParam();
    coordSys cs;
    EXPECT_EQ(cs.setXTickLabelPosition(c.bits), c.xTickOk);
    EXPECT_EQ(cs.getXTickLabelPosition(), c.xTick);
    EXPECT_EQ(cs.setYTickLabelPosition(c.bits), c.yTickOk);
    EXPECT_EQ(cs.getYTickLabelPosition(), c.yTick);
    EXPECT_EQ(cs.setXAxisLabelPosition(c.bits), c.labelOk);
    EXPECT_EQ(cs.getXAxisLabelPosition(), c.label);
    EXPECT_EQ(cs.setYAxisLabelPosition(c.bits), c.labelOk);
    EXPECT_EQ(cs.getYAxisLabelPosition(), c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPositionSetters,
    testing::Values(PositionSetterCase{3, true, 2, false, 4, false, 2}, // vertical part kept, no horizontal
                    PositionSetterCase{2, true, 2, false, 4, false, 2},
                    PositionSetterCase{1, true, 1, false, 4, false, 1},
                    PositionSetterCase{0, false, 1, false, 4, false, 10}, // nothing stored
                    PositionSetterCase{12, false, 1, true, 4, false, 10},
                    PositionSetterCase{8, false, 1, true, 8, false, 10},
                    PositionSetterCase{5, true, 1, true, 4, true, 5}, PositionSetterCase{15, true, 2, true, 4, true, 6},
                    PositionSetterCase{9, true, 1, true, 8, true, 9}));

// Sizes of 0, negative or 100000 are refused and keep 12. 9 is accepted.
TEST(OtherSetters, FontSizeAxesStyleAndCustomLabels)
{
    coordSys cs;
    EXPECT_FALSE(cs.setFontSize(0));
    EXPECT_FALSE(cs.setFontSize(-3));
    EXPECT_FALSE(cs.setFontSize(100000));
    EXPECT_EQ(cs.getFontSize(), 12);
    EXPECT_TRUE(cs.setFontSize(9));
    EXPECT_EQ(cs.getFontSize(), 9);

    for (int bits = 0; bits < 8; ++bits) {
        cs.setAxesStyle(bits);
        // Only the low two bits are kept, so 6 reads back as 2.
        EXPECT_EQ(cs.getAxesStyle(), bits & 3);
    }

    cs.setCustomXTickLabels({"a", "b"});
    EXPECT_TRUE(cs.getHasCustomXTickLabels());
    cs.clearCustomXTickLabels();
    EXPECT_FALSE(cs.getHasCustomXTickLabels());
    EXPECT_TRUE(cs.getCustomXTickLabels().empty());

    // setXAutoScale(false) clears both the major and minor automatic flags.
    cs.setXAutoScale(false);
    EXPECT_FALSE(cs.xAxis.autoScale);
    EXPECT_FALSE(cs.xAxis.minorAutoScale);
    EXPECT_FALSE(cs.hasRotatedXTickLabels());
    cs.setXTickLabelRotation(30);
    EXPECT_TRUE(cs.hasRotatedXTickLabels());
}

} // namespace
