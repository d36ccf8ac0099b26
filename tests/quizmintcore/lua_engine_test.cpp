// The engine's state and its globals: what question code can and cannot reach.
#include "engine_fixture.h"

#include "quizmint/quizmintcore/lua_text.h"

#include <lauxlib.h>
#include <lua.h>

namespace {

// The fixture adds nothing to qmtest::EngineTest. Each test relies on that fixture's run, eval,
// errorOf, reader and log.
class LuaEngineTest : public qmtest::EngineTest {};

} // namespace

// io, os, debug, package, require and loadfile must be absent. loadstring, load and dofile stay
// present, and later tests check how they behave.
TEST_F(LuaEngineTest, OnlyTheSafeLibrariesAreOpen)
{
    struct Case {
        const char* expression;
        const char* type;
    };
    const Case cases[] = {
        {"string", "table"},
        {"table", "table"},
        {"math", "table"},
        {"coroutine", "table"},
        {"dec", "table"},
        {"_TOP", "table"},
        {"loadstring", "function"},
        {"load", "function"},
        {"dofile", "function"},
        {"randint", "function"},
        {"logdebug", "function"},
        {"usererror", "function"},
        {"loadfile", "nil"},
        {"require", "nil"},
        {"io", "nil"},
        {"os", "nil"},
        {"debug", "nil"},
        {"package", "nil"},
        {"invoketex", "function"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(std::string("type(") + c.expression + ")"), c.type) << c.expression;
}

// Successive prints are joined with no separator: "12", then " ", then "2.5" give "12 2.5". Only
// the first argument is taken, and it must be a string or a number, so nil and tables raise a
// bad-argument error.
TEST_F(LuaEngineTest, PrintCollectsItsFirstArgumentOnly)
{
    EXPECT_EQ(run("print('a', 'b')"), "a");
    EXPECT_EQ(run("print(12) print(' ') print(2.5)"), "12 2.5");
    EXPECT_EQ(run("print('line\\n')"), "line\n");
    EXPECT_NE(errorOf("print(nil)").find("bad argument #1 to 'print'"), std::string::npos);
    EXPECT_NE(errorOf("print({})").find("bad argument #1 to 'print'"), std::string::npos);
}

TEST_F(LuaEngineTest, RandintDrawsFromTheProgramsGeneratorWithinItsBounds)
{
    EXPECT_EQ(eval("randint(3, 3)"), "3");
    rng_seed(1);
    // A bound pair of (3, 3) has only one possible answer, so reseeding happens only after it.
    EXPECT_EQ(eval("randint(1, 6)"), "6"); // the generator's own first draw
    for (int i = 0; i < 200; ++i) {
        const int v = std::stoi(eval("randint(-2, 2)"));
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
    }
    // Range size is the count of values, max - min + 1. For 0 to 2147483647 that is 2^31, which is
    // refused. The case on the last line of the test counts 1073741822 + 1073741824 + 1 = 2^31 - 1
    // values and is accepted.
    const struct {
        const char* code;
        const char* error;
    } errors[] = {
        {"randint(5, 2)", "randint called with min (5) > max (2)"},
        {"randint(-2147483648, 2147483647)", "randint range from -2147483648 to 2147483647 is too large"},
        {"randint(0, 2147483647)", "randint range from 0 to 2147483647 is too large"},
        {"randint(1, 2^40)", "bad argument #2 to 'randint' (integer out of range)"},
        {"randint(0/0, 1)", "bad argument #1 to 'randint' (integer out of range)"},
        {"randint('a', 1)", "bad argument #1 to 'randint' (number expected, got string)"},
    };
    for (const auto& e : errors)
        EXPECT_EQ(errorOf(std::string("local x = ") + e.code), e.error) << e.code;
    EXPECT_EQ(errorOf("local x = randint(-1073741824, 1073741822)"), "");
}

// math.random is seeded from the program's generator when the engine is initialised, so each
// reseed is followed by init. The same seed repeats the first draw, and different seeds give
// different pairs.
TEST_F(LuaEngineTest, MathRandomIsSeededFromTheProgramsGenerator)
{
    rng_seed(1001);
    qm::luaEngine.init(&reader);
    const std::string first = eval("math.random(1, 1000000)");
    rng_seed(1001);
    qm::luaEngine.init(&reader);
    EXPECT_EQ(eval("math.random(1, 1000000)"), first);
    rng_seed(2002);
    qm::luaEngine.init(&reader);
    const std::string a = eval("math.random(1, 1000000) .. ',' .. math.random(1, 1000000)");
    rng_seed(3003);
    qm::luaEngine.init(&reader);
    const std::string b = eval("math.random(1, 1000000) .. ',' .. math.random(1, 1000000)");
    EXPECT_NE(a, b);
}

// logdebug logs at message level with a "Lua: " prefix. usererror keeps its text and stops the
// chunk with "usererror() called", so the following print never runs. clearUserError empties the
// kept text.
TEST_F(LuaEngineTest, LogdebugAndUsererror)
{
    run("logdebug('hello')");
    EXPECT_TRUE(log.contains(wxLOG_Message, "Lua: hello"));

    qm::luaEngine.clearUserError();
    EXPECT_EQ(errorOf("usererror('Pick a smaller number') print('not reached')"), "usererror() called");
    EXPECT_EQ(qm::luaEngine.userError(), "Pick a smaller number");
    qm::luaEngine.clearUserError();
    EXPECT_EQ(qm::luaEngine.userError(), "");
}

TEST_F(LuaEngineTest, LongMessagesLeaveLuaCut)
{
    // Every road from Lua to a message box or the log: the text keeps its start and
    // is cut with an ellipsis, whatever its length in Lua.
    const wxString ellipsis = wxString::FromUTF8("\xe2\x80\xa6");
    // One character for the ellipsis on top of qm::maxLuaMessageLength gives the exact length of
    // every cut text.
    const std::size_t cutLength = qm::maxLuaMessageLength + ellipsis.length();
    const auto expectCut = [&](const wxString& text, const wxString& start) {
        EXPECT_EQ(text.length(), cutLength) << text.Left(80);
        EXPECT_TRUE(text.StartsWith(start)) << text.Left(80);
        EXPECT_TRUE(text.EndsWith(ellipsis)) << text.Right(80);
    };

    qm::luaEngine.clearUserError();
    // A million characters makes sure the text is longer than the cut length, whatever that bound
    // is.
    run("usererror(string.rep('u', 1e6))");
    expectCut(qm::luaEngine.userError(), "uuu");

    log.clear();
    run("logdebug(string.rep('d', 1e6))");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.entries[0].text.StartsWith("Lua: "));
    // Mid(5) drops the five characters of "Lua: " so that only the cut message is measured.
    expectCut(log.entries[0].text.Mid(5), "ddd");

    // The first, third and fourth messages can gain a position prefix, so only their length bound
    // is checked. The fourth starts with a number concatenated into a string.
    const char* errors[] = {"error(string.rep('e', 1e6))", "error(string.rep('e', 1e6), 0)",
                            "assert(false, string.rep('a', 1e6))",
                            "error(12345678901234567890 .. string.rep('5', 1e6))"};
    for (const char* code : errors) {
        log.clear();
        run(code);
        ASSERT_EQ(log.entries.size(), 1u) << code;
        EXPECT_LE(log.entries[0].text.length(), cutLength) << code;
    }
    log.clear();
    // With level 0, error adds no position, so the logged text starts with the message itself and
    // gets the full cut check.
    run("error(string.rep('e', 1e6), 0)");
    expectCut(log.entries.at(0).text, "eee");

    // a short message keeps its stack trace
    log.clear();
    // Below the cut length the trace survives. It lists the C function error, then the chunk's
    // line.
    run("error('short')");
    EXPECT_TRUE(log.entries.at(0).text.EndsWith("short\nStack trace:\n  [C]\n  [string \"<test>\"]:1")) << log.all();
}

