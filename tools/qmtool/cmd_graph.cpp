// qmtool graph SETTINGS.xml OUT.png [--size WxH] [--dc]: reads a graph file (settings in the
// "gridProperties" vocabulary beside "series" elements) and draws it onto a PNG image.
// With OUT.svg the graph is recorded as an SVG picture the way figures are: a page in
// millimetres on which the graph draws in pixels at 160 per inch (the size is then in
// those pixels).
//
// With --dc the PNG is drawn through the device-context operations the graph window
// paints with (a wxGCDC on the image), otherwise through the graphics-context ones.
//
// Series attributes: d (x y pairs separated by commas or white space), colour (a colour
// name or #rrggbb, default black), type (line, scatter, column, spline, bar, dots, broken,
// ellipses), colwidth,
// colpos (left, mid, right), start and end (arrow, filled, circle, smallarrow).
// Marked points for trying the drawing out: "point" elements with x, y, colour,
// style (0 diamond, 1 square, 2 circle) and size.
#include "command_registry.h"
#include "graph/coord_sys.h"
#include "platform/graphics/image_canvas.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"
#include "util/xml_reader.h"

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

constexpr std::size_t maxGraphFileSize = 16 * 1024 * 1024;
constexpr int maxImageSide = 8000;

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

double to_number(const wxString& text)
{
    return std::strtod(text.utf8_string().c_str(), nullptr);
}

wxColour to_colour(const wxString& text, const wxColour& fallback)
{
    wxColour c;
    if (!text.empty() && c.Set(text))
        return c;
    return fallback;
}

int decoration(const wxString& text)
{
    if (text == "arrow") return decorationArrow;
    if (text == "filled") return decorationFilledCircle;
    if (text == "circle") return decorationOpenCircle;
    if (text == "smallarrow") return decorationSmallArrow;
    return decorationNone;
}

plotItem read_series(const wxXmlNode* e)
{
    plotItem item;
    item.points.emplace_back();
    const wxString type = e->GetAttribute("type", "line");
    if (type == "scatter") item.type = plotScatter;
    else if (type == "column") item.type = plotColumn;
    else if (type == "spline") item.type = plotSpline;
    else if (type == "bar") item.type = plotBar;
    else if (type == "dots") item.type = plotDots;
    else if (type == "broken") item.type = plotBrokenLine;
    else if (type == "ellipses") item.type = plotStackedEllipses;

    const wxColour colour = to_colour(e->GetAttribute("colour", "BLACK"), *wxBLACK);
    if (item.type == plotLine || item.type == plotSpline || item.type == plotBrokenLine || item.type == plotDots) {
        item.penColour = colour;
    } else {
        item.penColour = *wxBLACK;
        item.fillColour = colour;
    }
    if (item.type == plotBar)
        item.penWidth = 1;

    const wxString width = e->GetAttribute("colwidth", "");
    if (!width.empty())
        item.columnWidth = to_number(width);
    const wxString pos = e->GetAttribute("colpos", "mid");
    if (pos == "left") item.columnPosition = 0;
    else if (pos == "right") item.columnPosition = 2;
    item.startDecoration = decoration(e->GetAttribute("start", ""));
    item.endDecoration = decoration(e->GetAttribute("end", ""));

    std::vector<double> numbers;
    std::string token;
    const std::string d = e->GetAttribute("d", "").utf8_string();
    for (std::size_t i = 0; i <= d.size(); ++i) {
        const char c = i < d.size() ? d[i] : ' ';
        if (c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            if (!token.empty())
                numbers.push_back(std::strtod(token.c_str(), nullptr));
            token.clear();
        } else {
            token += c;
        }
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        item.points.back().emplace_back(numbers[i], numbers[i + 1]);
    return item;
}

labelledPoint read_point(const wxXmlNode* e)
{
    labelledPoint p;
    p.x = to_number(e->GetAttribute("x", "0"));
    p.y = to_number(e->GetAttribute("y", "0"));
    p.colour = to_colour(e->GetAttribute("colour", ""), p.colour);
    p.markerStyle = std::atoi(e->GetAttribute("style", "2").utf8_string().c_str());
    p.markerSize = std::atoi(e->GetAttribute("size", "4").utf8_string().c_str());
    p.label = e->GetAttribute("label", "");
    return p;
}

bool parse_size(const std::string& text, int& w, int& h)
{
    char extra = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2)
        return false;
    return w > 0 && h > 0 && w <= maxImageSide && h <= maxImageSide;
}

