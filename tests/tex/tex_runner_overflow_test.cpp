// Arithmetic that TeX lets overflow: the \maxdimen documents of the corpus run to their
// end (under the sanitizer build, without a report), and sums that pass the largest
// integer wrap around as in web2c's TeX.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_environment.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"

namespace {

namespace fs = std::filesystem;

class TexRunnerOverflow : public ::testing::Test {
protected:
    void SetUp() override { texwx::load_format_bytes(qmtest::read_file(fs::path(QM_DATA_DIR) / "plain.fmt")); }
};

TEST_F(TexRunnerOverflow, MaxdimenDocumentsRunToTheirEnd)
{
    for (const char* name : {"maxdimen.tex", "maxdimen_lists.tex", "maxdimen_math.tex", "demerits_extremes.tex"}) {
        SCOPED_TRACE(name);
        const std::string source = qmtest::read_file(qmtest::source_dir() / "tests/tex/corpus" / name);
        ASSERT_FALSE(source.empty());
        EXPECT_FALSE(texwx::run_tex(source, 0).dvi().empty());
    }
}

// The values Debian's tex prints for the same lines.
TEST_F(TexRunnerOverflow, SumsPastTheLargestIntegerWrapAround)
{
    const std::string source =
        "\\count1=2147483647 \\advance\\count1 by1 \\message{[\\number\\count1]}"
        "\\setbox1\\hbox{\\kern\\maxdimen\\kern\\maxdimen\\kern\\maxdimen}\\message{[\\the\\wd1]}"
        "\\skip1=\\maxdimen plus\\maxdimen\\advance\\skip1 by\\skip1 \\advance\\skip1 by\\skip1 "
        "\\message{[\\the\\skip1]}\\errmessage{stop}";
    try {
        texwx::set_error_stop_mode(true);
        texwx::run_tex(source, 0);
        texwx::set_error_stop_mode(false);
        FAIL() << "the run should stop at \\errmessage";
    } catch (const texwx::TexError& e) {
        texwx::set_error_stop_mode(false);
        const std::string& log = e.log_bytes();
        EXPECT_NE(log.find("[-2147483648] [-16384.00005pt] [-0.00006pt plus -0.00006pt]"), std::string::npos) << log;
    }
}

// \showboxdepth at the largest integer shows the whole nesting (the room kept in the
// string pool for the nesting dots is figured without overflow).
TEST_F(TexRunnerOverflow, ShowboxDepthAtTheLargestInteger)
{
    const std::string source = "\\showboxdepth=2147483647 \\showboxbreadth=2147483647\n"
                               "\\setbox1\\hbox{\\hbox{\\vbox{\\hbox{x}}}}\\showbox1 \\errmessage{stop}";
    try {
        texwx::set_error_stop_mode(true);
        texwx::run_tex(source, 0);
        texwx::set_error_stop_mode(false);
        FAIL() << "the run should stop at \\errmessage";
    } catch (const texwx::TexError& e) {
        texwx::set_error_stop_mode(false);
        EXPECT_NE(e.log_bytes().find("\n....\\tenrm x"), std::string::npos) << e.log_bytes();
    }
}

// The smallest integer, -2^31, negated, divided and used as a dimension and as glue:
// the run ends (web2c's TeX stops with a floating point exception on these lines).
TEST_F(TexRunnerOverflow, TheSmallestIntegerThroughNegationDivisionAndBoxes)
{
    const std::string source =
        "\\count1=2147483647 \\advance\\count1 by 1\n"
        "\\count2=-\\count1 \\count3=\\count1 \\multiply\\count3 by -1 \\count4=\\count1 \\divide\\count4 by -1\n"
        "\\count5=\\count1 \\divide\\count5 by 7 \\count6=\\count1 \\multiply\\count6 by 2\n"
        "\\dimen1=\\count1 sp \\dimen2=-\\dimen1 \\dimen3=\\dimen1 \\divide\\dimen3 by -1\n"
        "\\skip1=\\dimen1 plus \\dimen1 minus \\dimen1 \\skip2=-\\skip1 \\divide\\skip1 by -1\n"
        "\\message{[\\number\\count2][\\number\\count4][\\the\\dimen2][\\the\\skip2][\\number-\\count1]}\n"
        "\\hbox{\\kern\\dimen1 x}\\hbox{\\hskip\\skip1 x}\\vbox{\\kern\\dimen1}\n"
        "\\setbox1\\hbox{x}\\wd1=\\dimen1 \\ht1=\\dimen1 \\dp1=\\dimen1 \\hbox{\\copy1\\copy1}\n"
        "\\baselineskip=\\skip1 \\lineskip=\\skip1 \\vbox{\\copy1\\copy1}\n"
        "\\hbox to\\dimen1{x} \\hbox spread\\dimen1{x\\hfil}\n";
    EXPECT_NO_THROW(texwx::run_tex(source, 0));
}

} // namespace
