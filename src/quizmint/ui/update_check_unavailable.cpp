// Until the online services are part of the program, the update check only says so.
#include "quizmint/ui/update_check.h"

#include <wx/msgdlg.h>

namespace Quizmint {

bool CheckForUpdates(wxWindow* parent, bool)
{
    wxMessageBox("Checking for updates is not available in this version of Quizmint.", "Check For Updates",
                 wxOK | wxICON_INFORMATION, parent);
    return false;
}

} // namespace Quizmint
