// The preferences dialog: loading from the state, Defaults with Cancel and with OK, the
// zoom's truncation, the folder choosers and the database folder that is never written.
#include "quizmint/app/app_state.h"
#include "quizmint/ui/prefs_dialog.h"
#include "test_environment.h"

#include <deque>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using namespace Quizmint;
namespace fs = std::filesystem;

namespace {

// Replaces the folder dialog with queued answers and records each request; an empty queue, or an
// empty entry, answers with an empty string, which the dialog treats as a cancelled choice.
class ScriptedPrefs : public PrefsDialog {
public:
    using PrefsDialog::PrefsDialog;
    std::deque<wxString> folders;
    // One entry for each ChooseFolder call, in call order, so a test can tell which buttons opened
    // a chooser.
    std::vector<std::pair<std::string, std::string>> asked; // message, start folder

protected:
    wxString ChooseFolder(const wxString& message, const wxString& start) override
    {
        asked.emplace_back(message.ToStdString(), start.ToStdString());
        if (folders.empty())
            return wxString();
        const wxString folder = folders.front();
        folders.pop_front();
        return folder;
    }
};

class PrefsDialogTest : public testing::Test {
protected:
    // A fresh state in a temporary folder holds values that differ from the defaults, so loading,
    // Defaults and OK can each be told apart.
    void SetUp() override
    {
        saved = fs::current_path();
        dir = qmtest::make_temp_dir("prefs");
        state = std::make_unique<AppState>(dir.string(), [](const wxString&) {});
        state->saveDir = "/home/t/tests";
        state->templateDir = "/home/t/templates";
        state->databaseDir = "/srv/databases";
        state->wizard = false;
        state->tooltips = false;
        state->autospace = true;
        state->showCodes = false;
        state->showMarks = false;
        // Shown as 125 and stored as 1.25 after OK, so an OK without changes still truncates the
        // zoom.
        state->zoom = 1.255;
        SetAppState(state.get());
    }
    // The global pointer is cleared before the state is freed, so it never points at a deleted
    // state.
    void TearDown() override
    {
        SetAppState(nullptr);
        state.reset();
        fs::current_path(saved);
    }
    // Presses a button of the dialog as a click does.
    static void Press(wxDialog& dialog, int id)
    {
        // The event object is the dialog's own button, as it is for a real click.
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(click);
    }
    // Shows the dialog modally and presses the buttons inside its loop.
    static int Run(ScriptedPrefs& dialog, std::vector<int> buttons)
    {
        // The presses are queued to run inside ShowModal's event loop; pressed before ShowModal,
        // they would find no modal loop to end. The ids are copied, and the dialog outlives the
        // loop.
        dialog.CallAfter([&dialog, buttons] {
            for (int id : buttons)
                Press(dialog, id);
        });
        return dialog.ShowModal();
    }

    fs::path saved, dir;
    std::unique_ptr<AppState> state;
};

} // namespace

TEST_F(PrefsDialogTest, ShowsTheStateAndOkWithoutChangesKeepsItButTruncatesTheZoom)
{
    ScriptedPrefs dialog(nullptr);
    EXPECT_EQ(dialog.GetZoom()->GetValue(), 125);
    EXPECT_EQ(dialog.GetSaveDir()->GetValue(), "/home/t/tests");
    EXPECT_EQ(dialog.GetDatabaseDir()->GetValue(), "/srv/databases");
    EXPECT_FALSE(dialog.GetDatabaseDir()->IsEnabled());
    EXPECT_EQ(dialog.GetTemplateDir()->GetValue(), "/home/t/templates");
    EXPECT_FALSE(dialog.GetWizard()->GetValue());
    EXPECT_TRUE(dialog.GetAutospace()->GetValue());
    EXPECT_FALSE(dialog.GetShowCodes()->GetValue());
    EXPECT_EQ(Run(dialog, {wxID_OK}), wxID_OK);
    EXPECT_DOUBLE_EQ(state->zoom, 1.25);
    EXPECT_EQ(state->saveDir, "/home/t/tests");
    EXPECT_TRUE(state->autospace);
    EXPECT_FALSE(state->tooltips);
}

TEST_F(PrefsDialogTest, DefaultsThenCancelChangesNothingThenOkTakesThemButTheDatabaseFolder)
{
    {
        ScriptedPrefs dialog(nullptr);
        // Defaults followed by Cancel must leave every value in the state as it was.
        EXPECT_EQ(Run(dialog, {PrefsDialog::ID_DEFAULTS, wxID_CANCEL}), wxID_CANCEL);
        EXPECT_DOUBLE_EQ(state->zoom, 1.255);
        EXPECT_TRUE(state->autospace);
        EXPECT_EQ(state->saveDir, "/home/t/tests");
    }
    ScriptedPrefs dialog(nullptr);
    EXPECT_EQ(Run(dialog, {PrefsDialog::ID_DEFAULTS, wxID_OK}), wxID_OK);
    // Defaults puts the program's db folder in the box, but OK never writes the database folder
    // back to the state.
    EXPECT_EQ(dialog.GetDatabaseDir()->GetValue(), state->GetProgramDir() + "/db");
    EXPECT_EQ(state->databaseDir, "/srv/databases");
    EXPECT_DOUBLE_EQ(state->zoom, 1.3);
    EXPECT_TRUE(state->wizard);
    EXPECT_TRUE(state->tooltips);
    EXPECT_FALSE(state->autospace);
    EXPECT_TRUE(state->showCodes);
    EXPECT_TRUE(state->showMarks);
    EXPECT_EQ(state->saveDir, state->templateDir);
    EXPECT_NE(state->saveDir, "/home/t/tests");
}

TEST_F(PrefsDialogTest, FolderChoosersFillTheirBoxesAndACancelKeepsThem)
{
    ScriptedPrefs dialog(nullptr);
    // The second answer is empty, so the template chooser acts as cancelled and its box keeps the
    // old folder.
    dialog.folders = {"/data/saves", ""};
    EXPECT_EQ(Run(dialog, {PrefsDialog::ID_CHOOSE_SAVE_DIR, PrefsDialog::ID_CHOOSE_TEMPLATE_DIR,
                           PrefsDialog::ID_CHOOSE_DATABASE_DIR, wxID_OK}),
              wxID_OK);
    ASSERT_EQ(dialog.asked.size(), 2u) << "the database folder's button does nothing";
    EXPECT_EQ(dialog.asked[0].first, "Choose default save directory");
    EXPECT_EQ(dialog.asked[1].first, "Choose test templates directory");
    // The save-folder chooser starts in the database folder, not in the current save folder.
    EXPECT_EQ(dialog.asked[0].second, "/srv/databases");
    EXPECT_EQ(state->saveDir, "/data/saves");
    EXPECT_EQ(state->templateDir, "/home/t/templates");
    EXPECT_EQ(state->databaseDir, "/srv/databases");
}
