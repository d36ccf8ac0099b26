// qmtool render-dvi and qmtool labels on DVI made by Debian's TeX.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "test_environment.h"
#include "tex_dvi_support.h"

namespace {

namespace fs = std::filesystem;

// Skips each test when the qmtool binary or the system's TeX is missing; otherwise every test gets
// its own fresh temporary folder.
class TexDviTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmtool_ = qmtest::binary_dir() / "bin" / "qmtool-all";
        if (!fs::exists(qmtool_))
            GTEST_SKIP() << "qmtool is not built";
        if (!dvitest::have_tex())
            GTEST_SKIP() << "Debian's tex is not installed";
        dir_ = qmtest::make_temp_dir("tool");
    }
    fs::path qmtool_;
    fs::path dir_;
};

TEST_F(TexDviTool, RenderDviWritesThePageOfStoryTex)
{
    // kpsewhich prints the file's path, and only its first line is used.
    const qmtest::RunResult found = qmtest::run_program({"/usr/bin/kpsewhich", "story.tex"});
    std::string story = found.output.substr(0, found.output.find('\n'));
    if (found.status != 0 || story.empty())
        GTEST_SKIP() << "story.tex is not installed";
    const std::string dvi = dvitest::dvi_from_tex(qmtest::read_file(story), "story");
    ASSERT_FALSE(dvi.empty());
    qmtest::write_file(dir_ / "story.dvi", dvi);
    const qmtest::RunResult run = qmtest::run_program(
        {qmtool_.string(), "render-dvi", "story.dvi", "story.png", "--dpi", "72"}, dir_);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string png = qmtest::read_file(dir_ / "story.png");
    // The size floor is a rough sign of real image content. A PNG file starts with one byte
    // followed by "PNG".
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // A page that does not exist is an error.
    EXPECT_NE(qmtest::run_program({qmtool_.string(), "render-dvi", "story.dvi", "x.png", "--page", "2"}, dir_).status,
              0);
    // A failed render must leave no output file behind.
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

TEST_F(TexDviTool, RenderDviNamesTheDamageThatCutsAPageShort)
{
    const std::string dvi = dvitest::dvi_from_tex(dvitest::data_source("tex_dvi_labels.tex"));
    ASSERT_GT(dvi.size(), 200u);
    // Page 1's contents start after the preamble (15 bytes and a comment) and its bop.
    const std::size_t contents = 15 + static_cast<unsigned char>(dvi[14]) + 45;
    std::string undefined = dvi;
    // Overwrites the first command of page 1 with byte 250, which the expected message reports as
    // an undefined command.
    undefined[contents] = char(250);
    struct Case {
        const char* what;
        std::string dvi;
        const char* page;
        const char* reported;
    };
    // Cutting the file 4 bytes into page 1 leaves no complete page, so asking for page 1 or page 2
    // reports the same damage. Only the whole file, which has 2 pages, reports the missing page as
    // absent.
    const Case cases[] = {
        {"cut short in page 1", dvi.substr(0, contents + 4), "1",
         "is damaged: truncated DVI command after 0 complete pages; page 1 cannot be drawn"},
        {"cut short, a later page asked for", dvi.substr(0, contents + 4), "2",
         "is damaged: truncated DVI command after 0 complete pages; page 2 cannot be drawn"},
        {"an undefined command in page 1", undefined, "1",
         "is damaged: undefined DVI command 250 after 0 complete pages; page 1 cannot be drawn"},
        {"whole, a page it does not have", dvi, "3", "has no page 3 (it has 2)"},
    };
    for (const Case& c : cases) {
        qmtest::write_file(dir_ / "d.dvi", c.dvi);
        // Runs through sh so that 2>&1 merges stderr into the captured output, where the messages
        // are matched. The qmtool path is quoted for the shell.
        const qmtest::RunResult run = qmtest::run_program(
            {"/bin/sh", "-c", "'" + qmtool_.string() + "' render-dvi d.dvi d.png --page " + c.page + " 2>&1"}, dir_);
        // Every damaged or missing page must give exit status 1, name the problem and write no
        // PNG.
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.reported), std::string::npos) << c.what << ": " << run.output;
        EXPECT_FALSE(fs::exists(dir_ / "d.png")) << c.what;
    }
}

TEST_F(TexDviTool, LabelsListsEveryNameWithItsPositions)
{
    qmtest::write_file(dir_ / "labels.dvi", dvitest::dvi_from_tex(dvitest::data_source("tex_dvi_labels.tex")));
    const qmtest::RunResult run = qmtest::run_program({qmtool_.string(), "labels", "labels.dvi"}, dir_);
    ASSERT_EQ(run.status, 0);
    // The label placed at the page's origin is printed with three decimals.
    EXPECT_NE(run.output.find("corner (0.000, 0.000)\n"), std::string::npos) << run.output;
    // Both places of "twice", 40pt (14.058 mm) apart on one line.
    const std::size_t twice = run.output.find("twice (");
    ASSERT_NE(twice, std::string::npos) << run.output;
    const std::string line = run.output.substr(twice, run.output.find('\n', twice) - twice);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "twice (%lf, %lf) (%lf, %lf)", &x1, &y1, &x2, &y2), 4) << line;
    // 40pt is 40 / 72.27 × 25.4 ≈ 14.058 mm. The tolerance absorbs the three-decimal rounding of
    // each printed coordinate.
    EXPECT_NEAR(x2 - x1, 14.058, 0.002);
    // Both labels sit on one line, so their printed y values must match exactly.
    EXPECT_EQ(y1, y2);
}

} // namespace
