#pragma once
// One custom question shown as two pictures: its question part above its solution part.
#include <wx/panel.h>

namespace Quizmint {

// The border round the controls of the custom-question dialogs.
constexpr int kBorder = 4;

class Question;
class QuestionDisplay;

class CustomQuestionPanel : public wxPanel {
public:
    explicit CustomQuestionPanel(wxWindow* parent);

    // Shows the question in both displays (none: both empty) and repaints.
    void SetQuestion(Question* question);
    QuestionDisplay* GetQuestionDisplay() const { return m_question; }
    QuestionDisplay* GetSolutionDisplay() const { return m_solution; }

private:
    QuestionDisplay* m_question = nullptr;
    QuestionDisplay* m_solution = nullptr;
};

} // namespace Quizmint
