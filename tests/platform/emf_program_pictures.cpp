/*
 * Builds six small EMF test pictures in memory and returns them keyed by file name. Each builder
 * creates an EmfWriter with its picture size and device size, emits records in order, and returns
 * the bytes from finish(). Some builders open with an EMF+ header and hand over to GDI records
 * through GetDc records and group comments, others are plain GDI, and one is EMF+ alone. Helpers
 * in the anonymous namespaces package repeated sequences: text advances, group comments, the white
 * page, the closing blit, and EMF+ brush, pen and path objects. GDI and EMF+ object ids are chosen
 * by the callers.
 */
#include "emf_program_pictures.h"

#include "emf_writer.h"

#include <cmath>
#include <numbers>

namespace qmtest {

namespace {

// Record types and stock objects the programs use by number.
enum : uint32_t {
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetStretchBltMode = 21,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kOffsetClipRgn = 26,
    kSetMetaRgn = 28,
    kIntersectClipRect = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kDeleteObject = 40,
    kSetArcDirection = 57,
    kSetMiterLimit = 58,
    kBeginPath = 59,
    kEndPath = 60,
    kAbortPath = 68,
    kPolyline16 = 87,
    kSetIcmMode = 98,
};
enum : uint32_t {
    kWhiteBrush = 0x80000000,
    kBlackPen = 0x80000007,
    kNullPen = 0x80000008,
    kSystemFont = 0x8000000D,
    kDeviceDefaultFont = 0x8000000E,
};
// These flags combine by OR; for example kTaBaseline | kTaUpdateCp is 25, as the scatter plot
// sets.
constexpr uint32_t kTaBaseline = 24, kTaUpdateCp = 1, kTaRtlReading = 0x100;
constexpr uint32_t kEtoGlyphIndex = 0x10, kEtoOpaque = 2, kEtoSmallChars = 0x200;
constexpr uint32_t kRopDestination = 0x00AA0029; // leaves the picture as it is
constexpr uint32_t kPaletteBlack = 0x02000000;   // black, as a palette-relative colour

// EMF+ record types.
enum : uint16_t {
    kPlusEndOfFile = 0x4002,
    kPlusComment = 0x4003,
    kPlusGetDc = 0x4004,
    kPlusObject = 0x4008,
    kPlusFillRects = 0x400A,
    kPlusDrawRects = 0x400B,
    kPlusFillPolygon = 0x400C,
    kPlusDrawLines = 0x400D,
    kPlusFillEllipse = 0x400E,
    kPlusDrawEllipse = 0x400F,
    kPlusFillPie = 0x4010,
    kPlusDrawPie = 0x4011,
    kPlusDrawArc = 0x4012,
    kPlusFillPath = 0x4014,
    kPlusDrawPath = 0x4015,
    kPlusFillClosedCurve = 0x4016,
    kPlusDrawClosedCurve = 0x4017,
    kPlusDrawCurve = 0x4018,
    kPlusDrawBeziers = 0x4019,
    kPlusSetAntiAliasMode = 0x401E,
    kPlusSetTextRenderingHint = 0x401F,
    kPlusSetInterpolationMode = 0x4021,
    kPlusSetPixelOffsetMode = 0x4022,
    kPlusSetCompositingQuality = 0x4024,
    kPlusSave = 0x4025,
    kPlusRestore = 0x4026,
    kPlusSetWorldTransform = 0x402A,
    kPlusResetWorldTransform = 0x402B,
    kPlusTranslateWorldTransform = 0x402D,
    kPlusSetPageTransform = 0x4030,
};
constexpr uint16_t kPlusColour = 0x8000, kPlusCompressed = 0x4000, kPlusClosed = 0x2000;
constexpr uint32_t kPlusVersion = 0xDBC01002;
constexpr uint16_t kPlusUnitPixel = 2;

// Advances of a line of text in a sans-serif face, in logical units for a font of the
// given height: what the writing program measured and put in the dx array.
std::vector<int32_t> sans_advances(const std::u16string& s, int32_t height)
{
    // The first matching class wins, and anything not listed (most lower-case letters) takes half
    // an em. Each UTF-16 unit gets its own advance, so the result always has s.size() entries. Any
    // unit at or above 0x400 counts as a capital, so Cyrillic 'А' at height 150 gives
    // lround(100.5) = 101.
    std::vector<int32_t> out;
    for (char16_t c : s) {
        double em = 0.5;
        if (c == u' ')
            em = 0.28;
        else if (std::u16string_view(u"il.:,;'!|I").find(c) != std::u16string_view::npos)
            em = 0.22;
        else if (std::u16string_view(u"ftrj()-").find(c) != std::u16string_view::npos)
            em = 0.33;
        else if (std::u16string_view(u"mwMW%").find(c) != std::u16string_view::npos)
            em = 0.83;
        else if (c >= u'0' && c <= u'9')
            em = 0.556;
        else if ((c >= u'A' && c <= u'Z') || c >= 0x400)
            em = 0.67;
        // lround rounds halves away from zero; a digit at height 198 gives 0.556 * 198 = 110.088,
        // so 110.
        out.push_back(int32_t(std::lround(em * height)));
    }
    return out;
}

// GDI comments of public groups, as office suites bracket their drawing.
void begin_group(EmfWriter& w, std::array<int32_t, 4> bounds)
{
    // The payload is the four identifier bytes, then a u32 (2 here, 3 in end_group), then the four
    // bounds, then a trailing zero u32 appended on the next call.
    LeBytes c;
    c.raw({'G', 'D', 'I', 'C'}).u32(2);
    for (int32_t v : bounds)
        c.i32(v);
    w.comment(c.u32(0));
}

void end_group(EmfWriter& w)
{
    w.comment(LeBytes().raw({'G', 'D', 'I', 'C'}).u32(3));
}

// Packs the floats as 32-bit values in list order, for EMF+ record data.
std::vector<uint8_t> floats(std::initializer_list<float> v)
{
    LeBytes b;
    for (float f : v)
        b.f32(f);
    return b;
}

EmfPlusRecord plus_identity_transform()
{
    // Six floats with the translation last, the same layout begin_line uses with x and y in the
    // last two places.
    return {kPlusSetWorldTransform, 0, floats({1, 0, 0, 1, 0, 0})};
}

// A white page in both kinds of record: EMF+ FillRects, then the same as a GDI polygon in a
// world transform of quarter units (how GDI+ hands a fill over to GDI).
void white_page(EmfWriter& w, int16_t width, int16_t height)
{
    // With the kPlusColour flag, the first u32 is a colour rather than a brush id, followed by a
    // rect count of 1 and x, y, width and height.
    w.plus({plus_identity_transform(),
            {kPlusFillRects, kPlusColour,
             LeBytes().u32(0xffffffff).u32(1).f32(0).f32(0).f32(float(width)).f32(float(height))}});
    w.words(kSaveDc, {});
    w.words(kSetIcmMode, {1});
    // While this quarter-unit transform is active, the polygon coordinates below are four times
    // the page size.
    w.modify_world_transform(0.25f, 0, 0, 0.25f, 0, 0, 2);
    w.select(kWhiteBrush);
    w.select(kNullPen);
    // For width 6000 this gives r = 23998, so the polygon runs from -2 to 23998 quarter units, or
    // -0.5 to 5999.5 page units.
    int16_t r = int16_t(width * 4 - 2), b = int16_t(height * 4 - 2);
    w.polygon16({{-2, -2}, {-2, b}, {r, b}, {r, -2}, {-2, -2}});
    w.select(kBlackPen);
    w.select(kWhiteBrush);
    // The factor 4 undoes the quarter scale before RestoreDc pops the saved state.
    w.modify_world_transform(4, 0, 0, 4, 0, 0, 2);
    w.words(kRestoreDc, {-1});
}

// The closing blit of GDI+ pictures: raster code "destination", no bitmap.
void closing_blit(EmfWriter& w, int32_t width, int32_t height)
{
    // SaveDc/RestoreDc keep the ICM mode change local to the blit. The EMF+ EndOfFile record must
    // come last, after the GDI records.
    w.words(kSaveDc, {});
    w.words(kSetIcmMode, {1});
    w.bitblt(0, 0, width, height, kRopDestination);
    w.words(kRestoreDc, {-1});
    w.plus(kPlusEndOfFile, 0, {});
}

} // namespace

std::vector<uint8_t> dual_picture_of_two_text_lines()
{
    // The first two arguments are the picture size and EmfDevice holds the device size; all six
    // builders start this way.
    EmfWriter w(25413, 19049, EmfDevice{4958, 7016, 210, 297});
    w.plus_header(true);
    // Sets the rendering state, then a GetDc record so the GDI records that follow are drawn.
    w.plus({{kPlusSetPixelOffsetMode, 4, {}},
            {kPlusSetAntiAliasMode, 9, {}},
            {kPlusSetCompositingQuality, 1, {}},
            {kPlusSetPageTransform, kPlusUnitPixel, floats({1})},
            {kPlusSetInterpolationMode, 7, {}},
            {kPlusGetDc, 0, {}}});
    // The group bounds are one unit wider on the top-left than the 6000 x 4500 page filled inside.
    begin_group(w, {-1, -1, 6000, 4500});
    white_page(w, 6000, 4500);
    // white_page ends in GDI after EMF+ records, so another GetDc precedes the rest of the GDI
    // drawing.
    w.plus(kPlusGetDc, 0, {});
    end_group(w);
    struct Line {
        int32_t x, y;
        std::u16string text;
    };
    // Each line uses the same font id 1, recreated on every pass.
    for (const Line& line : {Line{981, 1954, u"\u0410\u0411\u0412\u0413\u0414\u0415\u0416"},
                             Line{1076, 1198, u"Voici  un texte en cyrillique"}}) {
        // Each group is empty and only brackets the line's area; for the first line the bounds are
        // 981, 1804, 3481, 1994.
        begin_group(w, {line.x, line.y - 150, line.x + 2500, line.y + 40});
        end_group(w);
        w.create_font(1, -150, 400, false, "Arial");
        w.select(1);
        // Baseline alignment puts line.y on the text's baseline; it is reset to 0 after the text.
        w.words(kSetTextAlign, {kTaBaseline});
        w.words(kSetBkMode, {1});
        w.words(kSetTextColor, {int32_t(kPaletteBlack)});
        w.text(EmfText{.x = line.x,
                       .y = line.y,
                       .chars = line.text,
                       .dx = sans_advances(line.text, 150),
                       .ex_scale = 4.2356f,
                       .ey_scale = 4.2332f});
        w.words(kSetTextAlign, {0});
        // The stock font is selected first so that object 1 is no longer selected when it is
        // deleted, leaving id 1 free for the next pass.
        w.select(kDeviceDefaultFont);
        w.words(kDeleteObject, {1});
    }
    // The world transform is reset to identity before the closing blit.
    w.plus(std::vector<EmfPlusRecord>{plus_identity_transform()});
    closing_blit(w, 6000, 4500);
    return w.finish();
}

std::vector<uint8_t> chart_with_rotated_axis_title()
{
    // Logical units: 9360 x 7020 with y up; data x in [-6, 10], y in [-6, 4].
    EmfWriter w(16510, 12383, EmfDevice{1280, 800, 320, 240});
    // The window extent has a negative height and the window origin is at y = 7020, so logical (0,
    // 7020) maps to the viewport's top-left and y grows upwards.
    w.words(kSetMapMode, {8});
    w.words(kSetViewportExt, {660, 413});
    w.words(kSetViewportOrg, {0, 0});
    w.words(kSetWindowExt, {9360, -7020});
    w.words(kSetWindowOrg, {0, 7020});
    w.words(kSetTextAlign, {0});
    // Maps data values to logical units: data_x(-6) = 655 and data_x(10) = 8215.
    auto data_x = [](double v) { return int32_t(std::lround(3490 + v * 472.5)); };
    // data_y(-6) = lround(1007.8) = 1008 and data_y(4) = lround(6344.8) = 6345.
    auto data_y = [](double v) { return int32_t(std::lround(4210 + v * 533.7)); };
    const float ex = 1.7628f, ey = -1.7650f;
    // Sums the label advances at height 198; for example "-6" gives 65 + 110 = 175.
    auto width = [](const std::u16string& s) {
        int32_t sum = 0;
        for (int32_t d : sans_advances(s, 198))
            sum += d;
        return sum;
    };
    // Sets baseline alignment and transparent background for one text record only. It always
    // leaves background mode 2 and alignment 0 afterwards, which is the state the surrounding code
    // expects.
    auto label = [&](int32_t x, int32_t y, const std::u16string& s) {
        w.words(kSetTextAlign, {kTaBaseline});
        w.words(kSetBkMode, {1});
        w.text(EmfText{.x = x, .y = y, .chars = s, .dx = sans_advances(s, 198), .ex_scale = ex, .ey_scale = ey});
        w.words(kSetBkMode, {2});
        w.words(kSetTextAlign, {0});
    };

    // the background and the two title lines, each clipped to its band
    w.words(kSaveDc, {});
    // The outer clip covers the whole window and slightly beyond it at the right and bottom;
    // RestoreDc removes it after the titles.
    w.words(kIntersectClipRect, {0, 7020, 9374, -17});
    w.words(kSetBkMode, {2});
    w.words(kSetBkColor, {0xF0FBFF});
    // Brush 3 fills the background with the null pen selected, so the rectangle has no outline;
    // the black pen is reselected right after.
    w.create_brush(3, 0, 0xF0FBFF);
    w.select(3);
    w.select(kNullPen);
    w.words(kSetArcDirection, {2});
    w.rectangle(0, 7020, 9360, 0);
    w.select(kBlackPen);
    w.create_font(1, -198, 400, false, "Arial");
    w.select(1);
    w.words(kSetTextColor, {0});
    struct Title {
        int32_t x, y, clip_top;
        std::u16string text;
    };
    // Each clip band is 272 units high and ends at clip_top; for the first title it spans 6884
    // down to 6612, which holds the baseline at 6663.
    for (const Title& t : {Title{2864, 6663, 6884, u"Projection des ind. sur le plan factoriel (  1 x   2)"},
                           Title{2446, 6357, 6578, u"Observations avec la somme des cosinus carr\u00e9s >=  0,00"}}) {
        // SaveDc/RestoreDc undo the band clip, so the second title is not clipped by the first
        // title's band.
        w.words(kSaveDc, {});
        w.words(kIntersectClipRect, {71, t.clip_top, 9303, t.clip_top - 272});
        label(t.x, t.y, t.text);
        w.words(kRestoreDc, {-1});
    }
    // Font 1 and brush 3 are deleted only after stock objects replace them in the DC.
    w.select(kSystemFont);
    w.words(kDeleteObject, {1});
    w.words(kDeleteObject, {3});
    w.words(kRestoreDc, {-1});

    // the frame of the plot, its ticks and their labels
    w.create_pen(2, 0, 0, kBlack);
    w.select(2);
    w.create_font(4, -198, 400, false, "Arial");
    w.select(4);
    int32_t left = data_x(-6), right = data_x(10), bottom = data_y(-6), top = data_y(4);
    LeBytes box;
    // The Polyline16 record is built by hand: bounds rectangle, count 5, then five 16-bit points.
    // The box closes back at (left, bottom), and every coordinate (at most 8215) fits in 16 bits.
    box.i32(left).i32(top).i32(right).i32(bottom).u32(5);
    for (auto [x, y] : {std::pair{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}})
        box.u16(uint16_t(x)).u16(uint16_t(y));
    w.bytes(kPolyline16, box);
    // Nine x ticks. For v = -6 the tick runs from (655, 1008) to (655, 965), and its label "-6"
    // (width 175) starts at 655 - 87 = 568 on baseline 748.
    for (int v = -6; v <= 10; v += 2) {
        w.move_to(data_x(v), bottom);
        w.line_to(data_x(v), bottom - 43);
        std::u16string s;
        for (char c : std::to_string(v))
            s.push_back(char16_t(c));
        label(data_x(v) - width(s) / 2, bottom - 260, s);
    }
    // Eleven y ticks, each 43 units long from the left edge. Subtracting the label width makes
    // each label end 30 units left of the frame.
    for (int v = -6; v <= 4; ++v) {
        w.move_to(left, data_y(v));
        w.line_to(left + 43, data_y(v));
        std::u16string s;
        for (char c : std::to_string(v))
            s.push_back(char16_t(c));
        label(left - 30 - width(s), data_y(v) - 50, s); // set against the frame
    }
    label(3814, 153, u"Fact. 1 : 58,68%");

    // the axes through the origin in red, then the labelled points in blue
    w.create_pen(5, 0, 14, kRedRef);
    w.select(5);
    w.move_to(data_x(-4), data_y(0));
    w.line_to(data_x(8), data_y(0));
    w.move_to(data_x(0), data_y(-5));
    w.line_to(data_x(0), data_y(3));
    w.create_pen(6, 0, 14, kBlueRef);
    w.select(6);
    struct Point {
        double x, y;
        char16_t name;
    };
    const Point points[] = {{-0.4, 0.6, u'a'},  {6.7, -1.6, u'b'},  {3.0, 1.6, u'c'},  {-1.5, -1.0, u'd'},
                            {-0.1, 1.5, u'e'},  {3.4, -0.6, u'f'},  {1.2, 0.8, u'g'},  {-2.9, -4.0, u'h'},
                            {-0.3, -0.2, u'i'}, {-0.3, -0.6, u'j'}, {-2.1, 0.2, u'k'}, {-2.5, 1.2, u'l'},
                            {-2.2, 0.3, u'm'},  {-2.4, 0.9, u'n'},  {-0.1, 1.1, u'o'}};
    // For point a (-0.4, 0.6): x = 3301, y = 4530. The marker box is 3266, 4573, 3337, 4488 (71 by
    // 85 units) and the label starts at (3161, 4590).
    for (const Point& p : points) {
        int32_t x = data_x(p.x), y = data_y(p.y);
        w.ellipse(x - 35, y + 43, x + 36, y - 42);
        label(x - 140, y + 60, std::u16string(u"Me ") + p.name);
    }
    // the legend
    w.ellipse(8509, 289, 8580, 204);
    label(8764, 170, u" Active");

    // the y axis title, read upwards along the axis
    w.create_font(7, -198, 400, false, "Arial", 2700);
    w.select(7);
    w.words(kSetTextColor, {0});
    label(232, 2891, u"Fact. 2 : 17,93%");
    // Only font 7 is deleted here; the pens and font 4 remain in the object table until finish.
    w.select(kSystemFont);
    w.words(kDeleteObject, {7});
    return w.finish();
}

std::vector<uint8_t> scatter_plot_of_pixels()
{
    EmfWriter w(25033, 17335, EmfDevice{1280, 1024, 338, 270});
    // Text alignment here includes kTaUpdateCp; window and viewport extents both have negative
    // heights.
    w.words(kSetStretchBltMode, {3});
    w.words(kSetTextAlign, {kTaBaseline | kTaUpdateCp});
    w.words(kSetMapMode, {7});
    w.words(kSetWindowOrg, {0, 0});
    w.words(kSetViewportOrg, {0, 0});
    w.words(kSetWindowExt, {3294, -2281});
    w.words(kSetViewportExt, {947, -657});
    // the page cleared by an opaque text record without characters
    w.text(EmfText{.chars = {},
                   .dx = {},
                   .options = kEtoOpaque,
                   .rect = {0, 0, 25033, 17335},
                   .ex_scale = 7.59f,
                   .ey_scale = 7.59f,
                   .ansi = true});
    w.words(kSetBkMode, {1});
    w.create_pen(1, 0, 1, kBlack);
    w.select(1);
    w.create_brush(2, 1, 0xF0FBFF); // hollow
    w.select(2);
    // The axes sit at the middle of the window: 1141 is about 2281 / 2 and 1647 is 3294 / 2.
    w.move_to(0, 1141);
    w.line_to(3294, 1141);
    w.move_to(1647, 2281);
    w.line_to(1647, 0);
    // Two clouds of points and a band along a sine, from a fixed sequence.
    uint32_t seed = 12345;
    // Linear congruential step in unsigned 32-bit arithmetic, which wraps on overflow; bits 8 to
    // 23 give a value in [0, 65535/65536]. The first call sets seed to 3554416254 and returns
    // 56342 / 65536, about 0.8597.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xffff) / 65536.0;
    };
    // i % 3 splits the 1250 points into 417, 417 and 416 for the three cases. Case 0 draws four
    // numbers per point, the others two, so the sequence (and every later point) depends on this
    // order.
    for (int i = 0; i < 1250; ++i) {
        double x, y;
        switch (i % 3) {
        case 0:
            x = 1900 + 600 * (next() - 0.5) + 300 * (next() - 0.5);
            y = 800 + 500 * (next() - 0.5) + 200 * (next() - 0.5);
            break;
        case 1:
            x = 1200 + 400 * (next() - 0.5);
            y = 1000 + 300 * (next() - 0.5);
            break;
        default:
            x = 150 + 2500 * next();
            // The band spans x from 150 to 2650 and follows a sine of period about 2513 units (400
            // * 2π), with 350 units of amplitude plus 120 units of noise.
            y = 1200 + 350 * std::sin(x / 400) + 120 * (next() - 0.5);
            break;
        }
        // The conversion truncates toward zero; coordinates are not clamped to the window.
        w.set_pixel(int32_t(x), int32_t(y), 0x800000);
    }
    return w.finish();
}

