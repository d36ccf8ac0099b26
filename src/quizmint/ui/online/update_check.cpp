// "Check For Updates..." and "/UPDATE": reads the signed updates list, then lets the user
// pick from the offers.
#include "quizmint/ui/online/update_check.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/online/restart_elevated.h"
#include "quizmint/app/online/update_check_run.h"
#include "quizmint/ui/online/updater_dialog.h"

#include <algorithm>
#include <wx/log.h>
#include <wx/progdlg.h>

namespace Quizmint {

bool CheckForUpdates(wxWindow* parent, bool offerSameVersion)
{
    // When RestartElevated answers false, the check is not run here and nothing counts as updated.
    if (!RestartElevated("/UPDATE"))
        return false;
    wxProgressDialog progress("Checking for updates", "Downloading list of updates", 100, parent, wxPD_APP_MODAL);
    // The bar pulses until the first progress callback switches it to a percentage.
    progress.Pulse();

    const OnlineSettings settings = LoadOnlineSettings();
    UpdatesListInput input;
    input.programVersion = ProgramVersion();
    input.force = offerSameVersion;
    const AppState* state = GetAppState();
    const wxString folder = state != nullptr ? state->databaseDir : wxString();
    // The database folder is copied into the callback, so later changes to the application state
    // do not reach it.
    input.listDatabases = [folder] { return list_installed_databases(folder); };
    bool processing = false;
    input.progress = [&](int pos) {
        // The toolkit asserts on values beyond the range.
        const int clamped = std::clamp(pos, 0, 100);
        // The first callback changes the message once, at 0, then sets the clamped value; a pos of
        // 130 shows 100.
        if (!processing) {
            progress.Update(0, "Processing list of updates");
            processing = true;
        }
        progress.Update(clamped);
    };

    const UpdateCheckResult result = run_update_check(settings, input);
    if (!result.ok) {
        progress.Hide();
        wxLogError("%s", result.error);
        return false;
    }
    progress.Hide();
    UpdaterDialog dialog(parent, result.offered, settings);
    // True only when the updater dialog ends with kUpdatedOpenDatabase; cancelling or any other
    // result gives false.
    return dialog.ShowModal() == UpdaterDialog::kUpdatedOpenDatabase;
}

} // namespace Quizmint
