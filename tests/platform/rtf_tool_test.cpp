// qmtool rtf dump|write|render IN.rtf [OUT] [--width MM]: the model, our RTF and a PNG of
// the rich text laid out at a width.
#include "platform/graphics/image.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace fs = std::filesystem;

namespace {

// A title after a size change ("9A" must not be read as part of \fs28), a bold word, a
// Symbol bullet through \'B7, a Unicode character with its ANSI stand-in, and a centred
// second paragraph.
constexpr const char* kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset2 Symbol;}}\n"
    "\\pard\\fs28 9A Maths \\b Test\\b0  {\\f1\\'B7} \\u8364?5\\par\n"
    "\\pard\\qc\\fs20 Name:\\par}";

qmtest::RunResult qmtool(std::vector<std::string> args)
{
    args.insert(args.begin(), QMTOOL_ALL_PATH);
    return qmtest::run_program(args);
}

} // namespace

TEST(RtfTool, DumpListsTheModel)
{
    auto dir = qmtest::make_temp_dir("rtf-dump");
    qmtest::write_file(dir / "h.rtf", kHeader);
    // To standard output without OUT or with "-", to a file otherwise.
    auto to_stdout = qmtool({"rtf", "dump", (dir / "h.rtf").string()});
    ASSERT_EQ(to_stdout.status, 0);
    EXPECT_EQ(qmtool({"rtf", "dump", (dir / "h.rtf").string(), "-"}).output, to_stdout.output);
    ASSERT_EQ(qmtool({"rtf", "dump", (dir / "h.rtf").string(), (dir / "h.txt").string()}).status, 0);
    EXPECT_EQ(qmtest::read_file(dir / "h.txt"), to_stdout.output);
    const std::string& d = to_stdout.output;
    for (const char* expected :
         {"paragraph left", "[Times New Roman 14pt] \"9A Maths \"", "[Times New Roman 14pt b] \"Test\"",
          "[Symbol 14pt] \"\u2022\"", "\" \u20ac5\"", "paragraph center", "[Times New Roman 10pt] \"Name:\""})
        EXPECT_NE(d.find(expected), std::string::npos) << expected << "\n" << d;
    EXPECT_EQ(d.find("(read in part)"), std::string::npos);
}

TEST(RtfTool, WriteGivesSevenBitRtfThatReadsBackTheSame)
{
    auto dir = qmtest::make_temp_dir("rtf-write");
    qmtest::write_file(dir / "h.rtf", kHeader);
    ASSERT_EQ(qmtool({"rtf", "write", (dir / "h.rtf").string(), (dir / "once.rtf").string()}).status, 0);
    const std::string once = qmtest::read_file(dir / "once.rtf");
    for (unsigned char c : once)
        ASSERT_LT(c, 0x80) << once;
    EXPECT_NE(once.find("\\ansicpg1252"), std::string::npos);
    // The written RTF is a fixed point, and it holds the same text as the original.
    ASSERT_EQ(qmtool({"rtf", "write", (dir / "once.rtf").string(), (dir / "twice.rtf").string()}).status, 0);
    EXPECT_EQ(qmtest::read_file(dir / "twice.rtf"), once);
    EXPECT_EQ(richtext::read_rtf_bytes(once).paragraphs, richtext::read_rtf_bytes(kHeader).paragraphs);
}

TEST(RtfTool, RenderSavesAPngOfTheWidthAndSaysItsHeight)
{
    auto dir = qmtest::make_temp_dir("rtf-render");
    qmtest::write_file(dir / "h.rtf", kHeader);
    struct Case {
        std::vector<std::string> args; // after "rtf"
        double width_mm;
    } cases[] = {
        {{"render", (dir / "h.rtf").string(), (dir / "a.png").string()}, 170},
        {{"render", (dir / "h.rtf").string(), (dir / "a.png").string(), "--width", "65"}, 65},
        {{"--width", "120.5", "render", (dir / "h.rtf").string(), (dir / "a.png").string()}, 120.5},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"rtf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = qmtool(args);
        ASSERT_EQ(r.status, 0) << r.output;
        double w = 0, h = 0;
        ASSERT_EQ(std::sscanf(r.output.substr(r.output.find(": ") + 2).c_str(), "%lf x %lf mm", &w, &h), 2) << r.output;
        EXPECT_DOUBLE_EQ(w, c.width_mm);
        // Two lines of 14 and 10 points: about 8 mm, as the layout says.
        EXPECT_NEAR(h, richtext::layout_height(richtext::read_rtf_bytes(kHeader), c.width_mm), 0.01);
        EXPECT_GT(h, 7);
        EXPECT_LT(h, 12);
        std::string png = qmtest::read_file(dir / "a.png");
        auto bitmap = gfx::Bitmap::FromPng(png.data(), png.size());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetWidth(), int(std::ceil(c.width_mm * 150 / 25.4))); // 150 dpi
        EXPECT_EQ(bitmap->GetHeight(), int(std::ceil(h * 150 / 25.4)));
    }
}

TEST(RtfTool, RefusesBadCommandLinesAndSaysWhenInputWasReadInPart)
{
    auto dir = qmtest::make_temp_dir("rtf-bad");
    qmtest::write_file(dir / "h.rtf", kHeader);
    const std::string in = (dir / "h.rtf").string(), png = (dir / "out.png").string();
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"rtf"}, 2},
        {{"rtf", "dump"}, 2},
        {{"rtf", "show", in}, 2},
        {{"rtf", "render", in}, 2}, // render needs OUT
        {{"rtf", "dump", in, "a", "b"}, 2},
        {{"rtf", "render", in, png, "--width", "0"}, 2},
        {{"rtf", "render", in, png, "--width", "abc"}, 2},
        {{"rtf", "render", in, png, "--width", "3000"}, 2},
        {{"rtf", "dump", (dir / "missing.rtf").string()}, 1},
        {{"rtf", "write", in, (dir / "no" / "such" / "folder.rtf").string()}, 1},
        {{"rtf", "render", in, (dir / "no" / "such" / "folder.png").string()}, 1},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        EXPECT_EQ(qmtool(c.args).status, c.status) << line;
    }
    EXPECT_FALSE(fs::exists(png));
    // Groups nested beyond the reader's bound: what was read is dumped, marked as such.
    qmtest::write_file(dir / "deep.rtf", "{\\rtf1 start" + std::string(5000, '{') + "x" + std::string(5000, '}') + "}");
    auto deep = qmtool({"rtf", "dump", (dir / "deep.rtf").string()});
    EXPECT_EQ(deep.status, 0);
    EXPECT_NE(deep.output.find("(read in part)"), std::string::npos) << deep.output;
}
