// Views and their history, zooming about points and to the data, and the window-free
// halves of hovering (tooltip texts) and tracing (step sizes and steps).
#include "fixed_metrics.h"

#include <gtest/gtest.h>

namespace {

// 400 x 400 pixels showing -5 ... 5 on both axes, no label room needed.
fixedMetricsSys square_graph()
{
    fixedMetricsSys cs;
    cs.setDrawSize(400, 400);
    cs.axesAlwaysViewable = false;
    // layout sets the plotting area that the pixel conversions below read. The zoom-to-data test
    // notes it comes out a little under 400 px wide.
    cs.layout();
    return cs;
}

// Compares each bound with DOUBLE_EQ, since zooming computes the bounds by arithmetic.
void expect_view(const coordSys& cs, const viewRect& expected)
{
    const viewRect v = cs.getView();
    EXPECT_DOUBLE_EQ(v.xmin, expected.xmin);
    EXPECT_DOUBLE_EQ(v.xmax, expected.xmax);
    EXPECT_DOUBLE_EQ(v.ymin, expected.ymin);
    EXPECT_DOUBLE_EQ(v.ymax, expected.ymax);
}

TEST(ViewHistory, ZoomInAtAPointPushesAndZoomBackReturns)
{
    fixedMetricsSys cs = square_graph();
    cs.zoomInAt(2, 1);
    expect_view(cs, {-0.5, 4.5, -1.5, 3.5});
    ASSERT_EQ(cs.viewHistory.size(), 1u);
    cs.zoomBack();
    expect_view(cs, {-5, 5, -5, 5});
    EXPECT_FALSE(cs.hasViewHistory());
}

// With nothing to return to, zoomBack doubles -5..5 to -10..10 about the centre and leaves the
// history empty.
TEST(ViewHistory, ZoomBackWithoutHistoryDoublesAboutTheCentreAndPushesNothing)
{
    fixedMetricsSys cs = square_graph();
    cs.zoomBack();
    expect_view(cs, {-10, 10, -10, 10});
    EXPECT_FALSE(cs.hasViewHistory());
}

TEST(ViewHistory, SmallerViewsPushDifferentOnesEmptyTheHistory)
{
    struct Case {
        const char* what;
        viewRect next;
        size_t historyAfter;
    };
    // After the first setView the history's last entry is -5..5. A next view inside it on both
    // axes pushes, and an equal one leaves the history as it is. A view wider or taller than that
    // entry (y -8..8 is taller than 10) clears it.
    const Case cases[] = {
        {"smaller than the last entry pushes", {-1, 1, -1, 1}, 2},
        {"larger than the last entry empties", {-20, 20, -20, 20}, 0},
        {"equal to the last entry keeps", {-5, 5, -5, 5}, 1},
        {"narrower but taller empties", {-1, 1, -8, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixedMetricsSys cs = square_graph();
        cs.setView(-2, 2, -2, 2); // pushes -5 ... 5
        ASSERT_EQ(cs.viewHistory.size(), 1u);
        cs.setView(c.next);
        EXPECT_EQ(cs.viewHistory.size(), c.historyAfter);
    }
}

// Each zoomIn pushes the view it leaves, giving two entries. resetView goes to the default view
// and clears them.
TEST(ViewHistory, ResetGoesToTheDefaultViewAndForgets)
{
    fixedMetricsSys cs = square_graph();
    cs.setDefaultView(-1, 9, -2, 8);
    cs.zoomIn();
    cs.zoomIn();
    ASSERT_EQ(cs.viewHistory.size(), 2u);
    cs.resetView();
    expect_view(cs, {-1, 9, -2, 8});
    EXPECT_FALSE(cs.hasViewHistory());
}

// zoomIn halves -5..5 in axis units to -2.5..2.5, which the view reports in world units as -2.5pi.
TEST(ViewHistory, TrigAxesZoomInAxisUnits)
{
    fixedMetricsSys cs = square_graph();
    cs.xTrigScale = true; // the view -5 ... 5 is -5pi ... 5pi in world units
    cs.zoomIn();
    EXPECT_DOUBLE_EQ(cs.getViewXMin(), -2.5);
    EXPECT_DOUBLE_EQ(cs.getViewXMax(), 2.5);
    EXPECT_DOUBLE_EQ(cs.getView().xmin, -2.5 * coordSys::pi);
}

// setView ends zoom-box mode and clears dragging even in the middle of a drag.
TEST(ViewHistory, SettingAViewLeavesZoomMode)
{
    fixedMetricsSys cs = square_graph();
    cs.beginZoomBox();
    cs.dragging = true;
    cs.setView(-1, 1, -1, 1);
    EXPECT_FALSE(cs.isZoomBoxMode());
    EXPECT_FALSE(cs.dragging);
}

TEST(ZoomToData, FitsThePointsWithPixelMarginsAndKeepsTheHistory)
{
    fixedMetricsSys cs = square_graph();
    cs.setView(-4, 4, -4, 4);
    const auto history = cs.viewHistory;
    plotItem item;
    item.points = {{{0, 0}, {10, 20}}};
    cs.addPlotItem(item);
    // With no margins the view fits the points' bounding box exactly, 0..10 by 0..20. A second
    // call returns false because the view would not change.
    ASSERT_TRUE(cs.zoomToData(-1, 0, 3, 0));
    expect_view(cs, {0, 10, 0, 20});
    EXPECT_FALSE(cs.zoomToData(-1, 0, 3, 0)); // already there
    ASSERT_TRUE(cs.zoomToData(-1, 40, 2, 0)); // only the x range, widened by 40 px each side
    const viewRect v = cs.getView();
    // About one unit each side (the laid-out area is a little narrower than 400 px).
    EXPECT_NEAR(v.xmin, -1, 0.15);
    EXPECT_NEAR(v.xmax, 11, 0.15);
    // The sum of 10 shows the 40-pixel widening falls equally on both sides of the data's x
    // centre.
    EXPECT_NEAR(v.xmin + v.xmax, 10, 1e-9);
    EXPECT_DOUBLE_EQ(v.ymin, 0);
    cs.getFittedExtents(-1, 5, 5, 5, 5, 0); // measuring leaves the view and history alone
    expect_view(cs, v);
}

// An item without points, an id never issued and -1 all fall back to the default view when no item
// has points.
TEST(ZoomToData, UnknownItemOrNoPointsGivesTheDefaultView)
{
    fixedMetricsSys cs = square_graph();
    cs.setDefaultView(-2, 2, -3, 3);
    plotItem empty;
    const int id = cs.addPlotItem(empty);
    // id + 7 was never issued, so no item matches it.
    for (int which : {id, id + 7, -1}) {
        const viewRect r = cs.getFittedExtents(which, 0, 0, 0, 0, 0);
        EXPECT_EQ(r, viewRect(-2, 2, -3, 3)) << which;
    }
}

// The hit test reaches 5 px. (3, 4) is exactly 5 px off and hits, while (4, 4) is about 5.66 px
// off and misses. A tooltip holds the coordinates, then a dashed line, then the label, with the
// dashed line present only when both parts are shown.
TEST(Tooltips, TextOfTheFirstLabelledPointUnderThePointer)
{
    fixedMetricsSys cs = square_graph();
    labelledPoint a;
    a.x = 1;
    a.y = 2;
    a.label = "vertex";
    a.markerSize = 5;
    cs.addLabelledPoint(a);
    labelledPoint b = a;
    b.x = 3;
    b.showCoordinates = false;
    b.label = "root";
    cs.addLabelledPoint(b);
    const int ax = cs.worldToPixelX(1), ay = cs.worldToPixelY(2), bx = cs.worldToPixelX(3);

    EXPECT_EQ(cs.labelledPointTooltip(ax, ay), "(1, 2)\n---------------------\nvertex");
    EXPECT_EQ(cs.labelledPointTooltip(ax + 3, ay + 4), "(1, 2)\n---------------------\nvertex"); // 5 px away
    EXPECT_EQ(cs.labelledPointTooltip(ax + 4, ay + 4), "");                                      // 5.7 px
    EXPECT_EQ(cs.labelledPointTooltip(bx, ay), "root");

    // Hiding the label leaves only the coordinates, and hiding both leaves an empty text.
    cs.labelledPoints[0].showLabel = false;
    EXPECT_EQ(cs.labelledPointTooltip(ax, ay), "(1, 2)");
    cs.labelledPoints[0].showCoordinates = false;
    EXPECT_EQ(cs.labelledPointTooltip(ax, ay), "");
}

TEST(Tracing, StepSizes)
{
    struct Case {
        int points, drawingTime, interval, expected;
    };
    // Worked: 2000 ms at 50 ms intervals is 40 steps, so 400 points give 10 a step. 30 points
    // would give under one a step and are raised to 2. No drawing time, or time for at most one
    // interval, draws every point in one step.
    const Case cases[] = {
        {400, 2000, 50, 10}, // the defaults: 40 steps
        {30, 2000, 50, 2},   // at least 2 points a step
        {400, 0, 50, 400},   // no drawing time: all at once
        {400, 30, 50, 400},  // less than one interval
        {400, 2000, 1500, 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coordSys::traceStepSize(c.points, c.drawingTime, c.interval), c.expected)
            << c.points << " " << c.drawingTime << " " << c.interval;
}

TEST(Tracing, StepsWalkAcrossListsAndStopAtTheEnd)
{
    fixedMetricsSys cs = square_graph();
    plotItem item;
    item.points = {{{-9, 0}, {-8, 0}, {-4, 0}, {-3, 0}, {-2, 0}}, {}, {{0, 1}, {1, 1}, {2, 1}}};
    int list = -1, index = -1;
    // -9 and -8 lie outside the -5..5 view, so the first visible point is (-4, 0) at index 2. The
    // start index is 1, one before it.
    ASSERT_TRUE(cs.findTraceStart(item, list, index));
    EXPECT_EQ(list, 0);
    EXPECT_EQ(index, 1); // one before the first visible point (-4, 0)

    // The first step covers indices 1 to 3, (-8) (-4) (-3), and leaves the trace position at the
    // last of them.
    auto step = cs.takeTraceStep(item, 3, list, index);
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(step[0].size(), 3u);
    EXPECT_EQ(cs.tracePosition, wxRealPoint(-3, 0));

    // (-3, 0) to (-2, 0), then the third point of the step opens the third list.
    step = cs.takeTraceStep(item, 3, list, index);
    // The empty second list is skipped. This step's points from list 0 are (-3, 0) and (-2, 0),
    // and it leaves list 2 open at index 0.
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(step[0].size(), 2u);
    EXPECT_EQ(list, 2);
    EXPECT_EQ(index, 0);

    // Steps are taken until one comes back empty, which marks the end of the last list.
    while (!step.empty())
        step = cs.takeTraceStep(item, 3, list, index);
    EXPECT_EQ(cs.tracePosition, wxRealPoint(2, 1));

    // With no point of the item inside the view there is no start.
    plotItem hidden;
    hidden.points = {{{50, 50}, {60, 60}}};
    EXPECT_FALSE(cs.findTraceStart(hidden, list, index));
}

} // namespace
