#include "quizmint/figures/graph_series.h"

#include <cstdlib>
#include <string>
#include <vector>
#include <wx/xml/xml.h>

namespace qm {

namespace {

std::vector<double> seriesNumbers(const std::string& d)
{
    std::vector<double> numbers;
    std::string token;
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
    return numbers;
}

} // namespace

plotItem readGraphSeries(const wxXmlNode& series)
{
    const wxString d = series.GetAttribute("d", wxString());
    const wxString colourText = series.GetAttribute("colour", "BLACK");
    const wxString type = series.GetAttribute("type", "line");
    const wxString colwidth = series.GetAttribute("colwidth", wxString());
    const wxString colpos = series.GetAttribute("colpos", "mid");
    const wxString start = series.GetAttribute("start", wxString());
    const wxString end = series.GetAttribute("end", wxString());

    plotItem item;
    item.points.emplace_back();
    if (type == "line")
        item.type = plotLine;
    else if (type == "scatter")
        item.type = plotScatter;
    else if (type == "column")
        item.type = plotColumn;
    else if (type == "spline")
        item.type = plotSpline;
    else if (type == "bar")
        item.type = plotBar;

    // A colour the colour rule cannot read draws black.
    wxColour colour;
    if (!colour.Set(colourText))
        colour = *wxBLACK;
    if (item.type == plotLine || item.type == plotSpline) {
        item.penColour = colour;
    } else {
        item.penColour = *wxBLACK;
        item.fillColour = colour;
    }
    if (item.type == plotBar)
        item.penWidth = 1;
    if (!colwidth.empty())
        item.columnWidth = std::strtod(colwidth.utf8_string().c_str(), nullptr);
    if (colpos == "left")
        item.columnPosition = 0;
    else if (colpos == "right")
        item.columnPosition = 2;
    else
        item.columnPosition = 1;
    item.startDecoration = plotDecorationNamed(start);
    item.endDecoration = plotDecorationNamed(end);

    const std::vector<double> numbers = seriesNumbers(d.utf8_string());
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        item.points.back().emplace_back(numbers[i], numbers[i + 1]);
    return item;
}

} // namespace qm
