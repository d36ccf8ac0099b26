// Reading an SVG document from a parsed XML tree and writing it back as SVG text.
#include "svg/svg_document.h"
#include "svg/svg_elements.h"
#include "svg/svg_path.h"

#include "util/xml_reader.h"
#include "util/xml_writer.h"

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace SVG {

namespace {

constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr const char* kXlinkNamespace = "http://www.w3.org/1999/xlink";

std::string to_utf8(const wxString& text)
{
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

// Model text (UTF-8) as toolkit text for the XML writer. Text that is not valid UTF-8 is
// taken as Latin-1, so nothing is lost; characters XML 1.0 does not allow are dropped,
// so written text always parses.
wxString to_xml_text(const std::string& utf8)
{
    wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    if (text.empty() && !utf8.empty())
        text = wxString(utf8.data(), wxConvISO8859_1, utf8.size());
    wxString clean;
    clean.reserve(text.length());
    for (const wxUniChar c : text) {
        const auto code = c.GetValue();
        const bool allowed = code == 0x09 || code == 0x0A || code == 0x0D || (code >= 0x20 && code < 0xD800) ||
                             (code >= 0xE000 && code < 0xFFFE) || (code >= 0x10000 && code <= 0x10FFFF);
        if (allowed)
            clean += c;
    }
    return clean;
}

std::unique_ptr<Node> make_node(const wxString& name, Document* document)
{
    if (name == "rect")
        return std::make_unique<Rect>(document, nullptr);
    if (name == "g")
        return std::make_unique<Group>(document, nullptr);
    if (name == "polygon")
        return std::make_unique<Polygon>(document, nullptr);
    if (name == "polyline")
        return std::make_unique<Polyline>(document, nullptr);
    if (name == "line")
        return std::make_unique<Line>(document, nullptr);
    if (name == "path")
        return std::make_unique<Path>(document, nullptr);
    if (name == "ellipse")
        return std::make_unique<Ellipse>(document, nullptr);
    if (name == "circle")
        return std::make_unique<Circle>(document, nullptr);
    if (name == "image")
        return std::make_unique<Image>(document, nullptr);
    return nullptr;
}

wxString character_data(const wxXmlNode* element)
{
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            return child->GetContent();
    }
    return {};
}

// The element's own attributes in the order they are written.
std::vector<const char*> written_attributes(const std::string& tag)
{
    if (tag == "svg")
        return {"height", "width", "viewBox"};
    if (tag == "rect")
        return {"width", "height", "x", "y", "rx", "ry"};
    if (tag == "circle")
        return {"r", "cx", "cy"};
    if (tag == "ellipse")
        return {"rx", "ry", "cx", "cy"};
    if (tag == "line")
        return {"x1", "y1", "x2", "y2"};
    if (tag == "polyline" || tag == "polygon")
        return {"points"};
    if (tag == "path")
        return {"d"};
    if (tag == "text")
        return {"x", "y"};
    if (tag == "image")
        return {"xlink:href", "x", "y", "width", "height"};
    return {};
}

struct PendingElement {
    wxXmlNode* element;
    Node* parent;
    int depth;
};

// Element nodes of a tree being read: borrowed, or given up one by one as they are read,
// so that a large picture's tree is let go while its nodes are made.
class PendingElements {
public:
    explicit PendingElements(bool owned) : owned_(owned) {}
    PendingElements(const PendingElements&) = delete;
    PendingElements& operator=(const PendingElements&) = delete;
    ~PendingElements()
    {
        Free(current_);
        for (const PendingElement& pending : stack_)
            Free(pending.element);
    }

    bool empty() const { return stack_.empty(); }
    void Push(const PendingElement& pending) { stack_.push_back(pending); }
    PendingElement Pop()
    {
        const PendingElement pending = stack_.back();
        stack_.pop_back();
        current_ = pending.element;
        return pending;
    }
    // After the element was read: with `descend`, its element children go on the stack
    // to be read as `parent`'s, in document order; what is left of an owned element is freed.
    void Done(wxXmlNode* element, bool descend, Node* parent, int depth)
    {
        current_ = nullptr;
        auto kept = [descend](const wxXmlNode* child) { return descend && child->GetType() == wxXML_ELEMENT_NODE; };
        std::vector<wxXmlNode*> children;
        for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
            if (kept(child))
                children.push_back(child);
        }
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack_.push_back({*it, parent, depth});
        if (!owned_)
            return;
        children.clear();
        qmutil::detach_children(*element, children);
        for (wxXmlNode* child : children) {
            if (!kept(child))
                qmutil::free_xml_tree(child);
        }
        delete element;
    }

private:
    void Free(wxXmlNode* element) const
    {
        if (owned_)
            qmutil::free_xml_tree(element);
    }

    bool owned_;
    wxXmlNode* current_ = nullptr; // popped, not yet done
    std::vector<PendingElement> stack_;
};

} // namespace

bool Document::LoadXml(const wxXmlNode* root)
{
    return Load(const_cast<wxXmlNode*>(root), false);
}

bool Document::LoadXml(qmutil::XmlTree tree)
{
    return Load(tree.DetachRoot(), true);
}

