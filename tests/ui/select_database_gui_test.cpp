// The database selection dialog: rows by file name then by title, damaged and old-format
// files dropped, quick closes while titles are read, the empty-folder questions, the
// registered conversions, and the Select Database command.
#include "app/db_fixtures.h"
#include "platform/installed_databases.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dialogs/select_database_dialog.h"
#include "test_environment.h"
#include "ui_fixtures.h"

#include <cstdlib>
#include <functional>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/utils.h>

using namespace Quizmint;
namespace fs = std::filesystem;

namespace {

// Builds an archive holding only database.xml, made from the fixture catalogue with its title
// swapped, so a test can choose the title a dialog row should show.
fs::path titled_database(const fs::path& dir, const std::string& file, const std::string& title)
{
    std::string xml = dbtest::catalogue(file, "<questions/>");
    // Replaces the first "Fixture" in the generated catalogue (seven characters) with the wanted
    // title. If find returned npos, replace would throw std::out_of_range.
    xml.replace(xml.find("Fixture"), 7, title);
    const fs::path path = dir / file;
    dbtest::write_archive(path, {dbtest::entry("database.xml", xml)});
    return path;
}

// Reads the list box rows back as UTF-8, in display order, so they can be compared with literals
// and paired by index with GetPaths.
std::vector<std::string> rows(const SelectDatabaseDialog& dialog)
{
    std::vector<std::string> out;
    for (const wxString& row : dialog.GetList()->GetStrings())
        out.push_back(std::string(row.utf8_str()));
    return out;
}

// Keeps only the file name of each path, so the order check does not depend on where the temporary
// folder lives.
std::vector<std::string> names(const wxArrayString& paths)
{
    std::vector<std::string> out;
    for (const wxString& path : paths)
        out.push_back(fs::path(path.ToStdString()).filename().string());
    return out;
}

// Runs the event loop for at least the given time: pending wx events, then every waiting native
// event, then a 1 ms sleep so it does not spin. The body runs at least once even for zero. The
// last ProcessPendingEvents delivers whatever the final dispatch queued.
void dispatch_for(int milliseconds)
{
    const wxLongLong until = wxGetLocalTimeMillis() + milliseconds;
    do {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxMilliSleep(1);
    } while (wxGetLocalTimeMillis() < until);
    wxTheApp->ProcessPendingEvents();
}

// Waits up to 4000 rounds of at least 5 ms each, twenty seconds or more. A timeout records a fatal
// failure but returns only from this helper, so the calling test carries on.
void wait_for_titles(const SelectDatabaseDialog& dialog)
{
    for (int i = 0; i < 4000 && dialog.IsReadingTitles(); ++i)
        dispatch_for(5);
    ASSERT_FALSE(dialog.IsReadingTitles());
}

// Sets an environment variable for one test.
class ScopedEnv {
public:
    // Records whether the variable existed, and its old value, before overwriting it. The
    // destructor uses this to decide between restoring it and removing it.
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was absent before is unset again rather than left empty. name_ keeps the
    // caller's pointer, so the name must outlive the object; each use here passes a string
    // literal.
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Answers the database dialog by calling `answer` on it, message boxes from the queue.
class DatabaseDialogHook : public uitest::DialogScript {
public:
    std::function<int(SelectDatabaseDialog&)> answer;

protected:
    // A SelectDatabaseDialog is answered by the callback, and its return value becomes the
    // dialog's result. Any other dialog, or a missing callback, goes to the base script, which is
    // how the save question gets its queued answer.
    int Enter(wxDialog* dialog) override
    {
        if (auto* select = dynamic_cast<SelectDatabaseDialog*>(dialog); select != nullptr && answer)
            return answer(*select);
        return uitest::DialogScript::Enter(dialog);
    }
};

class SelectDatabaseTest : public uitest::MainWindowTest {
protected:
    // The XDG variables point into the temporary directory before the base SetUp runs.
    // Configuration read during setup and afterwards, such as the installed-databases list, then
    // comes from this test's folder.
    void SetUp() override
    {
        dir = qmtest::make_temp_dir("dbsel");
        config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (dir / "config").string());
        data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", (dir / "data").string());
        uitest::MainWindowTest::SetUp();
        folder = dir / "dbs";
        fs::create_directories(folder);
    }
    wxString Folder() const { return wxString::FromUTF8(folder.string()); }

    fs::path dir;
    fs::path folder;
    std::unique_ptr<ScopedEnv> config, data;
};

} // namespace