TEST_F(LuaEngineTest, DofileRunsDatabaseFilesAndFailsOnMissingOnes)
{
    // reader.files acts as the database the engine's dofile reads from.
    reader.files["lib.lua"] = "libvalue = 41 + 1\nreturn 'dropped'\n";
    reader.files["bad.lua"] = "x = = 1\n";
    reader.files["fails.lua"] = "\n\nerror('boom')\n";
    reader.files["latin.lua"] = "s = 'caf\xc3\xa9'\n"; // UTF-8 e-acute becomes "_"

    // dofile gives its caller no values even though lib.lua returns one, so select prints 0. That
    // is followed by 42, which reads "042".
    EXPECT_EQ(run("print(select('#', dofile('lib.lua'))) print(libvalue)"), "042");

    // A file the database lacks is an error of the code that asked for it, at its line.
    EXPECT_EQ(errorOf("print('ran')\ndofile('missing.lua') print('on')"), "Could not find missing.lua");
    EXPECT_TRUE(log.contains(wxLOG_Warning, ":2: Could not find missing.lua")) << log.all();

    log.clear();
    run("dofile('bad.lua')");
    EXPECT_TRUE(log.contains(wxLOG_Warning, "bad.lua:1:")) << log.all();

    log.clear();
    run("dofile('fails.lua')");
    EXPECT_TRUE(log.contains(wxLOG_Warning, "fails.lua:3: boom\nStack trace:")) << log.all();

    // Each character above ASCII becomes one underscore, not one per byte: the two UTF-8 bytes of
    // the e-acute give a single "_".
    run("dofile('latin.lua')");
    EXPECT_EQ(eval("s"), "caf_");

    // A name with a zero byte names no file, whatever file the part before it names.
    EXPECT_EQ(errorOf("dofile('lib.lua\\0')"), "dofile: the file name 'lib.lua\\0' holds a zero byte");
    EXPECT_EQ(errorOf("dofile('lib.lua\\0x\\0')"), "dofile: the file name 'lib.lua\\0x\\0' holds a zero byte");

    // A file that runs itself is stopped at the nesting bound, at its own line, before Lua's
    // C stack overflows wherever the innermost call happens to be.
    reader.files["self.lua"] = "depth = (depth or 0) + 1\ndofile('self.lua')\n";
    log.clear();
    run("dofile('self.lua')");
    EXPECT_TRUE(
        log.contains(wxLOG_Warning, "self.lua:2: dofile of self.lua: files run by dofile nest more than 24 deep"))
        << log.all();
    EXPECT_FALSE(log.contains(wxLOG_Warning, "stack overflow")) << log.all();
    EXPECT_EQ(eval("depth"), "24");

    // releaseReader only drops the reader when it is passed the same pointer the engine holds.
    qm::luaEngine.releaseReader(nullptr); // not the engine's reader: nothing happens
    EXPECT_EQ(qm::luaEngine.reader(), &reader);
    qm::luaEngine.releaseReader(&reader);
    EXPECT_EQ(errorOf("dofile('lib.lua')"), "No reader available to load file 'lib.lua'");
}

