// bench-libs: qm_ui
// A long header put into the rich-text editor as the header dialog does it: 20,000 and
// 200,000 short paragraphs (the larger is 1.6 MB of RTF) set and painted once in a shown
// window. Needs a display (run under xvfb-run). Goals: the first screen of the 200,000
// paragraphs well under a second, all of it laid out in a few seconds, growing in step with
// the text; the renderer's layout of the same text alongside for comparison, and a
// character typed into the long header once shown.
#include "platform/graphics/image.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"
#include "header_editor_window.h"
#include "wx_benchmark_main.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/richtext/richtextctrl.h>

namespace {

wxString long_header(int paragraphs)
{
    wxString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}"
                   "\\viewkind4\\uc1\\pard\\f0\\fs24 ";
    for (int i = 0; i < paragraphs; ++i)
        rtf << "Row " << i << "\\par\r\n";
    rtf << "}";
    return rtf;
}

using Window = qmbench::HeaderEditorWindow;

Window& window()
{
    return qmbench::header_editor_window();
}

// Set and painted: the first screen.
void show_header(Window& w, const wxString& rtf)
{
    w.editor->SetRTF(rtf);
    w.text()->Refresh();
    w.text()->Update();
}

void clear_header(Window& w)
{
    w.editor->SetRTF("");
    w.text()->CompleteLayout();
    wxTheApp->Yield(true);
}

// The first screen only; the rest waits for idle time. The counters split the time into
// setting the text (reading it and building the editor's objects) and the first paint
// (its layout included).
void BM_ShowLongHeader(benchmark::State& state)
{
    Window& w = window();
    const wxString rtf = long_header(int(state.range(0)));
    double setMs = 0, paintMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.editor->SetRTF(rtf);
        const auto set = std::chrono::steady_clock::now();
        w.text()->Refresh();
        w.text()->Update();
        setMs = std::chrono::duration<double, std::milli>(set - start).count();
        paintMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - set).count();
        state.PauseTiming();
        clear_header(w);
        state.ResumeTiming();
    }
    state.counters["rtf_bytes"] = double(rtf.length());
    state.counters["set_ms"] = setMs;
    state.counters["first_paint_ms"] = paintMs;
}
BENCHMARK(BM_ShowLongHeader)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first screen and then all of it laid out at once.
void BM_SetLongHeader(benchmark::State& state)
{
    Window& w = window();
    const wxString rtf = long_header(int(state.range(0)));
    double set_seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.editor->SetRTF(rtf);
        set_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        w.text()->Refresh();
        w.text()->Update();
        w.text()->CompleteLayout();
        w.text()->Update();
        state.PauseTiming();
        clear_header(w);
        state.ResumeTiming();
    }
    state.counters["rtf_bytes"] = double(rtf.length());
    // The part of the time spent reading the text and building the editor's objects; the
    // rest is layout and painting.
    state.counters["set_ms"] = benchmark::Counter(set_seconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SetLongHeader)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first screen and then the rest laid out in idle time, as the dialog does it; the
