#pragma once
// The <graph> picture item: a template file that expands to a graph file (settings and
// "series" elements), drawn in figure pixels and recorded as an SVG picture.
#include "quizmint/quizmintcore/layout_items.h"

#include <memory>
#include <string>

namespace qm {

class SvgInstance;

class GraphData : public ImageData {
public:
    GraphData(FileReader* reader, const wxXmlNode& node);
    ~GraphData() override;
    GraphData(const GraphData&) = delete;
    GraphData& operator=(const GraphData&) = delete;
    // Null when the template did not compile or its text is not XML.
    std::unique_ptr<ImageInstance> createInstance(Environment& scope) const override;

private:
    int function = -2;
    wxString width;
    wxString height;
};

// A graph file drawn on a picture of widthMm x heightMm, kept as drawn; null when the text
// has no root element. Throws PictureError for text beyond a bound of the XML reader, for
// a label too long (coordSys::checkLabels), for a drawing too large to keep
// (checkGraphKept) and, when `refuseHiddenTicks` (a question's graph), for an axis whose
// ticks cannot be drawn (coordSys::checkTicks).
std::unique_ptr<SvgInstance> drawGraph(const std::string& utf8Text, double widthMm, double heightMm,
                                       const wxString& name, bool refuseHiddenTicks);
// The picture's SVG text; false when there is no picture. Ticks that cannot be drawn are
// left out.
bool drawGraphFile(const std::string& utf8Text, double widthMm, double heightMm, std::string& svgText);

} // namespace qm
