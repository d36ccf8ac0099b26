// The main window's question and navigation commands: the question browser carries
// them out on its current question. Ctrl+G runs the "Question Version" panel's Generate.
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dynamic_panel.h"
#include "quizmint/ui/question_panel.h"
#include "quizmint/ui/quizmint_frame.h"

#include <wx/button.h>

namespace Quizmint {

void QuizmintFrame::BindBrowserCommands()
{
    for (int id : {ID_PREVIOUS_QUESTION, ID_NEXT_QUESTION, ID_SHIFT_UP, ID_SHIFT_DOWN, ID_NEXT_IN_TEST,
                   ID_PREVIOUS_IN_TEST}) {
        Bind(wxEVT_MENU, &QuizmintFrame::ForwardToQuestionPanel, this, id);
        Bind(wxEVT_BUTTON, &QuizmintFrame::ForwardToQuestionPanel, this, id);
    }
    for (int id : {ID_REMOVE_QUESTION, ID_INSERT_QUESTION, ID_INSERT_AT_BEGINNING, ID_INSERT_AT, ID_SHIFT_TO,
                   ID_INCLUDE_MARKS, ID_AUTOSPACE, ID_SHOW_CODES})
        Bind(wxEVT_MENU, &QuizmintFrame::ForwardToQuestionPanel, this, id);
    Bind(wxEVT_MENU, &QuizmintFrame::OnGenerateQuestion, this, ID_GENERATE_QUESTION);
}

void QuizmintFrame::ForwardToQuestionPanel(wxCommandEvent& event)
{
    // Events that come up from the browser itself were not handled there: stop.
    for (wxObject* source = event.GetEventObject(); auto* window = dynamic_cast<wxWindow*>(source);
         source = window->GetParent())
        if (window == m_questionPanel)
            return;
    if (m_questionPanel != nullptr) {
        wxEvent* copy = event.Clone();
        copy->SetEventObject(this);
        wxQueueEvent(m_questionPanel, copy);
    }
}

void QuizmintFrame::OnGenerateQuestion(wxCommandEvent&)
{
    if (m_questionPanel == nullptr)
        return;
    wxButton* generate = m_questionPanel->GetDynamicPanel()->GetGenerateButton();
    if (!m_questionPanel->GetDynamicPanel()->IsShown() || !generate->IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, ID_GENERATE_QUESTION);
    click.SetEventObject(generate);
    generate->GetEventHandler()->ProcessEvent(click);
}

} // namespace Quizmint
