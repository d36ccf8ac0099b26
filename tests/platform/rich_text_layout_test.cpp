// Rich text laid out into a picture at a width: the picture's box, where the ink falls,
// and the height cap.
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/picture_decoder.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "png_fixture.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdio>
#include <string>

namespace {

using richtext::read_rtf_bytes;
using richtext::render_to_emf;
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
        EXPECT_GT(height, 6.0); // one 20-point line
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
        EXPECT_GT(height, previous + 3.5) << lines; // a 10-point line is over 3.5 mm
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

// Rows that end within the cap are there whole, down to their feet, however many rows
// follow them past it: 20 rows of exactly 49.99 mm end at 999.8 mm (the 20th starts at
// 949.8 mm), the ones after them start beyond the cap.
TEST(RichTextLayout, RowsThatEndWithinTheCapAreLaidOutWhole)
{
    const struct {
        int rows;
        const char* height; // \trrh: negative exactly, positive at least
    } cases[] = {{21, "-2834"}, {40, "-2834"}, {21, "2834"}};
    const double twenty_rows = 20 * 2834 / richtext::kTwipsPerMm;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.height);
        std::string rtf = "{\\rtf1\\fs24 ";
        for (int i = 1; i <= c.rows; ++i)
            rtf += std::string("\\trowd\\trrh") + c.height + "\\cellx3000\\pard\\intbl Row " + std::to_string(i) +
                   "\\cell\\row ";
        rtf += "}";
        const richtext::Document doc = read_rtf_bytes(rtf);
        double height = 0;
        bool beyond = false;
        ASSERT_TRUE(render_to_picture(doc, 100, &height, nullptr, richtext::kMaxRenderHeightMm, &beyond));
        EXPECT_NEAR(height, twenty_rows, 0.01);
        EXPECT_NEAR(richtext::layout_height(doc, 100), twenty_rows, 0.01);
        EXPECT_TRUE(beyond);
    }
}

TEST(RichTextLayout, TallTextStopsAtTheCap)
{
    std::string rtf = "{\\rtf1\\fs200 ";
    for (int i = 0; i < 40; ++i)
        rtf += "Line\\par "; // 40 lines of 100 points: about 1.6 m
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

// The heights a header may be cut at: below each line of running text, and below a table
// row only as a whole, since its cells' lines lie side by side.
TEST(RichTextLayout, CutsFallBetweenLinesNeverThroughATableRow)
{
    double height = 0;
    std::vector<double> cuts;
    ASSERT_TRUE(render_to_picture(read_rtf_bytes("{\\rtf1\\fs20 One\\par Two\\par Three\\par}"), 100, &height, &cuts));
    ASSERT_EQ(cuts.size(), 3u);
    EXPECT_NEAR(cuts[1], 2 * cuts[0], 1e-6); // lines of one height
    EXPECT_NEAR(cuts[2], 3 * cuts[0], 1e-6);
    EXPECT_LE(cuts.back(), height + 1e-6);

    // A big word in the left cell beside three small lines in the right one: the big word
    // runs across the small lines' bottoms, so the row is cut below it only.
    const std::string row = "\\trowd\\cellx2000\\cellx4000\\intbl\\fs96 Big\\cell\\fs20 a\\line b\\line c\\cell\\row";
    ASSERT_TRUE(render_to_picture(read_rtf_bytes("{\\rtf1\\fs20 Above\\par " + row + "\\pard\\fs20 Below\\par}"), 100,
                                  &height, &cuts));
    const double line = cuts.front();
    ASSERT_EQ(cuts.size(), 3u) << cuts.size();
    EXPECT_GT(cuts[1] - cuts[0], 3.5 * line); // above, the whole row, below
    EXPECT_NEAR(cuts[2] - cuts[1], line, 1e-6);
}

// An RTF picture group of a black PNG of width x height pixels shown at goal_w x goal_h
// twips.
std::string png_pict(int width, int height, int goal_w, int goal_h)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 0, 0, 0);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    std::string hex;
    char pair[3];
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return "{\\pict\\pngblip\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) + "\\picwgoal" +
           std::to_string(goal_w) + "\\pichgoal" + std::to_string(goal_h) + " " + hex + "}";
}

