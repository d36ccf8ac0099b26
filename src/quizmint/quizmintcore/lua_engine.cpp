/*
 * Runs question code in the program's single Lua 5.1 state, under bounds on memory, instructions,
 * wall-clock time and printed output. The allocator keeps a MemoryAccount of the bytes held and
 * grown, and refuses growth past the cap while enforcement is on. The count hook and chargeWork
 * turn instructions, library work and allocated bytes into charges on a LuaBudget. enterCall and
 * leaveCall bracket every call into Lua; only the outermost one picks the budget and turns a
 * failure into the counters that LuaFailureWatch compares. Reported errors are logged, stripped of
 * their stack trace and handed to every live LuaErrorWatch.
 */
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_invoketex.h"

#include "quizmint/quizmintcore/lua_bindings.h"
#include "quizmint/quizmintcore/lua_bounded_library.h"
#include "quizmint/quizmintcore/lua_charged_library.h"
#include "quizmint/quizmintcore/lua_decimal.h"
#include "quizmint/quizmintcore/lua_question_globals.h"
#include "quizmint/quizmintcore/lua_string_match.h"
#include "quizmint/quizmintcore/lua_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <wx/log.h>

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

namespace qm {

LuaEngine luaEngine;

const char* const outOfLuaMemoryMessage = "The question's Lua code ran out of memory (not enough memory).";

// Snapshots the three failure counters. failure() reports the first that has changed since then,
// checking memory first, then the limit, then the output cap.
LuaFailureWatch::LuaFailureWatch()
    : memoryFailures(luaEngine.memoryFailureCount()),
      limitFailures(luaEngine.limitFailureCount()),
      outputFailures(luaEngine.outputFailureCount())
{
}

wxString LuaFailureWatch::failure() const
{
    if (luaEngine.memoryFailureCount() != memoryFailures)
        return outOfLuaMemoryMessage;
    if (luaEngine.limitFailureCount() != limitFailures)
        return wxString::Format("The question's Lua code was stopped (%s).", luaEngine.lastLimitMessage());
    // The shift turns the byte cap into whole megabytes: the default 16 MiB prints as 16.
    if (luaEngine.outputFailureCount() != outputFailures)
        return wxString::Format("The question's Lua code printed more than %zu MB (the print limit): its output "
                                "was cut.",
                                luaEngine.limits().outputCap >> 20);
    return wxString();
}

// Instructions between two calls of the count hook.
constexpr int hookStep = 10000;
// Count events drive the instruction budget; call events let the hook check the clock at every
// function call.
constexpr int hookMask = LUA_MASKCOUNT | LUA_MASKCALL;
// Bytes the state allocates that count as one instruction: making and copying memory is
// work that a loop of few instructions can do without end (`s .. t` of a long string).
constexpr std::size_t bytesPerInstruction = 64;

struct LuaEngineHooks {
    // Follows Lua's allocator contract: nsize 0 frees, any other size reallocates, and a null
    // result for a nonzero size makes Lua raise its memory error. Shrinking is never refused,
    // since both refusals need nsize > osize.
    static void* allocate(void* ud, void* ptr, size_t osize, size_t nsize)
    {
        auto* account = static_cast<LuaEngine::MemoryAccount*>(ud);
        if (nsize == 0) {
            std::free(ptr);
            account->used -= osize;
            return nullptr;
        }
        if (account->refuseNext && nsize > osize) {
            account->refuseNext = false;
            return nullptr; // Lua raises its memory error
        }
        // Example: used 100, osize 10, nsize 30 and cap 115 give 100 - 10 + 30 = 120 > 115, so the
        // resize is refused.
        if (account->enforce && nsize > osize && account->used - osize + nsize > account->cap)
            return nullptr; // Lua raises "not enough memory"
        void* block = std::realloc(ptr, nsize);
        if (block) {
            account->used = account->used - osize + nsize;
            // Only growth is added to grown, which overBudget later charges as work.
            if (nsize > osize)
                account->grown += nsize - osize;
        }
        return block;
    }

    static void raiseExceeded(lua_State* L)
    {
        // From now on every instruction fails, so no pcall inside the chunk can
        // swallow the error and keep looping.
        lua_sethook(L, countHook, hookMask, 1);
        luaL_error(L, "%s", luaEngine.charged->exceeded);
    }

