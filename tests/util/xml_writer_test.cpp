/*
 * Exercises XmlWriter, a builder that adds elements, attributes and text to a wxXmlDocument at a
 * current position, and checks the result through wxXmlNode links and through the text that Save
 * writes. OpenElement adds a sibling at the current level. BeginChildren moves insertion into the
 * element opened last, and EndChildren moves it back out one level. The tests expect siblings,
 * attributes and text to keep call order and numbers to be formatted the same way in any C locale.
 * They also compare a string stream, a memory stream and SaveToBytes against each other and cover
 * the cases where saving fails.
 */
#include "util/xml_writer.h"

#include <gtest/gtest.h>
#include <clocale>
#include <string>
#include <vector>
#include <wx/mstream.h>
#include <wx/sstream.h>

namespace {

// Serializes the writer into a wide string and returns it as UTF-8; a false result from Save
// records a non-fatal failure, so the caller still gets whatever text was written.
std::string saved(XmlWriter& w)
{
    wxStringOutputStream out;
    EXPECT_TRUE(w.Save(out));
    return std::string(out.GetString().utf8_str());
}

// Lists the names of a node's direct children in link order, each followed by a semicolon, so an
// element with children b, c and d yields "b;c;d;".
std::string children(wxXmlNode* node)
{
    std::string names;
    for (wxXmlNode* c = node->GetChildren(); c != nullptr; c = c->GetNext())
        names += std::string(c->GetName().utf8_str()) + ";";
    return names;
}

} // namespace

TEST(XmlWriter, SiblingsComeOutInCallOrder)
{
    XmlWriter w("a");
    // Without BeginChildren, each OpenElement adds a sibling under the root instead of nesting
    // into the element opened before it.
    w.OpenElement("b");
    w.OpenElement("c");
    w.OpenElement("d");
    wxXmlNode* root = w.GetDocument().GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "a");
    EXPECT_EQ(children(root), "b;c;d;");
    // Every sibling must link back to the root, not to the element opened just before it.
    for (wxXmlNode* c = root->GetChildren(); c; c = c->GetNext())
        EXPECT_EQ(c->GetParent(), root);
}

TEST(XmlWriter, NestedElementsAndReturnToParentLevel)
{
    XmlWriter w("test");
    w.OpenElement("database");
    w.AddAttribute("id", "db1");
    // Text goes into the element just opened (database), not into the root.
    w.WriteText("Algebra");
    w.OpenElement("paper");
    // Nests the following elements inside paper, the element opened last.
    w.BeginChildren();
    w.OpenElement("size");
    w.WriteTextCStr(L"A4");
    w.OpenElement("margin");
    // Returns insertion to the root level, so after becomes a sibling of paper.
    w.EndChildren();
    w.OpenElement("after");
    wxXmlNode* root = w.GetDocument().GetRoot();
    EXPECT_EQ(children(root), "database;paper;after;");
    wxXmlNode* paper = root->GetChildren()->GetNext();
    EXPECT_EQ(children(paper), "size;margin;");
    EXPECT_EQ(root->GetChildren()->GetAttribute("id"), "db1");
    EXPECT_EQ(root->GetChildren()->GetNodeContent(), "Algebra");
    EXPECT_EQ(paper->GetChildren()->GetNodeContent(), "A4");
}

TEST(XmlWriter, BeginThenEndChildrenLeavesElementEmpty)
{
    XmlWriter w("a");
    w.OpenElement("empty");
    // An empty Begin/End pair must add no child, and the writer must come back to the root level
    // for next.
    w.BeginChildren();
    w.EndChildren();
    w.OpenElement("next");
    wxXmlNode* root = w.GetDocument().GetRoot();
    EXPECT_EQ(children(root), "empty;next;");
    EXPECT_EQ(root->GetChildren()->GetChildren(), nullptr);
}

