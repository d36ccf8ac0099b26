// The one-time conversion of old-format databases that an installer registered: each is
// marked as handed over before the converter runs, so that it is tried at most once,
// whether the target exists already, the folder is read-only or the converter fails.
#include "quizmint/ui/dialogs/select_database_dialog.h"

#include "platform/installed_databases.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/shell_execute.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace Quizmint {

void RunDatabaseConversions()
{
    AppState* state = GetAppState();
    if (state == nullptr)
        return;
    const wxString converter = state->GetProgramDir() + "/Vormlift";
    for (const platform::InstalledDatabase& entry : platform::installed_databases()) {
        if (platform::is_converted(entry.name))
            continue;
        const wxString oldPath = wxExpandEnvVars(wxString::FromUTF8(entry.path));
        if (oldPath.empty())
            continue;
        if (!platform::mark_converted(entry.name))
            continue;
        const wxString target = state->databaseDir + wxFileName::GetPathSeparator() + wxFileName(oldPath).GetName() +
                                ".qmx";
        if (wxFileName::FileExists(target) || !wxFileName::IsDirWritable(state->databaseDir))
            continue;
        if (!wxFileName::IsFileExecutable(converter))
            continue; // the separate converter is not installed
        RunProgramElevated(converter, {oldPath, target}, false);
    }
}

} // namespace Quizmint
