#pragma once
// The program's one Lua 5.1 state, made afresh for each question database, with the
// globals the question code relies on: dofile (files of the database), print (collected
// output), randint, logdebug, usererror, the scope proxy _TOP and the decimal library.
#include "quizmint/quizmintcore/lua_budget.h"

#include <cstddef>
#include <cstdint>
#include <wx/string.h>

struct lua_State;
typedef int (*lua_CFunction)(lua_State*);

namespace qm {

class FileReader;
class Environment;
class LuaErrorWatch;
class QuestionGlobals;

// How a protected call of question code ended. A failed call leaves its error on the
// stack (reportError logs and pops it); a refused one was not made, because the
// LuaBudget in force is spent, and leaves nothing (its limit was reported when it was
// hit).
enum class LuaCall { ran, failed, refused };

class LuaEngine {
public:
    // Bounds on what one top-level protected call (or all the calls under one
    // LuaBudget) may consume. Exceeding one is a Lua error like any other, so an
    // endless loop or a runaway allocation in database code cannot freeze or exhaust
    // the program.
    struct Limits {
        std::size_t instructionBudget = 200'000'000;  // Lua VM instructions per budget
        std::size_t memoryCap = 256u * 1024u * 1024u; // bytes held by the state
        std::size_t outputCap = 16u * 1024u * 1024u;  // characters collected by print
        // Bound on the wall-clock time spent in Lua per budget, for loops whose steps
        // are expensive library calls rather than many instructions.
        unsigned timeLimitMs = 10'000;
        // The time bound of every later budget of a step (LuaStepScope) once a question
        // of the step has run away (the instruction or time limit stopped it): a test of
        // many runaway questions costs about one full limit, not one each.
        unsigned stepTimeLimitMs = 500;
    };

    LuaEngine();
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    // Closes any previous state and builds a new one that reads files through reader
    // (not owned; may be null).
    void init(FileReader* reader);
    void close();
    // Forgets the reader if it is the one given.
    void releaseReader(FileReader* reader);
    // Runs a file of the reader as dofile() does, at library level (no scope current,
    // no question running), and leaves the stack as it was.
    void runFile(const wxString& name);
    // Loads source as one chunk; true leaves the compiled function on the stack, false
    // (syntax error, logged) leaves nothing.
    bool loadChunk(const wxString& source, const wxString& chunkName);
    // A registry reference to the compiled chunk, or -2.
    int compileChunk(const wxString& source, const wxString& chunkName);
    // A registry reference to the value of the expression, or -2.
    int compileExpression(const wxString& expression, const wxString& chunkName);
    void unref(int ref);
    // A decimal's text, another value's Lua string conversion (widened), or "".
    wxString toString(int index);
    void clearUserError();
    wxString& userError();

    // For the scopes and the bindings.
    lua_State* state() const { return L; }
    FileReader* reader() const { return fileReader; }
    Environment* current() const { return currentScope; }
    void setCurrent(Environment* scope) { currentScope = scope; }
    // The question whose code runs (null: library level); see QuestionContext.
    const QuestionGlobals* runningQuestion() const { return running; }
    void setRunningQuestion(const QuestionGlobals* question) { running = question; }
    // Made with the state: an empty string, to reach the string metatable, and the
    // slot that keeps the library's string metatable while a question's is in force.
    int stringKeyRef() const { return stringKey; }
    int libraryStringMetatableRef() const { return libraryStringMetatable; }
    wxString& output() { return collected; }
    int globalsRef() const { return globals; }
    // Registry reference to the error handler luaextra::stackTrace.
    int handlerRef() const { return handler; }
    // Appends to the collected output; false (counted) when that would pass the output
    // cap.
    bool appendOutput(const char* bytes, std::size_t length);

