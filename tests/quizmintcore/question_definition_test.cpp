// Reading a question definition: part counts, the static flag, the order in which its
// Lua files run, its items and inputs, and the exact texts of every load error.
#include "question_fixture.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/question_definition.h"

namespace {

using qmtest::QuestionTest;

// Adds loadError to the question fixture. The fixture's reader serves the files each test puts in
// reader.files, and its log records warnings.
class DefinitionTest : public QuestionTest {
protected:
    // The message of the LoadError reading the definition throws, or "".
    std::string loadError(const std::string& text)
    {
        // Only a LoadError is caught. The definition itself is thrown away, because all that
        // matters is whether reading throws and what it says.
        try {
            qm::QuestionDefinition definition(&reader, xml(text));
        } catch (const qm::LoadError& e) {
            return e.getMessage().ToStdString();
        }
        return "";
    }
};

TEST_F(DefinitionTest, PartCountsAreBroughtIntoRange)
{
    struct Case {
        int min, max, def;
        int expectMin, expectMax, expectDef;
    };
    // A default above the maximum is replaced (9 with a range of 2..5 gives 3). A minimum above
    // the maximum drops to the maximum. A maximum of 12 is capped at 10. A minimum of -1 is raised
    // to 1. A minimum of 0 or a default of 0 sets all three to 0.
    const Case cases[] = {
        {2, 5, 9, 2, 5, 3}, {3, 2, 2, 2, 2, 2}, {1, 12, 4, 1, 10, 4}, {-1, 4, 2, 1, 4, 2},
        {0, 4, 2, 0, 0, 0}, {2, 4, 0, 0, 0, 0}, {1, 4, 3, 1, 4, 3},
    };
    for (const Case& c : cases) {
        int min = c.min, max = c.max, def = c.def;
        qm::QuestionDefinition::normalizePartCounts(min, max, def);
        EXPECT_EQ(min, c.expectMin) << c.min << " " << c.max << " " << c.def;
        EXPECT_EQ(max, c.expectMax) << c.min << " " << c.max << " " << c.def;
        EXPECT_EQ(def, c.expectDef) << c.min << " " << c.max << " " << c.def;
    }
    // Attributes are read loosely: 'TRUE' counts as true, but 'yes' in the next line does not.
    qm::QuestionDefinition read(&reader, xml("<question minparts='1' maxparts='4' defaultparts='4x' static='TRUE'/>"));
    EXPECT_EQ(read.defaultParts, 4); // leading digits count
    EXPECT_TRUE(read.isStatic);
    EXPECT_FALSE(qm::QuestionDefinition(&reader, xml("<question static='yes'/>")).isStatic);
}

TEST_F(DefinitionTest, LuaFilesRunBeforeAnyInputOrItemIsRead)
{
    reader.files["d.lua"] = "choices = {10, 20, 30}";
    reader.files["t.tex"] = "`choices[2]`";
    // The drop-down's list is evaluated while reading, after the defs file placed last.
    qm::QuestionDefinition definition(&reader, xml("<question>"
                                                   "<defsgui><input type='dropdown' var='v' list='choices'/></defsgui>"
                                                   "<qdata><tex file='t.tex'/></qdata>"
                                                   "<!-- a comment -->"
                                                   "<defs file='d.lua'/>"
                                                   "</question>"));
    auto* group = dynamic_cast<const qm::CheckInputGroup*>(definition.questionInputs.getComponents().at(0).get());
    ASSERT_NE(group, nullptr); // a top-level input sits in a check group
    auto* dropdown = dynamic_cast<const qm::DropDownInputComponent*>(group->getChildren().at(0).get());
    ASSERT_NE(dropdown, nullptr);
    // A non-null list shows that 'choices' was already defined when the drop-down was read.
    ASSERT_NE(dropdown->getList(), nullptr);
}

TEST_F(DefinitionTest, LoadErrorsSayWhatIsWrong)
{
    reader.files["t.tex"] = "text";
    reader.files["odd.tex"] = "`x";
    reader.files["bad.xml"] = "<items><oops/></items>";
    reader.files["self.xml"] = "<items><include file='self.xml'/></items>";
    // Fifteen files each including the next four times: within the nesting limit, 4^14 reads.
    for (int i = 0; i < 15; ++i) {
        std::string items = "<items>";
        // The condition i < 14 leaves fan14 with no includes, which ends the chain.
        for (int k = 0; k < 4 && i < 14; ++k)
            items += "<include file='fan" + std::to_string(i + 1) + ".xml'/>";
        reader.files["fan" + std::to_string(i) + ".xml"] = items + "</items>";
    }
    // Includes spread over the sections share one bound.
    std::string sections = "<question>";
    // One include of fan10 reaches 1 + 4 + 16 + 64 + 256 = 341 files, under 1000 by itself. The
    // count is shared across sections, so the third section takes it to 1023 and the error is
    // reported at fan14.
    for (const char* section : {"<qdata>", "<sdata>", "<qdata type='part'>", "<sdata type='after'>"})
        sections += std::string(section) + "<include file='fan10.xml'/>" +
                    (section[1] == 'q' ? "</qdata>" : "</sdata>");
    sections += "</question>";
    struct Case {
        const char* xml;
        const char* error;
    };
    // An empty expected error means the definition must read without throwing.
    const Case cases[] = {
        {"<quiz/>", "Not a question node"},
        {"<question><defs/></question>", "No filename given for <defs>"},
        // its text would print holes where the file's variables stand
        {"<question><defs file='missing.lua'/><qdata><tex file='t.tex'/></qdata></question>",
         "Could not find missing.lua"},
        {"<question><defsgui type='middle'/></question>", "<defsgui> element has invalid type attribute 'middle'"},
        {"<question><qdata type='middle'/></question>", "<qdata> or <sdata> has invalid part attribute 'middle'"},
        {"<question><extra/></question>", "Unrecognised XML element <extra>"},
        {"<question><sdata><para/></sdata></question>", "<qdata> or <sdata> contains unknown element <para>"},
        {"<question><qdata><tex/></qdata></question>", "<tex> element has no file attribute"},
        {"<question><qdata><tex file='none.tex'/></qdata></question>", "Could not find none.tex"},
        {"<question><qdata><tex file='odd.tex'/></qdata></question>", "Unmatched ` in TeX data"},
        {"<question><qdata><include file='none.xml'/></qdata></question>", "Could not find none.xml"},
        {"<question><qdata><include file='bad.xml'/></qdata></question>",
         "<qdata> or <sdata> contains unknown element <oops>"},
        {"<question><qdata><include file='self.xml'/></qdata></question>", "Includes nested too deeply at self.xml"},
        {"<question><qdata><include file='fan0.xml'/></qdata></question>",
         "Too many included files (more than 1000) at fan14.xml"},
        {sections.c_str(), "Too many included files (more than 1000) at fan14.xml"},
        {"<question><qdata><include file='fan10.xml'/></qdata></question>", ""},
        {"<question><defsgui><input type='Number' var='x'/></defsgui></question>",
         "<defsgui> contains invalid input type <Number>"},
        {"<question><defsgui><select var='x'/></defsgui></question>", "<defsgui> contains invalid element <select>"},
        // every child node counts: a comment fails like an element of another name
        {"<question><defsgui><!-- no --><input type='number' var='x'/></defsgui></question>",
         "<defsgui> contains invalid element <>"},
        {"<question><defsgui><group/></defsgui></question>", "empty groups are not allowed"},
        {"<question><defsgui><input type='number' var='x'><restrict ref='none'/></input></defsgui></question>",
         "Could not find restriction 'none'"},
        {"<question><defsgui><input type='number' var='x'><restrict/></input></defsgui></question>",
         "<restrict> element has no 'ref' or 'text' attribute"},
        {"<question><qdata><tex file='t.tex'/><include/></qdata></question>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadError(c.xml), c.error) << c.xml;
    // An include without a file attribute is skipped with a warning instead of failing, as the
    // last case shows.
    EXPECT_TRUE(log.contains(wxLOG_Warning, "<include> element lacks file attribute"));
}

TEST_F(DefinitionTest, ControlIdentifiersNumberInputsBeforeTheirGroups)
{
    qm::QuestionDefinition definition(&reader,
                                      xml("<question><defsgui>"
                                          "<input type='number' var='a'/>"
                                          "<input type='hidden' var='h' val='1'/>"
                                          "<radiogroup><input type='text' var='t'/><input type='number' var='n'/>"
                                          "</radiogroup></defsgui></question>"));
    const auto& components = definition.questionInputs.getComponents();
    ASSERT_EQ(components.size(), 3u);
    auto* first = dynamic_cast<const qm::InputGroup*>(components[0].get());
    // Inputs are numbered before the group that holds them: a gets 1, and the check group wrapping
    // it gets 2.
    EXPECT_EQ(first->getChildren()[0]->getControlId(), 1);
    EXPECT_EQ(first->getControlId(), 2);
    // a hidden input has no control; its implicit check group has
    EXPECT_EQ(components[1]->getControlId(), 3);
    // groups at the top level get no check box
    auto* radio = dynamic_cast<const qm::RadioInputGroup*>(components[2].get());
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->getChildren()[0]->getControlId(), 4);
    EXPECT_EQ(radio->getChildren()[1]->getControlId(), 5);
    EXPECT_EQ(radio->getControlId(), 6);
}

TEST_F(DefinitionTest, InputNamesAndLabelsFollowTheirDefaults)
{
    struct Case {
        const char* attributes;
        const char* name;
        const char* pre;
    };
    // Without a name attribute, the name comes from pre with a trailing colon removed, or else
    // from var. Without pre, the label is var plus a colon, unless post is given, in which case
    // the label is empty.
    const Case cases[] = {
        {"var='x'", "x", "x:"},
        {"var='x' pre='Width:'", "Width", "Width:"},
        {"var='x' pre='Width'", "Width", "Width"},
        {"var='x' post='cm'", "x", ""},
        {"var='x' pre='Width:' name='w'", "w", "Width:"},
    };
    for (const Case& c : cases) {
        qm::QuestionDefinition definition(&reader, xml(std::string("<question><defsgui><group><input type='number' ") +
                                                       c.attributes + "/></group></defsgui></question>"));
        auto* group = dynamic_cast<const qm::InputGroup*>(definition.questionInputs.getComponents()[0].get());
        auto* input = dynamic_cast<const qm::InputComponent*>(group->getChildren()[0].get());
        EXPECT_EQ(input->getName(), c.name) << c.attributes;
        EXPECT_EQ(input->getPre(), c.pre) << c.attributes;
    }
}

} // namespace
