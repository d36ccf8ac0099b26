/*
 * Drives the main window in tests. SetUp activates an event loop, builds a scripted frame over app
 * state loaded from the test data folder, and opens the sample database; TearDown destroys the
 * frame and restores the working folder. DialogScript answers modal dialogs from its queues
 * instead of showing them, and records each one's title and message. run_events pumps pending,
 * dispatched and idle events, and Command, Flush and the scripted number dialogs all rely on it.
 */
#include "ui_fixtures.h"

#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/question_panel.h"
#include "test_environment.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

namespace uitest {

namespace {

// Searches the window tree depth first and returns the first spin control it meets, or null when
// there is none.
wxSpinCtrl* find_spin(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
            return spin;
        if (wxSpinCtrl* inner = find_spin(child))
            return inner;
    }
    return nullptr;
}

} // namespace

bool DialogScript::saw(const std::string& message) const
{
    // A match must be exact, on either the message or the title.
    for (const Seen& s : seen)
        if (s.message == message || s.title == message)
            return true;
    return false;
}

int DialogScript::Enter(wxDialog* dialog)
{
    Seen s;
    s.title = std::string(dialog->GetTitle().utf8_str());
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        s.message = std::string(box->GetMessage().utf8_str());
    seen.push_back(s);
    // Number dialogs get wxID_NONE, so their own modal loop runs. The queued call then sets the
    // spin control and presses OK from inside that loop. With no number queued, the dialog is
    // cancelled without being shown.
    if (auto* numberDialog = dynamic_cast<wxNumberEntryDialog*>(dialog)) {
        if (numbers.empty())
            return wxID_CANCEL;
        const long value = numbers.front();
        numbers.pop_front();
        numberDialog->CallAfter([numberDialog, value] {
            if (wxSpinCtrl* spin = find_spin(numberDialog))
                spin->SetValue(static_cast<int>(value));
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(numberDialog);
            numberDialog->GetEventHandler()->ProcessEvent(ok);
        });
        return wxID_NONE;
    }
    // Every other dialog returns the next queued answer without showing. An empty queue gives
    // wxID_CANCEL.
    if (answers.empty())
        return wxID_CANCEL;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::filesystem::path sample_database()
{
    return qmtest::binary_dir() / "data" / "sample.qmx";
}

void MainWindowTest::SetUp()
{
    // Saved so that TearDown can restore it, whatever the test changed.
    savedCwd = std::filesystem::current_path();
    // The loop is active before any window is built, so events and timers queued during
    // construction get dispatched.
    loop = std::make_unique<wxGUIEventLoop>();
    activeLoop = std::make_unique<wxEventLoopActivator>(loop.get());
    auto* state = new AppState((qmtest::binary_dir() / "data").string(), [](const wxString&) {});
    state->LoadImages();
    state->LoadPrefs();
    state->wizard = false;
    SetAppState(state);
    frame = new ScriptedFrame();
    frame->CreateControls();
    frame->SetSize(wxSize(1100, 750));
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    ASSERT_TRUE(OpenDatabase(sample_database()));
    Flush();
}

void MainWindowTest::TearDown()
{
    if (frame != nullptr) {
        State().GetTest().SetModified(false); // closing must not ask
        frame->Destroy();
        Flush();
    }
    // Destroying the frame is expected to leave no app state behind.
    EXPECT_EQ(GetAppState(), nullptr);
    std::filesystem::current_path(savedCwd);
    // The activator is released before the loop it refers to.
    activeLoop.reset();
    loop.reset();
}

bool MainWindowTest::OpenDatabase(const std::filesystem::path& path)
{
    frame->ClearQuestionList();
    const bool opened = State().OpenDatabase(path.string());
    // Whatever the database held, the test starts unmodified and with no test path, as after
    // Select Database.
    State().GetTest().Reset();
    State().testPath.clear();
    Browser().RefreshDatabase();
    frame->UpdateMenus();
    return opened;
}

void run_events(int milliseconds)
{
    // With 0 ms the body runs exactly once and never sleeps, so a plain Flush returns after a
    // single pass.
    const wxLongLong until = wxGetLocalTimeMillis() + milliseconds;
    do {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
        if (milliseconds > 0)
            wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < until);
    // Catches events queued by the last idle pass.
    wxTheApp->ProcessPendingEvents();
}

void MainWindowTest::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    Flush();
}

std::string MainWindowTest::Status(int field) const
{
    return std::string(frame->GetStatusBar()->GetStatusText(field).utf8_str());
}

Quizmint::QuestionPanel& MainWindowTest::Browser()
{
    return *frame->GetQuestionPanel();
}

} // namespace uitest
