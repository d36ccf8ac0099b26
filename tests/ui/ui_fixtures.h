#pragma once
// The main window on the bundled sample database, with scripted file selectors and
// dialogs, for the tests of the main window, the browser and the key filter.
#include "quizmint/app/app_state.h"
#include "quizmint/ui/quizmint_frame.h"

#include <deque>
#include <memory>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/evtloop.h>
#include <wx/modalhook.h>

namespace uitest {

// Answers modal dialogs without showing them: message boxes with the next queued answer
// (wxID_YES, wxID_NO, wxID_OK, wxID_CANCEL; cancel when none is left), number dialogs with
// the next queued number (shown and confirmed from inside their loop). Records each one.
class DialogScript : public wxModalDialogHook {
public:
    struct Seen {
        std::string title;
        std::string message;
    };
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }
    std::deque<int> answers;
    std::deque<long> numbers;
    std::vector<Seen> seen;
    bool saw(const std::string& message) const;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

// The main window with its file selectors answered from a queue (empty path: cancelled).
class ScriptedFrame : public Quizmint::QuizmintFrame {
public:
    std::deque<wxString> files;
    std::vector<std::string> asked;   // messages of the selectors shown
    std::vector<std::string> folders; // the folders they started in

protected:
    wxString ChooseFile(const wxString& message, const wxString& folder, const wxString&, const wxString&, int) override
    {
        asked.push_back(std::string(message.utf8_str()));
        folders.push_back(std::string(folder.utf8_str()));
        if (files.empty())
            return wxString();
        wxString path = files.front();
        files.pop_front();
        return path;
    }
};

// Runs the event loop until nothing is pending (queued commands, timers due), for at
// least the given time.
void run_events(int milliseconds = 0);

// A main window built as the program builds it, shown, with the sample database open.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens a database as Select Database does (true when it opened).
    bool OpenDatabase(const std::filesystem::path& path);
    // Runs the event loop until nothing is pending (queued commands, timers due).
    static void Flush(int milliseconds = 0) { run_events(milliseconds); }
    // Sends a menu command to the window as a menu click does.
    void Command(int id);
    std::string Status(int field) const;
    AppState& State() { return *GetAppState(); }
    Quizmint::QuestionPanel& Browser();

    ScriptedFrame* frame = nullptr;
    std::filesystem::path savedCwd;
    // An active event loop, so that queued events, timers and GTK work are dispatched.
    std::unique_ptr<wxGUIEventLoop> loop;
    std::unique_ptr<wxEventLoopActivator> activeLoop;
};

std::filesystem::path sample_database();

} // namespace uitest
