// The header editor as the X screen shows it, under a window manager, after keys pressed on
// the keyboard (XTest): after every key the screen holds what a repaint of the whole
// editor draws (no line left where it stood before the key, none missing where it stands
// now), and the ink of the text stands where print puts it.
#include "rtf_editor_on_screen.h"

#include "platform/richtext/cell_paragraphs.h"
#include "printed_text_records.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using uitest::kRtfHead;
using uitest::RtfEditorOnScreenTest;

// With the Symbol font of the bullets the editor writes.
const std::string kRtfHeadWithSymbol =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fnil\\fcharset2 Symbol;}}";

using uitest::kBulletsTool;
using uitest::kCentreTool;

// The text of runs (ASCII), a label's tab left out.
std::string text_of(const std::vector<richtext::Run>& runs)
{
    std::string out;
    for (const richtext::Run& run : runs)
        for (char32_t c : run.text)
            if (c != U'\t')
                out += c < 128 ? char(c) : '?';
    return out;
}

// Each paragraph's alignment (L, C, R, J) and a * where it has a bullet or a label, a
// table row's cells in brackets (their paragraphs one after another, cells split by |).
std::string paragraph_marks(const richtext::Document& document)
{
    const auto mark = [](const richtext::Paragraph& p) {
        return std::string(1, "LCRJ"[int(p.format.align)]) + (p.format.bullet || !p.label.empty() ? "*" : "");
    };
    std::string out;
    for (const richtext::Paragraph& p : document.paragraphs) {
        if (p.format.row.cells.empty()) {
            out += mark(p) + " ";
            continue;
        }
        const std::vector<std::vector<richtext::Run>> runs = richtext::cell_runs(p.runs);
        out += "[";
        for (size_t i = 0; i < p.format.row.cells.size(); ++i) {
            out += i ? "|" : "";
            for (const richtext::Paragraph& q : richtext::cell_paragraphs(
                     p.format.row.cells[i], p, i < runs.size() ? runs[i] : std::vector<richtext::Run>{}))
                out += mark(q);
        }
        out += "] ";
    }
    return out;
}

// A cell's lines all move with their column when a key moves it (a centred row moves
// whole as its first line grows); nothing stays where they stood.
TEST_F(RtfEditorOnScreenTest, EveryLineOfAColumnMovesWithIt)
{
    for (const char* alignment : {"", "\\trqc"}) {
        SCOPED_TRACE(alignment);
        load(kRtfHead + "\\trowd\\trgaph108" + alignment +
                 "\\cellx2000\\cellx5000\\pard\\intbl\\f0\\fs24 A\\cell B1\\line B2\\line B3\\line B4\\cell\\row}",
             0);
        const std::string name = std::string("column") + (*alignment ? "-centred" : "");
        expect_screen_shows_what_prints(name + "-loaded");
        for (int i = 1; i <= 6; ++i) {
            key('x');
            expect_screen_shows_what_prints(name + "-typed-" + std::to_string(i));
        }
    }
}

// A 16-pixel black square, a PNG file in hexadecimal digits.
const char* const kSquare =
    "89504e470d0a1a0a0000000d49484452000000100000001001000000003788c2cc0000000c4944415478da636020"
    "0d0000003000012874497d0000000049454e44ae426082";

// The square as a logo 2 cm wide.
const std::string kSquareLogo = "{\\pict\\pngblip\\picw16\\pich16\\picwgoal1134\\pichgoal1134 " + std::string(kSquare) +
                                "}";

// A school's header: a logo, the school's name over the subject, the pupil's name. A second
// logo pasted beside the first stands under it, as print stacks them in the logo's cell;
// undoing the paste puts every line back where it stood.
TEST_F(RtfEditorOnScreenTest, ASecondLogoStacksInItsCellAndUndoingItRepaintsTheRow)
{
    const std::string& logo = kSquareLogo;
    load(kRtfHead + "\\trowd\\trgaph108\\cellx1500\\cellx4500\\cellx7000\\pard\\intbl\\f0\\fs24 " + logo +
             "\\cell\\b\\fs32 Riverside High\\b0\\fs24\\line Mathematics\\cell Name:\\cell\\row}",
         1);
    expect_screen_shows_what_prints("logo-loaded");
    clipboard.Put("text/rtf", "{\\rtf1\\ansi " + logo + "}");
    key('v', wxMOD_CONTROL);
    ASSERT_EQ(text().GetValue().Freq(wxRichTextLineBreakChar), 1);
    expect_screen_shows_what_prints("logo-pasted");
    key('z', wxMOD_CONTROL);
    expect_screen_shows_what_prints("logo-undone");
    key('y', wxMOD_CONTROL);
    expect_screen_shows_what_prints("logo-redone");
}

