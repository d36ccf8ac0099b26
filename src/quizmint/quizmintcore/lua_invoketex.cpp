/*
 * Exposes TeX typesetting to Lua as the global invoketex. invokeTex runs the source in memory and
 * computes its labels. A TeX stop becomes a Lua error, and a recovered error goes to the engine's
 * report. It then pushes the DVI as a base64 data URI and a table mapping each label name to its
 * positions.
 */
#include "quizmint/quizmintcore/lua_invoketex.h"

#include "quizmint/quizmintcore/budgeted_tex.h"
#include "quizmint/quizmintcore/lua_cfunction.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_text.h"
#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"
#include "util/text_helpers.h"

#include <optional>

namespace luaextra {

namespace {

int invokeTex(lua_State* L)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    // Built with the length, so bytes after an embedded NUL stay in the source.
    const std::string source(text, length);
    std::optional<TexResult> result;
    std::string failure;
    try {
        result.emplace(texwx::run_tex(source, 0.0));
        result->compute_labels(1.0);
    } catch (const texwx::TexException& e) {
        failure = qm::texStopText(e);
    }
    // The Lua error is raised only after the catch block has ended.
    if (!failure.empty())
        return luaL_error(L, "%s", failure.c_str());
    // TeX that went on after an error (an undefined control sequence) dropped or made up
    // what the code asked for: the question prints, named with it.
    if (!result->recovered_error().empty())
        qm::luaEngine.reportRecoveredError(
            "TeX recovered from an error in invoketex: " +
            wxString::From8BitData(result->recovered_error().data(), result->recovered_error().size()));

    const std::string& dvi = result->dvi();
    const std::string uri = "data:application/x-dvi;base64," +
                            qm::toLuaText(base64_encode_bytes(reinterpret_cast<const unsigned char*>(dvi.data()),
                                                              static_cast<unsigned>(dvi.size())));
    lua_pushlstring(L, uri.data(), uri.size());
    lua_newtable(L);
    // Stack here: the URI, then the outer table at -1; each name and its array are pushed above
    // it.
    for (const auto& [name, positions] : result->labels()) {
        lua_pushlstring(L, name.data(), name.size());
        lua_createtable(L, static_cast<int>(positions.size()), 0);
        int index = 1;
        for (const auto& [x, y] : positions) {
            lua_createtable(L, 0, 2);
            lua_pushnumber(L, x);
            lua_setfield(L, -2, "x");
            lua_pushnumber(L, y);
            lua_setfield(L, -2, "y");
            // Stores the {x, y} table into the array at 1, 2, …, and pops it.
            lua_rawseti(L, -2, index++);
        }
        // Sets outer[name] = array, popping both and leaving the outer table at -1 again.
        lua_settable(L, -3);
    }
    // Two results: the data URI and the label table.
    return 2;
}

} // namespace

void openInvokeTex(lua_State* L)
{
    lua_pushcfunction(L, qm::safeCFunction<invokeTex>);
    lua_setfield(L, LUA_GLOBALSINDEX, "invoketex");
}

} // namespace luaextra
