#include "quizmint/quizmintcore/lua_question_globals.h"

#include "quizmint/quizmintcore/lua_cfunction.h"
#include "quizmint/quizmintcore/lua_engine.h"

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

// Upvalues of the environment's metamethods and of its getfenv and setfenv.
constexpr int environmentUpvalue = 1;
constexpr int copiesUpvalue = 2;
constexpr int baseFunctionUpvalue = 2;

// Registry key of the set of tables the system installs in a new state (keys: the
// tables; values: true).
char systemTablesKey;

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

bool isSystemTable(lua_State* L, int index)
{
    if (!lua_istable(L, index))
        return false;
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = lua_gettop(L) + index + 1;
    lua_pushlightuserdata(L, &systemTablesKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    const bool system = lua_toboolean(L, -1);
    lua_pop(L, 2);
    return system;
}

// Replaces the value at the top of the stack, a value of the library, by what the
// question whose environment and copies are at envIndex and copiesIndex sees: a table
// the system installed becomes the question's copy of it (one copy per table, however
// many names lead to it), the library's globals table the environment; any other value
// stays as it is. True when the value was a system table.
bool adoptLibraryValue(lua_State* L, int envIndex, int copiesIndex)
{
    if (lua_rawequal(L, -1, LUA_GLOBALSINDEX)) {
        lua_pop(L, 1);
        lua_pushvalue(L, envIndex);
        return false;
    }
    if (!isSystemTable(L, -1))
        return false;
    const int original = lua_gettop(L);
    lua_pushvalue(L, original);
    lua_rawget(L, copiesIndex);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        pushShallowCopy(L, original);
        lua_pushvalue(L, original);
        lua_pushvalue(L, -2);
        lua_rawset(L, copiesIndex);
    }
    lua_replace(L, original);
    return true;
}

// Pushes the library's raw global under the key at keyIndex as the question sees it
// (absolute indices or upvalues). A copy of a system table is kept in the environment under
// that name, so that later reads find it at once.
void pushLibraryGlobal(lua_State* L, int envIndex, int copiesIndex, int keyIndex)
{
    lua_pushvalue(L, keyIndex);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1) && adoptLibraryValue(L, envIndex, copiesIndex)) {
        lua_pushvalue(L, keyIndex);
        lua_pushvalue(L, -2);
        lua_rawset(L, envIndex);
    }
}

// __index(environment, key): the library's global, else whatever the globals table's
// metatable answers (the library's forwarding to _TOP). The environment is the
// function's own, whatever table it is called with.
int environmentIndex(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    pushLibraryGlobal(L, lua_upvalueindex(environmentUpvalue), lua_upvalueindex(copiesUpvalue), 2);
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_rawequal(L, -1, LUA_GLOBALSINDEX)) {
        lua_pop(L, 1);
        lua_pushvalue(L, lua_upvalueindex(environmentUpvalue));
    }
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
// them anywhere. Only the function's own environment is written.
int environmentNewindex(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    lua_rawget(L, LUA_GLOBALSINDEX);
    const bool libraryName = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!libraryName && globalsForwardWrites(L)) {
        lua_settable(L, LUA_GLOBALSINDEX);
        return 0;
    }
    lua_rawset(L, lua_upvalueindex(environmentUpvalue));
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

// getmetatable as the question sees it: for the environment, what the library sees for
// its globals (upvalue 2); for any other value, the library's getmetatable (upvalue 3).
int questionGetmetatable(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_settop(L, 1);
    if (lua_rawequal(L, 1, lua_upvalueindex(environmentUpvalue))) {
        lua_pushvalue(L, lua_upvalueindex(2));
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(3));
    lua_insert(L, 1);
    lua_call(L, 1, 1);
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
    int copies = LUA_NOREF;
    int stringMetatable = LUA_NOREF;
};

// The question's string metatable: a copy of the library's whose __index, when it is a
// table the system installed (Lua's `string`), is the question's copy of it.
void makeStringMetatable(lua_State* L, int env, int copies, MadeGlobals* made)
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
    lua_pushliteral(L, "__index");
    lua_rawget(L, library);
    adoptLibraryValue(L, env, copies);
    lua_rawset(L, own);
    made->stringMetatable = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 2);
}

