// The PDF canvas: pages of their own paper sizes, millimetres from the paper's corner,
// hairlines one printer pixel wide, and refusals that leave no broken file behind.
#include "test_environment.h"
#include "platform/graphics/pdf_canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool have_poppler()
{
    return qmtest::run_shell("pdfinfo -v >/dev/null 2>&1") == 0 &&
           qmtest::run_shell("pdftoppm -v >/dev/null 2>&1") == 0;
}

// Runs of blanks as one space.
std::string squeezed(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

// A grey-level raster of one page at 10 pixels per millimetre.
struct Raster {
    int width = 0, height = 0;
    std::string pixels;
    int at(int x, int y) const { return (unsigned char)pixels[size_t(y) * width + x]; }
};

Raster rasterize(const fs::path& pdf, int page)
{
    const fs::path base = pdf.parent_path() / ("r" + std::to_string(page));
    const auto run = qmtest::run_program({"pdftoppm", "-r", "254", "-gray", "-f", std::to_string(page), "-l",
                                          std::to_string(page), "-singlefile", pdf.string(), base.string()});
    EXPECT_EQ(run.status, 0);
    std::istringstream in(qmtest::read_file(base.string() + ".pgm"));
    Raster r;
    std::string magic;
    int maxval = 0;
    in >> magic >> r.width >> r.height >> maxval;
    in.get();
    r.pixels.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(r.pixels.size(), size_t(r.width) * r.height);
    return r;
}

TEST(PdfCanvas, PagesKeepTheirPaperAndMillimetres)
{
    if (!have_poppler())
        GTEST_SKIP() << "poppler-utils missing";
    const fs::path dir = qmtest::make_temp_dir("pdf");
    const fs::path pdf = dir / "two.pdf";
    {
        gfx::PdfCanvas canvas(pdf.string());
        ASSERT_TRUE(canvas.ok());
        ASSERT_TRUE(canvas.begin_page(210, 297));
        // A 10 x 5 mm block 20 mm from the left, 30 mm from the top.
        canvas.graphics().FillRectangle(gfx::SolidBrush(gfx::Color(0, 0, 0)), 20, 30, 10, 5);
        ASSERT_TRUE(canvas.begin_page(215.9, 279.4));
        // A hairline (pen width 0) across the page at 100 mm.
        canvas.graphics().DrawLine(gfx::Pen(gfx::Color(0, 0, 0), 0), 10, 100, 200, 100);
        ASSERT_NE(canvas.context(), nullptr);
        EXPECT_EQ(canvas.page_count(), 2);
        EXPECT_TRUE(canvas.finish());
    }
    const std::string info = squeezed(
        qmtest::run_program({"pdfinfo", "-box", "-f", "1", "-l", "2", pdf.string()}).output);
    EXPECT_NE(info.find("Pages: 2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 1 MediaBox: 0.00 0.00 595.28 841.89"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 MediaBox: 0.00 0.00 612.00 792.00"), std::string::npos) << info;

    const Raster first = rasterize(pdf, 1);
    EXPECT_LT(first.at(250, 325), 64);  // inside the block
    EXPECT_GT(first.at(195, 325), 192); // left of it
    EXPECT_GT(first.at(250, 295), 192); // above it
    EXPECT_GT(first.at(305, 325), 192); // right of it

    // The hairline is drawn (not nothing) and thin: at 600 dpi it covers well under a
    // pixel of this 254 dpi raster.
    const Raster second = rasterize(pdf, 2);
    int darkest = 255, inked = 0;
    for (int y = 990; y <= 1010; ++y) {
        darkest = std::min(darkest, second.at(1000, y));
        inked += second.at(1000, y) < 250;
    }
    EXPECT_LT(darkest, 200);
    EXPECT_LE(inked, 2);
}

TEST(PdfCanvas, RefusesWhatIsNoPaperAndUnwritableFiles)
{
    const fs::path dir = qmtest::make_temp_dir("pdf");
    gfx::PdfCanvas canvas((dir / "x.pdf").string());
    ASSERT_TRUE(canvas.ok());
    for (auto [w, h] : {std::pair{0.0, 297.0}, {210.0, -1.0}, {1e9, 297.0}, {std::nan(""), 297.0}})
        EXPECT_FALSE(canvas.begin_page(w, h)) << w << " x " << h;
    EXPECT_EQ(canvas.context(), nullptr);
    EXPECT_EQ(canvas.page_count(), 0);

    gfx::PdfCanvas nowhere((dir / "missing" / "folder" / "x.pdf").string());
    EXPECT_FALSE(nowhere.ok());
    EXPECT_FALSE(nowhere.begin_page(210, 297));
    EXPECT_FALSE(nowhere.finish());
}

} // namespace
