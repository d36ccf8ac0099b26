// Opening a test and Generate All in the main window report the questions that failed to
// generate in one "Generation Error" box that names each with its reason, a single one
// too, and apart from them those printed with an error in their code; the box names the
// questions print-pdf names, by place and code, with the same first cause; Generate All
// names the question whose picture the test cannot keep.
#include "engine_fixture.h"
#include "quizmint/app/questions/question_failures.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/figures/figure_items.h"
#include "app/lowered_file_bounds.h"
#include "app/testdoc_fixtures.h"
#include "quizmint/panels/generation_error_box.h"
#include "quizmint/quizmintcore/generation_report.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dynamic_panel.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/preview/preview_launch.h"
#include "quizmint/ui/preview/preview_panel.h"
#include "platform/window_capture.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_panel.h"
#include "sample_database.h"
#include "ui_fixtures.h"
#include "util/xml_reader.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

using namespace Quizmint;
namespace fs = std::filesystem;

namespace {

const char* const kDatabaseId = "failing-questions";

class FailedQuestionsTest : public uitest::MainWindowTest {
protected:
    // The sample database with questions of its own: one that generates and seven that
    // fail, at question level (three times, once without a code), in their first part, in a
    // loop that the budget stops (twice) and in a loop that the budget stops while the
    // definition is read; one whose text reads a missing file after its code failed; six
    // that print with an error in their code (before(), a drop-down's list, invoketex, a
    // file dofile asks for that is missing, an undefined control sequence in invoketex and
    // in an expression drop-down's item); those of add_questions_with_holes (a text with a
    // hole, an answer that fails); and four of the sample's broken: a syntax error in ADD's defs file, a run error in
    // MON's before(), a missing file that EVA's text reads, a variable of GRA's graph
    // template renamed.
    static void SetUpTestSuite()
    {
        // Graphs are drawn as the program draws them.
        qm::registerFigureItems();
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
            {"loop2", "function before() while true do end end", ""},
            {"nocode", "function before() usererror('Broken without a code.') end", ""},
            {"luatex", "function before() marks = 1 local broken = nosuch.field end", ""},
            {"runerror", "function before() marks = 1 local broken = nosuch.field end", ""},
            {"badlist", "function before() marks = 1 end", ""},
            {"badtex", "function before() marks = 1 local made = invoketex('\\\\input nosuchfile') end", ""},
            {"parts", "function before() marks = 1 end function part() usererror('No third side.') end",
             " minparts='2' maxparts='2' defaultparts='2'"},
            {"nodefs", "side = 5 function before() marks = 1 end", ""},
            {"undefined", "function before() marks = 1 end", ""},
            {"slowlist",
             "local n = 0 for i = 1, 5e5 do n = n + 1 end\nsides = {3, 4, 5}\nfunction before() marks = 1 end", ""},
            {"nofile", "dofile('q/nofile/gone.lua')\nfunction before() marks = 1 end", ""},
            {"texundefined", "function before() marks = 1 local made = invoketex('a \\\\nosuch b') end", ""},
            {"itemundefined", "values, shown = {1, 2}, {'$1$', '\\\\nosuch 2'}\nfunction before() marks = 1 end", ""},
            // TeX stops in an expression drop-down's item: an argument that runs to the end,
            // a list that fills TeX's memory.
            {"itemrunaway",
             "values, shown = {1, 2}, {'$1$', '\\\\long\\\\def\\\\a#1{#1}\\\\a{x'}\nfunction before() marks = 1 end",
             ""},
            {"itemmemory",
             "values, shown = {1, 2}, {'$1$', '\\\\def\\\\a{x\\\\a}\\\\a'}\nfunction before() marks = 1 end", ""},
            {"dofilezero", "dofile('q/dofilezero/defs.lua\\0')\nfunction before() marks = 1 end", ""},
            {"dofileself", "dofile('q/dofileself/defs.lua')\nfunction before() marks = 1 end", ""},
        };
        for (const auto& q : questions) {
            const std::string item = std::string("<tex file='q/") + q.name + "/t.tex'/>";
            const std::string name = q.name;
            const std::string inputs = name == "badlist"
                                           ? "<defsgui><input type='dropdown' var='d' list='nosuch.list'/></defsgui>"
                                       : name == "slowlist"
                                           ? "<defsgui><input type='dropdown' var='d' list='sides'/></defsgui>"
                                       : name.rfind("item", 0) == 0
                                           ? "<defsgui><input type='exprdropdown' var='e' list='values' "
                                             "displaylist='shown'/></defsgui>"
                                           : "";
            const char* text = name == "luatex"      ? "A question.\\input nosuchfile\n"
                               : name == "nodefs"    ? "A question with a side of `texform(side)`."
                               : name == "undefined" ? "A question with a side of \\nosuch 5."
                                                     : "A question.";
            // nodefs names a defs file the database does not hold.
            const std::string defs = name == "nodefs" ? "missing.lua" : "defs.lua";
            qmtest::add_dynamic_question(db, q.name, {{"defs.lua", q.defs}, {"t.tex", text}},
                                         std::string("<question") + q.parts + "><defs file='q/" + q.name + "/" + defs +
                                             "'/>" + inputs + "<qdata>" + item + "</qdata><sdata>" + item +
                                             "</sdata></question>");
        }
        qmtest::add_questions_with_holes(db);
        // A graph of 4001 points: a picture that a test with a lowered size bound cannot keep.
        qmtest::add_dynamic_question(
            db, "plot",
            {{"defs.lua", "function before() marks = 1 end"},
             {"t.tex", "A graph.\\par\n\\figure{curve}\n"},
             {"s.tex", "An answer."},
             {"curve.xml", "<graph><gridProperties><xmin>0</xmin><xmax>4</xmax><ymin>-1</ymin><ymax>1</ymax>"
                           "</gridProperties><series d=\"<?lua for i = 0, 4000 do ?><?lua= i / 1000 ?> "
                           "<?lua= math.sin(i / 100) ?> <?lua end ?>\"/></graph>"}},
            "<question><defs file='q/plot/defs.lua'/><qdata><tex file='q/plot/t.tex'/><graph "
            "file='q/plot/curve.xml' pos=\"'curve'\" width='60' height='40'/></qdata><sdata><tex "
            "file='q/plot/s.tex'/></sdata></question>");
        // Graphs whose x-axis tick unit divides the range into 10^6 and into 100,001 units.
        for (const auto& [name, range] : {std::pair<std::string, std::string>{"ticks6", "<xmin>0</xmin><xmax>1</xmax>"
                                                                                        "<xAutoScale>0</xAutoScale>"
                                                                                        "<xTickUnit>1e-6</xTickUnit>"},
                                          {"ticks100001", "<xmin>0</xmin><xmax>100001</xmax><xAutoScale>0</xAutoScale>"
                                                          "<xTickUnit>1</xTickUnit>"}})
            qmtest::add_dynamic_question(
                db, name,
                {{"defs.lua", "function before() marks = 1 end"},
                 {"t.tex", "A graph.\\par\n\\figure{g}\n"},
                 {"g.xml",
                  "<graph><gridProperties>" + range + "<ymin>-1</ymin><ymax>1</ymax></gridProperties></graph>"}},
                "<question><defs file='q/" + name + "/defs.lua'/><qdata><tex file='q/" + name +
                    "/t.tex'/><graph file='q/" + name +
                    "/g.xml' pos=\"'g'\" width='60' height='40'/></qdata><sdata><tex file='q/" + name +
                    "/t.tex'/></sdata></question>");
        std::string withCodes = qmtest::read_file(db / "database.xml");
        withCodes.erase(withCodes.find(" code=\"nocode\""), 14);
        qmtest::write_file(db / "database.xml", withCodes);
        append(db / "q/add/defs.lua", "\nfunction (\n");
        std::string money = qmtest::read_file(db / "q/money/defs.lua");
        money.replace(money.find("function before()\n"), 18, "function before()\n  local broken = nosuch.field\n");
        qmtest::write_file(db / "q/money/defs.lua", money);
        append(db / "q/evaluate/q.tex", "\\input nosuchfile\n");
        std::string graph = qmtest::read_file(db / "q/graph/line.xml");
        graph.replace(graph.find("m*x + c"), 1, "slope");
        qmtest::write_file(db / "q/graph/line.xml", graph);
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
        previousLimits = qm::luaEngine.limits();
    }
    void TearDown() override
    {
        qm::setLuaClock(nullptr);
        qm::luaEngine.setLimits(previousLimits);
        qm::setGenerationErrorReporter(previousReporter);
        uitest::MainWindowTest::TearDown();
    }
    // Only the clocks stop a loop, the short one well before the full one: 10 s and 1 s of a
    // clock that moves on with each reading, so that no real second is waited out.
    static void UseClocksAlone()
    {
        qm::setLuaClock(qmtest::readFakeLuaClock);
        qm::LuaEngine::Limits limits = qm::luaEngine.limits();
        limits.instructionBudget = std::size_t(1) << 40;
        limits.timeLimitMs = 10'000;
        limits.stepTimeLimitMs = 1'000;
        qm::luaEngine.setLimits(limits);
    }
    // A test of the named questions, in order; a name that starts with "<" is the question's
    // element itself.
    static fs::path TestOf(const std::vector<std::string>& questions)
    {
        std::string body;
        for (const std::string& q : questions)
            body += q.rfind("<", 0) == 0 ? q : "<question uid=\"" + q + "\" space=\"20\"/>";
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

    // print-pdf's status and what it says, of a test of the named questions.
    static qmtest::RunResult PrintPdf(const fs::path& test)
    {
        return qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH, "print-pdf", test.string(),
                                    (test.parent_path() / "failing.pdf").string(), "--databases", databases().string(),
                                    "--seed", "1"});
    }

    // Opening a test of the named questions, and then Generate All, show one box with the
    // message given.
    void ExpectTheBoxOnOpeningAndGenerateAll(const std::vector<std::string>& questions, const std::string& message)
    {
        uitest::DialogScript dialogs;
        OpenTestOf(questions);
        ASSERT_EQ(dialogs.seen.size(), 1u);
        EXPECT_EQ(dialogs.seen[0].title, "Generation Error");
        EXPECT_EQ(dialogs.seen[0].message, message);

        dialogs.seen.clear();
        dialogs.answers = {wxID_YES};
        Command(ID_GENERATE_ALL);
        ASSERT_EQ(dialogs.seen.size(), 2u);
        EXPECT_EQ(dialogs.seen[1].message, message);
    }

    qm::GenerationErrorReporter previousReporter;
    qm::LuaEngine::Limits previousLimits;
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
    ExpectTheBoxOnOpeningAndGenerateAll(
        {"fine", "triangle", "fine"}, "1 question could not be generated:\n\nQuestion 2 (triangle): No such triangle.");
}

