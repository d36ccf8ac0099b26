// bench-libs: qm_svg_gui qm_graph_gui qm_platform_gui
// Drawing a recorded graph (grid, axes with labels, a curve, a spline with an arrow,
// columns, scatter points, marked points) at 96 dpi through the SVG renderer, as a
// question figure is drawn on screen; and recording it.
#include "graph/coord_sys.h"
#include "sample_graph.h"
#include "platform/graphics/image_canvas.h"
#include "svg/gdiplus_renderer.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#include <wx/init.h>

namespace {

// 480 x 360 pixels at 160 per inch: a figure of 76.2 x 57.15 mm.
constexpr int kWidth = 480, kHeight = 360;
constexpr double kFigurePixel = 25.4 / 160.0;

coordSys full_graph()
{
    return bench::full_graph(kWidth, kHeight);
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
