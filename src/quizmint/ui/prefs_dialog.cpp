/*
 * Builds the Preferences dialog as four framed groups above a Defaults/OK/Cancel row, then fills
 * the controls from the application state when there is one. Defaults only refills the controls;
 * OK copies them back into the state, turning the zoom percentage into a ratio, and applies the
 * tooltip switch to the question panels at once. Cancel is left to the dialog's standard handling,
 * so nothing is written. The database folder box is disabled and OK never reads it.
 */
#include "quizmint/ui/prefs_dialog.h"

#include "platform/user_paths.h"
#include "quizmint/app/app_state.h"
#include "quizmint/panels/restriction_window.h"

#include <cmath>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Quizmint {

namespace {

constexpr int kBorder = 4;

// A folder box and its "..." button, in a row.
wxTextCtrl* folder_row(wxWindow* parent, wxSizer* box, int buttonId)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxTextCtrl(parent, wxID_ANY);
    row->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    row->Add(new wxButton(parent, buttonId, "...", wxDefaultPosition, wxSize(40, -1)), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    box->Add(row, 0, wxEXPAND);
    return text;
}

} // namespace

PrefsDialog::PrefsDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Preferences", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* preview = new wxStaticBoxSizer(wxVERTICAL, this, "Question Preview");
    wxWindow* previewBox = preview->GetStaticBox();
    auto* zoomRow = new wxBoxSizer(wxHORIZONTAL);
    zoomRow->Add(new wxStaticText(previewBox, wxID_ANY, "Question zoom ratio:"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 kBorder);
    // Percent from 50 to 200, starting at 130 when there is no application state.
    m_zoom = new wxSpinCtrl(previewBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 50,
                            200, 130);
    zoomRow->Add(m_zoom, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    zoomRow->Add(new wxStaticText(previewBox, wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    preview->Add(zoomRow);
    top->Add(preview, 0, wxEXPAND | wxALL, kBorder);

    auto* files = new wxStaticBoxSizer(wxVERTICAL, this, "File Locations");
    wxWindow* filesBox = files->GetStaticBox();
    // A 400 by 1 spacer gives the folder group its minimum width.
    files->Add(400, 1);
    files->Add(new wxStaticText(filesBox, wxID_ANY, "Default save directory:"), 0, wxALL, kBorder);
    m_saveDir = folder_row(filesBox, files, ID_CHOOSE_SAVE_DIR);
    files->Add(new wxStaticText(filesBox, wxID_ANY, "Default question database directory:"), 0, wxALL, kBorder);
    m_databaseDir = folder_row(filesBox, files, ID_CHOOSE_DATABASE_DIR);
    files->Add(new wxStaticText(filesBox, wxID_ANY, "Default test template directory:"), 0, wxALL, kBorder);
    m_templateDir = folder_row(filesBox, files, ID_CHOOSE_TEMPLATE_DIR);
    // The database folder is shown only; its button stays enabled but its click does nothing.
    m_databaseDir->Disable();
    top->Add(files, 0, wxEXPAND | wxALL, kBorder);

    auto* misc = new wxStaticBoxSizer(wxVERTICAL, this, "Miscellaneous");
    m_wizard = new wxCheckBox(misc->GetStaticBox(), wxID_ANY, "Show test wizard at startup");
    m_tooltips = new wxCheckBox(misc->GetStaticBox(), wxID_ANY, "Show tooltips for input boxes");
    misc->Add(m_wizard, 0, wxALL, kBorder);
    misc->Add(m_tooltips, 0, wxALL, kBorder);
    top->Add(misc, 0, wxEXPAND | wxALL, kBorder);

    auto* defaults = new wxStaticBoxSizer(wxVERTICAL, this, "Test Defaults");
    auto* defaultsRow = new wxBoxSizer(wxHORIZONTAL);
    m_autospace = new wxCheckBox(defaults->GetStaticBox(), wxID_ANY, "Autospace");
    m_showCodes = new wxCheckBox(defaults->GetStaticBox(), wxID_ANY, "Show codes");
    m_showMarks = new wxCheckBox(defaults->GetStaticBox(), wxID_ANY, "Show marks");
    // The three test defaults sit side by side in one row.
    for (wxCheckBox* box : {m_autospace, m_showCodes, m_showMarks})
        defaultsRow->Add(box, 0, wxALL, kBorder);
    defaults->Add(defaultsRow, 0, wxEXPAND);
    top->Add(defaults, 0, wxEXPAND | wxALL, kBorder);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_DEFAULTS, "&Defaults"), 0, wxALL, kBorder);
    auto* ok = new wxButton(this, wxID_OK, "&OK");
    buttons->Add(ok, 0, wxALL, kBorder);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, kBorder);
    top->Add(buttons, 0, wxEXPAND | wxALL, kBorder);

    SetSizerAndFit(top);
    Layout();

    if (const AppState* state = GetAppState()) {
        m_wizard->SetValue(state->wizard);
        m_tooltips->SetValue(state->tooltips);
        m_autospace->SetValue(state->autospace);
        m_showCodes->SetValue(state->showCodes);
        m_showMarks->SetValue(state->showMarks);
        // The state keeps the zoom as a ratio: 1.3 shows as 130, and truncation turns 1.299 into
        // 129.
        m_zoom->SetValue(static_cast<int>(std::trunc(state->zoom * 100.0)));
        // ChangeValue fills the boxes without sending text-change events.
        m_saveDir->ChangeValue(state->saveDir);
        m_databaseDir->ChangeValue(state->databaseDir);
        m_templateDir->ChangeValue(state->templateDir);
    }
    // Enter in the dialog presses OK.
    ok->SetDefault();
    m_zoom->SetToolTip("Adjust size of question preview as shown when selecting a question.");
    m_saveDir->SetToolTip("Default location to save test files (.tst)");
    m_databaseDir->SetToolTip("Location to look for your installed databases.");
    m_templateDir->SetToolTip("Default location to save and look for test templates.");
    m_wizard->SetToolTip("Show the Test Wizard when CORVANTA starts up.");
    m_tooltips->SetToolTip("Show tooltips for the input boxes when customizing a question.");
    m_autospace->SetToolTip("New tests should default to use autospacing between questions.");
    m_showCodes->SetToolTip("New tests should default to show codes.");
    m_showMarks->SetToolTip("New tests should default to include marks.");

    Bind(wxEVT_BUTTON, &PrefsDialog::OnDefaults, this, ID_DEFAULTS);
    Bind(wxEVT_BUTTON, &PrefsDialog::OnChooseFolder, this, ID_CHOOSE_SAVE_DIR);
    Bind(wxEVT_BUTTON, &PrefsDialog::OnChooseFolder, this, ID_CHOOSE_TEMPLATE_DIR);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) {}, ID_CHOOSE_DATABASE_DIR); // the database folder is not chosen here
    // OnOk ends the dialog itself and does not Skip, so the dialog's default OK handling does not
    // run.
    Bind(wxEVT_BUTTON, &PrefsDialog::OnOk, this, wxID_OK);
}

