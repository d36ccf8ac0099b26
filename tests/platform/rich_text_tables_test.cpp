// Table rows in rich text: read with their columns, borders and cell alignment, written
// back, and laid out in their columns where LibreOffice lays them out.
#include "emf_reference.h"
#include "rich_text_reference.h"

#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>

using namespace qmtest;
using richtext::Align;
using richtext::Document;

namespace {

const std::string kBorders = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr"
                             "\\brdrs\\brdrw10";

// A row as word processors write it: the row's definition, then the cells' paragraphs.
// The cells' edges (\trleft, \cellx) lie `shift` twips to the right.
std::string table_rtf(const std::string& cells, const std::vector<int>& edges, const std::string& borders,
                      int shift = 0)
{
    std::string definition = "\\trowd\\trgaph108\\trleft" + std::to_string(shift);
    for (int edge : edges)
        definition += borders + "\\cellx" + std::to_string(edge + shift);
    return "{\\rtf1\\ansi" + kRichTextFonts + "\\pard\\f0\\fs24 Before\\par\r\n" + definition + "\r\n\\pard\\intbl " +
           cells + "\\row\r\n\\pard After\\par}";
}

const std::vector<int> kThreeColumns = {2268, 4536, 6804};

// A case of a row. A word processor draws a cell's borders at \trleft and \cellx and its
// text \trgaph inside them; LibreOffice draws the whole row \trgaph further left, so it
// is given the row that far to the right.
RichTextCase row_case(const char* name, const std::string& cells, const std::vector<int>& edges,
                      const std::string& borders, std::vector<const char*> kept, double tolerance_mm)
{
    return {name, table_rtf(cells, edges, borders), std::move(kept), tolerance_mm,
            table_rtf(cells, edges, borders, 108)};
}

// A row of two cells with `borders` on every side, its definition saying `row_words` too,
// and the cells' text; its edges `shift` twips to the right.
std::string two_cell_row(const std::string& row_words, const std::string& borders, const std::string& cells, int shift)
{
    std::string definition = "\\trowd\\trgaph108\\trleft" + std::to_string(shift) + row_words;
    for (int edge : {3402, 6804})
        definition += borders + "\\cellx" + std::to_string(edge + shift);
    return definition + "\r\n\\pard\\intbl " + cells + "\\row\r\n";
}

// A case of rows made by `rows` (given the shift): row heights, hidden paragraphs in a cell
// and the borders' room, whose ink must end within half a millimetre of LibreOffice's.
RichTextCase rows_case(const char* name, std::string (*rows)(int shift), std::vector<const char*> kept)
{
    auto text = [&](int shift) {
        return "{\\rtf1\\ansi" + kRichTextFonts + "\\pard\\f0\\fs24 Before\\par\r\n" + rows(shift) +
               "\\pard After\\par}";
    };
    RichTextCase c{name, text(0), std::move(kept), 0.6, text(108)};
    c.height_tolerance_mm = 0.5;
    return c;
}

const std::string kThickBorders = "\\clbrdrt\\brdrs\\brdrw30\\clbrdrl\\brdrs\\brdrw30\\clbrdrb\\brdrs\\brdrw30"
                                  "\\clbrdrr\\brdrs\\brdrw30";

std::vector<RichTextCase> table_cases()
{
    return {
        row_case("table cells", "Name\\cell\\qc Centred\\cell\\qr 12.5\\cell", kThreeColumns, kBorders,
                 {"\\trowd", "\\cellx2268", "\\clbrdrt\\brdrs\\brdrw10", "\\intbl", "\\cell", "\\row"}, 0.6),
        row_case("wrapping cell",
                 "Short\\cell A longer text that needs more than one line in its column\\cell\\par Second "
                 "paragraph\\cell",
                 kThreeColumns, kBorders, {"\\cellx4536"}, 0.8),
        row_case("cells without borders", "one\\cell two\\cell three\\cell", {2000, 4000, 6804}, "", {"\\cellx2000"},
                 0.6),
        // A header's "Name: ... Mark: ____" row: the right stop counts from the cell's text.
        row_case("stops in a cell", "\\tqr\\tx6000 Name: Anna\\tab Mark: ____\\cell", {6804}, "", {"\\tqr\\tx6000"},
                 0.6),
        rows_case("a row of at least 20 mm",
                  [](int shift) {
                      return two_cell_row("\\trrh1134", kBorders, "Name:\\cell\\pard\\intbl Mark:\\cell", shift);
                  },
                  {"\\trrh1134"}),
        rows_case("a row of exactly 10 mm",
                  [](int shift) {
                      return two_cell_row("\\trrh-567", kBorders,
                                          "One\\par Two\\par Three\\par Four\\cell\\pard\\intbl x\\cell", shift);
                  },
                  {"\\trrh-567"}),
        rows_case("hidden paragraphs in a cell",
                  [](int shift) {
                      return two_cell_row("", kBorders,
                                          "Shown\\par{\\v Hidden one\\par}\\v Hidden two\\par\\v0 Last\\cell"
                                          "\\pard\\intbl x\\cell",
                                          shift);
                  },
                  {"\\v"}),
        rows_case(
            "borders of 1.5 pt",
            [](int shift) { return two_cell_row("", kThickBorders, "Quip gyp\\cell\\pard\\intbl Quay\\cell", shift); },
            {"\\brdrw30"}),
        rows_case("ten rows with borders of 0.5 pt",
                  [](int shift) {
                      std::string rows;
                      for (int i = 1; i <= 10; ++i)
                          rows += two_cell_row("", kBorders, "Row " + std::to_string(i) + "\\cell\\pard\\intbl x\\cell",
                                               shift);
                      return rows;
                  },
                  {}),
    };
}

// Ink columns (mm) of a rendering at 10 px/mm, between two heights.
struct Span {
    double left = 1e9, right = -1e9;
};

Span ink_between(const gfx::ImageCanvas& c, double x0, double x1, double y0, double y1)
{
    Span s;
    for (int y = int(y0 * 10); y < std::min(c.height(), int(y1 * 10)); ++y)
        for (int x = std::max(0, int(x0 * 10)); x < std::min(c.width(), int(x1 * 10)); ++x)
            if (is_ink(c.pixel(x, y))) {
                s.left = std::min(s.left, x / 10.0);
                s.right = std::max(s.right, (x + 1) / 10.0);
            }
    return s;
}

} // namespace