    // Runs every hookStep instructions and at every function call (a loop of a few
    // instructions may spend its time in library calls).
    static void countHook(lua_State* L, lua_Debug* ar)
    {
        LuaEngine& e = luaEngine;
        // A count event charges the instructions since the last event: hookStep normally, or 1
        // after raiseExceeded.
        if (ar->event == LUA_HOOKCOUNT && e.charged != nullptr)
            e.charged->charge(static_cast<std::size_t>(lua_gethookcount(L)));
        if (overBudget(e))
            raiseExceeded(L);
        // Restores the normal step once nothing fails any more, for example after the outermost
        // call has ended, undoing the count of 1 that raiseExceeded set.
        if (lua_gethookcount(L) != hookStep)
            lua_sethook(L, countHook, hookMask, hookStep);
    }

    static bool overBudget(LuaEngine& e)
    {
        if (e.callDepth == 0 || e.charged == nullptr)
            return false;
        // Converts grown bytes into instruction units and keeps the remainder: 200 grown bytes
        // charge 3 units and leave 8 bytes for the next check.
        e.charged->charge(e.memory.grown / bytesPerInstruction);
        e.memory.grown %= bytesPerInstruction;
        return e.overLimits(*e.charged);
    }

    // The libraries and globals of a new state (run protected; the argument is the
    // engine, which keeps registry references to the globals and the error handler).
    static int openLibraries(lua_State* L)
    {
        auto* engine = static_cast<LuaEngine*>(lua_touserdata(L, 1));
        // Each opener runs through lua_call, since Lua 5.1's library openers expect to be called
        // as Lua functions.
        const lua_CFunction openers[] = {luaopen_base, luaopen_string, luaopen_table, luaopen_math};
        for (lua_CFunction open : openers) {
            lua_pushcfunction(L, open);
            lua_call(L, 0, 0);
        }
        openBoundedLibrary(L);
        openBoundedStringMatching(L);
        openChargedLibrary(L);
        luaextra::openDecimal(L);
        luaextra::openInvokeTex(L);
        openEngineGlobals(L);
        registerSystemTables(L);
        // Registry references let the engine reach these values without any Lua global name. The
        // false stored last only fills the slot that later keeps the library's string metatable.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        engine->globals = luaL_ref(L, LUA_REGISTRYINDEX);
        // Made once, so that pushing it for each protected call allocates nothing.
        lua_pushcfunction(L, luaextra::stackTrace);
        engine->handler = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pushcfunction(L, refValue);
        engine->refMaker = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pushliteral(L, "");
        engine->stringKey = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pushboolean(L, 0);
        engine->libraryStringMetatable = luaL_ref(L, LUA_REGISTRYINDEX);
        return 0;
    }

    // Takes a registry reference to its argument and returns it.
    static int refValue(lua_State* L)
    {
        // Drops any extra arguments so that luaL_ref takes exactly the value passed.
        lua_settop(L, 1);
        lua_pushinteger(L, luaL_ref(L, LUA_REGISTRYINDEX));
        return 1;
    }

    static int collectGarbage(lua_State* L)
    {
        lua_gc(L, LUA_GCCOLLECT, 0);
        return 0;
    }

