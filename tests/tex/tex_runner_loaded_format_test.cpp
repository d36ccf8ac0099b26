// The format is read once per format: later runs start from the kept loaded state and
// give what a run that reads the format gives, whatever the earlier runs changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_environment.h"
#include "tex/files/tex_exceptions.h"
#include "tex/files/tex_file_set.h"
#include "tex/runner/tex_runner.h"
#include "tex_whole_run_support.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::string dvi;
    std::string log;
};

// The DVI and the log of a run (batch mode: errors do not stop it).
Outcome outcome(const std::string& source)
{
    try {
        return {texwx::run_tex(source, 0).dvi(), texwx::tex_log_text()};
    } catch (const texwx::TexError& e) {
        return {"", e.log_bytes()};
    }
}

// Runs that change what the format loaded: macros, registers, codes, fonts, hyphenation
// exceptions, strings, and memory left in use by a fatal stop.
const char* const changing_runs[] = {
    "\\global\\count1=5 \\gdef\\foo{bar}\\global\\catcode`\\A=13 \\gdef A{Z}Changed",
    "\\hyphenation{ex-cep-tion-al-ly} \\font\\big=cmr10 at 20pt \\global\\let\\rm=\\big \\big x",
    "\\csname a new name\\endcsname \\setbox1\\hbox{x}\\global\\setbox2\\vbox{\\copy1}\\input missing",
    "\\def\\a{\\a x}\\a",
};

// Checks that see any of those changes.
const char* const probe = "\\showthe\\count1 \\show\\foo \\showthe\\catcode`\\A \\show\\rm \\showhyphens{exceptionally}"
                          "\\expandafter\\show\\csname a new name\\endcsname \\showbox2 A\\errmessage{end}";

TEST(TexRunnerLoadedFormat, RunsFromTheKeptFormatMatchRunsThatReadIt)
{
    texwx::set_error_stop_mode(false);
    texwx::load_format_bytes(whole_run_test::plain_format());
    const Outcome read = outcome(probe); // the first run after a load reads the format
    ASSERT_NE(read.log.find("! end."), std::string::npos) << read.log;
    for (const char* changing : changing_runs) {
        SCOPED_TRACE(changing);
        outcome(changing);
        const Outcome kept = outcome(probe);
        EXPECT_EQ(kept.log, read.log);
        EXPECT_EQ(kept.dvi, read.dvi);
    }
    texwx::load_format_bytes(whole_run_test::plain_format());
    EXPECT_EQ(outcome(probe).log, read.log);
}

TEST(TexRunnerLoadedFormat, LoadingAnotherFormatIsSeenByTheNextRun)
{
    texwx::load_format_bytes(whole_run_test::plain_format());
    const std::string plain_log = outcome("\\errmessage{which}").log;
    texwx::load_format_bytes(qmtest::read_file(fs::path(QM_DATA_DIR) / "quizmint.fmt"));
    const std::string quizmint_log = outcome("\\errmessage{which}").log;
    EXPECT_NE(plain_log, quizmint_log);
    texwx::load_format_bytes(std::string("not a format"));
    EXPECT_THROW(texwx::run_tex(std::string("x"), 0), texwx::TexError);
    texwx::load_format_bytes(whole_run_test::plain_format());
    EXPECT_EQ(outcome("\\errmessage{which}").log, plain_log);
}

} // namespace
