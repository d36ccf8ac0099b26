// The format maker on Knuth's plain TeX: the counts its log reports against those of
// Debian's `tex -ini` on the same files, the command line, and determinism.
#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <string>

#include "test_environment.h"
#include "tex_whole_run_support.h"

namespace {

// Root of the TeX Live tree; every `--path` that run_texfmt passes lies beneath it, so these tests
// need the system's cm metrics, plain macros and hyphenation files there.
const std::string texmf = "/usr/share/texlive/texmf-dist";

std::filesystem::path texfmt()
{
    return qmtest::binary_dir() / "bin" / "texfmt";
}

// Writes the driver as dir/plain.ini, overwriting any earlier driver, and runs texfmt from dir
// with four search directories. The directories are plain's base macros, the generic hyphenation
// files and two TFM trees. The format goes to dir/out, and the tests then read the log as the
// output's stem with ".log" (out.log, one.log).
qmtest::RunResult run_texfmt(const std::filesystem::path& dir, const std::string& driver_text,
                             const std::string& out = "out.fmt")
{
    qmtest::write_file(dir / "plain.ini", driver_text);
    return qmtest::run_program({texfmt().string(), "--path", texmf + "/tex/plain/base", "--path",
                                texmf + "/tex/generic/hyphen", "--path", texmf + "/fonts/tfm/public/cm", "--path",
                                texmf + "/fonts/tfm/public/knuth-lib", "-o", (dir / out).string(),
                                (dir / "plain.ini").string()},
                               dir);
}

// Each count stays -1 when its phrase or its digits are missing from the log, so two logs that
// both lack a line still compare equal.
struct Counts {
    long strings = -1, multiletter = -1, font_words = -1, fonts = -1, exceptions = -1, trie = -1, ops = -1;
};

// The number that ends right before phrase, or -1.
long number_before(const std::string& log, const std::string& phrase)
{
    // Only the first occurrence of phrase is used; at == 0 leaves nothing before it. The loop
    // walks back over digits, so in "927 multiletter control sequences" begin moves back three
    // places and the result is 927. A phrase with no digits right before it gives -1.
    std::size_t at = log.find(phrase);
    if (at == std::string::npos || at == 0)
        return -1;
    std::size_t begin = at;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(log[begin - 1])))
        --begin;
    return begin == at ? -1 : std::stol(log.substr(begin, at - begin));
}

// The number that starts right after phrase, or -1.
long number_after_phrase(const std::string& log, const std::string& phrase)
{
    // Reads the digits that follow the first occurrence, so "length 6075 has" with phrase "length
    // " gives 6075; a non-digit right after gives -1.
    std::size_t at = log.find(phrase);
    if (at == std::string::npos)
        return -1;
    at += phrase.size();
    std::size_t end = at;
    while (end < log.size() && std::isdigit(static_cast<unsigned char>(log[end])))
        ++end;
    return end == at ? -1 : std::stol(log.substr(at, end - at));
}

Counts counts_of(const std::string& log)
{
    Counts c;
    c.multiletter = number_before(log, " multiletter control sequences");
    // A line such as "14787 words of font info for 50 ..." gives the font words from the number
    // before the phrase and the font count from the number after it.
    c.font_words = number_before(log, " words of font info for ");
    c.fonts = number_after_phrase(log, " words of font info for ");
    c.exceptions = number_before(log, " hyphenation exception");
    c.trie = number_after_phrase(log, "Hyphenation trie of length ");
    // " has " is looked for only from the trie line onward, so an earlier " has " elsewhere in the
    // log cannot supply the op count.
    std::size_t trie_line = log.find("Hyphenation trie of length ");
    if (trie_line != std::string::npos)
        c.ops = number_after_phrase(log.substr(trie_line), " has ");
    return c;
}

TEST(FormatMaker, PlainGivesDebiansCountsPlusTheWidePrimitive)
{
    // A log of this project's own plain format kept in the test data directory; it is checked
    // against fixed numbers even when Debian's tex is absent.
    std::string ours = qmtest::read_file(std::filesystem::path(QM_DATA_DIR) / "plain.log");
    Counts a = counts_of(ours);
    EXPECT_EQ(a.multiletter, 927) << ours;
    EXPECT_EQ(a.font_words, 14787);
    EXPECT_EQ(a.fonts, 50);
    EXPECT_EQ(a.exceptions, 14);
    EXPECT_EQ(a.trie, 6075);
    EXPECT_EQ(a.ops, 181);
    // Also pins the trie's op capacity of 500 that the line reports.
    EXPECT_NE(ours.find("Hyphenation trie of length 6075 has 181 ops out of 500"), std::string::npos);

    // Everything above has already run; only the side-by-side comparison with `tex -ini` is
    // skipped.
    if (!std::filesystem::exists("/usr/bin/tex"))
        GTEST_SKIP() << "Debian's tex is not installed";
    auto dir = qmtest::make_temp_dir("ini");
    qmtest::write_file(dir / "plain.ini", "\\input plain \\dump\n");
    qmtest::RunResult r = qmtest::run_program({"tex", "-ini", "plain.ini"}, dir);
    ASSERT_EQ(r.status, 0) << r.output;
    Counts d = counts_of(qmtest::read_file(dir / "plain.log"));
    // This format has exactly one more multiletter control sequence than Debian's, and every other
    // count must match.
    EXPECT_EQ(a.multiletter, d.multiletter + 1);
    EXPECT_EQ(a.font_words, d.font_words);
    EXPECT_EQ(a.fonts, d.fonts);
    EXPECT_EQ(a.exceptions, d.exceptions);
    EXPECT_EQ(a.trie, d.trie);
    EXPECT_EQ(a.ops, d.ops);
}

