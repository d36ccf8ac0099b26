#include "quizmint/quizmintcore/lua_bindings.h"

#include "util/rng.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/lua_cfunction.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_question_globals.h"
#include "quizmint/quizmintcore/lua_text.h"

#include <climits>
#include <cstring>
#include <cmath>
#include <memory>
#include <utility>
#include <wx/log.h>

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

constexpr const char* binaryRefused = "precompiled chunks are not allowed";

// An integer argument that fits in an int (Lua's own check would wrap silently).
int checkIntArgument(lua_State* L, int index)
{
    const lua_Number value = luaL_checknumber(L, index);
    if (!std::isfinite(value) || value < static_cast<lua_Number>(INT_MIN) || value > static_cast<lua_Number>(INT_MAX))
        luaL_argerror(L, index, "integer out of range");
    return luaL_checkint(L, index);
}

// Files run by dofile inside one another, at most: deeper, the C stack of the nested
// calls would overflow wherever the innermost file happened to be.
constexpr int kMaxDofileDepth = 24;

int luaDofile(lua_State* L);

// How many calls of dofile are running on the stack of L.
int runningDofiles(lua_State* L)
{
    int count = 0;
    lua_Debug frame;
    for (int level = 0; lua_getstack(L, level, &frame) != 0; ++level) {
        if (lua_getinfo(L, "f", &frame) == 0)
            continue;
        if (lua_tocfunction(L, -1) == safeCFunction<luaDofile>)
            ++count;
        lua_pop(L, 1);
    }
    return count;
}

int luaDofile(lua_State* L)
{
    size_t length = 0;
    const char* name = luaL_checklstring(L, 1, &length);
    // No file is named with a zero byte: the name is told as it was given, the byte as \0.
    if (std::memchr(name, 0, length) != nullptr) {
        std::string shown;
        for (std::size_t i = 0; i < length; ++i)
            shown += name[i] == '\0' ? std::string("\\0") : std::string(1, name[i]);
        return luaL_error(L, "dofile: the file name '%s' holds a zero byte", shown.c_str());
    }
    // This call counts itself.
    if (runningDofiles(L) > kMaxDofileDepth)
        return luaL_error(L, "dofile of %s: files run by dofile nest more than %d deep", name, kMaxDofileDepth);
    // A file that is not there fails the code that asked for it, where it asked, as any
    // other error does: what it would have defined is a hole in the question.
    const std::string missing = toLuaText(runDatabaseFile(L, fromLuaText(name, length)));
    if (!missing.empty())
        return luaL_error(L, "%s", missing.c_str());
    return 0;
}

int luaPrint(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    if (!luaEngine.appendOutput(text, length))
        return luaL_error(L, "too much output from print");
    return 0;
}

int luaRandint(lua_State* L)
{
    const int low = checkIntArgument(L, 1);
    const int high = checkIntArgument(L, 2);
    if (high < low)
        return luaL_error(L, "randint called with min (%d) > max (%d)", low, high);
    if (static_cast<long long>(high) - low + 1 > INT_MAX)
        return luaL_error(L, "randint range from %d to %d is too large", low, high);
    lua_pushinteger(L, rng_int(low, high));
    return 1;
}

int luaLogdebug(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    wxLogMessage("Lua: %s", fromLuaMessage(text, length));
    return 0;
}

int luaUsererror(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    luaEngine.userError() = fromLuaMessage(text, length);
    return luaL_error(L, "usererror() called");
}

