// svg-dump: the tree of an SVG file after a build (attributes, computed styles, style
// records, matrices, clip boxes, path segments and exact boxes); svg-write: read and
// write back.
#include "command_registry.h"

#include "svg/path_bounds.h"
#include "svg/style_property.h"
#include "svg/svg_document.h"
#include "svg/svg_elements.h"
#include "svg/value_parsers.h"

#include <wx/wfstream.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Formats a number for the dump with six significant digits, so 3.14159265 prints as 3.14159.
// Magnitudes below 1e-9 print as 0, which keeps rounding residues such as 1e-17 and negative zero
// out of the text.
std::string num(double v)
{
    if (std::fabs(v) < 1e-9)
        v = 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// Path data that keeps its segments as text, for the dump, and the path's exact box.
class DumpPathData : public SVG::PathData {
public:
    // Each segment is kept as text in the letters of SVG path data and also passed to the bounds,
    // so the listed segments and the box come from the same calls.
    void MoveTo(double x, double y) override
    {
        segments.push_back("M " + num(x) + " " + num(y));
        bounds_.MoveTo(x, y);
    }
    // Close is recorded as text only. Its line ends at the subpath's start, a point MoveTo already
    // gave to the bounds.
    void Close() override { segments.push_back("Z"); }
    void LineTo(double x, double y) override
    {
        segments.push_back("L " + num(x) + " " + num(y));
        bounds_.LineTo(x, y);
    }
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y) override
    {
        segments.push_back("C " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + num(x) + " " +
                           num(y));
        bounds_.CurveTo(x1, y1, x2, y2, x, y);
    }
    // Arc flags are written as 1 or 0, as SVG path data spells them, for example "A 5 5 0 1 0 10
    // 0".
    void ArcTo(double rx, double ry, double rotation, double x, double y, bool large, bool sweep) override
    {
        segments.push_back("A " + num(rx) + " " + num(ry) + " " + num(rotation) + " " + (large ? "1" : "0") + " " +
                           (sweep ? "1" : "0") + " " + num(x) + " " + num(y));
        bounds_.ArcTo(rx, ry, rotation, x, y, large, sweep);
    }
    void GetBounds(double& x, double& y, double& width, double& height) const override
    {
        bounds_.Get(x, y, width, height);
    }

    // Read by dump_node, which finds it by casting a shape's path data back to this type.
    std::vector<std::string> segments;

private:
    SVG::PathBounds bounds_;
};

// Styles are dropped here; the dump reads them from the nodes instead.
class DumpStyleData : public SVG::StyleData {
public:
    void Set(const PaintStyle&, bool) override {}
};

class DumpImageData : public SVG::ImageData {
public:
    void Set(const std::string& reference) override { this->reference = reference; }
    std::string reference;
};

// A renderer that only builds: it makes the data objects and draws nothing.
class BuildOnlyRenderer : public SVG::Renderer {
public:
    // Every path a build makes through this renderer is a DumpPathData, which is what lets
    // dump_node list segments.
    std::unique_ptr<SVG::PathData> CreatePathData() override { return std::make_unique<DumpPathData>(); }
    std::unique_ptr<SVG::StyleData> CreateStyleData() override { return std::make_unique<DumpStyleData>(); }
    std::unique_ptr<SVG::ImageData> CreateImageData() override { return std::make_unique<DumpImageData>(); }
    void StrokePath(SVG::PathData&, const SVG::StyleData&) override {}
    void FillPath(SVG::PathData&, const SVG::StyleData&) override {}
    void DrawText(const std::string&, double, double, const SVG::StyleData&) override {}
    void DrawImage(const SVG::ImageData&, double, double, double, double, const SVG::StyleData&) override {}
    // Measuring leaves the three outputs as the caller set them.
    void MeasureText(const std::string&, double&, double&, double&, const SVG::StyleData&) override {}
    void SetClip(double, double, double, double) override {}
    void GetClipBounds(double& x, double& y, double& w, double& h) override { x = y = w = h = 0.0; }
    void SetTransform(const Matrix2D&) override {}
    Matrix2D GetTransform() override { return {}; }
};

// An unset colour prints as none, a set one as #rrggbb in lower-case hex: red 255, green 128, blue
// 0 gives #ff8000.
std::string colour_text(const StyleColour& c)
{
    if (!c.IsSet())
        return "none";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red, c.green, c.blue);
    return buffer;
}

// Wraps text in double quotes and escapes newline, quote and backslash, so each value stays on its
// line: a"b becomes "a\"b".
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// Attributes are printed in the order of these two lists, common ones first. Attributes not listed
// are never shown.
const char* const kCommonAttributes[] = {"id", "class", "style", "transform"};
const char* const kOwnAttributes[] = {"width", "height", "viewBox", "x",  "y",  "rx",     "ry", "r",          "cx",
                                      "cy",    "x1",     "y1",      "x2", "y2", "points", "d",  "xlink:href", "text"};

