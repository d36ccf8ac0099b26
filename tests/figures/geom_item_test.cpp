// The geometry item: the page and coordinate system of a figure, its settings, the TeX
// labels that replace text objects, and the placed, cropped picture (no label on
// another or on the figure's ink where a free place exists; the same bytes every run).
#include "engine_fixture.h"
#include "figure_fonts.h"
#include "platform/graphics/image_canvas.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/figures/geom_item.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "quizmint/figures/tex_label.h"
#include "tex/runner/tex_runner.h"
#include "test_environment.h"
#include "util/xml_reader.h"
#include "util/xml_writer.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <wx/graphics.h>

namespace {

// Three vertices spanning x from -20 to 20 and y from -12 to 15, a closed black region over them,
// and an attached text on each vertex.
const char* const kTriangle = R"(<geomfigure>
  <point id="1" x="-20" y="-12"/><point id="2" x="20" y="-12"/><point id="3" x="0" y="15"/>
  <region id="4" type="closed" colour="black"><parent ref="1"/><parent ref="2"/><parent ref="3"/></region>
  <text id="5" type="attached" label="A"><parent ref="1"/></text>
  <text id="6" type="attached" label="B"><parent ref="2"/></text>
  <text id="7" type="attached" label="C"><parent ref="3"/></text>
</geomfigure>)";

std::string fixture(const char* name)
{
    // Reads a fixture file from the figure data directory.
    return qmtest::read_file(std::filesystem::path(QM_FIGURE_DATA) / name);
}

// Returns the first tex_label whose text equals text, or null. dynamic_cast passes over objects of
// other types.
qm::tex_label* labelWithText(qm::GeomInstance& g, const wxString& text)
{
    for (geom_obj* o : g.figure().get_objects())
        if (auto* l = dynamic_cast<qm::tex_label*>(o); l && l->get_text() == text)
            return l;
    return nullptr;
}

TEST(GeomPage, FixedPageWithPaddingAndFittedPage)
{
    figtest::label_fonts();
    qm::GeomInstance fixed("f");
    double offX = 0, offY = 0;
    // The arguments are the text, width and height in millimetres, padding, rotation in radians,
    // and two offsets returned. 80 × 60 mm at 160 dpi is 503.9 × 377.95 pixels, which truncates to
    // 503 × 377.
    ASSERT_TRUE(fixed.setup(kTriangle, 80, 60, 5, 0, offX, offY));
    EXPECT_EQ(fixed.coords().getDrawSize(), wxSize(503, 377));
    EXPECT_DOUBLE_EQ(fixed.coords().xAxis.getMin(), -45);
    EXPECT_DOUBLE_EQ(fixed.coords().yAxis.getMax(), 35);
    double w = 0, h = 0;
    fixed.getSize(w, h);
    EXPECT_DOUBLE_EQ(w, 80);
    EXPECT_DOUBLE_EQ(h, 60);
    EXPECT_EQ(offX, 0);
    EXPECT_EQ(offY, 0);

    // Width 0: the page fits the figure plus the padding; the file's grid stays off.
    const std::string gridded = std::string(kTriangle).insert(
        std::string(kTriangle).find('\n'), "<gridProperties><gridStyle>3</gridStyle></gridProperties>");
    qm::GeomInstance fitted("f");
    ASSERT_TRUE(fitted.setup(gridded, 0, 60, 5, 0, offX, offY));
    fitted.getSize(w, h);
    // The figure is 40 wide, plus 5 of padding on each side, giving 50.
    EXPECT_NEAR(w, 50, 0.5); // x from -20 to 20, plus 5 each side
    EXPECT_EQ(fitted.coords().gridStyle, 0);
    EXPECT_EQ(fitted.leftMargin(), 0);

    // A negative size fits the page like 0.
    qm::GeomInstance negative("f"), zero("f");
    ASSERT_TRUE(negative.setup(kTriangle, -80, 60, 5, 0, offX, offY));
    ASSERT_TRUE(zero.setup(kTriangle, 0, 60, 5, 0, offX, offY));
    double zw = 0, zh = 0;
    negative.getSize(w, h);
    zero.getSize(zw, zh);
    EXPECT_EQ(w, zw);
    EXPECT_EQ(h, zh);

    qm::GeomInstance notXml("f");
    // Text that is not XML makes setup return false rather than throw.
    EXPECT_FALSE(notXml.setup("nothing", 80, 60, 0, 0, offX, offY));
}