// counter is the longest time one turn of the event loop took, which is how long a key
// may wait.
void BM_LayOutLongHeaderWhenIdle(benchmark::State& state)
{
    Window& w = window();
    const wxString rtf = long_header(int(state.range(0)));
    double longestTurnMs = 0;
    for (auto _ : state) {
        show_header(w, rtf);
        while (w.text()->IsLayoutPending()) {
            const auto start = std::chrono::steady_clock::now();
            wxTheApp->Yield(true); // events, then one round of idle handlers
            longestTurnMs = std::max(
                longestTurnMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        clear_header(w);
        state.ResumeTiming();
    }
    state.counters["longest_turn_ms"] = longestTurnMs;
}
BENCHMARK(BM_LayOutLongHeaderWhenIdle)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Bytes in use on the heap (glibc).
double heap_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// The setting half of the above on its own: the RTF read into the model, and read into an
// editor's buffer of no window (nothing laid out). The buffer is emptied outside the
// timing.
void BM_ReadLongHeader(benchmark::State& state)
{
    const wxString rtf = long_header(int(state.range(0)));
    double model_bytes = 0;
    for (auto _ : state) {
        const double before = heap_in_use();
        const richtext::Document doc = richtext::read_rtf(rtf);
        model_bytes = heap_in_use() - before;
        benchmark::DoNotOptimize(doc);
    }
    state.counters["model_bytes_per_par"] = model_bytes / double(state.range(0));
}
BENCHMARK(BM_ReadLongHeader)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildLongHeader(benchmark::State& state)
{
    const wxString rtf = long_header(int(state.range(0)));
    wxRichTextBuffer buffer;
    double buffer_bytes = 0;
    for (auto _ : state) {
        const double before = heap_in_use();
        richtext::load_rtf_into_buffer(rtf, buffer);
        state.PauseTiming();
        buffer_bytes = heap_in_use() - before;
        buffer.Clear();
        state.ResumeTiming();
    }
    state.counters["buffer_bytes_per_par"] = buffer_bytes / double(state.range(0));
}
BENCHMARK(BM_BuildLongHeader)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Emptying a buffer that holds the long header (the dialog closed, or another text set).
void BM_ClearLongHeader(benchmark::State& state)
{
    const richtext::Document doc = richtext::read_rtf(long_header(int(state.range(0))));
    wxRichTextBuffer buffer;
    for (auto _ : state) {
        state.PauseTiming();
        richtext::load_into_buffer(doc, buffer);
        state.ResumeTiming();
        buffer.Clear();
    }
}
BENCHMARK(BM_ClearLongHeader)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One character typed into a long header already shown, at its start (every paragraph
// after it moves down) and at its end: an edit lays out again only what it touches. The
// third case types at the end while the rest still waits for its layout (the end is laid
// out when the caret goes there).
void BM_TypeIntoLongHeader(benchmark::State& state)
{
    Window& w = window();
    Quizmint::RTFTextCtrl* text = w.text();
    show_header(w, long_header(200000));
    if (state.range(0) != 2)
        text->CompleteLayout();
    wxTheApp->Yield(true);
    const bool atStart = state.range(0) == 0;
    for (auto _ : state) {
        if (atStart)
            text->SetInsertionPoint(0);
        else
            text->SetInsertionPointEnd();
        text->WriteText("Z");
        text->Update();
        // Idle time would lay out a chunk of what waits.
        if (state.range(0) != 2)
            wxTheApp->Yield(true);
    }
    clear_header(w);
}
BENCHMARK(BM_TypeIntoLongHeader)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);

// Rich text of many small parts in the editor (as bench/rich_text_cost.sh gives the tools
// them): one table cell of N one-letter paragraphs (0), a row of N cells of two letters (1)
// and of one letter (2); for comparison, a plain paragraph of N lines (3). Set, laid out
// whole, shown and written again; the heap that the editor's text then holds beside it.
// Goal: in step with N, under 2 s and 200 MB.
wxString many_small_parts(int kind, int count)
{
    wxString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}"
                   "\\viewkind4\\uc1";
    if (kind == 3) {
        rtf << "\\pard\\f0\\fs24 ";
        for (int i = 0; i < count; ++i)
            rtf << "a\\line ";
        return rtf << "\\par\r\n}";
    }
    rtf << (kind == 0 ? "\\trowd\\cellx5000" : "\\trowd\\cellx1000") << "\\pard\\intbl\\f0\\fs24 ";
    for (int i = 0; i < count; ++i)
        rtf << (kind == 0 ? (i + 1 < count ? "a\\par " : "a\\cell ") : kind == 1 ? "ab\\cell " : "x\\cell ");
    rtf << "\\row\r\n}";
    return rtf;
}

void BM_EditHeaderOfManySmallParts(benchmark::State& state)
{
    Window& w = window();
    const wxString rtf = many_small_parts(int(state.range(0)), int(state.range(1)));
    double heap = 0;
    for (auto _ : state) {
        const double before = heap_in_use();
        show_header(w, rtf);
        w.text()->CompleteLayout();
        w.text()->Update();
        benchmark::DoNotOptimize(w.editor->GetRTF());
        heap = heap_in_use() - before;
        state.PauseTiming();
        clear_header(w);
        state.ResumeTiming();
    }
    state.counters["rtf_bytes"] = double(rtf.length());
    state.counters["heap_MB"] = heap / (1024 * 1024);
}
BENCHMARK(BM_EditHeaderOfManySmallParts)
    ->Args({0, 8000})
    ->Args({0, 16000})
    ->Args({1, 10000})
    ->Args({1, 20000})
    ->Args({2, 5000})
    ->Args({2, 10000})
    ->Args({3, 8000})
    ->Args({3, 16000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_RenderLongHeader(benchmark::State& state)
{
    const richtext::Document doc = richtext::read_rtf(long_header(int(state.range(0))));
    for (auto _ : state) {
        double height = 0;
        benchmark::DoNotOptimize(richtext::render_to_picture(doc, 170, &height));
    }
}
BENCHMARK(BM_RenderLongHeader)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return qmbench::run_benchmarks_in_wx_app(
        argc, argv, [] { delete wxLog::SetActiveTarget(new wxLogStderr); }, [] { window().frame->Destroy(); });
}
