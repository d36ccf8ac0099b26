// bench-libs: qm_geometry qm_platform_gui
// A labelled geometry figure read, solved and drawn: 40 labelled points, 30 lines and
// 10 angles whose labels are placed automatically, once drawn by the objects themselves
// and once handed to attached texts as the geometry item does. The figure text is made
// here; kinds this build does not know are skipped by the reader.
#include "geometry/geom_figure.h"
#include "graph/coord_sys.h"
#include "platform/graphics/image_canvas.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <wx/graphics.h>
#include <wx/init.h>

namespace {

std::string labelled_figure()
{
    std::string xml = "<geomfigure title=\"Labelled\">\n"
                      "<gridProperties><xmin>-10</xmin><xmax>10</xmax><ymin>-8</ymin><ymax>8</ymax></gridProperties>\n";
    // 40 points on two rings, so that lines and angles cross near many of them.
    for (int i = 0; i < 40; ++i) {
        const double r = i % 2 ? 7.0 : 4.0, a = i * 2 * 3.141592653589793 / 40;
        xml += "<point id=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string(r * std::cos(a)) + "\" y=\"" +
               std::to_string(r * std::sin(a)) + "\" label=\"P" + std::to_string(i + 1) + "\"/>\n";
    }
    for (int i = 0; i < 30; ++i) {
        const int a = i + 1, b = (i * 7 + 13) % 40 + 1;
        xml += "<line id=\"" + std::to_string(41 + i) + "\" constraint=\"pt2pt\"><parent ref=\"" + std::to_string(a) +
               "\"/><parent ref=\"" + std::to_string(b == a ? a % 40 + 1 : b) + "\"/></line>\n";
    }
    for (int i = 0; i < 10; ++i) {
        const int v = 4 * i + 1;
        xml += "<angle id=\"" + std::to_string(71 + i) + "\" constraint=\"3pts\" label=\"%.0f\"><parent ref=\"" +
               std::to_string(v % 40 + 1) + "\"/><parent ref=\"" + std::to_string(v) + "\"/><parent ref=\"" +
               std::to_string((v + 2) % 40 + 1) + "\"/></angle>\n";
    }
    return xml + "</geomfigure>\n";
}

void load_solve_draw(benchmark::State& state, bool own_labels)
{
    const std::string xml = labelled_figure();
    gfx::ImageCanvas canvas(640, 480);
    std::size_t objects = 0;
    for (auto _ : state) {
        coordSys cs;
        cs.setDrawSize(640, 480);
        cs.layout();
        geom_figure figure(&cs);
        figure.own_labels = own_labels;
        if (!figure.load_text(xml)) {
            state.SkipWithError("the figure was not read");
            return;
        }
        figure.update_all();
        canvas.clear();
        figure.draw_filled_shapes(canvas.context(), -1, -1);
        figure.draw(canvas.context(), -1, -1, false, false);
        objects = figure.get_objects().size();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

void BM_LabelledFigureOwnLabels(benchmark::State& state)
{
    load_solve_draw(state, true);
}
BENCHMARK(BM_LabelledFigureOwnLabels)->Unit(benchmark::kMillisecond);

void BM_LabelledFigureAttachedTexts(benchmark::State& state)
{
    load_solve_draw(state, false);
}
BENCHMARK(BM_LabelledFigureAttachedTexts)->Unit(benchmark::kMillisecond);

// A figure of n labelled points and n labelled lines through them: the placements of one
// drawing share a work budget, so twice the objects take about twice the time or less
// once it is spent (without it they took the cube: 1000 objects 25 s).
void BM_ManyLabelledObjects(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::string xml = "<geomfigure><gridProperties><xmin>-10</xmin><xmax>10</xmax><ymin>-10</ymin><ymax>10</ymax>"
                      "</gridProperties>\n";
    for (int i = 0; i < n; ++i) {
        const double a = i * 2.399963, r = 9.0 * std::sqrt((i + 0.5) / n);
        xml += "<point id=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string(r * std::cos(a)) + "\" y=\"" +
               std::to_string(r * std::sin(a)) + "\" label=\"P\" autoplace=\"true\"/>\n";
    }
    for (int i = 0; i < n; ++i)
        xml += "<line id=\"" + std::to_string(n + i + 1) + "\" label=\"l\" autoplace=\"true\"><parent ref=\"" +
               std::to_string(i + 1) + "\"/><parent ref=\"" + std::to_string((i * 7 + 3) % n + 1) +
               "\"/><constraint line=\"pt2pt\"/></line>\n";
    xml += "</geomfigure>\n";
    gfx::ImageCanvas canvas(640, 640);
    for (auto _ : state) {
        coordSys cs;
        cs.setDrawSize(640, 640);
        cs.layout();
        geom_figure figure(&cs);
        if (!figure.load_text(xml)) {
            state.SkipWithError("the figure was not read");
            return;
        }
        figure.update_all();
        canvas.clear();
        figure.draw(canvas.context(), -1, -1, false, false);
    }
}
BENCHMARK(BM_ManyLabelledObjects)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
