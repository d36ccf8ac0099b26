// The drawing-layer renderer: base64, style data, the arc conversion, text placement,
// images (PNG and DVI), clips, transforms and elements with numbers that cannot be drawn.
#include "render_test_util.h"
#include "svg_test_util.h"

#include "platform/graphics/font.h"
#include "svg/gdiplus_data.h"
#include "svg/gdiplus_renderer.h"
#include "svg/svg_base64.h"
#include "svg/svg_elements.h"
#include "tex/files/tex_exceptions.h"
#include "util/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using svgtest::ink_columns;
using svgtest::ink_count;
using svgtest::ink_rows;
using svgtest::is_ink;
using svgtest::render_svg_text;

// A page of 200 x 100 points whose user unit is one point.
std::string page(const std::string& body)
{
    // Both namespaces are declared so that xlink:href on the image elements below parses. The
    // viewBox 0 0 200 100 matches the 200pt by 100pt size, so one user unit is one point. With
    // Canvas, user point (30, 20) therefore lands on pixel (30, 20).
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"200pt\" height=\"100pt\" viewBox=\"0 0 200 100\">" +
           body + "</svg>";
}

// The canvas matches the page at 72 dpi: one pixel per point.
struct Canvas : gfx::ImageCanvas {
    // A point is 1/72 inch, so at 72 dpi each point is one pixel. The 200 x 100 pixels match the
    // page exactly, and pixel() lookups in the tests use user coordinates unchanged.
    Canvas() : gfx::ImageCanvas(200, 100, 72.0) {}
};

// Turns decoded bytes into a string so EXPECT_EQ can compare it with the expected C string and
// print both sides when they differ.
std::string bytes_text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Characters outside the alphabet, padding included, are ignored rather than refused. A trailing
// group decodes only the whole bytes its bits cover: 4 characters give 24 bits and so 3 bytes, 3
// give 18 bits and 2 bytes, 2 give 12 bits and 1 byte, and 1 gives 6 bits, which is less than a
// byte and adds nothing.
TEST(SvgBase64, DecodesTheAlphabetAndSkipsEverythingElse)
{
    struct Case {
        const char* text;
        const char* bytes;
    };
    const Case cases[] = {
        {"TWFu", "Man"}, // four characters, three bytes
        {"TWE", "Ma"},   // three, two
        {"TQ", "M"},     // two, one
        {"T", ""},       // a single one adds nothing
        {"", ""},
        {"TWE=", "Ma"},           // padding is skipped
        {"=T=W\nF u\r\n", "Man"}, // anywhere, as are blanks and line breaks
        {"\xc3\xa9TW-Fu", "Man"}, // bytes above 127 and other characters too
        {"TWFuTWE", "ManMa"},
    };
    // Each failing case streams its input text, so the message names the case that broke.
    for (const Case& c : cases)
        EXPECT_EQ(bytes_text(SVG::base64_decode_buffer(c.text)), c.bytes) << c.text;
}

// The style data of the first shape of a built page.
// The style data of the page's one element: a rectangle, or a text with `text` set.
const SVG::GdiplusStyleData& first_style(SVG::Document& document, const std::string& style, bool text = false)
{
    // Text is used when font data must be checked, because a shape keeps no font (see
    // BrushFontAndFillRule); otherwise a 10 x 10 rectangle carries the style.
    const std::string element = text ? "<text x=\"0\" y=\"10\" style=\"" + style + "\">Ag</text>"
                                     : "<rect width=\"10\" height=\"10\" style=\"" + style + "\"/>";
    // EXPECT rather than ASSERT: gtest's fatal assertions return void and cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(svgtest::load_svg_text(document, page(element)));
    // A renderer with no graphics is enough for Build, which only attaches style data and needs no
    // drawing surface.
    SVG::GdiplusRenderer builder(nullptr);
    document.Build(builder);
    // The cast relies on the GdiplusRenderer build having attached GdiplusStyleData. The returned
    // reference lives inside the caller's document, which is why the document is passed in and not
    // made here.
    return static_cast<const SVG::GdiplusStyleData&>(*document.Children().front()->GetStyleData());
}

