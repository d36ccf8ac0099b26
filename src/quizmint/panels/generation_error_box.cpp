/*
 * Reports a failed generation in a modal error box when a GUI is available, otherwise through
 * wxLogError; reportGenerationErrorsInBoxes registers showGenerationErrorBox as the reporter.
 */
#include "quizmint/panels/generation_error_box.h"

#include "quizmint/quizmintcore/generation_report.h"
#include "util/gui_available.h"

#include <wx/log.h>
#include <wx/msgdlg.h>

namespace qm {

void showGenerationErrorBox(const wxString& message)
{
    if (gui_available())
        wxMessageBox(message, "Generation Error", wxOK | wxICON_ERROR, nullptr);
    else
        wxLogError("%s", "Generation Error: " + message);
}

void reportGenerationErrorsInBoxes()
{
    setGenerationErrorReporter(showGenerationErrorBox);
}

} // namespace qm
