/*
 * True only when an application object exists and reports GUI.
 */
#include "util/gui_available.h"

#include <wx/app.h>

bool gui_available()
{
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app != nullptr && app->IsGUI();
}
