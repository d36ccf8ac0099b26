#pragma once
// Library functions whose work grows with the bytes they scan, make or copy, charged to
// the engine's instruction budget by that work, at about the time it takes counted in
// the time of Lua instructions: string.upper, string.lower, string.reverse and tonumber by
// the string they read, string.format, string.sub and tostring by the strings they make,
// table.concat by its elements and what it makes, table.maxn by the elements it visits.
// A loop of a few instructions around such calls then costs about what a loop of plain
// instructions costs, and the instruction limit stops it about as soon.
#include <cstddef>

struct lua_State;

namespace qm {

// What the work costs in instructions: a byte read and changed one by one, a byte made
// by copying (a sixteenth), an element of a table joined or visited.
constexpr std::size_t instructionsPerByteRead = 1;
constexpr std::size_t bytesMadePerInstruction = 16;
constexpr std::size_t instructionsPerElement = 8;

// Installs the charged functions over the library's (the base, string and table
// libraries must be open).
void openChargedLibrary(lua_State* L);

} // namespace qm
