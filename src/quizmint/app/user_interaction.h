#pragma once
// How the application core talks to the user without opening a window of its own: it
// reports, asks, shows the progress of a long step and has a file chosen through the
// interaction in use. The program's window layer installs one with message boxes, progress
// dialogs and file selectors; without it (tools, tests) the console one answers: reports
// go to the error log, questions are answered "no", no progress is shown and no file is
// chosen.
#include <functional>
#include <memory>
#include <wx/string.h>

namespace Quizmint {

enum class MessageIcon { Information, Question, Warning, Error };

// A progress gauge shown while it lives.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    // Moves the gauge to `value` of the maximum asked for.
    virtual void Update(int value) = 0;
    // Shows that work goes on where no share of it is known.
    virtual void Pulse() = 0;
    virtual void Hide() = 0;
};

struct ProgressRequest {
    wxString title;
    wxString message;
    int maximum = 100;
    // The rest of the program waits until the step is done.
    bool modal = false;
    // The gauge goes away by itself when it reaches its maximum.
    bool hideWhenDone = false;
    // Shown over the window the user works in, rather than on its own.
    bool overActiveWindow = false;

    // A step the rest of the program waits for, whose gauge goes away when it is done.
    static ProgressRequest Modal(const wxString& title, const wxString& message, int maximum = 100)
    {
        ProgressRequest request;
        request.title = title;
        request.message = message;
        request.maximum = maximum;
        request.modal = true;
        request.hideWhenDone = true;
        return request;
    }
};

struct FileChoice {
    wxString message;
    wxString folder;
    wxString fileName;
    wxString extension;
    wxString wildcard;
    // A file to write (an existing one is confirmed before it is chosen).
    bool forSaving = false;
};

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    virtual void Report(const wxString& message, const wxString& caption, MessageIcon icon) = 0;
    // True when the user answers yes.
    virtual bool Ask(const wxString& question, const wxString& caption, MessageIcon icon) = 0;
    // Null when no progress is shown.
    virtual std::unique_ptr<ProgressReport> ShowProgress(const ProgressRequest& request) = 0;
    // The chosen file's path; empty when none was chosen.
    virtual wxString ChooseFile(const FileChoice& choice) = 0;
    // Runs `work`, a long step or one that waits on something outside the program, with a
    // busy cursor; the function it is given keeps the windows painting while it waits.
    virtual void WaitBusy(const std::function<void(const std::function<void()>& keepPainting)>& work) = 0;
};

// The interaction in use (the console one unless another is installed).
UserInteraction& user_interaction();
// Installs an interaction (null restores the console one) and returns the previous one.
std::unique_ptr<UserInteraction> set_user_interaction(std::unique_ptr<UserInteraction> interaction);

} // namespace Quizmint
