// The "gridProperties" settings of a coordSys: reading from an XML tree, writing as XML
// text, loading and saving settings files.
#include "graph/coord_sys.h"

#include "graph/graph_numeric.h"
#include "util/text_helpers.h"
#include "util/xml_reader.h"

#include <cmath>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

namespace {

using graph_detail::clamp_to_int;
using graph_detail::parse_leading_double;

// The element's text content as UTF-8; every numeric and boolean reader below parses this string.
std::string node_text(const wxXmlNode* element)
{
    return element->GetNodeContent().utf8_string();
}

// Reads the element's text with parse_leading_double, so a value is taken from the leading number
// of the text.
double node_double(const wxXmlNode* element)
{
    return parse_leading_double(node_text(element));
}

// The number goes through clamp_to_int rather than a plain cast, so a value outside the int range
// is handled by that helper instead of being converted directly.
int node_int(const wxXmlNode* element)
{
    return clamp_to_int(node_double(element));
}

// Any integer other than zero counts as true, so "1" and "2" both turn the flag on.
bool node_bool(const wxXmlNode* element)
{
    return node_int(element) != 0;
}

// Coordinates of the axis crossing: finite and inside the range the view can take.
double sane_coordinate(double v)
{
    // Infinite and NaN values become 0, and finite ones are pinned to ±1e150; for example 1e200 is
    // stored as 1e150.
    if (!std::isfinite(v))
        return 0;
    return std::clamp(v, -1e150, 1e150);
}

// Larger settings files are not settings files.
constexpr wxFileOffset maxSettingsFileSize = 16 * 1024 * 1024;

} // namespace

// Searches the tree for elements named gridProperties and reads each one's element children as
// properties. Several such elements are read in document order, so later values overwrite earlier
// ones. Descent stops at maxSettingsDepth, so deep nesting cannot recurse without limit.
void coordSys::readProperties(const wxXmlNode* node)
{
    if (!node || readDepth_ >= maxSettingsDepth)
        return;
    // readDepth_ counts the current nesting. The decrement at the end must pair with this
    // increment, so a return added between them would leave the counter raised for later reads.
    ++readDepth_;
    if (node->GetName() == "gridProperties") {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE)
                readProperty(child);
    } else {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE)
                readProperties(child);
    }
    --readDepth_;
}

// Appends one entry per label child. A label whose content is "nbsp" becomes an empty label,
// matching label_list, which writes empty labels that way. rotation changes only when a rotate
// child is present, and the last one wins.
void coordSys::readCustomTickLabels(const wxXmlNode* element, std::vector<wxString>& list, int& rotation)
{
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "label") {
            wxString text = child->GetNodeContent();
            list.push_back(text == "nbsp" ? wxString() : text);
        } else if (child->GetName() == "rotate") {
            rotation = graph_detail::parse_leading_long(node_text(child));
        }
    }
}