void dump_node(const SVG::Node& node, int depth, std::string& out)
{
    // Indents two spaces per level of depth. The detail lines under a node's own line add a
    // further "  | " so they read as belonging to it.
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    out += pad + node.GetTagName();
    for (const char* name : kCommonAttributes) {
        // The style as written back: presentation attributes after the inline style.
        const std::string value = std::string(name) == "style" ? node.GetWrittenStyle() : node.GetAttribute(name);
        if (!value.empty())
            out += std::string(" ") + name + "=" + quoted(value);
    }
    // The shortening applies to every attribute in this list: a 5000-character d prints its first
    // 40 characters, then ..., then (5000 bytes).
    for (const char* name : kOwnAttributes) {
        const std::string value = node.GetAttribute(name);
        if (!value.empty()) {
            // Long data URIs are shortened to their start and length.
            if (value.size() > 80)
                out += std::string(" ") + name + "=" + quoted(value.substr(0, 40) + "...") + "(" +
                       std::to_string(value.size()) + " bytes)";
            else
                out += std::string(" ") + name + "=" + quoted(value);
        }
    }
    out += "\n";
    const std::string inner = pad + "  | ";
    // Only the document node gets a scale line.
    if (const auto* document = dynamic_cast<const SVG::Document*>(&node))
        out += inner + "scale: " + num(document->GetXScale()) + " " + num(document->GetYScale()) + "\n";
    // A property whose id is 0 prints its name as ?.
    if (const ComputedStyle computed = node.ComputeStyle(); !computed.empty()) {
        out += inner + "computed:";
        for (const auto& [id, value] : computed)
            out += " " + (id ? style_property_name(id) : std::string("?")) + "=" + quoted(value);
        out += "\n";
    }
    // Cap, join, fill rule, anchor, font style and weight print as their numeric values.
    const PaintStyle& s = node.GetStyle();
    const FontStyle& f = s.GetFont();
    out += inner + "style: fill=" + colour_text(s.GetFill()) + " stroke=" + colour_text(s.GetStroke()) +
           " width=" + num(s.GetStrokeWidth()) + " dash=[";
    for (std::size_t i = 0; i < s.GetDashArray().size(); ++i)
        out += (i ? " " : "") + num(s.GetDashArray()[i]);
    out += "] offset=" + num(s.GetDashOffset()) + " cap=" + std::to_string(s.GetLineCap()) +
           " join=" + std::to_string(s.GetLineJoin()) + " rule=" + std::to_string(s.GetFillRule()) +
           " anchor=" + std::to_string(s.GetTextAnchor()) + " font=" + num(f.GetSize()) + "/" + quoted(f.GetFamily()) +
           "/" + std::to_string(f.GetStyle()) + "/" + std::to_string(f.GetWeight()) + "\n";
    const Matrix2D& m = node.GetMatrix();
    out += inner + "matrix: " + num(m.a) + " " + num(m.b) + " " + num(m.c) + " " + num(m.d) + " " + num(m.e) + " " +
           num(m.f) + "\n";
    const SVG::ClipBox& clip = node.GetClipBox();
    // A clip box with no width counts as none and gets no line.
    if (clip.width > 0.0)
        out += inner + "clip: " + num(clip.x) + " " + num(clip.y) + " " + num(clip.width) + " " + num(clip.height) +
               "\n";
    if (const auto* shape = dynamic_cast<const SVG::Shape*>(&node)) {
        // Only path data made by BuildOnlyRenderer casts to DumpPathData, so shapes without such
        // data get no path line.
        if (const auto* path = dynamic_cast<const DumpPathData*>(shape->GetPathData())) {
            out += inner + "path:";
            for (const auto& segment : path->segments)
                out += " " + segment + ";";
            out += "\n";
        }
    }
    if (const auto* text = dynamic_cast<const SVG::Text*>(&node))
        out += inner + "at: " + num(text->GetX()) + " " + num(text->GetY()) + "\n";
    // Because the values start at 0, a node whose GetBBox sets nothing prints a box of zeros.
    double x = 0, y = 0, w = 0, h = 0;
    node.GetBBox(x, y, w, h);
    out += inner + "bbox: " + num(x) + " " + num(y) + " " + num(w) + " " + num(h) + "\n";
    // Children are dumped depth first, each one level deeper, after all of the parent's own lines.
    for (const auto& child : node.Children())
        dump_node(*child, depth + 1, out);
}

int run_svg_dump(const std::vector<std::string>& args)
{
    // args[0] is the command name, so exactly one file must follow it.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qmtool svg-dump IN.svg\n");
        return 2;
    }
    SVG::Document document;
    if (!document.LoadFile(args[1])) {
        std::fprintf(stderr, "svg-dump: %s is not an SVG file\n", args[1].c_str());
        return 1;
    }
    BuildOnlyRenderer renderer;
    // The build must come before the dump: it makes the DumpPathData objects that the path lines
    // are read from.
    document.Build(renderer);
    std::string out;
    dump_node(document, 0, out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int run_svg_write(const std::vector<std::string>& args)
{
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qmtool svg-write IN.svg OUT.svg\n");
        return 2;
    }
    // The file is written back without a build, from what LoadFile read.
    SVG::Document document;
    if (!document.LoadFile(args[1])) {
        std::fprintf(stderr, "svg-write: %s is not an SVG file\n", args[1].c_str());
        return 1;
    }
    wxFileOutputStream stream(wxString::FromUTF8(args[2].c_str()));
    if (!stream.IsOk()) {
        std::fprintf(stderr, "svg-write: cannot write %s\n", args[2].c_str());
        return 1;
    }
    document.Save(stream);
    // Closing flushes the file, so a write that fails at the end is still reported.
    if (!stream.Close()) {
        std::fprintf(stderr, "svg-write: cannot write %s\n", args[2].c_str());
        return 1;
    }
    return 0;
}

} // namespace

QMTOOL_COMMAND("svg-dump", "svg-dump IN.svg - print the built SVG tree with styles, matrices and path segments",
               run_svg_dump);
QMTOOL_COMMAND("svg-write", "svg-write IN.svg OUT.svg - read an SVG file and write it back", run_svg_write);
