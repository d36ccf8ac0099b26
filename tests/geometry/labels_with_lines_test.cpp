// Labels, texts and dragging with real lines and angles: placement round a point on a
// line, the leader flag, computed texts over lines and angles, labels handed over by
// lines and angles, and an angle arm snapping to a right angle while dragged.
#include "geometry/geom_figure.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"
#include "figure_test_helpers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using geomtest::pi;

// 20 px per unit on a 200 x 200 view of -5 ... 5 without grid or axes.
struct LinedFigure : testing::Test {
    coordSys cs;
    // The figure is built over cs, so cs must outlive it; as cs is declared first it is
    // constructed before the figure and destroyed after it.
    geom_figure figure{&cs};
    void SetUp() override
    {
        cs.setDrawSize(200, 200);
        cs.gridStyle = 0;
        cs.setAxesStyle(0);
        cs.layout();
    }
    // own_labels is set before loading because labels are handed over to separate texts while the
    // XML is read, not on update. An ASSERT failure here leaves only this helper, and the calling
    // test carries on.
    void read(const std::string& body, bool own_labels = true)
    {
        figure.own_labels = own_labels;
        ASSERT_TRUE(figure.load_text("<geomfigure>" + body + "</geomfigure>")) << figure.last_error();
        figure.update_all();
    }
    // Gives nullptr when the id is missing or names an object that is not a text.
    geom_text* text(int id) { return dynamic_cast<geom_text*>(figure.find_object(id)); }
    // The attached text of an object (listed just before it when read).
    geom_text* label_of(int id)
    {
        // Every object is scanned, and the first text whose first parent is the object with this
        // id is returned. The scan gives nullptr when no such text exists.
        const auto& objects = figure.get_objects();
        for (geom_obj* o : objects)
            if (auto* t = dynamic_cast<geom_text*>(o);
                t && !t->get_parents().empty() && t->get_parents()[0] == figure.find_object(id))
                return t;
        return nullptr;
    }
};

TEST_F(LinedFigure, PointOnOneLineIsLabelledAcrossIt)
{
    // Lines through P at several directions θ: the label goes to θ + π/2 or θ + 3π/2,
    // the smaller of the two.
    for (double theta : {0.0, pi / 6, 2.0}) {
        // The two ends lie 3 units either side of the origin along direction theta, so the line
        // passes through P.
        const double c = 3 * std::cos(theta), s = 3 * std::sin(theta);
        read(R"(<point id="1" x="0" y="0" label="P"/>
                <point id="2" x=")" +
                 std::to_string(-c) + R"(" y=")" + std::to_string(-s) + R"("/>
                <point id="3" x=")" +
                 std::to_string(c) + R"(" y=")" + std::to_string(s) + R"("/>
                <line id="4" constraint="pt2pt"><parent ref="2"/><parent ref="3"/></line>)",
             false);
        // Tests for this fixture read with own_labels false, so P's label becomes a separate text
        // that label_of can find.
        geom_text* t = label_of(1);
        ASSERT_NE(t, nullptr);
        // For θ = 0 the candidates are π/2 and 3π/2, so the label is expected straight above P.
        const double expected = std::min(geom_normalise_angle(theta + pi / 2),
                                         geom_normalise_angle(theta + 3 * pi / 2));
        // P is at the origin, so the text's x and y give its direction from P; only that direction
        // is checked, not the distance.
        EXPECT_NEAR(geom_normalise_angle(std::atan2(t->get_y(), t->get_x())), expected, 1e-4) << theta;
        // While one side of the line is free, no leader is drawn.
        EXPECT_EQ(t->style.alignment & geom_align_leader, 0) << theta;
    }
}

TEST_F(LinedFigure, LeaderOnlyWhenEveryPlaceCrossesALine)
{
    // Four lines through P: gaps of an eighth of a turn, too narrow for the text.
    std::string body = R"(<point id="1" x="0" y="0" label="Long label"/>)";
    // Point ids are handed out in pairs (2,3), (4,5) and so on. Each line takes 100 plus its first
    // point's id, so line ids do not clash with point ids.
    int id = 2;
    for (double theta : {0.0, pi / 4, pi / 2, 3 * pi / 4}) {
        const int a = id++, b = id++;
        body += "<point id=\"" + std::to_string(a) + "\" x=\"" + std::to_string(-4 * std::cos(theta)) + "\" y=\"" +
                std::to_string(-4 * std::sin(theta)) + "\"/>";
        body += "<point id=\"" + std::to_string(b) + "\" x=\"" + std::to_string(4 * std::cos(theta)) + "\" y=\"" +
                std::to_string(4 * std::sin(theta)) + "\"/>";
        body += "<line id=\"" + std::to_string(100 + a) + "\" constraint=\"pt2pt\"><parent ref=\"" + std::to_string(a) +
                "\"/><parent ref=\"" + std::to_string(b) + "\"/></line>";
    }
    read(body, false);
    geom_text* t = label_of(1);
    ASSERT_NE(t, nullptr);
    // Every gap between the four lines is too narrow for the text, so the leader flag must be set.
    EXPECT_EQ(t->style.alignment & geom_align_leader, geom_align_leader);
}

