// Keys on the header editor's table rows, pressed on the keyboard (XTest) on an X screen
// under a window manager: End and Home stay in the caret's cell, a cell's line with
// right-to-left letters is shown in the order of its paragraph, the caret stands where the
// next letter goes, and a selection across cells is copied, cut, deleted and typed over as
// a word processor does. After the keys, what the editor holds (its RTF) is checked, and
// what the screen shows against a repaint and against print.
#include "rtf_editor_on_screen.h"

#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/utf8_append.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using uitest::kRtfHead;
using uitest::RtfEditorOnScreenTest;

// The texts of the cells of the first row of the text, its cells' paragraphs ended by "|".
std::vector<std::string> row_cells(const wxString& rtf)
{
    std::vector<std::string> cells(1);
    for (const richtext::Paragraph& paragraph : richtext::read_rtf(rtf).paragraphs) {
        if (paragraph.format.row.cells.empty())
            continue;
        for (const richtext::Run& run : paragraph.runs)
            for (const char32_t c : run.text) {
                if (c == richtext::kCellEnd)
                    cells.emplace_back();
                else if (c == richtext::kCellParagraphEnd)
                    cells.back() += "|";
                else
                    gfx::append_utf8(cells.back(), c);
            }
        break;
    }
    cells.pop_back();
    return cells;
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
