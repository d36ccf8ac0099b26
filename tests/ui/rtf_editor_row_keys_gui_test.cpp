// Keys on the header editor's table rows, pressed on the keyboard (XTest) on an X screen
// under a window manager: End and Home stay in the caret's cell, Up and Down in its column,
// a cell's line with right-to-left letters is shown in the order of its paragraph, the
// caret stands where the next letter goes, a letter typed at a cell's start takes the
// cell's format, a selection across cells or rows is copied, cut, deleted, typed and pasted
// over as a word processor does, and copied cell paragraphs and LibreOffice's tables paste
// whole. After the keys, what the editor holds (its RTF) is checked, and what the screen
// shows against a repaint and against print.
#include "rtf_editor_on_screen.h"

#include "platform/richtext/cell_paragraphs.h"
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/utf8_append.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using uitest::kRtfHead;
using uitest::RtfEditorOnScreenTest;

// The texts of a row's cells, its cells' paragraphs ended by "|".
std::vector<std::string> cells_of(const richtext::Paragraph& row)
{
    std::vector<std::string> cells(1);
    for (const richtext::Run& run : row.runs)
        for (const char32_t c : run.text) {
            if (c == richtext::kCellEnd)
                cells.emplace_back();
            else if (c == richtext::kCellParagraphEnd)
                cells.back() += "|";
            else
                gfx::append_utf8(cells.back(), c);
        }
    cells.pop_back();
    return cells;
}

// The texts of the cells of the first row of the text.
std::vector<std::string> row_cells(const wxString& rtf)
{
    for (const richtext::Paragraph& paragraph : richtext::read_rtf(rtf).paragraphs)
        if (!paragraph.format.row.cells.empty())
            return cells_of(paragraph);
    return {};
}

// Each paragraph's text, a row's cells each in brackets.
std::vector<std::string> paragraph_texts(const wxString& rtf)
{
    std::vector<std::string> texts;
    for (const richtext::Paragraph& paragraph : richtext::read_rtf(rtf).paragraphs) {
        std::string text;
        if (paragraph.format.row.cells.empty())
            for (const richtext::Run& run : paragraph.runs)
                for (const char32_t c : run.text)
                    gfx::append_utf8(text, c);
        for (const std::string& cell :
             paragraph.format.row.cells.empty() ? std::vector<std::string>() : cells_of(paragraph))
            text += "[" + cell + "]";
        texts.push_back(text);
    }
    return texts;
}

// The widths of the stretches of ink, from the left, across the first line of text from the
// picture's ink on (its first 14 rows, `width` columns wide), stretches less than 3 pixels
// apart taken as one.
std::vector<int> ink_stretches(const wxImage& image, int width)
{
    const wxPoint origin = uitest::ink_origin(image);
    std::vector<int> stretches;
    int start = -1, last = -1;
    for (int x = origin.x; x >= 0 && x < std::min(image.GetWidth(), origin.x + width); ++x) {
        bool ink = false;
        for (int y = origin.y; y < std::min(image.GetHeight(), origin.y + 14) && !ink; ++y)
            ink = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160;
        if (!ink)
            continue;
        if (start >= 0 && x - last > 3) {
            stretches.push_back(last - start + 1);
            start = -1;
        }
        if (start < 0)
            start = x;
        last = x;
    }
    if (start >= 0)
        stretches.push_back(last - start + 1);
    return stretches;
}

struct Press {
    int code;
    int modifiers = wxMOD_NONE;
};

// Keys pressed in a row from a caret's place, and the cells they leave.
struct RowKeysCase {
    const char* name;
    std::string row;
    long caret;
    std::vector<Press> keys;
    std::vector<std::string> cells;
};

class RtfEditorRowKeysTest : public RtfEditorOnScreenTest {
protected:
    void run(const RowKeysCase& c)
    {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.row + "\\pard After \\par}", c.caret);
        for (const Press& k : c.keys)
            key(k.code, k.modifiers);
        EXPECT_EQ(row_cells(ctrl->GetRTF()), c.cells) << ctrl->GetRTF();
        // (the caret, which the picture of the screen leaves out, away from the row)
        text().SetInsertionPointEnd();
        settle();
        expect_screen_shows_what_prints(c.name);
    }
};

const std::string kNameClassDate =
    "\\trowd\\trgaph108\\cellx2500\\cellx5000\\cellx7500\\pard\\intbl\\f0\\fs24 Name:\\cell Class:\\cell "
    "Date:\\cell\\row";
const std::string kSchool = "\\trowd\\trgaph0\\cellx1500\\cellx5000\\cellx7500\\pard\\intbl\\f0\\fs24 Logo\\cell "
                            "Riverside High\\line Mathematics Test\\cell Date:\\cell\\row";

