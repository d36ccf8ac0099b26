/*
 * Turns one series XML element into a plot item. It picks the kind from the type attribute
 * (limited by seriesKinds), routes the colour to the pen or the fill, and reads column width,
 * position and end decorations. It then tokenises the d text in a single pass into the item's
 * single point list.
 */
#include "graph/series_element.h"

#include <cstdlib>
#include <string>
#include <vector>
#include <wx/colour.h>
#include <wx/xml/xml.h>

namespace {

bool isSeriesSeparator(wxUniChar c)
{
    return c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// The pairs x, y of a data text, read in place: a token is read the way strtod reads it
// (its leading number, or 0), and an odd last token is left out.
void appendSeriesPoints(const wxString& d, std::vector<wxRealPoint>& points)
{
    std::string token;
    double x = 0;
    bool haveX = false;
    auto take = [&] {
        // strtod takes a token's leading number, so "12abc" reads as 12 and "abc" as 0. For
        // example, "1,2 3" yields (1, 2), and the 3 stays a pending x that is dropped.
        const double value = std::strtod(token.c_str(), nullptr);
        if (haveX)
            points.emplace_back(x, value);
        else
            x = value;
        haveX = !haveX;
        token.clear();
    };
    for (wxString::const_iterator it = d.begin(); it != d.end(); ++it) {
        const wxUniChar c = *it;
        // Non-ASCII characters are appended as UTF-8 bytes. Runs of separators produce no empty
        // tokens.
        if (!isSeriesSeparator(c)) {
            if (c.IsAscii())
                token += static_cast<char>(c.GetValue());
            else
                token += wxString(c).utf8_string();
        } else if (!token.empty()) {
            take();
        }
    }
    if (!token.empty())
        take();
}

// The value of the attribute, without copying it.
const wxString* attributeText(const wxXmlNode& node, const wxString& name)
{
    // This returns a pointer into the node's own attribute, so a long d text is not copied. It
    // returns nullptr when the attribute is absent.
    for (const wxXmlAttribute* a = node.GetAttributes(); a != nullptr; a = a->GetNext())
        if (a->GetName() == name)
            return &a->GetValue();
    return nullptr;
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
    // Dots, broken and ellipses are recognised only for seriesKinds::all. Otherwise they fall back
    // to line.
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
    // One empty list always exists, so points.back() is valid before parsing.
    item.points.emplace_back();
    item.type = seriesType(series.GetAttribute("type", "line"), kinds);

    // A colour the colour rule cannot read draws black.
    wxColour colour;
    if (!colour.Set(series.GetAttribute("colour", "BLACK")))
        colour = *wxBLACK;
    // Line-like kinds use the colour for their pen. Filled kinds get a black outline and use the
    // colour as their fill.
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

    if (const wxString* d = attributeText(series, "d"))
        appendSeriesPoints(*d, item.points.back());
    return item;
}
