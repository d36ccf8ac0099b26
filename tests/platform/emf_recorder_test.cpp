// Drawing recorded as metafile records: text stays text in its font and lands where the
// drawing layer puts it, lines and bitmaps play back in place, bad input records nothing;
// LibreOffice reads the text records as we do.
#include "emf_reference.h"

#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_recorder.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "test_environment.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

using namespace gfx;

namespace {

// Position checks turn millimetres into pixels with this factor, so at(25, 15) reads column 100,
// row 60.
constexpr double kPixelsPerMm = 4; // the canvases here: 101.6 dpi

// Falls back to whatever FontFamily::Substitute gives for the name when Times New Roman is not
// installed; the first test still asserts that the resulting font is available.
FontFamily serif()
{
    FontFamily family("Times New Roman");
    if (!family.IsAvailable())
        family = FontFamily::Substitute("Times New Roman");
    return family;
}

// The recorder, MeasureString and the direct DrawString all get this format, so the summed
// advances and the played-back ink are compared under one layout; trailing spaces count in
// measured widths.
StringFormat typographic()
{
    StringFormat format = StringFormat::GenericTypographic();
    format.SetFormatFlags(format.GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces);
    return format;
}

// Sizes truncate to whole pixels, so 160 x 24 mm gives 640 x 96; the page unit makes every later
// coordinate on this canvas a millimetre.
std::unique_ptr<ImageCanvas> canvas_mm(double width_mm, double height_mm)
{
    auto canvas = std::make_unique<ImageCanvas>(int(width_mm * kPixelsPerMm), int(height_mm * kPixelsPerMm),
                                                kPixelsPerMm * 25.4);
    canvas->graphics().SetPageUnit(Unit::Millimeter);
    return canvas;
}

// Draws the metafile over the whole canvas; when parsing fails the test is marked failed, but a
// blank canvas still comes back, so later ink checks see nothing instead of dereferencing null.
std::unique_ptr<ImageCanvas> play_on_millimetres(const std::vector<uint8_t>& emf, double width_mm, double height_mm)
{
    auto canvas = canvas_mm(width_mm, height_mm);
    auto picture = Metafile::FromEmf(emf);
    EXPECT_NE(picture, nullptr);
    if (picture)
        canvas->graphics().DrawImage(*picture, 0, 0, width_mm, height_mm);
    return canvas;
}

// One EXTTEXTOUTW record's characters and advances; the tests read the advances as hundredths of a
// millimetre.
struct TextRecord {
    std::u16string text;
    std::vector<int32_t> dx;
};

// Collects every EXTTEXTOUTW record in order and, when bitmaps is given, adds one to it for each
// STRETCHDIBITS record; any framing error the reader reports fails the calling test.
std::vector<TextRecord> text_records(const std::vector<uint8_t>& emf, int* bitmaps = nullptr)
{
    std::vector<TextRecord> found;
    EmfRecordReader reader(emf.data(), emf.size());
    EmfRecord r;
    while (reader.next(r)) {
        if (bitmaps != nullptr && r.type == emr::STRETCHDIBITS)
            ++*bitmaps;
        if (r.type != emr::EXTTEXTOUTW)
            continue;
        TextRecord t;
        // Record offsets count from the record's start, but the reader's accessors start after its
        // 8-byte type and size: nChars sits at record byte 44 and is read as 36, and the string
        // and advance offsets are moved back by 8 the same way.
        const uint32_t count = r.u32(36), text_at = r.u32(40) - 8, dx_at = r.u32(64) - 8;
        for (uint32_t i = 0; i < count; ++i) {
            t.text.push_back(char16_t(r.u16(text_at + 2 * i)));
            t.dx.push_back(r.i32(dx_at + 4 * i));
        }
        found.push_back(t);
    }
    EXPECT_FALSE(reader.malformed());
    return found;
}

bool reddish(Color c)
{
    return c.GetR() > 180 && c.GetG() < 90 && c.GetB() < 90;
}
bool bluish(Color c)
{
    return c.GetB() > 180 && c.GetR() < 90 && c.GetG() < 90;
}

} // namespace

