// Nodes and the document: attributes, build (style, scale, clip, matrix, geometry),
// drawing through the renderer, bounding boxes and copies.
#include "logging_renderer.h"
#include "svg_test_util.h"

#include "svg/svg_elements.h"
#include "svg/svg_path.h"

#include <gtest/gtest.h>
#include <wx/colour.h>

#include <cmath>

namespace {

using svgtest::LoggingRenderer;
using svgtest::mm;
using svgtest::num;

// Points of a length in millimetres, as the logging renderer prints them.
std::string pt(double millimetres)
{
    return num(mm(millimetres));
}

// A document whose user unit is one millimetre.
std::string picture(const std::string& body)
{
    // Width 100 over a viewBox 100 wide gives scale 1, so a user unit stays one millimetre and
    // pt() of a coordinate is what the log prints for it.
    return "<svg width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">" + body + "</svg>";
}

// Each test gets a fresh document and renderer; draw() always loads into that same document, so a
// test that loads several times clears it first.
class SvgNodes : public ::testing::Test {
protected:
    // Loads, builds and draws; returns the draw log.
    std::vector<std::string> draw(const std::string& text)
    {
        // EXPECT rather than ASSERT, so a failed load still builds and draws whatever was parsed,
        // and the text is shown.
        EXPECT_TRUE(svgtest::load_svg_text(document, text)) << text;
        document.Build(renderer);
        // Clearing between Build and Draw leaves only what Draw emits in the returned log.
        renderer.log.clear();
        document.Draw(renderer);
        return renderer.log;
    }

    // Follows child indices from the document: {0, 1, 0} is the first child's second child's first
    // child, and an empty list gives the document; at() throws std::out_of_range on a bad index
    // instead of reading past the end.
    const SVG::Node& child(std::initializer_list<int> path) const
    {
        const SVG::Node* node = &document;
        for (int i : path)
            node = node->Children().at(static_cast<std::size_t>(i)).get();
        return *node;
    }

