// The drawing-layer renderer against rsvg-convert: our mm-based cases and the in-subset
// W3C reference tests of librsvg's test suite, within a tolerance; the known divergences
// of our SVG subset as separate cases that must differ; librsvg's crash files drawn to
// the end.
#include "child_process.h"
#include "render_test_util.h"
#include "svg_test_util.h"

#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "svg/gdiplus_renderer.h"
#include "svg/svg_document.h"
#include "svg/value_parsers.h"
#include "tex/files/tex_exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using svgtest::compare;
using svgtest::Difference;
using svgtest::load_png;

const fs::path kCases = fs::path(QM_SOURCE_DIR) / "tests/svg/render";
const fs::path kRsvgFixtures = "/usr/libexec/installed-tests/RSVG/fixtures";

bool have_rsvg_convert()
{
    static const bool found = qmtest::run_shell("rsvg-convert --version > /dev/null 2>&1") == 0;
    return found;
}

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path scratch(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / "qm-svg-compare";
    fs::create_directories(dir);
    return dir / name;
}

// Draws the document with our renderer into a canvas of `width` x `height` pixels at
// 96 dpi, at its own size or stretched from it to the canvas.
std::unique_ptr<gfx::ImageCanvas> render_ours(SVG::Document& document, int width, int height, bool stretch)
{
    SVG::GdiplusRenderer builder(nullptr);
    document.Build(builder);
    double x = 0, y = 0, w = 0, h = 0;
    document.GetBBox(x, y, w, h);
    auto canvas = std::make_unique<gfx::ImageCanvas>(width, height, 96.0);
    gfx::Graphics& graphics = canvas->graphics();
    graphics.SetPageUnit(gfx::Unit::Point);
    if (stretch && w > 0 && h > 0)
        graphics.ScaleTransform(width / (w * 96.0 / 72.0), height / (h * 96.0 / 72.0));
    SVG::GdiplusRenderer renderer(&graphics);
    document.Draw(renderer);
    return canvas;
}

// rsvg-convert's rendering at 96 dpi on white; null when it failed.
std::unique_ptr<gfx::ImageCanvas> render_rsvg(const fs::path& svg, const std::string& name)
{
    const fs::path out = scratch(name + "-rsvg.png");
    const std::string command = "rsvg-convert -d 96 -p 96 -b white '" + svg.string() + "' -o '" + out.string() +
                                "' 2>/dev/null";
    if (qmtest::run_shell(command) != 0)
        return nullptr;
    return load_png(out.string());
}

// Our case file against rsvg-convert at the case's own size.
Difference compare_case(const std::string& name)
{
    const fs::path svg = kCases / (name + ".svg");
    auto theirs = render_rsvg(svg, name);
    EXPECT_TRUE(theirs) << name;
    if (!theirs)
        return {};
    SVG::Document document;
    EXPECT_TRUE(svgtest::load_svg_text(document, read_text(svg))) << name;
    auto ours = render_ours(document, theirs->width(), theirs->height(), false);
    ours->save_png(scratch(name + "-ours.png").string());
    return compare(*ours, *theirs);
}

class SvgRenderCompare : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!have_rsvg_convert())
            GTEST_SKIP() << "rsvg-convert is not installed (librsvg2-bin)";
    }
};

TEST_F(SvgRenderCompare, OurCasesMatchRsvg)
{
    struct Case {
        const char* name;
        double max_mean;
        double max_bad;
    };
    const Case cases[] = {
        // Anti-aliasing of edges differs by a few levels.
        {"shapes", 3.0, 0.025},
        {"paths", 3.0, 0.025},
        {"arcs", 3.0, 0.025},
        {"strokes", 3.0, 0.025},
        {"transforms", 3.0, 0.025},
        {"fill_rules", 3.0, 0.025},
        // Glyph outlines agree; hinting and anti-aliasing of small text do not quite.
        {"text", 6.0, 0.05},
    };
    for (const Case& c : cases) {
        const Difference d = compare_case(c.name);
        ASSERT_TRUE(d.same_size) << c.name;
        EXPECT_LE(d.mean, c.max_mean) << c.name;
        EXPECT_LE(d.bad, c.max_bad) << c.name;
    }
}

