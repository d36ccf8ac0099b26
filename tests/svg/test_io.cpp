// Reading SVG text into the tree and writing it back.
#include "logging_renderer.h"
#include "svg_test_util.h"

#include "test_environment.h"

#include "svg/svg_elements.h"
#include "util/xml_reader.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <filesystem>
#include <functional>

namespace {

// The tree as text: tag and every non-empty attribute, children indented.
std::string tree_of(const SVG::Node& node, int depth = 0)
{
    // The attributes the dump prints, in this fixed order. "style" is read through
    // GetWrittenStyle, so presentation attributes folded into the style appear there, and "text"
    // is the element's character content as the model keeps it.
    static const char* const names[] = {"id", "class", "style",  "transform", "width",      "height", "viewBox", "x",
                                        "y",  "rx",    "ry",     "r",         "cx",         "cy",     "x1",      "y1",
                                        "x2", "y2",    "points", "d",         "xlink:href", "text"};
    // Two spaces of indent per level.
    std::string out(static_cast<std::size_t>(depth) * 2, ' ');
    out += node.GetTagName();
    for (const char* name : names) {
        const std::string value = std::string(name) == "style" ? node.GetWrittenStyle() : node.GetAttribute(name);
        // Empty values are left out, so an attribute never set and one set to "" print the same.
        if (!value.empty())
            out += std::string(" ") + name + "=[" + value + "]";
    }
    out += "\n";
    for (const auto& child : node.Children())
        out += tree_of(*child, depth + 1);
    return out;
}

// Holds every supported element plus parts the reader drops: the defs content, the unknown data-x
// attribute and the use element. It also has a nested svg whose size and ids replace the root's.
const char* const kMixed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40mm\" "
    "height=\"30mm\" viewBox=\"0 0 40 30\" id=\"root\">\n"
    "  <defs><g id=\"hidden\"><rect width=\"1\" height=\"1\"/></g></defs>\n"
    "  <g id=\"g1\" class=\"grp\" transform=\"translate(1 2)\" fill=\"red\" data-x=\"ignored\">\n"
    "    <rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" rx=\"1\" style=\"stroke:blue\" stroke-width=\"0.5\"/>\n"
    "    <circle cx=\"5\" cy=\"5\" r=\"2\"/>\n"
    "    <ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"1\"/>\n"
    "    <line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"10\" stroke=\"black\"/>\n"
    "    <polyline points=\"0,0 1,1 2,0\"/>\n"
    "    <polygon points=\"0,0 1,1 2,0\"/>\n"
    "    <path d=\"M 0 0 L 10 0 Z\"/>\n"
    "    <use href=\"#hidden\"/>\n"
    "    <text x=\"3\" y=\"4\" font-size=\"10pt\">a &lt; b &amp; \xc3\xa9</text>\n"
    "    <text x=\"3\" y=\"8\"/>\n"
    "    <image xlink:href=\"data:image/png;base64,AAAA\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n"
    "  </g>\n"
    "  <svg width=\"50mm\"><rect id=\"inner\" width=\"1\" height=\"1\"/></svg>\n"
    "</svg>\n";

// Only an unprefixed root named exactly svg is accepted. Upper case, a namespace prefix, another
// element and a null node are all refused.
TEST(SvgIo, RootMustBeExactlySvg)
{
    for (const char* text : {"<SVG/>", "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\"/>", "<g/>"}) {
        SVG::Document document;
        EXPECT_FALSE(svgtest::load_svg_text(document, text)) << text;
    }
    SVG::Document document;
    EXPECT_FALSE(document.LoadXml(nullptr));
    EXPECT_TRUE(svgtest::load_svg_text(document, "<svg/>"));
}

// In the expected tree, defs, use and data-x are gone, and the fill and stroke-width attributes
// have joined the style. The nested svg's width of 50mm replaces 40mm, the root's id is dropped,
// and the nested rect becomes a child of the document. Entities in text are decoded.
TEST(SvgIo, ReadsTheSubsetAndSkipsTheRest)
{
    SVG::Document document;
    ASSERT_TRUE(svgtest::load_svg_text(document, kMixed));
    EXPECT_EQ(tree_of(document),
              "svg width=[50mm] height=[30mm] viewBox=[0 0 40 30]\n"
              "  g id=[g1] class=[grp] style=[fill:red;] transform=[translate(1 2)]\n"
              "    rect style=[stroke:blue;stroke-width:0.5;] width=[3] height=[4] x=[1] y=[2] rx=[1]\n"
              "    circle r=[2] cx=[5] cy=[5]\n"
              "    ellipse rx=[2] ry=[1] cx=[5] cy=[5]\n"
              "    line style=[stroke:black;] x1=[0] y1=[0] x2=[10] y2=[10]\n"
              "    polyline points=[0,0 1,1 2,0]\n"
              "    polygon points=[0,0 1,1 2,0]\n"
              "    path d=[M 0 0 L 10 0 Z]\n"
              "    text style=[font-size:10pt;] x=[3] y=[4] text=[a < b & \xc3\xa9]\n"
              "    text x=[3] y=[8]\n"
              "    image width=[1] height=[1] x=[0] y=[0] xlink:href=[data:image/png;base64,AAAA]\n"
              "  rect id=[inner] width=[1] height=[1]\n");
}

// LoadXml accepts either a borrowed node, which stays with its XmlTree, or a whole XmlTree given
// up to it. For each case both forms must agree on success and give the same tree, including the
// refused g root. An empty tree fails.
TEST(SvgIo, ATreeGivenUpReadsAsABorrowedOne)
{
    // Elements past the nesting limit, unknown ones with their subtrees, texts, comments
    // and instructions are let go as the document is read.
    std::string deep = "<svg>";
    // kMaxNestingDepth + 3 levels, each with its own rect, so the cut falls inside the nesting
    // with elements above and below it.
    for (int i = 0; i < SVG::kMaxNestingDepth + 3; ++i)
        deep += "<g id=\"g" + std::to_string(i) + "\"><rect width=\"1\" height=\"1\"/>";
    for (int i = 0; i < SVG::kMaxNestingDepth + 3; ++i)
        deep += "</g>";
    deep += "</svg>";
    const std::string cases[] = {
        kMixed,
        deep,
        "<svg><!-- a --><?pi x?>text<defs><g><rect/></g>more</defs><text x=\"1\">a<!-- b -->c</text></svg>",
        "<g><rect/></g>",
        "<svg/>",
    };
    for (const std::string& text : cases) {
        SVG::Document borrowed;
        const qmutil::XmlTree xml = qmutil::read_xml(text);
        const bool read = borrowed.LoadXml(xml.GetRoot());
        SVG::Document taken;
        // read_xml's result is passed as a temporary, so this call takes the whole tree.
        EXPECT_EQ(taken.LoadXml(qmutil::read_xml(text)), read) << text;
        EXPECT_EQ(tree_of(taken), tree_of(borrowed)) << text;
    }
    SVG::Document nothing;
    EXPECT_FALSE(nothing.LoadXml(qmutil::XmlTree()));
}

// An inner svg replaces the document's texts instead of merging with them: the outer id and style
// are cleared, and the class comes from the inner element.
TEST(SvgIo, NestedSvgReplacesTheDocumentsTexts)
{
    SVG::Document document;
    ASSERT_TRUE(svgtest::load_svg_text(document, "<svg id=\"a\" style=\"fill:red\"><svg class=\"c\"/></svg>"));
    EXPECT_EQ(document.GetAttribute("id"), "");
    EXPECT_EQ(document.GetAttribute("style"), "");
    EXPECT_EQ(document.GetAttribute("class"), "c");
}

// Loading into a document that already holds content adds the new children after the old ones
// instead of clearing them.
TEST(SvgIo, LoadingAppends)
{
    SVG::Document document;
    ASSERT_TRUE(svgtest::load_svg_text(document, "<svg><rect/></svg>"));
    ASSERT_TRUE(svgtest::load_svg_text(document, "<svg><circle/></svg>"));
    ASSERT_EQ(document.Children().size(), 2u);
    EXPECT_EQ(document.Children()[1]->GetTagName(), "circle");
}

// The writer puts both namespace declarations first, then the attributes in the order they were
// read, height before width. An empty text element gets an explicit end tag instead of the
// self-closing form.
TEST(SvgIo, WriterShape)
{
    SVG::Document document;
    ASSERT_TRUE(svgtest::load_svg_text(document, "<svg height=\"2\" width=\"1\"><text/></svg>"));
    const std::string text = svgtest::save_svg_text(document);
    EXPECT_NE(text.find("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        "height=\"2\" width=\"1\">"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("<text/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<text></text>"), std::string::npos) << text;

    SVG::Document with_id;
    ASSERT_TRUE(svgtest::load_svg_text(with_id, "<svg id=\"x\" viewBox=\"0 0 1 1\"/>"));
    EXPECT_NE(svgtest::save_svg_text(with_id).find("xmlns:xlink=\"http://www.w3.org/1999/xlink\" id=\"x\" "
                                                   "viewBox=\"0 0 1 1\""),
              std::string::npos);
}

// Saving, loading and saving again is a fixed point: the second save equals the first byte for
// byte, and both documents produce the same non-empty renderer log.
TEST(SvgIo, ReadWriteReadGivesTheSameDocument)
{
    SVG::Document first;
    ASSERT_TRUE(svgtest::load_svg_text(first, kMixed));
    const std::string written = svgtest::save_svg_text(first);
    SVG::Document second;
    ASSERT_TRUE(svgtest::load_svg_text(second, written)) << written;
    EXPECT_EQ(tree_of(second), tree_of(first));
    EXPECT_EQ(svgtest::save_svg_text(second), written);

    // Both build and draw alike.
    svgtest::LoggingRenderer a;
    svgtest::LoggingRenderer b;
    first.Build(a);
    second.Build(b);
    first.Draw(a);
    second.Draw(b);
    EXPECT_EQ(a.log, b.log);
    EXPECT_FALSE(a.log.empty());
}

// The reader's reason for refusing text at these limits, without the line it stopped at.
std::string refusal_of_text(const std::string& text, const qmutil::XmlLimits& limits)
{
    const wxString error = qmutil::read_xml(text, limits).GetError();
    const int line = error.Find(" (line ");
    return (line == wxNOT_FOUND ? error : error.Left(line) + ".").utf8_string();
}

// CountSavedText predicts the counts the XML reader makes of the saved text. Set to each count, a
// limit lets both sides accept; one below it, both refuse with the same message.
TEST(SvgIo, SavedTextIsCountedAsTheReaderCountsIt)
{
    SVG::Document document;
    ASSERT_TRUE(svgtest::load_svg_text(document, kMixed));
    const std::string saved = svgtest::save_svg_text(document);
    const qmutil::XmlCounts counts = document.CountSavedText();
    ASSERT_TRUE(qmutil::read_xml(saved).IsOk());
    EXPECT_EQ(qmutil::limit_refusal(counts, qmutil::XmlLimits()), wxString());

    // Each limit right at what the text holds reads it; one less refuses it, for the same
    // reason in both.
    struct Limit {
        const char* name;
        std::function<void(qmutil::XmlLimits&, int)> set;
    };
    // Each lambda sets one limit to the measured count minus less and leaves the other limits at
    // their defaults.
    const Limit limits[] = {
        {"depth", [&](qmutil::XmlLimits& l, int less) { l.maxDepth = counts.depth - less; }},
        {"attributes", [&](qmutil::XmlLimits& l, int less) { l.maxAttributes = counts.attributes - less; }},
        {"nodes", [&](qmutil::XmlLimits& l, int less) { l.maxNodes = counts.nodes - less; }},
        {"token", [&](qmutil::XmlLimits& l, int less) { l.maxTokenBytes = counts.longestToken - less; }},
        {"text", [&](qmutil::XmlLimits& l, int less) { l.maxTextBytes = counts.textBytes - less; }},
    };
    for (const Limit& limit : limits) {
        for (const int less : {0, 1}) {
            qmutil::XmlLimits bounds;
            limit.set(bounds, less);
            const std::string reader = refusal_of_text(saved, bounds);
            EXPECT_EQ(qmutil::limit_refusal(counts, bounds).utf8_string(), reader) << limit.name << " less " << less;
            // An empty reason means the text was read, which must happen only when less is 0.
            EXPECT_EQ(reader.empty(), less == 0) << limit.name << " less " << less << ": " << reader;
        }
    }
}

TEST(SvgIo, WrittenTextIsWellFormed)
{
    SVG::Document document;
    ASSERT_TRUE(svgtest::load_svg_text(document, kMixed));
    // Characters XML cannot carry are dropped on the way out.
    auto* text = new SVG::Text(&document, &document);
    text->SetAttribute("text", std::string("bell\x07 & \"quotes\" <tag>"));
    text->SetAttribute("x", "1\x01");
    auto* latin = new SVG::Text(&document, &document);
    latin->SetAttribute("text", std::string("caf\xe9 \xef\xbf\xbe"));
    auto* nonchar = new SVG::Text(&document, &document);
    nonchar->SetAttribute("text", std::string("ok\xef\xbf\xbe\xf0\x9f\x99\x82"));
    const std::string written = svgtest::save_svg_text(document);

    const auto dir = qmtest::make_temp_dir("svg-io");
    const auto file = dir / "out.svg";
    qmtest::write_file(file, written);
    // The file is written before this check. Without xmllint the test is skipped, and the
    // round-trip checks below do not run either.
    if (!std::filesystem::exists("/usr/bin/xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    // With --noout, xmllint only parses the file, so an exit status of 0 means it is well-formed.
    const auto result = qmtest::run_program({"/usr/bin/xmllint", "--noout", file.string()});
    EXPECT_EQ(result.status, 0) << written;

    SVG::Document again;
    ASSERT_TRUE(svgtest::load_svg_text(again, written));
    ASSERT_GE(again.Children().size(), 3u);
    // end() - 3 is the first of the three texts added above, since they are the last three
    // children in the order they were made.
    const SVG::Node& bell = **(again.Children().end() - 3);
    EXPECT_EQ(bell.GetAttribute("text"), "bell & \"quotes\" <tag>");
    EXPECT_EQ(bell.GetAttribute("x"), "1");
    // Text that is not UTF-8 is kept as Latin-1 rather than dropped.
    EXPECT_EQ((*(again.Children().end() - 2))->GetAttribute("text"), "caf\xc3\xa9 \xc3\xaf\xc2\xbf\xc2\xbe");
    // A non-character is dropped; characters beyond the basic plane stay.
    EXPECT_EQ(again.Children().back()->GetAttribute("text"), "ok\xf0\x9f\x99\x82");
}

// The good file gives 2 children, the g and the rect lifted out of the nested svg. The unclosed
// rect and the missing file both make LoadFile return false.
TEST(SvgIo, LoadFile)
{
    const auto dir = qmtest::make_temp_dir("svg-load");
    qmtest::write_file(dir / "good.svg", kMixed);
    qmtest::write_file(dir / "bad.svg", "<svg><rect></svg>");
    SVG::Document good;
    EXPECT_TRUE(good.LoadFile((dir / "good.svg").string()));
    EXPECT_EQ(good.Children().size(), 2u);
    SVG::Document bad;
    EXPECT_FALSE(bad.LoadFile((dir / "bad.svg").string()));
    SVG::Document missing;
    EXPECT_FALSE(missing.LoadFile((dir / "missing.svg").string()));
}

// What a picture draws, as the logging renderer records it.
std::vector<std::string> drawn(const std::string& text)
{
    SVG::Document document;
    EXPECT_TRUE(svgtest::load_svg_text(document, text)) << text;
    svgtest::LoggingRenderer renderer;
    document.Build(renderer);
    // The log is cleared after Build so that only the calls Draw makes are compared.
    renderer.log.clear();
    document.Draw(renderer);
    return renderer.log;
}

// Presentation attributes such as fill and stroke must draw the same as the same values given in
// style. They must also differ from a circle with neither, which shows they take effect.
TEST(SvgIo, PresentationAttributesDrawAsTheirStyle)
{
    // Nothing is set up first: a reader of its own knows the presentation attributes.
    struct Case {
        const char* attributes;
        const char* style;
    } const cases[] = {
        {R"(fill="none" stroke="black")", "fill:none;stroke:black"},
        {R"(stroke="red" fill="blue")", "stroke:red;fill:blue"},
        {R"(fill="none" stroke="#00ff00" stroke-width="2" stroke-dasharray="1 1")",
         "fill:none;stroke:#00ff00;stroke-width:2;stroke-dasharray:1 1"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> byAttributes = drawn(std::string("<svg><circle cx=\"50\" cy=\"50\" r=\"30\" ") +
                                                            c.attributes + "/></svg>");
        const std::vector<std::string> byStyle = drawn(
            std::string("<svg><circle cx=\"50\" cy=\"50\" r=\"30\" style=\"") + c.style + "\"/></svg>");
        EXPECT_EQ(byAttributes, byStyle) << c.attributes;
        EXPECT_NE(byAttributes, drawn("<svg><circle cx=\"50\" cy=\"50\" r=\"30\"/></svg>")) << c.attributes;
    }
    // A group's text anchor reaches its text.
    EXPECT_EQ(drawn(R"(<svg><g text-anchor="middle"><text x="50" y="5">ab</text></g></svg>)"),
              drawn(R"(<svg><g style="text-anchor:middle"><text x="50" y="5">ab</text></g></svg>)"));
}

// xlink:href wins whenever it is present, even when empty and whatever the attribute order, and
// href is used only without it. On saving, the reference is always written as xlink:href.
TEST(SvgIo, ImageReferenceFromHrefOrXlinkHref)
{
    struct Case {
        const char* attributes;
        const char* reference;
    } const cases[] = {
        {R"(xlink:href="data:a")", "data:a"},
        {R"(href="data:b")", "data:b"},
        {R"(href="data:b" xlink:href="data:a")", "data:a"},
        {R"(xlink:href="data:a" href="data:b")", "data:a"},
        {R"(xlink:href="" href="data:b")", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SVG::Document document;
        ASSERT_TRUE(
            svgtest::load_svg_text(document, std::string("<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><image ") +
                                                 c.attributes + " width=\"1\" height=\"1\"/></svg>"));
        ASSERT_EQ(document.Children().size(), 1u);
        EXPECT_EQ(document.Children()[0]->GetAttribute("xlink:href"), c.reference) << c.attributes;
        // Written back, the reference keeps the name every reader knows.
        const std::string written = svgtest::save_svg_text(document);
        // The leading space makes this match only a bare href attribute, because in xlink:href a
        // colon comes before href.
        EXPECT_EQ(written.find(" href="), std::string::npos) << written;
    }
}

} // namespace
