// The program's own format through the runner: the label specials a question's text
// leaves for the program (end of material, number anchor, break points, pictures),
// the width asked for, colour and wide characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_environment.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"

namespace {

class QuizmintFormat : public ::testing::Test {
protected:
    static void SetUpTestSuite() { format_ = qmtest::read_file(std::filesystem::path(QM_DATA_DIR) / "quizmint.fmt"); }
    void SetUp() override { texwx::load_format_bytes(format_); }

    static TexResult labelled(const std::string& source, double hsize)
    {
        TexResult r = texwx::run_tex(source, hsize);
        r.compute_labels(1.0);
        return r;
    }

    static std::string format_;
};

std::string QuizmintFormat::format_;

const char* const question =
    "\\qnum Work out the area of the rectangle below, giving your answer in square centimetres.\\par\n"
    "\\realfigure{rect}{40}{25}\\par\n"
    "\\beginlist\\item\nits perimeter;\n\\item\nits area;\n\\item\nits diagonal.\n\\endlist\n";

TEST_F(QuizmintFormat, QuestionLeavesEveryLabelWhereTheProgramLooks)
{
    TexResult r = labelled(question, 150);
    ASSERT_FALSE(r.dvi().empty());
    const auto& eop = r.label_positions("eop");
    const auto& qnum = r.label_positions("qnum");
    const auto& bp = r.label_positions("bp");
    const auto& pic = r.label_positions(":rect");
    ASSERT_EQ(eop.size(), 1u);
    ASSERT_EQ(qnum.size(), 1u);
    ASSERT_EQ(bp.size(), 3u);
    ASSERT_EQ(pic.size(), 1u);
    // The material starts at the origin: the number anchor is at the start of the first
    // line, on its baseline (\topskip 10pt below the top), where the page sets the number.
    EXPECT_NEAR(qnum[0].first, 0, 0.01);
    EXPECT_NEAR(qnum[0].second, 10 * 25.4 / 72.27, 0.01);
    // The picture's corner is at the left margin below the first paragraph and it
    // takes its 25 mm before the list.
    EXPECT_NEAR(pic[0].first, 0, 0.01);
    EXPECT_GT(pic[0].second, 3);
    EXPECT_GT(bp[0].second, pic[0].second + 24.99);
    EXPECT_LT(bp[0].second, bp[1].second);
    EXPECT_LT(bp[1].second, bp[2].second);
    // The end of the material is below the last item, not at the bottom of a page.
    EXPECT_GT(eop[0].second, bp[2].second);
    EXPECT_LT(eop[0].second, bp[2].second + 10);
}

TEST_F(QuizmintFormat, NarrowerWidthMakesTallerMaterial)
{
    TexResult wide = labelled(question, 150);
    TexResult narrow = labelled(question, 70);
    EXPECT_GT(narrow.label_positions("eop")[0].second, wide.label_positions("eop")[0].second);
}

TEST_F(QuizmintFormat, DefaultWidthIsTheQuestionWidth)
{
    EXPECT_EQ(texwx::run_tex(std::string(question), 0).dvi(), texwx::run_tex(std::string(question), 150).dvi());
}

TEST_F(QuizmintFormat, MagnificationScalesLabelPositions)
{
    const std::string body = "\\hrule height 10mm\\special{here}";
    TexResult plain = labelled(body, 0);
    TexResult mag = labelled("\\mag=900\n" + body, 0);
    ASSERT_EQ(plain.label_positions("here").size(), 1u);
    ASSERT_EQ(mag.label_positions("here").size(), 1u);
    EXPECT_NEAR(plain.label_positions("here")[0].second, 10, 0.01);
    EXPECT_NEAR(mag.label_positions("here")[0].second, 9, 0.01);
}

TEST_F(QuizmintFormat, ColourAndWideCharactersReachTheDvi)
{
    const std::string dvi = texwx::run_tex(std::string("\\red{Wrong} and \\U+03A9."), 0).dvi();
    EXPECT_NE(dvi.find("!rgb 255 0 0"), std::string::npos);
    EXPECT_NE(dvi.find("!rgb 0 0 0"), std::string::npos);
    EXPECT_NE(dvi.find(std::string("\x86\x03\xa9", 3)), std::string::npos); // put2 U+03A9
}

TEST_F(QuizmintFormat, ListsNumberTheirPartsWithLetters)
{
    const std::string one = texwx::run_tex(std::string("\\beginlist\\item\nx\n\\endlist"), 0).dvi();
    const std::string two = texwx::run_tex(std::string("\\beginlist\\item\nx\n\\item\ny\n\\endlist"), 0).dvi();
    // "(a)" then "(b)": the label characters of the second item are in the DVI.
    EXPECT_NE(one.find("(a)"), std::string::npos);
    EXPECT_NE(two.find("(b)"), std::string::npos);
    EXPECT_EQ(one.find("(b)"), std::string::npos);
}

} // namespace
