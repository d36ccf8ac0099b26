// Loading formats: the layout of what the format maker writes, the refusals of damaged
// or foreign formats with their messages, and a sweep of damaged words through the
// whole plain format, each of which must either load and run or be refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tex_whole_run_support.h"

namespace {

using whole_run_test::EngineRun;
using whole_run_test::format_word;
using whole_run_test::plain_format;
using whole_run_test::run_engine;
using whole_run_test::set_format_word;

const std::string fatal_line = "(Fatal format file error; I'm stymied)\n";

TEST(FormatLayout, StartsWithTheCheckWordAndTheConstants)
{
    const std::string& f = plain_format();
    ASSERT_GE(f.size(), 24u);
    EXPECT_EQ(format_word(f, 0), 528022900);
    EXPECT_EQ(format_word(f, 1), 0);                    // mem_bot
    EXPECT_EQ(format_word(f, 2), 60000);                // mem_top
    EXPECT_EQ(format_word(f, 3), 6106);                 // eqtb_size
    EXPECT_EQ(format_word(f, 4), 1777);                 // hash_prime
    EXPECT_EQ(format_word(f, 5), 307);                  // hyph_size
    EXPECT_EQ(format_word(f, f.size() / 4 - 1), 69069); // the closing check word
    EXPECT_EQ(f.size() % 4, 0u);
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* message; // a line before the fatal one, or empty
};

class DamagedFormat : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFormat, IsRefusedWithTheFatalFormatLine)
{
    std::string f = plain_format();
    GetParam().apply(f);
    EngineRun run = run_engine(f, "Hello\\bye\n");
    EXPECT_EQ(run.exit_code, 0);
    std::string expected = std::string(GetParam().message) + fatal_line;
    ASSERT_GE(run.terminal.size(), expected.size()) << run.terminal;
    EXPECT_EQ(run.terminal.substr(run.terminal.size() - expected.size()), expected) << run.terminal;
    EXPECT_TRUE(run.dvi.empty());
    EXPECT_TRUE(run.log.empty());
}

