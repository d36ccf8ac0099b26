// Table cells as Word and LibreOffice print them: a cell's paragraphs each with its own
// alignment, indents, spacing, stops and list label; the cells' and the rows' padding;
// a short cell's text at the top, middle or bottom of its row; a right-to-left row's cells
// from the right. Each case's words are placed where LibreOffice's PDF of the same RTF
// places them (figures taken from pdftotext -bbox), within a millimetre.
#include "png_fixture.h"
#include "rich_text_reference.h"

#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace qmtest;
using richtext::Align;
using richtext::CellPadding;
using richtext::Document;
using richtext::VerticalAlign;

namespace {

// A4 with margins of 1134 twips: a text 170 mm wide.
constexpr double kCellsWidthMm = 170.0;
constexpr double kCellsMarginPt = 56.7;
constexpr double kCellsMmPerPt = 25.4 / 72;
constexpr double kCellsToleranceMm = 1.0;

const std::string kCellsHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}"
                               "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\r\n"
                               "\\pard\\f0\\fs24 Before\\par\r\n";
const std::string kCellsAfter = "\r\n\\pard After\\par}";
const std::string kCellBorders = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr"
                                 "\\brdrs\\brdrw10";

// A row definition with bordered cells ending at `edges` (twips), and what each cell adds to
// its definition.
std::string cell_row(const std::vector<int>& edges, const std::string& row_words = "\\trgaph108",
                     const std::vector<std::string>& cell_words = {})
{
    std::string out = "\\trowd\\trleft0" + row_words;
    for (size_t i = 0; i < edges.size(); ++i)
        out += kCellBorders + (i < cell_words.size() ? cell_words[i] : "") + "\\cellx" + std::to_string(edges[i]);
    return out + "\r\n";
}

