#pragma once
// The Lua global invoketex(source): typesets TeX in memory and returns the DVI as a data
// URI and a table of label positions (name -> {{x=, y=}, ...}, millimetres). When TeX
// stops, it raises "TeX returned an error code: " and TeX's first error message.
struct lua_State;

namespace luaextra {
void openInvokeTex(lua_State* L);
} // namespace luaextra
