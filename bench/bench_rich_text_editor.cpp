// bench-libs: qm_ui
// A long header put into the rich-text editor as the header dialog does it: 20,000 and
// 200,000 short paragraphs (the larger is 1.6 MB of RTF) set, laid out and painted once in
// a shown window. Needs a display (run under xvfb-run). Goal: the 200,000 paragraphs in a
// few seconds, growing in step with the text; the renderer's layout of the same text
// alongside for comparison, and a character typed into the long header once shown.
#include "platform/graphics/image.h"
#include "platform/richtext/rich_text_buffer.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_ctrl.h"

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

struct Window {
    wxFrame* frame = nullptr;
    Quizmint::RTFCtrl* editor = nullptr;
};

Window& window()
{
    static Window w;
    if (w.frame == nullptr) {
        w.frame = new wxFrame(nullptr, wxID_ANY, "header");
        w.editor = new Quizmint::RTFCtrl(w.frame, true);
        w.frame->SetClientSize(700, 500);
        w.frame->Show();
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
    }
    return w;
}

void BM_SetLongHeader(benchmark::State& state)
{
    Window& w = window();
    const wxString rtf = long_header(int(state.range(0)));
    double set_seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.editor->SetRTF(rtf);
        set_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        w.editor->GetTextCtrl()->Refresh();
        w.editor->GetTextCtrl()->Update();
        wxTheApp->Yield(true);
        state.PauseTiming();
        w.editor->SetRTF("");
        wxTheApp->Yield(true);
        state.ResumeTiming();
    }
    state.counters["rtf_bytes"] = double(rtf.length());
    // The part of the time spent reading the text and building the editor's objects; the
    // rest is layout and painting.
    state.counters["set_ms"] = benchmark::Counter(set_seconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SetLongHeader)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The building half of the above on its own: the RTF read into the model, and the model
// into an editor's buffer of no window (nothing laid out). The buffer is emptied outside
// the timing; the reading alone is timed separately.
// Bytes in use on the heap (glibc).
double heap_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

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
// after it moves down) and at its end: an edit lays out again only what it touches.
void BM_TypeIntoLongHeader(benchmark::State& state)
{
    Window& w = window();
    wxRichTextCtrl* text = w.editor->GetTextCtrl();
    w.editor->SetRTF(long_header(200000));
    text->Refresh();
    text->Update();
    wxTheApp->Yield(true);
    const bool atStart = state.range(0) == 0;
    for (auto _ : state) {
        if (atStart)
            text->SetInsertionPoint(0);
        else
            text->SetInsertionPointEnd();
        text->WriteText("Z");
        text->Update();
        wxTheApp->Yield(true);
    }
    w.editor->SetRTF("");
    wxTheApp->Yield(true);
}
BENCHMARK(BM_TypeIntoLongHeader)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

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
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window().frame->Destroy();
    wxEntryCleanup();
    return 0;
}
