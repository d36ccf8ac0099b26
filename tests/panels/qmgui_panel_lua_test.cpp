// The question window as a question author meets it (qmgui panel on a database made from
// the sample one): a Generate whose new variation fails keeps showing the variation it
// kept, with the panel as it was, Lua's messages name the place and the function, and the
// variables window lists a table nested without end down to a mark. Each qmgui run starts
// a sanitized program on a display of its own, which costs far more than the question's
// code: the cases share runs where they can, and the suites are split so that ctest runs
// them side by side.
#include "sample_database.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every variation after the first calls fail() from its text; the panel reads `d` back.
const char* const kSecondFails = "gen = {n = 0}\n"
                                 "local stuck = {__eq = function() while true do end end}\n"
                                 "items = {setmetatable({}, stuck)}\n"
                                 "function fail() %s end\n"
                                 "function before() marks = 1 gen.n = gen.n + 1 second = gen.n > 1\n"
                                 "  v = 'kept' .. randint(100000, 999999) d = second and setmetatable({}, stuck) or "
                                 "items[1] end\n";

class QmguiPanelLuaDatabase : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir() = qmtest::make_temp_dir("panel-lua");
        const fs::path db = dir() / "db";
        const std::string sample = (fs::path(QM_DATA_DIR) / "sample.qmx").string();
        ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "unpack", sample, db.string()}).status, 0);
        const struct {
            const char* name;
            const char* fail;
            bool dropDown;
        } failing[] = {
            {"limit", "while true do end", false},
            {"memory", "local s = 'x' while true do s = s .. s end", false},
            {"error", "error('no such triangle')", false},
            {"tex", "return '\\\\def\\\\a{\\\\number\\\\a}\\\\a'", false},
            {"refresh", "return v", true},
        };
        for (const auto& f : failing) {
            const std::string folder = std::string("q/") + f.name + "/";
            const std::string item = "<tex file='" + folder + "t.tex'/>";
            char defs[1024];
            std::snprintf(defs, sizeof defs, kSecondFails, f.fail);
            qmtest::add_dynamic_question(
                db, f.name, {{"defs.lua", defs}, {"t.tex", "`second and fail() or v`"}},
                "<question><defs file='" + folder + "defs.lua'/>" +
                    (f.dropDown ? "<defsgui><input type='dropdown' var='d' list='items'/></defsgui>" : "") + "<qdata>" +
                    item + "</qdata><sdata>" + item + "</sdata></question>");
        }
        // An expression input that shows x+1 typeset; every later variation fails.
        for (const auto& f : failing) {
            if (f.dropDown)
                continue;
            const std::string name = std::string("expression-") + f.name;
            const std::string folder = "q/" + name + "/";
            const std::string item = "<tex file='" + folder + "t.tex'/>";
            qmtest::add_dynamic_question(
                db, name,
                {{"defs.lua", std::string("gen = {n = 0}\n"
                                          "function fail() ") +
                                  f.fail +
                                  " end\n"
                                  "function before() marks = 1 gen.n = gen.n + 1 second = gen.n > 1\n"
                                  "  if not second then e = parse('x+1') end end\n"},
                 {"t.tex", "`second and fail() or 'kept'`"}},
                "<question><defs file='" + folder +
                    "defs.lua'/><defsgui><input type='expression' var='e'/></defsgui>"
                    "<qdata>" +
                    item + "</qdata><sdata>" + item + "</sdata></question>");
        }
        qmtest::add_dynamic_question(db, "deep",
                                     {{"defs.lua", "function before() marks = 1 local t = {} for i = 1, 100000 do "
                                                   "t = {t} end deep = t end"},
                                      {"t.tex", "Deep."}},
                                     "<question><defs file='q/deep/defs.lua'/><qdata><tex file='q/deep/t.tex'/>"
                                     "</qdata><sdata><tex file='q/deep/t.tex'/></sdata></question>");
        qmtest::add_dynamic_question(
            db, "random",
            {{"defs.lua", "function before() marks = 1 v = 'drawn'\n math.random(0) end"}, {"t.tex", "`v`"}},
            "<question><defs file='q/random/defs.lua'/><qdata><tex file='q/random/t.tex'/>"
            "</qdata><sdata><tex file='q/random/t.tex'/></sdata></question>");
        ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "pack", db.string(), database().string()}).status, 0);
    }
    static fs::path& dir()
    {
        static fs::path path;
        return path;
    }
    static fs::path database() { return dir() / "runaway.qmx"; }
    static qmtest::RunResult panel(const std::string& question, const std::vector<std::string>& options)
    {
        std::vector<std::string> argv = {
            "sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMGUI_PATH, "panel", database().string(), question, "--pause", "0"};
        argv.insert(argv.end(), options.begin(), options.end());
        return qmtest::run_program(argv);
    }
};

