// The common attribute reader, number conversion and colour syntax.
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A text object takes the common attributes with no defaults of its own.
struct Reader {
    geom_text object;
    Reader& read(const char* name, const char* value)
    {
        object.set_attribute(name, wxString::FromUTF8(value));
        return *this;
    }
};

TEST(ToNumber, LeadingNumbersAndDegrees)
{
    struct Case {
        const char* text;
        double value;
        bool whole;
    } cases[] = {
        {"2.5", 2.5, true},         {"-3e2", -300, true}, {"12abc", 12, false}, {"abc", 0, false}, {"", 0, false},
        {"d90", geom_pi / 2, true}, {"d90x", 90, false},  {"1e", 1, false},     {".5", 0.5, true}, {"+4", 4, true},
        {"1e999", INFINITY, true},
    };
    for (const auto& c : cases) {
        bool whole = !c.whole;
        EXPECT_DOUBLE_EQ(geom_attr_string(c.text).to_number(&whole), c.value) << c.text;
        EXPECT_EQ(whole, c.whole) << c.text;
    }
}

TEST(StyleReader, AlignmentIsOnlyOred)
{
    Reader r;
    r.read("labelalignment", "right");
    EXPECT_EQ(r.object.style.alignment, 19);
    EXPECT_FALSE(r.object.style.autoplace);
    Reader a;
    a.read("labelalignment", "acentre");
    EXPECT_EQ(a.object.style.alignment, 79);
    Reader both;
    both.read("labelalignment", "bottom").read("labelalignment", "hcentre");
    EXPECT_EQ(both.object.style.alignment, 3 | 32 | 4);
    Reader off;
    off.read("labeloffx", "-7px");
    EXPECT_EQ(off.object.style.labeloffx, -7);
    EXPECT_FALSE(off.object.style.autoplace);
}

TEST(StyleReader, ValuesTable)
{
    Reader r;
    r.read("thickness", "2.9");
    EXPECT_EQ(r.object.style.thickness, 2);
    r.read("thickness", "d180");
    EXPECT_EQ(r.object.style.thickness, 3);
    r.read("thickness", "thick");
    EXPECT_EQ(r.object.style.thickness, 0);
    r.read("visible", "True");
    EXPECT_FALSE(r.object.style.visible);
    r.read("visible", "true");
    EXPECT_TRUE(r.object.style.visible);
    r.read("id", "12ab");
    EXPECT_EQ(r.object.get_id(), 12);
    r.read("linestyle", "dashed").read("linestyle", "wavy");
    EXPECT_EQ(r.object.style.linestyle, 103);
    r.read("decoration", "paralleltick").read("decoration", "Tick");
    EXPECT_EQ(r.object.style.decoration, 3);
    r.read("eqanglemarker", "diamond");
    EXPECT_EQ(r.object.style.eqanglemarker, 2);
    r.read("startdecoration", "outlinecircle").read("enddecoration", "arrow");
    EXPECT_EQ(r.object.style.startdecoration, 3);
    EXPECT_EQ(r.object.style.enddecoration, 1);
    r.read("labelsize", "20");
    EXPECT_EQ(r.object.style.labelfont.GetPointSize(), 20);
    r.read("labelsize", "99999999"); // no such font: the size stays
    EXPECT_EQ(r.object.style.labelfont.GetPointSize(), 20);
    r.read("Visible", "false"); // names are compared exactly
    EXPECT_TRUE(r.object.style.visible);
}

TEST(StyleReader, WraplabelsFalseIsNeverShown)
{
    Reader r;
    EXPECT_TRUE(r.object.is_shown());
    r.read("wraplabels", "false");
    EXPECT_FALSE(r.object.is_shown());
}

TEST(Colours, SyntaxAndAlphaPerUse)
{
    Reader r;
    r.read("colour", "null");
    EXPECT_FALSE(r.object.style.colour.IsOk());
    EXPECT_FALSE(r.object.is_shown());

    // The same text gives its attribute's alpha every time, in any order.
    for (int round = 0; round < 2; ++round) {
        Reader c;
        c.read("colour", "#ff8000").read("fill", "#ff8000");
        EXPECT_EQ(c.object.style.colour, wxColour(255, 128, 0, 255));
        EXPECT_EQ(c.object.style.fill, wxColour(255, 128, 0, 64));
    }
    Reader named;
    named.read("colour", "steel blue").read("fill", "grey");
    EXPECT_EQ(named.object.style.colour, wxColour(35, 107, 142));
    EXPECT_TRUE(named.object.style.fill.IsOk());
    Reader bad;
    bad.read("colour", "#12345").read("fill", "nothing");
    EXPECT_EQ(bad.object.style.colour, wxColour(0, 0, 0));
    EXPECT_EQ(bad.object.style.fill, wxColour(255, 255, 255));
    Reader half;
    half.read("colour", "#1G2z3x"); // pairs read by their leading hex digits
    EXPECT_EQ(half.object.style.colour, wxColour(1, 2, 3));
}

TEST(Colours, ValueIsUpperCasedInTheList)
{
    geom_text t;
    geom_attr_list list{{"colour", "red"}};
    t.read_attributes(list);
    EXPECT_EQ(list[0].value, "RED");
}

TEST(PointAttributes, NamesAndDefaults)
{
    geom_point p;
    EXPECT_EQ(p.style.colour, wxColour(255, 0, 0));
    EXPECT_EQ(p.style.labeldata, 0);
    p.set_attribute("labeldata", "XY");
    EXPECT_EQ(p.style.labeldata, 0);
    p.set_attribute("labeldata", "xy");
    EXPECT_EQ(p.style.labeldata, 3);
    p.set_attribute("constraint", "center");
    EXPECT_EQ(p.get_constraint(), 0);
    p.set_attribute("constraint", "centre");
    EXPECT_EQ(p.get_constraint(), 12);
    p.set_attribute("locus", "samearc");
    EXPECT_EQ(p.get_locus(), 12);
    p.set_attribute("locus", "nowhere");
    EXPECT_EQ(p.get_locus(), 12);
    p.set_attribute("x", "d90");
    EXPECT_DOUBLE_EQ(p.get_x(), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(p.get_reference().m_x, 1.5707963267948966);
    p.set_attribute("y", "3");
    p.set_attribute("label", "(%.1f, %.1f)");
    p.set_attribute("x", "2");
    EXPECT_EQ(p.label_text(), "(2.0, 3.0)");
}

TEST(PointAttributes, RotateHitAndExtents)
{
    geom_point p(1, 0);
    p.rotate(geom_pi / 2, 0, 0);
    EXPECT_NEAR(p.get_x(), 0, 1e-12);
    EXPECT_NEAR(p.get_y(), 1, 1e-12);
    EXPECT_TRUE(p.hit_test(p.get_x(), p.get_y(), 0));
    EXPECT_FALSE(p.hit_test(NAN, 0, 100));
    double a, b, c, d;
    p.get_extents(a, b, c, d);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
}

} // namespace
