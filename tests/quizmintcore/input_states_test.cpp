// Input states: what each kind writes into Lua and reads back, the "inputstates" XML
// they save and load (with the checks a saved test, being outside input, must pass),
// and the restrictions applied when a value is written.
#include "question_fixture.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/input_states.h"
#include "quizmint/quizmintcore/lua_text.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "util/xml_writer.h"

#include <wx/sstream.h>

namespace {

using qmtest::QuestionTest;

// Tests the input states a question definition builds from its defsgui, as a root whose children
// follow the inputs in order: the text first, then check groups around the six inputs, then the
// radio group. Tests check each group, set text or selections, write the states into a Lua
// environment derived from the definition's one, and read changed values back. They also save the
// root as "inputstates" XML, load that XML into fresh states, and check the errors raised by
// restrictions. The fixture loads the global restrictions before parsing the question, whose
// number input names the 'range' restriction by id.
const char* const kAllInputs = "<question><defsgui>"
                               "<text>Values:</text>"
                               "<input type='number' var='n'><restrict ref='range' min='1' max='9'/></input>"
                               "<input type='text' var='t'/>"
                               "<input type='expression' var='e'/>"
                               "<input type='dropdown' var='d' list='{10, 20, 30}'/>"
                               "<input type='currency' var='c'/>"
                               "<input type='hidden' var='h' val='40 + 2'/>"
                               "<radiogroup><text>Random</text>"
                               "<group direction='horizontal'><input type='number' var='lo'/>"
                               "<input type='number' var='hi'/></group></radiogroup>"
                               "</defsgui></question>";

// The 'range' restriction takes min and max as arguments; its condition and messages are Lua
// expressions seeing value, the arguments and, for the error, the variable's name, which gives "n
// is out of range".
const char* const kRestrictions = "<restrictions><restrict id='range'><arg>min</arg><arg>max</arg>"
                                  "<cond>value &gt;= min and value &lt;= max</cond>"
                                  "<error>name .. ' is out of range'</error>"
                                  "<text>'from ' .. min .. ' to ' .. max</text></restrict></restrictions>";

// Fixture holding one definition built from kAllInputs and the root states created from it for
// part -1.
class StatesTest : public QuestionTest {
protected:
    // Restrictions are loaded before the definition is built, so that the ref='range' on the
    // number input has a definition to name.
    void SetUp() override
    {
        QuestionTest::SetUp();
        qm::loadRestrictions(xml(kRestrictions));
        definition = std::make_unique<qm::QuestionDefinition>(&reader, xml(kAllInputs));
        states = definition->createStates(false, -1);
    }
    // Serializes a root through XmlWriter into a string, so saved states can be searched and
    // compared byte for byte.
    std::string savedXml(const qm::InputStates& root)
    {
        XmlWriter writer;
        root.saveXml(writer);
        wxStringOutputStream out;
        writer.Save(out);
        return out.GetString().ToStdString();
    }
    // Returns the root's i-th child as T; at() throws on a bad index and the cast yields null for
    // the wrong kind.
    template <typename T>
    T* child(std::size_t i)
    {
        return dynamic_cast<T*>(states->getChildren().at(i).get());
    }
    // The state wrapped by the check group at root position i, i.e. its first child.
    template <typename T>
    T* input(std::size_t i)
    {
        return dynamic_cast<T*>(child<qm::CheckGroupInputState>(i)->getChildren().at(0).get());
    }
    // Positions 1 to 6 are the check groups; 0 holds the text and 7 the radio group, so neither is
    // touched.
    void checkAll()
    {
        for (std::size_t i = 1; i <= 6; ++i)
            child<qm::CheckGroupInputState>(i)->setChecked(true);
    }