// A figure of `points` points in a row, nested `depth` elements deep in all.
std::string figureOf(int points, int depth = 1)
{
    std::string xml;
    for (int i = 1; i < depth; ++i)
        xml += "<g>";
    xml += "<geomfigure>";
    for (int i = 1; i <= points; ++i)
        xml += "<point id=\"" + std::to_string(i) + "\" x=\"" + std::to_string(i % 100) + "\" y=\"0\"/>";
    xml += "</geomfigure>";
    for (int i = 1; i < depth; ++i)
        xml += "</g>";
    return xml;
}

// A point with `count` attributes of their own names.
std::string pointWithAttributes(int count)
{
    // Attribute names a0 … a(count-1) are all distinct, so only their number matters.
    std::string out = "<point";
    for (int i = 0; i < count; ++i)
        out += " a" + std::to_string(i) + "=\"1\"";
    return out + "/>";
}

TEST(GeomPage, FiguresBeyondTheReadersBoundsThrowTheirReason)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error; // null: the figure is read
    };
    // That a figure of as many objects as the bound is read whole is the geometry reader's
    // own test; reading one here would cost most of this executable's time.
    const Case cases[] = {
        {"20001 objects", figureOf(20001), "The figure has more than 20000 objects."},
        {"200 deep", figureOf(1, 199), nullptr},
        {"201 deep", figureOf(1, 201), "The figure is nested more than 200 elements deep."},
        {"more attributes on an element than the XML reader takes",
         "<geomfigure>" + pointWithAttributes(257) + "</geomfigure>",
         "The figure cannot be read: An element has more than 256 attributes (line 1)."},
    };
    // A case of null error must read and hold objects. Any other case must throw PictureError with
    // exactly its message; if a null-error case throws, the ASSERT_NE reports it.
    for (const Case& c : cases) {
        qm::GeomInstance g("f");
        double offX = 0, offY = 0;
        try {
            EXPECT_TRUE(g.setup(c.text, 80, 60, 0, 0, offX, offY)) << c.name;
            EXPECT_EQ(c.error, nullptr) << c.name;
            EXPECT_FALSE(g.figure().get_objects().empty()) << c.name;
        } catch (const qm::PictureError& e) {
            ASSERT_NE(c.error, nullptr) << c.name << ": " << e.getMessage();
            EXPECT_EQ(e.getMessage(), c.error) << c.name;
        }
    }
    // What is no figure stays without a word: text that is no XML, a figure of no objects.
    qm::GeomInstance none("f");
    double offX = 0, offY = 0;
    // An unclosed root is not XML, so setup returns false. An empty root is read and returns true.
    EXPECT_FALSE(none.setup("<geomfigure>", 80, 60, 0, 0, offX, offY));
    EXPECT_TRUE(none.setup("<geomfigure/>", 80, 60, 0, 0, offX, offY));
}

TEST(GeomPage, RegionsOverGridAndRotation)
{
    struct Case {
        const char* text;
        bool over;
    };
    // The table pins how the element's text reads: "2" and "-1" are expected true, "0.5" and "x"
    // false.
    for (const Case c : {Case{"0.5", false}, Case{"2", true}, Case{"x", false}, Case{"-1", true}}) {
        qm::GeomInstance g("f");
        double ox = 0, oy = 0;
        ASSERT_TRUE(g.setup(std::string("<geomfigure><point id=\"1\" x=\"1\" y=\"1\"/><regionsOverGrid>") + c.text +
                                "</regionsOverGrid></geomfigure>",
                            80, 60, 0, 0, ox, oy));
        EXPECT_EQ(g.regionsOverGrid(), c.over) << c.text;
    }
    qm::GeomInstance turned("f");
    double ox = 0, oy = 0;
    ASSERT_TRUE(
        turned.setup("<geomfigure><point id=\"1\" x=\"50\" y=\"30\"/></geomfigure>", 80, 60, 0, 1.5708, ox, oy));
    const geom_obj* p = turned.figure().get_objects().front();
    // A quarter turn anticlockwise about (40, 30).
    EXPECT_NEAR(p->property_value(geom_prop_position_x), 40, 1e-3);
    EXPECT_NEAR(p->property_value(geom_prop_position_y), 40, 1e-3);
}

