// Angles: the arms of each form, the sector each kind marks, the snapping of a dragged
// arm to right angles, and what other objects read from an angle.
#include "geometry/geom_angle.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"
#include "figure_test_helpers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using geomtest::pi;
using geomtest::read;

// The dynamic_cast yields null when the object found under the id is not a geom_angle, so a wrong
// id in a case shows up as a null angle.
geom_angle* angle_of(geom_figure& f, int id)
{
    return dynamic_cast<geom_angle*>(f.find_object(id));
}

// Point 1 is the first arm's end, point 2 is the vertex at the origin and point 3 is the second
// arm's end. std::to_string writes six decimals, so for example cos(pi/2 + 0.005) is read back as
// -0.005000. This rounding is why the tolerances on positions read from text are near 1e-6.
std::string points(double ax, double ay, double bx, double by)
{
    return "<point id=\"1\" x=\"" + std::to_string(ax) + "\" y=\"" + std::to_string(ay) +
           "\"/><point id=\"2\" x=\"0\" y=\"0\"/><point id=\"3\" x=\"" + std::to_string(bx) + "\" y=\"" +
           std::to_string(by) + "\"/>";
}
// The parents are the first arm point, the vertex and the second arm point, in the id order that
// points() writes.
const std::string abv = R"(<parent ref="1"/><parent ref="2"/><parent ref="3"/>)";

// Two lines through the origin, y = x and y = -x / 2 ... as segments long enough; P picks
// the sector.
std::string two_lines(double px, double py)
{
    return R"(<line id="1" x1="-2" y1="-2" x2="2" y2="2"/><line id="2" x1="-2" y1="1" x2="2" y2="-1"/>)"
           "<point id=\"3\" x=\"" +
           std::to_string(px) + "\" y=\"" + std::to_string(py) + "\"/>";
}
const std::string l1l2p = R"(<parent ref="1"/><parent ref="2"/><parent ref="3"/>)";

// start and end are the expected arm directions in radians. Both sides are normalised before they
// are compared, so -pi/4 and 3pi/2 + pi/4 count as the same direction.
struct Sector {
    const char* name;
    std::string body; // the angle has id 9
    double start, end;
};

TEST(Angles, SectorsByKind)
{
    const double m2 = geom_direction_angle({0, 0}, {2, -1}); // the arm of line 2 to the right
    // Here is a worked case for "complement of 3pts". The arms are at 0 and pi/4, so the angle is
    // pi/4 and its complement is also pi/4. The complement is marked onward from the second arm,
    // from pi/4 to pi/2. In "2lines sector holding P", P at (1, 0) has direction 0. That direction
    // lies between m2 (about -0.46) and pi/4, so that sector is marked. P at (-1, 0) has direction
    // pi, which lies in the opposite sector from m2 + pi to 5pi/4.
    const Sector cases[] = {
        {"3pts normal marks the smaller angle", points(0, 1, 1, 0) + "<angle id=\"9\">" + abv + "</angle>", 0, pi / 2},
        {"3pts reflex", points(0, 1, 1, 0) + "<angle id=\"9\" type=\"reflex\">" + abv + "</angle>", pi / 2, 0},
        {"3pts acw from the first arm", points(0, 1, 1, 0) + "<angle id=\"9\" type=\"acw\">" + abv + "</angle>", pi / 2,
         0},
        {"half a turn: normal keeps", points(1, 0, -1, 0) + "<angle id=\"9\">" + abv + "</angle>", 0, pi},
        {"half a turn: reflex exchanges", points(1, 0, -1, 0) + "<angle id=\"9\" type=\"reflex\">" + abv + "</angle>",
         pi, 0},
        {"complement of 3pts", points(1, 0, 1, 1) + "<angle id=\"9\" type=\"complement\">" + abv + "</angle>", pi / 4,
         pi / 2},
        {"complement of 3pts clockwise", points(1, 1, 1, 0) + "<angle id=\"9\" type=\"complement\">" + abv + "</angle>",
         3 * pi / 2 + pi / 4, 0},
        {"supplement of 3pts", points(1, 0, 1, 1) + "<angle id=\"9\" type=\"supplement\">" + abv + "</angle>", pi / 4,
         pi},
        {"2lines sector holding P", two_lines(1, 0) + "<angle id=\"9\" constraint=\"2lines\">" + l1l2p + "</angle>", m2,
         pi / 4},
        {"2lines sector on the left", two_lines(-1, 0) + "<angle id=\"9\" constraint=\"2lines\">" + l1l2p + "</angle>",
         m2 - pi, 5 * pi / 4},
        {"2lines P along the first direction starts there",
         two_lines(1, 1) + "<angle id=\"9\" constraint=\"2lines\">" + l1l2p + "</angle>", pi / 4, m2 - pi},
        {"2lines P along a later direction ends there",
         two_lines(-1, 0.5) + "<angle id=\"9\" constraint=\"2lines\">" + l1l2p + "</angle>", pi / 4, m2 - pi},
        {"2lines complement beside line 2",
         two_lines(1, 0.2) + "<angle id=\"9\" constraint=\"2lines\" type=\"complement\">" + l1l2p + "</angle>",
         pi / 4 - pi / 2, m2},
        {"inside a triangle", R"(<point id="1" x="0" y="0"/><point id="2" x="4" y="0"/><point id="3" x="0" y="3"/>
            <angle id="9" type="inside"><parent ref="3"/><parent ref="1"/><parent ref="2"/></angle>)",
         0, pi / 2},
        {"outside a triangle", R"(<point id="1" x="0" y="0"/><point id="2" x="4" y="0"/><point id="3" x="0" y="3"/>
            <angle id="9" type="outside"><parent ref="3"/><parent ref="1"/><parent ref="2"/></angle>)",
         pi / 2, 0},
    };
    for (const Sector& c : cases) {
        auto f = read(c.body);
        geom_angle* a = angle_of(*f, 9);
        ASSERT_NE(a, nullptr) << c.name;
        // Normalising both values lets a case give -pi/4 or 7pi/4 and still match.
        EXPECT_NEAR(geom_normalise_angle(a->get_start_angle()), geom_normalise_angle(c.start), 1e-9) << c.name;
        EXPECT_NEAR(geom_normalise_angle(a->get_end_angle()), geom_normalise_angle(c.end), 1e-9) << c.name;
    }
}

