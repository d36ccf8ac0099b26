// Table cells as Word and LibreOffice print them: a cell's paragraphs each with its own
// alignment, indents, spacing, stops and list label; the cells' and the rows' padding;
// a short cell's text at the top, middle or bottom of its row; a right-to-left row's cells
// from the right. Each case's words are placed where LibreOffice's PDF of the same RTF
// places them (figures taken from pdftotext -bbox), within a millimetre.
#include "emf_reference.h"
#include "png_fixture.h"
#include "rich_text_reference.h"

#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/richtext/table_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    double tolerance_mm = kCellsToleranceMm;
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

// A row of two cells ending at 4000 and 9000 twips with borders of `width` twips on every
// side (none: "\brdrs" alone), and its cells' text.
std::string ruled_row(const std::string& width, const std::string& cells, const std::string& row_words = "")
{
    const std::string border = "\\brdrs" + (width.empty() ? "" : "\\brdrw" + width);
    const std::string sides = "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
    return "\\trowd\\trgaph108\\trleft0" + row_words + sides + "\\cellx4000" + sides + "\\cellx9000\r\n" + cells +
           "\\row\r\n";
}

// Rows as LibreOffice sizes them: a height the row reaches at least or keeps exactly (its
// text cut at its foot), a cell's hidden paragraphs that take no line, and the room of
// each border: a row's widest top border above its text, the wider of two rows' borders
// between them, the last row's widest bottom border below it.
std::vector<CellCase> row_cases()
{
    const std::string two_cells = "\\pard\\intbl Name:\\cell\\pard\\intbl Mark:\\cell";
    std::string ten_rows;
    for (const char* word : {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"})
        ten_rows += ruled_row("10", std::string("\\pard\\intbl ") + word + "\\cell\\pard\\intbl x\\cell");
    return {
        {"a Name/Mark row of at least 20 mm",
         kCellsHead + cell_row({4000, 9000}, "\\trgaph108\\trrh1134", {"", "\\clvertalb"}) + two_cells + "\\row" +
             kCellsAfter,
         {{u"Before", 56.8, 56.5}, {u"Name:", 62.2, 70.8}, {u"Mark:", 262.2, 113.2}, {u"After", 56.8, 127.5}}},
        {"a row of exactly 20 mm, a cell in the middle and one at the bottom",
         kCellsHead + cell_row({4000, 9000}, "\\trgaph108\\trrh-1134", {"\\clvertalc", "\\clvertalb"}) + two_cells +
             "\\row" + kCellsAfter,
         {{u"Before", 56.8, 56.5}, {u"Name:", 62.2, 92.0}, {u"Mark:", 262.2, 113.2}, {u"After", 56.8, 127.5}}},
        {"a row of exactly 10 mm cuts its text",
         kCellsHead + cell_row({4000, 9000}, "\\trgaph108\\trrh-567") +
             "\\pard\\intbl One\\par Two\\par Three\\par Four\\cell\\pard\\intbl Mark:\\cell\\row" + kCellsAfter,
         {{u"Before", 56.8, 56.5},
          {u"One", 62.2, 70.8},
          {u"Two", 62.2, 84.6},
          {u"Mark:", 262.2, 70.8},
          {u"After", 56.8, 99.2}}},
        {"a row of at least 20 mm with the row's padding",
         kCellsHead +
             cell_row({4000, 9000}, "\\trgaph108\\trrh1134\\trpaddt200\\trpaddft3\\trpaddb200\\trpaddfb3",
                      {"", "\\clvertalb"}) +
             two_cells + "\\row" + kCellsAfter,
         {{u"Before", 56.8, 56.5}, {u"Name:", 62.2, 80.8}, {u"Mark:", 262.2, 103.2}, {u"After", 56.8, 127.5}}},
        {"hidden paragraphs in groups in a cell",
         kCellsHead + cell_row({4000, 9000}) +
             "\\pard\\intbl Shown\\par{\\v Hidden one\\par}{\\v Hidden two\\par}Last\\cell\\pard\\intbl Other\\cell"
             "\\row" +
             kCellsAfter,
         {{u"Before", 56.8, 56.5},
          {u"Shown", 62.2, 70.8},
          {u"Last", 62.2, 84.6},
          {u"Other", 262.2, 70.8},
          {u"After", 56.8, 98.9}}},
        {"hidden paragraphs as Word writes them in a cell",
         kCellsHead + cell_row({4000, 9000}) +
             "\\pard\\intbl\\v Hidden one\\par Hidden two\\par\\v0 Shown\\cell\\pard\\intbl Other\\cell\\row" +
             kCellsAfter,
         {{u"Before", 56.8, 56.5}, {u"Shown", 62.2, 70.8}, {u"Other", 262.2, 70.8}, {u"After", 56.8, 85.1}}},
        {"a row whose cells are all hidden",
         kCellsHead + cell_row({4000, 9000}) + "\\pard\\intbl\\v Hidden\\cell\\pard\\intbl Hid\\cell\\row\\v0" +
             kCellsAfter,
         {{u"Before", 56.8, 56.5}, {u"After", 56.8, 71.3}}},
        {"borders of 1.5 pt",
         kCellsHead + ruled_row("30", "\\pard\\intbl Quip gyp\\cell\\pard\\intbl Quay\\cell") + "\\pard After\\par}",
         {{u"Before", 56.8, 56.5},
          {u"Quip", 62.2, 71.8},
          {u"gyp", 89.1, 71.8},
          {u"Quay", 262.2, 71.8},
          {u"After", 56.8, 87.1}}},
        {"ten rows with borders of 0.5 pt",
         kCellsHead + ten_rows + "\\pard After\\par}",
         {{u"Before", 56.8, 56.5},
          {u"One", 62.2, 70.8},
          {u"Two", 62.2, 85.1},
          {u"Five", 62.2, 128.0},
          {u"Nine", 62.2, 185.2},
          {u"Ten", 62.2, 199.5},
          {u"After", 56.8, 213.8}}},
        {"rows with borders of 0.5, 1.5 and no width",
         kCellsHead + ruled_row("10", "\\pard\\intbl One\\cell\\pard\\intbl x\\cell") +
             ruled_row("30", "\\pard\\intbl Two\\cell\\pard\\intbl x\\cell") +
             ruled_row("", "\\pard\\intbl Three\\cell\\pard\\intbl x\\cell") +
             ruled_row("", "\\pard\\intbl Four\\cell\\pard\\intbl x\\cell") + "\\pard After\\par}",
         {{u"Before", 56.8, 56.5},
          {u"One", 62.2, 70.8},
          {u"Two", 62.2, 86.1},
          {u"Three", 62.2, 101.4},
          {u"Four", 62.2, 116.0},
          {u"After", 56.8, 130.5}}},
    };
}

// A side of a cell's borders as Word writes it: its word, a single line and its width.
std::string side(const char* which, int width)
{
    return std::string("\\clbrdr") + which + "\\brdrs\\brdrw" + std::to_string(width);
}

// A cell's borders, each side of its own width (twips), in Word's order.
std::string sides(int top, int left, int bottom, int right)
{
    return side("t", top) + side("l", left) + side("b", bottom) + side("r", right);
}

const std::string kThinSides = sides(10, 10, 10, 10);

// A row of two cells ending at 4000 and 9000 twips, each with its borders, and its cells'
// words.
std::string sided_row(const std::string& first, const std::string& second, const char* left_word,
                      const char* right_word)
{
    return "\\trowd\\trgaph108\\trleft0" + first + "\\cellx4000" + second + "\\cellx9000\r\n\\pard\\intbl " +
           left_word + "\\cell\\pard\\intbl " + right_word + "\\cell\\row\r\n";
}

// A side of a cell: its word, its style, width in twips and colour; and a row of cells with
// their sides, right edges and words, at `left` (twips).
std::string cell_side(const char* which, const char* style, int width, int colour = 0)
{
    return std::string("\\clbrdr") + which + "\\brdr" + style + "\\brdrw" + std::to_string(width) +
           (colour ? "\\brdrcf" + std::to_string(colour) : "");
}

std::string row_of(const std::vector<std::pair<std::string, int>>& cells, const std::string& row_words = "",
                   const std::vector<const char*>& words = {}, int left = 0)
{
    std::string out = "\\trowd\\trgaph108\\trleft" + std::to_string(left) + row_words;
    for (const auto& [sides, edge] : cells)
        out += sides + "\\cellx" + std::to_string(edge);
    out += "\r\n";
    for (size_t i = 0; i < cells.size(); ++i)
        out += std::string("\\pard\\intbl ") + (i < words.size() ? words[i] : "") + "\\cell";
    return out + "\\row\r\n";
}

// A school header of double lines: a 1.5 pt double frame, a 3 pt double rule under the
// title, a 1/2 pt single side between the two cells under it; its rows at `left` (twips),
// the cells empty or with their words.
std::string school_header(int left, bool with_words)
{
    const std::string d15 = "\\brdrdb\\brdrw30";
    const std::string title = "\\clbrdrt" + d15 + "\\clbrdrl" + d15 + cell_side("b", "db", 60) + "\\clbrdrr" + d15;
    const std::string name = "\\clbrdrl" + d15 + "\\clbrdrb" + d15 + cell_side("r", "s", 10),
                      mark = cell_side("l", "s", 10) + "\\clbrdrb" + d15 + "\\clbrdrr" + d15;
    const auto words = [&](std::vector<const char*> all) { return with_words ? all : std::vector<const char*>(); };
    return kCellsHead + row_of({{title, 9000 + left}}, "", words({"Title"}), left) +
           row_of({{name, 4000 + left}, {mark, 9000 + left}}, "", words({"Name", "Mark"}), left) + "\\pard After\\par}";
}

// Rows "One", "Two" and "Three" with a 3 pt line between the first two, its row definitions
// `first` (of both of the first row's cells) and `second`.
std::string thick_line_between(const std::string& first, const std::string& second)
{
    return kCellsHead + sided_row(first, first, "One", "x") + sided_row(second, second, "Two", "x") +
           sided_row(kThinSides, kThinSides, "Three", "x") + "\\pard After\\par}";
}

// A file LibreOffice saved: the case of the same name, opened and saved again.
std::string libreoffice_saved(const char* name)
{
    return read_file(source_dir() / "tests/platform/data/rtf" / name);
}

struct BorderCase {
    const char* name;
    std::string rtf;
    std::vector<LibreOfficeWord> words;
    // The widths (mm) of the lines down the first cell, 33 mm from the text's left, from the
    // top; of the first row's cells' right sides, at their edges (twips).
    std::vector<double> across_rows;
    std::vector<std::pair<int, double>> right_sides;
};

// Each side of a cell in its own width: a thick right side, a thick rule under a title row,
// a thick line between two rows written in five ways, double lines, and two of them as
// LibreOffice saves them. The figures are LibreOffice's: the words' places from pdftotext -bbox, the lines'
// widths from its PDF drawn at 720 dpi.
std::vector<BorderCase> border_cases()
{
    const std::vector<double> thick_between = {0.176, 1.058, 0.176, 0.176};
    const std::vector<std::pair<int, double>> thin_right = {{4000, 0.176}, {9000, 0.176}};
    const std::vector<LibreOfficeWord> thick_between_words = {{u"Before", 56.8, 56.5},
                                                              {u"One", 62.2, 70.8},
                                                              {u"Two", 62.2, 87.6},
                                                              {u"Three", 62.2, 101.9},
                                                              {u"After", 56.8, 116.2}};
    const std::string title_rule = sides(10, 10, 45, 10);
    std::string double_sides;
    for (const char* which : {"t", "l", "b", "r"})
        double_sides += std::string("\\clbrdr") + which + "\\brdrdb\\brdrw30";
    return {
        {"a 3 pt right side of one cell",
         kCellsHead + sided_row(sides(10, 10, 10, 60), kThinSides, "Name", "Mark") +
             sided_row(kThinSides, kThinSides, "Ann", "x") + "\\pard After\\par}",
         {{u"Before", 56.8, 56.5}, {u"Name", 62.2, 70.8}, {u"Ann", 62.2, 85.1}, {u"After", 56.8, 99.4}},
         {0.176, 0.176, 0.176},
         {{4000, 1.058}, {9000, 0.176}}},
        {"a 2.25 pt rule under a title row",
         kCellsHead + sided_row(title_rule, title_rule, "Title", "Mark") +
             sided_row(kThinSides, kThinSides, "Ann", "x") + "\\pard After\\par}",
         {{u"Before", 56.8, 56.5}, {u"Title", 62.2, 70.8}, {u"Ann", 62.2, 86.9}, {u"After", 56.8, 101.2}},
         {0.176, 0.811, 0.176},
         thin_right},
        {"a 3 pt line between rows: the first row's bottom", thick_line_between(sides(10, 10, 60, 10), kThinSides),
         thick_between_words, thick_between, thin_right},
        {"a 3 pt line between rows: the second row's top", thick_line_between(kThinSides, sides(60, 10, 10, 10)),
         thick_between_words, thick_between, thin_right},
        {"a 3 pt line between rows: both rows' sides", thick_line_between(sides(10, 10, 60, 10), sides(60, 10, 10, 10)),
         thick_between_words, thick_between, thin_right},
        {"a 3 pt line between rows: the wider of a 3 pt bottom and a 1.5 pt top",
         thick_line_between(sides(10, 10, 60, 10), sides(30, 10, 10, 10)), thick_between_words, thick_between,
         thin_right},
        {"a 3 pt line between rows: the width before the style",
         thick_line_between(side("t", 10) + side("l", 10) + "\\clbrdrb\\brdrw60\\brdrs" + side("r", 10), kThinSides),
         thick_between_words, thick_between, thin_right},
        {"double lines of 1.5 pt, three times as wide as their lines",
         kCellsHead + sided_row(double_sides, double_sides, "Name", "Mark") +
             sided_row(kThinSides, kThinSides, "Ann", "x") + "\\pard After\\par}",
         {{u"Before", 56.8, 56.5}, {u"Name", 62.2, 74.8}, {u"Ann", 62.2, 93.1}, {u"After", 56.8, 107.4}},
         {0.529, 0.529, 0.529, 0.529, 0.176},
         {{4000, 1.587}, {9000, 1.587}}},
        {"a 2.25 pt rule under a title row as LibreOffice saves it",
         libreoffice_saved("libreoffice_title_rule.rtf"),
         {{u"Before", 56.8, 56.5}, {u"Title", 56.6, 70.8}, {u"Ann", 56.6, 86.9}, {u"After", 56.8, 101.2}},
         {0.176, 0.811, 0.176},
         {{3891, 0.176}, {8891, 0.176}}},
        {"a 3 pt right side as LibreOffice saves it",
         libreoffice_saved("libreoffice_thick_right_side.rtf"),
         {{u"Before", 56.8, 56.5}, {u"Name", 56.6, 70.8}, {u"Ann", 56.6, 85.1}, {u"After", 56.8, 99.4}},
         {0.176, 0.176, 0.176},
         {{3891, 1.058}, {8891, 0.176}}},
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

std::vector<CellCase> cell_and_row_cases()
{
    std::vector<CellCase> all = cell_cases();
    for (CellCase& c : row_cases())
        all.push_back(std::move(c));
    // A border's width moves the words below it by less than a millimetre.
    for (BorderCase& c : border_cases())
        all.push_back({c.name, std::move(c.rtf), std::move(c.words), 0.25});
    // A school header as Word writes it (its rows at -108 twips) and as LibreOffice saves
    // that (\trleft-217, \trpaddl0, its cells' left padding in \clpadt108): LibreOffice
    // prints its copy half the room of the 1.5 pt double left side further left.
    all.push_back({"a school header as Word writes it",
                   school_header(-108, true),
                   {{u"Before", 56.8, 56.5},
                    {u"Title", 56.8, 74.8},
                    {u"Name", 56.8, 97.6},
                    {u"Mark", 256.7, 97.6},
                    {u"After", 56.8, 115.9}},
                   0.25});
    all.push_back({"a school header as LibreOffice saves Word's",
                   libreoffice_saved("libreoffice_word_school_header_words.rtf"),
                   {{u"Before", 56.8, 56.5},
                    {u"Title", 49.1, 74.8},
                    {u"Name", 49.1, 97.6},
                    {u"Mark", 249.1, 97.6},
                    {u"After", 56.8, 115.9}},
                   0.25});
    return all;
}

TEST(RichTextCells, WordsLieWhereLibreOfficePrintsThem)
{
    for (const CellCase& c : cell_and_row_cases()) {
        SCOPED_TRACE(c.name);
        const Document doc = richtext::read_rtf_bytes(c.rtf);
        const std::vector<PlacedText> texts = placed_texts(doc, kCellsWidthMm);
        const std::optional<PlacedText> before = placed_word(texts, u"Before");
        ASSERT_TRUE(before);
        for (const LibreOfficeWord& word : c.words) {
            SCOPED_TRACE(std::string(word.text, word.text + std::char_traits<char16_t>::length(word.text)));
            const std::optional<PlacedText> ours = placed_word(texts, word.text);
            ASSERT_TRUE(ours) << dump(doc);
            EXPECT_NEAR(ours->left, (word.x_pt - kCellsMarginPt) * kCellsMmPerPt, c.tolerance_mm);
            if (word.compare_height) {
                EXPECT_NEAR(ours->baseline - before->baseline, (word.top_pt - c.words.front().top_pt) * kCellsMmPerPt,
                            c.tolerance_mm);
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

// A right-to-left list item in a cell keeps its label and its text inside the cell, as a
// left-to-right one does: its hanging label does not push its first line out of the cell.
TEST(RichTextCells, ARightToLeftListItemStaysInsideItsCell)
{
    // The leftmost place of anything the cell's lines show, mm from the picture's left.
    const auto leftmost = [](const std::string& paragraph) {
        const Document doc = richtext::read_rtf_bytes(kCellsHead + cell_row({3100}) + paragraph + "\\cell\\row" +
                                                      kCellsAfter);
        double left = 1e9;
        for (const richtext::PrintedLine& line : richtext::printed_lines(doc, 150))
            if (line.paragraph == 1)
                for (const richtext::PrintedLine::Place& place : line.places)
                    left = std::min(left, place.x);
        return left;
    };
    for (const std::string label : {"1.", "Question 10:"}) {
        SCOPED_TRACE(label);
        const std::string item = "\\pard\\intbl\\fi-360\\li360{\\listtext " + label + "\\tab}";
        const double cell_left = leftmost(item + "Solve for x");
        EXPECT_GE(leftmost(item + "\\rtlpar Solve for x"), cell_left - 0.01);
    }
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
    for (const CellCase& c : cell_and_row_cases()) {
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

namespace {

constexpr double kRowsPxPerMm = 20;

// Our picture of the RTF at the cases' width, or the metafile we record of it played back,
// kRowsPxPerMm pixels to the millimetre.
std::unique_ptr<gfx::ImageCanvas> rendered(const std::string& rtf, bool as_emf = false)
{
    const Document doc = richtext::read_rtf_bytes(rtf);
    double height = 0;
    const std::unique_ptr<gfx::Metafile> picture = as_emf ? gfx::Metafile::FromEmf(
                                                                richtext::render_to_emf(doc, kCellsWidthMm, &height))
                                                          : richtext::render_to_picture(doc, kCellsWidthMm, &height);
    if (!picture)
        return nullptr;
    auto canvas = std::make_unique<gfx::ImageCanvas>(int(kCellsWidthMm * kRowsPxPerMm) + 1,
                                                     int(height * kRowsPxPerMm) + 1, kRowsPxPerMm * 25.4);
    canvas->graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas->graphics().DrawImage(*picture, 0, 0, kCellsWidthMm, height);
    return canvas;
}

// The stretches of pixels i in [from, to) (first and last, exclusive) for which inked(i).
template <class Inked>
std::vector<std::pair<int, int>> stretches_of(int from, int to, const Inked& inked)
{
    std::vector<std::pair<int, int>> out;
    for (int i = from; i < to; ++i) {
        if (!inked(i))
            continue;
        if (!out.empty() && out.back().second == i)
            out.back().second = i + 1;
        else
            out.emplace_back(i, i + 1);
    }
    return out;
}

// The rows of pixels (top and bottom, exclusive) of each stretch of ink down a column
// of pixels x0..x1, from the row y0 down.
std::vector<std::pair<int, int>> ink_stretches(const gfx::ImageCanvas& c, int x0, int x1, int y0 = 0)
{
    return stretches_of(y0, c.height(), [&](int y) { return !ink_box(c, is_ink, x0, y, x1, y + 1).empty(); });
}

// The columns of pixels (left and right, exclusive) of each stretch of ink along the row of
// pixels y, from x0 to x1.
std::vector<std::pair<int, int>> ink_runs_along(const gfx::ImageCanvas& c, int y, int x0, int x1)
{
    return stretches_of(x0, x1, [&](int x) { return is_ink(c.pixel(x, y)); });
}

} // namespace

// Text that a row of an exact height has no room for is cut at the row's foot: a line half
// in the row shows its top half, the lines below it nothing.
TEST(RichTextCells, ARowOfAnExactHeightCutsItsTextAtItsFoot)
{
    // 7 mm: room for the first line and half the second.
    const std::string rtf = kCellsHead + cell_row({4000, 9000}, "\\trgaph108\\trrh-397") +
                            "\\pard\\intbl One\\par Two\\par Three\\cell\\pard\\intbl Mark\\cell\\row\\pard\\par}";
    const Document doc = richtext::read_rtf_bytes(rtf);
    for (const PlacedText& t : placed_texts(doc, kCellsWidthMm))
        EXPECT_NE(t.text, u"Three");
    // (on the picture, and as the metafile the editor stores plays it)
    for (const bool as_emf : {false, true}) {
        SCOPED_TRACE(as_emf ? "metafile" : "picture");
        const auto canvas = rendered(rtf, as_emf);
        ASSERT_TRUE(canvas);
        // Right of the words in the first cell only the borders cross: the row's top and foot.
        const int empty_column = int(50 * kRowsPxPerMm);
        const std::vector<std::pair<int, int>> rules = ink_stretches(*canvas, empty_column, empty_column + 1);
        ASSERT_EQ(rules.size(), 2u);
        EXPECT_NEAR((rules[1].first - rules[0].first) / kRowsPxPerMm, 397 / richtext::kTwipsPerMm, 0.1);
        // The words' ink ends at the foot, and "Two" shows a part.
        const gfx::ImageCanvas& c = *canvas;
        const InkBox words = ink_box(c, is_ink, int(3 * kRowsPxPerMm), rules[0].second, int(20 * kRowsPxPerMm),
                                     c.height());
        ASSERT_FALSE(words.empty());
        EXPECT_LE(words.y1, rules[1].second);
        EXPECT_GT(words.y1, rules[1].first - 1);
        EXPECT_GT(words.height() / kRowsPxPerMm, 5.0);
    }
}

// Borders take their room: a thick one's line keeps clear of the letters above and below it.
TEST(RichTextCells, BordersKeepClearOfTheText)
{
    const std::string rtf = kCellsHead + ruled_row("30", "\\pard\\intbl Quip gyp\\cell\\pard\\intbl Quay\\cell") +
                            "\\pard After\\par}";
    const std::vector<PlacedText> texts = placed_texts(richtext::read_rtf_bytes(rtf), kCellsWidthMm);
    const std::optional<PlacedText> before = placed_word(texts, u"Before");
    const std::optional<PlacedText> words = placed_word(texts, u"Quip");
    ASSERT_TRUE(before && words);
    const auto canvas = rendered(rtf);
    ASSERT_TRUE(canvas);
    // Down the letters from below "Before": the top border, the letters, the bottom border,
    // each apart (then "After").
    const std::vector<std::pair<int, int>> stretches = ink_stretches(*canvas, int(words->left * kRowsPxPerMm),
                                                                     int((words->left + 12) * kRowsPxPerMm),
                                                                     int((before->baseline + 1.2) * kRowsPxPerMm));
    ASSERT_GE(stretches.size(), 3u);
    auto mm_tall = [](const std::pair<int, int>& s) { return (s.second - s.first) / kRowsPxPerMm; };
    const double line_mm = 30 / richtext::kTwipsPerMm;
    EXPECT_NEAR(mm_tall(stretches[0]), line_mm, 0.1);
    EXPECT_GT(mm_tall(stretches[1]), 3.0);
    EXPECT_NEAR(mm_tall(stretches[2]), line_mm, 0.1);
}

// Each side of a cell is drawn as wide as LibreOffice draws it, whatever width its cell's
// other sides have: down the first cell, and across the first row at its cells' right sides.
TEST(RichTextCells, EachSideOfACellIsDrawnInItsOwnWidth)
{
    // (a line of 0.18 mm inks some 0.3 mm of pixels at its edges)
    constexpr double kWidthToleranceMm = 0.15;
    for (const BorderCase& c : border_cases()) {
        SCOPED_TRACE(c.name);
        const auto canvas = rendered(c.rtf);
        ASSERT_TRUE(canvas);
        const int down = int(33 * kRowsPxPerMm);
        const std::vector<std::pair<int, int>> lines = ink_stretches(*canvas, down, down + 1);
        ASSERT_EQ(lines.size(), c.across_rows.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NEAR((lines[i].second - lines[i].first) / kRowsPxPerMm, c.across_rows[i], kWidthToleranceMm) << i;
        // Across the first row halfway down its text: between the first two lines further
        // apart than a double line's.
        size_t above = 0;
        while (above + 2 < lines.size() && lines[above + 1].first - lines[above].second < int(2 * kRowsPxPerMm))
            ++above;
        const int y = (lines[above].second + lines[above + 1].first) / 2;
        for (const auto& [edge, width] : c.right_sides) {
            const double x = edge / richtext::kTwipsPerMm;
            const InkBox side = ink_box(*canvas, is_ink, int((x - 1.5) * kRowsPxPerMm), y,
                                        int((x + 1.5) * kRowsPxPerMm), y + 1);
            ASSERT_FALSE(side.empty()) << edge;
            EXPECT_NEAR(side.width() / kRowsPxPerMm, width, kWidthToleranceMm) << edge;
        }
    }
}

// A side's style is drawn as LibreOffice draws it, and in its own colour: dotted and dashed
// lines broken into as many dashes as long, as long whatever the line's width
// (LibreOffice's figures, the same for lines of 0.5, 1.5, 3.75 and 6 pt: its PDF drawn at
// 720 dpi).
TEST(RichTextCells, ASidesStyleAndColourAreDrawnAsLibreOfficeDrawsThem)
{
    struct Broken {
        const char* style;
        double dashes_in_50_mm; // LibreOffice's: 50 mm over its pattern's length, times its dashes
        double longest_mm;      // its longest dash
    };
    const std::vector<Broken> styles = {{"dot", 50 / 0.529, 0.176},
                                        {"dash", 50 / 3.70, 2.82},
                                        {"dashsm", 50 / 1.41, 1.06},
                                        {"dashd", 2 * 50 / 5.46, 2.82},
                                        {"dashdd", 3 * 50 / 7.22, 2.82}};
    std::string rtf = kCellsHead;
    rtf.insert(rtf.find("\\paperw"), "{\\colortbl;\\red255\\green0\\blue0;}");
    for (const Broken& b : styles) {
        const std::string first = std::string("\\clbrdrt\\brdr") + b.style + "\\brdrw75" + side("l", 10) +
                                  side("b", 10) + "\\clbrdrr\\brdrs\\brdrw60\\brdrcf1";
        rtf += sided_row(first, kThinSides, b.style, "x") + "\\pard gap\\par\r\n";
    }
    rtf += "\\pard After\\par}";
    const auto canvas = rendered(rtf);
    ASSERT_TRUE(canvas);
    // Each row's top side and its bottom one, down a stretch of the first cell.
    const std::vector<std::pair<int, int>> lines = ink_stretches(*canvas, int(30 * kRowsPxPerMm),
                                                                 int(40 * kRowsPxPerMm));
    ASSERT_EQ(lines.size(), 2 * styles.size());
    for (size_t i = 0; i < styles.size(); ++i) {
        SCOPED_TRACE(styles[i].style);
        const int y = (lines[2 * i].first + lines[2 * i].second) / 2;
        const std::vector<std::pair<int, int>> dashes = ink_runs_along(*canvas, y, int(10 * kRowsPxPerMm),
                                                                       int(60 * kRowsPxPerMm));
        EXPECT_NEAR(double(dashes.size()), styles[i].dashes_in_50_mm, 2);
        int longest = 0;
        for (const auto& [from, to] : dashes)
            longest = std::max(longest, to - from);
        EXPECT_NEAR(longest / kRowsPxPerMm, styles[i].longest_mm, 0.15);
        // The first cell's right side, 3 pt in red; the second cell's, 0.5 pt in the automatic
        // colour.
        const int middle = (lines[2 * i].second + lines[2 * i + 1].first) / 2;
        const gfx::Color red = canvas->pixel(int(4000 / richtext::kTwipsPerMm * kRowsPxPerMm), middle);
        EXPECT_GT(red.GetR(), 200);
        EXPECT_LT(red.GetG(), 60);
        EXPECT_LT(red.GetB(), 60);
        const InkBox black = ink_box(*canvas, is_ink, int((9000 / richtext::kTwipsPerMm - 1) * kRowsPxPerMm), middle,
                                     int((9000 / richtext::kTwipsPerMm + 1) * kRowsPxPerMm), middle + 1);
        ASSERT_FALSE(black.empty());
        const gfx::Color dark = canvas->pixel((black.x0 + black.x1) / 2, middle);
        EXPECT_LT(std::max({dark.GetR(), dark.GetG(), dark.GetB()}), 100);
    }
}

namespace {

// Rows of two cells ending at 4000 and 9000 twips, each cell with its sides (\clbrdr...
// words) and its word.
std::string two_cell_row(const std::string& first, const std::string& second, const char* first_word)
{
    return "\\trowd\\trgaph108\\trleft0" + first + "\\cellx4000" + second + "\\cellx9000\r\n\\pard\\intbl " +
           first_word + "\\cell\\pard\\intbl x\\cell\\row\r\n";
}

// Every side of a cell with the border words.
std::string every_side(const std::string& border)
{
    return "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
}

const std::string kGap = "\\pard gap\\par\r\n";

constexpr double kFinePxPerMm = 100;

// Our picture of the RTF, kFinePxPerMm pixels to the millimetre: of its strip from x = `x0`
// to `x1` (mm), all down.
std::unique_ptr<gfx::ImageCanvas> rendered_strip(const std::string& rtf, double x0, double x1)
{
    double height = 0;
    const std::unique_ptr<gfx::Metafile> picture = richtext::render_to_picture(richtext::read_rtf_bytes(rtf),
                                                                               kCellsWidthMm, &height);
    if (!picture)
        return nullptr;
    auto canvas = std::make_unique<gfx::ImageCanvas>(int((x1 - x0) * kFinePxPerMm) + 1, int(height * kFinePxPerMm) + 1,
                                                     kFinePxPerMm * 25.4);
    canvas->graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas->graphics().DrawImage(*picture, -x0, 0, kCellsWidthMm, height);
    return canvas;
}

// A line across a column as LibreOffice draws it: its top and bottom edges (mm) from the
// row boundary it hangs from.
using LineEdges = std::pair<double, double>;

// The lines of one row boundary down the first cell and down the second.
struct BoundaryLines {
    std::vector<LineEdges> first, second;
};

struct LineCase {
    const char* name;
    std::string rtf;
    const char* saved; // the file LibreOffice saved of it
    std::vector<BoundaryLines> boundaries;
};

// Lines thinner than 3/4 point, each as wide as it is written, and lines of different widths
// on one row boundary, each hung from it. LibreOffice's figures from its PDF's strokes.
std::vector<LineCase> line_cases()
{
    const auto thin = [](double width) { return BoundaryLines{{{0, width}}, {{0, width}}}; };
    std::string widths = kCellsHead;
    for (const char* border : {"\\brdrs\\brdrw5", "\\brdrs\\brdrw10", "\\brdrhair\\brdrw10", "\\brdrs"})
        widths += two_cell_row(every_side(border), every_side(border), "Quip") + kGap;
    widths += "\\pard After\\par}";
    const std::string thin_sides = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
    const std::string thin_row = two_cell_row(every_side("\\brdrs\\brdrw10"), every_side("\\brdrs\\brdrw10"), "Two");
    const auto boundary = [&](const char* first, const char* second) {
        return two_cell_row(thin_sides + "\\clbrdrb" + first, thin_sides + "\\clbrdrb" + second, "One") + thin_row;
    };
    const std::string places = kCellsHead + boundary("\\brdrs\\brdrw100", "\\brdrdb\\brdrw20") + kGap +
                               boundary("\\brdrs\\brdrw60", "\\brdrs\\brdrw10") + kGap +
                               boundary("\\brdrdb\\brdrw15", "\\brdrs\\brdrw10") + "\\pard After\\par}";
    const BoundaryLines half = thin(0.176);
    return {
        {"lines of 1/4 and 1/2 point, a hairline of 1/2 point and one of no width",
         widths,
         "libreoffice_thin_lines.rtf",
         {thin(0.088), thin(0.088), half, half, half, half, thin(0.265), thin(0.265)}},
        {"5 pt beside a 3 pt double line, 3 pt beside 1/2 pt, a double line of 3/4 pt beside 1/2 pt",
         places,
         "libreoffice_line_places.rtf",
         {half,
          {{{0, 1.764}}, {{0, 0.353}, {0.706, 1.058}}},
          half,
          half,
          {{{0, 1.058}}, {{0, 0.176}}},
          half,
          half,
          {{{0, 0.265}, {0.529, 0.794}}, {{0, 0.176}}},
          half}},
    };
}

} // namespace

// Each line is as wide as LibreOffice prints it, however thin, and where lines of different
// widths share a row boundary each hangs from it as in LibreOffice: down the first cell and
// the second, for the RTF and for LibreOffice's saved copy of it.
TEST(RichTextCells, LinesAreAsWideAndLieWhereLibreOfficePrintsThem)
{
    constexpr double kWidthToleranceMm = 0.03, kPlaceToleranceMm = 0.1;
    constexpr double kFirstColumnMm = 33, kSecondColumnMm = 100;
    for (const LineCase& c : line_cases()) {
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (saved ? " (LibreOffice's copy)" : ""));
            const std::string rtf = saved ? libreoffice_saved(c.saved) : c.rtf;
            std::vector<std::vector<std::pair<int, int>>> columns;
            for (const double x : {kFirstColumnMm, kSecondColumnMm}) {
                const auto strip = rendered_strip(rtf, x, x + 0.05);
                ASSERT_TRUE(strip);
                columns.push_back(ink_stretches(*strip, 0, strip->width()));
            }
            size_t next[2] = {0, 0};
            for (size_t b = 0; b < c.boundaries.size(); ++b) {
                SCOPED_TRACE("boundary " + std::to_string(b));
                const std::vector<LineEdges>* expected[2] = {&c.boundaries[b].first, &c.boundaries[b].second};
                for (size_t k = 0; k < 2; ++k)
                    ASSERT_LE(next[k] + expected[k]->size(), columns[k].size());
                // The boundary: the top of its highest line.
                const double top = std::min(columns[0][next[0]].first, columns[1][next[1]].first) / kFinePxPerMm;
                for (size_t k = 0; k < 2; ++k) {
                    for (const LineEdges& line : *expected[k]) {
                        const auto& [from, to] = columns[k][next[k]++];
                        EXPECT_NEAR(from / kFinePxPerMm - top, line.first, kPlaceToleranceMm) << "cell " << k + 1;
                        EXPECT_NEAR((to - from) / kFinePxPerMm, line.second - line.first, kWidthToleranceMm)
                            << "cell " << k + 1;
                    }
                }
            }
            EXPECT_EQ(next[0], columns[0].size());
            EXPECT_EQ(next[1], columns[1].size());
        }
    }
}

namespace {

// How a line is drawn: whole, broken into dashes or dots, or double.
enum class Drawn { Whole, Broken, Double };

struct MeetingCase {
    const char* left;  // the first cell's right side and the first row's bottom
    const char* right; // the second cell's left side and the second row's top
    Drawn drawn;       // what LibreOffice draws of the two, on both places
    double width_mm;   // of its line (of each of a double line's)
};

// Sides that meet, as LibreOffice draws them (its PDF's strokes): a solid side over a wider
// dotted or dashed one, a double line over a wider solid one, of two broken lines the wider.
const std::vector<MeetingCase> kMeetingCases = {
    {"\\brdrs\\brdrw10", "\\brdrdot\\brdrw30", Drawn::Whole, 0.176},
    {"\\brdrdash\\brdrw30", "\\brdrs\\brdrw10", Drawn::Whole, 0.176},
    {"\\brdrdb\\brdrw10", "\\brdrs\\brdrw60", Drawn::Double, 0.176},
    {"\\brdrdot\\brdrw10", "\\brdrdash\\brdrw30", Drawn::Broken, 0.529},
};

std::string meeting_rtf()
{
    std::string rtf = kCellsHead;
    for (const MeetingCase& m : kMeetingCases) {
        const std::string left = m.left, right = m.right;
        rtf += two_cell_row("\\clbrdrr" + left + "\\clbrdrb" + left, "\\clbrdrl" + right + "\\clbrdrb" + left, "One") +
               two_cell_row("\\clbrdrt" + right, "\\clbrdrt" + right, "Two") + kGap;
    }
    return rtf + "\\pard After\\par}";
}

} // namespace

// Of two sides on one another, the one LibreOffice draws is drawn: between two cells of a
// row and between two rows.
TEST(RichTextCells, OfSidesThatMeetTheOneLibreOfficeDrawsIsDrawn)
{
    constexpr double kWidthToleranceMm = 0.1; // at 20 pixels to the millimetre
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "LibreOffice's copy" : "RTF");
        const auto canvas = rendered(saved ? libreoffice_saved("libreoffice_meeting_lines.rtf") : meeting_rtf());
        ASSERT_TRUE(canvas);
        const gfx::ImageCanvas& c = *canvas;
        const auto mm = [](int px) { return px / kRowsPxPerMm; };
        // Down a stretch of the first cell: each case's row boundary, one line or two.
        const std::vector<std::pair<int, int>> lines = ink_stretches(c, int(30 * kRowsPxPerMm), int(35 * kRowsPxPerMm));
        size_t next = 0;
        for (const MeetingCase& m : kMeetingCases) {
            SCOPED_TRACE(std::string(m.left) + " beside " + m.right);
            const size_t count = m.drawn == Drawn::Double ? 2 : 1;
            ASSERT_LE(next + count, lines.size());
            for (size_t k = 0; k < count; ++k)
                EXPECT_NEAR(mm(lines[next + k].second - lines[next + k].first), m.width_mm, kWidthToleranceMm);
            // Along the boundary: one line whole or many dashes.
            const int y = (lines[next].first + lines[next].second) / 2;
            const size_t pieces = ink_runs_along(c, y, int(10 * kRowsPxPerMm), int(60 * kRowsPxPerMm)).size();
            EXPECT_EQ(pieces > 5, m.drawn == Drawn::Broken) << pieces;
            EXPECT_TRUE(pieces > 5 || pieces == 1) << pieces;
            // Across the side between the cells, over the 3 mm above the boundary (where a
            // broken side is sure to show a dash): its line or lines.
            const int boundary = lines[next].first;
            const int band = boundary - int(3.5 * kRowsPxPerMm), band_end = boundary - int(0.5 * kRowsPxPerMm);
            // (LibreOffice saves the row \trgaph to the left)
            const double edge = (saved ? 3891 : 4000) / richtext::kTwipsPerMm;
            const std::vector<std::pair<int, int>> across = stretches_of(
                int((edge - 1.5) * kRowsPxPerMm), int((edge + 1.5) * kRowsPxPerMm),
                [&](int x) { return !ink_box(c, is_ink, x, band, x + 1, band_end).empty(); });
            ASSERT_EQ(across.size(), count);
            for (const auto& [from, to] : across)
                EXPECT_NEAR(mm(to - from), m.width_mm, kWidthToleranceMm);
            // Down the side, the row's height to the boundary: whole or broken.
            const int x = (across[0].first + across[0].second) / 2;
            size_t down = 0;
            for (const auto& [from, to] : ink_stretches(c, x, x + 1, boundary - int(4.5 * kRowsPxPerMm)))
                down += from < boundary ? 1 : 0;
            next += count;
            EXPECT_EQ(down > 1, m.drawn == Drawn::Broken) << down;
        }
        EXPECT_EQ(next, lines.size());
    }
}

// Of two sides on one place (the first before the second: the left cell's right side and
// the right cell's left one, the upper row's bottom and the lower row's top), the one
// LibreOffice draws, for every pair of solid, dotted, dashed, double, small-dashed,
// dash-dot and dash-dot-dot sides of 1/2 and 3/2 pt: its PDF of rows whose cells' sides
// meet so, each in both orders.
TEST(RichTextCells, OfTwoSidesOnOnePlaceTheOneLibreOfficeDrawsWins)
{
    enum Drawn { kFirst, kSecond };
    struct Meeting {
        const char* first;
        const char* second;
        Drawn drawn;
    };
    // Sides by their style's RTF word (without \brdr) and width in twips.
    const Meeting meetings[] = {{"s10", "s30", kSecond},           {"s10", "dot30", kFirst},
                                {"s10", "dash30", kFirst},         {"s10", "db30", kSecond},
                                {"s10", "dashsm30", kSecond},      {"s10", "dashd30", kSecond},
                                {"s10", "dashdd30", kSecond},      {"dot10", "s30", kSecond},
                                {"dot10", "dot30", kSecond},       {"dot10", "dash30", kSecond},
                                {"dot10", "db30", kSecond},        {"dot10", "dashsm30", kSecond},
                                {"dot10", "dashd30", kSecond},     {"dot10", "dashdd30", kSecond},
                                {"dash10", "s30", kSecond},        {"dash10", "dot30", kSecond},
                                {"dash10", "dash30", kSecond},     {"dash10", "db30", kSecond},
                                {"dash10", "dashsm30", kSecond},   {"dash10", "dashd30", kSecond},
                                {"dash10", "dashdd30", kSecond},   {"db10", "s30", kFirst},
                                {"db10", "dot30", kFirst},         {"db10", "dash30", kFirst},
                                {"db10", "db30", kSecond},         {"db10", "dashsm30", kSecond},
                                {"db10", "dashd30", kSecond},      {"db10", "dashdd30", kSecond},
                                {"dashsm10", "s30", kFirst},       {"dashsm10", "dot30", kFirst},
                                {"dashsm10", "dash30", kFirst},    {"dashsm10", "db30", kFirst},
                                {"dashsm10", "dashsm30", kSecond}, {"dashsm10", "dashd30", kFirst},
                                {"dashsm10", "dashdd30", kFirst},  {"dashd10", "s30", kFirst},
                                {"dashd10", "dot30", kFirst},      {"dashd10", "dash30", kFirst},
                                {"dashd10", "db30", kSecond},      {"dashd10", "dashsm30", kSecond},
                                {"dashd10", "dashd30", kSecond},   {"dashd10", "dashdd30", kSecond},
                                {"dashdd10", "s30", kFirst},       {"dashdd10", "dot30", kFirst},
                                {"dashdd10", "dash30", kFirst},    {"dashdd10", "db30", kSecond},
                                {"dashdd10", "dashsm30", kSecond}, {"dashdd10", "dashd30", kSecond},
                                {"dashdd10", "dashdd30", kSecond}, {"s30", "s10", kFirst},
                                {"s30", "dot10", kFirst},          {"s30", "dash10", kFirst},
                                {"s30", "db10", kSecond},          {"s30", "dashsm10", kSecond},
                                {"s30", "dashd10", kSecond},       {"s30", "dashdd10", kSecond},
                                {"dot30", "s10", kSecond},         {"dot30", "dot10", kFirst},
                                {"dot30", "dash10", kFirst},       {"dot30", "db10", kSecond},
                                {"dot30", "dashsm10", kSecond},    {"dot30", "dashd10", kSecond},
                                {"dot30", "dashdd10", kSecond},    {"dash30", "s10", kSecond},
                                {"dash30", "dot10", kFirst},       {"dash30", "dash10", kFirst},
                                {"dash30", "db10", kSecond},       {"dash30", "dashsm10", kSecond},
                                {"dash30", "dashd10", kSecond},    {"dash30", "dashdd10", kSecond},
                                {"db30", "s10", kFirst},           {"db30", "dot10", kFirst},
                                {"db30", "dash10", kFirst},        {"db30", "db10", kFirst},
                                {"db30", "dashsm10", kSecond},     {"db30", "dashd10", kFirst},
                                {"db30", "dashdd10", kFirst},      {"dashsm30", "s10", kFirst},
                                {"dashsm30", "dot10", kFirst},     {"dashsm30", "dash10", kFirst},
                                {"dashsm30", "db10", kFirst},      {"dashsm30", "dashsm10", kFirst},
                                {"dashsm30", "dashd10", kFirst},   {"dashsm30", "dashdd10", kFirst},
                                {"dashd30", "s10", kFirst},        {"dashd30", "dot10", kFirst},
                                {"dashd30", "dash10", kFirst},     {"dashd30", "db10", kFirst},
                                {"dashd30", "dashsm10", kSecond},  {"dashd30", "dashd10", kFirst},
                                {"dashd30", "dashdd10", kFirst},   {"dashdd30", "s10", kFirst},
                                {"dashdd30", "dot10", kFirst},     {"dashdd30", "dash10", kFirst},
                                {"dashdd30", "db10", kFirst},      {"dashdd30", "dashsm10", kSecond},
                                {"dashdd30", "dashd10", kFirst},   {"dashdd30", "dashdd10", kFirst},
                                {"s10", "dot10", kFirst},          {"s10", "dash10", kFirst},
                                {"s10", "db10", kSecond},          {"s10", "dashsm10", kSecond},
                                {"s10", "dashd10", kSecond},       {"s10", "dashdd10", kSecond},
                                {"dot10", "s10", kSecond},         {"dot10", "dash10", kSecond},
                                {"dot10", "db10", kSecond},        {"dot10", "dashsm10", kSecond},
                                {"dot10", "dashd10", kSecond},     {"dot10", "dashdd10", kSecond},
                                {"dash10", "s10", kSecond},        {"dash10", "dot10", kSecond},
                                {"dash10", "db10", kSecond},       {"dash10", "dashsm10", kSecond},
                                {"dash10", "dashd10", kSecond},    {"dash10", "dashdd10", kSecond},
                                {"db10", "s10", kFirst},           {"db10", "dot10", kFirst},
                                {"db10", "dash10", kFirst},        {"db10", "dashsm10", kSecond},
                                {"db10", "dashd10", kFirst},       {"db10", "dashdd10", kFirst},
                                {"dashsm10", "s10", kFirst},       {"dashsm10", "dot10", kFirst},
                                {"dashsm10", "dash10", kFirst},    {"dashsm10", "db10", kFirst},
                                {"dashsm10", "dashd10", kFirst},   {"dashsm10", "dashdd10", kFirst},
                                {"dashd10", "s10", kFirst},        {"dashd10", "dot10", kFirst},
                                {"dashd10", "dash10", kFirst},     {"dashd10", "db10", kSecond},
                                {"dashd10", "dashsm10", kSecond},  {"dashd10", "dashdd10", kSecond},
                                {"dashdd10", "s10", kFirst},       {"dashdd10", "dot10", kFirst},
                                {"dashdd10", "dash10", kFirst},    {"dashdd10", "db10", kSecond},
                                {"dashdd10", "dashsm10", kSecond}, {"dashdd10", "dashd10", kFirst}};
    const auto line = [](const std::string& side) {
        const size_t digits = side.find_first_of("0123456789");
        richtext::BorderLine out;
        out.width = std::stoi(side.substr(digits));
        const std::string word = "brdr" + side.substr(0, digits);
        for (int s = 0; s < richtext::kBorderStyles; ++s)
            if (word == richtext::border_keyword(richtext::BorderStyle(s)))
                out.style = richtext::BorderStyle(s);
        EXPECT_EQ(richtext::border_keyword(out.style), word);
        return out;
    };
    for (const Meeting& m : meetings) {
        SCOPED_TRACE(std::string(m.first) + " then " + m.second);
        EXPECT_EQ(richtext::drawn_over(line(m.second), line(m.first)), m.drawn == kSecond);
    }
}

// Rows whose cells' edges differ share their boundary piece by piece: under a title row
// with a 1/2 pt solid blue bottom, a row of two cells with 2 pt dotted red tops. Where both
// lie, LibreOffice draws the blue line alone, as it does for rows of the same edges; where
// the title row has no bottom (its second cell), the red dots (its PDF's strokes).
TEST(RichTextCells, RowsOfOtherCellEdgesDrawOnTheirBoundaryTheLineLibreOfficeDraws)
{
    const std::string thin_sides = side("t", 10) + side("l", 10) + side("r", 10);
    const std::string blue_bottom = thin_sides + "\\clbrdrb\\brdrs\\brdrw10\\brdrcf1";
    const std::string red_top = "\\clbrdrt\\brdrdot\\brdrw40\\brdrcf2" + side("l", 10) + side("b", 10) + side("r", 10);
    const std::string cells = two_cell_row(red_top, red_top, "One") + "\\pard After\\par}";
    struct Case {
        const char* name;
        std::string title_row;
        const char* saved;
        int blue_to; // twips: the blue line's end, the red dots' start
    } const cases[] = {
        {"a title row of one cell",
         "\\trowd\\trgaph108\\trleft0" + blue_bottom + "\\cellx9000\r\n\\pard\\intbl Title\\cell\\row\r\n",
         "libreoffice_title_over_cells.rtf", 9000},
        {"a title row whose second cell has no bottom",
         "\\trowd\\trgaph108\\trleft0" + blue_bottom + "\\cellx6000" + thin_sides +
             "\\cellx9000\r\n\\pard\\intbl Title\\cell\\pard\\intbl Marks\\cell\\row\r\n",
         "libreoffice_title_over_part_of_cells.rtf", 6000},
    };
    const auto is_blue = [](const gfx::Color& c) { return c.GetB() > 150 && c.GetR() < 120 && c.GetG() < 120; };
    const auto is_red = [](const gfx::Color& c) { return c.GetR() > 150 && c.GetG() < 120 && c.GetB() < 120; };
    for (const Case& c : cases) {
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (saved ? " (LibreOffice's copy)" : ""));
            std::string rtf = kCellsHead + c.title_row + cells;
            rtf.insert(rtf.find("\\paperw"), "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}");
            const auto canvas = rendered(saved ? libreoffice_saved(c.saved) : rtf);
            ASSERT_TRUE(canvas);
            // Down the first cell: the title's top, the boundary, the foot of the table.
            const int down = int(33 * kRowsPxPerMm);
            const std::vector<std::pair<int, int>> lines = ink_stretches(*canvas, down, down + 1);
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_NEAR((lines[1].second - lines[1].first) / kRowsPxPerMm, 0.176, 0.1);
            // Along the boundary, within a millimetre of it, from the row's left to its right
            // (LibreOffice saves the row \trgaph to the left), but where the side between
            // the cells meets it: blue all the way to its end and nothing red, then red and
            // nothing blue.
            const auto x_of = [&](int twips) { return (twips - (saved ? 108 : 0)) / richtext::kTwipsPerMm; };
            const double inner = x_of(4000), split = x_of(c.blue_to), right = x_of(9000);
            const int band = lines[1].first - int(kRowsPxPerMm), band_end = lines[1].second + int(kRowsPxPerMm);
            int unblue = 0, red_by_blue = 0, red = 0, blue_by_red = 0;
            for (int x = int((x_of(0) + 0.5) * kRowsPxPerMm); x < int((right - 0.5) * kRowsPxPerMm); ++x) {
                const double mm = x / kRowsPxPerMm;
                if (x < 0 || std::abs(mm - inner) < 0.3 || std::abs(mm - split) < 0.5)
                    continue;
                bool blue = false;
                for (int y = band; y < band_end; ++y) {
                    const gfx::Color pixel = canvas->pixel(x, y);
                    blue = blue || is_blue(pixel);
                    (mm < split ? red_by_blue : red) += is_red(pixel) ? 1 : 0;
                    blue_by_red += mm > split && is_blue(pixel) ? 1 : 0;
                }
                unblue += mm < split && !blue ? 1 : 0;
            }
            EXPECT_EQ(unblue, 0);
            EXPECT_EQ(red_by_blue, 0);
            EXPECT_EQ(blue_by_red, 0);
            EXPECT_EQ(red > 0, split < right - 1) << red;
        }
    }
}

// A box of 3 pt double lines is joined at its corners as LibreOffice joins it, like a frame:
// outer line to outer line, inner to inner. LibreOffice's figures from its PDF's strokes, in
// points from the cell's edge (its lines 3 pt wide, 3 pt apart): each side's outer line runs
// to 4.5 pt past the edge, its inner one to 1.5 pt short of it, each across the other
// side's line of its kind and not through the gap between the other side's lines.
TEST(RichTextCells, ABoxOfDoubleLinesIsJoinedAtItsCornersLikeAFrame)
{
    constexpr double kPxPerMm = 40, kFromMm = -8, kToMm = 80, kPt = 25.4 / 72;
    const std::string rtf = kCellsHead + "\\trowd\\trgaph108\\trleft0" + every_side("\\brdrdb\\brdrw60") +
                            "\\cellx4000\r\n\\pard\\intbl Box\\cell\\row\r\n\\pard After\\par}";
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "LibreOffice's copy" : "RTF");
        const Document doc = richtext::read_rtf_bytes(saved ? libreoffice_saved("libreoffice_double_box.rtf") : rtf);
        double height = 0;
        const std::unique_ptr<gfx::Metafile> picture = richtext::render_to_picture(doc, kCellsWidthMm, &height);
        ASSERT_TRUE(picture);
        gfx::ImageCanvas canvas(int((kToMm - kFromMm) * kPxPerMm), int(height * kPxPerMm) + 1, kPxPerMm * 25.4);
        canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
        canvas.graphics().DrawImage(*picture, -kFromMm, 0, kCellsWidthMm, height);
        const auto mm_x = [&](int px) { return px / kPxPerMm + kFromMm; };
        const auto px_x = [&](double mm) { return int((mm - kFromMm) * kPxPerMm); };
        // (LibreOffice saves the row \trgaph to the left, and prints its copy half the room
        // of the left side, 90 twips, further left)
        const double left = (saved ? -108 - 90 : 0) / richtext::kTwipsPerMm;
        const double right = (saved ? 3891 - 90 : 4000) / richtext::kTwipsPerMm;
        // Down the middle of the box: the top's two lines first.
        const int middle = px_x((left + right) / 2);
        const std::vector<std::pair<int, int>> down = ink_stretches(canvas, middle, middle + 1);
        ASSERT_GE(down.size(), 4u);
        const double line = (down[0].second - down[0].first) / kPxPerMm;
        EXPECT_NEAR(line, 3 * kPt, 0.05);
        // Along the top's outer line, the gap below it and its inner line: where ink runs
        // (mm, from the cell's left edge and to its right one).
        struct Along {
            const char* name;
            int y;
            std::vector<std::pair<double, double>> runs; // in points from the edge, LibreOffice's
        };
        const int outer = (down[0].first + down[0].second) / 2, inner = (down[1].first + down[1].second) / 2;
        const std::vector<Along> alongs = {
            {"the top's outer line", outer, {{-4.5, 4.5}}},
            {"the gap between the top's lines", (down[0].second + down[1].first) / 2, {{-4.5, -1.5}, {1.5, 4.5}}},
            {"the top's inner line", inner, {{-4.5, -1.5}, {1.5, -1.5}, {1.5, 4.5}}},
        };
        for (const Along& a : alongs) {
            SCOPED_TRACE(a.name);
            const std::vector<std::pair<int, int>> runs = ink_runs_along(canvas, a.y, 0, canvas.width());
            ASSERT_EQ(runs.size(), a.runs.size());
            for (size_t k = 0; k < runs.size(); ++k) {
                // A run's start from the left edge, its end from the right one; the first
                // and the last both from the edge they lie at.
                const double start = k + 1 == runs.size() && k > 0 ? right : left;
                const double end = k == 0 && runs.size() > 1 ? left : right;
                EXPECT_NEAR(mm_x(runs[k].first), start + a.runs[k].first * kPt, 0.06) << k;
                EXPECT_NEAR(mm_x(runs[k].second), end + a.runs[k].second * kPt, 0.06) << k;
            }
        }
    }
}

namespace {

constexpr double kJunctionPxPerMm = 20, kJunctionFromMm = -8, kJunctionToMm = 30;

// The top of our picture of the RTF, down to `kJunctionToMm`, from `kJunctionFromMm` to the
// text's right, kJunctionPxPerMm pixels to the millimetre.
std::unique_ptr<gfx::ImageCanvas> rendered_wide(const std::string& rtf)
{
    double height = 0;
    const std::unique_ptr<gfx::Metafile> picture = richtext::render_to_picture(richtext::read_rtf_bytes(rtf),
                                                                               kCellsWidthMm, &height);
    if (!picture)
        return nullptr;
    auto canvas = std::make_unique<gfx::ImageCanvas>(int((kCellsWidthMm - kJunctionFromMm) * kJunctionPxPerMm),
                                                     int(std::min(height, kJunctionToMm) * kJunctionPxPerMm) + 1,
                                                     kJunctionPxPerMm * 25.4);
    canvas->graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas->graphics().DrawImage(*picture, -kJunctionFromMm, 0, kCellsWidthMm, height);
    return canvas;
}

// The top of the table's first line: the first ink 40 mm from the text's left, right of
// the words above the table.
int table_top(const gfx::ImageCanvas& c)
{
    const int x = int((40 - kJunctionFromMm) * kJunctionPxPerMm);
    const std::vector<std::pair<int, int>> down = ink_stretches(c, x, x + 1);
    return down.empty() ? -1 : down.front().first;
}

} // namespace

namespace {

enum Hue { kNoHue, kRed, kGreen, kBlue };

Hue hue_of(const gfx::Color& c)
{
    return c.GetR() > 150 && c.GetG() < 100 && c.GetB() < 100   ? kRed
           : c.GetG() > 70 && c.GetR() < 60 && c.GetB() < 60    ? kGreen
           : c.GetB() > 150 && c.GetR() < 100 && c.GetG() < 100 ? kBlue
                                                                : kNoHue;
}

// A coloured line across a row as LibreOffice draws it (mm, from the row's left edge).
struct HuedLine {
    Hue hue;
    double middle_mm, width_mm;
};

struct RightToLeftCase {
    const char* name;
    std::string rtf;
    const char* saved; // the file LibreOffice saved of it
    // Where LibreOffice prints its copy's row (mm from where we print the RTF's): \trgaph
    // further left (LibreOffice saves it to the left), and half the room of the first cell's
    // \clbrdrl further still.
    double saved_row_left_mm;
    int rows;
    std::vector<HuedLine> lines; // LibreOffice's, across each row
};

// Right-to-left rows, in red, green and blue: red \clbrdrl, blue \clbrdrr.
std::vector<RightToLeftCase> right_to_left_cases()
{
    std::string head = kCellsHead;
    head.insert(head.find("\\paperw"),
                "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}");
    const std::string thin = side("t", 10) + side("b", 10), rtl = "\\rtlrow";
    const std::string grid_cell = thin + cell_side("l", "db", 30, 1) + cell_side("r", "s", 20, 2);
    const double gap = 108 / richtext::kTwipsPerMm;
    std::string grid;
    for (int i = 0; i < 3; ++i)
        grid += row_of({{grid_cell, 3000}, {grid_cell, 6000}, {grid_cell, 9000}}, rtl, {"A", "B", "C"});
    return {
        {"a 2 pt red start and a 1/2 pt blue end, then a 1.5 pt green end",
         head + "\\trowd\\trgaph108\\trleft0\\rtlrow" + thin +
             "\\clbrdrl\\brdrs\\brdrw40\\brdrcf1\\clbrdrr\\brdrs\\brdrw10\\brdrcf2\\cellx4000" + thin +
             "\\clbrdrr\\brdrs\\brdrw30\\brdrcf3\\cellx9000\r\n"
             "\\pard\\intbl\\rtlpar First\\cell\\pard\\intbl\\rtlpar Second\\cell\\row\r\n\\pard After\\par}",
         "libreoffice_right_to_left_row.rtf",
         -gap - 0.353,
         1,
         {{kGreen, 0.0, 0.529}, {kBlue, 88.23, 0.176}, {kRed, 158.75, 0.706}}},
        // Of two cells, the sides between them as between left-to-right cells: of two
        // lines alike, the second cell's.
        {"two cells: a 1/2 pt blue end, then a 1/2 pt green start",
         head +
             row_of({{thin + cell_side("l", "s", 40, 1) + cell_side("r", "s", 10, 2), 4000},
                     {thin + cell_side("l", "s", 10, 3), 9000}},
                    rtl, {"First", "Second"}) +
             "\\pard After\\par}",
         "libreoffice_right_to_left_even_sides.rtf",
         -gap - 0.352,
         1,
         {{kGreen, 88.23, 0.176}, {kRed, 158.75, 0.705}}},
        // Of three cells or more, LibreOffice leaves out the start of the second and of the
        // last: there the end of the cell on the right is drawn, however thin.
        {"a 3x3 grid of cells with a 1.5 pt double red start and a 1 pt blue end",
         head + grid + "\\pard After\\par}",
         "libreoffice_right_to_left_grid.rtf",
         -gap - 0.776,
         3,
         {{kBlue, 0.0, 0.353},
          {kBlue, 52.917, 0.353},
          {kBlue, 105.833, 0.353},
          {kRed, 158.221, 0.529},
          {kRed, 159.279, 0.529}}},
        {"four such cells",
         head + row_of({{grid_cell, 2000}, {grid_cell, 4000}, {grid_cell, 6000}, {grid_cell, 9000}}, rtl) +
             "\\pard After\\par}",
         "libreoffice_right_to_left_four_cells.rtf",
         -gap - 0.776,
         1,
         {{kBlue, 0.0, 0.353},
          {kBlue, 52.917, 0.353},
          {kRed, 87.701, 0.529},
          {kRed, 88.759, 0.529},
          {kBlue, 123.508, 0.353},
          {kRed, 158.221, 0.529},
          {kRed, 159.279, 0.529}}},
    };
}

} // namespace

// In a right-to-left row a cell starts on its right: LibreOffice draws its left side's
// line (\clbrdrl) there and its right side's (\clbrdrr) on its left; where two cells meet,
// the line LibreOffice draws (LibreOffice's PDF of the RTF; of its own saved copy, the row
// where LibreOffice prints that).
TEST(RichTextCells, ARightToLeftRowsCellsHaveTheirLeftSideOnTheirRight)
{
    constexpr double kRowMm = 5.045; // LibreOffice's rows of these cases
    for (const RightToLeftCase& c : right_to_left_cases()) {
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (saved ? " (LibreOffice's copy)" : ""));
            const auto canvas = rendered_wide(saved ? libreoffice_saved(c.saved) : c.rtf);
            ASSERT_TRUE(canvas);
            const int top = table_top(*canvas);
            ASSERT_GE(top, 0);
            const double row_left = saved ? c.saved_row_left_mm : 0;
            for (int r = 0; r < c.rows; ++r) {
                SCOPED_TRACE("row " + std::to_string(r));
                // Across the row 2 mm below its top: each coloured line's stretch of pixels.
                const int y = top + int((2 + r * kRowMm) * kJunctionPxPerMm);
                std::vector<std::pair<Hue, std::pair<int, int>>> found;
                for (int x = 0; x < canvas->width(); ++x) {
                    const Hue h = hue_of(canvas->pixel(x, y));
                    if (h == kNoHue)
                        continue;
                    if (!found.empty() && found.back().first == h && found.back().second.second == x)
                        found.back().second.second = x + 1;
                    else
                        found.push_back({h, {x, x + 1}});
                }
                EXPECT_EQ(found.size(), c.lines.size());
                if (found.size() != c.lines.size())
                    continue;
                for (size_t i = 0; i < found.size(); ++i) {
                    SCOPED_TRACE(i);
                    const auto& [from, to] = found[i].second;
                    EXPECT_EQ(found[i].first, c.lines[i].hue);
                    EXPECT_NEAR((from + to) / 2.0 / kJunctionPxPerMm + kJunctionFromMm - row_left, c.lines[i].middle_mm,
                                0.1);
                    EXPECT_NEAR((to - from) / kJunctionPxPerMm, c.lines[i].width_mm, 0.06);
                }
            }
        }
    }
}

namespace {

// Four rows of two empty cells with 1/2 pt sides and the row gap `gap` (twips), the first
// cell of each row with its own left side (the border words of each row's, in order).
std::string rows_of_left_sides(int gap, const std::vector<std::string>& left_sides)
{
    std::string out = kCellsHead;
    for (const std::string& left : left_sides)
        out += "\\trowd\\trgaph" + std::to_string(gap) + "\\trleft0" + side("t", 10) + "\\clbrdrl" + left +
               side("b", 10) + side("r", 10) + "\\cellx4000" + kThinSides +
               "\\cellx9000\r\n\\pard\\intbl\\cell\\pard\\intbl\\cell\\row\r\n";
    return out + "\\pard After\\par}";
}

struct InLineCase {
    const char* name;
    std::string rtf;
    const char* saved; // the file LibreOffice saved of it
    // The middle of the rows' left sides as LibreOffice prints the RTF (its rows a row gap
    // further right, as Word prints them) and as it prints its saved copy (mm from the
    // text's left).
    double left_side_mm, saved_left_side_mm;
};

// Tables whose rows start with other left sides, and where LibreOffice prints their rows
// (its PDF's strokes).
std::vector<InLineCase> in_line_cases()
{
    const std::string thin = "\\brdrs\\brdrw10", double_thin = "\\brdrdb\\brdrw10", thick = "\\brdrs\\brdrw30";
    return {
        {"a 1/2 pt double left side in the third row, a row gap of 108 twips",
         rows_of_left_sides(108, {thin, thin, double_thin, thin}), "libreoffice_double_side_third_row.rtf", 0.000,
         -1.976},
        {"1.5 pt left sides in the third and fourth rows, no row gap",
         rows_of_left_sides(0, {thin, thin, thick, thick}), "libreoffice_thick_sides_lower_rows.rtf", -0.071, -0.177},
        {"a 1/2 pt double left side in the first row, a 1.5 pt one in the third, a 1.5 pt single one in the "
         "fourth, a row gap of 10 twips",
         rows_of_left_sides(10, {double_thin, thin, "\\brdrdb\\brdrw30", thick}),
         "libreoffice_double_side_first_row.rtf", -0.071, -0.494},
    };
}

} // namespace

// A table's rows stand in line whatever their first cells' left sides, where LibreOffice
// puts the table by its first row: each row's left side and the side between its cells
// (their ink's middle, a double line's two lines as one) where the first row's are, and
// the first row's left side where LibreOffice prints it, for the RTF and for LibreOffice's
// saved copy of it.
TEST(RichTextCells, RowsStandInLineWhateverTheirFirstCellsLeftSides)
{
    constexpr double kPx = kJunctionPxPerMm;
    const auto mm_from_text = [](double px) { return px / kPx + kJunctionFromMm; };
    for (const InLineCase& c : in_line_cases()) {
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (saved ? " (LibreOffice's copy)" : ""));
            const auto canvas = rendered_wide(saved ? libreoffice_saved(c.saved) : c.rtf);
            ASSERT_TRUE(canvas);
            // The rows' top lines, down the first cell; a row is read half-way down.
            const int x = int((40 - kJunctionFromMm) * kPx);
            const std::vector<std::pair<int, int>> lines = ink_stretches(*canvas, x, x + 1, table_top(*canvas));
            ASSERT_EQ(lines.size(), 5u);
            // The middle of the ink from `from_mm` to `to_mm` (from the text's left) across
            // row r.
            const auto middle = [&](size_t r, double from_mm, double to_mm) {
                const int y = (lines[r].second + lines[r + 1].first) / 2;
                const auto runs = ink_runs_along(*canvas, y, int((from_mm - kJunctionFromMm) * kPx),
                                                 int((to_mm - kJunctionFromMm) * kPx));
                return runs.empty() ? -1000.0 : mm_from_text((runs.front().first + runs.back().second) / 2.0);
            };
            const double left = middle(0, -4, 4), between = middle(0, 60, 80);
            EXPECT_NEAR(left, saved ? c.saved_left_side_mm : c.left_side_mm, 0.06);
            for (size_t r = 1; r < 4; ++r) {
                SCOPED_TRACE("row " + std::to_string(r));
                EXPECT_NEAR(middle(r, -4, 4), left, 0.05);
                EXPECT_NEAR(middle(r, 60, 80), between, 0.05);
            }
        }
    }
}

