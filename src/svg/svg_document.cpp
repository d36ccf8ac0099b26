/*
 * Holds the root of the node tree and works out the document scale from width, height and viewBox
 * during a build, before any child is built. Each build runs under a guard that marks the document
 * as building and clears the cached style, so StyleDataFor can hand one style data object to
 * consecutive nodes of equal style only within that build. A copy rebuilds the whole tree under
 * itself, and the bounding box is the declared width and height in points.
 */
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
    // The base copy still names the source document, so the copy must own itself before its
    // children are copied under it.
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
    // Style data is shared within this build only: another build may use another renderer.
    struct Building {
        explicit Building(Document& document) : document_(document)
        {
            document_.building_ = true;
            document_.last_style_.reset();
        }
        // Runs on every exit, including an exception from a child's build, so no cached style
        // outlives the build.
        ~Building()
        {
            document_.building_ = false;
            document_.last_style_.reset();
        }
        Document& document_;
    } building(*this);
    // Runs before the viewBox is read, and the children are built only after the scale below is
    // set.
    Node::Build(renderer);

    std::vector<std::string> parts;
    // Spaces and commas both separate the numbers, and any count but four leaves the scale as it
    // was. Example: width 200, height 100 and viewBox "0 0 100 50" give 200 / 100 = 2 and 100 / 50
    // = 2.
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

std::shared_ptr<const StyleData> Document::MakeStyleData(const PaintStyle& style, bool text, Renderer& renderer)
{
    std::shared_ptr<StyleData> data = renderer.CreateStyleData();
    if (data)
        data->Set(style, text);
    return data;
}

std::shared_ptr<const StyleData> Document::StyleDataFor(const PaintStyle& style, bool text, Renderer& renderer)
{
    if (!building_)
        return MakeStyleData(style, text, renderer);
    // Only the style made last is kept, so the styles A, B, A make three objects while A, A, A
    // make one.
    if (!last_style_ || last_style_->text != text || !(last_style_->style == style))
        last_style_ = LastStyle{style, text, MakeStyleData(style, text, renderer)};
    return last_style_->data;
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
