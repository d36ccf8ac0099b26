#pragma once
// One element of an SVG picture: its attributes as texts, and what a build makes of
// them (computed style, renderer style data, matrix, clip box). Nodes own their
// children; a node made with a parent appends itself to the parent's children.
#include "svg/css_node.h"
#include "svg/matrix2d.h"
#include "svg/paint_style.h"
#include "svg/renderer.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class wxColour;

namespace SVG {

class Document;
class Node;

using NodeList = std::vector<std::unique_ptr<Node>>;

struct ClipBox {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0; // not greater than 0: no clip
    double height = 0.0;
};

// The texts of an element's own attributes, packed into one string: a picture of many
// elements keeps a few bytes an element for them, and nothing for those left out.
class AttributeTexts {
public:
    // `names` (the element kind's own list) lives as long as the program.
    void Declare(std::span<const char* const> names) { names_ = names; }
    // Whether `name` is one of the element's own attributes.
    bool Declares(std::string_view name) const { return IndexOf(name) >= 0; }
    // False when `name` is not one of the element's own attributes.
    bool Set(std::string_view name, const std::string& value);
    // The empty text for an attribute not given or not the element's own.
    std::string Get(std::string_view name) const;

private:
    // The index of `name` in names_, or -1.
    int IndexOf(std::string_view name) const;
    // Where the text of the attribute at `index` starts in texts_ (at its index byte), or npos.
    std::size_t Locate(int index, std::size_t& length, std::size_t& text) const;

    std::span<const char* const> names_;
    // Each given attribute: its index in names_ (one byte), its length (base 128, low
    // bits first), its text.
    std::string texts_;
};

class Node : public CSS::Node {
public:
    Node(Document* document, Node* parent);
    Node(const Node& other);
    Node& operator=(const Node&) = delete;
    ~Node() override;

    // CSS view.
    std::vector<const CSS::Node*> GetChildren() const override;
    const Node* GetParent() const override { return parent_; }
    Node* GetParent() { return parent_; }
    std::string GetTagName() const override = 0;
    std::string GetAttribute(const std::string& name) const override;
    std::string GetPresentationStyle() const override { return presentation_; }
    // The "style" text written back: the inline style, then the presentation attributes'
    // declarations (which the inline style's own declarations of a property precede).
    std::string GetWrittenStyle() const;

    const NodeList& Children() const { return children_; }
    Document* GetDocument() const { return document_; }

    // Deletes the style data and every child.
    virtual void Clear();
    // A copy without children, unbuilt, without parent and document.
    virtual std::unique_ptr<Node> CloneNode() const = 0;
    // A deep unbuilt copy whose document and parent are the given ones (the copy is not
    // appended to the parent; the caller does that).
    virtual std::unique_ptr<Node> CopyTree(Document* document, Node* parent) const;
    virtual void SetAttribute(const std::string& name, const std::string& value);
    virtual void Draw(Renderer& renderer) = 0;
    virtual void Build(Renderer& renderer);
    virtual void GetBBox(double& x, double& y, double& width, double& height) const = 0;

    void AppendChild(std::unique_ptr<Node> child);
    void SetStyleData(std::shared_ptr<const StyleData> style_data);
    void GetSize(double& width, double& height) const;
    // Gives every node below this one a "fill" and a "stroke" declaration of the colour in
    // front of its inline style, so the colour wins over what the node declared.
    // SetColour is in the GUI part (qm_svg_gui), beside wxColour's own library.
    void SetColour(const wxColour& colour);
    void SetColourText(const std::string& colour);

    const PaintStyle& GetStyle() const { return style_; }
    const StyleData* GetStyleData() const { return style_data_.get(); }
    const Matrix2D& GetMatrix() const { return matrix_; }
    const ClipBox& GetClipBox() const { return clip_; }
    // The cascade's result for this node, as a build computes it (not kept: a picture of
    // many elements would hold it for each).
    ComputedStyle ComputeStyle() const;

protected:
    // Whether the node draws text: only such a node's style data holds a font.
    virtual bool DrawsText() const { return false; }
    // Element constructors name their own attribute texts.
    void DeclareAttributes(std::span<const char* const> names) { own_.Declare(names); }
    std::string Attribute(const char* name) const { return own_.Get(name); }
    void SetDocumentAndParent(Document* document, Node* parent);
    // A length attribute in points times the document's x or y scale.
    double HorizontalLength(const std::string& text) const;
    double VerticalLength(const std::string& text) const;
    double XScale() const;
    double YScale() const;
    // Saves the renderer's transform, applies this node's matrix before it, runs
    // `draw`, then restores. Does nothing for an unbuilt node.
    template <typename F>
    void DrawTransformed(Renderer& renderer, F&& draw);

    PaintStyle style_;
    // Shared with the nodes of the same style built next to this one.
    std::shared_ptr<const StyleData> style_data_;

private:
    void BuildStyle(Renderer& renderer);
    void BuildClipBox(const ComputedStyle& computed);
    void BuildMatrix();

    NodeList children_;
    Node* parent_ = nullptr;
    Document* document_ = nullptr;
    std::string id_;
    std::string inline_style_;
    std::string presentation_; // newest first
    std::string class_;
    std::string transform_;
    AttributeTexts own_;
    Matrix2D matrix_;
    ClipBox clip_;
};

template <typename F>
void Node::DrawTransformed(Renderer& renderer, F&& draw)
{
    if (!style_data_)
        return;
    const Matrix2D saved = renderer.GetTransform();
    Matrix2D combined = saved;
    combined.Multiply(matrix_);
    renderer.SetTransform(combined);
    draw();
    renderer.SetTransform(saved);
}

} // namespace SVG
