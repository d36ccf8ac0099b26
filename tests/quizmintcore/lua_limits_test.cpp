// Runaway question code is stopped with a logged Lua error, and the state stays usable.
#include "engine_fixture.h"

#include <lua.h>

namespace {

class LuaLimitsTest : public qmtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = 5'000'000;
        limits.memoryCap = 32u * 1024u * 1024u;
        limits.outputCap = 1024u * 1024u;
        limits.timeLimitMs = 60'000; // the tests that need the clock set their own
        qm::luaEngine.setLimits(limits);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
    }

    void expectStillUsable()
    {
        EXPECT_EQ(run("local t = {} for i = 1, 1000 do t[i] = i end print(#t)"), "1000");
        EXPECT_EQ(qm::luaEngine.current(), nullptr);
    }
};

} // namespace

TEST_F(LuaLimitsTest, EndlessLoopsAreStopped)
{
    qm::LuaEngine::Limits limits = qm::luaEngine.limits();
    limits.timeLimitMs = 1000;
    qm::luaEngine.setLimits(limits);
    const char* loops[] = {
        "while true do end",
        "local function f() return f() end f()", // a tail call runs for ever without growing
        "while true do pcall(function() while true do end end) end",
        "while true do pcall(error) end",
        "local co = coroutine.wrap(function() while true do end end) co()",
        "while true do xpcall(function() while true do end end, function() while true do end end) end",
        "repeat local s = string.rep('x', 10) until false",
        "while true do local s = string.rep('x', 1e6) end", // few instructions, much work
    };
    for (const char* code : loops) {
        const std::string error = errorOf(code);
        EXPECT_TRUE(error == "instruction limit exceeded (endless loop?)" ||
                    error == "time limit exceeded (endless loop?)")
            << code << "\n"
            << log.all();
        expectStillUsable();
    }
}

// A loop of a few instructions around library calls that work on long strings or tables
// costs what the calls do: the instruction limit stops it, not the clock (the fixture's,
// far beyond what the budget's work takes on any machine). The calls keep their results
// and their messages, and work that fits in the budget is done.
TEST_F(LuaLimitsTest, LibraryCallsCountTheirWorkAsInstructions)
{
    const char* const slowLoops[] = {
        "local s = string.rep('x', 200000) while true do s:upper() end",
        "local s = string.rep('x', 200000) while true do s:lower() end",
        "local s = string.rep('x', 200000) while true do s:reverse() end",
        "local s = string.rep('x', 200000) while true do local t = s:sub(2) end",
        "local s = string.rep('x', 200000) while true do local t = string.format('%s.', s) end",
        "local s = string.rep(' ', 200000) while true do tonumber(s) end",
        "local s = string.rep('x', 200000) while true do local t = tostring(s) end",
        "local t = {} for i = 1, 1e5 do t[i] = 'abc' end while true do local u = table.concat(t) end",
        "local t = {} for i = 1, 1e5 do t[i] = i end while true do table.maxn(t) end",
        "local s = string.rep('x', 200000) local i = 0 while true do i = i + 1 local t = s .. i end",
    };
    for (const char* code : slowLoops) {
        EXPECT_EQ(errorOf(code), "instruction limit exceeded (endless loop?)") << code << "\n" << log.all();
        expectStillUsable();
    }
    EXPECT_EQ(
        run("local s = string.rep('ab', 50000) for i = 1, 10 do s = s:upper():lower() end print(#s .. s:sub(1, 2))"),
        "100000ab");
    EXPECT_EQ(run("print(table.concat({1, 2, 3}, '-') .. string.format('%d', 7) .. tostring(8) .. table.maxn({4, 5}))"),
              "1-2-3782");
    EXPECT_EQ(errorOf("string.upper()"), "bad argument #1 to 'upper' (string expected, got no value)");
    EXPECT_EQ(errorOf("table.concat({{}})"), "invalid value (table) at index 1 in table for 'concat'");
}

