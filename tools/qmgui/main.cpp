// qmgui WINDOW [OPTIONS] [--step ACTION]... [--shot OUT.png]: shows one window of the
// program, drives it with keys, clicks and commands, and photographs it.
#include "gui_answers.h"
#include "gui_command_names.h"
#include "gui_window_registry.h"
#include "quizmint/figures/figure_items.h"
#include "quizmint/panels/generation_error_box.h"
#include "quizmint/ui/dialog_interaction.h"

#include "platform/synthetic_input.h"
#include "platform/toolkit_environment.h"
#include "platform/window_capture.h"
#include "quizmint/app/app_state.h"
#include "quizmint/ui/plenk_app.h"
#include "util/rng.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

namespace {

const char* const kStepHelp =
    "steps (--step, in order, after the window is shown):\n"
    "  key:[ctrl+][shift+][alt+]KEY   a key press (a letter, digit, f1..f12, pgup, pgdn, insert, delete,\n"
    "                                 up, down, left, right, home, end, return, escape, tab, space)\n"
    "  click:NAME                     a mouse click in the middle of the child window named or labelled NAME\n"
    "  focus:NAME                     gives the named child window the keyboard focus\n"
    "  type:TEXT                      types TEXT into the focused control\n"
    "  cmd:ID                         a menu command, by number or name (ID_INSERT_QUESTION, wxID_NEW)\n"
    "  wait:MS                        lets the window run for MS milliseconds\n"
    "  tree                           prints the window's controls (class, name, label, state, focus)\n"
    "  status                         prints the fields of the status bar\n"
    "  shot:OUT.png                   a screenshot of the window, with popups open over it\n"
    "other options:\n"
    "  --data DIR       the program folder (default: the build's data folder)\n"
    "  --size WxH       the window's size\n"
    "  --answer A       the answer for the next modal dialog: yes, no, ok, cancel, number:N, file:PATH\n"
    "  --pause MS       time between steps (default 250)\n"
    "  --seed N         repeat the variations of seed N (default: new ones from the clock)\n"
    "  --keep           stay open after the steps\n";

void print_help(FILE* out)
{
    std::fprintf(out, "usage: qmgui WINDOW [OPTIONS] [--step ACTION]... [--shot OUT.png]\n\nwindows:\n");
    for (const auto& w : qmgui::windows())
        std::fprintf(out, "  %s\n", w.usage.c_str());
    std::fprintf(out, "\n%s", kStepHelp);
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "ctrl+shift+insert" -> key code and modifiers; false for an unknown key.
bool parse_key(const std::string& spec, int& code, int& modifiers)
{
    modifiers = wxMOD_NONE;
    std::string rest = spec;
    for (;;) {
        const size_t plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        const std::string mod = lower(rest.substr(0, plus));
        if (mod == "ctrl")
            modifiers |= wxMOD_CONTROL;
        else if (mod == "shift")
            modifiers |= wxMOD_SHIFT;
        else if (mod == "alt")
            modifiers |= wxMOD_ALT;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    static const std::map<std::string, int> named = {
        {"pgup", WXK_PAGEUP}, {"pgdn", WXK_PAGEDOWN}, {"insert", WXK_INSERT}, {"delete", WXK_DELETE},
        {"up", WXK_UP},       {"down", WXK_DOWN},     {"left", WXK_LEFT},     {"right", WXK_RIGHT},
        {"home", WXK_HOME},   {"end", WXK_END},       {"return", WXK_RETURN}, {"escape", WXK_ESCAPE},
        {"tab", WXK_TAB},     {"space", WXK_SPACE},
    };
    const std::string key = lower(rest);
    if (auto found = named.find(key); found != named.end()) {
        code = found->second;
        return true;
    }
    if (key.size() >= 2 && key[0] == 'f') {
        const int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 12) {
            code = WXK_F1 + n - 1;
            return true;
        }
    }
    if (rest.size() == 1) {
        code = static_cast<unsigned char>(rest[0]);
        return true;
    }
    return false;
}

// The program works in its program folder: paths given relative to where qmgui was
// started are made absolute first.
std::string absolute_if_file(const std::string& value)
{
    const wxString path = wxString::FromUTF8(value);
    wxFileName name(path);
    if (value.empty() || name.IsAbsolute() ||
        (!wxFileName::FileExists(path) && !wxFileName::DirExists(path) &&
         !wxFileName::DirExists(name.GetPath(wxPATH_GET_VOLUME))))
        return value;
    name.MakeAbsolute();
    return std::string(name.GetFullPath().utf8_str());
}

// An output file's path made absolute against the folder qmgui started in: the program
// state moves the working folder to the program folder.
std::string absolute_output(const std::string& value)
{
    wxFileName name(wxString::FromUTF8(value));
    if (value.empty() || name.IsAbsolute())
        return value;
    name.MakeAbsolute();
    return std::string(name.GetFullPath().utf8_str());
}

wxWindow* find_child(wxWindow* window, const wxString& name)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->GetName() == name || wxStripMenuCodes(child->GetLabel()) == name || child->GetLabel() == name)
            return child;
        if (wxWindow* inner = find_child(child, name))
            return inner;
    }
    return nullptr;
}

