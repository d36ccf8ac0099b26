#pragma once
// Answers help requests for windows: the help text of the window, or of its nearest
// parent that has one, names a topic of the help controller; without any the help
// contents are shown. Topics: "database.htm", "wizard.htm", "custom.htm",
// "dynpanel.htm", "preview.htm".
#include <wx/cshelp.h>

namespace Quizmint {

class ContextHelpProvider : public wxHelpControllerHelpProvider {
public:
    explicit ContextHelpProvider(wxHelpControllerBase* controller);

    // The topic shown for a window (empty: the contents).
    wxString FindTopic(wxWindowBase* window);
    bool ShowHelp(wxWindowBase* window) override;
    bool ShowHelpAtPoint(wxWindowBase* window, const wxPoint& point, wxHelpEvent::Origin origin) override;
};

} // namespace Quizmint