    // lua_pcall under the engine's limits. The first (outermost) call spends a fresh
    // budget, or the LuaBudget in force; after a failed outermost call the garbage is
    // collected. Once that budget is spent, the call is not made: the function and its
    // arguments are popped and the call is refused.
    [[nodiscard]] LuaCall protectedCall(int nargs, int nresults, int handlerIndex);
    // Logs a failed load or run (the message at the top of the stack) as a warning,
    // pops it and counts it.
    void reportError();
    // True when the call ran; a failed call's error is reported (reportError), a refused
    // one has nothing to report.
    bool succeeded(LuaCall outcome);
    // Counts an error of question code that raised no Lua error (TeX that went on after an
    // error in invoketex or in a drop-down's item) as a reported error is counted: the
    // question that made it is named as printed with an error in its code.
    void reportRecoveredError(const wxString& message);
    // The budget that calls of question code spend while a LuaBudgetScope lives (null:
    // each outermost call spends one of its own), and whether it is spent.
    LuaBudget* budgetInForce() const { return inForce; }
    void putBudgetInForce(LuaBudget* budget) { inForce = budget; }
    bool budgetSpent() const { return inForce != nullptr && inForce->spent(); }
    // Number of Lua errors reported since the state was made, and the message of the
    // last of them without its stack trace (LuaErrorWatch keeps the first of a stretch).
    std::size_t errorCount() const { return errors; }
    const wxString& lastErrorMessage() const { return lastError; }
    // Number of loads and calls that failed because the state's memory cap was reached.
    std::size_t memoryFailureCount() const { return memoryFailures; }
    // Number of prints refused by the output cap: output cut there, even where the code
    // went on (a pcall around print).
    std::size_t outputFailureCount() const { return outputFailures; }
    // Number of outermost calls that the instruction or time limit ended, and the
    // limit's message of the last of them.
    std::size_t limitFailureCount() const { return limitFailures; }
    const char* lastLimitMessage() const { return lastLimit; }
    // Fails the running call as an allocation refused by the memory cap does (Lua's
    // memory error, counted as one), for library functions that know beforehand that
    // their result cannot fit.
    [[noreturn]] void raiseMemoryError(lua_State* state);
    // True once per outermost call of question code, when math.random has to be seeded
    // afresh from the program's generator; taking it clears it.
    bool takeRandomReseed();

    // Counts work done inside one library call (pattern steps, elements moved, bytes
    // made or scanned) against the instruction budget and checks the clock, as the hook
    // does between instructions; raises the limit's Lua error when either is exhausted.
    // Outside a protected call nothing is counted.
    void chargeWork(lua_State* state, std::size_t units);
    // Work done for question code outside Lua (the TeX runs of its inputs), under the
    // LuaBudget in force: whether it may start (false, counted as a refused call is,
    // once the budget is spent; true without a budget), how many units it may spend at
    // most, and what it spent. A charge that passes a limit spends the budget and counts
    // as a call that limit stopped.
    bool mayWorkOutsideLua();
    std::size_t outsideWorkLeft() const;
    void chargeOutsideLua(std::size_t units, std::int64_t ns);

    // Runs f (which receives data as a light userdata argument) as a protected call
    // under the engine's limits, as protectedCall does, so an error raised by it, or by
    // a garbage collection or a metamethod it starts, never reaches Lua's panic handler
    // and Lua code it reaches cannot run for ever. Used for the engine's own calls into
    // Lua made outside a run (building the state, collecting garbage, making scope
    // tables, comparing values). The memory cap holds in it when capMemory is true (for
    // calls that reach question code; they also share the LuaBudget in force and are
    // not made once it is spent) or when it runs inside a call. False when it failed;
    // the error is logged and counted.
    bool runProtected(lua_CFunction f, void* data = nullptr, bool capMemory = false);

    // The steps that LuaStepScope marks, and whether a question of the step under way
    // has run away (been stopped by the instruction or time limit).
    void enterStep();
    void leaveStep();
    bool stepHadRunaway() const { return runawayInStep; }
    // The step under way, one number for each outermost step; 0 outside any step.
    std::uint64_t currentStep() const { return stepDepth > 0 ? stepNumber : 0; }
    // The question of the step whose code runs (LuaStepQuestion); the first that runs away
    // is named by the short clock's message.
    const wxString& stepQuestion() const { return stepQuestionName; }
    void setStepQuestion(const wxString& name) { stepQuestionName = name; }

    void setLimits(const Limits& limits);
    const Limits& limits() const { return bounds; }
    std::size_t memoryInUse() const { return memory.used; }

