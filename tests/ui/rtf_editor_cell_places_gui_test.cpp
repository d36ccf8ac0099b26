// Where the header editor shows the words of a table cell's lines: each word print draws
// on its own (a word, the text after a tab, a list label) starts where print starts it, to
// the pixel, however far along its line it stands; a click there puts the caret before it.
// The editor's places are read from the caret (a label's from the row's lines as a paint
// reads them), print's from the text records of the printed picture.
#include "platform/emf/emf_reader.h"
#include "platform/richtext/editor/cell_lines.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"
#include "printed_text_records.h"
#include "rtf_editor_probe.h"

#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/tokenzr.h>
#include <wx/wxcrt.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Times New Roman as font 0, Arial as font 1.
const std::string kPlacesHead = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}";

const std::string kPlacesText = "Answer every question in the space provided and show all of your working, "
                                "since marks are given for a correct method as well as for the final answer.";

const std::string kPlacesBulleted = "{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\'B7}}\\fi-360\\li360";
const std::string kPlacesNumbered = "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart1\\pndec"
                                    "{\\pntxta.}}\\fi-360\\li360";

// Hebrew words, each once, as RTF writes them (\uN?); and Hebrew with Latin words inside.
const std::string kPlacesHebrew =
    "\\u1506?\\u1504?\\u1493? \\u1506?\\u1500? \\u1499?\\u1500? \\u1513?\\u1488?\\u1500?\\u1492? "
    "\\u1489?\\u1502?\\u1511?\\u1493?\\u1501? \\u1492?\\u1502?\\u1497?\\u1493?\\u1506?\\u1491? "
    "\\u1500?\\u1499?\\u1498? \\u1493?\\u1492?\\u1512?\\u1488?\\u1493? \\u1488?\\u1514? "
    "\\u1492?\\u1491?\\u1512?\\u1498? \\u1513?\\u1500?\\u1499?\\u1501? \\u1499?\\u1497? "
    "\\u1504?\\u1497?\\u1511?\\u1493?\\u1491? \\u1504?\\u1497?\\u1514?\\u1503? \\u1490?\\u1501? "
    "\\u1500?\\u1513?\\u1497?\\u1496?\\u1492? \\u1504?\\u1499?\\u1493?\\u1504?\\u1492? "
    "\\u1493?\\u1500?\\u1488? \\u1512?\\u1511? \\u1500?\\u1514?\\u1513?\\u1493?\\u1489?\\u1492? "
    "\\u1492?\\u1505?\\u1493?\\u1508?\\u1497?\\u1514? \\u1502?\\u1493?\\u1514?\\u1512? "
    "\\u1500?\\u1492?\\u1513?\\u1514?\\u1502?\\u1513? \\u1489?\\u1502?\\u1495?\\u1513?\\u1489?\\u1493?\\u1503?";
const std::string kPlacesHebrewAndLatin =
    "\\u1508?\\u1514?\\u1512?\\u1493? \\u1488?\\u1514? \\u1492?\\u1502?\\u1513?\\u1493?\\u1493?\\u1488?\\u1492? "
    "\\u1489?\\u1506?\\u1494?\\u1512?\\u1514? the quadratic formula \\u1493?\\u1492?\\u1512?\\u1488?\\u1493? "
    "\\u1499?\\u1500? \\u1513?\\u1500?\\u1489? \\u1489?\\u1502?\\u1511?\\u1493?\\u1501? "
    "\\u1492?\\u1502?\\u1497?\\u1493?\\u1506?\\u1491? \\u1500?\\u1499?\\u1498? \\u1499?\\u1497? "
    "\\u1504?\\u1497?\\u1511?\\u1493?\\u1491? \\u1504?\\u1497?\\u1514?\\u1503? \\u1490?\\u1501? "
    "\\u1500?\\u1513?\\u1497?\\u1496?\\u1492? \\u1504?\\u1499?\\u1493?\\u1504?\\u1492? or draw a graph "
    "\\u1493?\\u1500?\\u1488? \\u1512?\\u1511? \\u1500?\\u1514?\\u1513?\\u1493?\\u1489?\\u1492? "
    "\\u1492?\\u1505?\\u1493?\\u1508?\\u1497?\\u1514?";

