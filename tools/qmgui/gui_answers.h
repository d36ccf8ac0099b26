#pragma once
// Answers for the modal dialogs that come up while qmgui drives a window, given on the
// command line with --answer and used in order. Message boxes take "yes", "no", "ok" or
// "cancel"; number dialogs "number:N"; file selectors "file:PATH". Without an answer a
// dialog is cancelled. Every dialog met is printed as "dialog: TITLE: MESSAGE".
#include <string>

class wxDialog;

namespace qmgui {

void add_answer(const std::string& answer);
// The next answer, or "cancel" when none is left.
std::string next_answer();
// Installs the modal dialog hook that answers dialogs without waiting for a person.
void install_dialog_answers();
// A dialog that qmgui itself shows modally as the window it drives: the hook lets it run
// for real, using no answer. It stays registered only while it exists.
void drive_modal_dialog(wxDialog* dialog);

// While a step runs, a dialog that would run a modal loop of its own waiting for the
// steps would run it inside that step, where no later step can reach it: it is refused
// (ShowModal answers wxID_CANCEL), the refusal is printed, and refused_inside_step() says
// so afterwards (once: asking clears it).
class StepInProgress {
public:
    explicit StepInProgress(const std::string& step);
    ~StepInProgress();
    StepInProgress(const StepInProgress&) = delete;
    StepInProgress& operator=(const StepInProgress&) = delete;
};
bool refused_inside_step();

} // namespace qmgui
