// Reading the graph files of the developer tools.
#include "graph/graph_file.h"

#include "util/xml_reader.h"

#include <cstdlib>
#include <vector>
#include <wx/colour.h>
#include <wx/xml/xml.h>

namespace {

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

plotItem read_series(const wxXmlNode* e)
{
    plotItem item;
    item.points.emplace_back();
    const wxString type = e->GetAttribute("type", "line");
    if (type == "scatter")
        item.type = plotScatter;
    else if (type == "column")
        item.type = plotColumn;
    else if (type == "spline")
        item.type = plotSpline;
    else if (type == "bar")
        item.type = plotBar;
    else if (type == "dots")
        item.type = plotDots;
    else if (type == "broken")
        item.type = plotBrokenLine;
    else if (type == "ellipses")
        item.type = plotStackedEllipses;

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
    if (pos == "left")
        item.columnPosition = 0;
    else if (pos == "right")
        item.columnPosition = 2;
    item.startDecoration = plotDecorationNamed(e->GetAttribute("start", ""));
    item.endDecoration = plotDecorationNamed(e->GetAttribute("end", ""));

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

} // namespace

wxString loadGraphFile(coordSys& graph, const std::string& text)
{
    const qmutil::XmlTree doc = qmutil::read_xml(text);
    if (!doc.IsOk())
        return "is not usable XML: " + doc.GetError();
    const wxXmlNode* root = doc.GetRoot();
    graph.readProperties(root);
    graph.layout();
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "series")
            graph.addPlotItem(read_series(child));
        else if (child->GetName() == "point")
            graph.addLabelledPoint(read_point(child));
    }
    return wxString();
}
