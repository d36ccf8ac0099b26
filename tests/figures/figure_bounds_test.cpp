// A picture item whose template's output goes past a bound (the print limit, the XML
// reader's, the figure reader's, a label's length, a graph's labels together) fails its question by name instead of
// printing without its picture, whatever the kind of item.
#include "engine_fixture.h"
#include "figure_fonts.h"
#include "quizmint/figures/geom_item.h"
#include "quizmint/figures/graph_item.h"
#include "quizmint/figures/svg_item.h"
#include "quizmint/figures/template_file.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "svg/svg_document.h"
#include "svg/svg_elements.h"
#include "util/xml_reader.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class FigureBounds : public qmtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        figtest::label_fonts();
        // A print limit of 4 MB: reached soon, whatever the machine's speed.
        qm::LuaEngine::Limits limits;
        limits.outputCap = 4u << 20;
        qm::luaEngine.setLimits(limits);
    }

    // The item of the kind ("geom", "graph" or "svg") whose template is text.
    std::unique_ptr<qm::LayoutData> item(const std::string& kind, const std::string& text)
    {
        reader.files["t.xml"] = text;
        const qmutil::XmlTree tree = qmutil::read_xml("<" + kind +
                                                      " file=\"t.xml\" pos=\"'fig'\" width=\"60\" height=\"40\"/>");
        if (kind == "geom")
            return std::make_unique<qm::GeomData>(&reader, *tree.GetRoot());
        if (kind == "graph")
            return std::make_unique<qm::GraphData>(&reader, *tree.GetRoot());
        return std::make_unique<qm::SvgData>(&reader, *tree.GetRoot());
    }

    // What fails the question when the item makes its picture, as the question's layouts
    // see it: the picture's own error, or the engine's word on the template's code. Empty
    // when nothing does; `pictures` is how many pictures were made.
    std::string failureOf(const qm::LayoutData& made, std::size_t& pictures)
    {
        qm::Environment root;
        const qm::LuaFailureWatch watch;
        wxString tex;
        qm::ImageList images;
        std::string failure;
        try {
            made.instantiate(root, tex, images);
            failure = watch.failure().utf8_string();
        } catch (const qm::PictureError& e) {
            failure = e.getMessage().utf8_string();
        }
        pictures = images.size();
        return failure;
    }
};

// `points` points printed a thousand to a line, as a runaway loop of a template prints
// them.
std::string printedPoints(const std::string& kind, int points)
{
    return "<" + kind + "><?lua for i = 1, " + std::to_string(points / 1000) +
           " do print(string.rep('<point id=\"1\" x=\"0\" y=\"0\"/>', 1000)) end ?></" + kind + ">";
}

// A figure of one point labelled by a text of `length` characters.
std::string labelled(std::size_t length)
{
    return "<geomfigure><point id=\"1\" x=\"0\" y=\"0\"/><text id=\"2\" type=\"attached\" label=\"" +
           std::string(length, 'W') + "\"><parent ref=\"1\"/></text></geomfigure>";
}

// A graph whose settings are `settings`, with one series.
std::string graphWith(const std::string& settings)
{
    return "<graph><gridProperties>" + settings + "</gridProperties><series d=\"0 0 1 1\"/></graph>";
}

// A graph's custom x-axis tick labels, `count` of them of `length` characters, as a
// template's loop prints them.
std::string tickLabels(int count, int length)
{
    return "<customXTickLabels><?lua for i = 1, " + std::to_string(count) + " do print('<label>' .. string.rep('1', " +
           std::to_string(length) + ") .. '</label>') end ?></customXTickLabels>";
}

// An element `root` (its start tag `start`) holding groups nested `depth` elements deep in
// all.
std::string nested(const std::string& root, const std::string& start, int depth)
{
    std::string inside;
    for (int i = 1; i < depth; ++i)
        inside = "<g>" + inside + "</g>";
    return start + inside + "</" + root + ">";
}

const std::string printLimit = "The question's Lua code printed more than 4 MB (the print limit): its output was cut.";

