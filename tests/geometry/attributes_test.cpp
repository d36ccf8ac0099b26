// The common attribute reader, number conversion and colour syntax.
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A text object takes the common attributes with no defaults of its own.
struct Reader {
    // Each read goes through the object's own set_attribute and returns the Reader. Chained reads
    // therefore build on the state that earlier reads left.
    geom_text object;
    Reader& read(const char* name, const char* value)
    {
        object.set_attribute(name, wxString::FromUTF8(value));
        return *this;
    }
};

TEST(ToNumber, LeadingNumbersAndDegrees)
{
    // value is the leading number to_number reads. whole says whether the whole text was consumed.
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
        // whole starts as the opposite of the expected value, so a to_number that never writes it
        // fails the check.
        bool whole = !c.whole;
        EXPECT_DOUBLE_EQ(geom_attr_string(c.text).to_number(&whole), c.value) << c.text;
        EXPECT_EQ(whole, c.whole) << c.text;
    }
}

// A labelalignment read ORs into the current alignment instead of replacing it. Reading an
// alignment or a label offset turns autoplace off.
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
    // The "px" suffix is dropped and the leading number -7 is kept.
    off.read("labeloffx", "-7px");
    EXPECT_EQ(off.object.style.labeloffx, -7);
    EXPECT_FALSE(off.object.style.autoplace);
}

TEST(StyleReader, ValuesTable)
{
    Reader r;
    // Thickness keeps only the integer part. "2.9" gives 2, "d180" is pi and gives 3, and a word
    // with no leading number gives 0.
    r.read("thickness", "2.9");
    EXPECT_EQ(r.object.style.thickness, 2);
    r.read("thickness", "d180");
    EXPECT_EQ(r.object.style.thickness, 3);
    r.read("thickness", "thick");
    EXPECT_EQ(r.object.style.thickness, 0);
    // Only the exact text "true" sets visible, so "True" reads as false.
    r.read("visible", "True");
    EXPECT_FALSE(r.object.style.visible);
    r.read("visible", "true");
    EXPECT_TRUE(r.object.style.visible);
    // The id takes the leading number of "12ab".
    r.read("id", "12ab");
    EXPECT_EQ(r.object.get_id(), 12);
    // Each name read is combined with the value already set instead of replacing it, as the single
    // value expected after two reads shows.
    r.read("linestyle", "dashed").read("linestyle", "wavy");
    EXPECT_EQ(r.object.style.linestyle, 103);
    r.read("decoration", "paralleltick").read("decoration", "Tick");
    EXPECT_EQ(r.object.style.decoration, 3);
    // The marker, start decoration and end decoration are each chosen by name from a fixed table.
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
    // A fresh text is shown. Setting wraplabels to false alone hides it.
    Reader r;
    EXPECT_TRUE(r.object.is_shown());
    r.read("wraplabels", "false");
    EXPECT_FALSE(r.object.is_shown());
}

TEST(Colours, SyntaxAndAlphaPerUse)
{
    Reader r;
    // "null" leaves an invalid colour, and an object without a valid colour is not shown.
    r.read("colour", "null");
    EXPECT_FALSE(r.object.style.colour.IsOk());
    EXPECT_FALSE(r.object.is_shown());

    Reader named;
    // Named colours may contain spaces, as in "steel blue".
    named.read("colour", "steel blue").read("fill", "grey");
    EXPECT_EQ(named.object.style.colour, wxColour(35, 107, 142));
    EXPECT_TRUE(named.object.style.fill.IsOk());
    Reader bad;
    // A five-digit hex colour falls back to black for colour. An unknown fill name falls back to
    // white.
    bad.read("colour", "#12345").read("fill", "nothing");
    EXPECT_EQ(bad.object.style.colour, wxColour(0, 0, 0));
    EXPECT_EQ(bad.object.style.fill, wxColour(255, 255, 255));
    Reader half;
    half.read("colour", "#1G2z3x"); // pairs read by their leading hex digits
    EXPECT_EQ(half.object.style.colour, wxColour(1, 2, 3));
}

