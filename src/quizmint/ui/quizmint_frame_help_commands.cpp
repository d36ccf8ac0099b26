// The main window's help commands: the help page and the manual, opened in the default
// browser and PDF viewer, the update check, customer feedback and problem reports.
#include "quizmint/app/app_state.h"
#include "quizmint/ui/browser_help_controller.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/online/bug_report_dialog.h"
#include "quizmint/ui/online/feedback_dialog.h"
#include "quizmint/ui/online/update_check.h"
#include "quizmint/ui/quizmint_frame.h"

#include <wx/filename.h>
#include <wx/log.h>

namespace Quizmint {

// Each help menu id goes either to a member handler or to a lambda. The update check is called
// with false as its second argument.
void QuizmintFrame::BindHelpCommands()
{
    Bind(wxEVT_MENU, &QuizmintFrame::OnShowHelp, this, ID_SHOW_HELP);
    Bind(wxEVT_MENU, &QuizmintFrame::OnViewManual, this, ID_VIEW_MANUAL);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CheckForUpdates(this, false); }, ID_CHECK_FOR_UPDATES);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The feedback and problem-report dialogs live on the stack for the modal call and are
            // destroyed when the handler returns. Their result is not used.
            FeedbackDialog dialog(this);
            dialog.ShowModal();
        },
        ID_CUSTOMER_FEEDBACK);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            BugReportDialog dialog(this);
            dialog.ShowModal();
        },
        ID_REPORT_PROBLEM);
}

void QuizmintFrame::OnShowHelp(wxCommandEvent&)
{
    // A missing help controller and a failed display both end in the same logged error.
    if (m_helpController == nullptr || !m_helpController->DisplayContents())
        wxLogError("Could not open help file. Please make sure you have a browser installed.");
}

void QuizmintFrame::OnViewManual(wxCommandEvent&)
{
    const AppState* state = GetAppState();
    // With a program directory of /opt/q, GetPath gives /opt/q and the path is
    // /opt/q/HelpFiles/Manual.pdf. With no app state GetPath is empty, so the path becomes
    // /HelpFiles/Manual.pdf.
    const wxString path = wxFileName(state != nullptr ? state->GetProgramDir() : wxString(), wxString()).GetPath() +
                          "/HelpFiles/Manual.pdf";
    if (!wxFileName::FileExists(path)) {
        wxLogError("Can't find '/HelpFiles/Manual.pdf'.");
        return;
    }
    // The existence check comes first so that a missing manual and a missing viewer get different
    // messages. The file is handed to the controller as a file URL.
    if (m_helpController == nullptr || !m_helpController->OpenAddress(wxFileName::FileNameToURL(wxFileName(path))))
        wxLogError("You will need an installed PDF viewer to read the manual. A free one is Evince, from "
                   "https://wiki.gnome.org/Apps/Evince.");
}

} // namespace Quizmint