// A test is kept within what the loader reads: with its size bound lowered below the size
// of the test saved, Generate All names the question whose picture would take the test past
// it, with the figures; the test saved without that picture opens again and names it again,
// and so does a Generate of that question alone, in the browser or in the preview.
TEST_F(FailedQuestionsTest, TheQuestionWhosePictureTheTestCannotKeepIsNamed)
{
    {
        uitest::DialogScript dialogs;
        OpenTestOf({"fine", "plot", "fine"});
        EXPECT_TRUE(dialogs.seen.empty());
    }
    const fs::path saved = qmtest::make_temp_dir("bound") / "plot.tst";
    ASSERT_TRUE(State().GetTest().SaveFile(wxString::FromUTF8(saved.string())));
    const std::size_t size = fs::file_size(saved);
    const tdtest::LoweredFileBounds lowered(size - 1);

    const std::string named = "Question 2 (plot): ";
    const std::string reason = "The test cannot keep this question's pictures: the test would hold ";
    const std::string most = (", the most is " + qmutil::size_text(size - 1) + ".").utf8_string();
    const struct {
        const char* name;
        std::function<void(uitest::DialogScript&)> run;
        std::string says; // how the box begins
    } steps[] = {
        {"Generate All",
         [&](uitest::DialogScript& dialogs) {
             dialogs.answers = {wxID_YES};
             Command(ID_GENERATE_ALL);
         },
         "1 question could not be generated:\n\n" + named + reason},
        {"saving and opening again",
         [&](uitest::DialogScript&) {
             EXPECT_TRUE(State().GetTest().SaveFile(wxString::FromUTF8(saved.string())));
             EXPECT_LT(fs::file_size(saved), size);
             State().GetTest().SetModified(false);
             frame->OpenFile(wxString::FromUTF8(saved.string()));
             Flush();
             EXPECT_EQ(State().GetTest().GetQuestions().size(), 3u);
         },
         "1 question could not be generated:\n\n" + named + reason},
        {"Generate on the question alone",
         [&](uitest::DialogScript&) {
             Command(ID_LIMIT_TO_SELECTED);
             Question* plot = State().GetTest().GetQuestions().at(1);
             Browser().GoToQuestion(plot);
             ASSERT_EQ(frame->GetCurrentQuestion(), plot);
             Command(ID_GENERATE_QUESTION);
             Flush();
         },
         reason},
        {"Generate in the preview",
         [&](uitest::DialogScript&) {
             Command(ID_TEST_PAPER);
             PreviewFrame* preview = FindShownPreview(frame);
             ASSERT_NE(preview, nullptr);
             Flush(100);
             preview->GetPanel()->SelectQuestion(State().GetTest().GetQuestions().at(1));
             wxCommandEvent generate(wxEVT_MENU, ID_GENERATE_QUESTION);
             generate.SetEventObject(preview->GetToolBar());
             preview->GetEventHandler()->ProcessEvent(generate);
             preview->Close(true);
             Flush(100);
         },
         reason},
    };
    for (const auto& step : steps) {
        uitest::DialogScript dialogs;
        step.run(dialogs);
        ASSERT_FALSE(dialogs.seen.empty()) << step.name;
        const uitest::DialogScript::Seen& box = dialogs.seen.back();
        EXPECT_EQ(box.title, "Generation Error") << step.name;
        EXPECT_EQ(box.message.rfind(step.says, 0), 0u) << step.name << ": " << box.message;
        EXPECT_EQ(box.message.substr(box.message.size() - std::min(box.message.size(), most.size())), most)
            << step.name << ": " << box.message;
    }
}