int luaLoadstring(lua_State* L)
{
    size_t length = 0;
    const char* source = luaL_checklstring(L, 1, &length);
    const char* chunkName = luaL_optstring(L, 2, source);
    if (length > 0 && source[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(L);
        lua_pushstring(L, binaryRefused);
        return 2;
    }
    // Compiling runs no hook: its work counts by the length of the source.
    luaEngine.chargeWork(L, length);
    if (luaL_loadbuffer(L, source, length, chunkName) == 0) {
        setChunkEnvironment(L);
        return 1;
    }
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// xpcall(f, handler): the handler runs after the failed call has unwound, not at the
// point of the error, so it runs with the engine's limits in force (Lua disables them
// inside an error raised by a limit). As in Lua, a handler that fails itself gives
// "error in error handling", and running out of memory skips the handler.
int luaXpcall(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushvalue(L, 1);
    const int status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status == 0) {
        lua_pushboolean(L, 1);
        lua_replace(L, 2);
        return lua_gettop(L) - 1;
    }
    // stack: f, handler, error
    if (status != LUA_ERRMEM) {
        lua_pushvalue(L, 2);
        lua_insert(L, 3);
        if (lua_pcall(L, 1, 1, 0) != 0) {
            lua_pop(L, 1);
            lua_pushliteral(L, "error in error handling");
        }
    }
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

struct PieceReader {
    bool seenText = false;
    bool refused = false;
};

// Calls the function in slot 1 for each piece; the piece is kept alive in slot 3.
const char* readPieces(lua_State* L, void* data, size_t* size)
{
    auto* reader = static_cast<PieceReader*>(data);
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1))
        luaL_error(L, "reader function must return a string");
    lua_replace(L, 3);
    const char* piece = lua_tolstring(L, 3, size);
    luaEngine.chargeWork(L, *size);
    if (!reader->seenText && *size > 0) {
        reader->seenText = true;
        if (piece[0] == LUA_SIGNATURE[0]) {
            reader->refused = true; // end the chunk here; load() then answers the refusal
            *size = 0;
            return nullptr;
        }
    }
    return piece;
}

int luaLoad(lua_State* L)
{
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 3);
    PieceReader reader;
    const int status = lua_load(L, readPieces, &reader, chunkName);
    if (reader.refused) {
        lua_pop(L, 1);
        lua_pushnil(L);
        lua_pushstring(L, binaryRefused);
        return 2;
    }
    if (status == 0) {
        setChunkEnvironment(L);
        return 1;
    }
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// _TOP.__index(proxy, key): the first scope from the current one up its parents that
// holds the key, else the global as the running question sees it (raw lookups
// throughout).
int luaTopIndex(lua_State* L)
{
    lua_settop(L, 2);
    for (Environment* scope = luaEngine.current(); scope; scope = scope->getParent()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, scope->getRef());
        if (!lua_istable(L, -1)) {
            wxLogError("%s", luaL_typename(L, -1));
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1))
            return 1;
        lua_pop(L, 2);
    }
    pushRawGlobal(L, 2);
    return 1;
}

// _TOP.__newindex(proxy, key, value): a raw set in the current scope, else in the
// globals table; never in a parent.
int luaTopNewindex(lua_State* L)
{
    lua_settop(L, 3);
    Environment* scope = luaEngine.current();
    if (scope)
        lua_rawgeti(L, LUA_REGISTRYINDEX, scope->getRef());
    else
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1))
        return luaL_error(L, "the current scope is not a table");
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_rawset(L, -3);
    return 0;
}

// Calls the function at upvalue `upvalue` with this call's arguments and returns its
// results.
int callUpvalue(lua_State* L, int upvalue)
{
    const int arguments = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(upvalue));
    lua_insert(L, 1);
    lua_call(L, arguments, LUA_MULTRET);
    return lua_gettop(L);
}

constexpr int randomUpvalue = 1;
constexpr int randomseedUpvalue = 2;

