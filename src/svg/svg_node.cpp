/*
 * Keeps an SVG element's attributes and turns them into what drawing needs. Attribute texts live
 * either in the node's own fields or, for the names an element kind declares, in AttributeTexts'
 * packed string; SetAttribute sends each name to one of these, and style property names become
 * presentation declarations. Build runs in a fixed order: it inherits the parent's PaintStyle,
 * applies the stylesheet's cascade, scales font, stroke and dashes by the document's y scale,
 * fetches renderer style data, then parses the clip box and the transform. Teardown and
 * recolouring walk the subtree with an explicit stack instead of recursion.
 */
#include "svg/svg_node.h"

#include "svg/style_property.h"
#include "svg/svg_document.h"
#include "svg/value_parsers.h"

#include <numbers>

namespace SVG {

// A linear search over the declared names, where the first match wins. With nothing declared,
// names_ is empty and the result is always -1.
int AttributeTexts::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (name == names_[i])
            return static_cast<int>(i);
    }
    return -1;
}

// Walks the packed entries in order, decoding each header: one index byte, then a length in 7-bit
// groups, low group first, where a set top bit means another group follows. On return `length` and
// `text` describe the last header decoded, which is the match only when the result is not npos.
// For a 300-byte text the length bytes are 0xAC then 0x02: 300 & 0x7F is 0x2C with the continue
// bit set, and 300 >> 7 is 2.
std::size_t AttributeTexts::Locate(int index, std::size_t& length, std::size_t& text) const
{
    std::size_t at = 0;
    while (at < texts_.size()) {
        const std::size_t start = at;
        // Read as unsigned so that an index byte of 128 or more compares equal to the int that Set
        // wrote it from.
        const int given = static_cast<unsigned char>(texts_[at++]);
        length = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(texts_[at++]);
            length |= std::size_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        text = at;
        if (given == index)
            return start;
        // Skip the text to reach the next header.
        at += length;
    }
    return std::string::npos;
}

bool AttributeTexts::Set(std::string_view name, const std::string& value)
{
    const int index = IndexOf(name);
    if (index < 0)
        return false;
    std::size_t length = 0, text = 0;
    // An existing entry is cut out whole, header and text, before anything is appended. Each index
    // therefore appears at most once, and a changed value moves to the end of texts_.
    const std::size_t start = Locate(index, length, text);
    if (start != std::string::npos)
        texts_.erase(start, text + length - start);
    // An empty value only removes the entry, so Get then answers the empty text, as for an
    // attribute never given.
    if (!value.empty()) {
        texts_.push_back(static_cast<char>(index));
        // Emits the length low 7 bits first, setting 0x80 on every byte but the last; a length
        // under 128 takes one byte.
        for (std::size_t rest = value.size();; rest >>= 7) {
            texts_.push_back(static_cast<char>((rest & 0x7F) | (rest >= 0x80 ? 0x80 : 0)));
            if (rest < 0x80)
                break;
        }
        texts_ += value;
    }
    return true;
}

std::string AttributeTexts::Get(std::string_view name) const
{
    const int index = IndexOf(name);
    std::size_t length = 0, text = 0;
    // Undeclared names and declared but absent ones both give the empty text.
    if (index < 0 || Locate(index, length, text) == std::string::npos)
        return std::string();
    return texts_.substr(text, length);
}

// The parent's unique_ptr list takes ownership here, so a node made with a parent must be
// heap-allocated and must not be deleted by its creator.
Node::Node(Document* document, Node* parent) : parent_(parent), document_(document)
{
    if (parent_)
        parent_->children_.emplace_back(this);
}

// Copies the attribute texts and the clip box, but not children, parent, document, style, style
// data or matrix; CopyTree sets the document and parent and copies the children.
Node::Node(const Node& other)
    : CSS::Node(other),
      id_(other.id_),
      inline_style_(other.inline_style_),
      presentation_(other.presentation_),
      class_(other.class_),
      transform_(other.transform_),
      own_(other.own_),
      clip_(other.clip_)
{
}

Node::~Node()
{
    // During destruction only Node's own Clear runs, and it frees the subtree without recursion.
    Node::Clear();
}

std::vector<const CSS::Node*> Node::GetChildren() const
{
    std::vector<const CSS::Node*> list;
    list.reserve(children_.size());
    for (const auto& child : children_)
        list.push_back(child.get());
    return list;
}

