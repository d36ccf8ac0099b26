// File names, the log file and \input on a fresh engine, and the values the engine
// fixes at the start of a run.
#include <gtest/gtest.h>

#include <string>

#include "tex_initex/tex_initex_harness.h"

namespace texwx {
namespace {

// Runs expand_all and returns the int it throws, or 0 when it returns normally. result is filled
// only in that normal case.
int exit_code_of(InitexHarness& harness, std::string* result = nullptr)
{
    try {
        std::string r = harness.expand_all();
        if (result)
            *result = r;
    } catch (int code) {
        return code;
    }
    return 0;
}

TEST(TexEngineFiles, LogBeginsWithBannerDateAndFirstLine)
{
    InitexHarness harness("x");
    harness.expand_all();
    // rfind starting at position 0 matches only at the start, so this checks that the log begins
    // with the banner.
    EXPECT_EQ(harness.log().rfind("This is PlenkTeX, Version 3.1415926 (INITEX)  4 JUL 1776 12:00\n"
                                  "**\\input texput\\endtest\n",
                                  0),
              0u)
        << harness.log();
    EXPECT_NE(harness.log().find("(texput.tex"), std::string::npos);
}

TEST(TexEngineFiles, InputAsksForTheNameWithTexAdded)
{
    InitexHarness harness("x");
    harness.expand_all();
    // The first read is the terminal; the second shows that \input texput asked for the name with
    // ".tex" added.
    ASSERT_GE(harness.read_opens().size(), 2u);
    EXPECT_EQ(harness.read_opens()[0], "TTY:");
    EXPECT_EQ(harness.read_opens()[1], "texput.tex");
}

TEST(TexEngineFiles, MissingFileIsTriedInTheInputAreaThenFatal)
{
    InitexHarness harness("", "\\input missing");
    EXPECT_EQ(exit_code_of(harness), 1);
    const auto& opens = harness.read_opens();
    ASSERT_GE(opens.size(), 3u);
    EXPECT_EQ(opens[1], "missing.tex");
    // The second attempt puts the input area in front of the same name.
    EXPECT_EQ(opens[2], "TeXinputs:missing.tex");
    // The log opens only with the first file that opens, so in batch mode it holds
    // just the emergency stop.
    EXPECT_NE(harness.log().find("*** (job aborted, file error in nonstop mode)"), std::string::npos) << harness.log();
}

TEST(TexEngineFiles, OtherFilesCanBeInput)
{
    InitexHarness harness("a\\input other b");
    harness.add_file("other.tex", "in");
    std::string result;
    EXPECT_EQ(exit_code_of(harness, &result), 0);
    EXPECT_EQ(result, "ain b ");
}

// \jobname needs a name before any file is read, so the log opens at that point and starts with
// the banner.
TEST(TexEngineFiles, JobNameBeforeAnyInputOpensTheLog)
{
    InitexHarness harness("", "\\jobname\\endtest");
    std::string result;
    EXPECT_EQ(exit_code_of(harness, &result), 0);
    EXPECT_EQ(result, "texput");
    EXPECT_TRUE(log_opened);
    EXPECT_EQ(harness.log().rfind("This is PlenkTeX", 0), 0u);
}

TEST(TexEngineFiles, LongFileNamesAreCutTo40Characters)
{
    InitexHarness harness("");
    std::string name(45, 'n');
    // Makes room for the 45 bytes before appending them into the pool.
    str_room(45);
    for (char c : name)
        append_char(static_cast<unsigned char>(c));
    str_number s = make_string();
    pack_file_name(s, S(""), S(".tex"));
    EXPECT_EQ(name_length, file_name_size);
    // name_of_file is indexed from 1, hence the + 1. Only the first 40 of the 45 characters
    // remain.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name_of_file) + 1, 40), std::string(40, 'n'));
}

TEST(TexEngineFiles, FileNamesSplitIntoAreaNameAndExtension)
{
    InitexHarness harness("", "dir:sub>file.ext.tex \\endtest");
    // Reads the name from the input line. The area runs to the last ':' or '>', and the extension
    // starts at the first dot after it, giving "file" and ".ext.tex".
    scan_file_name();
    // Copies string s out of the pool, from str_start[s] up to the start of the next string.
    auto text = [](str_number s) {
        std::string t;
        for (pool_pointer k = str_start[s]; k < str_start[s + 1]; ++k)
            t.push_back(static_cast<char>(str_pool[k]));
        return t;
    };
    EXPECT_EQ(text(cur_area), "dir:sub>");
    EXPECT_EQ(text(cur_name), "file");
    EXPECT_EQ(text(cur_ext), ".ext.tex");
}

TEST(TexEngineFixedValues, DateTimeAndBuiltInQuantities)
{
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {{"\\the\\year", "1776"},         {"\\the\\time", "720"},          {"\\the\\day", "4"},
                 {"\\the\\month", "7"},           {"\\the\\mag", "1000"},          {"\\fontname\\nullfont", "nullfont"},
                 {"\\meaning\\relax", "\\relax"}, {"\\meaning a", "the letter a"}, {"\\the\\inputlineno", "1"},
                 {"\\the\\catcode`\\\\", "0"}};
    for (const auto& c : cases) {
        // The trailing "%" keeps the line end from adding a space after each expected value.
        InitexHarness harness(std::string(c.source) + "%");
        EXPECT_EQ(harness.expand_all(), c.expected) << c.source;
    }
}

TEST(TexEngineSaveStack, AfterGroupTokensComeBackInOrder)
{
    InitexHarness harness("", "\\endtest");
    new_save_level(simple_group);
    // Saved tokens must come back after unsave in the order given, A before B.
    save_for_after(other_token + 'A');
    save_for_after(other_token + 'B');
    unsave();
    get_x_token();
    EXPECT_EQ(cur_chr, 'A');
    get_x_token();
    EXPECT_EQ(cur_chr, 'B');
}

TEST(TexEngineSaveStack, LocalDefinitionsAreUndoneAtTheEndOfTheGroup)
{
    InitexHarness harness("", "\\endtest");
    new_save_level(simple_group);
    // The value set inside the group is undone by unsave, back to the 10000 that init_eqtb set.
    eq_word_define(int_base + tolerance_code, 200);
    EXPECT_EQ(tolerance(), 200);
    unsave();
    EXPECT_EQ(tolerance(), 10000);
}

TEST(TexEngineSaveStack, GroupingLevelsOverflowAt255)
{
    InitexHarness harness("", "\\endtest");
    // The log is opened first so the overflow message lands in it; 300 levels pass the 255 limit.
    open_log_file();
    int code = 0;
    try {
        for (int k = 0; k < 300; ++k)
            new_save_level(simple_group);
    } catch (int c) {
        code = c;
    }
    EXPECT_EQ(code, 1);
    EXPECT_NE(harness.log().find("[grouping levels=255]"), std::string::npos) << harness.log();
}

} // namespace
} // namespace texwx