std::string hex_of(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A word as LibreOffice's PDF places it: the left end of its first letter's advance and
// the top of its line box (points on the page).
struct LibreOfficeWord {
    const char16_t* text;
    double x_pt;
    double top_pt;
    bool compare_height = true; // in the font of "Before" (12 pt), whose box tops differ as baselines do
};

struct CellCase {
    const char* name;
    std::string rtf;
    std::vector<LibreOfficeWord> words; // the first is "Before"
};

// The cases, and LibreOffice's figures for them. LibreOffice draws a row \trgaph (or the
// row's left padding) left of \trleft, where Word draws it at \trleft: it was given each
// row that far to the right, so that its figures are Word's.
std::vector<CellCase> cell_cases()
{
    const std::string logo = hex_of(png_fixture::blank_1bit(16, 16, true));
    const std::string lists =
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelfollow0"
        "\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li360}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}";
    std::string labelled = kCellsHead;
    labelled.insert(labelled.find("\\paperw"), lists);
    return {
        {"a cell's paragraphs each with its indents, alignment, spacing and stops",
         kCellsHead + cell_row({4000, 9000}) +
             "\\pard\\intbl\\li720 Indented\\par\\pard\\intbl\\qc Centred\\par\\pard\\intbl\\qr Right\\par"
             "\\pard\\intbl\\sb240\\tqr\\tx3500 Spaced\\tab end\\cell\\pard\\intbl Other\\cell\\row" +
             kCellsAfter,
         {{u"Before", 56.8, 56.5},
          {u"Indented", 98.2, 70.8},
          {u"Centred", 137.8, 84.6},
          {u"Right", 224.8, 98.4},
          {u"Spaced", 62.2, 124.2},
          {u"end", 219.9, 124.2},
          {u"Other", 262.2, 70.8},
          {u"After", 56.8, 138.5}}},
        {"a cell's list items each with its label",
         labelled + cell_row({4000, 9000}) +
             "\\pard\\intbl\\fi-360\\li720\\ls1{\\listtext 1.\\tab}First\\par"
             "\\pard\\intbl\\fi-360\\li720\\ls1{\\listtext 2.\\tab}Second\\cell\\pard\\intbl Other\\cell\\row" +
             kCellsAfter,
         {{u"Before", 56.8, 56.5},
          {u"1.", 80.2, 70.8},
          {u"First", 98.2, 70.8},
          {u"2.", 80.2, 84.6},
          {u"Second", 98.2, 84.6},
          {u"Other", 262.2, 70.8},
          {u"After", 56.8, 98.9}}},
        {"a school's header: a centred two-line title beside a logo",
         kCellsHead + cell_row({2268, 9638}) +
             "\\pard\\intbl {\\pict\\pngblip\\picw16\\pich16\\picwgoal1134\\pichgoal1134 " + logo +
             "}\\cell\\pard\\intbl\\qc\\b\\fs32 Riverside High School\\par\\pard\\intbl\\qc\\b0\\fs24 Mathematics "
             "Test, Year 9\\cell\\row" +
             kCellsAfter,
         {{u"Before", 56.8, 56.5},
          {u"Riverside", 278.5, 70.8, false},
          {u"Mathematics", 293.8, 89.2},
          {u"After", 56.8, 128.0}}},
        {"LibreOffice's padding of 0.5 cm",
         kCellsHead +
             "\\trowd\\trql\\trleft-5\\ltrrow\\trpaddft3\\trpaddt0\\trpaddfl3\\trpaddl0\\trpaddfb3\\trpaddb0"
             "\\trpaddfr3\\trpaddr0" +
             kCellBorders +
             "\\clpadfl3\\clpadl283\\clpadft3\\clpadt283\\clpadfb3\\clpadb283\\clpadfr3\\clpadr283\\cellx4535" +
             kCellBorders +
             "\\clpadfl3\\clpadl283\\clpadft3\\clpadt283\\clpadfb3\\clpadb283\\clpadfr3\\clpadr283\\cellx9633\r\n"
             "\\pard\\intbl Padded\\cell\\pard\\intbl\\qr Right\\cell\\row" +
             kCellsAfter,
         {{u"Before", 56.8, 56.5}, {u"Padded", 70.5, 85.0}, {u"Right", 497.5, 85.0}, {u"After", 56.8, 113.4}}},
        {"Word's padding of the row",
         kCellsHead +
             cell_row({4000, 9000},
                      "\\trgaph0\\trpaddl283\\trpaddt170\\trpaddr283\\trpaddb113\\trpaddfl3\\trpaddft3\\trpaddfr3"
                      "\\trpaddfb3") +
             "\\pard\\intbl Padded\\cell\\pard\\intbl\\qr Right\\cell\\row" + kCellsAfter,
         {{u"Before", 56.8, 56.5}, {u"Padded", 71.0, 79.3}, {u"Right", 466.1, 79.3}, {u"After", 56.8, 99.3}}},
        {"cells at the top, middle and bottom of their row",
         kCellsHead + cell_row({3000, 6000, 9000}, "\\trgaph108", {"", "\\clvertalc", "\\clvertalb"}) +
             "\\pard\\intbl Tall\\par\\pard\\intbl two\\par\\pard\\intbl three\\par\\pard\\intbl four\\cell"
             "\\pard\\intbl Mid\\cell\\pard\\intbl Low\\cell\\row" +
             kCellsAfter,
         {{u"Before", 56.8, 56.5},
          {u"Tall", 62.2, 70.8},
          {u"four", 62.2, 112.2},
          {u"Mid", 212.2, 91.5},
          {u"Low", 362.2, 112.2},
          {u"After", 56.8, 126.5}}},
        {"a right-to-left row",
         kCellsHead + cell_row({2000, 5000, 9000}, "\\trgaph108\\rtlrow") +
             "\\pard\\intbl AAA\\cell BBB\\cell CCC\\cell\\row" + kCellsAfter,
         {{u"Before", 56.8, 56.5},
          {u"AAA", 412.1, 70.8},
          {u"BBB", 262.0, 70.8},
          {u"CCC", 62.0, 70.8},
          {u"After", 56.8, 85.1}}},
    };
}

// Where our layout draws the word: the piece that starts with it.
std::optional<PlacedText> placed_word(const std::vector<PlacedText>& texts, const std::u16string& word)
{
    for (const PlacedText& t : texts)
        if (t.text.compare(0, word.size(), word) == 0)
            return t;
    return std::nullopt;
}

TEST(RichTextCells, WordsLieWhereLibreOfficePrintsThem)
{
    for (const CellCase& c : cell_cases()) {
        SCOPED_TRACE(c.name);
        const Document doc = richtext::read_rtf_bytes(c.rtf);
        const std::vector<PlacedText> texts = placed_texts(doc, kCellsWidthMm);
        const std::optional<PlacedText> before = placed_word(texts, u"Before");
        ASSERT_TRUE(before);
        for (const LibreOfficeWord& word : c.words) {
            SCOPED_TRACE(std::string(word.text, word.text + std::char_traits<char16_t>::length(word.text)));
            const std::optional<PlacedText> ours = placed_word(texts, word.text);
            ASSERT_TRUE(ours) << dump(doc);
            EXPECT_NEAR(ours->left, (word.x_pt - kCellsMarginPt) * kCellsMmPerPt, kCellsToleranceMm);
            if (word.compare_height) {
                EXPECT_NEAR(ours->baseline - before->baseline, (word.top_pt - c.words.front().top_pt) * kCellsMmPerPt,
                            kCellsToleranceMm);
            }
        }
    }
}

TEST(RichTextCells, ACellsParagraphsAreReadApartFromItsLineBreaks)
{
    const Document doc = richtext::read_rtf_bytes(
        kCellsHead + cell_row({4000, 9000}) +
        "\\pard\\intbl\\li720 one\\line two\\par\\pard\\intbl\\fi-360\\li360{\\listtext 1.\\tab}a\\par"
        "\\pard\\intbl\\fi-360\\li360{\\listtext 2.\\tab}b\\cell\\pard\\intbl\\qr x\\cell\\row" +
        kCellsAfter);
    ASSERT_EQ(doc.paragraphs.size(), 3u) << dump(doc);
    const richtext::Paragraph& r = doc.paragraphs[1];
    EXPECT_EQ(doc.plain_text(), "Before\none\ntwo\na\nb\tx\t\nAfter\n");
    EXPECT_EQ(r.runs.at(0).text, U"one\ntwo\ra\rb\ax\a");
    // The row has no label or indent of its own: its cells' paragraphs have them.
    EXPECT_TRUE(r.label.empty());
    EXPECT_EQ(r.format.left_indent, 0);
    const std::vector<richtext::CellParagraph>& first = r.format.row.cells.at(0).paragraphs;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].format.left_indent, 720);
    EXPECT_TRUE(first[0].label.empty());
    ASSERT_EQ(first[1].label.size(), 1u);
    EXPECT_EQ(first[1].label[0].text, U"1.\t");
    ASSERT_EQ(first[2].label.size(), 1u);
    EXPECT_EQ(first[2].label[0].text, U"2.\t");
    EXPECT_EQ(first[2].format.first_indent, -360);
    const std::vector<richtext::CellParagraph>& second = r.format.row.cells.at(1).paragraphs;
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].format.align, Align::Right);
    EXPECT_EQ(r.format.row.cells[1].align, Align::Right);

    // Paragraphs of cells that no row ends are lines of a paragraph, and lend no format to
    // the cells of the next row.
    const Document loose = richtext::read_rtf_bytes(kCellsHead + "\\pard\\intbl\\qc a\\par b\\pard\\par" +
                                                    cell_row({4000}) + "\\pard\\intbl x\\cell\\row" + kCellsAfter);
    EXPECT_EQ(loose.plain_text(), "Before\na\nb\nx\t\nAfter\n");
    const std::vector<richtext::CellParagraph>& x = loose.paragraphs.at(2).format.row.cells.at(0).paragraphs;
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0].format.align, Align::Left);
}