class RtfEditorCellPlacesTest : public testing::Test {
protected:
    // One window for the whole suite: each case loads its own header into it.
    static void SetUpTestSuite()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "cell places", wxDefaultPosition, wxSize(900, 500));
        ctrl = new Quizmint::RTFCtrl(frame, true);
        ctrl->SetSize(0, 0, 880, 460);
        frame->Show();
    }
    static void TearDownTestSuite()
    {
        frame->Destroy();
        // (deleted now: a window left for the next idle time would stand over the next
        // suite's screen)
        wxTheApp->ProcessIdle();
        frame = nullptr;
        ctrl = nullptr;
    }

    static Quizmint::RTFTextCtrl& text() { return *static_cast<Quizmint::RTFTextCtrl*>(ctrl->GetTextCtrl()); }

    // Where the caret before the position is shown (window coordinates).
    static wxPoint caret_at(long position) { return rtftest::caret_at(text(), position); }

    static void click(const wxPoint& point) { rtftest::click_at(text(), point); }

    // Each text print draws of the editor's header that starts with a word of its text:
    // where that word stands in the editor and print's x for it (printed_text_records.h).
    using PrintedWord = rtftest::PrintedWord;
    static std::vector<PrintedWord> printed_words()
    {
        const double width = rtftest::text_width(text()) * 25.4 / 96;
        // (hidden text takes a position but gives the text no character: each character of
        // the text is read at its position)
        const auto [value, positions] = rtftest::shown_characters(text());
        std::vector<wxString> missing;
        const std::vector<PrintedWord> words = rtftest::printed_words(richtext::read_rtf(ctrl->GetRTF()), width, value,
                                                                      positions, missing);
        for (const wxString& word : missing)
            ADD_FAILURE() << "the editor holds no \"" << word << "\" where print draws it";
        return words;
    }

    // The x at which print draws each numbered list label ("1.") of the header, and where
    // the editor shows each (pixels from the text's left), in order.
    static std::vector<double> printed_labels()
    {
        const double width = rtftest::text_width(text()) * 25.4 / 96;
        std::vector<double> labels;
        for (const rtftest::PrintedText& drawn : rtftest::printed_texts(richtext::read_rtf(ctrl->GetRTF()), width))
            if (drawn.text.rfind("1.", 0) == 0)
                labels.push_back(drawn.left / 100.0 * 96 / 25.4);
        return labels;
    }
    static std::vector<int> shown_labels()
    {
        // (the row is the header's first paragraph; its lines are read as a paint reads them)
        wxClientDC dc(&text());
        wxRichTextDrawingContext context(&text().GetBuffer());
        const int caret_x = caret_at(0).x;
        const std::optional<wxRect> caret = richtext::shown_caret(text().GetBuffer(), 0, dc, context);
        const std::shared_ptr<const richtext::RowLines> lines = caret
                                                                    ? richtext::row_lines_at(text().GetBuffer(),
                                                                                             caret->y + 1, dc, context)
                                                                    : nullptr;
        std::vector<int> labels;
        if (lines)
            for (const richtext::ShownLine& line : lines->lines())
                if (line.label && line.label->text == "1.")
                    labels.push_back(line.label->x + caret_x - caret->x - text().GetMargins().x);
        return labels;
    }

    static inline wxFrame* frame = nullptr;
    static inline Quizmint::RTFCtrl* ctrl = nullptr;
};

// A cell of the header text as a row's cell: its right edge (twips) and its paragraph (its
// format and text).
struct PlacedCell {
    int right;
    std::string paragraph;
};

std::string row_of_cells(const std::vector<PlacedCell>& cells)
{
    std::string rtf = kPlacesHead + "\\trowd\\trgaph108";
    for (const PlacedCell& cell : cells)
        rtf += "\\cellx" + std::to_string(cell.right);
    for (const PlacedCell& cell : cells)
        rtf += "\\pard\\intbl" + cell.paragraph + "\\cell";
    return rtf + "\\row\\pard\\f0\\fs24 After\\par}";
}

} // namespace

