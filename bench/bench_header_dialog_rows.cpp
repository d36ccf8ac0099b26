// bench-libs: qm_ui
// The "Test Headers" dialog itself with a table row of many lines in the test paper's
// header: one cell of N paragraphs "a<tab> b" (kind 0), or "a b" without the tab (kind 1), or
// one paragraph of N tabs "a<tab>" (kind 2), or a "Name:" cell beside a cell of N paragraphs
// of a Hebrew word, a tab and a digit (kind 3); or, outside a table, one justified paragraph
// of N words of four formats each, te{\b ach}{\v x}{\super 2}er (kind 4).
// The dialog is opened and shown, the cell clicked with the mouse (XTest), a letter typed
// and undone (Ctrl+Z), and the dialog left idle: each step is timed, the caret kept from
// blinking, until the editor has taken the step's key or click and stopped painting its
// text (no such paint for half a second), and the processor time of the passes of the event
// loop that painted is counted; then the program is left to its own event loop for five
// seconds, its caret blinking, and its paints of the text in them counted (the caret's
// blinking and GTK's overlay scrollbar are no paint of the text, but GTK paints the two as
// one rectangle when they come together), and the processor time it took. Each step's
// processor time is counted too (letter_cpu_s, undo_cpu_s: the whole program's, from the
// key to the step's end, its last paint of the text or the key's release: GTK's overlay
// scrollbar fading in the quiet after it is no part of the step). Needs a display (run under xvfb-run). Goals
// in the Release build: a click, a letter and an Undo each answered within about 0.3 s in a cell of 5000 tabbed
// paragraphs or a line of 1000 tabs, opening in step with N, no paint of the text once
// idle, and under 5% of a core while idle; a letter and an Undo in the paragraph of 10,000
// words within 0.3 s of processor time, as in the cell of 5000 lines.
// Measured on the shared 8-core machine at load 5-8 (RelWithDebInfo, processor seconds of
// each step, two runs of each in one session), before and after a paragraph's layout read
// each kept format and a raised text's look once, kept its words apart with the widths it
// measured, and print's layout measured each word once for each format:
//   4/10000 letter  0.82, 0.84 -> 0.24, 0.25    Undo  0.85, 1.05 -> 0.28, 0.25    open  1.20, 1.25 -> 0.64, 0.68 (wall)
//   0/5000  letter  0.10, 0.12 -> 0.12, 0.09    Undo  0.10, 0.15 -> 0.09, 0.10
#include "platform/synthetic_input.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/header_edit_dialog.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "wx_benchmark_main.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <wx/app.h>
#include <wx/caret.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace {

using Clock = std::chrono::steady_clock;

// A step that has not stopped painting after this long is given up.
constexpr double kGiveUpSeconds = 60;
constexpr double kQuietSeconds = 0.5;
constexpr double kIdleSeconds = 5;

wxString mixed_format_paragraph(int words)
{
    wxString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                   "\\viewkind4\\uc1\\pard\\qj\\f0\\fs24 ";
    for (int i = 0; i < words; ++i)
        rtf << "te{\\b ach}{\\v x}{\\super 2}er ";
    return rtf << "\\par}";
}

wxString row_of_lines(int kind, int lines)
{
    if (kind == 4)
        return mixed_format_paragraph(lines);
    wxString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}"
                   "\\viewkind4\\uc1\\trowd";
    rtf << (kind == 3 ? "\\cellx2000\\cellx6000\\pard\\intbl\\tx1440\\f0\\fs24 Name:\\cell "
                      : "\\cellx6000\\pard\\intbl\\tx1440\\f0\\fs24 ");
    const char* const line[] = {"a\\tab b", "a b", "a\\tab ", "\\u1513?\\u1500? a\\tab 1"};
    for (int i = 0; i < lines; ++i)
        rtf << line[kind] << (i + 1 == lines ? "\\cell " : kind == 2 ? "" : "\\par ");
    return rtf << "\\row\r\n\\pard After\\par\r\n}";
}