namespace {

// A box of LibreOffice's ink (mm): one stroke of its PDF, from the top left of the table's ink.
struct InkRect {
    double x0, y0, x1, y1;
};

struct JunctionCase {
    const char* name;
    std::string rtf;
    const char* saved; // the file LibreOffice saved of it
    // Where LibreOffice prints its copy's ink (mm from the text's left): the row's \trgaph
    // and half the room of its left side left of the RTF's.
    double saved_ink_left_mm;
    std::vector<InkRect> libreoffice;
};

// A side of the cell in a row and column of a grid, and the border words of its line
// (empty: none).
struct GridSide {
    int row, column;
    char which;
    std::string line;
};

// A 3x3 grid of empty cells 3000 twips wide with 1.5 pt double sides, but for the sides
// `instead` gives.
std::string double_grid(const std::vector<GridSide>& instead)
{
    std::string out = kCellsHead;
    for (int r = 0; r < 3; ++r) {
        std::vector<std::pair<std::string, int>> cells;
        for (int c = 0; c < 3; ++c) {
            std::string sides;
            for (const char which : {'t', 'l', 'b', 'r'}) {
                std::string line = "\\brdrdb\\brdrw30";
                for (const GridSide& g : instead)
                    if (g.row == r && g.column == c && g.which == which)
                        line = g.line;
                if (!line.empty())
                    sides += std::string("\\clbrdr") + which + line;
            }
            cells.emplace_back(sides, 3000 * (c + 1));
        }
        out += row_of(cells);
    }
    return out + "\\pard After\\par}";
}

// Tables whose double lines meet inside their frame or whose single lines end on a double
// frame or on double lines inside it, their cells empty, and LibreOffice's strokes of them.
std::vector<JunctionCase> junction_cases()
{
    const std::string d15 = "\\brdrdb\\brdrw30", d225 = "\\brdrdb\\brdrw45", d3 = "\\brdrdb\\brdrw60",
                      thin = "\\brdrs\\brdrw10";
    const std::string row = "\\trowd\\trgaph108\\trleft0";
    const std::string one_cell = "\\cellx9000\r\n\\pard\\intbl\\cell\\row\r\n";
    const std::string two_cells = "\\cellx9000\r\n\\pard\\intbl\\cell\\pard\\intbl\\cell\\row\r\n";
    const std::string after = "\\pard After\\par}";
    const std::string name_cell = "\\clbrdrl" + d15 + "\\clbrdrb" + d15 + "\\clbrdrr" + d15;
    const std::vector<InkRect> header_with_single = {
        {0.000, 0.000, 160.337, 0.529},   {1.058, 1.058, 159.279, 1.588},    {2.646, 6.456, 157.692, 7.514},
        {2.646, 8.572, 157.692, 9.631},   {1.058, 14.499, 159.279, 15.028},  {0.000, 15.558, 160.337, 16.087},
        {1.058, 1.058, 1.588, 7.514},     {0.000, 0.000, 0.529, 9.631},      {1.058, 8.572, 1.588, 15.028},
        {0.000, 6.456, 0.529, 16.087},    {71.261, 6.456, 71.438, 14.499},   {159.808, 0.000, 160.337, 9.631},
        {158.750, 1.058, 159.279, 7.514}, {159.808, 6.456, 160.337, 16.087}, {158.750, 8.572, 159.279, 15.028}};
    // Cells of a double frame's left or right column, their top and bottom each a frame's or
    // a single line.
    const auto grid_left = [&](const std::string& top, const std::string& bottom) {
        return "\\clbrdrt" + top + "\\clbrdrl" + d225 + "\\clbrdrb" + bottom + "\\clbrdrr" + thin;
    };
    const auto grid_right = [&](const std::string& top, const std::string& bottom) {
        return "\\clbrdrt" + top + "\\clbrdrl" + thin + "\\clbrdrb" + bottom + "\\clbrdrr" + d225;
    };
    // The middle row's sides between its cells, and none between the others'.
    std::vector<GridSide> middle_row_sides;
    for (int r = 0; r < 3; ++r)
        for (const auto& [column, which] : {std::pair(0, 'r'), {1, 'l'}, {1, 'r'}, {2, 'l'}})
            middle_row_sides.push_back({r, column, which, r == 1 ? "\\brdrs\\brdrw60" : ""});
    const std::string single1 = "\\brdrs\\brdrw20",
                      foot_cell = "\\clbrdrl" + single1 + "\\clbrdrb" + d3 + "\\clbrdrr" + single1;
    return {
        {"a school header: a 1.5 pt double frame, a 3 pt double rule under the title, a 1.5 pt double side "
         "between the cells under it",
         kCellsHead + row + "\\clbrdrt" + d15 + "\\clbrdrl" + d15 + "\\clbrdrb" + d3 + "\\clbrdrr" + d15 + one_cell +
             row + name_cell + "\\cellx4000" + name_cell + two_cells + after,
         "libreoffice_double_school_header.rtf",
         -3.475,
         {{0.000, 0.000, 160.337, 0.530},    {1.058, 1.058, 159.279, 1.588},   {2.646, 6.456, 72.144, 7.514},
          {2.646, 8.573, 71.085, 9.631},     {70.555, 6.456, 157.692, 7.514},  {71.615, 8.573, 157.692, 9.631},
          {1.058, 14.500, 71.085, 15.028},   {0.000, 15.558, 72.144, 16.086},  {71.615, 14.500, 159.279, 15.028},
          {70.555, 15.558, 160.337, 16.086}, {1.059, 1.059, 1.588, 7.514},     {0.000, 0.000, 0.529, 9.631},
          {1.059, 8.573, 1.588, 15.029},     {0.000, 6.456, 0.529, 16.087},    {71.614, 8.573, 72.143, 13.441},
          {70.556, 8.573, 71.085, 13.441},   {159.809, 0.000, 160.338, 9.631}, {158.750, 1.059, 159.279, 7.514},
          {159.809, 6.456, 160.338, 16.087}, {158.750, 8.573, 159.279, 15.029}}},
        {"a grid of 3 pt double lines",
         kCellsHead + row + every_side(d3) + "\\cellx4000" + every_side(d3) + two_cells + row + every_side(d3) +
             "\\cellx4000" + every_side(d3) + two_cells + after,
         "libreoffice_double_grid.rtf",
         -5.080,
         {{0.000, 0.000, 73.731, 1.058},    {2.117, 2.117, 71.614, 3.175},     {70.556, 0.000, 161.925, 1.058},
          {72.672, 2.117, 159.808, 3.175},  {5.292, 8.044, 71.614, 9.102},     {5.292, 10.160, 71.614, 11.218},
          {72.672, 8.044, 156.633, 9.102},  {72.672, 10.160, 156.633, 11.218}, {2.117, 16.087, 71.614, 17.145},
          {0.000, 18.204, 73.731, 19.262},  {72.672, 16.087, 159.808, 17.145}, {70.556, 18.204, 161.925, 19.262},
          {2.117, 2.117, 3.175, 9.102},     {0.000, 0.000, 1.058, 11.219},     {2.117, 10.160, 3.175, 17.145},
          {0.000, 8.044, 1.058, 19.262},    {72.672, 5.292, 73.730, 9.102},    {70.556, 5.292, 71.614, 9.102},
          {72.672, 10.160, 73.730, 13.970}, {70.556, 10.160, 71.614, 13.970},  {160.867, 0.000, 161.925, 11.219},
          {158.750, 2.117, 159.808, 9.102}, {160.867, 8.044, 161.925, 19.262}, {158.750, 10.160, 159.808, 17.145}}},
        {"a 2.25 pt double rule into a 1.5 pt double left side",
         kCellsHead + row + "\\clbrdrt" + thin + "\\clbrdrl" + d15 + "\\clbrdrb" + d225 + "\\clbrdrr" + thin +
             one_cell + row + "\\clbrdrl" + d15 + "\\clbrdrb" + thin + "\\clbrdrr" + thin + one_cell + after,
         "libreoffice_double_rule.rtf",
         -3.475,
         {{0.000, 0.000, 159.632, 0.176},
          {2.646, 5.054, 159.455, 5.848},
          {2.646, 6.641, 159.455, 7.435},
          {0.000, 12.312, 159.632, 12.488},
          {1.059, 0.000, 1.588, 5.839},
          {0.000, 0.000, 0.529, 7.426},
          {1.059, 6.632, 1.588, 12.489},
          {0.000, 5.045, 0.529, 12.489},
          {159.456, 0.000, 159.632, 12.489}}},
        {"1.5 pt double lines: two cells over one, the side between them ending at the line under them",
         kCellsHead + row + every_side(d15) + "\\cellx4000" + every_side(d15) + two_cells + row + every_side(d15) +
             one_cell + after,
         "libreoffice_double_cells_over_one.rtf",
         -3.475,
         {{0.000, 0.000, 72.144, 0.530},     {1.058, 1.058, 71.085, 1.588},    {70.555, 0.000, 160.337, 0.530},
          {71.615, 1.058, 159.279, 1.588},   {2.646, 6.456, 71.085, 6.986},    {2.646, 7.515, 72.144, 8.043},
          {71.615, 6.456, 157.692, 6.986},   {70.555, 7.515, 157.692, 8.043},  {1.058, 12.912, 159.279, 13.440},
          {0.000, 13.971, 160.337, 14.500},  {1.059, 1.059, 1.588, 6.985},     {0.000, 0.000, 0.529, 8.044},
          {1.059, 7.514, 1.588, 13.441},     {0.000, 6.456, 0.529, 14.499},    {71.614, 2.646, 72.143, 6.985},
          {70.556, 2.646, 71.085, 6.985},    {159.809, 0.000, 160.338, 8.044}, {158.750, 1.059, 159.279, 6.985},
          {159.809, 6.456, 160.338, 14.499}, {158.750, 7.514, 159.279, 13.441}}},
        {"a 1.5 pt double rule into a 3 pt double frame",
         kCellsHead + row + "\\clbrdrt" + d3 + "\\clbrdrl" + d3 + "\\clbrdrb" + d15 + "\\clbrdrr" + d3 + one_cell +
             row + "\\clbrdrl" + d3 + "\\clbrdrb" + d3 + "\\clbrdrr" + d3 + one_cell + after,
         "libreoffice_double_rule_in_wide_frame.rtf",
         -5.080,
         {{0.000, 0.000, 161.925, 1.058},
          {2.117, 2.117, 159.808, 3.175},
          {5.292, 8.044, 156.633, 8.573},
          {5.292, 9.102, 156.633, 9.631},
          {2.117, 14.500, 159.808, 15.558},
          {0.000, 16.616, 161.925, 17.674},
          {2.117, 2.117, 3.175, 8.573},
          {0.000, 0.000, 1.058, 9.631},
          {2.117, 9.102, 3.175, 15.558},
          {0.000, 8.044, 1.058, 17.674},
          {160.867, 0.000, 161.925, 9.631},
          {158.750, 2.117, 159.808, 8.573},
          {160.867, 8.044, 161.925, 17.674},
          {158.750, 9.102, 159.808, 15.558}}},
        // A line that is not double ending on a double frame stops at the frame's inner line.
        {"a 1.5 pt single side between two cells in a 1.5 pt double frame",
         kCellsHead +
             row_of({{"\\clbrdrt" + d15 + "\\clbrdrl" + d15 + "\\clbrdrb" + d15 + cell_side("r", "s", 30), 4000},
                     {"\\clbrdrt" + d15 + cell_side("l", "s", 30) + "\\clbrdrb" + d15 + "\\clbrdrr" + d15, 9000}}) +
             after,
         "libreoffice_single_in_double_frame.rtf",
         -3.475,
         {{0.000, 0.000, 160.337, 0.529},
          {1.058, 1.058, 159.279, 1.588},
          {1.058, 6.456, 159.279, 6.985},
          {0.000, 7.514, 160.337, 8.043},
          {1.058, 1.058, 1.587, 6.985},
          {0.000, 0.000, 0.529, 8.043},
          {71.085, 1.588, 71.614, 6.456},
          {159.808, 0.000, 160.337, 8.043},
          {158.750, 1.058, 159.279, 6.985}}},
        {"a school header: a 1/2 pt single side between the cells under the title", school_header(0, false),
         "libreoffice_single_in_school_header.rtf", -3.475, header_with_single},
        {"the same school header as Word writes it (its rows at -108 twips)", school_header(-108, false),
         "libreoffice_word_school_header.rtf", -5.416, header_with_single},
        {"1/2 pt single lines inside a 2.25 pt double frame",
         kCellsHead + row_of({{grid_left(d225, thin), 4000}, {grid_right(d225, thin), 9000}}) +
             row_of({{grid_left(thin, d225), 4000}, {grid_right(thin, d225), 9000}}) + after,
         "libreoffice_single_grid_in_double_frame.rtf",
         -4.296,
         {{0.009, 0.009, 161.140, 0.803},
          {1.596, 1.596, 159.553, 2.390},
          {2.408, 7.267, 158.776, 7.444},
          {1.596, 12.321, 159.553, 13.115},
          {0.009, 13.908, 161.140, 14.702},
          {1.588, 1.588, 2.381, 13.106},
          {0.000, 0.000, 0.794, 14.693},
          {71.658, 2.399, 71.834, 12.294},
          {160.338, 0.000, 161.131, 14.693},
          {158.750, 1.588, 159.544, 13.106}}},
        {"1 pt single lines over a 3 pt double foot",
         kCellsHead + row_of({{every_side(single1), 4000}, {every_side(single1), 9000}}) +
             row_of({{foot_cell, 4000}, {foot_cell, 9000}}) + after,
         "libreoffice_singles_on_double_foot.rtf",
         -2.258,
         {{0.000, 0.000, 159.103, 0.353},
          {0.353, 5.221, 158.750, 5.574},
          {0.000, 10.442, 159.103, 11.501},
          {0.000, 12.559, 159.103, 13.617},
          {0.000, 0.000, 0.353, 13.617},
          {70.556, 0.353, 70.908, 10.442},
          {158.750, 0.000, 159.103, 13.617}}},
        // A line that is not double ending on double lines inside the frame reaches across
        // them to their far edge, whether they run on past it or come from one side.
        {"a 3 pt single line between two crosses of a grid of 1.5 pt double lines",
         double_grid({{1, 1, 'b', "\\brdrs\\brdrw60"}, {2, 1, 't', ""}}),
         "libreoffice_single_between_double_crosses.rtf",
         -3.475,
         {{0.000, 0.000, 54.505, 0.530},      {1.058, 1.058, 53.447, 1.588},      {52.916, 0.000, 107.421, 0.530},
          {53.975, 1.058, 106.362, 1.588},    {105.834, 0.000, 160.337, 0.530},   {106.891, 1.058, 159.279, 1.588},
          {2.646, 6.456, 53.447, 6.986},      {2.646, 7.515, 53.447, 8.043},      {53.975, 6.456, 106.362, 6.986},
          {53.975, 7.515, 106.362, 8.043},    {106.891, 6.456, 157.692, 6.986},   {106.891, 7.515, 157.692, 8.043},
          {2.646, 12.912, 53.447, 13.440},    {2.646, 13.971, 53.447, 14.500},    {52.916, 12.912, 107.421, 13.970},
          {106.891, 12.912, 157.692, 13.440}, {106.891, 13.971, 157.692, 14.500}, {1.058, 19.368, 53.447, 19.896},
          {0.000, 20.427, 54.505, 20.955},    {53.975, 19.368, 106.362, 19.896},  {52.916, 20.427, 107.421, 20.955},
          {106.891, 19.368, 159.279, 19.896}, {105.834, 20.427, 160.337, 20.955}, {1.059, 1.059, 1.588, 6.985},
          {0.000, 0.000, 0.529, 8.044},       {1.059, 7.514, 1.588, 13.441},      {0.000, 6.456, 0.529, 14.499},
          {1.059, 13.970, 1.588, 19.897},     {0.000, 12.912, 0.529, 20.955},     {53.975, 2.646, 54.504, 6.985},
          {52.917, 2.646, 53.446, 6.985},     {53.975, 7.514, 54.504, 13.970},    {52.917, 7.514, 53.446, 13.441},
          {53.975, 12.912, 54.504, 18.309},   {52.917, 13.970, 53.446, 18.309},   {106.892, 2.646, 107.421, 6.985},
          {105.834, 2.646, 106.363, 6.985},   {106.892, 7.514, 107.421, 13.441},  {105.834, 7.514, 106.363, 13.970},
          {106.892, 13.970, 107.421, 18.309}, {105.834, 12.912, 106.363, 18.309}, {159.809, 0.000, 160.338, 8.044},
          {158.750, 1.059, 159.279, 6.985},   {159.809, 6.456, 160.338, 14.499},  {158.750, 7.514, 159.279, 13.441},
          {159.809, 12.912, 160.338, 20.955}, {158.750, 13.970, 159.279, 19.897}}},
        {"a 3 pt single line ending on 1.5 pt double lines that come from above",
         double_grid({{1, 1, 't', "\\brdrs\\brdrw60"}, {1, 1, 'r', ""}, {0, 1, 'b', ""}, {1, 2, 'l', ""}}),
         "libreoffice_single_on_double_corner.rtf",
         -3.475,
         {{0.000, 0.000, 54.505, 0.530},      {1.058, 1.058, 53.447, 1.588},      {52.916, 0.000, 107.421, 0.530},
          {53.975, 1.058, 106.362, 1.588},    {105.834, 0.000, 160.337, 0.530},   {106.891, 1.058, 159.279, 1.588},
          {2.646, 6.456, 53.447, 6.986},      {2.646, 7.515, 53.447, 8.043},      {52.916, 6.456, 107.421, 7.514},
          {106.891, 6.456, 157.692, 6.986},   {105.834, 7.515, 157.692, 8.043},   {2.646, 12.912, 53.447, 13.440},
          {2.646, 13.971, 53.447, 14.500},    {53.975, 12.912, 107.421, 13.440},  {53.975, 13.971, 106.362, 14.500},
          {105.834, 12.912, 157.692, 13.440}, {106.891, 13.971, 157.692, 14.500}, {1.058, 19.368, 53.447, 19.896},
          {0.000, 20.427, 54.505, 20.955},    {53.975, 19.368, 106.362, 19.896},  {52.916, 20.427, 107.421, 20.955},
          {106.891, 19.368, 159.279, 19.896}, {105.834, 20.427, 160.337, 20.955}, {1.059, 1.059, 1.588, 6.985},
          {0.000, 0.000, 0.529, 8.044},       {1.059, 7.514, 1.588, 13.441},      {0.000, 6.456, 0.529, 14.499},
          {1.059, 13.970, 1.588, 19.897},     {0.000, 12.912, 0.529, 20.955},     {53.975, 2.646, 54.504, 7.514},
          {52.917, 2.646, 53.446, 6.985},     {53.975, 6.456, 54.504, 13.441},    {52.917, 7.514, 53.446, 13.441},
          {53.975, 13.970, 54.504, 18.309},   {52.917, 13.970, 53.446, 18.309},   {106.892, 2.646, 107.421, 6.985},
          {105.834, 2.646, 106.363, 7.514},   {106.892, 13.970, 107.421, 18.309}, {105.834, 13.970, 106.363, 18.309},
          {159.809, 0.000, 160.338, 8.044},   {158.750, 1.059, 159.279, 6.985},   {159.809, 6.456, 160.338, 14.499},
          {158.750, 7.514, 159.279, 13.441},  {159.809, 12.912, 160.338, 20.955}, {158.750, 13.970, 159.279, 19.897}}},
        // Where a cell's double sides meet at its corner and lines that are not double go on
        // from there, the double lines' outer lines stop at the far edge of those.
        {"a middle cell of 3 pt single sides in a grid of 1.5 pt double lines, its neighbours without sides on it",
         double_grid({{1, 1, 't', "\\brdrs\\brdrw60"},
                      {1, 1, 'l', "\\brdrs\\brdrw60"},
                      {1, 1, 'b', "\\brdrs\\brdrw60"},
                      {1, 1, 'r', "\\brdrs\\brdrw60"},
                      {0, 1, 'b', ""},
                      {2, 1, 't', ""},
                      {1, 0, 'r', ""},
                      {1, 2, 'l', ""}}),
         "libreoffice_single_box_in_double_grid.rtf",
         -3.475,
         {{0.000, 0.000, 54.505, 0.530},      {1.058, 1.058, 53.447, 1.588},      {52.916, 0.000, 107.421, 0.530},
          {53.975, 1.058, 106.362, 1.588},    {105.834, 0.000, 160.337, 0.530},   {106.891, 1.058, 159.279, 1.588},
          {2.646, 6.456, 53.447, 6.986},      {2.646, 7.515, 54.240, 8.043},      {52.916, 6.456, 107.421, 7.514},
          {106.891, 6.456, 157.692, 6.986},   {106.099, 7.515, 157.692, 8.043},   {2.646, 12.912, 54.240, 13.440},
          {2.646, 13.971, 53.447, 14.500},    {52.916, 12.912, 107.421, 13.970},  {106.099, 12.912, 157.692, 13.440},
          {106.891, 13.971, 157.692, 14.500}, {1.058, 19.368, 53.447, 19.896},    {0.000, 20.427, 54.505, 20.955},
          {53.975, 19.368, 106.362, 19.896},  {52.916, 20.427, 107.421, 20.955},  {106.891, 19.368, 159.279, 19.896},
          {105.834, 20.427, 160.337, 20.955}, {1.059, 1.059, 1.588, 6.985},       {0.000, 0.000, 0.529, 8.044},
          {1.059, 7.514, 1.588, 13.441},      {0.000, 6.456, 0.529, 14.499},      {1.059, 13.970, 1.588, 19.897},
          {0.000, 12.912, 0.529, 20.955},     {53.975, 2.646, 54.504, 7.514},     {52.917, 2.646, 53.446, 6.985},
          {53.181, 6.456, 54.239, 14.499},    {53.975, 12.912, 54.504, 18.309},   {52.917, 13.970, 53.446, 18.309},
          {106.892, 2.646, 107.421, 6.985},   {105.834, 2.646, 106.363, 7.514},   {106.099, 6.456, 107.156, 14.499},
          {106.892, 13.970, 107.421, 18.309}, {105.834, 12.912, 106.363, 18.309}, {159.809, 0.000, 160.338, 8.044},
          {158.750, 1.059, 159.279, 6.985},   {159.809, 6.456, 160.338, 14.499},  {158.750, 7.514, 159.279, 13.441},
          {159.809, 12.912, 160.338, 20.955}, {158.750, 13.970, 159.279, 19.897}}},
        {"3 pt single sides between the middle row's cells, on the 1.5 pt double lines above and below",
         double_grid(middle_row_sides),
         "libreoffice_singles_on_double_rules.rtf",
         -3.475,
         {{0.000, 0.000, 160.337, 0.530},    {1.058, 1.058, 159.279, 1.588},    {2.646, 6.456, 157.692, 6.986},
          {2.646, 7.515, 157.692, 8.043},    {2.646, 12.912, 157.692, 13.440},  {2.646, 13.971, 157.692, 14.500},
          {1.058, 19.368, 159.279, 19.896},  {0.000, 20.427, 160.337, 20.955},  {1.059, 1.059, 1.588, 6.985},
          {0.000, 0.000, 0.529, 8.044},      {1.059, 7.514, 1.588, 13.441},     {0.000, 6.456, 0.529, 14.499},
          {1.059, 13.970, 1.588, 19.897},    {0.000, 12.912, 0.529, 20.955},    {53.181, 6.456, 54.239, 14.499},
          {106.099, 6.456, 107.156, 14.499}, {159.809, 0.000, 160.338, 8.044},  {158.750, 1.059, 159.279, 6.985},
          {159.809, 6.456, 160.338, 14.499}, {158.750, 7.514, 159.279, 13.441}, {159.809, 12.912, 160.338, 20.955},
          {158.750, 13.970, 159.279, 19.897}}},
    };
}

// A mask of pixels, row by row.
struct Mask {
    int width = 0, height = 0;
    std::vector<char> set;