// Cells of a few widths, at 10, 11 and 12 points, in a serif and a sans face, plain,
// bulleted and numbered, aligned each way, with a tab to each kind of stop, words in
// several formats or with hidden text inside, two or three cells in a row, right to left
// and Hebrew words among Latin ones: the caret before each word that starts a text print
// draws stands where print draws that text, within a pixel (before a right-to-left word,
// on the right of its first letter, where print's ink of it ends), and each numbered list
// label stands where print draws it.
TEST_F(RtfEditorCellPlacesTest, EachPieceOfACellsLineStandsWherePrintDrawsIt)
{
    struct Case {
        const char* name;
        std::vector<PlacedCell> cells;
    };
    const std::string formats = "{\\b An}swer every ques{\\i tion} in the {\\ul space} pro{\\b vided} and "
                                "{\\fs28 show} all of your {\\i working}, since marks are {\\b\\i given} for a "
                                "correct method as well as for the final answer.";
    const auto cell = [](int right, const std::string& format, int face, int half_points, const std::string& words) {
        return PlacedCell{right,
                          format + "\\f" + std::to_string(face) + "\\fs" + std::to_string(half_points) + " " + words};
    };
    const std::vector<Case> cases = {
        {"Times 12 pt, plain", {cell(4200, "", 0, 24, kPlacesText), cell(8000, "", 0, 24, "B1")}},
        {"Arial 10 pt, plain", {cell(6000, "", 1, 20, kPlacesText), cell(8000, "", 1, 20, "B1")}},
        {"Times 11 pt, plain, narrow", {cell(2600, "", 0, 22, kPlacesText), cell(8000, "", 0, 22, "B1")}},
        {"Arial 12 pt, plain", {cell(5000, "", 1, 24, kPlacesText), cell(8000, "", 1, 24, "B1")}},
        {"Times 10 pt, bulleted", {cell(3600, kPlacesBulleted, 0, 20, kPlacesText), cell(8000, "", 0, 20, "B1")}},
        {"Arial 11 pt, bulleted", {cell(5400, kPlacesBulleted, 1, 22, kPlacesText), cell(8000, "", 1, 22, "B1")}},
        {"Times 12 pt, numbered", {cell(4800, kPlacesNumbered, 0, 24, kPlacesText), cell(8000, "", 0, 24, "B1")}},
        {"Arial 10 pt, numbered", {cell(3000, kPlacesNumbered, 1, 20, kPlacesText), cell(8000, "", 1, 20, "B1")}},
        {"Times 11 pt, centred", {cell(4000, "\\qc", 0, 22, kPlacesText), cell(8000, "", 0, 22, "B1")}},
        {"Arial 12 pt, centred bulleted",
         {cell(5600, "\\qc" + kPlacesBulleted, 1, 24, kPlacesText), cell(8000, "", 1, 24, "B1")}},
        {"Times 11 pt, centred numbered",
         {cell(4200, "\\qc" + kPlacesNumbered, 0, 22, kPlacesText), cell(8000, "", 0, 22, "B1")}},
        {"Arial 10 pt, right-aligned numbered",
         {cell(4600, "\\qr" + kPlacesNumbered, 1, 20, kPlacesText), cell(8000, "", 1, 20, "B1")}},
        {"Times 10 pt, right-aligned", {cell(4400, "\\qr", 0, 20, kPlacesText), cell(8000, "", 0, 20, "B1")}},
        {"Arial 11 pt, right-aligned", {cell(3400, "\\qr", 1, 22, kPlacesText), cell(8000, "", 1, 22, "B1")}},
        {"Times 12 pt, justified", {cell(4600, "\\qj", 0, 24, kPlacesText), cell(8000, "", 0, 24, "B1")}},
        {"Arial 10 pt, justified numbered",
         {cell(4000, "\\qj" + kPlacesNumbered, 1, 20, kPlacesText), cell(8000, "", 1, 20, "B1")}},
        {"Times 11 pt, a left stop",
         {cell(5200, "\\tx1800", 0, 22, "Name of the student:\\tab " + kPlacesText), cell(8000, "", 0, 22, "B1")}},
        {"Arial 12 pt, a right stop",
         {cell(5600, "\\tqr\\tx4000", 1, 24, "Question one\\tab (5 marks) " + kPlacesText),
          cell(8000, "", 1, 24, "B1")}},
        {"Times 12 pt, a centre stop",
         {cell(5000, "\\tqc\\tx2600", 0, 24, "Part\\tab Algebra and number " + kPlacesText),
          cell(8000, "", 0, 24, "B1")}},
        {"Arial 10 pt, a decimal stop",
         {cell(6000, "\\tqdec\\tx3000", 1, 20, "Total of the marks\\tab 112.5 out of 150 " + kPlacesText),
          cell(8000, "", 1, 20, "B1")}},
        {"Times 12 pt, words in several formats", {cell(4400, "", 0, 24, formats), cell(8000, "", 0, 24, "B1")}},
        {"Arial 11 pt, words in several formats", {cell(6200, "", 1, 22, formats), cell(8000, "", 1, 22, "B1")}},
        {"Times 10 pt, hidden text in words",
         {cell(5200, "", 0, 20,
               "Answer every ques{\\v hidden}tion in the space pro{\\v x}vided and show all of your "
               "{\\v working}working, since marks are given for a correct method."),
          cell(8000, "", 0, 20, "B1")}},
        {"two cells, Times 11 pt",
         {cell(3600, "", 0, 22, kPlacesText), cell(7800, "\\qj", 0, 22, "Write your name " + kPlacesText)}},
        {"three cells, Arial 10 pt",
         {cell(2800, "", 1, 20, kPlacesText), cell(5600, "\\qc", 1, 20, kPlacesText),
          cell(8400, "\\qr", 1, 20, kPlacesText)}},
        {"three cells, Times 12 pt",
         {cell(3000, kPlacesBulleted, 0, 24, kPlacesText), cell(6000, kPlacesNumbered, 0, 24, formats),
          cell(9000, "\\qj", 0, 24, kPlacesText)}},
        {"Times 12 pt, right-to-left", {cell(4200, "\\rtlpar", 0, 24, kPlacesHebrew), cell(8000, "", 0, 24, "B1")}},
        {"Arial 10 pt, right-to-left numbered",
         {cell(3600, "\\rtlpar" + kPlacesNumbered, 1, 20, kPlacesHebrew), cell(8000, "", 1, 20, "B1")}},
        {"Times 11 pt, right-to-left bulleted",
         {cell(5000, "\\rtlpar" + kPlacesBulleted, 0, 22, kPlacesHebrew), cell(8000, "", 0, 22, "B1")}},
        {"Arial 12 pt, right-to-left, Latin words inside",
         {cell(5200, "\\rtlpar", 1, 24, kPlacesHebrewAndLatin), cell(8000, "", 1, 24, "B1")}},
        {"Times 11 pt, Hebrew words in a line read left to right",
         {cell(4600, "", 0, 22, kPlacesHebrewAndLatin), cell(8000, "", 0, 22, "B1")}},
    };
    int off_cases = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->SetRTF(wxString::FromUTF8(row_of_cells(c.cells)));
        text().CompleteLayout();
        const std::vector<PrintedWord> words = printed_words();
        EXPECT_GT(words.size(), 20u);
        int off = 0;
        for (const PrintedWord& word : words) {
            const int shown_x = caret_at(word.position).x - text().GetMargins().x;
            if (std::abs(shown_x - word.x) > 1.0 && ++off <= 3)
                ADD_FAILURE() << "\"" << word.text << "\" is shown at " << shown_x << " px, print draws it at "
                              << word.x << " px";
        }
        EXPECT_EQ(off, 0) << "of " << words.size() << " texts, " << off << " stand elsewhere than print draws them";
        // Each numbered label's text too.
        const std::vector<double> labels = printed_labels();
        const std::vector<int> shown = shown_labels();
        ASSERT_EQ(shown.size(), labels.size());
        for (size_t i = 0; i < labels.size(); ++i)
            if (std::abs(shown[i] - labels[i]) > 1.0 && ++off)
                ADD_FAILURE() << "a label is shown at " << shown[i] << " px, print draws it at " << labels[i] << " px";
        off_cases += off > 0;
    }
    EXPECT_EQ(off_cases, 0) << "of " << cases.size() << " cases";
}

