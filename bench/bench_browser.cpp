// bench-libs: qm_ui qm_app
// The question browser's Next Question: the next question of the sample database made
// current and its question and solution drawn by the display, as the teacher sees it.
// Needs a display (run under xvfb-run). Goal: under 50 ms per question.
#include "wx_benchmark_main.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>

#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_panel.h"
#include "quizmint/ui/quizmint_frame.h"

namespace {

struct Window {
    Quizmint::QuizmintFrame* frame = nullptr;
    Quizmint::QuestionPanel* browser = nullptr;
};

Window& window()
{
    static Window w = [] {
        Window made;
        auto* state = new AppState(QM_DATA_DIR, [](const wxString&) {});
        state->LoadImages();
        state->LoadPrefs();
        SetAppState(state);
        made.frame = static_cast<Quizmint::QuizmintFrame*>(Quizmint::CreateMainFrame());
        made.frame->CreateControls();
        made.frame->SetSize(wxSize(1100, 750));
        made.frame->Show();
        state->OpenDatabase((std::filesystem::path(QM_DATA_DIR) / "sample.qmx").string());
        state->GetTest().Reset();
        made.browser = made.frame->GetQuestionPanel();
        made.browser->RefreshDatabase();
        made.frame->UpdateMenus();
        return made;
    }();
    return w;
}

// Next, wrapping to the first question after the last, and the paint that draws it.
bool show_next(Window& w, bool unloadFirst)
{
    Quizmint::QuestionPanel& browser = *w.browser;
    const auto& list = browser.GetNavigationList();
    if (list.empty())
        return false;
    const bool atEnd = browser.GetCurrentQuestion() == list.back().get();
    if (unloadFirst)
        for (const auto& q : list)
            q->Unload();
    if (atEnd) {
        browser.GoToQuestion(list.front().get());
    } else {
        wxCommandEvent next(wxEVT_MENU, Quizmint::ID_NEXT_QUESTION);
        browser.GetEventHandler()->ProcessEvent(next);
    }
    Quizmint::QuestionDisplay* display = browser.GetQuestionDisplay();
    display->Refresh();
    display->Update();
    return display->HasCachedPicture();
}

void run(benchmark::State& state, bool unloadFirst)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    Window& w = window();
    for (auto _ : state) {
        if (!show_next(w, unloadFirst)) {
            state.SkipWithError("the display drew nothing");
            break;
        }
    }
}

void BM_NextQuestion(benchmark::State& state)
{
    run(state, false);
}
BENCHMARK(BM_NextQuestion)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every question read from the archive again first, as on its first showing.
void BM_NextQuestionFirstShowing(benchmark::State& state)
{
    run(state, true);
}
BENCHMARK(BM_NextQuestionFirstShowing)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return qmbench::run_benchmarks_in_wx_app(
        argc, argv,
        [] {
            delete wxLog::SetActiveTarget(new wxLogStderr);
            wxInitAllImageHandlers();
        },
        [] {
            if (Window& w = window(); w.frame != nullptr)
                w.frame->Destroy();
            wxTheApp->ProcessIdle();
            wxTheApp->OnExit();
        });
}