    static int panic(lua_State* L)
    {
        const char* message = lua_tostring(L, -1);
        // Lua 5.1 exits the process when the panic function returns, so this throws instead and
        // leaves the unprotected error to C++ callers.
        throw std::runtime_error(std::string("unprotected Lua error: ") + (message ? message : "?"));
    }
};

LuaEngine::LuaEngine() = default;

LuaEngine::~LuaEngine()
{
    close();
}

void LuaEngine::close()
{
    if (L) {
        lua_close(L);
        L = nullptr;
    }
    collected.clear();
    lastUserError.clear();
    lastError.clear();
    fileReader = nullptr;
    currentScope = nullptr;
    // -2 is LUA_NOREF, which unref and the callers treat as no reference.
    globals = -2;
    handler = -2;
    refMaker = -2;
    stringKey = -2;
    libraryStringMetatable = -2;
    running = nullptr;
    callDepth = 0;
    callBudget = LuaBudget{};
    charged = nullptr;
    if (inForce != nullptr)
        *inForce = LuaBudget{}; // what it spent was spent on the state that is gone
    randomReseedDue = false;
    memory = MemoryAccount{};
}

void LuaEngine::setLimits(const Limits& limits)
{
    bounds = limits;
    memory.cap = limits.memoryCap;
}

void LuaEngine::init(FileReader* reader)
{
    close();
    fileReader = reader;
    // The error count survives close() and is reset only when a new state is built.
    errors = 0;
    buildState();
}

void LuaEngine::buildState()
{
    memory.cap = bounds.memoryCap;
    // The allocator's account is memory, so its cap is set before the state allocates anything.
    L = lua_newstate(LuaEngineHooks::allocate, &memory);
    if (!L)
        throw std::runtime_error("cannot create the Lua state");
    lua_atpanic(L, LuaEngineHooks::panic);
    if (!runProtected(LuaEngineHooks::openLibraries, this)) {
        lua_close(L);
        L = nullptr;
        globals = LUA_NOREF;
        throw std::runtime_error("cannot set up the Lua state");
    }
    lua_sethook(L, LuaEngineHooks::countHook, hookMask, hookStep);
}

bool LuaEngine::runProtected(lua_CFunction f, void* data, bool capMemory)
{
    // With capMemory the call counts as question code: it is refused once the budget in force is
    // spent, and the memory cap applies. Without it, an outermost call spends a fresh budget, and
    // enforcement stays on only if an enclosing question call turned it on.
    if (capMemory && refuseSpentCall())
        return false;
    enterCall(capMemory);
    const int status = lua_cpcall(L, f, data);
    leaveCall(status);
    if (status == 0)
        return true;
    reportError();
    return false;
}

void LuaEngine::enterCall(bool questionCode)
{
    // Only the outermost call picks a budget and resets grown, so allocations made before the call
    // are not charged to it.
    if (callDepth == 0) {
        if (questionCode && inForce != nullptr) {
            charged = inForce;
        } else {
            callBudget = LuaBudget{};
            charged = &callBudget;
        }
        charged->startClock();
        memory.grown = 0;
        // A reseed is due only when a question is running; library-level calls never ask for one.
        randomReseedDue = running != nullptr;
        lua_sethook(L, LuaEngineHooks::countHook, hookMask, hookStep);
    }
    ++callDepth;
    // Once on, enforcement stays on for nested calls until the outermost call leaves.
    if (questionCode)
        memory.enforce = true;
}

bool LuaEngine::leaveCall(int status)
{
    --callDepth;
    // Memory failures are counted at every depth, since a pcall inside the chunk may catch one
    // that the outer call survives.
    if (status == LUA_ERRMEM)
        ++memoryFailures;
    if (callDepth > 0)
        return false;
    // An error while the budget is spent counts as a limit failure; a memory error instead goes
    // onto the budget through exhaustMemory.
    if (status != 0 && charged->spent())
        countLimitFailure(*charged);
    else if (status == LUA_ERRMEM)
        charged->exhaustMemory();
    charged->stopClock();
    charged = nullptr;
    memory.enforce = false;
    memory.refuseNext = false;
    randomReseedDue = false;
    // Brings the hook count back to hookStep, which raiseExceeded may have set to 1.
    lua_sethook(L, LuaEngineHooks::countHook, hookMask, hookStep);
    return true;
}

void LuaEngine::raiseMemoryError(lua_State* state)
{
    // refuseNext makes the 1-byte userdata allocation below fail, so Lua raises its own memory
    // error and the call ends with LUA_ERRMEM, which leaveCall counts like any capped allocation.
    memory.refuseNext = true;
    lua_newuserdata(state, 1);
    // Not reached: the allocation above fails.
    memory.refuseNext = false;
    luaL_error(state, "not enough memory");
    std::abort();
}

bool LuaEngine::takeRandomReseed()
{
    const bool due = randomReseedDue;
    randomReseedDue = false;
    return due;
}

void LuaEngine::chargeWork(lua_State* state, std::size_t units)
{
    if (callDepth == 0 || charged == nullptr)
        return;
    charged->charge(units);
    if (LuaEngineHooks::overBudget(*this))
        LuaEngineHooks::raiseExceeded(state);
}

bool LuaEngine::mayWorkOutsideLua()
{
    return !refuseSpentCall();
}

std::size_t LuaEngine::outsideWorkLeft() const
{
    // With no budget in force, or inside a call whose own limits apply, nothing bounds this work.
    if (inForce == nullptr || callDepth > 0)
        return SIZE_MAX;
    return inForce->left(bounds.instructionBudget);
}

void LuaEngine::chargeOutsideLua(std::size_t units, std::int64_t ns)
{
    // A spent budget has already had its failure counted, so skipping it keeps one run from being
    // counted twice.
    if (inForce == nullptr || callDepth > 0 || inForce->spent())
        return;
    inForce->charge(units);
    inForce->chargeTime(ns);
    if (overLimits(*inForce))
        countLimitFailure(*inForce);
}

void LuaEngine::releaseReader(FileReader* reader)
{
    if (fileReader == reader)
        fileReader = nullptr;
}

bool LuaEngine::appendOutput(const char* bytes, std::size_t length)
{
    // The whole piece is refused when it would pass the cap, so none of it is appended.
    if (collected.length() + length > bounds.outputCap) {
        ++outputFailures;
        return false;
    }
    collected.append(fromLuaText(bytes, length));
    return true;
}

bool LuaEngine::refuseSpentCall()
{
    // Inside a call the running call's own limits apply, so only an outermost call is refused.
    if (callDepth > 0 || !budgetSpent())
        return false;
    countLimitFailure(*inForce);
    return true;
}

void LuaEngine::countLimitFailure(const LuaBudget& budget)
{
    if (budget.outOfMemory) {
        ++memoryFailures;
    } else {
        ++limitFailures;
        lastLimit = budget.exceeded;
        // The first runaway of a step switches the step to the short clock's message, naming the
        // question when one is set.
        if (stepDepth > 0 && !runawayInStep) {
            runawayInStep = true;
            stepMessage = stepQuestionName.empty() ? stepTimeLimitMessage : stepTimeLimitMessageAfter(stepQuestionName);
        }
    }
}

bool LuaEngine::overLimits(LuaBudget& budget) const
{
    // After a runaway in the step, the step clock replaces the full one, but only if it is
    // actually shorter.
    if (runawayInStep && bounds.stepTimeLimitMs < bounds.timeLimitMs) {
        const bool spent = budget.spent();
        if (!budget.overLimits(bounds.instructionBudget, bounds.stepTimeLimitMs, stepMessage))
            return false;
        // shortened is set only by the check that first spends the budget, and records whether the
        // short clock's message is what spent it.
        if (!spent)
            budget.shortened = budget.exceeded == stepMessage;
        return true;
    }
    return budget.overLimits(bounds.instructionBudget, bounds.timeLimitMs, timeLimitMessage);
}

void LuaEngine::enterStep()
{
    // Only the outermost step resets the runaway state and takes a new step number; nested steps
    // share both.
    if (stepDepth++ == 0) {
        runawayInStep = false;
        stepMessage = stepTimeLimitMessage;
        ++stepNumber;
    }
}

void LuaEngine::leaveStep()
{
    if (--stepDepth == 0)
        runawayInStep = false;
}

LuaCall LuaEngine::protectedCall(int nargs, int nresults, int handlerIndex)
{
    if (refuseSpentCall()) {
        // Pops the function and its nargs arguments, which a call would otherwise have consumed.
        lua_pop(L, nargs + 1);
        return LuaCall::refused;
    }
    enterCall(true);
    const int status = lua_pcall(L, nargs, nresults, handlerIndex);
    if (leaveCall(status) && status != 0)
        runProtected(LuaEngineHooks::collectGarbage);
    return status == 0 ? LuaCall::ran : LuaCall::failed;
}

bool LuaEngine::succeeded(LuaCall outcome)
{
    if (outcome == LuaCall::failed)
        reportError();
    return outcome == LuaCall::ran;
}

void LuaEngine::reportError()
{
    size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    const wxString text = message ? fromLuaMessage(message, length) : wxString("(error object is not a string)");
    wxLogWarning("%s", text);
    // The log gets the full message with its trace; lastError and the watches get only the text
    // before the trace.
    const std::size_t trace = text.find("\nStack trace:");
    noteError(trace == wxString::npos ? text : text.substr(0, trace), true);
    lua_pop(L, 1);
}

void LuaEngine::reportRecoveredError(const wxString& message)
{
    wxLogWarning("%s", message);
    noteError(message, false);
}

void LuaEngine::noteError(const wxString& message, bool stopped)
{
    ++errors;
    lastError = message;
    // Walks from the innermost live watch outward. Each watch keeps only its own first message, so
    // nested watches may record different ones.
    for (LuaErrorWatch* watch = errorWatches; watch != nullptr; watch = watch->outer) {
        if (watch->firstMessage.empty())
            watch->firstMessage = message;
        if (stopped && watch->firstStopMessage.empty())
            watch->firstStopMessage = message;
    }
}

LuaErrorWatch::LuaErrorWatch() : outer(luaEngine.errorWatches)
{
    // Watches form a stack through outer, so they must end in the reverse order of their making.
    luaEngine.errorWatches = this;
}

LuaErrorWatch::~LuaErrorWatch()
{
    luaEngine.errorWatches = outer;
}

namespace {

struct ChunkText {
    const std::string* text;
    bool done;
};

// Gives Lua the whole text in one block, then ends the stream with a null block.
const char* readWholeChunk(lua_State*, void* data, size_t* size)
{
    auto* chunk = static_cast<ChunkText*>(data);
    if (chunk->done) {
        *size = 0;
        return nullptr;
    }
    chunk->done = true;
    *size = chunk->text->size();
    return chunk->text->data();
}

} // namespace

bool LuaEngine::loadChunk(const wxString& source, const wxString& chunkName)
{
    const std::string text = toLuaText(source);
    const std::string name = toLuaText(chunkName);
    // Text starting with the first byte of Lua's precompiled-chunk signature is refused before
    // lua_load could read it as bytecode.
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
        const wxString message = fromLuaText(name) + ": precompiled chunks are not allowed";
        wxLogWarning("%s", message);
        noteError(message, true);
        return false;
    }
    ChunkText chunk{&text, false};
    // The parser's allocations are capped too; afterwards enforcement goes back to whether a call
    // is under way.
    memory.enforce = true;
    const int status = lua_load(L, readWholeChunk, &chunk, name.c_str());
    memory.enforce = callDepth > 0;
    if (status == LUA_ERRMEM)
        ++memoryFailures;
    if (status != 0) {
        reportError();
        return false;
    }
    setChunkEnvironment(L);
    return true;
}