TEST(RichTextLayout, PicturesWiderThanTheLineAreShrunkToIt)
{
    struct Case {
        const char* name;
        std::string rtf;
        double width;        // of the layout
        double ink_w, ink_h; // where the picture's ink ends
    };
    // 6000 x 3000 twips are 105.8 x 52.9 mm.
    const Case cases[] = {
        {"wider than the solution", "{\\rtf1 " + png_pict(400, 200, 6000, 3000) + "\\par}", 65, 65, 32.5},
        {"fits the question", "{\\rtf1 " + png_pict(400, 200, 6000, 3000) + "\\par}", 120, 105.8, 52.9},
        {"after an indent", "{\\rtf1\\li1134 " + png_pict(400, 200, 6000, 3000) + "\\par}", 65, 65, 22.5},
        {"after a word", "{\\rtf1\\fs20 Figure " + png_pict(40, 20, 6000, 3000) + "\\par}", 65, 65, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double height = 0;
        const richtext::Document doc = read_rtf_bytes(c.rtf);
        auto recorded = render_to_picture(doc, c.width, &height);
        ASSERT_TRUE(recorded);
        double emf_height = 0;
        auto records = gfx::Metafile::FromEmf(render_to_emf(doc, c.width, &emf_height));
        ASSERT_TRUE(records);
        EXPECT_DOUBLE_EQ(emf_height, height);
        for (const gfx::Metafile* picture : {recorded.get(), records.get()}) {
            const Ink ink = ink_of(*picture);
            ASSERT_TRUE(ink.any());
            EXPECT_NEAR(picture->GetPhysicalDimension().Width / 100.0, c.width, 0.01);
            EXPECT_NEAR(ink.right, c.ink_w, 0.3);
            // A picture after a word goes to a line of its own, below the word.
            if (c.ink_h > 0)
                EXPECT_NEAR(ink.bottom - ink.top, c.ink_h, 0.3);
            else
                EXPECT_GT(height, 30);
        }
    }
}

TEST(RichTextLayout, MetafileRecordsLayTheTextOutAsThePictureDoes)
{
    const char* const cases[] = {
        "{\\rtf1\\pard\\qc\\fs40 Centred Title\\par}",
        "{\\rtf1\\pard{\\*\\pn\\pnlvlblt}\\fi-495\\li990\\fs28 Point one\\par Point two\\par}",
        "{\\rtf1\\fs24 Name: {\\ul\\tab\\tab}\\par {\\b Bold} and {\\i italic} x{\\super 2}\\par}",
        "{\\rtf1\\qr\\fs22 A line long enough to be broken into several lines at this narrow width of the "
        "solution column.\\par}",
        // A highlight is a filled box, the borders of table cells are lines.
        "{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}\\fs24 plain {\\highlight1 marked} {\\ulwave wave}\\par}",
        "{\\rtf1\\trowd\\trgaph108\\clbrdrb\\brdrs\\brdrw30\\cellx2000\\clbrdrr\\brdrs\\cellx3600\\pard\\intbl a\\cell "
        "b\\cell\\row}",
    };
    for (const char* rtf : cases) {
        SCOPED_TRACE(rtf);
        const richtext::Document doc = read_rtf_bytes(rtf);
        double height = 0, emf_height = 0;
        const Ink expected = ink_of(*render_to_picture(doc, 65, &height));
        const std::vector<uint8_t> emf = render_to_emf(doc, 65, &emf_height);
        auto played = gfx::Metafile::FromEmf(emf);
        ASSERT_TRUE(played);
        EXPECT_DOUBLE_EQ(emf_height, height);
        EXPECT_NEAR(played->GetPhysicalDimension().Height / 100.0, height, 0.01);
        EXPECT_LT(emf.size(), 20000u);
        const Ink ink = ink_of(*played);
        ASSERT_TRUE(expected.any());
        EXPECT_NEAR(ink.left, expected.left, 0.3);
        EXPECT_NEAR(ink.right, expected.right, 0.3);
        EXPECT_NEAR(ink.top, expected.top, 0.3);
        EXPECT_NEAR(ink.bottom, expected.bottom, 0.3);
    }
    double height = -1;
    EXPECT_TRUE(render_to_emf(read_rtf_bytes("{\\rtf1 x\\par}"), 0, &height).empty());
    EXPECT_EQ(height, 0);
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

// A PNG picture in the text decodes only up to 2^24 pixels; a larger one (kilobytes of file
// for gigabytes of pixels) leaves its space empty and the text around it is still drawn.
TEST(RichTextLayout, PngPicturesDecodeOnlyUpToTheCap)
{
    struct Case {
        const char* name;
        uint32_t width, height;
        bool decodes;
    };
    const Case cases[] = {
        {"small", 40, 20, true},
        {"one row over the cap", 16384, 1025, false},
        {"16384 square", 16384, 16384, false},
        {"23000 square", 23000, 23000, false},
        {"no width", 0, 20, false},
    };
    for (const Case& c : cases) {
        const std::string rtf = "{\\rtf1\\fs40 Before{\\pict\\pngblip\\picwgoal600\\pichgoal300 " +
                                png_fixture::hex(png_fixture::blank_1bit(c.width, c.height)) + "}After\\par}";
        const richtext::Document doc = read_rtf_bytes(rtf);
        ASSERT_EQ(doc.paragraphs.size(), 1u) << c.name;
        const richtext::Picture* picture = nullptr;
        for (const auto& run : doc.paragraphs[0].runs)
            if (run.is_picture)
                picture = &run.picture;
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(richtext::decode_picture(*picture) != nullptr, c.decodes) << c.name;
        double height = 0;
        auto drawn = render_to_picture(doc, 100, &height);
        ASSERT_TRUE(drawn) << c.name;
        EXPECT_TRUE(ink_of(*drawn).any()) << c.name;
    }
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
    // A line ended by a line break is stretched too, as word processors do.
    auto broken = render_to_picture(read_rtf_bytes("{\\rtf1\\qj two words\\line next\\par}"), 60, &height);
    EXPECT_NEAR(ink_between(*broken, 0.5, line - 0.5).right, 60, 0.4);
}

TEST(RichTextLayout, TabStopsPlaceTheTextAfterThem)
{
    struct Case {
        const char* tabs;
        double left, right, centre; // mm, where the ink of the text after the tab lies (-1: not checked)
    };
    // 2880 twips = 50.8 mm; 1440 = 25.4 mm.
    const Case cases[] = {
        {"\\tx2880", 50.8, -1, -1},
        {"\\tqr\\tx2880", -1, 50.8, -1},
        {"\\tqc\\tx2880", -1, -1, 50.8},
        {"\\tqdec\\tx2880", -1, 50.8, -1}, // no decimal point: as a right stop
        {"", 12.7, -1, -1},                // default stops every half inch
        {"\\tx1440\\tx2880", 25.4, -1, -1},
        {"\\li1440\\fi-1440", 25.4, -1, -1}, // a hanging first line tabs to the indent
        {"\\deftab1134", 20.0, -1, -1},      // the text's own default spacing
    };
    for (const Case& c : cases) {
        double height = 0;
        auto picture = render_to_picture(
            read_rtf_bytes(std::string("{\\rtf1\\pard") + c.tabs + "\\fs40\\tab WWW\\par}"), 100, &height);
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
    auto decimal = render_to_picture(read_rtf_bytes("{\\rtf1\\pard\\tqdec\\tx2880\\fs40\\tab 12.5\\par}"), 100,
                                     &height);
    const Ink n = ink_between(*decimal, 0, height);
    EXPECT_LT(n.left, 50.8 - 5);
    EXPECT_GT(n.right, 50.8 + 2);
    EXPECT_LT(n.right, 50.8 + 7);
    auto dotted = render_to_picture(read_rtf_bytes("{\\rtf1\\pard\\tqr\\tldot\\tx2880\\fs40\\tab WWW\\par}"), 100,
                                    &height);
    const Ink d = ink_between(*dotted, 0, height);
    EXPECT_LT(d.left, 4);
    EXPECT_NEAR(d.right, 50.8, 0.5);
}

TEST(RichTextLayout, TextAfterAStopAtOrPastTheRightEdgeStaysOnItsLine)
{
    // A4 with 2 cm margins: the text is 170 mm wide, 9637.8 twips, and word processors put
    // their right stop at 9638.
    constexpr double kWidth = 170;
    const auto text = [](const std::string& tabs) {
        return read_rtf_bytes("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\pard" + tabs +
                              "\\f0\\fs24 Name\\tab Date\\par}");
    };
    const double one_line = richtext::layout_height(text(""), kWidth);
    struct Case {
        const char* tabs;
        bool one_line;
        double right; // mm, where the ink ends (-1: not checked)
    };
    const Case cases[] = {
        {"\\tqr\\tldot\\tx9638", true, kWidth},
        {"\\tqr\\tx9637", true, 9637 / richtext::kTwipsPerMm},
        {"\\tqr\\tx12000", true, kWidth},
        {"\\tqc\\tx9638", true, kWidth},
        {"\\tqdec\\tx9638", true, kWidth},
        {"\\tx9638", false, -1}, // a left stop past the edge: the text goes on the next line
    };
    for (const Case& c : cases) {
        double height = 0;
        auto picture = render_to_picture(text(c.tabs), kWidth, &height);
        ASSERT_TRUE(picture) << c.tabs;
        if (c.one_line) {
            EXPECT_NEAR(height, one_line, 1e-6) << c.tabs;
        } else {
            EXPECT_GT(height, one_line * 1.5) << c.tabs;
        }
        if (c.right >= 0) {
            const Ink ink = ink_between(*picture, 0, height);
            EXPECT_NEAR(ink.right, c.right, 0.3) << c.tabs;
        }
    }
}

// A tab to a left or default stop goes with the word after it (as LibreOffice lays it
// out): where its stop, or that word after the stop, lies past the line's end, the tab goes
// on the next line, where the text after it starts at the first stop; a tab that does not
// start its line never reaches past its end, nor does the word after it. Default stops, in
// a plain, a justified and a cell's paragraph, at widths that put the stop past the end
// after different words.
TEST(RichTextLayout, ATabGoesWithTheWordAfterItOntoTheNextLine)
{
    const std::string before = "Answer every question in the space provided";
    const std::string words = before + "\\tab given and more words";
    struct Case {
        const char* name;
        std::string (*rtf)(const std::string& words, int twips); // the text, its lines `twips` wide
    };
    const Case cases[] = {
        {"plain", [](const std::string& w,
                     int twips) { return "\\pard\\ri" + std::to_string(6804 - twips) + " " + w + "\\par"; }},
        {"justified", [](const std::string& w,
                         int twips) { return "\\pard\\qj\\ri" + std::to_string(6804 - twips) + " " + w + "\\par"; }},
        {"in a cell",
         [](const std::string& w, int twips) {
             return "\\trowd\\trgaph0\\cellx" + std::to_string(twips) + "\\pard\\intbl " + w + "\\cell\\row";
         }},
    };
    for (const Case& c : cases)
        for (int twips = 1500; twips <= 4500; twips += 150) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(twips) + " twips");
            const richtext::Document doc = read_rtf_bytes("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 " +
                                                          c.rtf(words, twips) + "}");
            bool found = false;
            for (const richtext::PrintedLine& line : richtext::printed_lines(doc, 6804 / richtext::kTwipsPerMm))
                for (size_t k = 0; k < line.places.size(); ++k) {
                    const richtext::PrintedLine::Place& tab = line.places[k];
                    if (tab.at != before.size())
                        continue;
                    found = true;
                    if (k > 0) {
                        EXPECT_LE(tab.x + tab.width, twips / richtext::kTwipsPerMm + 1e-3)
                            << "the tab reaches past its line's end";
                        ASSERT_LT(k + 1, line.places.size()) << "the word after the tab is not on its line";
                        EXPECT_LE(line.places[k + 1].ink_right, twips / richtext::kTwipsPerMm + 1e-3)
                            << "the word after the tab runs past its line's end";
                    } else {
                        ASSERT_LT(k + 1, line.places.size());
                        EXPECT_NEAR(line.places[k + 1].x - line.text_left, 12.7, 0.01)
                            << "the text after a tab that starts its line stands elsewhere than the first stop";
                    }
                }
            EXPECT_TRUE(found) << "no line holds the tab";
        }
}

// A non-breaking hyphen (\\_) is drawn as a hyphen of its text's face, as wide as one,
// whether the face has the character or not (most have only the hyphen).
TEST(RichTextLayout, ANonBreakingHyphenIsDrawnAsItsFacesHyphen)
{
    for (const char* face : {"Times New Roman", "Arial", "Carlito", "DejaVu Sans"}) {
        const auto width_of = [&](const std::string& text) {
            const richtext::Document doc = read_rtf_bytes(std::string("{\\rtf1{\\fonttbl{\\f0 ") + face +
                                                          ";}}\\pard\\f0\\fs48 " + text + "\\par}");
            const std::vector<richtext::PrintedLine> lines = richtext::printed_lines(doc, 170);
            return lines.size() == 1 ? lines.front().text_right : -1.0;
        };
        EXPECT_NEAR(width_of("1990\\_2000"), width_of("1990-2000"), 0.01) << face;
    }
}

// A line ends at the blanks after an opening bracket only where it is full at them (as
// LibreOffice breaks lines): elsewhere a tick box "( )" or "[ ]" stays whole, and a bracket
// before blanks goes on the next line with the word after them.
TEST(RichTextLayout, ALineEndsAtTheBlanksAfterAnOpeningBracketOnlyWhereItIsFullAtThem)
{
    const std::u32string texts[] = {U"Tick one: ( ) Yes ( ) No ( ) Not sure ( ) Never ( ) Always ( ) Sometimes",
                                    U"Done: [ ] part a [ ] part b [ ] part c [ ] part d [ ] part e [ ] part f",
                                    U"Answer ((( all of the questions ((( in the space provided"};
    for (const std::u32string& text : texts)
        for (int twips = 1500; twips <= 4500; twips += 100) {
            const std::string narrow(text.begin(), text.end());
            SCOPED_TRACE(narrow + " at " + std::to_string(twips) + " twips");
            const double width = twips / richtext::kTwipsPerMm;
            const std::vector<richtext::PrintedLine> lines = richtext::printed_lines(
                read_rtf_bytes("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 " + narrow + "\\par}"), width);
            for (size_t l = 0; l + 1 < lines.size(); ++l) {
                ASSERT_FALSE(lines[l].places.empty());
                const richtext::PrintedLine::Place& last = lines[l].places.back();
                const std::u32string piece = text.substr(last.at, lines[l + 1].first - last.at);
                const size_t ink = piece.find_last_not_of(U' ');
                if (ink != std::u32string::npos && (piece[ink] == U'(' || piece[ink] == U'[')) {
                    EXPECT_GT(last.x + last.width, width - 0.01)
                        << "a line not full at them ends at the blanks after \"" << narrow.substr(0, last.at + ink + 1)
                        << "\"";
                }
            }
        }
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
    EXPECT_NEAR(height_of("\\sl20\\slmult0"), single, 0.01); // "at least" a small height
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