// runFile must leave the stack height unchanged both when the file runs and when it cannot be
// found.
TEST_F(LuaEngineTest, RunFileRunsAtGlobalLevelAndKeepsTheStack)
{
    reader.files["quizmint.lua"] = "function helper() return 7 end\nlibrary = true\n";
    lua_State* L = qm::luaEngine.state();
    const int top = lua_gettop(L);
    qm::luaEngine.runFile("quizmint.lua");
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(eval("helper()"), "7");

    log.clear();
    qm::luaEngine.runFile("nope.lua");
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_TRUE(log.contains(wxLOG_Warning, "Could not find nope.lua")) << log.all();
}

TEST_F(LuaEngineTest, CompilingChunksAndExpressions)
{
    lua_State* L = qm::luaEngine.state();
    const int top = lua_gettop(L);

    // -2 marks a failed compile. The stack is left as it was, and the syntax error is logged under
    // the chunk's name.
    const int bad = qm::luaEngine.compileChunk("x = = 1", "<bad>");
    EXPECT_EQ(bad, -2);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_TRUE(log.contains(wxLOG_Warning, "[string \"<bad>\"]:1:")) << log.all();

    // A good chunk comes back as a registry reference that can be called more than once and is
    // released with unref.
    const int chunk = qm::luaEngine.compileChunk("print('from chunk')", "<chunk>");
    ASSERT_NE(chunk, -2);
    EXPECT_EQ(lua_gettop(L), top);
    qm::Environment scope;
    EXPECT_EQ(scope.callFunction(chunk), "from chunk");
    EXPECT_EQ(scope.callFunction(chunk), "from chunk");
    qm::luaEngine.unref(chunk);

    // compileExpression runs the expression and keeps its value in the registry, which is why an
    // expression that raises an error also yields -2, with a stack trace.
    const int value = qm::luaEngine.compileExpression("6 * 7", "<expr>");
    ASSERT_NE(value, -2);
    lua_rawgeti(L, LUA_REGISTRYINDEX, value);
    EXPECT_EQ(qm::luaEngine.toString(-1), "42");
    lua_pop(L, 1);
    qm::luaEngine.unref(value);

    log.clear();
    EXPECT_EQ(qm::luaEngine.compileExpression("error('no')", "<expr>"), -2);
    EXPECT_TRUE(log.contains(wxLOG_Warning, "no\nStack trace:")) << log.all();
    EXPECT_EQ(lua_gettop(L), top);
}

