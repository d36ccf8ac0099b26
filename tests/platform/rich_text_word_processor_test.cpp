// Rich text laid out as word processors show what a teacher pastes: words wider than the
// line, characters past U+FFFF (in the picture and in its metafile records), decimal tabs,
// pictures taller than the cap, dingbat and script-named fonts, math fonts' lines, where
// line spacing puts its extra room, leaders, underlined superscripts, combining marks,
// justified lines ended by a line break and hanging first lines. The same layouts beside
// LibreOffice's are in rich_text_libreoffice_test.cpp.
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include "png_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace rich_text_as_word_processors {

using richtext::read_rtf_bytes;
using richtext::render_to_emf;
using richtext::render_to_picture;

constexpr double kDrawnPxPerMm = 10;

struct Ink {
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    long pixels = 0;
    bool any() const { return right >= left; }
    double width() const { return right - left; }
};

// The picture drawn at 10 px/mm with `margin` mm of room on its left (text may hang into
// it), and the ink between `top` and `bottom` mm from the picture's top, in mm from the
// picture's left edge.
Ink ink_of(const gfx::Metafile& picture, double top = 0, double bottom = 1e9, double margin = 0)
{
    const gfx::SizeF size = picture.GetPhysicalDimension();
    const double w = size.Width / 100.0, h = size.Height / 100.0;
    gfx::ImageCanvas canvas(int((w + margin) * kDrawnPxPerMm) + 1, int(h * kDrawnPxPerMm) + 1, kDrawnPxPerMm * 25.4);
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas.graphics().DrawImage(picture, margin, 0, w, h);
    Ink ink;
    const int y_end = int(std::min(double(canvas.height()), bottom * kDrawnPxPerMm));
    for (int y = std::max(0, int(top * kDrawnPxPerMm)); y < y_end; ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y).GetR() < 128) {
                ink.left = std::min(ink.left, x / kDrawnPxPerMm - margin);
                ink.right = std::max(ink.right, (x + 1) / kDrawnPxPerMm - margin);
                ink.top = std::min(ink.top, y / kDrawnPxPerMm);
                ink.bottom = std::max(ink.bottom, (y + 1) / kDrawnPxPerMm);
                ++ink.pixels;
            }
    return ink;
}

// The text drawn at a width, and its height.
struct Drawn {
    std::unique_ptr<gfx::Metafile> picture;
    double height = 0;
};

Drawn draw(const std::string& body, double width = 100)
{
    Drawn d;
    d.picture = render_to_picture(
        read_rtf_bytes("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Wingdings;}{\\f2 OpenSymbol;}"
                       "{\\f3\\fcharset204 Times New Roman Cyr;}{\\f4 Cambria Math;}{\\f5\\fcharset161 Arial Greek;}"
                       "{\\f6 Arial;}}\\pard\\f0 " +
                       body + "\\par}"),
        width, &d.height);
    return d;
}

Ink ink_of(const Drawn& d, double top = 0, double bottom = 1e9, double margin = 0)
{
    return d.picture ? ink_of(*d.picture, top, bottom, margin) : Ink{};
}

TEST(RichTextAsWordProcessors, AWordWiderThanTheLineIsBrokenWhereItNoLongerFits)
{
    const std::string word = "Pneumonoultramicroscopicsilicovolcanoconiosis";
    const Drawn one_line = draw("\\fs24 x");
    for (const std::string& body : {"\\fs24 " + word + word, "\\fs24 Short " + word + word + " end"}) {
        SCOPED_TRACE(body);
        const Drawn d = draw(body, 60);
        ASSERT_TRUE(d.picture);
        // All of the word is drawn: the lines together hold more ink than one line can.
        EXPECT_GE(d.height, 2.9 * one_line.height);
        const Ink ink = ink_of(d);
        EXPECT_LE(ink.right, 60.01);
        // Each line of the broken word is filled up to the right edge but the last.
        const double line = one_line.height;
        const bool after_word = body.find("Short") != std::string::npos;
        const Ink full = ink_of(d, (after_word ? 1 : 0) * line + 0.2, (after_word ? 2 : 1) * line - 0.2);
        EXPECT_GT(full.right, 55);
    }
    // A single letter wider than the line still comes, alone on its line.
    const Drawn narrow = draw("\\fs200 WW", 5);
    EXPECT_NEAR(narrow.height, 2 * draw("\\fs200 W", 5).height, 0.01);
}

