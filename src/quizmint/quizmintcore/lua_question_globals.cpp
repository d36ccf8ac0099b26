#include "quizmint/quizmintcore/lua_question_globals.h"

#include "quizmint/quizmintcore/lua_cfunction.h"
#include "quizmint/quizmintcore/lua_engine.h"

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

// Upvalues of the environment's metamethods and of its getfenv and setfenv.
constexpr int environmentUpvalue = 1;
constexpr int baseFunctionUpvalue = 2;

// Pushes a new table holding the raw fields of the table at `index` (absolute), with
// its metatable.
void pushShallowCopy(lua_State* L, int index)
{
    lua_newtable(L);
    if (lua_getmetatable(L, index))
        lua_setmetatable(L, -2);
    const int copy = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, copy);
    }
}

// A library table of more fields than this is shared, not copied: every question that
// reads it would otherwise hold a copy of its own, and a thousand questions reading a
// table of ten thousand entries would fill the state's memory cap with copies. Tables
// of this size (lists of names, constants, the standard libraries) cost a question a
// few tens of kilobytes at most.
constexpr int kLargestCopiedTable = 1024;

bool fieldsAtMost(lua_State* L, int index, int limit)
{
    int fields = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        lua_pop(L, 1);
        if (++fields > limit) {
            lua_pop(L, 1);
            return false;
        }
    }
    return true;
}

// Replaces the value at the top of the stack, the library's raw global under the key
// at keyIndex, by what the environment at envIndex sees: a table becomes the
// question's copy (the library's own one when it is too large to copy), kept in the
// environment.
void adoptLibraryValue(lua_State* L, int envIndex, int keyIndex)
{
    if (!lua_istable(L, -1) || lua_rawequal(L, -1, LUA_GLOBALSINDEX))
        return;
    const int original = lua_gettop(L);
    if (fieldsAtMost(L, original, kLargestCopiedTable)) {
        pushShallowCopy(L, original);
        lua_remove(L, original);
    }
    lua_pushvalue(L, keyIndex);
    lua_pushvalue(L, -2);
    lua_rawset(L, envIndex);
}

// Pushes the library's raw global under the key at keyIndex as the environment at
// envIndex sees it (both absolute).
void pushLibraryGlobal(lua_State* L, int envIndex, int keyIndex)
{
    lua_pushvalue(L, keyIndex);
    lua_rawget(L, LUA_GLOBALSINDEX);
    adoptLibraryValue(L, envIndex, keyIndex);
}

// __index(environment, key): the library's global, else whatever the globals table's
// metatable answers (the library's forwarding to _TOP).
int environmentIndex(lua_State* L)
{
    lua_settop(L, 2);
    pushLibraryGlobal(L, 1, 2);
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    lua_gettable(L, LUA_GLOBALSINDEX);
    return 1;
}

bool globalsForwardWrites(lua_State* L)
{
    if (!lua_getmetatable(L, LUA_GLOBALSINDEX))
        return false;
    lua_pushliteral(L, "__newindex");
    lua_rawget(L, -2);
    const bool forwards = !lua_isnil(L, -1);
    lua_pop(L, 2);
    return forwards;
}

// __newindex(environment, key, value): a name of the library is the question's own
// from now on; any other goes where the globals table sends new names, when it sends
// them anywhere.
int environmentNewindex(lua_State* L)
{
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    lua_rawget(L, LUA_GLOBALSINDEX);
    const bool libraryName = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!libraryName && globalsForwardWrites(L)) {
        lua_settable(L, LUA_GLOBALSINDEX);
        return 0;
    }
    lua_rawset(L, 1);
    return 0;
}

// The level argument of getfenv/setfenv at slot 1 as the base function sees it when
// called from here: one level deeper (level 0, the thread, and functions stay).
void shiftLevel(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TNUMBER)
        return;
    const lua_Integer level = lua_tointeger(L, 1);
    if (level > 0) {
        lua_pushinteger(L, level + 1);
        lua_replace(L, 1);
    }
}

// Pushes the environment the base getfenv answers for the argument at slot 1 (shifted).
void pushBaseEnvironment(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(baseFunctionUpvalue));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
}

// getfenv as the question sees it: its environment wherever Lua answers the globals.
int questionGetfenv(lua_State* L)
{
    lua_settop(L, 1);
    if (lua_isnil(L, 1)) {
        lua_pushinteger(L, 1);
        lua_replace(L, 1);
    }
    shiftLevel(L);
    pushBaseEnvironment(L);
    if (lua_rawequal(L, -1, LUA_GLOBALSINDEX))
        lua_pushvalue(L, lua_upvalueindex(environmentUpvalue));
    return 1;
}

