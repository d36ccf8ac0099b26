// Each question's Lua code runs in an environment of its own over the library's
// globals. What one question's code changes of what the system installs (globals, Lua's
// and the program's tables, the string metatable) stays with that question, whether its
// definition files or its generation changed it and by whatever road it reached them;
// the tables the library made are the library's own, the same in every question.
#include "question_fixture.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "util/rng.h"

#include <lua.h>

namespace {

// A library table, a class, and a start-up write of the library into `string`.
const char* const kLibraryAddition = R"lua(
lib = {value = "lib", list = {1, 2, 3}}
function string.shout(s) return s:upper() .. "!" end
function libraryReads() return lib.value .. math.floor(math.pi) end
function libraryTable() return lib end
Frac = {}
Frac.__index = Frac
function newFrac(n) return setmetatable({n = n}, Frac) end
function libraryTwice(f) return f:twice() end
)lua";

class QuestionGlobalsTest : public qmtest::QuestionTest {
protected:
    void SetUp() override
    {
        QuestionTest::SetUp();
        reader.files["addition.lua"] = kLibraryAddition;
        qm::luaEngine.runFile("addition.lua");
    }
    // A question whose defs file is `defs` and whose before() is `before`.
    std::unique_ptr<qm::DynamicQuestion> question(const std::string& name, const std::string& defs,
                                                  const std::string& before)
    {
        reader.files[name + ".lua"] = defs + "\nfunction before() " + before + " end";
        return std::make_unique<qm::DynamicQuestion>(
            &reader, xml("<question><defs file='" + name + ".lua'/><qdata/></question>"));
    }
    // The variable `shown` of a new variation's own scope: there only when the
    // globals' metatable sent it there.
    std::string shownBy(qm::DynamicQuestion& q)
    {
        q.generate();
        return q.getQuestionScope() ? q.getQuestionScope()->getString("shown").ToStdString() : "no variation";
    }
};

// What an ordinary question sees of the library, through every road tried below.
const char* const kOrdinary =
    "shown = ('x'):upper() .. string.upper('y') .. ('z'):shout() .. math.floor(math.pi) .. lib.value .. #lib.list"
    " .. texform(1) .. libraryReads() .. type(getmetatable('')) .. type(getmetatable(_G))";
const char* const kOrdinaryShows = "XYZ!3lib31lib3tabletable";

} // namespace

TEST_F(QuestionGlobalsTest, AQuestionsChangesDoNotReachAnotherQuestion)
{
    const char* const changes[] = {
        "string.upper = function() return 'HACKED' end",
        "string.shout = nil",
        "math.pi = 7 math.floor = function() return 'HACKED' end",
        "texform = function() return 'theirs' end libraryReads = nil lib = {}",
        "setmetatable(_G, nil)",
        "setmetatable(_G, {__newindex = function(t, k, v) rawset(t, k, 'theirs') end})",
        "getmetatable(_G).__newindex = nil",
        "getmetatable(_G).__index = function() return 'HACKED' end",
        "getmetatable('').__index = {upper = function() return 'HACKED' end}",
        "getmetatable('').__index.upper = function() return 'HACKED' end",
        "getmetatable('').__index = nil",
        "getmetatable('').__metatable = false getmetatable(_G).__metatable = false",
        "rawset(_G, 'before', function() shown = 'theirs' end) rawset(_G, 'shown', 'theirs')",
        "rawget(_G, 'string').upper = function() return 'HACKED' end",
        "_TOP.string.upper = function() return 'HACKED' end",
        "rawset(_TOP, 'lib', 'theirs') setmetatable(_TOP, nil)",
        "getfenv(0).string.upper = function() return 'HACKED' end",
        "getfenv(texform).texform = nil getfenv(print).math.pi = 7",
        "pcall(setfenv, 0, {}) pcall(setfenv, texform, {}) pcall(setfenv, libraryReads, {lib = {value = 'x'}})",
        "loadstring('string.upper = function() return \"HACKED\" end lib = nil')()",
        "local s = 'math.pi = 7' load(function() local r = s s = nil return r end)()",
        "coroutine.wrap(function() string.upper = function() return 'HACKED' end end)()",
    };
    for (const char* change : changes) {
        // The change made by the definition files, then by a generation.
        const auto byDefinition = question("changing", change, "shown = 'changed'");
        const auto byGeneration = question("generating", "", std::string(change) + " shown = 'changed'");
        const auto plain = question("plain", "", kOrdinary);
        EXPECT_EQ(shownBy(*plain), kOrdinaryShows) << change << "\n" << log.all();
        shownBy(*byDefinition);
        shownBy(*byGeneration);
        EXPECT_EQ(shownBy(*plain), kOrdinaryShows) << change << "\n" << log.all();
        // a question read after the changes starts from the library as well
        EXPECT_EQ(shownBy(*question("later", "", kOrdinary)), kOrdinaryShows) << change << "\n" << log.all();
    }
}

