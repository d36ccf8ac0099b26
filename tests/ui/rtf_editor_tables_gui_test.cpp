// Tables in the header editor on a display: Delete, Backspace, typing (after a row's last
// cell it goes into that cell), Enter and Tab at each edge of a pasted table, deleting or cutting a selection and
// pasting next to or into a row keep its rows rows (no paragraph is pulled into a row, no row turns into text, no cells
// join), what the editor holds is what prints (the RTF it gives read back), and undo brings back what was there.
#include "platform/clipboard/clipboard_source.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window_capture.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"
#include "rtf_editor_probe.h"
#include "x_windows.h"

#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two rows of three cells between two paragraphs, as a word processor puts them on the
// clipboard.
const std::string kTable = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}\\pard\\f0\\fs24 Before\\par\n"
                           "\\trowd\\trgaph108\\trleft0\\clbrdrt\\brdrs\\cellx2000\\cellx4000\\cellx6000"
                           "\\pard\\intbl A1\\cell B1\\cell C1\\cell\\row\n"
                           "\\trowd\\trgaph108\\trleft0\\cellx2000\\cellx4000\\cellx6000"
                           "\\pard\\intbl A2\\cell B2\\cell C2\\cell\\row\n"
                           "\\pard After\\par}";

// Each paragraph's text, cell ends shown as '|', line breaks as '/', the ends of a cell's
// paragraphs as '#', a row's paragraph led by its number of cells: "3:A1|B1|C1|".
std::vector<std::string> shape(const richtext::Document& doc)
{
    std::vector<std::string> out;
    for (const richtext::Paragraph& p : doc.paragraphs) {
        std::string line = p.format.row.cells.empty() ? "" : std::to_string(p.format.row.cells.size()) + ":";
        for (const richtext::Run& run : p.runs)
            for (char32_t c : run.text)
                line += c == richtext::kCellEnd            ? '|'
                        : c == richtext::kCellParagraphEnd ? '#'
                        : c == '\n'                        ? '/'
                        : c == '\t'                        ? '>'
                                                           : char(c);
        out.push_back(line);
    }
    return out;
}

const std::vector<std::string> kLoaded = {"Before", "3:A1|B1|C1|", "3:A2|B2|C2|", "After"};

enum class Key { Delete, Backspace, Enter, Tab, ShiftTab, TypeX, End, Up, Down };

class RtfEditorTablesTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tables", wxDefaultPosition, wxSize(900, 400));
        // With its toolbar, as in the "Test Headers" dialog.
        ctrl = new Quizmint::RTFCtrl(frame, true);
        ctrl->SetSize(0, 0, 880, 360);
        frame->Show();
        reload();
    }
    void TearDown() override { frame->Destroy(); }

    Quizmint::RTFTextCtrl& text() const { return *static_cast<Quizmint::RTFTextCtrl*>(ctrl->GetTextCtrl()); }

    // The position of the text's first occurrence, plus an offset.
    long at(const char* found, long offset = 0) const
    {
        const size_t where = text().GetValue().find(found);
        EXPECT_NE(where, wxString::npos) << found;
        return long(where) + offset;
    }

    void press(Key key)
    {
        // The toolkit moves the caret on the key's press, and types on its character.
        wxKeyEvent event(key == Key::End || key == Key::Up || key == Key::Down ? wxEVT_KEY_DOWN : wxEVT_CHAR);
        switch (key) {
        case Key::Delete: event.m_keyCode = WXK_DELETE; break;
        case Key::Backspace: event.m_keyCode = WXK_BACK; break;
        case Key::Enter: event.m_keyCode = WXK_RETURN; break;
        case Key::ShiftTab: event.SetShiftDown(true); [[fallthrough]];
        case Key::Tab: event.m_keyCode = WXK_TAB; break;
        case Key::TypeX: event.m_keyCode = 'x'; break;
        case Key::End: event.m_keyCode = WXK_END; break;
        case Key::Up: event.m_keyCode = WXK_UP; break;
        case Key::Down: event.m_keyCode = WXK_DOWN; break;
        }
        event.m_uniChar = key == Key::TypeX ? 'x' : key == Key::Tab || key == Key::ShiftTab ? '\t' : 0;
        event.SetEventObject(&text());
        text().ProcessWindowEvent(event);
        text().LayoutContent();
    }

    void type(const char* chars)
    {
        for (; *chars; ++chars) {
            wxKeyEvent event(wxEVT_CHAR);
            event.m_keyCode = event.m_uniChar = wxChar(*chars);
            event.SetEventObject(&text());
            text().ProcessWindowEvent(event);
        }
        text().LayoutContent();
    }

    // Where the caret before the position is shown (window coordinates).
    wxPoint caret_at(long position) { return rtftest::caret_at(text(), position); }

    void click(const wxPoint& point) { rtftest::click_at(text(), point); }

    // Each click, at its point, puts the caret where it names.
    struct Click {
        const char* name;
        wxPoint point;
        long lands;
    };
    void expect_clicks_land(std::initializer_list<Click> clicks)
    {
        for (const Click& c : clicks) {
            SCOPED_TRACE(c.name);
            click(c.point);
            EXPECT_EQ(text().GetInsertionPoint(), c.lands);
        }
    }

    void reload()
    {
        ctrl->SetRTF(wxString::FromUTF8(kTable));
        text().CompleteLayout();
    }

    // The editor holds what was expected (nothing changed when nothing is expected), the
    // print shows it, and undo brings back the table as loaded.
    void expect_edit(const std::vector<std::string>& after)
    {
        text().LayoutContent();
        EXPECT_EQ(editor(), after.empty() ? kLoaded : after);
        EXPECT_EQ(printed(), editor());
        text().Undo();
        text().LayoutContent();
        EXPECT_EQ(editor(), kLoaded);
    }

    // The editor as it shows its text, after it painted; kept as `name`.png in the test's
    // folder.
    wxImage screenshot(const char* name)
    {
        const wxImage image = rtftest::painted_picture(text(), testing::TempDir() + "/" + name + ".png");
        EXPECT_TRUE(image.IsOk()) << name;
        return image;
    }

    // The dark pixels of each row of the rectangle (window coordinates), top to bottom.
    static std::vector<long> dark_rows(const wxImage& image, const wxRect& rect)
    {
        std::vector<long> rows;
        if (!image.IsOk())
            return rows;
        const wxRect inside = rect.Intersect(wxRect(image.GetSize()));
        for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
            long dark = 0;
            for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
                dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
            rows.push_back(dark);
        }
        return rows;
    }

    std::vector<std::string> editor() const { return shape(richtext::document_from_buffer(text().GetBuffer())); }
    // What prints: the RTF the editor gives, read back as the header's rendering reads it.
    std::vector<std::string> printed() const { return shape(richtext::read_rtf(ctrl->GetRTF())); }

    wxFrame* frame = nullptr;
    Quizmint::RTFCtrl* ctrl = nullptr;
    platform::MemoryClipboard clipboard;
    platform::ClipboardReplacement useClipboard{clipboard};
};