// toString gives numbers 14 significant digits, so 1/3 becomes fourteen 3s after the point. nil,
// booleans and tables give empty text, decimals keep their places, and bytes 128 and 255 come back
// unchanged through toLuaBytes.
TEST_F(LuaEngineTest, TextConversionOfValues)
{
    lua_State* L = qm::luaEngine.state();
    struct Case {
        const char* expression;
        const char* text;
    };
    const Case cases[] = {
        {"'abc'", "abc"},
        {"12", "12"},
        {"2.5", "2.5"},
        {"1/3", "0.33333333333333"},
        {"nil", ""},
        {"true", ""},
        {"{}", ""},
        {"dec.todecimal('0.30')", "0.30"},
        {"'\\128\\255'", "\x80\xff"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(qm::luaEngine.loadChunk(wxString("return ") + c.expression, "<t>"));
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
        const wxString text = qm::luaEngine.toString(-1);
        EXPECT_EQ(qm::toLuaBytes(text), c.text) << c.expression;
        // a number stays a number after conversion
        if (std::string(c.expression) == "12") {
            EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER);
        }
        lua_pop(L, 1);
    }
}

TEST_F(LuaEngineTest, SourceAboveAsciiReachesLuaAsUnderscores)
{
    // The two non-ASCII characters of the literal each become one underscore, so the result is
    // "gr__".
    EXPECT_EQ(run(std::string("print('gr\xc3\xbc\xc3\x9f')")), "gr__");
    qm::Environment scope;
    // The variable name has its a-umlaut replaced too, so x_ reads the variable that was assigned.
    EXPECT_EQ(scope.run(wxString::FromUTF8("x\xc3\xa4 = 5 print(x_)"), "<t>"), "5");
}

