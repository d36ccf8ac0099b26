#pragma once
// The print command: "What to print?", then the print dialog, then the job; the settings
// chosen there become the application's print data.

class wxWindow;

namespace Quizmint {

void RunPrintCommand(wxWindow* parent);

} // namespace Quizmint
