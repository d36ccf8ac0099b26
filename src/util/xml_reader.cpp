#include "util/xml_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <expat.h>
#include <memory>
#include <utility>
#include <vector>
#include <wx/stream.h>
#include <wx/strconv.h>
#include <wx/xml/xml.h>

namespace qmutil {

XmlLimits XmlLimits::SmallFile()
{
    XmlLimits limits;
    limits.maxNodes = 100'000;
    limits.maxTextBytes = std::size_t(4) << 20;
    limits.maxTokenBytes = std::size_t(1) << 20;
    limits.maxInputBytes = std::size_t(8) << 20;
    return limits;
}

// ---------------------------------------------------------------------------------
// XmlTree

XmlTree::~XmlTree()
{
    free_xml_tree(m_root);
}

XmlTree::XmlTree(XmlTree&& other) noexcept
    : m_root(std::exchange(other.m_root, nullptr)),
      m_error(std::move(other.m_error)),
      m_exceedsLimit(std::exchange(other.m_exceedsLimit, false)),
      m_endedEarly(std::exchange(other.m_endedEarly, false)),
      m_errorOffset(std::exchange(other.m_errorOffset, 0))
{
}

XmlTree& XmlTree::operator=(XmlTree&& other) noexcept
{
    if (this != &other) {
        free_xml_tree(m_root);
        m_root = std::exchange(other.m_root, nullptr);
        m_error = std::move(other.m_error);
        m_exceedsLimit = std::exchange(other.m_exceedsLimit, false);
        m_endedEarly = std::exchange(other.m_endedEarly, false);
        m_errorOffset = std::exchange(other.m_errorOffset, 0);
    }
    return *this;
}

bool XmlTree::HasRoot(const wxString& name) const
{
    return m_root != nullptr && m_root->GetName() == name;
}

wxXmlNode* XmlTree::DetachRoot()
{
    return std::exchange(m_root, nullptr);
}

void XmlTree::Adopt(wxXmlNode* root)
{
    if (root == m_root)
        return;
    free_xml_tree(m_root);
    m_root = root;
    if (root != nullptr) {
        m_error.clear();
        m_exceedsLimit = false;
        m_endedEarly = false;
        m_errorOffset = 0;
    }
}

XmlTree XmlTree::Failure(const wxString& error)
{
    XmlTree tree;
    tree.m_error = error;
    return tree;
}

XmlTree XmlTree::LimitFailure(const wxString& error)
{
    XmlTree tree = Failure(error);
    tree.m_exceedsLimit = true;
    return tree;
}

XmlTree XmlTree::SyntaxFailure(const wxString& error, bool endedEarly, std::size_t offset)
{
    XmlTree tree = Failure(error);
    tree.m_endedEarly = endedEarly;
    tree.m_errorOffset = offset;
    return tree;
}

void detach_children(wxXmlNode& node, std::vector<wxXmlNode*>& children)
{
    wxXmlNode* child = node.GetChildren();
    node.SetChildren(nullptr);
    while (child != nullptr) {
        wxXmlNode* next = child->GetNext();
        child->SetNext(nullptr);
        child->SetParent(nullptr);
        children.push_back(child);
        child = next;
    }
}

void free_xml_tree(wxXmlNode* node)
{
    // The toolkit's node destructor recurses into the children; unlink them first so
    // each delete frees one node and its attributes only.
    std::vector<wxXmlNode*> pending;
    if (node != nullptr)
        pending.push_back(node);
    while (!pending.empty()) {
        wxXmlNode* current = pending.back();
        pending.pop_back();
        detach_children(*current, pending);
        delete current;
    }
}

namespace {

// One node without its children: type, name, content, line, and its attributes chained in
// order (the toolkit's AddAttribute walks the chain for each one).
wxXmlNode* copy_node_alone(const wxXmlNode& node)
{
    auto* copy = new wxXmlNode(node.GetType(), node.GetName(), node.GetContent(), node.GetLineNumber());
    copy->SetNoConversion(node.GetNoConversion());
    wxXmlAttribute* last = nullptr;
    for (const wxXmlAttribute* a = node.GetAttributes(); a != nullptr; a = a->GetNext()) {
        auto* attribute = new wxXmlAttribute(a->GetName(), a->GetValue());
        if (last == nullptr)
            copy->SetAttributes(attribute);
        else
            last->SetNext(attribute);
        last = attribute;
    }
    return copy;
}

} // namespace

XmlTree copy_xml_tree(const wxXmlNode& root)
{
    XmlTree tree;
    tree.Adopt(copy_node_alone(root));
    // Each node copied is linked at once, so the tree owns it whatever happens next.
    std::vector<std::pair<const wxXmlNode*, wxXmlNode*>> pending{{&root, tree.GetRoot()}};
    while (!pending.empty()) {
        const auto [source, copy] = pending.back();
        pending.pop_back();
        wxXmlNode* last = nullptr;
        for (const wxXmlNode* child = source->GetChildren(); child != nullptr; child = child->GetNext()) {
            wxXmlNode* childCopy = copy_node_alone(*child);
            copy->InsertChildAfter(childCopy, last);
            last = childCopy;
            pending.emplace_back(child, childCopy);
        }
    }
    return tree;
}

SharedXmlTree share_xml_tree(wxXmlNode* root)
{
    if (root == nullptr)
        return nullptr;
    return SharedXmlTree(root, [](const wxXmlNode* node) { free_xml_tree(const_cast<wxXmlNode*>(node)); });
}

SharedXmlTree share_xml_copy(const wxXmlNode& root)
{
    return share_xml_tree(copy_xml_tree(root).DetachRoot());
}

// ---------------------------------------------------------------------------------
// Parsing

namespace {

wxString megabytes(std::size_t bytes)
{
    if (bytes < 1024 * 1024)
        return wxString::Format("%zu bytes", bytes);
    return wxString::Format("%.1f MB", double(bytes) / (1024.0 * 1024.0));
}

// The reasons for refusing a document at a limit, as sentences without their end; the
// reader adds the line it stopped at.
wxString nodesReason(const XmlLimits& limits)
{
    return wxString::Format("The XML has more than %zu elements and texts", limits.maxNodes);
}

wxString textReason(const XmlLimits& limits)
{
    return wxString::Format("The XML holds more than %s of text", megabytes(limits.maxTextBytes));
}

wxString tokenReason(const XmlLimits& limits)
{
    return wxString::Format("The XML holds a text, attribute or comment of more than %s",
                            megabytes(limits.maxTokenBytes));
}

wxString depthReason(const XmlLimits& limits)
{
    return wxString::Format("The XML is nested more than %d levels deep", limits.maxDepth);
}

wxString attributesReason(const XmlLimits& limits)
{
    return wxString::Format("An element has more than %zu attributes", limits.maxAttributes);
}

// UTF-8 (as expat gives it: always well-formed) as a toolkit string, converted piece by
// piece into the string's own storage: the toolkit's FromUTF8 makes a whole second
// copy of four bytes a character first.
wxString from_utf8(const char* text, std::size_t length)
{
    constexpr std::size_t piece = 16384;
    if (length <= piece)
        return wxString::FromUTF8(text, length);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < length; ++i)
        characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    wxString out;
    out.reserve(characters);
    std::vector<wchar_t> wide(piece + 1);
    for (std::size_t at = 0; at < length;) {
        std::size_t end = std::min(length, at + piece);
        // Never split a character: back up to the start of the one the piece cuts.
        while (end < length && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        const std::size_t n = wxConvUTF8.ToWChar(wide.data(), wide.size(), text + at, end - at);
        if (n == wxCONV_FAILED)
            return wxString();
        out.append(wide.data(), n);
        at = end;
    }
    return out;
}

// Moves a converted text into a node's content or an attribute's value without a copy:
// the toolkit's strings have no move, and its nodes take only copies. The node is ours
// and not const, so its string may be swapped.
void move_into(const wxString& target, wxString& text)
{
    const_cast<wxString&>(target).swap(text);
}

bool is_white_only(const std::string& text)
{
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

// Everything one parse needs; the nodes built so far hang below `root`, so a
// refused document is freed in one place whatever stage it stopped at.
class TreeBuilder {
public:
    explicit TreeBuilder(const XmlLimits& limits) : m_limits(limits) {}
    ~TreeBuilder()
    {
        free_xml_tree(m_root);
        if (m_parser != nullptr)
            XML_ParserFree(m_parser);
    }
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // False when no parser could be made (Finish then says so).
    bool Begin();
    // Parses the next piece; false once the document is refused or broken.
    bool Feed(const char* data, std::size_t size, bool last);
    // The tree, or why there is none.
    XmlTree Finish();

private:
    struct Open {
        wxXmlNode* element;
        wxXmlNode* lastChild; // appending stays constant-time
    };

    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<TreeBuilder*>(self)->Start(name, attributes);
    }
    static void XMLCALL OnEnd(void* self, const XML_Char*) { static_cast<TreeBuilder*>(self)->End(); }
    static void XMLCALL OnText(void* self, const XML_Char* text, int length)
    {
        static_cast<TreeBuilder*>(self)->Text(text, length);
    }
    static void XMLCALL OnComment(void* self, const XML_Char* text)
    {
        static_cast<TreeBuilder*>(self)->Other(wxXML_COMMENT_NODE, "comment", text);
    }
    static void XMLCALL OnInstruction(void* self, const XML_Char* target, const XML_Char* data)
    {
        static_cast<TreeBuilder*>(self)->Other(wxXML_PI_NODE, target, data);
    }
    static int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info);

