// Metafile pictures: header, bounds checks and drawing of the records, on image surfaces.
#include "canvas_probes.h"
#include "emf_writer.h"

#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_symbol_fonts.h"
#include "platform/graphics/font.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"

#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <array>
#include <bit>
#include <functional>

using namespace gfx;
using qmtest::EmfWriter;

namespace {

using qmtest::count;
using qmtest::is_blue;
using qmtest::is_dark;
using qmtest::is_green;
using qmtest::is_red;
using qmtest::is_white;

// A 100 x 100 mm picture; the reference device has 4 pixels per millimetre, so logical
// pixel 4 n lands on canvas pixel n when drawn at 1 pixel per millimetre.
EmfWriter emf_picture()
{
    // Drawn by render_emf onto its default 100-pixel canvas, the 100 mm frame gives one canvas
    // pixel per millimetre, so logical 400 spans the whole canvas and logical 200 reaches its
    // middle.
    return EmfWriter(10000, 10000);
}

// Scales the whole picture into a size x size canvas at the origin. A picture that FromEmf refuses
// fails the EXPECT and leaves the canvas without the picture, so later pixel probes see only the
// background.
std::unique_ptr<ImageCanvas> render_emf(const std::vector<uint8_t>& emf, int size = 100)
{
    auto canvas = std::make_unique<ImageCanvas>(size, size);
    auto m = Metafile::FromEmf(emf);
    EXPECT_NE(m, nullptr);
    if (m)
        canvas->graphics().DrawImage(*m, 0, 0, size, size);
    return canvas;
}

} // namespace

TEST(EmfHeader, PhysicalSizeComesFromTheFrameAndBytesStayUnchanged)
{
    // The frame of 15000 by 4000 is reported unchanged as the physical dimension, and GetEmfBytes
    // returns the input bytes exactly, also from a Clone.
    EmfWriter w(15000, 4000);
    w.rectangle(0, 0, 10, 10);
    auto bytes = w.finish();
    auto m = Metafile::FromEmf(bytes);
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->GetPhysicalDimension().Width, 15000);
    EXPECT_FLOAT_EQ(m->GetPhysicalDimension().Height, 4000);
    EXPECT_EQ(m->GetEmfBytes(), bytes);
    EXPECT_EQ(m->Clone()->GetEmfBytes(), bytes);
}

TEST(EmfHeader, MalformedHeadersAreRefused)
{
    // Each case spoils its own copy of this good picture. The header size is the little-endian
    // word at bytes 4..7: writing 90 over its low byte breaks the multiple of 4, and writing 0x10
    // into byte 5 adds 4096, so 88 becomes 4184, more bytes than the picture holds.
    auto good = emf_picture().finish();
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"short", [](auto& b) { b.resize(60); }},
        {"not a header record", [](auto& b) { b[0] = 2; }},
        {"no signature", [](auto& b) { b[40] = 'X'; }},
        {"header size not a multiple of 4", [](auto& b) { b[4] = 90; }},
        {"header larger than the bytes", [](auto& b) { b[5] = 0x10; }},
    };
    for (const Case& c : cases) {
        auto b = good;
        c.spoil(b);
        EXPECT_EQ(Metafile::FromEmf(b), nullptr) << c.what;
        // The loader and the bare header parser must both refuse each spoilt copy.
        EXPECT_FALSE(parse_emf_header(b.data(), b.size())) << c.what;
    }
}

TEST(EmfRecords, BadRecordSizesEndTheWalk)
{
    struct Case {
        const char* what;
        uint32_t size;
    } cases[] = {{"below 8", 4}, {"not a multiple of 4", 14}, {"past the end", 4000}};
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        // Record 43 is the rectangle whose size is spoilt below; it is the first record after the
        // header.
        w.words(43, {0, 0, 10, 10});
        auto b = w.finish();
        // corrupt the size of the rectangle record (right after the 88-byte header)
        b[92] = uint8_t(c.size);
        b[93] = uint8_t(c.size >> 8);
        EmfRecordReader reader(b.data(), b.size());
        EmfRecord r;
        int n = 0;
        while (reader.next(r))
            ++n;
        // The walk stops at the bad size and marks itself malformed, so only the header record is
        // counted.
        EXPECT_EQ(n, 1) << c.what; // the header only
        EXPECT_TRUE(reader.malformed()) << c.what;
        // The picture is still drawn, which must not crash.
        render_emf(b); // draws what came before, nothing else, no crash
    }
}

TEST(EmfPlayback, ShapesWithPensAndBrushesLandInTheFrame)
{
    EmfWriter w = emf_picture();
    // A red brush with no pen fills logical 0..200, which is canvas 0..50; (25, 25) is inside it
    // and (55, 25) just beyond it.
    w.create_brush(1, 0, qmtest::kRedRef);
    w.select(1);
    w.select(0x80000008); // no pen
    w.rectangle(0, 0, 200, 200);
    w.create_pen(2, 0, 20, qmtest::kBlack); // 20 logical = 5 canvas pixels
    w.select(2);
    // The line from logical x 240 to 360 at y 300 lies on canvas x 60..90 at y 75. At 5 pixels
    // wide it covers about y 72.5..77.5, so (75, 75) is dark and (75, 79) white.
    w.move_to(240, 300);
    w.line_to(360, 300);
    w.create_brush(3, 0, qmtest::kBlueRef);
    w.select(3);
    w.select(0x80000008);
    // The triangle's corners land on canvas (60, 10), (90, 10) and (75, 40). (75, 15) is inside
    // it. At y 35 the left edge is at x 72.5, so (62, 35) lies outside.
    w.polygon16({{240, 40}, {360, 40}, {300, 160}});
    auto c = render_emf(w.finish());
    EXPECT_TRUE(is_red(c->pixel(25, 25)));
    EXPECT_TRUE(is_white(c->pixel(55, 25)));
    EXPECT_TRUE(is_dark(c->pixel(75, 75)));
    EXPECT_TRUE(is_white(c->pixel(75, 79)));
    EXPECT_TRUE(is_blue(c->pixel(75, 15)));
    EXPECT_TRUE(is_white(c->pixel(62, 35)));
}

TEST(EmfPlayback, MappingModesAndWorldTransforms)
{
    struct Case {
        const char* what;
        std::function<void(EmfWriter&)> setup;
        // Each setup maps r to canvas 50. In text mode 200 / 4 = 50. World scale 2 turns 100 into
        // 200. Window 1000 onto viewport 400 turns 500 into 200. In the himetric case 5000
        // hundredths of a millimetre is 50 mm, and with y up from an origin 50 mm down it covers
        // canvas y 0..50.
        int32_t r; // the rectangle (0, 0, r, r) must cover canvas pixels 0..50
    } cases[] = {
        {"text mode", [](EmfWriter&) {}, 200},
        {"world scale 2", [](EmfWriter& w) { w.world_transform(2, 0, 0, 2, 0, 0); }, 100},
        {"anisotropic 1000 -> 400",
         [](EmfWriter& w) {
             w.words(17, {8});
             w.words(9, {1000, 1000});
             w.words(11, {400, 400});
         },
         500},
        {"himetric, y up",
         [](EmfWriter& w) {
             w.words(17, {3});
             w.words(12, {0, 200}); // viewport origin 50 mm down
         },
         5000},
    };
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        c.setup(w);
        w.create_brush(1, 0, qmtest::kBlack);
        w.select(1);
        w.select(0x80000008);
        if (std::string(c.what) == "himetric, y up")
            w.rectangle(0, 0, c.r, c.r); // from the origin upwards
        else
            w.rectangle(0, 0, c.r, c.r);
        auto canvas = render_emf(w.finish());
        // 48 lies just inside the covered square on both axes and 52 just outside it, so a mapping
        // that is off by a few pixels fails.
        EXPECT_TRUE(is_dark(canvas->pixel(25, 25))) << c.what;
        EXPECT_TRUE(is_dark(canvas->pixel(48, 48))) << c.what;
        EXPECT_TRUE(is_white(canvas->pixel(52, 25))) << c.what;
        EXPECT_TRUE(is_white(canvas->pixel(25, 52))) << c.what;
    }
}

TEST(EmfPlayback, ClipRectanglesAndSavedStates)
{
    EmfWriter w = emf_picture();
    w.create_brush(1, 0, qmtest::kBlack);
    w.select(1);
    w.select(0x80000008);
    w.words(33, {});               // SaveDC
    w.words(30, {0, 0, 100, 400}); // IntersectClipRect: canvas x 0..25
    w.rectangle(0, 0, 400, 200);
    w.words(34, {-1}); // RestoreDC: no clip again
    w.rectangle(0, 240, 400, 400);
    // The first rectangle would reach canvas x 100 but the clip stops it at 25, so (40, 25) stays
    // white. The second covers canvas y 60..100 across the full width, and (90, 80) being dark
    // shows the clip is gone after the restore.
    auto c = render_emf(w.finish());
    EXPECT_TRUE(is_dark(c->pixel(10, 25)));
    EXPECT_TRUE(is_white(c->pixel(40, 25)));
    EXPECT_TRUE(is_dark(c->pixel(90, 80)));
}

TEST(EmfPlayback, TextIsDrawnWithTheSelectedFont)
{
    EmfWriter w = emf_picture();
    // A height of -80 is an em of 80 logical units, 20 canvas pixels. The text starts at logical
    // (40, 40), canvas (10, 10).
    w.create_font(1, -80, 400, false, "Times New Roman"); // em 20 mm
    w.select(1);
    w.words(18, {1}); // transparent background
    w.text(40, 40, u"HH");
    auto c = render_emf(w.finish());
    // Letters from x 10 mm, the cell's top at 10 mm, capitals about 13 mm tall.
    EXPECT_GT(count(*c, is_dark, 10, 10, 40, 35), 60);
    EXPECT_EQ(count(*c, is_dark, 0, 0, 100, 9), 0);
    EXPECT_EQ(count(*c, is_dark, 0, 36, 100, 100), 0);
}