// math.random as Lua's own (upvalue 1), its generator seeded first from the program's
// own generator once in each run of question code that draws: what one question seeds
// does not fix the draws of the questions after it, and --seed repeats them.
int seededRandom(lua_State* L)
{
    // Lua's own checks, made here so that an error names the caller's line and
    // 'random' (Lua's function, called from here, would be named '?').
    switch (lua_gettop(L)) {
    case 0: break;
    case 1: luaL_argcheck(L, 1 <= luaL_checkint(L, 1), 1, "interval is empty"); break;
    case 2: {
        const int low = luaL_checkint(L, 1);
        luaL_argcheck(L, low <= luaL_checkint(L, 2), 2, "interval is empty");
        break;
    }
    default: return luaL_error(L, "wrong number of arguments");
    }
    if (luaEngine.takeRandomReseed()) {
        lua_pushvalue(L, lua_upvalueindex(randomseedUpvalue));
        lua_pushinteger(L, static_cast<lua_Integer>(rng_next() % 2147483647u));
        lua_call(L, 1, 0);
    }
    return callUpvalue(L, randomUpvalue);
}

// math.randomseed as Lua's own (upvalue 2): the run's draws follow the seed given.
int ownRandomseed(lua_State* L)
{
    luaL_checkint(L, 1); // checked here, as in seededRandom
    luaEngine.takeRandomReseed();
    return callUpvalue(L, randomseedUpvalue);
}

void setGlobalFunction(lua_State* L, const char* name, lua_CFunction f)
{
    lua_pushcfunction(L, f);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

} // namespace

void openEngineGlobals(lua_State* L)
{
    // Draws of math.random differ from start to start like the program's own.
    lua_getfield(L, LUA_GLOBALSINDEX, "math");
    lua_getfield(L, -1, "randomseed");
    lua_pushinteger(L, static_cast<lua_Integer>(rng_state() % 2147483647u));
    lua_call(L, 1, 0);
    const int math = lua_gettop(L);
    lua_getfield(L, math, "random");
    lua_getfield(L, math, "randomseed");
    const int originals = lua_gettop(L) - 1;
    using Wrapper = std::pair<const char*, lua_CFunction>;
    for (const auto& [name, f] : {Wrapper{"random", seededRandom}, Wrapper{"randomseed", ownRandomseed}}) {
        lua_pushvalue(L, originals);
        lua_pushvalue(L, originals + 1);
        lua_pushcclosure(L, f, 2);
        lua_setfield(L, math, name);
    }
    lua_settop(L, math - 1);

    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "loadfile");
    setGlobalFunction(L, "loadstring", safeCFunction<luaLoadstring>);
    setGlobalFunction(L, "load", safeCFunction<luaLoad>);
    setGlobalFunction(L, "xpcall", safeCFunction<luaXpcall>);
    setGlobalFunction(L, "dofile", safeCFunction<luaDofile>);
    setGlobalFunction(L, "print", safeCFunction<luaPrint>);
    setGlobalFunction(L, "randint", safeCFunction<luaRandint>);
    setGlobalFunction(L, "logdebug", safeCFunction<luaLogdebug>);
    setGlobalFunction(L, "usererror", safeCFunction<luaUsererror>);

    lua_newtable(L); // the proxy
    lua_newtable(L); // its metatable
    lua_pushstring(L, "__index");
    lua_pushcfunction(L, safeCFunction<luaTopIndex>);
    lua_rawset(L, -3);
    lua_pushstring(L, "__newindex");
    lua_pushcfunction(L, safeCFunction<luaTopNewindex>);
    lua_rawset(L, -3);
    // Shared by every question's copy of the proxy: out of their reach.
    lua_pushstring(L, "__metatable");
    lua_pushboolean(L, 0);
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_GLOBALSINDEX, "_TOP");
}

wxString runDatabaseFile(lua_State* L, const wxString& name)
{
    FileReader* reader = luaEngine.reader();
    if (!reader)
        return "No reader available to load file '" + name + "'";
    wxString text;
    {
        std::unique_ptr<wxInputStream> stream = reader->Open(name);
        if (!stream)
            return notOpenedMessage(reader, name);
        if (!readSourceText(*stream, text))
            return "File '" + name + "' is too large to run";
    }
    LuaErrorGuard guard;
    if (luaEngine.loadChunk(text, "@" + name))
        luaEngine.succeeded(luaEngine.protectedCall(0, 0, guard.index()));
    (void)L;
    return wxString();
}

} // namespace qm
