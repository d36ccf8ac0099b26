// bench-libs: qm_quizmintcore
// Lua string matching as question code uses it: our find, match, gmatch and gsub
// (argument 1) against the installed Lua library's own (argument 0), each chunk run in
// a state of its own. The bounds cost a counter per step and ours compiles the pattern
// on each call (a cost that many short anchored checks feel most): ours should stay
// within about 1.5 times the installed library's time.
#include "quizmint/quizmintcore/lua_string_match.h"

#include <benchmark/benchmark.h>

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

namespace {

// A text of about 8 KB that the chunks below work on (the global `text`).
const char* const setup = R"lua(
local words = {}
for i = 1, 1200 do
    words[#words + 1] = (i % 7 == 0) and ('$v' .. i % 10) or ((i % 5 == 0) and (i .. ',  ' .. i * 3) or 'word')
end
text = table.concat(words, ' ')
values = {}
for i = 0, 9 do values['v' .. i] = tostring(i * i) end
)lua";

const char* const chunks[] = {
    // pairs of numbers
    "local n = 0 for a, b in string.gmatch(text, '(%d+),%s*(%d+)') do n = n + 1 end return n",
    // collapsing white space
    "return (string.gsub(text, '%s+', ' '))",
    // expanding $names from a table
    "return (string.gsub(text, '%$(%w+)', values))",
    // expanding through a function
    "return (string.gsub(text, '%$(%w+)', function(k) return values[k] end))",
    // anchored checks and captures, as input checks do
    "local n = 0 for i = 1, 200 do if string.match('  -12.5e3 ', '^%s*([%+%-]?%d+%.?%d*)[eE]?([%+%-]?%d*)%s*$') "
    "then n = n + 1 end end return n",
    // a plain find near the end
    "return string.find(text, 'word $v9', 1, true)",
    // a search that fails after some backtracking at every position
    "return string.find(text, '%a+%d+%a*!')",
};

class Chunk {
public:
    Chunk(bool ours, const char* code) : L(luaL_newstate())
    {
        luaL_openlibs(L);
        if (ours)
            qm::openBoundedStringMatching(L);
        luaL_dostring(L, setup);
        luaL_loadstring(L, code);
        chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    ~Chunk() { lua_close(L); }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    bool run()
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        const bool ok = lua_pcall(L, 0, 1, 0) == 0;
        lua_settop(L, 0);
        return ok;
    }

private:
    lua_State* L;
    int chunk;
};

void BM_StringMatching(benchmark::State& state)
{
    Chunk chunk(state.range(0) != 0, chunks[state.range(1)]);
    for (auto _ : state)
        if (!chunk.run())
            state.SkipWithError("the chunk failed");
}

} // namespace

BENCHMARK(BM_StringMatching)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5, 6}})->ArgNames({"ours", "chunk"});

BENCHMARK_MAIN();
