// The preferences dialog over the program's current preferences.
#include "gui_window_registry.h"

#include "quizmint/ui/prefs_dialog.h"

namespace {

wxWindow* create_preferences(const qmgui::GuiContext&)
{
    auto* dialog = new Quizmint::PrefsDialog(nullptr);
    dialog->Show();
    return dialog;
}

QMGUI_WINDOW("preferences", "preferences - the preferences dialog", create_preferences);

} // namespace
