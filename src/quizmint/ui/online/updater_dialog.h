#pragma once
// The list of offered updates, with a tick for each one to install.
#include "quizmint/app/online/online_settings.h"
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

    UpdaterDialog(wxWindow* parent, const std::vector<UpdateEntry>& updates, const OnlineSettings& settings);

    wxCheckListBox* GetList() const { return m_list; }

    // Program updates are installed on their own: unticks (with a message each) every
    // ticked item after a ticked program entry.
    void ApplyToggleRule();

    // Merges a downloaded (verified) update into the installed archive, with a progress
    // window of its own unless quiet; a failure is logged and leaves the archive as it was.
    static bool MergeDatabaseUpdate(const wxString& databasePath, const wxString& updatePath, bool quiet);

private:
    void OnWebsite(wxCommandEvent& event);
    void OnInstall(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnToggle(wxCommandEvent& event);

    wxCheckListBox* m_list = nullptr;
    std::vector<UpdateEntry> m_updates;
    OnlineSettings m_settings;
};

} // namespace Quizmint
