#pragma once
// What the feedback and problem-report dialogs share: the e-mail row, the button row
// (Send, Website, Cancel) and the sending, during which Send and Cancel are disabled and
// the dialog cannot be closed.
#include "quizmint/app/online/online_settings.h"

#include <wx/dialog.h>

class wxButton;
class wxSizer;
class wxTextCtrl;

namespace Quizmint {

class ReportDialog : public wxDialog {
public:
    static constexpr int kIdSend = 5100;
    static constexpr int kIdCancel = 5101;
    static constexpr int kIdWebsite = 5102;
    static constexpr int kSent = 4;

    wxTextCtrl* GetEmailField() const { return m_email; }
    wxButton* GetSendButton() const { return m_send; }

protected:
    ReportDialog(wxWindow* parent, const wxString& title, const OnlineSettings& settings);

    // "Email address (optional):" and its field.
    wxSizer* MakeEmailRow(wxWindow* boxParent);
    // The multi-line text field of the dialogs.
    wxTextCtrl* MakeMessageField(wxWindow* boxParent);
    // Send, Website, Cancel and a stretch spacer.
    wxSizer* MakeButtonRow();

    // Sends the body to path; on success says so and ends the dialog, else says that it
    // failed and keeps the dialog open.
    void SendBody(const wxString& path, const wxString& body);

    const OnlineSettings& Settings() const { return m_settings; }

private:
    void OnWebsite(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    OnlineSettings m_settings;
    wxTextCtrl* m_email = nullptr;
    wxButton* m_send = nullptr;
    wxButton* m_cancel = nullptr;
    bool m_sending = false;
};

// A message box with no parent, as these dialogs show them.
void ShowMissingField(const wxString& message);

} // namespace Quizmint
