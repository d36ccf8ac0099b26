// Fonts and text: private Type 1 fonts by TeX name, system families, measuring and drawing.
#include "platform/graphics/font.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using namespace gfx;

namespace {

// Directory of the Computer Modern Type 1 files the fixture registers; only cmr10.pfb is checked
// for before all three are loaded.
const std::string kCmDir = "/usr/share/texlive/texmf-dist/fonts/type1/public/amsfonts/cm/";

// Counts a pixel as glyph ink when it is more than half opaque and every colour channel is below
// 128, so light anti-aliased edges and the transparent background both fall outside it.
bool is_glyph_ink(Color c)
{
    return c.GetA() > 128 && c.GetR() < 128 && c.GetG() < 128 && c.GetB() < 128;
}

// Number of ink pixels over the whole canvas; tests compare these counts rather than exact images,
// so small rasterisation differences do not matter.
int dark_pixels(const ImageCanvas& canvas)
{
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            n += is_glyph_ink(canvas.pixel(x, y));
    return n;
}

class CmFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing cmr10.pfb skips the whole suite, while a missing cmmi10 or cmbx10 beside it
        // fails the assertions below instead.
        if (!std::filesystem::exists(kCmDir + "cmr10.pfb"))
            GTEST_SKIP() << "texlive-base Type 1 fonts not installed";
        // Each face is registered under its TeX name, which is the name the tests look it up by.
        ASSERT_EQ(fonts.AddFontFile(kCmDir + "cmr10.pfb", "cmr10"), Status::Ok);
        ASSERT_EQ(fonts.AddFontFile(kCmDir + "cmmi10.pfb", "cmmi10"), Status::Ok);
        ASSERT_EQ(fonts.AddFontFile(kCmDir + "cmbx10.pfb", "cmbx10"), Status::Ok);
    }
    // Measures on a throwaway 10 by 10 canvas, since measuring needs a Graphics but no room to
    // draw; the page unit sets the unit of the returned width.
    double width_of(std::u16string_view text, const char* family = "cmr10", Unit page = Unit::Point)
    {
        ImageCanvas canvas(10, 10);
        canvas.graphics().SetPageUnit(page);
        Font font(FontFamily(family, &fonts), 10.0f);
        RectF box;
        EXPECT_EQ(canvas.graphics().MeasureString(text, font, PointF(0, 0), typographic, &box), Status::Ok);
        return box.Width;
    }
    PrivateFontCollection fonts;
    // GenericTypographic adds no side padding, so measured widths are the advances alone;
    // TrailingSpacesCountOnlyWhenAsked shows GenericDefault adding a sixth of the em on each side.
    StringFormat typographic = StringFormat::GenericTypographic();
};

} // namespace

TEST_F(CmFonts, FacesAreFoundByTexNameInAnyCase)
{
    // The upper-case CMR10 must find the face registered as cmr10, so lookup ignores case.
    for (const char* name : {"cmr10", "CMR10", "cmmi10", "cmbx10"}) {
        FontFamily family(name, &fonts);
        EXPECT_TRUE(family.IsAvailable()) << name;
        // Type 1 fonts use a 1000-unit em, so an ascent above 700 and a descent above 200 are in
        // thousandths of the em.
        EXPECT_EQ(family.GetEmHeight(FontStyleRegular), 1000) << name;
        EXPECT_GT(family.GetCellAscent(FontStyleRegular), 700) << name;
        EXPECT_GT(family.GetCellDescent(FontStyleRegular), 200) << name;
    }
    // A bold face registered under its TeX name stands for that name's regular style.
    EXPECT_TRUE(FontFamily("cmbx10", &fonts).IsStyleAvailable(FontStyleRegular));
    // cmr12 is never registered, and lookup does not fall back to a near name such as cmr10.
    EXPECT_FALSE(FontFamily("cmr12", &fonts).IsAvailable());
}

TEST_F(CmFonts, TenPointAdvancesMatchTheFontMetrics)
{
    // Character widths of cmr10 from its TFM, in points at 10 pt.
    struct Case {
        std::u16string text;
        double points;
    } cases[] = {
        {u"A", 7.50002},       {u"B", 7.08336}, {u"AB", 7.50002 + 7.08336},
        {u"\u00A1", 6.25002},  // TeX code 0 (Gamma), moved to 161
        {u"\u202DA", 7.50002}, // a bidi override measures nothing
        {u"\uF041", 7.50002},  // symbol-font codes in the private-use area
    };
    // The Type 1 font keeps advances in whole thousandths of the em: within 0.005 pt.
    for (const Case& c : cases)
        EXPECT_NEAR(width_of(c.text), c.points, 0.0051) << c.points;
    // Page units: the same text in millimetres and in pixels.
    EXPECT_NEAR(width_of(u"A", "cmr10", Unit::Millimeter), 7.50002 * 25.4 / 72, 0.001);
    // At 96 pixels and 72 points per inch, 7.50002 pt is 10.0000 px; the millimetre check before
    // it uses 25.4 mm per inch, about 2.6459 mm.
    EXPECT_NEAR(width_of(u"A", "cmr10", Unit::Pixel), 7.50002 * 96 / 72, 0.002);
}

