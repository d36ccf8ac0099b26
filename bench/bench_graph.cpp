// bench-libs: qm_graph_gui qm_platform_gui
// Laying out and drawing a full graph (grid, minor grid, axes with labels, a few series,
// marked points) onto an image.
#include "graph/coord_sys.h"
#include "sample_graph.h"
#include "platform/graphics/image_canvas.h"

#include <benchmark/benchmark.h>
#include <wx/graphics.h>
#include <wx/init.h>

namespace {

void BM_DrawFullGraph(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = w * 3 / 4;
    coordSys cs = bench::full_graph(w, h);
    gfx::ImageCanvas canvas(w, h);
    for (auto _ : state) {
        canvas.clear();
        cs.draw(canvas.context());
    }
}
BENCHMARK(BM_DrawFullGraph)->Arg(480)->Arg(1200)->Unit(benchmark::kMillisecond);

void BM_LayoutGraph(benchmark::State& state)
{
    coordSys cs = bench::full_graph(640, 480);
    for (auto _ : state) {
        cs.layout();
        benchmark::DoNotOptimize(cs.xAxis.getMin());
    }
}
BENCHMARK(BM_LayoutGraph)->Unit(benchmark::kMicrosecond);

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
