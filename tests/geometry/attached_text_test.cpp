// Labels handed over to attached texts (figures that do not draw their own labels) and
// the places those texts find next to their point, line or angle.
#include "test_kinds.h"
#include "geometry/geom_arc.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_label_handover.h"
#include "geometry/geom_label_placement.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"
#include "test_environment.h"
#include "figure_test_helpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/imagpng.h>

namespace {

using geomtest::pi;

// 20 px per unit on a 200 x 200 view of -5 ... 5 without grid or axes.
struct ItemFigure : testing::Test {
    coordSys cs;
    geom_figure figure{&cs};
    void SetUp() override
    {
        cs.setDrawSize(200, 200);
        cs.gridStyle = 0;
        cs.setAxesStyle(0);
        cs.layout();
        figure.own_labels = false;
    }
    void read(const std::string& body)
    {
        ASSERT_TRUE(figure.load_text("<geomfigure>" + body + "</geomfigure>")) << figure.last_error();
    }
    geom_text* text_at(std::size_t index) { return dynamic_cast<geom_text*>(figure.get_objects().at(index)); }
    template <typename T>
    T* add(std::unique_ptr<T> o)
    {
        T* raw = o.get();
        figure.add_object(std::move(o));
        return raw;
    }
    // A label text for the object, as the kinds hand it over.
    geom_text* hand_over(geom_obj& owner, const wxString& label, bool unplaced)
    {
        owner.style.label = label;
        geom_hand_over_label(owner, *wxBLACK, unplaced);
        return dynamic_cast<geom_text*>(figure.get_objects().back());
    }
};

TEST_F(ItemFigure, PointLabelsMoveIntoTextsBeforeTheirPoints)
{
    read(R"x(<point id="1" x="1" y="1" label="A"/><point id="2" x="2" y="3" label="(%.1f, %.1f)" labeldata="xy"/>
            <point id="3" x="-1" y="0"/>)x");
    const auto& objects = figure.get_objects();
    ASSERT_EQ(objects.size(), 5u);
    for (std::size_t i : {0u, 2u}) {
        geom_text* t = text_at(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->get_id(), 10000);
        EXPECT_EQ(t->get_subtype(), geom_text::attached);
        EXPECT_FALSE(t->style.cangrab);
        EXPECT_EQ(t->style.colour, wxColour(0, 0, 255));
        EXPECT_EQ(t->get_parents(), std::vector<geom_obj*>{objects[i + 1]});
        EXPECT_TRUE(objects[i + 1]->style.label.empty());
    }
    EXPECT_EQ(text_at(0)->style.label, "A");
    // The ids of the figure go on from its own objects.
    EXPECT_EQ(objects[4]->get_id(), 3);

    // Read placed (the default), the texts wait for the figure's solving to place them.
    figure.update_all();
    geom_text* a = text_at(0);
    EXPECT_EQ(a->get_text(), "A");
    EXPECT_TRUE(a->style.wraplabels);
    EXPECT_FALSE(a->style.autoplace);
    EXPECT_EQ(a->style.alignment, 3); // nothing crowds it: below right
    EXPECT_NEAR(a->get_x(), 1 + 0.25 * std::cos(7 * pi / 4), 1e-9);
    EXPECT_NEAR(a->get_y(), 1 + 0.25 * std::sin(7 * pi / 4), 1e-9);
    EXPECT_EQ(a->get_anchor_point(), geom_pt(1, 1));
    EXPECT_EQ(text_at(2)->get_text(), "(2.0, 3.0)");

    // Placed texts stay where they are until the next solving of the whole figure.
    a->set_position(geom_pt(4, 4));
    a->update();
    EXPECT_EQ(a->get_position(), geom_pt(4, 4));
    figure.update_all();
    EXPECT_NEAR(a->get_x(), 1 + 0.25 * std::cos(7 * pi / 4), 1e-9);
    // The hand-over happens once: solving again adds nothing.
    EXPECT_EQ(figure.get_objects().size(), 5u);
}

TEST_F(ItemFigure, FiguresWithTheirOwnLabelsKeepThem)
{
    figure.own_labels = true;
    read(R"(<point id="1" x="1" y="1" label="A"/>)");
    ASSERT_EQ(figure.get_objects().size(), 1u);
    EXPECT_EQ(figure.get_objects()[0]->style.label, "A");
}

TEST_F(ItemFigure, PointOnALineLabelledAcrossIt)
{
    read(R"(<point id="1" x="0" y="0"/>)");
    add(make_line(geom_pt(-3, -3), geom_pt(3, 3), 1));
    geom_text* t = hand_over(*figure.find_object(1), "P", false);
    figure.update_all();
    // The line leaves the ring at π/4 and 5π/4: the label sits at 3π/4, above left.
    EXPECT_NEAR(std::atan2(t->get_y(), t->get_x()), 3 * pi / 4, 1e-9);
    EXPECT_EQ(t->style.alignment, 48);
}

TEST_F(ItemFigure, CrowdedPointLabelsMoveOutWithALeader)
{
    read(R"(<point id="1" x="0" y="0"/>)");
    // Four lines through the point leave gaps of an eighth of a turn, too narrow for
    // the text on the first ring.
    for (double theta : {0.0, pi / 4, pi / 2, 3 * pi / 4})
        add(make_line(geom_pt(-4 * std::cos(theta), -4 * std::sin(theta)),
                      geom_pt(4 * std::cos(theta), 4 * std::sin(theta)), 1));
    geom_text* t = hand_over(*figure.find_object(1), "Long label", false);
    figure.update_all();
    EXPECT_EQ(t->style.alignment & geom_align_leader, geom_align_leader);
    // Placed on the wider ring: 5 px plus half a unit.
    EXPECT_NEAR(std::hypot(t->get_x(), t->get_y()), 0.75, 1e-9);
}

TEST_F(ItemFigure, LineLabelsShowLengthOrSlope)
{
    read(R"(<point id="1" x="5" y="5"/>)");
    auto* line = add(make_line(geom_pt(0, 0), geom_pt(3, 0)));
    const struct {
        int labeldata;
        const char* label;
        const char* text;
    } cases[] = {{1, "%.1f %.1f", "3.0 0.0"}, {2, "%.2f", "3.00"}, {3, "m=%.0f", "m=0"}, {0, "side a", "side a"}};
    for (const auto& c : cases) {
        line->style.labeldata = c.labeldata;
        geom_text* t = hand_over(*line, c.label, true);
        ASSERT_NE(t, nullptr);
        // Lines hand over texts ready to place: placed at once.
        EXPECT_TRUE(t->style.wraplabels) << c.label;
        EXPECT_EQ(t->get_text(), c.text);
        EXPECT_EQ(t->get_anchor_point(), geom_pt(1.5, 0));
        EXPECT_NEAR(t->get_x(), 1.5, 1e-9);
        EXPECT_NEAR(t->get_y(), 0.3, 1e-9);
        EXPECT_EQ(t->style.alignment, 36);
        t->style.visible = false;
    }
}

TEST_F(ItemFigure, AngleLabelsSitInTheCorner)
{
    read(R"(<point id="1" x="5" y="5"/>)");
    auto* angle = add(std::make_unique<fake_angle>(geom_pt(0, 0), 0, pi / 2));
    geom_text* t = hand_over(*angle, "%.0f deg", false);
    figure.update_all();
    EXPECT_EQ(t->get_text(), "90 deg");
    // A right angle from 0: the text's lower left corner goes between the arms, 8 px
    // in along the bisector, with the alignment of its quadrants.
    EXPECT_EQ(t->style.alignment, 34);
    EXPECT_GT(t->get_x(), 0);
    EXPECT_GT(t->get_y(), 0);
    EXPECT_LT(std::hypot(t->get_x(), t->get_y()), 5 * 19 / 20.0 + 1e-9);
    double xmin, ymin, xmax, ymax;
    t->get_extents(xmin, ymin, xmax, ymax);
    EXPECT_GT(xmin, 0);
    EXPECT_GT(ymin, 0);

    // An angle given by its label as it stands.
    angle->style.labeldata = 1;
    t->style.visible = false;
    geom_text* simple = hand_over(*angle, "alpha", false);
    figure.update_all();
    EXPECT_EQ(simple->get_text(), "alpha");
}

TEST_F(ItemFigure, CrowdedAngleLabelsGoOutsideWithALeader)
{
    read(R"(<point id="1" x="5" y="5"/>)");
    auto* angle = add(std::make_unique<fake_angle>(geom_pt(0, 0), 0, pi / 2));
    // Lines across the corner, wherever the text would go in it.
    for (double d = 0.1; d < 5; d += 0.3)
        add(make_line(geom_pt(-4, d), geom_pt(4, d), 1));
    geom_text* t = hand_over(*angle, "%.0f", false);
    figure.update_all();
    EXPECT_EQ(t->style.alignment & geom_align_leader, geom_align_leader);
    // On a ring of 1.5 × 19 px, in a direction outside the angle (π/2 ... 2π).
    EXPECT_NEAR(std::hypot(t->get_x(), t->get_y()), 1.5 * 19 / 20.0, 1e-9);
    // Below the x axis, where no line runs.
    const double direction = geom_normalise_angle(std::atan2(t->get_y(), t->get_x()));
    EXPECT_GT(direction, pi);
    EXPECT_LT(direction, 2 * pi);
}

TEST_F(ItemFigure, TextsOnOtherKindsAreOnlyMarkedPlaced)
{
    read(R"(<arc id="1" x="0" y="0" r="2" visible="false"/>
            <text id="2" type="attached" x="1" y="2" label="circle"><parent ref="1"/></text>)");
    figure.update_all();
    auto* t = dynamic_cast<geom_text*>(figure.find_object(2));
    EXPECT_EQ(t->get_position(), geom_pt(1, 2));
    EXPECT_TRUE(t->style.wraplabels);
    EXPECT_FALSE(t->style.visible);
    EXPECT_FALSE(t->style.autoplace);
}

} // namespace