// A cell's list items are list items as outside a table: labels aligned as their level
// says, LibreOffice's own labels without their blank, and so written back.
TEST(RichTextCells, ACellsLabelsAreAlignedAsOutsideTables)
{
    const Document doc = richtext::read_rtf_bytes(
        kCellsHead + cell_row({4000}) +
        "\\pard\\intbl\\fi-360\\li720{\\pntext\\f0 ii.\\tab}{\\*\\pn\\pnlvlbody\\pnlcrm\\pnqr\\pnstart2"
        "{\\pntxta .}}two\\par\\pard\\intbl\\fi-360\\li720{\\listtext\\pard\\plain  3.\\tab}three\\cell\\row" +
        kCellsAfter);
    const std::vector<richtext::CellParagraph>& items = doc.paragraphs.at(1).format.row.cells.at(0).paragraphs;
    ASSERT_EQ(items.size(), 2u) << dump(doc);
    EXPECT_EQ(items[0].label_align, Align::Right);
    ASSERT_EQ(items[1].label.size(), 1u);
    EXPECT_EQ(items[1].label[0].text, U"3.\t");
    EXPECT_EQ(items[1].label_align, Align::Left);
    const Document back = richtext::read_rtf_bytes(richtext::write_rtf(doc));
    EXPECT_EQ(back.paragraphs, doc.paragraphs) << dump(doc) << "\n" << dump(back);
}

