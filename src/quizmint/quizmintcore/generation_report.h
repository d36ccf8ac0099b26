#pragma once
// Where a failed generation's message goes: text on the error stream unless another
// reporter is installed (the program's message box, a tool's or a test's own).
#include <functional>
#include <utility>
#include <wx/string.h>

namespace qm {

using GenerationErrorReporter = std::function<void(const wxString& message)>;

// Installs a reporter (an empty one restores the default) and returns the previous one.
GenerationErrorReporter setGenerationErrorReporter(GenerationErrorReporter reporter);
void reportGenerationError(const wxString& message);

// Installs a reporter while it lives, and puts the previous one back however the scope ends.
class GenerationErrorReporterScope {
public:
    explicit GenerationErrorReporterScope(GenerationErrorReporter reporter)
        : previous(setGenerationErrorReporter(std::move(reporter)))
    {
    }
    ~GenerationErrorReporterScope() { setGenerationErrorReporter(std::move(previous)); }
    GenerationErrorReporterScope(const GenerationErrorReporterScope&) = delete;
    GenerationErrorReporterScope& operator=(const GenerationErrorReporterScope&) = delete;

private:
    GenerationErrorReporter previous;
};

} // namespace qm
