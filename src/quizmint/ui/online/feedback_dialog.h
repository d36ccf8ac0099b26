#pragma once
// "Customer Feedback": a message, an optional e-mail address and the usage statistics,
// sent to the report server.
#include "quizmint/ui/online/report_dialog.h"

namespace Quizmint {

class FeedbackDialog : public ReportDialog {
public:
    explicit FeedbackDialog(wxWindow* parent, const OnlineSettings& settings = LoadOnlineSettings());

    wxTextCtrl* GetMessageField() const { return m_message; }

private:
    void OnSend(wxCommandEvent& event);

    wxTextCtrl* m_message = nullptr;
};

} // namespace Quizmint
