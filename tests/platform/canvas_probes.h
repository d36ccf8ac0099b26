// Colour tests and pixel counts over a rendered canvas, for the metafile players' tests.
#pragma once

#include "platform/graphics/image_canvas.h"

namespace qmtest {

inline bool is_dark(gfx::Color c)
{
    return c.GetR() < 90 && c.GetG() < 90 && c.GetB() < 90;
}
inline bool is_white(gfx::Color c)
{
    return c.GetR() > 235 && c.GetG() > 235 && c.GetB() > 235;
}
inline bool is_red(gfx::Color c)
{
    return c.GetR() > 200 && c.GetG() < 60 && c.GetB() < 60;
}
inline bool is_green(gfx::Color c)
{
    return c.GetG() > 200 && c.GetR() < 60 && c.GetB() < 60;
}
inline bool is_blue(gfx::Color c)
{
    return c.GetB() > 200 && c.GetR() < 60 && c.GetG() < 60;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) (the whole canvas by default) that pred holds for.
inline int count(const gfx::ImageCanvas& c, bool (*pred)(gfx::Color), int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    if (x1 < 0)
        x1 = c.width();
    if (y1 < 0)
        y1 = c.height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += pred(c.pixel(x, y));
    return n;
}

} // namespace qmtest