    // The states and every scope below derive from this definition's environment, so it must
    // outlive them.
    std::unique_ptr<qm::QuestionDefinition> definition;
    std::unique_ptr<qm::InputStates> states;
};

TEST_F(StatesTest, UncheckedInputsLeaveTheirVariablesFalse)
{
    // A child scope of the definition's environment, so the variables written here stay out of the
    // definition.
    qm::Environment scope(&definition->environment);
    states->declareVariable(scope);
    states->writeToLua(scope);
    // Each unchecked input is declared as false, which tostring turns into "false" for n, t and d.
    EXPECT_EQ(scope.evalString("tostring(n) .. tostring(t) .. tostring(d)"), "falsefalsefalse");
    // a currency is always declared as dollars
    EXPECT_EQ(scope.evalString("c.name"), "dollar");
    // With nothing checked the root reports not editable; once inputs are checked it does (see
    // below).
    EXPECT_FALSE(states->isEditable());
}

TEST_F(StatesTest, CheckedInputsWriteTheirValuesAndReadThemBack)
{
    checkAll();
    // A leading plus sign is accepted and the written number is "3".
    input<qm::TextInputState>(1)->setText("+3");
    // Surrounding whitespace is trimmed and the '&' and each ']' are written as code-point
    // escapes.
    input<qm::TextInputState>(2)->setText("  Tom & Jerry]] \t");
    // The expression is stored in the table's expr field with spaces put around the bracketed
    // part.
    input<qm::ExpressionInputState>(3)->setText("x^2+[1]");
    // Selection 2 picks the third list entry, 30.
    input<qm::DropDownInputState>(4)->setSelection(2);
    // Selection 1 picks the radio group's second child, the horizontal group holding lo and hi; 4
    // + 8 gives 12.
    child<qm::RadioGroupInputState>(7)->setSelection(1);
    auto* range = dynamic_cast<qm::StaticGroupInputState*>(child<qm::RadioGroupInputState>(7)->getChildren()[1].get());
    dynamic_cast<qm::TextInputState*>(range->getChildren()[0].get())->setText("4");
    dynamic_cast<qm::TextInputState*>(range->getChildren()[1].get())->setText("8");

    qm::Environment scope(&definition->environment);
    states->declareVariable(scope);
    states->writeToLua(scope);
    EXPECT_EQ(scope.evalString("n"), "3");
    EXPECT_EQ(scope.evalString("t"), "Tom \\U+0026 Jerry\\U+005D\\U+005D");
    EXPECT_EQ(scope.evalString("e.expr"), "x^2+ [1] ");
    EXPECT_EQ(scope.evalString("d"), "30");
    EXPECT_EQ(scope.evalString("h"), "42");
    EXPECT_EQ(scope.evalString("lo + hi"), "12");
    EXPECT_TRUE(states->isEditable());

    // The C++ literal yields Lua source 'A\\U+0026B', whose string A\U+0026B reads back unescaped
    // as "A&B"; d = 10 matches list entry 0.
    scope.run("t = 'A\\\\U+0026B'; d = 10", "<test>");
    states->readFromLua(scope);
    EXPECT_EQ(input<qm::TextInputState>(2)->getText(), "A&B");
    EXPECT_EQ(input<qm::DropDownInputState>(4)->getSelection(), 0);
}

// Each case checks one input alone, writes only that state into a fresh scope and turns the check
// off again, so cases do not affect each other.
TEST_F(StatesTest, WritingChecksValuesAndRestrictions)
{
    struct Case {
        std::size_t index;
        const char* text;
        const char* error; // "" passes
    };
    // "12" breaks the range of 1 to 9; "2*3" and "os.exit()" are not number literals; "1e999"
    // overflows to infinity and "nan" is not a number, so all three are rejected.
    const Case cases[] = {
        {1, "5", ""},
        {1, "12", "n is out of range"},
        {1, "2*3", "'n' must be a number."},
        {1, "os.exit()", "'n' must be a number."},
        {1, "1e999", "'n' must be a number."},
        {1, "nan", "'n' must be a number."},
        {1, "+7", ""},
        {1, "", ""}, // nothing typed: no value to check, the variable stays as declared
        {3, "x = 1", "'e' must be a valid expression."},
        {3, "a+b", ""},
        {3, "  ", ""}, // nothing typed
    };
    for (const Case& c : cases) {
        child<qm::CheckGroupInputState>(c.index)->setChecked(true);
        qm::InputState* state = child<qm::CheckGroupInputState>(c.index)->getChildren()[0].get();
        if (auto* text = dynamic_cast<qm::TextInputState*>(state))
            text->setText(c.text);
        else
            dynamic_cast<qm::ExpressionInputState*>(state)->setText(c.text);
        // A new scope per case keeps values written by earlier cases out of the check.
        qm::Environment scope(&definition->environment);
        std::string error;
        try {
            state->writeToLua(scope);
        } catch (const qm::RestrictionError& e) {
            error = e.getMessage().ToStdString();
        }
        EXPECT_EQ(error, c.error) << c.text;
        child<qm::CheckGroupInputState>(c.index)->setChecked(false);
    }
}

// The condition is always false, so writing any value raises the error, whose Lua text is 100000
// letters long.
TEST_F(StatesTest, ALongRestrictionMessageIsCutForItsMessageBox)
{
    qm::loadRestrictions(xml("<restrictions><restrict id='long'><cond>false</cond>"
                             "<error>string.rep('r', 1e5)</error><text>'any'</text></restrict></restrictions>"));
    qm::QuestionDefinition longer(
        &reader, xml("<question><defsgui><input type='number' var='n'><restrict ref='long'/></input></defsgui>"
                     "</question>"));
    const std::unique_ptr<qm::InputStates> own = longer.createStates(false, -1);
    auto* group = dynamic_cast<qm::CheckGroupInputState*>(own->getChildren().at(0).get());
    ASSERT_NE(group, nullptr);
    group->setChecked(true);
    auto* number = dynamic_cast<qm::TextInputState*>(group->getChildren().at(0).get());
    ASSERT_NE(number, nullptr);
    number->setText("5");
    qm::Environment scope(&longer.environment);
    wxString error;
    try {
        number->writeToLua(scope);
    } catch (const qm::RestrictionError& e) {
        error = e.getMessage();
    }
    // The message is cut to maxLuaMessageLength characters and a one-character marker is appended.
    EXPECT_EQ(error, wxString('r', qm::maxLuaMessageLength) + wxString::FromUTF8("\xe2\x80\xa6"));
}

// Round trip of checked states whose text needs XML escaping ('<' and '&').
TEST_F(StatesTest, StatesSurviveTheirXmlUnchanged)
{
    checkAll();
    input<qm::TextInputState>(1)->setText("7");
    input<qm::TextInputState>(2)->setText("a<b & c");
    input<qm::ExpressionInputState>(3)->setText("x+1");
    input<qm::DropDownInputState>(4)->setSelection(1);
    child<qm::RadioGroupInputState>(7)->setSelection(1);
    // The root records its part as -1, the currency its variable, and the hidden input its
    // definition's source text rather than the evaluated 42.
    const std::string text = savedXml(*states);
    EXPECT_NE(text.find("<inputstates part=\"-1\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<currencystate var=\"c\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<hiddenstate var=\"h\">40 + 2</hiddenstate>"), std::string::npos) << text;

    // Created for part 5, but loading takes the part from the XML, so -1 is expected afterwards.
    std::unique_ptr<qm::InputStates> fresh = definition->createStates(false, 5);
    fresh->loadXml(*xml(text));
    EXPECT_EQ(fresh->getPart(), -1);
    // Saving the loaded states again gives the identical string, so nothing is lost or
    // reformatted.
    EXPECT_EQ(savedXml(*fresh), text);
}

TEST_F(StatesTest, SavedStatesAreCheckedAndClampedWhenLoaded)
{
    // The saved form of the unchanged, unchecked states is the base every bad case is edited from.
    const std::string good = savedXml(*states);
    // Replaces the first occurrence only; when the text is absent it records a failure and returns
    // the base unchanged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string xml;
        const char* error;
    };
    // In turn: a root that is not "inputstates"; a variable name not matching the definition; a
    // hidden value differing from the definition's; one element more than there are states; an
    // element kind not matching the state at its position (position 0 saves as nullstate); and a
    // shorter list, which is accepted.
    const Case cases[] = {
        {"<groupstate/>", "Invalid element name."},
        {replaced("textstate var=\"t\"", "textstate var=\"u\""), "Wrong variable name."},
        {replaced("40 + 2", "os.exit()"), "Wrong hidden variable value."},
        {replaced("</inputstates>", "<nullstate/></inputstates>"), "More states saved than exist in question."},
        {replaced("<nullstate/>", "<textstate/>"), "Invalid element name."},
        {"<inputstates><nullstate/></inputstates>", ""}, // fewer elements: the rest stay
    };
    for (const Case& c : cases) {
        std::unique_ptr<qm::InputStates> fresh = definition->createStates(false, -1);
        std::string error;
        try {
            fresh->loadXml(*xml(c.xml));
        } catch (const qm::LoadError& e) {
            error = e.getMessage().ToStdString();
        }
        EXPECT_EQ(error, c.error) << c.xml;
    }
    // Selections out of range are brought back into range.
    std::unique_ptr<qm::InputStates> fresh = definition->createStates(false, -1);
    fresh->loadXml(*xml(replaced("<radiogroupstate selection=\"0\"", "<radiogroupstate selection=\"99\"")));
    EXPECT_EQ(dynamic_cast<qm::RadioGroupInputState*>(fresh->getChildren()[7].get())->getSelection(), 1);
    std::string dropdown = good;
    const std::size_t at = dropdown.find("<dropdownstate var=\"d\">0<");
    ASSERT_NE(at, std::string::npos);
    // 25 is the length of the searched text, which is swapped for the same element holding -7.
    dropdown.replace(at, 25, "<dropdownstate var=\"d\">-7<");
    fresh->loadXml(*xml(dropdown));
    // Root position 4 is the dropdown's check group; an out-of-range selection -7 becomes -1, no
    // selection.
    auto* group = dynamic_cast<qm::CheckGroupInputState*>(fresh->getChildren()[4].get());
    EXPECT_EQ(dynamic_cast<qm::DropDownInputState*>(group->getChildren()[0].get())->getSelection(), -1);
}