TEST(GeomLabels, TextObjectsBecomeLabelsThatFollowTheirParents)
{
    figtest::label_fonts();
    qm::GeomInstance g("f");
    double ox = 0, oy = 0;
    // Point 1's labeldata "xy" fills the format with its x and y, giving "(1.2, -2.0)". "@@at" is
    // expected as the text "at" in Times New Roman, and "##$$x" as the literal "$$x", not typeset.
    // The lengthratio text takes the parents as the pairs (6, 7) and (6, 1): its expected value is
    // |(0, 0)-(1.25, -2)| over |(0, 0)-(3, 4)| = 5.
    ASSERT_TRUE(g.setup(R"xml(<geomfigure>
      <point id="1" x="1.25" y="-2" labeldata="xy"/>
      <text id="2" type="attached" label="(%.1f, %.1f)"><parent ref="1"/></text>
      <text id="3" x="-30" y="20" label="free"/>
      <text id="4" type="attached" label="@@at"><parent ref="1"/></text>
      <text id="5" type="attached" label="##$$x"><parent ref="1"/></text>
      <point id="6" x="0" y="0"/><point id="7" x="3" y="4"/>
      <text id="8" type="lengthratio" label="%.2f" x="5" y="5"><parent ref="6"/><parent ref="7"/><parent ref="6"/><parent ref="1"/></text>
    </geomfigure>)xml",
                        80, 60, 0, 0, ox, oy));
    qm::tex_label* coords = labelWithText(g, "(1.2, -2.0)");
    ASSERT_NE(coords, nullptr);
    // The attached label is not autoplaced, while the free text keeps autoplace and its own
    // position.
    EXPECT_FALSE(coords->style.autoplace); // movable
    EXPECT_NEAR(coords->get_position().m_x, 1.25, 1e-9);
    EXPECT_NEAR(coords->get_position().m_y, -2, 1e-9);

    qm::tex_label* free = labelWithText(g, "free");
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(free->style.autoplace); // stays where its text was
    EXPECT_NEAR(free->get_position().m_x, -30, 1e-9);

    qm::tex_label* times = labelWithText(g, "at");
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->face_name(), "Times New Roman");
    qm::tex_label* escaped = labelWithText(g, "$$x");
    ASSERT_NE(escaped, nullptr);
    EXPECT_FALSE(escaped->has_tex_result());
    // A computed text keeps its value: |(0,0)-(1.25,-2)| / 5.
    EXPECT_NE(labelWithText(g, wxString::Format("%.2f", std::hypot(1.25, 2.0) / 5)), nullptr);

    // The box rule: with no flags the position is the top-left corner.
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // The extents run right and down from the position, one label line high: 20 pixels at 160 dpi,
    // or 3.175 mm of world.
    free->get_extents(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmin, -30, 1e-9);
    EXPECT_NEAR(ymax, 20, 1e-9);
    EXPECT_GT(xmax, xmin);
    EXPECT_NEAR(ymax - ymin, g.coords().pixelLengthToWorldY(20), 1e-9); // 3.175 mm
}

