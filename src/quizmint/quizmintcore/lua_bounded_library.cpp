#include "quizmint/quizmintcore/lua_bounded_library.h"

#include "quizmint/quizmintcore/lua_cfunction.h"
#include "quizmint/quizmintcore/lua_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

// A number argument as Lua's integer conversion reads it (truncated), kept within
// +-2^53 so that arithmetic on it cannot overflow; an out-of-range value stays out of
// range after the clamp.
long long wideInteger(lua_State* L, int index)
{
    constexpr lua_Number limit = 9007199254740992.0; // 2^53
    lua_Number value = luaL_checknumber(L, index);
    if (std::isnan(value))
        value = 0;
    value = std::fmax(std::fmin(value, limit), -limit);
    return static_cast<long long>(value);
}

long long optWideInteger(lua_State* L, int index, long long fallback)
{
    return lua_isnoneornil(L, index) ? fallback : wideInteger(L, index);
}

long long tableLength(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    return static_cast<long long>(lua_objlen(L, 1));
}

int boundedUnpack(lua_State* L)
{
    const long long length = tableLength(L);
    long long i = optWideInteger(L, 2, 1);
    const long long e = optWideInteger(L, 3, length);
    if (i > e)
        return 0; // empty range
    const long long n = e - i + 1;
    if (n >= LUAI_MAXCSTACK || !lua_checkstack(L, static_cast<int>(n)))
        return luaL_error(L, "too many results to unpack");
    for (; i <= e; ++i)
        lua_rawgeti(L, 1, static_cast<int>(i));
    return static_cast<int>(n);
}

// Lua 5.1's table.insert, with positions below 1 refused (they would shift elements
// down to the position one by one) and the shifting charged as work.
int boundedInsert(lua_State* L)
{
    long long e = tableLength(L) + 1; // first empty element
    long long pos = e;
    switch (lua_gettop(L)) {
    case 2: break;
    case 3:
        pos = wideInteger(L, 2);
        luaL_argcheck(L, pos >= 1 && pos <= INT_MAX, 2, "position out of bounds");
        if (pos > e)
            e = pos;
        luaEngine.chargeWork(L, static_cast<std::size_t>(e - pos));
        for (long long i = e; i > pos; --i) {
            lua_rawgeti(L, 1, static_cast<int>(i - 1));
            lua_rawseti(L, 1, static_cast<int>(i));
        }
        break;
    default: return luaL_error(L, "wrong number of arguments to 'insert'");
    }
    lua_rawseti(L, 1, static_cast<int>(pos));
    return 0;
}

int boundedRemove(lua_State* L)
{
    const long long e = tableLength(L);
    long long pos = optWideInteger(L, 2, e);
    if (!(1 <= pos && pos <= e))
        return 0; // nothing to remove
    luaEngine.chargeWork(L, static_cast<std::size_t>(e - pos));
    lua_rawgeti(L, 1, static_cast<int>(pos)); // result = t[pos]
    for (; pos < e; ++pos) {
        lua_rawgeti(L, 1, static_cast<int>(pos + 1));
        lua_rawseti(L, 1, static_cast<int>(pos));
    }
    lua_pushnil(L);
    lua_rawseti(L, 1, static_cast<int>(e));
    return 1;
}

// table.sort as Lua's own (upvalue 1), after charging n log n comparisons: with the
// built-in comparison no hook fires while it sorts.
int boundedSort(lua_State* L)
{
    const long long n = tableLength(L);
    if (n > 1)
        luaEngine.chargeWork(L, static_cast<std::size_t>(n) * static_cast<std::size_t>(std::ceil(std::log2(n))));
    const int arguments = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, arguments, 0);
    return 0;
}

// Whether a block of `bytes` fits under the engine's memory cap now, after a full
// collection if it does not at first (Lua 5.1 collects nothing before it gives up).
bool fitsInMemory(lua_State* L, std::size_t bytes)
{
    const auto roomLeft = [] {
        const std::size_t cap = luaEngine.limits().memoryCap;
        const std::size_t used = luaEngine.memoryInUse();
        return used < cap ? cap - used : 0;
    };
    if (bytes <= roomLeft())
        return true;
    lua_gc(L, LUA_GCCOLLECT, 0);
    return bytes <= roomLeft();
}

// string.rep: the result is written into one block, doubling what is written so far,
// and copied into a Lua string. Both must fit under the memory cap, which is checked
// before any work is done, so a result too large ends at once in Lua's memory error,
// as running out of memory any other way does.
int boundedRep(lua_State* L)
{
    std::size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    const long long n = wideInteger(L, 2);
    if (n <= 0 || length == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    const auto count = static_cast<std::size_t>(n);
    const std::size_t maxBytes = luaEngine.limits().memoryCap;
    if (count > maxBytes / length || !fitsInMemory(L, 2 * count * length))
        luaEngine.raiseMemoryError(L);
    const std::size_t total = count * length;
    luaEngine.chargeWork(L, total / 64 + 1);
    auto* block = static_cast<char*>(lua_newuserdata(L, total));
    std::memcpy(block, s, length);
    for (std::size_t written = length; written < total; written *= 2)
        std::memcpy(block + written, block, std::min(written, total - written));
    lua_pushlstring(L, block, total);
    return 1;
}

// collectgarbage with the options that cannot outlive the chunk: stopping the
// collector or changing its pace would stay in force for everything after it.
int boundedCollectgarbage(lua_State* L)
{
    static const char* const options[] = {"collect", "count", "step", nullptr};
    const int option = luaL_checkoption(L, 1, "collect", options);
    switch (option) {
    case 0: lua_pushnumber(L, lua_gc(L, LUA_GCCOLLECT, 0)); return 1;
    case 1: lua_pushnumber(L, lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0); return 1;
    default: {
        const long long size = optWideInteger(L, 2, 0);
        const int data = static_cast<int>(size < 0 ? 0 : size > (1 << 20) ? (1 << 20) : size);
        lua_pushboolean(L, lua_gc(L, LUA_GCSTEP, data));
        return 1;
    }
    }
}

void setField(lua_State* L, const char* name, lua_CFunction f)
{
    lua_pushcfunction(L, f);
    lua_setfield(L, -2, name);
}

} // namespace

void openBoundedLibrary(lua_State* L)
{
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "newproxy");
    lua_pushcfunction(L, boundedCollectgarbage);
    lua_setfield(L, LUA_GLOBALSINDEX, "collectgarbage");
    lua_pushcfunction(L, boundedUnpack);
    lua_setfield(L, LUA_GLOBALSINDEX, "unpack");

    lua_getfield(L, LUA_GLOBALSINDEX, "table");
    setField(L, "insert", boundedInsert);
    setField(L, "remove", boundedRemove);
    lua_getfield(L, -1, "sort");
    lua_pushcclosure(L, boundedSort, 1);
    lua_setfield(L, -2, "sort");
    lua_pop(L, 1);

    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    setField(L, "rep", boundedRep);
    lua_pop(L, 1);
}

} // namespace qm
