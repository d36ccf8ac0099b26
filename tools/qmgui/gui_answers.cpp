/*
 * Keeps a process-wide queue of scripted answers and a wxModalDialogHook that uses them. A modal
 * dialog that was not registered through drive_modal_dialog is printed and then answered from the
 * queue. A message box gets its button identifier back at once. A number-entry dialog is left to
 * run and has OK pressed from inside its own loop. A registered dialog runs for real when no step
 * is running; while a StepInProgress exists it is cancelled and flagged, and refused_inside_step
 * reads and clears that flag. install_dialog_answers must be called before the first dialog opens,
 * or the hook never sees it.
 */
#include "gui_answers.h"

#include <cstdio>
#include <deque>
#include <set>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>

namespace qmgui {

namespace {

// A function-local static, so the queue exists on first use whatever the order of static
// initialisation. add_answer appends and next_answer pops the front, so answers are used in the
// order given.
std::deque<std::string>& answers()
{
    static std::deque<std::string> queue;
    return queue;
}

// Any other text cancels the box, including "number:..." or "file:..." answers that were meant for
// another kind of dialog.
int message_box_answer(const std::string& answer)
{
    if (answer == "yes")
        return wxID_YES;
    if (answer == "no")
        return wxID_NO;
    if (answer == "ok")
        return wxID_OK;
    return wxID_CANCEL;
}

// Searches the children depth first and returns the first spin control found, or null when there
// is none.
wxSpinCtrl* find_spin(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
            return spin;
        if (wxSpinCtrl* inner = find_spin(child))
            return inner;
    }
    return nullptr;
}

std::set<wxDialog*>& driven()
{
    static std::set<wxDialog*> dialogs;
    return dialogs;
}

// The step that is running, if any.
const std::string*& running_step()
{
    static const std::string* step = nullptr;
    return step;
}

bool& refused()
{
    static bool any = false;
    return any;
}

class DialogAnswers : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (driven().count(dialog) != 0) {
            // Returning wxID_NONE lets ShowModal run the dialog's own loop, so a dialog driven
            // outside a step uses no answer.
            if (running_step() == nullptr)
                return wxID_NONE;
            std::fprintf(stderr,
                         "qmgui: the dialog \"%s\" opened inside the step '%s', where no later step can reach it\n",
                         dialog->GetTitle().utf8_str().data(), running_step()->c_str());
            refused() = true;
            return wxID_CANCEL;
        }
        wxString message;
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            message = box->GetMessage();
        std::printf("dialog: %s: %s\n", dialog->GetTitle().utf8_str().data(), message.utf8_str().data());
        std::fflush(stdout);
        const std::string answer = next_answer();
        if (auto* numberDialog = dynamic_cast<wxNumberEntryDialog*>(dialog)) {
            // Only "number:N" answers a number dialog; anything else cancels it. For "number:12",
            // strtol starts after the 7-character prefix and reads 12.
            if (answer.rfind("number:", 0) != 0)
                return wxID_CANCEL;
            const long value = std::strtol(answer.c_str() + 7, nullptr, 10);
            // The real dialog runs; it is answered from inside its own loop.
            numberDialog->CallAfter([numberDialog, value] {
                // Without a spin control, OK still ends the dialog, keeping its initial value.
                if (wxSpinCtrl* spin = find_spin(numberDialog))
                    spin->SetValue(static_cast<int>(value));
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ok.SetEventObject(numberDialog);
                numberDialog->GetEventHandler()->ProcessEvent(ok);
            });
            return wxID_NONE;
        }
        return message_box_answer(answer);
    }
    void Exit(wxDialog*) override {}
};

} // namespace

void add_answer(const std::string& answer)
{
    answers().push_back(answer);
}

std::string next_answer()
{
    if (answers().empty())
        return "cancel";
    std::string answer = answers().front();
    answers().pop_front();
    return answer;
}

void drive_modal_dialog(wxDialog* dialog)
{
    driven().insert(dialog);
    dialog->Bind(wxEVT_DESTROY, [dialog](wxWindowDestroyEvent& event) {
        // Destroy events from the dialog's child windows can reach this handler too. Only the
        // dialog's own event removes it, so the set never keeps a destroyed dialog.
        event.Skip();
        if (event.GetEventObject() == dialog)
            driven().erase(dialog);
    });
}

StepInProgress::StepInProgress(const std::string& step)
{
    // Only the address is kept, so the caller's string must outlive this object.
    running_step() = &step;
}

StepInProgress::~StepInProgress()
{
    running_step() = nullptr;
}

bool refused_inside_step()
{
    // Reads the flag and resets it, so a second call without a new refusal returns false.
    const bool any = refused();
    refused() = false;
    return any;
}

void install_dialog_answers()
{
    static DialogAnswers hook;
    hook.Register();
}

} // namespace qmgui