void print_tree(wxWindow* window, int depth)
{
    wxString value;
    if (auto* text = dynamic_cast<wxTextCtrl*>(window))
        value = " value=\"" + text->GetValue() + "\"";
    else if (auto* check = dynamic_cast<wxCheckBox*>(window))
        value = check->GetValue() ? " checked" : " unchecked";
    std::printf("%*s%s name=\"%s\" label=\"%s\"%s%s%s%s\n", depth * 2, "",
                wxString(window->GetClassInfo()->GetClassName()).utf8_str().data(), window->GetName().utf8_str().data(),
                window->GetLabel().utf8_str().data(), value.utf8_str().data(), window->IsEnabled() ? "" : " disabled",
                window->IsShown() ? "" : " hidden", window == wxWindow::FindFocus() ? " focused" : "");
    for (wxWindow* child : window->GetChildren())
        print_tree(child, depth + 1);
}

class QmGuiApp : public PlenkApp {
public:
    QmGuiApp() : PlenkApp(nullptr) {}

    bool OnInit() override;
    int OnExit() override;
    int OnRun() override
    {
        const int status = PlenkApp::OnRun();
        return m_status != 0 ? m_status : status;
    }

private:
    bool ParseArguments();
    void RunNextStep();
    bool RunStep(const std::string& step);
    bool LoopIsSettled();
    void CloseWindow();

    std::string m_windowName;
    qmgui::GuiContext m_context;
    std::vector<std::string> m_steps;
    size_t m_next = 0;
    int m_pause = 250;
    std::uint64_t m_seed = 0; // 0: from the clock
    bool m_keep = false;
    int m_status = 0;
    wxString m_dataDir;
    wxSize m_size = wxDefaultSize; // unset: the window keeps its own size
    // A window may go before the steps end (a dialog that closes itself).
    wxWeakRef<wxWindow> m_window;
    wxTimer m_stepTimer;
    // The second half of a step (the click after the pointer moved onto its target, say),
    // run on the next turn of the event loop.
    std::function<bool()> m_followUp;
    std::string m_followUpStep;
    std::unique_ptr<platform::SyntheticInput> m_input;
    // Since when the event loop has had events queued while a step waited to run.
    std::optional<std::chrono::steady_clock::time_point> m_unsettledSince;
    AppState* m_state = nullptr;
};

bool QmGuiApp::ParseArguments()
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(std::string(argv[i].utf8_str()));
    m_windowName = args[0];
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--keep") {
            m_keep = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            // A bare argument names the window's file (a graph's settings, say); windows
            // that take several read them in order as "arg".
            m_context.options.emplace_back("file", absolute_if_file(arg));
            m_context.options.emplace_back("arg", absolute_if_file(arg));
            continue;
        }
        if (arg == "--properties" && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)) {
            m_context.options.emplace_back("properties", "yes");
            continue;
        }
        // --generate alone is a flag; "--generate yes" or "no" still reads its value.
        if (arg == "--generate" && (i + 1 >= args.size() || (args[i + 1] != "yes" && args[i + 1] != "no"))) {
            m_context.options.emplace_back("generate", "yes");
            continue;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "qmgui: unexpected argument '%s'\n", arg.c_str());
            m_status = 2;
            return false;
        }
        const std::string value = args[++i];
        if (arg == "--step")
            m_steps.push_back(value);
        else if (arg == "--shot" || arg == "--screenshot")
            m_steps.push_back("shot:" + absolute_output(value));
        else if (arg == "--answer")
            qmgui::add_answer(value.rfind("file:", 0) == 0 ? "file:" + absolute_if_file(value.substr(5)) : value);
        else if (arg == "--pause")
            m_pause = std::max(0, std::atoi(value.c_str()));
        else if (arg == "--seed") {
            if (!rng_parse_seed(value, m_seed)) {
                std::fprintf(stderr, "qmgui: --seed wants a whole number from 1\n");
                m_status = 2;
                return false;
            }
        } else if (arg == "--data") {
            m_dataDir = wxString::FromUTF8(value);
        } else if (arg == "--size") {
            int w = 0, h = 0;
            if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
                m_size = wxSize(w, h);
        } else
            m_context.options.emplace_back(arg.substr(2), absolute_if_file(value));
    }
    return true;
}