TEST(XmlWriter, ValueFormats)
{
    XmlWriter w("r");
    w.OpenElement("e");
    w.AddDoubleAttribute("d", 1.5);
    w.AddBoolAttribute("t", true);
    w.AddBoolAttribute("f", false);
    w.AddIntAttribute("i", -7);
    w.AddAttributeCStr("w", L"x\u00e9");
    w.OpenElement("l");
    w.WriteLong(-3);
    w.OpenElement("b");
    w.WriteBool(false);
    w.OpenElement("dbl");
    w.WriteDouble(-0.125);
    wxXmlNode* e = w.GetDocument().GetRoot()->GetChildren();
    // Doubles are expected in fixed notation with six decimals: 1.5 becomes "1.500000" and -0.125
    // becomes "-0.125000".
    EXPECT_EQ(e->GetAttribute("d"), "1.500000");
    EXPECT_EQ(e->GetAttribute("t"), "true");
    EXPECT_EQ(e->GetAttribute("f"), "false");
    EXPECT_EQ(e->GetAttribute("i"), "-7");
    EXPECT_EQ(e->GetAttribute("w"), wxString(L"x\u00e9"));
    // Attributes keep call order.
    std::string order;
    for (wxXmlAttribute* a = e->GetAttributes(); a; a = a->GetNext())
        order += std::string(a->GetName().utf8_str());
    EXPECT_EQ(order, "dtfiw");
    // WriteLong, WriteBool and WriteDouble each fill the element opened just before them, so the
    // values sit on the successive siblings l, b and dbl.
    EXPECT_EQ(e->GetNext()->GetNodeContent(), "-3");
    EXPECT_EQ(e->GetNext()->GetNext()->GetNodeContent(), "false");
    EXPECT_EQ(e->GetNext()->GetNext()->GetNext()->GetNodeContent(), "-0.125000");
    EXPECT_EQ(XmlWriter::LongToText(-3), "-3");
    EXPECT_EQ(XmlWriter::BoolToText(true), "true");
}

TEST(XmlWriter, NumbersIgnoreCommaLocale)
{
    // Copies the current numeric locale into a std::string, because a later setlocale call may
    // overwrite the buffer it returns and because the locale is process-wide state that later
    // tests share.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool have = false;
    // Tries a few common names of locales whose decimal separator is a comma; the first one
    // installed is kept.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            have = true;
            break;
        }
    if (!have)
        GTEST_SKIP() << "no comma-decimal locale installed";
    XmlWriter w("r");
    w.OpenElement("x");
    w.AddDoubleAttribute("mm", 25.4);
    w.WriteDouble(1.5);
    wxXmlNode* x = w.GetDocument().GetRoot()->GetChildren();
    // Restores the locale before checking, so later tests run with the original one whatever the
    // outcome.
    std::setlocale(LC_NUMERIC, previous.c_str());
    // A dot separator is expected, although printf-style formatting in this locale would give
    // "25,400000".
    EXPECT_EQ(x->GetAttribute("mm"), "25.400000");
    EXPECT_EQ(x->GetNodeContent(), "1.500000");
}

TEST(XmlWriter, WithoutRootFirstElementBecomesRoot)
{
    // A default-constructed writer has no root, and calls that need a current element are expected
    // to do nothing until the first OpenElement.
    XmlWriter w;
    EXPECT_EQ(w.GetDocument().GetRoot(), nullptr);
    w.AddAttribute("ignored", "no element yet"); // must not crash
    w.WriteText("ignored");
    // The first element opened becomes the document root, and BeginChildren then nests child under
    // it.
    w.OpenElement("layout");
    w.BeginChildren();
    w.OpenElement("child");
    ASSERT_NE(w.GetDocument().GetRoot(), nullptr);
    EXPECT_EQ(w.GetDocument().GetRoot()->GetName(), "layout");
    EXPECT_EQ(children(w.GetDocument().GetRoot()), "child;");
}