// End and Home go to the end and start of the caret's line in its own cell: what is typed
// then goes there, not into another cell.
TEST_F(RtfEditorRowKeysTest, EndAndHomeStayInTheCaretsCell)
{
    const RowKeysCase cases[] = {
        {"end-in-first-cell", kNameClassDate, 2, {{WXK_END}, {'A'}, {'l'}}, {"Name:Al", "Class:", "Date:"}},
        {"home-in-second-cell",
         "\\trowd\\trgaph108\\cellx2500\\cellx5000\\pard\\intbl\\f0\\fs24 Mark:\\cell Percent:\\cell\\row",
         9,
         {{WXK_HOME}, {'x'}},
         {"Mark:", "xPercent:"}},
        {"end-on-a-cells-first-line",
         kSchool,
         8,
         {{WXK_END}, {'s'}},
         {"Logo", "Riverside Highs\nMathematics Test", "Date:"}},
        {"end-on-a-cells-last-line",
         kSchool,
         22,
         {{WXK_END}, {'s'}},
         {"Logo", "Riverside High\nMathematics Tests", "Date:"}},
        {"home-on-a-cells-last-line",
         kSchool,
         25,
         {{WXK_HOME}, {'x'}},
         {"Logo", "Riverside High\nxMathematics Test", "Date:"}},
        {"end-in-last-cell", kNameClassDate, 14, {{WXK_END}, {'1'}}, {"Name:", "Class:", "Date:1"}},
        {"shift-end-selects-to-the-cells-end",
         kNameClassDate,
         8,
         {{WXK_END, wxMOD_SHIFT}, {'Z'}},
         {"Name:", "ClZ", "Date:"}},
    };
    for (const RowKeysCase& c : cases)
        run(c);
}

// A selection across cells: Delete, typing over it and Ctrl+X empty each cell's selected
// text and keep the cells, what is typed going into the first; Shift+Down onto the row's
// last line ends the selection at the last cell's text.
TEST_F(RtfEditorRowKeysTest, ASelectionAcrossCellsEmptiesEachCell)
{
    const std::string two = "\\trowd\\trgaph108\\cellx2500\\cellx5000\\pard\\intbl\\f0\\fs24 One\\cell Two\\cell\\row";
    const Press right{WXK_RIGHT, wxMOD_SHIFT};
    const RowKeysCase cases[] = {
        {"delete-across-cells", two, 1, {right, right, right, right, {WXK_DELETE}}, {"O", "wo"}},
        {"typed-over-cells", two, 1, {right, right, right, right, {'x'}}, {"Ox", "wo"}},
        {"cut-across-cells", two, 2, {right, right, right, right, right, {'x', wxMOD_CONTROL}}, {"On", ""}},
        {"shift-down-onto-the-last-line-then-delete",
         "\\trowd\\trgaph108\\cellx2500\\cellx6000\\pard\\intbl\\f0\\fs24 Name:\\cell Riverside "
         "High\\line Math\\cell\\row",
         20,
         {{WXK_DOWN, wxMOD_SHIFT}, {WXK_DELETE}},
         {"Name:", "Riverside High"}},
    };
    for (const RowKeysCase& c : cases)
        run(c);
}

// A table of three rows of three cells, A to C, 1 to 3.
std::string three_cells(const std::string& a, const std::string& b, const std::string& c)
{
    return "\\trowd\\trgaph108\\cellx2500\\cellx5000\\cellx7500\\pard\\intbl\\f0\\fs24 " + a + "\\cell " + b +
           "\\cell " + c + "\\cell\\row";
}
const std::string kThreeByThree = three_cells("A1", "B1", "C1") + three_cells("A2", "B2", "C2") +
                                  three_cells("A3", "B3", "C3");
// The caret after the B of B1, B2, B3.
constexpr long kInB1 = 4, kInB2 = 14, kInB3 = 24;

// Keys pressed in a text of rows from a caret's place, and the paragraphs they leave.
struct TableKeysCase {
    const char* name;
    std::string body;
    long caret;
    std::vector<Press> keys;
    std::vector<std::string> paragraphs; // paragraph_texts()
};

class RtfEditorTableKeysTest : public RtfEditorRowKeysTest {
protected:
    void run(const TableKeysCase& c)
    {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.body + "\\pard After\\par}", c.caret);
        for (const Press& k : c.keys)
            key(k.code, k.modifiers);
        EXPECT_EQ(paragraph_texts(ctrl->GetRTF()), c.paragraphs) << ctrl->GetRTF();
        text().SetInsertionPointEnd();
        settle();
        expect_screen_shows_what_prints(c.name);
    }
};

