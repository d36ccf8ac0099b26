// The program's main window, optionally with a database or a test file opened.
#include "gui_window_registry.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/plenk_app.h"
#include "quizmint/ui/quizmint_frame.h"

#include <cstdio>

namespace {

wxWindow* create_main_window(const qmgui::GuiContext& context)
{
    auto* frame = static_cast<Quizmint::QuizmintFrame*>(Quizmint::CreateMainFrame());
    frame->CreateControls();
    const std::string open = context.option("open");
    if (!open.empty())
        frame->OpenFile(wxString::FromUTF8(open));
    else
        frame->OnStartup();
    return frame;
}

QMGUI_WINDOW("main", "main [--open TEST.tst] - the main window (key filter installed unless a test is opened)",
             create_main_window);

} // namespace