TEST_F(FigureBounds, OutputCutByABoundFailsTheQuestionByName)
{
    struct Case {
        const char* name;
        std::string kind;
        std::string text;
        std::string failure; // empty: the picture is made
    };
    const std::string svgStart = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10pt\" height=\"10pt\">";
    const std::string allLabels = "The graph's axis and tick labels have more than 100000 characters in all.";
    const Case cases[] = {
        {"1,000,000 points", "geom", printedPoints("geomfigure", 1'000'000), printLimit},
        {"one 40 MB attribute", "geom",
         "<geomfigure><point id=\"1\" x=\"<?lua print(string.rep('1', 40e6)) ?>\" y=\"0\"/></geomfigure>", printLimit},
        {"a print past the limit that pcall swallowed", "geom",
         "<geomfigure><point id=\"1\" x=\"0\" y=\"0\"/><?lua pcall(print, string.rep(' ', 5e6)) ?></geomfigure>",
         printLimit},
        {"a graph's runaway loop", "graph", printedPoints("graph", 1'000'000), printLimit},
        {"an SVG picture's runaway loop", "svg", printedPoints("svg", 1'000'000), printLimit},
        {"a label of 1001 characters", "geom", labelled(1001), "The figure has a label of more than 1000 characters."},
        {"a label of 1000 characters", "geom", labelled(1000), ""},
        {"a graph's x-axis label of 1001 characters", "graph",
         graphWith("<xAxisLabel>" + std::string(1001, 'x') + "</xAxisLabel>"),
         "The graph's x-axis label has more than 1000 characters."},
        {"a graph's y-axis label that Lua prints, of 2000 characters", "graph",
         graphWith("<yAxisLabel><?lua print(string.rep('y', 2000)) ?></yAxisLabel>"),
         "The graph's y-axis label has more than 1000 characters."},
        {"a graph's custom tick label of 1001 characters", "graph",
         graphWith("<customXTickLabels><label>0</label><label>" + std::string(1001, '1') +
                   "</label></customXTickLabels>"),
         "The graph's tick label 2 of the x-axis has more than 1000 characters."},
        {"a graph's axis labels of 1000 characters", "graph",
         graphWith("<xAxisLabel>" + std::string(1000, 'x') + "</xAxisLabel><yAxisLabel>" + std::string(1000, 'y') +
                   "</yAxisLabel>"),
         ""},
        {"a graph's 3000 custom tick labels of 1000 characters that Lua prints", "graph",
         graphWith(tickLabels(3000, 1000)), allLabels},
        {"a graph's 100 tick labels of 1000 characters and an x-axis label of one", "graph",
         graphWith("<xAxisLabel>x</xAxisLabel>" + tickLabels(100, 1000)), allLabels},
        {"a graph's axis labels and 98 tick labels of 1000 characters", "graph",
         graphWith("<xAxisLabel>" + std::string(1000, 'x') + "</xAxisLabel><yAxisLabel>" + std::string(1000, 'y') +
                   "</yAxisLabel>" + tickLabels(98, 1000)),
         ""},
        {"a geometry figure's grid label of 1001 characters", "geom",
         "<geomfigure><gridProperties><xAxisLabel>" + std::string(1001, 'x') +
             "</xAxisLabel></gridProperties><point id=\"1\" x=\"0\" y=\"0\"/></geomfigure>",
         "The figure's x-axis label has more than 1000 characters."},
        {"a label of 2 MB", "geom", labelled(2'000'000),
         "The figure cannot be read: The XML holds a text, attribute or comment of more than 1.0 MB (line 1)."},
        {"a graph nested past the XML reader's depth", "graph", nested("graph", "<graph>", 257),
         "The figure cannot be read: The XML is nested more than 256 levels deep (line 1)."},
        {"an SVG picture nested past the SVG reader's depth", "svg", nested("svg", svgStart, 202),
         "The figure cannot be read: The XML is nested more than 201 levels deep (line 1)."},
        {"an SVG picture nested as deep as the SVG reader reads", "svg", nested("svg", svgStart, 201), ""},
        // Ticks, tick labels or grid lines at a unit that divides the range into more units
        // than are drawn.
        {"a graph's x-axis of 100001 tick units", "graph",
         graphWith("<xmin>0</xmin><xmax>100001</xmax><xAutoScale>0</xAutoScale><xTickUnit>1</xTickUnit>"),
         "The graph's x-axis has more than 100000 tick units across its range: its ticks, tick labels and grid lines "
         "cannot be drawn."},
        {"a graph's x-axis of 50000 tick units", "graph",
         graphWith("<xmin>0</xmin><xmax>50000</xmax><xAutoScale>0</xAutoScale><xTickUnit>1</xTickUnit>"
                   "<xShowTickLabels>0</xShowTickLabels>"),
         ""},
        {"a graph's y-axis of 10^6 minor units, its ticks hidden, under a minor grid", "graph",
         graphWith("<ymin>0</ymin><ymax>1</ymax><yAutoScale>0</yAutoScale><yMinorTickUnit>1e-6</yMinorTickUnit>"
                   "<yShowMinorTicks>0</yShowMinorTicks><minorGridStyle>1</minorGridStyle>"),
         "The graph's y-axis has more than 100000 minor tick units across its range: its minor ticks and grid lines "
         "cannot be drawn."},
        {"a graph's y-axis of 10^6 units that nothing draws", "graph",
         graphWith("<ymin>0</ymin><ymax>1</ymax><yAutoScale>0</yAutoScale><yTickUnit>1e-6</yTickUnit>"
                   "<yShowTicks>0</yShowTicks><yShowTickLabels>0</yShowTickLabels><gridStyle>2</gridStyle>"),
         ""},
        {"a geometry figure without axes or grid, of 10^6 x-axis units", "geom",
         "<geomfigure><gridProperties><xAutoScale>0</xAutoScale><xTickUnit>1e-6</xTickUnit></gridProperties>"
         "<point id=\"1\" x=\"0\" y=\"0\"/></geomfigure>",
         ""},
        {"a geometry figure's grid of 10^6 x-axis units", "geom",
         "<geomfigure><gridProperties><xAutoScale>0</xAutoScale><xTickUnit>1e-6</xTickUnit><gridStyle>2</gridStyle>"
         "</gridProperties><point id=\"1\" x=\"0\" y=\"0\"/></geomfigure>",
         "The figure's x-axis has more than 100000 tick units across its range: its ticks, tick labels and grid lines "
         "cannot be drawn."},
    };
    for (const Case& c : cases) {
        std::size_t pictures = 0;
        EXPECT_EQ(failureOf(*item(c.kind, c.text), pictures), c.failure) << c.name;
        if (c.failure.empty()) {
            EXPECT_EQ(pictures, 1u) << c.name;
        }
    }
}

