// The main window's file commands: saves and their vetoes, open and recent files, a
// damaged file, the update switch, templates, and the menus' enabled states.
#include "../app/db_fixtures.h"
#include "quizmint/app/testdoc/test_document.h"
#include "../app/lowered_file_bounds.h"
#include "util/xml_reader.h"
#include "platform/user_paths.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/file_folders.h"
#include "quizmint/ui/question_panel.h"
#include "test_environment.h"
#include "ui_fixtures.h"

#include <optional>
#include <wx/menu.h>
#include <wx/toolbar.h>

using namespace Quizmint;
namespace fs = std::filesystem;

namespace {

// Exercises the main window's file commands through a fixture that adds a fresh temporary folder
// to the main-window fixture. Each test drives the window by command ids or direct calls. It
// queues the file selector's answers in frame->files and scripts message-box answers with
// uitest::DialogScript. It then checks the outcome: the stored path and modified flag, the files
// on disk, the dialogs and log lines seen, and the enabled menus. IncludeTwo gives most tests a
// modified two-question test, so that save prompts appear, and Path places every file a test
// writes inside the temporary folder.
class FileCommandsTest : public uitest::MainWindowTest {
protected:
    // Runs the base setup first so the window and state exist, then makes the folder that Path
    // builds on.
    void SetUp() override
    {
        uitest::MainWindowTest::SetUp();
        dir = qmtest::make_temp_dir("files");
    }
    // Puts the first two questions of the sample into the test.
    void IncludeTwo()
    {
        // Inserts the current sample question, steps to the next and inserts that one; the assert
        // fails the test if the sample does not yield two, since later counts rely on it.
        Command(ID_INSERT_QUESTION);
        Command(ID_NEXT_QUESTION);
        Command(ID_INSERT_QUESTION);
        ASSERT_EQ(State().GetTest().GetQuestions().size(), 2u);
    }
    // Joins the name to the temporary folder and converts through UTF-8, so results compare equal
    // to State().testPath and the history entries.
    wxString Path(const std::string& name) { return wxString::FromUTF8((dir / name).string()); }

    fs::path dir;
};

} // namespace

TEST_F(FileCommandsTest, SaveOfAnUntitledTestAsksForANameAndCancelSavesNothing)
{
    IncludeTwo();
    // Save on an untitled test goes through the Save As selector; with no file queued in
    // frame->files it yields none, so only the selector's title is recorded, no path is stored and
    // the test stays modified.
    Command(wxID_SAVE);
    EXPECT_EQ(frame->asked, (std::vector<std::string>{"Save test as"}));
    EXPECT_TRUE(State().testPath.empty());
    EXPECT_TRUE(State().GetTest().IsModified());
}

TEST_F(FileCommandsTest, YesThenACancelledSaveKeepsTheWindowOpen)
{
    IncludeTwo();
    uitest::DialogScript dialogs;
    dialogs.answers = {wxID_YES};
    // Close(false) returns false when the close is vetoed: Yes starts a Save As whose selector
    // yields no file, so nothing is saved and the window and its state remain.
    EXPECT_FALSE(frame->Close(false));
    EXPECT_TRUE(dialogs.saw("Save current test before continuing?"));
    EXPECT_NE(GetAppState(), nullptr);
    EXPECT_TRUE(State().GetTest().IsModified());
    // Cancel keeps it open too; a New answered with Cancel keeps the test.
    dialogs.answers = {wxID_CANCEL};
    EXPECT_FALSE(frame->Close(false));
    dialogs.answers = {wxID_CANCEL};
    // Each New consumes one scripted answer: Cancel keeps both questions, while No discards them
    // without saving.
    Command(wxID_NEW);
    EXPECT_EQ(State().GetTest().GetQuestions().size(), 2u);
    // No drops the test.
    dialogs.answers = {wxID_NO};
    Command(wxID_NEW);
    EXPECT_TRUE(State().GetTest().GetQuestions().empty());
}