TEST(EmfPlayback, CharactersPastTheBasicPlaneTakeBothAdvancesOfTheirPair)
{
    // "A", a grinning face (U+1F600, two UTF-16 units) and "B" 20 mm apart, with an advance
    // for each unit (the pair's second one 0, as writers give it), look as each drawn by
    // a record of its own: the face whole in its place, nothing over the "B".
    auto picture = [](const std::vector<std::pair<std::u16string, std::vector<int32_t>>>& records) {
        EmfWriter w = emf_picture();
        w.create_font(1, -80, 400, false, "DejaVu Sans"); // em 20 mm
        w.select(1);
        w.words(18, {1});
        int32_t x = 40;
        for (const auto& [text, dx] : records) {
            w.text(x, 40, text, dx);
            x += 80;
        }
        return render_emf(w.finish());
    };
    auto one = picture({{u"A\U0001F600B", {80, 80, 0, 80}}});
    auto each = picture({{u"A", {}}, {u"\U0001F600", {}}, {u"B", {}}});
    for (int x0 : {10, 30, 50}) {
        // Each 20-pixel window holds one character. The joined record must ink it within a tenth
        // of the separate drawing plus 2 pixels, which allows for antialiasing differences.
        const int expected = count(*each, is_dark, x0, 10, x0 + 20, 40);
        EXPECT_GT(expected, 40) << x0;
        EXPECT_NEAR(count(*one, is_dark, x0, 10, x0 + 20, 40), expected, expected / 10 + 2) << x0;
    }
}

TEST(EmfPlayback, StretchedBitmapsKeepTheirPixelOrder)
{
    EmfWriter w = emf_picture();
    // The 2 x 2 bitmap stretched over logical 400 gives each pixel a 50-pixel quadrant. The listed
    // order red, green, blue, white must appear as top-left, top-right, bottom-left and
    // bottom-right.
    w.stretch_dib(0, 0, 400, 400, 2, 2, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff});
    auto c = render_emf(w.finish());
    EXPECT_TRUE(is_red(c->pixel(20, 20)));
    EXPECT_TRUE(is_green(c->pixel(80, 20)));
    EXPECT_TRUE(is_blue(c->pixel(20, 80)));
    EXPECT_TRUE(is_white(c->pixel(80, 80)));
}

TEST(EmfPlayback, CallerStateIsTheSameAfterwards)
{
    // Inside the picture there are two saves without a restore, a clip, and a scaling world
    // transform with an offset. None of these may leak into the caller's Graphics.
    EmfWriter w = emf_picture();
    w.words(33, {});
    w.words(33, {}); // never restored
    w.words(30, {0, 0, 10, 10});
    w.world_transform(3, 0, 0, 3, 5, 5);
    w.rectangle(0, 0, 10, 10);
    auto m = Metafile::FromEmf(w.finish());
    ImageCanvas canvas(100, 100);
    Graphics& g = canvas.graphics();
    g.SetPageUnit(Unit::Millimeter);
    g.TranslateTransform(3, 4);
    g.SetClip(RectF(0, 0, 20, 20));
    // The caller's millimetre page unit, translation and clip are captured here so they can be
    // compared after the drawing.
    Matrix before = g.GetTransform();
    RectF clip_before = g.GetClipBounds();
    g.DrawImage(*m, 0, 0, 10, 10);
    EXPECT_EQ(g.GetTransform(), before);
    EXPECT_EQ(g.GetPageUnit(), Unit::Millimeter);
    // Only the clip's width is compared, as a float, after the picture is drawn into the clipped
    // area.
    EXPECT_FLOAT_EQ(g.GetClipBounds().Width, clip_before.Width);
}

TEST(EmfPlayback, HostileRecordsLeaveTheSurfaceUsable)
{
    EmfWriter w = emf_picture();
    // Every record here claims counts, sizes or states that cannot be honoured. The test needs
    // only that, afterwards, the same Graphics still fills a rectangle with Status::Ok and paints
    // it.
    w.words(3, {0, 0, 0, 0, 0x7fffffff});                                           // polygon claiming 2^31 points
    w.words(8, {0, 0, 0, 0, 3, 0x7fffffff, 1, 2, 3});                               // polypolygon with absurd counts
    w.words(84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 100000, 0x7ffffff0, 0, 0, 0, 0, 0, 0}); // text past the end
    w.words(81, {0, 0, 0, 0, 0, 0, 0, 0, 100, 100, 80, 40, 120, 0x7fffffff, 0, 0xCC0020, 100, 100});
    w.words(35, {0, 0, 0, 0, 0, 0}); // singular world transform: refused
    for (int i = 0; i < 1000; ++i)
        w.words(33, {}); // SaveDC without end
    w.words(34, {5000});
    w.words(37, {123456}); // select of an unknown object
    w.words(40, {0x7fffffff});
    w.words(9, {0, 0}); // zero window extent
    w.words(17, {8});
    w.rectangle(0, 0, 10, 10);
    // A font height of 0x7fffffff is selected and then used for text, so the font code also meets
    // an absurd size.
    w.create_font(1, 0x7fffffff, 400, false, "Times New Roman");
    w.select(1);
    w.text(0, 0, u"x");
    auto c = render_emf(w.finish());
    Graphics& g = c->graphics();
    // The black 10-pixel square at (40, 40) is drawn on the canvas's own Graphics after playback,
    // outside the picture.
    EXPECT_EQ(g.FillRectangle(SolidBrush(Color(0, 0, 0)), 40, 40, 10, 10), Status::Ok);
    EXPECT_TRUE(is_dark(c->pixel(45, 45)));
}

TEST(EmfPlayback, RegionsFillAndClipInDeviceUnits)
{
    auto region = [](std::initializer_list<std::array<int32_t, 4>> rects) {
        std::vector<int32_t> v = {32, 1, int32_t(rects.size()), int32_t(rects.size() * 16), 0, 0, 0, 0};
        for (const auto& r : rects)
            v.insert(v.end(), r.begin(), r.end());
        return v;
    };
    auto as_bytes = [](const std::vector<int32_t>& words) {
        std::vector<uint8_t> b;
        for (int32_t w : words)
            for (int i = 0; i < 4; ++i)
                b.push_back(uint8_t(uint32_t(w) >> (8 * i)));
        return b;
    };
    EmfWriter w = emf_picture();
    // Brush 1 is created but never selected: the region fill names it in its own parameters.
    w.create_brush(1, 0, qmtest::kRedRef);
    // FillRgn with brush 1: two device rectangles (canvas 0..10 and 50..60 on x)
    std::vector<int32_t> fill = {0, 0, 0, 0, 32 + 32, 1};
    // Region rectangles are in device units, four per canvas pixel, so x 0..40 and 200..240 become
    // canvas 0..10 and 50..60, with the gap at 30 left white.
    auto rg = region({{0, 0, 40, 40}, {200, 0, 240, 40}});
    fill.insert(fill.end(), rg.begin(), rg.end());
    w.bytes(71, as_bytes(fill));
    // ExtSelectClipRgn (copy) to device x 0..160, then a black rectangle over everything
    std::vector<int32_t> clip = {32 + 16, 5};
    auto cr = region({{0, 0, 160, 400}});
    clip.insert(clip.end(), cr.begin(), cr.end());
    w.bytes(75, as_bytes(clip));
    w.create_brush(2, 0, qmtest::kBlack);
    w.select(2);
    // The black rectangle covers canvas y 50..100 across the full width, but the clip to device x
    // 0..160 keeps it to canvas x 0..40. So (20, 75) is dark and (60, 75) white.
    w.rectangle(0, 200, 400, 400);
    auto c = render_emf(w.finish());
    EXPECT_TRUE(is_red(c->pixel(5, 5)));
    EXPECT_TRUE(is_red(c->pixel(55, 5)));
    EXPECT_TRUE(is_white(c->pixel(30, 5)));
    EXPECT_TRUE(is_dark(c->pixel(20, 75)));
    EXPECT_TRUE(is_white(c->pixel(60, 75)));
}

TEST(EmfPlayback, GlyphIndicesDrawOnlyInTheWritersOwnFont)
{
    // The glyph number of H in one installed face. Drawn as glyph indices (option 0x10), it must
    // ink only when the record names that same face; under another face name nothing is drawn.
    unsigned h = FontFamily("Liberation Serif").face(0)->glyph_for(u'H');
    ASSERT_NE(h, 0u);
    struct Case {
        const char* face;
        bool drawn;
    } cases[] = {{"Liberation Serif", true}, {"Times New Roman", false}};
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        w.create_font(1, -80, 400, false, c.face);
        w.select(1);
        w.words(18, {1});
        w.text(40, 40, std::u16string{char16_t(h), char16_t(h)}, {60, 60}, 0x10);
        auto canvas = render_emf(w.finish());
        EXPECT_EQ(count(*canvas, is_dark) > 60, c.drawn) << c.face;
    }
}

