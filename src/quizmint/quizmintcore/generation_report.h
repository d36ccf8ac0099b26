#pragma once
// Where a failed generation's message goes: a message box captioned "Generation Error" in
// the program, text on the error stream in command-line tools and tests.
#include <functional>
#include <wx/string.h>

namespace qm {

using GenerationErrorReporter = std::function<void(const wxString& message)>;

// Installs a reporter (an empty one restores the default) and returns the previous one.
GenerationErrorReporter setGenerationErrorReporter(GenerationErrorReporter reporter);
void reportGenerationError(const wxString& message);

} // namespace qm