bool QmGuiApp::OnInit()
{
    std::setlocale(LC_NUMERIC, "C");
    wxInitAllImageHandlers();
    qm::registerFigureItems();
    qm::reportGenerationErrorsInBoxes();
    Quizmint::useDialogsForUserInteraction();
    if (!ParseArguments())
        return false;
    const qmgui::GuiWindow* chosen = nullptr;
    for (const auto& w : qmgui::windows())
        if (w.name == m_windowName)
            chosen = &w;
    if (chosen == nullptr)
        return false;
    m_state = new AppState(
        m_dataDir, [](const wxString& message) { std::fprintf(stderr, "qmgui: %s\n", message.utf8_str().data()); });
    m_state->LoadImages();
    m_state->LoadPrefs();
    SetState(m_state);
    qmgui::install_dialog_answers();
    wxLog::SetActiveTarget(new wxLogStderr());

    rng_seed_run(m_seed);
    m_input = std::make_unique<platform::SyntheticInput>();
    m_window = chosen->create(m_context);
    if (m_window == nullptr) {
        std::fprintf(stderr, "qmgui: the window '%s' could not be built\n", m_windowName.c_str());
        m_status = 1;
        return false;
    }
    if (m_size != wxDefaultSize)
        m_window->SetSize(m_size);
    m_window->Show();
    m_window->Raise();
    SetTopWindow(m_window);
    m_stepTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RunNextStep(); });
    m_stepTimer.StartOnce(500); // the window is mapped and drawn by then
    return true;
}

int QmGuiApp::OnExit()
{
    m_stepTimer.Stop();
    // A window other than the main window leaves the state to us.
    if (AppState* state = GetState()) {
        SetState(nullptr);
        delete state;
    }
    return PlenkApp::OnExit();
}

// Steps run from the event loop that is current (a modal dialog's own loop included),
// and only once it has dealt with what is queued: an event the window queued (a dialog it
// opens once it is shown, say) runs at the loop's own level, never inside a step. Nothing
// a step does runs the event loop itself. Neither a step nor the closing runs while a
// handler yields to the loop (a progress bar's update, say): the dialog whose OK is
// rendering the headers ends itself once they are rendered.
bool QmGuiApp::LoopIsSettled()
{
    if (qmgui::window_busy())
        return false;
    if (const wxEventLoopBase* loop = wxEventLoopBase::GetActive(); loop != nullptr && loop->IsYielding())
        return false;
    if (!HasPendingEvents()) {
        m_unsettledSince.reset();
        return true;
    }
    if (!m_unsettledSince)
        m_unsettledSince = std::chrono::steady_clock::now();
    return false;
}

void QmGuiApp::CloseWindow()
{
    if (!m_window)
        return;
    wxWindow* window = m_window;
    m_window = nullptr;
    // A dialog shown modally ends its loop; whoever showed it destroys it.
    if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
    else
        window->Destroy();
}

void QmGuiApp::RunNextStep()
{
    constexpr auto kLongestUnsettled = std::chrono::seconds(30);
    constexpr int kFollowUpDelay = 50;
    if (!LoopIsSettled()) {
        if (m_unsettledSince && std::chrono::steady_clock::now() - *m_unsettledSince > kLongestUnsettled) {
            const std::string step = m_followUp ? m_followUpStep : m_next < m_steps.size() ? m_steps[m_next] : "";
            std::fprintf(stderr, "qmgui: the window kept events queued for %d s; the step cannot run: %s\n",
                         int(kLongestUnsettled.count()), step.c_str());
            m_status = 1;
            m_followUp = nullptr;
            m_next = m_steps.size();
            CloseWindow();
            return;
        }
        m_stepTimer.StartOnce(20);
        return;
    }
    if (m_followUp) {
        const std::function<bool()> followUp = std::move(m_followUp);
        m_followUp = nullptr;
        bool done = false;
        {
            qmgui::StepInProgress inProgress(m_followUpStep);
            done = m_window && followUp();
        }
        if (!done || qmgui::refused_inside_step()) {
            std::fprintf(stderr, "qmgui: step failed: %s\n", m_followUpStep.c_str());
            m_status = 1;
        }
        m_stepTimer.StartOnce(std::max(1, m_pause));
        return;
    }
    if (m_next >= m_steps.size()) {
        if (!m_keep)
            CloseWindow();
        return;
    }
    const std::string step = m_steps[m_next++];
    if (!m_window) {
        std::fprintf(stderr, "qmgui: the window has closed before the step: %s\n", step.c_str());
        m_status = 1;
        return;
    }
    bool done = false;
    {
        qmgui::StepInProgress inProgress(step);
        done = RunStep(step);
    }
    if (!done || qmgui::refused_inside_step()) {
        std::fprintf(stderr, "qmgui: step failed: %s\n", step.c_str());
        m_status = 1;
        m_followUp = nullptr;
    }
    if (m_followUp) {
        m_followUpStep = step;
        m_stepTimer.StartOnce(kFollowUpDelay);
        return;
    }
    int delay = m_pause;
    if (step.rfind("wait:", 0) == 0)
        delay = std::max(0, std::atoi(step.c_str() + 5));
    m_stepTimer.StartOnce(std::max(1, delay));
}

