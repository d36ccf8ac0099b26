// Main for tests that need a display: a GTK wxApp is initialised (no main loop runs
// unless a test runs one), user folders isolated.
#include "platform/toolkit_environment.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    qmtest::isolate_user_folders();
    // The toolkit set up as the program sets it up (no GL).
    platform::prepare_toolkit_environment();
    testing::InitGoogleTest(&argc, argv);
    // A real GUI application object, so that GTK is initialised (without one wxEntryStart
    // would make a console application).
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    // Log messages go to standard error: a message box would stop an unattended run.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    qmtest::remove_user_folders();
    return rc;
}