TEST(EmfRecorder, TextIsKeptAsTextWhereTheDrawingLayerPutsIt)
{
    const Font font(serif(), 18);
    ASSERT_TRUE(font.IsAvailable());
    struct Case {
        std::wstring text;
        PointF origin;
    };
    // Short words are measured prefix by prefix, long ones character by character.
    const Case cases[] = {
        {L"Solve 2x + 3 = 7.", PointF(10, 4)},
        {L"Pneumonoultramicroscopicsilicovolcanoconiosis-and-more-of-the-same-kind", PointF(2, 12)},
        {L"\x03b1\x03b2 \x221e", PointF(30, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.size() << " characters");
        // A fresh recorder for each case, so exactly one text record and no bitmap fallback are
        // expected from it.
        EmfRecorder recorder(160, 24);
        ASSERT_EQ(recorder.DrawString(c.text, font, c.origin, typographic(), SolidBrush(Color(0, 0, 0))), Status::Ok);
        const std::vector<uint8_t> emf = recorder.finish();
        const auto header = parse_emf_header(emf.data(), emf.size());
        ASSERT_TRUE(header);
        EXPECT_DOUBLE_EQ(header->frame_width_mm(), 160);
        EXPECT_DOUBLE_EQ(header->frame_height_mm(), 24);
        EXPECT_EQ(header->total_bytes, emf.size());

        int bitmaps = 0;
        const std::vector<TextRecord> records = text_records(emf, &bitmaps);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(bitmaps, 0);
        // Widening each wchar_t into a char16_t holds for these characters, all of which lie in
        // the basic plane.
        EXPECT_EQ(records[0].text, std::u16string(c.text.begin(), c.text.end()));
        // The advances add up to the width the drawing layer measures.
        auto direct = canvas_mm(160, 24);
        RectF box;
        direct->graphics().MeasureString(c.text, font, PointF(0, 0), typographic(), &box);
        int32_t sum = 0;
        for (int32_t d : records[0].dx)
            sum += d;
        // Advances are integers in hundredths of a millimetre, so their sum divided by 100 must
        // match the measured width within 0.02 mm, two units of rounding.
        EXPECT_NEAR(sum / 100.0, box.Width, 0.02);

        // Played back, the ink lies where the drawing layer itself draws it.
        direct->graphics().DrawString(c.text, font, c.origin, typographic(), SolidBrush(Color(0, 0, 0)));
        const qmtest::InkBox expected = qmtest::ink_box(*direct);
        const qmtest::InkBox played = qmtest::ink_box(*play_on_millimetres(emf, 160, 24));
        ASSERT_FALSE(played.empty());
        // Tolerances are in pixels at 4 per millimetre: 2 pixels is half a millimetre, with one
        // more allowed at the right edge.
        EXPECT_NEAR(played.x0, expected.x0, 2);
        EXPECT_NEAR(played.x1, expected.x1, 3);
        EXPECT_NEAR(played.y0, expected.y0, 2);
        EXPECT_NEAR(played.y1, expected.y1, 2);
    }
}

TEST(EmfRecorder, FontsAndColoursAreMadeOnceAndSelectedWhenTheyChange)
{
    EmfRecorder recorder(100, 20);
    const Font regular(serif(), 12), bold(serif(), 12, FontStyleBold);
    const SolidBrush black(Color(0, 0, 0)), red(Color(200, 0, 0));
    // Three rounds alternate regular black and bold red, so each of the six draws selects a font
    // and sets a colour, while only two fonts are ever created.
    for (int i = 0; i < 3; ++i) {
        recorder.DrawString(L"a", regular, PointF(float(i * 10), 0), typographic(), black);
        recorder.DrawString(L"b", bold, PointF(float(i * 10 + 5), 0), typographic(), red);
    }
    const std::vector<uint8_t> emf = recorder.finish();
    int fonts = 0, selections = 0, colours = 0;
    EmfRecordReader reader(emf.data(), emf.size());
    EmfRecord r;
    while (reader.next(r)) {
        fonts += r.type == emr::EXTCREATEFONTINDIRECTW;
        selections += r.type == emr::SELECTOBJECT;
        colours += r.type == emr::SETTEXTCOLOR;
    }
    EXPECT_EQ(fonts, 2);
    EXPECT_EQ(selections, 6);
    EXPECT_EQ(colours, 6);
    const auto header = parse_emf_header(emf.data(), emf.size());
    ASSERT_TRUE(header);
    // The header's count must match the number of records a reader actually walks.
    EXPECT_EQ(header->record_count, [&] {
        uint32_t n = 0;
        EmfRecordReader all(emf.data(), emf.size());
        EmfRecord each;
        while (all.next(each))
            ++n;
        return n;
    }());
}

TEST(EmfRecorder, LinesAndBitmapsPlayBackInPlace)
{
    EmfRecorder recorder(100, 20);
    // A red rule 1 mm thick along y = 15 from x = 5 to 45.
    ASSERT_EQ(recorder.DrawLine(Pen(Color(220, 0, 0), 1), 5, 15, 45, 15), Status::Ok);
    // 2 x 1 pixels, red then blue, stretched over 50..90 x 2..12.
    auto bitmap = Bitmap::FromArgb(2, 1, {0xffdd0000u, 0xff0000ddu});
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(recorder.DrawImage(*bitmap, 50, 2, 40, 10), Status::Ok);
    const std::vector<uint8_t> emf = recorder.finish();
    int bitmaps = 0;
    text_records(emf, &bitmaps);
    EXPECT_EQ(bitmaps, 1);

    // Probes: on the rule at y = 15, 2 mm below it, 3 mm past its end at x = 45, inside the red
    // and the blue half of the stretched bitmap, and 2 mm below the bitmap's bottom edge at y =
    // 12.
    auto canvas = play_on_millimetres(emf, 100, 20);
    auto at = [&](double x, double y) { return canvas->pixel(int(x * kPixelsPerMm), int(y * kPixelsPerMm)); };
    EXPECT_TRUE(reddish(at(25, 15)));
    EXPECT_FALSE(reddish(at(25, 17)));
    EXPECT_FALSE(reddish(at(48, 15)));
    EXPECT_TRUE(reddish(at(55, 7)));
    EXPECT_TRUE(bluish(at(85, 7)));
    EXPECT_FALSE(bluish(at(85, 14)));
}

TEST(EmfRecorder, AClipCutsWhatIsDrawnUntilItIsReset)
{
    EmfRecorder recorder(100, 20);
    const Pen red(Color(220, 0, 0), 1), blue(Color(0, 0, 220), 1);
    // Rules down the picture: the red ones inside the clip (x below 50 shown), the blue one after it.
    ASSERT_EQ(recorder.SetClip(RectF(0, 0, 50, 20)), Status::Ok);
    recorder.DrawLine(red, 40, 5, 60, 5);
    recorder.DrawLine(blue, 40, 10, 60, 10);
    ASSERT_EQ(recorder.ResetClip(), Status::Ok);
    // What the clip's end takes back (the pen chosen inside it) is chosen again.
    recorder.DrawLine(blue, 40, 15, 60, 15);
    const std::vector<uint8_t> emf = recorder.finish();
    auto canvas = play_on_millimetres(emf, 100, 20);
    auto at = [&](double x, double y) { return canvas->pixel(int(x * kPixelsPerMm), int(y * kPixelsPerMm)); };
    // Inside the clip (x = 45) both clipped rules show and beyond it (x = 55) neither does; the
    // third rule, drawn after ResetClip, shows in blue on both sides.
    EXPECT_TRUE(reddish(at(45, 5)));
    EXPECT_FALSE(reddish(at(55, 5)));
    EXPECT_TRUE(bluish(at(45, 10)));
    EXPECT_FALSE(bluish(at(55, 10)));
    EXPECT_TRUE(bluish(at(45, 15)));
    EXPECT_TRUE(bluish(at(55, 15)));
}

TEST(EmfRecorder, UnusableInputRecordsNothing)
{
    const double nan = std::nan("");
    EmfRecorder recorder(50, 10);
    const Font font(serif(), 12);
    // A NaN origin, an infinite end point, a zero-wide image and an image 1e12 mm wide are each
    // refused with a status other than Ok.
    EXPECT_NE(recorder.DrawString(L"x", font, PointF(float(nan), 0), typographic(), SolidBrush(Color(0, 0, 0))),
              Status::Ok);
    EXPECT_NE(recorder.DrawLine(Pen(Color(0, 0, 0), 1), 0, 0, INFINITY, 1), Status::Ok);
    auto bitmap = Bitmap::FromArgb(1, 1, {0xff000000u});
    EXPECT_NE(recorder.DrawImage(*bitmap, 0, 0, 0, 5), Status::Ok);
    EXPECT_NE(recorder.DrawImage(*bitmap, 0, 0, 1e12, 5), Status::Ok);
    // The first finish still yields a metafile the player parses (play_on_millimetres expects
    // one), with no text and no ink; a second finish gives no bytes.
    const std::vector<uint8_t> emf = recorder.finish();
    EXPECT_TRUE(recorder.finish().empty());
    EXPECT_TRUE(text_records(emf).empty());
    EXPECT_TRUE(qmtest::ink_box(*play_on_millimetres(emf, 50, 10)).empty());
}

TEST(EmfRecorder, LibreOfficeDrawsTheRecordedTextAsWeDo)
{
    if (!qmtest::libreoffice_available())
        GTEST_SKIP() << "LibreOffice is not installed";
    EmfRecorder recorder(80, 12);
    recorder.DrawString(L"Sharp text", Font(serif(), 28), PointF(2, 1), typographic(), SolidBrush(Color(0, 0, 0)));
    const std::vector<uint8_t> emf = recorder.finish();
    const std::filesystem::path path = qmtest::make_temp_dir("emf_recorder") / "text.emf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(emf.data()), std::streamsize(emf.size()));
    // A null drawing fails the test here; only a missing soffice skips it.
    auto reference = qmtest::libreoffice_render(path);
    ASSERT_NE(reference, nullptr);
    // Its page is larger than the picture: compare the shape of the line of text.
    const qmtest::InkBox theirs = qmtest::ink_box(*reference);
    const qmtest::InkBox ours = qmtest::ink_box(*play_on_millimetres(emf, 80, 12));
    ASSERT_FALSE(theirs.empty());
    ASSERT_FALSE(ours.empty());
    EXPECT_NEAR(theirs.aspect(), ours.aspect(), ours.aspect() * 0.12);
}