TEST(GeomLabels, DollarTextsAreTypesetOnceByTeX)
{
    const std::filesystem::path format = std::filesystem::path(QM_DATA_DIR) / "quizmint.fmt";
    if (!std::filesystem::exists(format))
        GTEST_SKIP() << "no TeX format in this build";
    if (!figtest::label_fonts())
        GTEST_SKIP() << "no fonts.dat in this build";
    // The TeX format must be loaded before setup so the $$ texts can be typeset.
    texwx::load_format_bytes(qmtest::read_file(format));
    qm::GeomInstance g("f");
    double ox = 0, oy = 0;
    ASSERT_TRUE(g.setup(R"xml(<geomfigure><point id="1" x="0" y="0"/>
        <text id="2" type="attached" label="$$x^2+1"><parent ref="1"/></text>
        <text id="3" type="attached" label="$$\undefinedcommand"><parent ref="1"/></text></geomfigure>)xml",
                        80, 60, 0, 0, ox, oy));
    qm::tex_label* typeset = labelWithText(g, "$$x^2+1");
    ASSERT_NE(typeset, nullptr);
    ASSERT_TRUE(typeset->has_tex_result());
    double w = 0, h = 0;
    typeset->get_size(w, h);
    EXPECT_GT(w, 1.5); // millimetres of world: a few characters at 9 points
    EXPECT_GT(h, 1);
    // The same text again keeps the typeset result.
    typeset->set_text("$$x^2+1");
    EXPECT_TRUE(typeset->has_tex_result());
    // A text TeX cannot set takes no room, rather than the room of its source as plain text.
    qm::tex_label* failed = labelWithText(g, "$$\\undefinedcommand");
    ASSERT_NE(failed, nullptr);
    // A text that TeX cannot set is expected to report tex_failed and take zero size and zero
    // extents.
    failed->set_text("$$\\input nosuchfile ");
    EXPECT_FALSE(failed->has_tex_result());
    EXPECT_TRUE(failed->tex_failed());
    failed->get_size(w, h);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(h, 0.0);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    failed->get_extents(xmin, ymin, xmax, ymax);
    EXPECT_EQ(xmax - xmin, 0.0);
    EXPECT_EQ(ymax - ymin, 0.0);
    // So does a text that recurses without end (the engine stops it at its expansion depth).
    failed->set_text("$$\\def\\a{\\number\\a}\\a");
    EXPECT_TRUE(failed->tex_failed());
    EXPECT_FALSE(failed->has_tex_result());
    // Another text is set again.
    failed->set_text("plain");
    EXPECT_FALSE(failed->tex_failed());
    failed->get_size(w, h);
    EXPECT_GT(w, 0.0);
    // The picture records the typeset label as a DVI image.
    qm::GeomOutcome outcome;
    ASSERT_TRUE(qm::drawGeometryFile(R"xml(<geomfigure><point id="1" x="0" y="0"/>
        <text id="2" type="attached" label="$$x^2+1"><parent ref="1"/></text></geomfigure>)xml",
                                     80, 60, 0, 0, outcome));
    // The typeset label is embedded in the SVG as base64 DVI in a data URI.
    EXPECT_NE(outcome.svg.find("data:application/x-dvi;base64,"), std::string::npos);
    ASSERT_EQ(outcome.labels.size(), 1u);
    EXPECT_TRUE(outcome.labels[0].placed);
}

// An angle of a fixed size at a vertex, enough for the labels' ordering and anchors.
class FixedAngle : public geom_obj {
public:
    FixedAngle(double size, geom_obj* a, geom_obj* v, geom_obj* b) : geom_obj(geom_type_angle), size(size)
    {
        set_parents({a, v, b});
    }
    void drag(const geom_pt&, const geom_pt&) override {}
    bool update() override { return false; }
    void update_parents() override {}
    void draw(wxGraphicsContext*, bool) override {}
    bool hit_test(double, double, double) override { return false; }
    void get_extents(double& x0, double& y0, double& x1, double& y1) override { x0 = y0 = x1 = y1 = 0; }
    void rotate(double, double, double) override {}
    double measured_angle() const override { return size; }

private:
    double size;
};

