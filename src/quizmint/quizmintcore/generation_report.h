#pragma once
// Where a failed generation's message goes: text on the error stream unless another
// reporter is installed (the program's message box, a tool's or a test's own).
#include <functional>
#include <wx/string.h>

namespace qm {

using GenerationErrorReporter = std::function<void(const wxString& message)>;

// Installs a reporter (an empty one restores the default) and returns the previous one.
GenerationErrorReporter setGenerationErrorReporter(GenerationErrorReporter reporter);
void reportGenerationError(const wxString& message);

} // namespace qm