// Dispatches on the element's name, and unknown names are ignored. The ranges, autoscale, ticks,
// positions, axes style and font size go through setters, while the other flags and styles are
// assigned straight to the fields.
void coordSys::readProperty(const wxXmlNode* element)
{
    const std::string name = element->GetName().utf8_string();
    const wxXmlNode* e = element;

    // Values are applied in the order the elements appear in the file, so a later element
    // overrides an earlier one with the same name.
    if (name == "xmin")
        setXMin(node_double(e));
    else if (name == "xmax")
        setXMax(node_double(e));
    else if (name == "ymin")
        setYMin(node_double(e));
    else if (name == "ymax")
        setYMax(node_double(e));
    else if (name == "xTrigScale")
        xTrigScale = node_bool(e);
    else if (name == "yTrigScale")
        yTrigScale = node_bool(e);
    else if (name == "xAutoScale")
        setXAutoScale(node_bool(e));
    else if (name == "yAutoScale")
        setYAutoScale(node_bool(e));
    else if (name == "xMinorAutoScale")
        xAxis.minorAutoScale = node_bool(e);
    else if (name == "yMinorAutoScale")
        yAxis.minorAutoScale = node_bool(e);
    else if (name == "xMaxTicks")
        xAxis.setMaxTicks(node_int(e));
    else if (name == "yMaxTicks")
        yAxis.setMaxTicks(node_int(e));
    else if (name == "xMaxMinorTicks")
        xAxis.setMaxMinorTicks(node_int(e));
    else if (name == "yMaxMinorTicks")
        yAxis.setMaxMinorTicks(node_int(e));
    else if (name == "xTickUnit")
        xAxis.setTickUnit(node_double(e));
    else if (name == "yTickUnit")
        yAxis.setTickUnit(node_double(e));
    else if (name == "xMinorTickUnit")
        xAxis.setMinorTickUnit(node_double(e));
    else if (name == "yMinorTickUnit")
        yAxis.setMinorTickUnit(node_double(e));
    else if (name == "xShowTicks")
        xAxis.showTicks = node_bool(e);
    else if (name == "yShowTicks")
        yAxis.showTicks = node_bool(e);
    else if (name == "xShowMinorTicks")
        xAxis.showMinorTicks = node_bool(e);
    else if (name == "yShowMinorTicks")
        yAxis.showMinorTicks = node_bool(e);
    else if (name == "xShowTickLabels")
        xAxis.showTickLabels = node_bool(e);
    else if (name == "yShowTickLabels")
        yAxis.showTickLabels = node_bool(e);
    else if (name == "customXTickLabels") {
        // An empty label list leaves the current custom labels in place. A rotation of zero or
        // less, which is also the value when no rotate child exists, leaves the current rotation
        // unchanged.
        std::vector<wxString> labels;
        int rotation = 0;
        readCustomTickLabels(e, labels, rotation);
        if (!labels.empty())
            setCustomXTickLabels(labels);
        if (rotation > 0)
            setXTickLabelRotation(rotation);
    } else if (name == "customYTickLabels") {
        std::vector<wxString> labels;
        int rotation = 0;
        readCustomTickLabels(e, labels, rotation);
        if (!labels.empty())
            setCustomYTickLabels(labels);
    } else if (name == "xAxisLabel")
        xAxis.label = e->GetNodeContent();
    else if (name == "yAxisLabel")
        yAxis.label = e->GetNodeContent();
    else if (name == "axisIntersection") {
        // A missing x or y child leaves that coordinate at 0.
        double x = 0, y = 0;
        for (const wxXmlNode* child = e->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE)
                continue;
            if (child->GetName() == "x")
                x = node_double(child);
            else if (child->GetName() == "y")
                y = node_double(child);
        }
        // Both coordinates are passed through sane_coordinate, so NaN or huge values in the file
        // cannot put the crossing outside the range the view can take.
        axisIntersection = wxRealPoint(sane_coordinate(x), sane_coordinate(y));
    } else if (name == "gridStyle")
        gridStyle = node_int(e);
    else if (name == "minorGridStyle")
        minorGridStyle = node_int(e);
    else if (name == "axesStyle")
        setAxesStyle(node_int(e));
    else if (name == "equalScaling")
        equalScaling = node_bool(e);
    else if (name == "originAlwaysViewable")
        originAlwaysViewable = node_bool(e);
    else if (name == "axesAlwaysViewable")
        axesAlwaysViewable = node_bool(e);
    else if (name == "xTickLabelPosition")
        setXTickLabelPosition(node_int(e));
    else if (name == "yTickLabelPosition")
        setYTickLabelPosition(node_int(e));
    else if (name == "xAxisLabelPosition")
        setXAxisLabelPosition(node_int(e));
    else if (name == "yAxisLabelPosition")
        setYAxisLabelPosition(node_int(e));
    else if (name == "fontSize")
        setFontSize(node_int(e));
    else if (name == "drawingTime")
        drawingTime = node_int(e);
    else if (name == "setDefaultZoom") {
        // The file carries only a flag here. When it is nonzero, the view current at this moment
        // becomes the default. That view depends on the range elements read earlier, and
        // writeProperties emits this element last.
        if (node_int(e) != 0)
            defaultZoom = getView();
    }
}

namespace {

// Text for element content: markup characters escaped; characters XML cannot carry
// (control characters other than tab and line feed) left out.
std::string escape_text(const wxString& text)
{
    // Control characters below 0x20 other than tab and line feed are dropped, so carriage return
    // is removed too; "a\rb" is kept as "ab". The rest is then escaped by xml_escape.
    wxString kept;
    kept.reserve(text.length());
    for (wxUniChar c : text) {
        if (c.GetValue() < 0x20 && c != '\t' && c != '\n')
            continue;
        kept += c;
    }
    return xml_escape(kept).utf8_string();
}

// Writes indent spaces, then <name>value</name> and a newline. value is inserted as given, so
// callers pass text already escaped or numeric.
void element(std::string& out, const char* name, const std::string& value, int indent = 4)
{
    out.append(indent, ' ');
    out += '<';
    out += name;
    out += '>';
    out += value;
    out += "</";
    out += name;
    out += ">\n";
}

// The three overloads pick the form by argument type. Doubles use format_g, ints use decimal, and
// bools become "1"/"0", which node_bool reads back.
std::string num(double v)
{
    return graph_detail::format_g(v);
}

std::string num(int v)
{
    return std::to_string(v);
}

std::string num(bool v)
{
    return v ? "1" : "0";
}

// Each label becomes a label child at indent 6, with empty labels written as "nbsp" so
// readCustomTickLabels turns them back into empty strings.
void label_list(std::string& out, const char* name, const std::vector<wxString>& labels)
{
    out += "    <";
    out += name;
    out += ">\n";
    for (const auto& label : labels)
        element(out, "label", label.empty() ? std::string("nbsp") : escape_text(label), 6);
    out += "    </";
    out += name;
    out += ">\n";
}

} // namespace