TEST(GeomLabels, LabelsOfSmallAnglesComeFirstAndAnchorAtTheVertex)
{
    qm::coordSys cs;
    geom_figure figure(&cs);
    figure.own_labels = false;
    // The figure takes ownership, and the raw pointer is kept for use as a parent.
    auto point = [&](double x, double y) {
        auto p = std::make_unique<geom_point>(x, y);
        geom_obj* raw = p.get();
        figure.add_object(std::move(p));
        return raw;
    };
    geom_obj* a = point(3, 0);
    geom_obj* v = point(1, 1);
    geom_obj* b = point(0, 3);
    auto add = [&](std::unique_ptr<geom_obj> o) {
        geom_obj* raw = o.get();
        figure.add_object(std::move(o));
        return raw;
    };
    geom_obj* wide = add(std::make_unique<FixedAngle>(1.2, a, v, b));
    geom_obj* narrow = add(std::make_unique<FixedAngle>(0.3, a, v, b));
    auto text = [&](std::vector<geom_obj*> parents, const char* label) {
        // An attached text at (5, 5), whose placement must come from its parent.
        auto t = std::make_unique<geom_text>(parents, geom_pt(5, 5), geom_text::attached);
        t->style.label = label;
        return add(std::move(t));
    };
    text({wide}, "wide");
    text({a}, "point");
    text({narrow}, "narrow");
    text({}, "free");
    // make_tex_labels turns the texts into tex_labels, and update_all then runs before the order
    // is read.
    qm::make_tex_labels(figure);
    figure.update_all();
    std::vector<wxString> order;
    for (geom_obj* o : figure.get_objects())
        if (auto* l = dynamic_cast<qm::tex_label*>(o))
            order.push_back(l->get_text());
    // Labels of smaller angles are expected first (0.3 before 1.2), then the point's label, then
    // the free one. The narrow angle's label is expected anchored at its vertex (1, 1) and not
    // autoplaced.
    EXPECT_EQ(order, (std::vector<wxString>{"narrow", "wide", "point", "free"}));
    for (geom_obj* o : figure.get_objects())
        if (auto* l = dynamic_cast<qm::tex_label*>(o); l && l->get_text() == "narrow") {
            EXPECT_EQ(l->get_anchor().m_x, 1);
            EXPECT_EQ(l->get_anchor().m_y, 1);
            EXPECT_FALSE(l->style.autoplace);
        }
}

// Placed labels keep off each other and off the figure's ink.
void expectClearLabels(const qm::GeomOutcome& outcome, std::size_t leftUnplaced)
{
    // The hidden-text SVG is drawn at 160 dpi, with page millimetres turned to pixels as mm × 160
    // / 25.4. For example, 80 mm gives 503 pixels.
    const qm::SvgInstance hidden(outcome.hiddenTextSvg, "h");
    const int w = static_cast<int>(outcome.pageWidth * 160 / 25.4),
              h = static_cast<int>(outcome.pageHeight * 160 / 25.4);
    gfx::ImageCanvas canvas(w, h, 160);
    canvas.clear();
    hidden.draw(canvas.context());
    std::size_t unplaced = 0;
    for (const qm::GeomLabelOutcome& a : outcome.labels)
        unplaced += !a.placed;
    EXPECT_EQ(unplaced, leftUnplaced);
    for (std::size_t i = 0; i < outcome.labels.size(); ++i) {
        const qm::GeomLabelOutcome& a = outcome.labels[i];
        if (!a.placed)
            continue;
        int dark = 0;
        // A 2-pixel border of each placed box is left out, so ink that only touches its edge is
        // not counted. A dark pixel needs alpha above 128 and a mean channel below 128.
        for (int y = static_cast<int>(a.y) + 2; y < a.y + a.height - 2; ++y)
            for (int x = static_cast<int>(a.x) + 2; x < a.x + a.width - 2; ++x) {
                const gfx::Color c = canvas.pixel(x, y);
                if (c.GetA() > 128 && c.GetR() + c.GetG() + c.GetB() < 3 * 128)
                    ++dark;
            }
        EXPECT_EQ(dark, 0) << "label '" << a.text << "' lies on the figure";
        for (std::size_t j = i + 1; j < outcome.labels.size(); ++j) {
            const qm::GeomLabelOutcome& b = outcome.labels[j];
            // Two boxes are apart when one lies wholly left of, right of, above or below the
            // other. Boxes that only touch count as apart.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart || !b.placed) << a.text << " and " << b.text << " overlap";
        }
    }
}

TEST(GeomPlacement, FixtureFiguresGetClearLabelsAndTheSameBytesEveryRun)
{
    if (!figtest::label_fonts())
        GTEST_SKIP() << "no fonts.dat in this build";
    struct Case {
        std::string text;
        std::size_t unplaced;
    };
    // In the triangle the label of the 73° angle finds no free place inside the angle
    // near enough to its vertex (the filled marker takes it): it stays where it was.
    const Case cases[] = {{kTriangle, 0},
                          {fixture("geom_circle_labels.xml"), 0},
                          {fixture("geom_crowded_labels.xml"), 0},
                          {fixture("geom_triangle_angles.xml"), 1},
                          // labels written on the points, sides and angles themselves
                          {fixture("geom_handed_over_labels.xml"), 0}};
    for (const Case& c : cases) {
        // Each figure is drawn twice, and the two SVG texts must be byte for byte the same.
        qm::GeomOutcome first, second;
        ASSERT_TRUE(qm::drawGeometryFile(c.text, 80, 60, 5, 0, first));
        ASSERT_TRUE(qm::drawGeometryFile(c.text, 80, 60, 5, 0, second));
        EXPECT_EQ(first.svg, second.svg);
        ASSERT_FALSE(first.labels.empty());
        expectClearLabels(first, c.unplaced);
    }
}

