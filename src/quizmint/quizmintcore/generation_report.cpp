#include "quizmint/quizmintcore/generation_report.h"

#include "util/gui_available.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

namespace qm {

namespace {

void defaultReport(const wxString& message)
{
    if (gui_available())
        wxMessageBox(message, "Generation Error", wxOK | wxICON_ERROR, nullptr);
    else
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