// A question whose picture the test cannot keep, added from the browser: after the box the
// browser draws the question as the test left it, not the picture drawn before, and the
// question takes the room of the reason it shows, so that the page's number, marks and
// code stand beside and under it rather than over the question above.
TEST_F(FailedQuestionsTest, AQuestionAddedThatTheTestCannotKeepShowsWhy)
{
    {
        uitest::DialogScript dialogs;
        OpenTestOf({"fine", "plot"});
        EXPECT_TRUE(dialogs.seen.empty());
    }
    const fs::path saved = qmtest::make_temp_dir("added") / "plot.tst";
    ASSERT_TRUE(State().GetTest().SaveFile(wxString::FromUTF8(saved.string())));
    Question* plot = State().GetTest().GetQuestions().at(1);
    Command(ID_LIMIT_TO_SELECTED);
    Browser().GoToQuestion(plot);
    ASSERT_EQ(frame->GetCurrentQuestion(), plot);
    Command(ID_REMOVE_QUESTION);
    Flush(100);
    ASSERT_EQ(frame->GetCurrentQuestion(), plot);
    const tdtest::LoweredFileBounds lowered(fs::file_size(saved) - 1);
    uitest::DialogScript dialogs;
    Command(ID_INSERT_QUESTION);
    Flush(200);
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].message.rfind("The test cannot keep this question's pictures", 0), 0u)
        << dialogs.seen[0].message;

    QuestionDisplay* display = Browser().GetQuestionDisplay();
    const fs::path dir = qmtest::make_temp_dir("shown");
    const auto shown = [&](const std::string& name) {
        display->Update();
        Flush(100);
        const std::string png = (dir / name).string();
        std::string error;
        wxImage image;
        EXPECT_TRUE(platform::capture_window_png(display, png, &error)) << error;
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(png)));
        return image;
    };
    const wxImage afterTheBox = shown("after.png");
    display->InvalidateCache();
    display->Refresh();
    const wxImage drawnAgain = shown("again.png");
    ASSERT_TRUE(afterTheBox.IsOk() && drawnAgain.IsOk());
    EXPECT_TRUE(afterTheBox.GetSize() == drawnAgain.GetSize() &&
                std::equal(afterTheBox.GetData(),
                           afterTheBox.GetData() + 3 * afterTheBox.GetWidth() * afterTheBox.GetHeight(),
                           drawnAgain.GetData()))
        << "the browser still shows the picture drawn before the box";

    // The question's place on the paper: the reason's lines, with the number beside them.
    EXPECT_GT(plot->GetPartSize(0, -1).height, 6.0);
    EXPECT_GT(plot->GetAnchor(0), 3.0);
}