TEST_F(QuestionGlobalsTest, AQuestionKeepsWhatItChanged)
{
    const struct {
        const char* defs;
        const char* before;
        const char* shows;
    } cases[] = {
        // a method call sees the question's own string table and metatable
        {"string.upper = function() return 'mine' end", "shown = ('x'):upper() .. string.upper('y')", "minemine"},
        {"getmetatable('').__index = {upper = function() return 'mine' end}", "shown = ('x'):upper()", "mine"},
        {"math.pi = 7", "shown = math.pi", "7"},
        {"lib = {value = 'mine'}", "shown = lib.value .. libraryReads()", "minelib3"},
        {"texform = function() return 'mine' end", "shown = texform(1)", "mine"},
        // a global of the question's own, and the library's view of it through _TOP
        {"helper = 'mine'", "shown = helper .. _TOP.helper", "minemine"},
        {"local f = loadstring('return math.pi') math.pi = 'mine'", "shown = f() .. getfenv(f).math.pi", "minemine"},
    };
    for (const auto& c : cases) {
        const auto own = question("own", c.defs, c.before);
        const auto other = question("other", "string.upper = nil math.pi = 0 texform = print lib = nil",
                                    "shown = 'other'");
        EXPECT_EQ(shownBy(*own), c.shows) << c.defs << "\n" << log.all();
        EXPECT_EQ(shownBy(*other), "other") << c.defs << "\n" << log.all();
        EXPECT_EQ(shownBy(*own), c.shows) << c.defs << "\n" << log.all();
    }
}

TEST_F(QuestionGlobalsTest, TheLibraryRunsInItsOwnGlobals)
{
    // A library function keeps the library's globals, and strings their metatable,
    // outside the question's code.
    const auto q = question("q", "string.upper = function() return 'mine' end lib = {value = 'mine'} math.pi = 7",
                            "shown = 1");
    shownBy(*q);
    EXPECT_EQ(eval("('x'):upper() .. string.upper('y') .. libraryReads()"), "XYlib3");
    runGlobal("lib.value = 'changed by the library'");
    EXPECT_EQ(shownBy(*question("after", "", "shown = lib.value")), "changed by the library");
}