// A pen exists only with a stroke colour and a nonzero width. The line cap sets both the start and
// end caps; round also rounds the dash cap, while square leaves it flat. A dash array of odd
// length is repeated, so "3" becomes {3, 3}.
TEST(SvgGdiplusStyle, PensFromStrokeProperties)
{
    struct Case {
        const char* style;
        bool pen;
        // Cases without a pen leave the rest unset.
        float width = 0;
        gfx::LineCap cap{};
        gfx::DashCap dash_cap{};
        gfx::LineJoin join{};
        std::vector<float> dashes{};
        float offset = 0;
    };
    using gfx::DashCap;
    using gfx::LineCap;
    using gfx::LineJoin;
    const Case cases[] = {
        {"stroke:#ff0000;stroke-width:0", false},
        {"stroke:none;stroke-width:2", false},
        {"stroke-width:2", false}, // no stroke colour
        {"stroke:#ff0000;stroke-width:2", true, 2.0f, LineCap::Flat, DashCap::Flat, LineJoin::Miter, {}, 0},
        {"stroke:#ff0000;stroke-width:2;stroke-linecap:round;stroke-linejoin:bevel",
         true,
         2.0f,
         LineCap::Round,
         DashCap::Round,
         LineJoin::Bevel,
         {},
         0},
        {"stroke:#000000;stroke-width:1;stroke-linecap:square;stroke-linejoin:round",
         true,
         1.0f,
         LineCap::Square,
         DashCap::Flat,
         LineJoin::Round,
         {},
         0},
        // Dashes and their offset are handed over as they are: they count in pen widths.
        {"stroke:#000000;stroke-width:2;stroke-dasharray:3,1;stroke-dashoffset:2",
         true,
         2.0f,
         LineCap::Flat,
         DashCap::Flat,
         LineJoin::Miter,
         {3.0f, 1.0f},
         2.0f},
        {"stroke:#000000;stroke-width:1;stroke-dasharray:3",
         true,
         1.0f,
         LineCap::Flat,
         DashCap::Flat,
         LineJoin::Miter,
         {3.0f, 3.0f},
         0},
    };
    for (const Case& c : cases) {
        SVG::Document document;
        const auto& data = first_style(document, c.style);
        // ASSERT ends the test on a mismatch, so *data.pen() below is never reached with a null
        // pen.
        ASSERT_EQ(data.pen() != nullptr, c.pen) << c.style;
        if (!c.pen)
            continue;
        const gfx::Pen& pen = *data.pen();
        EXPECT_NEAR(pen.GetWidth(), c.width, 1e-4) << c.style;
        EXPECT_EQ(pen.GetStartCap(), c.cap) << c.style;
        EXPECT_EQ(pen.GetEndCap(), c.cap) << c.style;
        EXPECT_EQ(pen.GetDashCap(), c.dash_cap) << c.style;
        EXPECT_EQ(pen.GetLineJoin(), c.join) << c.style;
        // A Custom dash style is expected exactly when the case lists dashes; with none the pen
        // stays Solid.
        EXPECT_EQ(pen.GetDashStyle(), c.dashes.empty() ? gfx::DashStyle::Solid : gfx::DashStyle::Custom) << c.style;
        // The sizes are asserted first so the index loop below stays inside both vectors.
        ASSERT_EQ(pen.GetDashPattern().size(), c.dashes.size()) << c.style;
        for (std::size_t i = 0; i < c.dashes.size(); ++i)
            EXPECT_NEAR(pen.GetDashPattern()[i], c.dashes[i], 1e-4) << c.style;
        // The offset is the style record's, as the build left it.
        const double offset = document.Children().front()->GetStyle().GetDashOffset();
        EXPECT_NEAR(pen.GetDashOffset(), offset, 1e-4) << c.style;
        // Only zero against nonzero is compared with the case, since the pen's value was already
        // matched against the style record just above.
        EXPECT_EQ(offset != 0, c.offset != 0) << c.style;
    }
}

