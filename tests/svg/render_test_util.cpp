#include "render_test_util.h"

#include "svg_test_util.h"

#include "svg/gdiplus_renderer.h"

#include <cstdlib>

namespace svgtest {

bool render_svg_text(const std::string& text, gfx::ImageCanvas& canvas)
{
    SVG::Document document;
    if (!load_svg_text(document, text))
        return false;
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
                break;
            }
    return first >= 0;
}

bool ink_columns(const gfx::ImageCanvas& canvas, int y0, int y1, int& first, int& last)
{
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

} // namespace svgtest
