// The question browser's navigation: previous and next, the typed position, the slider
// and walking the questions of the test.
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/go_to_text.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_panel.h"

#include <wx/combobox.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

namespace Quizmint {

void QuestionPanel::OnPrevious(wxCommandEvent&)
{
    // The slider holds the 1-based position of the shown entry, so the previous index is two less:
    // slider 5 shows index 4 and picks 3, while slider 1 gives -1 and does nothing.
    const int i = m_slider->GetValue() - 2;
    if (i >= 0 && i < static_cast<int>(m_list.size()))
        ShowEntry(i);
}

void QuestionPanel::OnNext(wxCommandEvent&)
{
    // The next index equals the 1-based slider value: slider 5 picks index 5, and on the last
    // entry the value equals the list size and is refused.
    const int i = m_slider->GetValue();
    if (i >= 0 && i < static_cast<int>(m_list.size()))
        ShowEntry(i);
}

void QuestionPanel::OnGoTo(wxCommandEvent&)
{
    const wxString text = m_positionBox->GetValue();
    const GoToRequest request = ParseGoTo(text);
    const long n = static_cast<long>(m_list.size());
    if (request.kind == GoToRequest::Position) {
        const long i = request.position - 1;
        if (i >= 0 && i < n) {
            // A typed position counts from 1 like the slider; a number out of range changes
            // nothing.
            m_slider->SetValue(static_cast<int>(request.position));
            ShowEntryQuietly(static_cast<int>(i));
        }
        return;
    }
    if (request.kind != GoToRequest::ChapterQuestion)
        return;
    QuestionDatabase* database = BrowserDatabase();
    // A chapter request needs the chapter in 1..GetCustomChapterNumber() and the question in
    // 1..that chapter's question count; any failure leaves the browser as it was.
    if (database == nullptr || request.chapter <= 0 || request.chapter > database->GetCustomChapterNumber())
        return;
    Chapter* chapter = database->FindChapter(static_cast<int>(request.chapter));
    if (chapter == nullptr || request.question <= 0 ||
        request.question > static_cast<long>(chapter->GetQuestions().size()))
        return;
    SelectChapter(chapter->GetPosition() + 1);
    // The question is taken from m_list at its number minus 1, which counts on the list that
    // SelectChapter leaves holding the chapter's questions in order.
    const int index = static_cast<int>(request.question - 1);
    if (index < static_cast<int>(m_list.size())) {
        m_display->SetQuestion(m_list[index].get());
        m_current = m_list[index];
    }
    m_slider->SetValue(static_cast<int>(request.question));
    m_positionBox->ChangeValue(text);
    UpdateDetails();
}

void QuestionPanel::OnSlider(wxScrollEvent& event)
{
    const int i = event.GetPosition() - 1;
    if (i < 0 || i >= static_cast<int>(m_list.size()))
        return;
    m_positionBox->ChangeValue(wxString::Format("%i", i + 1));
    // Each scroll event restarts the one-shot timer, so while the thumb is dragged only the
    // position where it rests for kSliderDelayMs gets shown; other scroll events show after 1 ms.
    m_timer.StartOnce(event.GetEventType() == wxEVT_SCROLL_THUMBTRACK ? kSliderDelayMs : 1);
}

void QuestionPanel::OnTimer(wxTimerEvent&)
{
    const int i = m_slider->GetValue() - 1;
    if (i >= 0 && i < static_cast<int>(m_list.size()))
        ShowEntryQuietly(i);
}

void QuestionPanel::OnNextInTest(wxCommandEvent&)
{
    const TestDocument& test = BrowserTest();
    bool passed = false;
    for (const QuestionRef& entry : m_list) {
        if (passed && test.Contains(entry.get())) {
            GoToQuestion(entry.get());
            return;
        }
        // The current entry only sets passed, so the search starts after it; if the current
        // question is not in the list, nothing moves.
        passed = passed || entry == m_current.get();
    }
}

void QuestionPanel::OnPreviousInTest(wxCommandEvent&)
{
    const TestDocument& test = BrowserTest();
    bool passed = false;
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it) {
        if (passed && test.Contains(it->get())) {
            GoToQuestion(it->get());
            return;
        }
        passed = passed || *it == m_current.get();
    }
}

void QuestionPanel::OnChapter(wxCommandEvent&)
{
    SelectChapter(m_chapterChoice->GetSelection());
}

void QuestionPanel::OnKeyDown(wxKeyEvent& event)
{
    // On GTK a key consumed here never reaches the menu accelerators (PgUp, PgDn, F1):
    // every key goes on.
    event.Skip();
}

} // namespace Quizmint
