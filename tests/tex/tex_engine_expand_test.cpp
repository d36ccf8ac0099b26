// Reading and expansion on a fresh engine: ^^ notation, \number, \romannumeral,
// \string, \csname, \expandafter, \noexpand, conditionals, macros, the get_next hook
// and the capacity of the input stack.
#include <gtest/gtest.h>

#include <string>

#include "tex_initex/tex_initex_harness.h"

namespace texwx {
namespace {

std::string expand(const std::string& source)
{
    InitexHarness harness(source);
    return harness.expand_all();
}

struct ExpandCase {
    const char* source;
    const char* expected;
};

class TexEngineExpand : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(TexEngineExpand, GivesTheExpectedTokens)
{
    EXPECT_EQ(expand(GetParam().source), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TexEngineExpand,
    ::testing::Values(
        // A line ends with a space (end_line_char), which a number or a control word
        // swallows.
        ExpandCase{"abc", "abc "}, ExpandCase{"^^41^^42", "AB "}, ExpandCase{"^^A", "\x01 "}, ExpandCase{"^^g", "' "},
        ExpandCase{"\\number 42", "42"}, ExpandCase{"\\number-0017", "-17"}, ExpandCase{"\\number'777", "511"},
        ExpandCase{"\\number\"FF", "255"}, ExpandCase{"\\number`a", "97"}, ExpandCase{"\\number`\\^^M", "13"},
        ExpandCase{"\\romannumeral 1984", "mcmlxxxiv"}, ExpandCase{"\\romannumeral 0x", "x "},
        ExpandCase{"\\romannumeral -5x", "x "}, ExpandCase{"\\string\\relax", "\\relax"},
        ExpandCase{"\\string a", "a "}, ExpandCase{"\\csname relax\\endcsname", "\\relax "},
        ExpandCase{"\\expandafter\\string\\csname\\endcsname", "\\csname\\endcsname"},
        ExpandCase{"\\def\\a{x}\\def\\b{\\a}\\expandafter\\string\\b", "\\a"},
        ExpandCase{"\\def\\a{x}\\noexpand\\a", "\\a "}, ExpandCase{"\\def\\a#1#2{#2#1}\\a12", "21 "},
        ExpandCase{"\\def\\a#1.{(#1)}\\a xy.z", "(xy)z "}, ExpandCase{"\\ifnum 3<5 y\\else n\\fi", "y"},
        ExpandCase{"\\ifnum 3>5 y\\else n\\fi", "n"}, ExpandCase{"\\ifnum 3=3 y\\fi", "y"},
        ExpandCase{"\\def\\a{x}\\def\\b{x}\\ifx\\a\\b y\\else n\\fi", "y"},
        ExpandCase{"\\def\\a{x}\\def\\b{y}\\ifx\\a\\b y\\else n\\fi", "n"},
        ExpandCase{"\\ifcase 2 a\\or b\\or c\\or d\\else e\\fi", "c"},
        ExpandCase{"\\ifcase 7 a\\or b\\else e\\fi", "e"}, ExpandCase{"\\ifcase -1 a\\or b\\else e\\fi", "e"},
        ExpandCase{"\\if aa y\\else n\\fi", " y"}, ExpandCase{"\\ifodd 3 y\\else n\\fi", "y"},
        ExpandCase{"\\edef\\a{\\number 7\\romannumeral 4}\\a", "7iv"},
        ExpandCase{"\\ifx\\undefined\\alsoundefined y\\fi", "y"}, ExpandCase{"\\ifdim 1in>72pt y\\else n\\fi", "y"},
        ExpandCase{"\\ifdim 1in<72.27pt y\\else n\\fi", "y"}, ExpandCase{"\\ifeof 3 y\\else n\\fi", "y"},
        ExpandCase{"\\iftrue y\\else n\\fi", "y"}, ExpandCase{"\\iffalse y\\else n\\fi", "n"},
        ExpandCase{"\\ifcat ab y\\else n\\fi", " y"}, ExpandCase{"\\ifcat a y\\else n\\fi", "n"},
        ExpandCase{"\\ifvoid0 y\\else n\\fi", "y"}, ExpandCase{"\\ifvmode y\\else n\\fi", "y"},
        ExpandCase{"\\ifinner y\\else n\\fi", "n"}, ExpandCase{"\\ifx aa y\\else n\\fi", " y"},
        ExpandCase{"\\ifx ab y\\else n\\fi", "n"}, ExpandCase{"\\iftrue\\iffalse a\\else b\\fi\\else c\\fi", "b"},
        ExpandCase{"\\the\\count255", "0"}, ExpandCase{"\\the\\skip0", "0.0pt"}, ExpandCase{"\\the\\catcode`\\{", "1"},
        ExpandCase{"\\number\\catcode`\\a", "11"}, ExpandCase{"\\the\\hsize", "0.0pt"},
        ExpandCase{"\\the\\tolerance", "10000"}, ExpandCase{"\\meaning\\undefined", "undefined"},
        ExpandCase{"\\meaning\\def", "\\def"}, ExpandCase{"\\def\\a#1{[#1]}\\meaning\\a", "macro:#1->[#1]"},
        ExpandCase{"\\csname a b\\endcsname", "\\a b "},
        ExpandCase{"\\expandafter\\ifx\\csname relax\\endcsname\\relax y\\fi", "y"}));

TEST(TexEngineExpandErrors, UndefinedControlSequenceIsReportedAndSkipped)
{
    InitexHarness harness("a\\nothing b");
    EXPECT_EQ(harness.expand_all(), "ab ");
    EXPECT_NE(harness.log().find("! Undefined control sequence."), std::string::npos) << harness.log();
}

TEST(TexEngineExpandErrors, ExtraFiIsAnError)
{
    InitexHarness harness("x\\fi y");
    EXPECT_EQ(harness.expand_all(), "xy ");
    EXPECT_NE(harness.log().find("! Extra \\fi."), std::string::npos) << harness.log();
}

TEST(TexEngineExpandHook, CalledForEveryTokenAndLine)
{
    InitexHarness harness("a\nb\n");
    long before = InitexHarness::hook_calls();
    harness.expand_all();
    // Two letters, two line ends, the end of the file and the marker at least.
    EXPECT_GE(InitexHarness::hook_calls() - before, 6);
    long after_short = InitexHarness::hook_calls();
    (void)after_short;
}

TEST(TexEngineExpandHook, GrowsWithTheInput)
{
    long short_count, long_count;
    {
        InitexHarness harness("ab");
        harness.expand_all();
        short_count = InitexHarness::hook_calls();
    }
    {
        InitexHarness harness("abcdefghij");
        harness.expand_all();
        long_count = InitexHarness::hook_calls();
    }
    EXPECT_EQ(long_count - short_count, 8);
}

TEST(TexEngineExpandCapacity, DeepRecursionOverflowsTheInputStack)
{
    InitexHarness harness("\\def\\a{\\a x}\\a");
    int code = 0;
    try {
        harness.expand_all();
    } catch (int c) {
        code = c;
    }
    EXPECT_EQ(code, 1);
    EXPECT_NE(harness.log().find("TeX capacity exceeded, sorry [input stack size=200]"), std::string::npos)
        << harness.log();
}

TEST(TexEngineExpandCapacity, EndOfInputWithoutEndIsFatal)
{
    InitexHarness harness("abc", "\\input texput");
    int code = 0;
    try {
        harness.expand_all();
    } catch (int c) {
        code = c;
    }
    EXPECT_EQ(code, 1);
    EXPECT_NE(harness.log().find("*** (job aborted, no legal \\end found)"), std::string::npos) << harness.log();
}

// Runs one after another in a process, as the program and the fuzz target make them: a
// run must leave nothing that the next one reads.
TEST(TexEngineExpandRuns, ADefinitionOfACharacterLeavesNothingForTheNextRun)
{
    // \def before a character once wrote into the slot of control sequence 0, which no
    // run resets; the next such \def, in a later run, released the macro body that slot
    // pointed at, in that run a live macro's.
    InitexHarness::set_token_budget(100000); // a damaged macro may loop
    for (const char* spoiler : {"\\def x{}", "\\def x#1{#1}\\def y{}", "\\gdef 1{}"}) {
        expand(spoiler);
        EXPECT_EQ(expand("\\def\\a#1{(#1)}\\def x{}\\a z\\a w"), "(z)(w) ") << spoiler;
        expand(spoiler);
        EXPECT_EQ(expand("\\def\\a#)#2{#2#1}\\def 2{}\\a x)y"), "yx ") << spoiler;
    }
    InitexHarness::set_token_budget(0);
}

TEST(TexEngineExpandRuns, DefinitionOfACharacterRecoversAsTeXDoes)
{
    // TeX defines \inaccessible instead, with the character as its parameter text.
    InitexHarness harness("\\def x{y}x!");
    EXPECT_EQ(harness.expand_all(), "x! ");
    EXPECT_NE(harness.log().find("! Missing control sequence inserted."), std::string::npos) << harness.log();
}

} // namespace
} // namespace texwx