// The short clock a step gives the questions after one that ran away names that question,
// on opening and on Generate All.
TEST_F(FailedQuestionsTest, TheShortClockNamesTheQuestionThatRanAway)
{
    UseClocksAlone();
    ExpectTheBoxOnOpeningAndGenerateAll(
        {"fine", "loop", "loop2"},
        "2 questions could not be generated:\n\n"
        "Question 2 (loop): The question's Lua code was stopped (time limit exceeded (endless loop?)).\n"
        "Question 3 (loop2): The question's Lua code was stopped (time limit exceeded (shortened after question 2 "
        "(loop) ran away)).");
}

// The sample's three broken questions, questions that call usererror (one without a code,
// one twice), one whose definition a limit cut short, one missing from the database, one
// whose text TeX stops after its code reported an error (both are named, the error first)
// and one whose defs file the database does not hold, among questions that print:
// print-pdf and the window's box, on opening and on Generate All, name the same questions
// by place and code with the same reasons, each the first cause of its failure, and so does
// resave; the box's heading counts the questions printed with an error in their code too.
TEST_F(FailedQuestionsTest, TheBoxNamesTheQuestionsPrintPdfNamesWithTheirFirstCause)
{
    const char* const texStopped = "TeX returned an error code: I can't find file `nosuchfile.tex'.";
    const struct {
        const char* uid;    // or the question's element in the test
        const char* name;   // how reports name it, after its place
        const char* reason; // how the reason begins; null: the question prints
    } cases[] = {
        {"gen-add", " (ADD)", nullptr}, // printed with an error in its code
        {"gen-money", " (MON)",
         "The question's text could not be made: q/money/defs.lua:5: attempt to index global "
         "'nosuch' (a nil value)"},
        {"gen-evaluate", " (EVA)", texStopped},
        {"fine", " (fine)", nullptr},
        {"triangle", " (triangle)", "No such triangle."},
        {"parts", " (parts)", "Part a:\n    No third side."},
        {"broken", " (broken)", "Broken on purpose."},
        {"unread", " (unread)", "The question's Lua code was stopped ("}, // by either limit
        {"gen-add", " (ADD)", nullptr},
        {"nocode", "", "Broken without a code."},
        {"triangle", " (triangle)", "No such triangle."},
        {"<question uid=\"gone\" type=\"dynamic\"/>", " (gone)", "The question is not in the database."},
        {"<question uid=\"custom\"/>", " (custom)", "Custom question not available."},
        {"luatex", " (luatex)",
         "The question's text could not be made: q/luatex/defs.lua:1: attempt to index global 'nosuch' (a nil "
         "value); then TeX stopped: I can't find file `nosuchfile.tex'."},
        {"nodefs", " (nodefs)", "Load Error - Could not find q/nodefs/missing.lua"},
    };
    std::vector<std::string> uids;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        uids.push_back(cases[i].uid);
        if (cases[i].reason != nullptr)
            expected.push_back(std::to_string(i + 1) + cases[i].name + " failed: " + cases[i].reason);
    }
    const fs::path test = TestOf(uids);
    const auto printed = PrintPdf(test);
    EXPECT_EQ(printed.status, 3) << printed.output;
    // The failed entries of a tool's report, each beginning as expected.
    const auto expectFailed = [&](const std::string& report, const std::string& lead) {
        std::vector<std::string> failed;
        for (const std::string& entry : entries(report, lead))
            if (contains(entry, " failed: "))
                failed.push_back(entry);
        EXPECT_EQ(failed.size(), expected.size()) << report;
        for (std::size_t i = 0; i < expected.size() && i < failed.size(); ++i)
            EXPECT_EQ(failed[i].rfind(expected[i].c_str(), 0), 0u) << failed[i] << "\nnot " << expected[i];
        return failed;
    };
    const std::vector<std::string> failed = expectFailed(printed.output, "print-pdf: question ");
    ASSERT_EQ(failed.size(), expected.size());
    EXPECT_TRUE(contains(printed.output, "print-pdf: 12 questions failed")) << printed.output;

    // resave names them as print-pdf does, by place and code (a picture the test cannot keep
    // among them), and saves the test all the same.
    const auto resaved = qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH, "resave",
                                              test.string(), (test.parent_path() / "resaved.tst").string(),
                                              "--databases", databases().string(), "--seed", "1"});
    EXPECT_EQ(resaved.status, 0) << resaved.output;
    expectFailed(resaved.output, "resave: question ");

    // "Question N (CODE): reason" in the box, "question N (CODE) failed: reason" on stderr
    std::vector<std::string> printPdfs;
    for (const std::string& entry : failed)
        printPdfs.push_back(entry.substr(0, entry.find(" failed: ")) + ": " +
                            entry.substr(entry.find(" failed: ") + 9));
    const auto expectSameAsPrintPdf = [&](const uitest::DialogScript::Seen& box) {
        EXPECT_EQ(box.title, "Generation Error");
        EXPECT_EQ(
            box.message.rfind("12 questions could not be generated and 2 printed with an error in their code:\n\n", 0),
            0u)
            << box.message;
        const std::string failures = box.message.substr(0, box.message.find("\n\n2 questions printed with"));
        EXPECT_EQ(entries(failures, "Question "), printPdfs) << box.message;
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

// Questions that print although their code reported a Lua error (a syntax error in a defs
// file, a run error in before(), a drop-down's list, invoketex with TeX's first error, a
// graph's template, a file dofile asks for that is missing), or although TeX recovered from
// an error in their text, in invoketex or in an expression drop-down's item (an undefined
// control sequence, dropped), are named with their first error, apart from the failed
// ones, in print-pdf's report and in the box; print-pdf still ends well when nothing
// failed.
TEST_F(FailedQuestionsTest, QuestionsPrintedWithAnErrorInTheirCodeAreNamedApart)
{
    const struct {
        const char* uid;
        const char* named; // "N (CODE): " and how the first error begins; null: nothing to say
    } cases[] = {
        {"fine", nullptr},
        {"gen-add", "2 (ADD): q/add/defs.lua:"},
        {"runerror", "3 (runerror): q/runerror/defs.lua:1: attempt to index global 'nosuch' (a nil value)"},
        {"badlist", "4 (badlist): [string \"<eval>\"]:1: attempt to index global 'nosuch' (a nil value)"},
        {"badtex", "5 (badtex): q/badtex/defs.lua:1: TeX returned an error code: I can't find file "
                   "`nosuchfile.tex'."},
        {"gen-graph", "6 (GRA): [string \"<q/graph/line.xml>\"]:9: attempt to perform arithmetic on global 'slope'"},
        {"gen-powers", nullptr},
        {"undefined", "8 (undefined): TeX recovered from an error in the question's text: Undefined control sequence."},
        {"nofile", "9 (nofile): q/nofile/defs.lua:1: Could not find q/nofile/gone.lua"},
        {"texundefined", "10 (texundefined): TeX recovered from an error in invoketex: Undefined control sequence."},
        {"itemundefined", "11 (itemundefined): TeX recovered from an error in an expression drop-down's item: "
                          "Undefined control sequence."},
    };
    std::vector<std::string> uids;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        uids.push_back(c.uid);
        if (c.named != nullptr)
            expected.push_back(c.named);
    }
    const fs::path test = TestOf(uids);
    const auto printed = PrintPdf(test);
    EXPECT_EQ(printed.status, 0) << printed.output;
    const std::string lead = " printed with an error in its code: ";
    std::vector<std::string> named;
    for (const std::string& entry : entries(printed.output, "print-pdf: question ")) {
        ASSERT_TRUE(contains(entry, lead)) << printed.output;
        named.push_back(entry.substr(0, entry.find(lead)) + ": " + entry.substr(entry.find(lead) + lead.size()));
    }
    ASSERT_EQ(named.size(), expected.size()) << printed.output;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(named[i].rfind(expected[i], 0), 0u) << named[i] << "\nnot " << expected[i];

    uitest::DialogScript dialogs;
    frame->OpenFile(wxString::FromUTF8(test.string()));
    Flush();
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].title, "Generation Error");
    EXPECT_EQ(dialogs.seen[0].message.rfind("9 questions printed with an error in their code:\n\n", 0), 0u)
        << dialogs.seen[0].message;
    EXPECT_EQ(entries(dialogs.seen[0].message, "Question "), named) << dialogs.seen[0].message;
}

