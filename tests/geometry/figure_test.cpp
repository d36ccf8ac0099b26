// Reading figures: names, ids, references, steps, limits; solving order; draw ranges
// and passes; extents.
#include "geometry/geom_arc.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

namespace {

// Gathers each object's id in list order, so one vector comparison checks the ids the reader
// assigned, repeats included.
std::vector<int> ids_of(const geom_figure& f)
{
    std::vector<int> ids;
    for (const geom_obj* o : f.get_objects())
        ids.push_back(o->get_id());
    return ids;
}

TEST(FigureReading, RootNameIsCaseInsensitive)
{
    geom_figure f;
    // A root written GeomFigure with a child Point is read like the lower-case spelling the other
    // tests use, and the point's x of 1 comes through.
    EXPECT_TRUE(f.load_text(R"(<GeomFigure Title="T"><Point X="1"/></GeomFigure>)"));
    EXPECT_EQ(f.get_title(), "T");
    ASSERT_EQ(f.get_objects().size(), 1u);
    EXPECT_EQ(static_cast<geom_point*>(f.get_objects()[0])->get_x(), 1);
    // Here the root is figure, not geomfigure, so the load fails; a failed load leaves no objects,
    // sets an error text and puts the title back to its default, even though the previous load had
    // set it to T.
    EXPECT_FALSE(f.load_text(R"(<figure><point x="1"/></figure>)"));
    EXPECT_TRUE(f.get_objects().empty());
    EXPECT_FALSE(f.last_error().empty());
    EXPECT_EQ(f.get_title(), "Untitled Geometry Figure");
}

TEST(FigureReading, IdsCountersAndDuplicates)
{
    geom_figure f;
    // Points without an id count on from the highest id so far: 1, 2, then the given 7, then 8;
    // the last point keeps its given 2 although it repeats, so the list reads 1, 2, 7, 8, 2.
    ASSERT_TRUE(
        f.load_text(R"(<geomfigure><point/><point/><point id="7"/><point/><point id="2" x="9"/></geomfigure>)"));
    EXPECT_EQ(ids_of(f), (std::vector<int>{1, 2, 7, 8, 2}));
    // The lookup returns the earlier point 2, which has the default x of 0, not the later one with
    // x 9.
    EXPECT_EQ(static_cast<geom_point*>(f.find_object(2))->get_x(), 0); // first wins
    // One missing id, 99 here, makes the whole lookup empty instead of returning the 7 it did
    // find; when all ids exist, the order they are asked in does not matter.
    EXPECT_TRUE(f.objects_by_ids({7, 99}).empty());
    EXPECT_EQ(f.objects_by_ids({8, 1}).size(), 2u);
}

TEST(FigureReading, ReferencesOnlyBackwardsAndFirstAttribute)
{
    geom_figure f;
    // Arc 3 names point 2, which comes later in the document, so that reference is dropped; its
    // second parent has id before ref and is dropped too, leaving no parents. Arc 4 keeps its
    // parent and the param whose first attribute is val, with d90 read as 90 degrees, pi/2; the
    // param that starts with x is ignored.
    ASSERT_TRUE(f.load_text(R"(<geomfigure>
        <point id="1" x="1"/>
        <arc id="3" constraint="centre"><parent ref="2"/><parent id="5" ref="1"/></arc>
        <point id="2" x="5"/>
        <arc id="4" constraint="centre" r="2"><parent ref="1"/><param val="d90"/><param x="1" val="2"/></arc>
      </geomfigure>)"));
    const auto* a3 = static_cast<geom_arc*>(f.find_object(3));
    EXPECT_TRUE(a3->get_parents().empty());
    EXPECT_EQ(a3->get_radius(), 0); // never solved: no parent
    const auto* a4 = static_cast<geom_arc*>(f.find_object(4));
    ASSERT_EQ(a4->get_parents().size(), 1u);
    // Solving arc 4 put its centre on its parent, point 1, so the centre's x is 1.
    EXPECT_EQ(a4->get_centre().m_x, 1);
    EXPECT_EQ(a4->get_params(), (std::vector<double>{geom_pi / 2}));
    // Links go both ways.
    const auto& links = f.find_object(1)->get_links();
    // Point 1 links to arc 4 only, because arc 3's reference to it was dropped.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], a4);
}

TEST(FigureReading, UnknownKindsAndChildrenAreSkipped)
{
    geom_figure f;
    // The unknown polygon is skipped together with its parent and style children, and so is the
    // childless widget; only point 2 is created, and its style child sets the colour blue, read as
    // RGB 0, 0, 255, and the label P.
    ASSERT_TRUE(f.load_text(R"(<geomfigure>
        <polygon id="1"><parent ref="1"/><style colour="red"/></polygon>
        <widget/>
        <point id="2"><style colour="blue" label="P"/></point>
      </geomfigure>)"));
    EXPECT_EQ(ids_of(f), (std::vector<int>{2}));
    EXPECT_EQ(f.find_object(2)->style.colour, wxColour(0, 0, 255));
    EXPECT_EQ(f.find_object(2)->style.label, "P");
}

TEST(FigureReading, StepsAndCategories)
{
    geom_figure f;
    // The description's surrounding spaces and inner line break collapse to single spaces, giving
    // First step; the second, empty step keeps drawto at -1; the changeattr outside steps adds no
    // step, so there are two.
    ASSERT_TRUE(f.load_text(R"(<geomfigure>
        <categories><category name="circles"/><category name="arcs"/></categories>
        <point/>
        <steps>
          <step drawto="5" drawfrom="2" allowdrag="false"><description>  First
             step  </description>
            <changeattr id="3" name="colour" from="red" to="blue"/>
            <changeparent id="4"><from><parent ref="1"/></from><to><parent ref="2"/><parent ref="3"/></to></changeparent>
          </step>
          <step/>
        </steps>
        <changeattr id="1"/>
      </geomfigure>)"));
    EXPECT_EQ(f.get_categories(), (std::vector<wxString>{"circles", "arcs"}));
    ASSERT_EQ(f.step_count(), 2);
    const geom_step& s = f.get_steps()[0];
    EXPECT_EQ(s.drawto, 5);
    EXPECT_EQ(s.drawfrom, 2);
    EXPECT_FALSE(s.allowdrag);
    EXPECT_EQ(s.description, "First step");
    ASSERT_EQ(s.changeattr.size(), 1u);
    EXPECT_EQ(s.changeattr[0].to, "blue");
    ASSERT_EQ(s.changeparent.size(), 1u);
    EXPECT_EQ(s.changeparent[0].from, (std::vector<int>{1}));
    EXPECT_EQ(s.changeparent[0].to, (std::vector<int>{2, 3}));
    EXPECT_EQ(f.get_steps()[1].drawto, -1);
    // Right after loading, the current step is the first one, so its description is the one
    // reported.
    EXPECT_EQ(f.step_description(), "First step");
    EXPECT_TRUE(f.is_first_step());
}

TEST(FigureReading, GridPropertiesReachTheCoordSysUnderItsOwnName)
{
    // Each spelling is read into a fresh 200 by 200 coordinate system, so a setting from one pass
    // cannot carry into the next; every load succeeds, and where the setting is not applied xmax
    // stays at 5.
    for (const char* name : {"gridProperties", "gridproperties", "GRIDPROPERTIES"}) {
        coordSys cs;
        cs.setDrawSize(200, 200);
        geom_figure f(&cs);
        const std::string xml = std::string("<geomfigure><") + name + "><xmin>-1</xmin><xmax>9</xmax></" + name +
                                "><point/></geomfigure>";
        ASSERT_TRUE(f.load_text(xml)) << name;
        // The settings reader knows its element only by its camel-case name.
        if (std::string(name) == "gridProperties")
            EXPECT_DOUBLE_EQ(cs.getXMax(), 9) << name;
        else
            EXPECT_DOUBLE_EQ(cs.getXMax(), 5) << name;
    }
}

TEST(FigureReading, LimitsAreRefusedClearly)
{
    geom_figure f;
    // Nesting 250 unknown g elements goes past the reader's depth bound, so the load fails with an
    // error text even though the document is well formed.
    std::string deep = "<geomfigure>";
    for (int i = 0; i < 250; ++i)
        deep += "<g>";
    for (int i = 0; i < 250; ++i)
        deep += "</g>";
    deep += "<point/></geomfigure>";
    EXPECT_FALSE(f.load_text(deep));
    EXPECT_FALSE(f.last_error().empty());

    // As many objects as the bound are read; one more is refused.
    std::string many = "<geomfigure>";
    for (std::size_t i = 0; i < geom_figure::max_objects; ++i)
        many += "<point/>";
    EXPECT_TRUE(f.load_text(many + "</geomfigure>")) << f.last_error();
    EXPECT_EQ(f.get_objects().size(), geom_figure::max_objects);
    many += "<point/></geomfigure>";
    // One point past max_objects fails the whole load; the error names objects, and the points
    // read by the previous load are gone.
    EXPECT_FALSE(f.load_text(many));
    EXPECT_TRUE(f.last_error().Contains("objects")) << f.last_error();
    EXPECT_TRUE(f.get_objects().empty());

    // A text of max_file_bytes plus one spaces is refused on its size alone, with an error that
    // gives the limit in MB; an unclosed point element and a missing file fail as well, and the
    // file error names the path.
    EXPECT_FALSE(f.load_text(std::string(geom_figure::max_file_bytes + 1, ' ')));
    EXPECT_TRUE(f.last_error().Contains("MB"));
    EXPECT_FALSE(f.load_text("<geomfigure><point>"));
    EXPECT_FALSE(f.load_file("/nonexistent/figure.xml"));
    EXPECT_TRUE(f.last_error().Contains("/nonexistent/figure.xml"));
}

TEST(FigureReading, LoadCopiesTheTreeAndReloads)
{
    wxXmlDocument doc;
    // The tree is built by hand and owned by doc; load is given only its root element.
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "geomfigure");
    auto* point = new wxXmlNode(wxXML_ELEMENT_NODE, "point");
    point->AddAttribute("x", "4");
    root->AddChild(point);
    doc.SetRoot(root);
    geom_figure f;
    ASSERT_TRUE(f.load(doc.GetRoot()));
    point->AddAttribute("y", "1"); // the caller's tree is not the figure's
    static_cast<geom_point*>(f.get_objects()[0])->set_position(8, 8);
    // Reload rebuilds from the figure's own copy: the move to (8, 8) is undone and the y added to
    // the caller's node after loading is not seen, so the point is back at (4, 0).
    f.reload();
    ASSERT_EQ(f.get_objects().size(), 1u);
    EXPECT_EQ(static_cast<geom_point*>(f.get_objects()[0])->get_position(), geom_pt(4, 0));
}

// An object that records being drawn, for the passes and ranges.
class probe : public geom_obj {
public:
    probe(int type, std::vector<std::string>& log) : geom_obj(type), log_(log) {}
    void drag(const geom_pt&, const geom_pt&) override {}
    bool update() override { return false; }
    void update_parents() override {}
    // Logs the id, a minus when asked to draw hidden, and f while a fill colour is set, so 2- is
    // text 2 drawn hidden and 3f is the filled region.
    void draw(wxGraphicsContext*, bool show) override
    {
        log_.push_back(std::to_string(id_) + (show ? "" : "-") + (style.fill.IsOk() ? "f" : ""));
    }
    bool hit_test(double, double, double) override { return false; }
    // Reports a one-point box at (id, -id), with xmin and xmax both equal to the id; a figure's
    // extents then show which ids were counted, as with xmax -2 for id -2.
    void get_extents(double& a, double& b, double& c, double& d) override
    {
        a = c = id_;
        b = d = -id_;
    }
    void rotate(double, double, double) override {}

private:
    // Held by reference, so the vector must outlive every probe that writes to it.
    std::vector<std::string>& log_;
};

struct DrawFixture {
    std::vector<std::string> log;
    geom_figure figure;
    DrawFixture()
    {
        // Ids 1..6 in list order: point, text, region (filled), angle, arc, ellipse.
        for (int type :
             {geom_type_point, geom_type_text, geom_type_region, geom_type_angle, geom_type_arc, geom_type_ellipse}) {
            auto p = std::make_unique<probe>(type, log);
            // Only the region gets a fill, so an f in the log marks it.
            if (type == geom_type_region)
                p->style.fill = *wxBLUE;
            figure.add_object(std::move(p));
        }
    }
    // Draws objects from..to of the fixture's figure on a 4 by 4 image and returns the log as
    // space-separated entries; the log is emptied first so each call stands alone.
    std::string run(int from, int to, bool hide_text, bool fill)
    {
        log.clear();
        wxImage image(4, 4);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        figure.draw(gc.get(), from, to, hide_text, fill);
        std::string s;
        for (const auto& e : log)
            s += e + " ";
        return s;
    }
};

TEST(FigureDrawing, FourPassesAndRanges)
{
    DrawFixture d;
    // Drawing runs in passes rather than in list order: the filled region 3 comes first, then
    // ellipse 6, angle 4, text 2, arc 5, and the point last.
    EXPECT_EQ(d.run(-1, -1, false, true), "3f 6 4 2 5 1 ");
    // Hiding texts draws text 2 with show false, and turning fill off draws the region without its
    // fill colour.
    EXPECT_EQ(d.run(-1, -1, true, false), "3 6 4 2- 5 1 ");
    EXPECT_EQ(d.figure.find_object(3)->style.fill, *wxBLUE); // restored after the pass
    // The range 2..4 keeps only those ids but still in pass order; a to of -1 runs to the end of
    // the list.
    EXPECT_EQ(d.run(2, 4, false, true), "3f 4 2 ");
    EXPECT_EQ(d.run(5, -1, false, true), "6 5 ");
}

TEST(FigureDrawing, StepRangesFromTheCurrentStep)
{
    std::vector<std::string> log;
    geom_figure f;
    // The point from the document gets id 1, so the six probes added afterwards are numbered 2 to
    // 7.
    ASSERT_TRUE(f.load_text(R"(<geomfigure><steps><step drawfrom="2" drawto="5"/></steps><point/></geomfigure>)"));
    for (int i = 0; i < 6; ++i)
        f.add_object(std::make_unique<probe>(geom_type_arc, log));
    wxImage image(4, 4);
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsContext::Create(image));
    wxGraphicsContext* gc = context.get();
    // The point (id 1) is outside the step's range too; probes have ids 2..7.
    f.draw(gc, 0, 0, false, true);
    EXPECT_EQ(log, (std::vector<std::string>{"2", "3", "4", "5"}));
    log.clear();
    // With to -1, the step's upper bound of 5 no longer caps the range, and all six probes draw.
    f.draw(gc, 0, -1, false, true);
    EXPECT_EQ(log.size(), 6u);
}

TEST(FigureExtents, VisibleObjectsOnly)
{
    std::vector<std::string> log;
    geom_figure f;
    double a, b, c, d;
    // An empty figure reports the all-zero box.
    f.get_extents(a, b, c, d);
    EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({0, 0, 0, 0}));
    auto p = std::make_unique<probe>(geom_type_arc, log);
    p->set_id(3);
    p->style.visible = false;
    f.add_object(std::move(p));
    // Probe 3 is hidden, so it adds nothing and the box stays all zero.
    f.get_extents(a, b, c, d);
    EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({0, 0, 0, 0}));
    auto q = std::make_unique<probe>(geom_type_arc, log);
    q->set_id(-2);
    f.add_object(std::move(q));
    f.get_extents(a, b, c, d);
    EXPECT_EQ(c, -2); // only visible objects at x < 0: xmax below 0
}

