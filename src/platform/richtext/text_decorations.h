#pragma once
// The lines drawn with text: underlines of every style, single and double strike-through.
// Each is a list of straight strokes (broken and wavy lines made of short ones), so that a
// metafile recorder draws them as the screen does. Lengths are in millimetres.
#include "platform/graphics/pen.h"
#include "platform/richtext/rich_text_model.h"

#include <vector>

namespace richtext {

struct Stroke {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0;
};

// The dashes of a broken line from x0 to x1 at y: `pattern` gives dashes and gaps in line
// widths, starting with a dash, laid from x = 0, so that pieces side by side continue one
// another's.
void broken_line(std::vector<Stroke>& out, const std::vector<double>& pattern, double x0, double x1, double y,
                 double width);

// The width of a single line of an underline or a strike-through on the screen, for text
// whose ascent is `ascent` pixels: a twelfth of it, a pixel at least.
constexpr int screen_stroke(int ascent)
{
    return ascent / 12 > 1 ? ascent / 12 : 1;
}

// The underline of the style from x0 to x1, its (upper) line at y; `stroke` is the width of
// a single line. Broken lines keep their pattern across pieces drawn one after another.
std::vector<Stroke> underline_strokes(UnderlineStyle style, double x0, double x1, double y, double stroke);

// The strike-through from x0 to x1 at y: one line, or two a little apart.
std::vector<Stroke> strike_strokes(bool double_strike, double x0, double x1, double y, double stroke);

template <class Canvas>
void draw_strokes(Canvas& g, const std::vector<Stroke>& strokes, const gfx::Color& color)
{
    for (const Stroke& s : strokes)
        g.DrawLine(gfx::Pen(color, float(s.width)), s.x1, s.y1, s.x2, s.y2);
}

} // namespace richtext
