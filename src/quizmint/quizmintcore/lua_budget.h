#pragma once
// What calls of question code may spend and have spent: the instruction budget and the
// time limit of LuaEngine::Limits, counted over every call made while one budget is in
// force. A call made while none is (and every call that is not question code) spends a
// budget of its own; while a LuaBudgetScope lives, every call of question code spends the
// one it put in force, so that everything one generation of a question runs costs one
// limit, not one per call.
#include <cstddef>
#include <cstdint>
#include <wx/string.h>

namespace qm {

struct LuaBudget {
    // Lua VM instructions, and the work of library calls and TeX runs counted as
    // instructions.
    std::size_t instructions = 0;
    // Time spent in the calls that have ended, and when the call under way began (-1:
    // none is).
    std::int64_t elapsedNs = 0;
    std::int64_t callStartNs = -1;
    // The message of the limit that stopped a call, once one has: every later call of
    // question code under this budget is refused.
    const char* exceeded = nullptr;
    bool outOfMemory = false; // that limit was the memory cap
    // That limit was the short clock of a step that had a runaway: the cut is the step's,
    // not the question's own.
    bool shortened = false;

    bool spent() const { return exceeded != nullptr; }
    // Adds units of work (saturating), and time spent outside a call.
    void charge(std::size_t units);
    void chargeTime(std::int64_t ns) { elapsedNs += ns; }
    // The clock around one outermost call.
    void startClock();
    void stopClock();
    // Whether the instructions or the time (of the ended calls and the one under way)
    // have passed their limits; the first time, the limit's message is kept (timeMessage
    // for the time).
    bool overLimits(std::size_t instructionBudget, unsigned timeLimitMs, const char* timeMessage);
    // Instructions left before the budget is passed.
    std::size_t left(std::size_t instructionBudget) const;
    // Spends the budget as the memory cap does when a call of its runs out of memory.
    void exhaustMemory();
};

// The messages of the limits.
extern const char* const instructionLimitMessage;
extern const char* const timeLimitMessage;
extern const char* const stepTimeLimitMessage; // the short clock of a step that had a runaway
// The short clock's message naming the question that ran away ("question 1 (LOOP)"); the
// text lives as long as the program.
const char* stepTimeLimitMessageAfter(const wxString& runaway);
extern const char* const memoryLimitMessage;

// The clock of the budgets: nanoseconds of the steady clock. setLuaClock puts another in
// its place (null: the steady clock again) and returns the one it replaced, so that a
// test can run the limits on a clock of its own.
using LuaClock = std::int64_t (*)();
std::int64_t luaClockNs();
LuaClock setLuaClock(LuaClock clock);

// Puts a budget in force while it lives: a fresh one of its own, or the one given (kept
// by its owner from one use to the next, such as a question's first budget, shared by the
// reading of its definition and its first generation). Scopes nest: while a budget is in
// force, an inner scope leaves it in force and the inner work is part of it.
class LuaBudgetScope {
public:
    LuaBudgetScope();
    explicit LuaBudgetScope(LuaBudget& budget);
    ~LuaBudgetScope();
    LuaBudgetScope(const LuaBudgetScope&) = delete;
    LuaBudgetScope& operator=(const LuaBudgetScope&) = delete;

private:
    LuaBudget own;
    LuaBudget* previous;
};

// Marks a step that runs the code of many questions in turn (opening a test, generating
// all its questions, printing it) while it lives. Once a question of the step has run
// away (the instruction or time limit stopped it), the budgets of the step get the short
// clock of LuaEngine::Limits::stepTimeLimitMs: a test of many runaway questions ends in
// about one full limit, whatever their loops call, while a step without a runaway gives
// each question the full clock. Steps nest: an inner step is part of the outer one.
class LuaStepScope {
public:
    LuaStepScope();
    ~LuaStepScope();
    LuaStepScope(const LuaStepScope&) = delete;
    LuaStepScope& operator=(const LuaStepScope&) = delete;
};

// Names the question of a step whose code runs while it lives ("question 3 (Q3)"), so
// that the short clock's message names the question that ran away.
class LuaStepQuestion {
public:
    explicit LuaStepQuestion(const wxString& name);
    ~LuaStepQuestion();
    LuaStepQuestion(const LuaStepQuestion&) = delete;
    LuaStepQuestion& operator=(const LuaStepQuestion&) = delete;

private:
    wxString previous;
};

} // namespace qm