std::string Node::GetAttribute(const std::string& name) const
{
    // The element kind's own attributes are checked first, so they would shadow the four common
    // names. Presentation attributes are not answered here; they show only through
    // GetPresentationStyle.
    if (own_.Declares(name))
        return own_.Get(name);
    if (name == "id")
        return id_;
    if (name == "class")
        return class_;
    if (name == "style")
        return inline_style_;
    if (name == "transform")
        return transform_;
    return {};
}

// Names that are neither own, common nor a known style property are dropped. Style properties are
// prepended: setting fill to a and then stroke to b gives "stroke:b;fill:a;".
void Node::SetAttribute(const std::string& name, const std::string& value)
{
    if (own_.Set(name, value))
        return;
    if (name == "id")
        id_ = value;
    else if (name == "class")
        class_ = value;
    else if (name == "style")
        inline_style_ = value;
    else if (name == "transform")
        transform_ = value;
    else if (style_property_id(name) != 0)
        presentation_ = name + ":" + value + ";" + presentation_;
}

std::string Node::GetWrittenStyle() const
{
    if (presentation_.empty())
        return inline_style_;
    if (inline_style_.empty())
        return presentation_;
    // A separator is added only when the inline text lacks a trailing ';'. Inline "fill:red" with
    // presentation "stroke:blue;" gives "fill:red;stroke:blue;".
    return inline_style_ + (inline_style_.back() == ';' ? "" : ";") + presentation_;
}

void Node::Clear()
{
    style_data_.reset();
    // Take the subtree apart level by level, so a deep tree does not recurse here.
    NodeList pending = std::move(children_);
    // A moved-from vector has an unspecified state; clearing it makes sure children_ is empty.
    children_.clear();
    // Each popped node hands its children to the stack before it is destroyed at the end of the
    // iteration. Its own destructor then finds no children, so the stack grows with the tree
    // instead of the call depth.
    while (!pending.empty()) {
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children_)
            pending.push_back(std::move(child));
        node->children_.clear();
    }
}

std::unique_ptr<Node> Node::CopyTree(Document* document, Node* parent) const
{
    // CloneNode gives the node without children. Children are copied recursively, so call depth
    // follows tree depth here, and each is pushed straight into children_ already pointing at the
    // copy as its parent.
    std::unique_ptr<Node> copy = CloneNode();
    copy->SetDocumentAndParent(document, parent);
    for (const auto& child : children_)
        copy->children_.push_back(child->CopyTree(document, copy.get()));
    return copy;
}

void Node::SetDocumentAndParent(Document* document, Node* parent)
{
    document_ = document;
    parent_ = parent;
}

void Node::AppendChild(std::unique_ptr<Node> child)
{
    // Only the parent link changes; the child keeps whatever document it had.
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void Node::SetStyleData(std::shared_ptr<const StyleData> style_data)
{
    style_data_ = std::move(style_data);
}

void Node::GetSize(double& width, double& height) const
{
    double x = 0.0;
    double y = 0.0;
    // The box's position is discarded.
    GetBBox(x, y, width, height);
}

// Only descendants change, not this node. Colour "#ff0000" turns a descendant's "opacity:1" into
// "stroke:#ff0000;fill:#ff0000;opacity:1".
void Node::SetColourText(const std::string& colour)
{
    std::vector<Node*> pending;
    for (const auto& child : children_)
        pending.push_back(child.get());
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        node->inline_style_ = "stroke:" + colour + ";fill:" + colour + ";" + node->inline_style_;
        for (const auto& child : node->children_)
            pending.push_back(child.get());
    }
}

double Node::XScale() const
{
    // Without a document, lengths are not scaled.
    return document_ ? document_->GetXScale() : 1.0;
}

double Node::YScale() const
{
    return document_ ? document_->GetYScale() : 1.0;
}

double Node::HorizontalLength(const std::string& text) const
{
    // Parsed through style_, so the result depends on the style as it stands when called.
    return style_.ParseLength(text, 0.0, kUnitPt) * XScale();
}

double Node::VerticalLength(const std::string& text) const
{
    return style_.ParseLength(text, 0.0, kUnitPt) * YScale();
}