// An angle label as wide as a line of text still ends in a picture: its search reaches
// no further than a text label's (the time is in bench/).
TEST(GeomPlacement, AWideAngleLabelEndsInAPicture)
{
    if (!figtest::label_fonts())
        GTEST_SKIP() << "no fonts.dat in this build";
    // The angle's label is 50 characters wide, far wider than the angle.
    const std::string text = R"(<geomfigure><point id="1" x="-25" y="-15"/><point id="2" x="25" y="-15"/>
        <point id="3" x="-5" y="18"/>
        <line id="4"><parent ref="1"/><parent ref="2"/><constraint line="pt2pt"/></line>
        <line id="5"><parent ref="3"/><parent ref="1"/><constraint line="pt2pt"/></line>
        <angle id="6"><parent ref="2"/><parent ref="1"/><parent ref="3"/></angle>
        <text id="7" type="attached" label=")" +
                             std::string(50, 'x') + R"("><parent ref="6"/></text></geomfigure>)";
    qm::GeomOutcome outcome;
    ASSERT_TRUE(qm::drawGeometryFile(text, 80, 60, 5, 0, outcome));
    ASSERT_EQ(outcome.labels.size(), 1u);
    EXPECT_GT(outcome.labels[0].width, 200);
    EXPECT_NE(outcome.svg.find("<svg"), std::string::npos);
}

TEST(GeomPlacement, LabelsWithoutTextOrOnlyAnAtSignAreNotMoved)
{
    figtest::label_fonts();
    qm::GeomOutcome outcome;
    ASSERT_TRUE(qm::drawGeometryFile(R"(<geomfigure><point id="1" x="0" y="0"/>
        <text id="2" type="attached" label="@"><parent ref="1"/></text>
        <text id="3" type="attached" label=""><parent ref="1"/></text></geomfigure>)",
                                     80, 60, 0, 0, outcome));
    // A label of only "@" or of no text gives no label outcome.
    EXPECT_TRUE(outcome.labels.empty());
    // Without labels the crop follows the ink: a small picture round one point.
    const qm::SvgInstance picture(outcome.svg, "p");
    double w = 0, h = 0;
    picture.getSize(w, h);
    EXPECT_GT(w, 0);
    EXPECT_LT(h, 30);
}

TEST(GeomInstanceCopy, CloneDrawsTheSameFigureAndSavingIsRefused)
{
    qm::GeomInstance g("pic");
    double ox = 0, oy = 0;
    ASSERT_TRUE(g.setup(kTriangle, 80, 60, 5, 0, ox, oy));
    // The clone is expected to have its own figure, with the same size, name and number of
    // objects.
    const auto copy = g.clone();
    double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    g.getSize(w1, h1);
    copy->getSize(w2, h2);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(copy->getName(), "pic");
    // Drawn on a page in millimetres, as test pages draw pictures.
    gfx::ImageCanvas canvas(400, 300, 96);
    canvas.clear();
    // The page unit is millimetres, so the clone's sizes in mm land on the canvas.
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    copy->draw(canvas.context());
    int dark = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            dark += canvas.pixel(x, y).GetR() < 100;
    EXPECT_GT(dark, 200);
    auto* other = dynamic_cast<qm::GeomInstance*>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(&other->figure(), &g.figure());
    EXPECT_EQ(other->figure().get_objects().size(), g.figure().get_objects().size());
    XmlWriter writer;
    try {
        // save must throw SaveError; reaching FAIL means it returned.
        g.save(writer);
        FAIL();
    } catch (const qm::SaveError& e) {
        EXPECT_EQ(e.getMessage(), "GeomInstance save() unimplemented.");
    }
}