// The processor time the program has taken (seconds, all its threads).
double process_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Counts the editor's paints of its text and when the pass of the event loop that made the
// last one ended, whether any paint (the caret's blinking among them) came since it was
// last asked, and when the editor last took a key's or the mouse button's release.
class PaintWatch : public wxEvtHandler {
public:
    explicit PaintWatch(wxWindow& window) : m_window(window)
    {
        m_window.Bind(wxEVT_PAINT, &PaintWatch::OnPaint, this);
        m_window.Bind(wxEVT_KEY_UP, &PaintWatch::OnRelease<wxKeyEvent>, this);
        m_window.Bind(wxEVT_LEFT_UP, &PaintWatch::OnRelease<wxMouseEvent>, this);
    }
    ~PaintWatch() override
    {
        m_window.Unbind(wxEVT_PAINT, &PaintWatch::OnPaint, this);
        m_window.Unbind(wxEVT_KEY_UP, &PaintWatch::OnRelease<wxKeyEvent>, this);
        m_window.Unbind(wxEVT_LEFT_UP, &PaintWatch::OnRelease<wxMouseEvent>, this);
    }

    wxWindow& window() const { return m_window; }

    int paints = 0;
    int all_paints = 0;
    Clock::time_point last = Clock::now();
    Clock::time_point released = Clock::now();
    // The program's processor time when it last painted its text and took the release.
    double last_cpu = 0, released_cpu = 0;

private:
    void OnPaint(wxPaintEvent& event)
    {
        event.Skip();
        ++all_paints;
        // What GTK paints of its own: the caret blinking, and the overlay scrollbar fading
        // in and out at the window's right edge.
        const wxCaret* caret = m_window.GetCaret();
        const wxRect blink = caret ? wxRect(caret->GetPosition(), caret->GetSize()).Inflate(4) : wxRect();
        const wxRect edge(m_window.GetClientSize().x - 8, 0, 8, m_window.GetClientSize().y);
        bool text = false;
        for (wxRegionIterator it(m_window.GetUpdateRegion()); it && !text; ++it)
            text = !blink.Contains(it.GetRect()) && !edge.Contains(it.GetRect());
        if (text)
            ++paints;
    }
    template <class Event>
    void OnRelease(Event& event)
    {
        event.Skip();
        released = Clock::now();
        released_cpu = process_cpu_seconds();
    }
    wxWindow& m_window;
};

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time of the passes of the event loop that painted (a paint's own cost: the
// toolkit's paint handlers run after the watch's, in the same pass).
struct PaintCost {
    double seconds = 0;
    int passes = 0;
};

// One pass of the event loop, its processor time counted in `cost` when it painted.
void run_events(PaintWatch& watch, PaintCost& cost)
{
    const int before = watch.all_paints;
    const double cpu = process_cpu_seconds();
    const int text_before = watch.paints;
    wxTheApp->Yield(true);
    // (the toolkit's paint handlers run after the watch's, in the same pass)
    if (watch.paints != text_before) {
        watch.last = Clock::now();
        watch.last_cpu = process_cpu_seconds();
    }
    if (watch.all_paints != before) {
        cost.seconds += process_cpu_seconds() - cpu;
        ++cost.passes;
    }
}

// Keeps the editor's caret from blinking while a step is timed: GTK paints a blink that
// comes with the overlay scrollbar's fading as one rectangle around both, most of the
// text's width, which would count as the step's paint half a second or a second after it.
void keep_caret_still(wxWindow& text)
{
    if (wxCaret* caret = text.GetCaret(); caret && caret->IsVisible())
        caret->Hide();
}

// Runs the event loop from `start`, its caret kept still, until the editor has taken the
// step's input (when it has one) and not painted its text for a while; the seconds from
// `start` to the end of the last paint, or to the input's release where it painted nothing
// after it (a click that only moves the caret), or -1 when it did not stop in time;
// `end_cpu`, when given, the program's processor time at that end.
double until_quiet(PaintWatch& watch, Clock::time_point start, PaintCost& cost, bool input, double* end_cpu = nullptr)
{
    while (seconds_since(start) < kGiveUpSeconds) {
        run_events(watch, cost);
        keep_caret_still(watch.window());
        wxMilliSleep(5);
        const bool painted = watch.last > start, taken = watch.released > start;
        if (input ? !taken : !painted)
            continue;
        Clock::time_point end = input ? watch.released : watch.last;
        double cpu = input ? watch.released_cpu : watch.last_cpu;
        if (painted && watch.last > end) {
            end = watch.last;
            cpu = watch.last_cpu;
        }
        if (seconds_since(end) >= kQuietSeconds) {
            if (end_cpu)
                *end_cpu = cpu;
            return std::chrono::duration<double>(end - start).count();
        }
    }
    return -1;
}

void BM_HeaderDialogRowOfLines(benchmark::State& state)
{
    const int kind = int(state.range(0)), lines = int(state.range(1));
    platform::SyntheticInput input;
    if (!input.available()) {
        state.SkipWithError("no X server with XTest");
        return;
    }
    TestDocument test;
    test.frontHeader = "{\\rtf1 FRONT\\par}";
    test.testHeader = row_of_lines(kind, lines);
    test.answerHeader = "{\\rtf1 ANSWER\\par}";
    double open = 0, click = 0, letter = 0, undo = 0, idle_paints = 0, idle_cpu = 0, idle_all_paints = 0,
           step_paint_cpu = 0, letter_cpu = 0, undo_cpu = 0;
    for (auto _ : state) {
        const Clock::time_point opened = Clock::now();
        auto* dialog = new Quizmint::HeaderEditDialog(nullptr, test);
        Quizmint::RTFCtrl* editor = dialog->GetTestControl();
        wxNotebook* notebook = dialog->GetNotebook();
        for (size_t page = 0; page < notebook->GetPageCount(); ++page)
            if (notebook->GetPage(page)->IsDescendant(editor))
                notebook->SetSelection(page);
        wxWindow& text = *editor->GetTextCtrl();
        {
            PaintWatch watch(text);
            PaintCost steps;
            dialog->Show();
            keep_caret_still(text);
            open = until_quiet(watch, opened, steps, false);

            const wxPoint at = text.ClientToScreen(wxPoint(30, 12));
            input.MoveTo(at.x, at.y);
            const Clock::time_point clicked = Clock::now();
            input.Click();
            click = open < 0 ? -1 : until_quiet(watch, clicked, steps, true);

            double step_cpu = process_cpu_seconds(), end_cpu = step_cpu;
            const Clock::time_point typed = Clock::now();
            input.Key('x', wxMOD_NONE);
            letter = click < 0 ? -1 : until_quiet(watch, typed, steps, true, &end_cpu);
            letter_cpu = end_cpu - step_cpu;

            step_cpu = end_cpu = process_cpu_seconds();
            const Clock::time_point undone = Clock::now();
            input.Key('z', wxMOD_CONTROL);
            undo = letter < 0 ? -1 : until_quiet(watch, undone, steps, true, &end_cpu);
            undo_cpu = end_cpu - step_cpu;
            step_paint_cpu = steps.seconds;

            // Idle as the program is, its caret blinking: its own event loop waits for what comes.
            if (wxCaret* caret = text.GetCaret(); caret && !caret->IsVisible())
                caret->Show();
            const int before = watch.paints, all_before = watch.all_paints;
            wxGUIEventLoop loop;
            wxTimer end;
            end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
            end.StartOnce(int(kIdleSeconds * 1000));
            const double cpu = process_cpu_seconds();
            const Clock::time_point idle = Clock::now();
            loop.Run();
            idle_cpu = (process_cpu_seconds() - cpu) / seconds_since(idle);
            idle_paints = watch.paints - before;
            idle_all_paints = watch.all_paints - all_before;
        }
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }
    state.counters["open_s"] = open;
    state.counters["click_s"] = click;
    state.counters["letter_s"] = letter;
    state.counters["undo_s"] = undo;
    state.counters["letter_cpu_s"] = letter_cpu;
    state.counters["undo_cpu_s"] = undo_cpu;
    // The processor time of the paints while the steps ran (open, click, letter, Undo).
    state.counters["steps_paint_cpu_s"] = step_paint_cpu;
    state.counters["idle_paints"] = idle_paints;
    // All the editor's paints while idle (the caret's blinking, the scrollbar's fading), and
    // the share of a core the program took.
    state.counters["idle_all_paints"] = idle_all_paints;
    state.counters["idle_cpu_core"] = idle_cpu;
}
BENCHMARK(BM_HeaderDialogRowOfLines)
    ->Args({0, 10})
    ->Args({0, 250})
    ->Args({0, 1000})
    ->Args({0, 5000})
    ->Args({1, 1000})
    ->Args({1, 6000})
    ->Args({2, 100})
    ->Args({2, 1000})
    ->Args({3, 1000})
    ->Args({4, 10000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return qmbench::run_benchmarks_in_wx_app(argc, argv, [] { wxLog::EnableLogging(false); });
}
