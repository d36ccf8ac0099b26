// What both drawing backends draw, recorded call by call as SVG for a table of graphs,
// and each recording's fingerprint checked: a change of any line, shape, text, pen,
// brush, font or of the order they come in shows here. The device context is recorded
// through a graphics-context DC over the same recording context.
#include "fixed_metrics.h"
#include "recording_fingerprint.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <wx/dcgraph.h>

namespace {

// The graph is drawn straight onto an SVG recording context and its document is returned as text.
// The context is created at size 0x0 and held by a unique_ptr, because nothing else takes
// ownership on this path.
std::string record_gc(coordSys& cs)
{
    SVG::SVGRenderer renderer;
    std::unique_ptr<SVG::SVGContext> context(renderer.CreateSizedContext(0, 0));
    cs.draw(context.get());
    return context->GetDocument().SaveToString();
}

std::string record_dc(coordSys& cs)
{
    SVG::SVGRenderer renderer;
    // This is a raw pointer because the wxGCDC takes it over. The document must be read inside
    // this scope, while dc is still alive.
    SVG::SVGContext* context = renderer.CreateSizedContext(0, 0);
    wxGCDC dc(context); // the DC owns the context
    cs.draw(dc);
    return context->GetDocument().SaveToString();
}

// The pen and fill colours are fixed, so a recorded case changes only through its type and points.
// The points become the single inner list of item.points.
plotItem item_of(int type, std::vector<wxRealPoint> points)
{
    plotItem item;
    item.type = type;
    item.penColour = wxColour(20, 40, 200);
    item.fillColour = wxColour(120, 200, 80);
    item.points = {std::move(points)};
    return item;
}

// name becomes the gtest case name; see the generator at the bottom. setUp changes a fresh graph.
// gc and dc are the expected fingerprints of the graphics-context and device-context recordings.
struct RecordedCase {
    const char* name;
    void (*setUp)(coordSys&);
    std::uint64_t gc;
    std::uint64_t dc;
};

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Each pair of numbers is the fingerprint of the SVG text recorded for that case. When a
// fingerprint differs, the expectation below prints the whole recording, so the drawn calls can be
// inspected before the number is changed.
const RecordedCase recordedCases[] = {
    {"defaults", [](coordSys&) {}, 5540007033779876378ull, 737461105127212273ull},
    {"no axes", [](coordSys& cs) { cs.setAxesStyle(0); }, 15275296840779636291ull, 9051988132220923728ull},
    {"x axis only with minor ticks",
     [](coordSys& cs) {
         cs.setAxesStyle(1);
         cs.xAxis.showMinorTicks = true;
     },
     15891795437957140797ull, 17494045377289547428ull},
    {"y axis only without ticks",
     [](coordSys& cs) {
         cs.setAxesStyle(2);
         cs.yAxis.showTicks = false;
         cs.yAxis.showTickLabels = false;
     },
     14596789914267693752ull, 5466873816121881065ull},
    {"labels on the other sides",
     [](coordSys& cs) {
         cs.setXAxisLabel("time");
         cs.setYAxisLabel("speed");
         cs.setXTickLabelPosition(2);
         cs.setYTickLabelPosition(8);
         cs.setXAxisLabelPosition(5);
         cs.setYAxisLabelPosition(6);
     },
     8354489854518175090ull, 16892254995028127793ull},
    {"axis labels beside tick labels",
     [](coordSys& cs) {
         cs.setXAxisLabel("x");
         cs.setYAxisLabel("y");
         cs.setXAxisLabelPosition(9);
         cs.setYAxisLabelPosition(5);
     },
     14199304549565685613ull, 12323316580616403502ull},
    {"trig scale and polar grid",
     [](coordSys& cs) {
         cs.xTrigScale = true;
         cs.gridStyle = 4;
         cs.minorGridStyle = 4;
         cs.setXMin(-2);
         cs.setXMax(2);
     },
     4217301022752217190ull, 2758659646573469225ull},
    {"range off zero with minor grid",
     [](coordSys& cs) {
         cs.setXMin(3);
         cs.setXMax(11);
         cs.setYMin(2);
         cs.setYMax(9);
         cs.minorGridStyle = 3;
         cs.gridStyle = 1;
         cs.xAxis.showMinorTicks = true;
         cs.yAxis.showMinorTicks = true;
     },
     8990722704880920684ull, 811730214929202917ull},
    {"range off zero, axes not kept in view",
     [](coordSys& cs) {
         cs.axesAlwaysViewable = false;
         cs.gridStyle = 2;
         cs.setXMin(-9);
         cs.setXMax(-2);
         cs.setYMin(-1);
         cs.setYMax(6);
     },
     14689061176853857303ull, 1499828593587307550ull},
    {"crossing away from the origin",
     [](coordSys& cs) {
         cs.axisIntersection = wxRealPoint(1, -2);
         cs.gridColour = wxColour(10, 200, 30);
     },
     16881624875283359819ull, 5550011443765239572ull},
    {"custom tick labels",
     [](coordSys& cs) {
         cs.setCustomXTickLabels({"a", "bb", "ccc"});
         cs.setCustomYTickLabels({"low", "high"});
         cs.setXTickLabelRotation(45);
     },
     15318565594322269383ull, 8887928696543487780ull},
    {"columns, bars and stacked ellipses",
     [](coordSys& cs) {
         // The columns include one at height 0 and one whose x is NaN, next to ordinary positive
         // and negative heights.
         cs.addPlotItem(item_of(plotColumn, {{-4, 2}, {-3, 3.5}, {-2, -1}, {0, 0}, {notANumber, 1}}));
         plotItem bars = item_of(plotBar, {{2, 1}, {-1.5, 2}, {3, 3}});
         bars.columnPosition = 0;
         cs.addPlotItem(bars);
         plotItem pile = item_of(plotStackedEllipses, {{3, 3.6}, {4, 2}});
         pile.columnWidth = 0.8;
         cs.addPlotItem(pile);
         plotItem same = item_of(plotColumn, {{1, 2}});
         // With fill equal to pen, this case covers a column whose outline and body share one
         // colour.
         same.fillColour = same.penColour;
         cs.addPlotItem(same);
     },
     6998153914317623504ull, 853127488015475745ull},
    {"lines, splines, dots and markers",
     [](coordSys& cs) {
         // The NaN point sits in the middle of the line, between finite points.
         plotItem line = item_of(plotLine, {{-5, -1}, {-3, 2}, {notANumber, 0}, {-1, 1}, {1, -2}, {2, 0}});
         line.startDecoration = decorationArrow;
         line.endDecoration = decorationOpenCircle;
         cs.addPlotItem(line);
         plotItem spline = item_of(plotSpline, {{-4, -3}, {-2, -1}, {0, -3.5}, {3, -2}});
         spline.endDecoration = decorationSmallArrow;
         spline.startDecoration = decorationFilledCircle;
         cs.addPlotItem(spline);
         plotItem dots = item_of(plotDots, {{1, 1}, {2, 2}, {3, 1}});
         cs.addPlotItem(dots);
         // The same local is reused for a second dots item, with pen width 1 and two other points.
         dots.penWidth = 1;
         dots.points = {{{1, 3}, {2, 4}}};
         cs.addPlotItem(dots);
         for (int style : {markerDiamond, markerSquare, markerCircle}) {
             // The x positions come from the marker constant itself, so the three scatter items
             // sit apart only while those constants differ.
             plotItem scatter = item_of(plotScatter, {{style - 2.0, 4}, {style - 1.5, 4.5}});
             scatter.markerStyle = style;
             cs.addPlotItem(scatter);
         }
         // The 1e7 point lies far outside the view, between two runs of ordinary points.
         cs.addPlotItem(item_of(plotBrokenLine, {{-5, 4}, {-4, 3}, {1e7, 0}, {-3, 4}, {-2, 3}}));
         labelledPoint p;
         p.x = 2.5;
         p.y = -4;
         p.markerStyle = markerSquare;
         p.colour = wxColour(200, 0, 40);
         cs.addLabelledPoint(p);
         // The same labelled point is added a second time, now marked not visible.
         p.visible = false;
         cs.addLabelledPoint(p);
     },
     3084848938964810461ull, 4602951981857176726ull},
};

class RecordedDrawing : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedDrawing, BothBackendsDrawWhatTheyDrewBefore)
{
    fixedMetricsSys cs;
    // setUp runs before setDrawSize and layout, so the layout sees every setting the case made.
    // Both recordings below then draw the same laid-out graph.
    GetParam().setUp(cs);
    cs.setDrawSize(400, 300);
    cs.layout();
    const std::string gc = record_gc(cs);
    const std::string dc = record_dc(cs);
    EXPECT_EQ(qmtest::fingerprint(gc), GetParam().gc) << gc;
    EXPECT_EQ(qmtest::fingerprint(dc), GetParam().dc) << dc;
}

// gtest accepts only letters, digits and underscores in parameter names. Every other character
// becomes '_', so "lines, splines, dots and markers" becomes "lines__splines__dots_and_markers".
// The cast to unsigned char keeps std::isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Graphs, RecordedDrawing, ::testing::ValuesIn(recordedCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

} // namespace