    void Start(const char* name, const char** attributes);
    void End();
    void Text(const char* text, int length);
    void Other(wxXmlNodeType type, const char* name, const char* content);
    void FlushText();
    void Link(wxXmlNode* node);
    bool CountNode();
    bool CountText(std::size_t bytes);
    bool CheckToken(std::size_t bytes);
    wxString AtLine(const wxString& reason) const;
    void Refuse(const wxString& reason);
    unsigned long Line() const { return static_cast<unsigned long>(XML_GetCurrentLineNumber(m_parser)); }

    const XmlLimits& m_limits;
    XML_Parser m_parser = nullptr;
    wxXmlNode* m_root = nullptr;
    std::vector<Open> m_open;
    std::string m_text;
    unsigned long m_textLine = 0;
    std::size_t m_nodes = 0;
    std::size_t m_textBytes = 0;
    std::size_t m_fed = 0;
    XML_Status m_status = XML_STATUS_OK;
    wxString m_refusal;
};

int XMLCALL TreeBuilder::OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    // Single-byte code pages through the toolkit's converter (iconv): each byte is
    // converted on its own; bytes the code page does not define stay malformed.
    wxCSConv converter(wxString::FromUTF8(name));
    if (!converter.IsOk())
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte) {
        const char in[2] = {static_cast<char>(byte), '\0'};
        wchar_t out[4] = {};
        const std::size_t n = converter.ToWChar(out, 4, in, 1);
        info->map[byte] = (n == 1 && out[0] != 0) || byte == 0 ? static_cast<int>(out[0]) : -1;
    }
    // Expat insists that the code page agrees with ASCII; others are refused by it.
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

