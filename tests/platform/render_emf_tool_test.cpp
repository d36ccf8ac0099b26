// qmtool render-emf: metafile pictures drawn at their physical size into PNG files.
#include "emf_writer.h"
#include "wmf_writer.h"

#include "platform/graphics/image.h"
#include "platform/graphics/types.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <string>

using qmtest::EmfWriter;

namespace {

std::unique_ptr<gfx::Bitmap> read_png(const std::filesystem::path& path)
{
    std::string bytes = qmtest::read_file(path);
    return gfx::Bitmap::FromPng(bytes.data(), bytes.size());
}

void write_emf(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    qmtest::write_file(path, std::string(bytes.begin(), bytes.end()));
}

} // namespace

// Draws one EMF twice: 2 x 1 inch comes out as 192 x 96 pixels with no option (96 per inch) and as
// 600 x 300 with --dpi 300.
TEST(RenderEmfTool, DrawsAtThePhysicalSizeAndResolution)
{
    auto dir = qmtest::make_temp_dir("render-emf");
    EmfWriter w(5080, 2540); // 2 x 1 inch
    w.create_brush(1, 0, qmtest::kBlack);
    w.select(1);
    w.rectangle(0, 0, 100, 100);
    write_emf(dir / "a.emf", w.finish());
    struct Case {
        std::vector<std::string> extra;
        int width, height;
    } cases[] = {{{}, 192, 96}, {{"--dpi", "300"}, 600, 300}};
    for (const Case& c : cases) {
        std::vector<std::string> argv = {QMTOOL_ALL_PATH, "render-emf", (dir / "a.emf").string(),
                                         (dir / "a.png").string()};
        // The extra options go after the input and output paths, so they parse the same way as
        // they would in front of them.
        argv.insert(argv.end(), c.extra.begin(), c.extra.end());
        auto result = qmtest::run_program(argv);
        // On failure the message shows the tool's own output.
        ASSERT_EQ(result.status, 0) << result.output;
        auto png = read_png(dir / "a.png");
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->GetWidth(), c.width);
        EXPECT_EQ(png->GetHeight(), c.height);
    }
}

TEST(RenderEmfTool, RefusesWhatItCannotDraw)
{
    auto dir = qmtest::make_temp_dir("render-emf-bad");
    qmtest::write_file(dir / "junk.emf", "not a metafile");
    EmfWriter huge(100000000, 100); // a kilometre wide
    write_emf(dir / "huge.emf", huge.finish());
    const std::string out = (dir / "out.png").string();
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"render-emf"}, 2},
        {{"render-emf", (dir / "missing.emf").string(), out}, 1},
        {{"render-emf", (dir / "junk.emf").string(), out}, 1},
        {{"render-emf", (dir / "huge.emf").string(), out}, 1},
        {{"render-emf", (dir / "junk.emf").string(), out, "--dpi", "-3"}, 2},
        {{"render-emf", (dir / "junk.emf").string(), out, "--dpi", "abc"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {QMTOOL_ALL_PATH};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // The last argument identifies which case failed.
        EXPECT_EQ(qmtest::run_program(argv).status, c.status) << c.args.back();
    }
    // No failing run leaves out.png behind, including the --dpi cases, which fail on the option
    // before the junk input is read.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(RenderEmfTool, SaysSoWhenAPictureDrawsNothing)
{
    auto dir = qmtest::make_temp_dir("render-emf-empty");
    EmfWriter empty(2000, 2000);
    // The picture holds only an EMF+ header and one record, so the tool has nothing it would draw.
    empty.plus_header(false);  // an EMF+ picture with nothing we draw
    empty.plus(0x401E, 0, {}); // anti-aliasing mode only
    write_emf(dir / "empty.emf", empty.finish());
    EmfWriter drawn(2000, 2000);
    drawn.create_brush(1, 0, qmtest::kBlack);
    drawn.select(1);
    drawn.rectangle(0, 0, 40, 40);
    write_emf(dir / "drawn.emf", drawn.finish());
    for (const char* name : {"empty", "drawn"}) {
        // In the shell, 2>&1 >/dev/null sends stderr into the captured output and discards stdout,
        // so only the warnings are searched; exec makes the shell's status the tool's own.
        std::string command = std::string("exec '") + QMTOOL_ALL_PATH + "' render-emf '" + (dir / name).string() +
                              ".emf' '" + (dir / name).string() + ".png' 2>&1 >/dev/null";
        auto result = qmtest::run_program({"/bin/sh", "-c", command});
        EXPECT_EQ(result.status, 0) << name; // the PNG is still written
        // The "draws nothing" warning must appear for the empty picture and must not appear for
        // the drawn one.
        EXPECT_EQ(result.output.find("draws nothing") != std::string::npos, std::string(name) == "empty")
            << name << ": " << result.output;
    }
}

TEST(RenderEmfTool, WindowsMetafilesDrawAtTheirPlaceableSize)
{
    auto dir = qmtest::make_temp_dir("render-wmf");
    // A box of 2880 x 1440 units at 1440 units per inch is 2 x 1 inch, so it gives the same 192 x
    // 96 pixels as the EMF case.
    qmtest::WmfWriter w(qmtest::WmfBox{0, 0, 2880, 1440, 1440}); // 2 x 1 inch
    w.create_brush(0, qmtest::kWmfBlack);
    w.select(0);
    w.rectangle(0, 0, 1440, 1440);
    // The bytes are WMF; write_emf only writes them out, whatever the format.
    write_emf(dir / "a.wmf", w.finish());
    auto result = qmtest::run_program(
        {QMTOOL_ALL_PATH, "render-emf", (dir / "a.wmf").string(), (dir / "a.png").string()});
    ASSERT_EQ(result.status, 0) << result.output;
    auto png = read_png(dir / "a.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->GetWidth(), 192);
    EXPECT_EQ(png->GetHeight(), 96);
}