    // Bookkeeping of the state's allocator.
    struct MemoryAccount {
        std::size_t used = 0;
        std::size_t cap = 0;
        std::size_t grown = 0; // bytes allocated since the work was last charged
        bool enforce = false;
        bool refuseNext = false; // the next growing allocation fails
    };

private:
    friend struct LuaEngineHooks;
    friend class LuaErrorWatch;
    void buildState();
    // Counts a reported error and keeps its message (without its stack trace); `stopped`
    // when the code it came from ended there (not an error TeX recovered from).
    void noteError(const wxString& message, bool stopped);
    // The limits of one call into Lua: the outermost call spends a fresh budget, or for
    // question code (questionCode) the LuaBudget in force; leaving it ends the memory
    // cap. leaveCall answers whether it was the outermost.
    void enterCall(bool questionCode);
    bool leaveCall(int status);
    // True (the limit's failure counted) when a call of question code must not be
    // made because the LuaBudget in force is spent.
    bool refuseSpentCall();
    // Counts a failure of question code to the limit that spent budget.
    void countLimitFailure(const LuaBudget& budget);
    // Whether the budget has passed the limits in force (the short clock after a
    // runaway of the step).
    bool overLimits(LuaBudget& budget) const;
    // A registry reference to the value at the top of the stack (popped), taken in a
    // protected call; LUA_NOREF when that failed.
    int takeRef();

    lua_State* L = nullptr;
    wxString collected;
    wxString lastUserError;
    wxString lastError;
    FileReader* fileReader = nullptr;
    Environment* currentScope = nullptr;
    int globals = -2;
    int handler = -2;
    int refMaker = -2; // registry reference to a function that takes references
    int stringKey = -2;
    int libraryStringMetatable = -2;
    const QuestionGlobals* running = nullptr;

    Limits bounds;
    MemoryAccount memory;
    int callDepth = 0;
    LuaBudget* inForce = nullptr; // set by LuaBudgetScope
    LuaBudget callBudget;         // the budget of an outermost call spending its own
    LuaBudget* charged = nullptr; // the budget the call under way spends
    std::size_t errors = 0;
    std::size_t memoryFailures = 0;
    std::size_t limitFailures = 0;
    std::size_t outputFailures = 0;
    const char* lastLimit = "";
    bool randomReseedDue = false;
    LuaErrorWatch* errorWatches = nullptr; // the innermost watch alive
    int stepDepth = 0;
    std::uint64_t stepNumber = 0;
    bool runawayInStep = false;
    wxString stepQuestionName;
    const char* stepMessage = stepTimeLimitMessage; // the short clock's, for the step under way
};

// The message of a question whose Lua code ran out of memory.
extern const char* const outOfLuaMemoryMessage;

// Watches the engine from its making: whether a call of the Lua code has since run out
// of memory, been stopped by the instruction or time limit, or printed past the output
// cap, which fails the question whose code it was.
class LuaFailureWatch {
public:
    LuaFailureWatch();
    // The question's failure message; empty when nothing ran out.
    wxString failure() const;

private:
    std::size_t memoryFailures;
    std::size_t limitFailures;
    std::size_t outputFailures;
};

// The one engine of the program.
extern LuaEngine luaEngine;

// Keeps the message (without its stack trace) of the first Lua error reported while it
// lives: the first cause of whatever failed after it. Watches nest; each keeps its own.
class LuaErrorWatch {
public:
    LuaErrorWatch();
    ~LuaErrorWatch();
    LuaErrorWatch(const LuaErrorWatch&) = delete;
    LuaErrorWatch& operator=(const LuaErrorWatch&) = delete;
    const wxString& first() const { return firstMessage; }
    // The first error that ended the code it came from (a chunk that did not load, a call
    // that failed): what that code should have set after it is missing. Errors TeX
    // recovered from (reportRecoveredError) let the code go on and are left out.
    const wxString& firstStop() const { return firstStopMessage; }

private:
    friend class LuaEngine;
    LuaErrorWatch* outer;
    wxString firstMessage;
    wxString firstStopMessage;
};

// Pushes the error handler luaextra::stackTrace while it lives; protected calls pass
// index() as their message handler. On destruction the handler is removed (values
// above it move down).
class LuaErrorGuard {
public:
    LuaErrorGuard();
    ~LuaErrorGuard();
    LuaErrorGuard(const LuaErrorGuard&) = delete;
    LuaErrorGuard& operator=(const LuaErrorGuard&) = delete;
    int index() const { return handlerIndex; }

private:
    int handlerIndex;
};

// Lua source of an expression whose value is exactly text.
wxString luaStringLiteral(const wxString& text);

} // namespace qm

namespace luaextra {
// Message handler: the error text, "\nStack trace:" and one line per call level.
int stackTrace(lua_State* L);
} // namespace luaextra