TEST_F(QuestionGlobalsTest, AQuestionCostsTheSameWhateverTheSizeOfTheLibrary)
{
    // Ten thousand functions as globals, and ten thousand more in one table of the
    // library's: every question reads both.
    reader.files["large.lua"] = "for i = 1, 20000 do _G['f' .. i] = function() return i end end "
                                "names = {} for i = 1, 10000 do names[i] = 'n' .. i end";
    qm::luaEngine.runFile("large.lua");
    const std::size_t before = qm::luaEngine.memoryInUse();
    std::vector<std::unique_ptr<qm::DynamicQuestion>> questions;
    for (int i = 0; i < 50; ++i) {
        questions.push_back(
            question("q" + std::to_string(i), "x = f20000() + #names - 10000", "shown = x + f1() + math.floor(0.5)"));
        questions.back()->generate();
    }
    EXPECT_EQ(questions.back()->getQuestionScope()->getString("shown"), "20001") << log.all();
    // A copy of the globals table alone would take some 800 kB per question.
    EXPECT_LT((qm::luaEngine.memoryInUse() - before) / questions.size(), 100'000u);
}

TEST_F(QuestionGlobalsTest, TheLibrarysTablesAreTheLibrarysOwnInQuestionCode)
{
    const struct {
        const char* defs;
        const char* before;
        const char* shows;
    } cases[] = {
        // a method added to the library's class, called in the question and by the library
        {"function Frac:twice() return self.n * 2 end",
         "shown = newFrac(3):twice() .. tostring(getmetatable(newFrac(1)) == Frac) .. libraryTwice(newFrac(5))",
         "6true10"},
        // identity, tables inside tables, and traversal as in the library
        {"",
         "local n = 0 for _ in pairs(lib) do n = n + 1 end shown = n .. tostring(lib == libraryTable())"
         " .. tostring(lib.list == libraryTable().list) .. #lib.list",
         "2truetrue3"},
        // what the system installs stays the question's own copy
        {"", "shown = tostring(getmetatable('').__index == string) .. tostring(_TOP.math == math)", "truetrue"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownBy(*question("q", c.defs, c.before)), c.shows) << c.before << "\n" << log.all();

    // what a question writes into the library's tables is there for the questions after it
    shownBy(*question("writer", "", "lib.value = 'written' lib.list[4] = 4"));
    EXPECT_EQ(shownBy(*question("reader", "", "shown = lib.value .. #lib.list .. libraryReads()")), "written4written3");
}

TEST_F(QuestionGlobalsTest, HostileCallsOfTheEnvironmentsFunctionsEndInLuaErrors)
{
    // The C functions behind a question's environment and _TOP, as a question would
    // call them could it reach them: the test hands them over as library globals.
    const auto target = question("target", "", "shown = 1");
    lua_State* L = qm::luaEngine.state();
    lua_rawgeti(L, LUA_REGISTRYINDEX, target->getDefinition()->environment.questionGlobals()->environmentRef());
    ASSERT_TRUE(lua_getmetatable(L, -1));
    lua_getfield(L, -1, "__index");
    lua_setfield(L, LUA_GLOBALSINDEX, "envIndex");
    lua_getfield(L, -1, "__newindex");
    lua_setfield(L, LUA_GLOBALSINDEX, "envNewindex");
    lua_pop(L, 2);
    lua_getfield(L, LUA_GLOBALSINDEX, "_TOP");
    ASSERT_TRUE(lua_getmetatable(L, -1));
    lua_getfield(L, -1, "__index");
    lua_setfield(L, LUA_GLOBALSINDEX, "topIndex");
    lua_getfield(L, -1, "__newindex");
    lua_setfield(L, LUA_GLOBALSINDEX, "topNewindex");
    lua_pop(L, 2);

    const struct {
        const char* code;
        const char* error; // part of the logged message; null: no error
    } cases[] = {
        {"envIndex(0, 'qm')", "bad argument #1 to 'envIndex' (table expected, got number)"},
        {"envNewindex(0, 'qm', 0)", "bad argument #1 to 'envNewindex' (table expected, got number)"},
        {"envIndex()", "bad argument #1"},
        {"envIndex({})", "bad argument #2"},
        {"envNewindex({}, nil, 1)", "table index is nil"},
        {"topNewindex(0)", "table index is nil"},
        {"topIndex()", nullptr},
        {"getmetatable(_G).__index(0, 'qm')", nullptr},
        {"getmetatable(_G).__newindex(0, 'qm', 0)", nullptr},
        {"setmetatable(_G, {})", "cannot change a protected metatable"},
        {"setmetatable(_TOP, {})", "cannot change a protected metatable"},
        {"getmetatable(_TOP).__index = 0", "attempt to index a boolean value"},
        // the library's real globals are never handed out
        // (the functions answer their own question's environment, which holds no library name)
        {"assert(rawget(envIndex({}, '_G'), 'texform') == nil)", nullptr},
        {"envNewindex({}, 'texform', function() return 'HACKED' end)", nullptr},
        {"assert(rawequal(getmetatable(_G).__index({}, '_G'), _G))", nullptr},
        {"getmetatable(_G).__index({}, '_G').texform = function() return 'HACKED' end", nullptr},
    };
    for (const auto& c : cases) {
        log.clear();
        const auto hostile = question("hostile", "", c.code);
        hostile->generate();
        if (c.error)
            EXPECT_TRUE(log.contains(wxLOG_Warning, c.error)) << c.code << "\n" << log.all();
        else
            EXPECT_EQ(log.count(wxLOG_Warning), 0u) << c.code << "\n" << log.all();
        EXPECT_EQ(shownBy(*question("later", "", kOrdinary)), kOrdinaryShows) << c.code << "\n" << log.all();
    }
}

// Question code the engine calls outside a generation runs in its question's scope as
// well: here a drop-down value's __eq, which the panel calls to show the value chosen.
TEST_F(QuestionGlobalsTest, CodeThePanelCallsRunsInItsQuestion)
{
    const char* const writes[] = {
        "_TOP.texform = function() return '[HACKED]' end",
        "before = function() shown = 'HACKED' end",
        "_TOP.before = function() shown = 'HACKED' end",
        "texform = function() return '[HACKED]' end lib = {}",
        "getfenv(1).before = function() shown = 'HACKED' end",
        "local f = loadstring('before = function() shown = \"HACKED\" end') f()",
    };
    for (const char* write : writes) {
        reader.files["eq.lua"] = std::string("local mt = {__eq = function() ") + write +
                                 " return true end}\n"
                                 "items = {setmetatable({}, mt)}\n"
                                 "function before() d = setmetatable({}, mt) end";
        qm::DynamicQuestion eq(&reader, xml("<question><defs file='eq.lua'/><defsgui>"
                                            "<input type='dropdown' var='d' list='items'/></defsgui></question>"));
        qmtest::ShowingBinder binder;
        eq.setControlBinder(&binder);
        eq.generate();
        eq.updateControls();
        EXPECT_EQ(log.count(wxLOG_Warning), 0u) << write << "\n" << log.all();
        EXPECT_EQ(shownBy(*question("later", "", kOrdinary)), kOrdinaryShows) << write << "\n" << log.all();
        EXPECT_EQ(shownBy(*question("own", "", "shown = 'own'")), "own") << write << "\n" << log.all();
    }
}

// What question code meets of the library's functions is what the library meets: Lua's
// own messages, and getmetatable(_G) as the library answers it.
TEST_F(QuestionGlobalsTest, QuestionCodeMeetsWhatTheLibraryMeets)
{
    const struct {
        const char* library; // run at library level before the question is read
        const char* code;    // before() of the question, on line 2 of q.lua
        const char* warning; // null: none
    } cases[] = {
        {"", "math.random(0)", "q.lua:2: bad argument #1 to 'random' (interval is empty)"},
        {"", "math.random(3, 1)", "q.lua:2: bad argument #2 to 'random' (interval is empty)"},
        {"", "math.random('x')", "q.lua:2: bad argument #1 to 'random' (number expected, got string)"},
        {"", "math.random(1, 2, 3)", "q.lua:2: wrong number of arguments"},
        {"", "math.randomseed({})", "q.lua:2: bad argument #1 to 'randomseed' (number expected, got table)"},
        {"", "assert(math.random(1) == 1) assert(math.random(2, 2) == 2) assert(math.random() < 1)", nullptr},
        {"", "assert(type(getmetatable(_G)) == 'table') assert(getmetatable('').__index == string)", nullptr},
        {"setmetatable(_G, nil)", "assert(getmetatable(_G) == nil) assert(not pcall(setmetatable, _G, {}))", nullptr},
        {"getmetatable(_G).__metatable = 'locked'",
         "assert(getmetatable(_G) == 'locked') assert(not pcall(setmetatable, _G, {}))", nullptr},
    };
    for (const auto& c : cases) {
        qm::luaEngine.init(&reader);
        qm::luaEngine.runFile("quizmint.lua");
        runGlobal(c.library);
        log.clear();
        reader.files["q.lua"] = std::string("\nfunction before() ") + c.code + " end";
        qm::DynamicQuestion q(&reader, xml("<question><defs file='q.lua'/><qdata/></question>"));
        q.generate();
        if (c.warning)
            EXPECT_TRUE(log.contains(wxLOG_Warning, c.warning)) << c.code << "\n" << log.all();
        else
            EXPECT_EQ(log.count(wxLOG_Warning), 0u) << c.code << "\n" << log.all();
    }
}

TEST_F(QuestionGlobalsTest, EachRunOfQuestionCodeDrawsFromTheProgramsGenerator)
{
    const auto drawing = question("drawing", "", "shown = math.random(1000000)");
    const auto seeding = question("seeding", "", "math.randomseed(42) shown = 1");
    const auto draw = [&](std::uint64_t seed, bool seededBefore) {
        rng_seed(seed);
        if (seededBefore)
            shownBy(*seeding);
        return shownBy(*drawing);
    };
    const std::string first = draw(7, false);
    EXPECT_EQ(draw(7, true), first);  // a seed fixed by another question does not hold here
    EXPECT_EQ(draw(7, false), first); // the program's seed repeats the draws
    EXPECT_NE(draw(8, true), first);
    rng_seed(7);
    EXPECT_NE(shownBy(*drawing), shownBy(*drawing)); // each variation draws anew
    // within one run, a seed the question sets holds
    EXPECT_EQ(shownBy(*question("own", "",
                                "math.randomseed(5) local a = math.random(1e6) math.randomseed(5)"
                                " shown = tostring(a == math.random(1e6))")),
              "true");
}
