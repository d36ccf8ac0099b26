#pragma once
// Metafiles in tests: our drawing of a fixture file, LibreOffice's drawing of the same file
// as a reference (when LibreOffice is installed), and where the ink lies in each.
#include "platform/graphics/image_canvas.h"

#include "test_environment.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qmtest {

// The file drawn by our player at its physical size.
std::unique_ptr<gfx::ImageCanvas> render_emf_file(const std::filesystem::path& emf, double dpi = 96);

// LibreOffice's drawing of the file (soffice --headless --convert-to png), or null when
// LibreOffice is not installed or the conversion fails. Its page is larger than the
// picture, so compare positions relative to the ink.
bool libreoffice_available();
std::unique_ptr<gfx::ImageCanvas> libreoffice_render(const std::filesystem::path& emf);
// The drawings of several files by one run of soffice (its start-up is most of what a
// conversion costs), by file stem; files it could not convert are missing, and all are
// when LibreOffice is not installed.
std::map<std::string, std::unique_ptr<gfx::ImageCanvas>>
libreoffice_render_all(const std::vector<std::filesystem::path>& files);

// soffice --headless --convert-to FORMAT into out_dir, on a profile of its own.
RunResult libreoffice_convert(const std::filesystem::path& input, const std::string& format,
                              const std::filesystem::path& out_dir);
RunResult libreoffice_convert(const std::vector<std::filesystem::path>& inputs, const std::string& format,
                              const std::filesystem::path& out_dir);

// Pictures are converted by Draw's filters, which an installation of Writer alone lacks
// ("no export filter ... found"). Empty when LibreOffice can convert a small picture
// here; otherwise why not, for the skip message. Asked only after a conversion failed,
// so a complete installation pays for no extra run.
std::string libreoffice_cannot_draw();

// A PNG file as a canvas, or null when it cannot be read.
std::unique_ptr<gfx::ImageCanvas> read_png_canvas(const std::filesystem::path& png);

bool is_ink(gfx::Color c); // anything clearly darker or more coloured than paper

// Bounding box of the pixels that satisfy pred inside [x0, x1) x [y0, y1).
struct InkBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long pixels = 0;
    bool empty() const { return pixels == 0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    double aspect() const { return height() > 0 ? double(width()) / height() : 0; }
};
InkBox ink_box(const gfx::ImageCanvas& c, bool (*pred)(gfx::Color) = is_ink, int x0 = 0, int y0 = 0, int x1 = -1,
               int y1 = -1);

// The ink inside a part of the whole ink box, the part given in fractions of that box;
// the result is in fractions of the whole box too.
struct InkPart {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long pixels = 0;
};
InkPart ink_in_part(const gfx::ImageCanvas& c, double fx0, double fy0, double fx1, double fy1,
                    bool (*pred)(gfx::Color) = is_ink);

} // namespace qmtest