wxString TreeBuilder::AtLine(const wxString& reason) const
{
    return wxString::Format("%s (line %lu).", reason, Line());
}

void TreeBuilder::Refuse(const wxString& reason)
{
    if (m_refusal.empty())
        m_refusal = reason;
    XML_StopParser(m_parser, XML_FALSE);
}

bool TreeBuilder::CountNode()
{
    if (++m_nodes > m_limits.maxNodes) {
        Refuse(AtLine(nodesReason(m_limits)));
        return false;
    }
    return true;
}

bool TreeBuilder::CountText(std::size_t bytes)
{
    m_textBytes += bytes;
    if (m_textBytes > m_limits.maxTextBytes) {
        Refuse(AtLine(textReason(m_limits)));
        return false;
    }
    return true;
}

bool TreeBuilder::CheckToken(std::size_t bytes)
{
    if (bytes > m_limits.maxTokenBytes) {
        Refuse(AtLine(tokenReason(m_limits)));
        return false;
    }
    return true;
}

void TreeBuilder::Link(wxXmlNode* node)
{
    if (m_open.empty()) {
        m_root = node; // expat allows a single root element only
        return;
    }
    Open& parent = m_open.back();
    parent.element->InsertChildAfter(node, parent.lastChild);
    parent.lastChild = node;
}

