/*
 * Checks the plot-item and labelled-point lists of coordSys: id numbering, lookup, replacing,
 * removal and the links from points to items. It also checks the defaults and extents of a
 * plotItem, and the drawing steps plotItemGeometry builds. The last test counts step kinds through
 * a visitor for the graphics-context and device-context forms, so each difference between the two
 * backends appears as expected counts in a case row.
 */
#include "graph/coord_sys.h"

#include <gtest/gtest.h>

namespace {

// The default width 1 and position 1 give a column of width 1 centred on its x. Position 0 starts
// at x and position 2 ends at x, as the extent cases show.
plotItem item_of(int type, std::vector<std::vector<wxRealPoint>> points, double columnWidth = 1, int columnPosition = 1)
{
    plotItem item;
    item.type = type;
    item.points = std::move(points);
    item.columnWidth = columnWidth;
    item.columnPosition = columnPosition;
    return item;
}

// link -1 leaves the point tied to no item, which is the default checked in DefaultsAndCounts.
labelledPoint point_at(double x, double y, int link = -1)
{
    labelledPoint p;
    p.x = x;
    p.y = y;
    p.link = link;
    return p;
}

TEST(PlotItemList, IdsCountUpAndAreNeverReused)
{
    coordSys cs;
    EXPECT_EQ(cs.addPlotItem(plotItem()), 1);
    EXPECT_EQ(cs.addPlotItem(plotItem()), 2);
    cs.clearPlotItems();
    EXPECT_EQ(cs.getPlotItemCount(), 0);
    // Clearing doesn't reset the counter, so the next item gets 3. Labelled points number
    // separately, starting from 1.
    EXPECT_EQ(cs.addPlotItem(plotItem()), 3);
    EXPECT_EQ(cs.getPlotItems().back().id, 3);
    EXPECT_EQ(cs.addLabelledPoint(labelledPoint()), 1);
    EXPECT_EQ(cs.addLabelledPoint(labelledPoint()), 2);
}

TEST(PlotItemList, FindGetRemoveReplace)
{
    coordSys cs;
    for (int type : {plotLine, plotScatter, plotColumn})
        cs.addPlotItem(item_of(type, {}));
    EXPECT_EQ(cs.findPlotItem(2), 1);
    EXPECT_EQ(cs.findPlotItem(9), -1);
    ASSERT_NE(cs.getPlotItem(3), nullptr);
    EXPECT_EQ(cs.getPlotItem(3)->type, plotColumn);
    // Ids start at 1, so id 0 finds nothing.
    EXPECT_EQ(cs.getPlotItem(0), nullptr);

    // Replacing the first item moves it to the end of the drawing order.
    plotItem changed = *cs.getPlotItem(1);
    changed.type = plotSpline;
    EXPECT_TRUE(cs.replacePlotItem(changed));
    ASSERT_EQ(cs.getPlotItemCount(), 3);
    EXPECT_EQ(cs.getPlotItems()[0].id, 2);
    EXPECT_EQ(cs.getPlotItems()[2].id, 1);
    EXPECT_EQ(cs.getPlotItems()[2].type, plotSpline);
    // An unknown id replaces nothing and returns false.
    changed.id = 77;
    EXPECT_FALSE(cs.replacePlotItem(changed));

    EXPECT_FALSE(cs.removePlotItem(77));
    EXPECT_TRUE(cs.removePlotItem(2));
    EXPECT_EQ(cs.findPlotItem(2), -1);
    EXPECT_EQ(cs.getPlotItemCount(), 2);
}

TEST(LabelledPoints, LinkedPointsGoWithTheirItems)
{
    coordSys cs;
    int a = cs.addPlotItem(plotItem());
    int b = cs.addPlotItem(plotItem());
    cs.addLabelledPoint(point_at(1, 1, a));
    cs.addLabelledPoint(point_at(2, 2, a));
    cs.addLabelledPoint(point_at(3, 3, b));
    int free = cs.addLabelledPoint(point_at(4, 4));

    // Removing item a also takes both points linked to it, leaving the point on b and the free
    // one.
    EXPECT_TRUE(cs.removePlotItem(a));
    EXPECT_EQ(cs.getLabelledPointCount(), 2);
    // The second call finds nothing left linked to b and returns 0.
    EXPECT_EQ(cs.removePlotLabelledPoints(b), 1);
    EXPECT_EQ(cs.removePlotLabelledPoints(b), 0);
    cs.addLabelledPoint(point_at(5, 5, b));
    cs.clearPlotItems(); // removes every linked point, keeps the free one
    ASSERT_EQ(cs.getLabelledPointCount(), 1);
    EXPECT_EQ(cs.getLabelledPoints()[0].id, free);
    EXPECT_FALSE(cs.removeLabelledPoint(999));
    EXPECT_TRUE(cs.removeLabelledPoint(free));
    EXPECT_EQ(cs.removeLinkedLabelledPoints(), 0);
}

TEST(LabelledPoints, TinyCoordinatesBecomeExactlyZero)
{
    coordSys cs;
    // Coordinates smaller than 1e-10 in size snap to exactly 0 when added; 1e-10 and −2e-10 are
    // kept.
    cs.addLabelledPoint(point_at(3e-11, -9.9e-11));
    cs.addLabelledPoint(point_at(1e-10, -2e-10));
    EXPECT_EQ(cs.getLabelledPoints()[0].x, 0.0);
    EXPECT_EQ(cs.getLabelledPoints()[0].y, 0.0);
    EXPECT_EQ(cs.getLabelledPoints()[1].x, 1e-10);
    EXPECT_EQ(cs.getLabelledPoints()[1].y, -2e-10);
}

TEST(PlotItemRecord, DefaultsAndCounts)
{
    plotItem item;
    EXPECT_EQ(item.type, plotLine);
    EXPECT_EQ(item.penWidth, 2);
    EXPECT_EQ(item.markerSize, 4);
    EXPECT_EQ(item.columnPosition, 1);
    EXPECT_EQ(item.penColour, wxColour(0, 0, 255));
    EXPECT_EQ(item.fillColour, wxColour(0, 0, 255));
    // The empty middle list adds nothing: 2 + 0 + 1 = 3 points.
    item.points = {{{0, 0}, {1, 1}}, {}, {{2, 2}}};
    EXPECT_EQ(item.getPointCount(), 3);
    item.clearPoints();
    EXPECT_EQ(item.getPointCount(), 0);
    item.type = plotBar;
    // setDefaults resets the type as well, back to plotLine.
    item.setDefaults();
    EXPECT_EQ(item.type, plotLine);
    labelledPoint p;
    EXPECT_EQ(p.markerStyle, markerCircle);
    EXPECT_EQ(p.link, -1);
}

struct ExtentCase {
    const char* name;
    plotItem item;
    viewRect expected;
};

class Extents : public testing::TestWithParam<ExtentCase> {};

TEST_P(Extents, HoldEveryPointAndTheColumnWidths)
{
    // An empty item reports a box whose minimum lies above its maximum (1e150 ... −1e150). Columns
    // at x 1 and 3, width 1 and centred, span 0.5 ... 3.5, with y running from the axis 0 to 5.
    // Bars apply the width along y instead.
    EXPECT_EQ(GetParam().item.getExtents(), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Extents,
    testing::Values(
        ExtentCase{"empty", item_of(plotLine, {}), viewRect(1e150, -1e150, 1e150, -1e150)},
        ExtentCase{"empty column", item_of(plotColumn, {{}}), viewRect(1e150, -1e150, 1e150, -1e150)},
        ExtentCase{"line over two lists", item_of(plotLine, {{{1, 2}, {3, -4}}, {{-1, 7}}}), viewRect(-1, 3, -4, 7)},
        ExtentCase{"columns reach the axis", item_of(plotColumn, {{{1, 2}, {3, 5}}}, 1, 1), viewRect(0.5, 3.5, 0, 5)},
        ExtentCase{"columns starting at x", item_of(plotColumn, {{{1, -2}}}, 0.5, 0), viewRect(1, 1.5, -2, 0)},
        ExtentCase{"columns ending at x", item_of(plotColumn, {{{1, 2}}}, 0.5, 2), viewRect(0.5, 1, 0, 2)},
        ExtentCase{"bars reach the axis", item_of(plotBar, {{{4, 1}, {6, 2}}}, 1, 1), viewRect(0, 6, 0.5, 2.5)},
        ExtentCase{"bars starting at y", item_of(plotBar, {{{-3, 1}}}, 2, 0), viewRect(-3, 0, 1, 3)},
        ExtentCase{"bars ending at y", item_of(plotBar, {{{-3, 1}}}, 2, 2), viewRect(-3, 0, -1, 1)},
        ExtentCase{"scatter", item_of(plotScatter, {{{5, 5}}}), viewRect(5, 5, 5, 5)}));

} // namespace

// ---- a series' picture in the two backends' forms ----

namespace {

// Tallies per step kind, plus the width of the last rectangle and the length of the last line,
// which the backend comparisons use.
struct StepCounts {
    int polylines = 0, arrowHeads = 0, circles = 0, rectangles = 0, points = 0, lines = 0, ellipses = 0;
    double lastRectangleWidth = 0, lastLineLength = 0;
};

// Polygons count as arrow heads only when not outlined. Any step kind not listed falls to the
// empty catch-all.
StepCounts count_steps(const plotGeometry& g)
{
    StepCounts n;
    const stepVisitor visit{
        [&](const plotStep::polyline&) { ++n.polylines; },
        [&](const plotStep::polygon& p) { n.arrowHeads += p.outlined ? 0 : 1; },
        [&](const plotStep::circle&) { ++n.circles; },
        [&](const plotStep::rectangle& r) {
            ++n.rectangles;
            n.lastRectangleWidth = r.width;
        },
        [&](const plotStep::point&) { ++n.points; },
        [&](const plotStep::line& l) {
            ++n.lines;
            n.lastLineLength = l.x2 - l.x1;
        },
        [&](const plotStep::ellipse&) { ++n.ellipses; },
        [](const auto&) {},
    };
    for (const plotGeometryStep& step : g.steps)
        std::visit(visit, step);
    return n;
}

TEST(SeriesForms, TheBackendsDifferOnlyAsNamed)
{
    coordSys cs;
    cs.setDrawSize(400, 300);
    // Layout comes first, so the geometry uses the laid-out ranges of the 400 × 300 area.
    cs.layout();
    plotItem line = item_of(plotLine, {{{-3, 1}, {-1, 2}, {1, 0}}});
    line.startDecoration = decorationArrow;
    line.endDecoration = decorationOpenCircle;
    plotItem gappedSpline = item_of(plotSpline, {{{-3, 1}, {-2, 2}, {NAN, 0}, {1, 0}, {2, 1}}});
    plotItem dots = item_of(plotDots, {{{1, 1}}});
    // A pen wider than 1 turns a dot into a line step; at width 1 it stays a point step.
    dots.penWidth = 3;
    plotItem thinDots = dots;
    thinDots.penWidth = 1;
    // Expected counts per form, with any field left out meaning zero. Under the graphics form a
    // decorated line adds an arrow polygon and an end circle, and the NaN splits the spline into
    // two polylines. On a device the spline gives three polylines, and the broken line's jump to
    // 1e7 gives two. A column at y 0 yields one rectangle under graphics but two on a device.
    struct Case {
        const char* name;
        plotItem item;
        StepCounts graphics, device;
    } cases[] = {
        {"a decorated line", line, {.polylines = 1, .arrowHeads = 1, .circles = 1}, {.polylines = 1}},
        {"a spline across a gap", gappedSpline, {.polylines = 2}, {.polylines = 3}},
        {"a broken line",
         item_of(plotBrokenLine, {{{-3, 1}, {-2, 2}, {1e7, 0}, {1, 0}, {2, 1}}}),
         {},
         {.polylines = 2}},
        {"a flat column", item_of(plotColumn, {{{1, 0}, {3, 2}}}), {.rectangles = 1}, {.rectangles = 2}},
        {"wide dots", dots, {.lines = 1}, {.lines = 1}},
        {"thin dots", thinDots, {.points = 1}, {.points = 1}},
        {"stacked ellipses", item_of(plotStackedEllipses, {{{1, 2}}}), {.ellipses = 3}, {.ellipses = 2}},
    };
    for (const Case& c : cases) {
        const StepCounts graphics = count_steps(cs.plotItemGeometry(c.item, seriesForm::graphicsContext()));
        const StepCounts device = count_steps(cs.plotItemGeometry(c.item, seriesForm::deviceContext()));
        // Both forms' counts go through the same checks, with the form name added to any failure
        // text.
        for (const auto& [got, want, form] :
             {std::tuple{graphics, c.graphics, "graphics"}, std::tuple{device, c.device, "device"}}) {
            EXPECT_EQ(got.polylines, want.polylines) << c.name << " " << form;
            EXPECT_EQ(got.arrowHeads, want.arrowHeads) << c.name << " " << form;
            EXPECT_EQ(got.circles, want.circles) << c.name << " " << form;
            EXPECT_EQ(got.rectangles, want.rectangles) << c.name << " " << form;
            EXPECT_EQ(got.points, want.points) << c.name << " " << form;
            EXPECT_EQ(got.lines, want.lines) << c.name << " " << form;
            EXPECT_EQ(got.ellipses, want.ellipses) << c.name << " " << form;
        }
        if (c.item.type == plotColumn) { // the outline is counted in on a device context
            EXPECT_EQ(device.lastRectangleWidth, graphics.lastRectangleWidth + 1);
        }
        if (c.item.type == plotDots && c.item.penWidth > 1) { // a wide dot: a pixel long, or a point
            EXPECT_EQ(std::tuple(graphics.lastLineLength, device.lastLineLength), std::tuple(1.0, 0.0));
        }
    }
}

} // namespace