namespace {

// A whole figure read as the geometry item reads it: every label becomes a text that
// finds a place of its own. The drawing is written to a temporary folder to be looked at.
TEST(ItemLabels, EveryLabelPlacedWithoutCoveringAnother)
{
    coordSys cs;
    cs.setDrawSize(400, 400);
    cs.layout();
    geom_figure figure(&cs);
    figure.own_labels = false;
    const auto path = qmtest::source_dir() / "tests" / "geometry" / "data" / "item_labels.xml";
    ASSERT_TRUE(figure.load_file(wxString::FromUTF8(path.string()))) << figure.last_error();
    figure.update_all();

    std::vector<geom_text*> texts;
    for (geom_obj* o : figure.get_objects())
        if (auto* t = dynamic_cast<geom_text*>(o))
            texts.push_back(t);
    ASSERT_EQ(texts.size(), 10u); // four points, three sides, three angles
    std::vector<wxRect> boxes;
    for (geom_text* t : texts) {
        EXPECT_TRUE(t->style.wraplabels) << t->get_text();
        EXPECT_FALSE(t->get_text().empty());
        double xmin, ymin, xmax, ymax;
        t->get_extents(xmin, ymin, xmax, ymax);
        boxes.emplace_back(wxPoint(cs.worldToPixelX(xmin), cs.worldToPixelY(ymax)),
                           wxPoint(cs.worldToPixelX(xmax), cs.worldToPixelY(ymin)));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].Intersects(boxes[j])) << texts[i]->get_text() << " / " << texts[j]->get_text();
    EXPECT_EQ(texts[0]->get_text(), "A");

    wxImage image(400, 400);
    image.SetRGB(wxRect(0, 0, 400, 400), 255, 255, 255);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        ASSERT_TRUE(gc);
        cs.draw(gc.get());
        figure.draw(gc.get(), -1, -1, false, false);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const auto out = qmtest::make_temp_dir("item-labels") / "item_labels.png";
    image.SaveFile(out.string(), wxBITMAP_TYPE_PNG);
    std::printf("drawn at %s\n", out.string().c_str());
}

} // namespace
