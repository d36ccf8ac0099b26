/*
 * Checks qmutil::read_xml, which builds an XmlTree from bytes or a stream under XmlLimits. A
 * refusal keeps a message, the byte reading stopped at, whether the input ended early and whether
 * a limit was crossed. Further tests cover copy_xml_tree and PackedXml, which must give back the
 * same nodes, and moving and freeing trees 300000 levels deep. children_of, attributes_of and
 * dump_tree turn trees into strings to compare, and nested builds documents of a given depth.
 */
#include "util/packed_xml.h"
#include "util/xml_reader.h"

#include "hostile_xml.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

using qmutil::read_xml;
using qmutil::XmlLimits;
using qmutil::XmlTree;

namespace {

// Child elements and texts of a node, as "name" or "'text'", joined by spaces.
std::string children_of(const wxXmlNode* node)
{
    std::string out;
    // Non-text children appear by name and texts in quotes, so a missing, split or merged text
    // shows in the string.
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!out.empty())
            out += ' ';
        if (child->GetType() == wxXML_TEXT_NODE)
            out += "'" + child->GetContent().utf8_string() + "'";
        else
            out += child->GetName().utf8_string();
    }
    return out;
}

std::string attributes_of(const wxXmlNode* node)
{
    std::string out;
    // Attributes in stored order, so a reordering shows.
    for (const wxXmlAttribute* a = node->GetAttributes(); a != nullptr; a = a->GetNext())
        out += a->GetName().utf8_string() + "=" + a->GetValue().utf8_string() + ";";
    return out;
}

// A document of `depth` nested elements.
std::string nested(int depth)
{
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml;
}

} // namespace

TEST(XmlReader, BuildsElementsTextsAndAttributesInDocumentOrder)
{
    const XmlTree tree = read_xml(std::string(
        "<?xml version=\"1.0\"?>\n<!-- note --><r b=\"2\" a=\"1\" c=\"&lt;&amp;\">one<x/>two<![CDATA[<3>]]><!-- inner -->"
        "<?pi data?><y>  </y>\n  <z>in z</z></r>"));
    ASSERT_TRUE(tree.IsOk()) << tree.GetError();
    EXPECT_TRUE(tree.GetError().empty());
    const wxXmlNode* root = tree.GetRoot();
    EXPECT_TRUE(tree.HasRoot("r"));
    // Attributes keep the order written, b before a, and entities in their values are resolved.
    EXPECT_EQ(attributes_of(root), "b=2;a=1;c=<&;");
    // CDATA joins its text, white space between elements is no node; comments and
    // processing instructions are nodes of their own.
    EXPECT_EQ(children_of(root), "'one' x 'two<3>' comment pi y z");
    // GetNodeContent gives the first text child only, "one", not all the text.
    EXPECT_EQ(root->GetNodeContent(), "one");
    // The fourth child: 'one', x, the joined text, then the comment.
    const wxXmlNode* comment = root->GetChildren()->GetNext()->GetNext()->GetNext();
    EXPECT_EQ(comment->GetType(), wxXML_COMMENT_NODE);
    EXPECT_EQ(comment->GetContent(), " inner ");
    const wxXmlNode* pi = comment->GetNext();
    EXPECT_EQ(pi->GetType(), wxXML_PI_NODE);
    EXPECT_EQ(pi->GetContent(), "data");
    // Only blanks stand between <y> and </y>, so y gets no text child.
    EXPECT_EQ(pi->GetNext()->GetChildren(), nullptr); // <y>  </y>
    EXPECT_EQ(pi->GetNext()->GetNext()->GetNodeContent(), "in z");
    EXPECT_EQ(root->GetChildren()->GetNext()->GetParent(), root);
    EXPECT_EQ(root->GetLineNumber(), 2);
}