int LuaEngine::takeRef()
{
    // The registry may grow: done in a protected call.
    lua_rawgeti(L, LUA_REGISTRYINDEX, refMaker);
    // refMaker goes below the value, so the pcall calls it with the value as its single argument;
    // this pcall is made without the engine's budget.
    lua_insert(L, -2);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        reportError();
        return LUA_NOREF;
    }
    const int ref = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return ref;
}

int LuaEngine::compileChunk(const wxString& source, const wxString& chunkName)
{
    if (!loadChunk(source, chunkName))
        return LUA_NOREF;
    return takeRef();
}

int LuaEngine::compileExpression(const wxString& expression, const wxString& chunkName)
{
    // The guard's handler sits below the loaded chunk, so protectedCall can pass its index; the
    // guard removes it on return.
    LuaErrorGuard guard;
    // The expression runs once here, and its value is what gets referenced: "1+2" is stored as 3.
    if (!loadChunk("return " + expression, chunkName))
        return LUA_NOREF;
    if (!succeeded(protectedCall(0, 1, guard.index())))
        return LUA_NOREF;
    return takeRef();
}

void LuaEngine::unref(int ref)
{
    if (L && ref != LUA_NOREF && ref != LUA_REFNIL)
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

wxString LuaEngine::toString(int index)
{
    // Checked before the type tests, because a decimal is userdata and would otherwise yield an
    // empty string.
    if (luaextra::isDecimal(L, index))
        return wxString::FromAscii(luaextra::getDecimal(L, index).toString().c_str());
    const int type = lua_type(L, index);
    if (type == LUA_TNUMBER) {
        // Lua's own conversion, without making a Lua string (which would allocate
        // outside a protected call).
        char text[LUAI_MAXNUMBER2STR];
        const int length = std::snprintf(text, sizeof text, LUA_NUMBER_FMT,
                                         static_cast<double>(lua_tonumber(L, index)));
        return fromLuaText(text, static_cast<std::size_t>(length < 0 ? 0 : length));
    }
    if (type != LUA_TSTRING)
        return wxString();
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return fromLuaText(text, length);
}

void LuaEngine::clearUserError()
{
    lastUserError.clear();
}

wxString& LuaEngine::userError()
{
    return lastUserError;
}

void LuaEngine::runFile(const wxString& name)
{
    if (!L)
        return;
    const int top = lua_gettop(L);
    // The file runs with no scope current; the caller's scope and stack top are restored
    // afterwards, whatever the file left behind.
    Environment* saved = currentScope;
    currentScope = nullptr;
    {
        QuestionContext library(nullptr);
        if (const wxString why = runDatabaseFile(L, name); !why.empty())
            wxLogWarning("%s", why);
    }
    currentScope = saved;
    lua_settop(L, top);
}

LuaErrorGuard::LuaErrorGuard()
{
    lua_State* L = luaEngine.state();
    lua_rawgeti(L, LUA_REGISTRYINDEX, luaEngine.handlerRef());
    handlerIndex = lua_gettop(L);
}

LuaErrorGuard::~LuaErrorGuard()
{
    lua_State* L = luaEngine.state();
    // The handler is removed only while the stack still reaches its slot.
    if (L && lua_gettop(L) >= handlerIndex)
        lua_remove(L, handlerIndex);
}

wxString luaStringLiteral(const wxString& text)
{
    // The text goes into [[...]]; what a long bracket cannot hold as it stands is
    // spliced in as a quoted piece: "]]" (it would close the bracket), "[[" (nesting
    // is an error in Lua 5.1), a carriage return (read as a newline), a newline right
    // after an opening bracket (dropped by Lua) and a final "]".
    wxString result;
    // Example: a]]b becomes [[a]]..']]'..[[b]], and x] becomes [[x]]..']'.
    std::size_t i = 0;
    const std::size_t n = text.length();
    if (n > 0 && text[0] == '\n') {
        result = "'\\n'..";
        // The bracket drops the newline; the quoted one above stands in for it.
    }
    result += "[[";
    bool afterOpening = true;
    if (n > 0 && text[0] == '\n') {
        result += '\n';
        i = 1;
        afterOpening = false;
    }
    for (; i < n; ++i) {
        const wxUniChar c = text[i];
        // pair is true when the next character equals this one, so "]]" or "[[" starts here.
        const bool pair = i + 1 < n && text[i + 1] == c;
        if ((c == ']' || c == '[') && pair) {
            result += c == ']' ? "]]..']]'..[[" : "]]..'[['..[[";
            ++i;
            afterOpening = true;
        } else if (c == '\r') {
            result += "]]..'\\r'..[[";
            afterOpening = true;
        } else if (c == '\n' && afterOpening) {
            // afterOpening stays true here, so each newline in a run right after a bracket is
            // quoted separately.
            result += "]]..'\\n'..[[";
        } else if (c == ']' && i + 1 == n) {
            result += "]]..']'";
            return result;
        } else {
            result += c;
            afterOpening = false;
        }
    }
    result += "]]";
    return result;
}

} // namespace qm

