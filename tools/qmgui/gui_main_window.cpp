// The program's main window, optionally with a database or a test file opened.
#include "gui_answers.h"
#include "gui_window_registry.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/plenk_app.h"
#include "quizmint/ui/question_panel.h"
#include "quizmint/ui/quizmint_frame.h"

#include <cstdio>

namespace {

// The main window with its file selectors answered by --answer file:PATH.
class HarnessFrame : public Quizmint::QuizmintFrame {
protected:
    // Each call uses up one answer, whatever the selector asks for. An answer that starts with
    // "file:" yields the path after those five characters. Anything else, including the "cancel"
    // of an empty queue, yields an empty string. The prompt and the raw answer are printed in
    // either case.
    wxString ChooseFile(const wxString& message, const wxString&, const wxString&, const wxString&, int) override
    {
        const std::string answer = qmgui::next_answer();
        std::printf("file selector: %s: %s\n", message.utf8_str().data(), answer.c_str());
        std::fflush(stdout);
        return answer.rfind("file:", 0) == 0 ? wxString::FromUTF8(answer.substr(5)) : wxString();
    }
};

wxWindow* create_main_window(const qmgui::GuiContext& context)
{
    auto* frame = new HarnessFrame();
    frame->CreateControls();
    const std::string database = context.option("db");
    if (!database.empty()) {
        // As Select Database does once a file is chosen.
        AppState* state = GetAppState();
        frame->ClearQuestionList();
        // A database that fails to open is only reported: the test is still reset and the panel
        // and menus refreshed, over whatever database the state then holds.
        if (!state->OpenDatabase(wxString::FromUTF8(database)))
            std::fprintf(stderr, "qmgui: cannot open the database %s\n", database.c_str());
        state->GetTest().Reset();
        state->testPath.clear();
        frame->GetQuestionPanel()->RefreshDatabase();
        frame->UpdateMenus();
    }
    // The database is opened first, so a test given with --open is read against it. Without
    // --open, the frame's startup routine runs instead.
    const std::string open = context.option("open");
    if (!open.empty())
        frame->OpenFile(wxString::FromUTF8(open));
    else
        frame->OnStartup();
    return frame;
}

QMGUI_WINDOW("main",
             "main [--db DB.qmx] [--open TEST.tst] - the main window (key filter installed unless a test is opened)",
             create_main_window);

} // namespace
