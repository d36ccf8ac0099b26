// bench-libs: qm_mathcore
// Parsing and evaluating a typical plotted expression at many points.
#include "mathcore/log_gamma.h"
#include "mathcore/parse.h"

#include <benchmark/benchmark.h>

namespace {

// Times parsing one plotted expression, evaluating it at 1000 points and over 1000 intervals, and
// log_gamma across a range of arguments. In each expression case, x is defined before the
// expression is set, and the same parse object is then reused while x changes at every point or
// cell.
const char* const graph_expression = "2sin(3x - pi/4) + |x|/2 - 0.1x^3 + sqrt(x^2 + 1)";

void BM_ParseGraphExpression(benchmark::State& state)
{
    parse p;
    p.set_variable('x', 0);
    for (auto _ : state) {
        int r = p.set_expression(graph_expression, 0, true);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ParseGraphExpression);

// One plotted curve: the expression at 1000 x values across the view.
void BM_EvaluateGraphExpression1000Points(benchmark::State& state)
{
    parse p;
    p.set_variable('x', 0);
    p.set_expression(graph_expression, 0, true);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 1000; ++i) {
            // x runs from -10 to 9.98 in steps of 0.02, so i = 500 gives 0.
            p.set_variable('x', -10 + 0.02 * i);
            double v = 0;
            p.evaluate(v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EvaluateGraphExpression1000Points);

void BM_EvaluateIntervals1000Cells(benchmark::State& state)
{
    parse p;
    p.set_variable('x', 0);
    p.set_expression(graph_expression, 0, true);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 1000; ++i) {
            double lo = -10 + 0.02 * i;
            // Adjacent cells 0.02 wide cover -10 to 10, and summing the result widths keeps each
            // evaluation used.
            p.set_interval_variable('x', interval(lo, lo + 0.02));
            interval r;
            p.evaluate_interval(r);
            sum += r.hi() - r.lo();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EvaluateIntervals1000Cells);

void BM_LogGamma(benchmark::State& state)
{
    double x = -50.25;
    for (auto _ : state) {
        double v = log_gamma(x);
        benchmark::DoNotOptimize(v);
        // Steps of 0.5 from -50.25 keep x on quarter values, never a negative integer, and wrap
        // back after 200.25.
        x = x > 200 ? -50.25 : x + 0.5;
    }
}
BENCHMARK(BM_LogGamma);

} // namespace

BENCHMARK_MAIN();