TEST_F(FileCommandsTest, OpenAsksFirstAboutAModifiedTest)
{
    IncludeTwo();
    uitest::DialogScript dialogs;
    dialogs.answers = {wxID_CANCEL};
    // Cancel at the save prompt must stop Open before any selector is shown, which the empty asked
    // list proves.
    frame->ShowOpenDialog();
    EXPECT_TRUE(dialogs.saw("Save current test before continuing?"));
    EXPECT_TRUE(frame->asked.empty()) << "no file selector after Cancel";
    EXPECT_EQ(State().GetTest().GetQuestions().size(), 2u);
}

TEST_F(FileCommandsTest, SavedTestOpensAgainAndIsRemembered)
{
    IncludeTwo();
    frame->files = {Path("t.tst")};
    Command(wxID_SAVEAS);
    ASSERT_TRUE(fs::exists(dir / "t.tst"));
    EXPECT_EQ(State().testPath, Path("t.tst"));
    EXPECT_FALSE(State().GetTest().IsModified());
    Command(wxID_NEW); // nothing to save: no question
    EXPECT_TRUE(State().GetTest().GetQuestions().empty());
    EXPECT_TRUE(State().testPath.empty());

    // Reopening restores the questions and the path, leaves the database open, puts the file first
    // in the history and updates the second status field.
    frame->OpenFile(Path("t.tst"));
    EXPECT_EQ(State().GetTest().GetQuestions().size(), 2u);
    EXPECT_EQ(State().testPath, Path("t.tst"));
    EXPECT_TRUE(frame->IsDatabaseOpen());
    EXPECT_EQ(State().fileHistory.GetHistoryFile(0), Path("t.tst"));
    EXPECT_EQ(Status(1), "Total questions: 2");
}

// What the loader would refuse is neither saved nor opened without a word: with its size
// bound lowered below a saved test's size, Save As writes nothing and says why, and opening
// the file says why with both figures.
TEST_F(FileCommandsTest, ATestTheLoaderWouldRefuseIsNotSavedAndItsFileSaysWhy)
{
    IncludeTwo();
    frame->files = {Path("t.tst")};
    Command(wxID_SAVEAS);
    ASSERT_TRUE(fs::exists(dir / "t.tst"));
    const std::size_t size = fs::file_size(dir / "t.tst");
    // size - 1 makes the file just saved one byte too large for the loader, so saving the same two
    // questions again must be refused; reset below lifts the lowered bound before the dialog is
    // checked.
    std::optional<tdtest::LoweredFileBounds> lowered(std::in_place, size - 1);

    // Marked modified so Save As has something to save and so the test can check that the flag
    // survives the failure.
    State().GetTest().SetModified(true);
    {
        dbtest::LogCapture log;
        frame->files = {Path("u.tst")};
        Command(wxID_SAVEAS);
        EXPECT_TRUE(log.contains("Could not save test (it could not be opened again). The test file would be too "
                                 "large: "))
            << log.text();
    }
    // A refused save leaves no u.tst and keeps the old path and the modified flag.
    EXPECT_FALSE(fs::exists(dir / "u.tst"));
    EXPECT_EQ(State().testPath, Path("t.tst"));
    EXPECT_TRUE(State().GetTest().IsModified());

    // Cleared so opening does not first ask to save; the loading error is then the only dialog.
    State().GetTest().SetModified(false);
    uitest::DialogScript dialogs;
    frame->OpenFile(Path("t.tst"));
    lowered.reset();
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, "Loading Error");
    // Both figures go through size_text: for a 2000-byte file the message names 2000 bytes as the
    // size and 1999 as the most.
    EXPECT_EQ(dialogs.seen[0].message, ("Could not load test file. The test file is too large: " +
                                        qmutil::size_text(size) + ", the most is " + qmutil::size_text(size - 1) + ".")
                                           .utf8_string());
}