// A single Generate of a question in the window tells what Generate All tells of it, in the
// same words: a TeX stop, a Lua error that left the text empty, TeX's stop after a Lua
// error, an error in the code of a question that prints, TeX's recovery from an undefined
// control sequence; nothing of a question that prints whole.
TEST_F(FailedQuestionsTest, ASingleGenerateTellsWhatGenerateAllTells)
{
    const std::string printed = "The question printed with an error in its code: ";
    const struct {
        const char* uid;
        const char* code;
        std::string told; // how the box's message begins; empty: no box
    } cases[] = {
        {"gen-evaluate", "EVA", "TeX returned an error code: I can't find file `nosuchfile.tex'."},
        {"gen-money", "MON", "The question's text could not be made: q/money/defs.lua:5: attempt to index global"},
        {"luatex", "luatex", "The question's text could not be made: q/luatex/defs.lua:1: attempt to index global"},
        {"gen-add", "ADD", printed + "q/add/defs.lua:"},
        {"undefined", "undefined",
         printed + "TeX recovered from an error in the question's text: Undefined control sequence."},
        {"fine", "fine", ""},
    };
    std::vector<std::string> uids;
    for (const auto& c : cases)
        uids.push_back(c.uid);
    uitest::DialogScript dialogs;
    OpenTestOf(uids);
    ASSERT_EQ(dialogs.seen.size(), 1u);
    const std::vector<std::string> opened = entries(dialogs.seen[0].message, "Question ");
    dialogs.answers = {wxID_YES};
    Command(ID_GENERATE_ALL);
    ASSERT_EQ(dialogs.seen.size(), 3u);
    EXPECT_EQ(entries(dialogs.seen[2].message, "Question "), opened);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.uid);
        Browser().GoToQuestion(State().GetTest().GetQuestions().at(i));
        Flush();
        dialogs.seen.clear();
        Command(ID_GENERATE_QUESTION);
        if (c.told.empty()) {
            EXPECT_TRUE(dialogs.seen.empty());
            continue;
        }
        ASSERT_EQ(dialogs.seen.size(), 1u);
        EXPECT_EQ(dialogs.seen[0].title, "Generation Error");
        const std::string told = dialogs.seen[0].message;
        EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
        // Generate All's entry of the question, with the same reason
        const std::string reason = told.rfind(printed, 0) == 0 ? told.substr(printed.size()) : told;
        const std::string entry = std::to_string(i + 1) + " (" + c.code +
                                  "): " + std::string(IndentedReason(wxString::FromUTF8(reason)).utf8_str());
        EXPECT_NE(std::find(opened.begin(), opened.end(), entry), opened.end()) << entry;
    }
}