TEST(Angles, DegenerateAndDefaults)
{
    // Angle 9 asks for the complement of a right angle. Angle 10 has its first arm point 4 on the
    // vertex, so that arm has zero length. Angle 11 is a 2lines angle whose parents are all
    // points.
    auto f = read(points(0, 1, 1, 0) + R"(<angle id="9" type="complement" angle="90">)" + abv + "</angle>" +
                  R"(<point id="4" x="0" y="0"/><angle id="10">)" +
                  R"(<parent ref="4"/><parent ref="2"/><parent ref="3"/></angle>)" +
                  R"(<angle id="11" constraint="2lines">)" + abv + "</angle>");
    EXPECT_TRUE(std::isnan(angle_of(*f, 9)->get_start_angle())); // a right angle has no complement
    EXPECT_DOUBLE_EQ(angle_of(*f, 9)->get_degrees(), 90);
    geom_angle* short_arm = angle_of(*f, 10);
    EXPECT_EQ(short_arm->get_constraint(), geom_angle::three_points); // the default form
    // With a zero-length arm, both arm directions come out as 0 rather than NaN.
    EXPECT_EQ(short_arm->get_start_angle(), 0);
    EXPECT_EQ(short_arm->get_end_angle(), 0);
    EXPECT_EQ(angle_of(*f, 11)->get_size(), 0); // points where lines are wanted
    EXPECT_DOUBLE_EQ(angle_of(*f, 10)->get_arm_limit(), 0);
    // Angle 10's zero-length arm limits it to 0. Angle 11's arms have no limit, so it reports the
    // value 1e100.
    EXPECT_EQ(angle_of(*f, 11)->get_arm_limit(), 1e100);
    EXPECT_EQ(angle_of(*f, 11)->style.colour, wxColour(0, 255, 0));

    auto lines = read(R"(<line id="1" x1="1" y1="1" x2="1" y2="1"/><line id="2" x1="0" y1="0" x2="2" y2="1"/>
        <point id="3" x="3" y="0"/><angle id="9" constraint="2lines"><parent ref="1"/><parent ref="2"/><parent ref="3"/></angle>)");
    EXPECT_EQ(angle_of(*lines, 9)->get_size(), 0); // a line without a direction marks nothing
}

