// qmtool svg-dump and svg-write: the dump of every case in tests/svg/cases matches its
// expected text, and writing a case gives well-formed SVG that reads back the same.
#include "test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

std::vector<std::filesystem::path> cases()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(qmtest::source_dir() / "tests/svg/cases")) {
        if (entry.path().extension() == ".svg")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SvgTool, DumpMatchesTheExpectedText)
{
    const auto files = cases();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto expected_file = file;
        expected_file.replace_extension(".dump");
        const auto result = qmtest::run_program({QMTOOL_PATH, "svg-dump", file.string()});
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(result.output, qmtest::read_file(expected_file));
    }
}

TEST(SvgTool, WriteGivesWellFormedSvgThatReadsBackTheSame)
{
    const auto dir = qmtest::make_temp_dir("svg-write");
    const bool have_xmllint = std::filesystem::exists("/usr/bin/xmllint");
    for (const auto& file : cases()) {
        SCOPED_TRACE(file.filename().string());
        const auto once = dir / ("once-" + file.filename().string());
        const auto twice = dir / ("twice-" + file.filename().string());
        ASSERT_EQ(qmtest::run_program({QMTOOL_PATH, "svg-write", file.string(), once.string()}).status, 0);
        ASSERT_EQ(qmtest::run_program({QMTOOL_PATH, "svg-write", once.string(), twice.string()}).status, 0);
        EXPECT_EQ(qmtest::read_file(once), qmtest::read_file(twice));
        // The rewritten file builds to the same tree (the dump of a merged nested svg
        // or of folded presentation attributes is the same as the original's).
        const auto original = qmtest::run_program({QMTOOL_PATH, "svg-dump", file.string()});
        const auto rewritten = qmtest::run_program({QMTOOL_PATH, "svg-dump", once.string()});
        EXPECT_EQ(original.output, rewritten.output);
        if (have_xmllint) {
            EXPECT_EQ(qmtest::run_program({"/usr/bin/xmllint", "--noout", once.string()}).status, 0);
        }
    }
}

TEST(SvgTool, RefusesWhatIsNotSvg)
{
    const auto dir = qmtest::make_temp_dir("svg-bad");
    qmtest::write_file(dir / "bad.svg", "<html/>");
    EXPECT_EQ(qmtest::run_program({QMTOOL_PATH, "svg-dump", (dir / "bad.svg").string()}).status, 1);
    EXPECT_EQ(qmtest::run_program({QMTOOL_PATH, "svg-write", (dir / "missing.svg").string(),
                                   (dir / "out.svg").string()})
                  .status,
              1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
    EXPECT_EQ(qmtest::run_program({QMTOOL_PATH, "svg-dump"}).status, 2);
}

} // namespace
