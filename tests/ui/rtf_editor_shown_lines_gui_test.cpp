// Each line of the header editor on the X screen spans what print's line spans: its ink
// starts and ends where print's does, within a few pixels, in a paragraph outside a table
// read from the right or holding a right-to-left word, and in a table's cell. A word at a
// line's left edge shows whole, nothing is drawn past a line's end, and a line print ends at
// an optional hyphen shows its "-". Along a line, the caret before each character stands
// where the character is drawn, and a click there puts the caret there again.
#include "rtf_editor_on_screen.h"

#include <wx/settings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using uitest::RtfEditorOnScreenTest;

// Where a line's ink lies across the picture (pixels), its rows from `top` to `bottom`.
struct InkLine {
    int top = 0, bottom = 0;
    int left = 0, right = 0;
};

bool dark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160;
}

// The lines of ink in the picture from `from_x` to `to_x`, top to bottom: runs of rows
// holding ink, parted by a row with none.
std::vector<InkLine> ink_lines(const wxImage& image, int from_x, int to_x)
{
    std::vector<InkLine> lines;
    bool in_line = false;
    to_x = std::min(to_x, image.GetWidth());
    for (int y = 0; y < image.GetHeight(); ++y) {
        int left = to_x, right = -1;
        for (int x = std::max(0, from_x); x < to_x; ++x)
            if (dark(image, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0) {
            in_line = false;
            continue;
        }
        if (!in_line)
            lines.push_back({y, y, left, right});
        InkLine& line = lines.back();
        line.bottom = y;
        line.left = std::min(line.left, left);
        line.right = std::max(line.right, right);
        in_line = true;
    }
    return lines;
}

// Print's lines and the screen's, each read from `left` (the text's left edge in the
// picture) on: the lines whose ink starts or ends more than `tolerance` pixels elsewhere
// than print's, one a line; "" when all stand as print's.
std::string lines_apart(const std::vector<InkLine>& printed, int printed_left, const std::vector<InkLine>& shown,
                        int shown_left, int tolerance)
{
    std::string apart;
    if (printed.size() != shown.size())
        apart += " " + std::to_string(shown.size()) + " lines for print's " + std::to_string(printed.size()) + ";";
    for (size_t i = 0; i < std::min(printed.size(), shown.size()); ++i) {
        const int left = shown[i].left - shown_left, right = shown[i].right - shown_left;
        const int print_left = printed[i].left - printed_left, print_right = printed[i].right - printed_left;
        if (std::abs(left - print_left) > tolerance || std::abs(right - print_right) > tolerance)
            apart += " line " + std::to_string(i + 1) + " from " + std::to_string(left) + " to " +
                     std::to_string(right) + " px, print from " + std::to_string(print_left) + " to " +
                     std::to_string(print_right) + ";";
    }
    return apart;
}

class RtfEditorShownLinesTest : public RtfEditorOnScreenTest {
protected:
    // What the screen shows of the editor's text with the caret hidden (not painted over:
    // the caret may stand over a line's first letter).
    wxImage caretless_screen(const std::string& name)
    {
        if (wxCaret* caret = text().GetCaret())
            caret->Hide();
        text().Refresh();
        text().Update();
        settle();
        const std::string png = testing::TempDir() + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(platform::capture_screen_area_png(&text(), png, &error)) << error;
        wxImage image;
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
        if (wxCaret* caret = text().GetCaret())
            caret->Show();
        return image;
    }

    // The header shown (the caret at its end) and printed: what the screen shows is what a
    // repaint draws, and each line's ink between the text's left edge and `width` pixels
    // right of it (the text's width when 0) stands within 3 pixels of print's at either end.
    void expect_lines_as_printed(const std::string& rtf, std::string name, int width = 0)
    {
        // (the pictures are kept under the name, letters and digits only)
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
        load(rtf, 0);
        text().SetInsertionPointEnd();
        settle();
        expect_screen_as_repainted(name);
        const wxImage shown = caretless_screen(name + "-shown");
        const wxImage printed = print(name);
        ASSERT_TRUE(shown.IsOk() && printed.IsOk());
        const int margin = text().GetMargins().x, right = width > 0 ? width : text_width();
        const std::string apart = lines_apart(ink_lines(printed, 0, right + 1), 0,
                                              ink_lines(shown, margin, margin + right + 1), margin, 3);
        EXPECT_EQ(apart, "") << "lines stand elsewhere than print's";
    }
};

const std::string kHebrew =
    "\\u1506?\\u1504?\\u1493? \\u1506?\\u1500? \\u1499?\\u1500? \\u1513?\\u1488?\\u1500?\\u1492? "
    "\\u1489?\\u1502?\\u1511?\\u1493?\\u1501? \\u1492?\\u1502?\\u1497?\\u1493?\\u1506?\\u1491? "
    "\\u1500?\\u1499?\\u1498? \\u1493?\\u1492?\\u1512?\\u1488?\\u1493? \\u1488?\\u1514? \\u1499?\\u1500? "
    "\\u1492?\\u1491?\\u1512?\\u1498? \\u1513?\\u1500?\\u1499?\\u1501? \\u1502?\\u1514?\\u1495?\\u1514? "
    "\\u1500?\\u1513?\\u1488?\\u1500?\\u1492? \\u1492?\\u1489?\\u1488?\\u1492? \\u1500?\\u1508?\\u1504?\\u1497? "
    "\\u1513?\\u1492?\\u1514?\\u1495?\\u1500?\\u1514?\\u1501? \\u1489?\\u1506?\\u1502?\\u1493?\\u1491? "
    "\\u1492?\\u1489?\\u1488? \\u1499?\\u1497? \\u1504?\\u1497?\\u1511?\\u1493?\\u1491? \\u1504?\\u1497?\\u1514?\\u1503? "
    "\\u1506?\\u1500? \\u1513?\\u1497?\\u1496?\\u1492? \\u1504?\\u1499?\\u1493?\\u1504?\\u1492? "
    "\\u1493?\\u1490?\\u1501? \\u1506?\\u1500? \\u1492?\\u1514?\\u1513?\\u1493?\\u1489?\\u1492? "
    "\\u1492?\\u1505?\\u1493?\\u1508?\\u1497?\\u1514? \\u1502?\\u1493?\\u1514?\\u1512? "
    "\\u1500?\\u1492?\\u1513?\\u1514?\\u1502?\\u1513? \\u1489?\\u1502?\\u1495?\\u1513?\\u1489?\\u1493?\\u1503?";

// Right-to-left paragraphs outside a table, full lines of them, in three faces: each line's
// leftmost word shows whole (its ink starts where print's does), and no line draws past
// print's end.
TEST_F(RtfEditorShownLinesTest, ARightToLeftParagraphsLinesSpanWhatPrintsSpan)
{
    struct Case {
        const char* name;
        const char* face;
        const char* format;
    };
    for (const Case& c : {Case{"Arial 12 pt", "\\fswiss Arial", "\\fs24"},
                          Case{"Times 10 pt justified", "\\froman Times New Roman", "\\qj\\fs20"},
                          Case{"Caladea 10 pt justified", "\\froman Caladea", "\\qj\\fs20"}}) {
        SCOPED_TRACE(c.name);
        expect_lines_as_printed("{\\rtf1\\ansi{\\fonttbl{\\f0" + std::string(c.face) + ";}}\\pard\\rtlpar\\qr\\f0" +
                                    c.format + " " + kHebrew + "\\par}",
                                std::string("rtl-lines-") + c.face);
    }
}

// A paragraph read left to right holding a right-to-left word, with optional hyphens: each
// line ends where print's does, with no piece of a letter drawn again past it, and a line
// print ends at an optional hyphen shows the "-".
TEST_F(RtfEditorShownLinesTest, ALineHoldingARightToLeftWordEndsWherePrintsEnds)
{
    const std::string words =
        "Answer every question and measure the \\u1513?\\u1500?\\u1493?\\u1501? of the circle. Use a ruler to "
        "re\\-cog\\-nise each angle, then find the cir\\-cum\\-fer\\-ence. Show your work\\-ing in the "
        "super\\-script boxes and the multi\\-ple choice grid of the Inter\\-national paper.";
    for (const auto& [face, size] : {std::pair{"\\froman Times New Roman", "\\fs24"},
                                     std::pair{"\\fswiss Arial", "\\fs22"}, std::pair{"\\fswiss Carlito", "\\fs22"}})
        for (const int right_indent : {0, 2400, 4200}) {
            SCOPED_TRACE(std::string(face) + ", right indent " + std::to_string(right_indent));
            expect_lines_as_printed("{\\rtf1\\ansi{\\fonttbl{\\f0" + std::string(face) + ";}}\\pard\\ri" +
                                        std::to_string(right_indent) + "\\f0" + size + " " + words + "\\par}",
                                    "mixed-lines-" + std::string(face) + "-" + std::to_string(right_indent));
        }
}

// Optional hyphens that end lines of a table's cell: each such line shows its "-" where
// print does.
TEST_F(RtfEditorShownLinesTest, ACellsLineEndedAtAnOptionalHyphenShowsItsHyphen)
{
    const std::string words = "The super\\-script and re\\-arranged terms of the Inter\\-national multi\\-ple "
                              "choice paper are hyphen\\-ated where they meet the end of a line.";
    for (const int cell_right : {2200, 2900, 3600}) {
        SCOPED_TRACE(cell_right);
        // (the cell's text, inside its gaps)
        expect_lines_as_printed("{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\trowd\\trgaph108\\cellx" +
                                    std::to_string(cell_right) + "\\pard\\intbl\\f0\\fs24 " + words + "\\cell\\row}",
                                "cell-hyphens-" + std::to_string(cell_right), (cell_right - 108) * 96 / 1440);
    }
}

// Each character of a line's first words, selected alone and painted: the caret before it
// stands at its start edge as drawn (its left edge, its right edge when read from the
// right), within a pixel, and a click just inside that edge puts the caret before it again.
// In a plain line, a justified line (its blanks widened), a line read from the right with a
// Latin word in it, and a Carlito line whose words hold the "ti" ligature.
TEST_F(RtfEditorShownLinesTest, TheCaretBeforeEachCharacterStandsWhereItIsDrawn)
{
    struct Case {
        const char* name;
        std::string rtf;
        bool rtl;
    };
    const std::string hebrew_and_latin =
        "\\u1506?\\u1500? \\u1499?\\u1500? area \\u1513?\\u1488?\\u1500?\\u1492? "
        "\\u1489?\\u1502?\\u1511?\\u1493?\\u1501? \\u1492?\\u1502?\\u1497?\\u1493?\\u1506?\\u1491?";
    const std::vector<Case> cases = {
        {"plain", "{\\f0\\froman Times New Roman;}}\\pard\\f0\\fs24 Measure each angle and write its size.", false},
        {"justified",
         "{\\f0\\fswiss Arial;}}\\pard\\qj\\f0\\fs22 Measure each angle and write its size in "
         "degrees, then add the angles of every triangle and say what the sum of them is.",
         false},
        {"read from the right", "{\\f0\\fswiss Arial;}}\\pard\\rtlpar\\qr\\f0\\fs24 " + hebrew_and_latin, true},
        {"Carlito ligatures",
         "{\\f0\\fswiss Carlito;}}\\pard\\f0\\fs22 The notation of repetitions and "
         "functions is not optional.",
         false},
    };
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const auto selected = [&](const wxImage& image, int x, int y) {
        return std::abs(image.GetRed(x, y) - highlight.Red()) + std::abs(image.GetGreen(x, y) - highlight.Green()) +
                   std::abs(image.GetBlue(x, y) - highlight.Blue()) <
               30;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load("{\\rtf1\\ansi{\\fonttbl" + c.rtf + "\\par}", 0);
        const auto [value, positions] = rtftest::shown_characters(text());
        const wxPoint first = rtftest::caret_at(text(), 0);
        std::string apart, missed;
        // (the characters of the first line, up to 24 of them)
        for (size_t i = 0; i < std::min<size_t>(value.size(), 24); ++i) {
            const long at = positions[i];
            const wxPoint caret = rtftest::caret_at(text(), at);
            if (caret.y != first.y)
                break;
            const int height = text().GetCaret()->GetSize().y;
            text().SetSelection(at, at + 1);
            const wxImage shown = caretless_screen("caret-" + std::to_string(i));
            text().SelectNone();
            ASSERT_TRUE(shown.IsOk());
            int left = shown.GetWidth(), right = -1;
            for (int y = caret.y + 2; y < std::min(shown.GetHeight(), caret.y + height - 2); ++y)
                for (int x = 0; x < shown.GetWidth(); ++x)
                    if (selected(shown, x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            if (right < 0)
                continue; // (a character that shows nothing when selected)
            // (in a paragraph read from the right, all but the Latin word's letters)
            const bool from_right = c.rtl && !(value[i].IsAscii() && std::isalpha(int(value[i].GetValue())));
            const int start_edge = from_right ? right + 1 : left;
            const std::string name = "'" + wxString(value[i]).utf8_string() + "' (" + std::to_string(at) + ")";
            if (std::abs(caret.x - start_edge) > 1)
                apart += " " + name + " caret at " + std::to_string(caret.x) + ", drawn from " +
                         std::to_string(start_edge) + ";";
            const int inside = std::max(1, (right - left + 1) / 4);
            rtftest::click_at(text(), wxPoint(from_right ? right + 1 - inside : left + inside, caret.y + height / 2));
            if (text().GetInsertionPoint() != at)
                missed += " " + name + " clicked to " + std::to_string(text().GetInsertionPoint()) + ";";
        }
        EXPECT_EQ(apart, "") << "the caret stands elsewhere than where the character is drawn";
        EXPECT_EQ(missed, "") << "a click at a character's start puts the caret elsewhere";
    }
}

} // namespace
