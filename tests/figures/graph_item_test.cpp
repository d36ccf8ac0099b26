// The graph item: series read from a graph file, the figure settings, sizes in figure
// pixels, and the recorded SVG picture.
#include "engine_fixture.h"
#include "figure_fonts.h"
#include "platform/graphics/image_canvas.h"
#include "quizmint/figures/figure_coord_sys.h"
#include "quizmint/figures/figure_units.h"
#include "quizmint/figures/graph_item.h"
#include "quizmint/figures/graph_series.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "util/xml_reader.h"
#include "util/xml_writer.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <cstdlib>

namespace {

// Tests the graph figure from file text to recorded picture. The helper series parses an XML
// string into one plotItem through qm::readGraphSeries. The tests check how that item reads its
// points, types, colours, column keys and decorations, which settings qm::coordSys reads, how
// millimetres become whole figure pixels, and the SVG page that qm::drawGraphFile writes. The
// GraphItem fixture adds an engine and builds qm::GraphData from an item element, to test one
// picture per variation and the refusal of bad files. Several tests rasterise the SVG on a
// gfx::ImageCanvas at the figure pixel density and then inspect its ink or compare every pixel.
plotItem series(const std::string& xml)
{
    // The root element belongs to this tree, so the tree must still exist while readGraphSeries
    // reads from it.
    const qmutil::XmlTree tree = qmutil::read_xml(xml);
    return qm::readGraphSeries(*tree.GetRoot());
}

TEST(GraphSeries, DataIsReadInPairsAndAnOddLastNumberIsDropped)
{
    // The separators are spaces, a tab, CR LF, commas and a doubled comma. The numbers 1 to 5 give
    // the pairs (1,2) and (3,4), the unpaired 5 is dropped, and everything lands in the single
    // polyline points[0].
    const plotItem item = series("<series d=\" 1,2\t3\r\n4,,5\"/>");
    ASSERT_EQ(item.points.size(), 1u);
    ASSERT_EQ(item.points[0].size(), 2u);
    EXPECT_EQ(item.points[0][0], wxRealPoint(1, 2));
    EXPECT_EQ(item.points[0][1], wxRealPoint(3, 4));
    // A series with no d attribute still has one polyline, and that polyline is empty.
    EXPECT_TRUE(series("<series/>").points[0].empty());
    // A token without a leading number reads as 0.
    EXPECT_EQ(series("<series d=\"x 2.5e1abc\"/>").points[0][0], wxRealPoint(0, 25));
}

TEST(GraphSeries, TypesAndColours)
{
    // A default plotItem gives the fill colour expected in every row whose type does not take the
    // colour as its fill.
    const plotItem defaults;
    // Each row pairs the attribute text with the expected type, pen colour, fill colour and pen
    // width.
    struct Case {
        const char* attributes;
        int type;
        wxColour pen, fill;
        int penWidth;
    } cases[] = {
        {"", plotLine, *wxBLACK, defaults.fillColour, 2},
        {"type=\"scatter\" colour=\"RED\"", plotScatter, *wxBLACK, *wxRED, 2},
        {"type=\"spline\" colour=\"RED\"", plotSpline, *wxRED, defaults.fillColour, 2},
        {"type=\"Line\" colour=\"#102030\"", plotLine, wxColour(0x10, 0x20, 0x30), defaults.fillColour, 2},
        {"type=\"bar\" colour=\"#00ff00\"", plotBar, *wxBLACK, wxColour(0, 255, 0), 1},
        {"type=\"column\" colour=\"no such colour\"", plotColumn, *wxBLACK, *wxBLACK, 2},
    };
    // The rows show where colour goes: scatter and bar take it as fill, spline and line take it as
    // pen. "Line" matches whatever its case, only bar gets pen width 1, and an unknown colour name
    // on a column gives a black fill.
    for (const Case& c : cases) {
        // The attribute text of each row is put into an otherwise empty series element; streaming
        // it into each check names the failing row.
        const plotItem item = series(std::string("<series ") + c.attributes + "/>");
        EXPECT_EQ(item.type, c.type) << c.attributes;
        EXPECT_EQ(item.penColour, c.pen) << c.attributes;
        EXPECT_EQ(item.fillColour, c.fill) << c.attributes;
        EXPECT_EQ(item.penWidth, c.penWidth) << c.attributes;
    }
}

TEST(GraphSeries, ColumnsAndDecorations)
{
    // colpos "right" reads as 2, and end "circle" gives the open circle rather than the filled
    // one.
    const plotItem item = series("<series colwidth=\"0.5\" colpos=\"right\" start=\"arrow\" end=\"circle\"/>");
    EXPECT_EQ(item.columnWidth, 0.5);
    EXPECT_EQ(item.columnPosition, 2);
    EXPECT_EQ(item.startDecoration, decorationArrow);
    EXPECT_EQ(item.endDecoration, decorationOpenCircle);
    // "Left" with a capital still reads as 1, so position names match in any case; "filled"
    // selects the filled circle.
    const plotItem other = series("<series colpos=\"Left\" start=\"smallarrow\" end=\"filled\"/>");
    EXPECT_EQ(other.columnPosition, 1);
    EXPECT_EQ(other.startDecoration, decorationSmallArrow);
    EXPECT_EQ(other.endDecoration, decorationFilledCircle);
}

TEST(FigureCoordSys, ReadsTheFigureKeysWhereverTheSettingsAre)
{
    // By default arrowStyle is 15, the x cut range is empty because its minimum lies above its
    // maximum, and actualExtents is off.
    qm::coordSys defaults;
    EXPECT_EQ(defaults.arrowStyle, 15);
    EXPECT_GT(defaults.cutxMin, defaults.cutxMax);
    EXPECT_FALSE(defaults.actualExtents);

    // Keys are found both directly under the root and inside gridProperties. The second tree names
    // its root <g>, so the root's name is never checked.
    const qmutil::XmlTree tree = qmutil::read_xml(
        "<graph><arrowStyle>9.7</arrowStyle><gridProperties><cutxMin>-2</cutxMin><cutxMax>3</cutxMax>"
        "<cutyMin>junk</cutyMin><actualExtents>1</actualExtents><xmin>-7</xmin><xAutoScale>0</xAutoScale>"
        "</gridProperties></graph>");
    qm::coordSys figure;
    figure.readProperties(tree.GetRoot());
    // 9.7 truncates to 9; it is not rounded to 10.
    EXPECT_EQ(figure.arrowStyle, 9);
    EXPECT_EQ(figure.cutxMin, -2);
    EXPECT_EQ(figure.cutxMax, 3);
    // Text that is not a number, here "junk", reads as 0.
    EXPECT_EQ(figure.cutyMin, 0);
    EXPECT_TRUE(figure.actualExtents);

    const qmutil::XmlTree other = qmutil::read_xml("<g><actualExtents>true</actualExtents></g>");
    qm::coordSys second;
    second.readProperties(other.GetRoot());
    // "true" leaves actualExtents off, while the numeric "1" above turned it on.
    EXPECT_FALSE(second.actualExtents);
}

TEST(FigureUnits, MillimetresBecomeWholeFigurePixels)
{
    // Millimetres convert to whole figure pixels: 50 gives 314, 80 gives 503 and 60 gives 377, and
    // 0 stays 0.
    EXPECT_EQ(qm::figurePixels(50), 314);
    EXPECT_EQ(qm::figurePixels(0), 0);
    EXPECT_EQ(qm::figurePixels(80), 503);
    EXPECT_EQ(qm::figurePixels(60), 377);
}

TEST(GraphFile, IsRecordedOnAPageOfTheItemsSize)
{
    std::string svg;
    // A 50 by 40 mm item with one two-point series is drawn into svg, and the call reports
    // success.
    ASSERT_TRUE(qm::drawGraphFile("<graph><series d=\"0 0 1 1\"/></graph>", 50, 40, svg));
    const qmutil::XmlTree tree = qmutil::read_xml(svg);
    ASSERT_TRUE(tree.IsOk());
    EXPECT_EQ(tree.GetRoot()->GetName(), "svg");
    // The page width carries the item's 50, so the page is sized in the item's own measure.
    EXPECT_NE(tree.GetRoot()->GetAttribute("width").Find("50"), wxNOT_FOUND);
    EXPECT_NE(svg.find("scale(0.158750 0.158750)"), std::string::npos);

    // Text that does not parse as XML makes drawGraphFile return false.
    EXPECT_FALSE(qm::drawGraphFile("not xml", 50, 40, svg));
    // No size: the page has no width, height or view box.
    ASSERT_TRUE(qm::drawGraphFile("<graph/>", 0, 0, svg));
    // The page drawn at size 0 by 0 is read back to check that it has no size attributes.
    const qmutil::XmlTree empty = qmutil::read_xml(svg);
    EXPECT_FALSE(empty.GetRoot()->HasAttribute("width"));
    EXPECT_FALSE(empty.GetRoot()->HasAttribute("viewBox"));
}

// Ranges and tick units no drawing can show end in a picture of the series all the same:
// the grid, ticks and labels of an axis with more units than any page has pixels are left out.
TEST(GraphFile, RangesAndUnitsBeyondAnyPageStillMakeAPicture)
{
    // The first two settings span ±1e308, a width that overflows a double to infinity. The third
    // asks for 1e9 / 0.001 = 1e12 ticks, and the fourth for 2e300 / 1e-300, which overflows too.
    const char* const settings[] = {
        "<xmin>-1e308</xmin><xmax>1e308</xmax>",
        "<xmin>-1e308</xmin><xmax>1e308</xmax><ymin>-1e308</ymin><ymax>1e308</ymax><gridStyle>3</gridStyle>",
        "<xmin>0</xmin><xmax>1e9</xmax><xAutoScale>0</xAutoScale><xTickUnit>0.001</xTickUnit><gridStyle>3</gridStyle>",
        "<xmin>-1e300</xmin><xmax>1e300</xmax><xAutoScale>0</xAutoScale><xTickUnit>1e-300</xTickUnit>",
    };
    for (const char* setting : settings) {
        std::string svg;
        ASSERT_TRUE(qm::drawGraphFile(std::string("<graph><gridProperties>") + setting +
                                          "</gridProperties><series d=\"0 0 1 1\" colour=\"RED\"/></graph>",
                                      50, 40, svg))
            << setting;
        // Each picture must still parse, and it must stay under a million bytes, so no tick per
        // unit is written.
        EXPECT_TRUE(qmutil::read_xml(svg).IsOk()) << setting;
        EXPECT_LT(svg.size(), 1000000u) << setting;
    }
}

// The first and last tick labels stand centred on ticks at the view's edges: the layout
// widens the ranges until no label reaches past an edge of the picture, which is drawn
// as a question's picture is.
TEST(GraphFile, LabelsAtTheEndsOfTheAxesStayWhole)
{
    // The labels need the font data; without it the test is skipped rather than failed.
    if (!figtest::label_fonts())
        GTEST_SKIP() << "no fonts.dat in this build";
    struct Case {
        const char* name;
        const char* view;
        double width, height; // millimetres
    } const cases[] = {
        {"a square graph", "<xmin>-5</xmin><xmax>5</xmax><ymin>-6</ymin><ymax>6</ymax>", 60, 60},
        {"a wide graph", "<xmin>-10</xmin><xmax>10</xmax><ymin>-3</ymin><ymax>3</ymax>", 80, 32},
        {"a view off the origin", "<xmin>2</xmin><xmax>9</xmax><ymin>1</ymin><ymax>6</ymax>", 48, 48},
    };
    // Each view is drawn with fixed scales (auto scaling off) and a one-letter label on each axis.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string svg;
        ASSERT_TRUE(qm::drawGraphFile(std::string("<graph><gridProperties>") + c.view +
                                          "<xAutoScale>0</xAutoScale><yAutoScale>0</yAutoScale>"
                                          "<xAxisLabel>x</xAxisLabel><yAxisLabel>y</yAxisLabel>"
                                          "</gridProperties></graph>",
                                      c.width, c.height, svg));
        // The SVG text is loaded exactly as a question's picture would be.
        const qm::SvgInstance picture(svg, "graph");
        // One canvas pixel per figure pixel.
        const int width = qm::figurePixels(c.width), height = qm::figurePixels(c.height);
        // The canvas uses the figure pixel density with millimetre page units, so a picture drawn
        // in millimetres fills it pixel for pixel.
        gfx::ImageCanvas canvas(width, height, SVG::kFigurePixelsPerInch);
        canvas.clear();
        canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
        picture.draw(canvas.context());
        auto dark = [&](int x, int y) {
            const gfx::Color colour = canvas.pixel(x, y);
            // A pixel counts as dark when its three channels sum below 480, an average under 160.
            return colour.GetR() + colour.GetG() + colour.GetB() < 3 * 160;
        };
        // The axes are the row and the column with the most ink; they and their arrow heads
        // run to the edges, nothing else may touch one.
        auto most_inked = [&](int count, int length, auto at) {
            // Returns the index of the first line with the most dark pixels; the strict comparison
            // keeps the earlier index on a tie.
            int best = 0, bestInk = -1;
            for (int i = 0; i < count; ++i) {
                int ink = 0;
                for (int j = 0; j < length; ++j)
                    ink += at(i, j) ? 1 : 0;
                if (ink > bestInk) {
                    best = i;
                    bestInk = ink;
                }
            }
            return best;
        };
        // The axes are found from the ink rather than from the view's numbers, so the check holds
        // for the view off the origin too.
        const int axisRow = most_inked(height, width, [&](int y, int x) { return dark(x, y); });
        const int axisColumn = most_inked(width, height, [&](int x, int y) { return dark(x, y); });
        // On the left and right edges, any dark pixel more than 6 rows from the horizontal axis
        // fails the test.
        for (int y = 0; y < height; ++y) {
            for (int x : {0, width - 1})
                EXPECT_FALSE(std::abs(y - axisRow) > 6 && dark(x, y)) << "ink at the edge, at " << x << "," << y;
        }
        // The top and bottom edges are checked the same way, allowing 6 columns around the
        // vertical axis.
        for (int x = 0; x < width; ++x) {
            for (int y : {0, height - 1})
                EXPECT_FALSE(std::abs(x - axisColumn) > 6 && dark(x, y)) << "ink at the edge, at " << x << "," << y;
        }
    }
}