TEST(RichTextAsWordProcessors, CharactersPastTheBasicPlaneAreMeasuredAndDrawn)
{
    // Mathematical italic x (U+1D465) and a grinning face (U+1F600) between letters, as
    // UTF-16 surrogate pairs in RTF; each takes room and leaves ink.
    const std::string astral = "\\fs40 A\\u-10187?\\u-8699?B\\u-10179?\\u-8704?C";
    const Drawn with = draw(astral);
    const Drawn without = draw("\\fs40 ABC");
    const Ink a = ink_of(with), b = ink_of(without);
    ASSERT_TRUE(a.any());
    EXPECT_GT(a.width(), b.width() + 6);
    // The metafile records hold the pairs; playing them back draws the same characters
    // in the same places, nothing over the text after them.
    const richtext::Document doc = read_rtf_bytes("{\\rtf1\\pard " + astral + "\\par}");
    double height = 0;
    auto played = gfx::Metafile::FromEmf(render_to_emf(doc, 100, &height));
    ASSERT_TRUE(played);
    const Ink p = ink_of(*played);
    EXPECT_NEAR(p.left, a.left, 0.3);
    EXPECT_NEAR(p.right, a.right, 0.3);
    EXPECT_NEAR(p.top, a.top, 0.3);
    EXPECT_NEAR(p.bottom, a.bottom, 0.3);
    // Nothing else is drawn over the letters (as U+FFFD for each half of a pair).
    EXPECT_NEAR(double(p.pixels), double(a.pixels), 0.1 * double(a.pixels));
}

TEST(RichTextAsWordProcessors, DecimalTabsStandOnTheDecimalPoint)
{
    // 2880 twips = 50.8 mm. The part after the point is the same in every case, so its
    // ink ends at the same place.
    const double point_67 = ink_of(draw("\\tqdec\\tx2880\\fs40\\tab 9.67")).right;
    for (const char* number : {"12,345.67", "1.67", "123 456.67"}) {
        SCOPED_TRACE(number);
        EXPECT_NEAR(ink_of(draw(std::string("\\tqdec\\tx2880\\fs40\\tab ") + number)).right, point_67, 0.2);
    }
    // Without a point, a decimal comma takes its place.
    const Ink comma = ink_of(draw("\\tqdec\\tx2880\\fs40\\tab 12,5"));
    EXPECT_LT(comma.left, 50.8 - 5);
    EXPECT_GT(comma.right, 50.8 + 2);
}

TEST(RichTextAsWordProcessors, APictureTallerThanTheCapIsDrawnDownToTheCap)
{
    // 1500 mm tall, 50 mm wide, after a line of text.
    const std::string tall = "{\\pict\\pngblip\\picw10\\pich300\\picwgoal2835\\pichgoal85039 " +
                             png_fixture::hex(png_fixture::blank_1bit(10, 300, true)) + "}";
    const std::string body = "\\fs24 Above\\par " + tall + "\\par Below";
    for (const bool records : {false, true}) {
        SCOPED_TRACE(records ? "metafile records" : "picture");
        const richtext::Document doc = read_rtf_bytes("{\\rtf1\\pard " + body + "\\par}");
        double height = 0;
        std::unique_ptr<gfx::Metafile> picture = records ? gfx::Metafile::FromEmf(render_to_emf(doc, 100, &height))
                                                         : render_to_picture(doc, 100, &height);
        ASSERT_TRUE(picture);
        EXPECT_DOUBLE_EQ(height, richtext::kMaxRenderHeightMm);
        EXPECT_NEAR(picture->GetPhysicalDimension().Height / 100.0, height, 1e-3);
        // The text above and the picture down to the bottom edge; nothing of it beyond.
        const Ink above = ink_of(*picture, 0, 4);
        EXPECT_TRUE(above.any());
        EXPECT_LT(above.right, 20);
        const Ink bottom = ink_of(*picture, height - 2, height);
        ASSERT_TRUE(bottom.any());
        EXPECT_NEAR(bottom.right, 50, 0.3);
        EXPECT_NEAR(bottom.bottom, height, 0.6);
    }
}

