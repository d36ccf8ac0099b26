#pragma once
// "Report A Problem": a description, an optional e-mail address, what the problem
// concerns and a test that shows it, sent to the report server.
#include "quizmint/ui/online/report_dialog.h"

class wxChoice;

namespace Quizmint {

class BugReportDialog : public ReportDialog {
public:
    explicit BugReportDialog(wxWindow* parent, const OnlineSettings& settings = LoadOnlineSettings());

    wxTextCtrl* GetDescriptionField() const { return m_description; }
    wxChoice* GetRelatedChoice() const { return m_related; }

private:
    void OnSend(wxCommandEvent& event);

    wxTextCtrl* m_description = nullptr;
    wxChoice* m_related = nullptr;
};

} // namespace Quizmint
