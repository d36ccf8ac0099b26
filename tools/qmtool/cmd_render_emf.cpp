// qmtool render-emf IN.emf|IN.wmf OUT.png [--dpi N]: draws a metafile picture at its
// physical size on a white image and saves it as PNG.
#include "command_registry.h"

#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr double kMaxPixels = 16384;

// Whether the picture left its white page as it was.
bool draws_nothing(const gfx::ImageCanvas& canvas)
{
    // Every pixel is compared with pure white, and a single other pixel ends the scan, so the cost
    // is at most width × height comparisons.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != gfx::Color(255, 255, 255))
                return false;
    return true;
}

int run_render_emf(const std::vector<std::string>& args)
{
    std::string in, out;
    double dpi = 96.0;
    // The first non-option argument is the input and the second the output; a third is a usage
    // error.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--dpi" && i + 1 < args.size()) {
            char* end = nullptr;
            dpi = std::strtod(args[++i].c_str(), &end);
            // The negated test also rejects NaN. Input "abc" leaves end at its start with *end set
            // to 'a', and an empty value parses to 0; both are refused.
            if (!end || *end || !(dpi > 0) || dpi > 4800) {
                std::fprintf(stderr, "render-emf: --dpi wants a number from 1 to 4800\n");
                return 2;
            }
        } else if (in.empty()) {
            in = args[i];
        } else if (out.empty()) {
            out = args[i];
        } else {
            std::fprintf(stderr, "usage: qmtool render-emf IN.emf|IN.wmf OUT.png [--dpi N]\n");
            return 2;
        }
    }
    if (in.empty() || out.empty()) {
        std::fprintf(stderr, "usage: qmtool render-emf IN.emf OUT.png [--dpi N]\n");
        return 2;
    }
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "render-emf: cannot read %s\n", in.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The EMF reader gets the bytes (moved) only when reading them as a WMF gives nothing.
    auto picture = gfx::Metafile::FromWmf(bytes); // a Windows metafile, else an enhanced one
    if (!picture)
        picture = gfx::Metafile::FromEmf(std::move(bytes));
    if (!picture) {
        std::fprintf(stderr, "render-emf: %s is not a metafile (EMF or WMF)\n", in.c_str());
        return 1;
    }
    gfx::SizeF size = picture->GetPhysicalDimension(); // hundredths of a millimetre
    double w_mm = size.Width / 100.0, h_mm = size.Height / 100.0;
    // The physical size is in hundredths of a millimetre. For example, 21000 × 29700 gives 210 ×
    // 297 mm; at 96 dpi that is ceil(793.7) = 794 by ceil(1122.5) = 1123 pixels.
    double w_px = std::ceil(w_mm * dpi / 25.4), h_px = std::ceil(h_mm * dpi / 25.4);
    // The negated comparisons also catch NaN, zero and negative sizes.
    if (!(w_px >= 1) || !(h_px >= 1) || w_px > kMaxPixels || h_px > kMaxPixels) {
        std::fprintf(stderr, "render-emf: picture size %.2f x %.2f mm cannot be drawn at %g dpi\n", w_mm, h_mm, dpi);
        return 1;
    }
    gfx::ImageCanvas canvas(int(w_px), int(h_px), dpi);
    gfx::Graphics& g = canvas.graphics();
    // In millimetre units, drawing at w_mm × h_mm fills the canvas, which was sized from the same
    // millimetres.
    g.SetPageUnit(gfx::Unit::Millimeter);
    g.DrawImage(*picture, 0, 0, w_mm, h_mm);
    // An empty picture is only a warning: the PNG is still written and the exit status is 0.
    if (draws_nothing(canvas))
        std::fprintf(stderr, "render-emf: %s draws nothing (no records of it were drawn)\n", in.c_str());
    if (!canvas.save_png(out)) {
        std::fprintf(stderr, "render-emf: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %.2f x %.2f mm, %d x %d pixels\n", out.c_str(), w_mm, h_mm, int(w_px), int(h_px));
    return 0;
}

} // namespace

QMTOOL_COMMAND("render-emf",
               "render-emf IN.emf|IN.wmf OUT.png [--dpi N] - draw a metafile picture at its physical size",
               run_render_emf);
