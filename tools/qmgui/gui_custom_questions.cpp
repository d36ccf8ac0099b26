// The custom-question dialogs over a database, with the clipboard given on the command
// line in place of the system's: --clip-format MIME --clip-file FILE, repeated for
// several formats. "Add Custom Question" runs modally, as the program runs it; an added
// question is stored at once ("stored: PATH"), as the manage dialog stores it.
#include "gui_window_registry.h"

#include "platform/clipboard/clipboard_source.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/custom_question.h"
#include "quizmint/ui/dialogs/edit_custom_question_dialog.h"
#include "quizmint/ui/dialogs/manage_custom_questions_dialog.h"
#include "gui_answers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <wx/weakref.h>

namespace {

// Opens --db and puts the --clip-file formats in place of the system clipboard; false
// (with a message) when the database does not open.
bool prepare(const qmgui::GuiContext& context)
{
    AppState* state = GetAppState();
    const std::string database = context.option("db");
    if (state == nullptr || database.empty() || !state->OpenDatabase(wxString::FromUTF8(database))) {
        std::fprintf(stderr, "qmgui: the custom-question dialogs need a database (--db DB.qmx)\n");
        return false;
    }
    static platform::MemoryClipboard clipboard;
    static std::unique_ptr<platform::ClipboardReplacement> replacement;
    // Each --clip-file is offered under the --clip-format given before it.
    bool any = false;
    std::string format = "text/plain";
    for (const auto& [name, value] : context.options) {
        if (name == "clip-format") {
            format = value;
            continue;
        }
        if (name != "clip-file")
            continue;
        std::error_code error;
        std::ifstream in(value, std::ios::binary);
        if (!std::filesystem::is_regular_file(value, error) || !in) {
            std::fprintf(stderr, "qmgui: cannot read %s\n", value.c_str());
            continue;
        }
        clipboard.Put(format, std::string(std::istreambuf_iterator<char>(in), {}));
        any = true;
    }
    if (any && !replacement)
        replacement = std::make_unique<platform::ClipboardReplacement>(clipboard);
    return true;
}

wxWindow* create_manage(const qmgui::GuiContext& context)
{
    if (!prepare(context))
        return nullptr;
    auto* dialog = new Quizmint::ManageCustomQuestionsDialog(nullptr);
    dialog->Show();
    return dialog;
}

wxWindow* create_add(const qmgui::GuiContext& context)
{
    if (!prepare(context))
        return nullptr;
    // The dialog is modal by design (its buttons end the modal loop): it runs modally,
    // with the steps driving it from inside its loop. What follows an accepted add is
    // what the manage dialog does: the store is written at once.
    QuestionDatabase* database = GetAppState()->GetDatabase();
    Quizmint::CustomQuestion* question = Quizmint::CreateCustomQuestion(database);
    auto* dialog = new Quizmint::EditCustomQuestionDialog(nullptr, true, question);
    qmgui::drive_modal_dialog(dialog);
    dialog->CallAfter([dialog, question, database] {
        const wxWeakRef<wxDialog> alive(dialog);
        const int result = dialog->ShowModal();
        if (result == Quizmint::EditCustomQuestionDialog::kAccepted) {
            wxString error;
            if (!database->SaveCustomQuestions(&error))
                std::fprintf(stderr, "qmgui: the custom questions were not stored: %s\n", error.utf8_str().data());
            else
                std::printf("stored: %s\n", database->GetCustomStorePath().utf8_str().data());
        }
        // Unless the custom chapter took it, the question is the window's to release.
        Chapter* chapter = database->GetCustomChapter();
        if (chapter == nullptr || std::find(chapter->GetQuestions().begin(), chapter->GetQuestions().end(), question) ==
                                      chapter->GetQuestions().end())
            question->Release();
        std::fflush(stdout);
        if (alive)
            alive->Destroy();
    });
    return dialog;
}

QMGUI_WINDOW("custom-questions",
             "custom-questions --db DB.qmx [--clip-format MIME --clip-file FILE]... - Manage Custom Questions "
             "(its store is written in the user's data folder)",
             create_manage);
QMGUI_WINDOW("add-custom-question",
             "add-custom-question --db DB.qmx [--clip-format MIME --clip-file FILE]... - Add Custom Question",
             create_add);

} // namespace
