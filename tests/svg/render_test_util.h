#pragma once
// Drawing SVG text through the drawing-layer renderer onto a white canvas, and reading
// what landed there.
#include "platform/graphics/image_canvas.h"
#include "svg/svg_document.h"

#include <memory>
#include <string>

namespace svgtest {

// Loads `text`, builds it and draws it on the canvas with the page unit in points.
// False when the text is not an SVG document.
bool render_svg_text(const std::string& text, gfx::ImageCanvas& canvas);

// A pixel is "ink" when it is clearly darker or more coloured than white.
bool is_ink(gfx::Color c);
// Rows [first, last] holding ink inside the columns [x0, x1); false when there is none.
bool ink_rows(const gfx::ImageCanvas& canvas, int x0, int x1, int& first, int& last);
bool ink_columns(const gfx::ImageCanvas& canvas, int y0, int y1, int& first, int& last);
int ink_count(const gfx::ImageCanvas& canvas);

// A PNG file composited on white into a canvas of its own size; null when unreadable.
std::unique_ptr<gfx::ImageCanvas> load_png(const std::string& path);

struct Difference {
    double mean = 0; // mean absolute difference per channel, 0..255
    double bad = 0;  // fraction of pixels with a channel differing by more than 64
    bool same_size = false;
};
Difference compare(const gfx::ImageCanvas& a, const gfx::ImageCanvas& b);

} // namespace svgtest
