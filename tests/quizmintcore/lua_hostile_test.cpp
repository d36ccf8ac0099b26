// Chunks a hostile or careless database author could write against library functions
// that do their work inside one C call: each ends in a Lua error within the engine's
// limits (never a hang or a crash), and the state runs normal code afterwards.
#include "engine_fixture.h"

#include <lauxlib.h>
#include <lua.h>

namespace {

// Fixture that runs each test under tight limits, then puts the engine back on default-constructed
// Limits so later tests are not bound by them.
class LuaHostileTest : public qmtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Limits for every case: 5,000,000 instructions, 32 MiB of memory (32 * 1024 * 1024 =
        // 33,554,432 bytes), 1 MiB of output and a 60 s clock.
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = 5'000'000;
        limits.memoryCap = 32u * 1024u * 1024u;
        limits.outputCap = 1024u * 1024u;
        limits.timeLimitMs = 60'000;
        qm::luaEngine.setLimits(limits);
    }
    void TearDown() override
    {
        // The base teardown runs first and the limits are reset after it, so the next fixture
        // starts from the defaults rather than these values.
        EngineTest::TearDown();
        qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
    }
};

// One chunk and text its logged error must contain; matching a part lets one text cover messages
// that carry a chunk name and position in front.
struct HostileCase {
    const char* code;
    const char* error; // part of the logged message
};

} // namespace

TEST_F(LuaHostileTest, EachEndsInAnErrorAndTheStateStaysUsable)
{
    // This is the common end of the instruction limit's and the time limit's messages, so a case
    // passes whichever of the two stops it.
    const char* limit = "limit exceeded (endless loop?)";
    // The cases are grouped by road: metatables of library userdata, pattern matching done inside
    // one C call, integer ranges, compiling, collector control, and nested coroutines.
    const HostileCase cases[] = {
        // __gc runs with hooks off: no chunk may attach one to a userdata.
        {"getmetatable(dec.pi).__gc = function() while true do end end", "attempt to index a boolean value"},
        {"local p = newproxy(true) getmetatable(p).__gc = function() while true do end end",
         "attempt to call global 'newproxy' (a nil value)"},
        {"setmetatable(dec.pi, {})", "bad argument #1 to 'setmetatable' (table expected, got userdata)"},
        // the pattern matcher: C recursion and backtracking in one call
        {"string.find(string.rep('a', 500), string.rep('a-', 300) .. 'b')", limit},
        {"string.find(string.rep('a', 3000), '.-.-.-.-.-.-b')", limit},
        {"string.match(string.rep('a', 3000), '.-.-.-.-.-.-b')", limit},
        {"string.gsub(string.rep('a', 3000), '.-.-.-.-.-.-b', '')", limit},
        {"for w in string.gmatch(string.rep('a', 3000), '.-.-.-.-.-.-b') do end", limit},
        {"string.find(string.rep('a', 3000), '(.*)(.*)(.*)(.*)b')", limit},
        {"string.find(string.rep('a', 4e6), string.rep('a', 2e6) .. 'b', 1, true)", limit},
        {"local s = string.rep('(', 3e5) string.find(s, '%b()%b()%b()%b()')", limit},
        {"string.find(string.rep('b', 1e5), '[' .. string.rep('a', 1e5) .. ']')", limit}, // long classes
        {"string.find(string.rep('a', 1e5), '[' .. string.rep('a', 1e5) .. ']*$')", limit},
        {"string.gsub(string.rep('a', 1e5), '%f[' .. string.rep('b', 1e5) .. ']', '')", limit},
        // ranges that Lua 5.1 walks element by element, or overflows on
        {"unpack({}, -2^31, 2^31 - 1)", "too many results to unpack"},
        {"unpack({}, 1, 1e6)", "too many results to unpack"},
        {"table.insert({}, -2^31 + 2, 1)", "bad argument #2 to 'insert' (position out of bounds)"},
        {"table.insert({}, 0, 1)", "bad argument #2 to 'insert' (position out of bounds)"},
        {"table.insert({}, 1, 2, 3)", "wrong number of arguments to 'insert'"},
        {"string.rep('x', 2^31)", "not enough memory"},
        {"local s = string.rep(string.rep('x', 100), 1e5) .. string.rep(string.rep('y', 100), 1e5)",
         "not enough memory"},
        // compiling runs no hook
        {"loadstring(string.rep('a=1 ', 1.5e6))", limit},
        {"local n = 0 load(function() n = n + 1 if n < 2000 then return string.rep(' ', 1e4) end end)", limit},
        // the collector stays under the engine's control
        {"collectgarbage('stop')", "bad argument #1 to 'collectgarbage' (invalid option 'stop')"},
        {"collectgarbage('setpause', 1e9)", "invalid option 'setpause'"},
        {"collectgarbage('setstepmul', 1)", "invalid option 'setstepmul'"},
        {"collectgarbage('restart')", "invalid option 'restart'"},
        // nested coroutines each start a C call of their own
        // (the message grows a position per level, longer than the log keeps: its end is
        // raised again on its own)
        {"local function f() coroutine.wrap(f)() end local _, e = pcall(f) error(e:sub(-16), 0)", "C stack overflow"},
        {"local function f() coroutine.resume(coroutine.create(f)) error('x') end f()", "x"},
    };
    // Each chunk must fail with its text. After it, ordinary code must still run and no call may
    // be left current, because a state stuck mid-call would spoil the next run.
    for (const HostileCase& c : cases) {
        const std::string error = errorOf(c.code);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.code << "\n" << log.all();
        // The follow-up allocates 1000 short strings (i % 7 gives lengths 0 to 6), so it also
        // checks that allocation works again after a case that ran out of memory; #t prints 1000.
        EXPECT_EQ(run("local t = {} for i = 1, 1000 do t[i] = string.rep('x', i % 7) end print(#t)"), "1000") << c.code;
        EXPECT_EQ(qm::luaEngine.current(), nullptr);
    }
}

