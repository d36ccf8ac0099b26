#pragma once
// The program's way of talking to the user: message boxes, progress dialogs and file
// selectors in place of the application core's console answers.

namespace Quizmint {

// Installed by the program and the GUI harness at start-up.
void useDialogsForUserInteraction();

} // namespace Quizmint
