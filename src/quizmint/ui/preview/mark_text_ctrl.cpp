/*
 * Edits one question's marks in place: the control opens focused and fully selected with a 1 ...
 * 99 validator, and the first loss of focus parses the text, stores the marks if the question is
 * still in the test, and schedules its own destruction.
 */
#include "quizmint/ui/preview/mark_text_ctrl.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/int_validator.h"

#include <algorithm>
#include <cctype>

namespace Quizmint {

MarkTextCtrl::MarkTextCtrl(wxWindow* panel, Question* question)
    : wxTextCtrl(panel, wxID_ANY, wxString::Format("%i", question->GetMarks()), wxDefaultPosition, wxDefaultSize, 0,
                 wxDefaultValidator, "text"),
      m_question(question)
{
    SetFocus();
    SetValidator(wxIntValidator(wxINTVAL_RANGE, nullptr, 1, 99));
    Bind(wxEVT_KILL_FOCUS, &MarkTextCtrl::OnKillFocus, this);
    SelectAll();
}

int MarkTextCtrl::MarksOfText(const wxString& text, int oldMarks)
{
    // Example: " -5x" gives -5 and so 1, "250" gives 99, and "abc" keeps the old marks.
    const std::string narrow = text.utf8_string();
    size_t i = 0;
    while (i < narrow.size() && (narrow[i] == ' ' || narrow[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < narrow.size() && (narrow[i] == '-' || narrow[i] == '+'))
        negative = narrow[i++] == '-';
    long value = 0;
    size_t digits = 0;
    while (i < narrow.size() && std::isdigit(static_cast<unsigned char>(narrow[i]))) {
        // Digits after the value reaches 1000 are counted but not added, so long input cannot
        // overflow and still clamps to 99.
        if (value < 1000)
            value = value * 10 + (narrow[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0)
        return oldMarks;
    return int(std::clamp(negative ? -value : value, 1L, 99L));
}

void MarkTextCtrl::Finish()
{
    // Only the first call acts, as the focus can be lost again before the deferred destruction.
    if (m_finished)
        return;
    m_finished = true;
    AppState* state = GetAppState();
    // The question may have left the test meanwhile: then there is nothing to store.
    if (state != nullptr && state->GetTest().Contains(m_question)) {
        m_question->SetMarks(MarksOfText(GetValue(), m_question->GetMarks()));
        state->GetTest().SetModified(true);
    }
    wxWindow* panel = GetParent();
    // Destroyed after the current event rather than inside its own focus handler; the panel then
    // takes the focus and repaints.
    CallAfter([this, panel] {
        Destroy();
        if (panel != nullptr) {
            panel->SetFocus();
            panel->Refresh();
        }
    });
}

void MarkTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    Finish();
}

} // namespace Quizmint