TEST_F(CmFonts, MovedCodesReachTheLowSlots)
{
    // cm codes 0-9 at 161-170 and 10-32 at 173-195 draw the same glyphs as slots 0-32.
    EXPECT_NEAR(width_of(u"\u00A1"), width_of(std::u16string(1, char16_t(0))), 1e-6);
    // U+00AD is 173, which maps to code 173 - 173 + 10 = 10.
    EXPECT_NEAR(width_of(u"\u00AD"), width_of(std::u16string(1, char16_t(10))), 1e-6);
    // U+00C3 is 195, which maps to code 195 - 173 + 10 = 32, the space; its width is taken as " A"
    // minus "A" because the typographic format drops trailing spaces, so a lone space would not
    // measure.
    EXPECT_NEAR(width_of(u"\u00C3"), width_of(u" A") - width_of(u"A"), 1e-5);
    // A positive width keeps the slot-10 equality above from passing with both sides zero.
    EXPECT_GT(width_of(u"\u00AD"), 0.1);
}

TEST_F(CmFonts, BaselineLiesAtTheCellAscent)
{
    ImageCanvas canvas(200, 200);
    Graphics& g = canvas.graphics();
    FontFamily family("cmr10", &fonts);
    Font font(family, 100.0f, FontStyleRegular, Unit::Pixel);
    // Ascent in pixels is the 100 px size times cell ascent over em; with the ascent above 700 of
    // 1000 checked earlier, that is more than 70 px.
    double ascent = 100.0 * family.GetCellAscent(0) / family.GetEmHeight(0);
    ASSERT_EQ(g.DrawString(u"I", font, PointF(20, 10), typographic, SolidBrush(Color(0, 0, 0))), Status::Ok);
    // Drawing at y = 10 puts the top of the cell there, so the baseline row is 10 plus the ascent,
    // truncated to a whole pixel.
    int baseline = int(10 + ascent);
    // The stem of the I reaches the baseline and does not go below it.
    int x = 20 + 18; // inside the stem of cmr10's I at 100 px
    bool stem_above = false;
    // A 13-pixel window around the guessed stem column keeps the check from hanging on the stem's
    // exact position; three rows up avoids the anti-aliased row at the baseline.
    for (int dx = -6; dx <= 6; ++dx)
        stem_above |= is_glyph_ink(canvas.pixel(x + dx, baseline - 3));
    EXPECT_TRUE(stem_above);
    // Two rows below the baseline the whole row must hold no ink, leaving one row for anti-aliased
    // edges but catching a glyph shifted down by more.
    for (int xx = 0; xx < 200; ++xx)
        EXPECT_FALSE(is_glyph_ink(canvas.pixel(xx, baseline + 2))) << xx;
}

TEST_F(CmFonts, DrawingFollowsTheWorldTransform)
{
    ImageCanvas plain(200, 100), scaled(200, 100);
    Font font(FontFamily("cmr10", &fonts), 20.0f, FontStyleRegular, Unit::Pixel);
    plain.graphics().DrawString(u"AB", font, PointF(10, 10), typographic, SolidBrush(Color(0, 0, 0)));
    // Doubling both axes maps the start point (5, 5) to (10, 10), where the plain text starts, and
    // each glyph covers four times the area.
    scaled.graphics().ScaleTransform(2, 2);
    scaled.graphics().DrawString(u"AB", font, PointF(5, 5), typographic, SolidBrush(Color(0, 0, 0)));
    int a = dark_pixels(plain), b = dark_pixels(scaled);
    EXPECT_GT(a, 20);
    // The tolerance of 1 allows for anti-aliased edge pixels, which do not grow in proportion to
    // area.
    EXPECT_NEAR(double(b) / a, 4.0, 1.0);
    // Measuring does not depend on the world transform.
    RectF m1, m2;
    plain.graphics().MeasureString(u"AB", font, PointF(), typographic, &m1);
    scaled.graphics().MeasureString(u"AB", font, PointF(), typographic, &m2);
    // Widths come back in page units, so the scale set on one graphics leaves them equal.
    EXPECT_FLOAT_EQ(m1.Width, m2.Width);
}

