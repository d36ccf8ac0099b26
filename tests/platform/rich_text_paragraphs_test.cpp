// Paragraphs as Word and LibreOffice print them: a paragraph whose mark is hidden takes no
// line, list labels stand at their place as their level aligns them (and LibreOffice's own
// labels as it prints them), and right-to-left list items take their indents, label and
// tab from the right. Read, written back, laid out, and beside LibreOffice's layout.
#include "rich_text_reference.h"

#include "platform/richtext/label_number.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace qmtest;

namespace paragraph_cases {

const std::string& kFonts = kRichTextFonts;
const std::string kHebrewFonts = "{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset177 Arial;}}";
constexpr double kWidthMm = 120;

// Word's list table: one list of one level of decimal ("1.") or lower roman ("i.")
// labels aligned by `jc` (0 left, 1 centred, 2 right), from `start`, as override \ls1;
// the level's indents are the paragraphs' (a roman list's hangs less).
std::string word_list(int jc, bool roman = false, int start = 1)
{
    const std::string hanging = roman ? "-180" : "-360";
    const std::string nfc = roman ? "2" : "0";
    const std::string j = std::to_string(jc);
    return "{\\*\\listtable{\\list\\listtemplateid1\\listhybrid{\\listlevel\\levelnfc" + nfc + "\\levelnfcn" + nfc +
           "\\leveljc" + j + "\\leveljcn" + j + "\\levelfollow0\\levelstartat" + std::to_string(start) +
           "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi" + hanging +
           "\\li720\\lin720 }{\\listname ;}\\listid7}}"
           "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";
}

std::string doc(const std::string& fonts, const std::string& body)
{
    return "{\\rtf1\\ansi" + fonts + body + "}";
}

const std::string kHebrew = "\\u1513?\\u1500?\\u1493?\\u1501? \\u1506?\\u1493?\\u1500?\\u1501? ";

// LibreOffice's own RTF of a numbered list in Arial 14 pt: the label after a blank in
// \plain (the default font, Liberation Serif 12 pt), the text in groups of its own.
std::string libreoffice_list()
{
    std::string out = "{\\rtf1\\ansi\\deff3{\\fonttbl{\\f3\\froman\\fprq2\\fcharset0 Liberation Serif;}"
                      "{\\f5\\fswiss\\fprq2\\fcharset0 Arial;}}"
                      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1"
                      "\\levelfollow0{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
                      "{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}";
    for (const char* item :
         {"1.\\tab}\\ilvl0\\ls1 \\li720\\ri0\\lin720\\rin0\\fi-360\\ql\\ltrpar{\\f5\\fs28 First item}",
          "2.\\tab}\\ilvl0\\ls1 \\li720\\ri0\\lin720\\rin0\\fi-360\\ql\\ltrpar{\\f5\\fs28 Second}"})
        out += std::string("\\pard\\plain \\s0\\f3\\fs24{\\listtext\\pard\\plain  ") + item + "\n\\par ";
    return out + "}";
}

std::vector<RichTextCase> cases()
{
    return {
        {"hidden paragraph in a group",
         doc(kFonts, "\\pard\\f0\\fs24 First\\par{\\v Hidden line\\par}Second\\par"),
         {"\\v"},
         1.0,
         {},
         true},
        {"hidden paragraph as Word writes it",
         doc(kFonts, "\\pard\\f0\\fs24 First\\par\\v Hidden line\\par\\v0 Second\\par"),
         {"\\v"},
         1.0,
         {},
         true},
        {"hidden list item",
         doc(kFonts + word_list(0), "\\pard\\fi-360\\li720\\ls1\\f0\\fs24{\\listtext 1.\\tab}First\\par"
                                    "{\\v{\\listtext 2.\\tab}Hidden item\\par}{\\listtext 3.\\tab}Third\\par"),
         {"\\v"},
         1.0,
         {},
         true},
        {"right-aligned roman labels",
         doc(kFonts + word_list(2, true), "\\pard\\fi-180\\li720\\ls1\\f0\\fs24{\\listtext i.\\tab}First\\par"
                                          "{\\listtext ii.\\tab}Second\\par{\\listtext iii.\\tab}Third\\par"),
         {"\\pnlcrm\\pnqr\\pnstart1", "\\pnlcrm\\pnqr\\pnstart3"},
         1.0},
        {"centred numbers",
         doc(kFonts + word_list(1, false, 8), "\\pard\\fi-360\\li720\\ls1\\f0\\fs24{\\listtext 8.\\tab}First\\par"
                                              "{\\listtext 9.\\tab}Second\\par{\\listtext 10.\\tab}Third\\par"),
         {"\\pndec\\pnqc\\pnstart10"},
         1.0},
        {"right-to-left list item",
         doc(kHebrewFonts + word_list(0, false, 2),
             "\\pard\\rtlpar\\qr\\fi-360\\li720\\ls1\\f2\\fs24{\\listtext 2.\\tab}{\\rtlch\\f2 " + kHebrew + kHebrew +
                 kHebrew + kHebrew + kHebrew + kHebrew + kHebrew + kHebrew + "}\\par"),
         {"\\rtlpar", "\\fi-360\\li720"},
         1.0},
        {"LibreOffice's own labels", libreoffice_list(), {"\\fs28 1.\\tab}"}, 1.0},
        // Word says the indents of each side (\li, \ri) and then from where the lines start
        // and end (\lin, \rin), which LibreOffice takes.
        {"right-to-left indents as Word writes them",
         doc(kHebrewFonts, "\\pard\\rtlpar\\qr\\li0\\ri1134\\lin1134\\rin0\\f2\\fs24{\\rtlch\\f2 " + kHebrew + kHebrew +
                               kHebrew + kHebrew + kHebrew + kHebrew + kHebrew + kHebrew + "}\\par"),
         {"\\li1134\\lin1134"},
         1.0},
    };
}

TEST(RichTextParagraphs, HiddenParagraphsTakeNoLine)
{
    const double shown = richtext::layout_height(richtext::read_rtf_bytes(cases()[0].rtf), kWidthMm);
    const double plain = richtext::layout_height(
        richtext::read_rtf_bytes(doc(kFonts, "\\pard\\f0\\fs24 First\\par Second\\par")), kWidthMm);
    EXPECT_NEAR(shown, plain, 1e-6);
    EXPECT_NEAR(richtext::layout_height(richtext::read_rtf_bytes(cases()[1].rtf), kWidthMm), plain, 1e-6);
    // Spacing goes with the line; a paragraph with visible text before its hidden mark keeps its line.
    const richtext::Document spaced = richtext::read_rtf_bytes(
        doc(kFonts, "\\pard\\f0\\fs24 First\\par{\\v\\sa2000\\sb2000 Hidden\\par}\\pard\\f0\\fs24 Second\\par"));
    EXPECT_NEAR(richtext::layout_height(spaced, kWidthMm), plain, 1e-6);
    const richtext::Document kept = richtext::read_rtf_bytes(
        doc(kFonts, "\\pard\\f0\\fs24 First\\par Shown{\\v  hidden\\par}Second\\par"));
    ASSERT_EQ(kept.paragraphs.size(), 3u);
    EXPECT_FALSE(richtext::takes_no_line(kept.paragraphs[1]));
    EXPECT_GT(richtext::layout_height(kept, kWidthMm), plain * 1.4);

    // Nothing of the hidden list item is drawn, its label neither.
    const richtext::Document list = richtext::read_rtf_bytes(cases()[2].rtf);
    ASSERT_EQ(list.paragraphs.size(), 3u);
    EXPECT_TRUE(richtext::takes_no_line(list.paragraphs[1]));
    for (const PlacedText& t : placed_texts(list, kWidthMm))
        EXPECT_EQ(t.text.find(u"2."), std::u16string::npos);
}

TEST(RichTextParagraphs, LabelsStandAtTheirPlaceAsTheirLevelAlignsThem)
{
    // The first line's start: 720 - 360 twips (6.35 mm); the roman labels' at 540 twips.
    const double start = 360 / richtext::kTwipsPerMm;
    const double roman_start = 540 / richtext::kTwipsPerMm;
    struct Case {
        const char* name;
        std::string rtf;
        richtext::Align align;
        double place;
    };
    const Case table[] = {
        {"left", doc(kFonts + word_list(0), "\\pard\\fi-360\\li720\\ls1\\f0\\fs24{\\listtext 10.\\tab}Text\\par"),
         richtext::Align::Left, start},
        {"centred", cases()[4].rtf, richtext::Align::Center, start},
        {"right", cases()[3].rtf, richtext::Align::Right, roman_start},
        // The old numbering's alignment, as we write it.
        {"old numbering, right",
         doc(kFonts, "\\pard\\fi-180\\li720\\f0\\fs24{\\pntext ii.\\tab}{\\*\\pn\\pnlvlbody\\pnlcrm\\pnqr\\pnstart2"
                     "\\pnindent0{\\pntxta .}}Text\\par"),
         richtext::Align::Right, roman_start},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const richtext::Document d = richtext::read_rtf_bytes(c.rtf);
        ASSERT_FALSE(d.paragraphs.empty());
        EXPECT_EQ(d.paragraphs[0].label_align, c.align);
        const std::vector<PlacedText> placed = placed_texts(d, kWidthMm);
        ASSERT_GE(placed.size(), 2u);
        const PlacedText& label = placed[0];
        const double at = c.align == richtext::Align::Left     ? label.left
                          : c.align == richtext::Align::Center ? (label.left + label.right) / 2
                                                               : label.right;
        EXPECT_NEAR(at, c.place, 0.05);
        // The tab after the label still reaches the left indent.
        EXPECT_NEAR(placed[1].left, 720 / richtext::kTwipsPerMm, 0.05);
    }
}

TEST(RichTextParagraphs, LibreOfficesLabelsPrintWithoutTheBlankInTheTextsFormat)
{
    const richtext::Document d = richtext::read_rtf_bytes(libreoffice_list());
    ASSERT_EQ(d.paragraphs.size(), 2u);
    ASSERT_EQ(d.paragraphs[0].label.size(), 1u);
    EXPECT_EQ(d.paragraphs[0].label[0].text, U"1.\t");
    EXPECT_EQ(d.paragraphs[0].label[0].format, d.paragraphs[0].runs.at(0).format);
    // Word's labels also say \plain, and keep their own format.
    const richtext::Document word = richtext::read_rtf_bytes(
        doc(kFonts, "\\pard\\fi-360\\li720\\f0\\fs32{\\listtext\\pard\\plain\\f0\\fs20 1.\\tab}Text\\par"));
    ASSERT_EQ(word.paragraphs.at(0).label.size(), 1u);
    EXPECT_EQ(word.paragraphs[0].label[0].format.half_points, 20);
}

TEST(RichTextParagraphs, RightToLeftListItemsTakeIndentsLabelAndTabFromTheRight)
{
    const richtext::Document d = richtext::read_rtf_bytes(cases()[5].rtf);
    const std::vector<PlacedText> placed = placed_texts(d, kWidthMm);
    ASSERT_FALSE(placed.empty());
    const double indent = 720 / richtext::kTwipsPerMm;
    double text_right = 0;
    double label_left = kWidthMm;
    for (const PlacedText& t : placed) {
        // Every line within the text's width: nothing runs past the left margin nor is cut.
        EXPECT_GE(t.left, -0.01);
        EXPECT_LE(t.right, kWidthMm + 0.01);
        if (t.text.find_first_not_of(u" .2") == std::u16string::npos)
            label_left = std::min(label_left, t.left);
        else
            text_right = std::max(text_right, t.right);
    }
    // As LibreOffice: the label's left end at the first line's place, from the right.
    EXPECT_NEAR(label_left, kWidthMm - 360 / richtext::kTwipsPerMm, 0.05);
    // The text of every line ends at the left indent, measured from the right.
    EXPECT_NEAR(text_right, kWidthMm - indent, 0.3);
    // A plain bullet stands where a label would.
    const richtext::Document bulleted = richtext::read_rtf_bytes(
        doc(kHebrewFonts, "\\pard\\rtlpar\\qr\\fi-360\\li720{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\f2\\fs24{\\rtlch\\f2 " +
                              kHebrew + "}\\par"));
    bool bullet_seen = false;
    for (const PlacedText& t : placed_texts(bulleted, kWidthMm))
        if (t.text == u"\u2022") {
            EXPECT_NEAR(t.left, kWidthMm - 360 / richtext::kTwipsPerMm, 0.05);
            bullet_seen = true;
        }
    EXPECT_TRUE(bullet_seen);
}

TEST(RichTextParagraphs, LabelsAreWrittenWithTheirNumberAndAlignment)
{
    struct Case {
        const char32_t* label;
        const char* kind; // null: no number
        long value;
        const char32_t* before;
        const char32_t* after;
    };
    const Case table[] = {
        {U"12.", "\\pndec", 12, U"", U"."}, {U"iv)", "\\pnlcrm", 4, U"", U")"},  {U"(XIV)", "\\pnucrm", 14, U"(", U")"},
        {U"b.", "\\pnlcltr", 2, U"", U"."}, {U"C)", "\\pnucrm", 100, U"", U")"}, // prints as the letter all the same
        {U"iiv.", nullptr, 0, U"", U""},    {U"12.3", nullptr, 0, U"", U""},     {U"\u2022", nullptr, 0, U"", U""},
        {U"Part 1", nullptr, 0, U"", U""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::string(c.label, c.label + std::char_traits<char32_t>::length(c.label)));
        const richtext::LabelNumber n = richtext::label_number(c.label);
        EXPECT_EQ(n.kind ? std::string(n.kind) : std::string(), c.kind ? std::string(c.kind) : std::string());
        if (!c.kind)
            continue;
        EXPECT_EQ(n.value, c.value);
        EXPECT_EQ(n.before, c.before);
        EXPECT_EQ(n.after, c.after);
    }
    // A right-aligned "(b)" keeps its alignment through the RTF we write.
    richtext::Document d = richtext::read_rtf_bytes(doc(kFonts, "\\pard\\fi-360\\li720\\f0{\\pntext (b)\\tab}b\\par"));
    ASSERT_EQ(d.paragraphs.size(), 1u);
    d.paragraphs[0].label_align = richtext::Align::Right;
    const std::string written = richtext::write_rtf(d);
    EXPECT_NE(written.find("\\pnlcltr\\pnqr\\pnstart2\\pnindent0{\\pntxtb (}{\\pntxta )}"), std::string::npos)
        << written;
    EXPECT_EQ(richtext::read_rtf_bytes(written).paragraphs, d.paragraphs);
}

TEST(RichTextParagraphs, WrittenRtfKeepsWhatWasRead)
{
    expect_written_rtf_keeps(cases());
}

TEST(RichTextParagraphs, InkLiesWhereLibreOfficePutsIt)
{
    expect_ink_beside_libreoffice(cases());
}

} // namespace paragraph_cases
