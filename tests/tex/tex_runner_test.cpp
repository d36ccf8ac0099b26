// The runner: the source it hands the engine, failures as TexError with a log, empty
// output, independence of runs and closed files on every way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <limits>
#include <stdexcept>
#include <string>

#include <wx/mstream.h>
#include <wx/string.h>

#include "test_environment.h"
#include "tex/files/tex_exceptions.h"
#include "tex/files/tex_file.h"
#include "tex/files/tex_file_set.h"
#include "tex/runner/tex_runner.h"
#include "tex_whole_run_support.h"

namespace {

// Each test starts from a freshly loaded plain format and ends with batch mode and no get-next
// hook. This way a failing test leaves neither error-stop mode nor a throwing hook to the tests
// after it.
class TexRunner : public ::testing::Test {
protected:
    void SetUp() override { texwx::load_format_bytes(whole_run_test::plain_format()); }
    void TearDown() override
    {
        texwx::set_error_stop_mode(false);
        texwx::set_get_next_hook(nullptr);
    }
};

struct HsizeCase {
    double mm;
    const char* line;
};

class TexRunnerHsize : public ::testing::TestWithParam<HsizeCase> {};

TEST_P(TexRunnerHsize, WritesTheWidthLineOnlyAboveTheThreshold)
{
    EXPECT_EQ(texwx::tex_hsize_line(GetParam().mm), GetParam().line);
}

// The cases pin the threshold: 0.00001 gives nothing and 0.00002 gives a line. Negative and
// infinite widths give nothing. They also fix the rounding: 70.1234567 becomes 70.1235 and
// 99.9999996 becomes 100, while 1234567 stays whole.
INSTANTIATE_TEST_SUITE_P(
    Widths, TexRunnerHsize,
    ::testing::Values(HsizeCase{0, ""}, HsizeCase{-1, ""}, HsizeCase{0.00001, ""},
                      HsizeCase{0.00002, "\\hsize=0.00002mm\n"}, HsizeCase{0.000123456789, "\\hsize=0.000123457mm\n"},
                      HsizeCase{1234567, "\\hsize=1234567mm\n"}, HsizeCase{99.9999996, "\\hsize=100mm\n"},
                      HsizeCase{std::numeric_limits<double>::infinity(), ""}, HsizeCase{150, "\\hsize=150mm\n"},
                      HsizeCase{127.5, "\\hsize=127.5mm\n"}, HsizeCase{70.1234567, "\\hsize=70.1235mm\n"}));

// A numpunct facet with comma decimals, dot thousands and groups of three. Under it, a stream in
// the global locale would write 1234.5 as 1.234,5.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(TexRunnerSource, WidthIsWrittenInTheCLocaleWhateverTheGlobalLocale)
{
    // std::locale::global returns the locale it replaces, and that locale is put back before the
    // check so later tests keep their global locale.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    const std::string line = texwx::tex_hsize_line(1234.5);
    std::locale::global(saved);
    EXPECT_EQ(line, "\\hsize=1234.5mm\n");
}

TEST(TexRunnerSource, PrefixesAndClosingLineInOrder)
{
    // The parts come in a fixed order: the error-stop lines when asked for, then the width line
    // when there is one, then the source and the closing \bye.
    EXPECT_EQ(texwx::tex_run_source("Hi", 0, false), "Hi\n\\bye\n");
    EXPECT_EQ(texwx::tex_run_source("Hi", 150, false), "\\hsize=150mm\nHi\n\\bye\n");
    EXPECT_EQ(texwx::tex_run_source("Hi", 70, true),
              "\\errorstopmode\n\\hbadness=1000\\hfuzz=0.1pt\n\\vbadness=1000\\vfuzz=0.1pt\n"
              "\\hsize=70mm\nHi\n\\bye\n");
}

TEST(TexRunnerSource, CharactersAbove127BecomeUnderscores)
{
    // Each character above 127 becomes one underscore however many UTF-8 bytes it takes. The é and
    // the euro sign give one each, while 0x7f, being 127, is kept.
    EXPECT_EQ(texwx::tex_ascii_source(wxString::FromUTF8("caf\xc3\xa9 \xe2\x82\xac\x7f!")), "caf_ _\x7f!");
}

TEST_F(TexRunner, TypesetsAPageIntoADviWithPostamble)
{
    const TexResult r = texwx::run_tex(std::string("Hello world."), 100);
    ASSERT_GT(r.dvi().size(), 40u);
    // A DVI starts with pre (247), and its postamble is padded to the end with bytes 223, so the
    // last byte is 223.
    EXPECT_EQ(static_cast<unsigned char>(r.dvi()[0]), 247); // pre
    EXPECT_EQ(static_cast<unsigned char>(r.dvi().back()), 223);
    EXPECT_EQ(texwx::texio_open_count(), 0);
}

TEST_F(TexRunner, SourceWithoutPagesGivesEmptyDvi)
{
    // Neither an empty source nor one that ships no page is an error: the run returns and its DVI
    // is empty.
    EXPECT_TRUE(texwx::run_tex(std::string(""), 0).dvi().empty());
    EXPECT_TRUE(texwx::run_tex(std::string("\\relax"), 150).dvi().empty());
}

TEST_F(TexRunner, WideStringFormTypesetsUnderscoreForNonAscii)
{
    // "é" becomes "_", which outside math mode is TeX's "Missing $" error: recovered, a page.
    const TexResult wide = texwx::run_tex(wxString::FromUTF8("x\xc3\xa9y"), 0);
    // The std::string form is given the underscore directly, so both runs must give byte-equal
    // DVIs.
    const TexResult narrow = texwx::run_tex(std::string("x_y"), 0);
    EXPECT_FALSE(wide.dvi().empty());
    EXPECT_EQ(wide.dvi(), narrow.dvi());
}

TEST_F(TexRunner, RunsInARowAreIndependent)
{
    const std::string first = texwx::run_tex(std::string("First page."), 0).dvi();
    // The second run redefines things and fails; the third must see none of it.
    EXPECT_THROW(texwx::run_tex(std::string("\\def\\par{\\undefined}\\input other"), 0), texwx::TexError);
    const std::string other = texwx::run_tex(std::string("\\def\\x{Second}\\x"), 0).dvi();
    EXPECT_NE(first, other);
    // Running the first source again must give its first DVI. Also, \x, defined by an earlier run,
    // must be undefined again, so the test takes the A branch.
    EXPECT_EQ(texwx::run_tex(std::string("First page."), 0).dvi(), first);
    EXPECT_EQ(texwx::run_tex(std::string("\\ifx\\x\\undefined A\\else B\\fi"), 0).dvi(),
              texwx::run_tex(std::string("A"), 0).dvi());
}

TEST_F(TexRunner, InputOfAnotherFileThrowsWithTheLogUpToTheStop)
{
    try {
        // The runner serves only its own source, so \input foo finds no file and ends the run.
        texwx::run_tex(std::string("Before \\input foo after"), 0);
        FAIL() << "no TexError";
    } catch (const texwx::TexError& e) {
        EXPECT_STREQ(e.what(), "TeX returned an error code");
        EXPECT_NE(e.log_bytes().find("foo"), std::string::npos) << e.log_bytes();
        EXPECT_NE(e.log_bytes().find("job aborted, file error in nonstop mode"), std::string::npos) << e.log_bytes();
        EXPECT_EQ(e.log().length(), e.log_bytes().size());
    }
    EXPECT_EQ(texwx::texio_open_count(), 0);
    EXPECT_FALSE(texwx::run_tex(std::string("Again."), 0).dvi().empty());
}

TEST_F(TexRunner, ErrorStopModeTurnsRecoverableErrorsIntoFailures)
{
    const std::string with_error = "Text \\undefinedmacro more text.";
    EXPECT_FALSE(texwx::run_tex(with_error, 0).dvi().empty()); // batch mode recovers
    // From here on, the undefined control sequence that batch mode passes over stops the run
    // instead.
    texwx::set_error_stop_mode(true);
    try {
        texwx::run_tex(with_error, 0);
        FAIL() << "no TexError";
    } catch (const texwx::TexError& e) {
        EXPECT_NE(e.log_bytes().find("Undefined control sequence"), std::string::npos) << e.log_bytes();
    }
    // Error-stop mode fails only runs with errors, and turning it off brings back batch recovery.
    EXPECT_FALSE(texwx::run_tex(std::string("Clean text."), 0).dvi().empty());
    texwx::set_error_stop_mode(false);
    EXPECT_FALSE(texwx::run_tex(with_error, 0).dvi().empty());
}

TEST_F(TexRunner, LoopingSourceEndsAsAnError)
{
    EXPECT_THROW(texwx::run_tex(std::string("\\def\\a{\\a}\\a"), 0), texwx::TexError);
    EXPECT_EQ(texwx::texio_open_count(), 0);
}

// A get-next hook whose exception the test expects to pass out of the engine unchanged.
void throw_foreign()
{
    throw std::runtime_error("from a hook");
}

TEST_F(TexRunner, ForeignExceptionPassesThroughWithEveryFileClosed)
{
    // The engine is driven step by step: the run's streams are opened and the source is set before
    // the engine runs with the throwing hook.
    texwx::tex_begin_run_streams();
    texwx::tex_set_source_text("Text\n\\bye\n");
    texwx::set_get_next_hook(&throw_foreign);
    EXPECT_THROW(texwx::tex_engine_run(), std::runtime_error);
    EXPECT_EQ(texwx::texio_open_count(), 0);
    // The file set is the in-memory one again, and the next run is whole.
    EXPECT_EQ(texwx::open_tex_file("TTY:", texwx::texio_mode_write), nullptr);
    texwx::set_get_next_hook(nullptr);
    const std::string after = texwx::run_tex(std::string("Text"), 0).dvi();
    EXPECT_FALSE(after.empty());
}

struct FormatFailure {
    const char* name;
    std::string bytes;
    const char* terminal_text;
};

class TexRunnerFormat : public ::testing::TestWithParam<FormatFailure> {
protected:
    void TearDown() override { texwx::load_format_bytes(whole_run_test::plain_format()); }
};

TEST_P(TexRunnerFormat, MissingOrBadFormatIsAnErrorWithTheTerminalLines)
{
    // Loading does not fail on bad bytes. The failure shows at the next run, as a TexFormatError
    // carrying the terminal lines.
    texwx::load_format_bytes(GetParam().bytes);
    try {
        texwx::run_tex(std::string("Some text."), 0);
        FAIL() << "no TexFormatError";
    } catch (const texwx::TexFormatError& e) {
        EXPECT_NE(e.log_bytes().find(GetParam().terminal_text), std::string::npos) << e.log_bytes();
    }
    EXPECT_EQ(texwx::texio_open_count(), 0);
}

std::string truncated_plain()
{
    return whole_run_test::plain_format().substr(0, whole_run_test::plain_format().size() / 2);
}
std::string bad_check_word()
{
    std::string f = whole_run_test::plain_format();
    // Flips the lowest bit of the first byte, which is the low byte of the format's first
    // little-endian word, and leaves the rest as it was.
    f[0] ^= 1;
    return f;
}

// Empty, foreign, altered and cut-short bytes all end in the same fatal format error. The lambda
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Formats, TexRunnerFormat,
    ::testing::Values(FormatFailure{"none", "", "(Fatal format file error; I'm stymied)"},
                      FormatFailure{"garbage", "not a format at all", "(Fatal format file error; I'm stymied)"},
                      FormatFailure{"checkword", bad_check_word(), "(Fatal format file error; I'm stymied)"},
                      FormatFailure{"truncated", truncated_plain(), "(Fatal format file error; I'm stymied)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TexRunnerLoad, FormatFromAStreamIsTheWholeStream)
{
    const std::string& fmt = whole_run_test::plain_format();
    wxMemoryInputStream in(fmt.data(), fmt.size());
    in.SeekI(100); // wherever the stream stands, the whole entry is taken
    texwx::load_format(in);
    EXPECT_TRUE(texwx::format_loaded());
    // A format read from byte 100 on would fail to load, so a page here shows that the whole
    // stream was loaded.
    EXPECT_FALSE(texwx::run_tex(std::string("Loaded."), 0).dvi().empty());
}

} // namespace