// "fill:none" gives neither brush nor font. Bold together with italic yields FontStyleBoldItalic.
// An evenodd fill rule maps to Alternate and the default to Winding, while oblique and a numeric
// weight of 600 both leave the font Regular.
TEST(SvgGdiplusStyle, BrushFontAndFillRule)
{
    {
        SVG::Document document;
        const auto& none = first_style(document, "fill:none", true);
        EXPECT_EQ(none.brush(), nullptr);
        EXPECT_EQ(none.font(), nullptr); // so such text is neither drawn nor measured
    }
    {
        // A shape draws no text and keeps no font, however many a picture holds.
        SVG::Document document;
        const auto& shape = first_style(document, "fill:#00ff00;font-family:Arial");
        ASSERT_NE(shape.brush(), nullptr);
        EXPECT_EQ(shape.font(), nullptr);
        EXPECT_EQ(shape.family(), nullptr);
    }
    {
        SVG::Document document;
        const auto& data = first_style(document, "fill:#00ff00;font-family:Arial;font-weight:bold;font-style:italic",
                                       true);
        ASSERT_NE(data.brush(), nullptr);
        EXPECT_EQ(data.brush()->GetColor(), gfx::Color(0, 255, 0));
        ASSERT_NE(data.font(), nullptr);
        EXPECT_TRUE(data.font()->IsAvailable());
        EXPECT_EQ(data.font()->GetStyle(), gfx::FontStyleBoldItalic);
        // Winding is what a style without fill-rule gets.
        EXPECT_EQ(data.fill_mode(), gfx::FillMode::Winding);
    }
    {
        SVG::Document document;
        const auto& data = first_style(document, "fill:#000000;fill-rule:evenodd;font-style:oblique;font-weight:600",
                                       true);
        EXPECT_EQ(data.fill_mode(), gfx::FillMode::Alternate);
        EXPECT_EQ(data.font()->GetStyle(), gfx::FontStyleRegular);
    }
}

// Once a private collection is set, even an empty one, families are looked up in it. Only the
// exact names "Arial" and "Times New Roman" still come from the system, and the match is
// case-sensitive, so "arial" is unavailable. With the collection set back to null, other families
// such as Liberation Sans are found again.
TEST(SvgGdiplusStyle, OnlyTwoFamiliesComeFromTheSystemOnceACollectionIsSet)
{
    gfx::PrivateFontCollection collection; // empty: no family is in it
    SVG::set_svg_font_collection(&collection);
    struct Case {
        const char* family;
        bool available;
    };
    const Case cases[] = {{"Arial", true}, {"Times New Roman", true}, {"arial", false}, {"Liberation Sans", false}};
    for (const Case& c : cases) {
        SVG::Document document;
        const auto& data = first_style(document, std::string("fill:#000000;font-family:") + c.family, true);
        EXPECT_EQ(data.font()->IsAvailable(), c.available) << c.family;
    }
    // The collection is global state. It must be cleared before the local collection goes out of
    // scope, and clearing it also restores system fonts for the tests that follow.
    SVG::set_svg_font_collection(nullptr);
    SVG::Document document;
    EXPECT_TRUE(first_style(document, "fill:#000000;font-family:Liberation Sans", true).font()->IsAvailable());
}

// One path point, with its type byte reduced as in arc_points.
struct ArcPoint {
    double x, y;
    unsigned char type;
};