// Up and Down keep to the caret's column, as in a word processor: Down goes to the next line
// of the caret's cell, from its last line to the same cell of the next row, whatever the
// other cells of the rows hold; Up the reverse. Out of a row and into one, the caret goes to
// the line where it stands nearest its column.
TEST_F(RtfEditorTableKeysTest, UpAndDownKeepTheCaretsColumn)
{
    // Its first row two lines tall, its middle cell two lines, laid out one after the other.
    const std::string tall = three_cells("A1", "B1\\line Bx", "C1") + three_cells("A2", "B2", "C2");
    const std::string two_tall = three_cells("A1\\line Ax", "B1\\line Bx\\line By", "C1") +
                                 three_cells("A2", "B2", "C2");
    const Press down{WXK_DOWN}, up{WXK_UP};
    const TableKeysCase cases[] = {
        {"down-to-the-next-row",
         kThreeByThree,
         kInB1,
         {down, {'M'}},
         {"[A1][B1][C1]", "[A2][BM2][C2]", "[A3][B3][C3]", "After"}},
        {"down-twice",
         kThreeByThree,
         kInB1,
         {down, down, {'M'}},
         {"[A1][B1][C1]", "[A2][B2][C2]", "[A3][BM3][C3]", "After"}},
        {"up-from-the-last-row",
         kThreeByThree,
         kInB3,
         {up, {'M'}},
         {"[A1][B1][C1]", "[A2][BM2][C2]", "[A3][B3][C3]", "After"}},
        // (after the M the caret stands right of the end of B2 and B1)
        {"down-through-a-cells-lines",
         tall,
         4,
         {down, {'M'}, down, {'N'}},
         {"[A1][B1\nBMx][C1]", "[A2][B2N][C2]", "After"}},
        {"up-through-a-cells-lines", tall, 17, {up, {'M'}, up, {'N'}}, {"[A1][B1N\nBMx][C1]", "[A2][B2][C2]", "After"}},
        {"down-from-a-short-cell-of-a-tall-row",
         tall,
         0,
         {down, {'M'}},
         {"[A1][B1\nBx][C1]", "[MA2][B2][C2]", "After"}},
        {"up-into-a-short-cell-of-a-tall-row", tall, 19, {up, {'M'}}, {"[A1][B1\nBx][MC1]", "[A2][B2][C2]", "After"}},
        {"down-into-a-row",
         "\\pard\\f0\\fs24 Before\\par " + kThreeByThree,
         0,
         {down, {'M'}},
         {"Before", "[MA1][B1][C1]", "[A2][B2][C2]", "[A3][B3][C3]", "After"}},
        {"down-out-of-the-last-row",
         kThreeByThree,
         kInB3,
         {down, {'M'}},
         {"[A1][B1][C1]", "[A2][B2][C2]", "[A3][B3][C3]", "AfterM"}},
        // A row whose first two cells hold two and three lines, as tall as its taller cell.
        {"down-from-a-short-cells-last-line",
         two_tall,
         3,
         {down, {'M'}},
         {"[A1\nAx][B1\nBx\nBy][C1]", "[MA2][B2][C2]", "After"}},
        {"down-through-the-taller-cell",
         two_tall,
         6,
         {down, down, down, {'M'}},
         {"[A1\nAx][B1\nBx\nBy][C1]", "[A2][MB2][C2]", "After"}},
        {"up-into-a-short-cell", two_tall, 19, {up, {'M'}}, {"[A1\nMAx][B1\nBx\nBy][C1]", "[A2][B2][C2]", "After"}},
    };
    for (const TableKeysCase& c : cases)
        run(c);
}

