/*
 * Plays metafile files at their physical size, drives soffice to turn files into PNG, reads those
 * back, and measures where ink lies on a canvas. libreoffice_render_all converts a whole list in
 * one soffice run and keys the drawings by file stem, which libreoffice_render and the tests'
 * picture cache look up. ink_in_part builds on ink_box to give a region's ink as fractions of all
 * the ink.
 */
#include "emf_reference.h"

#include "platform/graphics/image.h"

#include "test_environment.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qmtest {

std::unique_ptr<gfx::ImageCanvas> render_emf_file(const fs::path& emf, double dpi)
{
    std::string bytes = read_file(emf);
    auto picture = gfx::Metafile::FromEmf(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!picture)
        return nullptr;
    // The physical dimension is in hundredths of a millimetre; at 96 dpi a 120 x 20 mm picture
    // becomes 454 x 76 pixels after rounding.
    gfx::SizeF size = picture->GetPhysicalDimension();
    double w_mm = size.Width / 100.0, h_mm = size.Height / 100.0;
    auto canvas = std::make_unique<gfx::ImageCanvas>(int(w_mm * dpi / 25.4 + 0.5), int(h_mm * dpi / 25.4 + 0.5), dpi);
    gfx::Graphics& g = canvas->graphics();
    g.SetPageUnit(gfx::Unit::Millimeter);
    g.DrawImage(*picture, 0, 0, w_mm, h_mm);
    return canvas;
}

// Only checks for an executable soffice in some PATH directory, skipping empty entries; whether it
// can convert is left to libreoffice_cannot_draw.
bool libreoffice_available()
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / "soffice").c_str(), X_OK) == 0)
            return true;
    return false;
}

RunResult libreoffice_convert(const fs::path& input, const std::string& format, const fs::path& out_dir)
{
    return libreoffice_convert(std::vector<fs::path>{input}, format, out_dir);
}

RunResult libreoffice_convert(const std::vector<fs::path>& inputs, const std::string& format, const fs::path& out_dir)
{
    // A profile of its own, so conversions running side by side do not wait for each other.
    std::vector<std::string> argv = {"soffice",       "-env:UserInstallation=file://" + (out_dir / "profile").string(),
                                     "--headless",    "--convert-to",
                                     format,          "--outdir",
                                     out_dir.string()};
    // Every input goes into the one soffice command, so a batch pays for a single start-up.
    for (const fs::path& input : inputs)
        argv.push_back(input.string());
    return run_program(argv);
}

std::string libreoffice_cannot_draw()
{
    if (!libreoffice_available())
        return "LibreOffice is not installed";
    // The probe runs once per process and its answer is kept, while the installation check above
    // runs on every call.
    static const std::string why = [] {
        fs::path dir = make_temp_dir("libreoffice-probe");
        write_file(dir / "probe.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10mm" height="10mm">)"
                                      R"(<rect width="5mm" height="5mm"/></svg>)");
        libreoffice_convert(dir / "probe.svg", "png", dir);
        // soffice exits with 0 even when it has no filter, so the file is the answer.
        if (fs::exists(dir / "probe.png"))
            return std::string();
        return std::string("LibreOffice cannot convert pictures here (is Draw installed?)");
    }();
    return why;
}

// Copies the decoded PNG onto a canvas of its size, so LibreOffice's drawings are read through the
// same pixel interface as ours.
std::unique_ptr<gfx::ImageCanvas> read_png_canvas(const fs::path& png)
{
    std::string bytes = read_file(png);
    auto bitmap = gfx::Bitmap::FromPng(bytes.data(), bytes.size());
    if (!bitmap)
        return nullptr;
    auto canvas = std::make_unique<gfx::ImageCanvas>(bitmap->GetWidth(), bitmap->GetHeight());
    canvas->graphics().DrawImage(*bitmap, 0, 0, bitmap->GetWidth(), bitmap->GetHeight());
    return canvas;
}

std::unique_ptr<gfx::ImageCanvas> libreoffice_render(const fs::path& emf)
{
    auto all = libreoffice_render_all({emf});
    auto it = all.find(emf.stem().string());
    return it == all.end() ? nullptr : std::move(it->second);
}

std::map<std::string, std::unique_ptr<gfx::ImageCanvas>> libreoffice_render_all(const std::vector<fs::path>& files)
{
    std::map<std::string, std::unique_ptr<gfx::ImageCanvas>> out;
    if (!libreoffice_available() || files.empty())
        return out;
    fs::path dir = make_temp_dir("libreoffice");
    // A failed run gives an empty map, and a file that soffice made no PNG for is left out without
    // failing the others.
    if (libreoffice_convert(files, "png", dir).status != 0)
        return out;
    for (const fs::path& file : files) {
        fs::path png = dir / (file.stem().string() + ".png");
        if (!fs::exists(png))
            continue;
        if (auto canvas = read_png_canvas(png))
            out[file.stem().string()] = std::move(canvas);
    }
    return out;
}

bool is_ink(gfx::Color c)
{
    // Ink is mostly opaque with its darkest channel under 160: pure red (255, 0, 0) counts, while
    // a light grey of 200 does not.
    int lo = std::min({int(c.GetR()), int(c.GetG()), int(c.GetB())});
    return c.GetA() > 128 && lo < 160;
}

InkBox ink_box(const gfx::ImageCanvas& c, bool (*pred)(gfx::Color), int x0, int y0, int x1, int y1)
{
    if (x1 < 0)
        x1 = c.width();
    if (y1 < 0)
        y1 = c.height();
    // Starts inverted, each minimum at the far limit and each maximum at the near one, so the
    // first hit sets all four; ends are exclusive, so a single pixel at (3, 5) gives 3..4 by 5..6.
    InkBox box{x1, y1, x0, y0, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pred(c.pixel(x, y))) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
                ++box.pixels;
            }
    if (box.empty())
        return InkBox{};
    return box;
}

InkPart ink_in_part(const gfx::ImageCanvas& c, double fx0, double fy0, double fx1, double fy1, bool (*pred)(gfx::Color))
{
    InkBox all = ink_box(c, pred);
    if (all.empty())
        return {};
    // Fractions map onto the whole ink box with rounding: for ink 200 pixels wide, 0.03 lands 6
    // pixels right of its left edge.
    auto at_x = [&](double f) { return all.x0 + int(f * all.width() + 0.5); };
    auto at_y = [&](double f) { return all.y0 + int(f * all.height() + 0.5); };
    InkBox part = ink_box(c, pred, at_x(fx0), at_y(fy0), at_x(fx1), at_y(fy1));
    if (part.empty())
        return {};
    // The part's box comes back as fractions of the whole box, so drawings at different scales
    // compare directly.
    return InkPart{double(part.x0 - all.x0) / all.width(), double(part.y0 - all.y0) / all.height(),
                   double(part.x1 - all.x0) / all.width(), double(part.y1 - all.y0) / all.height(), part.pixels};
}

} // namespace qmtest
