// The globals, their metatable and the string metatable belong to the whole Lua state of
// a database. What one question's code does to them stays with that question: every
// question starts from them as the database's library left them, and every variation
// of a question from them as its own definition files left them.
#include "question_fixture.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/environment.h"

namespace {

class SharedLuaStateTest : public qmtest::QuestionTest {
protected:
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
    wxString shownBy(qm::DynamicQuestion& q)
    {
        q.generate();
        return q.getQuestionScope() ? q.getQuestionScope()->getString("shown") : "no variation";
    }
};

} // namespace

TEST_F(SharedLuaStateTest, AQuestionsChangesDoNotReachTheNextQuestion)
{
    // The globals' metatable of the library sends new globals into the scopes; the
    // string metatable's __index lets ("x"):upper() find string.upper.
    const std::string ordinary = "shown = ('x'):upper() .. type(getmetatable('')) .. type(getmetatable(_G))";
    const struct {
        const char* change;
    } changes[] = {
        {"setmetatable(_G, nil)"},
        {"setmetatable(_G, {__newindex = function(t, k, v) rawset(t, k, 'theirs') end})"},
        {"getmetatable(_G).__newindex = nil"},
        {"getmetatable('').__index = {upper = function() return 'hijacked' end}"},
        {"getmetatable('').__index = nil"},
        {"getmetatable('').__metatable = false getmetatable(_G).__metatable = false"},
        {"rawset(_G, 'before', function() shown = 'theirs' end) rawset(_G, 'shown', 'theirs')"},
    };
    for (const auto& c : changes) {
        const auto changing = question("changing", c.change, ordinary);
        const auto plain = question("plain", "", ordinary);
        EXPECT_EQ(shownBy(*plain), "Xtabletable") << c.change << "\n" << log.all();
        // and once more after the changing question has generated too
        shownBy(*changing);
        EXPECT_EQ(shownBy(*plain), "Xtabletable") << c.change << "\n" << log.all();
    }
}

TEST_F(SharedLuaStateTest, AQuestionKeepsWhatItsOwnDefinitionChanged)
{
    const auto own = question("own", "getmetatable('').__index = {upper = function() return 'mine' end}",
                              "shown = ('x'):upper()");
    EXPECT_EQ(shownBy(*own), "mine");
    const auto other = question("other", "getmetatable('').__index = nil", "shown = 'other'");
    EXPECT_EQ(shownBy(*other), "other");
    EXPECT_EQ(shownBy(*own), "mine") << log.all();
}