// A test saved (by resave, and by Save As in the window) and opened again names every
// question as it was named when made, entry by entry, in the box, in print-pdf and in
// resave, without running the code of the saved texts: the same part, the same cause, the
// questions printed with an error in their code among them. Saved again, it keeps its bytes.
TEST_F(FailedQuestionsTest, ASavedTestNamesEveryQuestionAsItWasNamedWhenMade)
{
    const fs::path made = TestOf({"helper", "luatex", "hole", "texanswer", "fine", "triangle", "parts", "gen-add",
                                  "undefined", "texundefined", "itemundefined", "gen-money"});
    const fs::path dir = made.parent_path();
    const auto tool = [&](const char* command, const fs::path& in, const fs::path& out) {
        return qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH, command, in.string(),
                                    out.string(), "--databases", databases().string(), "--seed", "1"});
    };
    const auto named = [](const std::string& report, const std::string& lead) {
        std::vector<std::string> found = entries(report, lead);
        EXPECT_FALSE(found.empty()) << report;
        return found;
    };
    const auto printedWhenMade = tool("print-pdf", made, dir / "made.pdf");
    EXPECT_EQ(printedWhenMade.status, 3) << printedWhenMade.output;
    const std::vector<std::string> whenMade = named(printedWhenMade.output, "print-pdf: question ");
    const std::vector<std::string> expected = {
        "1 (helper) failed: The question's text and answer could not be made: q/helper/defs.lua:1: attempt to index "
        "global 'nosuch' (a nil value)",
        "4 (texanswer) failed: The question's answer could not be made: [string \"<q/texanswer/s.tex>\"]:2: attempt "
        "to index global 'w' (a nil value)",
        "3 (hole) printed with an error in its code: q/hole/defs.lua:1: attempt to index global 'nosuch' (a nil "
        "value)"};
    for (const std::string& entry : expected)
        EXPECT_NE(std::find(whenMade.begin(), whenMade.end(), entry), whenMade.end()) << entry << "\n"
                                                                                      << printedWhenMade.output;

    const fs::path saved = dir / "saved.tst";
    const auto resaved = tool("resave", made, saved);
    ASSERT_EQ(resaved.status, 0) << resaved.output;
    EXPECT_EQ(named(resaved.output, "resave: question "), whenMade);
    const auto printedSaved = tool("print-pdf", saved, dir / "saved.pdf");
    EXPECT_EQ(printedSaved.status, 3) << printedSaved.output;
    EXPECT_EQ(named(printedSaved.output, "print-pdf: question "), whenMade);
    const auto again = tool("resave", saved, dir / "again.tst");
    EXPECT_EQ(named(again.output, "resave: question "), whenMade);
    EXPECT_EQ(qmtest::read_file(dir / "again.tst"), qmtest::read_file(saved));

    // The window's box names them as it did when the test was made, and so it does once
    // the window has saved the test itself.
    uitest::DialogScript dialogs;
    frame->OpenFile(wxString::FromUTF8(made.string()));
    Flush();
    ASSERT_EQ(dialogs.seen.size(), 1u);
    const std::string boxWhenMade = dialogs.seen[0].message;
    EXPECT_EQ(dialogs.seen[0].message.rfind("6 questions could not be generated and 5 printed with an error in their "
                                            "code:\n\n",
                                            0),
              0u)
        << boxWhenMade;
    const fs::path savedByWindow = dir / "window.tst";
    ASSERT_TRUE(State().GetTest().SaveFile(wxString::FromUTF8(savedByWindow.string())));
    for (const fs::path& test : {saved, savedByWindow}) {
        SCOPED_TRACE(test.filename().string());
        dialogs.seen.clear();
        frame->OpenFile(wxString::FromUTF8(test.string()));
        Flush();
        ASSERT_EQ(dialogs.seen.size(), 1u);
        EXPECT_EQ(entries(dialogs.seen[0].message, "Question "), entries(boxWhenMade, "Question "));
        EXPECT_EQ(dialogs.seen[0].message, boxWhenMade);
    }
}

