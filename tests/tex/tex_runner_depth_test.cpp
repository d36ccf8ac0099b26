// Sources that drive the engine's recursion deep: expansion that calls itself (through
// \number, \romannumeral, \ifnum, \csname, \the, chains of \expandafter and of nested
// \number) and registers numbered by registers stop at the engine's expansion depth;
// nested groups, boxes, math and alignments stop at the semantic nest, the save stack or
// main memory. Each run ends with TeX's capacity message, never on the end of the stack,
// and the next run starts afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "test_environment.h"
#include "tex/engine/tex_part51_run_budget.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"
#include "tex_whole_run_support.h"

namespace {

namespace fs = std::filesystem;

// count copies of a control word, one to a line (a line ends with no space after a
// control word, and no line comes near the engine's buffer).
std::string repeated(const std::string& word, int count)
{
    std::string text;
    text.reserve((word.size() + 1) * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        text += word + "\n";
    return text;
}

struct DepthCase {
    const char* name;
    std::string source;
    const char* capacity; // the capacity message the log holds
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr const char* expansion_depth = "! TeX capacity exceeded, sorry [expansion depth=10000].";
constexpr const char* nest_size = "! TeX capacity exceeded, sorry [semantic nest size=40].";
constexpr const char* grouping_levels = "! TeX capacity exceeded, sorry [grouping levels=255].";
constexpr const char* main_memory = "! TeX capacity exceeded, sorry [main memory size=60001].";

const int chain = 300000;

const DepthCase depth_cases[] = {
    {"NumberOfItself", "\\def\\a{\\number\\a}\\a", expansion_depth},
    {"RomannumeralOfItself", "\\def\\a{\\romannumeral\\a}\\a", expansion_depth},
    {"IfnumOfItself", "\\def\\a{\\ifnum\\a}\\a", expansion_depth},
    {"IfdimOfItself", "\\def\\a{\\ifdim\\a}\\a", expansion_depth},
    {"CsnameOfItself", "\\def\\a{\\csname\\a}\\a", expansion_depth},
    {"TheOfItself", "\\def\\a{\\the\\a}\\a", expansion_depth},
    {"ChainedExpandafter", repeated("\\expandafter", chain) + "\\relax", expansion_depth},
    {"NestedNumber", repeated("\\number", chain) + "1", expansion_depth},
    {"RegisterNumberedByRegisters", repeated("\\count", chain) + "0=1", expansion_depth},
    {"DimensionOfRegisters", "\\hskip" + repeated("\\dimen", chain) + "0", expansion_depth},
    {"NestedGroups", "\\def\\a{\\bgroup\\a}\\a", grouping_levels},
    {"NestedBoxes", "\\def\\a{\\hbox\\bgroup\\a}\\a", nest_size},
    {"NestedVboxesInMath", "\\def\\a{\\vbox\\bgroup$\\a}\\a", nest_size},
    {"NestedMathGroups", "\\def\\a{{\\a}}$\\a$", nest_size},
    {"NestedFractionsAndRoots", "\\def\\a{\\sqrt{1\\over\\a}}$$\\a$$", nest_size},
    {"NestedAlignments", "\\def\\a{\\halign\\bgroup##\\cr\\vbox\\bgroup\\a}\\a", nest_size},
    {"NestedDisplayAlignments", "\\def\\a{\\vbox\\bgroup$$\\halign\\bgroup##\\cr\\a}\\a", nest_size},
    // Boxes built one inside the next without keeping a group open: their depth is bounded
    // by main memory; copying and destroying them recurse that deep.
    {"BoxesInsideBoxesCopiedUntilMemoryEnds",
     "\\setbox1\\hbox{}\\loop\\setbox1\\hbox{\\vbox{\\box1}}\\setbox2\\copy1 \\iftrue\\repeat", main_memory},
};

class TexRunnerDepth : public ::testing::TestWithParam<DepthCase> {
protected:
    void SetUp() override { texwx::load_format_bytes(whole_run_test::plain_format()); }
};

TEST_P(TexRunnerDepth, StopsWithTheCapacityMessage)
{
    const DepthCase& c = GetParam();
    try {
        texwx::run_tex(c.source, 0);
        FAIL() << "the run ended without an error";
    } catch (const texwx::TexError& e) {
        EXPECT_NE(e.log_bytes().find(std::string("\n") + c.capacity + "\n"), std::string::npos) << e.log_bytes();
    }
    EXPECT_EQ(texwx::tex_expand_depth(), 0);
    EXPECT_FALSE(texwx::run_tex(std::string("Fine.\n"), 0).dvi().empty());
}

INSTANTIATE_TEST_SUITE_P(Recursion, TexRunnerDepth, ::testing::ValuesIn(depth_cases),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

// Boxes as deep as main memory allows ship out and are destroyed; a \write at their
// bottom expands on what is left of the depth.
TEST(TexRunnerDeepestBoxes, ShipOutAndExpandWhatIsLeft)
{
    texwx::load_format_bytes(whole_run_test::plain_format());
    const std::string write = "\\setbox1\\hbox{\\write-1{\\a}}\\count1=0 ";
    const std::string nest = "\\loop\\setbox1\\hbox{\\vbox{\\box1}}\\advance\\count1 by1 ";
    // How many levels memory holds: the last count written before it ran out.
    std::string log;
    try {
        texwx::run_tex(write + nest + "\\immediate\\write-1{[\\the\\count1]}\\iftrue\\repeat", 0);
        FAIL() << "memory did not run out";
    } catch (const texwx::TexError& e) {
        log = e.log_bytes();
    }
    ASSERT_NE(log.find(main_memory), std::string::npos) << log;
    const std::size_t last = log.rfind("\n[");
    ASSERT_NE(last, std::string::npos);
    const int levels = std::stoi(log.substr(last + 2)) - 10;
    ASSERT_GT(levels, 3000);
    const std::string deepest = nest + "\\ifnum\\count1<" + std::to_string(levels) + " \\repeat\\shipout\\box1 ";
    EXPECT_NO_THROW(texwx::run_tex("\\def\\a{x}" + write + deepest, 0));
    try {
        texwx::run_tex("\\def\\a{\\number\\a}" + write + deepest, 0);
        FAIL() << "the write expanded without end";
    } catch (const texwx::TexError& e) {
        EXPECT_NE(e.log_bytes().find(expansion_depth), std::string::npos) << e.log_bytes();
    }
    EXPECT_EQ(texwx::tex_expand_depth(), 0);
}

// Just below the bound, expansion runs to its end: 9,000 levels of \number.
TEST(TexRunnerDepthBelowTheBound, DeepExpansionRunsToItsEnd)
{
    texwx::load_format_bytes(whole_run_test::plain_format());
    std::string source = "\\count1=" + repeated("\\number", 9000) + "7 \\message{[\\the\\count1]}";
    EXPECT_NO_THROW(texwx::run_tex(source, 0));
    EXPECT_EQ(texwx::tex_expand_depth(), 0);
}

// The command line stops with the same message and a failure status.
TEST(QmtoolTexDepth, StopsWithTheCapacityMessage)
{
    const fs::path qmtool = qmtest::binary_dir() / "bin" / "qmtool";
    if (!fs::exists(qmtool))
        GTEST_SKIP() << "qmtool is not built";
    const fs::path dir = qmtest::make_temp_dir("qmtooltexdepth");
    qmtest::write_file(dir / "deep.tex", "\\def\\a{\\number\\a}\\a");
    const qmtest::RunResult run = qmtest::run_program(
        {qmtool.string(), "tex", "--fmt", (fs::path(QM_DATA_DIR) / "quizmint.fmt").string(), "deep.tex", "deep.dvi"},
        dir);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(expansion_depth), std::string::npos) << run.output;
}

} // namespace
