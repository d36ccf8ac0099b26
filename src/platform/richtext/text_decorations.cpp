/*
 * Turns underline and strike-through styles into lists of straight strokes. underline_strokes
 * picks, per style, whole lines, broken_line for dash patterns or wave for wavy lines, and each
 * appends to one output vector. Broken and wavy lines are laid on grids that start at x = 0, so
 * two pieces of one underline drawn one after the other stay in step. Thick styles pass twice the
 * single width, which also lengthens their dashes, since pattern entries count in line widths.
 */
#include "platform/richtext/text_decorations.h"

#include <algorithm>
#include <cmath>

namespace richtext {

void broken_line(std::vector<Stroke>& out, const std::vector<double>& pattern, double x0, double x1, double y,
                 double width)
{
    // The pattern's length in mm: dash {5, 3} at a width of 0.2 gives 1.6.
    double period = 0;
    for (double p : pattern)
        period += p * width;
    // A zero period would never advance the loop, and an empty or reversed span has nothing to
    // draw; the negated comparisons also turn away NaN.
    if (!(period > 0) || !(x1 > x0))
        return;
    // Starts at the period boundary at or before x0, so the phase depends on x alone: x0 = 2.5
    // with a period of 1.6 starts at 1.6, and the first dash, 1.6 to 2.6, is clipped to 2.5 to
    // 2.6.
    double start = std::floor(x0 / period) * period;
    // A stretch of dashes per millimetre of text is enough; more would be a picture of noise.
    for (int guard = 0; start < x1 && guard < 100000; ++guard) {
        double at = start;
        for (size_t i = 0; i < pattern.size(); ++i) {
            const double next = at + pattern[i] * width;
            // Even entries are dashes and odd ones gaps; each dash is clipped to x0..x1, and a
            // clipped remnant of 1e-9 mm or less is dropped.
            if (i % 2 == 0) {
                const double a = std::max(at, x0), b = std::min(next, x1);
                if (b > a + 1e-9)
                    out.push_back({a, y, b, y, width});
            }
            at = next;
        }
        start += period;
    }
}

namespace {

// Dashes and gaps in line widths, starting with a dash.
using Pattern = std::vector<double>;

// A wave of short strokes about y, its crests `amplitude` above and below.
void wave(std::vector<Stroke>& out, double x0, double x1, double y, double amplitude, double wavelength, double width)
{
    if (!(wavelength > 0) || !(x1 > x0))
        return;
    constexpr int kStepsPerWave = 8;
    const double step = wavelength / kStepsPerWave;
    const auto height = [&](double x) { return y + amplitude * std::sin(2 * M_PI * x / wavelength); };
    double x = x0;
    for (int guard = 0; x < x1 && guard < 200000; ++guard) {
        // Steps end on multiples of an eighth wavelength counted from x = 0, and the height uses
        // the sine of x itself, so adjacent pieces join. The 1e-9 moves an x already on a boundary
        // on to the next one rather than leaving a zero-length step; the last step is cut at x1.
        const double next = std::min(x1, (std::floor(x / step + 1e-9) + 1) * step);
        out.push_back({x, height(x), next, height(next), width});
        x = next;
    }
}

} // namespace

std::vector<Stroke> underline_strokes(UnderlineStyle style, double x0, double x1, double y, double stroke)
{
    std::vector<Stroke> out;
    if (!(x1 > x0) || !(stroke > 0))
        return out;
    const double thick = stroke * 2;
    static const Pattern dotted = {1, 1}, dash = {5, 3}, long_dash = {10, 3}, dash_dot = {5, 2.5, 1, 2.5},
                         dash_dot_dot = {5, 2, 1, 2, 1, 2};
    switch (style) {
    case UnderlineStyle::Single:
    case UnderlineStyle::Words: out.push_back({x0, y, x1, y, stroke}); break;
    case UnderlineStyle::Double:
        out.push_back({x0, y, x1, y, stroke});
        // The second line lies two widths below the first, one width of gap between them.
        out.push_back({x0, y + stroke * 2, x1, y + stroke * 2, stroke});
        break;
    case UnderlineStyle::Thick: out.push_back({x0, y, x1, y, thick}); break;
    case UnderlineStyle::Dotted: broken_line(out, dotted, x0, x1, y, stroke); break;
    case UnderlineStyle::Dash: broken_line(out, dash, x0, x1, y, stroke); break;
    case UnderlineStyle::DashDot: broken_line(out, dash_dot, x0, x1, y, stroke); break;
    case UnderlineStyle::DashDotDot: broken_line(out, dash_dot_dot, x0, x1, y, stroke); break;
    case UnderlineStyle::LongDash: broken_line(out, long_dash, x0, x1, y, stroke); break;
    case UnderlineStyle::ThickDotted: broken_line(out, dotted, x0, x1, y, thick); break;
    case UnderlineStyle::ThickDash: broken_line(out, dash, x0, x1, y, thick); break;
    case UnderlineStyle::ThickDashDot: broken_line(out, dash_dot, x0, x1, y, thick); break;
    case UnderlineStyle::ThickDashDotDot: broken_line(out, dash_dot_dot, x0, x1, y, thick); break;
    case UnderlineStyle::ThickLongDash: broken_line(out, long_dash, x0, x1, y, thick); break;
    // Centred one width below y with an amplitude of one width, so the crests reach up to y; six
    // widths per wave.
    case UnderlineStyle::Wave: wave(out, x0, x1, y + stroke, stroke, stroke * 6, stroke); break;
    case UnderlineStyle::HeavyWave: wave(out, x0, x1, y + stroke, stroke * 1.5, stroke * 8, thick); break;
    case UnderlineStyle::DoubleWave:
        // The two waves are three widths apart.
        wave(out, x0, x1, y, stroke, stroke * 6, stroke);
        wave(out, x0, x1, y + stroke * 3, stroke, stroke * 6, stroke);
        break;
    }
    return out;
}

std::vector<Stroke> strike_strokes(bool double_strike, double x0, double x1, double y, double stroke)
{
    if (!(x1 > x0))
        return {};
    if (!double_strike)
        return {{x0, y, x1, y, stroke}};
    // Two lines one width above and below y, their centres two widths apart.
    return {{x0, y - stroke, x1, y - stroke, stroke}, {x0, y + stroke, x1, y + stroke, stroke}};
}

} // namespace richtext
