// Opening a test and Generate All in the main window report the questions that failed to
// generate in one "Generation Error" box that names each with its reason, a single one
// too; the box names the questions print-pdf names, with the same first cause.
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
    // The sample database with questions of its own: one that generates and five that fail,
    // at question level (twice), in their first part, in a loop that the budget stops and
    // in a loop that the budget stops while the definition is read;
    // and three of the sample's broken: a syntax error in ADD's defs file, a run error in
    // MON's before(), a missing file that EVA's text reads.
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
            {"broken", "function before() usererror('Broken on purpose.') end", ""},
            {"unread", "while true do end\nfunction before() marks = 1 end", ""},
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
        append(db / "q/add/defs.lua", "\nfunction (\n");
        std::string money = qmtest::read_file(db / "q/money/defs.lua");
        money.replace(money.find("function before()\n"), 18, "function before()\n  local broken = nosuch.field\n");
        qmtest::write_file(db / "q/money/defs.lua", money);
        append(db / "q/evaluate/q.tex", "\\input nosuchfile\n");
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
    static void append(const fs::path& file, const std::string& text)
    {
        qmtest::write_file(file, qmtest::read_file(file) + text);
    }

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
    // A test of the named questions, in order.
    static fs::path TestOf(const std::vector<std::string>& questions)
    {
        std::string body;
        for (const std::string& q : questions)
            body += "<question uid=\"" + q + "\" space=\"20\"/>";
        const fs::path test = qmtest::make_temp_dir("test") / "failing.tst";
        qmtest::write_file(test, std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">") +
                                     "<database id=\"" + kDatabaseId + "\">Failing</database><questions>" + body +
                                     "</questions></test>\n");
        return test;
    }
    // Opens a test of the named questions, in order, as File > Open does.
    void OpenTestOf(const std::vector<std::string>& questions)
    {
        frame->OpenFile(wxString::FromUTF8(TestOf(questions).string()));
        Flush();
        ASSERT_EQ(State().GetTest().GetQuestions().size(), questions.size());
    }

    qm::GenerationErrorReporter previousReporter;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The entries of a report that names failed questions: each line that starts with
// `lead`, with the indented lines under it (its reason's further lines), without the lead.
std::vector<std::string> entries(const std::string& report, const std::string& lead)
{
    std::vector<std::string> found;
    bool inEntry = false;
    std::size_t at = 0;
    while (at < report.size()) {
        std::size_t end = report.find('\n', at);
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(at, end - at);
        if (line.rfind(lead, 0) == 0)
            found.push_back(line.substr(lead.size()));
        else if (inEntry && line.rfind("    ", 0) == 0)
            found.back() += "\n" + line;
        inEntry = line.rfind(lead, 0) == 0 || (inEntry && line.rfind("    ", 0) == 0);
        at = end + 1;
    }
    return found;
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

TEST_F(FailedQuestionsTest, ASingleFailedQuestionIsNamedToo)
{
    uitest::DialogScript dialogs;
    OpenTestOf({"fine", "triangle", "fine"});
    const std::string box = "1 question could not be generated:\n\nQuestion 2 (triangle): No such triangle.";
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, "Generation Error");
    EXPECT_EQ(dialogs.seen[0].message, box);

    dialogs.seen.clear();
    dialogs.answers = {wxID_YES};
    Command(ID_GENERATE_ALL);
    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[1].message, box);
}

// The sample's three broken questions, three that call usererror and one whose definition
// a limit cut short, among questions that print: print-pdf and the window's box, on
// opening and on Generate All, name the same questions with the same reasons, each the
// first cause of its failure.
TEST_F(FailedQuestionsTest, TheBoxNamesTheQuestionsPrintPdfNamesWithTheirFirstCause)
{
    const struct {
        const char* uid;
        const char* code;
        const char* reason; // how the reason begins; null: the question prints
    } cases[] = {
        {"gen-add", "ADD", nullptr}, // the syntax error is logged, the text is made without the file's code
        {"gen-money", "MON",
         "The question's text could not be made: q/money/defs.lua:5: attempt to index global "
         "'nosuch' (a nil value)"},
        {"gen-evaluate", "EVA", "TeX returned an error code"},
        {"fine", "fine", nullptr},
        {"triangle", "triangle", "No such triangle."},
        {"parts", "parts", "Part a:\n    No third side."},
        {"broken", "broken", "Broken on purpose."},
        {"unread", "unread", "The question's Lua code was stopped ("}, // by either limit
        {"gen-add", "ADD", nullptr},
    };
    std::vector<std::string> uids;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        uids.push_back(c.uid);
        if (c.reason != nullptr)
            expected.push_back(c.code + std::string(" failed: ") + c.reason);
    }
    const fs::path test = TestOf(uids);
    const auto printed = qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH, "print-pdf",
                                              test.string(), (test.parent_path() / "failing.pdf").string(),
                                              "--databases", databases().string(), "--seed", "1"});
    EXPECT_EQ(printed.status, 3) << printed.output;
    const std::vector<std::string> named = entries(printed.output, "print-pdf: question ");
    ASSERT_EQ(named.size(), expected.size()) << printed.output;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(named[i].rfind(expected[i].c_str(), 0), 0u) << named[i] << "\nnot " << expected[i];
    EXPECT_TRUE(contains(printed.output, "print-pdf: 6 questions failed")) << printed.output;

    // "Question N (CODE): reason" in the box, "question CODE failed: reason" on stderr
    std::vector<std::string> printPdfs;
    for (const std::string& entry : named)
        printPdfs.push_back(entry.substr(0, entry.find(" failed: ")) + ": " +
                            entry.substr(entry.find(" failed: ") + 9));
    const auto expectSameAsPrintPdf = [&](const uitest::DialogScript::Seen& box) {
        EXPECT_EQ(box.title, "Generation Error");
        EXPECT_EQ(box.message.rfind("6 questions could not be generated:\n\n", 0), 0u) << box.message;
        std::vector<std::string> listed;
        for (const std::string& entry : entries(box.message, "Question ")) {
            const std::size_t open = entry.find(" ("), close = entry.find("): ");
            listed.push_back(entry.substr(open + 2, close - open - 2) + ": " + entry.substr(close + 3));
        }
        EXPECT_EQ(listed, printPdfs) << box.message;
        EXPECT_TRUE(contains(box.message, "\nQuestion 2 (MON): ")) << box.message;
    };
    uitest::DialogScript dialogs;
    frame->OpenFile(wxString::FromUTF8(test.string()));
    Flush();
    ASSERT_EQ(dialogs.seen.size(), 1u);
    expectSameAsPrintPdf(dialogs.seen[0]);

    dialogs.seen.clear();
    dialogs.answers = {wxID_YES};
    Command(ID_GENERATE_ALL);
    ASSERT_EQ(dialogs.seen.size(), 2u);
    expectSameAsPrintPdf(dialogs.seen[1]);
}