    Mask(int w, int h) : width(w), height(h), set(size_t(w) * size_t(h), 0) {}
    char& at(int x, int y) { return set[size_t(y) * size_t(width) + size_t(x)]; }
    char at(int x, int y) const { return set[size_t(y) * size_t(width) + size_t(x)]; }
};

// The mask grown by `r` pixels each way.
Mask grown(const Mask& m, int r)
{
    Mask across(m.width, m.height), out(m.width, m.height);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y))
                for (int dx = std::max(0, x - r); dx <= std::min(m.width - 1, x + r); ++dx)
                    across.at(dx, y) = 1;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (across.at(x, y))
                for (int dy = std::max(0, y - r); dy <= std::min(m.height - 1, y + r); ++dy)
                    out.at(x, dy) = 1;
    return out;
}

// Where the first stretch of `ink` at least `length` pixels long, along a row or down a
// column, lies further than the growth of `other` from it (mm from the mask's top left), if any.
std::optional<std::pair<double, double>> stray_piece(const Mask& ink, const Mask& other_grown, int length,
                                                     double px_per_mm)
{
    const auto stray = [&](int x, int y) { return ink.at(x, y) && !other_grown.at(x, y); };
    for (int y = 0; y < ink.height; ++y)
        for (const auto& [from, to] : stretches_of(0, ink.width, [&](int x) { return stray(x, y); }))
            if (to - from >= length)
                return std::pair(from / px_per_mm, y / px_per_mm);
    for (int x = 0; x < ink.width; ++x)
        for (const auto& [from, to] : stretches_of(0, ink.height, [&](int y) { return stray(x, y); }))
            if (to - from >= length)
                return std::pair(x / px_per_mm, from / px_per_mm);
    return std::nullopt;
}

} // namespace

