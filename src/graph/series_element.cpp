#include "graph/series_element.h"

#include <cstdlib>
#include <string>
#include <vector>
#include <wx/colour.h>
#include <wx/xml/xml.h>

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

int seriesType(const wxString& type, seriesKinds kinds)
{
    if (type == "scatter")
        return plotScatter;
    if (type == "column")
        return plotColumn;
    if (type == "spline")
        return plotSpline;
    if (type == "bar")
        return plotBar;
    if (kinds == seriesKinds::all) {
        if (type == "dots")
            return plotDots;
        if (type == "broken")
            return plotBrokenLine;
        if (type == "ellipses")
            return plotStackedEllipses;
    }
    return plotLine;
}

} // namespace

plotItem readSeriesElement(const wxXmlNode& series, seriesKinds kinds)
{
    plotItem item;
    item.points.emplace_back();
    item.type = seriesType(series.GetAttribute("type", "line"), kinds);

    // A colour the colour rule cannot read draws black.
    wxColour colour;
    if (!colour.Set(series.GetAttribute("colour", "BLACK")))
        colour = *wxBLACK;
    if (item.type == plotLine || item.type == plotSpline || item.type == plotBrokenLine || item.type == plotDots) {
        item.penColour = colour;
    } else {
        item.penColour = *wxBLACK;
        item.fillColour = colour;
    }
    if (item.type == plotBar)
        item.penWidth = 1;

    const wxString colwidth = series.GetAttribute("colwidth", wxString());
    if (!colwidth.empty())
        item.columnWidth = std::strtod(colwidth.utf8_string().c_str(), nullptr);
    const wxString colpos = series.GetAttribute("colpos", "mid");
    if (colpos == "left")
        item.columnPosition = 0;
    else if (colpos == "right")
        item.columnPosition = 2;
    else
        item.columnPosition = 1;
    item.startDecoration = plotDecorationNamed(series.GetAttribute("start", wxString()));
    item.endDecoration = plotDecorationNamed(series.GetAttribute("end", wxString()));

    const std::vector<double> numbers = seriesNumbers(series.GetAttribute("d", wxString()).utf8_string());
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        item.points.back().emplace_back(numbers[i], numbers[i + 1]);
    return item;
}