// A picture the program draws itself is kept in the test as SVG text: one that the reader
// would refuse when the test is opened again fails its question by name; a graph's says
// that its points are too many.
TEST_F(FigureBounds, PictureTheReaderWouldRefuseFailsByName)
{
    struct Case {
        const char* name;
        std::size_t points; // bytes of the polyline's points
        std::size_t lines;  // empty polylines beside it, in a picture whose root is an element too
        std::string failure;
        std::string graphFailure;
    };
    const Case cases[] = {
        {"points of 32 MB", std::size_t(32) << 20, 0, "", ""},
        {"points of 32 MB and a byte", (std::size_t(32) << 20) + 1, 0,
         "The figure is too large to keep: The XML holds a text, attribute or comment of more than 32.0 MB.",
         "The graph has too many points to keep: the line through them would take more than 32.0 MB. Draw it with "
         "fewer points."},
        {"a picture of 500000 elements", 1, 499'998, "", ""},
        {"a picture of 500001 elements", 1, 499'999,
         "The figure is too large to keep: The XML has more than 500000 elements and texts.",
         "The graph has too many points to keep: their drawing would have more than 500000 parts. Draw it with fewer "
         "points."},
    };
    for (const Case& c : cases) {
        SVG::Document picture;
        auto* line = new SVG::Polyline(&picture, &picture); // owned by the picture
        line->SetAttribute("points", std::string(c.points, '1'));
        for (std::size_t i = 0; i < c.lines; ++i)
            new SVG::Polyline(&picture, &picture);
        for (const bool graph : {false, true}) {
            std::string failure;
            try {
                if (graph)
                    qm::checkGraphKept(picture);
                else
                    qm::checkPictureKept(picture);
            } catch (const qm::PictureError& e) {
                failure = e.getMessage().utf8_string();
            }
            EXPECT_EQ(failure, graph ? c.graphFailure : c.failure) << c.name;
        }
    }
}

} // namespace
