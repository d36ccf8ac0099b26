/*
 * Decides whether the process can rewrite the installed databases; if it cannot, it asks the user,
 * starts an elevated copy with a resume switch and ends this process. RestartElevated ties these
 * together: the elevation test, the confirmation, StartElevatedInstance run inside WaitBusy so the
 * window keeps painting, and then the closing of the test and database before exit.
 */
#include "quizmint/app/online/restart_elevated.h"

#include "platform/elevated_restart.h"
#include "platform/user_paths.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/app/user_interaction.h"

#include <cstdlib>
#include <wx/log.h>
#include <wx/utils.h>

bool IsProcessElevated()
{
    if (platform::process_is_root())
        return true;
    const AppState* state = GetAppState();
    // With no application state, an empty path is checked for writability.
    const wxString folder = state != nullptr ? state->databaseDir : wxString();
    return platform::folder_is_writable(std::filesystem::path(folder.utf8_string()));
}

bool StartElevatedInstance(const wxString& switchText, wxString& error, const std::function<void()>& idle)
{
    const std::filesystem::path program = platform::executable_path();
    if (program.empty()) {
        error = "Could not determine application path.";
        return false;
    }
    // The new instance receives exactly one extra argument: the switch that resumes the operation.
    const std::vector<std::string> argv = platform::elevated_restart_argv(program.string(), {switchText.utf8_string()});
    std::string why;
    const platform::ElevatedStart started = platform::start_elevated(argv, idle, why);
    // Any other ElevatedStart value counts as a failure, and the platform's reason is handed back
    // in error.
    if (started == platform::ElevatedStart::Started)
        return true;
    error = wxString::FromUTF8(why);
    return false;
}

bool RestartElevated(const wxString& switchText)
{
    if (IsProcessElevated())
        return true;
    Quizmint::UserInteraction& user = Quizmint::user_interaction();
    if (!user.Ask("In order to perform this operation, Corvanta must have elevated priveleges. Would you like to "
                  "restart Corvanta with the required priveleges? Please note that this will close any open files "
                  "without saving.",
                  "Restart Corvanta?", Quizmint::MessageIcon::Warning))
        return false;
    // This is checked before the busy wait so that a missing path is logged as its own error
    // rather than shown as the generic restart failure.
    if (platform::executable_path().empty()) {
        wxLogError("Could not determine application path.");
        return false;
    }
    wxString error;
    bool started = false;
    // The window keeps painting while the system asks for the password.
    user.WaitBusy([&](const std::function<void()>& keepPainting) {
        started = StartElevatedInstance(switchText, error, keepPainting);
    });
    if (!started) {
        // The platform's reason goes only to the verbose log; the user sees the fixed message.
        if (!error.empty())
            wxLogVerbose("%s", error);
        user.Report("Corvanta was unable to restart with elevated permissions. Please contact your network "
                    "administrator.",
                    "Error", Quizmint::MessageIcon::Error);
        return false;
    }
    // The test is reset and the database closed, dropping unsaved work as the prompt warned.
    // Because exit never returns, the function returns true only when the process was already
    // elevated.
    if (AppState* state = GetAppState()) {
        state->GetTest().Reset();
        state->GetDatabase()->Close();
    }
    std::exit(0);
}