// Letters, digits and spaces pass unchanged, tabs are dropped and other characters become \U+
// escapes with four hex digits; "]]" would end the long bracket string the text sits in, so it is
// closed, joined with a quoted escape and reopened.
TEST_F(StatesTest, TextEscapesKeepLettersDigitsAndSpacesOnly)
{
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"abc 123", "abc 123"},   {"a&b", "a\\U+0026b"},
        {"tab\there", "tabhere"}, {"]]", "]]..'\\\\U+005D\\\\U+005D'..[["},
        {"\xC3\xA9", "\\U+00E9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm::TextInputState::escapeText(wxString::FromUTF8(c.text)), c.escaped) << c.text;
    }
    // Unescaping accepts lower-case hex digits and leaves an escape with too few digits as it
    // stands.
    EXPECT_EQ(qm::TextInputState::unescapeText("x\\U+0041y\\U+00e9\\U+12"), wxString::FromUTF8("xAy\xC3\xA9\\U+12"));
}

// The question allows 1 to 3 parts and generates 1; each part gets its own states from the part
// defsgui.
TEST_F(StatesTest, RestoringStatesGeneratesTheSavedPartCountAndIgnoresOthers)
{
    reader.files["p.lua"] = "function part() marks = 1 end";
    qm::DynamicQuestion q(&reader, xml("<question minparts='1' maxparts='3' defaultparts='1'><defs file='p.lua'/>"
                                       "<defsgui type='part'><input type='number' var='k'/></defsgui></question>"));
    q.generate();
    ASSERT_EQ(q.getPartStates().size(), 1u);
    // Parts 0 and 1 lie within the maximum of 3, so the part count becomes 2; the non-numeric part
    // does not add one either.
    q.loadInputStates(*xml("<uistate>"
                           "<inputstates part='0'><checkgroupstate checked='true'><textstate var='k'>4</textstate>"
                           "</checkgroupstate></inputstates>"
                           "<inputstates part='1'/>"
                           "<inputstates part='7'/>" // beyond the greatest part count: ignored
                           "<inputstates part='x'/>"
                           "</uistate>"));
    EXPECT_EQ(q.getPartCount(), 2);
    ASSERT_EQ(q.getPartStates().size(), 2u);
    EXPECT_TRUE(q.isRestored());
    auto* group = dynamic_cast<qm::CheckGroupInputState*>(q.getPartStates()[0]->getChildren()[0].get());
    EXPECT_TRUE(group->isChecked());
    EXPECT_EQ(dynamic_cast<qm::TextInputState*>(group->getChildren()[0].get())->getText(), "4");
}

