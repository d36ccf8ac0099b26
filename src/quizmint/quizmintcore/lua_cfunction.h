#pragma once
// C functions registered with Lua must not let a C++ exception cross the Lua frames:
// safeCFunction<F> runs F and turns a std::exception into a Lua error.
#include <exception>
#include <string>

#include <lauxlib.h>
#include <lua.h>

namespace qm {

template <lua_CFunction F>
int safeCFunction(lua_State* L)
{
    std::string message;
    try {
        return F(L);
    } catch (const std::exception& e) {
        message = e.what();
    }
    return luaL_error(L, "%s", message.c_str());
}

} // namespace qm
