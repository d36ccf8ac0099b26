// The DVI renderer on an image surface: every error it reports, damaged DVI failing
// cleanly with the surface's state restored, rules, colours, strokes, arrows, the map
// switch, and whole pages made by Debian's TeX.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/graphics/brush.h"
#include "platform/graphics/image_canvas.h"
#include "platform/graphics/string_format.h"
#include "tex/dvi/dvi_renderer.h"
#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"
#include "tex/fonts/dvi_font.h"
#include "tex_dvi_builder.h"
#include "tex_dvi_support.h"

namespace {

using dvitest::DviBuilder;
using dvitest::kPoint;
using texwx::DviRenderer;

// Pixels per point at 96 dpi for TeX's points (72.27 to the inch).
constexpr double kPixelsPerPoint = 96.0 / 72.27;

// Compares all six affine elements within 1e-9.
void expect_matrix_near(const gfx::Matrix& got, const gfx::Matrix& want)
{
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got.elements()[i], want.elements()[i], 1e-9) << "element " << i;
}

bool is_dark(gfx::Color c)
{
    // Transparent pixels and light ones (R+G+B of 300 or more) do not count.
    return c.GetA() > 0 && c.GetR() + c.GetG() + c.GetB() < 300;
}

// Counts dark pixels in the half-open rectangle [x0, x1) × [y0, y1).
int ink(const gfx::ImageCanvas& canvas, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += is_dark(canvas.pixel(x, y));
    return count;
}

int ink(const gfx::ImageCanvas& canvas)
{
    return ink(canvas, 0, 0, canvas.width(), canvas.height());
}

void draw(gfx::ImageCanvas& canvas, const std::string& dvi, double scale = 1.0)
{
    // Drawing mode with no label map: the renderer paints on the canvas and records nothing.
    DviRenderer renderer(DviRenderer::drawing, &canvas.graphics(), dvi, scale, nullptr);
    renderer.render();
}

// A page holding a 10pt square rule whose bottom-left corner is 20pt down.
DviBuilder square_page()
{
    // The caller adds the rule and the eop; the 20pt down puts the rule's baseline about 26.6
    // pixels from the top.
    DviBuilder b;
    b.pre().bop().down(20 * kPoint);
    return b;
}

struct ErrorCase {
    const char* what;
    std::string dvi;
    int mode;
    const char* message;
};

