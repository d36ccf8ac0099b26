#pragma once
// The program's reporter of failed generations: a message box captioned "Generation
// Error" while the GUI runs, the error stream otherwise. The program installs it at start.
#include <wx/string.h>

namespace qm {

void showGenerationErrorBox(const wxString& message);

// Makes showGenerationErrorBox the reporter of every failed generation.
void reportGenerationErrorsInBoxes();

} // namespace qm
