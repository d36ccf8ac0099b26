// A snapshot is a Lua table in the registry: [1] a copy of the globals table's fields,
// [2] the globals' metatable and [3] a copy of its fields, [4] the string metatable and
// [5] a copy of its fields; a missing metatable is recorded as false (and so are its
// fields).
#include "quizmint/quizmintcore/lua_shared_state.h"

#include "quizmint/quizmintcore/lua_engine.h"

#include <utility>

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

// The slots of a snapshot; a metatable's copy of its fields is in the slot after it.
constexpr int globalsFields = 1;
constexpr int globalsMetatable = 2;
constexpr int stringMetatable = 4;

// Raw-sets every field of the table at `from` into the table at `to` (both absolute).
void copyFields(lua_State* L, int from, int to)
{
    lua_pushnil(L);
    while (lua_next(L, from) != 0) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, to);
    }
}

// Removes every field of the table at `index` (absolute). Lua allows clearing fields
// during a traversal.
void clearFields(lua_State* L, int index)
{
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, index);
    }
}

// A new table holding the fields of the table at `index` (absolute).
void pushCopy(lua_State* L, int index)
{
    lua_newtable(L);
    copyFields(L, index, lua_gettop(L));
}

// The value whose metatable is slot `slot` of a snapshot: the globals table or a string.
void pushOwner(lua_State* L, int slot)
{
    if (slot == globalsMetatable)
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    else
        lua_pushliteral(L, "");
}

// Records the metatable of the owner of `slot` into the snapshot at `snapshot`.
void recordMetatable(lua_State* L, int snapshot, int slot)
{
    pushOwner(L, slot);
    if (lua_getmetatable(L, -1)) {
        pushCopy(L, lua_gettop(L));
        lua_rawseti(L, snapshot, slot + 1);
        lua_rawseti(L, snapshot, slot);
    } else {
        lua_pushboolean(L, 0);
        lua_rawseti(L, snapshot, slot);
        lua_pushboolean(L, 0);
        lua_rawseti(L, snapshot, slot + 1);
    }
    lua_pop(L, 1);
}

// Sets the table at `target` (absolute) to hold exactly the fields of the copy at `copy`.
void refill(lua_State* L, int target, int copy)
{
    clearFields(L, target);
    copyFields(L, copy, target);
}

void restoreMetatable(lua_State* L, int snapshot, int slot)
{
    pushOwner(L, slot);
    const int owner = lua_gettop(L);
    lua_rawgeti(L, snapshot, slot);
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, snapshot, slot + 1);
        refill(L, owner + 1, owner + 2);
        lua_pop(L, 1);
    } else {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    lua_setmetatable(L, owner);
    lua_pop(L, 1);
}

// Run protected; the argument points to the int that receives the reference.
int recordShared(lua_State* L)
{
    auto* ref = static_cast<int*>(lua_touserdata(L, 1));
    lua_createtable(L, 5, 0);
    const int snapshot = lua_gettop(L);
    pushCopy(L, LUA_GLOBALSINDEX);
    lua_rawseti(L, snapshot, globalsFields);
    recordMetatable(L, snapshot, globalsMetatable);
    recordMetatable(L, snapshot, stringMetatable);
    *ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

// Run protected; the argument points to the snapshot's reference.
int restoreShared(lua_State* L)
{
    const int ref = *static_cast<const int*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    const int snapshot = lua_gettop(L);
    lua_rawgeti(L, snapshot, globalsFields);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    refill(L, snapshot + 2, snapshot + 1);
    lua_pop(L, 2);
    restoreMetatable(L, snapshot, globalsMetatable);
    restoreMetatable(L, snapshot, stringMetatable);
    return 0;
}

} // namespace

SharedStateSnapshot::SharedStateSnapshot(SharedStateSnapshot&& other) noexcept : ref(std::exchange(other.ref, -2)) {}

SharedStateSnapshot& SharedStateSnapshot::operator=(SharedStateSnapshot&& other) noexcept
{
    if (this != &other) {
        luaEngine.unref(ref);
        ref = std::exchange(other.ref, -2);
    }
    return *this;
}

SharedStateSnapshot::~SharedStateSnapshot()
{
    luaEngine.unref(ref);
}

SharedStateSnapshot SharedStateSnapshot::record()
{
    int ref = -2;
    if (luaEngine.state() && !luaEngine.runProtected(recordShared, &ref))
        ref = -2;
    return SharedStateSnapshot(ref);
}

void SharedStateSnapshot::restore() const
{
    if (ref != -2 && luaEngine.state())
        luaEngine.runProtected(restoreShared, const_cast<int*>(&ref));
}

} // namespace qm