TEST(TexDviRenderer, EveryErrorHasItsTextAndLeavesTheSurfaceAsItWas)
{
    const std::string rule_page = square_page().set_rule(10 * kPoint, 10 * kPoint).eop().bytes();
    // pre's arguments go in the order mag, num, den, as the "num 0" and "den 0" cases show; the
    // id-3 preamble is written byte by byte instead.
    const ErrorCase cases[] = {
        {"opcode 250", DviBuilder().pre().bop().byte(250).bytes(), DviRenderer::drawing, "unknown opcode encountered"},
        {"opcode 255", DviBuilder().pre().byte(255).bytes(), DviRenderer::measuring, "unknown opcode encountered"},
        {"preamble id 3", DviBuilder().byte(247).byte(3).be(25400000, 4).be(473628672, 4).be(1000, 4).byte(0).bytes(),
         DviRenderer::drawing, "incompatible DVI format"},
        {"num 0", DviBuilder().pre(1000, 0).bytes(), DviRenderer::measuring, "incompatible DVI format"},
        {"den 0", DviBuilder().pre(1000, 25400000, 0).bytes(), DviRenderer::drawing, "incompatible DVI format"},
        {"mag 0", DviBuilder().pre(0).bytes(), DviRenderer::measuring, "incompatible DVI format"},
        {"font defined twice", DviBuilder().pre().fnt_def(3, "cmr10").fnt_def(3, "cmr10").bytes(),
         DviRenderer::measuring, "DVI file attempted to redefine a font"},
        {"unknown drawing special", DviBuilder().pre().bop().special("!frobnicate 1 2").bytes(), DviRenderer::drawing,
         "unknown special: !frobnicate 1 2"},
        {"blank drawing special", DviBuilder().pre().bop().special("!").bytes(), DviRenderer::drawing,
         "unknown special: !"},
        {"arrow direction up", DviBuilder().pre().bop().special("!endarrw 1 1 1 up").bytes(), DviRenderer::drawing,
         "Invalid arrow direction"},
        {"arrow without direction", DviBuilder().pre().bop().special("!endarrw 1 1 1").bytes(), DviRenderer::drawing,
         "Invalid arrow direction"},
        {"pop on an empty stack", DviBuilder().pre().bop().push().pop().pop().bytes(), DviRenderer::measuring,
         "DVI pop without a matching push"},
        {"pop before any push", rule_page + DviBuilder().pop().bytes(), DviRenderer::drawing,
         "DVI pop without a matching push"},
        {"preamble cut short", DviBuilder().pre().bytes().substr(0, 9), DviRenderer::drawing, "truncated DVI command"},
        {"bop cut short", DviBuilder().pre().bop().bytes().substr(0, 40), DviRenderer::measuring,
         "truncated DVI command"},
        {"rule cut short", rule_page.substr(0, rule_page.size() - 4), DviRenderer::drawing, "truncated DVI command"},
        {"xxx4 of 4 GB", DviBuilder().pre().bop().byte(242).be(0xFFFFFFFFu, 4).text("abc").bytes(),
         DviRenderer::measuring, "truncated DVI command"},
        {"xxx1 longer than the rest", DviBuilder().pre().bop().byte(239).byte(200).text("label").bytes(),
         DviRenderer::drawing, "truncated DVI command"},
        {"font name longer than the rest",
         DviBuilder()
             .pre()
             .byte(243)
             .byte(1)
             .be(0, 4)
             .be(655360, 4)
             .be(655360, 4)
             .byte(255)
             .byte(255)
             .text("cmr10")
             .bytes(),
         DviRenderer::drawing, "truncated DVI command"},
        {"right4 cut short", DviBuilder().pre().bop().byte(146).byte(1).bytes(), DviRenderer::drawing,
         "truncated DVI command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh canvas for each case, so the ink check below only sees this case's drawing.
        gfx::ImageCanvas canvas(64, 64);
        gfx::Graphics& g = canvas.graphics();
        g.SetPageUnit(gfx::Unit::Millimeter);
        const gfx::Matrix before(1, 0, 0, 1, 3, 4);
        // A non-identity transform and a millimetre unit, so that any failure to restore them
        // shows up after the error.
        g.SetTransform(before);
        texwx::DviLabelMap labels;
        // Only measuring mode receives a label map.
        DviRenderer renderer(c.mode, &g, c.dvi, 1.0, c.mode == DviRenderer::measuring ? &labels : nullptr);
        try {
            renderer.render();
            ADD_FAILURE() << "no error";
        } catch (const texwx::DviError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(g.GetPageUnit(), gfx::Unit::Millimeter);
        expect_matrix_near(g.GetTransform(), before);
        // The surface still draws after the failed pass.
        EXPECT_EQ(g.FillRectangle(gfx::SolidBrush(gfx::Color(0, 0, 0)), 0, 0, 2, 2), gfx::Status::Ok);
        EXPECT_GT(ink(canvas), 0);
    }
}

TEST(TexDviRenderer, ASecondPassAfterThePostambleIsRefused)
{
    gfx::ImageCanvas canvas(16, 16);
    const std::string dvi = DviBuilder().pre().bop().eop().post().bytes();
    DviRenderer renderer(DviRenderer::drawing, &canvas.graphics(), dvi, 1.0, nullptr);
    renderer.render();
    try {
        // After the postamble has been read, a second render on the same renderer is refused.
        renderer.render();
        FAIL() << "no error";
    } catch (const texwx::DviError& e) {
        EXPECT_STREQ(e.what(), "attempted to reuse a DviRenderer");
    }
}

TEST(TexDviRenderer, DrawingSpecialsAreIgnoredWhenMeasuring)
{
    gfx::ImageCanvas canvas(16, 16);
    texwx::DviLabelMap labels;
    const std::string dvi =
        DviBuilder().pre().bop().special("!frobnicate").special("!endarrw 1 1 1 up").special("here").eop().bytes();
    DviRenderer renderer(DviRenderer::measuring, &canvas.graphics(), dvi, 1.0, &labels);
    // In measuring mode, specials starting with "!" are skipped, even invalid ones, while any
    // other special's text becomes a label.
    EXPECT_NO_THROW(renderer.render());
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels["here"].size(), 1u);
    EXPECT_EQ(ink(canvas), 0);
}

TEST(TexDviRenderer, EmptyOrUnfinishedDviEndsQuietly)
{
    gfx::ImageCanvas canvas(16, 16);
    EXPECT_NO_THROW(draw(canvas, std::string()));
    // Neither an empty input nor a page without eop or postamble raises an error.
    EXPECT_NO_THROW(draw(canvas, DviBuilder().pre().bop().bytes()));
    EXPECT_EQ(ink(canvas), 0);
}

TEST(TexDviRenderer, RulesFillUpFromTheBaselineAndMoveRight)
{
    gfx::ImageCanvas canvas(80, 40);
    // A zero-height rule draws nothing but moves h; a negative put_rule changes nothing.
    draw(canvas, square_page()
                     .set_rule(0, 10 * kPoint)
                     .put_rule(-kPoint, 30 * kPoint)
                     .set_rule(10 * kPoint, 10 * kPoint)
                     .put_rule(10 * kPoint, 10 * kPoint)
                     .set_rule(10 * kPoint, 10 * kPoint)
                     .eop()
                     .bytes());
    // 10 × 96 / 72.27 ≈ 13.28 and 20 × 96 / 72.27 ≈ 26.56 pixels, truncated.
    const int side = static_cast<int>(10 * kPixelsPerPoint); // 13 pixels
    const int base = static_cast<int>(20 * kPixelsPerPoint); // 26 pixels
    EXPECT_EQ(ink(canvas, 0, 0, side - 1, 40), 0);
    // The first square lies from x 13.28 to 26.56; the interior band checked is 12 × 11 pixels,
    // all dark.
    EXPECT_EQ(ink(canvas, side + 1, base - side + 1, 2 * side, base - 1), (side - 1) * (side - 2));
    EXPECT_GT(ink(canvas, 2 * side + 2, base - side + 1, 3 * side, base - 1), 0);
    EXPECT_EQ(ink(canvas, 3 * side + 2, 0, 80, 40), 0); // put_rule left h where it was
    EXPECT_EQ(ink(canvas, 0, base + 1, 80, 40), 0);     // nothing below the baseline
}

TEST(TexDviRenderer, ColourSpecialTakesTheLowByteOfEachComponent)
{
    gfx::ImageCanvas canvas(40, 40);
    // Only the low byte of each component is used: 300 − 256 gives red 44, and 513 − 512 gives
    // blue 1.
    draw(canvas, square_page().special("!rgb 300 0 513").set_rule(10 * kPoint, 10 * kPoint).eop().bytes());
    const gfx::Color c = canvas.pixel(6, 20);
    EXPECT_EQ(c.GetR(), 44);
    EXPECT_EQ(c.GetG(), 0);
    EXPECT_EQ(c.GetB(), 1);
    EXPECT_EQ(c.GetA(), 255);
}

TEST(TexDviRenderer, WhiteDrawingReplacesTheBlackBrush)
{
    gfx::ImageCanvas canvas(40, 40);
    canvas.clear(gfx::Color(0, 0, 255));
    TexResult result(square_page().set_rule(10 * kPoint, 10 * kPoint).eop().bytes());
    // The last argument paints in white instead of black; the blue background outside the square
    // stays untouched.
    result.draw(&canvas.graphics(), 1.0, true);
    EXPECT_EQ(canvas.pixel(6, 20), gfx::Color(255, 255, 255));
    EXPECT_EQ(canvas.pixel(30, 20), gfx::Color(0, 0, 255));
}

TEST(TexDviRenderer, MillimetrePageUnitAndMagnificationPlaceTheDrawing)
{
    gfx::ImageCanvas canvas(120, 120);
    gfx::Graphics& g = canvas.graphics();
    g.SetPageUnit(gfx::Unit::Millimeter);
    g.SetTransform(gfx::Matrix(1, 0, 0, 1, 10, 5)); // 37.8 and 18.9 pixels
    DviBuilder b;
    // Magnification 2000 doubles every distance and size on the page.
    b.pre(2000).bop().down(20 * kPoint).set_rule(10 * kPoint, 10 * kPoint).eop();
    TexResult(b.bytes()).draw(&g, 1.0, false);
    EXPECT_EQ(g.GetPageUnit(), gfx::Unit::Millimeter);
    expect_matrix_near(g.GetTransform(), gfx::Matrix(1, 0, 0, 1, 10, 5));
    // At magnification 2000 the square is 26.6 pixels wide with its base 53 pixels down.
    EXPECT_TRUE(is_dark(canvas.pixel(38 + 13, 19 + 40)));
    EXPECT_TRUE(is_dark(canvas.pixel(38 + 24, 19 + 30)));
    EXPECT_FALSE(is_dark(canvas.pixel(38 + 30, 19 + 40)));
    EXPECT_FALSE(is_dark(canvas.pixel(30, 19 + 40)));
}

TEST(TexDviRenderer, StrokeRulesDrawALineBetweenTwoRules)
{
    gfx::ImageCanvas canvas(100, 100);
    DviBuilder b;
    // !bgnstrk makes the next put_rule mark the start of a line instead of drawing a square.
    b.pre().bop().down(10 * kPoint).special("!bgnstrk").put_rule(kPoint, kPoint);
    // !endstrk makes this put_rule mark the line's end; the line is drawn between the two rule
    // positions.
    b.right(50 * kPoint).down(50 * kPoint).special("!endstrk").put_rule(kPoint, 2 * kPoint);
    // After the stroke the state is back to plain rules.
    b.right(-50 * kPoint).put_rule(5 * kPoint, 5 * kPoint).eop();
    draw(canvas, b.bytes());
    // The line runs from (0, 13.3) to (66.4, 78.4): its middle is dark.
    EXPECT_TRUE(is_dark(canvas.pixel(33, 46)) || is_dark(canvas.pixel(33, 45)) || is_dark(canvas.pixel(33, 47)));
    // No square at the stroke's start.
    EXPECT_FALSE(is_dark(canvas.pixel(1, 12)));
    // The plain rule at the end.
    EXPECT_TRUE(is_dark(canvas.pixel(2, 78)));
}

TEST(TexDviRenderer, ArrowsArchAboveOrBelowTheirEnds)
{
    struct Case {
        const char* special;
        bool started;
        int peak_y; // where the middle of the arc lies
    };
    // Ends at y = 60 pixels (45pt), 2 * 75 pixels apart; ry = 20pt = 26.6 pixels.
    const Case cases[] = {
        {"!endarrw 1 65536 1310720 both", true, 60 - 27},
        {"!endarrw 1 65536 1310720 none down", true, 60},
        {"!endarrw 1 65536 1310720 right", true, 60 - 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.special);
        gfx::ImageCanvas canvas(200, 120);
        DviBuilder b;
        // !bgnarrw at h = 10pt and !endarrw at h = 120pt, so the arc's middle lies at 65pt.
        b.pre().bop().down(45 * kPoint).right(10 * kPoint).special("!bgnarrw 1").right(110 * kPoint);
        b.special(c.special).eop();
        draw(canvas, b.bytes());
        const int mid_x = static_cast<int>(65 * kPixelsPerPoint);
        const int y = c.peak_y;
        // There must be ink within a few pixels of where the arc's middle is expected.
        EXPECT_GT(ink(canvas, mid_x - 2, y - 3, mid_x + 3, y + 3), 0);
        // Nothing on the far side of the ends' line.
        if (y < 60)
            EXPECT_EQ(ink(canvas, mid_x - 2, 64, mid_x + 3, 120), 0);
        else
            EXPECT_EQ(ink(canvas, mid_x - 2, 0, mid_x + 3, 56), 0);
    }
    // An arrow whose start was never set starts at the origin; a used start is removed.
    gfx::ImageCanvas canvas(200, 120);
    DviBuilder b;
    // !endarrw with no earlier !bgnarrw must still draw from the origin to here, without raising
    // an error.
    b.pre().bop().down(45 * kPoint).right(100 * kPoint).special("!endarrw 7 65536 655360 none down").eop();
    EXPECT_NO_THROW(draw(canvas, b.bytes()));
    EXPECT_GT(ink(canvas, 0, 40, 200, 62), 0);
}

TEST(TexDviRenderer, MapSwitchDecidesWhetherPutCodesNameCharactersOrTheFontsOwnCodes)
{
    if (dvitest::program_fonts() == nullptr)
        GTEST_SKIP() << "no fonts.dat";
    // Code 163 names the pound sign; the TeX font's own place 163 holds its Theta.
    auto page = [](bool toggle, std::uint32_t code) {
        DviBuilder b;
        b.pre().bop().fnt_def(0, "cmr10", 30).fnt_num(0).down(40 * kPoint).right(5 * kPoint);
        if (toggle)
            b.special("!tx");
        b.put2(code).eop();
        return b.bytes();
    };
    gfx::ImageCanvas named(60, 80), own(60, 80), theta(60, 80);
    draw(named, page(false, 0xA3));
    draw(own, page(true, 0xA3));
    DviBuilder b;
    b.pre().bop().fnt_def(0, "cmr10", 30).fnt_num(0).down(40 * kPoint).right(5 * kPoint).set_char(2).eop();
    draw(theta, b.bytes());
    EXPECT_GT(ink(named), 10);
    // After !tx the put code picks the TeX font's own slot, so it draws exactly what set_char 2
    // draws in the same font.
    EXPECT_EQ(ink(own), ink(theta));
    EXPECT_NE(ink(named), ink(theta));
}

TEST(TexDviRenderer, WideCharactersBeyondATexFontComeFromAStandIn)
{
    if (dvitest::program_fonts() == nullptr)
        GTEST_SKIP() << "no fonts.dat";
    // Wide characters a question may hold (a euro sign, a trade mark, a Greek capital):
    // drawn from the TeX font where it has them, else from the stand-in.
    for (const std::uint32_t code : {0x20ACu, 0x2122u, 0x03A9u}) {
        for (const char* font : {"cmr10", "cmbx10", "cmti10"}) {
            gfx::ImageCanvas canvas(60, 80);
            DviBuilder b;
            b.pre().bop().fnt_def(0, font, 20).fnt_num(0).down(40 * kPoint).right(5 * kPoint).put2(code).eop();
            draw(canvas, b.bytes());
            EXPECT_GT(ink(canvas), 10) << font << " U+" << std::hex << code;
            // On the baseline, as the engine measured it: nothing far above or below.
            const int base = static_cast<int>(40 * kPixelsPerPoint);
            EXPECT_EQ(ink(canvas, 0, 0, 60, base - 30), 0) << font << " U+" << std::hex << code;
            EXPECT_EQ(ink(canvas, 0, base + 8, 60, 80), 0) << font << " U+" << std::hex << code;
            int width = 0, height = 0, depth = 0;
            // measure_glyph gives sizes in scaled points, 65536 to the point, so the checks ask
            // for more than 5pt of width and 10pt of height.
            measure_glyph(font, static_cast<std::uint16_t>(code), 20, &width, &height, &depth);
            EXPECT_GT(width, 5 * 65536) << font << " U+" << std::hex << code;
            EXPECT_GT(height, 10 * 65536) << font << " U+" << std::hex << code;
        }
    }
    // A character the TeX font has is still its own.
    gfx::ImageCanvas own(60, 80), set(60, 80);
    DviBuilder put, plain;
    put.pre().bop().fnt_def(0, "cmr10", 20).fnt_num(0).down(40 * kPoint).right(5 * kPoint).put2('A').eop();
    plain.pre().bop().fnt_def(0, "cmr10", 20).fnt_num(0).down(40 * kPoint).right(5 * kPoint).set_char('A').eop();
    draw(own, put.bytes());
    draw(set, plain.bytes());
    // put2 of a code the TeX font holds must draw the same as set_char of it.
    EXPECT_EQ(ink(own), ink(set));
}

// Pixels where the two canvases differ.
int differing_pixels(const gfx::ImageCanvas& a, const gfx::ImageCanvas& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += is_dark(a.pixel(x, y)) != is_dark(b.pixel(x, y));
    return count;
}

TEST(TexDviRenderer, WideCharactersAreDrawnAsTheCharactersTheyName)
{
    if (dvitest::program_fonts() == nullptr)
        GTEST_SKIP() << "no fonts.dat";
    // Characters a teacher types (they reach TeX as \U+XXXX): those the TeX font's layout
    // lacks come out exactly as the stand-in that draws the euro sign draws them, whatever
    // their code, also where the TeX font's own place of that code holds another glyph.
    const std::u16string typed = u"\u00A3\u00A5\u00A7\u00A9\u00B1\u00B5\u00C0\u00C4\u00E9\u00F1"
                                 u"\u0141\u0151\u0161\u017E<>{|}\"^_\u20AC";
    for (const char* font : {"cmr10", "cmbx10", "cmti10", "cmmi10"}) {
        // The third argument is pixels per point for the host font, here 96/72.
        const DviFont tex_font(std::string_view(font), 20, 96.0 / 72.0);
        const DviFont::Glyph euro = tex_font.wide_glyph(0x20AC);
        // The euro sign must come from a font other than the TeX font itself.
        ASSERT_NE(euro.font, &tex_font.font()) << font;
        for (const char16_t c : typed) {
            gfx::ImageCanvas drawn(60, 80), expected(60, 80);
            DviBuilder b;
            b.pre().bop().fnt_def(0, font, 20).fnt_num(0).down(40 * kPoint).right(5 * kPoint).put2(c).eop();
            draw(drawn, b.bytes());
            // DrawString puts the top of the line at the point, so subtracting the ascent from the
            // baseline's y places the glyph on the baseline.
            const gfx::PointF at(static_cast<float>(5 * kPixelsPerPoint),
                                 static_cast<float>(40 * kPixelsPerPoint - euro.ascent));
            gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
            format.SetFormatFlags(gfx::StringFormatFlagsNoFitBlackBox);
            expected.graphics().DrawString(std::u16string(1, c), *euro.font, at, format,
                                           gfx::SolidBrush(gfx::Color(0, 0, 0)));
            EXPECT_GT(ink(expected), 5) << font << " U+" << std::hex << int(c);
            // Up to two pixels may differ, to allow for rasterising the same glyph through
            // different paths.
            EXPECT_LE(differing_pixels(drawn, expected), 2) << font << " U+" << std::hex << int(c);
            // Measured as drawn, so the engine leaves it the room it takes.
            int width = 0, height = 0, depth = 0;
            measure_glyph(font, c, 20, &width, &height, &depth);
            EXPECT_GT(width, 2 * 65536) << font << " U+" << std::hex << int(c);
        }
    }
    // Characters the text font's own layout holds stay the TeX font's: a comma, an inverted
    // question mark, a sharp s, an OE.
    for (const auto& [unicode, tex_code] :
         {std::pair<char16_t, int>{u',', 44}, {u'\u00BF', 62}, {u'\u00DF', 25}, {u'\u0152', 30}}) {
        gfx::ImageCanvas put(60, 80), set(60, 80);
        DviBuilder wide, plain;
        wide.pre().bop().fnt_def(0, "cmr10", 20).fnt_num(0).down(40 * kPoint).right(5 * kPoint).put2(unicode).eop();
        plain.pre().bop().fnt_def(0, "cmr10", 20).fnt_num(0).down(40 * kPoint).right(5 * kPoint);
        plain.set_char(static_cast<std::uint32_t>(tex_code)).eop();
        draw(put, wide.bytes());
        draw(set, plain.bytes());
        EXPECT_GT(ink(set), 3) << tex_code;
        EXPECT_EQ(differing_pixels(put, set), 0) << tex_code;
    }
}

TEST(TexDviRenderer, TextRunsSitOnTheirBaseline)
{
    if (dvitest::program_fonts() == nullptr)
        GTEST_SKIP() << "no fonts.dat";
    gfx::ImageCanvas canvas(120, 60);
    DviBuilder b;
    b.pre().bop().fnt_def(0, "cmr10", 20).fnt_num(0).down(30 * kPoint).right(2 * kPoint);
    b.set_char('H').set_char('H').eop();
    draw(canvas, b.bytes());
    const int base = static_cast<int>(30 * kPixelsPerPoint); // 39.8
    // Two H's sit in the 20 pixels above the baseline and hold more than 100 dark pixels.
    EXPECT_GT(ink(canvas, 0, base - 20, 120, base), 100);
    EXPECT_EQ(ink(canvas, 0, base + 1, 120, 60), 0); // H has no depth
    EXPECT_EQ(ink(canvas, 0, 0, 120, base - 20), 0); // and is 13.7pt tall at 20pt
}

TEST(TexDviRenderer, PagesMadeByTexDraw)
{
    if (!dvitest::have_tex())
        GTEST_SKIP() << "Debian's tex is not installed";
    if (dvitest::program_fonts() == nullptr)
        GTEST_SKIP() << "no fonts.dat";
    const std::string dvi = dvitest::dvi_from_tex(dvitest::data_source("tex_dvi_formula.tex"));
    ASSERT_FALSE(dvi.empty());
    gfx::ImageCanvas canvas(816, 1056);
    TexResult result(dvi);
    // Draws a full page built from the formula source; it must finish without error and leave
    // substantial ink.
    EXPECT_NO_THROW(result.draw(&canvas.graphics(), 1.0, false));
    EXPECT_GT(ink(canvas), 1000);
}

} // namespace

