// What the program asks while a test opens and its database cannot be found ("File Not
// Found", the file selector, "Not correct database"), under a real window manager: each
// question is the topmost window, the "Loading test..." box never above it, and lies on the
// screen whole. Looked at through the X server and the window manager, not through timing.
#include "preview_fixtures.h"
#include "ui_fixtures.h"
#include "x_windows.h"

#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/app/user_interaction.h"
#include "quizmint/ui/dialog_interaction.h"
#include "test_environment.h"

#include <algorithm>
#include <deque>
#include <set>
#include <gtk/gtk.h>
#include <string>
#include <vector>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

namespace fs = std::filesystem;

namespace {

// How long the window manager and GTK may take to answer; a wait ends as soon as they have.
constexpr int kAnswerWaitMs = 20000;

std::vector<wxGenericProgressDialog*> progress_boxes()
{
    std::vector<wxGenericProgressDialog*> boxes;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* box = dynamic_cast<wxGenericProgressDialog*>(window))
            boxes.push_back(box);
    return boxes;
}

// Each question as the screen showed it, then answered: a message box with its first button
// (Yes, or OK), a file selector with the next file queued.
class QuestionsOnScreen : public wxModalDialogHook {
public:
    struct Seen {
        std::string title;
        bool progressAlive = false; // a progress box existed while it was asked
        bool onTop = false;         // above every window the window manager stacks
        bool progressShownAbove = false;
        bool wholeOnScreen = false;
    };
    std::vector<Seen> seen;
    std::deque<fs::path> files;

    QuestionsOnScreen() { Register(); }
    ~QuestionsOnScreen() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        // GTK's file selector comes here once for itself and once for the dialog it is.
        if (!m_open.insert(dialog).second)
            return wxID_NONE;
        dialog->CallAfter([this, dialog] {
            seen.push_back(Look(*dialog));
            Answer(*dialog);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { m_open.erase(dialog); }

private:
    std::set<wxDialog*> m_open;

    static Seen Look(wxDialog& dialog)
    {
        Seen s;
        s.title = dialog.GetTitle().utf8_string();
        if (auto* selector = dynamic_cast<wxFileDialog*>(&dialog))
            s.title = selector->GetMessage().utf8_string();
        const std::vector<wxGenericProgressDialog*> boxes = progress_boxes();
        s.progressAlive = !boxes.empty();
        unsigned long id = 0;
        // Until the window manager has stacked the question on top (or given up waiting).
        const auto settled = [&] {
            id = uitest::x_window_of(&dialog);
            const std::vector<unsigned long> order = uitest::stacking_order();
            return id != 0 && !order.empty() && order.back() == id;
        };
        uitest::wait_until(settled, kAnswerWaitMs);
        const std::vector<unsigned long> order = uitest::stacking_order();
        s.onTop = !order.empty() && order.back() == id;
        const auto place = [&](unsigned long window) { return std::find(order.begin(), order.end(), window); };
        for (wxGenericProgressDialog* box : progress_boxes()) {
            const auto at = place(uitest::x_window_of(box));
            if (box->IsShown() && at != order.end() && at > place(id))
                s.progressShownAbove = true;
        }
        const wxRect area = uitest::client_area_on_screen(id);
        s.wholeOnScreen = area.width > 0 && wxDisplay(0u).GetGeometry().Contains(area);
        return s;
    }

    void Answer(wxDialog& dialog)
    {
        GtkWidget* widget = dialog.GetHandle();
        if (dynamic_cast<wxFileDialog*>(&dialog) != nullptr) {
            if (files.empty()) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            const std::string path = files.front().string();
            files.pop_front();
            // GTK selects the file once it has read the folder.
            auto* chooser = GTK_FILE_CHOOSER(widget);
            gtk_file_chooser_set_current_folder(chooser, fs::path(path).parent_path().c_str());
            const bool selected = uitest::wait_until(
                [&] {
                    gtk_file_chooser_select_filename(chooser, path.c_str());
                    gchar* chosen = gtk_file_chooser_get_filename(chooser);
                    const bool done = chosen != nullptr && path == chosen;
                    g_free(chosen);
                    return done;
                },
                kAnswerWaitMs);
            EXPECT_TRUE(selected) << path;
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
            return;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(&dialog))
            gtk_dialog_response(GTK_DIALOG(widget),
                                (box->GetMessageDialogStyle() & wxYES_NO) != 0 ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
        else
            dialog.EndModal(wxID_OK);
    }
};

class QuestionsWhileOpening : public uitest::MainWindowTest {
protected:
    void SetUp() override
    {
        if (!uitest::window_manager_running())
            GTEST_SKIP() << "no window manager (openbox) on this machine";
        MainWindowTest::SetUp();
        previous = Quizmint::set_user_interaction(nullptr);
        Quizmint::useDialogsForUserInteraction();
    }
    void TearDown() override
    {
        if (previous)
            Quizmint::set_user_interaction(std::move(previous));
        MainWindowTest::TearDown();
    }
    std::unique_ptr<Quizmint::UserInteraction> previous;
};

TEST_F(QuestionsWhileOpening, EveryQuestionIsAboveTheLoadingBoxAndWholeOnScreen)
{
    // The test's database lies in a folder of its own, not in the program's database folder;
    // the program's sample database is another one.
    const fs::path dir = qmtest::make_temp_dir("missingdb");
    const fs::path database = pvtest::write_sample_database(dir);
    const fs::path test = pvtest::write_sample_test(dir);
    QuestionsOnScreen questions;
    questions.files = {uitest::sample_database(), database};
    frame->OpenFile(wxString::FromUTF8(test.string()));
    Flush(50);

    const std::vector<std::string> expected = {"File Not Found", "Please locate the database 'UI Sample'",
                                               "Not correct database", "Please locate the database 'UI Sample'"};
    std::string titles;
    for (const QuestionsOnScreen::Seen& s : questions.seen)
        titles += s.title + "; ";
    ASSERT_EQ(questions.seen.size(), expected.size()) << titles;
    for (size_t i = 0; i < expected.size(); ++i) {
        const QuestionsOnScreen::Seen& s = questions.seen[i];
        EXPECT_EQ(s.title, expected[i]);
        EXPECT_TRUE(s.progressAlive) << s.title << ": asked while the test was loading";
        EXPECT_TRUE(s.onTop) << s.title;
        EXPECT_FALSE(s.progressShownAbove) << s.title;
        EXPECT_TRUE(s.wholeOnScreen) << s.title;
    }
    // The database chosen last opened, and with it the test.
    EXPECT_EQ(State().GetTest().GetQuestions().size(), 3u);
    const std::vector<wxGenericProgressDialog*> left = progress_boxes();
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](wxWindow* box) { return box->IsShown(); }));
}

} // namespace