TEST(EmfPlayback, ArcsRunCounterClockwiseUnlessToldOtherwise)
{
    // Circle of radius 50 canvas pixels around (50, 50); from its right end to its top.
    struct Case {
        const char* what;
        bool clockwise;
        bool y_up;
        bool upper_right, lower_right;
    } cases[] = {
        {"default direction", false, false, true, false},
        {"clockwise", true, false, false, true},
        {"y up, default direction", false, true, true, false}, // on the device, as drawn
    };
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        // The arc's box is the whole picture, a circle of radius 50 canvas pixels around (50, 50).
        // It starts at its east point (400, y_mid) and ends at its top (200, y_top).
        int32_t top = 0, bottom = 400, y_mid = 200, y_top = 0;
        if (c.y_up) {
            // anisotropic with y growing upwards: logical y 400..0 is device 0..400
            w.words(17, {8});
            w.words(9, {400, -400});
            w.words(11, {400, 400});
            w.words(12, {0, 400});
            top = 400;
            bottom = 0;
            y_mid = 200;
            y_top = 400;
        }
        if (c.clockwise)
            w.words(57, {2});
        w.create_pen(1, 0, 20, qmtest::kBlack);
        w.select(1);
        w.words(45, {0, top, 400, bottom, 400, y_mid, 200, y_top});
        auto canvas = render_emf(w.finish());
        // (85, 15) and (85, 85) lie on the circle at 45 degrees above and below its east point (50
        // + 35.4 ≈ 85), where a 5-pixel pen leaves ink.
        EXPECT_EQ(is_dark(canvas->pixel(85, 15)), c.upper_right) << c.what;
        EXPECT_EQ(is_dark(canvas->pixel(85, 85)), c.lower_right) << c.what;
    }
}

TEST(EmfRasterOps, BlitsWithoutABitmapFollowTheirRasterCode)
{
    // Left half black, right half white; then a red brush blitted over the whole picture.
    struct Case {
        const char* what;
        uint32_t rop;
        bool (*left)(Color);
        bool (*right)(Color);
    } cases[] = {
        {"leave the destination", 0x00AA0029, is_dark, is_white},
        {"copy the brush", 0x00F00021, is_red, is_red},
        {"invert the destination", 0x00550009, is_white, is_dark},
        {"brush xor destination", 0x005A0049, is_red,
         [](Color c) { return c.GetR() < 60 && c.GetG() > 200 && c.GetB() > 200; }},
        {"blackness", 0x00000042, is_dark, is_dark},
        {"whiteness", 0x00FF0062, is_white, is_white},
        {"a source copy without a source", 0x00CC0020, is_dark, is_white},
    };
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        // Black fills logical x 0..200, the left half. The red brush is then blitted over the
        // whole 400 square with each case's raster code. Under xor, red against white gives cyan,
        // which the lambda checks as low red with high green and blue.
        w.create_brush(1, 0, qmtest::kBlack);
        w.select(1);
        w.select(0x80000008);
        w.rectangle(0, 0, 200, 400);
        w.create_brush(2, 0, qmtest::kRedRef);
        w.select(2);
        w.bitblt(0, 0, 400, 400, c.rop);
        auto canvas = render_emf(w.finish());
        EXPECT_TRUE(c.left(canvas->pixel(25, 50))) << c.what;
        EXPECT_TRUE(c.right(canvas->pixel(75, 50))) << c.what;
    }
}

TEST(EmfRasterOps, LineModesOfSetRop2)
{
    // A thick pen line across a black and a white half.
    struct Case {
        uint32_t mode;
        uint32_t pen;
        bool (*over_black)(Color);
        bool (*over_white)(Color);
    } cases[] = {
        {13, qmtest::kRedRef, is_red, is_red},    // copy pen
        {11, qmtest::kRedRef, is_dark, is_white}, // no operation
        {6, qmtest::kRedRef, is_white, is_dark},  // invert
        {7, qmtest::kWhite, is_white, is_dark},   // xor pen
        {9, qmtest::kRedRef, is_dark, is_red},    // pen and destination
        {15, qmtest::kRedRef, is_red, is_white},  // pen or destination
        {1, qmtest::kRedRef, is_dark, is_dark},   // black
    };
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        w.create_brush(1, 0, qmtest::kBlack);
        w.select(1);
        w.select(0x80000008);
        // The black left half is drawn before the line mode is set, so only the pen line below is
        // affected by it.
        w.rectangle(0, 0, 200, 400);
        w.words(20, {int32_t(c.mode)});
        w.create_pen(2, 0, 40, c.pen);
        w.select(2);
        // The line at logical y 200 is canvas y 50, 10 pixels thick. (75, 80) lies well below it
        // and must stay white in every mode. The expected colours follow: xor of a white pen turns
        // black white and white dark, AND keeps black and gives red over white, and OR gives red
        // over black and keeps white.
        w.move_to(0, 200);
        w.line_to(400, 200);
        auto canvas = render_emf(w.finish());
        EXPECT_TRUE(c.over_black(canvas->pixel(25, 50))) << "mode " << c.mode;
        EXPECT_TRUE(c.over_white(canvas->pixel(75, 50))) << "mode " << c.mode;
        EXPECT_TRUE(is_white(canvas->pixel(75, 80))) << "mode " << c.mode;
    }
}

TEST(EmfPlayback, EscapementTurnsWithTheMappingsDirection)
{
    // Text at the picture's centre, aligned at its baseline's start; where the ink lies
    // tells which way the line runs. The escapement turns counter-clockwise on the
    // device, also in the metric modes with y up; a picture that its writer mirrored
    // (extents of opposite signs, a reflecting world transform) turns it the other way.
    auto y_up_extents = [](EmfWriter& w) {
        w.words(17, {8});
        w.words(9, {400, -400});
        w.words(11, {400, 400});
        w.words(12, {0, 400});
    };
    auto mirroring_world = [](EmfWriter& w) { w.world_transform(1, 0, 0, -1, 0, 400); };
    auto lometric = [](EmfWriter& w) {
        w.words(17, {2});        // 0.1 mm, y up
        w.words(12, {200, 200}); // origin at the centre
    };
    struct Case {
        const char* what;
        std::function<void(EmfWriter&)> setup;
        int32_t x, y; // the reference point, logical
        int32_t escapement;
        bool ink_above, ink_below;
        // The font's height of -40 logical units gives a 10-pixel em in the plain cases. In the
        // lometric case -100 tenths of a millimetre gives the same 10 mm.
        int32_t height = -40; // the font's, logical
    } cases[] = {
        {"y down, 90 degrees: upwards", [](EmfWriter&) {}, 200, 200, 900, true, false},
        {"y down, 270 degrees: downwards", [](EmfWriter&) {}, 200, 200, 2700, false, true},
        {"y-up extents, 270 degrees: upwards", y_up_extents, 200, 200, 2700, true, false},
        {"y-up extents, 90 degrees: downwards", y_up_extents, 200, 200, 900, false, true},
        {"mirroring world transform, 270 degrees: upwards", mirroring_world, 200, 200, 2700, true, false},
        {"metric mode, 90 degrees: upwards", lometric, 0, 0, 900, true, false, -100},
    };
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        c.setup(w);
        // The escapement is given in tenths of a degree, so 900 is a quarter turn and 2700 three
        // quarters.
        w.create_font(1, c.height, 400, false, "Liberation Sans", c.escapement);
        w.select(1);
        w.words(18, {1});
        w.words(22, {24}); // baseline
        w.text(c.x, c.y, u"HHHHHH");
        auto canvas = render_emf(w.finish());
        // The reference point is canvas (50, 50). Ink above y 48 or below y 52 shows which way the
        // line ran. A line running one way must put more than 50 dark pixels on that side and no
        // more than 50 on the other.
        int above = count(*canvas, is_dark, 0, 0, 100, 48), below = count(*canvas, is_dark, 0, 52, 100, 100);
        EXPECT_EQ(above > 50, c.ink_above) << c.what;
        EXPECT_EQ(below > 50, c.ink_below) << c.what;
    }
}

TEST(EmfPlayback, EmptyOpaqueTextPaintsItsRectangle)
{
    for (uint32_t options : {2u, 0u}) {
        EmfWriter w = emf_picture();
        w.words(25, {int32_t(qmtest::kRedRef)}); // background colour
        // The empty string's rectangle, logical 40..200, is canvas 10..50. With option 2 it is
        // painted red; with 0 nothing is drawn. (70, 70) lies outside it in both rounds.
        w.text(0, 0, u"", {}, options, {40, 40, 200, 200});
        auto canvas = render_emf(w.finish());
        EXPECT_EQ(is_red(canvas->pixel(30, 30)), options == 2) << options;
        EXPECT_TRUE(is_white(canvas->pixel(70, 70))) << options;
    }
}