// A click where print draws a word far along a cell's line, just right of its first
// letter's left edge, puts the caret before that word.
TEST_F(RtfEditorCellPlacesTest, AClickWherePrintDrawsAWordPutsTheCaretBeforeIt)
{
    struct Case {
        const char* name;
        std::vector<PlacedCell> cells;
    };
    const std::vector<Case> cases = {
        {"Times 12 pt", {{5600, "\\f0\\fs24 " + kPlacesText}, {8000, "\\f0\\fs24 B1"}}},
        {"Arial 10 pt, justified, the second cell",
         {{2000, "\\f1\\fs20 Name:"}, {8200, "\\qj\\f1\\fs20 " + kPlacesText}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->SetRTF(wxString::FromUTF8(row_of_cells(c.cells)));
        text().CompleteLayout();
        // The word that stands furthest right on the first line of the long text.
        const std::vector<PrintedWord> words = printed_words();
        const auto first = std::find_if(words.begin(), words.end(),
                                        [](const PrintedWord& word) { return word.text.StartsWith("Answer"); });
        ASSERT_NE(first, words.end());
        const int first_line_y = caret_at(first->position).y;
        const PrintedWord* far = nullptr;
        for (const PrintedWord& word : words)
            if (caret_at(word.position).y == first_line_y && word.text.length() > 2 && (!far || word.x > far->x))
                far = &word;
        ASSERT_TRUE(far);
        const wxPoint caret = caret_at(far->position);
        const int line = text().GetCaret()->GetSize().y;
        text().SetInsertionPoint(0);
        click({int(std::lround(far->x)) + text().GetMargins().x + 2, caret.y + line / 2});
        EXPECT_EQ(text().GetInsertionPoint(), far->position)
            << "a click on \"" << far->text << "\" where print draws it lands elsewhere";
    }
}

// In a cell's line, plain, read from the right (Hebrew), ended at optional hyphens and after a
// numbered label, each letter is drawn between the caret before it and the caret after it
// (there is ink there, on the line's band of the painted editor), a line ended at an optional
// hyphen shows its "-" right of the caret there, a click just inside a letter on the side
// it is read from puts the caret before it again, whichever way it and its run read, and a
// click on the label puts it before the label's text.
TEST_F(RtfEditorCellPlacesTest, EachLetterOfACellsLineIsDrawnAtItsCaretAndAClickThereFindsIt)
{
    struct Case {
        const char* name;
        std::vector<PlacedCell> cells;
    };
    const std::vector<Case> cases = {
        {"plain", {{3600, "\\f0\\fs24 Answer every question in the space provided."}, {6000, "\\f0\\fs24 B1"}}},
        {"right to left", {{4600, "\\rtlpar\\f1\\fs24 " + kPlacesHebrew}, {7000, "\\f0\\fs24 B1"}}},
        {"both directions in one run, read from the right",
         {{4600, "\\rtlpar\\f1\\fs24 the " + kPlacesHebrew + " and more"}, {7000, "\\f0\\fs24 B1"}}},
        {"both directions in one run, read from the left",
         {{4600, "\\f1\\fs24 Write the " + kPlacesHebrew + " word here"}, {7000, "\\f0\\fs24 B1"}}},
        {"optional hyphens at the lines' ends",
         {{1300, "\\f1\\fs24 super\\-cali\\-fragi\\-listic inter\\-national multi\\-pli\\-cation"},
          {6000, "\\f0\\fs24 B1"}}},
        {"numbered", {{2000, "\\f1\\fs20 Name:"}, {5600, kPlacesNumbered + "\\f0\\fs24 " + kPlacesText}}},
    };
    int line_end_hyphens = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->SetRTF(wxString::FromUTF8(row_of_cells(c.cells)));
        text().CompleteLayout();
        const wxImage picture = rtftest::painted_picture(text(), testing::TempDir() + "/cell_letters.png");
        ASSERT_TRUE(picture.IsOk());
        const auto inked = [&picture](int left, int right, int top, int bottom) {
            for (int y = std::max(0, top); y < std::min(bottom, picture.GetHeight()); ++y)
                for (int x = std::max(0, left); x <= std::min(right, picture.GetWidth() - 1); ++x)
                    if (picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) < 3 * 160)
                        return true;
            return false;
        };
        const auto [value, positions] = rtftest::shown_characters(text());
        int letters = 0, undrawn = 0, missed = 0;
        for (size_t i = 0; i < value.length() && positions[i] + 1 < text().GetLastPosition(); ++i) {
            const wxUniChar letter = value[i];
            const long at = positions[i];
            // A line ended at an optional hyphen shows its "-" right of the caret before it.
            if (letter.GetValue() == 0xAD) {
                const wxPoint hyphen = caret_at(at);
                const int height = text().GetCaret()->GetSize().y;
                if (caret_at(at + 1).y != hyphen.y) {
                    ++line_end_hyphens;
                    EXPECT_TRUE(inked(hyphen.x + 1, hyphen.x + 6, hyphen.y, hyphen.y + height))
                        << "no \"-\" where the line ends at " << at;
                }
                continue;
            }
            // (letters: a blank or a mark may be narrower than a click's aim)
            if (wxIsspace(letter) || wxIspunct(letter))
                continue;
            const wxPoint before = caret_at(at), after = caret_at(at + 1);
            const int height = text().GetCaret()->GetSize().y;
            // (a letter that ends its line: the caret after it stands on the next line)
            if (before.y != after.y || before.x == after.x)
                continue;
            ++letters;
            const int left = std::min(before.x, after.x), right = std::max(before.x, after.x);
            if (!inked(left, right - 1, before.y, before.y + height) && ++undrawn <= 3)
                ADD_FAILURE() << "nothing is drawn between the carets around the letter at " << at << " (" << left
                              << " to " << right << " px)";
            text().SetInsertionPoint(0);
            click({after.x > before.x ? before.x + 1 : before.x - 1, before.y + height / 2});
            if (text().GetInsertionPoint() != at && ++missed <= 3)
                ADD_FAILURE() << "a click on the letter at " << at << " puts the caret at "
                              << text().GetInsertionPoint();
        }
        EXPECT_GT(letters, 20);
        EXPECT_EQ(undrawn, 0) << "of " << letters << " letters";
        EXPECT_EQ(missed, 0) << "of " << letters << " letters";
        // A click on a label's text puts the caret before the text it labels.
        const std::vector<int> labels = shown_labels();
        if (!labels.empty()) {
            const size_t labelled = value.find("Answer");
            ASSERT_NE(labelled, wxString::npos);
            const wxPoint text_start = caret_at(positions[labelled]);
            text().SetInsertionPoint(0);
            click({labels.front() + text().GetMargins().x + 2, text_start.y + text().GetCaret()->GetSize().y / 2});
            EXPECT_EQ(text().GetInsertionPoint(), positions[labelled]) << "a click on the label";
        }
    }
    EXPECT_GT(line_end_hyphens, 1) << "lines ended at an optional hyphen";
}

