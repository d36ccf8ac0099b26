// Windows metafiles: headers and the picture's size, records becoming their EMF
// counterparts, drawing, the object table and hostile records; pictures in rich text.
#include "canvas_probes.h"
#include "emf_writer.h"
#include "wmf_writer.h"

#include "platform/emf/emf_reader.h"
#include "platform/emf/wmf_player.h"
#include "platform/emf/wmf_reader.h"
#include "platform/emf/wmf_to_emf.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace gfx;
using qmtest::WmfBox;
using qmtest::WmfWriter;

namespace {

using qmtest::count;
using qmtest::is_blue;
using qmtest::is_dark;
using qmtest::is_green;
using qmtest::is_red;
using qmtest::is_white;

// A picture of 100 x 100 logical units: drawn at 100 x 100 pixels, one unit is one pixel.
WmfWriter wmf_picture()
{
    // A placeable header with a 100 x 100 unit box at 1440 units an inch.
    return WmfWriter(WmfBox{0, 0, 100, 100, 1440});
}

// A null metafile is recorded as a failure, but a blank canvas is still returned, so the callers'
// pixel checks fail instead of dereferencing null.
std::unique_ptr<ImageCanvas> render_wmf(const std::vector<uint8_t>& wmf, int size = 100)
{
    auto canvas = std::make_unique<ImageCanvas>(size, size);
    auto m = Metafile::FromWmf(wmf);
    EXPECT_NE(m, nullptr);
    if (m)
        canvas->graphics().DrawImage(*m, 0, 0, size, size);
    return canvas;
}

// The records of a translation after the host's mapping (header, map mode, viewport
// origin and extent, window origin and extent): what the WMF's own records became.
struct Translation {
    std::vector<uint8_t> emf;
    std::vector<EmfRecord> records;
};

// Translates with wmf_to_emf, then reads the result back, keeping only the records that come from
// the WMF's own content.
Translation translate(const std::vector<uint8_t>& wmf)
{
    Translation t;
    t.emf = wmf_to_emf(wmf.data(), wmf.size());
    EmfRecordReader reader(t.emf.data(), t.emf.size());
    EmfRecord r;
    int n = 0;
    while (reader.next(r))
        if (n++ >= 6 && r.type != emr::EOF_)
            t.records.push_back(r);
    EXPECT_FALSE(reader.malformed());
    return t;
}

// Splits the parameters into 32-bit values. A trailing piece shorter than four bytes is ignored.
std::vector<int32_t> params_of(const EmfRecord& r)
{
    std::vector<int32_t> v;
    for (size_t at = 0; at + 4 <= r.param_size; at += 4)
        v.push_back(r.i32(at));
    return v;
}

} // namespace

TEST(WmfHeader, ThePicturesSizeComesFromItsHeaderItsWindowOrTheCaller)
{
    struct Case {
        const char* what;
        std::function<WmfWriter()> make;
        double hint_w, hint_h;
        double w_mm, h_mm;
    } cases[] = {
        {"placeable, 1440 units an inch",
         [] {
             // A box of 1440 x 720 units at 1440 units an inch is 1 x 0.5 inch, which is 25.4 x
             // 12.7 mm.
             WmfWriter w(WmfBox{0, 0, 1440, 720, 1440});
             w.rectangle(0, 0, 10, 10);
             return w;
         },
         0, 0, 25.4, 12.7},
        {"placeable, 1000 units an inch, box off the origin",
         [] {
             // 2000 x 1000 units at 1000 an inch is 2 x 1 inch, which is 50.8 x 25.4 mm. The box's
             // offset from the origin does not change the size.
             WmfWriter w(WmfBox{-500, 100, 1500, 1100, 1000});
             return w;
         },
         0, 0, 50.8, 25.4},
        {"window counted at 96 dpi",
         [] {
             WmfWriter w;
             w.window(0, 0, 96, 48);
             return w;
         },
         0, 0, 25.4, 12.7},
        {"the caller's size wins",
         [] {
             WmfWriter w(WmfBox{0, 0, 1440, 720, 1440});
             return w;
         },
         30, 20, 30, 20},
        {"no window: the extent of the drawing",
         [] {
             // Without a window, the rectangle's extent of 96 x 48 units is counted at 96 dpi,
             // giving 25.4 x 12.7 mm.
             WmfWriter w;
             w.rectangle(10, 20, 106, 68);
             return w;
         },
         0, 0, 25.4, 12.7},
        {"at most a metre a side",
         [] {
             WmfWriter w;
             // 32000 units at 96 dpi would be about 8467 mm. The width is capped at 1000 mm and
             // the height scaled with it to 500 mm, which keeps the 2:1 aspect.
             w.window(0, 0, 32000, 16000);
             return w;
         },
         0, 0, 1000, 500},
    };
    for (const Case& c : cases) {
        auto bytes = c.make().finish();
        auto m = Metafile::FromWmf(bytes, c.hint_w, c.hint_h);
        ASSERT_NE(m, nullptr) << c.what;
        // Sizes are in hundredths of a millimetre, so the tolerance allows about one hundredth of
        // rounding.
        EXPECT_NEAR(m->GetPhysicalDimension().Width / 100.0, c.w_mm, 0.011) << c.what;
        EXPECT_NEAR(m->GetPhysicalDimension().Height / 100.0, c.h_mm, 0.011) << c.what;
    }
}

