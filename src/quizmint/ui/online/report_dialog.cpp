/*
 * Supplies what the report dialogs share. Subclasses build their layout from MakeMessageField,
 * MakeEmailRow and MakeButtonRow. MakeEmailRow and MakeButtonRow must both run before SendBody or
 * GetEmailField are used, since they set the e-mail, Send and Cancel pointers. SendBody runs one
 * blocking send, and OnClose refuses to close the dialog while it is running.
 */
#include "quizmint/ui/online/report_dialog.h"

#include "quizmint/app/online/report_transport.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace Quizmint {

ReportDialog::ReportDialog(wxWindow* parent, const wxString& title, const OnlineSettings& settings)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_settings(settings)
{
    Bind(wxEVT_BUTTON, &ReportDialog::OnWebsite, this, kIdWebsite);
    Bind(wxEVT_CLOSE_WINDOW, &ReportDialog::OnClose, this);
    // Escape acts as the Cancel button, which has this dialog-specific id instead of wxID_CANCEL.
    SetEscapeId(kIdCancel);
}

wxSizer* ReportDialog::MakeEmailRow(wxWindow* boxParent)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(boxParent, wxID_ANY, "Email address (optional):"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
             4);
    m_email = new wxTextCtrl(boxParent, wxID_ANY);
    row->Add(m_email, 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

wxTextCtrl* ReportDialog::MakeMessageField(wxWindow* boxParent)
{
    auto* field = new wxTextCtrl(boxParent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 200), wxTE_MULTILINE);
    // A 10-point fixed-pitch font (wxFONTFAMILY_MODERN).
    field->SetFont(wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    return field;
}

wxSizer* ReportDialog::MakeButtonRow()
{
    auto* row = new wxStdDialogButtonSizer();
    m_send = new wxButton(this, kIdSend, "&Send");
    m_cancel = new wxButton(this, kIdCancel, wxGetStockLabel(wxID_CANCEL));
    row->Add(m_send);
    row->Add(new wxButton(this, kIdWebsite, "&Website"));
    row->Add(m_cancel);
    row->AddStretchSpacer(1);
    return row;
}

void ReportDialog::SendBody(const wxString& path, const wxString& body)
{
    m_sending = true;
    m_send->Disable();
    m_cancel->Disable();
    ReportSendResult result;
    {
        // The busy cursor lasts only for the send, so it is gone before either message box
        // appears.
        wxBusyCursor busy;
        // The callback yields to the event loop while sending, so events still arrive. Send and
        // Cancel are disabled and m_sending is set first, so that a second Send or a close cannot
        // start during it.
        result = SendReport(m_settings, path, body, [] {
            if (wxTheApp != nullptr)
                wxTheApp->Yield(true);
        });
    }
    m_sending = false;
    m_send->Enable();
    m_cancel->Enable();
    if (result.sent) {
        wxMessageBox(kReportSentMessage, "Report Sent", wxOK | wxICON_INFORMATION);
        EndModal(kSent);
        return;
    }
    wxMessageBox(kReportFailedMessage, "Report Sending Failed", wxOK | wxICON_ERROR);
}

void ReportDialog::OnWebsite(wxCommandEvent&)
{
    wxLaunchDefaultBrowser(m_settings.WebsiteUrl(), wxBROWSER_NEW_WINDOW);
}

void ReportDialog::OnClose(wxCloseEvent& event)
{
    if (m_sending && event.CanVeto()) {
        event.Veto();
        return;
    }
    event.Skip();
}

void ShowMissingField(const wxString& message)
{
    wxMessageBox(message, "Missing field", wxOK | wxICON_ERROR);
}

} // namespace Quizmint
