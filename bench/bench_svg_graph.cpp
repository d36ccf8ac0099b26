// bench-libs: qm_svg qm_graph qm_platform
// Drawing a recorded graph (grid, axes with labels, a curve, a spline with an arrow,
// columns, scatter points, marked points) at 96 dpi through the SVG renderer, as a
// question figure is drawn on screen; and recording it.
#include "graph/coord_sys.h"
#include "platform/graphics/image_canvas.h"
#include "svg/gdiplus_renderer.h"
#include "svg/style_property.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>
#include <wx/init.h>

namespace {

// 480 x 360 pixels at 160 per inch: a figure of 76.2 x 57.15 mm.
constexpr int kWidth = 480, kHeight = 360;
constexpr double kFigurePixel = 25.4 / 160.0;

coordSys full_graph()
{
    coordSys cs;
    cs.setDrawSize(kWidth, kHeight);
    cs.setXMin(-6);
    cs.setXMax(6);
    cs.setYMin(-4);
    cs.setYMax(8);
    cs.minorGridStyle = 3;
    cs.layout();

    plotItem line;
    line.penColour = wxColour(30, 80, 190);
    line.points.emplace_back();
    for (int i = 0; i <= 400; ++i) {
        double x = -6 + 12.0 * i / 400;
        line.points.back().emplace_back(x, 0.25 * x * x - 2);
    }
    cs.addPlotItem(line);

    plotItem spline;
    spline.type = plotSpline;
    spline.penColour = wxColour(200, 80, 0);
    spline.endDecoration = decorationArrow;
    spline.points.emplace_back();
    for (int i = -6; i <= 6; ++i)
        spline.points.back().emplace_back(i, 3 * std::sin(i * 0.7) + 2);
    cs.addPlotItem(spline);

    plotItem columns;
    columns.type = plotColumn;
    columns.penColour = *wxBLACK;
    columns.fillColour = wxColour(240, 170, 40);
    columns.columnWidth = 0.6;
    columns.points.emplace_back();
    for (int i = -5; i <= 5; ++i)
        columns.points.back().emplace_back(i, 1 + (i * i) % 5);
    cs.addPlotItem(columns);

    plotItem scatter;
    scatter.type = plotScatter;
    scatter.points.emplace_back();
    for (int i = 0; i < 40; ++i)
        scatter.points.back().emplace_back(-5.5 + 0.27 * i, std::cos(i * 0.4) * 3);
    cs.addPlotItem(scatter);

    for (int i = 0; i < 8; ++i) {
        labelledPoint p;
        p.x = i - 4;
        p.y = 0.25 * p.x * p.x - 2;
        cs.addLabelledPoint(p);
    }
    return cs;
}

std::unique_ptr<SVG::SVGContext> record(SVG::SVGRenderer& renderer, coordSys& graph)
{
    std::unique_ptr<SVG::SVGContext> context(
        renderer.CreateSizedContext(kWidth * kFigurePixel, kHeight * kFigurePixel));
    context->Scale(kFigurePixel, kFigurePixel);
    graph.draw(context.get());
    return context;
}

std::size_t count_nodes(const SVG::Node& root)
{
    std::size_t count = 0;
    std::vector<const SVG::Node*> pending{&root};
    while (!pending.empty()) {
        const SVG::Node* node = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : node->Children())
            pending.push_back(child.get());
    }
    return count - 1;
}

void BM_DrawRecordedGraph96Dpi(benchmark::State& state)
{
    register_svg_presentation_attributes();
    coordSys graph = full_graph();
    SVG::SVGRenderer recorder;
    auto context = record(recorder, graph);
    SVG::Document& document = context->GetDocument();
    SVG::GdiplusRenderer builder(nullptr);
    document.Build(builder);
    // 76.2 x 57.15 mm at 96 dpi.
    gfx::ImageCanvas canvas(288, 216, 96.0);
    canvas.graphics().SetPageUnit(gfx::Unit::Point);
    SVG::GdiplusRenderer renderer(&canvas.graphics());
    for (auto _ : state) {
        canvas.clear();
        document.Draw(renderer);
    }
    state.counters["elements"] = static_cast<double>(count_nodes(document));
}
BENCHMARK(BM_DrawRecordedGraph96Dpi)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_RecordGraph(benchmark::State& state)
{
    coordSys graph = full_graph();
    SVG::SVGRenderer recorder;
    for (auto _ : state) {
        auto context = record(recorder, graph);
        benchmark::DoNotOptimize(context->GetDocument().Children().size());
    }
}
BENCHMARK(BM_RecordGraph)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
