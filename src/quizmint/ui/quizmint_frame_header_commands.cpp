// The main window's Test Header command: the header dialog, modal.
#include "quizmint/app/app_state.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/header_edit_dialog.h"
#include "quizmint/ui/quizmint_frame.h"

#include <wx/utils.h>

namespace Quizmint {

void BindHeaderCommands(QuizmintFrame* frame)
{
    frame->Bind(
        wxEVT_MENU,
        [frame](wxCommandEvent&) {
            // Without application state the command does nothing and no dialog opens.
            if (GetAppState() == nullptr)
                return;
            // The busy cursor covers only the dialog's construction. It ends before ShowModal, so
            // the modal wait shows the normal cursor.
            wxBeginBusyCursor();
            HeaderEditDialog dialog(frame->DialogParent());
            wxEndBusyCursor();
            // Only an OK close refreshes the frame. Cancel leaves the view as it was.
            if (dialog.ShowModal() == wxID_OK)
                frame->RefreshAfterPreview();
        },
        ID_TEST_HEADER);
}

} // namespace Quizmint