// Rows whose cells print at their edges, with right-to-left letters, tabs of the cell's own
// stops, pictures and centred and right-aligned paragraphs: shown where print puts them,
// loaded and at each letter typed in the first cell.
TEST_F(RtfEditorOnScreenTest, RowsShowWhatPrintsAtEveryLetter)
{
    struct Case {
        const char* name;
        std::string row;
    };
    const Case cases[] = {
        {"hebrew", "\\trowd\\trgaph108\\cellx2000\\cellx5000\\pard\\intbl\\f0\\fs24 x\\line "
                   "\\u1502?\\u1489?\\u1495?\\u1503?\\cell \\u1513?\\u1500?\\u1493?\\u1501?\\line "
                   "\\u1506?\\u1493?\\u1500?\\u1501?\\cell\\row"},
        {"arabic", "\\trowd\\trgaph108\\cellx2000\\cellx5000\\pard\\intbl\\f0\\fs24 x\\line y\\cell "
                   "\\u1575?\\u1582?\\u1578?\\u1576?\\u1575?\\u1585?\\line z\\cell\\row"},
        {"tabs", "\\trowd\\trgaph108\\cellx2000\\cellx5000\\cellx8000\\pard\\intbl\\f0\\fs24 Name:\\cell"
                 "\\tx1400 Date:\\tab today\\line Time:\\tab now\\cell Class:\\tab 7b\\cell\\row"},
        {"glued", "\\trowd\\trgaph108\\cellx2000\\cellx5000\\cellx8000\\pard\\intbl\\f0\\fs24 xaA1\\cell xbB1\\cell "
                  "xcC1\\cell\\row"},
        // A centred title over a right-aligned line in one cell, a centred cell beside it.
        {"aligned", "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\qc\\f0\\fs24 Title\\par\\pard\\intbl\\qr "
                    "right\\cell\\pard\\intbl\\qc B1\\cell\\row"},
        // A bulleted item that print wraps in its cell, its bullet at its hanging indent.
        {"bulleted", "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360"
                     "{\\pntxtb\\'B7}}\\fi-360\\li360\\f0\\fs24 A bulleted item long enough to wrap\\cell\\pard\\intbl "
                     "B1\\cell\\row"},
        // A bullet hanging left of its row, in the row's last cell: neither shown nor printed.
        {"hanging-bullet", "\\trowd\\trgaph108\\cellx1100\\cellx4000\\pard\\intbl\\f0\\fs24 A\\cell\\pard\\intbl"
                           "{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'B7}}\\fi-1440\\li0 Item\\cell\\row"},
        // A numbered item, its label and tab before its text, over a plain paragraph.
        {"numbered",
         "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody"
         "\\pnf0\\pnindent360\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li360\\f0\\fs24 First\\par\\pard\\intbl "
         "plain\\cell\\pard\\intbl B1\\cell\\row"},
        // A bulleted 10 pt paragraph of a few lines, each line on the words print puts on it.
        {"bulleted-10pt", "\\trowd\\trgaph108\\cellx3100\\cellx6000\\pard\\intbl{\\*\\pn\\pnlvlblt\\pnf0"
                          "\\pnindent360{\\pntxtb\\'B7}}\\fi-360\\li360\\f0\\fs20 Answer every question in the space "
                          "provided and show all of your working, since marks are given for a correct method as "
                          "well as for the final answer. Calculators may be used unless a question says "
                          "otherwise.\\cell\\pard\\intbl B1\\cell\\row"},
        // A right-to-left bulleted item: its bullet on its right, where its reading starts.
        {"rtl-bulleted", "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\rtlpar\\qr{\\pntext\\f0\\u8226?\\tab}"
                         "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360{\\pntxtb\\u8226?}}\\fi-360\\li360\\f0\\fs24 "
                         "\\u1513?\\u1500?\\u1493?\\u1501?\\cell\\pard\\intbl B1\\cell\\row"},
        // What follows a tab to a stop near the cell's right edge goes on the next line.
        {"after-a-tab",
         "\\trowd\\trgaph108\\cellx2000\\cellx6000\\pard\\intbl\\tx1700\\f0\\fs24 Date:\\ul\\tab\\ulnone "
         "1234\\cell\\pard\\intbl B1\\cell\\row"},
        // A logo beside a title of two lines and a cell of one, the pupil's name under them:
        // the row as tall as the logo.
        {"logo-beside-two-lines",
         "\\trowd\\trgaph108\\cellx1500\\cellx4500\\cellx7000\\pard\\intbl\\f0\\fs24 " + std::string(kSquareLogo) +
             "\\cell\\pard\\intbl\\qc\\b\\fs32 Riverside High\\b0\\fs24\\line Mathematics\\cell "
             "Date:\\cell\\row\\pard\\f0\\fs24 Name:\\par"},
        // A tab in an indented cell paragraph goes to its stop counted from the cell's text.
        {"indented-tab", "\\trowd\\trgaph108\\cellx4000\\cellx6000\\pard\\intbl\\li720\\tx2400\\f0\\fs24 Name:\\tab "
                         "x\\cell\\pard\\intbl B1\\cell\\row"},
        // Cells of one and three lines, a paragraph after the row: no empty line between.
        {"uneven", "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\f0\\fs24 one\\cell a\\par b\\par "
                   "c\\cell\\row\\pard\\f0\\fs24 After\\par"},
        // Cells of two and three lines, laid out one after the other, shown side by side.
        {"two-tall-cells", "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\f0\\fs24 one\\par two\\cell a\\par "
                           "b\\line c\\cell\\row\\pard\\f0\\fs24 After\\par"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.row + "}", 0);
        expect_screen_shows_what_prints(std::string(c.name) + "-loaded");
        for (int i = 1; i <= 3; ++i) {
            key('x');
            expect_screen_shows_what_prints(std::string(c.name) + "-typed-" + std::to_string(i));
        }
    }
}

// Letters typed before a tab on one line of a cell, a tab on the cell's other line and in
// the next cell: the tab typed before moves to its next stop as print puts it, the others
// stay where they stood, as the editor laid out anew shows them.
TEST_F(RtfEditorOnScreenTest, LettersBeforeATabMoveOnlyThatLinesTabs)
{
    const std::string row = "\\trowd\\trgaph108\\cellx2000\\cellx6000\\cellx8000\\pard\\intbl\\f0\\fs24 Name:\\cell"
                            "\\tx1400 Date:\\tab today\\line Time:\\tab now\\cell Class:\\tab 7b\\cell\\row";
    // The caret after "Date:" (the first cell's text and its end take 6 positions).
    load(kRtfHead + row + "}", 11);
    for (int i = 1; i <= 4; ++i) {
        key('x');
        expect_screen_shows_what_prints("tab-line-typed-" + std::to_string(i), Repaint::LayOutAndPaint);
    }
    key('z', wxMOD_CONTROL);
    expect_screen_shows_what_prints("tab-line-undone", Repaint::LayOutAndPaint);
}

