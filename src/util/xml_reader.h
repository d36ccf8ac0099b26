#pragma once
// The one reader of XML that comes from outside the program: catalogues, question
// XML, restrictions, tests, templates, custom questions, preferences, SVG pictures,
// graph and figure settings, update lists. Anything a database author or another
// program wrote goes through here, never through wxXmlDocument::Load.
//
// The reader parses with expat in a single pass over the whole input, so time is
// linear in the input size, and builds the toolkit's node tree (wxXmlNode) itself:
// text pieces are joined once per text node, attributes and children are appended in
// constant time. Every input is bounded by XmlLimits; a file beyond a limit, or one
// that is not well-formed, is refused with a readable reason instead of crashing or
// stalling the program.
//
// What the tree holds, as the toolkit's own loader builds it by default:
// - element nodes (wxXML_ELEMENT_NODE) with their attributes in document order;
// - text nodes (wxXML_TEXT_NODE, name "text"), one per run of character data,
//   CDATA sections included; runs of white space only are left out;
// - comment nodes (wxXML_COMMENT_NODE, name "comment") and processing instructions
//   (wxXML_PI_NODE, named by their target) inside the root element; they count as
//   nodes and their text as text.
// The document type and anything outside the root element are skipped. Names keep
// their prefixes ("xlink:href"); namespaces are not resolved.
//
// Encodings: the XML declaration's encoding is honoured for UTF-8, UTF-16,
// ISO-8859-1 and US-ASCII (expat's own), and for the single-byte code pages the
// toolkit can convert (Windows-1252 and the like). Entities declared inside the
// document are expanded (their total is bounded like any other text); external
// entities are never fetched and stay unexpanded.
//
// The tree is freed without recursion, however deep it is.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

class wxInputStream;
class wxXmlNode;

namespace qmutil {

// Bounds for one document. The defaults fit every file the program writes or reads
// with a wide margin; a caller may tighten them.
struct XmlLimits {
    // Elements nested inside one another (the root is depth 1).
    int maxDepth = 256;
    // Element and text nodes together.
    std::size_t maxNodes = 500'000;
    // Attributes on any one element.
    std::size_t maxAttributes = 256;
    // Character data and attribute values together, in UTF-8 bytes after entity
    // expansion.
    std::size_t maxTextBytes = std::size_t(64) << 20;
    // Any one text, attribute value, comment or processing instruction, in UTF-8 bytes
    // after entity expansion: the tree holds each as one string of four bytes a
    // character, so one huge token costs many times its size.
    std::size_t maxTokenBytes = std::size_t(32) << 20;
    // The raw input.
    std::size_t maxInputBytes = std::size_t(256) << 20;

    // Preferences, update lists and restriction files: a few hundred kilobytes at
    // most, written by the program or its server.
    static XmlLimits SmallFile();
};

// What a document holds, counted as the reader counts it against XmlLimits: for a
// document the program makes itself, to know before saving it that it can be read again.
struct XmlCounts {
    // Elements and texts.
    std::size_t nodes = 0;
    // The deepest element (the root is depth 1).
    int depth = 0;
    // The most attributes on one element.
    std::size_t attributes = 0;
    // The longest text or attribute value, in UTF-8 bytes.
    std::size_t longestToken = 0;
    // Texts and attribute values together, in UTF-8 bytes.
    std::size_t textBytes = 0;
    // The whole text as written, markup and white space included, in UTF-8 bytes (at most:
    // a character the writer may escape counts as its longest escape).
    std::size_t bytes = 0;
};

// The reason the reader gives for refusing a document that holds `counts` (without the
// line it stops at), or empty when the limits allow it.
wxString limit_refusal(const XmlCounts& counts, const XmlLimits& limits);

// A size as the reasons above write it: "850 bytes", "32.0 MB".
wxString size_text(std::size_t bytes);

// A size against the most allowed, "65.0 MB, the most is 64.0 MB": both in bytes where
// they would read alike ("67108865 bytes, the most is 67108864 bytes").
wxString size_against_most_text(std::size_t bytes, std::size_t most);

// What the tree under `root` holds when it is written, counted as above: for a tree the
// program keeps or builds itself (a text of white space alone counts as a node here).
XmlCounts count_xml_tree(const wxXmlNode& root);

// Adds to `total` what `part` counts, its top standing `depth` levels below the top of
// what `total` counts (0: beside it).
void add_counts(XmlCounts& total, const XmlCounts& part, int depth = 0);

// The bytes a text (UTF-8) takes written as XML, at most: see XmlCounts::bytes.
std::size_t written_bytes(const std::string& utf8Text);

// The result of reading: the root element, or why there is none. Owns the tree.
class XmlTree {
public:
    XmlTree() = default;
    ~XmlTree();
    XmlTree(XmlTree&& other) noexcept;
    XmlTree& operator=(XmlTree&& other) noexcept;
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    // True when the input was read: there is a root element.
    bool IsOk() const { return m_root != nullptr; }
    explicit operator bool() const { return IsOk(); }