TEST(Angles, SnapToRightAngleMovesTheGrabbedArm)
{
    // Point 3 sits 0.005 rad past a right angle from the first arm at 0. With type acw, the angle
    // measures pi/2 + 0.005.
    auto f = read(points(1, 0, std::cos(pi / 2 + 0.005), std::sin(pi / 2 + 0.005)) +
                  "<angle id=\"9\" constraint=\"snap3pts\" type=\"acw\">" + abv + "</angle>");
    geom_angle* a = angle_of(*f, 9);
    EXPECT_NEAR(a->get_size(), pi / 2 + 0.005, 1e-6); // nothing grabbed: no snapping
    auto* b = dynamic_cast<geom_point*>(f->find_object(3));
    // Snapping happens only while a point of the angle is grabbed, and only after update() runs
    // with that grab in place.
    f->set_grabbed(b);
    a->update();
    EXPECT_NEAR(a->get_end_angle(), pi / 2, 1e-12);
    // The grabbed point is moved onto the snapped arm at its own distance from the vertex. That
    // distance is about 1.0000005 after the six-decimal rounding, so y is checked to 1e-6.
    EXPECT_NEAR(b->get_x(), 0, 1e-9);
    EXPECT_NEAR(b->get_y(), 1, 1e-6);
    // The other arm snaps when it is the one grabbed: here to three quarters of a turn
    // before the second arm.
    auto* first = dynamic_cast<geom_point*>(f->find_object(1));
    // With the end arm now at pi/2, moving the first arm to -0.004 makes the size pi/2 + 0.004.
    // That is within snapping range of a right angle.
    first->set_position(std::cos(-0.004), std::sin(-0.004));
    f->set_grabbed(first);
    a->update();
    // Only the cosine is checked, so the start direction may come back as any whole-turn multiple.
    EXPECT_NEAR(std::cos(a->get_start_angle()), 1, 1e-12);
    EXPECT_NEAR(first->get_x(), 1, 1e-9);
    EXPECT_NEAR(first->get_y(), 0, 1e-9);
    f->release_grabbed();
}

TEST(Angles, ReadByTextsAndRotation)
{
    // Angle 9 has arms at 0 and pi/2, which is 90 degrees. Angle 10 has arms at 0 and pi/4, which
    // is 45 degrees. Their sum is 135. The ratio text gives 0.5, so it divides the second parent's
    // angle by the first's.
    auto f = read(points(1, 0, 0, 1) + "<angle id=\"9\">" + abv + "</angle>" +
                  R"(<point id="4" x="1" y="1"/><angle id="10">)" +
                  R"(<parent ref="1"/><parent ref="2"/><parent ref="4"/></angle>
                  <text id="11" type="anglesum" label="%.0f"><parent ref="9"/><parent ref="10"/></text>
                  <text id="12" type="angleratio" label="%.1f"><parent ref="9"/><parent ref="10"/></text>)");
    EXPECT_EQ(dynamic_cast<geom_text*>(f->find_object(11))->get_text(), "135");
    EXPECT_EQ(dynamic_cast<geom_text*>(f->find_object(12))->get_text(), "0.5");
    geom_angle* a = angle_of(*f, 9);
    // Rotating a quarter turn about (1, 0) takes the vertex from (0, 0) to (1, -1). It turns each
    // arm direction by pi/2, so the end arm goes from pi/2 to pi.
    a->rotate(pi / 2, 1, 0);
    EXPECT_NEAR(a->get_vertex().m_x, 1, 1e-12);
    EXPECT_NEAR(a->get_vertex().m_y, -1, 1e-12);
    EXPECT_NEAR(a->get_end_angle(), pi, 1e-12); // not normalised
    // A hit test exactly on the vertex misses, even with a tolerance of 10.
    EXPECT_FALSE(a->hit_test(1, -1, 10));
}

TEST(Angles, LabelTextAndHandOver)
{
    geom_figure f;
    // With own_labels off, reading hands each label over to a new text object. The angle's label
    // ends up empty.
    f.own_labels = false;
    ASSERT_TRUE(f.load_text("<geomfigure>" + points(1, 0, 0, 1) + "<angle id=\"9\" label=\"%.0f°\">" + abv +
                            "</angle></geomfigure>"));
    geom_angle* a = angle_of(f, 9);
    EXPECT_TRUE(a->style.label.empty());
    // The figure's objects are the three points, then the handed-over text, then the angle. The
    // text gets id 10000.
    const auto* text = dynamic_cast<geom_text*>(f.get_objects()[3]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_id(), 10000);
    EXPECT_EQ(text->style.colour, *wxBLACK);
    EXPECT_TRUE(text->style.autoplace); // unlike a line's, the text keeps its defaults
    // For an angle, label_text formats its size in degrees into the label, so a right angle gives
    // "90".
    a->style.label = "%.0f";
    EXPECT_EQ(a->label_text(), "90");
    a->set_attribute("labeldata", "simple");
    // With labeldata "simple", the label is returned as written, without formatting.
    EXPECT_EQ(a->label_text(), "%.0f");
}

} // namespace
