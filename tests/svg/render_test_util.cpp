/*
 * Pixel-test helpers: render_svg_text draws SVG text through the drawing-layer renderer, the ink
 * functions locate dark or coloured pixels, and load_png with compare measures a canvas against a
 * reference image.
 */
#include "render_test_util.h"

#include "svg_test_util.h"

#include "svg/gdiplus_renderer.h"

#include "platform/graphics/image.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace svgtest {

bool render_svg_text(const std::string& text, gfx::ImageCanvas& canvas)
{
    SVG::Document document;
    if (!load_svg_text(document, text))
        return false;
    // The document is built with a renderer holding no graphics, then drawn with a second renderer
    // bound to the canvas.
    SVG::GdiplusRenderer builder(nullptr);
    document.Build(builder);
    gfx::Graphics& graphics = canvas.graphics();
    graphics.SetPageUnit(gfx::Unit::Point);
    SVG::GdiplusRenderer renderer(&graphics);
    document.Draw(renderer);
    return true;
}

bool is_ink(gfx::Color c)
{
    // A pixel is ink when any channel is under 160: white or a grey of 200 is not ink, while pure
    // yellow (255, 255, 0) is.
    return c.GetR() < 160 || c.GetG() < 160 || c.GetB() < 160;
}

bool ink_rows(const gfx::ImageCanvas& canvas, int x0, int x1, int& first, int& last)
{
    first = -1;
    last = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (is_ink(canvas.pixel(x, y))) {
                if (first < 0)
                    first = y;
                last = y;
                // The break leaves the row at its first ink pixel; first is set once, and last
                // moves to every later row that holds ink.
                break;
            }
    return first >= 0;
}

bool ink_columns(const gfx::ImageCanvas& canvas, int y0, int y1, int& first, int& last)
{
    // This is the same scan as ink_rows with rows and columns swapped.
    first = -1;
    last = -1;
    for (int x = 0; x < canvas.width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (is_ink(canvas.pixel(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first >= 0;
}

int ink_count(const gfx::ImageCanvas& canvas)
{
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (is_ink(canvas.pixel(x, y)))
                ++count;
    return count;
}

std::unique_ptr<gfx::ImageCanvas> load_png(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    auto bitmap = gfx::Bitmap::FromPng(bytes.data(), bytes.size());
    if (!bitmap)
        return nullptr;
    auto canvas = std::make_unique<gfx::ImageCanvas>(bitmap->GetWidth(), bitmap->GetHeight());
    // Using pixel units and the bitmap's own size copies the image one to one onto the canvas.
    canvas->graphics().SetPageUnit(gfx::Unit::Pixel);
    canvas->graphics().DrawImage(*bitmap, 0, 0, bitmap->GetWidth(), bitmap->GetHeight());
    return canvas;
}

Difference compare(const gfx::ImageCanvas& a, const gfx::ImageCanvas& b)
{
    Difference d;
    d.same_size = a.width() == b.width() && a.height() == b.height();
    // Canvases of different sizes return at once with mean and bad left at 0, so same_size has to
    // be checked first.
    if (!d.same_size)
        return d;
    double sum = 0;
    long bad = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const gfx::Color p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = std::abs(p.GetR() - q.GetR()), dg = std::abs(p.GetG() - q.GetG()),
                      db = std::abs(p.GetB() - q.GetB());
            sum += dr + dg + db;
            // A pixel counts as bad when any one of its channels differs by more than 64.
            if (std::max({dr, dg, db}) > 64)
                ++bad;
        }
    const double pixels = static_cast<double>(a.width()) * a.height();
    // For example, in a 2x1 pair where one pixel differs by 30 per channel, a sum of 90 over 6
    // channels gives mean 15, and bad stays 0.
    d.mean = sum / (3 * pixels);
    d.bad = bad / pixels;
    return d;
}

} // namespace svgtest
