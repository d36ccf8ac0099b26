#pragma once
// "Preferences": the question preview zoom, the default folders, the start-up wizard and
// tooltip switches and the defaults for new tests. OK writes them into the application
// state (the preferences file is written when the program ends); Cancel changes nothing.
// The database folder is shown only: it is chosen in the database selection.
#include <wx/dialog.h>

class wxCheckBox;
class wxSpinCtrl;
class wxTextCtrl;

namespace Quizmint {

class PrefsDialog : public wxDialog {
public:
    static constexpr int ID_DEFAULTS = 1;
    static constexpr int ID_CHOOSE_SAVE_DIR = 2;
    static constexpr int ID_CHOOSE_DATABASE_DIR = 3;
    static constexpr int ID_CHOOSE_TEMPLATE_DIR = 4;

    explicit PrefsDialog(wxWindow* parent);

    wxSpinCtrl* GetZoom() const { return m_zoom; }
    wxTextCtrl* GetSaveDir() const { return m_saveDir; }
    wxTextCtrl* GetDatabaseDir() const { return m_databaseDir; }
    wxTextCtrl* GetTemplateDir() const { return m_templateDir; }
    wxCheckBox* GetWizard() const { return m_wizard; }
    wxCheckBox* GetAutospace() const { return m_autospace; }
    wxCheckBox* GetShowCodes() const { return m_showCodes; }

protected:
    // The folder selector (tests replace it): the chosen folder, or empty.
    virtual wxString ChooseFolder(const wxString& message, const wxString& start);

private:
    void OnDefaults(wxCommandEvent& event);
    void OnChooseFolder(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxSpinCtrl* m_zoom = nullptr;
    wxTextCtrl* m_saveDir = nullptr;
    wxTextCtrl* m_databaseDir = nullptr;
    wxTextCtrl* m_templateDir = nullptr;
    wxCheckBox* m_wizard = nullptr;
    wxCheckBox* m_autospace = nullptr;
    wxCheckBox* m_showCodes = nullptr;
    wxCheckBox* m_showMarks = nullptr;
    wxCheckBox* m_tooltips = nullptr;
};

} // namespace Quizmint