TEST(EmfPlayback, TextRecordsCountingMoreThanTheyHoldAreRefusedWhole)
{
    // Opaque text records over a red background box from (10, 10) to (50, 50) mm, each
    // with two characters: the record is drawn when its count fits, refused (its box
    // too) when the count runs past the record's end.
    using qmtest::LeBytes;
    const std::array<int32_t, 4> box{40, 40, 200, 200};
    // Data after the reference point: the count, the options, a mode word, two scale floats and
    // the box, then 8-bit characters padded to 4 bytes. "HH" padded gives 4 character bytes, so a
    // count of 5 is the first that runs past the record.
    auto small_text = [&](uint32_t count, uint32_t options) {
        LeBytes p;
        p.i32(40).i32(40).u32(count).u32(options).u32(1).f32(1).f32(1);
        for (int32_t v : box)
            p.i32(v);
        return p.u8('H').u8('H').pad4().bytes();
    };
    // The string offset 76 counts from the record's start: 8 for the type and size, 16 for the
    // bounds, 4 for the mode, 8 for the scales, 8 for the reference, 4 each for count, offset and
    // options, 16 for the box and 4 for the zero word, which is where "HH" begins. Its 4 bytes
    // hold two characters, so a count of 3 needs 6.
    auto ext_text = [&](uint32_t count) {
        LeBytes p;
        p.i32(0).i32(0).i32(-1).i32(-1).u32(1).f32(1).f32(1); // bounds, mode, scales
        p.i32(40).i32(40).u32(count).u32(76).u32(2);          // reference, count, string offset, opaque
        for (int32_t v : box)
            p.i32(v);
        return p.u32(0).utf16(u"HH").bytes();
    };
    struct Case {
        const char* what;
        uint32_t type;
        std::vector<uint8_t> params;
        bool drawn;
    } const cases[] = {
        {"small text, 8-bit characters", 108, small_text(2, 0x202), true},
        {"small text, count 0xFFFFFFFF", 108, small_text(0xFFFFFFFF, 0x202), false},
        {"small text, all options and count 0xFFFFFFFF", 108, small_text(0xFFFFFFFF, 0xFFFFFFFF), false},
        {"small text, one character too many", 108, small_text(5, 0x202), false},
        {"text", 84, ext_text(2), true},
        {"text, count 0xFFFFFFFF", 84, ext_text(0xFFFFFFFF), false},
        {"text, one character too many", 84, ext_text(3), false},
    };
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        w.words(25, {int32_t(qmtest::kRedRef)}); // background colour
        w.words(18, {2});                        // opaque background
        w.bytes(c.type, c.params);
        // This rectangle lands on canvas 75..80. Finding ink in 74..81 shows playback went on past
        // a refused record.
        w.rectangle(300, 300, 320, 320); // drawing goes on after the record
        auto canvas = render_emf(w.finish());
        // (45, 45) lies inside the box, canvas 10..50, which is painted red only when the record
        // is drawn with its opaque background.
        EXPECT_EQ(is_red(canvas->pixel(45, 45)), c.drawn) << c.what;
        EXPECT_GT(count(*canvas, is_dark, 74, 74, 81, 81), 0) << c.what;
    }
}

TEST(EmfPlayback, ClippedTextStopsAtItsRectangle)
{
    // "HHHH" of a 20 mm em from x = 10 mm; the rectangle ends at x = 30 mm.
    for (uint32_t options : {0u, 4u}) {
        EmfWriter w = emf_picture();
        w.create_font(1, -80, 400, false, "Times New Roman");
        w.select(1);
        w.words(18, {1}); // transparent background
        // The rectangle ends at logical x 120, canvas 30. With option 4 the H's are cut there, so
        // the window x 31..70 is empty only in the clipped round.
        w.text(40, 40, u"HHHH", {}, options, {0, 0, 120, 400});
        w.rectangle(300, 300, 320, 320); // the clip is as before afterwards
        auto canvas = render_emf(w.finish());
        EXPECT_GT(count(*canvas, is_dark, 0, 0, 30, 100), 20) << options;
        EXPECT_EQ(count(*canvas, is_dark, 31, 0, 70, 70) > 0, options == 0) << options;
        EXPECT_GT(count(*canvas, is_dark, 74, 74, 81, 81), 0) << options;
    }
}

TEST(EmfPlayback, SetPixelDrawsOneDevicePixel)
{
    // At 100 reference pixels over 100 mm, logical (40, 60) is canvas (40, 60). Pixels two away on
    // either axis must stay white.
    EmfWriter w(10000, 10000, 100, 100); // one reference pixel per millimetre
    w.words(15, {40, 60, int32_t(qmtest::kBlueRef)});
    auto canvas = render_emf(w.finish());
    EXPECT_TRUE(is_blue(canvas->pixel(40, 60)));
    EXPECT_TRUE(is_white(canvas->pixel(42, 60)));
    EXPECT_TRUE(is_white(canvas->pixel(40, 62)));
}

namespace {

// A line of text in a font of the given face and character set.
std::unique_ptr<ImageCanvas> text_in(const std::string& face, const std::u16string& text, uint8_t charset = 0)
{
    EmfWriter w = emf_picture();
    // Text at logical (20, 40) starts at canvas (5, 10) with a 20-pixel em. The charset is passed
    // through so symbol faces can be asked for by character set.
    w.create_font(1, -80, 400, false, face, 0, charset);
    w.select(1);
    w.words(18, {1});
    w.text(20, 40, text);
    return render_emf(w.finish());
}

struct Ink {
    // The start values make an empty canvas give x0 and y0 of 1 << 30, x1 and y1 of -1 and n of 0,
    // so two empty drawings compare equal.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, n = 0;
    bool operator==(const Ink& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && n == o.n; }
};

// Scans every pixel and keeps the bounding box and count of the dark ones. Equal Inks mean the
// same box and the same number of dark pixels.
Ink ink_of(const ImageCanvas& c)
{
    Ink ink;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (is_dark(c.pixel(x, y))) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
                ++ink.n;
            }
    return ink;
}

} // namespace

TEST(EmfFonts, MissingFamiliesDrawInFontconfigsSubstitute)
{
    // Drawing under the missing family must match the substitute's own drawing exactly, box and
    // count. The bold request must give more ink than the regular one, so the substitution keeps
    // the requested weight.
    if (!FontFamily("Carlito").IsAvailable())
        GTEST_SKIP() << "Carlito is not installed";
    Ink calibri = ink_of(*text_in("Calibri", u"Hb"));
    EXPECT_GT(calibri.n, 50);
    EXPECT_EQ(calibri, ink_of(*text_in("Carlito", u"Hb")));
    Ink bold_asked = ink_of(*[] {
        EmfWriter w = emf_picture();
        w.create_font(1, -80, 700, false, "Calibri");
        w.select(1);
        w.words(18, {1});
        w.text(20, 40, u"Hb");
        return render_emf(w.finish());
    }());
    EXPECT_GT(bold_asked.n, calibri.n); // the weight asked for is kept
}

TEST(EmfFonts, SymbolFontsOtherThanSymbolDrawDingbatsNeverLetters)
{
    // The first available family in kDingbatFamilies draws U+2714, and the missing symbol face's
    // 0xFC must look exactly like it. The private-use form U+F0FC and a name in other letter case
    // with charset 1 must match too. A symbol face without a mapping draws nothing, while the face
    // named Symbol still inks.
    ASSERT_FALSE(FontFamily("Wingdings").IsAvailable()) << "this test expects Wingdings to be missing";
    // Wingdings 0xFC is a check mark: drawn as U+2714 from a dingbat font, not as the
    // letter u with diaeresis (Latin-1 0xFC) nor as Symbol's Greek.
    Ink check = ink_of(*text_in("Wingdings", u"\u00fc", 2));
    EXPECT_GT(check.n, 30);
    Ink dingbat;
    for (const char* name : kDingbatFamilies)
        if (FontFamily(name).IsAvailable()) {
            dingbat = ink_of(*text_in(name, u"\u2714"));
            break;
        }
    EXPECT_EQ(check, dingbat);
    EXPECT_EQ(ink_of(*text_in("Wingdings", u"\uf0fc", 2)), check); // the private-use form
    EXPECT_EQ(ink_of(*text_in("WingDings", u"\u00fc", 1)), check); // the default set: chosen by name
    EXPECT_EQ(ink_of(*text_in("Webdings", u"a", 2)).n, 0);         // no trusted mapping: nothing
    EXPECT_GT(ink_of(*text_in("Symbol", u"a", 2)).n, 30);          // Symbol keeps its Greek
}

namespace {

// Record parameters: leading words, then a region of rectangles (l, t, r, b).
std::vector<uint8_t> region_record(std::vector<int32_t> words, std::initializer_list<std::array<int32_t, 4>> rects,
                                   size_t size_word)
{
    // The region header: size 32, type 1, the rectangle count, 16 bytes per rectangle, and empty
    // bounds. The region's byte size is written into words[size_word]; one rectangle gives 12
    // words, so 48 bytes.
    std::vector<int32_t> region = {32, 1, int32_t(rects.size()), int32_t(rects.size() * 16), 0, 0, 0, 0};
    for (const auto& r : rects)
        region.insert(region.end(), r.begin(), r.end());
    words[size_word] = int32_t(region.size() * 4);
    words.insert(words.end(), region.begin(), region.end());
    std::vector<uint8_t> b;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(uint32_t(w) >> (8 * i)));
    return b;
}

} // namespace

TEST(EmfRegions, PaintingRecordsFollowTheWorldTransform)
{
    // Under a world transform of scale 2, the region (0, 0, 100, 100) covers canvas 0..50.
    struct Case {
        const char* what;
        uint32_t type;
        std::vector<int32_t> words; // before the region; the region size word is filled in
        size_t size_word;
        bool (*inside)(Color); // at canvas (10, 25): deep inside
        bool (*edge)(Color);   // at canvas (1, 25): on the region's left edge
    } cases[] = {
        {"fill with brush 1", 71, {0, 0, 0, 0, 0, 1}, 4, is_red, is_red},
        {"paint with the current brush", 74, {0, 0, 0, 0, 0}, 4, is_blue, is_blue},
        {"frame 8 units wide with brush 1", 72, {0, 0, 0, 0, 0, 1, 8, 8}, 4, is_white, is_red},
        {"invert", 73, {0, 0, 0, 0, 0}, 4, is_dark, is_dark},
    };
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        w.create_brush(1, 0, qmtest::kRedRef);
        w.create_brush(2, 0, qmtest::kBlueRef);
        w.select(2);
        w.world_transform(2, 0, 0, 2, 0, 0);
        w.bytes(c.type, region_record(c.words, {{0, 0, 100, 100}}, c.size_word));
        auto canvas = render_emf(w.finish());
        EXPECT_TRUE(c.inside(canvas->pixel(10, 25))) << c.what;
        EXPECT_TRUE(c.edge(canvas->pixel(1, 25))) << c.what;
        EXPECT_TRUE(is_white(canvas->pixel(60, 25))) << c.what;
    }
}

