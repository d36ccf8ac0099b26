#pragma once
// The frame base of the program's main window: a content panel with an optional
// instruction box, a menu bar assembled from standard File, Edit, View and Help menus
// into which a derived window hooks its own items, open and save dialogs that end in
// overridable hooks, and command routing that offers menu commands to the focused
// control first (so Cut, Copy and Paste reach the focused text field).
#include <wx/frame.h>
#include <wx/string.h>

class wxBoxSizer;
class wxMenu;
class wxMenuBar;
class wxPanel;
class wxStaticBoxSizer;
class wxStaticText;

class PlenkAppFrame : public wxFrame {
public:
    // Standard items of the File menu (fileMenuItems) and the Edit menu (editMenuItems).
    enum FileItems { FILE_LOAD = 1, FILE_SAVE = 2, FILE_PRINT = 4 };
    enum EditItems { EDIT_CUT = 1, EDIT_COPY = 2, EDIT_PASTE = 4, EDIT_DELETE = 8, EDIT_SELECT_ALL = 16 };
    // The About command without a menu item.
    static constexpr int ID_ABOUT_SHORTCUT = 100;

    PlenkAppFrame(const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_FRAME_STYLE);
    ~PlenkAppFrame() override;

    // Hooks, with the base behaviour noted.
    virtual void OnStartup() {}                        // nothing
    virtual void OpenFile(const wxString& /*path*/) {} // nothing
    virtual void SaveFile(const wxString& /*path*/) {} // nothing
    virtual void Print() {}                            // nothing
    virtual void ShowOpenDialog();
    virtual void ShowSaveDialog();
    virtual void ShowAbout();
    virtual void Exit();           // Close(false): may be vetoed
    virtual void CreateControls(); // CreateLayout, then CreateMenus
    virtual void LayoutContent();  // a 100 x 100 spacer
    virtual bool BeginFileMenu(wxMenu*) { return true; }
    virtual void EndFileMenu(wxMenu*) {}
    virtual bool BeginEditMenu(wxMenu*) { return true; }
    virtual void EndEditMenu(wxMenu*) {}
    virtual bool BeginViewMenu(wxMenu*) { return true; }
    virtual void EndViewMenu(wxMenu*) {}
    virtual void AddHelpMenuItems(wxMenu*) {}
    virtual void AddMenus(wxMenuBar*) {}
    virtual void CreateLayout();
    virtual void CreateMenus();
    virtual void OnSize(wxSizeEvent& event);

    bool ProcessEvent(wxEvent& event) override;

    void SetInstructions(const wxString& text);
    void SetOpenFileTypes(const wxString& wildcard, const wxString& extension);
    void SetSaveFileTypes(const wxString& wildcard, const wxString& extension);

    wxPanel* GetContentPanel() const { return m_contentPanel; }
    wxStaticText* GetInstructionText() const { return m_instructionText; }
    bool IsInstructionBoxShown() const;

    int fileMenuItems = 0;
    int editMenuItems = 31;
    bool showFileMenu = true;
    bool showEditMenu = true;
    bool showViewMenu = false;

protected:
    // Event-table handlers, which call the hooks.
    void OnOpenCommand(wxCommandEvent&) { ShowOpenDialog(); }
    void OnSaveCommand(wxCommandEvent&) { ShowSaveDialog(); }
    void OnPrintCommand(wxCommandEvent&) { Print(); }
    void OnExitCommand(wxCommandEvent&) { Exit(); }
    void OnAboutCommand(wxCommandEvent&) { ShowAbout(); }
    void OnSizeEvent(wxSizeEvent& event) { OnSize(event); }

    // The file selector; answers the chosen path or empty. Derived windows and tests
    // may replace it.
    virtual wxString SelectFile(const wxString& message, const wxString& extension, const wxString& wildcard,
                                int flags);

    wxString m_saveWildcard = "*.*";
    wxString m_openWildcard = "*.*";
    wxString m_saveExtension;
    wxString m_openExtension;
    wxPanel* m_contentPanel = nullptr;
    wxBoxSizer* m_panelSizer = nullptr;
    wxStaticBoxSizer* m_instructionSizer = nullptr;
    wxStaticText* m_instructionText = nullptr;
    wxBoxSizer* m_contentSizer = nullptr;

    wxDECLARE_EVENT_TABLE();
};
