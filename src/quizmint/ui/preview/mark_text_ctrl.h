#pragma once
// The in-place marks editor of the preview: a small text control over a question's marks
// label; typing is filtered to 1 ... 99, and losing the focus stores the marks and closes it.
#include <wx/textctrl.h>

namespace Quizmint {

class Question;

class MarkTextCtrl : public wxTextCtrl {
public:
    MarkTextCtrl(wxWindow* panel, Question* question);

    Question* GetQuestion() const { return m_question; }
    // The marks the text gives: its leading number kept within 1 ... 99; the old marks
    // when the text does not start with a number.
    static int MarksOfText(const wxString& text, int oldMarks);

private:
    void OnKillFocus(wxFocusEvent& event);
    void Finish();

    Question* m_question = nullptr;
    bool m_finished = false;
};

} // namespace Quizmint
