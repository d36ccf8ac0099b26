// Opening a test and Generate All in the main window report the questions that failed to
// generate in one "Generation Error" box that names each with its reason; a single failed
// question keeps the box of its own, with its reason alone.
#include "quizmint/panels/generation_error_box.h"
#include "quizmint/quizmintcore/generation_report.h"
#include "quizmint/ui/command_ids.h"
#include "sample_database.h"
#include "ui_fixtures.h"

#include <wx/msgdlg.h>

using namespace Quizmint;
namespace fs = std::filesystem;

namespace {

const char* const kDatabaseId = "failing-questions";

class FailedQuestionsTest : public uitest::MainWindowTest {
protected:
    // The sample database with questions of its own: one that generates and three that fail,
    // at question level, in their first part and in a loop that the budget stops.
    static void SetUpTestSuite()
    {
        dir() = qmtest::make_temp_dir("failing");
        const fs::path db = dir() / "db";
        const std::string sample = (fs::path(QM_DATA_DIR) / "sample.qmx").string();
        ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "unpack", sample, db.string()}).status, 0);
        std::string catalogue = qmtest::read_file(db / "database.xml");
        const std::size_t id = catalogue.find("<id>");
        catalogue.replace(id, catalogue.find("</id>") - id, std::string("<id>") + kDatabaseId);
        qmtest::write_file(db / "database.xml", catalogue);
        const struct {
            const char* name;
            const char* defs;
            const char* parts;
        } questions[] = {
            {"fine", "function before() marks = 1 end", ""},
            {"triangle", "function before() usererror('No such triangle.') end", ""},
            {"loop", "function before() while true do end end", ""},
            {"parts", "function before() marks = 1 end function part() usererror('No third side.') end",
             " minparts='2' maxparts='2' defaultparts='2'"},
        };
        for (const auto& q : questions) {
            const std::string item = std::string("<tex file='q/") + q.name + "/t.tex'/>";
            qmtest::add_dynamic_question(db, q.name, {{"defs.lua", q.defs}, {"t.tex", "A question."}},
                                         std::string("<question") + q.parts + "><defs file='q/" + q.name +
                                             "/defs.lua'/><qdata>" + item + "</qdata><sdata>" + item +
                                             "</sdata></question>");
        }
        fs::create_directories(databases());
        ASSERT_EQ(
            qmtest::run_program({QMTOOL_ALL_PATH, "pack", db.string(), (databases() / "failing.qmx").string()}).status,
            0);
    }
    static fs::path& dir()
    {
        static fs::path path;
        return path;
    }
    static fs::path databases() { return dir() / "databases"; }

    void SetUp() override
    {
        uitest::MainWindowTest::SetUp();
        State().databaseDir = wxString::FromUTF8(databases().string());
        // As the program reports a failed generation.
        previousReporter = qm::setGenerationErrorReporter(qm::showGenerationErrorBox);
    }
    void TearDown() override
    {
        qm::setGenerationErrorReporter(previousReporter);
        uitest::MainWindowTest::TearDown();
    }
    // Opens a test of the named questions, in order, as File > Open does.
    void OpenTestOf(const std::vector<std::string>& questions)
    {
        std::string body;
        for (const std::string& q : questions)
            body += "<question uid=\"" + q + "\" space=\"20\"/>";
        const fs::path test = qmtest::make_temp_dir("test") / "failing.tst";
        qmtest::write_file(test, std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">") +
                                     "<database id=\"" + kDatabaseId + "\">Failing</database><questions>" + body +
                                     "</questions></test>\n");
        frame->OpenFile(wxString::FromUTF8(test.string()));
        Flush();
        ASSERT_EQ(State().GetTest().GetQuestions().size(), questions.size());
    }

    qm::GenerationErrorReporter previousReporter;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(FailedQuestionsTest, OpeningAndGenerateAllNameEveryFailedQuestionInOneBox)
{
    uitest::DialogScript dialogs;
    OpenTestOf({"fine", "triangle", "loop", "parts"});
    ASSERT_EQ(dialogs.seen.size(), 1u);
    const auto check = [](const uitest::DialogScript::Seen& box) {
        EXPECT_EQ(box.title, "Generation Error");
        const std::string& text = box.message;
        EXPECT_EQ(text.rfind("3 questions could not be generated:\n\n", 0), 0u) << text;
        EXPECT_TRUE(contains(text, "\nQuestion 2 (triangle): No such triangle.\n")) << text;
        EXPECT_TRUE(contains(text, "\nQuestion 3 (loop): The question's Lua code was stopped")) << text;
        // A part's failure names the part, with the reason under it.
        EXPECT_TRUE(contains(text, "\nQuestion 4 (parts): Part a:\n    No third side.")) << text;
        EXPECT_FALSE(contains(text, "(fine)")) << text;
    };
    check(dialogs.seen[0]);

    dialogs.seen.clear();
    dialogs.answers = {wxID_YES};
    Command(ID_GENERATE_ALL);
    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[0].title, "Generate all");
    check(dialogs.seen[1]);
}

TEST_F(FailedQuestionsTest, ASingleFailedQuestionKeepsItsOwnBox)
{
    uitest::DialogScript dialogs;
    OpenTestOf({"fine", "triangle", "fine"});
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, "Generation Error");
    EXPECT_EQ(dialogs.seen[0].message, "No such triangle.");

    dialogs.seen.clear();
    dialogs.answers = {wxID_YES};
    Command(ID_GENERATE_ALL);
    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[1].message, "No such triangle.");
}
