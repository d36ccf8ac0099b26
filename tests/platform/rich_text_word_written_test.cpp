// Rich text as Word and LibreOffice write it, checked by what the layout places (the text
// records of the picture's metafile: each string, where it starts, in which face): list
// labels and the indents around them, tab stops in table cells and rows centred or to the
// right, hidden text, and the faces that stand in for fonts nobody has. Each also comes back
// from the written RTF as it was read.
#include "rich_text_reference.h"

#include "platform/graphics/font.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace rich_text_as_word_writes_it {

using richtext::Document;
using richtext::kTwipsPerMm;
using richtext::read_rtf_bytes;

constexpr double kWidthMm = 120; // 6803 twips

double mm(double twips)
{
    return twips / kTwipsPerMm;
}

std::string narrow(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

std::vector<qmtest::PlacedText> placed_texts(const Document& doc)
{
    return qmtest::placed_texts(doc, kWidthMm);
}

// The first string drawn that starts with `text`; fails the test when there is none.
qmtest::PlacedText find(const std::vector<qmtest::PlacedText>& placed, const std::u16string& text)
{
    for (const qmtest::PlacedText& p : placed)
        if (p.text.starts_with(text))
            return p;
    ADD_FAILURE() << "not drawn: " << narrow(text);
    return {};
}

void expect_written_back(const Document& doc)
{
    const std::string written = richtext::write_rtf(doc);
    EXPECT_EQ(read_rtf_bytes(written).paragraphs, doc.paragraphs) << written;
}

const std::string kFonts = "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\froman\\fcharset2 Symbol;}}";

// Word writes each label in a group that starts with \pard; the paragraph keeps its
// properties after the group. LibreOffice writes the label before the list's properties,
// its bullet as Symbol's code in the private-use area.
TEST(RichTextAsWordWritesIt, ListItemsPrintTheirLabelsAndKeepTheirIndents)
{
    const std::string word =
        "{\\rtf1\\ansi" + kFonts +
        "\\pard\\fi-360\\li720\\ls1\\f0\\fs24 {\\listtext\\pard\\plain\\f0\\fs24 1.\\tab}One\\par "
        "{\\listtext\\pard\\plain\\f0\\fs24 2.\\tab}Two, long enough to need a second line at this "
        "width of the header text\\par {\\listtext\\pard\\plain\\f1\\fs24 \\'b7\\tab}Dot\\par}";
    const std::string libreoffice =
        "{\\rtf1\\ansi" + kFonts +
        "\\pard\\plain\\f0\\fs24{\\listtext\\pard\\plain  1.\\tab}\\ilvl0\\ls1 \\li720\\fi-360 "
        "One\\par\\pard\\plain\\f0\\fs24{\\listtext\\pard\\plain  \\u61623\\'3f\\tab}\\ilvl0"
        "\\ls2 \\li720\\fi-360 Dot\\par}";
    for (const std::string& rtf : {word, libreoffice}) {
        SCOPED_TRACE(rtf);
        const Document doc = read_rtf_bytes(rtf);
        for (const richtext::Paragraph& p : doc.paragraphs) {
            EXPECT_EQ(p.format.left_indent, 720);
            EXPECT_EQ(p.format.first_indent, -360);
            ASSERT_FALSE(p.label.empty());
            EXPECT_EQ(p.label.back().text.back(), U'\t');
        }
        const std::vector<qmtest::PlacedText> placed = placed_texts(doc);
        // Labels at the first line's start (LibreOffice's after a space), the text at the
        // indent, a wrapped line too.
        ASSERT_FALSE(placed.empty());
        EXPECT_NEAR(placed.front().left, mm(360), 0.05);
        EXPECT_GE(find(placed, u"1.").left, mm(360) - 0.05);
        EXPECT_LT(find(placed, u"1.").left, mm(720));
        EXPECT_NEAR(find(placed, u"One").left, mm(720), 0.05);
        EXPECT_NEAR(find(placed, u"Dot").left, mm(720), 0.05);
        const qmtest::PlacedText dot = find(placed, u"\u2022");
        EXPECT_LT(dot.left, mm(720));
        if (rtf == word) {
            EXPECT_NEAR(find(placed, u"2.").left, mm(360), 0.05);
            EXPECT_NEAR(find(placed, u"Two").left, mm(720), 0.05);
            double wrapped = -1;
            for (const qmtest::PlacedText& p : placed)
                if (p.baseline > find(placed, u"Two").baseline + 1 && p.baseline < dot.baseline - 1 && wrapped < 0)
                    wrapped = p.left;
            EXPECT_NEAR(wrapped, mm(720), 0.05);
        }
        expect_written_back(doc);
    }
    // RichEdit's bullets of old numbering stay bullets (their \pntext only repeats them).
    const Document richedit = read_rtf_bytes("{\\rtf1" + kFonts +
                                             "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                                             "{\\pntxtb\\'B7}}\\fi-495\\li990 Point\\par}");
    ASSERT_EQ(richedit.paragraphs.size(), 1u);
    EXPECT_TRUE(richedit.paragraphs[0].format.bullet);
    EXPECT_TRUE(richedit.paragraphs[0].label.empty());
    EXPECT_EQ(richedit.paragraphs[0].format.left_indent, 990);
}

// Group-scoped paragraph properties everywhere, not only in labels.
TEST(RichTextAsWordWritesIt, ParagraphPropertiesEndWithTheirGroup)
{
    const Document doc = read_rtf_bytes("{\\rtf1\\pard\\li1440 a{\\pard\\qc\\li0 b}c\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].format.left_indent, 1440);
    EXPECT_EQ(doc.paragraphs[0].format.align, richtext::Align::Left);
}

// A header's one-row table: "Name: ... <right tab> Mark: ____", the stop counted from the
// cell's text (LibreOffice puts "Mark: ____" there); rows centred or to the right between
// the margins; a cell's stops are its own.
TEST(RichTextAsWordWritesIt, TableCellsKeepTheirStopsAndRowsTheirAlignment)
{
    const std::string header = "{\\rtf1\\ansi" + kFonts +
                               "\\trowd\\trgaph108\\trleft0\\cellx6804\\pard\\intbl\\tqr\\tx6000\\f0\\fs24 Name: "
                               "Anna\\tab Mark: ____\\cell\\row}";
    const Document doc = read_rtf_bytes(header);
    const std::vector<qmtest::PlacedText> placed = placed_texts(doc);
    const qmtest::PlacedText mark = find(placed, u"____");
    EXPECT_NEAR(mark.right, mm(108 + 6000), 0.1);
    expect_written_back(doc);

    struct Case {
        const char* row;
        double left_twips; // of the first cell's text
    };
    const Case cases[] = {
        {"\\trowd\\trgaph108\\trleft0", 108},
        {"\\trowd\\trqc\\trgaph108\\trleft0", (6803 - 4000) / 2.0 + 108},
        {"\\trowd\\trqr\\trgaph108\\trleft0", 6803 - 4000 + 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const Document row = read_rtf_bytes("{\\rtf1\\ansi" + kFonts + c.row +
                                            "\\cellx2000\\cellx4000\\pard\\intbl\\f0\\fs24 Left\\cell\\pard\\intbl"
                                            "\\tx500 A\\tab B\\cell\\row}");
        const std::vector<qmtest::PlacedText> in_row = placed_texts(row);
        const double left = find(in_row, u"Left").left;
        EXPECT_NEAR(left, mm(c.left_twips), 0.1);
        // The second cell's stop, 500 twips into its text; the first cell has none.
        EXPECT_NEAR(find(in_row, u"B").left - left, mm(2000 + 500), 0.1);
        ASSERT_EQ(row.paragraphs.size(), 1u);
        EXPECT_TRUE(row.paragraphs[0].format.row.cells[0].tabs.empty());
        expect_written_back(row);
    }
}

// Text under \v is kept and written back but neither drawn nor measured: "a{\v HIDDEN}b"
// prints "ab", a hidden tab takes no room.
TEST(RichTextAsWordWritesIt, HiddenTextTakesNoRoom)
{
    const char* const cases[] = {
        "{\\rtf1\\f0\\fs24 a{\\v HIDDEN}b\\par}",
        "{\\rtf1\\f0\\fs24 a{\\v\\tab HIDDEN }b\\par}",
        "{\\rtf1\\f0\\fs24 a\\v HIDDEN\\v0 b\\par}",
    };
    const std::vector<qmtest::PlacedText> shown = placed_texts(read_rtf_bytes("{\\rtf1\\f0\\fs24 ab\\par}"));
    ASSERT_EQ(shown.size(), 1u);
    for (const char* rtf : cases) {
        SCOPED_TRACE(rtf);
        const Document doc = read_rtf_bytes(rtf);
        std::u16string drawn;
        const std::vector<qmtest::PlacedText> placed = placed_texts(doc);
        for (const qmtest::PlacedText& p : placed)
            drawn += p.text;
        EXPECT_EQ(drawn, u"ab");
        EXPECT_NEAR(placed.back().right, shown[0].right - shown[0].left, 0.01);
        EXPECT_NE(doc.plain_text().find("HIDDEN"), std::string::npos);
        EXPECT_NE(richtext::write_rtf(doc).find("\\v"), std::string::npos);
        expect_written_back(doc);
    }
}

// A face nobody has is drawn in a text face of its kind and pitch, whatever the font
// table calls it; fontconfig's generic families for display faces may be dingbats.
TEST(RichTextAsWordWritesIt, AMissingTextFontIsReplacedByATextFont)
{
    auto face_of = [](const std::string& entry, const std::u16string& text = u"Text") {
        const Document doc = read_rtf_bytes("{\\rtf1{\\fonttbl{\\f0" + entry + " Quizmint Nowhere Face;}}\\f0\\fs24 " +
                                            narrow(text) + "\\par}");
        const std::vector<qmtest::PlacedText> placed = placed_texts(doc);
        return placed.empty() ? qmtest::PlacedText{} : placed.front();
    };
    const std::string serif = narrow(face_of("\\froman").face), sans = narrow(face_of("\\fswiss").face);
    const std::string fantasy = gfx::FontFamily::Substitute("Quizmint Nowhere Face", {}, "fantasy").GetFamilyName();
    ASSERT_FALSE(serif.empty());
    EXPECT_NE(serif, sans);
    struct Case {
        const char* entry;
        const char* kind; // "serif", "sans", "mono" or "" (the default face, a text face)
    };
    const Case cases[] = {
        {"\\fdecor", "serif"}, {"\\fscript", "serif"},    {"\\froman\\fprq2", "serif"}, {"\\fswiss", "sans"},
        {"\\fmodern", "mono"}, {"\\fnil\\fprq1", "mono"}, {"\\fdecor\\fprq1", "mono"},  {"\\fnil", ""},
        {"\\ftech", ""},       {"\\fbidi", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const qmtest::PlacedText drawn = face_of(c.entry);
        const std::string kind = c.kind;
        if (kind == "serif") {
            EXPECT_EQ(narrow(drawn.face), serif);
        } else if (kind == "sans") {
            EXPECT_EQ(narrow(drawn.face), sans);
        } else if (kind == "mono") {
            const qmtest::PlacedText narrow_letters = face_of(c.entry, u"iiii"),
                                     wide_letters = face_of(c.entry, u"MMMM");
            EXPECT_NEAR(narrow_letters.right - narrow_letters.left, wide_letters.right - wide_letters.left, 0.01);
        }
        if (fantasy != serif && fantasy != sans) {
            EXPECT_NE(narrow(drawn.face), fantasy);
        }
    }
    // The kind and pitch are written back.
    const Document doc = read_rtf_bytes("{\\rtf1{\\fonttbl{\\f0\\fdecor\\fcharset0\\fprq2 Algerian;}}\\f0 A\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.family, richtext::FaceFamily::Decor);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.pitch, 2);
    EXPECT_NE(richtext::write_rtf(doc).find("\\fdecor\\fcharset0\\fprq2 Algerian;"), std::string::npos);
    expect_written_back(doc);
}

} // namespace rich_text_as_word_writes_it
