// Rich text laid out into a picture at a width: the picture's box, where the ink falls,
// and the height cap.
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using richtext::read_rtf_bytes;
using richtext::render_to_picture;

struct Ink {
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    bool any() const { return right >= left; }
};

// Draws the picture at its physical size at 10 px/mm and finds the dark pixels.
Ink ink_of(const gfx::Metafile& picture)
{
    const gfx::SizeF size = picture.GetPhysicalDimension();
    const double w = size.Width / 100.0, h = size.Height / 100.0;
    constexpr double kPxPerMm = 10;
    gfx::ImageCanvas canvas(int(w * kPxPerMm) + 1, int(h * kPxPerMm) + 1, kPxPerMm * 25.4);
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas.graphics().DrawImage(picture, 0, 0, w, h);
    Ink ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const gfx::Color c = canvas.pixel(x, y);
            if (c.GetR() < 128) {
                ink.left = std::min(ink.left, x / kPxPerMm);
                ink.right = std::max(ink.right, (x + 1) / kPxPerMm);
                ink.top = std::min(ink.top, y / kPxPerMm);
                ink.bottom = std::max(ink.bottom, (y + 1) / kPxPerMm);
            }
        }
    return ink;
}

TEST(RichTextLayout, WidthIsExactAndACentredLineIsCentred)
{
    for (double width : {170.0, 65.0, 120.5}) {
        double height = -1;
        auto picture = render_to_picture(read_rtf_bytes("{\\rtf1\\pard\\qc\\fs40 Centred Title\\par}"), width, &height);
        ASSERT_TRUE(picture);
        const gfx::SizeF size = picture->GetPhysicalDimension();
        EXPECT_NEAR(size.Width / 100.0, width, 1e-3);
        EXPECT_NEAR(size.Height / 100.0, height, 1e-3);
        EXPECT_GT(height, 6.0);   // one 20-point line
        EXPECT_LT(height, 9.0);
        const Ink ink = ink_of(*picture);
        ASSERT_TRUE(ink.any());
        EXPECT_NEAR((ink.left + ink.right) / 2, width / 2, 0.5) << width;
    }
    // Right alignment ends at the right edge, left alignment starts at the left one.
    double height = 0;
    const Ink right = ink_of(*render_to_picture(read_rtf_bytes("{\\rtf1\\qr\\fs40 Right\\par}"), 100, &height));
    EXPECT_NEAR(right.right, 100, 1.0);
    const Ink left = ink_of(*render_to_picture(read_rtf_bytes("{\\rtf1\\fs40 Left\\par}"), 100, &height));
    EXPECT_LT(left.left, 1.0);
}

TEST(RichTextLayout, HeightIsAllLinesIncludingEmptyOnes)
{
    std::string rtf = "{\\rtf1\\fs20 ";
    double previous = 0;
    for (int lines = 1; lines <= 4; ++lines) {
        rtf += lines == 1 ? "text\\par" : "\\par";
        double height = 0;
        ASSERT_TRUE(render_to_picture(read_rtf_bytes(rtf + "}"), 170, &height));
        EXPECT_GT(height, previous + 3.5) << lines;   // a 10-point line is over 3.5 mm
        previous = height;
    }
    // Wrapping at a narrower width adds lines.
    const auto long_text = read_rtf_bytes("{\\rtf1 the quick brown fox jumps over the lazy dog again and again\\par}");
    EXPECT_GT(richtext::layout_height(long_text, 40), 2 * richtext::layout_height(long_text, 400));
    // An empty text is no line at all; a bad width gives nothing.
    double height = -1;
    auto empty = render_to_picture(richtext::Document{}, 170, &height);
    ASSERT_TRUE(empty);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(render_to_picture(long_text, 0, &height));
    EXPECT_FALSE(render_to_picture(long_text, -5, nullptr));
}

