// The application core talks to the user only through its user interaction: the console
// one answers without windows, and an installed one sees every question, report, progress
// gauge and file choice of opening a database and of finding a test's missing database.
#include "db_fixtures.h"

#include "common/test_environment.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/user_interaction.h"

#include <deque>
#include <gtest/gtest.h>

using namespace dbtest;
using Quizmint::MessageIcon;

namespace {

// Records what the core asks of the user and answers from a script.
struct Script {
    // Each call to the interaction appends one line here: its kind ("report", "ask", "progress" or
    // "choose"), then the caption or title and the message. A test can then compare the whole
    // conversation as one vector.
    std::vector<std::string> seen;
    // Ask consumes these from the front; once the queue is empty, Ask returns false, the same as
    // the user declining.
    std::deque<bool> answers;
    // ChooseFile hands these out in order; an empty queue yields an empty string, which the core
    // treats like a cancelled choice.
    std::deque<wxString> files;
    // Every value passed to Update on any gauge returned by ShowProgress, in call order.
    std::vector<int> gauge;
};

class ScriptedInteraction : public Quizmint::UserInteraction {
public:
    // Only a reference is held, so the Script must outlive this interaction and every Gauge it
    // returns.
    explicit ScriptedInteraction(Script& script) : m_script(script) {}

    void Report(const wxString& message, const wxString& caption, MessageIcon) override
    {
        m_script.seen.push_back("report " + caption.utf8_string() + ": " + message.utf8_string());
    }
    bool Ask(const wxString& question, const wxString& caption, MessageIcon) override
    {
        m_script.seen.push_back("ask " + caption.utf8_string() + ": " + question.utf8_string());
        if (m_script.answers.empty())
            return false;
        const bool answer = m_script.answers.front();
        m_script.answers.pop_front();
        return answer;
    }
    // Unlike the console, which returns null, this always returns a gauge, so the core's progress
    // updates reach script.gauge.
    std::unique_ptr<Quizmint::ProgressReport> ShowProgress(const Quizmint::ProgressRequest& request) override
    {
        m_script.seen.push_back("progress " + request.title.utf8_string() + ": " + request.message.utf8_string());
        return std::make_unique<Gauge>(m_script);
    }
    wxString ChooseFile(const Quizmint::FileChoice& choice) override
    {
        m_script.seen.push_back("choose " + choice.message.utf8_string());
        if (m_script.files.empty())
            return {};
        const wxString file = m_script.files.front();
        m_script.files.pop_front();
        return file;
    }
    // Runs the work at once on the calling thread and passes it a repaint callback that does
    // nothing.
    void WaitBusy(const std::function<void(const std::function<void()>&)>& work) override
    {
        work([] {});
    }

private:
    struct Gauge : Quizmint::ProgressReport {
        explicit Gauge(Script& script) : script(script) {}
        void Update(int value) override { script.gauge.push_back(value); }
        void Pulse() override {}
        void Hide() override {}
        Script& script;
    };
    Script& m_script;
};

// Installs a scripted interaction for one test and puts the console one back.
class ScopedInteraction {
public:
    // set_user_interaction returns the interaction it replaces; it is kept so the destructor can
    // put it back however the test ends.
    explicit ScopedInteraction(Script& script)
        : m_previous(Quizmint::set_user_interaction(std::make_unique<ScriptedInteraction>(script)))
    {
    }
    ~ScopedInteraction() { Quizmint::set_user_interaction(std::move(m_previous)); }

private:
    std::unique_ptr<Quizmint::UserInteraction> m_previous;
};

// Fields initialise in declaration order: the temp folders first, then the store under dir, and
// last the AppState, whose problem callback ignores every message.
class DbUserInteraction : public ::testing::Test {
protected:
    std::filesystem::path dir = qmtest::make_temp_dir("interaction");
    std::filesystem::path program = qmtest::make_temp_dir("program");
    ScopedStoreDir store{dir / "store"};
    AppState state{wxString(program.string()), [](const wxString&) {}};