// On ordinary input the bounded library functions must give what stock Lua 5.1 gives, including
// empty and negative counts.
TEST_F(LuaHostileTest, BoundedFunctionsKeepTheirLua51Behaviour)
{
    // Worked case: unpack({1, 2, 3}) gives 3 values; unpack({}, 5, 4) gives none, so 0; select(2,
    // 8, 9) gives 9; concatenated, that is "309".
    const struct {
        const char* code;
        const char* output;
    } cases[] = {
        {"print(string.rep('ab', 3) .. string.rep('', 2^31 - 1) .. string.rep('x', -5))", "ababab"},
        {"print(select('#', unpack({1, 2, 3})) .. select('#', unpack({}, 5, 4)) .. select(2, unpack({7, 8, 9}, 2)))",
         "309"},
        {"local t = {1, 2, 3} table.insert(t, 2, 9) table.insert(t, 'e') print(table.concat(t, ','))", "1,9,2,3,e"},
        {"local t = {} table.insert(t, 5, 'x') print(t[5])", "x"},
        {"local t = {1, 2, 3} print(table.remove(t, 1) .. table.remove(t) .. #t .. tostring((table.remove({}))))",
         "131nil"},
        {"local t = {3, 1, 2} table.sort(t) table.sort(t, function(a, b) return a > b end) print(table.concat(t))",
         "321"},
        {"print(string.find('hello world', 'o w') .. string.find('a.b', '.', 1, true) .. string.find('abc', 'b', -2))",
         "522"},
        {"print(string.match('key = value', '(%w+)%s*=%s*(%w+)'))", "key"},
        {"print(string.gsub('hello world', '(o)', '[%1]'))", "hell[o] w[o]rld"},
        {"print((string.gsub('abc', '', '-')))", "-a-b-c-"},
        {"print((string.gsub('abc', '%w', {a = 1, b = false})))", "1bc"},
        {"print((string.gsub('x = 1, y = 2', '(%w+) = (%w+)', '%2 = %1', 1)))", "1 = x, y = 2"},
        {"print((string.gsub('f(a(b)c)d', '%b()', function(s) return '<' .. #s .. '>' end)))", "f<7>d"},
        {"local s = '' for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do s = s .. k .. v end print(s)", "a1b2"},
        {"print(string.find('THE (quick) fox', '%f[%a]%a+', 5))", "6"},
        {"print(('x'):rep(3) .. tostring(string.gfind == string.gmatch or string.gfind == nil))", "xxxtrue"},
        {"print(collectgarbage('count') > 0 and collectgarbage() == 0 and collectgarbage('step') ~= nil and 'ok')",
         "ok"},
    };
    // A `..` keeps only a call's first result, so string.find contributes its start alone: 5, 2
    // and 2 make "522".
    for (const auto& c : cases)
        EXPECT_EQ(run(c.code), c.output) << c.code << "\n" << log.all();
}

TEST_F(LuaHostileTest, ErrorsOfTheEnginesOwnCallsAreReportedNotPanicked)
{
    const std::size_t before = qm::luaEngine.errorCount();
    // A luaL_error inside a protected run comes back as false, is counted and logged as a warning,
    // and does not reach Lua's panic handler.
    EXPECT_FALSE(qm::luaEngine.runProtected([](lua_State* L) { return luaL_error(L, "failed inside"); }));
    EXPECT_EQ(qm::luaEngine.errorCount(), before + 1);
    EXPECT_TRUE(log.contains(wxLOG_Warning, "failed inside"));
    // A call that returns normally reports success, here after a full collection.
    EXPECT_TRUE(qm::luaEngine.runProtected([](lua_State* L) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        return 0;
    }));
    // The state still runs chunks after the failed protected call.
    EXPECT_EQ(run("print(1 + 1)"), "2");
}

TEST_F(LuaHostileTest, ClosingAfterHostileChunksDoesNotHang)
{
    // getmetatable(dec.pi) answers a boolean, as a case in the first test shows, so the assignment
    // fails inside pcall and the chunk as a whole succeeds. The 100 decimals it leaves behind are
    // garbage that the close has to collect.
    run("for i = 1, 100 do local d = dec.todecimal(i) end pcall(function() getmetatable(dec.pi).__gc = error end)");
    // Closing collects the garbage left by the chunk above, and it must return.
    qm::luaEngine.close();
    // Re-initialising with the same reader must give back a working dec library.
    qm::luaEngine.init(&reader);
    EXPECT_EQ(run("print(dec.tostring(dec.pi))"), "3.141592653589793238462643383279503");
}