namespace luaextra {

int stackTrace(lua_State* L)
{
    constexpr int maxLevels = 200;
    luaL_Buffer buffer;
    const int type = lua_type(L, 1);
    // An error object that is not a string or number says what its __tostring says, if
    // it has one that answers a string.
    if (type != LUA_TSTRING && type != LUA_TNUMBER && luaL_callmeta(L, 1, "__tostring")) {
        if (lua_isstring(L, -1))
            lua_replace(L, 1);
        else
            lua_pop(L, 1);
    }
    luaL_buffinit(L, &buffer);
    if (lua_isstring(L, 1)) {
        // A message is cut where it leaves Lua; what lies beyond the cut need not be
        // copied here (one byte more tells the cut that there was more).
        std::size_t length = 0;
        const char* message = lua_tolstring(L, 1, &length);
        luaL_addlstring(&buffer, message, std::min(length, qm::maxLuaMessageLength + 1));
    } else {
        luaL_addstring(&buffer, "(error object is not a string)");
    }
    luaL_addstring(&buffer, "\nStack trace:");
    lua_Debug info;
    // Starts at level 1, skipping level 0, which is this handler.
    for (int level = 1; lua_getstack(L, level, &info); ++level) {
        if (level > maxLevels) {
            luaL_addstring(&buffer, "\n  ...");
            break;
        }
        lua_getinfo(L, "Sl", &info);
        // Room for the source name (LUA_IDSIZE) plus indentation and a line number; snprintf
        // truncates anything longer.
        char line[LUA_IDSIZE + 32];
        // A negative currentline means no line is known, so only the source is printed.
        if (info.currentline < 0)
            std::snprintf(line, sizeof line, "\n  %s", info.short_src);
        else
            std::snprintf(line, sizeof line, "\n  %s:%d", info.short_src, info.currentline);
        luaL_addstring(&buffer, line);
    }
    luaL_pushresult(&buffer);
    return 1;
}

} // namespace luaextra