TEST(WmfHeader, MalformedHeadersAreRefused)
{
    // The spoiled inputs below are copied from one of these two well-formed pictures.
    auto plain = WmfWriter().finish();
    auto placeable = wmf_picture().finish();
    struct Case {
        const char* what;
        const std::vector<uint8_t>& from;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"empty", plain, [](auto& b) { b.clear(); }},
        {"shorter than a header", plain, [](auto& b) { b.resize(10); }},
        {"neither in memory nor on disk", plain, [](auto& b) { b[0] = 3; }},
        {"header not nine words", plain, [](auto& b) { b[2] = 12; }},
        {"placeable header without the metafile's", placeable, [](auto& b) { b.resize(30); }},
        {"an enhanced metafile", plain,
         [](auto& b) {
             // An enhanced-metafile header record (type 1, size 88) instead of WMF words.
             b = {1, 0, 0, 0, 88, 0, 0, 0};
             b.resize(100);
         }},
    };
    for (const Case& c : cases) {
        // Copy first, because the case only refers to one of the shared pictures.
        auto b = c.from;
        c.spoil(b);
        // All three entry points must refuse the same input: FromWmf returns null, wmf_to_emf
        // returns empty, and play_wmf returns InvalidParameter.
        EXPECT_EQ(Metafile::FromWmf(b), nullptr) << c.what;
        EXPECT_TRUE(wmf_to_emf(b.data(), b.size()).empty()) << c.what;
        ImageCanvas canvas(10, 10);
        EXPECT_EQ(play_wmf(canvas.graphics(), b.data(), b.size(), 0, 0, 10, 10), Status::InvalidParameter) << c.what;
    }
}

TEST(WmfRecords, BadRecordSizesEndThePictureThere)
{
    struct Case {
        const char* what;
        uint32_t words;
    } cases[] = {{"below three words", 2}, {"past the end", 4000}, {"far past the end", 0x80000000u}};
    for (const Case& c : cases) {
        WmfWriter w = wmf_picture();
        w.create_brush(0, qmtest::kWmfRed);
        w.select(0);
        w.rectangle(0, 0, 50, 50);
        // finish appends the three-word end record, which is 6 bytes, so this offset is where the
        // rectangle added next will begin. The next four bytes at this offset are overwritten with
        // that record's size in words.
        size_t bad_at = w.finish().size() - 6; // where the next record starts
        w.rectangle(50, 50, 100, 100);
        auto b = w.finish();
        for (int i = 0; i < 4; ++i)
            b[bad_at + size_t(i)] = uint8_t(c.words >> (8 * i));
        auto header = parse_wmf_header(b.data(), b.size());
        ASSERT_TRUE(header) << c.what;
        WmfRecordReader reader(b.data(), b.size(), header->records_offset);
        WmfRecord r;
        int n = 0;
        while (reader.next(r))
            ++n;
        // Reading stops at the damaged record and flags the file as malformed, but what came
        // before still draws. The test checks for red where the first rectangle is and white where
        // the second would be.
        EXPECT_EQ(n, 3) << c.what; // brush, select, first rectangle
        EXPECT_TRUE(reader.malformed()) << c.what;
        auto canvas = render_wmf(b);
        EXPECT_TRUE(is_red(canvas->pixel(25, 25))) << c.what;
        EXPECT_TRUE(is_white(canvas->pixel(75, 75))) << c.what;
    }
}