// Under one budget the call that hits a limit fails with the limit's message, and every
// call after it is refused: not made, with nothing left on the stack and nothing to
// report. A caller that reads a failure's message itself leaves nothing behind that could
// swallow the next real error.
TEST_F(LuaLimitsTest, ACallRefusedByASpentBudgetIsAnOutcomeOfItsOwn)
{
    lua_State* L = qm::luaEngine.state();
    const int top = lua_gettop(L);
    {
        const qm::LuaBudgetScope budget;
        qm::LuaErrorGuard guard;
        ASSERT_TRUE(qm::luaEngine.loadChunk("while true do end", "<loop>"));
        ASSERT_EQ(qm::luaEngine.protectedCall(0, 0, guard.index()), qm::LuaCall::failed);
        EXPECT_TRUE(qm::luaEngine.toString(-1).StartsWith("instruction limit exceeded")) << qm::luaEngine.toString(-1);
        lua_pop(L, 1); // read here, not reported
        EXPECT_TRUE(qm::luaEngine.budgetSpent());
        ASSERT_TRUE(qm::luaEngine.loadChunk("refused = true", "<after>"));
        EXPECT_EQ(qm::luaEngine.protectedCall(0, 0, guard.index()), qm::LuaCall::refused);
        EXPECT_EQ(lua_gettop(L), guard.index());
        EXPECT_FALSE(qm::luaEngine.succeeded(qm::LuaCall::refused));
    }
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_FALSE(qm::luaEngine.budgetSpent());
    EXPECT_EQ(errorOf("error('a real error', 0)"), "a real error") << log.all();
    EXPECT_EQ(eval("refused"), "");
}

TEST_F(LuaLimitsTest, CopyingReplacementsCountsAgainstTheBudget)
{
    // One call, little matching: an empty match at every position, each copying a long
    // replacement. Without the clock's help, the budget alone must stop it.
    EXPECT_EQ(errorOf("local s = string.gsub(string.rep('a', 1e4), '(x*)', string.rep('%1', 1e4))"),
              "instruction limit exceeded (endless loop?)")
        << log.all();
    expectStillUsable();
}

TEST_F(LuaLimitsTest, TheBudgetIsPerCallNotPerState)
{
    // Many calls that each stay within the budget all succeed.
    qm::Environment scope;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(scope.run("local n = 0 for i = 1, 1000000 do n = n + 1 end print(n)", "<t>"), "1000000");
}

TEST_F(LuaLimitsTest, MemoryHogsAreStopped)
{
    const char* hogs[] = {
        "local t = {} for i = 1, 1e8 do t[i] = {i} end",
        "local s = string.rep('x', 2^30)",
        // under the cap, but not twice: the result and the block it is written in
        "local s = string.rep('x', 25 * 2^20)",
        "local keep = string.rep('y', 12 * 2^20) local s = string.rep('xy', 5 * 2^20)",
        "local s = 'x' while true do s = s .. s end",
    };
    for (const char* code : hogs) {
        const std::string error = errorOf(code);
        EXPECT_NE(error.find("not enough memory"), std::string::npos) << code << "\n" << log.all();
        EXPECT_LT(qm::luaEngine.memoryInUse(), 16u * 1024u * 1024u) << code;
        expectStillUsable();
    }
}

TEST_F(LuaLimitsTest, ALongStringThatFitsIsMade)
{
    EXPECT_EQ(run("local s = string.rep('abc', 4 * 2^20) print(#s .. s:sub(-4))"), "12582912cabc") << log.all();
    // the garbage of an earlier one is collected to make room
    EXPECT_EQ(run("for i = 1, 4 do local s = string.rep('x', 10 * 2^20) end print('done')"), "done") << log.all();
}

TEST_F(LuaLimitsTest, OutputIsBounded)
{
    EXPECT_EQ(errorOf("while true do print(string.rep('x', 1000)) end"), "too much output from print");
    expectStillUsable();
}

TEST_F(LuaLimitsTest, RecursionThroughDofileEnds)
{
    reader.files["self.lua"] = "depth = (depth or 0) + 1\ndofile('self.lua')\n";
    run("dofile('self.lua')");
    EXPECT_GT(log.count(wxLOG_Warning), 0u);
    EXPECT_LT(std::stoi(eval("depth")), 1000);
    expectStillUsable();
}

TEST_F(LuaLimitsTest, RunningOutOfMemoryInXpcallSkipsTheHandler)
{
    qm::LuaEngine::Limits limits = qm::luaEngine.limits();
    limits.memoryCap = qm::luaEngine.memoryInUse() + 1024u * 1024u;
    qm::luaEngine.setLimits(limits);
    EXPECT_EQ(run("local ok, e = xpcall(function() local s = 'x' while true do s = s .. s end end,"
                  " function() return 'handled' end) print(e)"),
              "not enough memory");
    expectStillUsable();
}

namespace {

class LuaStepClockTest : public LuaLimitsTest {
protected:
    void SetUp() override
    {
        LuaLimitsTest::SetUp();
        previousClock = qm::setLuaClock(qmtest::readFakeLuaClock);
        qm::LuaEngine::Limits limits = qm::luaEngine.limits();
        limits.instructionBudget = std::size_t(1) << 40; // only the clock stops a loop here
        limits.timeLimitMs = 10'000;
        limits.stepTimeLimitMs = 1'000;
        qm::luaEngine.setLimits(limits);
    }
    void TearDown() override
    {
        qm::setLuaClock(previousClock);
        LuaLimitsTest::TearDown();
    }

