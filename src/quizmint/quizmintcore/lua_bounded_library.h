#pragma once
// Library functions whose work a database could make unbounded inside one C call,
// where the engine's instruction hook never fires, replaced by bounded versions:
// unpack, table.insert, table.remove, table.sort, string.rep and collectgarbage; and
// newproxy removed, so no Lua code can give a userdata a __gc metamethod (Lua runs
// those with hooks off, also while a state closes).
struct lua_State;

namespace qm {

// Installs the bounded functions (the base, string and table libraries must be open).
void openBoundedLibrary(lua_State* L);

} // namespace qm
