// The "Test Headers" dialog over the headers of a test or template read without its
// database (--template FILE). It runs modally, as the program runs it, with the steps
// driving it from inside its loop: OK stores the headers in the test and renders them
// again, Cancel leaves the test as it was; which of them ended it is printed.
#include "gui_answers.h"
#include "gui_window_registry.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/header_edit_dialog.h"

#include <cstdio>
#include <wx/weakref.h>

namespace {

wxWindow* create_headers(const qmgui::GuiContext& context)
{
    AppState* state = GetAppState();
    if (state == nullptr)
        return nullptr;
    TestDocument& test = state->GetTest();
    const std::string path = context.option("template");
    if (!path.empty() && !test.LoadFile(wxString::FromUTF8(path), true)) {
        std::fprintf(stderr, "qmgui: cannot read the headers of %s\n", path.c_str());
        return nullptr;
    }
    auto* dialog = new Quizmint::HeaderEditDialog(nullptr, test);
    qmgui::drive_modal_dialog(dialog);
    dialog->CallAfter([dialog] {
        const wxWeakRef<wxDialog> alive(dialog);
        const int result = dialog->ShowModal();
        std::printf("headers: %s\n", result == wxID_OK ? "stored" : "cancelled");
        std::fflush(stdout);
        if (alive)
            alive->Destroy();
    });
    return dialog;
}

QMGUI_WINDOW("headers", "headers [--template TEST.ttp] - the Test Headers dialog over a test's headers",
             create_headers);

} // namespace
