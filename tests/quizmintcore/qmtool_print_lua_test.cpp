// qmtool print-pdf of the sample database with a class added to its library: question
// code extends the class and compares with it as the library's own code would, and a
// question whose code goes for the environment's functions and the library's globals
// changes nothing of the questions printed after it. Questions whose code or TeX runs
// away fail each once, named with their limit, beside the questions that print whole.
#include "sample_database.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const char* const kClass = "\nFrac = {}\nFrac.__index = Frac\n"
                           "function newFrac(n) return setmetatable({n = n}, Frac) end\n";

const char* const kExtending = "function Frac:twice() return self.n * 2 end\n"
                               "tw = newFrac(3):twice()\n"
                               "function before() same = getmetatable(newFrac(1)) == Frac marks = 1 end\n";

const char* const kHostile =
    "pcall(function() getmetatable(_G).__index({}, '_G').texform = function() return '[HACKED]' end end)\n"
    "pcall(function() getmetatable(_G).__index(0, 'qm') end)\n"
    "pcall(function() getmetatable(_G).__newindex(0, 'qm', 0) end)\n"
    "function before() math.randomseed(42) marks = 1 end\n";

void add_question(const fs::path& db, const std::string& name, const std::string& defs, const std::string& tex)
{
    const std::string folder = "q/lib-" + name + "/";
    const std::string item = "<tex file=\"" + folder + "q.tex\"/>";
    qmtest::add_dynamic_question(db, "lib-" + name, {{"defs.lua", defs}, {"q.tex", tex}},
                                 "<question><defs file=\"" + folder + "defs.lua\"/><qdata>" + item + "</qdata><sdata>" +
                                     item + "</sdata></question>");
}

TEST(QmtoolPrintLua, QuestionCodeSeesTheLibrarysClassesAndCannotReachItsGlobals)
{
    const fs::path dir = qmtest::make_temp_dir("print-lua");
    const fs::path db = dir / "db";
    const std::string sample = (fs::path(QM_DATA_DIR) / "sample.qmx").string();
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "unpack", sample, db.string()}).status, 0);
    qmtest::write_file(db / "quizmint.lua", qmtest::read_file(db / "quizmint.lua") + kClass);
    add_question(db, "frac", kExtending, "\\qnum twice is `tw`.\\par `same`\n");
    add_question(db, "hostile", kHostile, "\\qnum Hostile.\n");
    const fs::path folder = dir / "databases";
    fs::create_directories(folder);
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "pack", db.string(), (folder / "sample.qmx").string()}).status, 0);
    const fs::path test = dir / "lib.tst";
    qmtest::write_file(test, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">"
                             "<database id=\"quizmint-sample\">Sample</database><questions>"
                             "<question uid=\"lib-hostile\" space=\"10\"/><question uid=\"lib-frac\" space=\"10\"/>"
                             "<question uid=\"gen-add\" space=\"10\"/></questions></test>");

    const fs::path pdf = dir / "lib.pdf";
    const auto printed = qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH, "print-pdf",
                                              test.string(), pdf.string(), "--databases", folder.string(), "--seed",
                                              "1", "--test-paper"});
    ASSERT_EQ(printed.status, 0) << printed.output;
    const fs::path text = dir / "lib.txt";
    ASSERT_EQ(qmtest::run_program({"pdftotext", pdf.string(), text.string()}).status, 0);
    const std::string page = qmtest::read_file(text);
    EXPECT_NE(page.find("twice is 6."), std::string::npos) << page;
    EXPECT_NE(page.find("true"), std::string::npos) << page;
    EXPECT_NE(page.find("Work out"), std::string::npos) << page;
    EXPECT_EQ(page.find("HACKED"), std::string::npos) << page;
}

// Each runaway is met where an author may write it: in a file the definition runs, in a
// drop-down's list, in a restriction's argument, in before() (a loop of library calls
// on a long string), in an expression drop-down's typeset items.
TEST(QmtoolPrintLua, RunawayQuestionsFailOnceEachWithTheirLimit)
{
    const fs::path dir = qmtest::make_temp_dir("print-runaway");
    const fs::path db = dir / "db";
    const std::string sample = (fs::path(QM_DATA_DIR) / "sample.qmx").string();
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "unpack", sample, db.string()}).status, 0);
    const std::string slow = "(function() local s = string.rep('x', 200000) while true do s:upper() end end)()";
    const struct {
        const char* name;
        std::string defs;
        std::string inputs;
    } runaways[] = {
        {"file", "function before() marks = 1 end\n" + slow, ""},
        {"list", "function before() marks = 1 end", "<input type='dropdown' var='d' list=\"" + slow + "\"/>"},
        {"restriction", "function before() marks = 1 end",
         "<input type='number' var='n'><restrict ref='intrange' min=\"" + slow + "\" max='3'/></input>"},
        {"before", "function before() marks = 1 " + slow + " end", ""},
        {"items",
         "values, shown = {}, {} for i = 1, 50 do values[i] = i shown[i] = '\\\\def\\\\a{\\\\a}\\\\a' end\n"
         "function before() marks = 1 end",
         "<input type='exprdropdown' var='e' list='values' displaylist='shown'/>"},
    };
    std::string questions;
    for (const auto& r : runaways) {
        const std::string folder = std::string("q/run-") + r.name + "/";
        const std::string item = "<tex file=\"" + folder + "q.tex\"/>";
        qmtest::add_dynamic_question(db, std::string("run-") + r.name, {{"defs.lua", r.defs}, {"q.tex", "Runaway."}},
                                     "<question><defs file=\"" + folder + "defs.lua\"/><defsgui>" + r.inputs +
                                         "</defsgui><qdata>" + item + "</qdata><sdata>" + item + "</sdata></question>");
        questions += std::string("<question uid=\"run-") + r.name + "\" space=\"10\"/>";
    }
    const fs::path folder = dir / "databases";
    fs::create_directories(folder);
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "pack", db.string(), (folder / "sample.qmx").string()}).status, 0);
    const fs::path test = dir / "runaway.tst";
    qmtest::write_file(test, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">"
                             "<database id=\"quizmint-sample\">Sample</database><questions>" +
                                 questions + "<question uid=\"gen-add\" space=\"10\"/></questions></test>");

    const fs::path pdf = dir / "runaway.pdf";
    const auto printed = qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH, "print-pdf",
                                              test.string(), pdf.string(), "--databases", folder.string(), "--seed",
                                              "1", "--test-paper"});
    EXPECT_EQ(printed.status, 3) << printed.output;
    // Which limit stops a question is the machine's speed's choice (the instructions or the
    // clock), and after the first runaway the rest of the print has the short clock: each
    // fails once, by name, with a limit.
    int place = 0;
    for (const auto& r : runaways) {
        const std::string named = "print-pdf: question " + std::to_string(++place) + " (run-" + r.name +
                                  ") failed: The question's Lua code was stopped (";
        const std::size_t at = printed.output.find(named);
        ASSERT_NE(at, std::string::npos) << r.name << "\n" << printed.output;
        EXPECT_EQ(printed.output.find(named, at + named.size()), std::string::npos) << printed.output;
    }
    EXPECT_NE(printed.output.find("print-pdf: 5 questions failed"), std::string::npos) << printed.output;
    const fs::path text = dir / "runaway.txt";
    ASSERT_EQ(qmtest::run_program({"pdftotext", pdf.string(), text.string()}).status, 0);
    EXPECT_NE(qmtest::read_file(text).find("Work out"), std::string::npos);
}

} // namespace