TEST(SystemFonts, WindowsFamiliesResolveToLiberationWithStyles)
{
    for (const char* name : {"Times New Roman", "Arial"}) {
        FontFamily family(name);
        ASSERT_TRUE(family.IsAvailable()) << name;
        // These TrueType faces have a 2048-unit em, unlike the 1000 of the Type 1 faces.
        EXPECT_EQ(family.GetEmHeight(FontStyleRegular), 2048) << name;
        for (int style = 0; style < 4; ++style)
            EXPECT_TRUE(family.IsStyleAvailable(style)) << name << " " << style;
        // Distinct face objects per style show that bold and bold italic are faces of their own,
        // not the regular face reused.
        EXPECT_NE(family.face(FontStyleRegular), family.face(FontStyleBold));
        EXPECT_NE(family.face(FontStyleBold), family.face(FontStyleBoldItalic));
    }
    // Liberation Serif's Windows metrics, as Times New Roman has them.
    FontFamily times("Times New Roman");
    EXPECT_EQ(times.GetCellAscent(0), 1825);
    EXPECT_EQ(times.GetCellDescent(0), 443);
}

TEST(SystemFonts, OtherProgramsFamiliesGoToFontconfigsSubstitutes)
{
    struct Case {
        const char* asked;
        const char* expected; // null: any installed family
    } cases[] = {
        {"Calibri", "Carlito"}, {"Cambria", "Caladea"},     {"Tahoma", nullptr},
        {"Segoe UI", nullptr},  {"MS Sans Serif", nullptr}, {"Times New Roman", "Liberation Serif"},
    };
    for (const Case& c : cases) {
        // A missing expected substitute is reported as a failure and only that case is skipped,
        // rather than skipping the whole test.
        if (c.expected && !FontFamily(c.expected).IsAvailable()) {
            ADD_FAILURE() << c.expected << " is not installed (scripts/packages.txt)";
            continue;
        }
        // Substitute may return another family; the checks after the loop show the plain
        // constructor still needs the exact name.
        FontFamily family = FontFamily::Substitute(c.asked);
        ASSERT_TRUE(family.IsAvailable()) << c.asked;
        if (c.expected) {
            // Only the regular face's family name is compared; cases with a null expectation just
            // need some installed family.
            EXPECT_EQ(family.face(0)->family_name(), c.expected) << c.asked;
        }
        EXPECT_NE(family.face(FontStyleBold), nullptr) << c.asked;
    }
    // The exact-name rule of everything else stays.
    EXPECT_FALSE(FontFamily("Calibri").IsAvailable());
    EXPECT_FALSE(FontFamily("No Such Family Here").IsAvailable());
}

TEST(SystemFonts, TrailingSpacesCountOnlyWhenAsked)
{
    ImageCanvas canvas(10, 10);
    // No collection is given, so the name is looked up among system fonts.
    Font font("Times New Roman", 12.0f);
    StringFormat f = StringFormat::GenericTypographic();
    RectF a, b, c;
    canvas.graphics().MeasureString(u"A", font, PointF(), f, &a);
    canvas.graphics().MeasureString(u"A  ", font, PointF(), f, &b);
    // The typographic format drops trailing spaces, so "A  " measures as "A".
    EXPECT_FLOAT_EQ(a.Width, b.Width);
    f.SetFormatFlags(f.GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces);
    canvas.graphics().MeasureString(u"A  ", font, PointF(), f, &c);
    // With the flag set, two spaces of a 12 pt font must add more than one pixel.
    EXPECT_GT(c.Width, a.Width + 1);
    // GenericDefault pads a sixth of the em on each side.
    RectF d;
    // Padding of 16 / 6 px on each side adds 16 / 3, about 5.33 px, in all.
    canvas.graphics().MeasureString(u"A", font, PointF(), StringFormat::GenericDefault(), &d);
    EXPECT_NEAR(d.Width - a.Width, 16.0 / 3, 0.01); // 12 pt = 16 px
}

TEST(MissingFonts, MissingFamilyDrawsAndMeasuresNothingWithFiniteMetrics)
{
    PrivateFontCollection empty;
    // An unknown system name and a known TeX name in an empty private collection must behave
    // alike.
    for (const FontFamily& family : {FontFamily("No Such Family Here"), FontFamily("cmr10", &empty)}) {
        EXPECT_FALSE(family.IsAvailable());
        EXPECT_EQ(family.GetLastStatus(), Status::FontFamilyNotFound);
        EXPECT_EQ(family.GetEmHeight(0), 0);
        EXPECT_EQ(family.GetCellAscent(0), 0);
        ImageCanvas canvas(100, 50);
        Font font(family, 20.0f);
        EXPECT_FALSE(font.IsAvailable());
        // Drawing must report a status other than Ok, and the ink count after it confirms nothing
        // was drawn.
        EXPECT_NE(canvas.graphics().DrawString(u"Hello", font, PointF(5, 5), StringFormat::GenericTypographic(),
                                               SolidBrush(Color(0, 0, 0))),
                  Status::Ok);
        EXPECT_EQ(dark_pixels(canvas), 0);
        // The box is pre-filled with non-zero values so the checks show MeasureString overwrites
        // it: X becomes the origin's 7, width and height become zero.
        RectF box(1, 2, 3, 4);
        canvas.graphics().MeasureString(u"Hello", font, PointF(7, 8), StringFormat::GenericTypographic(), &box);
        EXPECT_FLOAT_EQ(box.X, 7);
        EXPECT_FLOAT_EQ(box.Width, 0);
        EXPECT_FLOAT_EQ(box.Height, 0);
    }
}