// Each test gets an engine with a reader whose files map serves the graph files named by items.
class GraphItem : public qmtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Defines a global stringform that returns tostring of its argument, before any item is
        // built.
        runGlobal("function stringform(v) return tostring(v) end");
    }
    std::unique_ptr<qm::GraphData> item(const std::string& xml)
    {
        const qmutil::XmlTree tree = qmutil::read_xml(xml);
        // The item reads its files through the fixture's reader, so a test fills reader.files
        // before calling item.
        return std::make_unique<qm::GraphData>(&reader, *tree.GetRoot());
    }
};

TEST_F(GraphItem, MakesAPicturePerVariationOfTheGivenSize)
{
    // The template puts the value of a in place of the first number of the series.
    reader.files["g.xml"] = "<graph><series d=\"<?lua= a ?> 0 1 1\"/></graph>";
    // pos and width are evaluated as expressions: 'gr' is a string, and w comes from the item's
    // input, which sets it to 60. Height is the literal 30.
    const auto graph = item(
        "<graph file=\"g.xml\" pos=\"'gr'\" width=\"w\" height=\"30\"><input>w = 60</input></graph>");
    qm::Environment root;
    // Setting a to -1 makes the series read "-1 0 1 1", the same text drawn directly below.
    root.run("a = -1", "<t>");
    wxString tex;
    qm::ImageList images;
    graph->instantiate(root, tex, images);
    // One instantiation gives exactly one image, named by pos and sized in millimetres.
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->getName(), "gr");
    double w = 0, h = 0;
    images[0]->getSize(w, h);
    EXPECT_NEAR(w, 60, 1e-3);
    EXPECT_NEAR(h, 30, 1e-3);

    // The picture is kept as drawn: saved and drawn, it is what its SVG text read back is.
    std::string svg;
    // The substituted file is drawn directly at the same size, to compare against the instantiated
    // image.
    ASSERT_TRUE(qm::drawGraphFile("<graph><series d=\"-1 0 1 1\"/></graph>", 60, 30, svg));
    const qm::SvgInstance readBack(svg, "gr");
    // Serialises a picture with XmlWriter and returns the bytes as a string, so two pictures
    // compare as saved.
    auto saved = [](const qm::ImageInstance& picture) {
        XmlWriter writer;
        picture.save(writer);
        std::vector<unsigned char> bytes;
        writer.SaveToBytes(bytes);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(saved(*images[0]), saved(readBack));
    // Rasterises a picture at 60 by 30 mm and collects every pixel value row by row, so the
    // comparison covers the whole image.
    auto drawn = [](const qm::ImageInstance& picture) {
        gfx::ImageCanvas canvas(qm::figurePixels(60), qm::figurePixels(30), SVG::kFigurePixelsPerInch);
        canvas.clear();
        canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
        picture.draw(canvas.context());
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                pixels.push_back(canvas.pixel(x, y).GetValue());
        return pixels;
    };
    EXPECT_EQ(drawn(*images[0]), drawn(readBack));
}

TEST_F(GraphItem, TextThatIsNotXmlOrABrokenTemplateMakesNoPicture)
{
    reader.files["text.xml"] = "just text";
    reader.files["broken.xml"] = "<graph><?lua if then ?></graph>";
    qm::Environment root;
    // File text that is not XML yields no instance: createInstance returns nullptr instead of
    // throwing.
    EXPECT_EQ(item("<graph file=\"text.xml\" pos=\"'a'\"/>")->createInstance(root), nullptr);
    // A template that fails to parse also yields nullptr.
    EXPECT_EQ(item("<graph file=\"broken.xml\" pos=\"'a'\"/>")->createInstance(root), nullptr);
    // A graph element without a file attribute throws LoadError while being constructed, and FAIL
    // catches the case where nothing is thrown.
    try {
        item("<graph/>");
        FAIL();
    } catch (const qm::LoadError& e) {
        EXPECT_EQ(e.getMessage(), "<graph> element has no file attribute");
    }
}

} // namespace