// Where the screen's font makes a word of a cell a little wider than print does (small
// sizes, whose letters the screen rounds to whole pixels), the word after it on its line
// still stands apart from it: two words never show run together.
TEST_F(RtfEditorCellPlacesTest, WordsOfACellsLineNeverRunTogether)
{
    for (const int face : {0, 1})
        for (const int half_points : {16, 17, 18, 19}) {
            SCOPED_TRACE("font " + std::to_string(face) + " at " + std::to_string(half_points) + " half-points");
            ctrl->SetRTF(wxString::FromUTF8(row_of_cells(
                {{7000, "\\f" + std::to_string(face) + "\\fs" + std::to_string(half_points) + " " + kPlacesText},
                 {9000, "\\f0\\fs20 B1"}})));
            text().CompleteLayout();
            const wxString value = text().GetValue();
            std::string touching;
            size_t from = 0;
            wxPoint end_before(-1, -1);
            wxString word_before;
            wxStringTokenizer words(wxString::FromUTF8(kPlacesText), " ");
            while (words.HasMoreTokens()) {
                const wxString word = words.GetNextToken();
                const size_t where = value.find(word, from);
                ASSERT_NE(where, wxString::npos) << word;
                from = where + word.length();
                const wxPoint start = caret_at(long(where));
                if (start.y == end_before.y && start.x - end_before.x < 2)
                    touching += " \"" + (word_before + " " + word).utf8_string() + "\" (" +
                                std::to_string(start.x - end_before.x) + " px);";
                end_before = caret_at(long(from));
                word_before = word;
            }
            EXPECT_EQ(touching, "") << "words shown with less than 2 px between them";
        }
}
