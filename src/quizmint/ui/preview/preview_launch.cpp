/*
 * Opens, finds and tears down the preview frames of a main window. ShowPreview refuses an empty
 * test, refreshes the page geometry, builds the frame, places it over the main window and then
 * hides the main window. The frame's destructor shows the main window again. CloseOpenPreviews
 * detaches each frame first, so destroying it does not call back into a main window that is going
 * away.
 */
#include "quizmint/ui/preview/preview_launch.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/printing/header_shortfall_report.h"
#include "quizmint/ui/window_placement.h"

#include <wx/msgdlg.h>

namespace Quizmint {

PreviewFrame* ShowPreview(wxFrame* mainWindow, bool answers, std::function<void()> afterClose)
{
    AppState* state = GetAppState();
    // A missing state or window returns null without telling the user.
    if (state == nullptr || mainWindow == nullptr)
        return nullptr;
    if (state->GetTest().GetQuestions().empty()) {
        wxMessageBox("There are no questions in this test.\nPlease insert some questions before trying to preview.",
                     "Test is empty", wxOK | wxICON_EXCLAMATION);
        return nullptr;
    }
    // The geometry must be current before the frame is built, because its constructor fills the
    // page choice from the page counts.
    state->GetTest().UpdatePageGeometry();
    auto* preview = new PreviewFrame(mainWindow, answers);
    preview->SetAfterClose(std::move(afterClose));
    if (mainWindow->IsMaximized())
        preview->Maximize();
    else
        PlaceWhenShown(*preview,
                       PlaceOverMainWindow(mainWindow->GetRect(), preview->GetNeededSize(), DisplayClientAreas()));
    // The preview is shown before the main window is hidden, and the shortfall report is parented
    // to the preview.
    preview->Show();
    mainWindow->Hide();
    // The preview shows both the test paper and the answer sheet.
    ReportHeaderShortfalls(preview, state->GetTest(), true, true);
    return preview;
}

PreviewFrame* FindShownPreview(wxFrame* mainWindow)
{
    if (mainWindow == nullptr)
        return nullptr;
    for (wxWindow* child : mainWindow->GetChildren())
        if (auto* preview = dynamic_cast<PreviewFrame*>(child); preview != nullptr && preview->IsShown())
            return preview;
    return nullptr;
}

void CloseOpenPreviews(wxFrame* mainWindow)
{
    if (mainWindow == nullptr)
        return;
    // The list is copied because deleting a child removes it from the main window's list during
    // the loop.
    const wxWindowList children = mainWindow->GetChildren();
    for (wxWindow* child : children) {
        if (auto* preview = dynamic_cast<PreviewFrame*>(child); preview != nullptr) {
            // Detaching first keeps the destructor from running the callback or showing the main
            // window.
            preview->DetachFromMainWindow();
            delete preview;
        }
    }
}

} // namespace Quizmint
