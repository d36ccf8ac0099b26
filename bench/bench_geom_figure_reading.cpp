// bench-libs: qm_geometry
// Reading a geometry figure of many points, as the geometry item reads the text its template
// made: the figure from the parsed tree (the figure keeps a copy of the tree, then walks it),
// and the whole reading from the text. Figures of more than 20,000 objects are refused at
// the 20,001st, so 40,000 and 80,000 points measure what a runaway template costs before
// its question fails. Reading is linear: twice the points take about twice the time up to
// the limit, and the text's parsing alone beyond it (80,000 points: well under 2 s).
// Release build, from the tree, 10k / 20k / 40k / 80k points: 0.39 / 1.8 / 18.7 / 98 s while
// the kept copy was the toolkit's (quadratic), 0.16 / 0.32 / 0.32 / 0.40 s since.
#include "geometry/geom_figure.h"
#include "graph/coord_sys.h"
#include "util/xml_reader.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// `points` points, one a line, as a template's loop prints them.
std::string points_figure(int points)
{
    std::string xml = "<geomfigure title=\"Many points\">\n";
    for (int i = 1; i <= points; ++i)
        xml += "<point id=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i % 200) + "\" y=\"" +
               std::to_string(i / 200) + "\"/>\n";
    return xml + "</geomfigure>\n";
}

void report(benchmark::State& state, const geom_figure& figure)
{
    state.counters["objects"] = static_cast<double>(figure.get_objects().size());
    state.counters["refused"] = figure.stopped_at_limit() ? 1 : 0;
}

// Each size read once: a quadratic reading takes minutes at the top.
void figure_sizes(benchmark::internal::Benchmark* b)
{
    for (int points : {10000, 20000, 40000, 80000})
        b->Arg(points);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

void BM_FigureFromTree(benchmark::State& state)
{
    const qmutil::XmlTree tree = qmutil::read_xml(points_figure(static_cast<int>(state.range(0))));
    if (!tree.IsOk()) {
        state.SkipWithError("the text is no XML");
        return;
    }
    coordSys cs;
    geom_figure figure(&cs);
    for (auto _ : state)
        figure.load(tree.GetRoot());
    report(state, figure);
}
BENCHMARK(BM_FigureFromTree)->Apply(figure_sizes);

void BM_FigureFromText(benchmark::State& state)
{
    const std::string text = points_figure(static_cast<int>(state.range(0)));
    coordSys cs;
    geom_figure figure(&cs);
    for (auto _ : state) {
        const qmutil::XmlTree tree = qmutil::read_xml(text);
        figure.load(tree.GetRoot());
    }
    report(state, figure);
}
BENCHMARK(BM_FigureFromText)->Apply(figure_sizes);

} // namespace

BENCHMARK_MAIN();
