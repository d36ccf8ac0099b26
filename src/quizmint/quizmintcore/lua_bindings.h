#pragma once
// The globals the engine adds to a new state: dofile, print, randint, logdebug,
// usererror, _TOP, and loadstring/load that refuse precompiled chunks.
#include <wx/string.h>

struct lua_State;

namespace qm {

void openEngineGlobals(lua_State* L);
// Runs a file of the engine's reader as the Lua function dofile does (its errors are
// reported as they happen); leaves nothing on the stack. Why it could not be run (no
// reader, a file missing, refused or too large), or empty when it ran.
wxString runDatabaseFile(lua_State* L, const wxString& name);

} // namespace qm
