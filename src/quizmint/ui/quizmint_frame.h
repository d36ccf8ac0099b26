#pragma once
// The program's main window. It builds its menus, toolbar and status bar on the frame
// base, places the question browser, keeps menus and tools in line with the database and
// the test, restores its geometry from the application state, and on destruction stores
// the geometry, writes the preferences and deletes the application state.
//
// Its commands live in one file per concern (quizmint_frame_*_commands.cpp), each
// binding its own handlers from CreateControls.
#include "quizmint/ui/file_folders.h"
#include "quizmint/ui/quizmint_frame_base.h"

class wxMenu;
class wxMenuItem;
class wxToolBar;

namespace Quizmint {

class BrowserHelpController;
class ContextHelpProvider;
class Question;
class QuestionPanel;

class QuizmintFrame : public PlenkAppFrame {
public:
    QuizmintFrame();
    ~QuizmintFrame() override;

    // Frame-base hooks.
    void OnStartup() override;
    void OpenFile(const wxString& path) override;
    void ShowOpenDialog() override;
    void CreateControls() override;
    void LayoutContent() override;
    bool BeginFileMenu(wxMenu* menu) override;
    bool BeginEditMenu(wxMenu* menu) override;
    bool BeginViewMenu(wxMenu* menu) override;
    void AddHelpMenuItems(wxMenu* menu) override;
    void AddMenus(wxMenuBar* bar) override;
    void Print() override; // quizmint_frame_print.cpp
    // The splash screen in about mode.
    void ShowAbout() override;

    // Brings enabled states and check marks in line with the open database and the test.
    void UpdateMenus();
    // True when a question database is open (the application state's holds its reader).
    bool IsDatabaseOpen() const;
    // Hands the browser an empty list before the database or the test is replaced.
    void ClearQuestionList();
    Question* GetCurrentQuestion() const;
    // The parent of the dialogs the window's commands open: the preview while one is on
    // screen (this window is hidden then, and a dialog of a hidden window would open
    // behind the preview), else this window.
    wxWindow* DialogParent();
    // After the preview was hidden or closed: the test may have changed there.
    void RefreshAfterPreview();

    // Asks to save a modified test; false when the teacher cancelled or the save was
    // cancelled or failed, so the caller must not go on.
    bool SaveBeforeContinuing();
    // The saves; each answers whether the test was written.
    bool SaveTest();
    bool SaveTestAs();
    bool SaveTestAsTemplate();

    QuestionPanel* GetQuestionPanel() const { return m_questionPanel; }
    wxMenu* GetRecentFilesMenu() const { return m_recentMenu; }
    bool IsLimitedToSelected() const { return m_limitToSelected; }
    BrowserHelpController* GetHelpController() const { return m_helpController; }

protected:
    // Every file selector of the window goes through here (tests replace it): the chosen
    // path, or empty when cancelled.
    virtual wxString ChooseFile(const wxString& message, const wxString& folder, const wxString& extension,
                                const wxString& wildcard, int flags);
    wxString SelectFile(const wxString& message, const wxString& extension, const wxString& wildcard,
                        int flags) override;
    // ChooseFile started in the kind's folder; a name saved without extension gets
    // `extension`. The chosen folder is remembered for the next selector of the kind.
    wxString AskForFile(const wxString& message, FileKind kind, const wxString& extension, const wxString& wildcard,
                        int flags);

private:
    void CreateToolBarAndStatusBar();
    void CreateHelp();
    void SetWindowIcon();
    void RestoreGeometry();
    void StoreGeometryAndPrefs();

    // quizmint_frame_file_commands.cpp
    void BindFileCommands();
    void OnNew(wxCommandEvent& event);
    void OnNewFromTemplate(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnSaveAsTemplate(wxCommandEvent& event);
    void OnGenerateAll(wxCommandEvent& event);
    void OnLimitToSelected(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void LoadTemplate(const wxString& path);
    void RunSelectDatabase();

    // quizmint_frame_browser_commands.cpp
    void BindBrowserCommands();
    void ForwardToQuestionPanel(wxCommandEvent& event);
    void OnGenerateQuestion(wxCommandEvent& event);
    void OnNavigationKey(wxKeyEvent& event);

    // quizmint_frame_help_commands.cpp
    void BindHelpCommands();
    void OnShowHelp(wxCommandEvent& event);
    void OnViewManual(wxCommandEvent& event);

    wxMenu* m_recentMenu = nullptr;
    wxMenuItem* m_recentItem = nullptr;
    wxToolBar* m_toolBar = nullptr;
    QuestionPanel* m_questionPanel = nullptr;
    BrowserHelpController* m_helpController = nullptr;
    ContextHelpProvider* m_helpProvider = nullptr;
    bool m_limitToSelected = false;
};

// Preview (test paper, answer sheet) and page setup commands (quizmint_frame_print.cpp).
void BindPreviewAndPrintCommands(QuizmintFrame* frame);
// The Test Header command (quizmint_frame_header_commands.cpp).
void BindHeaderCommands(QuizmintFrame* frame);
// Select Database, the test wizard, preferences and custom questions
// (quizmint_frame_dialog_commands.cpp).
void BindDialogCommands(QuizmintFrame* frame);

// Allocates and constructs the main window (nothing else).
PlenkAppFrame* CreateMainFrame();

} // namespace Quizmint