TEST(RichTextLayout, TallTextStopsAtTheCap)
{
    std::string rtf = "{\\rtf1\\fs200 ";
    for (int i = 0; i < 40; ++i)
        rtf += "Line\\par ";   // 40 lines of 100 points: about 1.6 m
    rtf += "}";
    double height = 0;
    auto picture = render_to_picture(read_rtf_bytes(rtf), 100, &height);
    ASSERT_TRUE(picture);
    EXPECT_LE(height, richtext::kMaxRenderHeightMm);
    EXPECT_GT(height, richtext::kMaxRenderHeightMm - 45);
    EXPECT_NEAR(picture->GetPhysicalDimension().Height / 100.0, height, 1e-3);
    // Without a height pointer the picture still comes.
    EXPECT_TRUE(render_to_picture(read_rtf_bytes(rtf), 100, nullptr));
}

TEST(RichTextLayout, BulletsAndIndents)
{
    double height = 0;
    auto picture = render_to_picture(
        read_rtf_bytes("{\\rtf1\\pard{\\*\\pn\\pnlvlblt}\\fi-495\\li990\\fs40 Point\\par}"), 100, &height);
    const Ink ink = ink_of(*picture);
    // The bullet stands at 495 twips (8.7 mm), the text at 990 twips (17.5 mm).
    EXPECT_NEAR(ink.left, 495 / richtext::kTwipsPerMm, 1.0);
}


// Ink of one band of the picture (mm from its top), drawn at 10 px/mm.
Ink ink_between(const gfx::Metafile& picture, double top, double bottom)
{
    const gfx::SizeF size = picture.GetPhysicalDimension();
    const double w = size.Width / 100.0, h = size.Height / 100.0;
    constexpr double kPxPerMm = 10;
    gfx::ImageCanvas canvas(int(w * kPxPerMm) + 1, int(h * kPxPerMm) + 1, kPxPerMm * 25.4);
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas.graphics().DrawImage(picture, 0, 0, w, h);
    Ink ink;
    for (int y = std::max(0, int(top * kPxPerMm)); y < std::min(canvas.height(), int(bottom * kPxPerMm)); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y).GetR() < 128) {
                ink.left = std::min(ink.left, x / kPxPerMm);
                ink.right = std::max(ink.right, (x + 1) / kPxPerMm);
                ink.top = std::min(ink.top, y / kPxPerMm);
                ink.bottom = std::max(ink.bottom, (y + 1) / kPxPerMm);
            }
    return ink;
}

TEST(RichTextLayout, JustifiedLinesReachTheRightEdgeButTheLastOne)
{
    const std::string words = "the quick brown fox jumps over the lazy dog and runs on and on";
    double height = 0;
    auto justified = render_to_picture(read_rtf_bytes("{\\rtf1\\qj " + words + " " + words + "\\par}"), 60, &height);
    ASSERT_TRUE(justified);
    const double line = richtext::layout_height(read_rtf_bytes("{\\rtf1 x\\par}"), 60);
    ASSERT_GT(height, 3 * line);
    // Every line but the last ends at 60 mm; the last one stays short, as left-aligned.
    for (double top = 0; top + line < height - line / 2; top += line)
        EXPECT_NEAR(ink_between(*justified, top + 0.5, top + line - 0.5).right, 60, 0.4) << top;
    EXPECT_LT(ink_between(*justified, height - line + 0.5, height - 0.5).right, 55);
    // A line ended by a line break is not stretched.
    auto broken = render_to_picture(read_rtf_bytes("{\\rtf1\\qj two words\\line next\\par}"), 60, &height);
    EXPECT_LT(ink_between(*broken, 0.5, line - 0.5).right, 30);
}

