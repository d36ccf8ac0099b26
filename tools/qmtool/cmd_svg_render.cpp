// qmtool svg-render IN.svg OUT.png [--dpi N | --size WxH]: draws an SVG file through the
// program's SVG renderer onto a white PNG image, at its own size (width and height of the
// document) and the given resolution (96 by default), or scaled to fill the given size.
// Fonts other than "Times New Roman" and "Arial" come from the program's fonts.dat when
// there is one, else from the installed fonts.
#include "command_registry.h"
#include "image_size_arg.h"
#include "program_fonts.h"

#include "platform/graphics/image_canvas.h"
#include "svg/gdiplus_renderer.h"
#include "svg/svg_document.h"
#include "tex/files/tex_exceptions.h"
#include "util/xml_reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace {

constexpr int kMaxDpi = 2400;

qmutil::XmlTree read_svg_file(const std::string& path)
{
    wxLogNull quiet;
    wxFileInputStream in(wxString::FromUTF8(path));
    return in.IsOk() ? qmutil::read_xml(in) : qmutil::XmlTree();
}

int run_svg_render(const std::vector<std::string>& args)
{
    std::string in_path, out_path;
    int dpi = 96;
    int width = 0, height = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--dpi" && i + 1 < args.size()) {
            char* end = nullptr;
            const long value = std::strtol(args[++i].c_str(), &end, 10);
            if (*end != '\0' || value < 1 || value > kMaxDpi) {
                std::fprintf(stderr, "qmtool svg-render: --dpi must be a whole number from 1 to %d\n", kMaxDpi);
                return 2;
            }
            dpi = static_cast<int>(value);
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            if (!parse_image_size(args[++i], width, height)) {
                std::fprintf(stderr, "qmtool svg-render: --size must be WxH, each 1 to %d\n", kMaxImageSide);
                return 2;
            }
        } else if (in_path.empty()) {
            in_path = args[i];
        } else if (out_path.empty()) {
            out_path = args[i];
        } else {
            std::fprintf(stderr, "qmtool svg-render: unexpected argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    if (out_path.empty()) {
        std::fprintf(stderr, "usage: qmtool svg-render IN.svg OUT.png [--dpi N | --size WxH]\n");
        return 2;
    }

    SVG::Document document;
    {
        // The document keeps nothing of the XML tree: the tree goes before the document
        // is built and drawn, so the two never take memory at the same time.
        const qmutil::XmlTree xml = read_svg_file(in_path);
        if (!document.LoadXml(xml.GetRoot())) {
            // A file refused at a limit of the XML reader says which.
            std::fprintf(stderr, "qmtool svg-render: '%s' is not an SVG document%s\n", in_path.c_str(),
                         xml.ExceedsLimit() ? (": " + xml.GetError()).utf8_str().data() : "");
            return 1;
        }
    }
    ProgramFonts fonts(true);
    SVG::GdiplusRenderer builder(nullptr);
    document.Build(builder);

    double x = 0, y = 0, width_pt = 0, height_pt = 0;
    document.GetBBox(x, y, width_pt, height_pt);
    const bool sized = std::isfinite(width_pt) && std::isfinite(height_pt) && width_pt > 0 && height_pt > 0;
    double sx = 1.0, sy = 1.0;
    if (width == 0) {
        if (!sized) {
            std::fprintf(stderr, "qmtool svg-render: '%s' has no width and height; give --size WxH\n", in_path.c_str());
            return 1;
        }
        const double w = std::ceil(width_pt * dpi / 72.0 - 1e-6);
        const double h = std::ceil(height_pt * dpi / 72.0 - 1e-6);
        if (w > kMaxImageSide || h > kMaxImageSide) {
            std::fprintf(stderr, "qmtool svg-render: %.0fx%.0f pixels is too large (at most %d a side)\n", w, h,
                         kMaxImageSide);
            return 1;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    } else {
        dpi = 96;
        if (sized) {
            sx = width / (width_pt * dpi / 72.0);
            sy = height / (height_pt * dpi / 72.0);
        }
    }

    gfx::ImageCanvas canvas(width, height, dpi);
    gfx::Graphics& graphics = canvas.graphics();
    graphics.SetPageUnit(gfx::Unit::Point);
    graphics.ScaleTransform(sx, sy);
    SVG::GdiplusRenderer renderer(&graphics);
    try {
        document.Draw(renderer);
    } catch (const texwx::DviError& error) {
        std::fprintf(stderr, "qmtool svg-render: a typeset image could not be drawn: %s\n", error.what());
    }
    if (!canvas.save_png(out_path)) {
        std::fprintf(stderr, "qmtool svg-render: cannot write '%s'\n", out_path.c_str());
        return 1;
    }
    std::printf("%s: %dx%d pixels at %d dpi\n", out_path.c_str(), width, height, dpi);
    return 0;
}

} // namespace

QMTOOL_COMMAND("svg-render", "svg-render IN.svg OUT.png [--dpi N | --size WxH] - draw an SVG file into a PNG",
               run_svg_render);