// Builds the document that loadProperties reads back. It has an XML declaration and one
// gridProperties root at indent 2, with children at 4 and nested ones at 6. Booleans are written
// as 0/1, and ranges are written before setDefaultZoom.
std::string coordSys::writeProperties() const
{
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "  <gridProperties>\n";
    element(out, "xmin", num(xmin));
    element(out, "xmax", num(xmax));
    element(out, "ymin", num(ymin));
    element(out, "ymax", num(ymax));
    element(out, "xTrigScale", num(xTrigScale));
    element(out, "yTrigScale", num(yTrigScale));
    element(out, "xMaxTicks", num(xAxis.getMaxTicks()));
    element(out, "yMaxTicks", num(yAxis.getMaxTicks()));
    element(out, "xMaxMinorTicks", num(xAxis.getMaxMinorTicks()));
    element(out, "yMaxMinorTicks", num(yAxis.getMaxMinorTicks()));
    element(out, "xTickUnit", num(xAxis.getTickUnit()));
    element(out, "yTickUnit", num(yAxis.getTickUnit()));
    element(out, "xMinorTickUnit", num(xAxis.getMinorTickUnit()));
    element(out, "yMinorTickUnit", num(yAxis.getMinorTickUnit()));
    element(out, "xAutoScale", num(xAxis.autoScale));
    element(out, "yAutoScale", num(yAxis.autoScale));
    element(out, "xMinorAutoScale", num(xAxis.minorAutoScale));
    element(out, "yMinorAutoScale", num(yAxis.minorAutoScale));
    element(out, "xShowTicks", num(xAxis.showTicks));
    element(out, "yShowTicks", num(yAxis.showTicks));
    element(out, "xShowMinorTicks", num(xAxis.showMinorTicks));
    element(out, "yShowMinorTicks", num(yAxis.showMinorTicks));
    element(out, "xShowTickLabels", num(xAxis.showTickLabels));
    element(out, "yShowTickLabels", num(yAxis.showTickLabels));
    label_list(out, "customXTickLabels", customXTickLabels);
    label_list(out, "customYTickLabels", customYTickLabels);
    element(out, "xAxisLabel", escape_text(xAxis.label));
    element(out, "yAxisLabel", escape_text(yAxis.label));
    out += "    <axisIntersection>\n";
    element(out, "x", num(axisIntersection.x), 6);
    element(out, "y", num(axisIntersection.y), 6);
    out += "    </axisIntersection>\n";
    element(out, "gridStyle", num(gridStyle));
    element(out, "axesStyle", num(getAxesStyle()));
    element(out, "equalScaling", num(equalScaling));
    element(out, "originAlwaysViewable", num(originAlwaysViewable));
    element(out, "axesAlwaysViewable", num(axesAlwaysViewable));
    element(out, "xTickLabelPosition", num(xTickLabelPosition));
    element(out, "yTickLabelPosition", num(yTickLabelPosition));
    element(out, "xAxisLabelPosition", num(xAxisLabelPosition));
    element(out, "yAxisLabelPosition", num(yAxisLabelPosition));
    element(out, "fontSize", num(fontSize));
    element(out, "drawingTime", num(drawingTime));
    // Writes 1 when the default view differs from -5..5 on both axes. Reading it back makes the
    // view set by the xmin..ymax elements the default.
    element(out, "setDefaultZoom", num(defaultZoom != viewRect(-5, 5, -5, 5)));
    out += "  </gridProperties>\n";
    return out;
}

// wxLogNull keeps wx from logging or showing messages while the file is opened and parsed. The
// result is false when the file cannot be opened or parsed, or when it exceeds 16 MiB. It is true
// even when no gridProperties element is found.
bool coordSys::loadProperties(const wxString& fileName)
{
    wxLogNull quiet;
    wxFileInputStream in(fileName);
    if (!in.IsOk())
        return false;
    qmutil::XmlLimits limits;
    limits.maxInputBytes = maxSettingsFileSize;
    const qmutil::XmlTree doc = qmutil::read_xml(in, limits);
    if (!doc.IsOk())
        return false;
    readProperties(doc.GetRoot());
    return true;
}

// Returns false without writing when the file exists and overwrite is false. wxTempFile writes to
// a temporary file and only Commit replaces the target, so a failed open or write leaves any
// existing file untouched and the temporary file is discarded.
bool coordSys::saveProperties(const wxString& fileName, bool overwrite)
{
    wxLogNull quiet;
    if (!overwrite && wxFileName::Exists(fileName))
        return false;
    const std::string text = writeProperties();
    wxTempFile file;
    if (!file.Open(fileName))
        return false;
    if (!file.Write(text.data(), text.size()))
        return false;
    return file.Commit();
}
