#pragma once
// The list of offered updates, with a tick for each one to install.
#include "quizmint/app/online/update_entry.h"

#include <vector>
#include <wx/dialog.h>

class wxCheckListBox;

namespace Quizmint {

class UpdaterDialog : public wxDialog {
public:
    // Modal results.
    static constexpr int kUpdatedOpenDatabase = 2;
    static constexpr int kFinished = 4;
    static constexpr int kCancelled = 16;

    UpdaterDialog(wxWindow* parent, const std::vector<UpdateEntry>& updates, const wxString& downloadsPageUrl);

    wxCheckListBox* GetList() const { return m_list; }

    // Program updates are installed on their own: unticks (with a message each) every
    // ticked item after a ticked program entry.
    void ApplyToggleRule();

private:
    void OnWebsite(wxCommandEvent& event);
    void OnInstall(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnToggle(wxCommandEvent& event);

    wxCheckListBox* m_list = nullptr;
    std::vector<UpdateEntry> m_updates;
    wxString m_downloadsPageUrl;
};

} // namespace Quizmint
