#include "svg/svg_document.h"

#include "svg/value_parsers.h"

#include <cmath>

namespace SVG {

namespace {

constexpr const char* kSvgAttributes[] = {"width", "height", "viewBox"};

} // namespace

Document::Document() : Node(this, nullptr)
{
    DeclareAttributes(kSvgAttributes);
}

Document::Document(const Document& other) : Node(other), stylesheet_(other.stylesheet_)
{
    SetDocumentAndParent(this, nullptr);
    for (const auto& child : other.Children())
        AppendChild(child->CopyTree(this, this));
}

std::unique_ptr<Node> Document::CloneNode() const
{
    return std::make_unique<Document>(*this);
}

std::unique_ptr<Node> Document::CopyTree(Document*, Node*) const
{
    // A document copies its whole tree itself and is always its own document.
    return std::make_unique<Document>(*this);
}

void Document::Build(Renderer& renderer)
{
    Node::Build(renderer);

    std::vector<std::string> parts;
    split_string(Attribute("viewBox"), " ,", true, parts);
    if (parts.size() == 4) {
        const double box_width = style_.ParseLength(parts[2], 0.0, kUnitPt);
        const double box_height = style_.ParseLength(parts[3], 0.0, kUnitPt);
        const double width = style_.ParseLength(Attribute("width"), 0.0, kUnitPt);
        const double height = style_.ParseLength(Attribute("height"), 0.0, kUnitPt);
        // A viewBox of zero width or height (or one that gives no finite scale) keeps
        // the scale it had, instead of dividing by zero.
        const double x_scale = width / box_width;
        const double y_scale = height / box_height;
        if (box_width != 0.0 && std::isfinite(x_scale))
            x_scale_ = x_scale;
        if (box_height != 0.0 && std::isfinite(y_scale))
            y_scale_ = y_scale;
    }
    for (const auto& child : Children())
        child->Build(renderer);
}

void Document::Draw(Renderer& renderer)
{
    for (const auto& child : Children())
        child->Draw(renderer);
}

void Document::GetBBox(double& x, double& y, double& width, double& height) const
{
    x = 0.0;
    y = 0.0;
    width = style_.ParseLength(Attribute("width"), 0.0, kUnitPt);
    height = style_.ParseLength(Attribute("height"), 0.0, kUnitPt);
}

} // namespace SVG