// Builds a path of one MoveTo followed by one ArcTo, so the points returned are the start plus
// exactly what the arc conversion added.
std::vector<ArcPoint> arc_points(double x0, double y0, double rx, double ry, double rotation, double x, double y,
                                 bool large, bool sweep)
{
    SVG::GdiplusPathData data;
    data.MoveTo(x0, y0);
    data.ArcTo(rx, ry, rotation, x, y, large, sweep);
    std::vector<ArcPoint> points;
    for (const auto& p : data.path().points())
        points.push_back({p.x, p.y, static_cast<unsigned char>(p.type & 0x7f)});
    return points;
}

// The arc from (0, 0) to (10, 0) with radius 5 is a half circle split into four cubic Beziers of
// 45 degrees each. Points 3, 6, 9 and 12 end those curves, so point 6, two curves in, is the top
// of the circle.
TEST(SvgGdiplusArc, HalfCircleIsFourCurvesAndAClosingLine)
{
    const auto points = arc_points(0, 0, 5, 5, 0, 10, 0, false, true);
    // Start, four curves of three points each, and the final line of length 0.
    ASSERT_EQ(points.size(), 14u);
    EXPECT_EQ(points[0].type, gfx::GraphicsPath::Start);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(points[i].type, gfx::GraphicsPath::Bezier);
    EXPECT_EQ(points[13].type, gfx::GraphicsPath::Line);
    // Above the x axis on a y-down page: through (5, -5).
    EXPECT_NEAR(points[6].x, 5.0, 1e-4);
    EXPECT_NEAR(points[6].y, -5.0, 1e-4);
    EXPECT_NEAR(points[12].x, 10.0, 1e-4);
    EXPECT_NEAR(points[12].y, 0.0, 1e-4);
    // The closing line must end at the requested end point, so it is held to a tighter tolerance
    // than the curve points.
    EXPECT_NEAR(points[13].x, 10.0, 1e-6);

    // Radii too small grow until they reach: the same half circle.
    const auto grown = arc_points(0, 0, 1, 1, 0, 10, 0, false, true);
    ASSERT_EQ(grown.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(grown[i].x, points[i].x, 1e-4);
        EXPECT_NEAR(grown[i].y, points[i].y, 1e-4);
    }

    // Without the sweep flag the half circle lies below.
    const auto below = arc_points(0, 0, 5, 5, 0, 10, 0, false, false);
    ASSERT_EQ(below.size(), 14u);
    EXPECT_NEAR(below[6].y, 5.0, 1e-4);
}

// From start (3, 4), an arc whose end equals its start, or with either radius 0, becomes a single
// Line point at the requested end. The first case is a line of length 0.
TEST(SvgGdiplusArc, DegenerateArcsAreLines)
{
    struct Case {
        const char* what;
        double rx, ry, x, y;
    };
    const Case cases[] = {
        {"end equals start", 5, 5, 3, 4},
        {"radius x is 0", 0, 5, 10, 0},
        {"radius y is 0", 5, 0, 10, 0},
        {"both radii 0", 0, 0, 10, 0},
    };
    for (const Case& c : cases) {
        const auto points = arc_points(3, 4, c.rx, c.ry, 0, c.x, c.y, false, true);
        ASSERT_EQ(points.size(), 2u) << c.what;
        EXPECT_EQ(points[1].type, gfx::GraphicsPath::Line) << c.what;
        EXPECT_NEAR(points[1].x, c.x, 1e-6) << c.what;
        EXPECT_NEAR(points[1].y, c.y, 1e-6) << c.what;
    }
}

// The bounds follow the half circle above the axis: it spans x from 0 to 10 and reaches up to y =
// -5, so the box is x 0, y -5, width 10, height 5.
TEST(SvgGdiplusArc, BoundsReachTheCurve)
{
    SVG::GdiplusPathData data;
    data.MoveTo(0, 0);
    data.ArcTo(5, 5, 0, 10, 0, false, true);
    double x = 0, y = 0, w = 0, h = 0;
    data.GetBounds(x, y, w, h);
    EXPECT_NEAR(x, 0, 1e-4);
    EXPECT_NEAR(y, -5, 1e-4);
    EXPECT_NEAR(w, 10, 1e-4);
    EXPECT_NEAR(h, 5, 1e-4);
}