// setfenv as the question sees it: the library's functions and the thread keep theirs.
int questionSetfenv(lua_State* L)
{
    lua_settop(L, 2);
    luaL_checktype(L, 2, LUA_TTABLE);
    shiftLevel(L);
    lua_pushvalue(L, lua_upvalueindex(baseFunctionUpvalue + 1)); // the base getfenv
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    const bool library = lua_rawequal(L, -1, LUA_GLOBALSINDEX) || (lua_isnumber(L, 1) && lua_tointeger(L, 1) == 0);
    lua_pop(L, 1);
    if (library)
        return luaL_error(L, "'setfenv' cannot change environment of given object");
    lua_pushvalue(L, lua_upvalueindex(baseFunctionUpvalue));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

// Sets environment[name] to a closure of f over the environment (at index env) and the
// base functions named.
void setWrapper(lua_State* L, int env, const char* name, lua_CFunction f, int baseCount, const char* const* bases)
{
    lua_pushstring(L, name);
    lua_pushvalue(L, env);
    for (int i = 0; i < baseCount; ++i) {
        lua_pushstring(L, bases[i]);
        lua_rawget(L, LUA_GLOBALSINDEX);
    }
    lua_pushcclosure(L, f, 1 + baseCount);
    lua_rawset(L, env);
}

struct MadeGlobals {
    int environment = LUA_NOREF;
    int stringMetatable = LUA_NOREF;
};

// The question's string metatable: a copy of the library's whose __index, when it is
// the library's `string`, is the question's copy of it.
void makeStringMetatable(lua_State* L, int env, MadeGlobals* made)
{
    lua_pushliteral(L, "");
    if (!lua_getmetatable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    const int library = lua_gettop(L);
    pushShallowCopy(L, library);
    const int own = lua_gettop(L);
    lua_pushliteral(L, "__index");
    lua_rawget(L, library);
    lua_pushliteral(L, "string");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1) && lua_rawequal(L, -1, -2)) {
        lua_pushliteral(L, "string");
        const int key = lua_gettop(L);
        lua_pushvalue(L, -2);
        adoptLibraryValue(L, env, key); // the question's `string`
        lua_pushliteral(L, "__index");
        lua_insert(L, -2);
        lua_rawset(L, own);
        lua_pop(L, 1); // the key
    }
    lua_settop(L, own);
    made->stringMetatable = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 2);
}

// Run protected; the argument is the MadeGlobals to fill.
int makeQuestionGlobals(lua_State* L)
{
    auto* made = static_cast<MadeGlobals*>(lua_touserdata(L, 1));
    lua_newtable(L);
    const int env = lua_gettop(L);
    lua_createtable(L, 0, 2);
    lua_pushliteral(L, "__index");
    lua_pushcfunction(L, safeCFunction<environmentIndex>);
    lua_rawset(L, -3);
    lua_pushliteral(L, "__newindex");
    lua_pushcfunction(L, safeCFunction<environmentNewindex>);
    lua_rawset(L, -3);
    lua_setmetatable(L, env);

    lua_pushliteral(L, "_G");
    lua_pushvalue(L, env);
    lua_rawset(L, env);
    const char* const getfenvBase[] = {"getfenv"};
    setWrapper(L, env, "getfenv", safeCFunction<questionGetfenv>, 1, getfenvBase);
    const char* const setfenvBase[] = {"setfenv", "getfenv"};
    setWrapper(L, env, "setfenv", safeCFunction<questionSetfenv>, 2, setfenvBase);
    makeStringMetatable(L, env, made);
    lua_settop(L, env);
    made->environment = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

// Puts the string metatable held by registry reference `ref` in force (nothing for -2).
void installStringMetatable(lua_State* L, int ref)
{
    if (ref == LUA_NOREF)
        return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, luaEngine.stringKeyRef());
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

} // namespace

QuestionGlobals::QuestionGlobals()
{
    if (!luaEngine.state())
        return;
    // Made from the library's own state, whichever question is running.
    QuestionContext library(nullptr);
    MadeGlobals made;
    if (luaEngine.runProtected(makeQuestionGlobals, &made)) {
        environment = made.environment;
        stringMetatable = made.stringMetatable;
    } else {
        luaEngine.unref(made.stringMetatable);
    }
}

QuestionGlobals::~QuestionGlobals()
{
    luaEngine.unref(environment);
    luaEngine.unref(stringMetatable);
}

// The string metatable is swapped without allocating: the string and the slot for the
// library's metatable were made with the state.
QuestionContext::QuestionContext(const QuestionGlobals* globals) : previous(luaEngine.runningQuestion())
{
    lua_State* L = luaEngine.state();
    if (!L || globals == previous)
        return;
    if (!previous) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, luaEngine.stringKeyRef());
        if (!lua_getmetatable(L, -1))
            lua_pushnil(L);
        lua_rawseti(L, LUA_REGISTRYINDEX, luaEngine.libraryStringMetatableRef());
        lua_pop(L, 1);
    }
    installStringMetatable(L, globals ? globals->stringMetatableRef() : luaEngine.libraryStringMetatableRef());
    luaEngine.setRunningQuestion(globals);
}

QuestionContext::~QuestionContext()
{
    lua_State* L = luaEngine.state();
    const QuestionGlobals* running = luaEngine.runningQuestion();
    luaEngine.setRunningQuestion(previous);
    if (!L || running == previous)
        return;
    installStringMetatable(L, previous ? previous->stringMetatableRef() : luaEngine.libraryStringMetatableRef());
}

void setChunkEnvironment(lua_State* L)
{
    const QuestionGlobals* running = luaEngine.runningQuestion();
    if (!running || running->environmentRef() == LUA_NOREF)
        return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, running->environmentRef());
    lua_setfenv(L, -2);
}

void pushRawGlobal(lua_State* L, int keyIndex)
{
    const QuestionGlobals* running = luaEngine.runningQuestion();
    if (keyIndex < 0)
        keyIndex = lua_gettop(L) + keyIndex + 1;
    if (!running || running->environmentRef() == LUA_NOREF) {
        lua_pushvalue(L, keyIndex);
        lua_rawget(L, LUA_GLOBALSINDEX);
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, running->environmentRef());
    const int env = lua_gettop(L);
    lua_pushvalue(L, keyIndex);
    lua_rawget(L, env);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        pushLibraryGlobal(L, env, keyIndex);
    }
    lua_remove(L, env);
}

} // namespace qm
