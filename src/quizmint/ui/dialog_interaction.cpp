/*
 * Implements the program's user-interaction interface with toolkit dialogs, and
 * useDialogsForUserInteraction installs it. Messages, questions and file choices first hide any
 * visible progress dialogs and show them again when the call returns. A progress report owns a
 * progress dialog that lives exactly as long as the report. WaitBusy shows the busy cursor while
 * the work runs and gives the work a callback that yields to the event loop.
 */
#include "quizmint/ui/dialog_interaction.h"

#include "quizmint/app/user_interaction.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

namespace Quizmint {

namespace {

long icon_style(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return wxICON_INFORMATION;
    case MessageIcon::Question: return wxICON_QUESTION;
    case MessageIcon::Warning: return wxICON_EXCLAMATION;
    case MessageIcon::Error: break;
    }
    // Error, and any value outside the listed cases, gets the error icon.
    return wxICON_ERROR;
}

class ProgressDialogReport : public ProgressReport {
public:
    explicit ProgressDialogReport(const ProgressRequest& request)
        : m_dialog(request.title, request.message, request.maximum,
                   request.overActiveWindow ? wxGetActiveWindow() : nullptr,
                   (request.modal ? wxPD_APP_MODAL : 0) | (request.hideWhenDone ? wxPD_AUTO_HIDE : 0))
    {
    }
    // An empty message leaves the dialog's current text unchanged.
    void Update(int value) override { m_dialog.Update(value, wxEmptyString); }
    void Pulse() override { m_dialog.Pulse(wxEmptyString); }
    void Hide() override { m_dialog.Hide(); }

private:
    wxProgressDialog m_dialog;
};

// While it lives, the progress boxes on screen are hidden, so that what the user is told or
// asked during their step (a database that cannot be found, a file to choose) is never
// covered by one; they show again afterwards.
class ProgressHiddenWhileAsking {
public:
    ProgressHiddenWhileAsking()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            // Only progress dialogs that are currently shown are hidden, and only those are shown
            // again later.
            auto* progress = dynamic_cast<wxGenericProgressDialog*>(window);
            if (progress != nullptr && progress->IsShown()) {
                progress->Hide();
                // A weak reference is kept so that a dialog destroyed while the question is open
                // is skipped instead of shown.
                m_hidden.emplace_back(progress);
            }
        }
    }
    ~ProgressHiddenWhileAsking()
    {
        for (const wxWeakRef<wxGenericProgressDialog>& progress : m_hidden)
            if (progress)
                progress->Show();
    }
    ProgressHiddenWhileAsking(const ProgressHiddenWhileAsking&) = delete;
    ProgressHiddenWhileAsking& operator=(const ProgressHiddenWhileAsking&) = delete;

private:
    std::vector<wxWeakRef<wxGenericProgressDialog>> m_hidden;
};

class DialogInteraction : public UserInteraction {
public:
    void Report(const wxString& message, const wxString& caption, MessageIcon icon) override
    {
        const ProgressHiddenWhileAsking uncovered;
        wxMessageBox(message, caption, wxOK | icon_style(icon), nullptr);
    }
    bool Ask(const wxString& question, const wxString& caption, MessageIcon icon) override
    {
        const ProgressHiddenWhileAsking uncovered;
        // Any answer but Yes, including closing the box, gives false.
        return wxMessageBox(question, caption, wxYES_NO | icon_style(icon), nullptr) == wxYES;
    }
    std::unique_ptr<ProgressReport> ShowProgress(const ProgressRequest& request) override
    {
        return std::make_unique<ProgressDialogReport>(request);
    }
    wxString ChooseFile(const FileChoice& choice) override
    {
        const ProgressHiddenWhileAsking uncovered;
        // Saving asks before overwriting an existing file; cancelling returns an empty string.
        const long style = choice.forSaving ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN;
        return wxFileSelector(choice.message, choice.folder, choice.fileName, choice.extension, choice.wildcard, style,
                              nullptr);
    }
    void WaitBusy(const std::function<void(const std::function<void()>& keepPainting)>& work) override
    {
        wxBusyCursor busy;
        // Yield(true) yields only when no yield is already running, so a nested keepPainting call
        // is ignored.
        work([] {
            if (wxTheApp != nullptr)
                wxTheApp->Yield(true);
        });
    }
};

} // namespace

void useDialogsForUserInteraction()
{
    // Ownership of the new dialog-based interaction passes to set_user_interaction.
    set_user_interaction(std::make_unique<DialogInteraction>());
}

} // namespace Quizmint