TEST_F(SelectDatabaseTest, RowsBecomeTitlesAndUnreadableFilesDropOut)
{
    titled_database(folder, "a.qmx", "Algebra 9");
    qmtest::write_file(folder / "b.qmx", "not an archive");
    titled_database(folder, "c.qmx", "Calculus 12");
    qmtest::write_file(folder / "old.mdb", "old format");
    qmtest::write_file(folder / "notes.txt", "not listed");
    fs::create_directories(folder / "sub.qmx"); // folders are not listed

    SelectDatabaseDialog dialog(Folder(), frame);
    // Before titles are read every candidate is listed: a.qmx, b.qmx, c.qmx and old.mdb make four.
    // notes.txt and the directory named sub.qmx are never candidates.
    ASSERT_EQ(dialog.GetPaths().size(), 4u);
    // Each row is a placeholder starting with "... [" until the background reader supplies its
    // title.
    for (const std::string& row : rows(dialog))
        EXPECT_EQ(row.rfind("... [", 0), 0u) << row;
    wait_for_titles(dialog);

    // Once reading ends, b.qmx (not an archive) and old.mdb are gone from both the rows and
    // GetPaths. Two of each remain, and index i still pairs a row with its path.
    std::vector<std::string> titles = rows(dialog);
    std::vector<std::string> files = names(dialog.GetPaths());
    ASSERT_EQ(titles.size(), 2u);
    ASSERT_EQ(files.size(), 2u);
    // The listing order is the folder's; each row must show the title of its own path.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(titles[i], files[i] == "a.qmx" ? "Algebra 9" : "Calculus 12") << files[i];
}