bool Document::Load(wxXmlNode* root, bool owned)
{
    if (!root || root->GetType() != wxXML_ELEMENT_NODE || root->GetName() != "svg") {
        if (owned)
            qmutil::free_xml_tree(root);
        return false;
    }
    PendingElements stack(owned);
    stack.Push({root, this, 0});
    while (!stack.empty()) {
        const PendingElement pending = stack.Pop();
        wxXmlNode* element = pending.element;
        const wxString name = element->GetName();
        Node* node = nullptr;
        if (name == "svg") {
            node = this;
        } else if (name == "text") {
            auto text = std::make_unique<Text>(this, nullptr);
            text->SetAttribute("text", to_utf8(character_data(element)));
            node = text.get();
            pending.parent->AppendChild(std::move(text));
        } else if (auto made = make_node(name, this)) {
            node = made.get();
            pending.parent->AppendChild(std::move(made));
        }
        if (!node) {
            stack.Done(element, false, nullptr, 0);
            continue;
        }
        for (const char* key : {"id", "class", "style", "transform"})
            node->SetAttribute(key, to_utf8(element->GetAttribute(key, wxString())));
        for (const wxXmlAttribute* attribute = element->GetAttributes(); attribute; attribute = attribute->GetNext())
            node->SetAttribute(to_utf8(attribute->GetName()), to_utf8(attribute->GetValue()));
        // SVG 2 writes an image's reference as plain "href"; the model keeps it as "xlink:href",
        // which wins where both are given.
        if (name == "image" && !element->HasAttribute("xlink:href") && element->HasAttribute("href"))
            node->SetAttribute("xlink:href", to_utf8(element->GetAttribute("href")));
        // Children of elements at the depth limit are dropped with their subtrees.
        stack.Done(element, pending.depth < kMaxNestingDepth, node, pending.depth + 1);
    }
    return true;
}

bool Document::LoadFile(const std::string& file_name)
{
    wxLogNull quiet;
    wxFileInputStream in(wxString::FromUTF8(file_name.c_str()));
    if (!in.IsOk())
        return false;
    const qmutil::XmlTree xml = qmutil::read_xml(in);
    return LoadXml(xml.GetRoot());
}

namespace {

// The attributes the writer gives a node of this tag, in order, with their model text;
// empty ones are left out.
template <class Visit>
void for_each_written_attribute(const Node& node, const std::string& tag, Visit&& visit)
{
    if (tag == "svg") {
        visit("xmlns", std::string(kSvgNamespace));
        visit("xmlns:xlink", std::string(kXlinkNamespace));
    }
    auto written = [&](const char* name) {
        const std::string value = std::string_view(name) == "style" ? node.GetWrittenStyle() : node.GetAttribute(name);
        if (!value.empty())
            visit(name, value);
    };
    for (const char* name : {"id", "class", "style", "transform"})
        written(name);
    for (const char* name : written_attributes(tag))
        written(name);
}

// The writer puts each element below the root on a line of its own, indented by one
// space a level, and the end tag of an element with children likewise: white space the
// reader counts as text.
void count_saved(const Node& node, int depth, qmutil::XmlCounts& counts)
{
    const std::string tag = node.GetTagName();
    ++counts.nodes;
    counts.depth = std::max(counts.depth, depth);
    const auto indent = static_cast<std::size_t>(depth);
    if (depth > 1)
        counts.textBytes += indent;
    // "<tag", "/>" or "></tag>", each on a line of its own after its indent.
    counts.bytes += 2 * tag.size() + 6 + 2 * indent;
    std::size_t attributes = 0;
    auto count_text = [&](const std::string& text) {
        counts.textBytes += text.size();
        counts.longestToken = std::max(counts.longestToken, text.size());
        counts.bytes += qmutil::written_bytes(text);
    };
    for_each_written_attribute(node, tag, [&](const char* name, const std::string& value) {
        ++attributes;
        count_text(value);
        counts.bytes += std::strlen(name) + 4; // ' name=""'
    });
    counts.attributes = std::max(counts.attributes, attributes);
    if (tag == "text") {
        const std::string text = node.GetAttribute("text");
        if (!text.empty()) {
            ++counts.nodes;
            count_text(text);
        }
        return;
    }
    for (const auto& child : node.Children())
        count_saved(*child, depth + 1, counts);
    if (!node.Children().empty())
        counts.textBytes += indent;
}

} // namespace

qmutil::XmlCounts Document::CountSavedText() const
{
    qmutil::XmlCounts counts;
    count_saved(*this, 1, counts);
    return counts;
}

void Document::WriteXml(XmlWriter& writer, const Node& node) const
{
    const std::string tag = node.GetTagName();
    writer.OpenElement(wxString::FromUTF8(tag.c_str()));
    for_each_written_attribute(
        node, tag, [&](const char* name, const std::string& value) { writer.AddAttribute(name, to_xml_text(value)); });
    if (tag == "text") {
        writer.WriteText(to_xml_text(node.GetAttribute("text")));
    } else if (!node.Children().empty()) {
        writer.BeginChildren();
        for (const auto& child : node.Children())
            WriteXml(writer, *child);
        writer.EndChildren();
    }
}

void Document::ToXml(XmlWriter& writer) const
{
    WriteXml(writer, *this);
}

void Document::Save(wxOutputStream& stream) const
{
    XmlWriter writer;
    ToXml(writer);
    writer.Save(stream);
}

std::string Document::SaveToString() const
{
    XmlWriter writer;
    ToXml(writer);
    std::vector<unsigned char> bytes;
    writer.SaveToBytes(bytes);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace SVG