TEST(RichTextAsWordProcessors, DingbatFontsDrawTheirSymbolsNotLetters)
{
    // Wingdings (not installed) "J" is a smiling face, "l" a black circle: drawn as those
    // characters of a dingbat font, not as the letters J and l of a stand-in.
    struct Case {
        const char* wingdings;
        const char* unicode;
    };
    for (const Case& c : {Case{"J", "\\u9786?"}, Case{"l", "\\u9679?"}, Case{"\\'fc", "\\u10004?"}}) {
        SCOPED_TRACE(c.wingdings);
        const Ink dingbat = ink_of(draw(std::string("\\fs40\\f1 ") + c.wingdings));
        const Ink symbol = ink_of(draw(std::string("\\fs40\\f2 ") + c.unicode));
        ASSERT_TRUE(symbol.any());
        EXPECT_NEAR(dingbat.left, symbol.left, 0.1);
        EXPECT_NEAR(dingbat.right, symbol.right, 0.1);
        EXPECT_NEAR(dingbat.top, symbol.top, 0.1);
        EXPECT_NEAR(dingbat.bottom, symbol.bottom, 0.1);
    }
    // The codes are written back as they were read.
    const std::string rtf = "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Wingdings;}}\\f0 JKL\\par}";
    const richtext::Document doc = read_rtf_bytes(rtf);
    EXPECT_EQ(read_rtf_bytes(richtext::write_rtf(doc)).paragraphs, doc.paragraphs);
    EXPECT_EQ(doc.plain_text(), "JKL\n");
}

TEST(RichTextAsWordProcessors, FacesNamedForAScriptAreTheFaceItself)
{
    // "Times New Roman Cyr" and "Arial Greek" draw as Times New Roman and Arial, a serif
    // and a sans, not both as the one fallback face.
    const Ink times = ink_of(draw("\\fs40 Serif Text"));
    const Ink cyr = ink_of(draw("\\fs40\\f3 Serif Text"));
    EXPECT_NEAR(cyr.left, times.left, 0.05);
    EXPECT_NEAR(cyr.right, times.right, 0.05);
    const Ink arial = ink_of(draw("\\fs40\\f6 Serif Text"));
    const Ink greek = ink_of(draw("\\fs40\\f5 Serif Text"));
    EXPECT_NEAR(greek.right, arial.right, 0.05);
    EXPECT_GT(std::abs(arial.right - times.right), 0.5);
}