// The red pixels of a picture.
int red_pixels(const wxImage& image)
{
    int red = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            red += image.GetRed(x, y) > 160 && image.GetGreen(x, y) < 110 && image.GetBlue(x, y) < 110;
    return red;
}

// A list item's label is shown in its colour, as print draws it: a red "1." before black
// text, in a cell and in a paragraph of its own.
TEST_F(RtfEditorOnScreenTest, AListLabelIsShownInItsColour)
{
    const std::string item = "{\\pntext\\f0\\cf1 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pncf1\\pnindent360\\pnstart1\\pndec"
                             "{\\pntxta.}}\\fi-360\\li360\\f0\\fs24 First";
    const std::pair<const char*, std::string> cases[] = {
        {"red-label-in-a-cell",
         "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl" + item + "\\cell B1\\cell\\row"},
        {"red-label", "\\pard" + item + "\\par"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        load("{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}" + body +
                 "\\pard\\f0\\fs24 After\\par}",
             0);
        text().SetInsertionPointEnd();
        settle();
        expect_screen_shows_what_prints(name);
        const int printed = red_pixels(print(name));
        ASSERT_GT(printed, 10) << "print shows no red label";
        const int shown = red_pixels(screen(std::string(name) + "-shown"));
        EXPECT_GT(shown, printed / 3);
        EXPECT_LT(shown, printed * 3);
    }
}

// The label of the tenth of a list numbered "Question 1:", "Question 2:"...
const std::string kQuestionTen = "{\\pntext\\f0 Question 10:\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart10"
                                 "\\pndec{\\pntxtb Question }{\\pntxta :}}";
const std::string kQuestionWords = "Solve the equation and show every step of the working that leads to the answer";

// A list label wider than its hanging indent ("Question 10:" hanging a quarter inch): the
// item's text starts at the tab stop after the label, a default one or the paragraph's
// own, as print puts it, and its other lines at the paragraph's indent; a narrow label
// keeps its text at the indent. Loaded, after a letter typed at the text's start, after its
// Undo, and in the next item that Enter makes.
TEST_F(RtfEditorOnScreenTest, AWideListLabelPutsItsTextAtTheNextTabStop)
{
    const std::string number = "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart1\\pndec"
                               "{\\pntxta .}}";
    // Narrow enough for the items after a wide label to wrap within the part of the screen
    // compared with print.
    const std::string item = "\\fi-360\\li720\\ri4500";
    const std::pair<const char*, std::string> cases[] = {
        {"narrow-label", number + item + "\\f0\\fs24 " + kQuestionWords},
        {"wide-label", kQuestionTen + item + "\\f0\\fs24 Name:\\tab " + kQuestionWords},
        {"wide-label-own-stop", kQuestionTen + item + "\\tx2500\\f0\\fs24 " + kQuestionWords},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        load(kRtfHead + "\\pard" + body + "\\par\\pard\\f0\\fs24 After\\par}", 0);
        text().SetInsertionPointEnd();
        settle();
        expect_screen_shows_what_prints(std::string(name) + "-loaded", Repaint::LayOutAndPaint);
        text().SetInsertionPoint(0);
        settle();
        key('x');
        text().SetInsertionPointEnd();
        settle();
        expect_screen_shows_what_prints(std::string(name) + "-typed", Repaint::LayOutAndPaint);
        key('z', wxMOD_CONTROL);
        expect_screen_shows_what_prints(std::string(name) + "-undone", Repaint::LayOutAndPaint);
        // The next item, made by Enter at the item's end, takes the label that follows.
        text().SetInsertionPoint(long(text().GetValue().find("answer")) + 6);
        settle();
        key(WXK_RETURN);
        key('y');
        expect_screen_shows_what_prints(std::string(name) + "-next-item", Repaint::LayOutAndPaint);
    }
}

// A click on the text after a wide label, where print shows the text's first letter, puts
// the caret before that letter; Down and Up from there keep the caret's column.
TEST_F(RtfEditorOnScreenTest, AClickOnTheTextAfterAWideLabelPutsTheCaretThere)
{
    load(kRtfHead + "\\pard" + kQuestionTen + "\\fi-360\\li720\\ri4500\\tx2500\\f0\\fs24 " + kQuestionWords +
             "\\par\\pard\\f0\\fs24 After\\par}",
         0);
    const wxPoint caret = text().GetCaret()->GetPosition();
    const int height = text().GetCaret()->GetSize().y;
    // (in the paragraph below, so that the click moves it)
    text().SetInsertionPointEnd();
    settle();
    // The stop at 2500 twips, from the text's left edge, at 96 pixels an inch; a little
    // into the "S".
    const int stop = int(2500 / 1440.0 * 96);
    const wxPoint at = text().ClientToScreen(wxPoint(text().GetMargins().x + stop + 3, caret.y + height / 2));
    const long before = text().GetInsertionPoint();
    ASSERT_TRUE(input.MoveTo(at.x, at.y));
    ASSERT_TRUE(input.Click());
    ASSERT_TRUE(run_until([&] { return text().GetInsertionPoint() != before; }, 3000)) << "the click never came";
    settle();
    key('Q');
    const richtext::Document held = held_document();
    ASSERT_FALSE(held.paragraphs.empty());
    EXPECT_EQ(text_of(held.paragraphs.front().runs), "Q" + kQuestionWords) << ctrl->GetRTF();
    key(WXK_HOME);
    const wxPoint home = text().GetCaret()->GetPosition();
    EXPECT_NEAR(home.x, text().GetMargins().x + stop, 2);
    key(WXK_DOWN);
    EXPECT_GT(text().GetCaret()->GetPosition().y, home.y) << "Down stayed on the first line";
    EXPECT_NEAR(text().GetCaret()->GetPosition().x, home.x, 8);
    key(WXK_UP);
    EXPECT_EQ(text().GetCaret()->GetPosition().y, home.y);
    EXPECT_NEAR(text().GetCaret()->GetPosition().x, home.x, 8);
    text().SetInsertionPointEnd();
    settle();
    expect_screen_shows_what_prints("clicked-after-a-wide-label", Repaint::LayOutAndPaint);
}

// (Its first cell's text at the row's left, as word processors write a row: Shift+Down from
// its start reaches the start of the line below.)
const std::string kRow =
    "\\trowd\\trgaph108\\trleft-108\\cellx2500\\cellx5000\\pard\\intbl\\f0\\fs24 Name:\\cell Class:\\cell\\row";
// A list item as the editor writes one, with its bullet, and one numbered "1." by its label.
const std::string kBulletItem =
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent495{\\pntxtb\\'B7}}\\fi-495\\li990\\f0\\fs24 ";
const std::string kNumberedItem =
    "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li360\\f0\\fs24 ";

// Centre or Bullets on what Shift+Down selects from a paragraph's start: the selection ends
// where the next paragraph starts, and that paragraph keeps its format.
TEST_F(RtfEditorOnScreenTest, ACommandLeavesTheParagraphTheSelectionEndsAt)
{
    struct Case {
        const char* name;
        std::string body;
        const char* endsAt; // the text the selection ends before
        int command;
        const char* loaded; // paragraph_marks()
        const char* changed;
    };
    const Case cases[] = {
        {"row-centred", kRow + "\\pard\\f0\\fs24 After\\par", "After", kCentreTool, "[L|L] L ", "[C|C] L "},
        {"row-bulleted", kRow + "\\pard\\f0\\fs24 After\\par", "After", kBulletsTool, "[L|L] L ", "[L*|L*] L "},
        {"item-unbulleted", kBulletItem + "First\\par\\pard\\li990\\f0\\fs24 Second\\par", "Second", kBulletsTool,
         "L* L ", "L L "},
        {"before-row-centred", "\\pard\\f0\\fs24 Before\\par" + kRow, "Name", kCentreTool, "L [L|L] ", "C [L|L] "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHeadWithSymbol + c.body + "}", 0);
        ASSERT_EQ(paragraph_marks(held_document()), c.loaded);
        key(WXK_DOWN, wxMOD_SHIFT);
        ASSERT_EQ(text().GetSelectionRange(), wxRichTextRange(0, text().GetValue().Find(c.endsAt)));
        click_tool(c.command);
        EXPECT_EQ(paragraph_marks(held_document()), c.changed);
        // Shown without the selection's highlight, which does not print.
        key(WXK_HOME, wxMOD_CONTROL);
        expect_screen_shows_what_prints(std::string(c.name));
    }
}

// Ctrl+B, Ctrl+I and Ctrl+U do what Bold, Italic and Underline do, Ctrl+L, Ctrl+E and Ctrl+R
// what Left, Center and Right do, over a paragraph and a row's cells.
TEST_F(RtfEditorOnScreenTest, FormattingKeysDoWhatTheirToolsDo)
{
    struct Case {
        const char* name;
        int letter;
        int tool;
    };
    const Case cases[] = {
        {"ctrl-b", 'b', wxID_BOLD},         {"ctrl-i", 'i', wxID_ITALIC},         {"ctrl-u", 'u', wxID_UNDERLINE},
        {"ctrl-l", 'l', wxID_JUSTIFY_LEFT}, {"ctrl-e", 'e', wxID_JUSTIFY_CENTER}, {"ctrl-r", 'r', wxID_JUSTIFY_RIGHT},
    };
    // Partly centred, partly bold: each key changes something.
    const std::string body = kRtfHead +
                             "\\pard\\f0\\fs24 Before \\b bold\\b0\\par\\trowd\\trgaph108\\cellx2500"
                             "\\cellx5000\\pard\\intbl\\f0\\fs24 Name:\\cell\\pard\\intbl\\qc Class:\\cell\\row}";
    const auto select_all = [this, &body] {
        load(body, 0);
        key(WXK_END, wxMOD_CONTROL | wxMOD_SHIFT);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select_all();
        const std::string loaded = held();
        key(c.letter, wxMOD_CONTROL);
        const std::string keyed = held();
        EXPECT_NE(keyed, loaded);
        select_all();
        click_tool(c.tool);
        EXPECT_EQ(keyed, held());
        // Shown without the selection's highlight, which does not print.
        key(WXK_HOME, wxMOD_CONTROL);
        expect_screen_shows_what_prints(c.name);
    }
}

// Each character's script, paragraph by paragraph: '^' raised, '_' lowered, '.' neither; a
// cell's end '|', a paragraph's end a blank.
std::string script_marks(const richtext::Document& document)
{
    std::string out;
    for (const richtext::Paragraph& p : document.paragraphs) {
        for (const richtext::Run& run : p.runs)
            for (char32_t c : run.text)
                out += c == richtext::kCellEnd ? '|' : ".^_"[std::clamp(run.format.script, 0, 2)];
        out += ' ';
    }
    return out;
}

// Ctrl+Shift+= and Ctrl+= toggle superscript and subscript as Ctrl+B toggles bold: on the
// selection (uniform, taken off; else set, the other script taken off), or on what is typed
// next; each change to the text is undone by one Undo, and the scripts are shown where print
// puts them.
TEST_F(RtfEditorOnScreenTest, ScriptKeysToggleSuperscriptAndSubscript)
{
    struct Key {
        int code;
        int modifiers;
    };
    const Key super{'=', wxMOD_CONTROL | wxMOD_SHIFT}, sub{'=', wxMOD_CONTROL}, left{WXK_LEFT, wxMOD_SHIFT},
        home{WXK_HOME, wxMOD_SHIFT};
    struct Case {
        const char* name;
        std::string body;
        long caret;
        std::vector<Key> keys;
        const char* scripts; // script_marks() after the keys
    };
    const std::string row =
        "\\trowd\\trgaph108\\cellx2500\\cellx5000\\pard\\intbl\\f0\\fs24 Area:\\cell cm2\\cell\\row";
    const Case cases[] = {
        {"typed-raised", "\\pard\\f0\\fs24 x\\par", 1, {super, {'2', 0}, super, {'y', 0}}, ".^. "},
        {"typed-lowered", "\\pard\\f0\\fs24 H\\par", 1, {sub, {'2', 0}, sub, {'O', 0}}, "._. "},
        {"typed-lowered-then-raised", "\\pard\\f0\\fs24 x\\par", 1, {sub, {'1', 0}, super, {'2', 0}}, "._^ "},
        {"selection-toggled", "\\pard\\f0\\fs24 cm2\\par", 3, {left, super, super, sub, super}, "..^ "},
        {"mixed-selection-set", "\\pard\\f0\\fs24 a{\\super b}c\\par", 3, {home, super}, "^^^ "},
        {"subscript-taken-off", "\\pard\\f0\\fs24 H{\\sub 2}O\\par", 2, {left, sub}, "... "},
        {"in-a-cell", row, 9, {left, super}, ".....|..^| "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.body + "}", c.caret);
        // What the editor holds after each key that changed it.
        std::vector<std::string> held_after{held()};
        for (const Key& k : c.keys) {
            key(k.code, k.modifiers);
            if (held() != held_after.back())
                held_after.push_back(held());
        }
        EXPECT_EQ(script_marks(held_document()), c.scripts);
        key(WXK_END, wxMOD_CONTROL);
        expect_screen_shows_what_prints(c.name);
        for (size_t i = held_after.size() - 1; i > 0; --i) {
            key('z', wxMOD_CONTROL);
            EXPECT_EQ(held(), held_after[i - 1]) << "after undoing step " << i;
        }
    }
}

// Enter at a paragraph's end, a letter typed, both undone and redone: the editor holds again
// what it held after them, the new paragraph's direction, indents and label included.
TEST_F(RtfEditorOnScreenTest, RedoingEnterGivesBackWhatUndoTookAway)
{
    struct Case {
        const char* name;
        std::string body;
        bool rtl;          // of the paragraph Enter made
        const char* label; // its label
        // The editor draws a right-to-left item's label at the left edge, print right of
        // the item's first line (here in the margin): only what the editor holds is compared.
        bool shownAsPrinted = true;
    };
    const Case cases[] = {
        {"enter-rtl", "\\pard\\rtlpar\\qr\\li1440\\f0\\fs24 \\u1513?\\u1500?\\u1493?\\u1501?\\par", true, ""},
        {"enter-rtl-list", kNumberedItem + "\\rtlpar\\qr \\u1513?\\u1500?\\u1493?\\u1501?\\par", true, "2.", false},
        {"enter-list", kNumberedItem + "First question\\par", false, "2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHeadWithSymbol + c.body + "}", 0);
        key(WXK_END);
        const std::string loaded = held();
        key(WXK_RETURN);
        key('x');
        const std::string entered = held();
        const richtext::Document document = richtext::read_rtf(entered);
        ASSERT_GE(document.paragraphs.size(), 2u);
        EXPECT_EQ(document.paragraphs[1].format.rtl, c.rtl);
        EXPECT_EQ(text_of(document.paragraphs[1].label), c.label);
        for (int i = 0; i < 2; ++i)
            key('z', wxMOD_CONTROL);
        EXPECT_EQ(held(), loaded);
        for (int i = 0; i < 2; ++i)
            key('y', wxMOD_CONTROL);
        EXPECT_EQ(held(), entered);
        if (c.shownAsPrinted)
            expect_screen_shows_what_prints(std::string(c.name) + "-redone");
    }
}

// Shift+Enter breaks the line and makes no paragraph: the paragraph keeps its own direction
// and format, whatever the paragraph before it has.
TEST_F(RtfEditorOnScreenTest, ALineBreakKeepsItsParagraphsFormat)
{
    load(kRtfHeadWithSymbol + "\\pard\\rtlpar\\qr\\f0\\fs24 \\u1513?\\u1500?\\u1493?\\u1501?\\par" + kNumberedItem +
             "First question\\par}",
         11);
    const std::string loaded = held();
    key(WXK_RETURN, wxMOD_SHIFT);
    const richtext::Document document = held_document();
    ASSERT_EQ(document.paragraphs.size(), 2u);
    EXPECT_FALSE(document.paragraphs[1].format.rtl);
    EXPECT_EQ(text_of(document.paragraphs[1].label), "1.");
    EXPECT_EQ(text_of(document.paragraphs[1].runs), "First \nquestion");
    expect_screen_shows_what_prints("line-break");
    key('z', wxMOD_CONTROL);
    EXPECT_EQ(held(), loaded);
}

// BackSpace in the empty item Enter made takes its bullet or label away: the editor shows
// none and none prints, and what is typed next stands where the item's text stood. Bullets
// then gives it a bullet.
TEST_F(RtfEditorOnScreenTest, BackSpaceInANewListItemShowsAndPrintsNoLabel)
{
    struct Case {
        const char* name;
        std::string item;
    };
    const Case cases[] = {
        {"backspace-numbered", kNumberedItem + "First question\\par"},
        {"backspace-bulleted", kBulletItem + "First question\\par"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHeadWithSymbol + c.item + "}", 0);
        key(WXK_END);
        key(WXK_RETURN);
        ASSERT_EQ(paragraph_marks(held_document()), "L* L* ");
        key(WXK_BACK);
        for (const char letter : std::string("Third"))
            key(letter);
        const richtext::Document document = held_document();
        ASSERT_GE(document.paragraphs.size(), 2u);
        const richtext::Paragraph& first = document.paragraphs[0];
        const richtext::Paragraph& third = document.paragraphs[1];
        EXPECT_EQ(text_of(third.runs), "Third");
        EXPECT_FALSE(third.format.bullet);
        EXPECT_EQ(text_of(third.label), "");
        EXPECT_EQ(third.format.left_indent, first.format.left_indent);
        EXPECT_EQ(third.format.first_indent, 0);
        expect_screen_shows_what_prints(c.name);
        // Bullets gives it a bullet again.
        click_tool(kBulletsTool);
        EXPECT_EQ(paragraph_marks(held_document()), "L* L* ");
        expect_screen_shows_what_prints(c.name + std::string("-bulleted"));
    }
}

// Enter at the end of the paragraph above a row, and its Undo, move the row whole: its
// cells' list items, hidden text and wrapped items stay shown in their columns, each item on
// its lines.
TEST_F(RtfEditorOnScreenTest, EnterAboveARowKeepsItsCellsShownInTheirColumns)
{
    const std::string bullet = "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'B7}}"
                               "\\fi-360\\li360 ";
    const std::string number = "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart1\\pndec"
                               "{\\pntxta.}}\\fi-360\\li360 ";
    const std::string row = "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl\\f0\\fs24 ";
    struct Case {
        const char* name;
        std::string row;
    };
    const Case cases[] = {
        {"enter-above-bulleted-cells",
         row + bullet + "First item\\par\\pard\\intbl" + bullet + "Second item\\cell B1\\cell\\row"},
        {"enter-above-numbered-cells", row + number +
                                           "First item\\par\\pard\\intbl\\fi-360\\li360 "
                                           "{\\pntext\\f0 2.\\tab}Second item\\cell B1\\cell\\row"},
        {"enter-above-hidden-text", row + "Shown{\\v  hidden}\\par Next\\cell B1\\cell\\row"},
        {"enter-above-wrapped-items", row + bullet +
                                          "A bulleted item long enough to wrap in its narrow cell\\par\\pard\\intbl" +
                                          bullet + "Second item\\cell B1\\cell\\row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHeadWithSymbol + "\\pard\\f0\\fs24 Title\\par " + c.row + "\\pard After\\par}", 0);
        key(WXK_END);
        key(WXK_RETURN);
        expect_screen_as_repainted(c.name, Repaint::LayOutAndPaint);
        key('z', wxMOD_CONTROL);
        expect_screen_as_repainted(c.name + std::string("-undone"), Repaint::LayOutAndPaint);
    }
}

// Where each stretch of ink starts, from the left: a gap of blank columns wider than a
// letter's own splits two stretches.
std::vector<int> ink_starts(const wxImage& image)
{
    std::vector<int> starts;
    int blank = 1000;
    for (int x = 0; x < image.GetWidth(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.GetHeight() && !ink; ++y)
            ink = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160;
        if (ink && blank > 6)
            starts.push_back(x);
        blank = ink ? 0 : blank + 1;
    }
    return starts;
}

// Cells starting further and further right, their text set left or centred, in a row at
// the left, centred or to the right: each cell's text stands where print puts it in the
// width the editor lays its text out in, to the pixel, and the caret after the last cell's
// text is on the screen, a letter typed there shown there.
TEST_F(RtfEditorOnScreenTest, EachCellsTextStandsWherePrintPutsIt)
{
    // The pointer off the toolbar, whose tooltips would stand over the row.
    const wxRect window = frame->GetScreenRect();
    ASSERT_TRUE(input.MoveTo(window.GetRight() - 20, window.GetBottom() - 20));
    struct Case {
        const char* name;
        const char* row_align;
        const char* cell_align;
    };
    for (const Case& c : {Case{"left", "", ""}, Case{"centred", "", "\\qc"}, Case{"row-centred", "\\trqc", ""},
                          Case{"row-right", "\\trqr", ""}, Case{"row-right-centred", "\\trqr", "\\qc"}}) {
        SCOPED_TRACE(c.name);
        std::string row = std::string("\\trowd\\trgaph108") + c.row_align +
                          "\\cellx700\\cellx2000\\cellx3400\\cellx5200\\cellx7400\\cellx9600"
                          "\\pard\\intbl\\f0\\fs24 I\\cell";
        for (const char* cell : {"B1", "C1", "D1", "E1", "F1"})
            row += std::string("\\pard\\intbl") + c.cell_align + " " + cell + "\\cell";
        // The caret after the row's last letter, out of the way of where each cell's text starts.
        load(kRtfHead + row + "\\row}", 0);
        text().SetInsertionPoint(text().GetLastPosition());
        settle();
        const std::string name = std::string("cell-edges-") + c.name;
        for (const char* step : {"", "-typed"}) {
            SCOPED_TRACE(*step ? "typed" : "loaded");
            if (*step)
                key('x');
            const wxImage shown = expect_screen_as_repainted(name + step);
            const wxImage printed = print(name + step);
            ASSERT_TRUE(shown.IsOk() && printed.IsOk());
            const std::vector<int> on_screen = ink_starts(shown), in_print = ink_starts(printed);
            ASSERT_EQ(in_print.size(), 6u);
            ASSERT_EQ(on_screen.size(), 6u);
            // The row's left: the editor's margin on the screen, the page's left in print.
            const int row_left = text().GetMargins().x;
            for (size_t i = 0; i < on_screen.size(); ++i)
                EXPECT_NEAR(on_screen[i] - row_left, in_print[i], 1) << "cell " << i;
            const wxRect caret(text().GetCaret()->GetPosition(), text().GetCaret()->GetSize());
            EXPECT_TRUE(wxRect(text().GetClientSize()).Contains(caret))
                << "the caret at " << caret.x << "," << caret.y << " is off the editor";
        }
        EXPECT_NE(held().find("F1x"), std::string::npos) << held();
    }
}

// Where the feet of a line's black letters and of the red run in it lie (pixels from the
// picture's top, to a fraction of one: the lowest row that ink covers a good part of counts
// by how much of it it covers). In letters without descenders the foot is the baseline.
struct RedRunFeet {
    double line = 0, run = 0;
};

// The feet in each line of black letters that has red ink near it (in the rows halfway to
// the lines above and below). Red (200, 0, 0) and black both leave no green where they
// cover a pixel whole: how much of a pixel ink covers is how much green it lacks.
std::vector<RedRunFeet> red_run_feet(const wxImage& image)
{
    const auto cover = [&](int x, int y) { return (255 - image.GetGreen(x, y)) / 255.0; };
    const auto is_red = [&](int x, int y) {
        return image.GetRed(x, y) - image.GetGreen(x, y) > 0.4 * (255 - image.GetGreen(x, y));
    };
    // How much of the row the ink of the colour covers at most.
    const auto row_cover = [&](bool red, int y) {
        double most = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            if (cover(x, y) > 0.05 && is_red(x, y) == red)
                most = std::max(most, cover(x, y));
        return most;
    };
    // The rows of black letters: stretches of rows a black pixel is half covered in.
    std::vector<std::pair<int, int>> cores;
    for (int y = 0; y < image.GetHeight(); ++y) {
        if (row_cover(false, y) < 0.5)
            continue;
        if (!cores.empty() && cores.back().second == y)
            ++cores.back().second;
        else
            cores.push_back({y, y + 1});
    }
    std::vector<RedRunFeet> feet;
    for (size_t i = 0; i < cores.size(); ++i) {
        const int top = i == 0 ? 0 : (cores[i - 1].second + cores[i].first) / 2;
        const int bottom = i + 1 == cores.size() ? image.GetHeight() : (cores[i].second + cores[i + 1].first) / 2;
        std::optional<double> line, run;
        for (int y = top; y < bottom; ++y) {
            if (const double covered = row_cover(false, y); covered >= 0.3)
                line = y + covered;
            if (const double covered = row_cover(true, y); covered >= 0.3)
                run = y + covered;
        }
        if (line && run)
            feet.push_back({*line, *run});
    }
    return feet;
}

// A superscript and a subscript, each after a word and inside one, and text raised and
// lowered (\up, \dn), in Times and in Arial from 8 to 14 points, in a paragraph and in a
// table's cell: each stands where print puts it, scaled to the screen, within a pixel:
// where it starts, how far its baseline stands from its line's (its ink's foot from its
// line's), how wide it is (its size), and where the text after it starts; a click finds
// its first letter where it is shown. What the editor writes back is what it was given.
TEST_F(RtfEditorOnScreenTest, SuperscriptsAndSubscriptsStandWherePrintPutsThem)
{
    // The pointer off the toolbar, whose tooltips would stand over the text.
    const wxRect window = frame->GetScreenRect();
    ASSERT_TRUE(input.MoveTo(window.GetRight() - 20, window.GetBottom() - 20));
    struct Line {
        std::string name, before, format, run, after;
    };
    // (red runs in black letters without descenders: their feet are on their baselines)
    const std::vector<Line> lines = {
        {"superscript after a word", "in cm", "\\super", "2", " and"},
        {"superscript inside a word", "a te", "\\super", "ach", "er now"},
        {"subscript after a word", "mass m", "\\sub", "2", " and"},
        {"subscript inside a word", "water H", "\\sub", "2", "O now"},
        {"raised by \\up", "in dm", "\\up6", "3", " and"},
        {"lowered by \\dn", "mass n", "\\dn4", "3", " and"},
    };
    std::string paragraphs;
    for (const Line& line : lines)
        paragraphs += (paragraphs.empty() ? "" : "\\par ") + line.before + "{\\cf1" + line.format + " " + line.run +
                      "}" + line.after;
    const double px_per_mm = 96 / 25.4;
    for (const std::string face : {"\\froman Times New Roman", "\\fswiss Arial"})
        for (const int points : {8, 11, 14})
            for (const bool in_cell : {false, true}) {
                const std::string name = std::string(face[2] == 'r' ? "times" : "arial") + "-" +
                                         std::to_string(points) + "pt" + (in_cell ? "-cell" : "");
                SCOPED_TRACE(name);
                const std::string size = "\\f0\\fs" + std::to_string(2 * points) + " ";
                const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0" + face +
                                         ";}}{\\colortbl;\\red200\\green0\\blue0;}";
                const std::string rtf = head +
                                        (in_cell ? "\\trowd\\trgaph108\\cellx6000\\pard\\intbl\\sa200" + size +
                                                       paragraphs + "\\cell\\row"
                                                 : "\\pard\\sa200" + size + paragraphs + "\\par") +
                                        "\\pard" + size + "End\\par}";
                load(rtf, 0);
                // What the editor writes back is what it was given.
                EXPECT_EQ(held(), richtext::write_rtf(richtext::read_rtf(rtf)));
                // (the caret, which the screen's picture leaves out, after the last line)
                text().SetInsertionPoint(text().GetLastPosition());
                settle();
                const std::vector<RedRunFeet> feet = red_run_feet(expect_screen_as_repainted("scripts-" + name));
                ASSERT_EQ(feet.size(), lines.size());
                // Print's texts: each run between texts of its line, with a baseline of its
                // own.
                const std::vector<rtftest::PrintedText> printed = rtftest::printed_texts(
                    richtext::read_rtf(ctrl->GetRTF()), text_width() / px_per_mm);
                std::vector<size_t> runs;
                for (size_t i = 1; i + 1 < printed.size(); ++i)
                    if (printed[i].baseline != printed[i - 1].baseline &&
                        printed[i + 1].baseline == printed[i - 1].baseline)
                        runs.push_back(i);
                ASSERT_EQ(runs.size(), lines.size());
                const auto [value, positions] = rtftest::shown_characters(text());
                const int margin = text().GetMargins().x;
                for (size_t i = 0; i < lines.size(); ++i) {
                    const Line& line = lines[i];
                    SCOPED_TRACE(line.name);
                    const rtftest::PrintedText &run = printed[runs[i]], &before = printed[runs[i] - 1],
                                               &after = printed[runs[i] + 1];
                    ASSERT_EQ(run.text, line.run);
                    const size_t at = value.find(wxString::FromUTF8(line.before + line.run + line.after));
                    ASSERT_NE(at, wxString::npos);
                    const long first = positions[at + line.before.size()];
                    const int shown_start = rtftest::caret_at(text(), first).x - margin;
                    const int shown_end = rtftest::caret_at(text(), first + long(line.run.size())).x - margin;
                    // (the screen shows a text from a whole pixel: the nearest to print's x)
                    const auto pixel = [&](int32_t x) { return std::lround(x / 100.0 * px_per_mm); };
                    EXPECT_NEAR(shown_start, pixel(run.left), 1) << "it starts elsewhere";
                    EXPECT_NEAR(shown_end - shown_start, (run.ink_right - run.left) / 100.0 * px_per_mm, 1)
                        << "it is shown at another size";
                    EXPECT_NEAR(feet[i].run - feet[i].line, (run.baseline - before.baseline) / 100.0 * px_per_mm, 1)
                        << "its baseline stands elsewhere";
                    EXPECT_NEAR(shown_end, pixel(after.left), 1) << "the text after it starts elsewhere";
                    // A click halfway down its line where it starts puts the caret before
                    // it; one a pixel left of where its second letter starts, after its
                    // first.
                    const wxPoint caret = rtftest::caret_at(text(), first);
                    const int second = rtftest::caret_at(text(), first + 1).x;
                    const int height = text().GetCaret() ? text().GetCaret()->GetSize().y : 10;
                    for (const auto& [x, expected] : {std::pair{caret.x, first}, std::pair{second - 1, first + 1}}) {
                        rtftest::click_at(text(), wxPoint(x, caret.y + height / 2));
                        EXPECT_EQ(text().GetInsertionPoint(), expected)
                            << "a click at " << x - caret.x << " px into it puts the caret elsewhere";
                    }
                }
            }
}

// Where each stretch of ink starts in a strip of columns, from the top: a gap of blank rows
// splits two stretches.
std::vector<int> ink_tops(const wxImage& image, int left, int right)
{
    std::vector<int> tops;
    bool blank = true;
    for (int y = 0; y < image.GetHeight(); ++y) {
        bool ink = false;
        for (int x = std::max(0, left); x < std::min(right, image.GetWidth()) && !ink; ++x)
            ink = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160;
        if (ink && blank)
            tops.push_back(y);
        blank = !ink;
    }
    return tops;
}

// A school's header: a logo beside a title of two lines and a cell of two, the pupil's name
// under the row, the logo or the title the tallest cell (the title's lines spaced or not).
// The name stands as far below the logo's top as print puts it, to the pixel.
TEST_F(RtfEditorOnScreenTest, TheLineUnderALogoRowStandsWherePrintPutsIt)
{
    const auto logo = [](int twips) {
        return "{\\pict\\pngblip\\picw16\\pich16\\picwgoal" + std::to_string(twips) + "\\pichgoal" +
               std::to_string(twips) + " " + std::string(kSquare) + "}";
    };
    const std::string title = "\\b\\fs32 Riverside High\\b0\\fs24\\line Mathematics Test";
    struct Case {
        const char* name;
        int logo_twips;
        std::string title = "\\qc";
    };
    const Case cases[] = {
        {"logo-2cm", 1134},
        {"logo-1-5cm", 850},
        // (the two-line title the tallest cell: the row as tall as print's lines)
        {"logo-1cm", 567},
        // (the title's lines spaced: print's row reaches below them by the room after them)
        {"logo-1cm-title-spaced-after", 567, "\\qc\\sa240"},
        {"logo-1cm-title-double-spaced", 567, "\\qc\\sl480\\slmult1"},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        SCOPED_TRACE(name);
        load(kRtfHead + "\\trowd\\trgaph108\\cellx1500\\cellx5000\\cellx7500\\pard\\intbl\\f0\\fs24 " +
                 logo(c.logo_twips) + "\\cell\\pard\\intbl" + c.title + " " + title +
                 "\\cell\\pard\\intbl Date:\\line Class:\\cell\\row\\pard\\f0\\fs24 Name: ____________\\par}",
             0);
        text().SetInsertionPoint(text().GetLastPosition());
        settle();
        const wxImage shown = expect_screen_as_repainted(name);
        const wxImage printed = print(name);
        ASSERT_TRUE(shown.IsOk() && printed.IsOk());
        // The strip of the logo and of "Name:" under it.
        const int margin = text().GetMargins().x;
        const std::vector<int> on_screen = ink_tops(shown, margin, margin + 30), in_print = ink_tops(printed, 0, 30);
        ASSERT_EQ(in_print.size(), 2u);
        ASSERT_EQ(on_screen.size(), 2u);
        EXPECT_NEAR(on_screen[1] - on_screen[0], in_print[1] - in_print[0], 1)
            << "\"Name:\" stands " << on_screen[1] - on_screen[0] << " px below the logo's top, in print "
            << in_print[1] - in_print[0];
    }
}

} // namespace
