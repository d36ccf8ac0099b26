// Generating variations: the order of the Lua steps, parts ordered by difficulty, the
// TeX text the templates make (lists only for two parts or more), failures that keep the
// previous variation, marks, and the typeset layouts with their labels.
#include "question_fixture.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/input_state_control.h"
#include "quizmint/quizmintcore/input_states.h"
#include "quizmint/quizmintcore/layout_instance.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "tex/dvi/tex_result.h"

#include <cstdint>
#include <optional>

namespace {

using qmtest::QuestionTest;
using qmtest::ShowingBinder;

class GenerationTest : public QuestionTest {
protected:
    wxString texOf(qm::DynamicQuestion& q, bool solution = false)
    {
        wxString text;
        q.getDefinition()->buildLayout(*q.getQuestionScope(), q.getPartScopes(), &text, solution);
        return text;
    }
};

TEST_F(GenerationTest, StepsRunInOrderAndEachPartHasItsOwnScope)
{
    reader.files["d.lua"] = "trace = ''\n"
                            "function before() seen = 'parts=' .. parts .. ';' end\n"
                            "function part() mine = partnum * 10; seen = seen .. partnum end";
    reader.files["b.tex"] = "[`seen`]";
    reader.files["p.tex"] = "<`partnum`:`mine`:`seen`>";
    reader.files["a.tex"] = "{`mine`}";
    qm::DynamicQuestion q(&reader, xml("<question minparts='1' maxparts='3' defaultparts='2'><defs file='d.lua'/>"
                                       "<qdata type='before'><tex file='b.tex'/></qdata>"
                                       "<qdata type='part'><tex file='p.tex'/></qdata>"
                                       "<qdata type='after'><tex file='a.tex'/></qdata>"
                                       "<sdata type='after'><tex file='a.tex'/></sdata></question>"));
    q.generate();
    EXPECT_EQ(q.failure(), "");
    // Parts read the question scope and write their own: seen is extended per part.
    EXPECT_EQ(texOf(q), "[parts=2;]\\beginlist\\item\n<1:10:parts=2;1>\\item\n<2:20:parts=2;2>\\endlist\n{}");
    q.setPartCount(1);
    q.generate();
    EXPECT_EQ(texOf(q), "[parts=1;]<1:10:parts=1;1>{}");
    EXPECT_TRUE(reports.empty()) << reports[0];
    EXPECT_EQ(q.failure(), "");
}

TEST_F(GenerationTest, PartsAreOrderedByDifficultyUnlessTheirInputsAreUsed)
{
    reader.files["d.lua"] = "local d = {2, 1, 2}\nfunction part() difficulty = d[partnum]; marks = partnum end";
    reader.files["p.tex"] = "`partnum`";
    const char* definition = "<question minparts='3' maxparts='3' defaultparts='3'><defs file='d.lua'/>"
                             "<defsgui type='part'><input type='number' var='k'/></defsgui>"
                             "<qdata type='part'><tex file='p.tex'/></qdata></question>";
    qm::DynamicQuestion q(&reader, xml(definition));
    q.generate();
    EXPECT_EQ(texOf(q), "\\beginlist\\item\n2\\item\n1\\item\n3\\endlist\n");
    ASSERT_EQ(q.getPartStates().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(q.getPartStates()[i]->getPart(), i);
    EXPECT_EQ(q.getMarks(), 6);

    // A part whose check box is set keeps the parts in generation order.
    auto* group = dynamic_cast<qm::CheckGroupInputState*>(q.getPartStates()[2]->getChildren()[0].get());
    ASSERT_NE(group, nullptr);
    group->setChecked(true);
    dynamic_cast<qm::TextInputState*>(group->getChildren()[0].get())->setText("5");
    q.generate();
    EXPECT_EQ(texOf(q), "\\beginlist\\item\n1\\item\n2\\item\n3\\endlist\n");
}

TEST_F(GenerationTest, FailuresAreReportedAndKeepThePreviousVariation)
{
    reader.files["d.lua"] = "function before() v = randint(1, 1000) end\n"
                            "function part() if fail == partnum then usererror('No such triangle.') end end";
    reader.files["t.tex"] = "`v`";
    qm::DynamicQuestion q(&reader, xml("<question minparts='1' maxparts='3' defaultparts='3'><defs file='d.lua'/>"
                                       "<defsgui><input type='number' var='top'>"
                                       "<restrict text='any'/></input></defsgui>"
                                       "<qdata><tex file='t.tex'/></qdata></question>"));
    q.generate();
    const wxString first = texOf(q);
    ASSERT_TRUE(reports.empty());

    qm::Environment& definitionScope = const_cast<qm::Environment&>(q.getDefinition()->environment);
    definitionScope.run("fail = 2", "<test>");
    q.generate();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Part b:\n\nNo such triangle.");
    EXPECT_EQ(texOf(q), first);

    // A question-level input that fails its check: the message alone.
    definitionScope.run("fail = nil", "<test>");
    auto* group = dynamic_cast<qm::CheckGroupInputState*>(q.getQuestionStates()->getChildren()[0].get());
    group->setChecked(true);
    dynamic_cast<qm::TextInputState*>(group->getChildren()[0].get())->setText("os.exit()");
    q.generate();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], "'top' must be a number.");
    EXPECT_EQ(texOf(q), first);
}