TEST(WmfTranslation, RecordsBecomeTheirEnhancedCounterparts)
{
    // Parameters of the WMF record as stored (y before x, rectangles bottom first), and the
    // EMF record they must become.
    struct Case {
        const char* what;
        uint16_t function;
        std::vector<int> wmf;
        uint32_t emf_type;
        std::vector<int32_t> emf;
    } cases[] = {
        {"rectangle", 0x041B, {40, 30, 20, 10}, emr::RECTANGLE, {10, 20, 30, 40}},
        {"ellipse", 0x0418, {40, 30, 20, 10}, emr::ELLIPSE, {10, 20, 30, 40}},
        {"rounded rectangle", 0x061C, {6, 5, 40, 30, 20, 10}, emr::ROUNDRECT, {10, 20, 30, 40, 5, 6}},
        {"arc", 0x0817, {8, 7, 6, 5, 40, 30, 20, 10}, emr::ARC, {10, 20, 30, 40, 5, 6, 7, 8}},
        {"pie", 0x081A, {8, 7, 6, 5, 40, 30, 20, 10}, emr::PIE, {10, 20, 30, 40, 5, 6, 7, 8}},
        {"chord", 0x0830, {8, 7, 6, 5, 40, 30, 20, 10}, emr::CHORD, {10, 20, 30, 40, 5, 6, 7, 8}},
        {"move", 0x0214, {-7, 3}, emr::MOVETOEX, {3, -7}},
        {"line", 0x0213, {9, 4}, emr::LINETO, {4, 9}},
        {"pixel", 0x041F, {0x00ff, 0, 9, 4}, emr::SETPIXELV, {4, 9, 0xff}},
        {"window origin", 0x020B, {-20, 10}, emr::SETWINDOWORGEX, {10, -20}},
        {"window extent, y up", 0x020C, {-500, 1000}, emr::SETWINDOWEXTEX, {1000, -500}},
        {"window scaled", 0x0410, {4, 3, 2, 1}, emr::SCALEWINDOWEXTEX, {1, 2, 3, 4}},
        {"text colour", 0x0209, {0x00ff, 0x0012}, emr::SETTEXTCOLOR, {0x1200ff}},
        {"background mode", 0x0102, {1}, emr::SETBKMODE, {1}},
        {"text alignment", 0x012E, {24}, emr::SETTEXTALIGN, {24}},
        {"fill mode", 0x0106, {2}, emr::SETPOLYFILLMODE, {2}},
        {"clip to a rectangle", 0x0416, {40, 30, 20, 10}, emr::INTERSECTCLIPRECT, {10, 20, 30, 40}},
        {"clip a rectangle out", 0x0415, {40, 30, 20, 10}, emr::EXCLUDECLIPRECT, {10, 20, 30, 40}},
        {"restore", 0x0127, {-1}, emr::RESTOREDC, {-1}},
        {"isotropic stays", 0x0103, {7}, emr::SETMAPMODE, {7}},
        {"a fixed mapping mode becomes the host's", 0x0103, {3}, emr::SETMAPMODE, {8}},
        {"pattern blit: the brush", 0x061D, {0x0021, 0x00F0, 40, 30, 20, 10}, emr::BITBLT, {}},
    };
    for (const Case& c : cases) {
        WmfWriter w = wmf_picture();
        w.words(c.function, c.wmf);
        Translation t = translate(w.finish());
        ASSERT_EQ(t.records.size(), 1u) << c.what;
        EXPECT_EQ(t.records[0].type, c.emf_type) << c.what;
        if (!c.emf.empty()) {
            EXPECT_EQ(params_of(t.records[0]), c.emf) << c.what;
        }
    }
    // The blit lands where the WMF put it, with its raster code.
    WmfWriter w = wmf_picture();
    w.words(0x061D, {0x0021, 0x00F0, 40, 30, 20, 10});
    Translation t = translate(w.finish());
    ASSERT_EQ(t.records.size(), 1u);
    std::vector<int32_t> blit = params_of(t.records[0]);
    ASSERT_GE(blit.size(), 9u);
    // Parameters 4 to 8 follow the four bounds values. The stored {40 height, 30 width, 20 y, 10
    // x} becomes x 10, y 20, width 30, height 40, and the raster code's two words join into
    // 0x00F00021.
    EXPECT_EQ(std::vector<int32_t>(blit.begin() + 4, blit.begin() + 9),
              (std::vector<int32_t>{10, 20, 30, 40, 0x00F00021}));
}