TEST(RichTextLayout, TabStopsPlaceTheTextAfterThem)
{
    struct Case {
        const char* tabs;
        double left, right, centre;   // mm, where the ink of the text after the tab lies (-1: not checked)
    };
    // 2880 twips = 50.8 mm; 1440 = 25.4 mm.
    const Case cases[] = {
        {"\\tx2880", 50.8, -1, -1},
        {"\\tqr\\tx2880", -1, 50.8, -1},
        {"\\tqc\\tx2880", -1, -1, 50.8},
        {"\\tqdec\\tx2880", -1, 50.8, -1},     // no decimal point: as a right stop
        {"", 12.7, -1, -1},                    // default stops every half inch
        {"\\tx1440\\tx2880", 25.4, -1, -1},
        {"\\li1440\\fi-1440", 25.4, -1, -1},   // a hanging first line tabs to the indent
    };
    for (const Case& c : cases) {
        double height = 0;
        auto picture = render_to_picture(read_rtf_bytes(std::string("{\\rtf1\\pard") + c.tabs + "\\fs40\\tab WWW\\par}"),
                                         100, &height);
        ASSERT_TRUE(picture);
        const Ink ink = ink_between(*picture, 0, height);
        ASSERT_TRUE(ink.any()) << c.tabs;
        if (c.left >= 0) {
            EXPECT_NEAR(ink.left, c.left, 0.5) << c.tabs;
        }
        if (c.right >= 0) {
            EXPECT_NEAR(ink.right, c.right, 0.5) << c.tabs;
        }
        if (c.centre >= 0) {
            EXPECT_NEAR((ink.left + ink.right) / 2, c.centre, 0.5) << c.tabs;
        }
    }
    // A decimal stop takes the decimal point; a dotted leader fills the gap to a stop.
    double height = 0;
    auto decimal = render_to_picture(read_rtf_bytes("{\\rtf1\\pard\\tqdec\\tx2880\\fs40\\tab 12.5\\par}"), 100, &height);
    const Ink n = ink_between(*decimal, 0, height);
    EXPECT_LT(n.left, 50.8 - 5);
    EXPECT_GT(n.right, 50.8 + 2);
    EXPECT_LT(n.right, 50.8 + 7);
    auto dotted = render_to_picture(read_rtf_bytes("{\\rtf1\\pard\\tqr\\tldot\\tx2880\\fs40\\tab WWW\\par}"), 100, &height);
    const Ink d = ink_between(*dotted, 0, height);
    EXPECT_LT(d.left, 4);
    EXPECT_NEAR(d.right, 50.8, 0.5);
}

TEST(RichTextLayout, LineSpacingRules)
{
    auto height_of = [](const std::string& spacing) {
        return richtext::layout_height(read_rtf_bytes("{\\rtf1\\pard" + spacing + "\\fs24 a\\par b\\par c\\par}"), 100);
    };
    const double single = height_of("");
    EXPECT_NEAR(height_of("\\sl480\\slmult1"), 2 * single, 0.01);
    EXPECT_NEAR(height_of("\\sl360\\slmult1"), 1.5 * single, 0.01);
    EXPECT_NEAR(height_of("\\sl-720"), 3 * 720 / richtext::kTwipsPerMm, 0.01);
    EXPECT_NEAR(height_of("\\sl720\\slmult0"), 3 * 720 / richtext::kTwipsPerMm, 0.01);
    EXPECT_NEAR(height_of("\\sl20\\slmult0"), single, 0.01);   // "at least" a small height
    // Empty paragraphs follow the rule too.
    EXPECT_NEAR(richtext::layout_height(read_rtf_bytes("{\\rtf1\\sl480\\slmult1\\par\\par}"), 100),
                richtext::layout_height(read_rtf_bytes("{\\rtf1\\par\\par\\par\\par}"), 100), 0.01);
}

TEST(RichTextLayout, LettersTheFontLacksAreDrawnFromAnotherFont)
{
    // Symbol's Greek and signs, and a check mark that Times New Roman has no glyph for:
    // each letter leaves ink where it stands.
    const char* const texts[] = {
        "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}\\fs40\\f1 a\\f0 _\\f1\\'d6\\f0 _\\f1\\'a5\\par}",
        "{\\rtf1\\fs40 \\u10003?_\\u10003?_\\u10003?\\par}",
    };
    for (const char* rtf : texts) {
        double height = 0;
        auto picture = render_to_picture(read_rtf_bytes(rtf), 100, &height);
        ASSERT_TRUE(picture);
        // Three letters with underscores between them: the ink over the text's height
        // (above the underscores) reaches from the first letter to the last.
        const Ink all = ink_between(*picture, 0, height);
        ASSERT_TRUE(all.any()) << rtf;
        const Ink upper = ink_between(*picture, 0, all.bottom - 1.0);
        ASSERT_TRUE(upper.any()) << rtf;
        EXPECT_LT(upper.left, 1.5) << rtf;
        EXPECT_GT(upper.right, all.right - 1.5) << rtf;
    }
}

} // namespace