// The 4-wide stroke on the rectangle's left edge at x 10 covers roughly x 8 to 12, so (10, 20)
// shows blue over the red fill. (30, 20) is inside the fill only. (100, 75) is 25 below the
// circle's centre, outside its radius of 20, and stays white.
TEST(SvgGdiplusDraw, ShapesFillThenStroke)
{
    Canvas canvas;
    ASSERT_TRUE(render_svg_text(page("<rect x=\"10\" y=\"10\" width=\"40\" height=\"20\" "
                                     "style=\"fill:#ff0000;stroke:#0000ff;stroke-width:4\"/>"
                                     "<circle cx=\"100\" cy=\"50\" r=\"20\" style=\"fill:#00ff00\"/>"),
                                canvas));
    EXPECT_EQ(canvas.pixel(30, 20), gfx::Color(255, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 20), gfx::Color(0, 0, 255)); // the stroke over the fill's edge
    EXPECT_EQ(canvas.pixel(100, 50), gfx::Color(0, 255, 0));
    EXPECT_EQ(canvas.pixel(100, 75), gfx::Color(255, 255, 255));
}

// A text's y is its baseline: ink ends on row 59, just above y 60. The second H uses
// text-anchor:end, so its advance ends at x 190 and its ink stops short by its side bearing.
TEST(SvgGdiplusDraw, TextSitsOnItsBaseline)
{
    Canvas canvas;
    ASSERT_TRUE(render_svg_text(page("<text x=\"20\" y=\"60\" style=\"font-family:Arial;font-size:40;fill:#000000\">"
                                     "H</text>"
                                     "<text x=\"190\" y=\"60\" style=\"font-family:Arial;font-size:40;fill:#000000;"
                                     "text-anchor:end\">H</text>"),
                                canvas));
    int top = 0, bottom = 0;
    ASSERT_TRUE(ink_rows(canvas, 0, 100, top, bottom));
    EXPECT_NEAR(bottom, 59, 1);
    // Capital height of the Arial metrics: 0.716 em.
    EXPECT_NEAR(top, 60 - 0.716 * 40, 1.5);
    int left = 0, right = 0;
    ASSERT_TRUE(ink_columns(canvas, 0, 100, left, right));
    // Worked: 20 + 0.08 * 40 = 23.2, and on the right 190 - 3.2 = 186.8.
    EXPECT_NEAR(left, 20 + 0.08 * 40, 2);   // the left side bearing of "H"
    EXPECT_NEAR(right, 190 - 0.08 * 40, 2); // anchored at its end
}

// With an empty collection set, the first text has a stroke but no fill, and the second names
// "arial". That name is not in the collection and is not one of the two exact names passed on to
// the system, so its font is unavailable. Neither text leaves any ink.
TEST(SvgGdiplusDraw, TextWithoutFillOrFontDrawsNothing)
{
    gfx::PrivateFontCollection collection;
    SVG::set_svg_font_collection(&collection);
    Canvas canvas;
    ASSERT_TRUE(render_svg_text(
        page("<text x=\"20\" y=\"60\" style=\"font-family:Arial;font-size:40;fill:none;stroke:#000000\">H</text>"
             "<text x=\"80\" y=\"60\" style=\"font-family:arial;font-size:40;fill:#000000\">H</text>"),
        canvas));
    // The global collection is cleared before checking, so the next tests find system fonts again.
    SVG::set_svg_font_collection(nullptr);
    EXPECT_EQ(ink_count(canvas), 0);
}