void TreeBuilder::Start(const char* name, const char** attributes)
{
    FlushText();
    if (!m_refusal.empty())
        return;
    if (static_cast<int>(m_open.size()) >= m_limits.maxDepth) {
        Refuse(AtLine(depthReason(m_limits)));
        return;
    }
    std::size_t count = 0;
    std::size_t bytes = 0;
    std::size_t longest = 0;
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
        ++count;
        const std::size_t length = std::strlen(a[1]);
        bytes += length;
        longest = std::max(longest, length);
    }
    if (count > m_limits.maxAttributes) {
        Refuse(AtLine(attributesReason(m_limits)));
        return;
    }
    if (!CountNode() || !CountText(bytes) || !CheckToken(longest))
        return;

    // Attributes in document order, chained by hand (the toolkit's AddAttribute walks
    // the list each time). The chain belongs to the node from construction on.
    std::unique_ptr<wxXmlAttribute> first;
    wxXmlAttribute* last = nullptr;
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
        auto* attribute = new wxXmlAttribute(wxString::FromUTF8(a[0]), wxString());
        wxString value = from_utf8(a[1], std::strlen(a[1]));
        move_into(attribute->GetValue(), value);
        if (last == nullptr)
            first.reset(attribute);
        else
            last->SetNext(attribute);
        last = attribute;
    }
    auto* element = new wxXmlNode(nullptr, wxXML_ELEMENT_NODE, wxString::FromUTF8(name), wxString(), first.release(),
                                  nullptr, static_cast<int>(Line()));
    Link(element);
    m_open.push_back(Open{element, nullptr});
}

void TreeBuilder::End()
{
    FlushText();
    if (!m_open.empty())
        m_open.pop_back();
}

void TreeBuilder::Text(const char* text, int length)
{
    if (!m_refusal.empty() || length <= 0)
        return;
    if (!CountText(static_cast<std::size_t>(length)) || !CheckToken(m_text.size() + static_cast<std::size_t>(length)))
        return;
    if (m_text.empty())
        m_textLine = Line();
    m_text.append(text, static_cast<std::size_t>(length));
}

void TreeBuilder::Other(wxXmlNodeType type, const char* name, const char* content)
{
    FlushText();
    // Before and after the root element there is no node to hang it on.
    if (!m_refusal.empty() || m_open.empty())
        return;
    const std::size_t length = std::strlen(content);
    if (!CountNode() || !CountText(length) || !CheckToken(length))
        return;
    auto* node = new wxXmlNode(type, wxString::FromUTF8(name), wxString(), static_cast<int>(Line()));
    wxString text = from_utf8(content, length);
    move_into(node->GetContent(), text);
    Link(node);
}

void TreeBuilder::FlushText()
{
    if (m_text.empty())
        return;
    if (m_refusal.empty() && !m_open.empty() && !is_white_only(m_text) && CountNode()) {
        auto* node = new wxXmlNode(wxXML_TEXT_NODE, "text", wxString(), static_cast<int>(m_textLine));
        wxString text = from_utf8(m_text.data(), m_text.size());
        move_into(node->GetContent(), text);
        Link(node);
    }
    m_text.clear();
    if (m_text.capacity() > (std::size_t(1) << 20))
        m_text.shrink_to_fit();
}

