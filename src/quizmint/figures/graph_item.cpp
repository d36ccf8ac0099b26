/*
 * Builds graph pictures from a <graph> element. GraphData compiles the element's template once and
 * releases it when destroyed; createInstance runs it in the variation's scope, evaluates name,
 * width and height, and passes the text to drawGraph. drawGraph parses the XML, reads the axis
 * settings into a coordSys, lays it out, adds each "series" child, then draws onto an SVG context
 * scaled from figure pixels to millimetres. drawGraphFile takes the same path with no name and
 * without refusing hidden ticks, and returns the SVG as text.
 */
#include "quizmint/figures/graph_item.h"

#include "quizmint/quizmintcore/environment.h"
#include "quizmint/figures/figure_coord_sys.h"
#include "quizmint/figures/figure_units.h"
#include "quizmint/figures/graph_series.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "quizmint/figures/template_file.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"
#include "util/xml_reader.h"

#include <cmath>
#include <wx/xml/xml.h>

namespace qm {

GraphData::GraphData(FileReader* reader, const wxXmlNode& node)
    : ImageData(reader, node),
      function(compilePictureTemplate(reader, node, "graph")),
      width(node.GetAttribute("width", "0")),
      height(node.GetAttribute("height", "0"))
{
}

GraphData::~GraphData()
{
    // This runs even when function is -2, the value createInstance treats as a template that did
    // not compile.
    releasePictureTemplate(function);
}

std::unique_ptr<SvgInstance> drawGraph(const std::string& utf8Text, double widthMm, double heightMm,
                                       const wxString& name, bool refuseHiddenTicks)
{
    const qmutil::XmlTree tree = readPictureXml(utf8Text);
    if (!tree.IsOk())
        return nullptr;
    // NaN, infinite and negative sizes become 0, so figurePixels and the SVG context only ever get
    // a finite, non-negative size.
    if (!std::isfinite(widthMm) || widthMm < 0)
        widthMm = 0;
    if (!std::isfinite(heightMm) || heightMm < 0)
        heightMm = 0;
    const wxXmlNode* root = tree.GetRoot();
    coordSys graph;
    // The order matters: settings are read and labels checked first, the draw size is set before
    // layout, and the tick check runs only after layout.
    graph.readProperties(root);
    graph.checkLabels("graph");
    graph.setDrawSize(figurePixels(widthMm), figurePixels(heightMm));
    graph.layout();
    if (refuseHiddenTicks)
        graph.checkTicks("graph");
    // Only element children named "series" become plot items, added in document order; text,
    // comments and other elements are skipped.
    for (const wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "series")
            graph.addPlotItem(readGraphSeries(*child));

    SVG::SVGRenderer renderer;
    std::unique_ptr<SVG::SVGContext> context(renderer.CreateSizedContext(widthMm, heightMm));
    // The context is sized in millimetres, but the scale lets coordSys draw in figure pixels.
    context->Scale(kFigurePixelMm, kFigurePixelMm);
    graph.draw(context.get());
    // The size check runs before the document is wrapped, so an oversized drawing throws rather
    // than being returned.
    checkGraphKept(context->GetDocument());
    return std::make_unique<SvgInstance>(context->GetDocument(), name);
}

bool drawGraphFile(const std::string& utf8Text, double widthMm, double heightMm, std::string& svgText)
{
    const std::unique_ptr<SvgInstance> picture = drawGraph(utf8Text, widthMm, heightMm, wxString(), false);
    if (!picture)
        return false;
    svgText = picture->document().SaveToString();
    return true;
}

std::unique_ptr<ImageInstance> GraphData::createInstance(Environment& scope) const
{
    // -2 is the member's initial value; here it stands for a template that did not compile.
    if (function == -2)
        return nullptr;
    const wxString text = scope.callFunction(function);
    const wxString name = scope.evalString(pos);
    const double w = scope.evalNumber(width);
    const double h = scope.evalNumber(height);
    // true: a question's graph refuses an axis whose ticks cannot be drawn, while drawGraphFile
    // passes false and leaves such ticks out.
    return drawGraph(text.utf8_string(), w, h, name, true);
}

} // namespace qm