TEST(WmfTranslation, OffsetsOfTheWindowAddUpAcrossSavedStates)
{
    WmfWriter w = wmf_picture();
    w.window(10, 10, 100, 100);
    w.words(0x001E, {});     // SaveDC
    w.words(0x020F, {5, 7}); // OffsetWindowOrg (dy, dx)
    w.words(0x0127, {-1});   // RestoreDC
    w.words(0x020F, {1, 1});
    Translation t = translate(w.finish());
    std::vector<std::vector<int32_t>> origins;
    for (const EmfRecord& r : t.records)
        if (r.type == emr::SETWINDOWORGEX)
            origins.push_back(params_of(r));
    // The offset (dx 7, dy 5) turns origin 10,10 into 17,15. RestoreDC brings back 10,10, so the
    // next offset gives 11,11 rather than 18,16. Each offset is written as an absolute origin, and
    // the restore writes none.
    EXPECT_EQ(origins, (std::vector<std::vector<int32_t>>{{10, 10}, {17, 15}, {11, 11}}));
}

TEST(WmfTranslation, TextIsDecodedByItsFontsCharacterSet)
{
    struct Case {
        const char* what;
        uint8_t charset;
        std::string bytes;
        uint32_t emf_type;
        std::u16string wide; // for EXTTEXTOUTW
    } cases[] = {
        {"Western: code page 1252", 0, "\x80 5", emr::EXTTEXTOUTW, u"\u20ac 5"},
        {"Greek: code page 1253", 161, "\xe1", emr::EXTTEXTOUTW, u"\u03b1"},
        {"Symbol keeps its codes for the font", 2, "\xb7p", emr::EXTTEXTOUTA, u""},
    };
    for (const Case& c : cases) {
        WmfWriter w = wmf_picture();
        // Only the Symbol case gets the Symbol face.
        w.create_font(-20, 400, c.charset == 2 ? "Symbol" : "Arial", c.charset);
        w.select(0);
        // Every character gets an advance of 9, which must reach the EMF record unchanged.
        std::vector<int16_t> dx(c.bytes.size(), 9);
        w.ext_text_out(10, 20, 0, c.bytes, dx);
        Translation t = translate(w.finish());
        ASSERT_EQ(t.records.size(), 3u) << c.what; // font, select, text
        const EmfRecord& r = t.records[2];
        ASSERT_EQ(r.type, c.emf_type) << c.what;
        // Within the parameters, the reference point sits at bytes 28 and 32, after the 16-byte
        // bounds, the graphics mode and the two scales. The character count is at 36, the text
        // offset at 40 and the advance offset at 64.
        EXPECT_EQ(r.i32(28), 10) << c.what;
        EXPECT_EQ(r.i32(32), 20) << c.what;
        uint32_t n = r.u32(36), off = r.u32(40), off_dx = r.u32(64);
        if (c.emf_type == emr::EXTTEXTOUTW) {
            ASSERT_EQ(n, c.wide.size()) << c.what;
            std::u16string got;
            for (uint32_t i = 0; i < n; ++i)
                got.push_back(char16_t(r.u16(off - 8 + i * 2)));
            EXPECT_EQ(got, c.wide) << c.what;
        } else {
            ASSERT_EQ(n, c.bytes.size()) << c.what;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.params + off - 8), n), c.bytes) << c.what;
        }
        ASSERT_NE(off_dx, 0u) << c.what;
        for (uint32_t i = 0; i < n; ++i)
            EXPECT_EQ(r.i32(off_dx - 8 + i * 4), 9) << c.what;
        EXPECT_TRUE(r.ok) << c.what;
    }
}

