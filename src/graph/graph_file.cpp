// Reading the graph files of the developer tools.
#include "graph/graph_file.h"

#include "graph/series_element.h"
#include "util/xml_reader.h"

#include <cstdlib>
#include <vector>
#include <wx/colour.h>
#include <wx/xml/xml.h>

namespace {

double to_number(const wxString& text)
{
    // Text that does not start with a number reads as 0.
    return std::strtod(text.utf8_string().c_str(), nullptr);
}

wxColour to_colour(const wxString& text, const wxColour& fallback)
{
    wxColour c;
    // Empty or unparseable colour text keeps the fallback.
    if (!text.empty() && c.Set(text))
        return c;
    return fallback;
}

labelledPoint read_point(const wxXmlNode* e)
{
    labelledPoint p;
    p.x = to_number(e->GetAttribute("x", "0"));
    p.y = to_number(e->GetAttribute("y", "0"));
    // The fallback is labelledPoint's own default colour.
    p.colour = to_colour(e->GetAttribute("colour", ""), p.colour);
    // atoi gives 0 for text that is not a number.
    p.markerStyle = std::atoi(e->GetAttribute("style", "2").utf8_string().c_str());
    p.markerSize = std::atoi(e->GetAttribute("size", "4").utf8_string().c_str());
    p.label = e->GetAttribute("label", "");
    return p;
}

} // namespace

wxString loadGraphFile(coordSys& graph, const std::string& text)
{
    const qmutil::XmlTree doc = qmutil::read_xml(text);
    // Unreadable XML returns the reader's message and leaves the graph untouched.
    if (!doc.IsOk())
        return "is not usable XML: " + doc.GetError();
    const wxXmlNode* root = doc.GetRoot();
    // Settings and layout come before the items, so items are added to an already laid-out graph.
    graph.readProperties(root);
    graph.layout();
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        // Text and comment nodes between elements are skipped.
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        // Children with any other name are ignored.
        if (child->GetName() == "series")
            graph.addPlotItem(readSeriesElement(*child, seriesKinds::all));
        else if (child->GetName() == "point")
            graph.addLabelledPoint(read_point(child));
    }
    return wxString();
}