TEST_F(LinedFigure, ComputedTextsOverLinesAndAngles)
{
    read(R"(<point id="1" x="0" y="0"/><point id="2" x="4" y="0"/><point id="3" x="0" y="3"/>
            <point id="4" x="3" y="3"/><point id="5" x="2" y="2"/>
            <line id="6" constraint="pt2pt"><parent ref="1"/><parent ref="2"/></line>
            <line id="7" constraint="pt2pt"><parent ref="1"/><parent ref="3"/></line>
            <line id="8" constraint="pt2pt"><parent ref="1"/><parent ref="4"/></line>
            <angle id="9" constraint="3pts"><parent ref="2"/><parent ref="1"/><parent ref="5"/></angle>
            <angle id="10" constraint="3pts"><parent ref="2"/><parent ref="1"/><parent ref="3"/></angle>
            <text id="11" type="lengthsum" label="%.0f"><parent ref="6"/><parent ref="7"/></text>
            <text id="12" type="lengthratio" label="%.2f"><parent ref="6"/><parent ref="7"/></text>
            <text id="13" type="lengthproduct" label="%.0f"><parent ref="6"/><parent ref="7"/></text>
            <text id="14" type="slope" label="%.1f"><parent ref="8"/></text>
            <text id="15" type="anglesum" label="%.0f"><parent ref="9"/><parent ref="10"/></text>
            <text id="16" type="angleratio" label="%.1f"><parent ref="9"/><parent ref="10"/></text>
            <text id="17" type="anglesum" label="%.0f"><parent ref="9"/><parent ref="6"/></text>)");
    const struct {
        int id;
        const char* shown;
    } cases[] = {{11, "7"}, {12, "0.75"}, {13, "12"}, {14, "1.0"}, {15, "135"}, {16, "2.0"}, {17, "0"}};
    // The pointer from text() is used without a null check, so every id in the table must name a
    // text.
    for (const auto& c : cases)
        EXPECT_EQ(text(c.id)->get_text(), c.shown) << c.id;
}

TEST_F(LinedFigure, LinesAndAnglesHandTheirLabelsOver)
{
    read(R"(<point id="1" x="0" y="0"/><point id="2" x="3" y="0"/><point id="3" x="0" y="3"/>
            <line id="4" constraint="pt2pt" label="%.1f" labeldata="length"><parent ref="1"/><parent ref="2"/></line>
            <angle id="5" constraint="3pts" label="%.0f"><parent ref="2"/><parent ref="1"/><parent ref="3"/></angle>)",
         false);
    geom_text* side = label_of(4);
    ASSERT_NE(side, nullptr);
    // The first handed-over text takes id 10000, as in the plain line test.
    EXPECT_EQ(side->get_id(), 10000);
    EXPECT_EQ(side->get_text(), "3.0");
    // The label string is moved off the line into the text.
    EXPECT_TRUE(figure.find_object(4)->style.label.empty());
    // The anchor sits at the middle of the segment from (0,0) to (3,0), at x = 1.5.
    EXPECT_NEAR(side->get_anchor_point().m_x, 1.5, 1e-12);
    geom_text* corner = label_of(5);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->get_text(), "90");
    // Positive x and y put the corner label inside the quarter between the two arms.
    EXPECT_GT(corner->get_x(), 0);
    EXPECT_GT(corner->get_y(), 0);
}

TEST_F(LinedFigure, DraggedArmSnapsToARightAngle)
{
    // Point 3 at (0.2, 2) lies atan(0.1) ≈ 0.0997 rad off the vertical, too far from a right angle
    // to snap when read.
    read(R"(<point id="1" x="2" y="0"/><point id="2" x="0" y="0"/><point id="3" x="0.2" y="2"/>
            <angle id="4" constraint="snap3pts"><parent ref="1"/><parent ref="2"/><parent ref="3"/></angle>)");
    // Within tolerance 0.1 of (0.2, 2), point 3 is the object found, not the angle.
    geom_obj* b = figure.object_at(0.2, 2, 0.1);
    ASSERT_EQ(b, figure.find_object(3));
    figure.set_grabbed(b);
    // Dragged to within 0.01 rad of a quarter turn from the other arm.
    figure.drag_grabbed({0.2, 2}, {0.01, 2});
    // The update runs while the point is still grabbed, so the snap is applied before release.
    figure.update_all();
    figure.release_grabbed();
    const geom_obj* angle = figure.find_object(4);
    // The snap is exact: the angle equals π/2 to 1e-12 and the point lands on x = 0.
    EXPECT_NEAR(angle->measured_angle(), pi / 2, 1e-12);
    auto* moved = dynamic_cast<geom_point*>(b);
    EXPECT_NEAR(moved->get_x(), 0, 1e-9);
}

} // namespace
