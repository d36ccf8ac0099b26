// The print preview over a loaded test, opened from the main window (hidden meanwhile).
#include "gui_window_registry.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/preview/preview_launch.h"
#include "quizmint/ui/quizmint_frame.h"

#include <cstdio>
#include <wx/filename.h>

namespace {

wxWindow* create_preview(const qmgui::GuiContext& context)
{
    AppState* state = GetAppState();
    const std::string open = context.option("open");
    // Without the state or an --open path no window is built and null goes back to the caller.
    if (state == nullptr || open.empty()) {
        std::fprintf(stderr, "qmgui: preview needs --open TEST.tst\n");
        return nullptr;
    }
    const wxString path = wxString::FromUTF8(open);
    const std::string databases = context.option("databases");
    // Without --databases the test's own folder is used: --open /x/t.tst gives /x.
    state->databaseDir = databases.empty() ? wxFileName(path).GetPath() : wxString::FromUTF8(databases);
    if (!state->GetTest().LoadFile(path, false)) {
        std::fprintf(stderr, "qmgui: %s: %s\n", open.c_str(), state->GetTest().GetLoadError().utf8_str().data());
        return nullptr;
    }
    // The main frame is built and shown first because the preview is opened over it as its owner.
    auto* main = static_cast<Quizmint::QuizmintFrame*>(Quizmint::CreateMainFrame());
    main->CreateControls();
    main->Show();
    // Only the exact value "yes" shows the answers.
    const bool answers = context.option("answers") == "yes";
    // Closing the preview ends the run: the main window goes with it.
    Quizmint::PreviewFrame* preview = Quizmint::ShowPreview(main, answers, [main] { main->Close(true); });
    // When the preview cannot open, the main frame just built is destroyed so no window stays
    // open.
    if (preview == nullptr) {
        main->Destroy();
        return nullptr;
    }
    const std::string tool = context.option("tool");
    // Only "edit" changes the tool; any other value keeps the preview's own.
    if (tool == "edit")
        preview->SetTool(1);
    return preview;
}

QMGUI_WINDOW("preview",
             "preview --open TEST.tst [--databases DIR] [--answers yes] [--tool edit] - the print preview of a test",
             create_preview);

} // namespace