// Output of string.dump is refused whether it reaches loadstring whole or load in pieces,
// including behind an empty first piece. Text chunks still load, and a syntax error still gives
// nil.
TEST_F(LuaEngineTest, PrecompiledChunksAreRefused)
{
    EXPECT_EQ(run("local f, e = loadstring(string.dump(function() end)) print(tostring(f) .. ' ' .. e)"),
              "nil precompiled chunks are not allowed");
    EXPECT_EQ(run("local parts = {string.dump(function() end)} local i = 0 "
                  "local f, e = load(function() i = i + 1 return parts[i] end) print(tostring(f) .. ' ' .. e)"),
              "nil precompiled chunks are not allowed");
    // an empty first piece does not hide the signature
    EXPECT_EQ(run("local parts = {'', string.dump(function() end)} local i = 0 "
                  "local f, e = load(function() i = i + 1 return parts[i] end) print(tostring(f))"),
              "nil");
    // text chunks still load
    EXPECT_EQ(run("print(loadstring('return 1 + 1')())"), "2");
    EXPECT_EQ(run("local parts = {'return ', '3'} local i = 0 "
                  "print(load(function() i = i + 1 return parts[i] end)())"),
              "3");
    EXPECT_EQ(run("local f, e = loadstring('x = = 1') print(tostring(f))"), "nil");

    log.clear();
    lua_State* L = qm::luaEngine.state();
    const int top = lua_gettop(L);
    // A chunk starting with the escape byte is refused by loadChunk as well, and the stack is left
    // unchanged.
    EXPECT_FALSE(qm::luaEngine.loadChunk(wxString("\x1bLua"), "<binary>"));
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_TRUE(log.contains(wxLOG_Warning, "precompiled chunks are not allowed"));

    // A database file with the same start is refused when it is run through dofile.
    reader.files["binary.lua"] = "\x1bLuaQ";
    log.clear();
    run("dofile('binary.lua')");
    EXPECT_TRUE(log.contains(wxLOG_Warning, "precompiled chunks are not allowed"));
}

// With no scope current, _TOP writes to the globals, while rawget on _TOP finds nothing because
// the proxy holds no values. Inside a scope chain, a child reads its parent's values and shadows
// them with its own, the root never sees the child's values, and both scopes fall back on the
// globals.
TEST_F(LuaEngineTest, TopProxyReadsAndWritesTheCurrentScopeChain)
{
    // with no scope current, _TOP is the globals table
    runGlobal("_TOP.x = 1");
    EXPECT_EQ(eval("x"), "1");
    EXPECT_EQ(eval("rawget(_G, 'x')"), "1");
    EXPECT_EQ(eval("rawget(_TOP, 'x')"), ""); // the proxy itself holds nothing

    qm::Environment root;
    qm::Environment child(&root);
    root.run("_TOP.a = 'root' _TOP.shared = 'from root'", "<t>");
    child.run("_TOP.b = 'child' _TOP.shared = 'from child'", "<t>");
    EXPECT_EQ(child.evalString("_TOP.a .. ' ' .. _TOP.b .. ' ' .. _TOP.shared"), "root child from child");
    EXPECT_EQ(root.evalString("_TOP.shared"), "from root");
    EXPECT_EQ(root.evalString("tostring(_TOP.b)"), "nil");
    EXPECT_EQ(child.evalString("_TOP.x"), "1"); // falls back on the globals
    EXPECT_EQ(eval("tostring(a)"), "nil");      // scopes leak nothing into the globals
    EXPECT_EQ(qm::luaEngine.current(), nullptr);
}

// The trace lists the C function error first, then the chunk's lines from the innermost call
// outward: 1, 2, 3.
TEST_F(LuaEngineTest, StackTraceListsEveryLevel)
{
    run("local function inner() error('deep') end\nlocal function outer() inner() end\nouter()");
    ASSERT_FALSE(log.entries.empty());
    const wxString text = log.entries.back().text;
    EXPECT_TRUE(text.StartsWith("[string \"<test>\"]:1: deep\nStack trace:\n  [C]\n  [string \"<test>\"]:1\n"
                                "  [string \"<test>\"]:2\n  [string \"<test>\"]:3"))
        << text;
}

