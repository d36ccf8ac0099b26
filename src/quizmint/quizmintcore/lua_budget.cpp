/*
 * Holds the budget arithmetic, the replaceable clock it reads, and the scopes that put a budget, a
 * step or a step's question name in force on the engine for as long as they live. While a call is
 * under way, overLimits adds the running time of that call, so startClock and stopClock must
 * bracket each outermost call.
 */
#include "quizmint/quizmintcore/lua_budget.h"

#include "quizmint/quizmintcore/lua_engine.h"

#include <chrono>
#include <cstdint>
#include <set>
#include <string>

namespace qm {

const char* const instructionLimitMessage = "instruction limit exceeded (endless loop?)";
const char* const timeLimitMessage = "time limit exceeded (endless loop?)";
const char* const stepTimeLimitMessage = "time limit exceeded (shortened after an earlier question ran away)";
const char* const memoryLimitMessage = "not enough memory";

const char* stepTimeLimitMessageAfter(const wxString& runaway)
{
    // Budgets keep their message by pointer, past the step: each text is kept for good
    // (one per question that ran away under that name).
    static std::set<std::string> messages;
    // The set keeps one stable copy of each distinct text, so the returned pointer stays valid,
    // and a repeated name reuses its entry.
    return messages.insert("time limit exceeded (shortened after " + runaway.utf8_string() + " ran away)")
        .first->c_str();
}

namespace {

std::int64_t steadyClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LuaClock clockInUse = steadyClockNs;

} // namespace

std::int64_t luaClockNs()
{
    return clockInUse();
}

LuaClock setLuaClock(LuaClock clock)
{
    const LuaClock previous = clockInUse;
    // Null brings back the steady clock, so clockInUse is never null when luaClockNs calls it.
    clockInUse = clock != nullptr ? clock : steadyClockNs;
    return previous;
}

void LuaBudget::charge(std::size_t units)
{
    // Saturates: with instructions at SIZE_MAX - 5, charging 10 gives SIZE_MAX instead of wrapping
    // to 4, so the budget stays passed.
    instructions = units > SIZE_MAX - instructions ? SIZE_MAX : instructions + units;
}

void LuaBudget::startClock()
{
    callStartNs = luaClockNs();
}

void LuaBudget::stopClock()
{
    elapsedNs += luaClockNs() - callStartNs;
    // -1 means no call is under way, so overLimits adds no running time.
    callStartNs = -1;
}

bool LuaBudget::overLimits(std::size_t instructionBudget, unsigned timeLimitMs, const char* timeMessage)
{
    if (exceeded == nullptr) {
        // The instruction limit is checked first, so its message wins when both limits are passed;
        // once a message is set, it is kept.
        if (instructions > instructionBudget)
            exceeded = instructionLimitMessage;
        else if (elapsedNs + (callStartNs < 0 ? 0 : luaClockNs() - callStartNs) >
                 static_cast<std::int64_t>(timeLimitMs) * 1'000'000)
            exceeded = timeMessage;
    }
    return exceeded != nullptr;
}

std::size_t LuaBudget::left(std::size_t instructionBudget) const
{
    return instructions < instructionBudget ? instructionBudget - instructions : 0;
}

void LuaBudget::exhaustMemory()
{
    if (exceeded != nullptr)
        return;
    // outOfMemory is set only when the memory cap is the first limit reached.
    exceeded = memoryLimitMessage;
    outOfMemory = true;
}

LuaBudgetScope::LuaBudgetScope() : LuaBudgetScope(own) {}

LuaBudgetScope::LuaBudgetScope(LuaBudget& budget) : previous(luaEngine.budgetInForce())
{
    // Only the outermost scope installs its budget; an inner one's destructor puts back the same
    // outer pointer.
    if (previous == nullptr)
        luaEngine.putBudgetInForce(&budget);
}

LuaBudgetScope::~LuaBudgetScope()
{
    luaEngine.putBudgetInForce(previous);
}

LuaStepScope::LuaStepScope()
{
    luaEngine.enterStep();
}

LuaStepScope::~LuaStepScope()
{
    luaEngine.leaveStep();
}

LuaStepQuestion::LuaStepQuestion(const wxString& name) : previous(luaEngine.stepQuestion())
{
    luaEngine.setStepQuestion(name);
}

LuaStepQuestion::~LuaStepQuestion()
{
    luaEngine.setStepQuestion(previous);
}

} // namespace qm
