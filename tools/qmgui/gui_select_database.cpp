// The database selection dialog over a folder (titles are read while it is shown).
#include "gui_window_registry.h"

#include "quizmint/app/app_state.h"
#include "quizmint/ui/dialogs/select_database_dialog.h"

namespace {

wxWindow* create_select_database(const qmgui::GuiContext& context)
{
    AppState* state = GetAppState();
    if (state == nullptr)
        return nullptr;
    const std::string databases = context.option("databases");
    if (!databases.empty())
        state->databaseDir = wxString::FromUTF8(databases);
    auto* dialog = new Quizmint::SelectDatabaseDialog(state->databaseDir, nullptr);
    dialog->Show();
    return dialog;
}

QMGUI_WINDOW("select-database", "select-database [--databases DIR] - the database selection dialog",
             create_select_database);

} // namespace