TEST_F(GenerationTest, CodeThatRunsOutOfMemoryOrTimeIsReportedAsTheQuestionsFailure)
{
    const wxString stopped = "The question's Lua code was stopped (instruction limit exceeded (endless loop?)).";
    const struct {
        const char* code;
        wxString message;
    } ways[] = {
        {"local s = 'x' while true do s = s .. s end", qm::outOfLuaMemoryMessage},
        {"local s = string.rep('x', 2^29)", qm::outOfLuaMemoryMessage},
        {"local t = setmetatable({}, {__tostring = function() while true do end end}) error(t)", stopped},
        {"while true do end", stopped},
    };
    for (const auto& way : ways) {
        qm::LuaEngine::Limits limits;
        limits.memoryCap = qm::luaEngine.memoryInUse() + 1024u * 1024u;
        limits.instructionBudget = 2'000'000;
        qm::luaEngine.setLimits(limits);
        reader.files["d.lua"] = std::string("function before() v = randint(1, 1000) if fail == 'before' then ") +
                                way.code + " end end\nfunction part() if fail == 'part' then " + way.code + " end end";
        reader.files["t.tex"] = "`v`\\lua`if fail == 'template' then " + std::string(way.code) + " end`";
        const char* const definition =
            "<question minparts='1' maxparts='1' defaultparts='1'><defs file='d.lua'/>"
            "<qdata><tex file='t.tex'/></qdata><sdata><tex file='t.tex'/></sdata></question>";
        qm::DynamicQuestion q(&reader, xml(definition));
        reports.clear();
        q.generate();
        const wxString first = texOf(q);
        ASSERT_TRUE(reports.empty()) << way.code << "\n" << log.all();

        qm::Environment& definitionScope = const_cast<qm::Environment&>(q.getDefinition()->environment);
        const struct {
            const char* where;
            wxString report;
        } cases[] = {
            {"before", way.message},
            {"part", "Part a:\n\n" + way.message},
            {"template", way.message},
        };
        for (const auto& c : cases) {
            reports.clear();
            definitionScope.run(wxString("fail = '") + c.where + "'", "<test>");
            q.generate();
            ASSERT_EQ(reports.size(), 1u) << way.code << " in " << c.where << "\n" << log.all();
            EXPECT_EQ(reports[0], c.report) << way.code << " in " << c.where;
            EXPECT_EQ(q.failure(), "") << way.code << " in " << c.where;
            definitionScope.run("fail = nil", "<test>");
            EXPECT_EQ(texOf(q), first) << way.code << " in " << c.where;
        }
        // Without a variation to keep, print-pdf and the page name the question with
        // this failure.
        reports.clear();
        qm::DynamicQuestion fresh(&reader, xml(definition));
        const_cast<qm::Environment&>(fresh.getDefinition()->environment).run("fail = 'template'", "<test>");
        fresh.generate();
        ASSERT_EQ(reports.size(), 1u) << way.code << "\n" << log.all();
        EXPECT_EQ(fresh.failure(), way.message) << way.code;

        // a definition whose files run out of memory is not loaded
        if (way.message == qm::outOfLuaMemoryMessage) {
            reader.files["big.lua"] = way.code;
            log.clear();
            qm::DynamicQuestion big(&reader, xml("<question><defs file='big.lua'/><qdata/></question>"));
            EXPECT_EQ(big.getDefinition(), nullptr) << way.code;
            EXPECT_TRUE(log.contains(wxLOG_Warning, wxString("Load Error - ") + qm::outOfLuaMemoryMessage))
                << way.code << "\n"
                << log.all();
        }
        qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
    }
}

TEST_F(GenerationTest, AFailedTemplateThatLeavesNoTextNamesItsLuaError)
{
    reader.files["d.lua"] = "function before() end";
    reader.files["t.tex"] = "`broken()`";
    reader.files["s.tex"] = "Answer";
    qm::DynamicQuestion q(&reader, xml("<question><defs file='d.lua'/><qdata><tex file='t.tex'/></qdata>"
                                       "<sdata><tex file='s.tex'/><tex file='t.tex'/></sdata></question>"));
    q.generate();
    // the text with the failed item left out typesets, as the Lua errors of a
    // variation's code are only logged; a text left empty names the error
    EXPECT_EQ(q.failure().ToStdString(),
              "The question's text could not be made: [string \"<t.tex>\"]:2: attempt to call global 'broken' (a nil "
              "value)")
        << log.all();
    ASSERT_NE(q.getLayout(true), nullptr);
    EXPECT_TRUE(q.getLayout(true)->hasResult());
}

TEST_F(GenerationTest, ListItemsWhoseComparisonNeverEndsFailTheQuestion)
{
    qm::LuaEngine::Limits limits;
    limits.instructionBudget = 2'000'000;
    qm::luaEngine.setLimits(limits);
    reader.files["d.lua"] = "local stuck = {__eq = function() while true do end end}\n"
                            "items = {setmetatable({}, stuck), setmetatable({}, stuck)}\n"
                            "function before() d = setmetatable({}, stuck) end";
    reader.files["t.tex"] = "text";
    qm::DynamicQuestion q(&reader, xml("<question><defs file='d.lua'/>"
                                       "<defsgui><input type='dropdown' var='d' list='items'/></defsgui>"
                                       "<qdata><tex file='t.tex'/></qdata></question>"));
    ShowingBinder binder;
    q.setControlBinder(&binder);
    q.generate();
    const wxString stopped = "The question's Lua code was stopped (instruction limit exceeded (endless loop?)).";
    EXPECT_EQ(q.failure(), stopped) << log.all();
    ASSERT_EQ(reports.size(), 1u) << log.all();
    EXPECT_EQ(reports[0], stopped);
    qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
}

// A question whose code runs away: runaway() counts its calls in `calls.n`, then runs
// until a limit stops it. It is reached from every part's text, from many items, or from
// the comparisons of drop-down values the panel makes to show them.
const char* const kRunawayDefs = "calls = {n = 0}\n"
                                 "function runaway() calls.n = calls.n + 1 %s end\n"
                                 "local stuck = {__eq = function() return runaway() end}\n"
                                 "items = {setmetatable({}, stuck), setmetatable({}, stuck)}\n"
                                 "function before() for i = 1, 20 do _TOP['d' .. i] = setmetatable({}, stuck) end end\n"
                                 "function part() end";

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 1; i <= times; ++i) {
        std::string one = text;
        for (std::size_t at = one.find('#'); at != std::string::npos; at = one.find('#'))
            one.replace(at, 1, std::to_string(i));
        all += one;
    }
    return all;
}