std::vector<uint8_t> heading_over_glyph_indices(const std::string& heading_face)
{
    EmfWriter w(33848, 19076, EmfDevice{4750, 6250, 201, 265});
    w.plus_header(true);
    w.plus({{kPlusSetTextRenderingHint, 3, {}},
            {kPlusSetPageTransform, kPlusUnitPixel, floats({1})},
            {kPlusSetPixelOffsetMode, 4, {}},
            {kPlusSetAntiAliasMode, 9, {}},
            {kPlusSetInterpolationMode, 7, {}}});
    white_page(w, 8000, 4500);
    // Only the heading line uses the caller's face; the glyph line always uses this one.
    const std::string hebrew_face = "Arial";
    // Each line is drawn by GDI in a world transform of its own, behind a metaregion.
    auto begin_line = [&](float x, float y) {
        w.plus({{kPlusSetWorldTransform, 0, floats({1, 0, 0, 1, x, y})}, {kPlusGetDc, 0, {}}});
        w.words(kSaveDc, {});
        w.words(kSetMetaRgn, {});
        w.select_clip_region(5, {});
        w.modify_world_transform(1, 0, 0, 1, x, y, 2);
        w.words(kSetViewportOrg, {0, 0});
        w.words(kSetWindowOrg, {0, 0});
    };
    auto end_line = [&] {
        w.select(kDeviceDefaultFont);
        w.words(kDeleteObject, {1});
        w.words(kRestoreDc, {-1});
    };
    // four glyphs of the Hebrew font, set right to left from the current position
    begin_line(1415.73f, 1077.37f);
    // The extra arguments (0 and 177) are passed as given; the font takes id 1, which end_line
    // deletes.
    w.create_font(1, -150, 400, false, hebrew_face, 0, 177);
    w.select(1);
    w.words(kSetTextAlign, {kTaRtlReading | kTaBaseline});
    w.words(kSetBkMode, {1});
    w.words(kSetTextColor, {int32_t(kPaletteBlack)});
    // The update-CP flag is set only around move_to(0, 0), and the alignment is set again without
    // it before the text record.
    w.words(kSetTextAlign, {kTaRtlReading | kTaBaseline | kTaUpdateCp});
    w.move_to(0, 0);
    w.words(kSetTextAlign, {kTaRtlReading | kTaBaseline});
    // With kEtoGlyphIndex the chars are glyph indices, not text; the four dx values give one
    // advance per glyph.
    w.text(EmfText{.chars = u"\u02a3\u02a2\u02a1\u02a0",
                   .dx = {76, 60, 81, 84},
                   .options = kEtoGlyphIndex,
                   .rect = {0, 0, -1, -1},
                   .graphics_mode = 2});
    end_line();
    // the heading above it
    begin_line(963.09f, 831.86f);
    w.create_font(1, -150, 400, false, heading_face);
    w.select(1);
    w.words(kSetTextAlign, {kTaBaseline});
    w.words(kSetBkMode, {1});
    w.words(kSetTextColor, {int32_t(kPaletteBlack)});
    const std::u16string heading = u"Hebrew text below:";
    // Advances come from sans_advances at height 150 whatever heading_face is.
    w.text(EmfText{.chars = heading, .dx = sans_advances(heading, 150), .rect = {0, 0, -1, -1}, .graphics_mode = 2});
    end_line();
    w.plus({{kPlusResetWorldTransform, 0, {}}, {kPlusGetDc, 0, {}}});
    // After both lines the transform is reset, and the clip is set to one very large rectangle so
    // later records are not limited by the lines' clipping.
    w.select_clip_region(5, {{-4194304, -4194304, 4194305, 4194305}});
    closing_blit(w, 8000, 4500);
    return w.finish();
}

