/*
 * Finds the main window through the application object, when that object implements
 * MainWindowProvider.
 */
#include "quizmint/app/main_window.h"

#include <wx/app.h>

wxFrame* GetMainWindow()
{
    const auto* provider = dynamic_cast<const MainWindowProvider*>(wxAppConsole::GetInstance());
    return provider != nullptr ? provider->GetMainWindow() : nullptr;
}
