#pragma once
// A generated picture held as an SVG document: measured in millimetres, drawn on the
// drawing layer in points, saved as the document's elements.
#include "quizmint/quizmintcore/layout_items.h"
#include "svg/svg_document.h"

#include <string>

namespace qm {

class SvgInstance : public ImageInstance {
public:
    // Text that is not SVG gives an empty picture (no children, size 0 x 0).
    SvgInstance(const std::string& utf8Text, const wxString& name);
    SvgInstance(const wxXmlNode* svgRoot, const wxString& name);
    // From a tree given up to the picture (none, or not SVG: an empty picture).
    SvgInstance(qmutil::XmlTree svgTree, const wxString& name);
    // A picture drawn by the program itself, kept as it was recorded.
    SvgInstance(const SVG::Document& document, const wxString& name);
    SvgInstance(const SvgInstance& other);
    SvgInstance& operator=(const SvgInstance&) = delete;

    std::unique_ptr<ImageInstance> clone() const override;
    void getSize(double& width, double& height) const override;
    void draw(wxGraphicsContext* gc) const override;
    void save(XmlWriter& writer) const override;

    const SVG::Document& document() const { return doc; }

private:
    void build();

    // Drawing builds nothing new, but the node interface is not const.
    mutable SVG::Document doc;
};

} // namespace qm