    // The root element; null when reading failed.
    wxXmlNode* GetRoot() const { return m_root; }
    // True when there is a root element with this name.
    bool HasRoot(const wxString& name) const;

    // Why reading failed, as one sentence for a message box ("XML error in line 3:
    // mismatched tag"); empty after success.
    const wxString& GetError() const { return m_error; }
    // True when the input was refused at one of its limits (depth, elements, attributes,
    // text, token or input size) rather than for its syntax; GetError names the limit.
    bool ExceedsLimit() const { return m_exceedsLimit; }
    // For input that is not well-formed XML: true when it ended inside the document (an
    // element, a tag or a character left open: the input was cut short), and the byte of
    // the input at which reading stopped.
    bool EndedEarly() const { return m_endedEarly; }
    std::size_t ErrorOffset() const { return m_errorOffset; }

    // Hands the tree over to the caller, who must free it with free_xml_tree (or
    // keep it inside another XmlTree through Adopt).
    wxXmlNode* DetachRoot();
    // Takes ownership of a tree (the previous one is freed).
    void Adopt(wxXmlNode* root);

    // Used by the reader.
    static XmlTree Failure(const wxString& error);
    static XmlTree LimitFailure(const wxString& error);
    static XmlTree SyntaxFailure(const wxString& error, bool endedEarly, std::size_t offset);

private:
    wxXmlNode* m_root = nullptr;
    wxString m_error;
    bool m_exceedsLimit = false;
    bool m_endedEarly = false;
    std::size_t m_errorOffset = 0;
};

// Reads a whole document from memory.
XmlTree read_xml(const void* data, std::size_t size, const XmlLimits& limits = XmlLimits());
XmlTree read_xml(const std::string& bytes, const XmlLimits& limits = XmlLimits());
// Reads the stream to its end (at most limits.maxInputBytes) and parses it.
XmlTree read_xml(wxInputStream& stream, const XmlLimits& limits = XmlLimits());

// A copy of the tree under `root` (attributes, texts and every descendant, in order), made
// without recursion in time linear in its size: the toolkit's own node copy walks the list
// of children for every child it appends.
XmlTree copy_xml_tree(const wxXmlNode& root);

// A tree kept by several owners (a saved test's elements and the pictures read from them),
// freed without recursion by the last. Nobody changes a shared tree.
using SharedXmlTree = std::shared_ptr<const wxXmlNode>;
// Shares a tree that no parent holds (detach it first); null gives null.
SharedXmlTree share_xml_tree(wxXmlNode* root);
// A copy of the tree under `root` (see copy_xml_tree), shared.
SharedXmlTree share_xml_copy(const wxXmlNode& root);

// Unlinks the children of `node` and appends them to `children` in order, each standing
// alone (no parent, no sibling): the caller owns them then.
void detach_children(wxXmlNode& node, std::vector<wxXmlNode*>& children);

// Deletes a node with all its descendants, iteratively. The node must not be linked
// into a parent (detach it first). Null is allowed.
void free_xml_tree(wxXmlNode* node);

} // namespace qmutil
