#include "quizmint/ui/printing/header_shortfall_report.h"

#include "quizmint/app/testdoc/header_shortfalls.h"

#include <wx/msgdlg.h>

namespace Quizmint {

void ReportHeaderShortfalls(wxWindow* parent, TestDocument& test, bool testPaper, bool answerSheet)
{
    const wxString message = HeaderShortfallMessage(HeadersNotPrintedWhole(test, testPaper, answerSheet));
    if (!message.empty())
        wxMessageBox(message, "Headers", wxOK | wxICON_EXCLAMATION, parent);
}

} // namespace Quizmint
