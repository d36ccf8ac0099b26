// The "Test Headers" dialog over the headers of a test or template read without its
// database (--template FILE), shown without a modal loop of its own so that the steps can
// drive it however long its editors take to lay their text out; for looking at the
// editors, not for its OK and Cancel.
#include "gui_window_registry.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/header_edit_dialog.h"

#include <cstdio>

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
    dialog->Show();
    return dialog;
}

QMGUI_WINDOW("headers", "headers [--template TEST.ttp] - the Test Headers dialog over a test's headers",
             create_headers);

} // namespace
