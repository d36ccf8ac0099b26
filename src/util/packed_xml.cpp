#include "util/packed_xml.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#include <wx/xml/xml.h>

namespace qmutil {

namespace {

// Each node, in document order: its type (the no-conversion flag in the top bit), line,
// name, content, attribute count, each attribute's name and value, and its child count.
// Numbers are unsigned base-128 with a continuation bit; texts are their UTF-8 length,
// then the bytes.
constexpr unsigned char kNoConversion = 0x80;

void put_number(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void put_text(std::string& out, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    put_number(out, utf8.length());
    out.append(utf8.data(), utf8.length());
}

void put_node(std::string& out, const wxXmlNode& node)
{
    out.push_back(
        static_cast<char>(static_cast<unsigned char>(node.GetType()) | (node.GetNoConversion() ? kNoConversion : 0)));
    put_number(out, static_cast<std::uint64_t>(std::max(node.GetLineNumber(), 0)));
    put_text(out, node.GetName());
    put_text(out, node.GetContent());
    std::uint64_t attributes = 0;
    for (const wxXmlAttribute* a = node.GetAttributes(); a != nullptr; a = a->GetNext())
        ++attributes;
    put_number(out, attributes);
    for (const wxXmlAttribute* a = node.GetAttributes(); a != nullptr; a = a->GetNext()) {
        put_text(out, a->GetName());
        put_text(out, a->GetValue());
    }
    std::uint64_t children = 0;
    for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext())
        ++children;
    put_number(out, children);
}

// Reads what put_node wrote; the bytes are the packer's own, so they are taken as well formed.
class Reader {
public:
    explicit Reader(const std::string& bytes) : m_at(bytes.data()) {}

    wxXmlNode* Node(std::uint64_t& children)
    {
        const auto type = static_cast<unsigned char>(*m_at++);
        const auto line = static_cast<int>(Number());
        const wxString name = Text();
        const wxString content = Text();
        auto* node = new wxXmlNode(static_cast<wxXmlNodeType>(type & ~kNoConversion), name, content, line);
        node->SetNoConversion((type & kNoConversion) != 0);
        wxXmlAttribute* last = nullptr;
        for (std::uint64_t n = Number(); n > 0; --n) {
            const wxString attributeName = Text();
            auto* attribute = new wxXmlAttribute(attributeName, Text());
            if (last == nullptr)
                node->SetAttributes(attribute);
            else
                last->SetNext(attribute);
            last = attribute;
        }
        children = Number();
        return node;
    }

private:
    std::uint64_t Number()
    {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*m_at++);
            value |= std::uint64_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
    }
    wxString Text()
    {
        const auto length = static_cast<std::size_t>(Number());
        const wxString text = wxString::FromUTF8(m_at, length);
        m_at += length;
        return text;
    }

    const char* m_at;
};

} // namespace

PackedXml::PackedXml(const wxXmlNode& root)
{
    auto bytes = std::make_shared<std::string>();
    std::vector<const wxXmlNode*> pending{&root};
    while (!pending.empty()) {
        const wxXmlNode* node = pending.back();
        pending.pop_back();
        put_node(*bytes, *node);
        const std::size_t first = pending.size();
        for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext())
            pending.push_back(child);
        // The first child is packed next.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
    bytes->shrink_to_fit();
    m_bytes = std::move(bytes);
}

XmlTree PackedXml::Unpack() const
{
    XmlTree tree;
    if (!m_bytes)
        return tree;
    Reader reader(*m_bytes);
    struct Open {
        wxXmlNode* node;
        std::uint64_t left; // children still to read
        wxXmlNode* last;    // the last child read
    };
    std::uint64_t children = 0;
    tree.Adopt(reader.Node(children));
    std::vector<Open> open{{tree.GetRoot(), children, nullptr}};
    while (!open.empty()) {
        Open& parent = open.back();
        if (parent.left == 0) {
            open.pop_back();
            continue;
        }
        --parent.left;
        // Linked at once, so the tree owns it whatever happens next.
        wxXmlNode* node = reader.Node(children);
        parent.node->InsertChildAfter(node, parent.last);
        parent.last = node;
        if (children > 0)
            open.push_back({node, children, nullptr});
    }
    return tree;
}

} // namespace qmutil