TEST(XmlWriter, ClosingRootLevelThenOpeningStartsNewRoot)
{
    XmlWriter w("old");
    w.OpenElement("child");
    w.EndChildren(); // back at "old"
    w.EndChildren(); // leaves the root: no current element
    EXPECT_EQ(w.GetCurrentElement(), nullptr);
    w.AddAttribute("x", "1"); // ignored, no crash
    // Opening an element with no current position replaces the root instead of adding to the old
    // one, so the fresh root has no children.
    w.OpenElement("fresh");
    EXPECT_EQ(w.GetDocument().GetRoot()->GetName(), "fresh");
    EXPECT_EQ(w.GetDocument().GetRoot()->GetChildren(), nullptr);
}

TEST(XmlWriter, SavedTextEscapesAndReparses)
{
    XmlWriter w("test");
    w.OpenElement("title");
    // The attribute value holds every character that XML treats specially, so both attribute
    // escaping and text escaping are covered.
    w.AddAttribute("q", "a\"b<c>&'");
    w.WriteText("x < y & z");
    const std::string xml = saved(w);
    // Checks the escapes in the serialized text, then reparses it to confirm that both values come
    // back unchanged.
    EXPECT_NE(xml.find("<test>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("x &lt; y &amp; z"), std::string::npos) << xml;
    wxStringInputStream in(wxString::FromUTF8(xml.c_str()));
    wxXmlDocument doc;
    ASSERT_TRUE(doc.Load(in));
    wxXmlNode* title = doc.GetRoot()->GetChildren();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetAttribute("q"), "a\"b<c>&'");
    EXPECT_EQ(title->GetNodeContent(), "x < y & z");
}

namespace {

// Runs a script of writer calls on XmlWriter("a"): "+x" opens element x, "[" begins and
// "]" ends children, "'t" writes the text t.
void run_script(XmlWriter& w, const std::vector<std::string>& script)
{
    for (const std::string& step : script) {
        if (step == "[")
            w.BeginChildren();
        else if (step == "]")
            w.EndChildren();
        else if (step[0] == '+')
            w.OpenElement(step.substr(1));
        else
            w.WriteText(step.substr(1));
    }
}

// The tree as "a(t,b(u))": element names with their children, text as it stands.
std::string tree(const wxXmlNode* node)
{
    if (node->GetType() == wxXML_TEXT_NODE)
        return std::string(node->GetContent().utf8_str());
    std::string out(node->GetName().utf8_str());
    if (node->GetChildren() == nullptr)
        return out;
    out += "(";
    for (const wxXmlNode* c = node->GetChildren(); c != nullptr; c = c->GetNext())
        out += tree(c) + (c->GetNext() != nullptr ? "," : "");
    return out + ")";
}

} // namespace

TEST(XmlWriter, TextAndElementsComeOutInCallOrder)
{
    struct Case {
        std::vector<std::string> script;
        const char* expected;
    } cases[] = {
        // Text after an element's children stands after them.
        {{"+x", "[", "+b", "]", "'t"}, "a(x(b,t))"},
        {{"+x", "[", "+b", "+c", "]", "'t", "'u"}, "a(x(b,c,t,u))"},
        // Children opened after text stand after it.
        {{"+x", "'t", "[", "+b", "]"}, "a(x(t,b))"},
        // A second run of children goes behind the first.
        {{"+x", "[", "+b", "]", "[", "+c", "]"}, "a(x(b,c))"},
        // Text only, and text on the root after its children.
        {{"+x", "'t", "'u"}, "a(x(t,u))"},
        {{"+x", "]", "'t"}, "a(x,t)"},
    };
    // Each script runs on a fresh writer rooted at a, and a failure prints the script that
    // produced it.
    for (const Case& c : cases) {
        XmlWriter w("a");
        run_script(w, c.script);
        EXPECT_EQ(tree(w.GetDocument().GetRoot()), c.expected) << testing::PrintToString(c.script);
    }
}

TEST(XmlWriter, SavedTextAfterChildrenStaysAfterThem)
{
    XmlWriter w("a");
    w.BeginChildren();
    w.OpenElement("b");
    w.EndChildren();
    w.WriteText("t");
    const std::string xml = saved(w);
    // Checks the serialized order as text, then reparses it to find the text among the nodes that
    // follow b.
    EXPECT_LT(xml.find("<b/>"), xml.find('t', xml.find("<b/>"))) << xml;
    wxStringInputStream in(wxString::FromUTF8(xml.c_str()));
    wxXmlDocument doc;
    ASSERT_TRUE(doc.Load(in));
    const wxXmlNode* b = doc.GetRoot()->GetChildren();
    // Skips any whitespace text nodes the parser keeps before b.
    while (b != nullptr && b->GetType() != wxXML_ELEMENT_NODE)
        b = b->GetNext();
    ASSERT_NE(b, nullptr);
    bool textBehind = false;
    for (const wxXmlNode* n = b->GetNext(); n != nullptr; n = n->GetNext()) {
        wxString content = n->GetContent();
        // Trimming both ends lets the match ignore any indentation that the saver puts around the
        // text.
        textBehind |= content.Trim().Trim(false) == "t";
    }
    EXPECT_TRUE(textBehind) << xml;
}

TEST(XmlWriter, SavesTheSameTextToBytesAndToAStream)
{
    // Large enough that the text is written in many pieces.
    XmlWriter w("test");
    w.BeginChildren();
    for (int i = 0; i < 3000; ++i) {
        w.OpenElement("q");
        w.AddIntAttribute("n", i);
        // Each of the 3000 elements mixes non-ASCII UTF-8 characters with characters that need
        // escaping.
        w.WriteText(wxString::FromUTF8("ä ≤ x < y"));
    }
    w.EndChildren();
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(w.SaveToBytes(bytes));
    const std::string fromBytes(bytes.begin(), bytes.end());
    // The bytes must equal, as UTF-8, the text that Save writes to a string stream.
    EXPECT_EQ(fromBytes, saved(w));
    wxMemoryOutputStream memory;
    ASSERT_TRUE(w.Save(memory));
    std::string fromMemory(memory.GetLength(), '\0');
    // Copies the whole contents of the memory stream out for a byte-for-byte comparison.
    memory.CopyTo(fromMemory.data(), fromMemory.size());
    EXPECT_EQ(fromMemory, fromBytes);

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxXmlDocument doc;
    ASSERT_TRUE(doc.Load(in));
    int count = 0;
    const wxXmlNode* last = nullptr;
    // Counts only element children, since the saved text may put whitespace text nodes between
    // them.
    for (const wxXmlNode* n = doc.GetRoot()->GetChildren(); n != nullptr; n = n->GetNext())
        if (n->GetType() == wxXML_ELEMENT_NODE) {
            ++count;
            last = n;
        }
    EXPECT_EQ(count, 3000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetAttribute("n"), "2999");
    EXPECT_EQ(last->GetNodeContent(), wxString::FromUTF8("ä ≤ x < y"));
}

TEST(XmlWriter, SaveFailsWithoutRootOrWhenTheStreamIsFull)
{
    XmlWriter empty;
    // Starts non-empty so the test can check that a failed SaveToBytes clears the vector instead
    // of leaving the old contents.
    std::vector<unsigned char> bytes{1, 2, 3};
    EXPECT_FALSE(empty.SaveToBytes(bytes));
    EXPECT_TRUE(bytes.empty());
    wxMemoryOutputStream memory;
    EXPECT_FALSE(empty.Save(memory));

    // A stream that takes nothing, as a full disk does.
    class RefusingStream : public wxOutputStream {
    protected:
        size_t OnSysWrite(const void*, size_t) override
        {
            // Setting the write error and returning zero makes the wx stream report failure, which
            // Save must pass on as false.
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
    } refusing;
    XmlWriter w("a");
    w.WriteText("text");
    EXPECT_FALSE(w.Save(refusing));
}
