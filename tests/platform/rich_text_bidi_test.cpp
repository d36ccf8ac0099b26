// Right-to-left text as Word and LibreOffice write it: paragraph and run direction read
// and written back, each line's parts placed from left to right in their reading order,
// Arabic joined, the alignment of right-to-left paragraphs; beside LibreOffice's layout.
#include "rich_text_reference.h"

#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

using namespace qmtest;

namespace {

// The line's texts from left to right, joined, blanks and the invisible filler after a
// lam-alef left out: the letters as the eye meets them.
std::u16string line_as_seen(std::vector<PlacedText> line)
{
    std::sort(line.begin(), line.end(), [](const PlacedText& a, const PlacedText& b) { return a.left < b.left; });
    std::u16string out;
    for (const PlacedText& t : line)
        for (const char16_t c : t.text)
            if (c != u' ' && c != 0xFEFF)
                out.push_back(c);
    return out;
}

// The texts on each baseline, from the top.
std::vector<std::vector<PlacedText>> lines_of(const std::vector<PlacedText>& placed)
{
    std::map<long, std::vector<PlacedText>> by_baseline;
    for (const PlacedText& t : placed)
        by_baseline[std::lround(t.baseline * 10)].push_back(t);
    std::vector<std::vector<PlacedText>> lines;
    for (auto& [baseline, texts] : by_baseline)
        lines.push_back(texts);
    return lines;
}

const std::string kWordFonts = "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2 Times New Roman;}"
                               "{\\f1\\fbidi \\froman\\fcharset177\\fprq2 Times New Roman (Hebrew);}}";

// Word's runs say \rtlch and \ltrch both, the run's own direction last; Hebrew in the
// Hebrew code page.
std::string word_paragraph(const std::string& para, const std::string& runs)
{
    return "{\\rtf1\\adeflang1037\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0" + kWordFonts + "\\pard\\plain " + para +
           "\\rtlch\\fcs1 \\af0\\afs24\\alang1037 \\ltrch\\fcs0 \\fs24\\lang1037 " + runs + "\\par}";
}

const std::string kShalomOlam = "{\\rtlch\\fcs1 \\af1 \\ltrch\\fcs0 \\f1 \\'f9\\'ec\\'e5\\'ed \\'f2\\'e5\\'ec\\'ed}";

// LibreOffice writes letters outside the code page as \u with a '?' after each.
const std::string kLibreOfficeFonts = "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}}";
std::string libreoffice_paragraph(const std::string& para, const std::string& runs)
{
    return "{\\rtf1\\ansi\\deff0" + kLibreOfficeFonts + "\\pard\\plain \\s0\\loch" + para + runs + "\\par}";
}
// Hebrew words in Word's code page, n times "shalom olam ".
std::string shalom_olam_times(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "\\'f9\\'ec\\'e5\\'ed \\'f2\\'e5\\'ec\\'ed ";
    return out;
}
const std::string kMarhaba = "{\\u1605\\'3f\\u1585\\'3f\\u1581\\'3f\\u1576\\'3f\\u1575\\'3f}";

TEST(RichTextBidi, DirectionsAreReadAndWrittenBack)
{
    struct Case {
        const char* name;
        std::string rtf;
        bool rtl_paragraph;
        std::vector<bool> rtl_runs;
    };
    const Case cases[] = {
        // Word's idiom leaves the run left-to-right, its letters decide.
        {"Word", word_paragraph("\\rtlpar\\qr", kShalomOlam), true, {false}},
        {"LibreOffice", libreoffice_paragraph("\\ltrpar", "{\\rtlch \\u1513\\'3f.} x"), false, {true, false}},
        {"the run's last word",
         "{\\rtf1\\pard\\rtlpar\\ltrpar {\\ltrch\\rtlch a}{\\rtlch\\ltrch b}\\par}",
         false,
         {true, false}},
        // \pard and \plain start from left to right.
        {"reset", "{\\rtf1\\pard\\rtlpar\\rtlch a\\par\\pard\\plain b\\par}", false, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const richtext::Document doc = richtext::read_rtf_bytes(c.rtf);
        ASSERT_FALSE(doc.paragraphs.empty());
        const richtext::Paragraph& p = doc.paragraphs.back();
        EXPECT_EQ(p.format.rtl, c.rtl_paragraph);
        std::vector<bool> runs;
        for (const richtext::Run& run : p.runs)
            runs.push_back(run.format.rtl);
        EXPECT_EQ(runs, c.rtl_runs);
        const richtext::Document again = richtext::read_rtf_bytes(richtext::write_rtf(doc));
        EXPECT_EQ(again.paragraphs, doc.paragraphs);
    }
}

TEST(RichTextBidi, HebrewAndArabicCodePagesAreReadWholeEachTime)
{
    // Their converters hold a letter back in case a point follows: each text is read whole,
    // none of it carried into the next.
    const richtext::Document doc = richtext::read_rtf_bytes(
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fbidi\\froman\\fcharset177 Times New Roman (Hebrew);}{\\f2\\fbidi\\froman\\fcharset178 Times New "
        "Roman (Arabic);}}\\pard{\\f1 \\'f9\\'ec\\'e5\\'ed}{ x }{\\f1 \\'f2\\'e5\\'ec\\'ed}{ }{\\f2 \\'e3\\'d1\\'cd\\'c8\\'c7}\\par}");
    EXPECT_EQ(doc.plain_text(), "שלום x עולם مرحبا\n");
}

TEST(RichTextBidi, EachLineIsShownInItsReadingOrder)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::u16string seen; // the first line's letters from the left
    };
    const Case cases[] = {
        {"Hebrew in a right-to-left paragraph (Word)",
         word_paragraph("\\rtlpar\\qr", kShalomOlam + "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 , Quizmint 2.}"),
         u".Quizmint2,םלועםולש"},
        {"Hebrew inside a left-to-right paragraph (Word)",
         word_paragraph("\\ltrpar\\ql", "{\\ltrch A }" + kShalomOlam + "{\\ltrch  B}"), u"AםלועםולשB"},
        // Joined: meem initial, reh final, hah initial, beh medial, alef final, shown from
        // the left beginning with the alef.
        {"Arabic inside a left-to-right paragraph (LibreOffice)",
         libreoffice_paragraph("\\ltrpar\\ql", "{\\loch Hello }" + kMarhaba + "{\\loch  end.}"),
         u"Hello\uFE8E\uFE92\uFEA3\uFEAE\uFEE3end."},
        {"a right-to-left run's full stop (LibreOffice)",
         libreoffice_paragraph("\\ltrpar", "{\\rtlch \\u1513\\'3f\\u1500\\'3f\\u1493\\'3f\\u1501\\'3f.} x"), u".םולשx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<PlacedText>> lines = lines_of(placed_texts(richtext::read_rtf_bytes(c.rtf), 120));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(line_as_seen(lines[0]), c.seen);
        // Side by side: no text drawn over another.
        std::vector<PlacedText> line = lines[0];
        std::sort(line.begin(), line.end(), [](const PlacedText& a, const PlacedText& b) { return a.left < b.left; });
        for (size_t i = 1; i < line.size(); ++i)
            EXPECT_GE(line[i].left, line[i - 1].right - 0.02);
    }
}

// Where the layout says each piece of a line stands (what the editor reads to show a word
// where print puts it): a piece split where its direction changes names the text of its
// own part, so that no two places name one character, and each names a letter, the
// first of its part in reading order; its ink ends no further left than it starts.
TEST(RichTextBidi, EachPlaceNamesItsOwnPartsFirstLetter)
{
    const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}";
    const std::string cases[] = {
        head + "\\pard\\f0\\fs24 \\u1513?\\u1488?\\u1500?\\u1492? 1: x+2=5\\par}",
        head + "\\pard\\rtlpar\\f0\\fs24 \\u1506?\\u1500? abc\\u1513?\\u1500?\\u1493?\\u1501? 3 def, ghi\\par}",
        head + "\\pard\\f0\\fs24 abc\\u1513?\\u1500?\\u1493?\\u1501? x\\u1506?\\u1500?\\par}",
    };
    for (const std::string& rtf : cases) {
        SCOPED_TRACE(rtf);
        const richtext::Document doc = richtext::read_rtf_bytes(rtf);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        std::u32string text;
        for (const richtext::Run& run : doc.paragraphs[0].runs)
            text += run.text;
        const std::vector<richtext::PrintedLine> lines = richtext::printed_lines(doc, 150);
        ASSERT_EQ(lines.size(), 1u);
        std::vector<size_t> named;
        for (const richtext::PrintedLine::Place& place : lines[0].places) {
            ASSERT_LT(place.at, text.size());
            EXPECT_NE(text[place.at], U' ') << "at " << place.at;
            EXPECT_GE(place.ink_right, place.x);
            named.push_back(place.at);
        }
        std::sort(named.begin(), named.end());
        EXPECT_TRUE(std::adjacent_find(named.begin(), named.end()) == named.end()) << "two places name one character";
    }
}

