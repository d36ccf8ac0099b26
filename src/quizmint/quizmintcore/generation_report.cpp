/*
 * Keeps one shared reporter in a function-local static, first set to log through wxLogError;
 * installing an empty reporter restores that default, and each report calls whichever reporter is
 * installed.
 */
#include "quizmint/quizmintcore/generation_report.h"

#include <wx/log.h>

namespace qm {

namespace {

void defaultReport(const wxString& message)
{
    wxLogError("%s", "Generation Error: " + message);
}

GenerationErrorReporter& current()
{
    static GenerationErrorReporter reporter = defaultReport;
    return reporter;
}

} // namespace

GenerationErrorReporter setGenerationErrorReporter(GenerationErrorReporter reporter)
{
    GenerationErrorReporter previous = current();
    current() = reporter ? std::move(reporter) : GenerationErrorReporter(defaultReport);
    return previous;
}

void reportGenerationError(const wxString& message)
{
    current()(message);
}

} // namespace qm
