// qmtool tex: a source typeset as the program does, its labels listed; a failed run
// prints the TeX log and fails; bad arguments are refused.
#include <gtest/gtest.h>

#include <cstddef>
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
        if (!fs::exists(qmtool_))
            GTEST_SKIP() << "qmtool is not built";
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

// The program's fonts measure where labels go; a document without labels does without
// them. A copy of the tool whose program folder has no fonts.dat says so when it loads them.
TEST_F(QmtoolTex, LoadsTheProgramFontsOnlyForADocumentWithLabels)
{
    const fs::path bin = dir_ / "copy" / "bin";
    fs::create_directories(bin);
    fs::create_directories(dir_ / "copy" / "data");
    fs::copy_file(qmtool_, bin / "qmtool");
    const std::string copy = (bin / "qmtool").string();
    const std::pair<const char*, bool> cases[] = {{"Plain text only.\\par\n", false},
                                                  {"Text\\special{here} after a glyph.\\par\n", true}};
    for (const auto& [source, loads] : cases) {
        qmtest::write_file(dir_ / "q.tex", source);
        const qmtest::RunResult run = qmtest::run_program(
            {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", copy, "tex", "--fmt", format_, "q.tex", "q.dvi"}, dir_);
        EXPECT_EQ(run.status, 0) << source << run.output;
        EXPECT_EQ(run.output.find("fonts.dat") != std::string::npos, loads) << source << run.output;
    }
}

TEST_F(QmtoolTex, RefusesBadArguments)
{
    qmtest::write_file(dir_ / "q.tex", "x");
    EXPECT_NE(tex({"q.tex", "q.dvi"}).status, 0);                                     // no format
    EXPECT_NE(tex({"--fmt", format_, "--hsize", "1,5", "q.tex", "q.dvi"}).status, 0); // not a C number
    EXPECT_NE(tex({"--fmt", format_, "--hsize", "-3", "q.tex", "q.dvi"}).status, 0);
    EXPECT_NE(tex({"--fmt", "nothere.fmt", "q.tex", "q.dvi"}).status, 0);
    EXPECT_NE(tex({"--fmt", format_, "nothere.tex", "q.dvi"}).status, 0);
    EXPECT_FALSE(fs::exists(dir_ / "q.dvi"));
}

} // namespace

// A DVI of more than a megabyte is written in pieces: the file must still be the whole
// DVI, its postamble where the trailer points and the last page where the postamble does.
TEST_F(QmtoolTex, WritesALargeDviWholeAndReportsAFailedWrite)
{
    std::string source = "\\hsize=6.5in \\vsize=8.9in\n";
    for (int i = 0; i < 2000; ++i) {
        source += "Paragraph " + std::to_string(i) + ":";
        for (int k = 0; k < 7; ++k)
            source += " the quick brown fox jumps over the lazy dog and runs away,";
        source += "\n\n";
    }
    source += "\\bye\n";
    qmtest::write_file(dir_ / "big.tex", source);
    const std::string plain = (fs::path(QM_DATA_DIR) / "plain.fmt").string();
    const qmtest::RunResult run = tex({"--fmt", plain, "big.tex", "big.dvi"});
    ASSERT_EQ(run.status, 0) << run.output;

    const std::string dvi = qmtest::read_file(dir_ / "big.dvi");
    ASSERT_GT(dvi.size(), std::size_t(1) << 20);
    EXPECT_EQ(dvi.size() % 4, 0u);
    auto byte = [&dvi](std::size_t at) { return static_cast<unsigned char>(dvi.at(at)); };
    auto pointer = [&byte](std::size_t at) {
        return (std::size_t(byte(at)) << 24) | (std::size_t(byte(at + 1)) << 16) | (std::size_t(byte(at + 2)) << 8) |
               std::size_t(byte(at + 3));
    };
    EXPECT_EQ(byte(0), 247); // pre
    std::size_t end = dvi.size() - 1;
    while (end > 0 && byte(end) == 223)
        --end;
    ASSERT_EQ(byte(end), 2);       // the DVI version after post_post's pointer
    ASSERT_EQ(byte(end - 5), 249); // post_post
    const std::size_t post = pointer(end - 4);
    ASSERT_EQ(byte(post), 248);              // post
    EXPECT_EQ(byte(pointer(post + 1)), 139); // the last page's bop

    // A DVI that cannot be written is an error, not a success.
    const qmtest::RunResult unwritable = tex({"--fmt", plain, "big.tex", "no-such-folder/big.dvi"});
    EXPECT_EQ(unwritable.status, 1);
}