TEST_F(RtfEditorTablesTest, EachKeyAtEachEdgeKeepsTheRowsAndPrintsWhatTheEditorShows)
{
    struct Case {
        const char* name;
        const char* found; // the caret stands before this text, moved by the offset
        long offset;
        Key key;
        std::vector<std::string> after; // empty: nothing changes
    };
    const Case cases[] = {
        {"Delete just before a row", "A1", -1, Key::Delete, {}},
        {"Backspace at a row's start", "A1", 0, Key::Backspace, {}},
        {"Delete at a row's end", "A2", -1, Key::Delete, {}},
        {"Backspace at the second row's start", "A2", 0, Key::Backspace, {}},
        {"Delete at the last row's end", "After", -1, Key::Delete, {}},
        {"Backspace just after the table", "After", 0, Key::Backspace, {}},
        {"Delete at a cell's end", "B1", -1, Key::Delete, {}},
        {"Backspace at a cell's start", "B1", 0, Key::Backspace, {}},
        {"Delete in an empty cell's place", "C1", 2, Key::Delete, {}},
        {"Delete at a cell's start", "B1", 0, Key::Delete, {"Before", "3:A1|1|C1|", "3:A2|B2|C2|", "After"}},
        {"Backspace at a cell's end", "B1", 2, Key::Backspace, {"Before", "3:A1|B|C1|", "3:A2|B2|C2|", "After"}},
        {"Delete just after the table", "After", 0, Key::Delete, {"Before", "3:A1|B1|C1|", "3:A2|B2|C2|", "fter"}},
        {"Backspace just before the table", "A1", -1, Key::Backspace, {"Befor", "3:A1|B1|C1|", "3:A2|B2|C2|", "After"}},
        {"Typing in a cell", "B1", 1, Key::TypeX, {"Before", "3:A1|Bx1|C1|", "3:A2|B2|C2|", "After"}},
        {"Typing at a row's start", "A1", 0, Key::TypeX, {"Before", "3:xA1|B1|C1|", "3:A2|B2|C2|", "After"}},
        {"Typing at a row's end", "A2", -1, Key::TypeX, {"Before", "3:A1|B1|C1x|", "3:A2|B2|C2|", "After"}},
        {"Enter in a cell", "B1", 1, Key::Enter, {"Before", "3:A1|B/1|C1|", "3:A2|B2|C2|", "After"}},
        {"Enter at a row's start", "A1", 0, Key::Enter, {"Before", "3:/A1|B1|C1|", "3:A2|B2|C2|", "After"}},
        {"Enter at the last row's end", "After", -1, Key::Enter, {"Before", "3:A1|B1|C1|", "3:A2|B2|C2|", "", "After"}},
        {"Enter at a row's end", "A2", -1, Key::Enter, {"Before", "3:A1|B1|C1|", "", "3:A2|B2|C2|", "After"}},
        {"Enter just before the table", "A1", -1, Key::Enter, {"Before", "", "3:A1|B1|C1|", "3:A2|B2|C2|", "After"}},
        {"Tab in a cell", "B1", 1, Key::Tab, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        ASSERT_EQ(editor(), kLoaded);
        text().SetInsertionPoint(at(c.found, c.offset));
        press(c.key);
        expect_edit(c.after);
        text().Redo();
        text().LayoutContent();
        EXPECT_EQ(editor(), c.after.empty() ? kLoaded : c.after);
    }
}

TEST_F(RtfEditorTablesTest, ACellsLinesStackInItsColumnAndTheCaretAndClicksGoWhereTheLettersAreShown)
{
    text().SetInsertionPoint(at("A1", 2));
    press(Key::Enter);
    type("new");
    press(Key::Tab);
    type("tb");
    ASSERT_EQ(editor(), std::vector<std::string>({"Before", "3:A1/new|tbB1|C1|", "3:A2|B2|C2|", "After"}));
    EXPECT_EQ(printed(), editor());

    // "new" under A1; the other cells on A1's line, each right of the widest line before it.
    const wxPoint a1 = caret_at(at("A1")), a1_end = caret_at(at("A1", 2)), below = caret_at(at("new")),
                  new_end = caret_at(at("new", 3)), tb = caret_at(at("tbB1")), b1_end = caret_at(at("tbB1", 4)),
                  c1 = caret_at(at("C1"));
    EXPECT_EQ(below.x, a1.x);
    EXPECT_GT(below.y, a1.y);
    for (const wxPoint& cell : {tb, c1})
        EXPECT_EQ(cell.y, a1.y);
    EXPECT_GT(tb.x, std::max(a1_end.x, new_end.x));
    EXPECT_GT(c1.x, b1_end.x);
    // The next row starts below the row's tallest cell.
    EXPECT_GT(caret_at(at("A2")).y, below.y);

    const int line = below.y - a1.y;
    const wxPoint tb_mid((tb.x + caret_at(at("tbB1", 2)).x) / 2 + 1, a1.y + line / 2);
    expect_clicks_land({
        {"between t and b", tb_mid, at("tbB1", 1)},
        {"right of A1 in its column", {a1_end.x + 3, a1.y + line / 2}, at("A1", 2)},
        {"right of new in its column", {new_end.x + 3, below.y + line / 2}, at("new", 3)},
        {"under the cell's one line", {tb_mid.x, below.y + line / 2}, at("tbB1", 1)},
    });
}

// A row whose two cells both hold several lines is as tall as its taller cell, as print
// lays it out: the paragraph after it starts right below that cell's last line, and the
// caret and clicks go where each cell's letters are shown, on the row and below it.
TEST_F(RtfEditorTablesTest, ARowOfTallCellsIsAsTallAsItsTallestCell)
{
    ctrl->SetRTF(
        wxString::FromUTF8("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}"
                           "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl\\f0\\fs24 A1\\par Ax\\cell B1\\par "
                           "Bx\\par By\\cell\\row\\pard\\f0\\fs24 After\\par}"));
    text().CompleteLayout();
    const wxPoint a1 = caret_at(at("A1")), ax = caret_at(at("Ax")), b1 = caret_at(at("B1")), bx = caret_at(at("Bx")),
                  by = caret_at(at("By")), after = caret_at(at("After"));
    const int line = ax.y - a1.y;
    ASSERT_GT(line, 0);
    EXPECT_EQ(b1.y, a1.y);
    EXPECT_EQ(bx.y, ax.y);
    // (each line where print puts it: a line's pixels are print's height rounded, a pixel
    // more or less from line to line)
    EXPECT_NEAR(by.y, ax.y + line, 1);
    EXPECT_NEAR(after.y, by.y + line, 1) << "a row of lines in two cells ends below its tallest cell";

    expect_clicks_land({
        {"on Ax", {ax.x + 1, ax.y + line / 2}, at("Ax")},
        {"on Bx", {bx.x + 1, bx.y + line / 2}, at("Bx")},
        {"on By", {by.x + 1, by.y + line / 2}, at("By")},
        {"under Ax, beside By", {ax.x + 1, by.y + line / 2}, at("Ax")},
        {"on After", {after.x + 1, after.y + line / 2}, at("After")},
    });
}

// A numbered item in a cell shows its text after its label and the label's tab, as it
// prints: the caret at the item's start stands right of the label, and a click on the label
// puts it there.
TEST_F(RtfEditorTablesTest, ACellsListItemsTextStandsAfterItsLabel)
{
    ctrl->SetRTF(wxString::FromUTF8(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl"
        "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li360\\f0\\fs24 "
        "First\\par\\pard\\intbl Plain\\cell B1\\cell\\row\\pard After\\par}"));
    text().CompleteLayout();
    const wxPoint first = caret_at(at("First")), first_end = caret_at(at("First", 5)), plain = caret_at(at("Plain"));
    const int line = plain.y - first.y;
    ASSERT_GT(line, 0);
    // (a quarter of an inch of indent, the label's tab reaching to it)
    EXPECT_GT(first.x, plain.x + 15);
    expect_clicks_land({
        {"on the label", {plain.x + 2, first.y + line / 2}, at("First")},
        {"right of the item's text", {first_end.x + 3, first.y + line / 2}, at("First", 5)},
        {"on the plain paragraph", {plain.x + 1, plain.y + line / 2}, at("Plain")},
    });
}

// A teacher filling in a "Name: | Class: | Date:" header: End in the last cell, a click
// right of the row's text or the caret after its last cell put what is typed into the last
// cell, with no bell; the caret is shown where the letter goes.
TEST_F(RtfEditorTablesTest, EndOrAClickAfterARowsTextTypesIntoItsLastCell)
{
    uitest::BellCounter bells;
    ASSERT_GE(bells.Rung(), 0) << "the display cannot tell of bells";
    const std::string header = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}\\f0\\fs24 "
                               "\\trowd\\cellx2500\\cellx5000\\cellx7500\\pard\\intbl Name:\\cell Class:\\cell "
                               "Date:\\cell\\row\\pard After\\par}";
    const std::vector<std::string> typed = {"3:Name:|Class:|Date:xx|", "After"};
    struct Case {
        const char* name;
        std::function<void()> place;
    };
    const Case cases[] = {
        {"End in the last cell",
         [&] {
             text().SetInsertionPoint(at("Date", 2));
             press(Key::End);
         }},
        {"a click right of the row's text",
         [&] {
             const wxPoint end = caret_at(at("Date:", 5));
             const int line = caret_at(at("After")).y - end.y;
             text().SetInsertionPoint(at("Name"));
             click({end.x + 60, end.y + line / 2});
         }},
        {"the caret after the last cell", [&] { text().SetInsertionPoint(at("After", -1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->SetRTF(wxString::FromUTF8(header));
        text().CompleteLayout();
        const wxPoint date_end = caret_at(at("Date:", 5));
        c.place();
        text().PositionCaret();
        // Shown where the letter goes: after "Date:".
        if (std::string(c.name) != "the caret after the last cell") {
            EXPECT_EQ(text().GetCaret()->GetPosition(), date_end);
        }
        type("x");
        type("x");
        EXPECT_EQ(editor(), typed);
        EXPECT_EQ(printed(), editor());
        EXPECT_EQ(bells.Rung(), 0);
    }
}

// End on a line that ends in a line break, and Up or Down onto a shorter such line, put the
// caret before the break: the letter typed next ends that line, in a plain paragraph as in a
// cell, and the caret is shown where it goes.
TEST_F(RtfEditorTablesTest, EndUpAndDownStopBeforeALineBreak)
{
    const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}\\f0\\fs24 ";
    const std::string plain = head + "\\pard longer line\\line ab\\line the longest line of all\\par}";
    const std::string in_cell = head + "\\trowd\\cellx4000\\cellx6000\\pard\\intbl longer line\\line ab\\line the "
                                       "longest line of all\\cell B\\cell\\row\\pard After\\par}";
    struct Case {
        const char* name;
        const std::string& rtf;
        const char* found; // the caret starts before this text, moved by the offset
        long offset;
        std::vector<Key> keys;
        const char* ends; // the line that the letter typed ends
    };
    const Case cases[] = {
        {"End in a paragraph", plain, "longer", 2, {Key::End}, "longer line"},
        {"End on a short line", plain, "ab", 0, {Key::End}, "ab"},
        {"Down onto a shorter line", plain, "longer", 8, {Key::Down}, "ab"},
        {"Up onto a shorter line", plain, "longest", 14, {Key::Up}, "ab"},
        {"End in a cell", in_cell, "longer", 2, {Key::End}, "longer line"},
        {"End on a cell's short line", in_cell, "ab", 1, {Key::End}, "ab"},
        {"Down onto a cell's shorter line", in_cell, "longer", 8, {Key::Down}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->SetRTF(wxString::FromUTF8(c.rtf));
        text().CompleteLayout();
        const wxPoint line_end = caret_at(at(c.ends, long(strlen(c.ends))));
        text().SetInsertionPoint(at(c.found, c.offset));
        for (Key key : c.keys)
            press(key);
        text().PositionCaret();
        EXPECT_EQ(text().GetCaret()->GetPosition(), line_end);
        type("Z");
        const std::string ended = std::string(c.ends) + "Z/";
        ASSERT_FALSE(editor().empty());
        EXPECT_NE(editor().front().find(ended), std::string::npos) << editor().front();
        EXPECT_EQ(printed(), editor());
    }
}

TEST_F(RtfEditorTablesTest, AnEmptyParagraphBeforeARowGoesWithBackspaceOrWithTheTextBeforeIt)
{
    const std::vector<std::string> withEmpty = {"Before", "", "3:A1|B1|C1|", "3:A2|B2|C2|", "After"};
    text().SetInsertionPoint(at("A1", -1));
    press(Key::Enter);
    ASSERT_EQ(editor(), withEmpty);
    // Delete in it would join the row to it: nothing changes.
    press(Key::Delete);
    EXPECT_EQ(editor(), withEmpty);
    press(Key::Backspace);
    EXPECT_EQ(editor(), kLoaded);
    EXPECT_EQ(printed(), editor());
    text().Undo();
    text().LayoutContent();
    EXPECT_EQ(editor(), withEmpty);

    text().SetSelection(0, at("A1"));
    press(Key::Delete);
    EXPECT_EQ(editor(), std::vector<std::string>({"3:A1|B1|C1|", "3:A2|B2|C2|", "After"}));
    EXPECT_EQ(printed(), editor());
    text().Undo();
    text().LayoutContent();
    EXPECT_EQ(editor(), withEmpty);
}

TEST_F(RtfEditorTablesTest, TabGoesFromCellToCell)
{
    struct Case {
        const char* name;
        const char* found;
        long offset;
        Key key;
        const char* lands; // the caret lands before this text
    };
    const Case cases[] = {
        {"into the next cell", "A1", 1, Key::Tab, "B1"},
        {"from the last cell to the next row", "C1", 0, Key::Tab, "A2"},
        {"from the last row to the text after it", "C2", 1, Key::Tab, "After"},
        {"back into the cell before", "B1", 1, Key::ShiftTab, "A1"},
        {"back from a row's end", "A2", -1, Key::ShiftTab, "C1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text().SetInsertionPoint(at(c.found, c.offset));
        press(c.key);
        EXPECT_EQ(text().GetInsertionPoint(), at(c.lands));
        EXPECT_EQ(editor(), kLoaded);
    }
}

TEST_F(RtfEditorTablesTest, DeletingOrCuttingASelectionTakesWholeRowsOrTheTextOfEachCell)
{
    struct Case {
        const char* name;
        const char* from_found;
        long from_offset;
        const char* to_found;
        long to_offset;
        std::vector<std::string> after; // empty: nothing changes
        bool cut = false;               // cut instead of deleted
    };
    const Case cases[] = {
        {"a whole row", "A1", 0, "A2", 0, {"Before", "3:A2|B2|C2|", "After"}},
        {"a whole row cut", "A1", 0, "A2", 0, {"Before", "3:A2|B2|C2|", "After"}, true},
        {"a whole paragraph before a row", "Before", 0, "A1", 0, {"3:A1|B1|C1|", "3:A2|B2|C2|", "After"}},
        {"the last row and the text after it", "A2", 0, "After", 5, {"Before", "3:A1|B1|C1|", ""}},
        {"cut from a paragraph into a row", "Before", 3, "A1", 1, {}, true},
        {"both rows and the text after them", "A1", 0, "After", 3, {"Before", "er"}},
        {"text inside a cell", "B1", 0, "B1", 1, {"Before", "3:A1|1|C1|", "3:A2|B2|C2|", "After"}},
        {"from a paragraph into a row", "Before", 3, "A1", 1, {}},
        {"from a row into the paragraph after", "B2", 0, "After", 2, {}},
        {"across two cells", "A1", 1, "B1", 1, {"Before", "3:A|1|C1|", "3:A2|B2|C2|", "After"}},
        {"the text before and a whole row", "Before", 3, "A2", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        text().SetSelection(at(c.from_found, c.from_offset), at(c.to_found, c.to_offset));
        if (c.cut)
            ctrl->Cut();
        else
            press(Key::Delete);
        expect_edit(c.after);
    }
}

const std::string kRowOnly = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}"
                             "\\trowd\\trgaph108\\trleft0\\cellx2000\\cellx4000"
                             "\\pard\\intbl\\f0\\fs24 X\\cell Y\\cell\\row}";
const std::string kRowOfParagraphs = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}"
                                     "\\trowd\\trgaph108\\trleft0\\cellx2000\\cellx4000"
                                     "\\pard\\intbl\\f0\\fs24 X\\par\\pard\\intbl\\qc Z\\cell Y\\cell\\row}";
const std::string kTwoParagraphs = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}\\f0\\fs24 P\\par Q\\par}";

TEST_F(RtfEditorTablesTest, PastingKeepsRowsRows)
{
    struct Case {
        const char* name;
        const char* found; // the caret stands before this text, moved by the offset
        long offset;
        const char* format;
        std::string content;
        std::vector<std::string> after; // empty: nothing changes
    };
    const Case cases[] = {
        {"a row into a paragraph",
         "Before",
         3,
         "text/rtf",
         kRowOnly,
         {"Bef", "2:X|Y|", "ore", "3:A1|B1|C1|", "3:A2|B2|C2|", "After"}},
        {"a row at a paragraph's start",
         "After",
         0,
         "text/rtf",
         kRowOnly,
         {"Before", "3:A1|B1|C1|", "3:A2|B2|C2|", "2:X|Y|", "After"}},
        {"a row at a paragraph's end",
         "A1",
         -1,
         "text/rtf",
         kRowOnly,
         {"Before", "2:X|Y|", "3:A1|B1|C1|", "3:A2|B2|C2|", "After"}},
        {"paragraphs into a cell",
         "B1",
         1,
         "text/rtf",
         kTwoParagraphs,
         {"Before", "3:A1|BP/Q/1|C1|", "3:A2|B2|C2|", "After"}},
        {"lines and a tab into a cell",
         "B1",
         1,
         "UTF8_STRING",
         "P\tQ\nR",
         {"Before", "3:A1|BP>Q/R1|C1|", "3:A2|B2|C2|", "After"}},
        {"a row into a cell", "B1", 1, "text/rtf", kRowOnly, {"Before", "3:A1|BX>Y1|C1|", "3:A2|B2|C2|", "After"}},
        {"a row of a cell of paragraphs into a cell",
         "B1",
         1,
         "text/rtf",
         kRowOfParagraphs,
         {"Before", "3:A1|BX/Z>Y1|C1|", "3:A2|B2|C2|", "After"}},
        {"a row at the text's end",
         "After",
         5,
         "text/rtf",
         kRowOnly,
         {"Before", "3:A1|B1|C1|", "3:A2|B2|C2|", "After", "2:X|Y|", ""}},
        {"text at a row's end", "A2", -1, "UTF8_STRING", "P", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        platform::MemoryClipboard pasted;
        platform::ClipboardReplacement use(pasted);
        pasted.Put(c.format, std::vector<uint8_t>(c.content.begin(), c.content.end()));
        text().SetInsertionPoint(at(c.found, c.offset));
        EXPECT_EQ(ctrl->Paste(), !c.after.empty());
        expect_edit(c.after);
    }

    SCOPED_TRACE("over a selection from a paragraph into a row");
    reload();
    clipboard.Put("UTF8_STRING", std::string("P"));
    text().SetSelection(at("Before", 3), at("B1"));
    EXPECT_FALSE(ctrl->Paste());
    EXPECT_EQ(editor(), kLoaded);
}

// A row whose first cell holds a line break is shown in its columns over what the
// toolkit drew; typing at the end of the cell's second line moves the rest of the row's
// laid-out text right, past the row's box, and none of it may be left on that line.
TEST_F(RtfEditorTablesTest, TypingAtTheEndOfACellsSecondLineShowsNoOtherCellsLetters)
{
    text().SetInsertionPoint(at("A1", 2));
    press(Key::Enter);
    type("new");
    const wxPoint new_end = caret_at(at("new", 3));
    click({new_end.x + 1, new_end.y + 3});
    ASSERT_EQ(text().GetInsertionPoint(), at("new", 3));
    std::string typed = "new";
    for (const char* letter : {"Y", "Z", "W"}) {
        SCOPED_TRACE(letter);
        type(letter);
        typed += letter;
        text().Refresh();
        text().Update();
        wxYield();
        const std::string png = testing::TempDir() + "/rtf-editor-cell-lines.png";
        std::string error;
        ASSERT_TRUE(platform::capture_window_png(&text(), png, &error)) << error;
        wxImage image;
        ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
        // The second line of the row, right of what was typed: nothing there prints.
        const long caret = text().GetInsertionPoint();
        const wxPoint line_start = caret_at(at(typed.c_str())),
                      typed_end = caret_at(at(typed.c_str(), long(typed.size())));
        const int line = line_start.y - caret_at(at("A1")).y;
        text().SetInsertionPoint(caret);
        long dark = 0;
        for (int y = line_start.y + 2; y < std::min(image.GetHeight(), line_start.y + line - 2); ++y)
            for (int x = typed_end.x + 4; x < image.GetWidth(); ++x)
                dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
        EXPECT_EQ(dark, 0);
        EXPECT_EQ(editor(), std::vector<std::string>({"Before", "3:A1/" + typed + "|B1|C1|", "3:A2|B2|C2|", "After"}));
        EXPECT_EQ(printed(), editor());
    }
}

// A cell's paragraphs, each of its own format, stay paragraphs in the editor; what is typed
// at the start of the second one is text of it, and Enter there breaks its line. A
// paragraph's end deleted joins two paragraphs in the first one's format; the others keep theirs.
TEST_F(RtfEditorTablesTest, ACellsParagraphsStayParagraphsAndWhatIsTypedInThemIsText)
{
    ctrl->SetRTF("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}\\trowd\\cellx3000\\cellx6000"
                 "\\pard\\intbl\\qc\\f0 P1\\par\\pard\\intbl\\qr\\li200 P2\\par\\pard\\intbl\\li400 P3\\cell B\\cell"
                 "\\row\\pard After\\par}");
    text().CompleteLayout();
    ASSERT_EQ(editor(), std::vector<std::string>({"2:P1#P2#P3|B|", "After"}));
    // Each paragraph is a line of its own in the cell's column, where its alignment puts it.
    const auto lines_stack = [&](const std::vector<const char*>& starts) {
        for (size_t i = 1; i < starts.size(); ++i) {
            SCOPED_TRACE(starts[i]);
            const wxPoint above = caret_at(at(starts[i - 1])), below = caret_at(at(starts[i]));
            EXPECT_LT(below.x, caret_at(at("B")).x);
            EXPECT_GT(below.y, above.y);
        }
    };
    lines_stack({"P1", "P2", "P3"});
    text().SetInsertionPoint(at("P2"));
    type("x");
    press(Key::Enter);
    type("y");
    EXPECT_EQ(editor(), std::vector<std::string>({"2:P1#x/yP2#P3|B|", "After"}));
    EXPECT_EQ(printed(), editor());
    lines_stack({"P1", "x", "yP2", "P3"});
    const auto formats = [&] {
        const richtext::Document doc = richtext::read_rtf(ctrl->GetRTF());
        std::vector<std::pair<richtext::Align, int>> out;
        for (const richtext::CellParagraph& p : doc.paragraphs.at(0).format.row.cells.at(0).paragraphs)
            out.emplace_back(p.format.align, p.format.left_indent);
        return out;
    };
    using Formats = std::vector<std::pair<richtext::Align, int>>;
    EXPECT_EQ(formats(),
              Formats({{richtext::Align::Center, 0}, {richtext::Align::Right, 200}, {richtext::Align::Left, 400}}));

    text().SetInsertionPoint(at("x"));
    press(Key::Backspace);
    EXPECT_EQ(editor(), std::vector<std::string>({"2:P1x/yP2#P3|B|", "After"}));
    EXPECT_EQ(printed(), editor());
    // The joined paragraph keeps the first one's format, as outside tables.
    EXPECT_EQ(formats(), Formats({{richtext::Align::Center, 0}, {richtext::Align::Left, 400}}));
    lines_stack({"P1x", "yP2", "P3"});
    // Undo brings the paragraph's end back, and its line.
    text().Undo();
    text().LayoutContent();
    EXPECT_EQ(editor(), std::vector<std::string>({"2:P1#x/yP2#P3|B|", "After"}));
    lines_stack({"P1", "x", "yP2", "P3"});

    // Enter just after a paragraph's end, or just before it, breaks a line: each paragraph
    // keeps its format, and the line break stays a line break when written and read back.
    text().SetInsertionPoint(at("P3"));
    press(Key::Enter);
    text().SetInsertionPoint(at("yP2", 3));
    press(Key::Enter);
    EXPECT_EQ(editor(), std::vector<std::string>({"2:P1#x/yP2/#/P3|B|", "After"}));
    EXPECT_EQ(printed(), editor());
    EXPECT_EQ(formats(),
              Formats({{richtext::Align::Center, 0}, {richtext::Align::Right, 200}, {richtext::Align::Left, 400}}));
    ctrl->SetRTF(ctrl->GetRTF());
    text().CompleteLayout();
    EXPECT_EQ(editor(), std::vector<std::string>({"2:P1#x/yP2/#/P3|B|", "After"}));
    EXPECT_EQ(formats(),
              Formats({{richtext::Align::Center, 0}, {richtext::Align::Right, 200}, {richtext::Align::Left, 400}}));
}

// The alignments of the paragraphs of the first cell of a row, or of the paragraphs of a
// text without rows, as the document has them.
std::vector<richtext::Align> alignments(const richtext::Document& doc)
{
    std::vector<richtext::Align> out;
    for (const richtext::Paragraph& p : doc.paragraphs) {
        if (p.format.row.cells.empty()) {
            out.push_back(p.format.align);
            continue;
        }
        for (const richtext::CellParagraph& cp : p.format.row.cells.at(0).paragraphs)
            out.push_back(cp.format.align);
        break;
    }
    return out;
}

// Delete at the end of a centred paragraph before a right-aligned one, or Backspace at the
// second one's start, joins them in the first one's format, in a cell as outside tables;
// undo brings back both.
TEST_F(RtfEditorTablesTest, JoiningTwoParagraphsKeepsTheFirstOnesFormatInACellAsOutsideTables)
{
    using richtext::Align;
    const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}\\f0\\fs24 ";
    const std::string in_cell = head + "\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\qc Centre\\par\\pard\\intbl\\qr "
                                       "Right\\cell B\\cell\\row\\pard After\\par}";
    const std::string outside = head + "\\pard\\qc Centre\\par\\pard\\qr Right\\par}";
    struct Case {
        const char* name;
        const std::string& rtf;
        Key key;
        const char* found;
        long offset;
        std::vector<std::string> before, after;
    };
    const Case cases[] = {
        {"Delete in a cell",
         in_cell,
         Key::Delete,
         "Centre",
         6,
         {"2:Centre#Right|B|", "After"},
         {"2:CentreRight|B|", "After"}},
        {"Backspace in a cell",
         in_cell,
         Key::Backspace,
         "Right",
         0,
         {"2:Centre#Right|B|", "After"},
         {"2:CentreRight|B|", "After"}},
        {"Delete outside tables", outside, Key::Delete, "Centre", 6, {"Centre", "Right"}, {"CentreRight"}},
        {"Backspace outside tables", outside, Key::Backspace, "Right", 0, {"Centre", "Right"}, {"CentreRight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->SetRTF(wxString::FromUTF8(c.rtf));
        text().CompleteLayout();
        ASSERT_EQ(editor(), c.before);
        text().SetInsertionPoint(at(c.found, c.offset));
        press(c.key);
        EXPECT_EQ(editor(), c.after);
        EXPECT_EQ(printed(), editor());
        // The RTF the editor writes: "\qc CentreRight".
        EXPECT_EQ(alignments(richtext::read_rtf(ctrl->GetRTF())), std::vector<Align>({Align::Center}));
        EXPECT_NE(ctrl->GetRTF().find("\\qc CentreRight"), wxString::npos) << ctrl->GetRTF();
        text().Undo();
        text().LayoutContent();
        EXPECT_EQ(editor(), c.before);
        EXPECT_EQ(alignments(richtext::read_rtf(ctrl->GetRTF())), std::vector<Align>({Align::Center, Align::Right}));
    }
}

// The alignment of each paragraph of each cell of the document's first row, with a '*' for a bullet.
std::vector<std::string> cell_formats(const richtext::Document& doc)
{
    std::vector<std::string> out;
    for (const richtext::Paragraph& p : doc.paragraphs) {
        if (p.format.row.cells.empty())
            continue;
        for (const richtext::TableCell& cell : p.format.row.cells) {
            std::string formats;
            for (const richtext::CellParagraph& cp : cell.paragraphs)
                formats += std::string(1, "LCRJ"[int(cp.format.align)]) + (cp.format.bullet ? "*" : "");
            out.push_back(formats);
        }
        break;
    }
    return out;
}

// Left, Centre, Right and Bullets with the caret or a selection in a row change the
// paragraphs of its cells that they cover, as they print and as they are saved; the row stays
// on its lines in the editor (its own format is its place between the margins), each cell's
// paragraph aligned in its cell, and undo brings back what was there.
TEST_F(RtfEditorTablesTest, AlignmentAndBulletsInARowGoToItsCellsParagraphs)
{
    enum { kLeft = 5131, kCentre = 5128, kRight = 5130, kBullets = 5133 };
    const std::string header = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Times New Roman;}}\\f0\\fs24 \\pard Before\\par"
                               "\\trowd\\cellx2500\\cellx5000\\cellx7500\\pard\\intbl Name:\\cell Class:\\cell "
                               "Date:\\par\\pard\\intbl\\qr today\\cell\\row\\pard After\\par}";
    struct Case {
        const char* name;
        const char* from_found;
        long from_offset;
        const char* to_found; // null: a caret
        long to_offset;
        int command;
        std::vector<std::string> cells; // after
        bool before_centred = false;
    };
    const std::vector<std::string> loaded = {"L", "L", "LR"};
    const Case cases[] = {
        {"Centre with the caret in a cell", "Class", 2, nullptr, 0, kCentre, {"L", "C", "LR"}},
        {"Right with the caret at a cell's end", "Name:", 5, nullptr, 0, kRight, {"R", "L", "LR"}},
        {"Left in a cell's second paragraph", "today", 1, nullptr, 0, kLeft, {"L", "L", "LL"}},
        {"Centre over two cells", "Name", 2, "Class", 2, kCentre, {"C", "C", "LR"}},
        {"Right over a cell's two paragraphs", "Date", 0, "today", 2, kRight, {"L", "L", "RR"}},
        {"Centre from the paragraph before into the row", "Before", 2, "Name", 1, kCentre, {"C", "L", "LR"}, true},
        {"Bullets with the caret in a cell", "Date", 1, nullptr, 0, kBullets, {"L", "L", "L*R"}},
        {"Bullets over a row", "Name", 0, "today", 5, kBullets, {"L*", "L*", "L*R*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->SetRTF(wxString::FromUTF8(header));
        text().CompleteLayout();
        ASSERT_EQ(cell_formats(richtext::read_rtf(ctrl->GetRTF())), loaded);
        const std::vector<std::string> shape_loaded = editor();
        const wxPoint name = caret_at(at("Name")), date = caret_at(at("Date"));
        if (c.to_found)
            text().SetSelection(at(c.from_found, c.from_offset), at(c.to_found, c.to_offset));
        else
            text().SetInsertionPoint(at(c.from_found, c.from_offset));
        wxCommandEvent event(wxEVT_TOOL, c.command);
        event.SetEventObject(ctrl->GetToolBar());
        ctrl->GetEventHandler()->ProcessEvent(event);
        text().LayoutContent();
        // As it prints, and as it is saved and opened again.
        EXPECT_EQ(cell_formats(richtext::read_rtf(ctrl->GetRTF())), c.cells);
        EXPECT_EQ(editor(), shape_loaded);
        EXPECT_EQ(printed(), editor());
        const richtext::Document saved = richtext::read_rtf(ctrl->GetRTF());
        EXPECT_EQ(saved.paragraphs.front().format.align == richtext::Align::Center, c.before_centred);
        EXPECT_EQ(saved.paragraphs.at(1).format.row.align, richtext::Align::Left);
        // The row stays on its lines, and shows no bullet of its own; a cell's paragraph
        // centred, set to the right or bulleted moves right in its cell, as it prints.
        text().SelectNone();
        const wxPoint name_now = caret_at(at("Name")), date_now = caret_at(at("Date"));
        const auto moves = [](const std::string& cell) {
            return cell[0] != 'L' || (cell.size() > 1 && cell[1] == '*');
        };
        EXPECT_EQ(name_now.y, name.y);
        EXPECT_EQ(date_now.y, date.y);
        EXPECT_EQ(name_now.x > name.x, moves(c.cells[0]));
        EXPECT_EQ(name_now.x < name.x, false);
        EXPECT_EQ(date_now.x > date.x, moves(c.cells[2]));
        EXPECT_EQ(date_now.x < date.x, false);
        const wxRichTextParagraph* row = text().GetBuffer().GetParagraphAtPosition(at("Name"));
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->GetAttributes().HasBulletStyle() &&
                     row->GetAttributes().GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE);
        const wxString rtf = ctrl->GetRTF();
        ctrl->SetRTF(rtf);
        text().CompleteLayout();
        EXPECT_EQ(cell_formats(richtext::read_rtf(ctrl->GetRTF())), c.cells);
        ctrl->SetRTF(wxString::FromUTF8(header));
        text().CompleteLayout();
    }

    SCOPED_TRACE("undone");
    text().SetInsertionPoint(at("Class", 1));
    wxCommandEvent event(wxEVT_TOOL, kCentre);
    event.SetEventObject(ctrl->GetToolBar());
    ctrl->GetEventHandler()->ProcessEvent(event);
    text().LayoutContent();
    ASSERT_EQ(cell_formats(richtext::read_rtf(ctrl->GetRTF())), std::vector<std::string>({"L", "C", "LR"}));
    text().Undo();
    text().LayoutContent();
    EXPECT_EQ(cell_formats(richtext::read_rtf(ctrl->GetRTF())), loaded);
    text().Redo();
    text().LayoutContent();
    EXPECT_EQ(cell_formats(richtext::read_rtf(ctrl->GetRTF())), std::vector<std::string>({"L", "C", "LR"}));

    SCOPED_TRACE("undone at once over a paragraph and a row");
    ctrl->SetRTF(wxString::FromUTF8(header));
    text().CompleteLayout();
    text().SetSelection(at("Before", 2), at("Class", 2));
    event.SetId(kRight);
    ctrl->GetEventHandler()->ProcessEvent(event);
    text().LayoutContent();
    ASSERT_EQ(cell_formats(richtext::read_rtf(ctrl->GetRTF())), std::vector<std::string>({"R", "R", "LR"}));
    ASSERT_EQ(richtext::read_rtf(ctrl->GetRTF()).paragraphs.front().format.align, richtext::Align::Right);
    text().Undo();
    text().LayoutContent();
    EXPECT_EQ(cell_formats(richtext::read_rtf(ctrl->GetRTF())), loaded);
    EXPECT_EQ(richtext::read_rtf(ctrl->GetRTF()).paragraphs.front().format.align, richtext::Align::Left);
}

// A 16-pixel black square, a PNG file in hexadecimal digits.
const char* const kLogo = "89504e470d0a1a0a0000000d49484452000000100000001001000000003788c2cc0000000c4944415478da636020"
                          "0d0000003000012874497d0000000049454e44ae426082";

// In a school header (a logo in the first cell, the title's lines beside it) the caret is
// as tall as the line it stands on, not as the logo, on each of the title's lines and in the
// cells beside them; it stays within its line.
TEST_F(RtfEditorTablesTest, TheCaretBesideALogoIsAsTallAsItsLine)
{
    for (const char* title_break : {"\\line", "\\par\\pard\\intbl"}) {
        SCOPED_TRACE(title_break);
        ctrl->SetRTF(wxString::FromUTF8(
            std::string("{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\trowd\\trgaph108\\cellx1500"
                        "\\cellx4500\\cellx7000\\pard\\intbl\\f0\\fs24 {\\pict\\pngblip\\picw16\\pich16"
                        "\\picwgoal1134\\pichgoal1134 ") +
            kLogo + "}\\cell\\pard\\intbl Riverside High" + title_break +
            " Mathematics\\cell Name:\\cell\\row\\pard After\\par}"));
        text().CompleteLayout();
        // (the logo is a position of the text but no letter of its value)
        const auto caret = [&](const char* found, long offset = 0) {
            caret_at(at(found, offset) + 1);
            return wxRect(text().GetCaret()->GetPosition(), text().GetCaret()->GetSize());
        };
        const wxRect after = caret("After");
        const int logo = int(std::lround(1134 / 1440.0 * 96));
        ASSERT_GT(logo, 2 * after.height);
        const wxRect riverside = caret("Riverside"), high = caret("High", 4), maths = caret("Mathematics"),
                     maths_end = caret("Mathematics", 11), name = caret("Name");
        for (const wxRect& shown : {riverside, high, maths, maths_end, name}) {
            EXPECT_GE(shown.height, after.height - 1);
            EXPECT_LE(shown.height, after.height + 1);
        }
        // The title's lines one under the other, the caret of each within its own line.
        EXPECT_LE(riverside.GetBottom(), maths.GetTop());
        EXPECT_EQ(name.y, riverside.y);
    }
}

// In a row, a line break or a cell paragraph's end after a picture, a tab or a change of
// format starts a line of its own in its cell's column, as the row prints: the line after
// it stands under the cell's first line, and nothing of it is left beside that line. The
// toolkit alone broke such a line only where the break lay in the text object that starts
// the line.
TEST_F(RtfEditorTablesTest, ALineBreakAfterAPictureOrAFormatChangeStartsALineInItsColumn)
{
    const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}";
    // `upper` and `lower` start lines one under the other in their column; `beside` starts
    // on the upper's line, in the next column, and nothing is shown between the upper
    // line's end and that column; `after` (the paragraph after the row) starts below. A
    // picture before them is a position of the text but no letter of its value: `pictures`.
    // Letters of one size on the upper line (`one_size`) stand on one baseline: their ink
    // starts on the same row.
    const auto expect_lines = [&](const char* upper, const char* upper_end, const char* lower, const char* beside,
                                  const char* after, long pictures, bool one_size, const char* picture) {
        const auto place = [&](const char* found, long offset = 0) { return at(found, offset) + pictures; };
        const wxPoint top = caret_at(place(upper)), end = caret_at(place(upper_end, long(strlen(upper_end)))),
                      below = caret_at(place(lower)), next = caret_at(place(beside)), last = caret_at(place(after));
        EXPECT_EQ(below.x, top.x);
        EXPECT_GT(below.y, top.y);
        EXPECT_EQ(next.y, top.y);
        EXPECT_GT(next.x, end.x);
        EXPECT_GT(last.y, below.y);
        const wxImage shown = screenshot(picture);
        const std::vector<long> between = dark_rows(
            shown, wxRect(wxPoint(end.x + 4, top.y + 2), wxPoint(next.x - 4, below.y - 2)));
        EXPECT_EQ(std::count(between.begin(), between.end(), 0L), long(between.size()));
        if (one_size) {
            const auto first_ink = [&](int left, int right) {
                const std::vector<long> rows = dark_rows(shown,
                                                         wxRect(wxPoint(left, top.y), wxPoint(right, below.y - 1)));
                return std::find_if(rows.begin(), rows.end(), [](long dark) { return dark > 0; }) - rows.begin();
            };
            EXPECT_EQ(first_ink(top.x, end.x), first_ink(next.x, next.x + 20));
        }
        // A click on the lower line lands in it.
        const wxPoint lower_end = caret_at(place(lower, long(strlen(lower))));
        click({lower_end.x - 1, below.y + (below.y - top.y) / 2});
        EXPECT_EQ(text().GetInsertionPoint(), place(lower, long(strlen(lower))));
    };

    {
        SCOPED_TRACE("Enter typed after a bold word");
        ctrl->SetRTF(head + "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\f0\\fs24 A1 {\\b bold}\\cell "
                            "B1\\cell\\row\\pard After\\par}");
        text().CompleteLayout();
        text().SetInsertionPoint(at("bold", 4));
        press(Key::Enter);
        // At every letter typed.
        std::string typed;
        for (const char* letter : {"n", "e", "x", "t"}) {
            SCOPED_TRACE(letter);
            type(letter);
            typed += letter;
            ASSERT_EQ(editor(), std::vector<std::string>({"2:A1 bold/" + typed + "|B1|", "After"}));
            EXPECT_EQ(printed(), editor());
            expect_lines("A1", "bold", typed.c_str(), "B1", "After", 0, true, "rtf-editor-break-after-bold");
        }
    }

    struct Case {
        const char* name;
        std::string rtf;
    };
    const std::string logo_cell = "\\trowd\\trgaph108\\cellx1500\\cellx4500\\cellx7000\\pard\\intbl\\f0 "
                                  "{\\pict\\pngblip\\picw16\\pich16\\picwgoal1134\\pichgoal1134 " +
                                  std::string(kLogo) + "}\\cell\\pard\\intbl\\b\\fs32 Riverside High\\b0\\fs24 ";
    const Case cases[] = {
        {"a line break after a picture and a change of format", head + "\\trowd\\trgaph108\\cellx3000\\cellx6000"
                                                                       "\\pard\\intbl\\f0\\fs24 A1 {\\b bold}\\line "
                                                                       "next\\cell B1\\cell\\row\\pard After\\par}"},
        {"a school's title in two paragraphs beside its logo",
         head + logo_cell + "\\par\\pard\\intbl Mathematics\\cell Name\\cell\\row\\pard After\\par}"},
        {"a school's title in two lines beside its logo",
         head + logo_cell + "\\line Mathematics\\cell Name\\cell\\row\\pard After\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->SetRTF(wxString::FromUTF8(c.rtf));
        text().CompleteLayout();
        EXPECT_EQ(printed(), editor());
        const auto expect_row_lines = [&] {
            if (c.rtf.find("Riverside") == std::string::npos)
                expect_lines("A1", "bold", "next", "B1", "After", 0, true, "rtf-editor-line-break-after-bold");
            else
                expect_lines("Riverside", "High", "Mathematics", "Name", "After", 1, false, "rtf-editor-school-header");
        };
        expect_row_lines();
        // A row the toolkit makes again (undoing its cut) breaks its lines so too.
        SCOPED_TRACE("cut and undone");
        const std::vector<std::string> loaded = editor();
        text().SelectAll();
        text().Cut();
        text().LayoutContent();
        text().Undo();
        text().LayoutContent();
        ASSERT_EQ(editor(), loaded);
        expect_row_lines();
    }
}

} // namespace
