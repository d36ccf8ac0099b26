// bench-libs: qm_graph_gui
// A buffered repaint of the interactive graph window at 800 x 600: the sample parabola
// (grid, axes, a line, marked points) laid out, drawn into the back buffer and painted.
// Needs a display (run under xvfb-run). Goal: median under 16 ms.
#include "graph/coord_sys_window.h"
#include "graph/graph_file.h"
#include "wx_benchmark_main.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>

namespace {

struct Window {
    wxFrame* frame = nullptr;
    coordSysWindow* graph = nullptr;
};

Window& window()
{
    static Window w;
    if (w.frame == nullptr) {
        w.frame = new wxFrame(nullptr, wxID_ANY, "graph");
        w.graph = new coordSysWindow(w.frame, wxID_ANY);
        w.frame->SetClientSize(800, 600);
        std::ifstream in(QM_SOURCE_DIR "/tests/graph/data/parabola.xml");
        std::ostringstream text;
        text << in.rdbuf();
        loadGraphFile(*w.graph, text.str());
        w.frame->Show();
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
    }
    return w;
}

void BM_BufferedRepaint(benchmark::State& state)
{
    Window& w = window();
    for (auto _ : state) {
        w.graph->redraw();
        w.graph->Update();
    }
    state.counters["width"] = w.graph->GetClientSize().GetWidth();
    state.counters["height"] = w.graph->GetClientSize().GetHeight();
}
BENCHMARK(BM_BufferedRepaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return qmbench::run_benchmarks_in_wx_app(
        argc, argv, [] { delete wxLog::SetActiveTarget(new wxLogStderr); },
        [] {
            if (Window& w = window(); w.frame != nullptr)
                w.frame->Destroy();
            wxTheApp->ProcessIdle();
            wxTheApp->OnExit();
        });
}
