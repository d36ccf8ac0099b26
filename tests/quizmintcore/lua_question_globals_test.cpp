// Each question's Lua code runs in an environment of its own over the library's
// globals. What one question's code changes (globals, the library's tables, the string
// metatable) stays with that question, whether its definition files or its generation
// changed it and by whatever road it reached the library's values.
#include "question_fixture.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/environment.h"

namespace {

// A library table and a start-up write of the library into `string`.
const char* const kLibraryAddition = R"lua(
lib = {value = "lib", list = {1, 2, 3}}
function string.shout(s) return s:upper() .. "!" end
function libraryReads() return lib.value .. math.floor(math.pi) end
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
        "lib.value = 'theirs' lib.list = {}",
        "texform = function() return 'theirs' end libraryReads = nil",
        "setmetatable(_G, nil)",
        "setmetatable(_G, {__newindex = function(t, k, v) rawset(t, k, 'theirs') end})",
        "getmetatable(_G).__newindex = nil",
        "getmetatable('').__index = {upper = function() return 'HACKED' end}",
        "getmetatable('').__index.upper = function() return 'HACKED' end",
        "getmetatable('').__index = nil",
        "getmetatable('').__metatable = false getmetatable(_G).__metatable = false",
        "rawset(_G, 'before', function() shown = 'theirs' end) rawset(_G, 'shown', 'theirs')",
        "rawget(_G, 'string').upper = function() return 'HACKED' end",
        "_TOP.string.upper = function() return 'HACKED' end _TOP.lib.value = 'theirs'",
        "getfenv(0).string.upper = function() return 'HACKED' end",
        "getfenv(texform).lib.value = 'theirs' getfenv(print).math.pi = 7",
        "pcall(setfenv, 0, {}) pcall(setfenv, texform, {}) pcall(setfenv, libraryReads, {lib = {value = 'x'}})",
        "loadstring('string.upper = function() return \"HACKED\" end lib.value = \"theirs\"')()",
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
        {"lib.value = 'mine'", "shown = lib.value .. libraryReads()", "minelib3"},
        {"texform = function() return 'mine' end", "shown = texform(1)", "mine"},
        // a global of the question's own, and the library's view of it through _TOP
        {"helper = 'mine'", "shown = helper .. _TOP.helper", "minemine"},
        {"local f = loadstring('return lib.value') lib.value = 'mine'", "shown = f() .. getfenv(f).lib.value",
         "minemine"},
    };
    for (const auto& c : cases) {
        const auto own = question("own", c.defs, c.before);
        const auto other = question("other", "string.upper = nil lib.value = nil texform = print", "shown = 'other'");
        EXPECT_EQ(shownBy(*own), c.shows) << c.defs << "\n" << log.all();
        EXPECT_EQ(shownBy(*other), "other") << c.defs << "\n" << log.all();
        EXPECT_EQ(shownBy(*own), c.shows) << c.defs << "\n" << log.all();
    }
}

TEST_F(QuestionGlobalsTest, TheLibraryRunsInItsOwnGlobals)
{
    // A library function keeps the library's globals, and strings their metatable,
    // outside the question's code.
    const auto q = question("q", "string.upper = function() return 'mine' end lib.value = 'mine'", "shown = 1");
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