TEST(WmfTranslation, TheEnhancedMetafileInsideIsUsedAsItIs)
{
    qmtest::EmfWriter original(10000, 10000);
    original.create_brush(1, 0, qmtest::kRedRef);
    original.select(1);
    original.rectangle(0, 0, 1000, 1000);
    const std::vector<uint8_t> emf = original.finish();
    // The converted records draw blue; the EMF follows in two comment escapes.
    auto converted = [&](uint32_t claimed_size, size_t chunks) {
        WmfWriter w = wmf_picture();
        w.create_brush(0, qmtest::kWmfBlue);
        w.select(0);
        w.rectangle(0, 0, 100, 100);
        // Half the EMF rounded down to a multiple of 4. For example, 108 bytes would split at 52.
        const size_t split = emf.size() / 2 / 4 * 4;
        const std::pair<size_t, size_t> parts[] = {{0, split}, {split, emf.size()}};
        for (size_t i = 0; i < chunks; ++i) {
            const auto [from, to] = parts[i];
            std::vector<uint8_t> p;
            auto u16 = [&](uint32_t v) {
                p.push_back(uint8_t(v));
                p.push_back(uint8_t(v >> 8));
            };
            auto u32 = [&](uint32_t v) {
                u16(v & 0xffff);
                u16(v >> 16);
            };
            // The escape's payload starts with the comment escape number and the byte count that
            // follows it. The 34 bytes are nine header fields, then the EMF piece.
            u16(0x000F);                   // MFCOMMENT
            u16(uint16_t(34 + to - from)); // bytes after this
            u32(0x43464D57);               // "WMFC"
            u32(1);
            u32(0x10000);
            u16(0); // checksum
            u32(0); // flags
            u32(2); // chunks in all
            u32(uint32_t(to - from));
            u32(uint32_t(emf.size() - to)); // remaining
            // The total size claimed for the whole EMF. Only the case where this equals the real
            // size and both chunks are present uses the embedded EMF.
            u32(claimed_size);
            p.insert(p.end(), emf.begin() + long(from), emf.begin() + long(to));
            w.bytes(0x0626, p);
        }
        return w.finish();
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> wmf;
        bool uses_the_emf;
    } cases[] = {
        {"both chunks", converted(uint32_t(emf.size()), 2), true},
        {"a chunk missing", converted(uint32_t(emf.size()), 1), false},
        {"sizes that do not add up", converted(uint32_t(emf.size() + 4), 2), false},
    };
    for (const Case& c : cases) {
        // When it is used, the translation is the embedded EMF byte for byte, and the picture is
        // red. Otherwise the converted records draw the blue rectangle.
        EXPECT_EQ(wmf_to_emf(c.wmf.data(), c.wmf.size()) == emf, c.uses_the_emf) << c.what;
        auto canvas = render_wmf(c.wmf);
        EXPECT_TRUE(c.uses_the_emf ? is_red(canvas->pixel(5, 5)) : is_blue(canvas->pixel(50, 50))) << c.what;
    }
}

TEST(WmfPlayback, ShapesLandInThePicturesBox)
{
    WmfWriter w = wmf_picture();
    w.create_brush(0, qmtest::kWmfRed); // slot 0
    // Pen style 5 draws no outline, so the red square has only its fill.
    w.create_pen(5, 0, 0);              // slot 1: no pen
    w.select(0);
    w.select(1);
    w.rectangle(0, 0, 50, 50);
    w.create_pen(0, 5, qmtest::kWmfBlack); // slot 2
    w.select(2);
    w.move_to(60, 75);
    w.line_to(90, 75);
    w.create_brush(0, qmtest::kWmfBlue); // slot 3
    w.select(3);
    // Selecting the empty pen again means the blue triangle gets no outline. 62,35 lies outside
    // the triangle's sloping edge.
    w.select(1);
    w.polygon({{60, 10}, {90, 10}, {75, 40}});
    auto c = render_wmf(w.finish());
    EXPECT_TRUE(is_red(c->pixel(25, 25)));
    EXPECT_TRUE(is_white(c->pixel(55, 25)));
    // The 5-unit black line at y 75 covers 75,75 but not 75,80.
    EXPECT_TRUE(is_dark(c->pixel(75, 75)));
    EXPECT_TRUE(is_white(c->pixel(75, 80)));
    EXPECT_TRUE(is_blue(c->pixel(75, 15)));
    EXPECT_TRUE(is_white(c->pixel(62, 35)));
}

