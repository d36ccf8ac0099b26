#include "quizmint/quizmintcore/lua_budget.h"

#include "quizmint/quizmintcore/lua_engine.h"

#include <chrono>
#include <cstdint>

namespace qm {

const char* const instructionLimitMessage = "instruction limit exceeded (endless loop?)";
const char* const timeLimitMessage = "time limit exceeded (endless loop?)";
const char* const memoryLimitMessage = "not enough memory";

namespace {

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void LuaBudget::charge(std::size_t units)
{
    instructions = units > SIZE_MAX - instructions ? SIZE_MAX : instructions + units;
}

void LuaBudget::startClock()
{
    callStartNs = nowNs();
}

void LuaBudget::stopClock()
{
    elapsedNs += nowNs() - callStartNs;
    callStartNs = -1;
}

bool LuaBudget::overLimits(std::size_t instructionBudget, unsigned timeLimitMs)
{
    if (exceeded == nullptr) {
        if (instructions > instructionBudget)
            exceeded = instructionLimitMessage;
        else if (elapsedNs + (callStartNs < 0 ? 0 : nowNs() - callStartNs) >
                 static_cast<std::int64_t>(timeLimitMs) * 1'000'000)
            exceeded = timeLimitMessage;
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
    exceeded = memoryLimitMessage;
    outOfMemory = true;
}

LuaBudgetScope::LuaBudgetScope() : LuaBudgetScope(own) {}

LuaBudgetScope::LuaBudgetScope(LuaBudget& budget) : previous(luaEngine.budgetInForce())
{
    if (previous == nullptr)
        luaEngine.putBudgetInForce(&budget);
}

LuaBudgetScope::~LuaBudgetScope()
{
    luaEngine.putBudgetInForce(previous);
}

} // namespace qm
