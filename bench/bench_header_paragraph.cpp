// bench-libs: qm_ui
// One long paragraph opened in the header editor: set, laid out whole and painted in a
// shown window, CPU seconds. Needs a display (run under xvfb-run).
//   MixedFormatParagraph/N   a justified paragraph of N words of four formats each, like
//                            te{\b ach}{\v x}{\super 2}er (N = 1250 ... 10,000)
//   WordOfManyRuns/N         one word of N runs, bold and italic by turns (N = 40,000)
// Goal: the editor's cost grows in step with the paragraph (twice the words, about twice
// the time), each piece of print's lines mapped once.
// Measured on the shared 8-core machine under a load of about 26 (Release, one run each,
// CPU seconds), before and after print's lines were mapped onto a paragraph's pieces
// walking its objects once, only the pieces that start words anchored:
//   MixedFormatParagraph/1250     1.67 s ->  0.46 s
//   MixedFormatParagraph/2500     6.74 s ->  0.91 s
//   MixedFormatParagraph/5000    26.4  s ->  2.38 s
//   MixedFormatParagraph/10000  247    s -> 10.9  s
//   WordOfManyRuns/40000         45.0  s ->  3.92 s
// The toolkit's own layout of the paragraph still grew faster than the paragraph
// (wxRichTextParagraph::Layout measures each object's range from the paragraph's start).
// The editor now lays a paragraph out on print's lines itself, each object measured once
// (one run each, CPU seconds, at load 5-6: the version before the editor took print's
// lines, then with the toolkit's layout, then with the editor's own):
//   MixedFormatParagraph/1250     0.30 s ->  0.54 s -> 0.30 s
//   MixedFormatParagraph/2500     0.53 s ->  0.97 s -> 0.43 s
//   MixedFormatParagraph/5000     1.75 s ->  2.51 s -> 0.85 s
//   MixedFormatParagraph/10000   18.3  s -> 20.3  s -> 1.51 s
//   WordOfManyRuns/40000          1.36 s ->  1.90 s -> 0.64 s
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"
#include "header_editor_window.h"
#include "wx_benchmark_main.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>

namespace {

const char* const kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                          "\\viewkind4\\uc1\\pard";

wxString mixed_format_paragraph(int words)
{
    wxString rtf = kHead;
    rtf << "\\qj\\f0\\fs24 ";
    for (int i = 0; i < words; ++i)
        rtf << "te{\\b ach}{\\v x}{\\super 2}er ";
    return rtf << "\\par}";
}

wxString word_of_many_runs(int runs)
{
    wxString rtf = kHead;
    rtf << "\\f0\\fs24 ";
    for (int i = 0; i < runs; ++i)
        rtf << (i % 2 ? "{\\i b}" : "{\\b a}");
    return rtf << "\\par}";
}

using Window = qmbench::HeaderEditorWindow;

Window& window()
{
    return qmbench::header_editor_window();
}

double process_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Set, laid out whole and painted; the counter is the process's CPU seconds for it.
void open_paragraph(benchmark::State& state, const wxString& rtf)
{
    Window& w = window();
    double cpu = 0;
    for (auto _ : state) {
        const double start = process_cpu_seconds();
        w.editor->SetRTF(rtf);
        w.text()->CompleteLayout();
        w.text()->Refresh();
        w.text()->Update();
        cpu += process_cpu_seconds() - start;
        state.PauseTiming();
        w.editor->SetRTF("");
        w.text()->CompleteLayout();
        wxTheApp->Yield(true);
        state.ResumeTiming();
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_MixedFormatParagraph(benchmark::State& state)
{
    open_paragraph(state, mixed_format_paragraph(int(state.range(0))));
}
BENCHMARK(BM_MixedFormatParagraph)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_WordOfManyRuns(benchmark::State& state)
{
    open_paragraph(state, word_of_many_runs(int(state.range(0))));
}
BENCHMARK(BM_WordOfManyRuns)->Arg(40000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return qmbench::run_benchmarks_in_wx_app(
        argc, argv, [] { delete wxLog::SetActiveTarget(new wxLogStderr); }, [] { window().frame->Destroy(); });
}