TEST(XmlReader, HonoursTheDeclaredEncoding)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* text; // UTF-8; null when the document must be refused
    };
    // The declared encoding is converted to UTF-8: ISO-8859-1 0xE9 becomes é and windows-1252 0x80
    // the euro sign; without a declaration UTF-8 is taken, and FF FE selects UTF-16 little-endian
    // in 18 bytes. A byte above 127 under US-ASCII, an unknown encoding and invalid UTF-8 are
    // refused.
    const Case cases[] = {
        {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>caf\xC3\xA9</r>", "caf\xC3\xA9"},
        {"no declaration", "<r>\xE2\x82\xAC</r>", "\xE2\x82\xAC"},
        {"iso-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>", "caf\xC3\xA9"},
        {"us-ascii", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>plain</r>", "plain"},
        {"us-ascii with a high byte", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>caf\xE9</r>", nullptr},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80 caf\xE9</r>",
         "\xE2\x82\xAC caf\xC3\xA9"},
        {"utf-16 with BOM", std::string("\xFF\xFE<\0r\0>\0\xE9\0<\0/\0r\0>\0", 18), "\xC3\xA9"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such-code\"?><r/>", nullptr},
        {"bad utf-8", "<r>\xC3(</r>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlTree tree = read_xml(c.bytes);
        if (c.text == nullptr) {
            EXPECT_FALSE(tree.IsOk());
            EXPECT_FALSE(tree.GetError().empty());
        } else {
            ASSERT_TRUE(tree.IsOk()) << tree.GetError();
            EXPECT_EQ(tree.GetRoot()->GetNodeContent().utf8_string(), c.text);
        }
    }
}

TEST(XmlReader, RefusesBrokenDocumentsWithTheLine)
{
    struct Case {
        const char* name;
        const char* xml;
        const char* error; // a part of the message
        bool endedEarly;   // the input ended inside the document
        std::size_t at;    // the byte reading stopped at
    };
    // Offsets traced: "two roots" stops at 4, where the second root follows "<a/>"; the duplicate
    // x sits at 9; "cut inside a character" stops at 6, the lead byte after "<a>caf"; "only a
    // declaration" at 21, the declaration's length. endedEarly marks the cases where the bytes ran
    // out.
    const Case cases[] = {
        {"empty", "", "XML error in line 1: no element found", true, 0},
        {"only a declaration", "<?xml version=\"1.0\"?>", "no element found", true, 21},
        {"mismatched", "<a>\n<b></a>", "XML error in line 2: mismatched tag", false, 9},
        {"unclosed", "<a>\n<b>", "no element found", true, 7},
        {"cut inside a tag", "<a>\n<b x=\"1", "unclosed token", true, 4},
        {"cut inside a character", "<a>caf\xc3", "partial character", true, 6},
        {"two roots", "<a/><b/>", "junk after document element", false, 4},
        {"undefined entity", "<a>&nope;</a>", "undefined entity", false, 3},
        {"duplicate attribute", "<a x=\"1\" x=\"2\"/>", "duplicate attribute", false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlTree tree = read_xml(std::string(c.xml));
        EXPECT_FALSE(tree.IsOk());
        EXPECT_EQ(tree.GetRoot(), nullptr);
        EXPECT_TRUE(tree.GetError().Contains(c.error)) << tree.GetError();
        // These are refused as broken, so ExceedsLimit stays false, which tells them apart from
        // the limit refusals below.
        EXPECT_FALSE(tree.ExceedsLimit()); // broken, not too large
        EXPECT_EQ(tree.EndedEarly(), c.endedEarly);
        EXPECT_EQ(tree.ErrorOffset(), c.at);
    }
}

TEST(XmlReader, EnforcesEachLimitJustBeyondIt)
{
    XmlLimits tight;
    tight.maxDepth = 4;
    tight.maxNodes = 5;
    tight.maxAttributes = 2;
    tight.maxTextBytes = 10;
    tight.maxTokenBytes = 6;
    tight.maxInputBytes = 200;
    struct Case {
        const char* name;
        std::string xml;
        const char* error; // null: within the limits
    };
    // Each case sits just inside or one past a limit: r, three a and the text t make 5 nodes;
    // attribute and text bytes add up, 5 + 5 reaching 10; an entity counts after expansion, 2 × 6
    // = 12; blanks between elements count, 6 + 5 = 11; "123", the CDATA "4", a one-byte character
    // reference and "67" join into one 7-byte token; the input is 3 + 200 + 4 = 207 bytes against
    // 200.
    const Case cases[] = {
        {"depth at the limit", nested(4), nullptr},
        {"depth beyond", nested(5), "nested more than 4 levels deep"},
        {"nodes at the limit", "<r><a/><a/><a/>t</r>", nullptr},
        {"nodes beyond", "<r><a/><a/><a/><a/><a/></r>", "more than 5 elements and texts"},
        {"attributes at the limit", "<r a=\"1\" b=\"2\"/>", nullptr},
        {"attributes beyond", "<r a=\"1\" b=\"2\" c=\"3\"/>", "more than 2 attributes"},
        {"text at the limit", "<r a=\"12345\">67890</r>", nullptr},
        {"text beyond in an attribute", "<r a=\"12345678901\"/>", "of text"},
        {"text beyond through an entity", "<!DOCTYPE r [<!ENTITY e \"123456\">]><r>&e;&e;</r>", "of text"},
        {"white space counts as text", "<r>      <a/>     </r>", "of text"},
        {"attribute at the token limit", "<r a=\"123456\"/>", nullptr},
        {"attribute beyond the token limit", "<r a=\"1\" b=\"1234567\"/>", "of more than 6 bytes"},
        {"text beyond the token limit in pieces", "<r>123<![CDATA[4]]>&#53;67</r>", "of more than"},
        {"comment beyond the token limit", "<r><!--1234567--></r>", "of more than"},
        {"instruction beyond the token limit", "<r><?pi 1234567?></r>", "of more than"},
        {"input beyond", "<r>" + std::string(200, ' ') + "</r>", "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlTree tree = read_xml(c.xml, tight);
        if (c.error == nullptr) {
            EXPECT_TRUE(tree.IsOk()) << tree.GetError();
            EXPECT_FALSE(tree.ExceedsLimit());
        } else {
            EXPECT_FALSE(tree.IsOk());
            EXPECT_TRUE(tree.GetError().Contains(c.error)) << tree.GetError();
            EXPECT_TRUE(tree.ExceedsLimit());
            // The refusal stays with the tree wherever it is moved.
            XmlTree assigned;
            // Both move assignment and move construction must carry the refusal along.
            assigned = read_xml(c.xml, tight);
            const XmlTree constructed(std::move(assigned));
            EXPECT_TRUE(constructed.ExceedsLimit());
        }
    }
}

TEST(XmlReader, ReadsStreamsAndBoundsThem)
{
    const std::string xml = "<r><a>x</a></r>";
    wxMemoryInputStream stream(xml.data(), xml.size());
    const XmlTree tree = read_xml(stream);
    ASSERT_TRUE(tree.IsOk()) << tree.GetError();
    EXPECT_EQ(children_of(tree.GetRoot()), "a");

    // 300007 bytes read from a stream against a limit of 100000.
    const std::string big = "<r>" + std::string(300000, ' ') + "</r>";
    wxMemoryInputStream bigStream(big.data(), big.size());
    XmlLimits limits;
    limits.maxInputBytes = 100000;
    const XmlTree refused = read_xml(bigStream, limits);
    EXPECT_FALSE(refused.IsOk());
    EXPECT_TRUE(refused.GetError().Contains("larger than")) << refused.GetError();
}

// One huge token is refused with a message; one just within the limit reads whole,
// characters beyond one byte included, however the converting pieces cut it.
TEST(XmlReader, HugeTokensAreRefusedAndLongOnesReadWhole)
{
    const std::size_t limit = XmlLimits().maxTokenBytes;
    // limit + 1 bytes in one attribute value, one past maxTokenBytes, whose default the message
    // gives as 32.0 MB.
    const XmlTree refused = read_xml("<svg><path d=\"" + std::string(limit + 1, 'a') + "\"/></svg>");
    EXPECT_FALSE(refused.IsOk());
    EXPECT_TRUE(refused.GetError().Contains("attribute or comment of more than 32.0 MB")) << refused.GetError();

    std::string text;
    // Adds 7-byte groups while they fit in 100000 bytes: 14285 groups, 99995 bytes, mixing
    // characters of one, two and three bytes so a piece boundary can fall inside one.
    while (text.size() + 7 <= 100000)
        text += "a\xC3\xA9\xE2\x82\xAC\x31"; // a, e acute, euro sign, 1
    // The same text as attribute, comment and element text, each of which must come back whole.
    const XmlTree read = read_xml("<r x=\"" + text + "\"><!--" + text + "-->" + text + "</r>");
    ASSERT_TRUE(read.IsOk()) << read.GetError();
    const wxString expected = wxString::FromUTF8(text);
    EXPECT_EQ(read.GetRoot()->GetAttribute("x"), expected);
    EXPECT_EQ(read.GetRoot()->GetChildren()->GetContent(), expected);
    EXPECT_EQ(read.GetRoot()->GetChildren()->GetNext()->GetContent(), expected);
}

// Preferences, update lists and restriction files are small: a large one is refused
// after its first megabytes.
TEST(XmlReader, SmallFilesAreRefusedEarly)
{
    std::string big = "<config>";
    // Grows the document to at least 20 MiB, past the 8.0 MB input that SmallFile allows.
    while (big.size() < (std::size_t(20) << 20))
        big += "<setting" + std::string(1000, 's') + "/>";
    big += "</config>";
    wxMemoryInputStream stream(big.data(), big.size());
    const XmlTree refused = read_xml(stream, XmlLimits::SmallFile());
    EXPECT_FALSE(refused.IsOk());
    EXPECT_TRUE(refused.GetError().Contains("larger than 8.0 MB")) << refused.GetError();
    // 2 MiB in one comment stays within the SmallFile input limit but passes its 1.0 MB token
    // limit.
    const XmlTree comment = read_xml("<config><!--" + std::string(std::size_t(2) << 20, 'c') + "--></config>",
                                     XmlLimits::SmallFile());
    EXPECT_TRUE(comment.GetError().Contains("of more than 1.0 MB")) << comment.GetError();
}

TEST(XmlReader, FreesVeryDeepTreesWithoutRecursion)
{
    // Lifting the depth limit shows that ownership, moving and freeing never recurse.
    XmlLimits unlimited;
    // Raising maxDepth lets 300000 levels through, so the rest of the test works on a deep tree.
    unlimited.maxDepth = 1 << 30;
    XmlTree tree = read_xml(nested(300000), unlimited);
    ASSERT_TRUE(tree.IsOk()) << tree.GetError();
    XmlTree moved = std::move(tree);
    // The moved-from tree is left empty and not OK.
    EXPECT_FALSE(tree.IsOk());
    EXPECT_TRUE(moved.IsOk());
    XmlTree other = read_xml(std::string("<b/>"));
    // Move assignment frees the "<b/>" tree other held and takes the deep one.
    other = std::move(moved);
    EXPECT_TRUE(other.HasRoot("a"));
    // DetachRoot hands the root to the caller, who frees it with free_xml_tree; the tree is empty
    // afterwards.
    wxXmlNode* detached = other.DetachRoot();
    EXPECT_FALSE(other.IsOk());
    qmutil::free_xml_tree(detached);
}

namespace {

// Every node under `node` in document order: type, name, line, attributes, content and
// how many children, one line each.
std::string dump_tree(const wxXmlNode* node)
{
    // Besides each node's type, name, line, attributes and content, the walk checks each child's
    // parent link, which copies and unpacked trees must set.
    std::string out = std::to_string(node->GetType()) + " " + node->GetName().utf8_string() + " @" +
                      std::to_string(node->GetLineNumber()) + " [" + attributes_of(node) + "] '" +
                      node->GetContent().utf8_string() + "'\n";
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        EXPECT_EQ(child->GetParent(), node);
        out += dump_tree(child);
    }
    return out;
}

} // namespace

TEST(XmlReader, CopiesTreesWholeAndApart)
{
    const XmlTree tree = read_xml(std::string("<r b=\"2\" a=\"1\">one<x k=\"v\"/>two<![CDATA[<3>]]><!-- c -->\n"
                                              "<?pi data?><y><z>in z</z><z/></y></r>"));
    ASSERT_TRUE(tree.IsOk()) << tree.GetError();
    // The copy is a tree of its own, equal line for line to the original, with no parent above its
    // root.
    XmlTree copy = qmutil::copy_xml_tree(*tree.GetRoot());
    ASSERT_TRUE(copy.IsOk());
    EXPECT_EQ(dump_tree(copy.GetRoot()), dump_tree(tree.GetRoot()));
    EXPECT_EQ(copy.GetRoot()->GetParent(), nullptr);
    // A copy of an inner element stands alone, and changing it leaves the original be.
    const wxXmlNode* y = tree.GetRoot()->GetChildren();
    while (y->GetName() != "y")
        y = y->GetNext();
    // Copying an inner element takes its subtree only: the copy's root has no parent and no
    // following sibling.
    XmlTree part = qmutil::copy_xml_tree(*y);
    EXPECT_EQ(part.GetRoot()->GetParent(), nullptr);
    EXPECT_EQ(part.GetRoot()->GetNext(), nullptr);
    EXPECT_EQ(dump_tree(part.GetRoot()), dump_tree(y));
    // Adding an attribute to the copy's first z leaves the original z without attributes, so no
    // node is shared.
    part.GetRoot()->GetChildren()->AddAttribute("new", "1");
    EXPECT_EQ(attributes_of(y->GetChildren()), "");

    // Wide and deep trees: the copy neither recurses nor loses a node.
    XmlLimits unlimited;
    unlimited.maxDepth = 1 << 30;
    const XmlTree deep = read_xml(nested(300000), unlimited);
    ASSERT_TRUE(deep.IsOk()) << deep.GetError();
    const XmlTree deepCopy = qmutil::copy_xml_tree(*deep.GetRoot());
    int depth = 0;
    // Counts levels along first children; 300000 means no level was lost.
    for (const wxXmlNode* n = deepCopy.GetRoot(); n != nullptr; n = n->GetChildren())
        ++depth;
    EXPECT_EQ(depth, 300000);
    std::string wide = "<r>";
    for (int i = 0; i < 50000; ++i)
        wide += "<p i=\"" + std::to_string(i) + "\"/>";
    const XmlTree wideTree = read_xml(wide + "</r>");
    const XmlTree wideCopy = qmutil::copy_xml_tree(*wideTree.GetRoot());
    int index = 0;
    // The attributes numbered 0 to 49999 must come back in order.
    for (const wxXmlNode* p = wideCopy.GetRoot()->GetChildren(); p != nullptr; p = p->GetNext(), ++index)
        ASSERT_EQ(p->GetAttribute("i"), wxString::Format("%d", index));
    EXPECT_EQ(index, 50000);
}

TEST(XmlReader, PackedTreesUnpackNodeForNode)
{
    XmlLimits unlimited;
    unlimited.maxDepth = 1 << 30;
    std::string wide = "<r>";
    for (int i = 0; i < 50000; ++i)
        wide += "<p i=\"" + std::to_string(i) + "\"/>";
    // The cases cover attributes, mixed content, comments and instructions; a text of 70304 bytes
    // with characters of up to four bytes in names, values and text; a root alone; 2000 levels;
    // and 50000 siblings.
    const std::string cases[] = {
        "<r b=\"2\" a=\"1\">one<x k=\"v\"/>two<![CDATA[<3>]]><!-- c -->\n<?pi data?><y><z>in z</z><z/></y></r>",
        // Texts longer than a one-byte length, characters of two to four bytes.
        "<r \xc3\xa9=\"\xe2\x82\xac\">" + std::string(300, 'x') + "\xf0\x9f\x98\x80" + std::string(70000, 'y') + "</r>",
        "<r/>",
        nested(2000),
        wide + "</r>",
    };
    for (const std::string& text : cases) {
        const XmlTree tree = read_xml(text, unlimited);
        ASSERT_TRUE(tree.IsOk()) << tree.GetError();
        const qmutil::PackedXml packed(*tree.GetRoot());
        // A copy of the packed form must unpack as well as the original.
        const qmutil::PackedXml copy = packed;
        for (const qmutil::PackedXml* p : {&packed, &copy}) {
            const XmlTree unpacked = p->Unpack();
            ASSERT_TRUE(unpacked.IsOk());
            EXPECT_EQ(dump_tree(unpacked.GetRoot()), dump_tree(tree.GetRoot())) << text.substr(0, 60);
        }
    }
    // A default PackedXml holds no tree; unpacking it gives one that is not OK.
    EXPECT_FALSE(qmutil::PackedXml().Unpack().IsOk());

    // Deep trees are packed and unpacked without recursion.
    const XmlTree deep = read_xml(nested(300000), unlimited);
    ASSERT_TRUE(deep.IsOk()) << deep.GetError();
    // Counted along first children, the unpacked depth must again be 300000.
    const XmlTree deepUnpacked = qmutil::PackedXml(*deep.GetRoot()).Unpack();
    int depth = 0;
    for (const wxXmlNode* n = deepUnpacked.GetRoot(); n != nullptr; n = n->GetChildren())
        ++depth;
    EXPECT_EQ(depth, 300000);
}

TEST(XmlReader, HostileDocumentsAreRefusedOrReadQuickly)
{
    // Each case is read from memory and from a stream; readable says whether the reader must
    // accept it, and a refusal must give a reason.
    for (const hostile_xml::Case& c : hostile_xml::cases("r")) {
        for (const bool fromStream : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromStream ? " from a stream" : " from memory"));
            // Time is taken around the read alone, from just before to just after it.
            const double start = hostile_xml::cpu_seconds();
            XmlTree tree;
            if (fromStream) {
                wxMemoryInputStream stream(c.xml.data(), c.xml.size());
                tree = read_xml(stream);
            } else {
                tree = read_xml(c.xml);
            }
            const double seconds = hostile_xml::cpu_seconds() - start;
            EXPECT_EQ(tree.IsOk(), c.readable) << tree.GetError();
            if (!tree.IsOk()) {
                EXPECT_FALSE(tree.GetError().empty());
            }
            // A guard against a return of quadratic time (the toolkit's reader took
            // from 15 s to over a minute on such input), not a speed test.
            EXPECT_LT(seconds, 10.0);
        }
    }
}

TEST(XmlReader, ExternalEntitiesStayUnexpanded)
{
    const XmlTree tree = read_xml(std::string(
        "<!DOCTYPE r [<!ENTITY ext SYSTEM \"file:///etc/hostname\"><!ENTITY in \"inside\">]><r>[&ext;] &in;</r>"));
    ASSERT_TRUE(tree.IsOk()) << tree.GetError();
    // The SYSTEM entity expands to nothing between the brackets, while the internal one still
    // expands to "inside".
    EXPECT_EQ(tree.GetRoot()->GetNodeContent(), "[] inside");
}
