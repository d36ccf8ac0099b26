// The program's entry: hands control to wxWidgets with the application object.
#include "platform/toolkit_environment.h"
#include "quizmint/ui/plenk_app.h"
#include "quizmint/ui/quizmint_frame.h"

#include <wx/app.h>

namespace {

wxAppConsole* create_app()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Quizmint");
    return new PlenkApp(&Quizmint::CreateMainFrame);
}

} // namespace

int main(int argc, char** argv)
{
    platform::prepare_toolkit_environment();
    wxApp::SetInitializerFunction(create_app);
    return wxEntry(argc, argv);
}