TEST(FigureSolving, OwnLabelsFalseUnplacesTexts)
{
    geom_figure f;
    ASSERT_TRUE(f.load_text(R"(<geomfigure><text label="x"/><point/></geomfigure>)"));
    EXPECT_TRUE(f.get_objects()[0]->style.wraplabels);
    f.own_labels = false;
    // With own_labels false, solving clears wraplabels on the text, which starts out true, and
    // leaves the point's flag untouched.
    f.update_all();
    EXPECT_FALSE(f.get_objects()[0]->style.wraplabels);
    EXPECT_TRUE(f.get_objects()[1]->style.wraplabels);
}

TEST(FigureSolving, RotateAboutCentre)
{
    geom_figure f;
    ASSERT_TRUE(f.load_text(R"(<geomfigure><point x="0" y="0"/><point x="2" y="0"/></geomfigure>)"));
    // The centre of (0, 0) and (2, 0) is (1, 0); a half turn about it swaps the two x values.
    f.rotate_about_centre(geom_pi);
    EXPECT_NEAR(static_cast<geom_point*>(f.get_objects()[0])->get_x(), 2, 1e-12);
    EXPECT_NEAR(static_cast<geom_point*>(f.get_objects()[1])->get_x(), 0, 1e-12);
}

} // namespace