// This is a plain test with no fixture, so it initialises the engine itself and closes it at the
// end. A long bracket drops a leading newline and ends at the first "]]", so those parts are
// written separately: "a]]b" becomes [[a]]..']]'..[[b]], and "\nx" puts '\n' before a bracket
// whose own first newline is dropped.
TEST(LuaStringLiteral, EvaluatesToExactlyTheText)
{
    qmtest::MemoryFileReader reader;
    qm::luaEngine.init(&reader);
    const char* texts[] = {
        "",
        "plain",
        "a]]b",
        "\nstarts with a newline",
        "ends with ]",
        "]",
        "]]",
        "]]]",
        "x]]]y]",
        "\n",
        "\n\nx",
        "[[inner]]",
        "a]=]b",
        "tab\there",
    };
    for (const char* text : texts) {
        const wxString literal = qm::luaStringLiteral(text);
        qm::Environment scope;
        EXPECT_EQ(scope.evalString(literal), wxString(text)) << "literal: " << literal;
    }
    EXPECT_EQ(qm::luaStringLiteral("a]]b"), "[[a]]..']]'..[[b]]");
    EXPECT_EQ(qm::luaStringLiteral("\nx"), "'\\n'..[[\nx]]");
    qm::luaEngine.close();
}

// close clears the state, the collected output, the user error and the reader. Calling init again
// starts a new state, so a global set before it is nil afterwards.
TEST(LuaEngineLifecycle, CloseForgetsEverythingAndInitStartsAfresh)
{
    qmtest::MemoryFileReader reader;
    qm::luaEngine.init(&reader);
    {
        qm::Environment scope;
        scope.run("print('x') usererror('u')", "<t>");
    }
    qm::luaEngine.close();
    EXPECT_EQ(qm::luaEngine.state(), nullptr);
    EXPECT_EQ(qm::luaEngine.output(), "");
    EXPECT_EQ(qm::luaEngine.userError(), "");
    EXPECT_EQ(qm::luaEngine.reader(), nullptr);

    qm::luaEngine.init(&reader);
    {
        qm::Environment scope;
        scope.run("leftover = 1", "<t>");
    }
    qm::luaEngine.init(&reader);
    {
        qm::Environment scope;
        EXPECT_EQ(scope.evalString("tostring(leftover)"), "nil");
    }
    qm::luaEngine.close();
}

// Any error object that is not a string is reported as "(error object is not a string)". The
// exception is a __tostring that returns a string, which is used instead. A number given with
// level 0 comes out as its own text.
TEST_F(LuaEngineTest, ErrorObjectsAreReportedAsLuaDescribesThem)
{
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"error({})", "(error object is not a string)"},
        {"error(nil)", "(error object is not a string)"},
        {"error()", "(error object is not a string)"},
        {"error(true)", "(error object is not a string)"},
        {"error(setmetatable({}, {__tostring = function() return 'told' end}))", "told"},
        {"error(setmetatable({}, {__tostring = function() return {} end}))", "(error object is not a string)"},
        {"error(42, 0)", "42"},
    };
    for (const auto& c : cases) {
        log.clear();
        run(c.code);
        ASSERT_EQ(log.entries.size(), 1u) << c.code;
        EXPECT_TRUE(log.entries[0].text.StartsWith(wxString(c.message) + "\nStack trace:\n")) << c.code << "\n"
                                                                                              << log.all();
    }
}

// xpcall returns true followed by the function's results, so three values for "return 1, 2". A
// handler that raises an error, one that recurses without end, and a handler that is not a
// function all yield "error in error handling".
TEST_F(LuaEngineTest, XpcallAnswersAsLuaDoes)
{
    const struct {
        const char* code;
        const char* printed;
    } cases[] = {
        {"print(select(2, xpcall(function() error('a', 0) end, function(e) return 'handled ' .. e end)))", "handled a"},
        {"print(select('#', xpcall(function() return 1, 2 end, print)) .. tostring(xpcall(function() end, print)))",
         "3true"},
        {"print(select(2, xpcall(function() error('a') end, function() error('b') end)))", "error in error handling"},
        {"local function h(e) return h(e) .. '' end print(select(2, xpcall(error, h)))", "error in error handling"},
        {"print(select(2, xpcall(function() error('a') end, 'not a function')))", "error in error handling"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.code), c.printed) << c.code << "\n" << log.all();
}