// Each hex text is registered the first time it is parsed, together with the alpha of that first
// use. Colour uses alpha 255 and fill uses alpha 64. Later reads of the same text, in any case,
// return the registered colour with its alpha.
TEST(Colours, AHexColourIsRegisteredUnderItsTextForTheRun)
{
    // Each case uses texts of its own: the registrations last for the whole process.
    struct Case {
        const char* first_attribute;
        const char* first_text;
        const char* later_attribute;
        const char* later_text;
        unsigned char first_alpha, later_alpha;
    } cases[] = {
        {"colour", "#ff8000", "fill", "#ff8000", 255, 255}, // a fill after a colour is opaque
        {"fill", "#108010", "colour", "#108010", 64, 64},   // a colour after a fill keeps alpha 64
        {"fill", "#203040", "fill", "#203040", 64, 64},     // the same fill again
        {"colour", "#a0b0c0", "fill", "#A0B0C0", 255, 255}, // found whatever the case of the text
        {"fill", "#0a0b0c", "fill", "#0A0B0D", 64, 64},     // another text is parsed for itself
    };
    for (const Case& c : cases) {
        Reader first;
        first.read(c.first_attribute, c.first_text);
        const wxColour& made = std::string(c.first_attribute) == "fill" ? first.object.style.fill
                                                                        : first.object.style.colour;
        EXPECT_EQ(made.Alpha(), c.first_alpha) << c.first_text;
        // A later object, as in another figure read in the same run.
        Reader later;
        later.read(c.later_attribute, c.later_text);
        const wxColour& found = std::string(c.later_attribute) == "fill" ? later.object.style.fill
                                                                         : later.object.style.colour;
        EXPECT_EQ(found.Alpha(), c.later_alpha) << c.later_text;
        // Only the RGB is compared with wxColour's own parsing, because the alpha comes from the
        // registration.
        EXPECT_EQ(found.GetRGB(), wxColour(wxString(c.later_text)).GetRGB()) << c.later_text;
    }
    // The lookup by upper-cased text finds the colour registered by the first case, with that
    // case's colour alpha of 255.
    EXPECT_EQ(geom_named_colour("#FF8000"), wxColour(255, 128, 0, 255));
}

TEST(Colours, ValueIsUpperCasedInTheList)
{
    geom_text t;
    geom_attr_list list{{"colour", "red"}};
    // read_attributes rewrites the colour value inside the list it is given, in upper case.
    t.read_attributes(list);
    EXPECT_EQ(list[0].value, "RED");
}

TEST(PointAttributes, NamesAndDefaults)
{
    geom_point p;
    EXPECT_EQ(p.style.colour, wxColour(255, 0, 0));
    EXPECT_EQ(p.style.labeldata, 0);
    // labeldata names are compared exactly, so "XY" leaves 0 while "xy" gives 3.
    p.set_attribute("labeldata", "XY");
    EXPECT_EQ(p.style.labeldata, 0);
    p.set_attribute("labeldata", "xy");
    EXPECT_EQ(p.style.labeldata, 3);
    // The unknown spelling "center" sets the constraint to 0. An unknown locus name instead leaves
    // the previous locus, 12, in place.
    p.set_attribute("constraint", "center");
    EXPECT_EQ(p.get_constraint(), 0);
    p.set_attribute("constraint", "centre");
    EXPECT_EQ(p.get_constraint(), 12);
    p.set_attribute("locus", "samearc");
    EXPECT_EQ(p.get_locus(), 12);
    p.set_attribute("locus", "nowhere");
    EXPECT_EQ(p.get_locus(), 12);
    // "d90" converts to pi/2 and sets both the position and the reference point.
    p.set_attribute("x", "d90");
    EXPECT_DOUBLE_EQ(p.get_x(), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(p.get_reference().m_x, 1.5707963267948966);
    p.set_attribute("y", "3");
    p.set_attribute("label", "(%.1f, %.1f)");
    p.set_attribute("x", "2");
    // label_text formats the current x and y. Setting x to 2 after the label is set still shows in
    // the text.
    EXPECT_EQ(p.label_text(), "(2.0, 3.0)");
}

TEST(PointAttributes, RotateHitAndExtents)
{
    geom_point p(1, 0);
    // Rotating (1, 0) by pi/2 about the origin gives (0, 1).
    p.rotate(geom_pi / 2, 0, 0);
    EXPECT_NEAR(p.get_x(), 0, 1e-12);
    EXPECT_NEAR(p.get_y(), 1, 1e-12);
    EXPECT_TRUE(p.hit_test(p.get_x(), p.get_y(), 0));
    // A NaN coordinate never hits, even with a tolerance of 100.
    EXPECT_FALSE(p.hit_test(NAN, 0, 100));
    double a, b, c, d;
    // A point's extents collapse to the point itself, so each minimum equals its maximum.
    p.get_extents(a, b, c, d);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
}

} // namespace