TEST(FileFolders, ANameWithoutExtensionGetsTheDefaultOne)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    // A pattern such as *.ttp or a leading dot gives the same extension; an existing extension,
    // even v2, is kept; a dot in a folder name does not count; an empty extension or an empty path
    // leaves the path as it is.
    const Case cases[] = {
        {"/home/t/teacher", "tst", "/home/t/teacher.tst"},   {"/home/t/teacher", "*.ttp", "/home/t/teacher.ttp"},
        {"/home/t/teacher", ".tst", "/home/t/teacher.tst"},  {"/home/t/teacher.tst", "tst", "/home/t/teacher.tst"},
        {"/home/t/teacher.v2", "tst", "/home/t/teacher.v2"}, {"/home/t.d/teacher", "tst", "/home/t.d/teacher.tst"},
        {"/home/t/teacher", "", "/home/t/teacher"},          {"", "tst", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.path, c.extension), c.expected) << c.path << " " << c.extension;
}

TEST_F(FileCommandsTest, SelectorsStartInTheLastFolderUsedNeverInTheProgramFolder)
{
    // Clears the remembered folders so the first selectors fall back on defaults; the call at the
    // end keeps later tests from inheriting folders used here.
    ForgetUsedFolders();
    const std::string documents = platform::documents_dir().string();
    const std::string tests = (dir / "tests").string(), plans = (dir / "plans").string();
    fs::create_directories(dir / "tests");
    fs::create_directories(dir / "plans");
    fs::create_directories(dir / "elsewhere");

    // A save folder that is the program folder (the working folder) is passed over.
    State().saveDir = State().GetProgramDir();
    State().templateDir = wxString::FromUTF8(plans);
    frame->ShowOpenDialog();
    IncludeTwo();
    Command(wxID_SAVEAS);
    Command(ID_SAVE_AS_TEMPLATE);
    // One entry per selector, in call order: Open and Save As fall back on the documents folder
    // because the save folder is passed over, and the template selector starts in templateDir.
    EXPECT_EQ(frame->folders, (std::vector<std::string>{documents, documents, plans}));

    // The save folder of the preferences, then the folder last used.
    State().saveDir = wxString::FromUTF8(tests);
    frame->folders.clear();
    frame->files = {Path("elsewhere/teacher")};
    Command(wxID_SAVEAS);
    frame->ShowOpenDialog();
    Command(ID_SAVE_AS_TEMPLATE);
    // Save As starts in saveDir, Open then starts in elsewhere, the folder of the file just saved,
    // and templates still start in plans.
    EXPECT_EQ(frame->folders, (std::vector<std::string>{tests, (dir / "elsewhere").string(), plans}));
    ForgetUsedFolders();
}

TEST_F(FileCommandsTest, SaveAsGivesANameWithoutExtensionTheTestOrTemplateExtension)
{
    IncludeTwo();
    // A bare name is saved with .tst and the extended name becomes the stored path; a template
    // gets .ttp and leaves the test path alone.
    frame->files = {Path("teacher")};
    Command(wxID_SAVEAS);
    EXPECT_TRUE(fs::exists(dir / "teacher.tst"));
    EXPECT_FALSE(fs::exists(dir / "teacher"));
    EXPECT_EQ(State().testPath, Path("teacher.tst"));
    frame->files = {Path("plan")};
    Command(ID_SAVE_AS_TEMPLATE);
    EXPECT_TRUE(fs::exists(dir / "plan.ttp"));
    EXPECT_EQ(State().testPath, Path("teacher.tst"));

    // The selector asked about "teacher", not "teacher.tst": replacing it is asked here.
    const std::string before = qmtest::read_file(dir / "teacher.tst");
    Command(ID_NEXT_QUESTION);
    Command(ID_INSERT_QUESTION);
    ASSERT_TRUE(State().GetTest().IsModified());
    uitest::DialogScript dialogs;
    // No keeps the file byte for byte and the test modified; Yes then replaces it and clears the
    // flag.
    dialogs.answers = {wxID_NO};
    frame->files = {Path("teacher")};
    Command(wxID_SAVEAS);
    EXPECT_TRUE(dialogs.saw("File 'teacher.tst' already exists.\nDo you want to replace it?"));
    EXPECT_EQ(qmtest::read_file(dir / "teacher.tst"), before);
    EXPECT_TRUE(State().GetTest().IsModified());
    dialogs.answers = {wxID_YES};
    frame->files = {Path("teacher")};
    Command(wxID_SAVEAS);
    EXPECT_NE(qmtest::read_file(dir / "teacher.tst"), before);
    EXPECT_FALSE(State().GetTest().IsModified());
}

