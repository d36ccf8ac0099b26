#pragma once
// Library functions whose work grows with the bytes they scan, make or copy, charged to
// the engine's instruction budget by those bytes: string.upper, string.lower,
// string.reverse and tonumber by the string they read, string.format, string.sub,
// tostring and table.concat by the strings they make, table.maxn by the elements it
// visits. A loop of a few instructions around such calls then costs about what a loop of
// plain instructions costs, and the instruction limit stops it as soon.
struct lua_State;

namespace qm {

// One instruction of the budget for each byte scanned, made or copied, and for each
// element visited.
constexpr unsigned bytesPerChargedInstruction = 1;

// Installs the charged functions over the library's (the base, string and table
// libraries must be open).
void openChargedLibrary(lua_State* L);

} // namespace qm