namespace {

// EMF+ objects: a solid brush, a pen (optionally dashed) and a path.
EmfPlusRecord plus_brush(uint8_t id, uint32_t argb)
{
    // In the object flags the high byte gives the object kind (0x01 here, 0x02 for pens, 0x03 for
    // paths) and the low byte the id that later records use. The data is the version, a zero u32
    // and the ARGB colour.
    return {kPlusObject, uint16_t(0x0100 | id), LeBytes().u32(kPlusVersion).u32(0).u32(argb)};
}

// The pen's optional data as GDI+ writes it for its default pens: start and end caps,
// line join, miter limit and dash style (solid or dashed).
EmfPlusRecord plus_pen(uint8_t id, float width, uint32_t argb, bool dashed = false)
{
    LeBytes p;
    // The pen data is the version, a zero u32, the 0x3e flags, a zero u32 and the width.
    p.u32(kPlusVersion).u32(0).u32(0x3e).u32(0).f32(width);
    // Four zero u32 fields, the miter limit 10 as a float, then the dash style, which is 1 only
    // when dashed.
    p.u32(0).u32(0).u32(0).f32(10).u32(dashed ? 1 : 0);
    // The pen ends with an embedded solid brush laid out like plus_brush's data.
    p.u32(kPlusVersion).u32(0).u32(argb);
    return {kPlusObject, uint16_t(0x0200 | id), p};
}

// A path of lines (closed) or of compressed 16-bit points.
EmfPlusRecord plus_path(uint8_t id, const std::vector<std::pair<float, float>>& pts, bool compressed)
{
    LeBytes p;
    // The compressed flag in the path header tells readers to expect 16-bit points.
    p.u32(kPlusVersion).u32(uint32_t(pts.size())).u32(compressed ? kPlusCompressed : 0);
    for (auto [x, y] : pts) {
        if (compressed)
            p.u16(uint16_t(int16_t(x))).u16(uint16_t(int16_t(y)));
        else
            p.f32(x).f32(y);
    }
    // One type byte per point: 0 for the first, 0x81 for the last and 1 between them, so four
    // points give 0, 1, 1, 0x81.
    for (size_t i = 0; i < pts.size(); ++i)
        p.u8(i == 0 ? 0 : i + 1 == pts.size() ? 0x81 : 1);
    return {kPlusObject, uint16_t(0x0300 | id), p.pad4()};
}

LeBytes rect_f(float x, float y, float w, float h)
{
    // x, y, width and height as floats, the rect layout the EMF+ records below use.
    return std::move(LeBytes().f32(x).f32(y).f32(w).f32(h));
}

LeBytes points_f(const std::vector<std::pair<float, float>>& pts)
{
    // A u32 count, then float x and y for each point.
    LeBytes p;
    p.u32(uint32_t(pts.size()));
    for (auto [x, y] : pts)
        p.f32(x).f32(y);
    return p;
}

} // namespace