// A selection across rows acts as one across a row's cells: Delete, typing over it, Ctrl+X
// and pasting over it empty each cell's selected text and remove the rows it takes whole,
// what is typed or pasted going into its first cell; Ctrl+X puts it on the clipboard.
TEST_F(RtfEditorTableKeysTest, ASelectionAcrossRowsEmptiesEachCell)
{
    const Press select{WXK_DOWN, wxMOD_SHIFT};
    const TableKeysCase cases[] = {
        {"delete-across-rows",
         kThreeByThree,
         kInB1,
         {select, {WXK_DELETE}},
         {"[A1][B][]", "[][2][C2]", "[A3][B3][C3]", "After"}},
        {"typed-over-rows",
         kThreeByThree,
         kInB1,
         {select, {'Z'}},
         {"[A1][BZ][]", "[][2][C2]", "[A3][B3][C3]", "After"}},
        {"cut-across-rows",
         kThreeByThree,
         kInB1,
         {select, {'x', wxMOD_CONTROL}},
         {"[A1][B][]", "[][2][C2]", "[A3][B3][C3]", "After"}},
        {"pasted-over-rows",
         kThreeByThree,
         kInB1,
         {select, {'v', wxMOD_CONTROL}},
         {"[A1][BP][]", "[][2][C2]", "[A3][B3][C3]", "After"}},
        {"a-row-taken-whole-goes",
         kThreeByThree,
         kInB1,
         {select, select, {WXK_DELETE}},
         {"[A1][B][]", "[][3][C3]", "After"}},
        {"undone",
         kThreeByThree,
         kInB1,
         {select, select, {WXK_DELETE}, {'z', wxMOD_CONTROL}},
         {"[A1][B1][C1]", "[A2][B2][C2]", "[A3][B3][C3]", "After"}},
        // (an empty paragraph alone before a row stays, which undo could not give back whole;
        // from it Down goes to the next row's first cell)
        {"over-an-empty-paragraph",
         three_cells("A1", "B1", "C1") + "\\pard\\par" + three_cells("A2", "B2", "C2"),
         kInB1,
         {select, select, {WXK_DELETE}},
         {"[A1][B][]", "", "[A2][B2][C2]", "After"}},
        {"over-an-empty-paragraph-undone",
         three_cells("A1", "B1", "C1") + "\\pard\\par" + three_cells("A2", "B2", "C2"),
         kInB1,
         {select, select, {WXK_DELETE}, {'z', wxMOD_CONTROL}},
         {"[A1][B1][C1]", "", "[A2][B2][C2]", "After"}},
        {"from-a-paragraph-into-a-row",
         "\\pard\\f0\\fs24 Before\\par " + kThreeByThree,
         6,
         {select, {WXK_DELETE}},
         {"Before", "[][B1][C1]", "[A2][B2][C2]", "[A3][B3][C3]", "After"}},
    };
    for (const TableKeysCase& c : cases) {
        clipboard.Clear();
        clipboard.Put("text/plain;charset=utf-8", "P");
        run(c);
        if (std::string(c.name) == "cut-across-rows") {
            const std::optional<std::vector<uint8_t>> cut = clipboard.Read("text/rtf", 1 << 20);
            const std::optional<std::vector<uint8_t>> plain = clipboard.Read("text/plain;charset=utf-8", 1 << 20);
            ASSERT_TRUE(cut.has_value());
            ASSERT_TRUE(plain.has_value());
            EXPECT_EQ(std::string(plain->begin(), plain->end()), "1\tC1\t\nA2\tB");
        }
    }
}

// A letter typed at the start of a cell's text takes the format of the cell's first letter,
// not that of the cell before it: after Home, and after a click before the first letter.
TEST_F(RtfEditorRowKeysTest, ALetterTypedAtACellsStartTakesItsFirstLettersFormat)
{
    struct Case {
        const char* name;
        std::string body;
        long start; // of the cell's text
        bool click; // else Home from inside the cell
    };
    const std::string school = "\\trowd\\trgaph108\\cellx2000\\cellx6500\\cellx8500\\pard\\intbl\\f0\\fs24 "
                               "Logo\\cell\\b\\fs32 Springfield\\b0\\fs24\\cell Date:\\cell\\row";
    const std::string first =
        "\\pard\\f0\\fs24 Before\\par\\trowd\\trgaph108\\cellx4000\\cellx8000\\pard\\intbl\\b\\fs32 "
        "Springfield\\b0\\fs24\\cell Date:\\cell\\row";
    const Case cases[] = {
        {"home-in-a-cell", school, 5, false},
        {"click-before-a-cells-first-letter", school, 5, true},
        {"home-in-a-rows-first-cell", first, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.body + "\\pard After\\par}", c.start);
        if (c.click) {
            // Where the caret stands before the first letter, clicked with the caret elsewhere.
            const wxPoint at = text().ClientToScreen(text().GetCaret()->GetPosition());
            const int height = text().GetCaret()->GetSize().y;
            text().SetInsertionPointEnd();
            settle();
            ASSERT_TRUE(input.MoveTo(at.x + 1, at.y + height / 2));
            ASSERT_TRUE(input.Click());
            ASSERT_TRUE(run_until([&] { return text().GetInsertionPoint() == c.start; }, 3000))
                << "the click put the caret at " << text().GetInsertionPoint();
            settle();
        } else {
            text().SetInsertionPoint(c.start + 3);
            key(WXK_HOME);
            ASSERT_EQ(text().GetInsertionPoint(), c.start);
        }
        key('H');
        const richtext::Document document = held_document();
        const auto row = std::find_if(document.paragraphs.begin(), document.paragraphs.end(),
                                      [](const richtext::Paragraph& p) { return !p.format.row.cells.empty(); });
        ASSERT_NE(row, document.paragraphs.end());
        const std::vector<std::string> cells = cells_of(*row);
        const size_t cell = std::find(cells.begin(), cells.end(), "HSpringfield") - cells.begin();
        ASSERT_LT(cell, cells.size()) << ctrl->GetRTF();
        const std::vector<std::vector<richtext::Run>> runs = richtext::cell_runs(row->runs);
        for (const richtext::Run& run : runs[cell])
            if (run.text.find_first_not_of(U"\t") != std::u32string::npos) {
                EXPECT_EQ(run.format.half_points, 32) << ctrl->GetRTF();
                EXPECT_TRUE(run.format.bold) << ctrl->GetRTF();
            }
        text().SetInsertionPointEnd();
        settle();
        expect_screen_shows_what_prints(c.name);
    }
}