TEST(RichTextAsWordProcessors, AFaceNotInstalledIsReplacedByOneOfItsKind)
{
    // A face nobody has is drawn in a serif where the font table says \froman, in a sans
    // where it says \fswiss or nothing, in a fixed-pitch face for \fmodern, as word
    // processors replace it; written back, the table says what it said.
    auto drawn = [](const std::string& family, const std::string& text = "Serif Text") {
        double height = 0;
        const auto picture = render_to_picture(read_rtf_bytes("{\\rtf1{\\fonttbl{\\f0" + family +
                                                              " Quizmint Nowhere Face;}}\\f0\\fs40 " + text + "\\par}"),
                                               100, &height);
        return picture ? ink_of(*picture) : Ink{};
    };
    const Ink roman = drawn("\\froman"), swiss = drawn("\\fswiss"), nil = drawn("");
    ASSERT_TRUE(roman.any());
    EXPECT_NEAR(swiss.right, nil.right, 0.05);
    EXPECT_GT(std::abs(roman.right - swiss.right), 0.5);
    // Fixed pitch: four i take the room of four M.
    EXPECT_NEAR(drawn("\\fmodern", "i|iiii|").right, drawn("\\fmodern", "i|MMMM|").right, 0.3);
    EXPECT_GT(drawn("\\fswiss", "i|MMMM|").right - drawn("\\fswiss", "i|iiii|").right, 5);

    const richtext::Document doc = read_rtf_bytes(
        "{\\rtf1{\\fonttbl{\\f0\\froman Nowhere;}{\\f1\\fmodern\\fcharset0 Elsewhere;}}\\f0 a\\f1 b\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.family, richtext::FaceFamily::Roman);
    EXPECT_EQ(doc.paragraphs[0].runs[1].format.family, richtext::FaceFamily::Modern);
    const std::string written = richtext::write_rtf(doc);
    EXPECT_NE(written.find("\\froman\\fcharset0 Nowhere;"), std::string::npos) << written;
    EXPECT_EQ(read_rtf_bytes(written).paragraphs, doc.paragraphs);
}

TEST(RichTextAsWordProcessors, AMathFontSpacesItsLinesByItsTypographicValues)
{
    // Cambria Math's stand-in keeps tall values for its operators; a word processor spaces
    // a line with a run in it as a line of text.
    const double times = draw("\\fs24 x y").height;
    const double math = draw("\\fs24 x {\\f4 x} y").height;
    EXPECT_GT(math, times * 0.95);
    EXPECT_LT(math, times * 1.2);
    // The math letter sits on the line's baseline with the others.
    const double bottom = ink_of(draw("\\fs24 x x x")).bottom;
    EXPECT_NEAR(ink_of(draw("\\fs24 x {\\f4 x} x")).bottom, bottom, 0.15);
}

TEST(RichTextAsWordProcessors, LineSpacingPutsItsExtraRoomWhereWordProcessorsDo)
{
    // A line "X" of 12 points (single height about 4.9 mm) with the spacing, then a
    // single-spaced one. The ink of "X" ends on its baseline.
    const Drawn single_line = draw("\\fs24 X");
    const double single = single_line.height;
    const double baseline = ink_of(single_line).bottom;
    const double exact = 720 / richtext::kTwipsPerMm; // 12.7 mm
    struct Case {
        const char* spacing;
        double height;   // of the first line
        double baseline; // where its ink ends
    };
    const Case cases[] = {
        {"\\sl480\\slmult1", 2 * single, baseline},             // a multiple: the room below
        {"\\sl720\\slmult0", exact, baseline + exact - single}, // at least: above
        {"\\sl-720\\slmult0", exact, 0.8 * exact},              // exactly: four fifths above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        const Drawn d = draw(std::string(c.spacing) + "\\fs24 X\\par\\pard X");
        EXPECT_NEAR(d.height, c.height + single, 0.02);
        EXPECT_NEAR(ink_of(d, 0, c.height).bottom, c.baseline, 0.15);
    }
}

TEST(RichTextAsWordProcessors, SmallerPlacements)
{
    // A dotted leader starts where the tab does: from the text before it, dots all the
    // way to the stop (2880 twips, 50.8 mm).
    const Drawn leader = draw("\\tldot\\tx2880\\fs40\\tab");
    const Ink dots = ink_of(leader);
    ASSERT_TRUE(dots.any());
    EXPECT_LT(dots.left, 2.4); // within a dot's width (1.8 mm) of the tab's start
    EXPECT_GT(dots.right, 50.8 - 1.2);

    // The underline of a superscript runs under the raised digit, above the baseline of
    // the letters beside it.
    const Drawn plain = draw("\\fs40 x");
    const Drawn raised = draw("\\fs40{\\super\\ul 2}");
    EXPECT_LT(ink_of(raised).bottom, ink_of(plain).bottom - 0.5);

    // A combining accent stands over its letter: "e" with U+0301 is drawn as "é", and a
    // circumflex over "x", which has no single character, takes no room beside it.
    const Ink composed = ink_of(draw("\\fs48 \\u233?"));
    const Ink combined = ink_of(draw("\\fs48 e\\u769?"));
    EXPECT_NEAR(combined.left, composed.left, 0.05);
    EXPECT_NEAR(combined.right, composed.right, 0.05);
    EXPECT_NEAR(combined.top, composed.top, 0.05);
    const Ink x = ink_of(draw("\\fs48 x"));
    const Ink x_hat = ink_of(draw("\\fs48 x\\u770?"));
    EXPECT_LT(x_hat.right, x.right + 0.3);
    EXPECT_LT(x_hat.top, x.top - 0.5);

    // A justified line ended by a line break is spread to the right edge; the last line
    // of the paragraph is not.
    const Drawn justified = draw("\\qj\\fs24 two words here\\line next line", 60);
    const double line = draw("\\fs24 x", 60).height;
    EXPECT_NEAR(ink_of(justified, 0.2, line - 0.2).right, 60, 0.4);
    EXPECT_LT(ink_of(justified, line + 0.2, 2 * line - 0.2).right, 30);

    // A negative first-line indent hangs into the margin, left of the picture's edge.
    const Drawn hanging = draw("\\li720\\fi-1440\\fs24 Hanging first line", 100);
    const Ink first = ink_of(*hanging.picture, 0, 1e9, 20);
    EXPECT_NEAR(first.left, -720 / richtext::kTwipsPerMm, 0.5);
}

} // namespace rich_text_as_word_processors