TEST(RichTextBidi, RightToLeftParagraphsAlignAsTheyRead)
{
    // Words of growing length, so that the lines differ: break first, then each line in
    // its reading order.
    const std::string words = "\\u1488?\\u1489? \\u1490?\\u1491?\\u1492? \\u1493?\\u1494?\\u1495?\\u1496? ";
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += words;
    struct Case {
        const char* name;
        std::string para;
        bool last_line_at_right;
    };
    const Case cases[] = {
        {"right", "\\rtlpar\\qr", true},
        // Justified lines fill the box; the last one ends where the lines begin, at the right.
        {"justified", "\\rtlpar\\qj", true},
        // Left stays left, as LibreOffice reads it.
        {"left", "\\rtlpar\\ql", false},
    };
    constexpr double kWidth = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = lines_of(placed_texts(richtext::read_rtf_bytes("{\\rtf1\\ansi\\deff0" + kLibreOfficeFonts +
                                                                          "\\pard" + c.para + " " + text + "\\par}"),
                                                 kWidth));
        ASSERT_GE(lines.size(), 3u);
        // The paragraph's first word (two letters) starts the first line at its right.
        const auto rightmost = [](const std::vector<PlacedText>& line) {
            return *std::max_element(line.begin(), line.end(),
                                     [](const PlacedText& a, const PlacedText& b) { return a.left < b.left; });
        };
        EXPECT_EQ(line_as_seen({rightmost(lines[0])}), u"\u05D1\u05D0");
        double right = 0;
        for (const PlacedText& t : lines.back())
            right = std::max(right, t.right);
        if (c.last_line_at_right)
            EXPECT_NEAR(right, kWidth, 0.05);
        else
            EXPECT_LT(right, kWidth - 5);
    }
}

} // namespace