// Figures draw in pixels at 160 per inch on a page measured in millimetres.
constexpr double figurePixelMm = 25.4 / 160.0;

int record_graph(coordSys& graph, int width, int height, const std::string& outPath)
{
    SVG::SVGRenderer renderer;
    std::unique_ptr<SVG::SVGContext> context(
        renderer.CreateSizedContext(width * figurePixelMm, height * figurePixelMm));
    context->Scale(figurePixelMm, figurePixelMm);
    graph.draw(context.get());
    {
        wxLogNull quiet;
        wxFileOutputStream out(wxString::FromUTF8(outPath));
        if (out.IsOk())
            context->GetDocument().Save(out);
        if (!out.IsOk() || !out.Close()) {
            std::fprintf(stderr, "qmtool graph: cannot write '%s'\n", outPath.c_str());
            return 1;
        }
    }
    std::printf("%s: %.3f x %.3f mm (%dx%d pixels at 160 per inch), %d series, %d points\n", outPath.c_str(),
                width * figurePixelMm, height * figurePixelMm, width, height, graph.getPlotItemCount(),
                graph.getLabelledPointCount());
    return 0;
}

int draw_through_dc(coordSys& graph, int width, int height, const std::string& outPath)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    {
        wxGraphicsContext* context = wxGraphicsContext::Create(image);
        if (!context) {
            std::fprintf(stderr, "qmtool graph: no graphics context for drawing on an image\n");
            return 1;
        }
        context->EnableOffset(true);  // 1 px lines on whole pixels, as in a window
        wxGCDC dc(context);  // owns the context; the pixels reach the image when it goes
        graph.applyLogicalFunction(dc);
        graph.draw(dc);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;
    if (!image.SaveFile(wxString::FromUTF8(outPath), wxBITMAP_TYPE_PNG)) {
        std::fprintf(stderr, "qmtool graph: cannot write '%s'\n", outPath.c_str());
        return 1;
    }
    return 0;
}

int run_graph(const std::vector<std::string>& args)
{
    std::string settingsPath, outPath;
    int width = 480, height = 360;
    bool throughDc = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--dc") {
            throughDc = true;
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            if (!parse_size(args[++i], width, height)) {
                std::fprintf(stderr, "qmtool graph: size must be WxH, each 1 to %d\n", maxImageSide);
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
    const qmutil::XmlTree doc = qmutil::read_xml(text);
    if (!doc.IsOk()) {
        std::fprintf(stderr, "qmtool graph: '%s' is not usable XML: %s\n", settingsPath.c_str(),
                     doc.GetError().utf8_string().c_str());
        return 1;
    }

    coordSys graph;
    const wxXmlNode* root = doc.GetRoot();
    graph.readProperties(root);
    graph.setDrawSize(width, height);
    graph.layout();
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "series")
            graph.addPlotItem(read_series(child));
        else if (child->GetName() == "point")
            graph.addLabelledPoint(read_point(child));
    }

    if (outPath.size() > 4 && outPath.compare(outPath.size() - 4, 4, ".svg") == 0)
        return record_graph(graph, width, height, outPath);

    if (throughDc) {
        if (draw_through_dc(graph, width, height, outPath) != 0)
            return 1;
        std::printf("%s: %dx%d on a device context, %d series, %d points; x %g ... %g, y %g ... %g\n",
                    outPath.c_str(), width, height, graph.getPlotItemCount(), graph.getLabelledPointCount(),
                    graph.xAxis.getMin(), graph.xAxis.getMax(), graph.yAxis.getMin(), graph.yAxis.getMax());
        return 0;
    }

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

QMTOOL_COMMAND("graph",
               "graph SETTINGS.xml OUT.png|OUT.svg [--size WxH] [--dc] - draw a graph file onto a PNG image (--dc: "
               "through the window's device-context drawing) or record it as SVG",
               run_graph);