TEST(FormatMaker, TwoRunsWriteIdenticalFormats)
{
    auto dir = qmtest::make_temp_dir("fmt");
    // Both runs share the same plain.ini and directory and differ only in the output name, so any
    // difference in the bytes comes from the format maker itself.
    qmtest::RunResult first = run_texfmt(dir, "\\input plain \\dump\n", "one.fmt");
    ASSERT_EQ(first.status, 0) << first.output;
    qmtest::RunResult second = run_texfmt(dir, "\\input plain \\dump\n", "two.fmt");
    ASSERT_EQ(second.status, 0) << second.output;
    std::string a = qmtest::read_file(dir / "one.fmt");
    EXPECT_EQ(a, qmtest::read_file(dir / "two.fmt"));
    // The format must also equal, byte for byte, the plain format that the whole-run tests use.
    EXPECT_EQ(a, whole_run_test::plain_format());
    EXPECT_NE(qmtest::read_file(dir / "one.log").find(" (preloaded format=plain 1776.7.4)"), std::string::npos);
}

// name labels the generated test and selects the one case whose format file may exist; text is the
// whole driver file.
struct BadDriver {
    const char* name;
    const char* text;
};

class FormatMakerFailures : public ::testing::TestWithParam<BadDriver> {};

TEST_P(FormatMakerFailures, ExitWithAnErrorAndNoFormat)
{
    auto dir = qmtest::make_temp_dir("bad");
    qmtest::RunResult r = run_texfmt(dir, GetParam().text);
    EXPECT_NE(r.status, 0) << r.output;
    // An undefined command is reported as an error, but the \dump after it still runs, so for that
    // case only the exit status is checked.
    if (std::string(GetParam().name) != "error_before_dump") {
        EXPECT_FALSE(std::filesystem::exists(dir / "out.fmt"));
    }
}

// An ini run starts with no group characters, so the drivers that need braces give `{` and `}`
// catcodes 1 and 2 first. The cases cover a run that ends without \dump, an \input that finds no
// file, and a \dump inside a group.
INSTANTIATE_TEST_SUITE_P(Drivers, FormatMakerFailures,
                         ::testing::Values(BadDriver{"no_dump", "\\catcode`\\{=1 \\catcode`\\}=2 \\def\\a{}\\end\n"},
                                           BadDriver{"missing_input", "\\input nosuchfile \\dump\n"},
                                           BadDriver{"dump_in_a_group", "\\catcode`\\{=1 \\catcode`\\}=2 {\\dump}\n"},
                                           BadDriver{"error_before_dump", "\\undefinedcommand \\dump\n"}),
                         [](const ::testing::TestParamInfo<BadDriver>& info) { return std::string(info.param.name); });

TEST(FormatMaker, PatternsAfterTheFirstParagraphAreTooLate)
{
    auto dir = qmtest::make_temp_dir("late");
    // \pretolerance=-1 makes the paragraph go straight to the hyphenating pass, and after that
    // \patterns is refused. The 1in \hsize makes the text a real paragraph of several lines.
    qmtest::RunResult r = run_texfmt(
        dir, "\\input plain \\hsize=1in \\pretolerance=-1 Some text.\\par \\patterns{a1b}\\dump\n");
    EXPECT_NE(r.status, 0);
    // The default output out.fmt puts the log at out.log.
    std::string log = qmtest::read_file(dir / "out.log");
    EXPECT_NE(log.find("! Too late for \\patterns."), std::string::npos) << log;
}

TEST(FormatMaker, AFormatWithItsOwnPatternsLoadsAndHyphenates)
{
    auto dir = qmtest::make_temp_dir("own");
    // Plain's macros and fonts, with a hyphen.tex of its own holding one pattern.
    qmtest::write_file(dir / "hyphen.tex", "\\patterns{x1y}\n");
    std::string driver = "\\input plain \\dump\n";
    // The run's working directory is dir. The test expects dir's hyphen.tex, holding the single
    // pattern, to be read instead of the one in the hyphenation search path.
    qmtest::RunResult r = run_texfmt(dir, driver);
    ASSERT_EQ(r.status, 0) << r.output;
    std::string log = qmtest::read_file(dir / "out.log");
    EXPECT_NE(log.find("Hyphenation trie of length"), std::string::npos);
    // The single pattern x1y yields exactly one op.
    EXPECT_NE(log.find("has 1 op out of 500"), std::string::npos) << log;
    // With x1y a break is allowed at each x-y boundary. The first boundary, after two letters,
    // meets plain's \lefthyphenmin of 2. The second, after six of eight letters, leaves two and
    // fails \righthyphenmin of 3, hence "xx-yyxxyy".
    whole_run_test::EngineRun run = whole_run_test::run_engine(qmtest::read_file(dir / "out.fmt"),
                                                               "\\showhyphens{xxyyxxyy}\\bye\n");
    EXPECT_EQ(run.exit_code, 0) << run.log;
    EXPECT_NE(run.log.find("[] \\tenrm xx-yyxxyy"), std::string::npos) << run.log;
}

} // namespace
