// Rich text as Word and LibreOffice write it, checked by what the layout places (the text
// records of the picture's metafile: each string, where it starts, in which face): list
// labels and the indents around them, tab stops in table cells and rows centred or to the
// right, hidden text, and the faces that stand in for fonts nobody has. Each also comes back
// from the written RTF as it was read.
#include "platform/emf/emf_reader.h"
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

// One string the layout drew.
struct Placed {
    std::u16string text;
    double x = 0, baseline = 0; // mm
    double advance = 0;         // mm, of the whole string
    std::string face;
};

std::string narrow(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

std::vector<Placed> placed_texts(const Document& doc)
{
    double height = 0;
    const std::vector<uint8_t> emf = richtext::render_to_emf(doc, kWidthMm, &height);
    std::map<uint32_t, std::string> faces;
    std::string face;
    std::vector<Placed> out;
    gfx::EmfRecordReader reader(emf.data(), emf.size());
    gfx::EmfRecord r;
    while (reader.next(r)) {
        if (r.type == gfx::emr::EXTCREATEFONTINDIRECTW) {
            std::u16string name;
            for (size_t i = 0; i < 32 && r.u16(32 + 2 * i) != 0; ++i)
                name += char16_t(r.u16(32 + 2 * i));
            faces[r.u32(0)] = narrow(name);
        } else if (r.type == gfx::emr::SELECTOBJECT && faces.count(r.u32(0))) {
            face = faces[r.u32(0)];
        } else if (r.type == gfx::emr::EXTTEXTOUTW) {
            Placed p;
            p.x = r.i32(28) / 100.0;
            p.baseline = r.i32(32) / 100.0;
            const uint32_t count = r.u32(36), text_at = r.u32(40) - 8, dx_at = r.u32(64) - 8;
            for (uint32_t i = 0; i < count; ++i) {
                p.text += char16_t(r.u16(text_at + 2 * i));
                p.advance += r.i32(dx_at + 4 * i) / 100.0;
            }
            p.face = face;
            out.push_back(p);
        }
    }
    EXPECT_FALSE(reader.malformed());
    return out;
}

// The first string drawn that starts with `text`; fails the test when there is none.
Placed find(const std::vector<Placed>& placed, const std::u16string& text)
{
    for (const Placed& p : placed)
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
        const std::vector<Placed> placed = placed_texts(doc);
        // Labels at the first line's start (LibreOffice's after a space), the text at the
        // indent, a wrapped line too.
        ASSERT_FALSE(placed.empty());
        EXPECT_NEAR(placed.front().x, mm(360), 0.05);
        EXPECT_GE(find(placed, u"1.").x, mm(360) - 0.05);
        EXPECT_LT(find(placed, u"1.").x, mm(720));
        EXPECT_NEAR(find(placed, u"One").x, mm(720), 0.05);
        EXPECT_NEAR(find(placed, u"Dot").x, mm(720), 0.05);
        const Placed dot = find(placed, u"\u2022");
        EXPECT_LT(dot.x, mm(720));
        if (rtf == word) {
            EXPECT_NEAR(find(placed, u"2.").x, mm(360), 0.05);
            EXPECT_NEAR(find(placed, u"Two").x, mm(720), 0.05);
            double wrapped = -1;
            for (const Placed& p : placed)
                if (p.baseline > find(placed, u"Two").baseline + 1 && p.baseline < dot.baseline - 1 && wrapped < 0)
                    wrapped = p.x;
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
    const std::vector<Placed> placed = placed_texts(doc);
    const Placed mark = find(placed, u"____");
    EXPECT_NEAR(mark.x + mark.advance, mm(108 + 6000), 0.1);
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
        const std::vector<Placed> in_row = placed_texts(row);
        const double left = find(in_row, u"Left").x;
        EXPECT_NEAR(left, mm(c.left_twips), 0.1);
        // The second cell's stop, 500 twips into its text; the first cell has none.
        EXPECT_NEAR(find(in_row, u"B").x - left, mm(2000 + 500), 0.1);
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
    const std::vector<Placed> shown = placed_texts(read_rtf_bytes("{\\rtf1\\f0\\fs24 ab\\par}"));
    ASSERT_EQ(shown.size(), 1u);
    for (const char* rtf : cases) {
        SCOPED_TRACE(rtf);
        const Document doc = read_rtf_bytes(rtf);
        std::u16string drawn;
        const std::vector<Placed> placed = placed_texts(doc);
        for (const Placed& p : placed)
            drawn += p.text;
        EXPECT_EQ(drawn, u"ab");
        EXPECT_NEAR(placed.back().x + placed.back().advance, shown[0].advance, 0.01);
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
        const std::vector<Placed> placed = placed_texts(doc);
        return placed.empty() ? Placed{} : placed.front();
    };
    const std::string serif = face_of("\\froman").face, sans = face_of("\\fswiss").face;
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
        const Placed drawn = face_of(c.entry);
        const std::string kind = c.kind;
        if (kind == "serif") {
            EXPECT_EQ(drawn.face, serif);
        } else if (kind == "sans") {
            EXPECT_EQ(drawn.face, sans);
        } else if (kind == "mono") {
            EXPECT_NEAR(face_of(c.entry, u"iiii").advance, face_of(c.entry, u"MMMM").advance, 0.01);
        }
        if (fantasy != serif && fantasy != sans) {
            EXPECT_NE(drawn.face, fantasy);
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