bool TreeBuilder::Begin()
{
    m_parser = XML_ParserCreate(nullptr);
    if (m_parser == nullptr)
        return false;
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(m_parser, &OnText);
    XML_SetCommentHandler(m_parser, &OnComment);
    XML_SetProcessingInstructionHandler(m_parser, &OnInstruction);
    XML_SetUnknownEncodingHandler(m_parser, &OnUnknownEncoding, nullptr);
    // No external entity handler and no parameter entities: nothing outside the
    // document is ever read.
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
    return true;
}

bool TreeBuilder::Feed(const char* data, std::size_t size, bool last)
{
    m_fed += size;
    if (m_fed > m_limits.maxInputBytes || size > static_cast<std::size_t>(INT_MAX)) {
        m_refusal = wxString::Format("The XML is larger than %s.", megabytes(m_limits.maxInputBytes));
        return false;
    }
    m_status = XML_Parse(m_parser, data, static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
    return m_status == XML_STATUS_OK && m_refusal.empty();
}

XmlTree TreeBuilder::Finish()
{
    if (m_parser == nullptr)
        return XmlTree::Failure("Out of memory while reading XML.");
    if (!m_refusal.empty())
        return XmlTree::LimitFailure(m_refusal);
    if (m_status != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(m_parser);
        // The errors expat gives only where the input ends before the document does.
        const bool endedEarly = code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
                                code == XML_ERROR_PARTIAL_CHAR || code == XML_ERROR_UNCLOSED_CDATA_SECTION;
        const XML_Index at = XML_GetCurrentByteIndex(m_parser);
        return XmlTree::SyntaxFailure(
            wxString::Format("XML error in line %lu: %s", Line(), wxString::FromUTF8(XML_ErrorString(code))),
            endedEarly, at < 0 ? m_fed : static_cast<std::size_t>(at));
    }
    if (m_root == nullptr)
        return XmlTree::Failure("The XML has no root element.");
    XmlTree tree;
    tree.Adopt(std::exchange(m_root, nullptr));
    return tree;
}

} // namespace

wxString limit_refusal(const XmlCounts& counts, const XmlLimits& limits)
{
    if (counts.depth > limits.maxDepth)
        return depthReason(limits) + ".";
    if (counts.attributes > limits.maxAttributes)
        return attributesReason(limits) + ".";
    if (counts.nodes > limits.maxNodes)
        return nodesReason(limits) + ".";
    if (counts.longestToken > limits.maxTokenBytes)
        return tokenReason(limits) + ".";
    if (counts.textBytes > limits.maxTextBytes)
        return textReason(limits) + ".";
    return wxString();
}

wxString size_text(std::size_t bytes)
{
    return megabytes(bytes);
}

wxString size_against_most_text(std::size_t bytes, std::size_t most)
{
    wxString size = size_text(bytes);
    wxString limit = size_text(most);
    if (size == limit && bytes != most) {
        size = wxString::Format("%zu bytes", bytes);
        limit = wxString::Format("%zu bytes", most);
    }
    return size + ", the most is " + limit;
}

namespace {

// A character the writer may escape takes at most six bytes ("&quot;").
constexpr std::size_t kLongestEscape = 6;

bool may_be_escaped(unsigned c)
{
    return c == '<' || c == '>' || c == '&' || c == '"' || c == '\'' || c == '\t' || c == '\n' || c == '\r';
}

// A toolkit string's UTF-8 bytes, and the bytes it takes written.
void count_string(const wxString& text, std::size_t& utf8, std::size_t& written)
{
    utf8 = 0;
    written = 0;
    for (const wxUniChar c : text) {
        const unsigned v = c.GetValue();
        const std::size_t n = v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
        utf8 += n;
        written += may_be_escaped(v) ? kLongestEscape : n;
    }
}

} // namespace