std::vector<RichTextCase> qmtest::rich_text_table_cases()
{
    return table_cases();
}

TEST(RichTextTables, RowsKeepTheirCells)
{
    const Document doc = richtext::read_rtf_bytes(
        table_rtf("Name\\cell\\qc Centred\\cell\\qr 12.5\\cell", kThreeColumns, kBorders));
    ASSERT_EQ(doc.paragraphs.size(), 3u) << dump(doc);
    const richtext::Paragraph& row = doc.paragraphs[1];
    EXPECT_EQ(row.format.row.gap, 108);
    ASSERT_EQ(row.format.row.cells.size(), 3u);
    EXPECT_EQ(row.format.row.cells[1].right, 4536);
    EXPECT_EQ(row.format.row.cells[1].borders, 15);
    for (richtext::BorderLine line : row.format.row.cells[1].lines)
        EXPECT_EQ(line, (richtext::BorderLine{10, richtext::BorderStyle::Single, -1}));
    EXPECT_EQ(row.format.row.cells[0].align, Align::Left);
    EXPECT_EQ(row.format.row.cells[1].align, Align::Center);
    EXPECT_EQ(row.format.row.cells[2].align, Align::Right);
    EXPECT_EQ(doc.plain_text(), "Before\nName\tCentred\t12.5\t\nAfter\n");
    EXPECT_TRUE(doc.paragraphs[2].format.row.cells.empty());

    // A cell's paragraphs become lines of the cell; cells without columns and cells out of
    // a table stay tabs, as a reader of plain tabs would show them.
    const Document paragraphs = richtext::read_rtf_bytes(table_rtf("a\\par b\\cell c\\cell", kThreeColumns, kBorders));
    EXPECT_EQ(paragraphs.plain_text(), "Before\na\nb\tc\t\nAfter\n");
    const Document no_columns = richtext::read_rtf_bytes(table_rtf("a\\cell b\\cell", {}, ""));
    EXPECT_TRUE(no_columns.paragraphs[1].format.row.cells.empty());
    EXPECT_EQ(no_columns.plain_text(), "Before\na\tb\t\nAfter\n");
    for (const char* loose_cells : {"{\\rtf1\\pard a\\cell b\\par}", "{\\rtf1\\pard\\intbl a\\cell b"}) {
        const Document loose = richtext::read_rtf_bytes(loose_cells);
        ASSERT_EQ(loose.paragraphs.size(), 1u) << loose_cells;
        EXPECT_EQ(loose.paragraphs[0].runs[0].text, U"a\tb") << loose_cells;
    }

    // Borders switched off and row borders leave the cell without them.
    const Document none = richtext::read_rtf_bytes(
        table_rtf("x\\cell", {2000}, "\\clbrdrt\\brdrnone\\trbrdrb\\brdrs\\brdrw30\\clbrdrb\\brdrs"));
    ASSERT_EQ(none.paragraphs[1].format.row.cells.size(), 1u);
    EXPECT_EQ(none.paragraphs[1].format.row.cells[0].borders, richtext::kBorderBottom);
    EXPECT_EQ(none.paragraphs[1].format.row.cells[0].line(richtext::kBorderBottom).width, 0);

    // A side switched off keeps no line, whatever the words before or after \brdrnone say:
    // cells that print alike are alike.
    const Document plain = richtext::read_rtf_bytes(table_rtf("x\\cell", {2000}, "\\clbrdrb\\brdrs"));
    for (const char* off :
         {"\\clbrdrt\\brdrnone\\brdrw40", "\\clbrdrt\\brdrw40\\brdrdot\\brdrnone",
          "\\clbrdrt\\brdrnone\\brdrcf1\\brdrdb", "\\trbrdrt\\brdrnone\\brdrw40\\clbrdrt\\brdrtbl\\brdrw20"}) {
        SCOPED_TRACE(off);
        const Document doc = richtext::read_rtf_bytes(
            table_rtf("x\\cell", {2000}, std::string(off) + "\\clbrdrb\\brdrs"));
        EXPECT_EQ(doc.paragraphs.at(1).format.row, plain.paragraphs.at(1).format.row) << dump(doc);
    }
}