// Double lines that meet inside a table's frame (a T or a cross) are joined as LibreOffice
// joins them, and single lines that end on a double frame stop at its inner line: no ink of
// ours lies more than 0.1 mm from LibreOffice's over a piece of 0.3 mm or more, and none of
// LibreOffice's so far from ours. LibreOffice's ink from its PDF's strokes, placed at the
// top left of the table's ink; for the RTF and for LibreOffice's saved copy of it, which
// stands where LibreOffice prints it.
TEST(RichTextCells, DoubleLinesThatMeetInsideAFrameAreJoinedAsLibreOfficeJoinsThem)
{
    constexpr double kPx = kJunctionPxPerMm, kToleranceMm = 0.1, kPieceMm = 0.3, kMarginMm = 0.5;
    for (const JunctionCase& c : junction_cases()) {
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (saved ? " (LibreOffice's copy)" : ""));
            const auto canvas = rendered_wide(saved ? libreoffice_saved(c.saved) : c.rtf);
            ASSERT_TRUE(canvas);
            double width_mm = 0, height_mm = 0;
            for (const InkRect& r : c.libreoffice) {
                width_mm = std::max(width_mm, r.x1);
                height_mm = std::max(height_mm, r.y1);
            }
            // The table's ink: from the top of its first line down as far as LibreOffice's
            // reaches, from its leftmost ink.
            const int top = table_top(*canvas);
            ASSERT_GE(top, 0);
            const InkBox box = ink_box(*canvas, is_ink, 0, top, canvas->width(),
                                       std::min(canvas->height(), top + int(height_mm * kPx)));
            ASSERT_FALSE(box.empty());
            // LibreOffice's copy stands where LibreOffice prints it (the RTF a row's \trgaph
            // right of LibreOffice's print, as Word prints it).
            if (saved) {
                EXPECT_NEAR(box.x0 / kPx + kJunctionFromMm, c.saved_ink_left_mm, kToleranceMm);
            }
            const int margin = int(kMarginMm * kPx);
            const int x0 = box.x0 - margin, y0 = top - margin;
            Mask ours(int(width_mm * kPx) + 2 * margin, int(height_mm * kPx) + 2 * margin),
                theirs(ours.width, ours.height);
            for (int y = 0; y < ours.height; ++y)
                for (int x = 0; x < ours.width; ++x) {
                    const int cx = x0 + x, cy = y0 + y;
                    ours.at(x, y) = cx >= 0 && cy >= 0 && cx < canvas->width() && cy < canvas->height() &&
                                    is_ink(canvas->pixel(cx, cy));
                }
            // Each of LibreOffice's boxes: the pixels whose middles it holds.
            const auto first_px = [&](double mm) { return std::max(0, int(std::ceil(mm * kPx - 0.5)) + margin); };
            for (const InkRect& r : c.libreoffice)
                for (int y = first_px(r.y0); y < std::min(theirs.height, first_px(r.y1)); ++y)
                    for (int x = first_px(r.x0); x < std::min(theirs.width, first_px(r.x1)); ++x)
                        theirs.at(x, y) = 1;
            const int reach = int(std::lround(kToleranceMm * kPx)), length = int(std::lround(kPieceMm * kPx));
            const auto ours_astray = stray_piece(ours, grown(theirs, reach), length, kPx);
            EXPECT_FALSE(ours_astray) << "ours at " << ours_astray->first - kMarginMm << ", "
                                      << ours_astray->second - kMarginMm << " mm";
            const auto theirs_astray = stray_piece(theirs, grown(ours, reach), length, kPx);
            EXPECT_FALSE(theirs_astray) << "LibreOffice's at " << theirs_astray->first - kMarginMm << ", "
                                        << theirs_astray->second - kMarginMm << " mm";
        }
    }
}