void Node::Build(Renderer& renderer)
{
    // Reset before inheriting so values from an earlier build don't carry over. The parent's
    // style_ is whatever its last build left, so a parent must be built before its children for
    // them to inherit current values.
    style_.Reset();
    if (parent_)
        style_.Inherit(parent_->style_);
    const ComputedStyle computed = ComputeStyle();
    style_.Apply(computed);
    // BuildStyle rewrites the applied values, and the clip box and matrix parse lengths through
    // style_; that is why these steps run after Apply and in this order.
    BuildStyle(renderer);
    BuildClipBox(computed);
    BuildMatrix();
}

ComputedStyle Node::ComputeStyle() const
{
    if (document_)
        return document_->GetStylesheet().ComputeStyle(this, true);
    // Without a document, a newly made default stylesheet computes the cascade.
    return CSS::Stylesheet().ComputeStyle(this, true);
}

void Node::BuildStyle(Renderer& renderer)
{
    const double y_scale = YScale();
    // Font size 10 with y scale 2 becomes the text "20pt", which PaintStyle parses like any other
    // value.
    style_.SetFontSize(number_to_text(style_.GetFont().GetSize() * y_scale) + "pt");
    const double width = style_.GetStrokeWidth();
    const double scaled = width * y_scale;
    if (scaled > 0.0 || width <= 0.0)
        style_.SetStrokeWidth(number_to_text(scaled) + "pt");
    // Each dash is scaled in place, then parsed back from text so it ends up in the same unit as
    // other lengths.
    for (double& dash : style_.GetDashArray())
        dash = style_.ParseLength(number_to_text(dash * y_scale) + "pt", 0.0, kUnitPt);
    // With a document, the document supplies the style data and may share it between nodes of the
    // same style; otherwise a new one is made.
    SetStyleData(document_ ? document_->StyleDataFor(style_, DrawsText(), renderer)
                           : Document::MakeStyleData(style_, DrawsText(), renderer));
}

void Node::BuildClipBox(const ComputedStyle& computed)
{
    // Reset first, so a rebuild without a clip does not keep the old box; a zero box means no
    // clip.
    clip_ = ClipBox();
    const auto it = computed.find(kPropClip);
    if (it == computed.end())
        return;
    std::vector<std::string> parts;
    // "box(1, 2, 30, 40)" splits into box, 1, 2, 30 and 40, five parts; any other shape leaves the
    // reset box.
    split_string(it->second, "() ,", true, parts);
    if (parts.size() != 5 || parts[0] != "box")
        return;
    clip_.x = HorizontalLength(parts[1]);
    clip_.y = VerticalLength(parts[2]);
    clip_.width = HorizontalLength(parts[3]);
    clip_.height = VerticalLength(parts[4]);
}

void Node::BuildMatrix()
{
    // Starts from the default matrix and multiplies each step onto it in the order the functions
    // appear in the text.
    matrix_ = Matrix2D();
    std::vector<std::string> parts;
    split_string(transform_, "() ,", true, parts);
    auto number = [](const std::string& text) {
        double value = 0.0;
        parse_double(text, value);
        return value;
    };
    std::size_t i = 0;
    while (i < parts.size()) {
        const std::string& name = parts[i];
        // Counts the parts after the name. A function short of arguments ends parsing and keeps
        // the steps already applied, so "scale(2)" stops there.
        const std::size_t left = parts.size() - i - 1;
        Matrix2D step;
        if (name == "matrix") {
            if (left < 6)
                break;
            // The four linear entries are plain numbers; only the translation pair is read as
            // lengths.
            step.Set(number(parts[i + 1]), number(parts[i + 2]), number(parts[i + 3]), number(parts[i + 4]),
                     HorizontalLength(parts[i + 5]), VerticalLength(parts[i + 6]));
            i += 7;
        } else if (name == "scale") {
            if (left < 2)
                break;
            step.Scale(number(parts[i + 1]), number(parts[i + 2]));
            i += 3;
        } else if (name == "rotate") {
            if (left < 1)
                break;
            // Degrees to radians: 90 gives pi/2.
            step.Rotate(number(parts[i + 1]) * std::numbers::pi / 180.0);
            i += 2;
        } else if (name == "translate") {
            if (left < 2)
                break;
            step.Translate(HorizontalLength(parts[i + 1]), VerticalLength(parts[i + 2]));
            i += 3;
        } else {
            // An unknown word multiplies by the default step, which leaves the matrix as it was,
            // and parsing goes on with the next part.
            ++i;
        }
        matrix_.Multiply(step);
    }
}

} // namespace SVG