TEST(RichTextCells, PaddingsAreTheCellsOverTheRowsInTwips)
{
    struct PaddingCase {
        const char* words;
        CellPadding cell;
        CellPadding row;
    };
    const PaddingCase padding_cases[] = {
        // Word's \clpadl is the top, its \clpadt the left.
        {"\\clpadl100\\clpadfl3\\clpadt200\\clpadft3\\clpadr300\\clpadfr3\\clpadb400\\clpadfb3",
         {200, 100, 300, 400},
         {}},
        {"\\trpaddl100\\trpaddfl3\\trpaddt200\\trpaddft3\\trpaddr300\\trpaddfr3\\trpaddb400\\trpaddfb3",
         {},
         {100, 200, 300, 400}},
        // A unit that is no twips (0: none) drops the side; a side without a unit counts in twips.
        {"\\clpadl100\\clpadfl0\\clpadt200",
         {200, CellPadding::kUnsaid, CellPadding::kUnsaid, CellPadding::kUnsaid},
         {}},
    };
    for (const PaddingCase& c : padding_cases) {
        SCOPED_TRACE(c.words);
        const Document doc = richtext::read_rtf_bytes(kCellsHead + "\\trowd" + c.words +
                                                      "\\cellx3000\\pard\\intbl x\\cell\\row" + kCellsAfter);
        const richtext::TableRow& r = doc.paragraphs.at(1).format.row;
        ASSERT_EQ(r.cells.size(), 1u);
        EXPECT_EQ(r.cells[0].padding, c.cell);
        EXPECT_EQ(r.padding, c.row);
    }
}

TEST(RichTextCells, WrittenRtfKeepsEveryCellsParagraphsPaddingAndPlace)
{
    for (const CellCase& c : cell_cases()) {
        SCOPED_TRACE(c.name);
        const Document doc = richtext::read_rtf_bytes(c.rtf);
        const Document back = richtext::read_rtf_bytes(richtext::write_rtf(doc));
        EXPECT_EQ(back.paragraphs, doc.paragraphs) << dump(doc) << "\n" << dump(back);
    }
    const Document valign = richtext::read_rtf_bytes(cell_cases()[5].rtf);
    const richtext::TableRow& r = valign.paragraphs.at(1).format.row;
    ASSERT_EQ(r.cells.size(), 3u);
    EXPECT_EQ(r.cells[1].vertical, VerticalAlign::Center);
    EXPECT_EQ(r.cells[2].vertical, VerticalAlign::Bottom);
    EXPECT_TRUE(richtext::read_rtf_bytes(cell_cases()[6].rtf).paragraphs.at(1).format.row.rtl);
}

} // namespace