std::vector<uint8_t> emf_plus_only_shapes()
{
    // Units: pixels of a 1200 dpi page.
    EmfWriter w(29699, 20999, EmfDevice{10205, 13181, 216, 279});
    // The extra argument is 1200, matching the comment above.
    w.plus_header(true, 1200);
    std::string note = "Everything below is drawn by EMF+ records.";
    // The comment text is followed by a single zero byte.
    w.plus(kPlusComment, 0, LeBytes().raw(std::vector<uint8_t>(note.begin(), note.end())).u8(0));
    w.plus({{kPlusSetPixelOffsetMode, 4, {}},
            {kPlusSetAntiAliasMode, 1, {}},
            {kPlusSetPageTransform, kPlusUnitPixel, floats({1})},
            {kPlusSetInterpolationMode, 7, {}},
            {kPlusGetDc, 0, {}}});
    // These ids name objects in the EMF+ object table; the path ids 0x28 to 0x2C come later.
    const uint8_t aqua = 0x14, aqua_dashed = 0x15, black = 0x16, magenta = 0x17, red = 0x18, lilac = 0x1e;
    w.plus({plus_pen(aqua, 20, 0xff7fffc4), plus_pen(aqua_dashed, 20, 0xff7fffc4, true), plus_pen(black, 4, 0xff000000),
            plus_pen(magenta, 8, 0xffff00ff), plus_pen(red, 6, 0xffff0000), plus_brush(lilac, 0xffc47fff)});
    // The background colour is given directly through kPlusColour; the shapes below use the lilac
    // brush id instead.
    w.plus({plus_identity_transform(),
            {kPlusFillRects, kPlusColour, LeBytes().u32(0xffffffad).u32(1).raw(rect_f(0, 0, 14031, 9921))}});

    // the lilac row, y from 1300 to 1600, each shape with its outline
    const float top = 1300, size = 300;
    // Each fill record has flags 0, so its first u32 is the brush id; each draw record carries the
    // pen id in its flags.
    w.plus({{kPlusFillEllipse, 0, LeBytes().u32(lilac).raw(rect_f(100, top, size, size))},
            {kPlusDrawEllipse, aqua, rect_f(100, top, size, size)}});
    w.plus({{kPlusFillRects, 0, LeBytes().u32(lilac).u32(1).raw(rect_f(500, top, size, size))},
            {kPlusDrawRects, aqua, LeBytes().u32(1).raw(rect_f(500, top, size, size))}});
    // FillPath takes the path id in its flags and the brush in its data; DrawPath takes the pen id
    // in its data.
    w.plus({plus_path(0x28, {{900, top}, {1200, top + 100}, {1200, top + size}, {900, top + 200}}, false),
            {kPlusFillPath, 0x28, LeBytes().u32(lilac)},
            {kPlusDrawPath, 0x28, LeBytes().u32(aqua)}});
    // The pie starts at 90 degrees and sweeps -225 degrees, and the outline uses the same angles
    // and rect.
    w.plus({{kPlusFillPie, 0, LeBytes().u32(lilac).f32(90).f32(-225).raw(rect_f(1300, top, size, size))},
            {kPlusDrawPie, aqua, LeBytes().f32(90).f32(-225).raw(rect_f(1300, top, size, size))}});
    const std::vector<std::pair<float, float>> curve = {
        {1760, 1450}, {1850, 1350}, {1940, 1450}, {1900, 1550}, {1800, 1550}};
    // The float before the points is the curve tension, 0.5 for both fill and outline.
    w.plus({{kPlusFillClosedCurve, 0, LeBytes().u32(lilac).f32(0.5f).raw(points_f(curve))},
            {kPlusDrawClosedCurve, black, LeBytes().f32(0.5f).raw(points_f(curve))}});
    std::vector<std::pair<float, float>> star;
    // Even points have radius 140 and odd points radius 60, starting at 90 degrees; the first
    // point is (2250, 1310).
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? 60 : 140, a = std::numbers::pi * (0.5 + i / 5.0);
        star.emplace_back(float(2250 + r * std::cos(a)), float(1450 - r * std::sin(a)));
    }
    w.plus({{kPlusFillPolygon, 0, LeBytes().u32(lilac).raw(points_f(star))},
            {uint16_t(kPlusDrawLines), uint16_t(kPlusClosed | black), points_f(star)}});
    w.plus({{kPlusFillRects, 0, LeBytes().u32(lilac).u32(1).raw(rect_f(2500, top, size, size))},
            {kPlusDrawRects, aqua_dashed, LeBytes().u32(1).raw(rect_f(2500, top, size, size))}});
    // strokes beside the row: an arc, Beziers, a part of a curve
    w.plus({{kPlusDrawArc, aqua, LeBytes().f32(45).f32(225).raw(rect_f(2950, top, size, size))}});
    w.plus({{kPlusDrawBeziers, black,
             points_f(
                 {{3350, 1600}, {3400, 1300}, {3550, 1300}, {3600, 1450}, {3650, 1600}, {3750, 1600}, {3800, 1300}})}});
    // The values before the points are a tension of 1, then 1 and 2, so only part of the
    // four-point curve is drawn.
    w.plus({{kPlusDrawCurve, red,
             LeBytes().f32(1).u32(1).u32(2).raw(points_f({{3900, 1300}, {4000, 1500}, {4100, 1350}, {4200, 1600}}))}});

    // dark red squares: paths of compressed points, then rectangles moved down by the
    // world transform
    for (int i = 0; i < 4; ++i) {
        auto x = float(100 + 350 * i);
        uint8_t id = uint8_t(0x29 + i);
        w.plus({plus_path(id, {{x, 2200}, {x + 250, 2200}, {x + 250, 2450}, {x, 2450}}, true),
                {uint16_t(kPlusFillPath), uint16_t(kPlusColour | id), LeBytes().u32(0xff8b0000)},
                {kPlusDrawPath, id, LeBytes().u32(red)}});
    }
    // Save takes stack index 1, and Restore on the matching line must use the same index; the
    // translation moves the next rects down by 900.
    w.plus({{kPlusSave, 0, LeBytes().u32(1)}, {kPlusTranslateWorldTransform, 0, floats({0, 900})}});
    LeBytes squares;
    squares.u32(4);
    // Compressed 16-bit rects at y = 1700 are drawn at 2600 under the translation, below the path
    // squares at 2200 to 2450.
    for (int i = 0; i < 4; ++i)
        squares.u16(uint16_t(100 + 350 * i)).u16(1700).u16(250).u16(250);
    w.plus({{uint16_t(kPlusFillRects), uint16_t(kPlusColour | kPlusCompressed), LeBytes().u32(0xff8b0000).raw(squares)},
            {uint16_t(kPlusDrawRects), uint16_t(kPlusCompressed | red), squares}});
    w.plus(kPlusRestore, 0, LeBytes().u32(1));

    // the hatched arrow: chevrons of a magenta pen
    for (int i = 0; i < 12; ++i) {
        auto x = float(100 + 60 * i);
        w.plus({{kPlusDrawLines, magenta, points_f({{x, 3300}, {x + 250, 3450}, {x, 3600}})}});
    }
    w.plus(kPlusEndOfFile, 0, {});
    return w.finish();
}

