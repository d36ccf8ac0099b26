// Variable scopes: their own variables, parent lookups through Lua, running code and
// evaluating expressions in them.
#include "engine_fixture.h"

#include <cmath>
#include <lua.h>

namespace {

class EnvironmentTest : public qmtest::EngineTest {};

} // namespace

TEST_F(EnvironmentTest, ANewScopeHasNoVariables)
{
    qm::Environment scope;
    // A missing variable reads as nil, 0 and the empty string, and a root scope has no parent.
    EXPECT_TRUE(scope.isNil("x"));
    EXPECT_EQ(scope.getInteger("x"), 0);
    EXPECT_EQ(scope.getString("x"), "");
    EXPECT_EQ(scope.getParent(), nullptr);
}

TEST_F(EnvironmentTest, GetIntegerRoundsHalvesToEven)
{
    qm::Environment scope;
    scope.run("_TOP.a = 2.5 _TOP.b = 3.5 _TOP.c = '7' _TOP.d = -2.5 _TOP.e = 'x' _TOP.f = {} _TOP.g = 2.6 "
              "_TOP.h = 1e300 _TOP.i = dec.todecimal(4)",
              "<t>");
    struct Case {
        const char* name;
        double expected;
    };
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2, while 2.6 goes to 3. The
    // string '7' reads as 7. 1e300 is clamped to 2147483647. A non-numeric string, a table and a
    // decimal value all give 0.
    const Case cases[] = {{"a", 2}, {"b", 4}, {"c", 7},          {"d", -2}, {"e", 0},
                          {"f", 0}, {"g", 3}, {"h", 2147483647}, {"i", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(scope.getInteger(c.name), c.expected) << c.name;
}

TEST_F(EnvironmentTest, DeclareSetsOnlyUnsetVariablesToFalse)
{
    qm::Environment scope;
    scope.run("_TOP.zero = 0", "<t>");
    // zero already holds 0, and only nil counts as unset, so declare leaves it as 0; fresh becomes
    // false.
    scope.declare("zero");
    scope.declare("fresh");
    EXPECT_EQ(scope.evalString("tostring(_TOP.zero) .. ' ' .. tostring(_TOP.fresh)"), "0 false");
    EXPECT_FALSE(scope.isNil("fresh"));
}

TEST_F(EnvironmentTest, ParentValuesAreVisibleToLuaButNotToRawReads)
{
    qm::Environment parent;
    qm::Environment child(&parent);
    parent.run("_TOP.n = 5 _TOP.s = 'hi'", "<t>");
    // The raw reads look only in the child's own table, so the parent's n and s stay invisible to
    // them, while Lua code reading _TOP.n follows the chain to the parent.
    EXPECT_EQ(child.getInteger("n"), 0);
    EXPECT_EQ(child.getString("s"), "");
    EXPECT_TRUE(child.isNil("n"));
    EXPECT_EQ(child.evalNumber("_TOP.n * 2"), 10);
    EXPECT_EQ(child.run("print(_TOP.s)", "<t>"), "hi");

    // writes go to the running scope only
    child.run("_TOP.n = 6", "<t>");
    // The write made an n of the child's own, so the parent keeps 5.
    EXPECT_EQ(child.getInteger("n"), 6);
    EXPECT_EQ(parent.getInteger("n"), 5);

    // a grandchild walks the whole chain
    qm::Environment grandchild(&child);
    // n is found as 6 in the child and s as 'hi' two levels up.
    EXPECT_EQ(grandchild.evalString("_TOP.n .. _TOP.s"), "6hi");
}

TEST_F(EnvironmentTest, ScopeChainWorksThroughTheGlobalsMetatable)
{
    // The database library usually forwards missing globals to _TOP.
    run("setmetatable(_G, {__index = function(_, k) return _TOP[k] end, "
        "__newindex = function(_, k, v) _TOP[k] = v end})");
    qm::Environment definition;
    qm::Environment question(&definition);
    definition.run("function before() a = 3 marks = 2 end", "<defs>");
    // before was stored in the definition's table, but it runs with question current, so the
    // metatable sends its writes of a and marks into question.
    question.run("before()", "<before()>");
    EXPECT_EQ(question.getInteger("a"), 3);
    EXPECT_EQ(question.getInteger("marks"), 2);
    EXPECT_TRUE(definition.isNil("a"));
    EXPECT_FALSE(definition.isNil("before"));
}

TEST_F(EnvironmentTest, CopiesAreShallowAndKeepTheMetatable)
{
    qm::Environment parent;
    qm::Environment other;
    qm::Environment original(&parent);
    original.run("_TOP.n = 1 _TOP.list = {1, 2}", "<t>");
    lua_State* L = qm::luaEngine.state();
    // Gives the original's table a metatable with a tag, so the copy can be checked for having the
    // same one.
    lua_rawgeti(L, LUA_REGISTRYINDEX, original.getRef());
    lua_newtable(L);
    lua_pushstring(L, "marker");
    lua_setfield(L, -2, "tag");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);

    qm::Environment copy(original);
    EXPECT_EQ(copy.getParent(), &parent);
    EXPECT_NE(copy.getRef(), original.getRef());
    EXPECT_EQ(copy.getInteger("n"), 1);
    // n is a plain value held in each table, so the copy's write leaves the original at 1; list is
    // one table reached from both, so its change shows in the original.
    copy.run("_TOP.n = 2 _TOP.list[1] = 'shared'", "<t>");
    EXPECT_EQ(original.getInteger("n"), 1);
    EXPECT_EQ(original.evalString("_TOP.list[1]"), "shared");

    lua_rawgeti(L, LUA_REGISTRYINDEX, copy.getRef());
    ASSERT_TRUE(lua_getmetatable(L, -1));
    lua_getfield(L, -1, "tag");
    EXPECT_STREQ(lua_tostring(L, -1), "marker");
    // Pops the copy's table, its metatable and the tag.
    lua_pop(L, 3);

    // This constructor copies in the same way but gives the copy a different parent.
    qm::Environment reparented(original, &other);
    EXPECT_EQ(reparented.getParent(), &other);
}

TEST_F(EnvironmentTest, RunReturnsWhatWasPrintedOrNothingOnFailure)
{
    qm::Environment scope;
    EXPECT_EQ(scope.run("print('a') print(1)", "<t>"), "a1");
    // Output printed before an error is dropped; the error is logged as a warning with its stack
    // trace.
    EXPECT_EQ(scope.run("print('lost') error('x')", "<t>"), "");
    EXPECT_TRUE(log.contains(wxLOG_Warning, "[string \"<t>\"]:1: x\nStack trace:"));
    // A chunk that does not compile also answers the empty string, and the scope runs code again
    // afterwards.
    EXPECT_EQ(scope.run("this is not lua", "<t>"), "");
    EXPECT_EQ(scope.run("print('again')", "<t>"), "again");
    // No scope is left current, whether the runs failed or not.
    EXPECT_EQ(qm::luaEngine.current(), nullptr);
}

TEST_F(EnvironmentTest, RunFileReadsThroughTheReader)
{
    reader.files["q.lua"] = "print('from file')\r\nprint(' line2')";
    qm::Environment scope;
    // The chunk's two statements print with nothing between them, so the file's line break does
    // not appear in the output.
    EXPECT_EQ(scope.runFile(reader, "q.lua"), "from file line2");
    log.clear();
    EXPECT_EQ(scope.runFile(reader, "none.lua"), "");
    EXPECT_TRUE(log.contains(wxLOG_Warning, "Can't find file 'none.lua'!"));
    reader.files["err.lua"] = "\nerror('e')";
    scope.runFile(reader, "err.lua");
    EXPECT_TRUE(log.contains(wxLOG_Warning, "err.lua:2: e"));
}

TEST_F(EnvironmentTest, Evaluations)
{
    qm::Environment scope;
    scope.run("_TOP.t = {1, 2, 3} _TOP.s = 'text'", "<t>");
    EXPECT_TRUE(scope.evalBool("1 < 2"));
    EXPECT_FALSE(scope.evalBool("nil"));
    EXPECT_FALSE(scope.evalBool("false"));
    EXPECT_TRUE(scope.evalBool("0")); // Lua truth
    // An expression that raises an error counts as false.
    EXPECT_FALSE(scope.evalBool("error('no')"));
    EXPECT_EQ(scope.evalString("_TOP.s .. '!'"), "text!");
    EXPECT_EQ(scope.evalString("dec.todecimal('1.10')"), "1.10");
    EXPECT_EQ(scope.evalString("= syntax"), "");
    EXPECT_EQ(scope.evalNumber("1/0"), INFINITY);
    EXPECT_EQ(scope.evalNumber("'12.5'"), 12.5);
    // A string that is not a number reads as 0, and so does an expression that does not compile;
    // such errors are logged under the name <eval>.
    EXPECT_EQ(scope.evalNumber("'abc'"), 0);
    EXPECT_EQ(scope.evalNumber("1 +"), 0);
    EXPECT_TRUE(log.contains(wxLOG_Warning, "<eval>"));

    auto table = scope.evalTable("_TOP.t");
    ASSERT_TRUE(table);
    wxArrayString strings;
    table->toStrings(strings);
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_EQ(strings[2], "3");
    // Null for a value that is not a table and for an expression that fails.
    EXPECT_FALSE(scope.evalTable("_TOP.s"));
    EXPECT_FALSE(scope.evalTable("error('x')"));
}

TEST_F(EnvironmentTest, EvaluationResultsStayOnTheStackForTheCaller)
{
    lua_State* L = qm::luaEngine.state();
    qm::Environment scope;
    const int top = lua_gettop(L);
    // A count of -1 keeps every result, so all three values stay above the old top for the caller
    // to pop.
    ASSERT_TRUE(scope.evaluate("1, 'two', 3", -1));
    ASSERT_EQ(lua_gettop(L), top + 3);
    EXPECT_STREQ(lua_tostring(L, -2), "two");
    lua_settop(L, top);
    EXPECT_FALSE(scope.evaluate("error('x')", 1));
    EXPECT_FALSE(scope.evaluate("1 +", 1));
    EXPECT_FALSE(scope.evalBool("nil + 1"));
    // Failures leave nothing behind, whether at run time or at compile time.
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(EnvironmentTest, TexFormGoesThroughTheLibrarysFunction)
{
    qm::Environment scope;
    // The doubled backslashes shrink once in C++ and once in Lua, so texform returns a single
    // backslash.
    run("function texform(v) if v == 'bad' then error('cannot') end return '\\\\frac{' .. v .. '}' end");
    EXPECT_EQ(scope.evalTexForm("'x'"), "\\frac{x}");
    // The error raised inside texform makes the result empty.
    EXPECT_EQ(scope.evalTexForm("'bad'"), "");
}

TEST_F(EnvironmentTest, ListElementsAreSetAndFound)
{
    qm::Environment scope;
    auto list = scope.evalTable("{1, 2, 3}");
    ASSERT_TRUE(list);
    // Indices are one-based: 3 stores the list's third value, 3.
    scope.set("v", *list, 3);
    EXPECT_EQ(scope.getInteger("v"), 3);
    EXPECT_EQ(scope.indexOf("v", *list), 3);
    scope.set("v", *list, 7); // past the end: nil
    EXPECT_TRUE(scope.isNil("v"));
    EXPECT_EQ(scope.indexOf("v", *list), 0);

    auto gap = scope.evalTable("{5, nil, 3}");
    scope.run("_TOP.v = 3", "<t>");
    // The nil at index 2 ends the scan before the 3 at index 3 is reached.
    EXPECT_EQ(scope.indexOf("v", *gap), 0); // the scan stops at the first nil

    auto decimals = scope.evalTable("{dec.todecimal('1.0'), dec.todecimal('2.50')}");
    scope.run("_TOP.v = dec.todecimal('2.5')", "<t>");
    // Decimals compare by value, so 2.5 matches the stored 2.50 at position 2.
    EXPECT_EQ(scope.indexOf("v", *decimals), 2);

    // a failing __eq cannot escape
    scope.run("_TOP.mt = {__eq = function() error('eq fails') end} _TOP.v = setmetatable({}, _TOP.mt)", "<t>");
    auto odd = scope.evalTable("{setmetatable({}, _TOP.mt)}");
    log.clear();
    // The __eq error is caught and logged, and the result is 0, as if the value were not found.
    EXPECT_EQ(scope.indexOf("v", *odd), 0);
    EXPECT_TRUE(log.contains(wxLOG_Warning, "eq fails")) << log.all();
}

TEST_F(EnvironmentTest, CallFunctionWithAndWithoutArguments)
{
    const int f = qm::luaEngine.compileExpression(
        "function(...) print(select('#', ...)) for _, v in ipairs({...}) do print(',' .. v) end end", "<f>");
    ASSERT_NE(f, -2);
    qm::Environment scope;
    EXPECT_EQ(scope.callFunction(f), "0");
    // The argument text evaluates to two values, so the function prints the count 2 and then ,1
    // and ,2.
    EXPECT_EQ(scope.callFunction(f, "1, 2"), "2,1,2");
    EXPECT_EQ(scope.callFunction(f, "1 +"), "0"); // arguments that fail: none
    const int failing = qm::luaEngine.compileExpression("function() print('x') error('f') end", "<f>");
    // The error discards the x printed before it.
    EXPECT_EQ(scope.callFunction(failing), "");
    qm::luaEngine.unref(f);
    qm::luaEngine.unref(failing);
}