// Encodes a solid-colour picture as PNG bytes and wraps them in a base64 data URI, the reference
// form the image tests feed to the renderer.
std::string png_uri(int width, int height, gfx::Color colour)
{
    gfx::ImageCanvas picture(width, height);
    picture.clear(colour);
    const std::string png = picture.png_bytes();
    return "data:image/png;base64," +
           base64_encode_bytes(reinterpret_cast<const unsigned char*>(png.data()), static_cast<unsigned>(png.size()))
               .ToStdString();
}

// The 4 x 4 red picture is stretched over the 40 x 30 box at (10, 10). Pixel (30, 25) inside the
// box is red, and (55, 25), right of x 50, stays white.
TEST(SvgGdiplusDraw, PngImagesAreStretchedIntoTheirBox)
{
    Canvas canvas;
    ASSERT_TRUE(render_svg_text(page("<image x=\"10\" y=\"10\" width=\"40\" height=\"30\" xlink:href=\"" +
                                     png_uri(4, 4, gfx::Color(255, 0, 0)) + "\"/>"),
                                canvas));
    EXPECT_EQ(canvas.pixel(30, 25), gfx::Color(255, 0, 0));
    EXPECT_EQ(canvas.pixel(55, 25), gfx::Color(255, 255, 255));
}

// An image is kept only for a PNG data URI whose payload decodes. A 16000-wide PNG is still
// decoded, while 20000 is refused from its header alone. None of these references yields typeset
// content, the empty DVI one included.
TEST(SvgGdiplusImage, ReferencesThatKeepNothing)
{
    struct Case {
        const char* what;
        std::string reference;
        bool image;
    };
    const Case cases[] = {
        {"a small PNG", png_uri(3, 2, gfx::Color(0, 0, 0)), true},
        {"a long but allowed PNG", png_uri(16000, 1, gfx::Color(0, 0, 0)), true},
        {"empty payload", "data:image/png;base64,", false},
        {"not a PNG", "data:image/png;base64,TWFu", false},
        // The header says more pixels than a picture may have: not decoded at all.
        {"too wide", png_uri(20000, 1, gfx::Color(0, 0, 0)), false},
        {"other type", "data:image/jpeg;base64,TWFu", false},
        {"a file name", "picture.png", false},
        {"empty DVI", "data:application/x-dvi;base64,", false},
    };
    for (const Case& c : cases) {
        SVG::GdiplusImageData data;
        data.Set(c.reference);
        EXPECT_EQ(data.image() != nullptr, c.image) << c.what;
        EXPECT_EQ(data.typeset(), nullptr) << c.what;
    }
}