TEST_F(StatesTest, RestrictionsDescribeThemselvesAndFailWhenTheCheckFails)
{
    // The <other/> element is skipped with a warning while 'bad' is still registered.
    qm::loadRestrictions(xml("<restrictions><restrict id='bad'><cond>value.x.y</cond><error>'e'</error>"
                             "<text>'t'</text></restrict><other/></restrictions>"));
    EXPECT_TRUE(log.contains(wxLOG_Warning, "Global restriction element is not named <restrict>"));
    // A ref restriction takes its description from the global definition; nested text-only
    // restrictions join into one description.
    qm::QuestionDefinition d(&reader,
                             xml("<question><defsgui><input type='number' var='x'>"
                                 "<restrict ref='bad'/><restrict text='one'><restrict text='two'>"
                                 "<restrict text='three'/></restrict></restrict></input></defsgui></question>"));
    auto* group = dynamic_cast<const qm::InputGroup*>(d.questionInputs.getComponents()[0].get());
    auto* input = dynamic_cast<const qm::InputComponent*>(group->getChildren()[0].get());
    ASSERT_EQ(input->getRestrictions().size(), 2u);
    EXPECT_EQ(input->getRestrictions()[0].getDescription(), "t");
    // Each nested level starts a new line with '-', indented by one tab per level below the first.
    EXPECT_EQ(input->getRestrictions()[1].getDescription(), "one\n-two\n\t-three");
    // A scope with no parent has no variable x, so value.x.y indexes nil.
    qm::Environment scope;
    // The check raises a Lua error (value is nil): the value passes, the error is logged.
    const std::size_t warnings = log.count(wxLOG_Warning);
    EXPECT_NO_THROW(input->getRestrictions()[0].check(scope, "x"));
    EXPECT_EQ(log.count(wxLOG_Warning), warnings + 1);
    EXPECT_TRUE(log.contains(wxLOG_Warning, "attempt to index"));
    input->getRestrictions()[1].check(scope, "x"); // text only: never fails

    // The generated check takes name and value before the declared arguments and prints the error
    // when the condition is false; the description function takes value before the arguments.
    EXPECT_EQ(qm::RestrictionDef::checkSource({"min", "max"}, "C", "E"),
              "function (name, value, min, max)\n  if not (C) then\n    print(E)\n  end\nend");
    EXPECT_EQ(qm::RestrictionDef::describeSource({"min"}, "T"), "function (value, min)\n  print(T)\nend");
    // A wrong root element clears all registered definitions and logs a warning.
    qm::loadRestrictions(xml("<limits/>"));
    EXPECT_TRUE(qm::restrictionDefinitions().empty());
    EXPECT_TRUE(log.contains(wxLOG_Warning, "Global restriction root element is not named <restrictions>"));
}

} // namespace
