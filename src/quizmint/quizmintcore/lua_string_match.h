#pragma once
// Lua 5.1's pattern matching with a recursion limit and a step budget, in place of the
// string library's own find, match, gmatch and gsub.
struct lua_State;

namespace qm {

// Replaces string.find, string.match, string.gmatch and string.gsub of the state (the
// string library must be open).
void openBoundedStringMatching(lua_State* L);

} // namespace qm