// A click anywhere in a cell's box puts the caret in that cell: in the blank room before a
// centred or right-aligned line's text at its first letter, on a list item's label or between
// it and the item's text at the item's first letter, after a line's end at its end.
TEST_F(RtfEditorRowKeysTest, AClickPutsTheCaretInTheCellClicked)
{
    struct Case {
        const char* name;
        std::string row;
        const char* from;               // the text from whose first letter, as shown, the click is measured
        int right;                      // pixels right of that letter
        std::vector<std::string> typed; // the cells after a Q typed where the click put the caret
    };
    const std::string aligned = "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl\\f0\\fs24 "
                                "A1\\cell\\pard\\intbl\\qc B1\\cell\\pard\\intbl\\qr C1\\cell\\row";
    const std::string bulleted = "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\f0\\fs24 A1\\cell\\pard\\intbl"
                                 "{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\'B7}}\\fi-360\\li360 Item\\cell\\row";
    const std::string numbered =
        "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\f0\\fs24 A1\\cell\\pard\\intbl"
        "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart1\\pndec{\\pntxta.}}"
        "\\fi-360\\li360 First\\cell\\row";
    const Case cases[] = {
        {"click-before-centred", aligned, "B1", -40, {"A1", "QB1", "C1"}},
        {"click-before-right-aligned", aligned, "C1", -60, {"A1", "B1", "QC1"}},
        {"click-after-a-lines-end", aligned, "A1", 60, {"A1Q", "B1", "C1"}},
        {"click-between-bullet-and-text", bulleted, "Item", -10, {"A1", "QItem"}},
        {"click-on-a-label", numbered, "First", -20, {"A1", "QFirst"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.row + "\\pard After \\par}", 0);
        text().SetInsertionPoint(long(text().GetValue().find(c.from)));
        settle();
        const wxPoint at = text().ClientToScreen(text().GetCaret()->GetPosition());
        const int height = text().GetCaret()->GetSize().y;
        text().SetInsertionPointEnd();
        settle();
        const long before = text().GetInsertionPoint();
        ASSERT_TRUE(input.MoveTo(at.x + c.right, at.y + height / 2));
        ASSERT_TRUE(input.Click());
        ASSERT_TRUE(run_until([&] { return text().GetInsertionPoint() != before; }, 3000)) << "the click never came";
        settle();
        key('Q');
        EXPECT_EQ(row_cells(ctrl->GetRTF()), c.typed) << ctrl->GetRTF();
        text().SetInsertionPointEnd();
        settle();
        expect_screen_shows_what_prints(c.name);
    }
}

// Copying the end of one of a cell's paragraphs with the text on either side keeps the
// paragraph's end: pasted, it gives two paragraphs again.
TEST_F(RtfEditorRowKeysTest, CopyingAcrossACellsParagraphsKeepsTheirBreak)
{
    load(kRtfHead +
             "\\trowd\\trgaph108\\cellx3000\\pard\\intbl\\qc\\f0\\fs24 Centre\\par\\pard\\intbl\\qr Right\\cell\\row"
             "\\pard After\\par}",
         3);
    for (int i = 0; i < 5; ++i)
        key(WXK_RIGHT, wxMOD_SHIFT);
    ASSERT_TRUE(input.Key('c', wxMOD_CONTROL));
    ASSERT_TRUE(run_until([&] { return clipboard.Read("text/rtf", 1 << 20).has_value(); }));
    const std::optional<std::vector<uint8_t>> copied = clipboard.Read("text/rtf", 1 << 20);
    const std::string rtf(copied->begin(), copied->end());
    const richtext::Document pasted = richtext::read_rtf(rtf);
    std::u32string text;
    for (const richtext::Paragraph& paragraph : pasted.paragraphs) {
        for (const richtext::Run& run : paragraph.runs)
            text += run.text;
        text += U'/';
    }
    EXPECT_TRUE(text.find(U"tre\rR") != std::u32string::npos || text.find(U"tre/R") != std::u32string::npos ||
                text.find(U"tre\nR") != std::u32string::npos)
        << rtf;
}

// The alignments (L, C, R, J) of each paragraph of each cell of the row, the cells apart by "|".
std::string cell_aligns(const richtext::Paragraph& row)
{
    const std::vector<std::vector<richtext::Run>> runs = richtext::cell_runs(row.runs);
    std::string out;
    for (size_t i = 0; i < row.format.row.cells.size(); ++i) {
        out += i ? "|" : "";
        for (const richtext::Paragraph& p : richtext::cell_paragraphs(
                 row.format.row.cells[i], row, i < runs.size() ? runs[i] : std::vector<richtext::Run>{}))
            out += "LCRJ"[int(p.format.align)];
    }
    return out;
}

// Cell paragraphs copied and pasted as a row of their own keep their alignments, from
// whichever cell and paragraph the selection starts in; the pasted row's first cell is as
// wide as the cell copied.
TEST_F(RtfEditorRowKeysTest, CopiedCellParagraphsPastedAsARowKeepTheirAlignment)
{
    struct Case {
        const char* name;
        std::string row;
        long caret;         // the selection's start
        int selected;       // letters selected from there
        const char* cells;  // of the pasted row: paragraph_texts()
        const char* aligns; // of the pasted row: cell_aligns()
        int width;          // of its first cell (twips)
        bool shownAsPrinted = true;
    };
    const std::string head = "\\trowd\\trgaph108\\cellx2000\\cellx5000\\pard\\intbl\\f0\\fs24 ";
    const Case cases[] = {
        {"from-a-cells-first-paragraph", head + "\\qc Centre\\par\\pard\\intbl\\qr Right\\cell x\\cell\\row", 3, 5,
         "[tre|R]", "CR", 2000},
        {"from-a-cells-second-paragraph",
         head + "Left\\par\\pard\\intbl\\qc Centre\\par\\pard\\intbl\\qr Right\\cell x\\cell\\row", 8, 5, "[tre|R]",
         "CR", 2000},
        {"from-the-second-cell", head + "\\qr x\\cell\\pard\\intbl\\qc Centre\\par\\pard\\intbl\\qr Right\\cell\\row",
         5, 5, "[tre|R]", "CR", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.row + "\\pard After\\par}", c.caret);
        for (int i = 0; i < c.selected; ++i)
            key(WXK_RIGHT, wxMOD_SHIFT);
        key('c', wxMOD_CONTROL);
        key(WXK_END, wxMOD_CONTROL);
        key(WXK_HOME);
        key('v', wxMOD_CONTROL);
        const richtext::Document document = held_document();
        ASSERT_EQ(document.paragraphs.size(), 3u) << ctrl->GetRTF();
        const richtext::Paragraph& pasted = document.paragraphs[1];
        EXPECT_EQ(paragraph_texts(ctrl->GetRTF())[1], c.cells) << ctrl->GetRTF();
        EXPECT_EQ(cell_aligns(pasted), c.aligns) << ctrl->GetRTF();
        ASSERT_EQ(pasted.format.row.cells.size(), 1u);
        EXPECT_EQ(pasted.format.row.cells[0].right - pasted.format.row.left, c.width);
        if (c.shownAsPrinted) {
            text().SetInsertionPointEnd();
            settle();
            expect_screen_shows_what_prints(c.name);
        }
    }
}

// A table LibreOffice copies ends with the paragraph that follows a table there: pasted
// between paragraphs or into a cell, it leaves no empty line; into a cell its rows are the
// cell's lines, its cells apart by tabs.
TEST_F(RtfEditorRowKeysTest, ATablePastedFromLibreOfficeLeavesNoEmptyLine)
{
    // As LibreOffice 7.4 writes two rows of two cells (its borders left out).
    const std::string cell =
        "\\clpadfl3\\clpadl28\\clpadft3\\clpadt28\\clpadfb3\\clpadb28\\clpadfr3\\clpadr28\\clvertalc";
    const std::string row =
        "\\trowd\\trql\\ltrrow\\trpaddft3\\trpaddt0\\trpaddfl3\\trpaddl0\\trpaddfb3\\trpaddb0\\trpaddfr3"
        "\\trpaddr0" +
        cell + "\\cellx676" + cell + "\\cellx1277";
    const std::string contents =
        "\\pard\\plain \\s20\\loch\\nowidctlpar\\noline\\intbl\\ql\\nowidctlpar\\noline\\ltrpar{\\loch\n";
    const std::string table =
        "{\\rtf1\\ansi\\deff3\\adeflang1025\n{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
        "{\\f3\\froman\\fprq2\\fcharset0 Liberation Serif{\\*\\falt Times New Roman};}}\n"
        "{\\stylesheet{\\s0\\snext0\\ltrch\\lang1033\\loch\\nowidctlpar\\ltrpar\\cf0\\f3\\fs24 Normal;}\n"
        "{\\s16\\sbasedon0\\snext16\\loch\\sl276\\slmult1\\sb0\\sa140 Text Body;}\n"
        "{\\s20\\sbasedon0\\snext20\\loch\\nowidctlpar\\noline Table Contents;}\n}"
        "\\deftab709\\sectd\\sbknone\\pgndec\n" +
        row + "\\pgndec" + contents + "One}\\cell" + contents + "Two}\\cell\\row\\pard" + row + contents +
        "Three}\\cell" + contents +
        "Four}\\cell\\row\\pard\\pard\\plain \\s16\\loch\\sl276\\slmult1\\sb0\\sa140\\sl276\\slmult1\\ql\\sb0\\sa140\\ltrpar"
        "\\loch\n\n\\par }";
    struct Case {
        const char* name;
        std::string body;
        long caret;
        std::vector<std::string> paragraphs; // paragraph_texts()
    };
    const Case cases[] = {
        {"between-paragraphs",
         "\\pard\\f0\\fs24 Before\\par\\pard After\\par",
         6,
         {"Before", "[One][Two]", "[Three][Four]", "After"}},
        {"into-a-cell",
         "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\f0\\fs24 X\\cell Y\\cell\\row\\pard After\\par",
         1,
         {"[XOne\tTwo\nThree\tFour][Y]", "After"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.body + "}", c.caret);
        clipboard.Clear();
        clipboard.Put("text/rtf", table);
        key('v', wxMOD_CONTROL);
        EXPECT_EQ(paragraph_texts(ctrl->GetRTF()), c.paragraphs) << ctrl->GetRTF();
        text().SetInsertionPointEnd();
        settle();
        expect_screen_shows_what_prints(std::string("libreoffice-") + c.name);
    }
}

// A cell's line is read in its paragraph's direction: a left-to-right paragraph that
// starts with a Hebrew word shows it on the left, a right-to-left one that starts with
// Latin letters shows them on the right; loaded and with a letter typed at the line's end.
TEST_F(RtfEditorRowKeysTest, ACellsLineIsShownInItsParagraphsDirection)
{
    const std::string cell = "\\trowd\\trgaph108\\cellx4000\\cellx7000\\pard\\intbl\\f0\\fs24 ";
    const RowKeysCase cases[] = {
        {"hebrew-first-left-to-right",
         cell + "\\u1513? abc\\cell x\\cell\\row",
         0,
         {{WXK_END}, {'d'}},
         {"\xD7\xA9 abcd", "x"}},
        {"question-left-to-right",
         cell + "\\u1513?\\u1488?\\u1500?\\u1492? 1: x+2=5\\cell x\\cell\\row",
         0,
         {{WXK_END}, {'y'}},
         {"\xD7\xA9\xD7\x90\xD7\x9C\xD7\x94 1: x+2=5y", "x"}},
        {"latin-first-right-to-left",
         cell + "\\rtlpar abc \\u1513?\\u1500?\\cell x\\cell\\row",
         0,
         {{WXK_END}, {'q'}},
         {"abc \xD7\xA9\xD7\x9Cq", "x"}},
    };
    for (const RowKeysCase& c : cases) {
        // The words of the first cell's line as loaded, in the order print shows them.
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.row + "\\pard After \\par}", c.caret);
        text().SetInsertionPointEnd();
        settle();
        const std::string name = std::string(c.name) + "-order";
        expect_screen_shows_what_prints(name);
        wxImage shown, printed;
        ASSERT_TRUE(shown.LoadFile(wxString::FromUTF8(testing::TempDir() + "/" + name + "-repainted.png")));
        ASSERT_TRUE(printed.LoadFile(wxString::FromUTF8(testing::TempDir() + "/" + name + "-print.png")));
        const std::vector<int> words = ink_stretches(printed, 180);
        const std::vector<int> shown_words = ink_stretches(shown, 180);
        ASSERT_EQ(shown_words.size(), words.size());
        for (size_t i = 0; i < words.size(); ++i)
            EXPECT_NEAR(shown_words[i], words[i], 2) << "stretch " << i;
        run(c);
    }
}

// On which side of the other marks of the last word of the picture's first line of text a
// mark shorter than they stands ("1." or ".1"): -1 on their left, 1 on their right, 0 when
// the word is not two marks with a blank column between.
int short_mark_side(const wxImage& image)
{
    const wxPoint origin = uitest::ink_origin(image);
    if (origin.x < 0)
        return 0;
    std::vector<int> tops(size_t(image.GetWidth()), INT_MAX), feet(size_t(image.GetWidth()), -1);
    for (int y = origin.y; y < std::min(image.GetHeight(), origin.y + 14); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160) {
                tops[size_t(x)] = std::min(tops[size_t(x)], y);
                feet[size_t(x)] = std::max(feet[size_t(x)], y);
            }
    // The marks of the last word, from the right: their heights.
    std::vector<int> heights;
    int top = INT_MAX, foot = -1, blank = 0;
    int x = image.GetWidth() - 1;
    while (x >= 0 && feet[size_t(x)] < 0)
        --x;
    for (; x >= 0 && blank <= 3; --x) {
        if (feet[size_t(x)] < 0) {
            if (foot >= 0)
                heights.push_back(foot - top + 1);
            top = INT_MAX;
            foot = -1;
            ++blank;
            continue;
        }
        blank = 0;
        top = std::min(top, tops[size_t(x)]);
        foot = std::max(foot, feet[size_t(x)]);
    }
    if (foot >= 0)
        heights.push_back(foot - top + 1);
    if (heights.size() != 2 || heights[0] == heights[1])
        return 0;
    return heights[0] < heights[1] ? 1 : -1;
}

// A right-to-left numbered item's label is shown in its reading order, as print shows it:
// ".1" at its right.
TEST_F(RtfEditorRowKeysTest, ARightToLeftItemsLabelIsShownInItsReadingOrder)
{
    load(
        kRtfHead +
            "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\rtlpar\\qr{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody"
            "\\pnf0\\pnindent360\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li360\\f0\\fs24 \\u1513?\\u1500?\\u1493?\\u1501?"
            "\\cell\\pard\\intbl\\cell\\row\\pard After \\par}",
        0);
    text().SetInsertionPointEnd();
    settle();
    expect_screen_shows_what_prints("rtl-label");
    wxImage shown, printed;
    ASSERT_TRUE(shown.LoadFile(wxString::FromUTF8(testing::TempDir() + "/rtl-label-repainted.png")));
    ASSERT_TRUE(printed.LoadFile(wxString::FromUTF8(testing::TempDir() + "/rtl-label-print.png")));
    ASSERT_EQ(short_mark_side(printed), -1) << "print shows no \".1\"";
    EXPECT_EQ(short_mark_side(shown), -1);
}

// A right-to-left list item outside a table is shown mirrored, as print shows it: a bullet
// at the right margin, a number just right of the text, reading ".1"; the text where print
// puts it.
TEST_F(RtfEditorRowKeysTest, ARightToLeftListItemIsShownMirroredAsPrinted)
{
    const std::string hebrew = "\\f0\\fs24 \\u1513?\\u1500?\\u1493?\\u1501? \\u1506?\\u1493?\\u1500?\\u1501?";
    struct Case {
        const char* name;
        std::string item;
        bool number; // the label is "1."
    };
    const Case cases[] = {
        {"numbered",
         "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart1\\pndec{\\pntxta.}}"
         "\\fi-360\\li360",
         true},
        {"bulleted", "{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\'B7}}\\fi-360\\li360", false},
        {"numbered-right-aligned",
         "\\qr{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart1\\pndec{\\pntxta.}}"
         "\\fi-360\\li720",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("rtl-item-") + c.name;
        load(kRtfHead + "\\pard\\rtlpar" + c.item + hebrew + "\\par\\pard\\f0\\fs24 After\\par}", 0);
        text().SetInsertionPointEnd();
        settle();
        expect_screen_shows_what_prints(name);
        if (!c.number)
            continue;
        wxImage shown, printed;
        ASSERT_TRUE(shown.LoadFile(wxString::FromUTF8(testing::TempDir() + "/" + name + "-repainted.png")));
        ASSERT_TRUE(printed.LoadFile(wxString::FromUTF8(testing::TempDir() + "/" + name + "-print.png")));
        ASSERT_EQ(short_mark_side(printed), -1) << "print shows no \".1\"";
        EXPECT_EQ(short_mark_side(shown), -1) << "the editor shows no \".1\" where print does";
    }
}

// After right-to-left letters the caret stands on their left, where the next one goes.
TEST_F(RtfEditorRowKeysTest, TheCaretStandsWhereTheNextLetterGoes)
{
    struct CaretCase {
        const char* name;
        std::string row;
    };
    const CaretCase cases[] = {
        {"left-to-right-cell", "\\trowd\\trgaph108\\cellx4000\\cellx7000\\pard\\intbl\\f0\\fs24 "
                               "\\u1513?\\u1500?\\u1493?\\u1501?\\cell x\\cell\\row"},
        {"right-to-left-cell", "\\trowd\\trgaph108\\cellx4000\\cellx7000\\pard\\intbl\\rtlpar\\f0\\fs24 "
                               "\\u1513?\\u1500?\\u1493?\\u1501?\\cell x\\cell\\row"},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.row + "\\pard After\\par}", 0);
        key(WXK_END);
        ASSERT_EQ(text().GetInsertionPoint(), 4);
        // The word's ink on the caret's line, the caret left out.
        const wxImage shown = screen(std::string(c.name) + "-caret");
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(text().GetHandle()), &x, &y);
        const wxRect caret(text().ClientToScreen(text().GetCaret()->GetPosition()) - wxPoint(x, y),
                           text().GetCaret()->GetSize());
        int left = shown.GetWidth(), right = -1;
        for (int row = caret.y; row < caret.y + caret.height && row < shown.GetHeight(); ++row)
            for (int column = 0; column < std::min(200, shown.GetWidth()); ++column)
                if (shown.GetRed(column, row) + shown.GetGreen(column, row) + shown.GetBlue(column, row) < 3 * 160) {
                    left = std::min(left, column);
                    right = std::max(right, column);
                }
        ASSERT_LT(left, right) << "no ink on the caret's line";
        EXPECT_LE(std::abs(caret.x - left), 6)
            << "the caret at " << caret.x << ", the word from " << left << " to " << right;
    }
}

} // namespace