std::size_t written_bytes(const std::string& utf8Text)
{
    std::size_t written = 0;
    for (const char c : utf8Text)
        written += may_be_escaped(static_cast<unsigned char>(c)) ? kLongestEscape : 1;
    return written;
}

void add_counts(XmlCounts& total, const XmlCounts& part, int depth)
{
    total.nodes += part.nodes;
    total.depth = std::max(total.depth, depth + part.depth);
    total.attributes = std::max(total.attributes, part.attributes);
    total.longestToken = std::max(total.longestToken, part.longestToken);
    total.textBytes += part.textBytes;
    total.bytes += part.bytes;
}

XmlCounts count_xml_tree(const wxXmlNode& root)
{
    XmlCounts counts;
    struct Pending {
        const wxXmlNode* node;
        int depth;
    };
    std::vector<Pending> stack{{&root, 1}};
    while (!stack.empty()) {
        const Pending pending = stack.back();
        stack.pop_back();
        const wxXmlNode& node = *pending.node;
        ++counts.nodes;
        std::size_t utf8 = 0;
        std::size_t written = 0;
        if (node.GetType() != wxXML_ELEMENT_NODE) {
            count_string(node.GetContent(), utf8, written);
            counts.textBytes += utf8;
            counts.longestToken = std::max(counts.longestToken, utf8);
            // A comment or instruction's markup, or none for a text.
            counts.bytes += written + (node.GetType() == wxXML_TEXT_NODE ? 0 : node.GetName().length() + 9);
            continue;
        }
        counts.depth = std::max(counts.depth, pending.depth);
        const std::size_t name = node.GetName().utf8_string().size();
        // "<name", "/>" or "></name>", and the line and indent the writer puts before it.
        // The indent is white space the reader counts as text.
        counts.bytes += 2 * name + 6 + 2 * static_cast<std::size_t>(pending.depth);
        counts.textBytes += 2 * static_cast<std::size_t>(pending.depth);
        std::size_t attributes = 0;
        for (const wxXmlAttribute* a = node.GetAttributes(); a != nullptr; a = a->GetNext()) {
            ++attributes;
            count_string(a->GetValue(), utf8, written);
            counts.textBytes += utf8;
            counts.longestToken = std::max(counts.longestToken, utf8);
            counts.bytes += a->GetName().utf8_string().size() + 4 + written;
        }
        counts.attributes = std::max(counts.attributes, attributes);
        for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext())
            stack.push_back({child, pending.depth + 1});
    }
    return counts;
}

XmlTree read_xml(const void* data, std::size_t size, const XmlLimits& limits)
{
    // One call over the whole input: expat then scans every token once.
    TreeBuilder builder(limits);
    if (builder.Begin())
        builder.Feed(static_cast<const char*>(data), size, true);
    return builder.Finish();
}

XmlTree read_xml(const std::string& bytes, const XmlLimits& limits)
{
    return read_xml(bytes.data(), bytes.size(), limits);
}

XmlTree read_xml(wxInputStream& stream, const XmlLimits& limits)
{
    // Expat rescans an unfinished token from its start with every piece it is given.
    // Each piece is as large as everything before it, so a token is rescanned at most
    // a logarithmic number of times and the total stays linear. A refused document
    // stops the reading early.
    TreeBuilder builder(limits);
    if (!builder.Begin())
        return builder.Finish();
    std::vector<char> piece(std::size_t(64) << 10);
    std::size_t total = 0;
    while (true) {
        stream.Read(piece.data(), piece.size());
        const std::size_t got = stream.LastRead();
        if (stream.GetLastError() == wxSTREAM_READ_ERROR)
            return XmlTree::Failure("The XML could not be read to its end.");
        if (got == 0) {
            builder.Feed(nullptr, 0, true);
            break;
        }
        if (!builder.Feed(piece.data(), got, false))
            break;
        total += got;
        if (total >= piece.size() && total < limits.maxInputBytes)
            piece.resize(std::min(total, limits.maxInputBytes));
    }
    return builder.Finish();
}

} // namespace qmutil