// Where our SVG subset reads a file differently from the SVG standard, the pictures
// must differ: a match here would mean the subset's rule was lost.
TEST_F(SvgRenderCompare, KnownDivergencesDiffer)
{
    const char* cases[] = {
        "divergence_dashes_in_pen_widths", // dash lengths count in multiples of the pen width
        "divergence_colour_names",         // only six colour names are known
        "divergence_smooth_curve",         // S does not reflect the previous control point
        "divergence_clip_box",             // the "clip: box()" group extension
    };
    for (const char* name : cases) {
        const Difference d = compare_case(name);
        ASSERT_TRUE(d.same_size) << name;
        EXPECT_GT(d.bad, 0.01) << name;
    }
}

// W3C tests of librsvg's suite whose drawing stays inside our subset (no S reflection,
// one-argument transforms, short colours, gradients or use). Their numbers are pixels
// while ours are millimetres: each is drawn with its view box taken as its size and
// stretched to the reference picture. Their captions use a font we do not have, so
// the tolerance covers the missing text (about 2 to 3 % of the pixels).
TEST_F(SvgRenderCompare, InSubsetReftestsMatchTheirReferences)
{
    const fs::path dir = kRsvgFixtures / "reftests/svg1.1";
    if (!fs::exists(dir))
        GTEST_SKIP() << "librsvg2-tests is not installed";
    struct Case {
        const char* name;
        double max_mean;
        double max_bad;
    };
    const Case cases[] = {
        {"coords-trans-01-b", 7.0, 0.035}, {"coords-trans-02-t", 7.0, 0.035}, {"coords-trans-03-t", 7.0, 0.035},
        {"coords-trans-04-t", 7.0, 0.035}, {"coords-trans-05-t", 7.0, 0.035}, {"coords-trans-06-t", 7.0, 0.035},
        {"coords-trans-07-t", 7.0, 0.035}, {"paths-data-12-t", 7.0, 0.035},   {"paths-data-13-t", 7.0, 0.035},
        {"paths-data-15-t", 7.0, 0.035},   {"paths-data-17-f", 7.0, 0.035},   {"painting-stroke-09-t", 7.0, 0.035},
    };
    for (const Case& c : cases) {
        const std::string text = read_text(dir / (std::string(c.name) + ".svg"));
        auto reference = load_png((dir / (std::string(c.name) + "-ref.png")).string());
        ASSERT_TRUE(reference) << c.name;
        SVG::Document document;
        ASSERT_TRUE(svgtest::load_svg_text(document, text)) << c.name;
        std::vector<std::string> box;
        split_string(document.GetAttribute("viewBox"), " ,", true, box);
        ASSERT_EQ(box.size(), 4u) << c.name;
        document.SetAttribute("width", box[2]);
        document.SetAttribute("height", box[3]);
        auto ours = render_ours(document, reference->width(), reference->height(), true);
        ours->save_png(scratch(std::string(c.name) + "-ours.png").string());
        const Difference d = compare(*ours, *reference);
        EXPECT_LE(d.mean, c.max_mean) << c.name;
        EXPECT_LE(d.bad, c.max_bad) << c.name;
    }
}

} // namespace

// librsvg's crash files: read, built and drawn to the end (the sanitizers watch).
TEST(SvgRenderHostile, LibrsvgCrashFilesDraw)
{
    int drawn = 0;
    for (const char* folder : {"crash", "render-crash"}) {
        const fs::path dir = kRsvgFixtures / folder;
        if (!fs::exists(dir))
            GTEST_SKIP() << "librsvg2-tests is not installed";
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".svg")
                continue;
            SVG::Document document;
            if (!svgtest::load_svg_text(document, read_text(entry.path())))
                continue;
            try {
                render_ours(document, 120, 120, true);
            } catch (const texwx::DviError&) {
                // A typeset image that cannot be read reaches the caller, as it should.
            }
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 20);
}