TEST_F(GenerationTest, OneBudgetServesEverythingAGenerationRuns)
{
    const wxString instructions = "The question's Lua code was stopped (instruction limit exceeded (endless loop?)).";
    const wxString time = "The question's Lua code was stopped (time limit exceeded (endless loop?)).";
    const char* const loop = "while true do end";
    const char* const slowCalls = "local s = string.rep('x', 100000) while true do s:upper() end";
    const char* const hog = "local s = 'x' while true do s = s .. s end";
    const std::string items = repeated("<tex file='r.tex'/>", 50);
    const std::string parts = "<qdata type='part'><tex file='r.tex'/></qdata><sdata type='part'><tex file='r.tex'/>"
                              "</sdata>";
    const std::string dropDowns = "<defsgui>" + repeated("<input type='dropdown' var='d#' list='items'/>", 20) +
                                  "</defsgui><qdata><tex file='t.tex'/></qdata><sdata><tex file='t.tex'/></sdata>";
    const struct {
        const char* name;
        const char* runaway;
        std::string question; // the attributes and elements besides the defs
        wxString report;
        unsigned timeLimitMs = 10'000;
        std::size_t instructionBudget = 2'000'000;
    } cases[] = {
        // the library calls' work counts as instructions: the clock is not needed
        {"ten parts' text, slow calls", slowCalls, "minparts='10' maxparts='10' defaultparts='10'>" + parts,
         instructions},
        {"ten parts' text, the clock", loop, "minparts='10' maxparts='10' defaultparts='10'>" + parts, time, 300,
         SIZE_MAX},
        {"ten parts' text, a loop", loop, "minparts='10' maxparts='10' defaultparts='10'>" + parts, instructions},
        {"ten parts' text, memory", hog, "minparts='10' maxparts='10' defaultparts='10'>" + parts,
         qm::outOfLuaMemoryMessage},
        {"fifty items", loop, "><qdata>" + items + "</qdata><sdata>" + items + "</sdata>", instructions},
        {"twenty drop-downs", loop, ">" + dropDowns, instructions},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = c.instructionBudget;
        limits.timeLimitMs = c.timeLimitMs;
        limits.memoryCap = qm::luaEngine.memoryInUse() + 4u * 1024u * 1024u;
        qm::luaEngine.setLimits(limits);
        reader.files["d.lua"] = wxString::Format(kRunawayDefs, c.runaway).ToStdString();
        reader.files["r.tex"] = "`runaway()`";
        reader.files["t.tex"] = "text";
        qm::DynamicQuestion q(&reader, xml("<question " + c.question + "<defs file='d.lua'/></question>"));
        // the drop-downs' values are compared when the panel shows them, after the
        // generation: one refresh of the panel is a budget of its own
        const bool dropDowns = c.question.find("dropdown") != std::string::npos;
        ShowingBinder binder;
        if (!dropDowns)
            q.setControlBinder(&binder);
        reports.clear();
        log.clear();
        q.generate();
        if (dropDowns) {
            EXPECT_TRUE(reports.empty()) << log.all();
            q.setControlBinder(&binder);
            q.updateControls();
        }
        // the code after the first stop never ran, and the question failed once
        auto& definitionScope = const_cast<qm::Environment&>(q.getDefinition()->environment);
        EXPECT_EQ(definitionScope.evalNumber("calls.n"), 1) << log.all();
        EXPECT_EQ(reports, std::vector<wxString>{c.report}) << log.all();
        EXPECT_EQ(q.failure(), c.report);
        std::size_t stops = 0;
        for (const auto& entry : log.entries)
            stops += entry.text.Contains("limit exceeded") || entry.text.Contains("not enough memory");
        EXPECT_EQ(stops, 1u) << log.all();

        // once failed, the question's code is not run again to show its values
        q.updateControls();
        EXPECT_EQ(definitionScope.evalNumber("calls.n"), 1);
        EXPECT_EQ(reports.size(), 1u);
        qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
    }
    // outside a budget, each call has its own again
    qm::Environment scope;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scope.run("local n = 0 for i = 1, 1000000 do n = n + 1 end print(n)", "<t>"), "1000000");
}