void PrefsDialog::OnDefaults(wxCommandEvent&)
{
    const wxString documents = wxString::FromUTF8(platform::documents_dir().string());
    const AppState* state = GetAppState();
    // The same 130 as the spin control's initial value; the save and template folders both go to
    // the user's documents folder.
    m_zoom->SetValue(130);
    m_saveDir->ChangeValue(documents);
    m_templateDir->ChangeValue(documents);
    // Without application state this becomes the separator followed by "db"; OK never stores this
    // box.
    m_databaseDir->ChangeValue((state != nullptr ? state->GetProgramDir() : wxString()) +
                               wxFileName::GetPathSeparator() + "db");
    m_wizard->SetValue(true);
    m_tooltips->SetValue(true);
    m_autospace->SetValue(false);
    m_showCodes->SetValue(true);
    m_showMarks->SetValue(true);
}

wxString PrefsDialog::ChooseFolder(const wxString& message, const wxString& start)
{
    return wxDirSelector(message, start, wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);
}

void PrefsDialog::OnChooseFolder(wxCommandEvent& event)
{
    // Any button other than the save one picks the template folder; the selector starts from the
    // database folder box's text.
    const bool save = event.GetId() == ID_CHOOSE_SAVE_DIR;
    wxTextCtrl* box = save ? m_saveDir : m_templateDir;
    const wxString chosen = ChooseFolder(save ? "Choose default save directory" : "Choose test templates directory",
                                         m_databaseDir->GetValue());
    // An empty answer, as from a cancelled selector, leaves the box as it was.
    if (!chosen.empty())
        box->ChangeValue(chosen);
}

void PrefsDialog::OnOk(wxCommandEvent&)
{
    // Without application state nothing is stored, yet the dialog still ends with OK.
    if (AppState* state = GetAppState()) {
        state->saveDir = m_saveDir->GetValue();
        state->templateDir = m_templateDir->GetValue();
        state->wizard = m_wizard->GetValue();
        state->tooltips = m_tooltips->GetValue();
        // Hands the new tooltip switch to the question panels straight away.
        qm::RestrictionWindow::setEnabled(state->tooltips);
        state->autospace = m_autospace->GetValue();
        state->showCodes = m_showCodes->GetValue();
        state->showMarks = m_showMarks->GetValue();
        // Example: 150 in the spin control is stored as 1.5.
        state->zoom = m_zoom->GetValue() / 100.0;
    }
    EndModal(wxID_OK);
}

} // namespace Quizmint