std::vector<uint8_t> rotated_small_text_and_gradients()
{
    EmfWriter w(29699, 20999, EmfDevice{10205, 13181, 216, 279});
    w.words(kSetMapMode, {1});
    // turned by 30 degrees counter-clockwise and scaled down
    const float scale = 0.6357f, angle = float(std::numbers::pi / 6);
    // The factors are about 0.5505 for scale * cos and 0.3179 for scale * sin, with a y offset of
    // 4459.5.
    w.modify_world_transform(scale * std::cos(angle), -scale * std::sin(angle), scale * std::sin(angle),
                             scale * std::cos(angle), 0, 4459.5f, 2);
    w.words(kSetBkMode, {1});
    w.words(kSetMiterLimit, {8});
    w.words(kSetPolyFillMode, {2});
    w.words(kSetTextAlign, {0});
    // empty paths and an abandoned one draw nothing
    w.words(kBeginPath, {});
    w.move_to(900, 1300);
    w.words(kEndPath, {});
    w.words(kBeginPath, {});
    w.move_to(1600, 1800);
    w.words(kAbortPath, {});

    // gradients: rectangles shaded across and down, then triangles
    const uint16_t full = 0xffff, half = 0x7fff;
    // Mode 1 draws at y = 4200 and mode 0 at y = 4650. Each vertex gives x, y and 16-bit red,
    // green, blue and alpha, and the index list is read as pairs: (0,4), (0,1), (1,2), (2,3).
    for (uint32_t mode : {1u, 0u}) {
        int32_t y = mode == 1 ? 4200 : 4650;
        w.gradient_fill(mode,
                        {{400, y, full, 0, 0, 0},
                         {600, y + 200, 0, full, 0, 0},
                         {800, y + 400, 0, 0, full, 0},
                         {1000, y + 200, full, full, 0, 0},
                         {1000, y + 400, half, half, half, 0}},
                        {0, 4, 0, 1, 1, 2, 2, 3});
    }
    // Triangle mode reads indices in threes; this record has one triangle.
    w.gradient_fill(2, {{100, 4200, full, 0, 0, 0}, {200, 4400, 0, 0, full, 0}, {300, 4200, 0, full, 0, 0}}, {0, 1, 2});
    // Two triangles share the edge from vertex 0 to vertex 2 and cover the square from 100 to 300.
    w.gradient_fill(2,
                    {{100, 4650, full, 0, 0, 0},
                     {100, 4850, full, 0, 0, 0},
                     {300, 4850, 0, full, 0, 0},
                     {300, 4650, 0, full, 0, 0}},
                    {0, 1, 2, 0, 2, 3});

    // raster operations of the pen, left at copy
    for (int32_t rop = 1; rop <= 16; ++rop)
        w.words(kSetRop2, {rop});
    w.words(kSetRop2, {13});

    // the two lines of text
    w.words(kSetTextColor, {int32_t(kRedRef)});
    // The second line recreates font id 2 with the same arguments before its text.
    w.create_font(2, -300, 700, false, "Arial");
    w.select(2);
    // kEtoSmallChars is set only for the first line, which is the one named Text8.
    w.small_text(100, 50, u"Text8 from SMALLTEXTOUT", kEtoSmallChars);
    w.words(kSetTextColor, {int32_t(kGreenRef)});
    w.create_font(2, -300, 700, false, "Arial");
    w.select(2);
    w.small_text(100, 350, u"Text16 from SMALLTEXTOUT", 0);

    // clipping that frames nothing drawn
    w.words(kSaveDc, {});
    w.words(kIntersectClipRect, {13250, 6400, 13450, 6800});
    w.words(kOffsetClipRgn, {100, 20});
    w.words(kRestoreDc, {-1});
    return w.finish();
}

std::map<std::string, std::vector<uint8_t>> emf_program_pictures()
{
    // Calling this builds all six pictures; std::map keeps the entries ordered by file name, not
    // in the order listed.
    return {{"dual_picture_of_two_text_lines.emf", dual_picture_of_two_text_lines()},
            {"chart_with_rotated_axis_title.emf", chart_with_rotated_axis_title()},
            {"scatter_plot_of_pixels.emf", scatter_plot_of_pixels()},
            {"heading_over_glyph_indices.emf", heading_over_glyph_indices("Calibri")},
            {"emf_plus_only_shapes.emf", emf_plus_only_shapes()},
            {"rotated_small_text_and_gradients.emf", rotated_small_text_and_gradients()}};
}

} // namespace qmtest