// What getmetatable(_G) answers in question code: what it answers in the library (the
// globals' __metatable field), else a copy of the globals' metatable whose values are
// seen as the question sees globals (the globals table is the environment, a system
// table the question's copy), so that reading it works and changing it reaches nothing;
// nil when the globals have none.
void pushGlobalsMetatableView(lua_State* L, int env, int copies)
{
    if (!lua_getmetatable(L, LUA_GLOBALSINDEX)) {
        lua_pushnil(L);
        return;
    }
    const int metatable = lua_gettop(L);
    lua_pushliteral(L, "__metatable");
    lua_rawget(L, metatable);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        pushShallowCopy(L, metatable);
        const int view = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, view) != 0) {
            adoptLibraryValue(L, env, copies);
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, view); // an existing field: the traversal goes on
        }
    }
    lua_remove(L, metatable);
}

// Sets field `name` of the table at index t to a C closure of f over the values at
// the indices given.
void setClosure(lua_State* L, int t, const char* name, lua_CFunction f, int first, int second)
{
    lua_pushstring(L, name);
    lua_pushvalue(L, first);
    lua_pushvalue(L, second);
    lua_pushcclosure(L, f, 2);
    lua_rawset(L, t);
}

// Run protected; the argument is the MadeGlobals to fill.
int makeQuestionGlobals(lua_State* L)
{
    auto* made = static_cast<MadeGlobals*>(lua_touserdata(L, 1));
    lua_newtable(L);
    const int env = lua_gettop(L);
    lua_newtable(L);
    const int copies = lua_gettop(L);
    pushGlobalsMetatableView(L, env, copies);
    const int view = lua_gettop(L);
    lua_createtable(L, 0, 3);
    const int metatable = lua_gettop(L);
    setClosure(L, metatable, "__index", safeCFunction<environmentIndex>, env, copies);
    setClosure(L, metatable, "__newindex", safeCFunction<environmentNewindex>, env, copies);
    // Out of reach, also when the library's globals have no metatable (then the
    // question's getmetatable answers nil, as the library's does).
    lua_pushliteral(L, "__metatable");
    if (lua_isnil(L, view))
        lua_pushboolean(L, 0);
    else
        lua_pushvalue(L, view);
    lua_rawset(L, metatable);
    lua_setmetatable(L, env);
    lua_pushliteral(L, "getmetatable");
    lua_pushvalue(L, env);
    lua_pushvalue(L, view);
    lua_pushliteral(L, "getmetatable");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushcclosure(L, safeCFunction<questionGetmetatable>, 3);
    lua_rawset(L, env);

    lua_pushliteral(L, "_G");
    lua_pushvalue(L, env);
    lua_rawset(L, env);
    const char* const getfenvBase[] = {"getfenv"};
    setWrapper(L, env, "getfenv", safeCFunction<questionGetfenv>, 1, getfenvBase);
    const char* const setfenvBase[] = {"setfenv", "getfenv"};
    setWrapper(L, env, "setfenv", safeCFunction<questionSetfenv>, 2, setfenvBase);
    makeStringMetatable(L, env, copies, made);
    lua_settop(L, copies);
    made->copies = luaL_ref(L, LUA_REGISTRYINDEX);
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
        copies = made.copies;
        stringMetatable = made.stringMetatable;
    } else {
        luaEngine.unref(made.stringMetatable);
        luaEngine.unref(made.copies);
    }
}

QuestionGlobals::~QuestionGlobals()
{
    luaEngine.unref(environment);
    luaEngine.unref(copies);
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
    lua_rawgeti(L, LUA_REGISTRYINDEX, running->copiesRef());
    lua_pushvalue(L, keyIndex);
    lua_rawget(L, env);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        pushLibraryGlobal(L, env, env + 1, keyIndex);
    }
    lua_replace(L, env);
    lua_pop(L, 1);
}

void registerSystemTables(lua_State* L)
{
    lua_pushlightuserdata(L, &systemTablesKey);
    lua_newtable(L);
    for (const char* name : {"string", "math", "table", "coroutine", "dec", "_TOP"}) {
        lua_getfield(L, LUA_GLOBALSINDEX, name);
        if (lua_istable(L, -1)) {
            lua_pushboolean(L, 1);
            lua_rawset(L, -3);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_rawset(L, LUA_REGISTRYINDEX);
}

} // namespace qm