    SVG::Document document;
    LoggingRenderer renderer;
};

TEST_F(SvgNodes, AttributesFoldIntoTheInlineStyle)
{
    // A null parent leaves the rectangle outside the document's tree; only its attribute handling
    // is exercised.
    SVG::Rect rect(&document, nullptr);
    rect.SetAttribute("style", "stroke:blue");
    // A presentation attribute is appended to the written style after the style text, each
    // property ending in a semicolon, while GetAttribute("style") keeps the text as given.
    rect.SetAttribute("fill", "red");
    EXPECT_EQ(rect.GetAttribute("style"), "stroke:blue");
    EXPECT_EQ(rect.GetWrittenStyle(), "stroke:blue;fill:red;");
    // An unknown name is neither stored nor added to the style and reads back as empty; x and id
    // are kept as the rectangle's own attributes.
    rect.SetAttribute("bogus", "1");
    rect.SetAttribute("x", "5");
    rect.SetAttribute("id", "r1");
    EXPECT_EQ(rect.GetAttribute("x"), "5");
    EXPECT_EQ(rect.GetAttribute("id"), "r1");
    EXPECT_EQ(rect.GetAttribute("bogus"), "");
    EXPECT_EQ(rect.GetWrittenStyle(), "stroke:blue;fill:red;");
    // "x" is the rectangle's own attribute, not a style property.
    EXPECT_EQ(rect.GetAttribute("cx"), "");
}

TEST_F(SvgNodes, OwnAttributesKeepTheirLastText)
{
    // Texts of every length (lengths past one byte's worth included), set again, cleared
    // and given in any order.
    const std::string long_text(300, '7');
    const std::string longer_text(20000, '8');
    // Each own attribute keeps only its last text: x is set twice and ends as 22, ry is cleared
    // after the long text, and width set to empty reads back empty.
    SVG::Rect rect(&document, nullptr);
    rect.SetAttribute("ry", long_text);
    rect.SetAttribute("x", "1");
    rect.SetAttribute("width", "");
    rect.SetAttribute("y", longer_text);
    rect.SetAttribute("x", "22");
    rect.SetAttribute("height", "3");
    rect.SetAttribute("ry", "");
    rect.SetAttribute("rx", long_text);
    struct Case {
        const char* name;
        std::string text;
    } const cases[] = {{"x", "22"},       {"y", longer_text}, {"width", ""}, {"height", "3"},
                       {"rx", long_text}, {"ry", ""},         {"cx", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(rect.GetAttribute(c.name), c.text) << c.name;
    // The copy constructor carries the same texts, the long ones included.
    const SVG::Rect copy(rect);
    for (const Case& c : cases)
        EXPECT_EQ(copy.GetAttribute(c.name), c.text) << c.name;
}

// Each case uses a fresh document; the transform written last acts on the point first, so
// rotate(90) translate(10 0) moves the origin to (10,0) and then turns it to (0,10). A length unit
// is accepted, so 1in moves the point 25.4 mm.
TEST_F(SvgNodes, TransformTexts)
{
    struct Case {
        const char* transform;
        double px, py; // a point in millimetres
        double ex, ey; // where it lands, in millimetres
    } cases[] = {
        {"translate(10,20) scale(2 2)", 1, 1, 12, 22},
        {"rotate(90) translate(10 0)", 0, 0, 0, 10},
        {"scale(2)", 1, 1, 1, 1},
        {"matrix(1 0 0 1 5)", 1, 1, 1, 1},
        {"matrix(1,0,0,1,5,6)", 1, 1, 6, 7},
        {"translate(5 5) skewX(30)", 0, 0, 5, 5},
        {"rotate(90 10 10)", 1, 0, 0, 1},
        {"translate(5 5) translate(1)", 0, 0, 5, 5},
        {"", 3, 4, 3, 4},
        {"translate(1in 0)", 0, 0, 25.4, 0},
    };
    for (const auto& c : cases) {
        SVG::Document doc;
        ASSERT_TRUE(svgtest::load_svg_text(doc, std::string("<svg><g transform=\"") + c.transform + "\"/></svg>"));
        doc.Build(renderer);
        // The matrix works in points, so the millimetre inputs and expectations go through mm().
        double x = mm(c.px);
        double y = mm(c.py);
        doc.Children().at(0)->GetMatrix().TransformPoint(x, y);
        EXPECT_NEAR(x, mm(c.ex), 1e-9) << c.transform;
        EXPECT_NEAR(y, mm(c.ey), 1e-9) << c.transform;
    }
}

TEST_F(SvgNodes, TransformsUseTheDocumentScale)
{
    // Width 200 over 100 gives an x scale of 2 and height 100 over 100 a y scale of 1, so
    // translate(10 10) becomes a translation of 20 mm by 10 mm, in points.
    draw("<svg width=\"200\" height=\"100\" viewBox=\"0 0 100 100\"><rect transform=\"translate(10 10)\" "
         "width=\"1\" height=\"1\"/></svg>");
    const Matrix2D& m = child({0}).GetMatrix();
    EXPECT_NEAR(m.e, mm(20), 1e-9);
    EXPECT_NEAR(m.f, mm(10), 1e-9);
    // An unstyled rectangle logs a fill and then a stroke; the first entry carries the matrix.
    ASSERT_EQ(renderer.log.size(), 2u);
    EXPECT_NE(renderer.log[0].find("tf=(1 0 0 1 " + pt(20) + " " + pt(10) + ")"), std::string::npos) << renderer.log[0];
}

// In the rounded rectangle ry falls back to rx, and since the height of 10 is twice that radius,
// the right-hand side between the arcs is a line from (20,5) to itself. With rx of 0 the corners
// stay square though ry is 5. A circle or ellipse is two half arcs from the left end to the right
// and back. A trailing lone coordinate is dropped, and a polygon closes even with no points.
TEST_F(SvgNodes, ShapeOutlines)
{
    struct Case {
        const char* element;
        std::string segments;
    } cases[] = {
        {"<rect x=\"1\" y=\"2\" width=\"10\" height=\"5\"/>", "M " + pt(1) + " " + pt(2) + "; L " + pt(11) + " " +
                                                                  pt(2) + "; L " + pt(11) + " " + pt(7) + "; L " +
                                                                  pt(1) + " " + pt(7) + "; Z"},
        {"<rect width=\"20\" height=\"10\" rx=\"5\"/>",
         "M " + pt(5) + " 0; L " + pt(15) + " 0; A " + pt(5) + " " + pt(5) + " 0 0 1 " + pt(20) + " " + pt(5) + "; L " +
             pt(20) + " " + pt(5) + "; A " + pt(5) + " " + pt(5) + " 0 0 1 " + pt(15) + " " + pt(10) + "; L " + pt(5) +
             " " + pt(10) + "; A " + pt(5) + " " + pt(5) + " 0 0 1 0 " + pt(5) + "; L 0 " + pt(5) + "; A " + pt(5) +
             " " + pt(5) + " 0 0 1 " + pt(5) + " 0; Z"},
        {"<rect width=\"20\" height=\"10\" rx=\"0\" ry=\"5\"/>",
         "M 0 0; L " + pt(20) + " 0; L " + pt(20) + " " + pt(10) + "; L 0 " + pt(10) + "; Z"},
        {"<circle cx=\"10\" cy=\"10\" r=\"5\"/>", "M " + pt(5) + " " + pt(10) + "; A " + pt(5) + " " + pt(5) +
                                                      " 0 0 1 " + pt(15) + " " + pt(10) + "; A " + pt(5) + " " + pt(5) +
                                                      " 0 0 1 " + pt(5) + " " + pt(10) + "; Z"},
        {"<ellipse cx=\"10\" cy=\"10\" rx=\"5\" ry=\"2\"/>",
         "M " + pt(5) + " " + pt(10) + "; A " + pt(5) + " " + pt(2) + " 0 0 1 " + pt(15) + " " + pt(10) + "; A " +
             pt(5) + " " + pt(2) + " 0 0 1 " + pt(5) + " " + pt(10) + "; Z"},
        {"<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>", "M " + pt(1) + " " + pt(2) + "; L " + pt(3) + " " + pt(4)},
        {"<polyline points=\"0,0 10,0 10\"/>", "M 0 0; L " + pt(10) + " 0"},
        {"<polygon points=\"5 5\"/>", "M " + pt(5) + " " + pt(5) + "; Z"},
        {"<polygon points=\"\"/>", "Z"},
        {"<polyline points=\"1\"/>", ""},
    };
    for (const auto& c : cases) {
        SVG::Document doc;
        ASSERT_TRUE(svgtest::load_svg_text(doc, picture(c.element))) << c.element;
        doc.Build(renderer);
        // Only shapes expose path data; ASSERT_NE stops the case before a null dereference if the
        // element built to something else.
        const auto* shape = dynamic_cast<const SVG::Shape*>(doc.Children().at(0).get());
        ASSERT_NE(shape, nullptr) << c.element;
        EXPECT_EQ(svgtest::segments_of(shape->GetPathData()), c.segments) << c.element;
    }
}

TEST_F(SvgNodes, FillThenStrokeAndLinesAreNeverFilled)
{
    const auto log = draw(picture("<rect width=\"1\" height=\"1\" style=\"fill:red;stroke:blue\"/>"
                                  "<line x2=\"1\" style=\"fill:red;stroke:blue\"/>"
                                  "<polyline points=\"0 0 1 1\" style=\"stroke:green\"/>"));
    // Four entries: fill then stroke for the rectangle, but only a stroke for the line despite its
    // fill:red, and only a stroke for the polyline.
    ASSERT_EQ(log.size(), 4u);
    // rfind with position 0 can only match at the start, so these are starts-with checks.
    EXPECT_EQ(log[0].rfind("fill #ff0000", 0), 0u) << log[0];
    EXPECT_EQ(log[1].rfind("stroke #0000ff", 0), 0u) << log[1];
    EXPECT_EQ(log[2].rfind("stroke #0000ff", 0), 0u) << log[2];
    EXPECT_EQ(log[3].rfind("stroke #00ff00", 0), 0u) << log[3];
}

TEST_F(SvgNodes, GroupClipBox)
{
    const auto log = draw(picture("<g style=\"clip: box(0 0 10 10);\"><rect width=\"1\" height=\"1\"/></g>"
                                  "<g style=\"clip: rect(0 0 10 10);\"><rect width=\"1\" height=\"1\"/></g>"));
    // The first group clips to the square and restores the old clip afterwards; the
    // second does not clip.
    ASSERT_EQ(log.size(), 6u);
    // The log prints a clip as x, y, width and height in points.
    EXPECT_EQ(log[0], "clip 0 0 " + pt(10) + " " + pt(10));
    EXPECT_EQ(log[1].rfind("fill", 0), 0u);
    EXPECT_EQ(log[2].rfind("stroke", 0), 0u);
    EXPECT_EQ(log[3], "clip -1000 -1000 100000 100000");
    EXPECT_EQ(log[4].rfind("fill", 0), 0u);
    // rect() is not read as a clip: the second group's clip box keeps width 0 and no clip entry is
    // logged for it.
    EXPECT_EQ(child({1}).GetClipBox().width, 0.0);
}

TEST_F(SvgNodes, ClipBoxIntersectsTheCurrentClip)
{
    // The renderer's current clip as x, y, width and height: 5 to 105 mm across and 5 to 7 mm
    // down.
    renderer.clip[0] = mm(5);
    renderer.clip[1] = mm(5);
    renderer.clip[2] = mm(100);
    renderer.clip[3] = mm(2);
    const auto log = draw(picture("<g style=\"clip: box(0 0 10 10);\"><rect width=\"1\" height=\"1\"/></g>"));
    ASSERT_FALSE(log.empty());
    // Intersecting with the group's 0 to 10 mm square leaves 5 to 10 across and 5 to 7 down,
    // logged as width 5 and height 2.
    EXPECT_EQ(log[0], "clip " + pt(5) + " " + pt(5) + " " + pt(5) + " " + pt(2));
}

TEST_F(SvgNodes, InheritanceThroughGroups)
{
    draw(picture("<g fill=\"red\" stroke-dasharray=\"2pt\" stroke=\"blue\"><rect width=\"1\" height=\"1\"/></g>"));
    const PaintStyle& group = child({0}).GetStyle();
    const PaintStyle& rect = child({0, 0}).GetStyle();
    // A single dash length gives two entries, and the dash array set on the group does not reach
    // the rectangle, while fill and stroke do.
    EXPECT_EQ(group.GetDashArray().size(), 2u);
    EXPECT_EQ(rect.GetFill(), StyleColour(255, 0, 0));
    EXPECT_EQ(rect.GetStroke(), StyleColour(0, 0, 255));
    EXPECT_TRUE(rect.GetDashArray().empty());
}

TEST_F(SvgNodes, PresentationAttributesYieldToStyleWhateverTheirOrder)
{
    // For a property given both ways the style text wins in either order, and a property given
    // only as an attribute, such as stroke in the third case, still applies.
    const StyleColour red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
    struct Case {
        const char* attributes;
        StyleColour fill, stroke;
    } const cases[] = {
        {R"(fill="red" style="stroke:blue")", red, blue},
        {R"(style="stroke:blue" fill="red")", red, blue},
        {R"(fill="red" stroke="green" style="fill:blue")", blue, green},
        {R"(style="fill:blue" stroke="green" fill="red")", blue, green},
        {R"(fill="red" stroke="green" style="stroke:blue")", red, blue},
    };
    for (const Case& c : cases) {
        // Clearing first keeps the previous case's rectangle out, which the size check confirms.
        document.Clear();
        draw(picture(std::string("<rect width=\"1\" height=\"1\" ") + c.attributes + "/>"));
        ASSERT_EQ(document.Children().size(), 1u) << c.attributes;
        EXPECT_EQ(child({0}).GetStyle().GetFill(), c.fill) << c.attributes;
        EXPECT_EQ(child({0}).GetStyle().GetStroke(), c.stroke) << c.attributes;
    }
}

TEST_F(SvgNodes, StylesheetRulesOverridePresentationAttributes)
{
    // The stylesheet is set before draw() loads into the same document, and the expectations rely
    // on loading leaving it in place. The rule beats the fill attribute but not the inline style,
    // and leaves the stroke attribute alone.
    document.GetStylesheet().Parse("rect {fill:blue}");
    draw(picture(R"(<rect fill="red" stroke="green"/><rect style="fill:red"/>)"));
    EXPECT_EQ(child({0}).GetStyle().GetFill(), StyleColour(0, 0, 255));
    EXPECT_EQ(child({0}).GetStyle().GetStroke(), StyleColour(0, 255, 0));
    EXPECT_EQ(child({1}).GetStyle().GetFill(), StyleColour(255, 0, 0));
}

TEST_F(SvgNodes, TextAnchorsAndBoxes)
{
    const auto log = draw(picture("<text x=\"10\" y=\"20\">abcd</text>"
                                  "<text x=\"10\" y=\"20\" text-anchor=\"middle\">abcd</text>"
                                  "<text x=\"10\" y=\"20\" style=\"text-anchor:end\">abcd</text>"
                                  "<text x=\"10\" y=\"20\" text-anchor=\"end\" fill=\"none\">abcd</text>"));
    // With four bytes measured as 24 points, middle shifts x left by half of that, 12, and end by
    // the whole 24.
    ASSERT_EQ(log.size(), 4u);
    // The logging renderer measures 6 points per byte.
    EXPECT_EQ(log[0], "text \"abcd\" at " + pt(10) + " " + pt(20) + " size=12");
    EXPECT_EQ(log[1], "text \"abcd\" at " + num(mm(10) - 12) + " " + pt(20) + " size=12");
    EXPECT_EQ(log[2], "text \"abcd\" at " + num(mm(10) - 24) + " " + pt(20) + " size=12");
    // Without a fill nothing is measured, so there is no shift.
    EXPECT_EQ(log[3], "text \"abcd\" at " + pt(10) + " " + pt(20) + " size=12");
}

TEST_F(SvgNodes, MiddleAnchoredTextBox)
{
    // Lengths are in points here, so the box reads back in the same numbers.
    draw(picture("<text x=\"100pt\" y=\"7pt\" style=\"font-size:10pt;text-anchor:middle\">abcd</text>"));
    double x, y, w, h;
    child({0}).GetBBox(x, y, w, h);
    // Middle anchoring centres the box on x: a width of 40 gives 100 − 20 = 80. The top is the
    // given y and the height is the font size.
    EXPECT_NEAR(x, 80, 1e-9);
    EXPECT_NEAR(y, 7, 1e-9);
    EXPECT_NEAR(w, 40, 1e-9);
    EXPECT_NEAR(h, 10, 1e-9);
}

TEST_F(SvgNodes, FontSizesScaleOncePerLevel)
{
    // The y scale of 2 is applied to the font size at each level a text inherits through: 12 × 2 =
    // 24 for the text directly under the root, and 12 × 2 × 2 × 2 = 96 for the one inside two
    // groups.
    draw("<svg width=\"200\" height=\"200\" viewBox=\"0 0 100 100\"><g><g><text>x</text></g></g>"
         "<text>y</text></svg>");
    EXPECT_DOUBLE_EQ(document.GetYScale(), 2.0);
    EXPECT_NEAR(child({0, 0, 0}).GetStyle().GetFont().GetSize(), 96, 1e-9);
    EXPECT_NEAR(child({1}).GetStyle().GetFont().GetSize(), 24, 1e-9);
}

TEST_F(SvgNodes, StrokeWidthAndDashesScale)
{
    // Both the 1pt stroke width and the dashes are multiplied by the scale of 2, giving 2, and 2
    // and 4; a width of 0 stays 0.
    draw("<svg width=\"200\" height=\"200\" viewBox=\"0 0 100 100\"><rect stroke-width=\"1pt\" "
         "stroke-dasharray=\"1pt 2pt\"/><rect stroke-width=\"0\"/></svg>");
    const PaintStyle& s = child({0}).GetStyle();
    EXPECT_NEAR(s.GetStrokeWidth(), 2, 1e-9);
    ASSERT_EQ(s.GetDashArray().size(), 2u);
    EXPECT_NEAR(s.GetDashArray()[0], 2, 1e-9);
    EXPECT_NEAR(s.GetDashArray()[1], 4, 1e-9);
    EXPECT_EQ(child({1}).GetStyle().GetStrokeWidth(), 0.0);
}

TEST_F(SvgNodes, DocumentScales)
{
    struct Case {
        const char* attributes;
        double x_scale, y_scale;
    } cases[] = {
        {"width=\"100mm\" height=\"50mm\" viewBox=\"0 0 100 50\"", 1, 1},
        {"width=\"200\" height=\"100\" viewBox=\"0 0 100 100\"", 2, 1},
        {"width=\"200\" height=\"100\" viewBox=\"0,0,100,100\"", 2, 1},
        {"width=\"200\" height=\"100\" viewBox=\"0 0  100 100\"", 2, 1},
        {"width=\"200\" height=\"100\" viewBox=\"0 0 100\"", 1, 1},
        {"viewBox=\"0 0 100 100\"", 0, 0},
        {"width=\"200\" height=\"100\" viewBox=\"0 0 0 100\"", 1, 1},
        {"width=\"200\" height=\"100\" viewBox=\"0 0 100 0\"", 2, 1},
        {"width=\"1e300\" height=\"100\" viewBox=\"0 0 1e-300 100\"", 1, 1},
        {"width=\"96px\" height=\"72pt\" viewBox=\"0 0 1in 1in\"", 1, 1},
    };
    // Each scale is the width or height over the viewBox's, so 200 over 100 gives 2. Commas and
    // extra spaces may separate the numbers. A viewBox of three numbers, or the quotient 1e300
    // over 1e-300 that overflows a double, leaves both scales at 1, and without width and height
    // both are 0. Units on both sides are compared as lengths, so 96px and 72pt against 1in give
    // 1.
    for (const auto& c : cases) {
        SVG::Document doc;
        ASSERT_TRUE(svgtest::load_svg_text(doc, std::string("<svg ") + c.attributes + "/>"));
        doc.Build(renderer);
        EXPECT_NEAR(doc.GetXScale(), c.x_scale, 1e-12) << c.attributes;
        EXPECT_NEAR(doc.GetYScale(), c.y_scale, 1e-12) << c.attributes;
    }
}

TEST_F(SvgNodes, ZeroViewBoxKeepsThePreviousScale)
{
    draw("<svg width=\"200\" height=\"200\" viewBox=\"0 0 100 100\"/>");
    EXPECT_EQ(document.GetXScale(), 2.0);
    // A fresh document with a zero viewBox width reads 1; here the scale of 2 from the earlier
    // build stays instead.
    document.SetAttribute("viewBox", "0 0 0 0");
    document.Build(renderer);
    EXPECT_EQ(document.GetXScale(), 2.0);
    EXPECT_EQ(document.GetYScale(), 2.0);
}

TEST_F(SvgNodes, DocumentBoxIsTheUnscaledSize)
{
    // GetSize gives width and height converted to points with no viewBox scaling: 100 mm, and 1
    // in, which is 72 points.
    draw("<svg width=\"100mm\" height=\"1in\" viewBox=\"0 0 10 10\"/>");
    double w, h;
    document.GetSize(w, h);
    EXPECT_NEAR(w, mm(100), 1e-9);
    EXPECT_NEAR(h, 72, 1e-9);
}

TEST_F(SvgNodes, GroupBoxIsTheUnionWithTheOrigin)
{
    draw(picture("<g><rect x=\"10\" y=\"10\" width=\"5\" height=\"5\"/><rect x=\"-2\" y=\"3\" width=\"1\" "
                 "height=\"1\"/></g><g/>"));
    double x, y, w, h;
    child({0}).GetBBox(x, y, w, h);
    // The union includes (0,0): x runs from −2 to 15 mm, width 17, and y from 0, not 3, to 15 mm,
    // height 15. A group with no children has zero size.
    EXPECT_NEAR(x, mm(-2), 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    EXPECT_NEAR(w, mm(17), 1e-9);
    EXPECT_NEAR(h, mm(15), 1e-9);
    child({1}).GetBBox(x, y, w, h);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(h, 0.0);
}

TEST_F(SvgNodes, ElementsInsideShapesAreKeptButNotBuiltOrDrawn)
{
    const auto log = draw(picture("<rect width=\"1\" height=\"1\"><circle r=\"5\"/></rect>"));
    // Only the rectangle's fill and stroke are logged; the circle inside stays in the tree, gets
    // no style data and is still written when saved.
    EXPECT_EQ(log.size(), 2u);
    const SVG::Node& circle = child({0, 0});
    EXPECT_EQ(circle.GetTagName(), "circle");
    EXPECT_EQ(circle.GetStyleData(), nullptr);
    EXPECT_NE(svgtest::save_svg_text(document).find("<circle r=\"5\""), std::string::npos);
}

TEST_F(SvgNodes, ImagesPassTheirReferenceToTheRenderer)
{
    const auto log = draw(picture("<image xlink:href=\"data:image/png;base64,AAAA\" x=\"1\" y=\"2\" width=\"3\" "
                                  "height=\"4\"/>"));
    // The reference and the box in points make a single entry, with no fill or stroke.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "image data:image/png;base64,AAAA " + pt(1) + " " + pt(2) + " " + pt(3) + " " + pt(4));
}

TEST_F(SvgNodes, CopiesBuildToTheSameStyles)
{
    draw(picture("<g fill=\"red\" transform=\"translate(1 2)\"><rect id=\"a\" width=\"3\" height=\"4\"/>"
                 "<text>hi</text></g>"));
    SVG::Document copy(document);
    EXPECT_EQ(copy.GetXScale(), 1.0) << "a copy starts unbuilt";
    LoggingRenderer other;
    // Building the copy with its own renderer points its nodes' parent and document at the copy,
    // gives the same inherited fill, and yields the same matrix and draw log as the original.
    copy.Build(other);
    const SVG::Node& rect = *copy.Children().at(0)->Children().at(0);
    EXPECT_EQ(rect.GetParent(), copy.Children().at(0).get());
    EXPECT_EQ(rect.GetDocument(), &copy);
    EXPECT_EQ(rect.GetStyle().GetFill(), StyleColour(255, 0, 0));
    EXPECT_EQ(rect.GetAttribute("id"), "a");
    EXPECT_EQ(copy.Children().at(0)->GetMatrix(), child({0}).GetMatrix());
    copy.Draw(other);
    renderer.log.clear();
    document.Draw(renderer);
    EXPECT_EQ(other.log, renderer.log);

    // CopyTree copies the children but not built state: the subtree has no style data until it is
    // built.
    const auto subtree = child({0}).CopyTree(&document, nullptr);
    EXPECT_EQ(subtree->Children().size(), 2u);
    EXPECT_EQ(subtree->GetStyleData(), nullptr);
}

TEST_F(SvgNodes, LikeNodesBuiltTogetherShareTheirStyleData)
{
    draw(picture("<rect fill=\"red\"/><rect style=\"fill:red\"/><rect fill=\"blue\"/><rect fill=\"red\"/>"
                 "<text fill=\"red\">a</text><g fill=\"red\"><rect/></g>"));
    auto data = [&](int i) {
        // The cast holds because the style data here is made by the logging renderer passed to
        // Build.
        return static_cast<const svgtest::LoggingStyleData*>(
            document.Children().at(static_cast<std::size_t>(i))->GetStyleData());
    };
    ASSERT_NE(data(0), nullptr);
    // Within one build, nodes whose resolved styles match share one style data object, whether red
    // came from an attribute or from style text, and a rectangle inheriting red from its group
    // shares the group's.
    EXPECT_EQ(data(1), data(0));
    EXPECT_NE(data(2), data(1));
    EXPECT_EQ(data(2)->style.GetFill(), StyleColour(0, 0, 255));
    EXPECT_EQ(data(3)->style.GetFill(), StyleColour(255, 0, 0));
    // A text draws in a font: it never shares a shape's data, though their styles match.
    EXPECT_NE(data(4), data(3));
    EXPECT_TRUE(data(4)->text);
    EXPECT_FALSE(data(3)->text);
    EXPECT_EQ(child({5, 0}).GetStyle().GetFill(), StyleColour(255, 0, 0));
    EXPECT_EQ(child({5, 0}).GetStyleData(), child({5}).GetStyleData());

    // Another build makes its own data with its own renderer.
    const SVG::StyleData* before = data(0);
    LoggingRenderer other;
    document.Build(other);
    // The new build replaces each node's data, and like nodes still share.
    EXPECT_NE(data(0), before);
    EXPECT_EQ(data(1), data(0));
}

TEST_F(SvgNodes, SetColourReachesEveryNodeBelow)
{
    draw(picture("<g><rect/><g><circle/></g></g>"));
    SVG::Node& group = *document.Children().at(0);
    // The colour is written into the style attribute of each node below the group, stroke then
    // fill in upper-case hex, but not into the group's own; GetStyle changes only after another
    // Build.
    group.SetColour(wxColour(255, 128, 0));
    EXPECT_EQ(group.GetAttribute("style"), "");
    EXPECT_EQ(child({0, 0}).GetAttribute("style"), "stroke:#FF8000;fill:#FF8000;");
    EXPECT_EQ(child({0, 1, 0}).GetAttribute("style"), "stroke:#FF8000;fill:#FF8000;");
    document.Build(renderer);
    EXPECT_EQ(child({0, 1, 0}).GetStyle().GetStroke(), StyleColour(255, 128, 0));
}

TEST_F(SvgNodes, RootFontCarriesOverBetweenBuilds)
{
    draw("<svg width=\"200\" height=\"200\" viewBox=\"0 0 100 100\"/>");
    // First build: the document used scale 1; the second sees scale 2 and the size
    // left by the first.
    EXPECT_NEAR(document.GetStyle().GetFont().GetSize(), 12, 1e-9);
    document.Build(renderer);
    EXPECT_NEAR(document.GetStyle().GetFont().GetSize(), 24, 1e-9);
}

TEST_F(SvgNodes, UnbuiltNodesDrawNothing)
{
    ASSERT_TRUE(svgtest::load_svg_text(document, picture("<rect width=\"1\" height=\"1\"/><text>a</text>")));
    // Draw relies on what Build sets up, so before any build neither the rectangle nor the text
    // logs anything.
    document.Draw(renderer);
    EXPECT_TRUE(renderer.log.empty());
}

} // namespace
