#pragma once
// The decimal number type offered to Lua: full userdata of 16 bytes whose metatable is
// the registry entry "decimal", with arithmetic metamethods and the table `dec`.
#include "quizmint/quizmintcore/decimal.h"

struct lua_State;

namespace luaextra {

// Registers the metatable "decimal" and the global table dec (once per state).
void openDecimal(lua_State* L);
// True when the value at index is a userdata with the "decimal" metatable.
bool isDecimal(lua_State* L, int index);
// The decimal at index (which must be one).
qm::Decimal getDecimal(lua_State* L, int index);
void pushDecimal(lua_State* L, const qm::Decimal& value);
// Converts argument index in place to a decimal (numbers through text with the given
// precision, strings read as numeric strings) and returns it; a Lua error for values
// that have no decimal form.
qm::Decimal toDecimal(lua_State* L, int index, int precision = -10);

} // namespace luaextra