TEST_F(FileCommandsTest, DamagedFileLeavesAnEmptyTestWithoutDatabase)
{
    IncludeTwo();
    State().GetTest().SetModified(false);
    // Plain text is not a test: the load fails with the bare message, leaving an empty test, no
    // database, no current question and the top menu at position 2 disabled.
    qmtest::write_file(dir / "bad.tst", "this is not a test at all");
    uitest::DialogScript dialogs;
    frame->OpenFile(Path("bad.tst"));
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, "Loading Error");
    EXPECT_EQ(dialogs.seen[0].message, "Could not load test file.");
    EXPECT_TRUE(State().GetTest().GetQuestions().empty());
    EXPECT_FALSE(frame->IsDatabaseOpen());
    EXPECT_EQ(Browser().GetCurrentQuestion(), nullptr);
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabledTop(2));

    // A file the XML reader refuses at one of its limits: the box says which.
    std::string deep = "<?xml version=\"1.0\"?><test version=\"2.0.12\">";
    // Three hundred nested opening tags exceed the reader's 256-level depth limit, and the message
    // names that limit and the line.
    for (int i = 0; i < 300; ++i)
        deep += "<headers>";
    qmtest::write_file(dir / "deep.tst", deep);
    frame->OpenFile(Path("deep.tst"));
    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[1].message,
              "Could not load test file. The XML is nested more than 256 levels deep (line 1).");
}

TEST_F(FileCommandsTest, OnlyTheExactUpdateSwitchIsTheUpdateCheck)
{
    // The update check asks a closed local port: it fails with its message and changes
    // nothing.
    const OnlineSettings before = State().online;
    State().online.serverUrl = "http://127.0.0.1:9";
    uitest::DialogScript dialogs;
    {
        dbtest::LogCapture log;
        // Only the exact /UPDATE starts the check; afterwards the open database shows that nothing
        // was replaced.
        frame->OpenFile("/UPDATE");
        EXPECT_TRUE(log.contains("Could not download list of available updates.")) << log.text();
    }
    State().online = before;
    EXPECT_TRUE(frame->IsDatabaseOpen()) << "the update check replaces nothing";
    const std::size_t seen = dialogs.seen.size();
    // Lower case is treated as an ordinary path that fails to load, adding exactly one
    // loading-error box.
    frame->OpenFile("/update");
    ASSERT_EQ(dialogs.seen.size(), seen + 1);
    EXPECT_EQ(dialogs.seen.back().message, "Could not load test file.");
}

TEST_F(FileCommandsTest, TemplatesStartUntitledTestsAlsoFromRecentFiles)
{
    IncludeTwo();
    frame->files = {Path("t.tst")};
    Command(wxID_SAVEAS);
    frame->files = {Path("t.ttp")};
    Command(ID_SAVE_AS_TEMPLATE);
    ASSERT_TRUE(fs::exists(dir / "t.ttp"));
    EXPECT_EQ(State().testPath, Path("t.tst")) << "a template leaves the test path";

    // New from template uses its own selector title, shows no dialog, brings no questions and no
    // path, and keeps the database open.
    frame->files = {Path("t.ttp")};
    uitest::DialogScript dialogs;
    Command(ID_NEW_FROM_TEMPLATE);
    EXPECT_EQ(frame->asked.back(), "Select a template");
    EXPECT_TRUE(dialogs.seen.empty());
    EXPECT_TRUE(State().GetTest().GetQuestions().empty()) << "a template brings the settings, not the questions";
    EXPECT_TRUE(State().testPath.empty());
    EXPECT_TRUE(frame->IsDatabaseOpen());

    // From the recent files a template opens as a template, never as the test to save.
    frame->OpenFile(Path("t.tst"));
    ASSERT_EQ(State().GetTest().GetQuestions().size(), 2u);
    ASSERT_EQ(State().testPath, Path("t.tst"));
    State().GetTest().SetModified(false);
    wxFileHistory& history = State().fileHistory;
    int index = -1;
    // History menu ids start at GetBaseId, so a template found in slot 2 is opened by command
    // GetBaseId() + 2.
    for (size_t i = 0; i < history.GetCount(); ++i)
        if (history.GetHistoryFile(i) == Path("t.ttp"))
            index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    Command(history.GetBaseId() + index);
    EXPECT_TRUE(dialogs.seen.empty());
    EXPECT_TRUE(State().GetTest().GetQuestions().empty());
    EXPECT_TRUE(State().testPath.empty());

    // A file that is no template: the box, and an empty test on the same database.
    qmtest::write_file(dir / "bad.ttp", "nonsense");
    State().GetTest().SetModified(false);
    frame->files = {Path("bad.ttp")};
    Command(ID_NEW_FROM_TEMPLATE);
    EXPECT_TRUE(dialogs.saw("The file specified is not recognized as a test file."));
    EXPECT_TRUE(State().GetTest().GetQuestions().empty());
    EXPECT_TRUE(frame->IsDatabaseOpen());
}