class QmguiPanelLua : public QmguiPanelLuaDatabase {};
class QmguiPanelLuaKept : public QmguiPanelLuaDatabase {};
class QmguiPanelLuaScreen : public QmguiPanelLuaDatabase {};

TEST_F(QmguiPanelLuaKept, AFailedGenerateShowsTheVariationItKept)
{
    // A runaway is stopped by the instruction limit, or by the clock where the machine is
    // slow enough to reach it first: either is the failure the case must show.
    const std::vector<std::string> stopped = {
        "The question's Lua code was stopped (instruction limit exceeded (endless loop?)).",
        "The question's Lua code was stopped (time limit exceeded (endless loop?))."};
    const struct {
        const char* question;
        std::vector<std::string> reports; // one of them
    } cases[] = {
        {"limit", stopped},
        {"memory", {"The question's Lua code ran out of memory (not enough memory)."}},
        {"error", {"The question's text could not be made: q/error/defs.lua:4: no such triangle"}},
        {"tex", {"TeX returned an error code: TeX capacity exceeded, sorry [expansion depth=10000]."}},
        {"refresh", stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        const auto shown = panel(c.question, {"--generate", "yes"});
        EXPECT_EQ(shown.status, 0) << shown.output;
        // reported once, and the first variation is still the one shown
        const std::string heading = "Generation Error: ";
        const std::size_t at = shown.output.find(heading);
        ASSERT_NE(at, std::string::npos) << shown.output;
        const std::size_t from = at + heading.size();
        EXPECT_TRUE(std::any_of(c.reports.begin(), c.reports.end(), [&](const std::string& r) {
            return shown.output.compare(from, r.size(), r) == 0;
        })) << shown.output;
        EXPECT_EQ(shown.output.find("Generation Error", at + 1), std::string::npos) << shown.output;
        EXPECT_NE(shown.output.find("variation 1:\nkept"), std::string::npos) << shown.output;
        EXPECT_EQ(shown.output.find("failed"), std::string::npos) << shown.output;
    }
}

// The window after a failed Generate is the window before it, pixel for pixel: the
// expression box shows the kept x+1 typeset, and the failure is reported once. One run
// photographs the window, presses Generate from the keyboard (the button has the focus in
// both pictures) and photographs it again.
TEST_F(QmguiPanelLuaScreen, AFailedGenerateLeavesThePanelAsItWas)
{
    for (const char* failing : {"limit", "memory", "error", "tex"}) {
        SCOPED_TRACE(failing);
        const std::string question = std::string("expression-") + failing;
        const fs::path before = dir() / (question + "-before.png");
        const fs::path after = dir() / (question + "-after.png");
        const auto run = panel(question, {"--step", "focus:Generate", "--screenshot", before.string(), "--step",
                                          "key:space", "--screenshot", after.string()});
        ASSERT_EQ(run.status, 0) << run.output;
        // nothing reported before the key press, once after it
        const std::size_t pressed = run.output.find("screenshot: ");
        ASSERT_NE(pressed, std::string::npos) << run.output;
        const std::size_t report = run.output.find("Generation Error");
        EXPECT_NE(report, std::string::npos) << run.output;
        EXPECT_GT(report, pressed) << run.output;
        EXPECT_EQ(run.output.find("Generation Error", report + 1), std::string::npos) << run.output;
        const std::string shot = qmtest::read_file(before);
        ASSERT_FALSE(shot.empty());
        EXPECT_TRUE(shot == qmtest::read_file(after)) << "compare " << before << " with " << after;
    }
}

TEST_F(QmguiPanelLua, MathRandomsErrorsAreLuasOwn)
{
    const auto shown = panel("random", {});
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find("q/random/defs.lua:2: bad argument #1 to 'random' (interval is empty)"),
              std::string::npos)
        << shown.output;
}

TEST_F(QmguiPanelLua, TheVariablesWindowCutsADeepTableOff)
{
    const auto listed = panel("deep", {"--variables", "yes"});
    ASSERT_EQ(listed.status, 0) << listed.output.substr(0, 2000);
    const std::size_t mark = listed.output.find("(deeper tables not listed)");
    ASSERT_NE(mark, std::string::npos) << listed.output.substr(0, 2000);
    // the scope's variables on the third line level, then a level per table: the mark
    // stands where the hundredth table below the scope would be listed
    const std::size_t line = listed.output.rfind('\n', mark);
    EXPECT_EQ(mark - line - 1, 2u * (2 + 100)) << listed.output.substr(0, 2000);
    EXPECT_NE(listed.output.find("'marks' = 1"), std::string::npos);
}

} // namespace
