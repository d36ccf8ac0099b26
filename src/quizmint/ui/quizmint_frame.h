#pragma once
// The program's main window. It builds its menus, toolbar and status bar on the frame
// base, restores its geometry from the application state, and on destruction stores the
// geometry, writes the preferences and deletes the application state.
#include "quizmint/app/app_frame.h"

class wxMenu;
class wxMenuItem;
class wxShowEvent;
class wxToolBar;

namespace Quizmint {

class QuizmintFrame : public PlenkAppFrame {
public:
    QuizmintFrame();
    ~QuizmintFrame() override;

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
    // True when a question database is open.
    virtual bool IsDatabaseOpen() const { return false; }

    wxMenu* GetRecentFilesMenu() const { return m_recentMenu; }

private:
    void CreateToolBarAndStatusBar();
    void RestoreGeometry();
    void StoreGeometryAndPrefs();
    void OnClose(wxCloseEvent& event);
    void OnFirstShow(wxShowEvent& event);

    wxMenu* m_recentMenu = nullptr;
    wxMenuItem* m_recentItem = nullptr;
    wxRect m_pendingRect; // where the window goes once it is on screen
    wxToolBar* m_toolBar = nullptr;
    wxWindow* m_content = nullptr; // where the question browser goes
    bool m_limitToSelected = false;

    wxDECLARE_EVENT_TABLE();
};

// Preview (test paper, answer sheet) and page setup commands (quizmint_frame_print.cpp).
void BindPreviewAndPrintCommands(QuizmintFrame* frame);

// Allocates and constructs the main window (nothing else).
PlenkAppFrame* CreateMainFrame();

} // namespace Quizmint
