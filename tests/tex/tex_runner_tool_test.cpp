// qmtool tex: a source typeset as the program does, its labels listed; a failed run
// prints the TeX log and fails; bad arguments are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_environment.h"

namespace {

namespace fs = std::filesystem;

class QmtoolTex : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmtool_ = qmtest::binary_dir() / "bin" / "qmtool";
        if (!fs::exists(qmtool_)) GTEST_SKIP() << "qmtool is not built";
        dir_ = qmtest::make_temp_dir("qmtooltex");
        format_ = (fs::path(QM_DATA_DIR) / "quizmint.fmt").string();
    }
    qmtest::RunResult tex(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {qmtool_.string(), "tex"};
        argv.insert(argv.end(), args.begin(), args.end());
        return qmtest::run_program(argv, dir_);
    }
    fs::path qmtool_;
    fs::path dir_;
    std::string format_;
};

TEST_F(QmtoolTex, TypesetsAndListsTheLabels)
{
    qmtest::write_file(dir_ / "q.tex", "\\qnum Some text.\\par\\realfigure{pic}{20}{10}\\par\n");
    const qmtest::RunResult run = tex({"--fmt", format_, "--hsize", "70", "q.tex", "q.dvi"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("qnum (0.000,3.515)"), std::string::npos) << run.output; // the first baseline
    EXPECT_NE(run.output.find(":pic (0.000,"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("eop (0.000,"), std::string::npos) << run.output;
    const std::string dvi = qmtest::read_file(dir_ / "q.dvi");
    ASSERT_GT(dvi.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(dvi[0]), 247);
}

TEST_F(QmtoolTex, FailedRunPrintsTheLogAndFails)
{
    qmtest::write_file(dir_ / "bad.tex", "Text \\input missingfile\n");
    const qmtest::RunResult run = tex({"--fmt", format_, "bad.tex", "bad.dvi"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("missingfile"), std::string::npos) << run.output;
}

TEST_F(QmtoolTex, RefusesBadArguments)
{
    qmtest::write_file(dir_ / "q.tex", "x");
    EXPECT_NE(tex({"q.tex", "q.dvi"}).status, 0);                                   // no format
    EXPECT_NE(tex({"--fmt", format_, "--hsize", "1,5", "q.tex", "q.dvi"}).status, 0);  // not a C number
    EXPECT_NE(tex({"--fmt", format_, "--hsize", "-3", "q.tex", "q.dvi"}).status, 0);
    EXPECT_NE(tex({"--fmt", "nothere.fmt", "q.tex", "q.dvi"}).status, 0);
    EXPECT_NE(tex({"--fmt", format_, "nothere.tex", "q.dvi"}).status, 0);
    EXPECT_FALSE(fs::exists(dir_ / "q.dvi"));
}

}  // namespace