// Reading a definition runs its code (its Lua files, its drop-downs' lists, its
// restrictions' arguments and descriptions) under the budget its first generation goes on
// with: the first limit hit stops the rest, and the question fails once, with the limit.
TEST_F(GenerationTest, ReadingTheDefinitionSpendsTheFirstGenerationsBudget)
{
    const wxString instructions = "The question's Lua code was stopped (instruction limit exceeded (endless loop?)).";
    const std::string runaway = "(function() while true do end end)()";
    const std::string slowCalls = "(function() local s = string.rep('x', 100000) while true do s:upper() end end)()";
    qm::loadRestrictions(xml("<restrictions><restrict id='range'><arg>min</arg><cond>value >= min</cond>"
                             "<error>'too small'</error><text>'at least ' .. min</text></restrict>"
                             "<restrict id='runaway'><cond>true</cond><error>'e'</error><text>" +
                             runaway + "</text></restrict></restrictions>"));
    const struct {
        const char* name;
        std::string files;  // what r.lua holds
        std::string inputs; // the <defsgui> content
        int defsFiles = 0;  // how many <defs> name r.lua
    } cases[] = {
        {"five files", runaway, "", 5},
        {"five files of slow calls", slowCalls, "", 5},
        {"twenty lists", "", repeated("<input type='dropdown' var='l#' list='" + runaway + "'/>", 20)},
        {"twenty display lists", "",
         repeated("<input type='dropdown' var='l#' list='{1, 2}' displaylist='" + runaway + "'/>", 20)},
        {"three restriction arguments", "",
         repeated("<input type='number' var='n#'><restrict ref='range' min=\"" + runaway + "\"/></input>", 3)},
        {"three restriction descriptions", "",
         repeated("<input type='number' var='n#'><restrict ref='runaway'/></input>", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = 2'000'000;
        qm::luaEngine.setLimits(limits);
        reader.files["d.lua"] = "function before() marks = 1 end";
        reader.files["r.lua"] = c.files;
        reader.files["t.tex"] = "text";
        reports.clear();
        log.clear();
        qm::DynamicQuestion q(&reader, xml("<question><defs file='d.lua'/>" +
                                           repeated("<defs file='r.lua'/>", c.defsFiles) + "<defsgui>" + c.inputs +
                                           "</defsgui><qdata><tex file='t.tex'/></qdata>"
                                           "<sdata><tex file='t.tex'/></sdata></question>"));
        EXPECT_TRUE(reports.empty());
        q.generate();
        EXPECT_EQ(reports, std::vector<wxString>{instructions}) << log.all();
        EXPECT_EQ(q.failure(), instructions);
        std::size_t stops = 0;
        for (const auto& entry : log.entries)
            stops += entry.text.Contains("limit exceeded");
        EXPECT_EQ(stops, 1u) << log.all();
        // the next generation has a budget of its own
        reader.files["r.lua"] = "";
        qm::DynamicQuestion fine(&reader, xml("<question><defs file='d.lua'/><qdata><tex file='t.tex'/></qdata>"
                                              "<sdata><tex file='t.tex'/></sdata></question>"));
        fine.generate();
        EXPECT_EQ(fine.failure(), "");
        qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
    }
}

// A definition whose reading a limit cut short is never made into a variation: every
// Generate fails again with the limit (copies too), the code read in part never runs
// again, and no list or item that reading left unmade is shown as if it were the
// question's.
TEST_F(GenerationTest, ADefinitionReadInPartNeverYieldsAVariation)
{
    const wxString instructions = "The question's Lua code was stopped (instruction limit exceeded (endless loop?)).";
    const std::string runaway = "(function() while true do end end)()";
    qm::loadRestrictions(xml("<restrictions><restrict id='range'><arg>min</arg><cond>value >= min</cond>"
                             "<error>'too small'</error><text>'at least ' .. min</text></restrict></restrictions>"));
    const std::string items = "<input type='exprdropdown' var='e' list='values' displaylist='shown'/>";
    const struct {
        const char* name;
        std::string files;  // what r.lua, the last <defs> file, holds
        std::string inputs; // the <defsgui> content
    } cases[] = {
        {"a looping defs file", runaway, "<input type='dropdown' var='d' list='{1, 2, 3}'/>"},
        {"a looping restriction argument", "",
         items + "<input type='number' var='n'><restrict ref='range' min=\"" + runaway + "\"/></input>"},
        {"a list refused after a looping one", "",
         "<input type='dropdown' var='a' list='" + runaway + "'/><input type='dropdown' var='b' list='{1, 2, 3}'/>"},
        {"drop-down items after a looping list", "", "<input type='dropdown' var='a' list='" + runaway + "'/>" + items},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = 2'000'000;
        limits.timeLimitMs = 60'000; // the instruction limit stops it on any machine
        qm::luaEngine.setLimits(limits);
        reader.files["d.lua"] = "values, shown = {1, 2}, {'$x^2$', '$y^2$'}\n"
                                "runs = 0\nfunction before() runs = runs + 1 marks = 1 end";
        reader.files["r.lua"] = c.files;
        reader.files["t.tex"] = "text";
        reports.clear();
        log.clear();
        qm::DynamicQuestion q(&reader, xml("<question><defs file='d.lua'/><defs file='r.lua'/><defsgui>" + c.inputs +
                                           "</defsgui><qdata><tex file='t.tex'/></qdata>"
                                           "<sdata><tex file='t.tex'/></sdata></question>"));
        ShowingBinder binder;
        q.setControlBinder(&binder);
        for (int generation = 1; generation <= 3; ++generation) {
            q.generate();
            EXPECT_EQ(reports, std::vector<wxString>(static_cast<std::size_t>(generation), instructions))
                << generation << "\n"
                << log.all();
            EXPECT_EQ(q.failure(), instructions) << generation;
            EXPECT_EQ(q.getLayout(false), nullptr) << generation;
            EXPECT_EQ(q.getQuestionScope(), nullptr) << generation;
        }
        qm::DynamicQuestion copy(q);
        copy.generate();
        EXPECT_EQ(reports.size(), 4u);
        EXPECT_EQ(copy.getLayout(false), nullptr);
        auto& definitionScope = const_cast<qm::Environment&>(q.getDefinition()->environment);
        EXPECT_EQ(definitionScope.evalNumber("runs"), 0);
        std::size_t stops = 0;
        for (const auto& entry : log.entries)
            stops += entry.text.Contains("limit exceeded");
        EXPECT_EQ(stops, 1u) << log.all();
        qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
    }
}

// The typeset items of an expression drop-down that a spent budget refused are not given
// up: the next control or state made typesets them, and what is typeset stays typeset.
TEST_F(GenerationTest, DropDownItemsRefusedByASpentBudgetAreTypesetLater)
{
    qm::LuaEngine::Limits limits;
    limits.instructionBudget = 2'000'000;
    limits.timeLimitMs = 60'000;
    qm::luaEngine.setLimits(limits);
    reader.files["d.lua"] = "values, shown = {1, 2, 3}, {'$x^2$', '$y^2$', '\\\\def\\\\a{\\\\a}\\\\a'}\n"
                            "function before() marks = 1 end";
    reader.files["t.tex"] = "text";
    qm::DynamicQuestion q(&reader, xml("<question><defs file='d.lua'/><defsgui>"
                                       "<input type='exprdropdown' var='e' list='values' displaylist='shown'/>"
                                       "</defsgui><qdata><tex file='t.tex'/></qdata></question>"));
    const auto* group = dynamic_cast<const qm::InputGroup*>(
        q.getDefinition()->questionInputs.getComponents().at(0).get());
    ASSERT_NE(group, nullptr);
    const auto* items = dynamic_cast<const qm::DropDownExprComponent*>(group->getChildren().at(0).get());
    ASSERT_NE(items, nullptr);
    const auto typeset = [&] {
        std::vector<bool> made;
        for (const auto& result : items->getItemResults())
            made.push_back(result != nullptr);
        return made;
    };
    {
        const qm::LuaBudgetScope spent;
        qm::Environment scope;
        scope.run("while true do end", "<spend>");
        ASSERT_TRUE(qm::luaEngine.budgetSpent());
        items->typesetItems();
        EXPECT_EQ(typeset(), std::vector<bool>{}) << log.all();
    }
    // the item whose TeX never ends is shown as its text; the others typeset
    items->typesetItems();
    EXPECT_EQ(typeset(), (std::vector<bool>{true, true, false})) << log.all();
    const auto* first = items->getItemResults().at(0).get();
    items->typesetItems();
    EXPECT_EQ(items->getItemResults().at(0).get(), first);
    qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
}

namespace {

// Only the clocks stop a loop: 10 s in full, 1 s once a question of the step ran away.
class StepClockGenerationTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        previousClock = qm::setLuaClock(qmtest::readFakeLuaClock);
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = std::size_t(1) << 40;
        limits.timeLimitMs = 10'000;
        limits.stepTimeLimitMs = 1'000;
        qm::luaEngine.setLimits(limits);
    }
    void TearDown() override
    {
        qm::setLuaClock(previousClock);
        GenerationTest::TearDown();
    }
    // Question 1 of a step, LOOP, runs away.
    void RunAway()
    {
        const qm::LuaStepQuestion named("question 1 (LOOP)");
        qm::Environment scope;
        scope.run("while true do end", "<loop>");
        ASSERT_TRUE(qm::luaEngine.stepHadRunaway());
    }

    qm::LuaClock previousClock = nullptr;
};

} // namespace