TEST(WmfPlayback, TheWindowMapsOntoThePictureWhateverItsDirection)
{
    struct Case {
        const char* what;
        std::function<void(WmfWriter&)> window;
        // The rectangle is given in the window's own units.
        std::vector<int16_t> rect; // must cover the picture's top-left quarter
    } cases[] = {
        {"placeable box", [](WmfWriter&) {}, {0, 0, 50, 50}},
        {"window of 1000 units", [](WmfWriter& w) { w.window(0, 0, 1000, 1000); }, {0, 0, 500, 500}},
        {"window off the origin", [](WmfWriter& w) { w.window(-200, 300, 400, 400); }, {-200, 300, 0, 500}},
        {"y up", [](WmfWriter& w) { w.window(0, 1000, 1000, -1000); }, {0, 1000, 500, 500}},
        {"a mapping mode of its own",
         [](WmfWriter& w) {
             // With a 10 x 10 window still mapped onto the 100-unit box, units 0 to 5 cover the
             // quarter.
             w.words(0x0103, {1}); // MM_TEXT: the host's mapping stays
             w.window(0, 0, 10, 10);
         },
         {0, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        WmfWriter w(WmfBox{0, 0, 100, 100, 1440});
        c.window(w);
        w.create_brush(0, qmtest::kWmfBlack);
        w.select(0);
        w.rectangle(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        auto canvas = render_wmf(w.finish());
        EXPECT_TRUE(is_dark(canvas->pixel(25, 25))) << c.what;
        // Pixels at 47 and 53 sit on either side of the quarter's edge at 50.
        EXPECT_TRUE(is_dark(canvas->pixel(47, 47))) << c.what;
        EXPECT_TRUE(is_white(canvas->pixel(53, 25))) << c.what;
        EXPECT_TRUE(is_white(canvas->pixel(25, 53))) << c.what;
    }
}

TEST(WmfPlayback, NewObjectsTakeTheLowestFreeSlot)
{
    WmfWriter w = wmf_picture();
    w.create_brush(0, qmtest::kWmfRed);  // 0
    w.create_brush(0, qmtest::kWmfBlue); // 1
    w.delete_object(0);
    // The freed slot 0 is reused, so the pen takes slot 2 rather than 3. select(0) then gives
    // green, not the deleted red.
    w.create_brush(0, qmtest::kWmfGreen); // 0 again
    w.create_pen(5, 0, 0);                // 2
    w.select(2);
    w.select(0);
    w.rectangle(0, 0, 50, 100);
    w.select(1);
    w.rectangle(50, 0, 100, 100);
    auto c = render_wmf(w.finish());
    EXPECT_TRUE(is_green(c->pixel(25, 50)));
    EXPECT_TRUE(is_blue(c->pixel(75, 50)));
}

TEST(WmfPlayback, BitmapsRegionsAndClipping)
{
    { // a 2 x 2 bitmap keeps its rows the right way up
        WmfWriter w = wmf_picture();
        // The pixels are listed red, green, blue, white, and must show red and green on the top
        // row and blue and white on the bottom.
        w.stretch_dib(0, 0, 100, 100, 2, 2, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff});
        auto c = render_wmf(w.finish());
        EXPECT_TRUE(is_red(c->pixel(25, 25)));
        EXPECT_TRUE(is_green(c->pixel(75, 25)));
        EXPECT_TRUE(is_blue(c->pixel(25, 75)));
        EXPECT_TRUE(is_white(c->pixel(75, 75)));
    }
    { // a region of two rectangles filled with a brush, then as the clip of a rectangle
        WmfWriter w = wmf_picture();
        w.create_brush(0, qmtest::kWmfBlue);                   // 0
        w.create_region({{0, 0, 20, 20}, {80, 80, 100, 100}}); // 1
        // The region in slot 1 is filled with the brush in slot 0. Nothing is selected, so this
        // draws only through the two objects named.
        w.words(0x0228, {1, 0});                               // FillRegion(region, brush)
        w.create_region({{30, 0, 70, 100}});                   // 2
        w.create_brush(0, qmtest::kWmfRed);                    // 3
        w.select(3);
        w.words(0x001E, {}); // SaveDC
        // Selecting the region clips to x 30 to 70. The red band across y 40 to 60 therefore shows
        // only in the middle.
        w.select(2);         // clip to the region
        w.rectangle(0, 40, 100, 60);
        // The red brush was selected before SaveDC, so it stays after the restore. Only the clip
        // goes, which lets the last rectangle reach x 10.
        w.words(0x0127, {-1}); // RestoreDC: no clip again
        w.rectangle(0, 90, 20, 100);
        auto c = render_wmf(w.finish());
        EXPECT_TRUE(is_blue(c->pixel(10, 10)));
        EXPECT_TRUE(is_blue(c->pixel(90, 85)));
        EXPECT_TRUE(is_white(c->pixel(50, 10)));
        EXPECT_TRUE(is_red(c->pixel(50, 50)));
        EXPECT_TRUE(is_white(c->pixel(10, 50)));
        EXPECT_TRUE(is_white(c->pixel(90, 50)));
        EXPECT_TRUE(is_red(c->pixel(10, 95)));
    }
}

TEST(WmfPlayback, TextIsDrawnWithTheSelectedFont)
{
    WmfWriter w = wmf_picture();
    // A height of -40 asks for a 40-unit em.
    w.create_font(-40, 400, "Times New Roman");
    w.select(0);
    // A transparent background, so only the glyphs count as dark ink.
    w.words(0x0102, {1}); // transparent background
    w.text_out(10, 20, "HH");
    auto c = render_wmf(w.finish());
    // Capital H of a 40-unit em stands about 26 units tall below the reference point.
    EXPECT_GT(count(*c, is_dark, 10, 20, 70, 62), 50);
    EXPECT_EQ(count(*c, is_dark, 0, 0, 100, 18), 0);
    EXPECT_EQ(count(*c, is_dark, 0, 64, 100, 100), 0);
}

TEST(WmfPlayback, HostileRecordsAreSkipped)
{
    struct Case {
        const char* what;
        std::function<void(WmfWriter&)> add;
    } cases[] = {
        {"polygon counting more points than it has",
         [](WmfWriter& w) {
             // The count says 30000 points, but the record holds just two words after it.
             w.words(0x0324, {30000, 1, 2});
         }},
        {"polygon with a negative count",
         [](WmfWriter& w) {
             w.words(0x0324, {-4, 1, 2, 3, 4});
         }},
        {"polypolygon whose counts overflow the record",
         [](WmfWriter& w) {
             w.words(0x0538, {2, 0xffff, 0xffff, 1, 1});
         }},
        {"text longer than its record",
         [](WmfWriter& w) {
             w.words(0x0521, {5000, 0x4141});
         }},
        {"extended text with a rectangle but no room for it",
         [](WmfWriter& w) {
             // The options value 6 asks for a rectangle that the record has no room for.
             w.words(0x0A32, {1, 1, 3, 6});
         }},
        {"selecting a slot never made", [](WmfWriter& w) { w.select(65535); }},
        {"deleting a slot never made", [](WmfWriter& w) { w.delete_object(400); }},
        {"region whose scans run past the record",
         [](WmfWriter& w) {
             w.words(0x06FF, {0, 6, 0, 0, 0, 30000, 0, 0, 0, 9, 9, 400});
         }},
        {"bitmap wider than its bytes",
         [](WmfWriter& w) {
             w.words(0x0F43, {0x0020, 0x00CC, 0,  1, 1, 0, 0, 10, 10, 0, 0, 40, 0, 0x7fff, 0, 1,
                              0,      1,      32, 0, 0, 0, 0, 0,  0,  0, 0, 0,  0, 0,      0});
         }},
        {"bitmap of a colour table larger than the record",
         [](WmfWriter& w) {
             w.words(0x0F43, {0x0020, 0x00CC, 0, 1, 1, 0, 0, 10, 10, 0, 0, 40, 0,      1,      0, 1, 0,
                              1,      8,      0, 0, 0, 0, 0, 0,  0,  0, 0, 0,  0xffff, 0xffff, 0, 0});
         }},
        {"restoring far more states than saved", [](WmfWriter& w) { w.words(0x0127, {-30000}); }},
        {"restoring a level never saved", [](WmfWriter& w) { w.words(0x0127, {300}); }},
        {"font record cut short",
         [](WmfWriter& w) {
             w.words(0x02FB, {-20, 0});
         }},
        {"filling a region that is a brush",
         [](WmfWriter& w) {
             w.create_brush(0, 0);
             w.words(0x0228, {0, 0});
         }},
        {"a thousand saved states",
         [](WmfWriter& w) {
             for (int i = 0; i < 1000; ++i)
                 w.words(0x001E, {});
         }},
    };
    for (const Case& c : cases) {
        WmfWriter w = wmf_picture();
        c.add(w);
        // Whatever came before, the picture goes on.
        w.rectangle(60, 60, 100, 100);
        auto bytes = w.finish();
        auto m = Metafile::FromWmf(bytes);
        ASSERT_NE(m, nullptr) << c.what;
        ImageCanvas canvas(100, 100);
        canvas.graphics().DrawImage(*m, 0, 0, 100, 100);
        EXPECT_GT(count(canvas, is_dark, 55, 55, 100, 100), 0) << c.what; // the rectangle's outline
        // After playback the canvas must still take drawing at its corner, even after unbalanced
        // saves or a bad restore.
        EXPECT_EQ(canvas.graphics().FillRectangle(SolidBrush(Color(0, 0, 0)), 0, 0, 1, 1), Status::Ok) << c.what;
        EXPECT_TRUE(is_dark(canvas.pixel(0, 0))) << c.what;
    }
}

TEST(WmfInRichText, AWindowsMetafilePictureIsDrawnAtItsGoalSize)
{
    // No placeable header, so the size comes from the window with map mode 8.
    WmfWriter w; // no placeable header, as RTF holds them
    w.words(0x0103, {8});
    w.window(0, 0, 200, 100);
    w.create_brush(0, qmtest::kWmfBlack);
    w.select(0);
    w.rectangle(0, 0, 200, 100);
    // RTF holds the picture as hex digits, two per byte.
    std::string hex;
    for (uint8_t b : w.finish()) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    // 40 x 20 mm: 2268 x 1134 twips
    std::string rtf = "{\\rtf1\\ansi\\pard{\\pict\\wmetafile8\\picw4000\\pich2000\\picwgoal2268\\pichgoal1134 " + hex +
                      "}\\par}";
    double height = 0;
    auto picture = richtext::render_to_picture(richtext::read_rtf_bytes(rtf), 100, &height);
    ASSERT_TRUE(picture);
    constexpr int kPxPerMm = 4;
    ImageCanvas canvas(100 * kPxPerMm, int(height * kPxPerMm) + 1, 25.4 * kPxPerMm);
    canvas.graphics().SetPageUnit(Unit::Millimeter);
    canvas.graphics().DrawImage(*picture, 0, 0, 100, height);
    int dark = count(canvas, is_dark);
    // 40 x 20 mm at 4 pixels a millimetre is 12800 dark pixels, give or take 10%.
    EXPECT_NEAR(dark, 40 * 20 * kPxPerMm * kPxPerMm, 40 * 20 * kPxPerMm * kPxPerMm / 10);
    EXPECT_TRUE(is_dark(canvas.pixel(2, 2)));
    // White at 42 mm shows the picture stops near 40 mm and does not fill the 100 mm width.
    EXPECT_TRUE(is_white(canvas.pixel(42 * kPxPerMm, 2)));
}