TEST_F(SelectDatabaseTest, OkWithoutSelectionGivesNoPathAndDoubleClickEndsWithOk)
{
    titled_database(folder, "a.qmx", "Algebra 9");
    SelectDatabaseDialog dialog(Folder(), frame);
    wait_for_titles(dialog);
    EXPECT_TRUE(dialog.GetSelectedPath().empty());
    dialog.GetList()->SetSelection(0);
    EXPECT_EQ(dialog.GetSelectedPath(), wxString::FromUTF8((folder / "a.qmx").string()));

    // CallAfter delivers the double click from inside ShowModal's loop; sent earlier, there would
    // be no modal loop for it to end.
    dialog.CallAfter([&dialog] {
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, dialog.GetList()->GetId());
        click.SetEventObject(dialog.GetList());
        click.SetInt(0);
        dialog.GetList()->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
}

TEST_F(SelectDatabaseTest, ClosingWhileTitlesAreReadStopsTheThread)
{
    for (int i = 0; i < 30; ++i)
        titled_database(folder, "db" + std::to_string(i) + ".qmx", "Title " + std::to_string(i));
    // A hundred rounds vary the timing. Every third dialog dispatches its pending events so some
    // titles arrive first; the others are destroyed while the reader is still busy.
    for (int round = 0; round < 100; ++round) {
        auto dialog = std::make_unique<SelectDatabaseDialog>(Folder(), frame);
        if (round % 3 == 0)
            Flush(); // some titles arrive before the close
        dialog.reset();
    }
    // Dispatches for 20 ms after the last close, so any title event still queued is delivered now
    // rather than in a later test.
    Flush(20); // nothing queued may reach a destroyed dialog
}

// The application state of another program folder while it lives.
class ScopedProgramDir {
public:
    // Members initialize in declaration order, so saved_ captures the installed state before the
    // replacement is built for the other program folder. The replacement's callback ignores the
    // string it receives.
    explicit ScopedProgramDir(const fs::path& program)
        : saved_(GetAppState()), state_(wxString::FromUTF8(program.string()), [](const wxString&) {})
    {
        SetAppState(&state_);
    }
    ~ScopedProgramDir() { SetAppState(saved_); }
    AppState& state() { return state_; }

private:
    AppState* saved_;
    AppState state_;
};

TEST_F(SelectDatabaseTest, EmptyFolderOffersTheDefaultLocation)
{
    // The program's db subfolder acts as the default location and holds one database titled
    // "Default"; the configured folder stays empty.
    const fs::path program = dir / "program";
    fs::create_directories(program / "db");
    titled_database(program / "db", "x.qmx", "Default");
    ScopedProgramDir scoped(program);
    const wxString defaultDir = wxString::FromUTF8((program / "db").string());
    scoped.state().databaseDir = Folder();
    {
        // First pass: No leaves databaseDir unchanged and the list empty, after exactly one
        // message box.
        uitest::DialogScript dialogs;
        dialogs.answers = {wxID_NO};
        SelectDatabaseDialog dialog(Folder(), frame);
        ASSERT_EQ(dialogs.seen.size(), 1u);
        EXPECT_EQ(dialogs.seen[0].title, "No Databases Found");
        EXPECT_EQ(dialogs.seen[0].message, "No databases found in your database directory,\nbut found databases at "
                                           "the default location:\n\n" +
                                               defaultDir.ToStdString() +
                                               "\n\nWould you like to change your database directory to this "
                                               "location?");
        EXPECT_TRUE(dialog.GetPaths().empty());
        EXPECT_EQ(scoped.state().databaseDir, Folder());
    }
    {
        // Second pass: Yes switches databaseDir to the default folder, and the dialog lists the
        // one database found there.
        uitest::DialogScript dialogs;
        dialogs.answers = {wxID_YES};
        SelectDatabaseDialog dialog(Folder(), frame);
        EXPECT_EQ(dialog.GetPaths().size(), 1u);
        EXPECT_EQ(scoped.state().databaseDir, defaultDir);
        wait_for_titles(dialog);
        EXPECT_EQ(rows(dialog), std::vector<std::string>{"Default"});
    }
}

TEST_F(SelectDatabaseTest, NoDatabasesAnywhereAsksForANewFolder)
{
    fs::create_directories(dir / "empty-program");
    ScopedProgramDir scoped(dir / "empty-program");
    uitest::DialogScript dialogs;
    dialogs.answers = {wxID_YES}; // then the folder selector is cancelled
    SelectDatabaseDialog dialog(Folder(), frame);
    // Only one answer is queued, so the second dialog recorded is the folder selector, which ends
    // cancelled and leaves nothing to list or select.
    ASSERT_EQ(dialogs.seen.size(), 2u); // the question, then the (cancelled) folder selector
    EXPECT_EQ(dialogs.seen[0].message, "No databases found in your database directory.\nIt is possible it is set to "
                                       "the wrong location.\nWould you like to set it to a new location?");
    EXPECT_TRUE(dialog.GetPaths().empty());
    EXPECT_TRUE(dialog.GetSelectedPath().empty());
}

TEST_F(SelectDatabaseTest, RegisteredDatabaseIsHandedOverOnceAndAnExistingTargetIsKept)
{
    fs::create_directories(dir / "config" / "quizmint");
    // The list holds a comment, one valid entry, a line without '=' and an entry with an empty
    // name; only maths9 is usable.
    qmtest::write_file(dir / "config" / "quizmint" / "installed-databases",
                       "# installed\nmaths9 = /opt/old/Maths9.mdb\nbroken line\n=no name\n");
    State().databaseDir = Folder();
    titled_database(folder, "Maths9.qmx", "Maths 9"); // the target exists already
    EXPECT_FALSE(platform::is_converted("maths9"));
    // Maths9.qmx already exists, so the conversion keeps it and records maths9 as handed over.
    RunDatabaseConversions();
    EXPECT_TRUE(platform::is_converted("maths9"));
    // Rewriting the target still succeeds at the same path, showing it was left in place as an
    // ordinary file.
    EXPECT_EQ(titled_database(folder, "Maths9.qmx", "Maths 9"), folder / "Maths9.qmx"); // untouched, rewritable
    RunDatabaseConversions(); // a second run marks nothing twice
    // The second run finds maths9 already marked, so the marks file still names it exactly once.
    EXPECT_EQ(qmtest::read_file(platform::converted_marks_file()), "maths9\n");
}

TEST(InstalledDatabases, ListFileIsParsedWithinBounds)
{
    const std::string longLine(5000, 'x');
    // Trace: "a=/x/a.mdb\r\n" gives a, with the CR stripped. The 5000-character name is dropped. "
    // b = /x/b.mdb " trims to b and /x/b.mdb. "#c", "d", "=e" and "f=" give nothing.
    const auto entries = platform::parse_installed_databases("a=/x/a.mdb\r\n" + longLine +
                                                             "=/y\n  b =  /x/b.mdb \n#c=/z\n"
                                                             "d\n=e\nf=\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[0].path, "/x/a.mdb");
    EXPECT_EQ(entries[1].name, "b");
    EXPECT_EQ(entries[1].path, "/x/b.mdb");
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "n" + std::to_string(i) + "=/p\n";
    // A thousand valid lines are cut to 256 entries.
    EXPECT_EQ(platform::parse_installed_databases(many).size(), 256u);
}

TEST_F(SelectDatabaseTest, SelectDatabaseCommandOpensTheChosenDatabaseAndCancelKeepsEverything)
{
    titled_database(folder, "a.qmx", "Algebra 9");
    State().databaseDir = Folder();
    Command(ID_INSERT_QUESTION);
    ASSERT_EQ(State().GetTest().GetQuestions().size(), 1u);
    State().testPath = "/somewhere/t.tst";
    const wxString title = State().GetDatabase()->GetTitle();

    DatabaseDialogHook hook;
    // Select Database first asks whether to save the modified test; No continues without saving.
    hook.answers = {wxID_NO}; // "Save before continuing": No
    hook.answer = [](SelectDatabaseDialog&) { return int(wxID_CANCEL); };
    Command(ID_SELECT_DATABASE);
    EXPECT_EQ(State().GetTest().GetQuestions().size(), 1u);
    EXPECT_EQ(State().testPath, "/somewhere/t.tst");
    EXPECT_EQ(State().GetDatabase()->GetTitle(), title);

    hook.answers = {wxID_NO};
    // The row is chosen only after titles are read. OK on the single database loads it, empties
    // the test and clears testPath.
    hook.answer = [](SelectDatabaseDialog& dialog) {
        wait_for_titles(dialog);
        dialog.GetList()->SetSelection(0);
        return int(wxID_OK);
    };
    Command(ID_SELECT_DATABASE);
    EXPECT_EQ(State().GetDatabase()->GetTitle(), "Algebra 9");
    EXPECT_TRUE(State().GetTest().GetQuestions().empty());
    EXPECT_TRUE(State().testPath.empty());
}
