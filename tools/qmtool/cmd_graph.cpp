// qmtool graph SETTINGS.xml OUT.png [--size WxH] [--dc]: reads a graph file (settings in the
// "gridProperties" vocabulary beside "series" elements) and draws it onto a PNG image.
// With OUT.svg the graph is recorded as an SVG picture the way figures are: a page in
// millimetres on which the graph draws in pixels at 160 per inch (the size is then in
// those pixels).
//
// With --dc the PNG is drawn through the device-context operations the graph window
// paints with (a wxGCDC on the image), otherwise through the graphics-context ones.
//
// The graph file is described in graph/graph_file.h.
#include "command_registry.h"
#include "image_size_arg.h"
#include "graph/coord_sys.h"
#include "graph/graph_file.h"
#include "platform/graphics/image_canvas.h"
#include "svg/figure_resolution.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <wx/colour.h>
#include <wx/dcgraph.h>
#include <wx/image.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

namespace {

// 16 MiB. Larger files are turned away as unreadable.
constexpr std::size_t maxGraphFileSize = 16 * 1024 * 1024;

// Reads the whole file in binary and only then checks the size. Both a file that cannot be opened
// and one over the limit return false, and the caller reports both as "cannot read".
bool read_whole_file(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return out.size() <= maxGraphFileSize;
}

using SVG::kFigurePixelMm;

// The SVG page is sized in millimetres: pixels times kFigurePixelMm. Scaling the context by the
// same factor lets the graph keep drawing in pixel units. At the 160 per inch the summary prints,
// one pixel is 25.4/160 mm, so 480 pixels give 76.2 mm.
int record_graph(coordSys& graph, int width, int height, const std::string& outPath)
{
    SVG::SVGRenderer renderer;
    std::unique_ptr<SVG::SVGContext> context(
        renderer.CreateSizedContext(width * kFigurePixelMm, height * kFigurePixelMm));
    context->Scale(kFigurePixelMm, kFigurePixelMm);
    graph.draw(context.get());
    {
        // wxLogNull covers only the writing, and the stream closes at the end of this block.
        wxLogNull quiet;
        wxFileOutputStream out(wxString::FromUTF8(outPath));
        if (out.IsOk())
            context->GetDocument().Save(out);
        // Close is checked as well as IsOk, so an error found while flushing still counts as a
        // failed write. The document is not saved at all when the stream fails to open.
        if (!out.IsOk() || !out.Close()) {
            std::fprintf(stderr, "qmtool graph: cannot write '%s'\n", outPath.c_str());
            return 1;
        }
    }
    std::printf("%s: %.3f x %.3f mm (%dx%d pixels at 160 per inch), %d series, %d points\n", outPath.c_str(),
                width * kFigurePixelMm, height * kFigurePixelMm, width, height, graph.getPlotItemCount(),
                graph.getLabelledPointCount());
    return 0;
}

int draw_through_dc(coordSys& graph, int width, int height, const std::string& outPath)
{
    // wxImage starts out black, so the whole rectangle is painted white first to give the
    // background a window has.
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    {
        // Draws straight into the image. The pixels land only when the wxGCDC that takes this
        // context is destroyed at the end of the block, so saving must come after it.
        wxGraphicsContext* context = wxGraphicsContext::Create(image);
        if (!context) {
            std::fprintf(stderr, "qmtool graph: no graphics context for drawing on an image\n");
            return 1;
        }
        context->EnableOffset(true); // 1 px lines on whole pixels, as in a window
        wxGCDC dc(context);          // owns the context; the pixels reach the image when it goes
        graph.applyLogicalFunction(dc);
        graph.draw(dc);
    }
    // PNG saving needs its handler. It is added only when missing, so repeated runs do not add it
    // twice.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;
    if (!image.SaveFile(wxString::FromUTF8(outPath), wxBITMAP_TYPE_PNG)) {
        std::fprintf(stderr, "qmtool graph: cannot write '%s'\n", outPath.c_str());
        return 1;
    }
    return 0;
}

// --dc may stand anywhere among the arguments. A .svg output ignores it and is always recorded,
// never drawn through a device context.
int run_graph(const std::vector<std::string>& args)
{
    std::string settingsPath, outPath;
    int width = 480, height = 360;
    bool throughDc = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--dc") {
            throughDc = true;
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            if (!parse_image_size(args[++i], width, height)) {
                std::fprintf(stderr, "qmtool graph: size must be WxH, each 1 to %d\n", kMaxImageSide);
                return 2;
            }
        } else if (settingsPath.empty()) {
            settingsPath = args[i];
        } else if (outPath.empty()) {
            outPath = args[i];
        } else {
            std::fprintf(stderr, "qmtool graph: unexpected argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    if (outPath.empty()) {
        std::fprintf(stderr, "usage: qmtool graph SETTINGS.xml OUT.png|OUT.svg [--size WxH] [--dc]\n");
        return 2;
    }

    std::string text;
    if (!read_whole_file(settingsPath, text)) {
        std::fprintf(stderr, "qmtool graph: cannot read '%s'\n", settingsPath.c_str());
        return 1;
    }
    // The draw size is set before loading, so the loaded settings apply to a graph that already
    // has the image's size.
    coordSys graph;
    graph.setDrawSize(width, height);
    // An empty message means the file loaded; otherwise the message is printed after the file's
    // name.
    const wxString problem = loadGraphFile(graph, text);
    if (!problem.empty()) {
        std::fprintf(stderr, "qmtool graph: '%s' %s\n", settingsPath.c_str(), problem.utf8_string().c_str());
        return 1;
    }

    // Only a lower-case ".svg" ending after at least one other character chooses SVG. Any other
    // name, ".svg" alone included, is written as PNG.
    if (outPath.size() > 4 && outPath.compare(outPath.size() - 4, 4, ".svg") == 0)
        return record_graph(graph, width, height, outPath);

    // This path prints its own summary line, which says it was drawn on a device context.
    if (throughDc) {
        if (draw_through_dc(graph, width, height, outPath) != 0)
            return 1;
        std::printf("%s: %dx%d on a device context, %d series, %d points; x %g ... %g, y %g ... %g\n", outPath.c_str(),
                    width, height, graph.getPlotItemCount(), graph.getLabelledPointCount(), graph.xAxis.getMin(),
                    graph.xAxis.getMax(), graph.yAxis.getMin(), graph.yAxis.getMax());
        return 0;
    }

    // The default path draws through a graphics context on the canvas and prints the axis ranges
    // after saving.
    gfx::ImageCanvas canvas(width, height);
    wxGraphicsContext* context = canvas.context();
    if (!context) {
        std::fprintf(stderr, "qmtool graph: no graphics context for drawing on an image\n");
        return 1;
    }
    context->EnableOffset(true);
    graph.draw(context);
    if (!canvas.save_png(outPath)) {
        std::fprintf(stderr, "qmtool graph: cannot write '%s'\n", outPath.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, %d series, %d points; x %g ... %g, y %g ... %g\n", outPath.c_str(), width, height,
                graph.getPlotItemCount(), graph.getLabelledPointCount(), graph.xAxis.getMin(), graph.xAxis.getMax(),
                graph.yAxis.getMin(), graph.yAxis.getMax());
    return 0;
}

} // namespace

// Registers "graph" with its help text and handler.
QMTOOL_COMMAND("graph",
               "graph SETTINGS.xml OUT.png|OUT.svg [--size WxH] [--dc] - draw a graph file onto a PNG image (--dc: "
               "through the window's device-context drawing) or record it as SVG",
               run_graph);
