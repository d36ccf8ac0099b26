// bench-libs: qm_ui
// A long header put into the rich-text editor as the header dialog does it: 20,000 and
// 200,000 short paragraphs (the larger is 1.6 MB of RTF) set, laid out and painted once in
// a shown window. Needs a display (run under xvfb-run). Goal: the 200,000 paragraphs in a
// few seconds, growing in step with the text; the renderer's layout of the same text
// alongside for comparison, and a character typed into the long header once shown.
#include "platform/graphics/image.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_ctrl.h"

#include <benchmark/benchmark.h>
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
    for (auto _ : state) {
        w.editor->SetRTF(rtf);
        w.editor->GetTextCtrl()->Refresh();
        w.editor->GetTextCtrl()->Update();
        wxTheApp->Yield(true);
        state.PauseTiming();
        w.editor->SetRTF("");
        wxTheApp->Yield(true);
        state.ResumeTiming();
    }
    state.counters["rtf_bytes"] = double(rtf.length());
}
BENCHMARK(BM_SetLongHeader)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
