/*
 * Resolves a help request to a topic by walking from the window up through its parents to the
 * first non-empty help text. It then asks the help controller to show that section, or the
 * contents when no window in the chain has help text.
 */
#include "quizmint/ui/context_help_provider.h"

#include <wx/helpbase.h>
#include <wx/window.h>

namespace Quizmint {

ContextHelpProvider::ContextHelpProvider(wxHelpControllerBase* controller) : wxHelpControllerHelpProvider(controller) {}

wxString ContextHelpProvider::FindTopic(wxWindowBase* window)
{
    for (wxWindowBase* w = window; w != nullptr; w = w->GetParent()) {
        const wxString text = GetHelp(w);
        if (!text.empty())
            return text;
    }
    return wxString();
}

bool ContextHelpProvider::ShowHelp(wxWindowBase* window)
{
    wxHelpControllerBase* controller = GetHelpController();
    // This returns true even without a controller, and the controller's own results are ignored.
    if (controller == nullptr)
        return true;
    const wxString topic = FindTopic(window);
    if (topic.empty())
        controller->DisplayContents();
    else
        controller->DisplaySection(topic);
    return true;
}

bool ContextHelpProvider::ShowHelpAtPoint(wxWindowBase* window, const wxPoint&, wxHelpEvent::Origin)
{
    // The point and origin are ignored; the help shown depends only on the window.
    return ShowHelp(window);
}

} // namespace Quizmint