// A definition that the short clock of opening cut is read again by the next Generate: the
// input panel made from the cut definition is made anew, with its drop-down's items.
TEST_F(FailedQuestionsTest, AnInputPanelIsMadeAnewWhenGenerateReadsItsDefinitionAgain)
{
    UseClocksAlone();
    uitest::DialogScript dialogs;
    OpenTestOf({"loop", "slowlist"});
    ASSERT_EQ(dialogs.seen.size(), 1u);
    const auto dropDownItems = [&]() -> int {
        std::vector<wxWindow*> windows = {Browser().GetDynamicPanel()->GetInputPanel()};
        while (!windows.empty()) {
            wxWindow* window = windows.back();
            windows.pop_back();
            if (window == nullptr)
                continue;
            if (auto* combo = dynamic_cast<wxComboBox*>(window))
                return static_cast<int>(combo->GetCount());
            for (wxWindow* child : window->GetChildren())
                windows.push_back(child);
        }
        return -1;
    };
    Browser().GoToQuestion(State().GetTest().GetQuestions().at(1));
    Flush();
    EXPECT_EQ(dropDownItems(), 0); // the definition as the cut left it
    dialogs.seen.clear();
    Command(ID_GENERATE_QUESTION);
    EXPECT_TRUE(dialogs.seen.empty()) << dialogs.seen.at(0).message;
    EXPECT_EQ(dropDownItems(), 3);
}

// The sample database as it ships: every question of it prints whole, and print-pdf names
// none of them, failed or printed with an error in its code.
TEST_F(FailedQuestionsTest, TheSampleNamesNoQuestion)
{
    const fs::path dir = qmtest::make_temp_dir("sample");
    const fs::path sample = fs::path(QM_DATA_DIR) / "sample.qmx";
    fs::create_directories(dir / "db");
    fs::copy_file(sample, dir / "db" / "sample.qmx");
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "unpack", sample.string(), (dir / "stage").string()}).status, 0);
    const std::string catalogue = qmtest::read_file(dir / "stage" / "database.xml");
    const std::size_t id = catalogue.find("<id>") + 4;
    std::string questions;
    for (std::size_t at = catalogue.find(" uid=\""); at != std::string::npos; at = catalogue.find(" uid=\"", at + 1))
        questions += "<question" + catalogue.substr(at, catalogue.find('"', at + 6) + 1 - at) + "/>";
    const fs::path test = dir / "sample.tst";
    qmtest::write_file(test, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\"><database id=\"" +
                                 catalogue.substr(id, catalogue.find("</id>") - id) +
                                 "\">Sample</database><questions>" + questions + "</questions></test>\n");
    const auto printed = qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH, "print-pdf",
                                              test.string(), (dir / "sample.pdf").string(), "--databases",
                                              (dir / "db").string(), "--seed", "1"});
    EXPECT_EQ(printed.status, 0) << printed.output;
    EXPECT_FALSE(contains(printed.output, "print-pdf: question")) << printed.output;
    EXPECT_TRUE(contains(printed.output, "sample.pdf: ")) << printed.output;
}

namespace {

// An entry as the reports give it, "N (CODE) failed: reason" or "N (CODE) printed with an
// error in its code: error", and the start expected of it.
void ExpectEntriesBeginAs(const std::vector<std::string>& seen, const std::vector<std::string>& expected,
                          const std::string& report)
{
    ASSERT_EQ(seen.size(), expected.size()) << report;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen[i].rfind(expected[i], 0), 0u) << seen[i] << "\nnot " << expected[i];
}

} // namespace

// Holes with no word before: a graph whose axis has too many tick units to draw fails by
// name; TeX that stops in an expression drop-down's item (an argument run to the end, a
// list that fills its memory) or recovers there (after Generate too) and dofile of a name with a zero byte or of a file
// that runs itself are errors of the question's code, named at the question's own file. print-pdf, resave and the box
// name each alike, on opening, after Generate All and a single Generate.
TEST_F(FailedQuestionsTest, HolesInPicturesAndCodeAreNamedInEveryReport)
{
    const std::string ticks = "The graph's x-axis has more than 100000 tick units across its range: its ticks, tick "
                              "labels and grid lines cannot be drawn.";
    const std::string itemStop = "TeX stopped in an expression drop-down's item: TeX returned an error code: ";
    const struct {
        const char* uid;
        bool failed;
        std::string reason; // how it begins; empty: the question prints whole
    } cases[] = {
        {"fine", false, ""},
        {"ticks6", true, ticks},
        {"itemrunaway", false, itemStop + "File ended while scanning use of \\a."},
        {"ticks100001", true, ticks},
        {"itemmemory", false, itemStop + "TeX capacity exceeded, sorry [main memory size="},
        {"itemundefined", false,
         "TeX recovered from an error in an expression drop-down's item: Undefined control sequence."},
        {"dofilezero", false,
         "q/dofilezero/defs.lua:1: dofile: the file name 'q/dofilezero/defs.lua\\0' holds a zero "
         "byte"},
        {"dofileself", false,
         "q/dofileself/defs.lua:1: dofile of q/dofileself/defs.lua: files run by dofile nest more "
         "than 24 deep"},
    };
    std::vector<std::string> uids, tools, boxes;
    for (const bool failed : {true, false})
        for (std::size_t i = 0; i < std::size(cases); ++i)
            if (!cases[i].reason.empty() && cases[i].failed == failed) {
                const std::string named = std::to_string(i + 1) + " (" + cases[i].uid + ")";
                tools.push_back(named + (failed ? " failed: " : " printed with an error in its code: ") +
                                cases[i].reason);
                boxes.push_back(named + ": " + cases[i].reason);
            }
    for (const auto& c : cases)
        uids.push_back(c.uid);
    const fs::path test = TestOf(uids);
    const auto printed = PrintPdf(test);
    EXPECT_EQ(printed.status, 3) << printed.output;
    ExpectEntriesBeginAs(entries(printed.output, "print-pdf: question "), tools, printed.output);
    const auto resaved = qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH, "resave",
                                              test.string(), (test.parent_path() / "resaved.tst").string(),
                                              "--databases", databases().string(), "--seed", "1"});
    EXPECT_EQ(resaved.status, 0) << resaved.output;
    ExpectEntriesBeginAs(entries(resaved.output, "resave: question "), tools, resaved.output);

    uitest::DialogScript dialogs;
    OpenTestOf(uids);
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].message.rfind("2 questions could not be generated and 5 printed with an error in their "
                                            "code:\n\n",
                                            0),
              0u)
        << dialogs.seen[0].message;
    ExpectEntriesBeginAs(entries(dialogs.seen[0].message, "Question "), boxes, dialogs.seen[0].message);
    dialogs.answers = {wxID_YES};
    Command(ID_GENERATE_ALL);
    ASSERT_EQ(dialogs.seen.size(), 3u);
    ExpectEntriesBeginAs(entries(dialogs.seen[2].message, "Question "), boxes, dialogs.seen[2].message);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].uid);
        Browser().GoToQuestion(State().GetTest().GetQuestions().at(i));
        Flush();
        dialogs.seen.clear();
        Command(ID_GENERATE_QUESTION);
        if (cases[i].reason.empty()) {
            EXPECT_TRUE(dialogs.seen.empty());
            continue;
        }
        ASSERT_EQ(dialogs.seen.size(), 1u);
        const std::string told = (cases[i].failed ? "" : "The question printed with an error in its code: ") +
                                 cases[i].reason;
        EXPECT_EQ(dialogs.seen[0].message.rfind(told, 0), 0u) << dialogs.seen[0].message;
    }
}