namespace {

// Little-endian bytes of EMF+ record data: 32-bit words and floats.
struct PlusData {
    // Bytes are appended little-endian; floats go in through their bit pattern. Text is UTF-16LE
    // with no terminator or length, which the records below give separately.
    std::vector<uint8_t> b;
    PlusData& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    PlusData& f(float v) { return u32(std::bit_cast<uint32_t>(v)); }
    PlusData& rect(float x, float y, float w, float h) { return f(x).f(y).f(w).f(h); }
    PlusData& text(const std::u16string& s)
    {
        for (char16_t c : s) {
            b.push_back(uint8_t(c));
            b.push_back(uint8_t(c >> 8));
        }
        return *this;
    }
};

// The version word that starts the data of each object record below.
constexpr uint32_t kPlusVersion = 0xDBC01002;
// Set in a drawing record's flags, this makes the record carry an ARGB colour in place of a brush
// object id, as plus_fill_rect uses it.
constexpr uint16_t kColourFlag = 0x8000;

// An EMF+ picture of 100 x 100 mm whose page unit is the reference pixel (4 per mm, so
// 4 units make one canvas pixel when drawn at 1 pixel per millimetre).
EmfWriter plus_picture(bool dual)
{
    EmfWriter w = emf_picture();
    w.plus_header(dual);
    w.plus(0x4030, 2, PlusData().f(1).b); // page unit pixel, scale 1
    return w;
}

void plus_fill_rect(EmfWriter& w, uint32_t argb, float x, float y, float width, float height)
{
    // The fill carries its colour, a count of 1 and the rectangle as four floats. With 4 units per
    // canvas pixel, x 0..200 is canvas 0..50.
    w.plus(0x400A, kColourFlag, PlusData().u32(argb).u32(1).rect(x, y, width, height).b);
}

} // namespace

TEST(EmfPlus, PicturesWithoutPlainDrawingAreDrawnFromTheirPlusRecords)
{
    struct Case {
        const char* what;
        bool dual;
        bool plain_drawing;
        bool (*expected)(Color);
    } cases[] = {
        {"EMF+ only", false, false, is_red},
        {"dual, the plain part draws: plain records", true, true, is_blue},
        {"dual, the plain part only closes with a blit: EMF+", true, false, is_red},
    };
    for (const Case& c : cases) {
        EmfWriter w = plus_picture(c.dual);
        // The red EMF+ fill and the blue plain rectangle cover the same canvas 0..50. The final
        // blit uses the raster code that leaves the destination as it is, so it draws nothing.
        // Which colour shows at (25, 25) tells which part of the picture was played.
        plus_fill_rect(w, 0xffff0000, 0, 0, 200, 200);
        if (c.plain_drawing) {
            w.create_brush(1, 0, qmtest::kBlueRef);
            w.select(1);
            w.rectangle(0, 0, 200, 200);
        }
        w.bitblt(0, 0, 400, 400, 0x00AA0029);
        auto canvas = render_emf(w.finish());
        EXPECT_TRUE(c.expected(canvas->pixel(25, 25))) << c.what;
        EXPECT_TRUE(is_white(canvas->pixel(75, 75))) << c.what;
    }
}

TEST(EmfPlus, ShapesPathsAndTextWithTheirObjects)
{
    EmfWriter w = plus_picture(false);
    // brush 0: solid blue; pen 1: 8 units of solid green; path 2: a triangle; font 3
    w.plus(0x4008, 0x0100 | 0, PlusData().u32(kPlusVersion).u32(0).u32(0xff0000ff).b);
    w.plus(0x4008, 0x0200 | 1,
           PlusData().u32(kPlusVersion).u32(0).u32(0).u32(0).f(8).u32(kPlusVersion).u32(0).u32(0xff00ff00).b);
    PlusData path;
    // The path's points (200, 0), (400, 0) and (400, 200) land on canvas (50, 0), (100, 0) and
    // (100, 50). (90, 10) is inside. The diagonal passes canvas y 10 at x 60, so (60, 40) lies
    // below it and stays white.
    path.u32(kPlusVersion).u32(3).u32(0).f(200).f(0).f(400).f(0).f(400).f(200);
    path.b.insert(path.b.end(), {0, 1, 0x81, 0});
    w.plus(0x4008, 0x0300 | 2, path.b);
    w.plus(0x4008, 0x0600 | 3,
           PlusData().u32(kPlusVersion).f(80).u32(2).u32(0).u32(0).u32(15).text(u"Liberation Sans").b);
    w.plus(0x4014, 2, PlusData().u32(0).b);                           // fill path 2, brush 0
    // The line from (0, 300) to (180, 300) is canvas y 75, x 0..45, with an 8-unit pen 2 pixels
    // wide.
    w.plus(0x400D, 1, PlusData().u32(2).f(0).f(300).f(180).f(300).b); // line with pen 1
    // The string is laid out from (200, 240), canvas (50, 60), in the 80-unit font, a 20-pixel em.
    // That is why its ink is counted right of x 50 and below y 60, and none may appear above or
    // left of that.
    w.plus(0x401C, kColourFlag | 3,
           PlusData().u32(0xff000000).u32(0xffffffff).u32(2).rect(200, 240, 0, 0).text(u"HH").b); // string
    auto c = render_emf(w.finish());
    EXPECT_TRUE(is_blue(c->pixel(90, 10)));              // inside the triangle
    EXPECT_TRUE(is_white(c->pixel(60, 40)));             // below its diagonal
    EXPECT_TRUE(is_green(c->pixel(20, 75)));             // the line
    EXPECT_GT(count(*c, is_dark, 50, 60, 100, 100), 40); // the string
    EXPECT_EQ(count(*c, is_dark, 0, 0, 50, 60), 0);
}

TEST(EmfPlus, WorldTransformsSavedStatesAndClip)
{
    EmfWriter w = plus_picture(false);
    // The save and the restore use the same id, 7. The clip's 50 units under the scale of 2 are
    // 100 units, canvas 0..25, so the red square that would reach canvas 50 stops at 25 and (40,
    // 10) stays white.
    w.plus(0x4025, 0, PlusData().u32(7).b);                        // save as 7
    w.plus(0x402A, 0, PlusData().f(2).f(0).f(0).f(2).f(0).f(0).b); // world scale 2
    w.plus(0x4032, 0, PlusData().rect(0, 0, 50, 200).b);           // clip: canvas x 0..25
    plus_fill_rect(w, 0xffff0000, 0, 0, 100, 100);                 // canvas 0..50 before the clip
    w.plus(0x4026, 0, PlusData().u32(7).b);                        // restore: no scale, no clip
    plus_fill_rect(w, 0xff0000ff, 0, 240, 400, 80);                // canvas y 60..80
    auto c = render_emf(w.finish());
    EXPECT_TRUE(is_red(c->pixel(10, 10)));
    EXPECT_TRUE(is_white(c->pixel(40, 10)));
    // The blue band spans the full canvas width at y 60..80. (90, 70) being blue shows that
    // neither the scale nor the clip survived the restore.
    EXPECT_TRUE(is_blue(c->pixel(90, 70)));
}

TEST(EmfPlus, HostileRecordsAreSkipped)
{
    EmfWriter w = plus_picture(false);
    w.plus(0x4008, 0x8000 | 0x0500 | 1, PlusData().u32(0x7fffffff).u32(0).b);          // image "of 2 GB"
    w.plus(0x4008, 0x0300 | 2, PlusData().u32(kPlusVersion).u32(0x7fffffff).u32(0).b); // path of 2^31 points
    w.plus(0x4014, 2, PlusData().u32(0).b);
    w.plus(0x400A, kColourFlag, PlusData().u32(0xffff0000).u32(0x10000000).b);           // rectangles past the end
    w.plus(0x401A, 1, PlusData().u32(0).u32(2).rect(0, 0, 1, 1).rect(0, 0, 100, 100).b); // unknown image
    w.plus(0x4030, 2, PlusData().f(-1).b);                                               // bad page scale
    // After every bad record the black fill of units 0..40 still lands on canvas 0..10. No red may
    // appear anywhere, so the rectangle record that claims too many rectangles draws none of them.
    plus_fill_rect(w, 0xff000000, 0, 0, 40, 40);
    auto c = render_emf(w.finish());
    EXPECT_TRUE(is_dark(c->pixel(5, 5)));
    EXPECT_EQ(count(*c, is_red), 0);
}

