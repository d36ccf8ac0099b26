// The main window's commands that open the program's dialogs: Select Database, the test
// wizard, preferences and the custom questions.
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dialogs/manage_custom_questions_dialog.h"
#include "quizmint/ui/dialogs/select_database_dialog.h"
#include "quizmint/ui/dialogs/test_wizard.h"
#include "quizmint/ui/prefs_dialog.h"
#include "quizmint/ui/question_panel.h"
#include "quizmint/ui/quizmint_frame.h"

#include <memory>
#include <wx/utils.h>

namespace Quizmint {

namespace {

// The dialog lives in its own scope so it is gone before anything changes; cancelling, or any
// answer that yields no path, leaves database and test as they were.
void select_database(QuizmintFrame* frame)
{
    AppState* state = GetAppState();
    if (state == nullptr || !frame->SaveBeforeContinuing())
        return;
    wxString path;
    {
        SelectDatabaseDialog dialog(state->databaseDir, frame);
        const int answer = dialog.ShowModal();
        // The dialog's browse button ends it with its own return code, and that path comes from
        // GetBrowsedPath.
        if (answer == wxID_OK)
            path = dialog.GetSelectedPath();
        else if (answer == SelectDatabaseDialog::ID_BROWSE_DATABASE)
            path = dialog.GetBrowsedPath();
    }
    if (path.empty())
        return;
    frame->ClearQuestionList();
    state->OpenDatabase(path);
    state->GetTest().Reset();
    // Emptying testPath makes the next Save ask for a file name instead of writing to the old
    // test's path.
    state->testPath.clear();
    frame->GetQuestionPanel()->RefreshDatabase();
    frame->UpdateMenus();
}

void run_test_wizard(QuizmintFrame* frame)
{
    AppState* state = GetAppState();
    if (state == nullptr || !frame->SaveBeforeContinuing())
        return;
    TestWizard wizard(frame);
    // When Run answers false nothing has changed.
    if (!wizard.Run())
        return;
    frame->ClearQuestionList();
    wizard.ApplyToTest();
    state->testPath.clear();
    frame->UpdateMenus();
    frame->GetQuestionPanel()->RefreshDatabase();
}

// No save prompt: preferences leave the test alone, and menus and zoom are refreshed whatever the
// dialog returned.
void edit_preferences(QuizmintFrame* frame)
{
    {
        PrefsDialog dialog(frame);
        dialog.ShowModal();
    }
    frame->UpdateMenus();
    QuestionPanel* browser = frame->GetQuestionPanel();
    browser->ApplyZoom(); // the zoom may have changed
    browser->Refresh();
}

void manage_custom_questions(QuizmintFrame* frame)
{
    AppState* state = GetAppState();
    if (state == nullptr || !state->GetDatabase()->IsOpen())
        return;
    std::unique_ptr<ManageCustomQuestionsDialog> dialog;
    {
        wxBusyCursor busy;
        // The busy cursor covers only building the dialog.
        dialog = std::make_unique<ManageCustomQuestionsDialog>(frame);
    }
    dialog->ShowModal();
    // Resetting destroys the dialog before the browser and menus are refreshed.
    dialog.reset();
    // Added and deleted questions; a deleted one may have left the test as well.
    frame->GetQuestionPanel()->RefreshQuestionList();
    frame->UpdateMenus();
}

} // namespace

void BindDialogCommands(QuizmintFrame* frame)
{
    // Each lambda holds the frame pointer and is bound on that same frame, so it is dropped with
    // it.
    frame->Bind(
        wxEVT_MENU, [frame](wxCommandEvent&) { select_database(frame); }, ID_SELECT_DATABASE);
    frame->Bind(
        wxEVT_MENU, [frame](wxCommandEvent&) { run_test_wizard(frame); }, ID_TEST_WIZARD);
    frame->Bind(
        wxEVT_MENU, [frame](wxCommandEvent&) { edit_preferences(frame); }, ID_PREFERENCES);
    frame->Bind(
        wxEVT_MENU, [frame](wxCommandEvent&) { manage_custom_questions(frame); }, ID_CUSTOM_QUESTIONS);
}

} // namespace Quizmint
