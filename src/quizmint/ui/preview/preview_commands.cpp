// The preview's editing commands, from its context menu, test menu and toolbar: each acts
// on the panel's selected question (and does nothing without one) unless it concerns the
// whole test. Each changes what the test prints and saves, so each marks it modified.
#include "quizmint/ui/preview/preview_frame.h"

#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/questions/question_failures.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/preview/preview_panel.h"
#include "quizmint/quizmintcore/generation_report.h"

#include <wx/numdlg.h>

namespace Quizmint {

// Regenerates the selected question's values; any other kind of selection, or a question with no
// engine question, is ignored.
void PreviewFrame::OnGenerate(wxCommandEvent&)
{
    auto* dynamic = dynamic_cast<DynamicQuestion*>(m_panel->GetSelectedQuestion());
    if (dynamic == nullptr || !dynamic->HasEngineQuestion())
        return;
    {
        wxBusyCursor busy;
        // Told once the pages show what it made, in the words of Generate All.
        const qm::GenerationErrorReporterScope held([](const wxString&) {});
        dynamic->GetEngineQuestion()->generate();
        GetTest().KeepWithinBounds(dynamic);
        dynamic->UpdateMarks();
        dynamic->ComputeBreaks();
    }
    GetTest().SetModified(true);
    RefreshPages();
    if (const wxString report = GeneratedQuestionReport(*dynamic); !report.empty())
        qm::reportGenerationError(report);
}

void PreviewFrame::OnQuestionSpace(wxCommandEvent&)
{
    Question* q = m_panel->GetSelectedQuestion();
    if (q == nullptr)
        return;
    const double suggested = q->GetSuggestedSpace();
    // A toggle: with suggested space 2.5, a question at 2.5 goes to 0 and any other space goes to
    // 2.5.
    q->SetSpace(q->GetSpace() == suggested ? 0.0 : suggested);
    GetTest().SetModified(true);
    RefreshPages();
}

void PreviewFrame::OnSuggestedMarks(wxCommandEvent&)
{
    if (Question* q = m_panel->GetSelectedQuestion(); q != nullptr) {
        q->ResetMarks();
        GetTest().SetModified(true);
        m_panel->Refresh();
    }
}

void PreviewFrame::OnSuggestedMarksForAll(wxCommandEvent&)
{
    // Works on a local copy of the list of question pointers.
    const std::vector<Question*> questions = GetTest().GetQuestions();
    for (Question* q : questions)
        q->ResetMarks();
    GetTest().SetModified(true);
    m_panel->Refresh();
}

void PreviewFrame::OnRemove(wxCommandEvent&)
{
    Question* q = m_panel->GetSelectedQuestion();
    if (q == nullptr)
        return;
    // The selection is cleared so the panel does not keep pointing at the removed question.
    GetTest().RemoveQuestion(q, true);
    m_panel->SelectQuestion(nullptr);
    RefreshPages();
}

void PreviewFrame::OnShiftTo(wxCommandEvent&)
{
    Question* q = m_panel->GetSelectedQuestion();
    if (q == nullptr)
        return;
    TestDocument& test = GetTest();
    const long count = long(test.GetQuestions().size());
    // Offers 1 ... count, starting at the question's own 1-based position; a cancel answers -1.
    const long number = wxGetNumberFromUser("Shift question to", "Question number:", "Shift Question To",
                                            test.IndexOf(q) + 1, 1, count, this);
    // The question is checked to still be in the test after the dialog; entering 3 moves it to
    // index 2.
    if (number < 1 || !test.Contains(q))
        return;
    test.MoveTo(q, int(number - 1));
    RefreshPages();
}

void PreviewFrame::OnIncludeMarks(wxCommandEvent&)
{
    TestDocument& test = GetTest();
    // Like codes, this only repaints the panel, whereas space, autospace, order and regeneration
    // go through RefreshPages.
    test.showMarks = !test.showMarks;
    test.SetModified(true);
    UpdateTestToggles();
    m_panel->Refresh();
}

void PreviewFrame::OnAutospace(wxCommandEvent&)
{
    TestDocument& test = GetTest();
    // Any autospace value other than 1 turns into 1.
    test.SetAutospace(test.GetAutospace() == 1 ? 0 : 1);
    test.SetModified(true);
    UpdateTestToggles();
    RefreshPages();
}

void PreviewFrame::OnShowCodes(wxCommandEvent&)
{
    TestDocument& test = GetTest();
    test.showCodes = !test.showCodes;
    test.SetModified(true);
    UpdateTestToggles();
    m_panel->Refresh();
}

} // namespace Quizmint