TEST(EmfPlayback, GradientFillsShadeBetweenTheirVertices)
{
    // Vertices: x, y, then 16-bit red, green, blue, alpha (two words).
    auto vertex = [](int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b) {
        // The 16-bit red and green share one word, and blue shares the next with an alpha of 0 in
        // its high half.
        return std::vector<int32_t>{x, y, int32_t(uint32_t(r) | uint32_t(g) << 16), int32_t(uint32_t(b))};
    };
    struct Case {
        const char* what;
        uint32_t mode;
        bool (*left)(Color);
        bool (*right)(Color);
        bool (*top)(Color);
    } cases[] = {
        {"across", 0, is_red, is_blue, nullptr},
        {"down", 1, nullptr, nullptr, is_red},
        {"triangle", 2, is_red, is_blue, nullptr},
    };
    for (const Case& c : cases) {
        // Empty bounds, 3 vertices, 1 mesh element, then the mode. The rectangle modes use
        // vertices 0 and 1, red at (0, 0) and blue at (400, 400), spanning the whole canvas. The
        // triangle adds a red vertex at (0, 400).
        std::vector<int32_t> words = {0, 0, 0, 0, 3, 1, int32_t(c.mode)}; // rectangles use two of them
        for (auto v : {vertex(0, 0, 0xff00, 0, 0), vertex(400, 400, 0, 0, 0xff00), vertex(0, 400, 0xff00, 0, 0)})
            words.insert(words.end(), v.begin(), v.end());
        if (c.mode == 2)
            words.insert(words.end(), {0, 1, 2});
        else
            words.insert(words.end(), {0, 1});
        std::vector<uint8_t> b;
        for (int32_t w : words)
            for (int i = 0; i < 4; ++i)
                b.push_back(uint8_t(uint32_t(w) >> (8 * i)));
        EmfWriter w = emf_picture();
        w.bytes(118, b);
        auto canvas = render_emf(w.finish());
        if (c.left) {
            EXPECT_TRUE(c.left(canvas->pixel(3, 90))) << c.what;
        }
        if (c.right) {
            EXPECT_TRUE(c.right(canvas->pixel(95, 99))) << c.what;
        }
        if (c.top) {
            EXPECT_TRUE(c.top(canvas->pixel(50, 3))) << c.what;
        }
        Color mid = canvas->pixel(40, 60);
        // (40, 60) lies part way between red and blue in each mode, so it must hold both red and
        // blue and little green.
        EXPECT_TRUE(mid.GetR() > 60 && mid.GetB() > 60 && mid.GetG() < 40) << c.what; // purple between
    }
}

// Triangles reaching far beyond the picture (up to 2^31 units) are shaded where they
// can be seen, as the same shading would be if the triangle were small.
TEST(EmfPlayback, FarReachingGradientTrianglesShadeWhatIsSeen)
{
    // Looser than the middle check of the previous test: a far triangle may shade the visible part
    // with only a little of one colour.
    const auto is_purple = [](Color c) { return c.GetR() > 40 && c.GetB() > 40 && c.GetG() < 40; };
    constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    struct Corner {
        int32_t x, y;
        uint16_t r, b;
    };
    struct Case {
        const char* what;
        std::array<Corner, 3> corners;
        bool (*at_left_top)(Color);
        bool (*at_40_20)(Color);
    } cases[] = {
        // Red at the left corners, blue at the right one: purple between.
        {"over the picture", {{{0, 0, 0xff00, 0}, {800, 0, 0, 0xff00}, {0, 800, 0xff00, 0}}}, is_red, is_purple},
        {"corners at 2^31",
         {{{kMin, kMin, 0xff00, 0}, {kMax, kMin, 0, 0xff00}, {0, kMax, 0xff00, 0}}},
         is_purple,
         is_purple},
        {"one far corner", {{{0, 0, 0xff00, 0}, {kMax, 0, 0, 0xff00}, {0, kMax, 0xff00, 0}}}, is_red, is_red},
        {"all outside",
         {{{kMin, kMin, 0xff00, 0}, {kMin + 10, kMin, 0, 0xff00}, {kMin, kMin + 10, 0xff00, 0}}},
         is_white,
         is_white},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> words = {0, 0, 0, 0, 3, 1, 2};
        for (const Corner& v : c.corners)
            words.insert(words.end(), {v.x, v.y, int32_t(uint32_t(v.r)), int32_t(uint32_t(v.b))});
        words.insert(words.end(), {0, 1, 2});
        std::vector<uint8_t> b;
        for (int32_t w : words)
            for (int i = 0; i < 4; ++i)
                b.push_back(uint8_t(uint32_t(w) >> (8 * i)));
        EmfWriter w = emf_picture();
        w.bytes(118, b);
        // The green square at canvas 90..100 shows that playback goes on after each gradient,
        // including one with all corners far outside the picture.
        w.create_brush(1, 0, qmtest::kGreenRef); // drawing goes on after the gradient
        w.select(1);
        w.rectangle(360, 360, 400, 400);
        auto canvas = render_emf(w.finish());
        EXPECT_TRUE(c.at_left_top(canvas->pixel(2, 2))) << c.what;
        EXPECT_TRUE(c.at_40_20(canvas->pixel(40, 20))) << c.what;
        EXPECT_TRUE(is_green(canvas->pixel(95, 95))) << c.what;
    }
}

TEST(EmfPlayback, SmallTextOutDrawsItsCharacters)
{
    for (bool small_chars : {true, false}) {
        EmfWriter w = emf_picture();
        w.create_font(1, -80, 400, false, "Liberation Sans");
        w.select(1);
        w.words(18, {1});
        std::vector<uint8_t> p;
        auto put = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                p.push_back(uint8_t(v >> (8 * i)));
        };
        // Option 0x200 selects one byte per character. Without it, each character below takes two
        // bytes with a zero high byte. Both forms must ink the H's from canvas (10, 10).
        uint32_t options = 0x100 | (small_chars ? 0x200 : 0); // no rectangle
        put(40);
        put(40);
        put(2);
        put(options);
        put(1);
        put(0);
        put(0);
        for (char c : std::string("HH")) {
            p.push_back(uint8_t(c));
            if (!small_chars)
                p.push_back(0);
        }
        w.bytes(108, p);
        auto canvas = render_emf(w.finish());
        EXPECT_GT(count(*canvas, is_dark, 10, 10, 40, 35), 60) << small_chars;
    }
}

TEST(EmfPlayback, PatternAndHatchedBrushesPaintTheirLookFromADistance)
{
    // A DIB pattern brush of black and white pixels: a mid grey; a hatched red brush: a
    // light red tint, never solid red.
    EmfWriter w = emf_picture();
    std::vector<uint8_t> p;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p.push_back(uint8_t(v >> (8 * i)));
    };
    // The record's six leading words: handle 1, usage 0, bitmap information at byte 32 (8 for the
    // type and size plus these 24), 40 bytes long, then the bits at 72, 16 bytes long. The header
    // after them gives width 2, height 2, 1 plane and 32 bits per pixel in one word.
    put(1);
    put(0);
    put(8 + 24);
    put(40);
    put(8 + 24 + 40);
    put(16); // handle, usage, bitmap at/size, bits at/size
    put(40);
    put(2);
    put(2);
    put(1 | 32 << 16);
    put(0);
    put(16);
    put(0);
    put(0);
    put(0);
    put(0); // 2 x 2, 32 bits
    // Black and white pixels on the diagonals average about 128 when drawn from a distance.
    for (uint32_t px : {0x000000u, 0xffffffu, 0xffffffu, 0x000000u})
        put(px);
    w.bytes(94, p);
    w.select(1);
    w.select(0x80000008);
    w.rectangle(0, 0, 200, 400);
    // Brush 2 is created with style 2, hatched in red, and fills the right half. Its averaged
    // colour must be strongly red with green between 120 and 235: paler than solid red but not
    // white.
    w.create_brush(2, 2, qmtest::kRedRef); // hatched
    w.select(2);
    w.rectangle(200, 0, 400, 400);
    auto c = render_emf(w.finish());
    Color grey = c->pixel(25, 50), tint = c->pixel(75, 50);
    EXPECT_NEAR(grey.GetR(), 128, 20);
    EXPECT_NEAR(grey.GetG(), 128, 20);
    EXPECT_GT(tint.GetR(), 240);
    EXPECT_GT(tint.GetG(), 120);
    EXPECT_LT(tint.GetG(), 235);
}

TEST(EmfPlus, CompressedImagesAreDecoded)
{
    // An image object holding a JPEG file (8 x 8 red), drawn into canvas 0..50.
    std::string jpeg = qmtest::read_file(qmtest::source_dir() / "tests/platform/data/images/red_8x8.jpg");
    PlusData image;
    // The image data: version, type 1, 8 x 8, two zero words, then 1 marking the data as
    // compressed, followed by the whole JPEG file.
    image.u32(kPlusVersion).u32(1).u32(8).u32(8).u32(0).u32(0).u32(1); // bitmap, compressed
    image.b.insert(image.b.end(), jpeg.begin(), jpeg.end());
    EmfWriter w = plus_picture(false);
    w.plus(0x4008, 0x0500 | 4, image.b);
    // The source rectangle 0..8 maps onto the destination 0..200 units, canvas 0..50, so (25, 25)
    // is red and (75, 75) white.
    w.plus(0x401A, 4, PlusData().u32(0xffffffff).u32(2).rect(0, 0, 8, 8).rect(0, 0, 200, 200).b);
    auto c = render_emf(w.finish());
    EXPECT_TRUE(is_red(c->pixel(25, 25)));
    EXPECT_TRUE(is_white(c->pixel(75, 75)));
}

