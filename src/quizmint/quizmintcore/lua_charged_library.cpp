#include "quizmint/quizmintcore/lua_charged_library.h"

#include "quizmint/quizmintcore/lua_engine.h"

#include <cstddef>
#include <iterator>

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

enum class Charge {
    readString,  // the string argument, before the call
    madeStrings, // the strings it answers, after the call
    joined       // the elements of the table argument before, the strings made after
};

struct ChargedFunction {
    const char* library; // null: a global
    const char* name;
    Charge charge;
};

constexpr ChargedFunction chargedFunctions[] = {
    {"string", "upper", Charge::readString},    {"string", "lower", Charge::readString},
    {"string", "reverse", Charge::readString},  {nullptr, "tonumber", Charge::readString},
    {"string", "format", Charge::madeStrings},  {"string", "sub", Charge::madeStrings},
    {nullptr, "tostring", Charge::madeStrings}, {"table", "concat", Charge::joined},
};

// The library's own functions, in the order above. They are the same C functions for
// every state, and none of them reads upvalues, so each runs in the frame of the
// function standing in for it (its messages name the function as the code called it).
lua_CFunction libraryFunctions[std::size(chargedFunctions)];

// Stands in for chargedFunctions[upvalue 1].
int chargedCall(lua_State* L)
{
    const auto index = static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(1)));
    const lua_CFunction library = libraryFunctions[index];
    const Charge charge = chargedFunctions[index].charge;
    if (charge == Charge::readString) {
        if (lua_type(L, 1) == LUA_TSTRING)
            luaEngine.chargeWork(L, lua_objlen(L, 1) * instructionsPerByteRead);
        return library(L);
    }
    if (charge == Charge::joined && lua_type(L, 1) == LUA_TTABLE)
        luaEngine.chargeWork(L, lua_objlen(L, 1) * instructionsPerElement);
    const int results = library(L);
    std::size_t bytes = 0;
    for (int i = lua_gettop(L) - results + 1; i <= lua_gettop(L); ++i)
        if (lua_type(L, i) == LUA_TSTRING)
            bytes += lua_objlen(L, i);
    // Short strings cost nothing beyond the call: the clock is not read for them.
    if (bytes >= bytesMadePerInstruction)
        luaEngine.chargeWork(L, bytes / bytesMadePerInstruction);
    return results;
}

// table.maxn, charged by the elements it visits.
int chargedMaxn(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Number largest = 0;
    std::size_t visited = 0;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        lua_pop(L, 1); // the value
        if (lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) > largest)
            largest = lua_tonumber(L, -1);
        ++visited;
    }
    luaEngine.chargeWork(L, visited * instructionsPerElement);
    lua_pushnumber(L, largest);
    return 1;
}

void pushLibrary(lua_State* L, const char* library)
{
    if (library == nullptr)
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    else
        lua_getfield(L, LUA_GLOBALSINDEX, library);
}

} // namespace

void openChargedLibrary(lua_State* L)
{
    for (std::size_t i = 0; i < std::size(chargedFunctions); ++i) {
        const ChargedFunction& f = chargedFunctions[i];
        pushLibrary(L, f.library);
        lua_getfield(L, -1, f.name);
        libraryFunctions[i] = lua_tocfunction(L, -1);
        lua_pop(L, 1);
        if (libraryFunctions[i] != nullptr) {
            lua_pushinteger(L, static_cast<lua_Integer>(i));
            lua_pushcclosure(L, chargedCall, 1);
            lua_setfield(L, -2, f.name);
        }
        lua_pop(L, 1);
    }
    pushLibrary(L, "table");
    lua_pushcfunction(L, chargedMaxn);
    lua_setfield(L, -2, "maxn");
    lua_pop(L, 1);
}

} // namespace qm