TEST_F(FileCommandsTest, GenerateAllAsksFirst)
{
    IncludeTwo();
    uitest::DialogScript dialogs;
    // The first Generate all is refused with No and leaves the test as it is; the second, answered
    // Yes, regenerates it, ending with two questions.
    dialogs.answers = {wxID_NO};
    Command(ID_GENERATE_ALL);
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, "Generate all");
    EXPECT_EQ(dialogs.seen[0].message, "You are about to generate all questions in your test.\n This will replace the "
                                       "current questions. Do you wish to continue?");
    dialogs.answers = {wxID_YES};
    Command(ID_GENERATE_ALL);
    EXPECT_EQ(State().GetTest().GetQuestions().size(), 2u);
}

TEST_F(FileCommandsTest, UpdateMenusFollowsDatabaseAndTest)
{
    wxMenuBar* bar = frame->GetMenuBar();
    TestDocument& test = State().GetTest();
    struct Case {
        bool showMarks;
        int autospace;
        bool showCodes;
        bool marksChecked, autospaceChecked, codesChecked;
    };
    // Only autospace 1 checks its item, while 0 and 2 leave it unchecked; marks and codes follow
    // their flags directly.
    const Case cases[] = {
        {true, 0, true, true, false, true},
        {false, 1, false, false, true, false},
        {true, 2, true, true, false, true},
    };
    for (const Case& c : cases) {
        test.showMarks = c.showMarks;
        test.autospace = c.autospace;
        test.showCodes = c.showCodes;
        frame->UpdateMenus();
        EXPECT_EQ(bar->IsChecked(ID_INCLUDE_MARKS), c.marksChecked);
        EXPECT_EQ(bar->IsChecked(ID_AUTOSPACE), c.autospaceChecked) << c.autospace;
        EXPECT_EQ(bar->IsChecked(ID_SHOW_CODES), c.codesChecked);
        EXPECT_TRUE(bar->IsEnabled(ID_SHOW_CODES)) << "the sample declares codes";
    }
    // With a database open, the top menus at positions 1 to 4, Save and the next-question tool
    // must all be enabled.
    for (size_t pos = 1; pos <= 4; ++pos)
        EXPECT_TRUE(bar->IsEnabledTop(pos));
    EXPECT_TRUE(bar->IsEnabled(wxID_SAVE));
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(ID_NEXT_QUESTION));

    // Without a database: the middle menus and the database commands are off, and codes
    // are unchecked and off whatever the test says.
    frame->ClearQuestionList();
    State().GetDatabase()->Close();
    test.showCodes = true;
    frame->UpdateMenus();
    for (size_t pos = 1; pos <= 4; ++pos)
        EXPECT_FALSE(bar->IsEnabledTop(pos));
    EXPECT_FALSE(bar->IsEnabled(wxID_SAVEAS));
    EXPECT_FALSE(frame->GetToolBar()->GetToolEnabled(ID_NEXT_QUESTION));
    // Open stays enabled without a database, so a file can still be loaded from this state.
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(wxID_OPEN));
    EXPECT_FALSE(bar->IsChecked(ID_SHOW_CODES));
    EXPECT_FALSE(bar->IsEnabled(ID_SHOW_CODES));
}
