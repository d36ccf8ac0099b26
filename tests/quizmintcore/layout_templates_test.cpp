// The two template compilers, judged by what the compiled Lua prints: backquote TeX
// templates (expressions through texform, \lua statements, TeX escapes and comments)
// and text templates with <?lua ?> blocks (expressions through stringform).
#include "question_fixture.h"

#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/layout_items.h"

namespace {

using qmtest::QuestionTest;

class TemplateTest : public QuestionTest {
protected:
    std::string renderTex(const std::string& text)
    {
        const wxString code = qm::TeXData::compileTemplate(wxString::FromUTF8(text));
        // The item's chunk is given the function its values pass through.
        return run(std::string("local ") + qm::TeXData::shownValueName + " = function(...) return ... end\n" +
                   "x = 7; s = 'str'\n" + code.ToStdString());
    }
    std::string renderText(const std::string& text)
    {
        const wxString code = qm::ImageData::compileTemplate(wxString::FromUTF8(text));
        return run("n = 3\n" + code.ToStdString());
    }
};

TEST_F(TemplateTest, TexTemplatesPrintTheirTextWithExpressionsFilledIn)
{
    struct Case {
        const char* text;
        const char* output;
    };
    const Case cases[] = {
        {"", ""},
        {"plain \\TeX", "plain \\TeX"},
        {"$x=`x`$", "$x=7$"},
        {"`x``s`", "7str"},
        {"`x + 1` and `s .. '!'`", "8 and str!"},
        // a backquote after a backslash is TeX's own
        {"\\`a `x`", "\\`a 7"},
        // backquotes inside a comment are TeX; the comment ends at the line end
        {"% `not` lua\n`x`", "% `not` lua\n7"},
        {"%\r`x`", "%\r7"},
        // \lua`...` runs statements in place and is removed from the TeX
        {"a\\lua`for i = 1, 3 do print(i) end`b", "a123b"},
        {"\\lua`y = x * 2`[`y`]", "[14]"},
        // a backquote at index 0 to 3 can never follow \lua
        {"`x`", "7"},
        {"ab`x`", "ab7"},
        // literal text that needs care inside a Lua long bracket
        {"\nfirst line", "\nfirst line"},
        {"a]]b`x`]", "a]]b7]"},
        {"[[x]] `x` ]]", "[[x]] 7 ]]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(renderTex(c.text), c.output) << c.text;
}

TEST_F(TemplateTest, AnOddBackquoteIsAnError)
{
    for (const char* text : {"`x", "a `x` `y", "\\lua`y = 1"}) {
        try {
            qm::TeXData::compileTemplate(text);
            ADD_FAILURE() << text;
        } catch (const qm::LoadError& e) {
            EXPECT_EQ(e.getMessage(), "Unmatched ` in TeX data") << text;
        }
    }
    EXPECT_EQ(qm::TeXData::compileTemplate(""), "");
    EXPECT_EQ(qm::TeXData::compileTemplate("abc"), "print([[abc]])\n");
}

TEST_F(TemplateTest, TextTemplatesPrintTheirTextWithBlocksRun)
{
    struct Case {
        const char* text;
        const char* output;
    };
    const Case cases[] = {
        {"", ""},
        {"<svg/>", "<svg/>"},
        {"r=<?lua= n * 2 ?>", "r=6"},
        {"<?lua for i = 1, n do ?>[<?lua= i ?>]<?lua end ?>!", "[1][2][3]!"},
        // what a long bracket could not hold as it stands
        {"<![CDATA[a]]> <?lua= n ?>", "<![CDATA[a]]> 3"},
        {"\n<svg>", "\n<svg>"},
        // an unterminated block leaves no code at all
        {"a <?lua= n ?> b <?lua= n", ""},
        // "= " after a blank is a statement block starting with "=": a Lua error
        {"a <?lua = n ?> b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(renderText(c.text), c.output) << c.text;
    EXPECT_EQ(qm::ImageData::compileTemplate("a <?lua= n"), "");
}

} // namespace