    // Writes an archive called name into dir with catalogue id id, one chapter and one question
    // whose image entry q.emf is present, and returns its full path.
    wxString make(const std::string& name, const std::string& id)
    {
        const auto path = dir / name;
        write_archive(path, {entry("database.xml", catalogue(id, "<chapter num=\"1\">c</chapter><questions>"
                                                                 "<question uid=\"q\" qfile=\"q.emf\"/></questions>")),
                             entry("q.emf", emf(15000, 1000))});
        return wxString(path.string());
    }
};

TEST_F(DbUserInteraction, TheConsoleAnswersNoAndChoosesNothing)
{
    // No ScopedInteraction is installed in this test, so this is the console default.
    Quizmint::UserInteraction& console = Quizmint::user_interaction();
    EXPECT_FALSE(console.Ask("Convert?", "Convert old format?", MessageIcon::Question));
    EXPECT_EQ(console.ChooseFile({}), "");
    // The console gives no progress gauge at all, so the core must cope with a null report.
    EXPECT_EQ(console.ShowProgress({}), nullptr);
    LogCapture log;
    console.Report("This database is not the required database.", "Not correct database", MessageIcon::Error);
    EXPECT_TRUE(log.contains("Not correct database: This database is not the required database.")) << log.text();
    bool ran = false;
    console.WaitBusy([&](const std::function<void()>& keepPainting) {
        keepPainting();
        ran = true;
    });
    EXPECT_TRUE(ran);
    // Without windows a test's missing database is not looked for.
    AppStateDatabaseHost host;
    EXPECT_EQ(host.LocateDatabase("Algebra", "alg"), "");
}

TEST_F(DbUserInteraction, OpeningADatabaseShowsItsProgress)
{
    const wxString path = make("one.qmx", "one");
    Script script;
    ScopedInteraction installed(script);
    ASSERT_TRUE(state.OpenDatabase(path));
    // A valid database raises no question and no report; the progress window is its only visible
    // step.
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0], "progress Loading database: Please wait while loading database...");
    ASSERT_FALSE(script.gauge.empty());
    // Gauge values never go backwards; equal neighbours are allowed, since is_sorted accepts them.
    EXPECT_TRUE(std::is_sorted(script.gauge.begin(), script.gauge.end()));
}

TEST_F(DbUserInteraction, AMissingDatabaseIsLookedForUntilTheRightOneIsChosen)
{
    // AppStateDatabaseHost works through the global app state, so that state is set here and
    // cleared at the end of the test.
    SetAppState(&state);
    // The wrong archive is a valid database whose id is not "alg", so it fails only the identity
    // check.
    const wxString wrong = make("wrong.qmx", "other");
    const wxString right = make("right.qmx", "alg");
    struct Case {
        const char* name;
        std::deque<bool> answers;
        std::deque<wxString> files;
        wxString found;
        std::vector<std::string> seen;
    };
    // The expected lines are built exactly as ScriptedInteraction formats them: kind, caption, a
    // colon, then the message.
    const std::string ask = "ask File Not Found: Can't find the database 'Algebra'.\nWould you like to browse for it?.";
    const std::string choose = "choose Please locate the database 'Algebra'";
    // In "wrong first", Ask gets true and the first choice returns wrong.qmx; its id does not
    // match, so a report follows and the user chooses again without being asked a second time, and
    // right.qmx is returned. In "given up", the empty file queue yields "", which ends the search.
    const Case cases[] = {
        {"declined", {false}, {}, "", {ask}},
        {"given up", {true}, {}, "", {ask, choose}},
        {"found at once", {true}, {right}, right, {ask, choose}},
        {"wrong first",
         {true},
         {wrong, right},
         right,
         {ask, choose, "report Not correct database: This database ('Fixture') is not the required database 'Algebra'.",
          choose}},
    };
    for (const Case& c : cases) {
        // A fresh script and interaction for each case, so answers or files left over from one
        // case cannot leak into the next.
        Script script;
        script.answers = c.answers;
        script.files = c.files;
        ScopedInteraction installed(script);
        AppStateDatabaseHost host;
        EXPECT_EQ(host.LocateDatabase("Algebra", "alg"), c.found) << c.name;
        EXPECT_EQ(script.seen, c.seen) << c.name;
    }
    SetAppState(nullptr);
}

} // namespace
