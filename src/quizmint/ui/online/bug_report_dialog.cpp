/*
 * Builds the problem-report dialog and sends its report. The constructor lays out the
 * introduction, a subject choice, the description field and the shared e-mail and button rows. The
 * choice's question, test and database entries appear only when a database with questions is open.
 * OnSend checks the description and subject, then gathers the current question, test and database
 * into a BugReportSource. MakeBugReportBody turns that into the body, which the base dialog sends
 * to "/bugreport.php".
 */
#include "quizmint/ui/online/bug_report_dialog.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/online/bug_report_attachment.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/plenk_app.h"
#include "quizmint/ui/quizmint_frame.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace Quizmint {
namespace {

const char* const kBugReportIntroduction =
    "This form lets you report a bug/issue with CORVANTA or one of the databases. We do not collect any personal "
    "information, but just the version of software used, the operating system you are running and information about "
    "the current database and question. This information is directly sent to Plenk && Tavrin Zidodadoduve.\n\n"
    "Please leave a detailed description of the problem you have encountered, so that we can attend to it.\nYou may "
    "optionally leave an email address if you wish to be notified about the progress of this particular problem.\n\n"
    "Please note that this is not a support request. If you need support for CORVANTA please contact us by going to "
    "our website.";
const char* const kPickSubject = "Please select what the problem is related to.";

// The main frame's current question, or null when there is no application, the main frame is not a
// QuizmintFrame, or it has no question.
const Question* shown_question()
{
    PlenkApp* app = GetPlenkApp();
    auto* frame = app != nullptr ? dynamic_cast<QuizmintFrame*>(app->GetMainFrame()) : nullptr;
    return frame != nullptr ? frame->GetCurrentQuestion() : nullptr;
}

} // namespace

BugReportDialog::BugReportDialog(wxWindow* parent, const OnlineSettings& settings)
    : ReportDialog(parent, "Report A Problem", settings)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* intro = new wxStaticBoxSizer(wxHORIZONTAL, this, "Reporting a problem");
    auto* text = new wxStaticText(intro->GetStaticBox(), wxID_ANY, kBugReportIntroduction);
    // Wraps the introduction at 400 pixels; without it the text is one long line that
    // SetSizerAndFit would size the dialog to.
    text->Wrap(400);
    intro->Add(text, 1, wxEXPAND);
    top->Add(intro, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* problem = new wxStaticBoxSizer(wxVERTICAL, this, "Problem description");
    wxWindow* box = problem->GetStaticBox();
    auto* relatedRow = new wxBoxSizer(wxHORIZONTAL);
    relatedRow->Add(new wxStaticText(box, wxID_ANY, "Problem related to:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_related = new wxChoice(box, wxID_ANY);
    m_related->Append("(Pick one)");
    m_related->Append("CORVANTA Quizmint (General)");
    AppState* state = GetAppState();
    QuestionDatabase* database = state != nullptr ? state->GetDatabase() : nullptr;
    // With no database, or an empty one, the choice holds only "(Pick one)" and the general entry,
    // so indices 2 to 4 exist only here.
    if (database != nullptr && database->CountQuestions() > 0) {
        m_related->Append("Current Question");
        m_related->Append("Current Test");
        m_related->Append("Current Database [" + database->GetTitle() + "]");
    }
    // Starts on "(Pick one)", so OnSend refuses to send until the user picks a subject.
    m_related->SetSelection(0);
    relatedRow->Add(m_related, 0, wxALIGN_CENTER_VERTICAL);
    problem->Add(relatedRow, 0, wxEXPAND | wxBOTTOM, 4);
    m_description = MakeMessageField(box);
    problem->Add(m_description, 1, wxEXPAND);
    problem->Add(MakeEmailRow(box), 0, wxEXPAND | wxTOP, 4);
    top->Add(problem, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
    top->Add(MakeButtonRow(), 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, &BugReportDialog::OnSend, this, kIdSend);
}

void BugReportDialog::OnSend(wxCommandEvent&)
{
    if (m_description->GetValue().empty()) {
        ShowMissingField("Description must not be empty!");
        return;
    }
    const int subject = m_related->GetSelection();
    // GetSelection returns -1 when nothing is selected, so that case is refused along with any
    // index up to kSubjectNone.
    if (subject <= kSubjectNone) {
        ShowMissingField(kPickSubject);
        return;
    }
    AppState* state = GetAppState();
    BugReportSource source;
    source.subject = subject;
    source.shownQuestion = shown_question();
    source.currentTest = state != nullptr ? &state->GetTest() : nullptr;
    source.database = state != nullptr ? state->GetDatabase() : nullptr;
    source.description = m_description->GetValue();
    source.email = GetEmailField()->GetValue();
    wxString body;
    // When the body cannot be built, a subject above kSubjectDatabase gets the pick-subject
    // message again; any other subject is reported as the test failing to attach.
    if (!MakeBugReportBody(source, body)) {
        if (subject > kSubjectDatabase)
            ShowMissingField(kPickSubject);
        else
            wxMessageBox("The test could not be attached to the report.", "Report A Problem", wxOK | wxICON_ERROR);
        return;
    }
    SendBody("/bugreport.php", body);
}

} // namespace Quizmint
