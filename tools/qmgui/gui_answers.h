#pragma once
// Answers for the modal dialogs that come up while qmgui drives a window, given on the
// command line with --answer and used in order. Message boxes take "yes", "no", "ok" or
// "cancel"; number dialogs "number:N"; file selectors "file:PATH". Without an answer a
// dialog is cancelled. Every dialog met is printed as "dialog: TITLE: MESSAGE".
#include <string>

namespace qmgui {

void add_answer(const std::string& answer);
// The next answer, or "cancel" when none is left.
std::string next_answer();
// Installs the modal dialog hook that answers dialogs without waiting for a person.
void install_dialog_answers();

} // namespace qmgui