// A saved test whose stored texts cannot be shown (a typeset text that decodes to no DVI, a
// picture the text places without its drawing or left out) names each question as failed
// in print-pdf, resave and the box, and keeps the elements as the file had them; Generate
// All makes them whole again.
TEST_F(FailedQuestionsTest, SavedTextsThatCannotBeShownAreNamed)
{
    OpenTestOf({"fine", "plot", "plot"});
    const fs::path made = qmtest::make_temp_dir("damaged") / "made.tst";
    ASSERT_TRUE(State().GetTest().SaveFile(wxString::FromUTF8(made.string())));
    std::string text = tdtest::decipher(qmtest::read_file(made));
    // The first question's text: its DVI replaced by base64 that decodes to no DVI.
    const std::size_t dvi = text.find("<dvi>");
    ASSERT_NE(dvi, std::string::npos);
    text.replace(dvi + 5, text.find("</dvi>", dvi) - dvi - 5, "bm90IGEgRFZJIGF0IGFsbA==");
    // The second's picture: its element without its drawing; the third's left out.
    for (const bool leftOut : {false, true}) {
        const std::size_t image = text.find("<image tag=\"curve\">");
        const std::size_t imageEnd = text.find("</image>", image);
        ASSERT_TRUE(image != std::string::npos && imageEnd != std::string::npos);
        if (leftOut) // with its line
            text.erase(text.rfind('\n', image), imageEnd + 8 - text.rfind('\n', image));
        else
            text.replace(image, imageEnd + 8 - image, "<image tag=\"curve\"/>");
    }
    const fs::path damaged = made.parent_path() / "damaged.tst";
    qmtest::write_file(damaged, tdtest::encipher(text));

    const std::vector<std::string> reasons = {
        "1 (fine) failed: The question's saved text cannot be shown: its typeset text is damaged (",
        "2 (plot) failed: The question's saved text cannot be shown: its picture 'curve' is missing.",
        "3 (plot) failed: The question's saved text cannot be shown: its picture 'curve' is missing.",
    };
    const auto printed = PrintPdf(damaged);
    EXPECT_EQ(printed.status, 3) << printed.output;
    ExpectEntriesBeginAs(entries(printed.output, "print-pdf: question "), reasons, printed.output);
    const fs::path resavedPath = made.parent_path() / "resaved.tst";
    const auto resaved = qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH, "resave",
                                              damaged.string(), resavedPath.string(), "--databases",
                                              databases().string(), "--seed", "1"});
    EXPECT_EQ(resaved.status, 0) << resaved.output;
    ExpectEntriesBeginAs(entries(resaved.output, "resave: question "), reasons, resaved.output);
    EXPECT_EQ(tdtest::decipher(qmtest::read_file(resavedPath)), text);

    State().GetTest().SetModified(false);
    uitest::DialogScript dialogs;
    frame->OpenFile(wxString::FromUTF8(damaged.string()));
    Flush();
    ASSERT_EQ(dialogs.seen.size(), 1u);
    std::vector<std::string> boxed;
    for (const std::string& reason : reasons)
        boxed.push_back(reason.substr(0, reason.find(" failed: ")) + ": " +
                        reason.substr(reason.find(" failed: ") + 9));
    ExpectEntriesBeginAs(entries(dialogs.seen[0].message, "Question "), boxed, dialogs.seen[0].message);
    dialogs.seen.clear();
    dialogs.answers = {wxID_YES};
    Command(ID_GENERATE_ALL);
    EXPECT_EQ(dialogs.seen.size(), 1u); // the question whether to generate all, no report
}