class GeomItem : public qmtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The Lua global stringform returns tostring of its argument, for the fixture's templates.
        runGlobal("function stringform(v) return tostring(v) end");
    }
    std::unique_ptr<qm::GeomData> item(const std::string& xml)
    {
        // The element is parsed and built into GeomData with the fixture's reader, which serves
        // files from reader.files.
        const qmutil::XmlTree tree = qmutil::read_xml(xml);
        return std::make_unique<qm::GeomData>(&reader, *tree.GetRoot());
    }
};

TEST_F(GeomItem, ATemplateMakesAPicturePerVariation)
{
    figtest::label_fonts();
    // The Lua expression <?lua= a ?> writes a's value, -10 from the root environment, into point
    // 1's x. The width is the Lua expression w, set to 60 by the item's input, and the quoted pos
    // gives the picture the name fig.
    reader.files["g.xml"] = "<geomfigure><point id=\"1\" x=\"<?lua= a ?>\" y=\"0\"/><point id=\"2\" x=\"10\" y=\"5\"/>"
                            "<text id=\"3\" type=\"attached\" label=\"P\"><parent ref=\"1\"/></text></geomfigure>";
    const auto geom = item(
        "<geom file=\"g.xml\" pos=\"'fig'\" width=\"w\" height=\"40\" padding=\"2\"><input>w = 60</input></geom>");
    qm::Environment root;
    root.run("a = -10", "<t>");
    wxString tex;
    qm::ImageList images;
    geom->instantiate(root, tex, images);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->getName(), "fig");
    ASSERT_NE(dynamic_cast<qm::SvgInstance*>(images[0].get()), nullptr);
    double w = 0, h = 0;
    images[0]->getSize(w, h);
    EXPECT_GT(w, 10);
    EXPECT_GT(h, 2);
}

TEST_F(GeomItem, LoadErrorsAndTextsThatMakeNoPicture)
{
    struct Case {
        const char* element;
        const char* message;
    };
    // The deprecated <gridProperties> is reported whether or not a file is named. The other cases
    // are a missing file attribute and an absent file.
    const Case cases[] = {
        {"<geom><gridProperties/></geom>", "<geom> element has deprecated <gridProperties> tag inside q.xml"},
        {"<geom file=\"g.xml\"><gridProperties/></geom>",
         "<geom> element has deprecated <gridProperties> tag inside q.xml"},
        {"<geom/>", "<geom> element has no file attribute"},
        {"<geom file=\"absent.xml\"/>", "Could not find absent.xml"},
    };
    reader.files["g.xml"] = "<geomfigure/>";
    for (const Case& c : cases) {
        try {
            item(c.element);
            ADD_FAILURE() << c.element;
        } catch (const qm::LoadError& e) {
            EXPECT_EQ(e.getMessage(), c.message);
        }
    }
    reader.files["text.xml"] = "just text";
    reader.files["broken.xml"] = "<geomfigure><?lua if then ?></geomfigure>";
    qm::Environment root;
    // Text that is not a figure, and a template whose Lua does not parse, give no instance rather
    // than an exception.
    EXPECT_EQ(item("<geom file=\"text.xml\" pos=\"'a'\"/>")->createInstance(root), nullptr);
    EXPECT_EQ(item("<geom file=\"broken.xml\" pos=\"'a'\"/>")->createInstance(root), nullptr);
}

TEST_F(GeomItem, ATemplateOfTooManyObjectsFailsWithTheReason)
{
    // A loop of the template that runs too far, as a runaway question makes it.
    reader.files["many.xml"] =
        "<geomfigure><?lua for i = 1, n do print('<point id=\"' .. i .. '\" x=\"' .. i % 50 .. '\" y=\"0\"/>') end "
        "?></geomfigure>";
    const auto geom = item("<geom file=\"many.xml\" pos=\"'many'\" width=\"60\" height=\"40\"/>");
    qm::Environment root;
    root.run("n = 20001", "<t>");
    wxString tex;
    qm::ImageList images;
    try {
        geom->instantiate(root, tex, images);
        ADD_FAILURE() << "the figure was made or left out without a word";
    } catch (const qm::PictureError& e) {
        EXPECT_EQ(e.getMessage(), "The figure has more than 20000 objects.");
    }
    EXPECT_TRUE(images.empty());
}

} // namespace
