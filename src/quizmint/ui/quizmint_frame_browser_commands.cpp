// The main window's question and navigation commands: the question browser carries
// them out on its current question. Ctrl+G runs the "Question Version" panel's Generate.
//
// GTK offers a key to the focused control before the menu accelerators, and the question
// picture, the slider and the spin controls take PgUp, PgDn and Ctrl+arrows for scrolling:
// those accelerators are taken before any control sees them, wherever the focus is.
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dynamic_panel.h"
#include "quizmint/ui/key_filter.h"
#include "quizmint/ui/question_panel.h"
#include "quizmint/ui/quizmint_frame.h"

#include <wx/button.h>
#include <wx/menu.h>

namespace Quizmint {

void QuizmintFrame::BindBrowserCommands()
{
    for (int id :
         {ID_PREVIOUS_QUESTION, ID_NEXT_QUESTION, ID_SHIFT_UP, ID_SHIFT_DOWN, ID_NEXT_IN_TEST, ID_PREVIOUS_IN_TEST}) {
        Bind(wxEVT_MENU, &QuizmintFrame::ForwardToQuestionPanel, this, id);
        Bind(wxEVT_BUTTON, &QuizmintFrame::ForwardToQuestionPanel, this, id);
    }
    for (int id : {ID_REMOVE_QUESTION, ID_INSERT_QUESTION, ID_INSERT_AT_BEGINNING, ID_INSERT_AT, ID_SHIFT_TO,
                   ID_INCLUDE_MARKS, ID_AUTOSPACE, ID_SHOW_CODES})
        Bind(wxEVT_MENU, &QuizmintFrame::ForwardToQuestionPanel, this, id);
    Bind(wxEVT_MENU, &QuizmintFrame::OnGenerateQuestion, this, ID_GENERATE_QUESTION);
    Bind(wxEVT_CHAR_HOOK, &QuizmintFrame::OnNavigationKey, this);
}

void QuizmintFrame::OnNavigationKey(wxKeyEvent& event)
{
    event.Skip();
    // Keys of other windows (the preview, whose parent this is) come up here unhandled.
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (source == nullptr)
        source = wxWindow::FindFocus();
    if (source == nullptr || wxGetTopLevelParent(source) != this)
        return;
    const int command = NavigationKeyCommand(event.GetKeyCode(), event.GetModifiers());
    wxMenuBar* bar = GetMenuBar();
    if (command == 0 || !IsDatabaseOpen() || bar == nullptr || bar->FindItem(command) == nullptr ||
        !bar->IsEnabled(command))
        return;
    event.Skip(false);
    wxCommandEvent accelerator(wxEVT_MENU, command);
    accelerator.SetEventObject(this);
    ProcessWindowEvent(accelerator);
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
