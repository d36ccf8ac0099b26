// Runs that flood the log, the terminal or the DVI stop at the output limits as a TeX
// capacity error whose TexError carries only the head and the tail of the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_environment.h"
#include "tex/files/tex_exceptions.h"
#include "tex/files/tex_file_set.h"
#include "tex/runner/tex_runner.h"
#include "tex_whole_run_support.h"

namespace {

struct FloodCase {
    const char* name;
    const char* source;
    const char* capacity;  // the message the log ends with
    bool last_line = true; // false: the message is followed by its help and the run's end
};

void PrintTo(const FloodCase& c, std::ostream* os)
{
    *os << c.name;
}

// A box of 2000 letters, shown in full on every \showbox.
constexpr const char* wide_box =
    "\\showboxbreadth=100000 \\showboxdepth=100\n"
    "\\setbox0\\hbox{\\count1=0 \\loop xxxxxxxxxx\\advance\\count1 by1 \\ifnum\\count1<200 \\repeat}\n";

const FloodCase flood_cases[] = {
    {"ShowboxLoop", "\\loop\\showbox0 \\iftrue\\repeat", "! TeX capacity exceeded, sorry [log size=4194304]."},
    {"ImmediateWriteToTheLog",
     "\\def\\a{0123456789}\\edef\\a{\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a}\\edef\\a{\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a}"
     "\\edef\\a{\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a}\\loop\\immediate\\write-1{\\a}\\iftrue\\repeat",
     "! TeX capacity exceeded, sorry [log size=4194304]."},
    {"SpecialOnEveryPage",
     "\\def\\a{0123456789}\\edef\\a{\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a}\\edef\\a{\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a}"
     "\\edef\\a{\\a\\a\\a}\\loop\\shipout\\hbox{\\special{\\a}}\\iftrue\\repeat",
     "! TeX capacity exceeded, sorry [DVI size=4194304]."},
    {"MessagesOnTheTerminal",
     "\\scrollmode\\def\\a{0123456789}\\edef\\a{\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a}"
     "\\loop\\message{\\a}\\iftrue\\repeat",
     "! TeX capacity exceeded, sorry [terminal size=1048576]."},
    // Demerits that overflow leave a final pass of line breaking without breakpoints;
    // tex.web repeats that pass for ever without reading input.
    {"AdjdemeritsAtTheSmallestInteger",
     "\\count1=2147483647 \\advance\\count1 by 1 \\adjdemerits=\\count1 \\hsize=100pt\n"
     "Some words here to break a paragraph over-several lines of text so that it goes on.\\par\\end",
     "! TeX capacity exceeded, sorry [line breaking passes=4].", false},
    // Each repeated pass adds 1sp of \emergencystretch: the passes differ, but only
    // after 2^32 of them would the stretch come round.
    {"AdjdemeritsWithATinyEmergencyStretch",
     "\\count1=2147483647 \\advance\\count1 by 1 \\adjdemerits=\\count1 \\hsize=100pt "
     "\\emergencystretch=-1sp \\pretolerance=-1\n"
     "Some words here to break a paragraph over-several lines of text so that it goes on.\\par\\end",
     "! TeX capacity exceeded, sorry [line breaking passes=1000001].", false},
    // A paragraph shape of n lines takes 2n + 1 words of memory; for the larger counts
    // 2n + 1 is beyond the largest integer.
    {"ParshapeBeyondMemory", "\\parshape=40000 0pt 100pt", "! TeX capacity exceeded, sorry [main memory size=60001].",
     false},
    {"ParshapeOfTwoToTheThirtyLines", "\\parshape=1073741824 0pt 100pt",
     "! TeX capacity exceeded, sorry [main memory size=60001].", false},
    {"ParshapeOfTheLargestInteger", "\\parshape=2147483647 0pt 100pt",
     "! TeX capacity exceeded, sorry [main memory size=60001].", false},
};

class TexRunnerFlood : public ::testing::TestWithParam<FloodCase> {
protected:
    void SetUp() override { texwx::load_format_bytes(whole_run_test::plain_format()); }
};

TEST_P(TexRunnerFlood, StopsAtTheLimitWithTheHeadAndTailOfTheLog)
{
    const FloodCase& c = GetParam();
    try {
        texwx::run_tex(std::string(wide_box) + c.source, 0);
        FAIL() << "the flood ran to its end";
    } catch (const texwx::TexError& e) {
        const std::string& log = e.log_bytes();
        EXPECT_EQ(log.rfind("This is PlenkTeX", 0), 0u) << log.substr(0, 200);
        EXPECT_LE(log.size(), texwx::tex_error_log_head + texwx::tex_error_log_tail + 200);
        const std::string ending = std::string(c.capacity) + "\n";
        ASSERT_GE(log.size(), ending.size());
        if (c.last_line)
            EXPECT_EQ(log.substr(log.size() - ending.size()), ending);
        else
            EXPECT_NE(log.find("\n" + ending), std::string::npos) << log;
    }
    // The next run starts afresh.
    EXPECT_FALSE(texwx::run_tex(std::string("Fine.\n"), 0).dvi().empty());
}

INSTANTIATE_TEST_SUITE_P(Floods, TexRunnerFlood, ::testing::ValuesIn(flood_cases),
                         [](const ::testing::TestParamInfo<FloodCase>& info) { return info.param.name; });

TEST(TexRunnerErrorLog, KeepsShortLogsWholeAndCutsTheMiddleOfLongOnes)
{
    EXPECT_EQ(texwx::tex_error_log("short log\n"), "short log\n");
    const std::string head(texwx::tex_error_log_head, 'h');
    const std::string tail(texwx::tex_error_log_tail, 't');
    const std::string log = head + std::string(1000, 'm') + tail;
    EXPECT_EQ(texwx::tex_error_log(log), head + "\n[... 1000 bytes of the log left out ...]\n" + tail);
}

} // namespace