TEST(EmfPlus, ContainersTransformsAndClipsOfTheirOwn)
{
    // The page unit is the reference pixel: 4 units make one canvas pixel.
    struct Probe {
        int x, y;
        bool (*expected)(Color);
    };
    struct Case {
        const char* what;
        std::function<void(EmfWriter&)> records; // before a red fill of units 0..100
        std::function<void(EmfWriter&)> after;   // then
        std::vector<Probe> probes;
    };
    auto world_scale_2 = [](EmfWriter& w) { w.plus(0x402A, 0, PlusData().f(2).f(0).f(0).f(2).f(0).f(0).b); };
    // Each case's red fill covers units 0..100, canvas 0..25 when untransformed. Scaling by 2
    // makes it 0..50, and translating x by 200 moves it to canvas x 50..75.
    const Case cases[] = {
        {"scaled",
         [](EmfWriter& w) { w.plus(0x402E, 0, PlusData().f(2).f(2).b); },
         nullptr,
         {{40, 40, is_red}, {60, 60, is_white}}},
        {"translated",
         [](EmfWriter& w) { w.plus(0x402D, 0, PlusData().f(200).f(0).b); },
         nullptr,
         {{60, 10, is_red}, {10, 10, is_white}}},
        {"rotated a quarter turn after a translation",
         [](EmfWriter& w) {
             // The rotation acts on the shape before the translation: units x 0..100 turn into x
             // -100..0, y 0..100, then move to x 100..200. That is canvas x 25..50, y 0..25, so
             // (40, 10) is red and (10, 10) and (60, 10) are white.
             w.plus(0x402D, 0, PlusData().f(200).f(0).b);
             w.plus(0x402F, 0, PlusData().f(90).b);
         },
         nullptr,
         {{40, 10, is_red}, {10, 10, is_white}, {60, 10, is_white}}},
        {"multiplied",
         [](EmfWriter& w) { w.plus(0x402C, 0, PlusData().f(1).f(0).f(0).f(1).f(0).f(200).b); },
         nullptr,
         {{10, 60, is_red}, {10, 10, is_white}}},
        {"a container maps its source rectangle onto its destination",
         [](EmfWriter& w) { w.plus(0x4027, 2, PlusData().rect(0, 0, 200, 200).rect(0, 0, 100, 100).u32(1).b); },
         [](EmfWriter& w) {
             // Ending container 1 restores the transform from before it. The blue square at (0,
             // 300) is then canvas x 0..25, y 75..100, and (40, 85) stays white.
             w.plus(0x4029, 0, PlusData().u32(1).b);
             plus_fill_rect(w, 0xff0000ff, 0, 300, 100, 100);
         },
         {{40, 40, is_red}, {10, 85, is_blue}, {40, 85, is_white}}},
        {"a container without parameters starts from no transform",
         [&](EmfWriter& w) {
             world_scale_2(w);
             // Inside container 3 the outer scale of 2 does not apply, so the red square stays at
             // canvas 0..25. After the container ends, the scale is back and the blue square at
             // 100..150 lands on canvas 50..75.
             w.plus(0x4028, 0, PlusData().u32(3).b);
         },
         [](EmfWriter& w) {
             w.plus(0x4029, 0, PlusData().u32(3).b);
             plus_fill_rect(w, 0xff0000ff, 100, 100, 50, 50);
         },
         {{10, 10, is_red}, {40, 40, is_white}, {60, 60, is_blue}}},
        {"reset world transform",
         [&](EmfWriter& w) {
             world_scale_2(w);
             // Resetting after the scale of 2 brings the red square back to canvas 0..25.
             w.plus(0x402B, 0, {});
         },
         nullptr,
         {{10, 10, is_red}, {40, 40, is_white}}},
        {"the clip is reset",
         [](EmfWriter& w) {
             // After the clip of 20 units is reset, the scale of 4 spreads the red square over the
             // whole canvas. (90, 90) being red shows the clip was removed.
             w.plus(0x4032, 0, PlusData().rect(0, 0, 20, 20).b);
             w.plus(0x4031, 0, {});
             w.plus(0x402E, 0, PlusData().f(4).f(4).b);
         },
         nullptr,
         {{90, 90, is_red}}},
        {"clipped to a path object",
         [](EmfWriter& w) {
             PlusData path;
             // A 200 x 100 unit rectangle, canvas 50 x 25, becomes path 2, and record 0x4033 clips
             // to it. The red square, scaled by 4 to fill the canvas, shows only inside: (40, 20)
             // is red, while (60, 10) and (10, 40) stay white.
             path.u32(kPlusVersion).u32(4).u32(0).f(0).f(0).f(200).f(0).f(200).f(100).f(0).f(100);
             path.b.insert(path.b.end(), {0, 1, 1, 0x81});
             w.plus(0x4008, 0x0300 | 2, path.b);
             w.plus(0x4033, 2, {});
             w.plus(0x402E, 0, PlusData().f(4).f(4).b);
         },
         nullptr,
         {{10, 10, is_red}, {40, 20, is_red}, {60, 10, is_white}, {10, 40, is_white}}},
        {"cleared to a colour",
         [](EmfWriter& w) { w.plus(0x4009, 0, PlusData().u32(0xff0000ff).b); },
         nullptr,
         {{90, 90, is_blue}, {10, 10, is_red}}},
    };
    for (const Case& c : cases) {
        EmfWriter w = plus_picture(false);
        c.records(w);
        plus_fill_rect(w, 0xffff0000, 0, 0, 100, 100);
        if (c.after)
            c.after(w);
        auto canvas = render_emf(w.finish());
        for (const Probe& p : c.probes)
            EXPECT_TRUE(p.expected(canvas->pixel(p.x, p.y))) << c.what << " at " << p.x << ", " << p.y;
    }
}

TEST(EmfPlus, ImagesOnParallelogramsAndDriverStrings)
{
    // An image object (8 x 8 red JPEG) drawn onto the parallelogram (0, 0), (200, 0),
    // (0, 100): canvas 0..50 across, 0..25 down.
    std::string jpeg = qmtest::read_file(qmtest::source_dir() / "tests/platform/data/images/red_8x8.jpg");
    PlusData image;
    image.u32(kPlusVersion).u32(1).u32(8).u32(8).u32(0).u32(0).u32(1);
    image.b.insert(image.b.end(), jpeg.begin(), jpeg.end());
    EmfWriter w = plus_picture(false);
    w.plus(0x4008, 0x0500 | 4, image.b);
    // The three points give the image's top-left, top-right and bottom-left corners: canvas (0,
    // 0), (50, 0) and (0, 25). So (40, 20) is red, and (60, 20) and (40, 30) are white.
    w.plus(0x401B, 4, PlusData().u32(0xffffffff).u32(2).rect(0, 0, 8, 8).u32(3).f(0).f(0).f(200).f(0).f(0).f(100).b);
    // Font 3, then two characters by code (option 1) at their baselines, canvas y 75.
    w.plus(0x4008, 0x0600 | 3,
           PlusData().u32(kPlusVersion).f(80).u32(2).u32(0).u32(0).u32(15).text(u"Liberation Sans").b);
    // With option 1 the two H's are drawn at baselines (200, 300) and (280, 300), canvas (50, 75)
    // and (70, 75). The second record's baseline at 380 would be canvas 95, so no ink below y 77
    // shows it drew nothing.
    w.plus(0x4036, kColourFlag | 3,
           PlusData().u32(0xff000000).u32(1).u32(0).u32(2).text(u"HH").f(200).f(300).f(280).f(300).b);
    // Without character lookup (glyph numbers of the writer's font) nothing is drawn.
    w.plus(0x4036, kColourFlag | 3,
           PlusData().u32(0xff000000).u32(0).u32(0).u32(2).text(u"HH").f(200).f(380).f(280).f(380).b);
    auto c = render_emf(w.finish());
    EXPECT_TRUE(is_red(c->pixel(40, 20)));
    EXPECT_TRUE(is_white(c->pixel(60, 20)));
    EXPECT_TRUE(is_white(c->pixel(40, 30)));
    EXPECT_GT(count(*c, is_dark, 50, 55, 100, 76), 40);
    EXPECT_EQ(count(*c, is_dark, 50, 77, 100, 100), 0);
}