TEST(MissingFonts, BadFontBytesAreRefused)
{
    PrivateFontCollection fonts;
    const char junk[] = "not a font at all, just some bytes";
    // sizeof junk includes the terminating null, so the whole string and its null are offered.
    EXPECT_NE(fonts.AddMemoryFont(junk, sizeof junk, "junk"), Status::Ok);
    EXPECT_NE(fonts.AddMemoryFont(nullptr, 0, "none"), Status::Ok);
    // Neither refused font may leave a family behind.
    EXPECT_EQ(fonts.GetFamilyCount(), 0);
}

TEST(HostileText, AbsurdSizesLeaveTheSurfaceUsable)
{
    ImageCanvas canvas(60, 60);
    Graphics& g = canvas.graphics();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN, zero, negative, enormous and merely large sizes; draw results go unchecked, only that
    // the graphics stays usable afterwards.
    for (float size : {nan, 0.0f, -5.0f, 1e30f, 1e7f}) {
        Font font("Arial", size);
        g.DrawString(u"Wide", font, PointF(0, 0), StringFormat::GenericTypographic(), SolidBrush(Color(0, 0, 0)));
    }
    // Stretched far along one axis only.
    for (double stretch : {6000.0, 200.0}) {
        // Stretching only the x axis makes glyphs thousands of times wider than tall; the 6000
        // stretch uses a 1-unit world-unit font.
        g.ScaleTransform(stretch, 1);
        g.DrawString(u"x + 2 = 5 Wide", Font("Arial", stretch == 200.0 ? 10.0f : 1.0f, 0, Unit::World), PointF(0, 0),
                     StringFormat::GenericTypographic(), SolidBrush(Color(0, 0, 0)));
        // Resetting makes each stretch start from the identity and leaves later drawing unscaled.
        g.ResetTransform();
    }
    Font ok("Arial", 10.0f);
    // A start x of 1e30 lies far outside any pixel coordinate range.
    g.DrawString(u"Hi", ok, PointF(float(1e30), 0), StringFormat::GenericTypographic(), SolidBrush(Color(0, 0, 0)));
    // After all of the above an ordinary fill must still succeed and land: (12, 12) is inside the
    // 10 to 15 square.
    EXPECT_EQ(g.FillRectangle(SolidBrush(Color(0, 0, 0)), 10, 10, 5, 5), Status::Ok);
    EXPECT_TRUE(is_glyph_ink(canvas.pixel(12, 12)));
}

TEST(PrivateTrueType, MemoryFontIsFoundByItsGivenAndItsOwnName)
{
    const std::string path = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "fonts-liberation2 not installed";
    PrivateFontCollection fonts;
    // Added under the alias myserif; the loop shows its own family name, in either case, finds it
    // too.
    ASSERT_EQ(fonts.AddFontFile(path, "myserif"), Status::Ok);
    for (const char* name : {"myserif", "Liberation Serif", "liberation serif"}) {
        FontFamily family(name, &fonts);
        EXPECT_TRUE(family.IsAvailable()) << name;
        EXPECT_EQ(family.GetEmHeight(0), 2048) << name;
    }
    // Not among the private fonts: "Times New Roman" is a system name only.
    EXPECT_FALSE(FontFamily("Times New Roman", &fonts).IsAvailable());
    // Same advances as the installed family.
    ImageCanvas canvas(4, 4);
    RectF a, b;
    StringFormat f = StringFormat::GenericTypographic();
    canvas.graphics().MeasureString(u"Quizmint", Font(FontFamily("myserif", &fonts), 12.0f), PointF(), f, &a);
    // Times New Roman is resolved among system fonts, which the earlier tests tie to Liberation
    // Serif, so the two widths are equal.
    canvas.graphics().MeasureString(u"Quizmint", Font("Times New Roman", 12.0f), PointF(), f, &b);
    // More than 10 keeps the equality from passing with both widths zero.
    EXPECT_GT(a.Width, 10);
    EXPECT_FLOAT_EQ(a.Width, b.Width);
}
