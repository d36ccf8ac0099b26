// The main window's preview, page setup and print commands.
#include "quizmint/ui/quizmint_frame.h"

#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/preview/preview_launch.h"
#include "quizmint/ui/printing/page_setup_dialog.h"
#include "quizmint/ui/printing/print_command.h"

namespace Quizmint {

// Printing is handed to RunPrintCommand, with the frame's dialog parent as the owner.
void QuizmintFrame::Print()
{
    RunPrintCommand(DialogParent());
}

void BindPreviewAndPrintCommands(QuizmintFrame* frame)
{
    // One helper serves all three preview commands. Its flag selects the answer sheet, and the
    // callback given to ShowPreview refreshes the frame afterwards.
    auto preview = [frame](bool answers) { ShowPreview(frame, answers, [frame] { frame->RefreshAfterPreview(); }); };
    frame->Bind(
        wxEVT_MENU, [preview](wxCommandEvent&) { preview(false); }, wxID_PREVIEW);
    // The test-paper command opens the same preview as the standard Preview id.
    frame->Bind(
        wxEVT_MENU, [preview](wxCommandEvent&) { preview(false); }, ID_TEST_PAPER);
    frame->Bind(
        wxEVT_MENU, [preview](wxCommandEvent&) { preview(true); }, ID_ANSWER_SHEET);
    frame->Bind(
        wxEVT_MENU,
        [frame](wxCommandEvent&) {
            // The same dialog parent is given as both arguments of RunPageSetup.
            wxWindow* parent = frame->DialogParent();
            RunPageSetup(parent, parent);
        },
        wxID_PAGE_SETUP);
}

} // namespace Quizmint