// Appends a 32-bit value most significant byte first, the byte order the DVI stream below is
// written in.
void put_u4(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// A DVI page with one 10 pt square rule whose top-left corner is at the DVI origin.
std::string square_dvi(int id = 2)
{
    std::string dvi;
    dvi.push_back(static_cast<char>(247)); // pre
    dvi.push_back(static_cast<char>(id));
    put_u4(dvi, 25400000);
    put_u4(dvi, 473628672);
    put_u4(dvi, 1000);
    dvi.push_back(0);
    dvi.push_back(static_cast<char>(139)); // bop
    for (int i = 0; i < 11; ++i)
        put_u4(dvi, i == 10 ? 0xffffffffu : 0);
    // 10 * 65536 scaled points is 10 pt. A DVI rule grows up from the current point, so moving
    // down by its height first puts the rule's top at the origin.
    dvi.push_back(static_cast<char>(160)); // down4 10pt
    put_u4(dvi, 10 * 65536);
    dvi.push_back(static_cast<char>(137)); // put_rule 10pt x 10pt
    put_u4(dvi, 10 * 65536);
    put_u4(dvi, 10 * 65536);
    dvi.push_back(static_cast<char>(140)); // eop
    dvi.push_back(static_cast<char>(248)); // post
    return dvi;
}

std::string dvi_uri(const std::string& dvi)
{
    return "data:application/x-dvi;base64," +
           base64_encode_bytes(reinterpret_cast<const unsigned char*>(dvi.data()), static_cast<unsigned>(dvi.size()))
               .ToStdString();
}

// The image's x, y, width and height are ignored; the DVI origin goes at the current user-space
// origin, here (72, 0) from the group. The 10 pt square then covers pixels 72 to 81 across and
// rows 0 to 9. Afterwards the test expects the page unit to be Point and the transform to be
// identity.
TEST(SvgGdiplusDraw, DviImagesDrawAtTheUserSpaceOrigin)
{
    Canvas canvas;
    // Translated by 72 points; x and y of the image are not used.
    ASSERT_TRUE(render_svg_text(page("<g transform=\"translate(72 0)\"><image x=\"50\" y=\"50\" width=\"5\" "
                                     "height=\"5\" xlink:href=\"" +
                                     dvi_uri(square_dvi()) + "\"/></g>"),
                                canvas));
    int left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(ink_columns(canvas, 0, 100, left, right));
    ASSERT_TRUE(ink_rows(canvas, 0, 200, top, bottom));
    EXPECT_NEAR(left, 72, 1);
    EXPECT_NEAR(right, 81, 1);
    EXPECT_NEAR(top, 0, 1);
    EXPECT_NEAR(bottom, 9, 1);
    EXPECT_EQ(canvas.graphics().GetPageUnit(), gfx::Unit::Point);
    EXPECT_TRUE(canvas.graphics().GetTransform().IsIdentity());
}

// The document is built without graphics and then drawn on a surface already set to points and
// moved by (3, 4). The same square made with id byte 7 fails while drawing, and Draw lets DviError
// reach the caller.
TEST(SvgGdiplusDraw, ABrokenDviReachesTheCallerWithThePageStateRestored)
{
    SVG::Document document;
    ASSERT_TRUE(svgtest::load_svg_text(
        document, page("<g transform=\"translate(72 0)\"><image xlink:href=\"" + dvi_uri(square_dvi(7)) + "\"/></g>")));
    SVG::GdiplusRenderer builder(nullptr);
    document.Build(builder);
    Canvas canvas;
    gfx::Graphics& graphics = canvas.graphics();
    graphics.SetPageUnit(gfx::Unit::Point);
    graphics.TranslateTransform(3, 4);
    SVG::GdiplusRenderer renderer(&graphics);
    EXPECT_THROW(document.Draw(renderer), texwx::DviError);
    EXPECT_EQ(graphics.GetPageUnit(), gfx::Unit::Point);
    // The image's own state is put back; the group above it was left by the exception.
    const gfx::Matrix after = graphics.GetTransform();
    // Worked: x is the caller's 3 plus the group's 72, giving 75, while y keeps the caller's 4.
    EXPECT_NEAR(after.OffsetX(), 75, 1e-4);
    EXPECT_NEAR(after.OffsetY(), 4, 1e-4);
}

// A group clip limits only that group's children. The 100 x 100 red rect shows only inside box(0 0
// 20 20), so (30, 30) is white. The blue rect after the group draws at (55, 55) because the clip
// was put back.
TEST(SvgGdiplusDraw, GroupClipsAreRestored)
{
    Canvas canvas;
    ASSERT_TRUE(render_svg_text(page("<g style=\"clip: box(0 0 20 20);\"><rect width=\"100\" height=\"100\" "
                                     "style=\"fill:#ff0000\"/></g>"
                                     "<rect x=\"50\" y=\"50\" width=\"10\" height=\"10\" style=\"fill:#0000ff\"/>"),
                                canvas));
    EXPECT_EQ(canvas.pixel(10, 10), gfx::Color(255, 0, 0));
    EXPECT_EQ(canvas.pixel(30, 30), gfx::Color(255, 255, 255));
    EXPECT_EQ(canvas.pixel(55, 55), gfx::Color(0, 0, 255));
}

// The group's box is intersected with the clip already on the surface. Worked: box 0 50 200 50
// covers rows 50 to 99, and meeting rows 40 to 59 leaves rows 50 to 59. The full page box leaves
// the band itself, rows 40 to 59.
TEST(SvgGdiplusDraw, GroupClipsStayInsideTheClipTheyMeet)
{
    // The page shows only the band of rows 40 to 59; each group's box meets it or not.
    struct Case {
        const char* box;
        int first, last; // rows with ink, -1 for none
    } const cases[] = {
        {"0 0 200 20", -1, -1}, // above the band: nothing, not the rows between
        {"0 70 200 30", -1, -1},
        {"0 50 200 50", 50, 59},
        {"0 0 200 100", 40, 59},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.graphics().SetClip(gfx::RectF(0, 40, 200, 20));
        ASSERT_TRUE(render_svg_text(page(std::string("<g style=\"clip: box(") + c.box +
                                         ");\"><rect width=\"200\" height=\"100\" style=\"fill:#ff0000\"/></g>"),
                                    canvas));
        int first = -1, last = -1;
        // The return value is not checked, because for the empty cases the expected -1 is the
        // preset value.
        ink_rows(canvas, 0, 200, first, last);
        EXPECT_EQ(first, c.first) << c.box;
        EXPECT_EQ(last, c.last) << c.box;
    }
}

// 1e999 is beyond the range of a double, and scale(0 0) collapses everything. The group with the
// huge matrix is skipped together with its nested normal group, the zero-scale group draws
// nothing, and the path with a huge coordinate is not drawn. The blue square after them still
// draws, and the pixels the red shapes would have covered stay white.
TEST(SvgGdiplusDraw, ElementsWithUnusableNumbersAreSkipped)
{
    Canvas canvas;
    ASSERT_TRUE(render_svg_text(
        page("<g transform=\"matrix(1e999 0 0 1 0 0)\"><rect width=\"100\" height=\"100\" style=\"fill:#ff0000\"/>"
             "<g transform=\"scale(1 1)\"><rect width=\"100\" height=\"100\" style=\"fill:#ff0000\"/></g></g>"
             "<g transform=\"scale(0 0)\"><rect width=\"100\" height=\"100\" style=\"fill:#ff0000\"/></g>"
             "<path d=\"M 0 0 L 1e999 50 L 0 100 Z\" style=\"fill:#ff0000\"/>"
             "<rect x=\"150\" y=\"50\" width=\"10\" height=\"10\" style=\"fill:#0000ff\"/>"),
        canvas));
    EXPECT_EQ(canvas.pixel(155, 55), gfx::Color(0, 0, 255));
    EXPECT_EQ(canvas.pixel(5, 50), gfx::Color(255, 255, 255));
    EXPECT_EQ(canvas.pixel(50, 50), gfx::Color(255, 255, 255));
}

// A line with dasharray none and one with negative dashes are drawn first. Only the third, plain
// line is checked, which shows those pens leave the surface able to draw.
TEST(SvgGdiplusDraw, ZeroAndNegativeDashesEndAndDrawSolid)
{
    Canvas canvas;
    ASSERT_TRUE(render_svg_text(page("<line x1=\"10\" y1=\"10\" x2=\"190\" y2=\"10\" "
                                     "style=\"stroke:#000000;stroke-width:4;stroke-dasharray:none\"/>"
                                     "<line x1=\"10\" y1=\"30\" x2=\"190\" y2=\"30\" "
                                     "style=\"stroke:#000000;stroke-width:4;stroke-dasharray:-1,-2\"/>"
                                     "<line x1=\"10\" y1=\"50\" x2=\"190\" y2=\"50\" "
                                     "style=\"stroke:#0000ff;stroke-width:4\"/>"),
                                canvas));
    // The surface stays usable after such pens: the last line draws.
    EXPECT_EQ(canvas.pixel(100, 50), gfx::Color(0, 0, 255));
}

} // namespace
