// Help > About: the start-up splash picture with its version line and an OK button.
#include "quizmint/ui/plenk_app.h"
#include "quizmint/ui/quizmint_frame.h"
#include "quizmint/ui/splash_screen.h"

namespace Quizmint {

void QuizmintFrame::ShowAbout()
{
    SplashScreen* about = SplashScreen::Create(GetPlenkApp());
    about->SetWindowStyle(wxSIMPLE_BORDER | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR);
    about->SetAboutMode(true);
    about->Init();
    about->Centre(wxBOTH);
    about->ShowModal();
    about->Destroy();
}

} // namespace Quizmint