std::vector<RichTextCase> qmtest::rich_text_bidi_cases()
{
    return {
        {"right-to-left paragraph (Word)",
         word_paragraph("\\rtlpar\\qr", kShalomOlam + "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 , Quizmint 2.}"),
         {"\\rtlpar"},
         0.6},
        {"Arabic in a left-to-right line (LibreOffice)",
         libreoffice_paragraph("\\ltrpar\\ql", "{\\loch Hello }" + kMarhaba + "{\\loch  end.}"),
         {},
         0.6},
        // The last run as Word writes a run it reads from the right: \\rtlch last.
        {"justified right-to-left paragraph (Word)",
         word_paragraph("\\rtlpar\\qj",
                        "{\\rtlch\\fcs1 \\af1\\afs28 \\ltrch\\fcs0 \\f1\\fs28 " + shalom_olam_times(8) +
                            "}{\\ltrch\\fcs0 \\f1\\fs28 \\rtlch\\fcs1 \\af1\\afs28 \\'f9\\'ec\\'e5\\'ed.}"),
         {"\\rtlpar", "\\rtlch"},
         0.6},
    };
}

TEST(RichTextBidi, WrittenRtfKeepsWhatWasRead)
{
    expect_written_rtf_keeps(rich_text_bidi_cases());
}