bool QmGuiApp::RunStep(const std::string& step)
{
    const size_t colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    platform::SyntheticInput& input = *m_input;
    if (verb == "key") {
        int code = 0, modifiers = 0;
        if (!parse_key(arg, code, modifiers))
            return false;
        // The keys go to the active window (a dialog over the window, say) under the pointer.
        wxWindow* active = wxGetActiveWindow();
        input.FocusTopLevel(active != nullptr && active->IsTopLevel() ? active : m_window.get());
        const wxRect rect = m_window->GetScreenRect();
        if (!input.MoveTo(rect.x + rect.width / 2, rect.y + rect.height / 2))
            return false;
        m_followUp = [&input, code, modifiers] { return input.Key(code, modifiers); };
        return true;
    }
    if (verb == "click" || verb == "focus") {
        wxWindow* target = find_child(m_window, wxString::FromUTF8(arg));
        if (target == nullptr)
            return false;
        if (verb == "focus") {
            target->SetFocus();
            return true;
        }
        const wxRect rect = target->GetScreenRect();
        if (!input.MoveTo(rect.x + rect.width / 2, rect.y + rect.height / 2))
            return false;
        m_followUp = [&input] { return input.Click(); };
        return true;
    }
    if (verb == "type") {
        wxWindow* active = wxGetActiveWindow();
        input.FocusTopLevel(active != nullptr && active->IsTopLevel() ? active : m_window.get());
        return input.Text(arg);
    }
    if (verb == "cmd") {
        const int id = qmgui::command_id(arg);
        if (id < 0)
            return false;
        // Queued, not processed here: a dialog the command opens runs its loop at the
        // event loop's own level, where the steps after this one reach it.
        auto* event = new wxCommandEvent(wxEVT_MENU, id);
        event->SetEventObject(m_window);
        m_window->GetEventHandler()->QueueEvent(event);
        return true;
    }
    if (verb == "wait")
        return true;
    if (verb == "tree") {
        print_tree(m_window, 0);
        std::fflush(stdout);
        return true;
    }
    if (verb == "status") {
        auto* frame = dynamic_cast<wxFrame*>(m_window.get());
        wxStatusBar* bar = frame != nullptr ? frame->GetStatusBar() : nullptr;
        if (bar == nullptr)
            return false;
        for (int i = 0; i < bar->GetFieldsCount(); ++i)
            std::printf("status %d: %s\n", i, bar->GetStatusText(i).utf8_str().data());
        std::fflush(stdout);
        return true;
    }
    if (verb == "shot") {
        // Drawn now, photographed once the loop has shown it (popups over the window too).
        m_window->Update();
        m_followUp = [this, arg] {
            std::string error;
            if (!platform::capture_screen_area_png(m_window, arg, &error)) {
                std::fprintf(stderr, "qmgui: %s\n", error.c_str());
                return false;
            }
            std::printf("screenshot: %s\n", arg.c_str());
            std::fflush(stdout);
            return true;
        };
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string first = argc > 1 ? argv[1] : "";
    if (first.empty() || first == "--help" || first == "-h" || first == "help") {
        print_help(first.empty() ? stderr : stdout);
        return first.empty() ? 2 : 0;
    }
    bool known = false;
    for (const auto& w : qmgui::windows())
        known = known || w.name == first;
    if (!known) {
        std::fprintf(stderr, "qmgui: unknown window '%s'\n\n", first.c_str());
        print_help(stderr);
        return 2;
    }
    platform::prepare_toolkit_environment();
    wxApp::SetInitializerFunction([]() -> wxAppConsole* { return new QmGuiApp(); });
    return wxEntry(argc, argv);
}
