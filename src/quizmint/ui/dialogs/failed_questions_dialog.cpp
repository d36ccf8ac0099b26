#include "quizmint/ui/dialogs/failed_questions_dialog.h"

#include <wx/artprov.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Quizmint {

namespace {

wxString failure_list(const std::vector<QuestionFailure>& failures)
{
    wxString list;
    for (const QuestionFailure& failure : failures) {
        if (!list.empty())
            list += "\n";
        list += failure.Name() + ": " + IndentedReason(failure.reason);
    }
    return list;
}

// A message box whose message is a heading over a list as long as the test: the list shows
// in a read-only text that scrolls, so that the box never grows past the screen. Its message
// holds both, as any message box's does.
class FailedQuestionsDialog : public wxMessageDialogBase {
public:
    FailedQuestionsDialog(wxWindow* parent, const wxString& heading, const wxString& list)
        : wxMessageDialogBase(parent, heading + "\n\n" + list, "Generation Error", wxOK | wxICON_ERROR)
    {
        Create(GetParent(), wxID_ANY, GetCaption(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        auto* text = new wxBoxSizer(wxVERTICAL);
        text->Add(new wxStaticText(this, wxID_ANY, heading), 0, wxBOTTOM, 8);
        auto* entries = new wxTextCtrl(this, wxID_ANY, list, wxDefaultPosition, FromDIP(wxSize(560, 220)),
                                       wxTE_MULTILINE | wxTE_READONLY);
        text->Add(entries, 1, wxEXPAND);
        auto* body = new wxBoxSizer(wxHORIZONTAL);
        body->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX)), 0,
                  wxRIGHT, 12);
        body->Add(text, 1, wxEXPAND);
        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(body, 1, wxEXPAND | wxALL, 12);
        if (wxSizer* buttons = CreateSeparatedButtonSizer(wxOK))
            all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
        SetSizerAndFit(all);
        CentreOnParent();
        SetEscapeId(wxID_OK);
    }
};

} // namespace

void ReportQuestions(const QuestionReports& reports, wxWindow* parent)
{
    if (reports.empty())
        return;
    const wxString failed = reports.failed.size() == 1
                                ? wxString("1 question could not be generated:")
                                : wxString::Format("%zu questions could not be generated:", reports.failed.size());
    const wxString codeErrors = reports.codeErrors.size() == 1
                                    ? wxString("1 question printed with an error in its code:")
                                    : wxString::Format("%zu questions printed with an error in their code:",
                                                       reports.codeErrors.size());
    // The first section's heading heads the box; the second's stands in the list. With
    // both, the box's heading counts both, as the second section may stand far down.
    wxString heading = codeErrors;
    wxString list = failure_list(reports.codeErrors);
    if (!reports.failed.empty()) {
        heading = failed;
        if (!reports.codeErrors.empty())
            heading = failed.BeforeLast(':') + (reports.codeErrors.size() == 1
                                                    ? wxString(" and 1 printed with an error in its code:")
                                                    : wxString::Format(" and %zu printed with an error in their code:",
                                                                       reports.codeErrors.size()));
        const wxString rest = list;
        list = failure_list(reports.failed);
        if (!rest.empty())
            list += "\n\n" + codeErrors + "\n\n" + rest;
    }
    FailedQuestionsDialog dialog(parent, heading, list);
    dialog.ShowModal();
}

} // namespace Quizmint
