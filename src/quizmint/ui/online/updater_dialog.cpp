/*
 * Shows the offered updates as a check list and keeps checked entries that follow a checked
 * program executable unticked. The constructor ticks the entries up to and including the first
 * executable and leaves later ones unticked. Each toggle reruns ApplyToggleRule over the whole
 * list. The Website button opens the downloads page, and Cancel or closing the window ends the
 * dialog with kCancelled.
 */
#include "quizmint/ui/online/updater_dialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace Quizmint {
namespace {

constexpr int kIdWebsite = 5109;
constexpr int kIdCancel = 5101;
constexpr int kIdInstall = 5100;

} // namespace

UpdaterDialog::UpdaterDialog(wxWindow* parent, const std::vector<UpdateEntry>& updates, const OnlineSettings& settings)
    : wxDialog(parent, wxID_ANY, "Checking for updates", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_updates(updates),
      m_settings(settings)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Select the updates you wish to install:"), 0, wxALL, 4);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Available updates");
    m_list = new wxCheckListBox(box->GetStaticBox(), wxID_ANY);
    box->Add(m_list, 1, wxEXPAND | wxALL, 4);
    top->Add(box, 1, wxEXPAND | wxALL, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, kIdWebsite, "&Website"), 0, wxALL, 4);
    row->AddStretchSpacer(1);
    row->Add(new wxButton(this, kIdCancel, "&Cancel"), 0, wxALL, 4);
    row->Add(new wxButton(this, kIdInstall, "&Download and install updates"), 0, wxALL, 4);
    top->Add(row, 0, wxEXPAND);
    SetSizer(top);
    Layout();
    SetEscapeId(kIdCancel);

    // Example: database, executable, database come out ticked, ticked, unticked; with no
    // executable every entry is ticked.
    bool tick = true;
    for (const UpdateEntry& entry : m_updates) {
        const unsigned int item = m_list->Append(entry.GetDesc());
        m_list->Check(item, tick);
        if (entry.GetType() == "executable")
            tick = false;
    }

    Bind(wxEVT_BUTTON, &UpdaterDialog::OnWebsite, this, kIdWebsite);
    Bind(wxEVT_BUTTON, &UpdaterDialog::OnInstall, this, kIdInstall);
    Bind(wxEVT_BUTTON, &UpdaterDialog::OnCancel, this, kIdCancel);
    Bind(wxEVT_CHECKLISTBOX, &UpdaterDialog::OnToggle, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(kCancelled); });
}

void UpdaterDialog::ApplyToggleRule()
{
    bool programSeen = false;
    // The loop stops at the shorter of the list and the updates, so m_updates[i] stays in range.
    for (unsigned int i = 0; i < m_list->GetCount() && i < m_updates.size(); ++i) {
        if (!m_list->IsChecked(i))
            continue;
        if (m_updates[i].GetType() == "executable") {
            programSeen = true;
        } else if (programSeen) {
            m_list->Check(i, false);
            wxMessageBox("You must update Quizmint by itself.", "Update Executable", wxOK | wxICON_EXCLAMATION);
        }
    }
}

void UpdaterDialog::OnToggle(wxCommandEvent&)
{
    ApplyToggleRule();
}

void UpdaterDialog::OnWebsite(wxCommandEvent&)
{
    wxLaunchDefaultBrowser(m_settings.DownloadsPageUrl(), wxBROWSER_NEW_WINDOW);
}

void UpdaterDialog::OnCancel(wxCommandEvent&)
{
    EndModal(kCancelled);
}

} // namespace Quizmint