// A table inside a cell is read as the cell's text: each of its cells' ends parts its text
// from the next one's by a tab (as cells out of a row are read), its rows by the paragraph
// end Word and LibreOffice write after each for readers like this one. LibreOffice shows
// the words in cells of their own; glued together ("in0 ain0 b") they were one word.
TEST(RichTextTables, ANestedTablesCellsArePartedInTheirCell)
{
    const auto nested_row = [](const std::string& cells) {
        return "\\pard\\intbl\\itap2 " + cells +
               "{\\*\\nesttableprops\\trowd\\trgaph108\\cellx1500\\cellx3000\\nestrow}{\\nonesttables\\par}";
    };
    const struct {
        const char* name;
        std::string cells;
        std::vector<int> edges;
        std::string plain;
    } cases[] = {
        {"a nested table of two rows as Word writes it",
         "Outer\\par " + nested_row("in0 a\\nestcell in0 b\\nestcell ") +
             nested_row("in1 a\\nestcell in1 b\\nestcell ") + "\\pard\\intbl\\itap1 \\cell Second\\cell",
         {3402, 6804},
         "Before\nOuter\nin0 a\tin0 b\t\nin1 a\tin1 b\t\n\tSecond\t\nAfter\n"},
        {"nested cells whose paragraphs end in them",
         nested_row("in0 a\\par more\\nestcell in0 b\\nestcell ") + "\\pard\\intbl\\itap1 \\cell Second\\cell",
         {3402, 6804},
         "Before\nin0 a\nmore\tin0 b\t\n\tSecond\t\nAfter\n"},
        {"nested cells in a row of no columns", "x\\nestcell y\\nestcell\\cell", {}, "Before\nx\ty\t\t\nAfter\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = richtext::read_rtf_bytes(table_rtf(c.cells, c.edges, kBorders));
        EXPECT_EQ(doc.plain_text(), c.plain) << dump(doc);
        EXPECT_EQ(richtext::read_rtf_bytes(richtext::write_rtf(doc)).paragraphs, doc.paragraphs);
    }
}

TEST(RichTextTables, CellsLieInTheirColumns)
{
    const Document doc = richtext::read_rtf_bytes(
        table_rtf("Name\\cell\\qc Centred\\cell\\qr 12.5\\cell", kThreeColumns, ""));
    const double width = 6804 / richtext::kTwipsPerMm;
    double height = 0;
    auto picture = richtext::render_to_picture(doc, width, &height);
    ASSERT_TRUE(picture);
    gfx::ImageCanvas canvas(int(width * 10) + 1, int(height * 10) + 1, 254);
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas.graphics().DrawImage(*picture, 0, 0, width, height);
    // The row is the second of three lines of the same height.
    const double line = height / 3;
    const double column = 2268 / richtext::kTwipsPerMm, gap = 108 / richtext::kTwipsPerMm;
    const Span first = ink_between(canvas, 0, column, line, 2 * line);
    const Span second = ink_between(canvas, column, 2 * column, line, 2 * line);
    const Span third = ink_between(canvas, 2 * column, width, line, 2 * line);
    // Left at its cell's text edge, centred in its cell, right at its cell's text edge.
    EXPECT_NEAR(first.left, gap, 0.4);
    EXPECT_NEAR((second.left + second.right) / 2, 1.5 * column, 0.4);
    EXPECT_NEAR(third.right, width - gap, 0.4);
}

TEST(RichTextTables, WrittenRtfKeepsWhatWasRead)
{
    expect_written_rtf_keeps(table_cases());
}

// A row ends at most 64 cells, as it defines at most 64: the cell ends past them keep their
// texts apart by spaces, which the row's text keeps, written and read again.
TEST(RichTextTables, ARowEndsAtMostSixtyFourCells)
{
    std::string cells;
    for (int i = 0; i < 100; ++i)
        cells += "c" + std::to_string(i) + "\\cell ";
    const Document doc = richtext::read_rtf_bytes(table_rtf(cells, kThreeColumns, kBorders));
    ASSERT_EQ(doc.paragraphs.size(), 3u) << dump(doc);
    std::u32string text;
    for (const richtext::Run& run : doc.paragraphs[1].runs)
        text += run.text;
    EXPECT_EQ(std::count(text.begin(), text.end(), richtext::kCellEnd), 64);
    EXPECT_NE(text.find(U"c63\x07"
                        U"c64 c65 "),
              std::u32string::npos);
    EXPECT_NE(text.find(U"c99 "), std::u32string::npos);
    EXPECT_EQ(richtext::read_rtf_bytes(richtext::write_rtf(doc)).paragraphs, doc.paragraphs);
}

// A cell holds at most 1000 paragraphs: the paragraph ends past them are line breaks of its
// last paragraph, so that its text is kept and the editor has no more ends to lay out.
TEST(RichTextTables, ACellEndsAtMostAThousandParagraphs)
{
    std::string paragraphs;
    for (int i = 0; i < 1200; ++i)
        paragraphs += "p" + std::to_string(i) + "\\par ";
    const Document doc = richtext::read_rtf_bytes(table_rtf(paragraphs + "end\\cell ", kThreeColumns, kBorders));
    ASSERT_EQ(doc.paragraphs.size(), 3u) << dump(doc);
    std::u32string text;
    for (const richtext::Run& run : doc.paragraphs[1].runs)
        text += run.text;
    EXPECT_EQ(std::count(text.begin(), text.end(), richtext::kCellParagraphEnd), 999);
    EXPECT_NE(text.find(U"p998\rp999\np1000\n"), std::u32string::npos);
    EXPECT_NE(text.find(U"p1199\nend"), std::u32string::npos);
    ASSERT_FALSE(doc.paragraphs[1].format.row.cells.empty());
    EXPECT_EQ(doc.paragraphs[1].format.row.cells[0].paragraphs.size(), 1000u);
    EXPECT_EQ(richtext::read_rtf_bytes(richtext::write_rtf(doc)).paragraphs, doc.paragraphs);
}

// Each side of a cell keeps its own line as Word and LibreOffice write them (top, left,
// bottom, right, each its style, width and colour, their words in any order, each side
// from the default line), and so do the row's own borders; all are written back.
TEST(RichTextTables, EachBorderSideKeepsItsOwnLine)
{
    using richtext::BorderLine;
    using richtext::BorderStyle;
    const std::string colors = "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}";
    const std::string first = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrdot\\brdrw20\\clbrdrb\\brdrw60\\brdrs\\brdrcf2"
                              "\\clbrdrr\\brdrdb\\brdrw15";
    const std::string row_borders = "\\trbrdrt\\brdrs\\brdrw30\\trbrdrh\\brdrdash\\brdrw5";
    const Document doc = richtext::read_rtf_bytes("{\\rtf1\\ansi" + kRichTextFonts + colors + "\\trowd\\trgaph108" +
                                                  row_borders + first + "\\cellx2000\\clbrdrl\\brdrs\\cellx4000\r\n" +
                                                  "\\pard\\intbl a\\cell b\\cell\\row}");
    ASSERT_EQ(doc.paragraphs.size(), 1u) << dump(doc);
    const richtext::TableRow& row = doc.paragraphs[0].format.row;
    ASSERT_EQ(row.cells.size(), 2u);
    const richtext::TableCell& cell = row.cells[0];
    EXPECT_EQ(cell.borders, 15);
    EXPECT_EQ(cell.line(richtext::kBorderTop), (BorderLine{10, BorderStyle::Single, -1}));
    EXPECT_EQ(cell.line(richtext::kBorderLeft), (BorderLine{20, BorderStyle::Dotted, -1}));
    EXPECT_EQ(cell.line(richtext::kBorderBottom), (BorderLine{60, BorderStyle::Single, 0xFF0000}));
    EXPECT_EQ(cell.line(richtext::kBorderRight), (BorderLine{15, BorderStyle::Double, -1}));
    // A side that says no width is the thinnest line, whatever the side before it said.
    EXPECT_EQ(row.cells[1].borders, richtext::kBorderLeft);
    EXPECT_EQ(row.cells[1].line(richtext::kBorderLeft), BorderLine{});
    EXPECT_EQ(row.borders, richtext::kBorderTop | richtext::kBorderBetweenRows);
    EXPECT_EQ(row.lines[richtext::border_index(richtext::kBorderTop)], (BorderLine{30, BorderStyle::Single, -1}));
    EXPECT_EQ(row.lines[richtext::border_index(richtext::kBorderBetweenRows)],
              (BorderLine{5, BorderStyle::Dashed, -1}));

    const std::string written = richtext::write_rtf(doc);
    for (const char* words :
         {"\\trbrdrt\\brdrs\\brdrw30", "\\trbrdrh\\brdrdash\\brdrw5", "\\clbrdrt\\brdrs\\brdrw10",
          "\\clbrdrl\\brdrdot\\brdrw20", "\\clbrdrb\\brdrs\\brdrw60\\brdrcf", "\\clbrdrr\\brdrdb\\brdrw15"})
        EXPECT_NE(written.find(words), std::string::npos) << words << "\n" << written;
    EXPECT_EQ(richtext::read_rtf_bytes(written).paragraphs, doc.paragraphs) << written;
}

// A cell's paragraph read as a line break (past its 1000th) keeps its list label as text at
// the start of its line: the 1000th paragraph keeps its own label alone.
TEST(RichTextTables, AParagraphReadAsALineBreakKeepsItsLabelOnItsLine)
{
    std::string paragraphs;
    for (int i = 1; i <= 1010; ++i)
        paragraphs += "{\\pntext " + std::to_string(i) + ".\\tab}p" + std::to_string(i) + "\\par ";
    const Document doc = richtext::read_rtf_bytes(table_rtf(paragraphs + "end\\cell ", kThreeColumns, kBorders));
    ASSERT_EQ(doc.paragraphs.size(), 3u) << dump(doc);
    ASSERT_FALSE(doc.paragraphs[1].format.row.cells.empty());
    const std::vector<richtext::CellParagraph>& cell = doc.paragraphs[1].format.row.cells[0].paragraphs;
    ASSERT_EQ(cell.size(), 1000u);
    ASSERT_EQ(cell[998].label.size(), 1u);
    EXPECT_EQ(cell[998].label[0].text, U"999.\t");
    ASSERT_EQ(cell[999].label.size(), 1u);
    EXPECT_EQ(cell[999].label[0].text, U"1000.\t");
    std::u32string text;
    for (const richtext::Run& run : doc.paragraphs[1].runs)
        text += run.text;
    EXPECT_NE(text.find(U"\rp1000\n1001.\tp1001\n1002.\tp1002\n"), std::u32string::npos);
    EXPECT_NE(text.find(U"\n1010.\tp1010\nend\x07"), std::u32string::npos);
    EXPECT_EQ(richtext::read_rtf_bytes(richtext::write_rtf(doc)).paragraphs, doc.paragraphs);
}
