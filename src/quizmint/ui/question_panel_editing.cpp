// The question browser's editing of the test for the current question: include and
// remove, insert at a place, move, question number and marks, and the test's flags.
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_panel.h"

#include <wx/numdlg.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace Quizmint {

namespace {

// The toolkit's number entry dialog; -1 when cancelled.
long ask_number(wxWindow* parent, const wxString& message, const wxString& caption, long max)
{
    wxNumberEntryDialog dialog(parent, message, "Number:", caption, 1, 1, max);
    return dialog.ShowModal() == wxID_OK ? dialog.GetValue() : -1;
}

} // namespace

void QuestionPanel::OnInclude(wxCommandEvent& event)
{
    if (m_current && BrowserTest().Contains(m_current.get())) {
        OnRemove(event);
        return;
    }
    AddCurrentToTest(-1);
}

void QuestionPanel::OnRemove(wxCommandEvent&)
{
    TestDocument& test = BrowserTest();
    if (!m_current || !test.Contains(m_current.get()))
        return;
    const QuestionRef removed = m_current; // let go of last, once the browser is off it
    test.RemoveQuestion(removed.get(), true);
    if (m_testOnly) {
        const int v = m_slider->GetValue();
        SelectChapter(kChoiceTestOnly);
        const int last = static_cast<int>(m_list.size()) - 1;
        const int i = std::min(v - 1, last);
        if (i >= 0) {
            m_current = m_list[i];
            m_slider->SetValue(i + 1);
            m_positionBox->ChangeValue(wxString::Format("%i", i + 1));
        } else {
            m_current.reset();
        }
        m_display->SetQuestion(m_current.get());
    }
    UpdateDetails();
}

void QuestionPanel::OnInsertAtEnd(wxCommandEvent&)
{
    AddCurrentToTest(-1);
}

void QuestionPanel::OnInsertAtBeginning(wxCommandEvent& event)
{
    // The command toggles: a question already in the test leaves it, the way Remove
    // takes it out (the browser moves on before the test lets go of it).
    if (m_current && BrowserTest().Contains(m_current.get())) {
        OnRemove(event);
        return;
    }
    AddCurrentToTest(0);
}

void QuestionPanel::OnInsertAt(wxCommandEvent&)
{
    TestDocument& test = BrowserTest();
    const long number = ask_number(this, "Insert question at:", "Insert Question At",
                                   static_cast<long>(test.GetQuestions().size()) + 1);
    if (number < 0)
        return;
    if (!m_current || !test.Contains(m_current.get())) {
        AddCurrentToTest(static_cast<int>(number - 1));
        return;
    }
    test.MoveTo(m_current.get(), static_cast<int>(number - 1));
    UpdateDetails();
}

void QuestionPanel::AddCurrentToTest(int index)
{
    BrowserTest().AddQuestion(m_current.get(), index, true);
    UpdateDetails();
    // The picture drawn before may be of a variation the test has just failed.
    m_display->InvalidateCache();
    m_display->Refresh();
}

void QuestionPanel::OnShiftTo(wxCommandEvent&)
{
    TestDocument& test = BrowserTest();
    if (!m_current || !test.Contains(m_current.get()))
        return;
    const long number = ask_number(this, "Shift question to:", "Shift Question To",
                                   static_cast<long>(test.GetQuestions().size()));
    if (number < 0)
        return;
    test.MoveTo(m_current.get(), static_cast<int>(number - 1));
    UpdateDetails();
}

void QuestionPanel::OnMoveUp(wxCommandEvent&)
{
    if (m_current)
        BrowserTest().MoveUp(m_current.get());
    UpdateDetails();
}

void QuestionPanel::OnMoveDown(wxCommandEvent&)
{
    if (m_current)
        BrowserTest().MoveDown(m_current.get());
    UpdateDetails();
}

void QuestionPanel::OnNumber(wxSpinEvent&)
{
    TestDocument& test = BrowserTest();
    if (m_numberEvents && m_current && test.Contains(m_current.get())) {
        test.MoveTo(m_current.get(), m_numberControl->GetValue() - 1);
        test.SetModified(true);
    }
    UpdateDetails();
}

void QuestionPanel::OnMarks(wxSpinEvent&)
{
    TestDocument& test = BrowserTest();
    if (m_current && test.Contains(m_current.get())) {
        m_current->SetMarks(m_marksControl->GetValue());
        test.SetModified(true);
    }
    UpdateDetails();
}

void QuestionPanel::OnSuggestedMarks(wxCommandEvent&)
{
    TestDocument& test = BrowserTest();
    if (m_current && test.Contains(m_current.get())) {
        m_current->ResetMarks();
        test.SetModified(true);
    }
    UpdateDetails();
}

void QuestionPanel::OnIncludeMarks(wxCommandEvent& event)
{
    BrowserTest().showMarks = event.IsChecked();
    BrowserTest().SetModified(true);
}

void QuestionPanel::OnAutospace(wxCommandEvent& event)
{
    BrowserTest().SetAutospace(event.IsChecked() ? 1 : 0);
    BrowserTest().SetModified(true);
}

void QuestionPanel::OnShowCodes(wxCommandEvent& event)
{
    BrowserTest().showCodes = event.IsChecked();
    BrowserTest().SetModified(true);
}

} // namespace Quizmint