// An honest question after a runaway one in a step fails with the step's short clock,
// named after the runaway; that cut is the step's: the next Generate, alone or in a step
// of its own, reads the definition and typesets the drop-down's items again with the full
// clock, and the question prints whole.
TEST_F(StepClockGenerationTest, ACutOfTheStepsShortClockIsNotTheQuestionsForGood)
{
    const wxString shortened = "The question's Lua code was stopped (time limit exceeded (shortened after question 1 "
                               "(LOOP) ran away)).";
    // about 5 s of the fake clock, whether reading the definition or typesetting 44 items
    const std::string work = "local n = 0 for i = 1, 5e5 do n = n + 1 end\n";
    const std::string items = "local v, s = {}, {}\n"
                              "for i = 1, 44 do v[i] = i s[i] = '$x^{' .. i .. '} + \\\\frac{1}{' .. i .. '}$' end\n"
                              "values, shown = v, s\n";
    const struct {
        const char* name;
        std::string defs;
        const char* inputs;
    } cases[] = {
        {"a definition that works for a while", work, ""},
        {"drop-down items typeset for a while", items,
         "<input type='exprdropdown' var='e' list='values' displaylist='shown'/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reader.files["d.lua"] = c.defs + "function before() marks = 1 end";
        reader.files["t.tex"] = "text";
        reports.clear();
        const std::string definition = std::string("<question><defs file='d.lua'/><defsgui>") + c.inputs +
                                       "</defsgui><qdata><tex file='t.tex'/></qdata>"
                                       "<sdata><tex file='t.tex'/></sdata></question>";
        std::optional<qm::DynamicQuestion> q;
        {
            const qm::LuaStepScope step;
            RunAway();
            const qm::LuaStepQuestion named("question 2 (HONEST)");
            q.emplace(&reader, xml(definition));
            q->generate();
            EXPECT_EQ(q->failure(), shortened) << log.all();
        }
        const auto printsWhole = [&](const char* when) {
            EXPECT_EQ(q->failure(), "") << when << "\n" << log.all();
            EXPECT_NE(q->getLayout(false), nullptr) << when;
            const auto* group = dynamic_cast<const qm::InputGroup*>(
                q->getDefinition()->questionInputs.getComponents().empty()
                    ? nullptr
                    : q->getDefinition()->questionInputs.getComponents().at(0).get());
            if (group == nullptr)
                return;
            const auto* dropDown = dynamic_cast<const qm::DropDownExprComponent*>(group->getChildren().at(0).get());
            ASSERT_NE(dropDown, nullptr);
            std::size_t typeset = 0;
            for (const auto& result : dropDown->getItemResults())
                typeset += result != nullptr;
            EXPECT_EQ(typeset, 44u) << when;
        };
        q->generate();
        printsWhole("a single Generate");
        {
            const qm::LuaStepScope step;
            q->generate();
            printsWhole("Generate All");
        }
        EXPECT_EQ(reports, std::vector<wxString>{shortened});
    }
}

// A definition that steps with a runaway cut is read again by every later step (and by a
// Generate outside any): the number of parts stays the teacher's, and of the definitions
// read before only the one the input panel was made from is kept alive, not one for each
// step.
TEST_F(StepClockGenerationTest, ADefinitionReadAgainKeepsThePartCountAndOnlyThePanelsDefinition)
{
    // Each definition read registers its environment; the table does not keep it alive.
    runGlobal("rawset(_G, 'definitions', setmetatable({}, {__mode = 'k'}))");
    const auto liveDefinitions = [&] {
        return run("collectgarbage('collect') collectgarbage('collect') local n = 0 "
                   "for _ in pairs(definitions) do n = n + 1 end print(n)");
    };
    reader.files["d.lua"] = "definitions[_G] = true\n"
                            "local n = 0 for i = 1, 5e5 do n = n + 1 end\n" // about 5 s of the fake clock
                            "function before() marks = 1 end function part() marks = 1 end";
    reader.files["t.tex"] = "text";
    std::optional<qm::DynamicQuestion> q;
    {
        const qm::LuaStepScope step;
        RunAway();
        q.emplace(&reader, xml("<question minparts='1' maxparts='6' defaultparts='3'><defs file='d.lua'/>"
                               "<qdata><tex file='t.tex'/></qdata><sdata><tex file='t.tex'/></sdata></question>"));
    }
    ShowingBinder panel; // made from the definition as the cut left it
    q->setControlBinder(&panel);
    q->setPartCount(5);
    const unsigned long stamp = q->getDefinitionStamp();
    for (int click = 0; click < 5; ++click) {
        const qm::LuaStepScope step; // Generate All, with the runaway still in the test
        RunAway();
        q->generate();
    }
    EXPECT_NE(q->getDefinitionStamp(), stamp);
    EXPECT_EQ(liveDefinitions(), "2"); // the one read last and the one the panel shows
    q->generate();
    EXPECT_EQ(q->failure(), "") << log.all();
    EXPECT_EQ(q->getPartCount(), 5);
    EXPECT_EQ(q->getPartScopes().size(), 5u);
    q->setControlBinder(nullptr);
    q.reset();
    EXPECT_EQ(liveDefinitions(), "0");
}

// A question whose text was left empty is failed by the first error its code reported: a
// Lua error in the definition's files or in before() leaves what the templates use unset,
// and their later errors are not the cause; an error TeX recovered from in invoketex let
// the code go on and is no cause. TeX that stops the text after such an error names both,
// the error first; TeX that stops with no error before it stands alone. The reason names
// what the paper misses, by what the text printed: the question's text, or its answer
// alone where every value the text shows came out, or both where the text has a hole. A
// defs file the database does not hold fails the definition by name; a file that dofile
// asks for is an error of the code that asked. A
// question that prints names its code's first error apart (TeX's recovery in invoketex
// among them), or else the first error TeX recovered from in its texts.
TEST_F(GenerationTest, AFailedTextNamesTheFirstErrorOfTheQuestionsCode)
{
    const std::string texStopped = "TeX returned an error code: I can't find file `nosuchfile.tex'.";
    const std::string nosuch = "d.lua:1: attempt to index global 'nosuch' (a nil value)";
    const std::string syntax = "d.lua:2: '<name>' expected near '('";
    const std::string beforeFails = "function before() marks = 1 local x = nosuch.n v = {n = 2} end";
    const struct {
        const char* name;
        std::string defs;
        const char* tex;
        const char* answer; // null: the text's
        std::string failure;
        std::string printedError; // when the question prints
        const char* defsFile = "d.lua";
    } cases[] = {
        {"a syntax error in a defs file", "function before() marks = 1 v = {n = 2} end\nfunction (",
         "`string.format('%d', v.n)`", nullptr, "The question's text could not be made: " + syntax, ""},
        {"an error in before()", beforeFails, "`string.format('%d', v.n)`", nullptr,
         "The question's text could not be made: " + nosuch, ""},
        {"only the template's", "function before() marks = 1 end", "`string.format('%d', v.n)`", nullptr,
         "The question's text could not be made: [string \"<t.tex>\"]:2: attempt to index global 'v' (a nil value)",
         ""},
        {"TeX's stop after an error in before()", "function before() marks = 1 local x = nosuch.n end",
         "text\\input nosuchfile", nullptr,
         "The question's text could not be made: " + nosuch + "; then TeX stopped: I can't find file `nosuchfile.tex'.",
         ""},
        {"TeX's stop after a syntax error", "function before() marks = 1 end\nfunction (", "text\\input nosuchfile",
         nullptr,
         "The question's text could not be made: " + syntax + "; then TeX stopped: I can't find file `nosuchfile.tex'.",
         ""},
        {"a number before() never set", "function before() marks = 1 local x = nosuch.n n = 3 end",
         "\\count1=`texform(n)` text\\input `texform(n)`", nullptr,
         "The question's text could not be made: " + nosuch + "; then TeX stopped: Missing number, treated as zero.",
         ""},
        {"a file name before() never set", "function before() marks = 1 local x = nosuch.n name = 'x' end",
         "\\input `texform(name)`", nullptr,
         "The question's text could not be made: " + nosuch + "; then TeX stopped: I can't find file `.tex'.", ""},
        {"the answer's template", "function before() marks = 1 end", "text", "`string.format('%d', v.n)`",
         "The question's answer could not be made: [string \"<s.tex>\"]:2: attempt to index global 'v' (a nil value)",
         ""},
        {"the answer after an error in before(), under a text that shows no value", beforeFails, "text",
         "`string.format('%d', w.n)`", "The question's answer could not be made: " + nosuch, ""},
        {"the answer after before() failed once every value the text shows was set",
         "function before() marks = 1 item = 'rulers' qty = 8 local x = nosuch.n price = 2 end",
         "Work out the total cost of `qty` `item`.", "`string.format('%d', qty * price)`",
         "The question's answer could not be made: " + nosuch, ""},
        {"a helper that fails in before() and again in the answer's template, the text with a hole",
         "function helper() return nosuch.n end\nfunction before() marks = 1 n = 7 v = helper() end",
         "q1 text [`v`] of `n` things.", "`helper()`", "The question's text and answer could not be made: " + nosuch,
         ""},
        {"the answer's own error after TeX recovered in invoketex",
         "function before() marks = 1 made = invoketex('a \\\\nosuch b') end", "q3 shows [whole].",
         "`string.format('%d', w.n)`",
         "The question's answer could not be made: [string \"<s.tex>\"]:2: attempt to index global 'w' (a nil value)",
         ""},
        {"TeX's stop in the answer after TeX recovered in invoketex",
         "function before() marks = 1 made = invoketex('a \\\\nosuch b') end", "q3 shows [whole].",
         "text\\input nosuchfile", "The question's answer could not be typeset: " + texStopped, ""},
        {"the answer after before() failed short of a quantity the text shows",
         "function before() marks = 1 item = 'rulers' local x = nosuch.n qty = 3 end",
         "Work out the total cost of `qty` `item`.", "`string.format('%d', qty)` `item`",
         "The question's text and answer could not be made: " + nosuch, ""},
        {"TeX's stop in the answer", "function before() marks = 1 end", "text", "text\\input nosuchfile",
         "The question's answer could not be typeset: " + texStopped, ""},
        {"TeX's stop in the answer after an error", "function before() marks = 1 local x = nosuch.n end", "text",
         "text\\input nosuchfile",
         "The question's answer could not be made: " + nosuch +
             "; then TeX stopped: I can't find file `nosuchfile.tex'.",
         ""},
        {"a defs file the database does not hold", "function before() marks = 1 end", "a side of `texform(v)`", nullptr,
         "Load Error - Could not find gone.lua", "", "gone.lua"},
        {"a text that prints after an error in before()", "function before() marks = 1 local x = nosuch.n end", "text",
         nullptr, "", nosuch},
        {"a text that prints after a syntax error", "function before() marks = 1 end\nfunction (", "text", nullptr, "",
         syntax},
        {"an undefined control sequence in the text", "function before() marks = 1 end", "a side of \\nosuch 5", "5",
         "", "TeX recovered from an error in the question's text: Undefined control sequence."},
        {"an undefined control sequence in the answer", "function before() marks = 1 end", "5", "a side of \\nosuch 5",
         "", "TeX recovered from an error in the question's answer: Undefined control sequence."},
        {"a file dofile asks for that the database does not hold",
         "dofile('gone.lua')\nfunction before() marks = 1 end", "a side of 5", nullptr, "",
         "d.lua:1: Could not find gone.lua"},
        {"an undefined control sequence in invoketex",
         "function before() marks = 1 made = invoketex('a side of \\\\nosuch 5') end", "text", nullptr, "",
         "TeX recovered from an error in invoketex: Undefined control sequence."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reader.files["d.lua"] = c.defs;
        reader.files["t.tex"] = c.tex;
        reader.files["s.tex"] = c.answer != nullptr ? c.answer : c.tex;
        reports.clear();
        log.clear();
        qm::DynamicQuestion q(&reader, xml(std::string("<question><defs file='") + c.defsFile +
                                           "'/><qdata><tex file='t.tex'/></qdata>"
                                           "<sdata><tex file='s.tex'/></sdata></question>"));
        q.generate();
        EXPECT_EQ(q.failure(), wxString::FromUTF8(c.failure)) << log.all();
        EXPECT_EQ(q.printedCodeError(), wxString::FromUTF8(c.printedError)) << log.all();
    }
}

// A part's text is judged as the question's is: a part() that failed before it set what its
// text shows leaves a hole in the text, one that failed after leaves it whole; an answer that
// then fails is named with part()'s error as its cause.
TEST_F(GenerationTest, APartThatFailedLeavesAHoleOnlyWhereItsTextShowsWhatItNeverSet)
{
    const std::string nosuch = "d.lua:2: attempt to index global 'nosuch' (a nil value)";
    const struct {
        const char* part;
        std::string failure;
    } cases[] = {
        {"function part() local x = nosuch.n shown = partnum end",
         "The question's text and answer could not be made: " + nosuch},
        {"function part() shown = partnum local x = nosuch.n end",
         "The question's answer could not be made: " + nosuch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        reader.files["d.lua"] = std::string("function before() marks = 1 end\n") + c.part;
        reader.files["p.tex"] = "part (`shown`)";
        reader.files["s.tex"] = "`string.format('%d', w.n)`";
        qm::DynamicQuestion q(&reader, xml("<question minparts='1' maxparts='1' defaultparts='1'><defs file='d.lua'/>"
                                           "<qdata type='part'><tex file='p.tex'/></qdata>"
                                           "<sdata><tex file='s.tex'/></sdata></question>"));
        q.generate();
        EXPECT_EQ(q.failure(), wxString::FromUTF8(c.failure)) << log.all();
    }
}

// The items of an expression drop-down are typeset under the question's budget: items
// whose TeX never ends spend it once and fail the question, and the items after them are
// shown as their text; items that typeset are typeset whole.
TEST_F(GenerationTest, AnExpressionDropDownsItemsAreTypesetUnderTheQuestionsBudget)
{
    const wxString instructions = "The question's Lua code was stopped (instruction limit exceeded (endless loop?)).";
    const struct {
        const char* name;
        const char* item; // each of the fifty items' display text
        wxString report;
        std::size_t typeset; // items with a typeset result
    } cases[] = {
        {"TeX loops", "\\\\def\\\\a{\\\\a}\\\\a", instructions, 0},
        {"formulas", "$x^2$", "", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = 2'000'000;
        qm::luaEngine.setLimits(limits);
        reader.files["d.lua"] = wxString::Format("values, shown = {}, {}\n"
                                                 "for i = 1, 50 do values[i] = i shown[i] = '%s' end\n"
                                                 "function before() marks = 1 end",
                                                 c.item)
                                    .ToStdString();
        reader.files["t.tex"] = "text";
        reports.clear();
        qm::DynamicQuestion q(&reader, xml("<question><defs file='d.lua'/><defsgui>"
                                           "<input type='exprdropdown' var='e' list='values' displaylist='shown'/>"
                                           "</defsgui><qdata><tex file='t.tex'/></qdata>"
                                           "<sdata><tex file='t.tex'/></sdata></question>"));
        q.generate();
        EXPECT_EQ(q.failure(), c.report);
        EXPECT_EQ(reports.size(), c.report.empty() ? 0u : 1u);
        const auto* group = dynamic_cast<const qm::InputGroup*>(
            q.getDefinition()->questionInputs.getComponents().at(0).get());
        ASSERT_NE(group, nullptr);
        const auto* items = dynamic_cast<const qm::DropDownExprComponent*>(group->getChildren().at(0).get());
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->getItemResults().size(), 50u);
        std::size_t typeset = 0;
        for (const auto& result : items->getItemResults())
            typeset += result != nullptr;
        EXPECT_EQ(typeset, c.typeset);
        qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
    }
}

// Generate after a whole variation: the second variation fails in its text or in the
// panel's refresh, and the first stays, shown and saved as it was.
TEST_F(GenerationTest, AFailedGenerateKeepsAndShowsThePreviousVariation)
{
    const char* const stopped = "The question's Lua code was stopped (instruction limit exceeded (endless loop?)).";
    const struct {
        const char* name;
        const char* fail; // the body of fail(), which the second variation's text calls
        std::string report;
        bool dropDown = false; // whose value the panel reads back
    } cases[] = {
        {"instruction limit", "while true do end", stopped},
        {"memory", "local s = 'x' while true do s = s .. s end", qm::outOfLuaMemoryMessage},
        {"Lua error", "error('no such triangle')", "The question's text could not be made: d.lua:4: no such triangle"},
        {"TeX", "return '\\\\def\\\\a{\\\\number\\\\a}\\\\a'",
         "TeX returned an error code: TeX capacity exceeded, sorry [expansion depth=10000]."},
        {"the panel's refresh", "return v", stopped, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = 2'000'000;
        limits.memoryCap = qm::luaEngine.memoryInUse() + 4u * 1024u * 1024u;
        qm::luaEngine.setLimits(limits);
        reader.files["d.lua"] = std::string("gen = {n = 0}\n"
                                            "local stuck = {__eq = function() while true do end end}\n"
                                            "items = {setmetatable({}, stuck)}\n"
                                            "function fail() ") +
                                c.fail +
                                " end\n"
                                "function before() gen.n = gen.n + 1 second = gen.n > 1 v = randint(1, 1000000)\n"
                                "  d = second and setmetatable({}, stuck) or items[1] end";
        reader.files["t.tex"] = "`second and fail() or v`";
        const std::string input = c.dropDown ? "<defsgui><input type='dropdown' var='d' list='items'/></defsgui>" : "";
        qm::DynamicQuestion q(&reader, xml("<question><defs file='d.lua'/>" + input +
                                           "<qdata><tex file='t.tex'/></qdata><sdata><tex file='t.tex'/></sdata>"
                                           "</question>"));
        ShowingBinder binder;
        q.setControlBinder(&binder);
        reports.clear();
        q.generate();
        ASSERT_EQ(q.failure(), "") << log.all();
        const qm::LayoutInstance* shown = q.getLayout(false);
        const qm::Environment* scope = q.getQuestionScope();
        const unsigned long stamp = q.getVariationStamp();
        const wxString v = scope->getString("v");

        q.generate();
        ASSERT_EQ(reports.size(), 1u) << log.all();
        EXPECT_TRUE(reports[0].StartsWith(c.report)) << reports[0];
        EXPECT_EQ(q.failure(), "");
        EXPECT_EQ(q.getLayout(false), shown);
        EXPECT_EQ(q.getQuestionScope(), scope);
        EXPECT_EQ(q.getVariationStamp(), stamp); // a saved test's elements still hold it
        EXPECT_EQ(q.getQuestionScope()->getString("v"), v);
        qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
    }
}

TEST_F(GenerationTest, ItemsRunInTheirOwnScopesWithConditionsAndInputCode)
{
    reader.files["d.lua"] = "function before() show = true; hide = false; marks = 0 end";
    reader.files["a.tex"] = "a=`a`;";
    reader.files["b.tex"] = "b=`b`;";
    reader.files["inc.xml"] = "<items><tex file='a.tex'/></items>";
    qm::DynamicQuestion q(&reader, xml("<question><defs file='d.lua'/><qdata>"
                                       "<tex file='a.tex' cond='show'><input>a = 1</input></tex>"
                                       "<tex file='a.tex' cond='hide'><input>a = 2</input></tex>"
                                       "<tex file='b.tex'><input>b = a</input></tex>"
                                       "<include file='inc.xml' cond='show'><input>a = 3</input></include>"
                                       "<include file='inc.xml' cond='hide'><input>a = 4</input></include>"
                                       "<svg file='nothing.svg' pos='\"p\"'/>"
                                       "</qdata></question>"));
    q.generate();
    // Variables of one item never reach the next; an svg item makes no picture (yet).
    EXPECT_EQ(texOf(q), "a=1;b=;a=3;");
    EXPECT_EQ(q.getMarks(), 0);
    EXPECT_TRUE(log.contains(wxLOG_Warning, "Question has no marks!"));
}

TEST_F(GenerationTest, LayoutsMeasureTheTypesetText)
{
    reader.files["q.tex"] = "\\qnum First line.\\par\\special{bp}\\qnum Second line.\\par";
    reader.files["s.tex"] = "Answer.";
    qm::DynamicQuestion q(&reader, xml("<question><qdata><tex file='q.tex'/></qdata>"
                                       "<sdata><tex file='s.tex'/></sdata></question>"));
    q.generate();
    const qm::LayoutInstance* layout = q.getLayout(false);
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(layout->hasResult()) << log.all();
    double w = 0, h = 0;
    q.getSize(false, w, h);
    EXPECT_EQ(w, 150);
    const auto& labels = layout->texResult()->labels();
    ASSERT_EQ(labels.at("qnum").size(), 2u);
    EXPECT_DOUBLE_EQ(h, std::max(labels.at("eop")[0].second, 2.0) + 2);
    EXPECT_DOUBLE_EQ(q.getAnchor(false), labels.at("qnum")[1].second); // the second of two
    std::vector<double> breaks{-1};
    q.getBreaks(false, breaks);
    ASSERT_EQ(breaks.size(), 2u); // appended, not cleared
    EXPECT_GT(breaks[1], 0);
    q.getSize(true, w, h);
    EXPECT_EQ(w, 150); // whatever width it was typeset at
}

TEST_F(GenerationTest, AQuestionWithoutDefinitionDrawsAnErrorAndStaysStatic)
{
    qm::DynamicQuestion q(&reader, xml("<quiz/>"));
    EXPECT_TRUE(log.contains(wxLOG_Warning, "Load Error - Not a question node"));
    q.generate();
    double w = 1, h = 1;
    q.getSize(false, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(q.isStatic());
    EXPECT_EQ(q.getMarks(), 0);
}

TEST_F(GenerationTest, AFormatThatCannotBeLoadedFailsTheGenerationWithItsReason)
{
    reader.files["q.tex"] = "Question.";
    qm::DynamicQuestion q(&reader, xml("<question><qdata><tex file='q.tex'/></qdata></question>"));
    std::string damaged = format();
    for (std::size_t i = damaged.size() / 4; i < damaged.size(); i += 997)
        damaged[i] = char(damaged[i] ^ 0x5a);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {{"no format", ""}, {"damaged", damaged}, {"cut short", format().substr(0, 1000)}};
    for (const Case& c : cases) {
        reports.clear();
        texwx::load_format_bytes(c.bytes);
        q.generate();
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_EQ(reports[0].rfind("The TeX format cannot be loaded\n\n", 0), 0u) << c.what << ": " << reports[0];
        EXPECT_TRUE(reports[0].Contains("(Fatal format file error; I'm stymied)")) << c.what << ": " << reports[0];
        EXPECT_EQ(q.getLayout(false), nullptr) << c.what;
        EXPECT_EQ(q.getLayout(true), nullptr) << c.what;
    }
    // With the format back, the question is typeset again.
    reports.clear();
    texwx::load_format_bytes(format());
    q.generate();
    EXPECT_TRUE(reports.empty());
    ASSERT_NE(q.getLayout(false), nullptr);
    EXPECT_TRUE(q.getLayout(false)->hasResult());
}

TEST_F(GenerationTest, InvokeTexReturnsTheDviAndItsLabels)
{
    EXPECT_EQ(run("local uri, labels = invoketex('\\\\noindent\\\\special{mark}\\\\kern10mm\\\\special{mark}')\n"
                  "print(string.sub(uri, 1, 30)) print(' ') print(#labels.mark) print(' ')\n"
                  "print(string.format('%.3f', labels.mark[2].x - labels.mark[1].x))"),
              "data:application/x-dvi;base64, 2 10.000");
    // only the format's own end label
    EXPECT_EQ(run("local _, labels = invoketex('plain') print(next(labels)) print(next(labels, 'eop') or '')"), "eop");
    // TeX's first error, not its whole log
    EXPECT_EQ(errorOf("invoketex('\\\\input nofile')"), "TeX returned an error code: I can't find file `nofile.tex'.");
    EXPECT_EQ(errorOf("invoketex('\\\\count1=x \\\\input nofile')"),
              "TeX returned an error code: Missing number, treated as zero.");
}

// TeX that recurses without end stops at the engine's expansion depth: the question keeps
// no typeset text (it draws "Error in generation!"), invoketex fails with TeX's first error,
// and the next question typesets as before.
TEST_F(GenerationTest, EndlessTeXRecursionIsTheEnginesError)
{
    const char* const capacity = "! TeX capacity exceeded, sorry [expansion depth=10000].";
    for (const char* source : {"\\def\\a{\\number\\a}\\a", "\\def\\a{\\ifnum\\a}\\a", "\\def\\a{\\csname\\a}\\a"}) {
        SCOPED_TRACE(source);
        reader.files["q.tex"] = source;
        qm::DynamicQuestion q(&reader, xml("<question><qdata><tex file='q.tex'/></qdata></question>"));
        q.generate();
        const qm::LayoutInstance* layout = q.getLayout(false);
        ASSERT_NE(layout, nullptr);
        EXPECT_FALSE(layout->hasResult());
        EXPECT_TRUE(log.contains(wxLOG_Warning, capacity)) << log.all();
        std::string quoted; // a Lua string literal of the source
        for (const char* s = source; *s != 0; ++s)
            quoted += *s == '\\' ? std::string("\\\\") : std::string(1, *s);
        EXPECT_EQ(errorOf("invoketex('" + quoted + "')"), std::string("TeX returned an error code: ") + (capacity + 2));
    }
    reader.files["q.tex"] = "\\qnum Fine.\\par";
    qm::DynamicQuestion fine(&reader, xml("<question><qdata><tex file='q.tex'/></qdata></question>"));
    fine.generate();
    ASSERT_NE(fine.getLayout(false), nullptr);
    EXPECT_TRUE(fine.getLayout(false)->hasResult()) << log.all();
}

} // namespace