namespace {

TEST(TexDviRenderer, DrawsThroughAWxGraphicsContext)
{
    gfx::ImageCanvas canvas(40, 40);
    wxGraphicsContext* context = canvas.context();
    // Without a graphics context there is no wx path to test.
    if (context == nullptr)
        GTEST_SKIP() << "no Cairo renderer in wx";
    TexResult(square_page().set_rule(10 * kPoint, 10 * kPoint).eop().bytes()).draw(context, 1.0, false);
    EXPECT_TRUE(is_dark(canvas.pixel(6, 20)));
    EXPECT_FALSE(is_dark(canvas.pixel(30, 20)));
}

} // namespace

namespace {

TEST(TexDviRenderer, RightToLeftRunsMoveByTheirMeasuredWidth)
{
    const std::string sans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    gfx::PrivateFontCollection fonts;
    // Registers the file under the family name the Arabic font is looked up by.
    if (fonts.AddFontFile(sans, "ALMohanad") != gfx::Status::Ok)
        GTEST_SKIP() << "no Liberation Sans to stand in for an Arabic font";
    set_font_collection(&fonts);
    // Codes 33 and 45 of the Arabic layout are "!" and "-".
    DviBuilder b;
    b.pre().bop().fnt_def(0, "aealmohanad", 20).fnt_num(0).down(30 * kPoint);
    b.set_char(33).set_char(45).special("after").eop();
    gfx::ImageCanvas canvas(120, 60);
    texwx::DviLabelMap labels;
    DviRenderer measuring(DviRenderer::measuring, &canvas.graphics(), b.bytes(), 1.0, &labels);
    // Measuring records where the "after" special falls once the two right-to-left characters have
    // been set.
    measuring.render();
    DviFont font(std::string_view("aealmohanad"), 20, 96.0 / 72.0);
    ASSERT_TRUE(font.right_to_left());
    ASSERT_TRUE(font.available());
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(gfx::StringFormatFlagsNoFitBlackBox);
    gfx::RectF box;
    canvas.graphics().SetPageUnit(gfx::Unit::Pixel);
    ASSERT_EQ(canvas.graphics().MeasureString(std::u16string(u"!-"), font.font(), gfx::PointF(0, 0), format, &box),
              gfx::Status::Ok);
    ASSERT_GT(box.Width, 5);
    ASSERT_EQ(labels["after"].size(), 1u);
    // Millimetres at 96 pixels to the inch.
    EXPECT_NEAR(labels["after"][0].first, box.Width * 25.4 / 96.0, 0.01);
    draw(canvas, b.bytes());
    EXPECT_GT(ink(canvas), 10);
    set_font_collection(dvitest::program_fonts());
}

} // namespace