TEST(EmfPlayback, ShapesPathsClipsAndMappingsOfEveryRecordFamily)
{
    // Logical units are reference pixels: 4 make one canvas pixel.
    auto fill_red = [](EmfWriter& w) {
        w.create_brush(1, 0, qmtest::kRedRef);
        w.select(1);
        w.select(0x80000008); // no pen
    };
    auto pen_red = [](EmfWriter& w) {
        w.create_pen(2, 0, 40, qmtest::kRedRef); // 10 canvas pixels wide
        w.select(2);
    };
    auto short_point = [](int16_t x, int16_t y) {
        // The x coordinate goes in the low 16 bits and y in the high 16, each as an unsigned bit
        // pattern.
        return int32_t(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16);
    };
    // The angle arc record takes floats, passed here as their bit patterns.
    auto word_of = [](float v) { return std::bit_cast<int32_t>(v); };
    auto two_squares = [](EmfWriter& w) { // the same way round: a hole only in alternate mode
        // Empty bounds, 2 polygons, 8 points, 4 points each. The outer square 0..400 covers the
        // canvas and the inner one 100..300 covers canvas 25..75.
        w.words(emr::POLYPOLYGON,
                {0, 0, 0, 0, 2, 8, 4, 4, 0, 0, 400, 0, 400, 400, 0, 400, 100, 100, 300, 100, 300, 300, 100, 300});
    };
    struct Probe {
        int x, y;
        bool (*expected)(Color);
    };
    struct Case {
        const char* what;
        std::function<void(EmfWriter&)> records;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"ellipse",
         [&](EmfWriter& w) {
             fill_red(w);
             w.ellipse(0, 0, 200, 200);
         },
         {{25, 25, is_red}, {2, 2, is_white}, {60, 25, is_white}}},
        {"rounded rectangle",
         [&](EmfWriter& w) {
             fill_red(w);
             // The 400 x 200 box with 100-unit corners is canvas 100 x 50. (50, 1) on the top edge
             // is red, while the rounded-off corner pixel (1, 1) stays white.
             w.words(emr::ROUNDRECT, {0, 0, 400, 200, 100, 100});
         },
         {{50, 25, is_red}, {50, 1, is_red}, {1, 1, is_white}, {50, 60, is_white}}},
        {"pie from east to north",
         [&](EmfWriter& w) {
             fill_red(w);
             // Over the whole picture, from the east point (400, 200) to the north point (200, 0)
             // counter-clockwise: only the upper-right quadrant is filled.
             w.words(emr::PIE, {0, 0, 400, 400, 400, 200, 200, 0});
         },
         {{75, 25, is_red}, {25, 25, is_white}, {25, 75, is_white}, {75, 75, is_white}}},
        {"chord from east to west",
         [&](EmfWriter& w) {
             fill_red(w);
             // From east to west counter-clockwise the chord closes the upper half, so (50, 10) is
             // red and (50, 90) is not.
             w.words(emr::CHORD, {0, 0, 400, 400, 400, 200, 0, 200});
         },
         {{50, 10, is_red}, {50, 90, is_white}}},
        {"alternate fill leaves the inner square",
         [&](EmfWriter& w) {
             fill_red(w);
             two_squares(w);
         },
         {{10, 10, is_red}, {50, 50, is_white}}},
        {"winding fill covers it",
         [&](EmfWriter& w) {
             fill_red(w);
             w.words(emr::SETPOLYFILLMODE, {2});
             two_squares(w);
         },
         {{10, 10, is_red}, {50, 50, is_red}}},
        {"16-bit polyline",
         [&](EmfWriter& w) {
             pen_red(w);
             // The line at logical y 200 is canvas y 50. The 10-pixel pen keeps (50, 30) white.
             w.words(emr::POLYLINE16, {0, 0, 0, 0, 2, short_point(0, 200), short_point(400, 200)});
         },
         {{50, 50, is_red}, {50, 30, is_white}}},
        {"two polylines in one record",
         [&](EmfWriter& w) {
             pen_red(w);
             // Two polylines of 2 points each, at logical y 100 and 300, are canvas y 25 and 75,
             // with (50, 50) between them.
             w.words(emr::POLYPOLYLINE, {0, 0, 0, 0, 2, 4, 2, 2, 0, 100, 400, 100, 0, 300, 400, 300});
         },
         {{50, 25, is_red}, {50, 75, is_red}, {50, 50, is_white}}},
        {"geometric pen of an extended record",
         [&](EmfWriter& w) {
             // Pen object 3 is 40 units wide, 10 canvas pixels, in red. It is drawn across canvas
             // y 50, so (50, 35) stays white.
             w.words(emr::EXTCREATEPEN, {3, 0, 0, 0, 0, 0x10000, 40, 0, int32_t(qmtest::kRedRef), 0, 0});
             w.select(3);
             w.move_to(0, 200);
             w.line_to(400, 200);
         },
         {{50, 50, is_red}, {50, 35, is_white}}},
        {"angle arc: a line to its start, then a quarter turn up",
         [&](EmfWriter& w) {
             pen_red(w);
             w.move_to(200, 200);
             // Centre (200, 200) and radius 160 are canvas (50, 50) and 40. The line from the
             // current point to the arc's start, angle 0, is canvas x 50..90 at y 50, which
             // includes (70, 50). The 90-degree sweep ends at canvas (50, 10).
             w.words(emr::ANGLEARC, {200, 200, 160, word_of(0), word_of(90)});
         },
         {{70, 50, is_red}, {50, 10, is_red}, {25, 75, is_white}, {10, 50, is_white}}},
        {"filled path",
         [&](EmfWriter& w) {
             fill_red(w);
             // The path's triangle (0, 0), (400, 0), (0, 400) fills the canvas above its diagonal,
             // so (10, 10) is red and (90, 90) white.
             w.words(emr::BEGINPATH, {});
             w.move_to(0, 0);
             w.line_to(400, 0);
             w.line_to(0, 400);
             w.words(emr::CLOSEFIGURE, {});
             w.words(emr::ENDPATH, {});
             w.words(emr::FILLPATH, {0, 0, 0, 0});
         },
         {{10, 10, is_red}, {90, 90, is_white}}},
        {"path as the clip",
         [&](EmfWriter& w) {
             fill_red(w);
             w.words(emr::BEGINPATH, {});
             w.rectangle(0, 0, 200, 400);
             w.words(emr::ENDPATH, {});
             // The path is the left half, logical x 0..200. Mode 5 replaces the clip with it, so
             // the full rectangle drawn next shows only there.
             w.words(emr::SELECTCLIPPATH, {5});
             w.rectangle(0, 0, 400, 400);
         },
         {{25, 50, is_red}, {75, 50, is_white}}},
        {"excluded rectangle",
         [&](EmfWriter& w) {
             fill_red(w);
             // Excluding the left half leaves only canvas x 50..100 for the full rectangle.
             w.words(emr::EXCLUDECLIPRECT, {0, 0, 200, 400});
             w.rectangle(0, 0, 400, 400);
         },
         {{25, 50, is_white}, {75, 50, is_red}}},
        {"world transform set by modifying",
         [&](EmfWriter& w) {
             fill_red(w);
             // Mode 4 sets the transform to a scale of 2, so the 100-unit square reaches canvas
             // 50. Mode 1 in the next case returns to identity, which keeps it at 25.
             w.modify_world_transform(2, 0, 0, 2, 0, 0, 4);
             w.rectangle(0, 0, 100, 100);
         },
         {{40, 40, is_red}, {60, 60, is_white}}},
        {"world transform back to identity",
         [&](EmfWriter& w) {
             fill_red(w);
             w.modify_world_transform(2, 0, 0, 2, 0, 0, 4);
             w.modify_world_transform(1, 0, 0, 1, 0, 0, 1);
             w.rectangle(0, 0, 100, 100);
         },
         {{20, 20, is_red}, {40, 40, is_white}}},
        {"viewport extent scaled by half",
         [&](EmfWriter& w) {
             fill_red(w);
             w.words(emr::SETMAPMODE, {8});
             w.words(emr::SETWINDOWEXTEX, {1000, 1000});
             w.words(emr::SETVIEWPORTEXTEX, {400, 400});
             // Halving the viewport extent of 400 gives 200 for a window of 1000. The 1000-unit
             // square becomes 200 reference pixels, canvas 0..50.
             w.words(emr::SCALEVIEWPORTEXTEX, {1, 2, 1, 2});
             w.rectangle(0, 0, 1000, 1000);
         },
         {{40, 40, is_red}, {60, 60, is_white}}},
    };
    for (const Case& c : cases) {
        EmfWriter w = emf_picture();
        c.records(w);
        auto canvas = render_emf(w.finish());
        for (const Probe& p : c.probes)
            EXPECT_TRUE(p.expected(canvas->pixel(p.x, p.y))) << c.what << " at " << p.x << ", " << p.y;
    }
}

namespace {

// Counts the log lines written while it lives.
class LogLines : public wxLog {
public:
    // Becomes wxWidgets' active log target when made and puts the previous target back when
    // destroyed. Copying is deleted so no second object restores the previous target again.
    LogLines() : previous_(wxLog::SetActiveTarget(this)) {}
    ~LogLines() override { wxLog::SetActiveTarget(previous_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    std::vector<wxString> lines;

protected:
    // Only the message text is kept; the level and record details are ignored.
    void DoLogRecord(wxLogLevel, const wxString& text, const wxLogRecordInfo&) override { lines.push_back(text); }

private:
    wxLog* previous_;
};

// An EMF+ picture that holds `inner` as image object 4 and draws it `draws` times over
// its whole frame.
std::vector<uint8_t> picture_drawing(const std::vector<uint8_t>& inner, int draws)
{
    PlusData image;
    // The image object's data: version, type 2, then the word 3, then the inner picture's byte
    // size and its bytes. Each draw record maps the source 400 square onto the 400-unit
    // destination, the whole frame.
    image.u32(kPlusVersion).u32(2).u32(3).u32(uint32_t(inner.size()));
    image.b.insert(image.b.end(), inner.begin(), inner.end());
    EmfWriter w = plus_picture(false);
    w.plus(0x4008, 0x0500 | 4, image.b);
    for (int i = 0; i < draws; ++i)
        w.plus(0x401A, 4, PlusData().u32(0xffffffff).u32(2).rect(0, 0, 400, 400).rect(0, 0, 400, 400).b);
    return w.finish();
}

// Pictures nested as deep as they may be drawn (four inside the outermost one), each
// drawing the one below it `draws` times; the innermost fills the frame red.
std::vector<uint8_t> nested_pictures(int draws)
{
    // The leaf fills its whole frame red. Wrapping it four times gives a picture in which the leaf
    // is replayed draws to the fourth power times: 40 draws a level is 2,560,000 replays, 4 draws
    // is 256.
    EmfWriter leaf = plus_picture(false);
    plus_fill_rect(leaf, 0xffff0000, 0, 0, 400, 400);
    std::vector<uint8_t> picture = leaf.finish();
    for (int level = 0; level < 4; ++level)
        picture = picture_drawing(picture, draws);
    return picture;
}

} // namespace

TEST(EmfPlus, NestedPicturesShareOneBudgetOfRecordsWithTheirReplays)
{
    // Every fan-out draws the innermost picture at least once; those whose replays pass
    // the budget stop there, with one log line for the picture. Small and large
    // alternate: a picture drawn after one that spent its budget has a budget of its own.
    struct Case {
        int draws;
        bool over_budget;
    };
    // The round of 60 draws, 12,960,000 replays, follows the single-draw round. Its budget must be
    // spent on its own, not carried over from the earlier rounds.
    const Case cases[] = {{40, true}, {1, false}, {60, true}, {4, false}};
    for (const Case& c : cases) {
        // A fresh LogLines in each round keeps each round's count of log lines separate.
        LogLines log;
        auto canvas = render_emf(nested_pictures(c.draws));
        // The centre is red even over budget, because the leaf's first replay comes before the
        // budget runs out.
        EXPECT_TRUE(is_red(canvas->pixel(50, 50))) << c.draws << " draws a level";
        EXPECT_EQ(log.lines.size(), c.over_budget ? 1u : 0u) << c.draws << " draws a level";
    }
}