    qm::LuaClock previousClock = nullptr;
};

// About 100 hook readings of the clock (a million instructions): 5 s of the fake clock,
// within the full clock.
const char* const working = "local n = 0 for i = 1, 5e5 do n = n + 1 end print(n)";
const char* const runaway = "while true do end";
const char* const quick = "print('quick')";

} // namespace

// Once a question of a step has run away, each later one gets the short clock, named by
// its message; a quick one still runs. Without a runaway, or outside the step, a question
// that works for a while has the full clock.
TEST_F(LuaStepClockTest, AStepThatHadARunawayGivesLaterQuestionsTheShortClock)
{
    const std::string stopped = qm::timeLimitMessage;
    const std::string shortened = qm::stepTimeLimitMessage;
    EXPECT_EQ(errorOf(runaway), stopped) << "outside a step";
    EXPECT_EQ(run(working), "500000") << "outside a step, after a runaway: " << log.all();
    {
        const qm::LuaStepScope step;
        EXPECT_EQ(run(working), "500000") << log.all();
        EXPECT_EQ(run(working), "500000") << "no runaway yet: " << log.all();
        EXPECT_FALSE(qm::luaEngine.stepHadRunaway());
        EXPECT_EQ(errorOf(runaway), stopped);
        EXPECT_TRUE(qm::luaEngine.stepHadRunaway());
        EXPECT_EQ(errorOf(working), shortened);
        EXPECT_EQ(errorOf(runaway), shortened);
        EXPECT_EQ(run(quick), "quick") << log.all();
        {
            const qm::LuaStepScope inner; // part of the outer step
            EXPECT_EQ(errorOf(working), shortened);
        }
        EXPECT_EQ(errorOf(working), shortened) << "an inner step ends, the outer one goes on";
    }
    EXPECT_FALSE(qm::luaEngine.stepHadRunaway());
    EXPECT_EQ(run(working), "500000") << "after the step: " << log.all();
    {
        const qm::LuaStepScope step;
        EXPECT_EQ(run(working), "500000") << "a new step starts with the full clock: " << log.all();
    }
}

// A question that the instruction limit stops has run away as much as one the clock
// stops; one that ran out of memory or failed with an error of its own has not.
TEST_F(LuaStepClockTest, WhatCountsAsARunaway)
{
    struct Case {
        const char* name;
        const char* code;
        std::size_t instructionBudget;
        bool ranAway;
    };
    const Case cases[] = {
        {"the clock", runaway, std::size_t(1) << 40, true},
        {"the instruction limit", runaway, 100'000, true},
        {"the memory cap", "local t = {} while true do t[#t + 1] = {} end", std::size_t(1) << 40, false},
        {"an error", "error('broken')", std::size_t(1) << 40, false},
    };
    for (const Case& c : cases) {
        qm::LuaEngine::Limits limits = qm::luaEngine.limits();
        const qm::LuaEngine::Limits full = limits;
        limits.instructionBudget = c.instructionBudget;
        // Room for the memory hog's tables, filled before the clock stops it.
        limits.memoryCap = qm::luaEngine.memoryInUse() + 4u * 1024u * 1024u;
        const qm::LuaStepScope step;
        qm::luaEngine.setLimits(limits);
        EXPECT_NE(errorOf(c.code), "") << c.name;
        qm::luaEngine.setLimits(full);
        EXPECT_EQ(qm::luaEngine.stepHadRunaway(), c.ranAway) << c.name;
        EXPECT_EQ(errorOf(working), c.ranAway ? qm::stepTimeLimitMessage : "") << c.name;
    }
}

// Every call of one question shares its budget: under the short clock the question fails
// once, and its later calls are refused rather than stopped again.
TEST_F(LuaStepClockTest, AQuestionUnderTheShortClockFailsOnce)
{
    const qm::LuaStepScope step;
    EXPECT_EQ(errorOf(runaway), std::string(qm::timeLimitMessage));
    const std::size_t failures = qm::luaEngine.limitFailureCount();
    const qm::LuaBudgetScope question;
    const qm::LuaFailureWatch watch;
    EXPECT_EQ(errorOf(working), std::string(qm::stepTimeLimitMessage));
    EXPECT_EQ(errorOf(quick), "") << "refused, not run";
    EXPECT_EQ(qm::luaEngine.limitFailureCount(), failures + 2) << "the stop and the refusal";
    EXPECT_EQ(watch.failure(), wxString::Format("The question's Lua code was stopped (%s).", qm::stepTimeLimitMessage));
}
