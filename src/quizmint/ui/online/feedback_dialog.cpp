/*
 * Builds the customer feedback dialog and sends its message. The constructor lays out the
 * introduction, the message field and the shared e-mail and button rows. OnSend refuses an empty
 * message, then fills FeedbackFields with the current time, the e-mail text, the usage statistics
 * and the message. It sends FeedbackBody's result to "/feedback.php" through the base dialog.
 */
#include "quizmint/ui/online/feedback_dialog.h"

#include "quizmint/app/online/report_body.h"
#include "quizmint/app/main_window.h"
#include "quizmint/app/online/usage_statistics.h"

#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Quizmint {
namespace {

const char* const kFeedbackIntroduction =
    "We welcome any feedback to CORVANTA. Please leave your feedback message below. Some statistics about your usage "
    "of the software will be sent along with the feedback message. This will only be used to improve the software. "
    "No personal information is sent.\n\nPlease note that this is not a support request. If you need support for "
    "CORVANTA please contact us by going to our website.\nThis is also not for reporting a bug/issue. Please select "
    "the 'Report A Problem' option from the Help menu if you wish to do so.";

// The usage statistics with this system's description, the primary screen's size and the
// main window's menu labels.
wxString usage_statistics_text()
{
    // The primary display's size in pixels, taken when the statistics are built, that is at each
    // Send.
    const wxSize screen = wxGetDisplaySize();
    // The lambda turns a menu id into its label in the main window's menu bar, looking the window
    // up on each call. It gives an empty string when there is no window, no menu bar or no such
    // item.
    return UsageStatistics::Global().ToXml(wxGetOsDescription(), screen.GetWidth(), screen.GetHeight(), [](int id) {
        wxFrame* frame = GetMainWindow();
        wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
        if (bar == nullptr || bar->FindItem(id) == nullptr)
            return wxString();
        return bar->GetLabel(id);
    });
}

} // namespace

FeedbackDialog::FeedbackDialog(wxWindow* parent, const OnlineSettings& settings)
    : ReportDialog(parent, "Customer Feedback", settings)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* intro = new wxStaticBoxSizer(wxHORIZONTAL, this, "Customer Feedback");
    auto* text = new wxStaticText(intro->GetStaticBox(), wxID_ANY, kFeedbackIntroduction);
    text->Wrap(400);
    intro->Add(text, 1, wxEXPAND);
    top->Add(intro, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* messageBox = new wxStaticBoxSizer(wxVERTICAL, this, "Feedback Message");
    m_message = MakeMessageField(messageBox->GetStaticBox());
    messageBox->Add(m_message, 1, wxEXPAND);
    messageBox->Add(MakeEmailRow(messageBox->GetStaticBox()), 0, wxEXPAND | wxTOP, 4);
    top->Add(messageBox, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
    top->Add(MakeButtonRow(), 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, &FeedbackDialog::OnSend, this, kIdSend);
}

void FeedbackDialog::OnSend(wxCommandEvent&)
{
    // Only an empty message is refused; an empty e-mail field is passed on as it is.
    if (m_message->GetValue().empty()) {
        ShowMissingField("Message must not be empty!");
        return;
    }
    FeedbackFields fields;
    fields.date = wxDateTime::Now();
    fields.email = GetEmailField()->GetValue();
    fields.statistics = usage_statistics_text();
    fields.message = m_message->GetValue();
    SendBody("/feedback.php", FeedbackBody(fields));
}

} // namespace Quizmint
