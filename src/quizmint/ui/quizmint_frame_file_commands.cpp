// The main window's commands on the test file and the test as a whole: New, New From
// Template, Open and the recent files, the three saves, Generate All, Limit To Selected
// Questions, closing, and the start-up hook.
//
// A "Yes" to "Save before continuing" followed by a cancelled or failed save stops the
// command (or the closing): the unsaved test is never dropped silently.
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dialogs/failed_questions_dialog.h"
#include "quizmint/ui/dynamic_panel.h"
#include "quizmint/ui/key_filter.h"
#include "quizmint/ui/online/update_check.h"
#include "quizmint/ui/plenk_app.h"
#include "quizmint/ui/question_panel.h"
#include "quizmint/ui/quizmint_frame.h"

#include <vector>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

namespace Quizmint {

namespace {

AppState& state()
{
    return *GetAppState();
}

// The extension compare ignores case: "Quiz.TTP" counts as a template.
bool is_template_path(const wxString& path)
{
    return wxFileName(path).GetExt().Lower() == "ttp";
}

} // namespace

void QuizmintFrame::BindFileCommands()
{
    Bind(wxEVT_MENU, &QuizmintFrame::OnNew, this, wxID_NEW);
    Bind(wxEVT_MENU, &QuizmintFrame::OnNewFromTemplate, this, ID_NEW_FROM_TEMPLATE);
    // The range wxID_FILE1 to wxID_FILE9 covers every recent-file entry; OnRecentFile turns the ID
    // back into a history index.
    Bind(wxEVT_MENU, &QuizmintFrame::OnRecentFile, this, wxID_FILE1, wxID_FILE9);
    // Handlers added with Bind are searched before the event table, so this wxID_SAVE handler runs
    // instead of the frame base's Save dialog.
    Bind(wxEVT_MENU, &QuizmintFrame::OnSave, this, wxID_SAVE);
    Bind(wxEVT_MENU, &QuizmintFrame::OnSaveAs, this, wxID_SAVEAS);
    Bind(wxEVT_MENU, &QuizmintFrame::OnSaveAsTemplate, this, ID_SAVE_AS_TEMPLATE);
    Bind(wxEVT_MENU, &QuizmintFrame::OnGenerateAll, this, ID_GENERATE_ALL);
    Bind(wxEVT_MENU, &QuizmintFrame::OnLimitToSelected, this, ID_LIMIT_TO_SELECTED);
    Bind(wxEVT_CLOSE_WINDOW, &QuizmintFrame::OnClose, this);
}

// True means go on: the test is unmodified, the user answered No and the changes are dropped, or
// the save succeeded; Cancel, or a failed or cancelled save, gives false.
bool QuizmintFrame::SaveBeforeContinuing()
{
    if (!state().GetTest().IsModified())
        return true;
    const int answer = wxMessageBox("Save current test before continuing?", "Save before continuing",
                                    wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxCANCEL)
        return false;
    if (answer == wxYES)
        return SaveTest();
    return true;
}

bool QuizmintFrame::SaveTest()
{
    // With no test path, as after New or a template, Save turns into Save As.
    if (state().testPath.empty())
        return SaveTestAs();
    return state().GetTest().SaveFile(state().testPath);
}

bool QuizmintFrame::SaveTestAs()
{
    const wxString path = AskForFile("Save test as", FileKind::Test, "tst", "Test file (*.tst)|*.tst",
                                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty())
        return false;
    if (!state().GetTest().SaveFile(path))
        return false;
    // The path is remembered only after a successful write, so later Saves go to it.
    state().testPath = path;
    return true;
}

bool QuizmintFrame::SaveTestAsTemplate()
{
    const wxString path = AskForFile("Save test template as", FileKind::Template, "ttp", "Test template (*.ttp)|*.ttp",
                                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Saving as a template leaves testPath unchanged, so the test's own Save target stays the
    // same.
    return !path.empty() && state().GetTest().SaveFile(path);
}

void QuizmintFrame::OnSave(wxCommandEvent&)
{
    SaveTest();
}

void QuizmintFrame::OnSaveAs(wxCommandEvent&)
{
    SaveTestAs();
}

void QuizmintFrame::OnSaveAsTemplate(wxCommandEvent&)
{
    SaveTestAsTemplate();
}

void QuizmintFrame::RunSelectDatabase()
{
    // Select Database is its own command; it runs here as if chosen from the menu.
    wxCommandEvent select(wxEVT_MENU, ID_SELECT_DATABASE);
    select.SetEventObject(this);
    // ProcessWindowEvent reaches whatever handler is bound to ID_SELECT_DATABASE.
    ProcessWindowEvent(select);
}

void QuizmintFrame::OnNew(wxCommandEvent&)
{
    if (IsDatabaseOpen()) {
        if (!SaveBeforeContinuing())
            return;
        ClearQuestionList();
        state().GetTest().Reset();
        state().testPath.clear();
    } else {
        // With no database, New starts by selecting one; the steps below run whether or not a
        // database was chosen.
        RunSelectDatabase();
    }
    m_questionPanel->ReleaseVariationPanel();
    ClearQuestionList();
    state().GetDatabase()->DropVariations();
    UpdateMenus();
    m_questionPanel->RefreshDatabase();
}

void QuizmintFrame::OnNewFromTemplate(wxCommandEvent&)
{
    if (!IsDatabaseOpen()) {
        RunSelectDatabase();
        // A cancelled database selection ends the command before a template is asked for.
        if (!IsDatabaseOpen())
            return;
    } else if (!SaveBeforeContinuing()) {
        return;
    }
    const wxString path = AskForFile("Select a template", FileKind::Template, "*.ttp", "Test templates (*.ttp)|*.ttp",
                                     wxFD_OPEN);
    if (path.empty() || !wxFileName::FileExists(path))
        return;
    LoadTemplate(path);
}

void QuizmintFrame::LoadTemplate(const wxString& path)
{
    ClearQuestionList();
    TestDocument& test = state().GetTest();
    test.Reset();
    // A loaded template enters the recent files but gets no test path, so Save asks for a new name
    // instead of overwriting the template.
    if (test.LoadFile(path, true)) {
        state().fileHistory.AddFileToHistory(path);
        state().testPath.clear();
    } else {
        // A failed load leaves an empty test behind, and the message text goes through
        // WithLoadRefusal.
        test.Reset();
        wxMessageBox(test.WithLoadRefusal("The file specified is not recognized as a test file."), "Loading Error",
                     wxOK | wxICON_ERROR, nullptr);
    }
    m_questionPanel->RefreshDatabase();
    UpdateMenus();
    Refresh();
}

void QuizmintFrame::ShowOpenDialog()
{
    // The save prompt comes before the file dialog, so cancelling it shows no dialog.
    if (!SaveBeforeContinuing())
        return;
    PlenkAppFrame::ShowOpenDialog();
}

void QuizmintFrame::OpenFile(const wxString& path)
{
    // The special path "/UPDATE" runs an update check instead of opening a file.
    if (path == "/UPDATE") {
        CheckForUpdates(this, false);
        return;
    }
    ClearQuestionList();
    TestDocument& test = state().GetTest();
    test.Reset();
    state().GetDatabase()->Close();
    // The questions that fail to generate are reported together once the test is shown.
    bool loaded = false;
    // Question reports gathered while loading are shown only after a successful load, once the
    // browser and menus are refreshed.
    const QuestionReports reports = GatherQuestionReports([&] { loaded = test.LoadFile(path, false); }, test);
    if (loaded) {
        state().fileHistory.AddFileToHistory(path);
        state().testPath = path;
    } else {
        // A damaged file leaves an empty test and no database.
        ClearQuestionList();
        test.Reset();
        state().GetDatabase()->Close();
        wxMessageBox(test.WithLoadRefusal("Could not load test file."), "Loading Error", wxOK | wxICON_ERROR, nullptr);
    }
    m_questionPanel->RefreshDatabase();
    UpdateMenus();
    wxCommandEvent limit(wxEVT_MENU, ID_LIMIT_TO_SELECTED);
    // Calling the handler directly flips m_limitToSelected and brings the menu check, tool and
    // browser into line with the new value.
    OnLimitToSelected(limit);
    Refresh();
    if (loaded)
        ReportQuestions(reports, this);
}

void QuizmintFrame::OnRecentFile(wxCommandEvent& event)
{
    // Example: with base ID wxID_FILE1, wxID_FILE3 gives index 2; an index past the history length
    // is ignored.
    const size_t index = static_cast<size_t>(event.GetId() - state().fileHistory.GetBaseId());
    if (index >= state().fileHistory.GetCount())
        return;
    const wxString path = state().fileHistory.GetHistoryFile(index);
    if (!SaveBeforeContinuing())
        return;
    // A template from the list starts a new test rather than being overwritten by Save.
    if (is_template_path(path))
        LoadTemplate(path);
    else
        OpenFile(path);
}

void QuizmintFrame::OnGenerateAll(wxCommandEvent&)
{
    const int answer = wxMessageBox("You are about to generate all questions in your test.\n This will replace the "
                                    "current questions. Do you wish to continue?",
                                    "Generate all", wxYES_NO | wxICON_EXCLAMATION, nullptr);
    if (answer != wxYES)
        return;
    TestDocument& test = state().GetTest();
    const QuestionReports reports = GatherQuestionReports([&] { test.RegenerateQuestions(); }, test);
    // An empty test is not marked modified by regeneration.
    if (!test.GetQuestions().empty())
        test.SetModified(true);
    m_questionPanel->ApplyZoom();
    m_questionPanel->RefreshMarks();
    m_questionPanel->GetDynamicPanel()->RenewInputPanelIfReadAgain();
    Refresh();
    ReportQuestions(reports, this);
}

void QuizmintFrame::OnLimitToSelected(wxCommandEvent&)
{
    m_limitToSelected = !m_limitToSelected;
    // The menu item and tool are touched only when they exist in the menu bar or toolbar.
    if (wxMenuBar* bar = GetMenuBar(); bar != nullptr && bar->FindItem(ID_LIMIT_TO_SELECTED) != nullptr)
        bar->Check(ID_LIMIT_TO_SELECTED, m_limitToSelected);
    if (wxToolBar* tools = GetToolBar(); tools != nullptr && tools->FindById(ID_LIMIT_TO_SELECTED) != nullptr)
        tools->ToggleTool(ID_LIMIT_TO_SELECTED, m_limitToSelected);
    if (m_questionPanel != nullptr)
        m_questionPanel->SetLimitToTest(m_limitToSelected);
}

void QuizmintFrame::OnClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed destroys the frame without asking to save.
    if (event.CanVeto() && !SaveBeforeContinuing()) {
        event.Veto();
        return;
    }
    Destroy();
}

void QuizmintFrame::OnStartup()
{
    if (state().wizard) {
        wxCommandEvent* wizard = new wxCommandEvent(wxEVT_MENU, ID_TEST_WIZARD);
        // The wizard is queued rather than run, so it opens from the event loop after start-up
        // returns.
        wxQueueEvent(this, wizard);
    }
    if (PlenkApp* app = GetPlenkApp())
        app->SetKeyHook(&MainKeyFilter);
}

} // namespace Quizmint