std::size_t words(const std::string& f)
{
    return f.size() / 4;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DamagedFormat,
    ::testing::Values(Damage{"bad_first_word", [](std::string& f) { set_format_word(f, 0, 117275187); }, ""},
                      Damage{"mem_bot", [](std::string& f) { set_format_word(f, 1, 1); }, ""},
                      Damage{"mem_top_30000", [](std::string& f) { set_format_word(f, 2, 30000); }, ""},
                      Damage{"eqtb_size", [](std::string& f) { set_format_word(f, 3, 6105); }, ""},
                      Damage{"hash_prime", [](std::string& f) { set_format_word(f, 4, 1009); }, ""},
                      Damage{"hyph_size", [](std::string& f) { set_format_word(f, 5, 607); }, ""},
                      Damage{"pool_too_large", [](std::string& f) { set_format_word(f, 6, 32001); },
                             "---! Must increase the string pool size\n"},
                      Damage{"too_many_strings", [](std::string& f) { set_format_word(f, 7, 3001); },
                             "---! Must increase the max strings\n"},
                      Damage{"negative_pool", [](std::string& f) { set_format_word(f, 6, -1); }, ""},
                      Damage{"closing_word_69070", [](std::string& f) { set_format_word(f, words(f) - 1, 69070); }, ""},
                      Damage{"closing_word_missing", [](std::string& f) { f.resize(f.size() - 4); }, ""},
                      Damage{"cut_in_half", [](std::string& f) { f.resize(f.size() / 2); }, ""},
                      Damage{"cut_inside_a_word", [](std::string& f) { f.resize(f.size() - 2); }, ""},
                      Damage{"empty", [](std::string& f) { f.clear(); }, ""},
                      // Checks beyond the counts: a string that starts before the one before it.
                      Damage{"strings_out_of_order", [](std::string& f) { set_format_word(f, 8 + 300, 5); }, ""}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Where the tail sections of the plain format lie, found from its end: the hyphenation
// ops and the trie before them, the exceptions, and the arrays of each font.
struct PlainLayout {
    std::size_t ops_base = 0;   // word of the first op's hyf_distance
    std::size_t hyph_count = 0; // word of hyph_count
    std::size_t fonts = 0;      // word of font 0's first array entry
    int ops = 0;
    int font_count = 0;

    explicit PlainLayout(const std::string& f)
    {
        const std::size_t n = f.size() / 4;
        ops = format_word(f, n - 4); // the count of language 0's ops
        ops_base = n - 5 - 3 * static_cast<std::size_t>(ops);
        // trie_op_ptr, then before it the trie's 6076 words and trie_max; before
        // those the 14 exceptions (3 words each) after hyph_count.
        const std::size_t trie_max_at = ops_base - 2 - 6076;
        hyph_count = trie_max_at - 1 - 3 * 14;
        font_count = 51;
        fonts = hyph_count - 23 * static_cast<std::size_t>(font_count);
    }
    std::size_t op(int k, int field) const { return ops_base + 3 * static_cast<std::size_t>(k - 1) + field; }
    std::size_t font(int f, int field) const { return fonts + 23 * static_cast<std::size_t>(f) + field; }
};

TEST(FormatLoading, TheTestLayoutOfThePlainFormatHolds)
{
    const std::string& f = plain_format();
    PlainLayout at(f);
    EXPECT_EQ(at.ops, 181);
    EXPECT_EQ(format_word(f, at.ops_base - 1), 181);         // trie_op_ptr
    EXPECT_EQ(format_word(f, at.ops_base - 2 - 6076), 6075); // trie_max
    EXPECT_EQ(format_word(f, at.hyph_count), 14);            // hyph_count
    EXPECT_EQ(format_word(f, at.fonts - 1), 50);             // font_ptr
    EXPECT_EQ(format_word(f, at.font(1, 8)), 0);             // cmr10's bc
    EXPECT_EQ(format_word(f, at.font(1, 9)), 127);           // cmr10's ec
}

struct ContentDamage {
    const char* name;
    std::function<void(std::string&, const PlainLayout&)> apply;
};

class DamagedContents : public ::testing::TestWithParam<ContentDamage> {};

TEST_P(DamagedContents, AreRefusedBeforeTheRun)
{
    std::string f = plain_format();
    PlainLayout at(f);
    GetParam().apply(f, at);
    // The hyphenation words make the run use patterns, exceptions and cmr10's
    // ligature program, so damage that got through would be used at once.
    EngineRun run = run_engine(f, "\\showhyphens{manuscript affluent difficult}\\bye\n");
    EXPECT_NE(run.terminal.find(fatal_line), std::string::npos) << run.terminal;
    EXPECT_TRUE(run.dvi.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedContents,
    ::testing::Values(
        ContentDamage{"op_chain_loops",
                      [](std::string& f, const PlainLayout& at) { set_format_word(f, at.op(5, 2), 5); }},
        ContentDamage{"op_reaches_before_the_word",
                      [](std::string& f, const PlainLayout& at) { set_format_word(f, at.op(1, 0), 63); }},
        ContentDamage{"font_width_base_shifted",
                      [](std::string& f, const PlainLayout& at) {
                          set_format_word(f, at.font(1, 11), format_word(f, at.font(1, 11)) + 1);
                      }},
        ContentDamage{"font_with_more_characters",
                      [](std::string& f, const PlainLayout& at) { set_format_word(f, at.font(1, 9), 255); }},
        ContentDamage{"font_name_past_the_strings",
                      [](std::string& f, const PlainLayout& at) {
                          set_format_word(f, at.font(1, 6), format_word(f, 7)); // str_ptr itself
                      }},
        ContentDamage{"font_params_past_font_memory",
                      [](std::string& f, const PlainLayout& at) { set_format_word(f, at.font(50, 3), 60000); }},
        ContentDamage{"bchar_label_outside_the_program",
                      [](std::string& f, const PlainLayout& at) { set_format_word(f, at.font(1, 20), 5); }},
        ContentDamage{"exception_list_in_lower_memory",
                      [](std::string& f, const PlainLayout& at) { set_format_word(f, at.hyph_count + 3, 100); }},
        ContentDamage{"exception_word_past_the_strings",
                      [](std::string& f, const PlainLayout& at) { set_format_word(f, at.hyph_count + 2, 5000); }}),
    [](const ::testing::TestParamInfo<ContentDamage>& info) { return std::string(info.param.name); });

TEST(FormatLoading, TheUndamagedFormatLoadsAndTypesets)
{
    EngineRun run = run_engine(plain_format(), "Hello\\bye\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.terminal.find(fatal_line), std::string::npos) << run.terminal;
    EXPECT_FALSE(run.dvi.empty());
}

TEST(FormatLoading, AMissingFormatIsReported)
{
    EngineRun run = run_engine(plain_format(), "Hello\\bye\n", "&other \\batchmode\\input texput");
    EXPECT_NE(run.terminal.find("Sorry, I can't find that format; will try PLAIN.\n"
                                "I can't find the PLAIN format file!\n"),
              std::string::npos)
        << run.terminal;
    EXPECT_TRUE(run.dvi.empty());
}

// Every word of the format in turn (in steps, to keep the run short) gets values that
// point far outside the engine's tables. Each damaged format must either be refused
// through the fatal line or load and finish the run; the sanitizers of the test build
// catch any access outside the tables.
class FormatSweep : public ::testing::TestWithParam<int> {};

TEST_P(FormatSweep, DamagedWordsAreRefusedOrHarmless)
{
    const std::string& original = plain_format();
    const std::size_t n = original.size() / 4;
    const int value = GetParam();
    int refused = 0;
    int loaded = 0;
    for (std::size_t k = 6; k < n; k += 211) {
        std::string f = original;
        set_format_word(f, k, value);
        EngineRun run = run_engine(f, "Hello $x^2$ \\hbox{fi}\\bye\n");
        if (run.terminal.find(fatal_line) != std::string::npos) {
            ++refused;
            EXPECT_TRUE(run.dvi.empty());
        } else {
            ++loaded;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(refused + loaded, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatSweep, ::testing::Values(-1, 0x7FFFFFFF, 0xFFFF, 0x00FF00FF, 0x3FFF3FFF, 59999));

} // namespace
