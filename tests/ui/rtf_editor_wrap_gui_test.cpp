// Where the header editor wraps a paragraph, in a table cell or outside one: on the same
// words as print, at each size, bulleted, numbered or plain, aligned any way, indented, left
// to right and right to left, at any zoom, and where it puts each line. The editor's lines
// are read from where it shows the caret in each word, print's from the text records of the
// printed picture.
#include "platform/emf/emf_reader.h"
#include "platform/utf8_append.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"
#include "printed_text_records.h"
#include "rtf_editor_probe.h"

#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/frame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The editor's tool that makes a paragraph a bulleted item, or a plain paragraph again.
constexpr int kToggleBulletsTool = 5133;

const std::string kWrapHead = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}";

// A header's instructions, long enough to wrap a few times in a narrow cell.
const std::string kInstructions = "Answer every question in the space provided and show all of your working, "
                                  "since marks are given for a correct method as well as for the final answer. "
                                  "Calculators may be used unless a question says otherwise.";

// The same in Hebrew, a right-to-left paragraph's text; and Hebrew with Latin words inside.
const std::string kHebrew = "ענו על כל שאלה במקום המיועד לכך והראו את כל הדרך שלכם כי ניקוד ניתן על שיטה נכונה "
                            "וגם על התשובה הסופית מותר להשתמש במחשבון אלא אם השאלה אומרת אחרת";
const std::string kHebrewWords = "ענו על כל שאלה במקום המיועד";
const std::string kHebrewAndLatin = "ענו על שאלה 3 בעזרת the quadratic formula והראו את כל הדרך שלכם במקום "
                                    "המיועד לכך כי ניקוד ניתן גם על שיטה נכונה";

// A header's line to write a name on, wider than any line: it breaks where a line is full.
const std::string kDottedLine = "Name: " + std::string(90, '.');

// The words of the text, in order.
std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The word's letters in the other order (as a right-to-left word is drawn left to right).
std::string reversed(const std::string& word)
{
    std::wstring letters = wxString::FromUTF8(word).ToStdWstring();
    std::reverse(letters.begin(), letters.end());
    return wxString(letters).ToStdString(wxConvUTF8);
}

// The text as RTF writes it: each letter past ASCII as \uN? (a letter past the first 65536
// as its two UTF-16 halves).
std::string rtf_text(const std::string& text)
{
    std::string out;
    const std::wstring letters = wxString::FromUTF8(text).ToStdWstring();
    for (const wchar_t c : letters) {
        const uint32_t u = uint32_t(c);
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x10000) {
            out += "\\u" + std::to_string(int16_t(u)) + "?";
        } else {
            out += "\\u" + std::to_string(int16_t(0xD800 + ((u - 0x10000) >> 10))) + "?";
            out += "\\u" + std::to_string(int16_t(0xDC00 + ((u - 0x10000) & 0x3FF))) + "?";
        }
    }
    return out;
}

// Whether the word has a right-to-left letter (Hebrew, Arabic).
bool right_to_left(const std::string& word)
{
    const std::wstring letters = wxString::FromUTF8(word).ToStdWstring();
    for (const wchar_t c : letters)
        if (c >= 0x590 && c < 0x900)
            return true;
    return false;
}

// The word as the text holds it: as drawn, or a right-to-left word's letters back in
// reading order; empty when the text holds neither.
std::string word_of_text(const std::string& drawn, const std::set<std::string>& wanted)
{
    if (wanted.count(drawn))
        return drawn;
    const std::string back = reversed(drawn);
    return wanted.count(back) ? back : std::string();
}

// The lines of a printed picture left of `right_mm`, top to bottom, each its words between
// single blanks in reading order; only the words of `text` (no list label, nothing of
// another paragraph). With `letters`, each line's letters without its blanks (left to
// right): a word may be broken across lines, or drawn in parts of different formats.
std::vector<std::string> printed_lines(const richtext::Document& document, double width_mm, double right_mm,
                                       const std::string& text, bool letters = false)
{
    const std::vector<std::string> words = words_of(text);
    const std::set<std::string> wanted(words.begin(), words.end());
    std::map<int32_t, std::vector<rtftest::PrintedText>> by_baseline;
    for (const rtftest::PrintedText& drawn : rtftest::printed_texts(document, width_mm))
        if (drawn.left < right_mm * 100)
            by_baseline[drawn.baseline].push_back(drawn);
    std::vector<std::string> lines;
    size_t next = 0; // the first word of the text no line before holds
    for (auto& [baseline, drawn] : by_baseline) {
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const rtftest::PrintedText& a, const rtftest::PrintedText& b) { return a.left < b.left; });
        std::string joined;
        for (const rtftest::PrintedText& piece : drawn)
            joined += " " + piece.text;
        if (letters) {
            std::string line;
            for (const std::string& word : words_of(joined))
                line += word;
            if (!line.empty())
                lines.push_back(line);
            continue;
        }
        // (a right-to-left line is drawn from its end: it holds the text's next words when it
        // holds the same words, whatever order they are drawn in)
        std::vector<std::string> held;
        for (const std::string& word : words_of(joined))
            if (const std::string of_text = word_of_text(word, wanted); !of_text.empty())
                held.push_back(of_text);
        if (held.empty())
            continue;
        std::vector<std::string> in_text(words.begin() + long(std::min(next, words.size())),
                                         words.begin() + long(std::min(next + held.size(), words.size())));
        next += held.size();
        std::vector<std::string> sorted_held = held, sorted_text = in_text;
        std::sort(sorted_held.begin(), sorted_held.end());
        std::sort(sorted_text.begin(), sorted_text.end());
        std::string line;
        for (const std::string& word : sorted_held == sorted_text ? in_text : held)
            line += (line.empty() ? "" : " ") + word;
        lines.push_back(line);
    }
    return lines;
}

class RtfEditorWrapTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "wrap", wxDefaultPosition, wxSize(900, 500));
        ctrl = new Quizmint::RTFCtrl(frame, true);
        ctrl->SetSize(0, 0, 880, 460);
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    Quizmint::RTFTextCtrl& text() const { return *static_cast<Quizmint::RTFTextCtrl*>(ctrl->GetTextCtrl()); }

    // Where the caret before the position is shown (window coordinates).
    wxPoint caret_at(long position) { return rtftest::caret_at(text(), position); }

    // The editor's lines of the text, which it holds from `from` on: each word goes on the
    // line the caret after its first letter is shown on.
    std::vector<std::string> shown_lines(const std::string& words_text, long from)
    {
        const wxString value = text().GetValue();
        std::vector<std::string> lines;
        int line_y = -1;
        for (const std::string& word : words_of(words_text)) {
            const size_t where = value.find(wxString::FromUTF8(word), size_t(from));
            EXPECT_NE(where, wxString::npos) << word;
            if (where == wxString::npos)
                return lines;
            from = long(where + wxString::FromUTF8(word).length());
            const int y = caret_at(long(where) + 1).y;
            if (lines.empty() || y != line_y)
                lines.emplace_back();
            else
                lines.back() += " ";
            lines.back() += word;
            line_y = y;
        }
        return lines;
    }

    // The editor's lines of the text from `from` on, each its letters without blanks: each
    // letter goes on the line the caret before it is shown on.
    std::vector<std::string> shown_letters(const std::string& letters_text, long from)
    {
        // (hidden text takes a position but gives the text no character: each character of
        // the text is looked up at its position)
        const auto [value, positions] = rtftest::shown_characters(text());
        std::vector<std::string> lines;
        int line_y = -1;
        for (const char c : letters_text) {
            // (a blank may stand as a tab, a line break or a paragraph's end)
            if (c == ' ')
                continue;
            const size_t where = value.find(wxUniChar(c), size_t(from));
            if (where == wxString::npos)
                break;
            from = long(where) + 1;
            const int y = caret_at(positions[where]).y;
            if (lines.empty() || y != line_y)
                lines.emplace_back();
            lines.back() += c;
            line_y = y;
        }
        return lines;
    }

    // Print's lines of the words of `words_text` left of `right_mm`, the picture as wide as the
    // editor's text.
    std::vector<std::string> printed(double right_mm, const std::string& words_text, bool letters = false) const
    {
        const double width = rtftest::text_width(text()) * 25.4 / 96;
        return printed_lines(richtext::read_rtf(ctrl->GetRTF()), width, right_mm, words_text, letters);
    }

    // Each of the editor's lines of the words of `words_text` (`shown`, from shown_lines)
    // starts where print starts it, to the pixel at zoom 1: where its first word starts, on
    // the left, or a right-to-left line where it ends on the right (where the caret before
    // its first letter stands). Print's lines are those left of `right_mm`.
    void expect_lines_stand_as_printed(const std::vector<std::string>& shown, const std::string& words_text, bool rtl,
                                       double right_mm)
    {
        const double width = rtftest::text_width(text()) * 25.4 / 96;
        const std::vector<std::string> words = words_of(words_text);
        const std::set<std::string> wanted(words.begin(), words.end());
        // Where print starts each line's first text of the words, and where their ink ends
        // (hundredths of a mm), top to bottom.
        struct Span {
            int32_t left = INT32_MAX, ink_right = INT32_MIN;
        };
        std::map<int32_t, Span> by_baseline;
        for (const rtftest::PrintedText& drawn : rtftest::printed_texts(richtext::read_rtf(ctrl->GetRTF()), width)) {
            const std::vector<std::string> drawn_words = words_of(drawn.text);
            if (drawn.left >= right_mm * 100 || drawn_words.empty() ||
                word_of_text(drawn_words.front(), wanted).empty())
                continue;
            Span& span = by_baseline[drawn.baseline];
            span.left = std::min(span.left, drawn.left);
            span.ink_right = std::max(span.ink_right, drawn.ink_right);
        }
        std::vector<Span> printed_spans;
        for (const auto& [baseline, span] : by_baseline)
            printed_spans.push_back(span);
        const double px_per_mm = 96 / 25.4;
        const wxString value = text().GetValue();
        size_t from = 0;
        for (size_t line = 0; line < shown.size() && line < printed_spans.size(); ++line) {
            const std::vector<std::string> line_words = words_of(shown[line]);
            const size_t first = value.find(wxString::FromUTF8(line_words.front()), from);
            ASSERT_NE(first, wxString::npos);
            for (const std::string& word : line_words) {
                const wxString letters = wxString::FromUTF8(word);
                from = value.find(letters, from) + letters.length();
            }
            const int margin = text().GetMargins().x;
            const Span& span = printed_spans[line];
            if (!rtl) {
                EXPECT_NEAR(caret_at(long(first)).x - margin, span.left / 100.0 * px_per_mm, 1.0)
                    << "line " << line + 1 << " (\"" << shown[line] << "\") starts elsewhere than print starts it";
                continue;
            }
            // (a right-to-left line that starts with left-to-right words has no caret at its
            // right end: the caret before their first letter stands at its left, after their
            // last one on either side of the blank after them)
            if (!right_to_left(line_words.front()))
                continue;
            EXPECT_NEAR(caret_at(long(first)).x - margin, span.ink_right / 100.0 * px_per_mm, 1.0)
                << "line " << line + 1 << " (\"" << shown[line] << "\") starts on the right elsewhere than in print";
        }
    }

    // The editor's words that stand elsewhere than print, as wide as the editor's text, draws
    // them (more than a pixel off; the caret before a word read from the right on the right of
    // its first letter, where print's ink of it ends), each with the two places; "" when all
    // stand where print draws them. Print draws at least `at_least` words.
    std::string misplaced_words(size_t at_least)
    {
        const int margin = text().GetMargins().x;
        const auto [value, positions] = rtftest::shown_characters(text());
        std::vector<wxString> missing;
        const std::vector<rtftest::PrintedWord> words = rtftest::printed_words(
            richtext::read_rtf(ctrl->GetRTF()), rtftest::text_width(text()) * 25.4 / 96, value, positions, missing);
        EXPECT_EQ(missing.size(), 0u);
        EXPECT_GE(words.size(), at_least);
        std::string misplaced;
        for (const rtftest::PrintedWord& word : words) {
            // (a word the text holds more than once is not told apart from the others)
            const size_t first = rtftest::whole_word(value, word.text);
            if (first != wxString::npos &&
                rtftest::whole_word(value.substr(first + word.text.size()), word.text) != wxString::npos)
                continue;
            const int shown_x = caret_at(word.position).x - margin;
            if (std::abs(shown_x - word.x) > 1.0)
                misplaced += " \"" + word.text.utf8_string() + "\" at " + std::to_string(shown_x) + " px, print at " +
                             std::to_string(word.x) + ";";
        }
        return misplaced;
    }

    wxFrame* frame = nullptr;
    Quizmint::RTFCtrl* ctrl = nullptr;
};

namespace {

// A paragraph's format as a bulleted and as a numbered list item, its label hanging.
const std::string kBulleted = "{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\'B7}}\\fi-360\\li360";
const std::string kNumbered = "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart1\\pndec"
                              "{\\pntxta.}}\\fi-360\\li360";

} // namespace

// A cell's paragraph of a few lines: bulleted, numbered and plain, at 10, 11 and 12 points,
// in cells of a few widths, aligned each way and indented, left to right and right to left.
// Each line shows the words print puts on it, at the editor's own scale and zoomed, and
// stands where print puts it.
TEST_F(RtfEditorWrapTest, ACellsParagraphWrapsOnTheWordsPrintWrapsItOn)
{
    struct Case {
        const char* name;
        int cell_twips;   // the cell's right edge
        std::string para; // the paragraph's format
        int half_points;
        std::string text = kInstructions;
        bool rtl = false;
    };
    std::vector<Case> cases;
    for (const int half_points : {20, 22, 24})
        for (const int cell_twips : {2300, 3100, 3900}) {
            cases.push_back({"plain", cell_twips, "", half_points});
            cases.push_back({"bulleted", cell_twips, kBulleted, half_points});
        }
    for (const int cell_twips : {2700, 3500}) {
        cases.push_back({"numbered", cell_twips, kNumbered, 20});
        cases.push_back({"centred bulleted", cell_twips, "\\qc" + kBulleted, 20});
        cases.push_back({"right-aligned", cell_twips, "\\qr", 20});
        cases.push_back({"justified bulleted", cell_twips, "\\qj" + kBulleted, 20});
        cases.push_back({"indented", cell_twips, "\\li400\\ri300\\fi200", 22});
    }
    for (const int cell_twips : {2300, 3100, 3900}) {
        cases.push_back({"right-to-left", cell_twips, "\\rtlpar", 24, kHebrew, true});
        cases.push_back({"right-to-left bulleted", cell_twips, "\\rtlpar" + kBulleted, 22, kHebrew, true});
        cases.push_back({"right-to-left numbered", cell_twips, "\\rtlpar" + kNumbered, 20, kHebrew, true});
    }
    cases.push_back({"right-to-left, Latin words inside", 3500, "\\rtlpar", 24, kHebrewAndLatin, true});
    for (const double scale : {1.0, 1.5}) {
        text().SetScale(scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.half_points / 2.0) + " pt in a cell to " +
                         std::to_string(c.cell_twips) + " twips, zoomed " + std::to_string(scale));
            ctrl->SetRTF(wxString::FromUTF8(kWrapHead + "\\trowd\\trgaph108\\cellx" + std::to_string(c.cell_twips) +
                                            "\\cellx8000\\pard\\intbl" + c.para + "\\f0\\fs" +
                                            std::to_string(c.half_points) + " " + rtf_text(c.text) +
                                            "\\cell\\pard\\intbl B1\\cell\\row\\pard\\f0\\fs24 After\\par}"));
            text().CompleteLayout();
            const std::vector<std::string> shown = shown_lines(c.text, 0);
            EXPECT_GT(shown.size(), 2u);
            EXPECT_EQ(shown, printed(c.cell_twips / 56.7, c.text))
                << "the editor wraps the cell's lines on other words than print";
            if (scale == 1.0)
                expect_lines_stand_as_printed(shown, c.text, c.rtl, c.cell_twips / 56.7);
        }
    }
}

} // namespace

// A paragraph outside a table, plain, bulleted or numbered, at 10, 11 and 12 points, in a
// serif and a sans face, its lines a few widths wide (a right indent narrows them), aligned
// each way, left to right and right to left: the editor breaks its lines on the words print
// breaks them on, and puts each line where print puts it, to the pixel.
TEST_F(RtfEditorWrapTest, AParagraphShowsPrintsLinesAndWhereTheyStart)
{
    struct Case {
        std::string name;
        std::string face; // the font table's entry
        std::string para; // the paragraph's format
        int half_points;
        int width_twips; // of its lines
        std::string text = kInstructions;
        bool rtl = false;
        int client_width = 0; // of the editor's window (pixels; 0: as the frame leaves it)
    };
    const std::string times = "{\\f0\\froman Times New Roman;}", arial = "{\\f0\\fswiss Arial;}";
    std::vector<Case> cases;
    for (const auto& [face_name, face] : {std::pair{"Times", times}, std::pair{"Arial", arial}})
        for (const int half_points : {20, 22, 24})
            for (const int width : {2000, 2960, 3920, 4880, 5840, 6800}) {
                cases.push_back({std::string(face_name) + " plain", face, "", half_points, width});
                cases.push_back({std::string(face_name) + " bulleted", face, kBulleted, half_points, width});
                cases.push_back({std::string(face_name) + " numbered", face, kNumbered, half_points, width});
            }
    for (const int width : {2600, 4100}) {
        cases.push_back({"centred", times, "\\qc", 22, width});
        cases.push_back({"right-aligned", arial, "\\qr", 20, width});
        cases.push_back({"indented", times, "\\li400\\fi300", 24, width});
    }
    for (const int width : {2200, 3920, 5840}) {
        cases.push_back({"right-to-left", times, "\\rtlpar", 24, width, kHebrew, true});
        cases.push_back({"right-to-left bulleted", times, "\\rtlpar" + kBulleted, 24, width, kHebrew, true});
        cases.push_back({"right-to-left numbered", arial, "\\rtlpar" + kNumbered, 22, width, kHebrew, true});
    }
    for (const int width : {2960, 4880})
        cases.push_back({"right-to-left, Latin words inside", times, "\\rtlpar", 24, width, kHebrewAndLatin, true});
    // An indent the editor keeps to the nearest tenth of a millimetre, whose twips round
    // elsewhere (at this width of the window): the editor lays out the twips it writes.
    cases.push_back({"right-to-left numbered, the editor 878 px wide", arial, "\\rtlpar" + kNumbered, 22, 2000, kHebrew,
                     true, 878});
    // (the frame gives its one window all its room: as wide as a window manager leaves it)
    const wxSize normal = ctrl->GetSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.half_points / 2.0) + " pt, lines " +
                     std::to_string(c.width_twips) + " twips wide");
        ctrl->SetSize(normal);
        if (c.client_width > 0)
            ctrl->SetClientSize(c.client_width, ctrl->GetClientSize().y);
        // (the editor's text is as wide as its window less its margins, 15 twips a pixel)
        const int text_twips = rtftest::text_width(text()) * 15;
        ctrl->SetRTF(wxString::FromUTF8("{\\rtf1\\ansi{\\fonttbl" + c.face + "}\\pard" + c.para + "\\ri" +
                                        std::to_string(text_twips - c.width_twips) + "\\f0\\fs" +
                                        std::to_string(c.half_points) + " " + rtf_text(c.text) + "\\par}"));
        text().CompleteLayout();
        const std::vector<std::string> shown = shown_lines(c.text, 0);
        EXPECT_EQ(shown, printed(1000, c.text)) << "the editor breaks the lines on other words than print";
        expect_lines_stand_as_printed(shown, c.text, c.rtl, 1000);
    }
}

// A paragraph outside a table with a tab to each kind of stop, a label wider than its
// hanging indent, words in several formats, hidden text inside its words or a dotted answer
// line: the editor breaks its lines where print breaks them.
TEST_F(RtfEditorWrapTest, AParagraphsTabsLabelsFormatsAndHiddenTextBreakAsInPrint)
{
    struct Case {
        const char* name;
        std::string rtf;  // the paragraph's format and text
        std::string text; // its letters and blanks
        bool letters;     // compared letter by letter (else word by word, the label left out)
    };
    const std::string formats = "Answer every question in the space provided and show all of your working";
    const std::vector<Case> cases = {
        {"a left stop", "\\tx1000 Name:\\tab " + kInstructions, "Name: " + kInstructions, true},
        {"a right stop", "\\tqr\\tx2200 Question 1\\tab (5 marks) " + kInstructions,
         "Question 1 (5 marks) " + kInstructions, true},
        {"a centre stop", "\\tqc\\tx1500 Part\\tab A " + kInstructions, "Part A " + kInstructions, true},
        {"a decimal stop", "\\tqdec\\tx1800 Total\\tab 12.5 " + kInstructions, "Total 12.5 " + kInstructions, true},
        {"a label wider than its indent",
         "{\\pntext\\f0 Question 10:\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart10\\pndec"
         "{\\pntxtb Question }{\\pntxta :}}\\fi-360\\li360 " +
             kInstructions,
         kInstructions, false},
        {"words in several formats",
         "{\\b An}swer every ques{\\i tion} in the spa{\\b ce pro}vided and sh{\\i ow all} of your wor{\\b king} " +
             kInstructions,
         formats + " " + kInstructions, true},
        {"hidden text in words",
         "Answer every ques{\\v hidden}tion in the space pro{\\v x}vided and show all of your working " + kInstructions,
         formats + " " + kInstructions, true},
        {"a dotted answer line", kDottedLine + " Class: ......", kDottedLine + " Class: ......", true},
    };
    const int text_twips = rtftest::text_width(text()) * 15;
    for (const int width : {2300, 3100, 3900})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", lines " + std::to_string(width) + " twips wide");
            ctrl->SetRTF(wxString::FromUTF8("{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\pard\\ri" +
                                            std::to_string(text_twips - width) + "\\f0\\fs22 " + c.rtf + "\\par}"));
            text().CompleteLayout();
            if (c.letters) {
                const long from = long(text().GetValue().find(wxString::FromUTF8(c.text.substr(0, 4))));
                EXPECT_EQ(shown_letters(c.text, from), printed(1000, c.text, true))
                    << "the editor breaks the lines elsewhere than print";
            } else {
                EXPECT_EQ(shown_lines(c.text, 0), printed(1000, c.text))
                    << "the editor breaks the lines on other words than print";
            }
        }
}

// Whether each line (its letters without blanks) holds whole words of the text, and all of
// them.
bool whole_words_on_lines(const std::vector<std::string>& lines, const std::string& text)
{
    const std::vector<std::string> words = words_of(text);
    size_t next = 0;
    for (const std::string& line : lines) {
        std::string held;
        while (held.size() < line.size() && next < words.size())
            held += words[next++];
        if (held != line)
            return false;
    }
    return next == words.size();
}

// Print breaks a word wider than its line after its last letter that fits, and ends other
// lines only between words, whatever formats a word's letters are in; a cell's second
// paragraph, or the text after a tab, wraps in the room print gives it; a dotted answer line
// goes on after "Name: " and breaks where the line is full. The editor breaks those lines
// there too.
TEST_F(RtfEditorWrapTest, ALongWordAWordOfTwoFormatsASecondParagraphAndATabWrapAsInPrint)
{
    struct Case {
        const char* name;
        std::string rtf;  // the cell's text
        std::string text; // its letters and blanks
        bool whole_words; // no word is wider than the cell
    };
    const std::string long_word = "Pneumonoultramicroscopicsilicovolcanoconiosis is a long word to spell";
    const std::string formats = "Answer every question in the space provided and show all of your working";
    const std::vector<Case> cases = {
        {"a word wider than its cell", "\\fs24 " + long_word, long_word, false},
        {"words in two formats",
         "\\fs22 {\\b An}swer every ques{\\i tion} in the spa{\\b ce pro}vided and "
         "sh{\\i ow all} of your wor{\\b king}",
         formats, true},
        {"a second paragraph", "\\fs20 Instructions\\par\\pard\\intbl\\fs20 " + kInstructions,
         "Instructions " + kInstructions, true},
        {"after a tab", "\\tx900\\fs20 Note:\\tab " + kInstructions, "Note: " + kInstructions, true},
        {"a dotted answer line", "\\fs24 " + kDottedLine, kDottedLine, false},
    };
    for (const int cell_twips : {2300, 2700, 3100, 3500})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in a cell to " + std::to_string(cell_twips) + " twips");
            ctrl->SetRTF(wxString::FromUTF8(kWrapHead + "\\trowd\\trgaph108\\cellx" + std::to_string(cell_twips) +
                                            "\\cellx8000\\pard\\intbl\\f0" + c.rtf +
                                            "\\cell\\pard\\intbl B1\\cell\\row}"));
            text().CompleteLayout();
            const long from = long(text().GetValue().find(wxString::FromUTF8(c.text.substr(0, 4))));
            const std::vector<std::string> printed_letters = printed(cell_twips / 56.7, c.text, true);
            EXPECT_EQ(shown_letters(c.text, from), printed_letters)
                << "the editor wraps the cell's lines elsewhere than print";
            if (c.whole_words) {
                EXPECT_TRUE(whole_words_on_lines(printed_letters, c.text))
                    << "print ends a line inside a word: " << testing::PrintToString(printed_letters);
            }
        }
}

namespace {

// The x (mm from the picture's left) at which print draws the first of its words that
// starts with `word` (a right-to-left word's letters in reading order), or with `rtl` where
// that word's ink ends on its right (where its first letter stands); -1 when it draws none.
double printed_word_x(const richtext::Document& document, double width_mm, const std::string& word, bool rtl = false)
{
    for (const rtftest::PrintedText& drawn : rtftest::printed_texts(document, width_mm)) {
        const std::vector<std::string> drawn_words = words_of(drawn.text);
        if (!drawn_words.empty() && word_of_text(drawn_words.front(), {word}) == word)
            return (rtl ? drawn.ink_right : drawn.left) / 100.0;
    }
    return -1;
}

} // namespace

// In a table cell, a list label wider than its hanging indent followed by a right or centre
// stop or in a centred or right-aligned paragraph, a right-to-left paragraph's label, and a
// tab on a wrapped line of the cell: the text after the tab stands where print puts it, to
// the pixel (a right-to-left word where its first letter stands, on its right).
TEST_F(RtfEditorWrapTest, ACellsTabAfterAWideLabelOrOnAWrappedLineStandsWherePrintPutsIt)
{
    const std::string label = "{\\pntext\\f0 Question 10:\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart10"
                              "\\pndec{\\pntxtb Question }{\\pntxta :}}\\fi-360\\li360";
    struct Case {
        const char* name;
        int cell_twips;   // the cell's right edge
        std::string rtf;  // the cell's paragraph
        std::string word; // the word after the tab
        bool rtl = false; // a right-to-left word, whose first letter stands on its right
    };
    const std::vector<Case> cases = {
        {"a wide label, a right stop", 5000, label + "\\tqr\\tx3500\\fs24 Solve 2x = 6", "Solve"},
        {"a wide label, a centre stop", 5000, label + "\\tqc\\tx3500\\fs24 Solve 2x = 6", "Solve"},
        {"a tab on a wrapped line", 2700, "\\tx1000\\fs24 Answer every question in the space provided\\tab Marks",
         "Marks"},
        {"a right stop on a wrapped line", 3500,
         "\\tqr\\tx1800\\fs20 Answer every question in the space provided\\tab Marks", "Marks"},
        {"a wide label, a right stop, centred", 5000, "\\qc" + label + "\\tqr\\tx3500\\fs24 Solve 2x = 6", "Solve"},
        {"a wide label, a centre stop, centred", 5000, "\\qc" + label + "\\tqc\\tx3500\\fs24 Solve 2x = 6", "Solve"},
        {"a wide label, a right stop, right-aligned", 5000, "\\qr" + label + "\\tqr\\tx4000\\fs24 Solve 2x = 6",
         "Solve"},
        {"right-to-left numbered", 4000, "\\rtlpar\\qr" + kNumbered + "\\fs24 " + rtf_text(kHebrewWords), "ענו", true},
    };
    const double px_per_mm = 96 / 25.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in a cell to " + std::to_string(c.cell_twips) + " twips");
        ctrl->SetRTF(wxString::FromUTF8(kWrapHead + "\\trowd\\trgaph108\\cellx" + std::to_string(c.cell_twips) +
                                        "\\cellx8000\\pard\\intbl\\f0" + c.rtf + "\\cell\\pard\\intbl B1\\cell\\row}"));
        text().CompleteLayout();
        const double width = rtftest::text_width(text()) * 25.4 / 96;
        const double printed_x = printed_word_x(richtext::read_rtf(ctrl->GetRTF()), width, c.word, c.rtl);
        ASSERT_GE(printed_x, 0) << "print draws no " << c.word;
        const long where = long(text().GetValue().find(wxString::FromUTF8(c.word)));
        ASSERT_GE(where, 0);
        const int shown_x = caret_at(where).x - text().GetMargins().x;
        EXPECT_NEAR(shown_x, printed_x * px_per_mm, 1.0) << c.word << " stands elsewhere than print puts it";
    }
}

namespace {

// A word print draws at the start of a text of its own, and where: the position of its
// first letter in the editor, and its x (pixels from the text's left at zoom 1).
struct PrintedWordStart {
    std::string word;
    long position = 0;
    double x = 0;
};

// The words of `value` (the editor's text, one character a position: `positions` gives
// each its position) that print starts a text with, in `document` laid out `width_mm` wide.
// Each text print draws is matched, word by word, to the text after the last one matched;
// a text that does not go on from there (a list label) is passed over, and so is one that
// goes on with a word's letters (a part of a word in another format, or after hidden
// text): only a word's first letter stands where print starts it, the rest follows it.
std::vector<PrintedWordStart> printed_word_starts(const richtext::Document& document, double width_mm,
                                                  const wxString& value, const std::vector<long>& positions)
{
    std::vector<rtftest::PrintedText> texts = rtftest::printed_texts(document, width_mm);
    // (by line, then from the left: a raised or lowered text has a baseline of its own, but
    // stands in its line's box)
    const std::vector<richtext::PrintedLine> lines = richtext::printed_lines(document, width_mm);
    const auto line_of = [&lines](const rtftest::PrintedText& text) {
        const double baseline = text.baseline / 100.0;
        size_t line = 0;
        while (line + 1 < lines.size() && lines[line + 1].top <= baseline)
            ++line;
        return line;
    };
    std::stable_sort(texts.begin(), texts.end(), [&](const rtftest::PrintedText& a, const rtftest::PrintedText& b) {
        const size_t line_a = line_of(a), line_b = line_of(b);
        return line_a != line_b ? line_a < line_b : a.left < b.left;
    });
    const double px_per_mm = 96 / 25.4;
    std::vector<PrintedWordStart> starts;
    size_t from = 0;
    for (const rtftest::PrintedText& drawn : texts) {
        const std::vector<std::string> words = words_of(drawn.text);
        if (words.empty() || drawn.text.find_first_not_of(' ') != 0)
            continue;
        // (a list label's text is not the paragraph's: the paragraph's text goes on with
        // another; hidden text gives the text no character)
        size_t first = from;
        while (first < value.size() && (value[first] == ' ' || value[first] == '\t'))
            ++first;
        const wxString head = wxString::FromUTF8(words.front());
        if (value.compare(first, head.size(), head) != 0)
            continue;
        const bool word_start = first == 0 || value[first - 1] == ' ' || value[first - 1] == '\t' ||
                                value[first - 1] == '\n' || value[first - 1] == wxRichTextLineBreakChar;
        if (word_start)
            starts.push_back({words.front(), positions[first], drawn.left / 100.0 * px_per_mm});
        size_t at = first;
        for (const std::string& word : words)
            if (const size_t found = value.find(wxString::FromUTF8(word), at); found != wxString::npos)
                at = found + wxString::FromUTF8(word).size();
        from = at;
    }
    return starts;
}

} // namespace

// A paragraph outside a table, plain or a list item, at 10, 11 and 12 points, in a serif and
// a sans face, a few widths wide, aligned each way, with a tab to each kind of stop, words
// in several formats or hidden text inside its words: each word print starts a text with
// stands where print draws it, to the pixel, however far along its line (the caret before
// it shows there), and a click there puts the caret before it. (The part of a word after
// hidden text, "tion" of "ques{\v hidden}tion", follows the word's letters.)
TEST_F(RtfEditorWrapTest, EachWordStandsWherePrintDrawsIt)
{
    struct Case {
        std::string name;
        std::string face; // the font table's entry
        std::string rtf;  // the paragraph's format and text
        int width_twips;  // of its lines
        bool clicked = false;
    };
    const std::string times = "{\\f0\\froman Times New Roman;}", arial = "{\\f0\\fswiss Arial;}";
    std::vector<Case> cases;
    for (const auto& [face_name, face] : {std::pair{"Times", times}, std::pair{"Arial", arial}})
        for (const int half_points : {20, 22, 24})
            for (const int width : {3400, 6800}) {
                const std::string size = "\\fs" + std::to_string(half_points) + " ";
                const std::string name = std::string(face_name) + " " + std::to_string(half_points / 2) + " pt";
                cases.push_back({name + " plain", face, size + kInstructions, width});
                cases.push_back({name + " bulleted", face, kBulleted + size + kInstructions, width});
                cases.push_back({name + " numbered", face, kNumbered + size + kInstructions, width});
            }
    for (const int width : {3900, 6800}) {
        cases.push_back({"centred", times, "\\qc\\fs22 " + kInstructions, width});
        cases.push_back({"right-aligned", arial, "\\qr\\fs20 " + kInstructions, width});
        cases.push_back({"justified", times, "\\qj\\fs24 " + kInstructions, width, true});
        cases.push_back({"justified bulleted", arial, "\\qj" + kBulleted + "\\fs20 " + kInstructions, width});
    }
    const std::vector<std::pair<std::string, std::string>> tabs = {
        {"a left stop", "\\tx1400\\fs22 Name:\\tab "},
        {"a right stop", "\\tqr\\tx4200\\fs22 Question 1\\tab (5 marks) "},
        {"a centre stop", "\\tqc\\tx3000\\fs22 Part\\tab A "},
        {"a decimal stop", "\\tqdec\\tx3600\\fs22 Total\\tab 12.5 "},
    };
    for (const auto& [name, rtf] : tabs)
        cases.push_back({name, times, rtf + kInstructions, 6800});
    cases.push_back({"words in several formats", arial,
                     "\\fs22 {\\b Answer} every {\\i question} in the {\\b space} provided and {\\i show all} of "
                     "your {\\ul working}, since {\\fs28 marks} are given for a {\\b\\i correct method} " +
                         kInstructions,
                     6800, true});
    cases.push_back({"hidden text", times,
                     "\\fs24 Answer every ques{\\v hidden}tion in the space pro{\\v x}vided and show {\\v all }of "
                     "your working " +
                         kInstructions,
                     6800});
    const int text_twips = rtftest::text_width(text()) * 15;
    const int margin = text().GetMargins().x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + ", lines " + std::to_string(c.width_twips) + " twips wide");
        ctrl->SetRTF(wxString::FromUTF8("{\\rtf1\\ansi{\\fonttbl" + c.face + "}\\pard\\ri" +
                                        std::to_string(text_twips - c.width_twips) + "\\f0 " + c.rtf + "\\par}"));
        text().CompleteLayout();
        // (hidden text takes positions but gives the text no character)
        const auto [value, positions] = rtftest::shown_characters(text());
        const std::vector<PrintedWordStart> starts = printed_word_starts(richtext::read_rtf(ctrl->GetRTF()),
                                                                         text_twips / 56.7, value, positions);
        ASSERT_GT(starts.size(), 10u);
        std::string misplaced;
        for (const PrintedWordStart& start : starts) {
            const int shown_x = caret_at(start.position).x - margin;
            if (std::abs(shown_x - start.x) > 1.0)
                misplaced += " \"" + start.word + "\" at " + std::to_string(shown_x) + " px, print at " +
                             std::to_string(start.x) + ";";
        }
        EXPECT_EQ(misplaced, "") << "words stand elsewhere than print draws them";
        if (!c.clicked)
            continue;
        // A click just right of where print starts a word, halfway down its line.
        std::string missed;
        for (const PrintedWordStart& start : starts) {
            const wxPoint caret = caret_at(start.position);
            const int height = text().GetCaret() ? text().GetCaret()->GetSize().y : 10;
            const wxPoint at(margin + int(std::lround(start.x)) + 1, caret.y + height / 2);
            rtftest::click_at(text(), at);
            if (text().GetInsertionPoint() != start.position)
                missed += " \"" + start.word + "\" (" + std::to_string(text().GetInsertionPoint()) + " for " +
                          std::to_string(start.position) + ");";
        }
        EXPECT_EQ(missed, "") << "a click where print draws a word puts the caret elsewhere than before it";
    }
}

// Right-to-left paragraphs outside a table (plain, justified, numbered, with Latin words
// inside) and a left-to-right one with Hebrew words inside: each word stands where print
// draws it, within a pixel (the caret before a word read from the right on the right of its
// first letter, where print's ink of it ends), as a cell's words do.
TEST_F(RtfEditorWrapTest, RightToLeftAndMixedParagraphsShowEachWordWherePrintDrawsIt)
{
    struct Case {
        std::string name;
        std::string face;
        std::string rtf;
    };
    const std::string times = "{\\f0\\froman Times New Roman;}", arial = "{\\f0\\fswiss Arial;}";
    const std::string english_with_hebrew =
        "Answer every question in the space provided, " + rtf_text("\u05e2\u05e0\u05d5 \u05e2\u05dc") +
        " and show all of your working, since marks are given for a correct method as well as for the final "
        "answer. Calculators may be used unless a question says otherwise.";
    const std::vector<Case> cases = {
        {"Arial 12 pt, right to left", arial, "\\rtlpar\\qr\\fs24 " + rtf_text(kHebrew)},
        {"Times 10 pt, right to left, justified", times, "\\rtlpar\\qj\\fs20 " + rtf_text(kHebrew)},
        {"Times 11 pt, right to left, numbered", times, "\\rtlpar\\qr" + kNumbered + "\\fs22 " + rtf_text(kHebrew)},
        {"Arial 11 pt, right to left, Latin words inside", arial, "\\rtlpar\\qr\\fs22 " + rtf_text(kHebrewAndLatin)},
        {"Times 12 pt, Hebrew words in a paragraph read left to right", times, "\\fs24 " + english_with_hebrew},
        {"Arial 10 pt, Hebrew words in a justified paragraph read left to right", arial,
         "\\qj\\fs20 " + english_with_hebrew},
    };
    // (the editor's text without a right-to-left list item: one with one keeps room on the
    // right for its labels, and its lines are that much narrower)
    const int plain_twips = rtftest::text_width(text()) * 15;
    for (const Case& c : cases)
        for (const int width : {4200, 6800}) {
            const int right_indent = plain_twips - width;
            ctrl->SetRTF(wxString::FromUTF8("{\\rtf1\\ansi{\\fonttbl" + c.face + "}\\pard\\ri" +
                                            std::to_string(right_indent) + "\\f0 " + c.rtf + "\\par}"));
            text().CompleteLayout();
            SCOPED_TRACE(c.name + ", lines " + std::to_string(rtftest::text_width(text()) * 15 - right_indent) +
                         " twips wide");
            EXPECT_EQ(misplaced_words(16), "") << "words stand elsewhere than print draws them";
        }
}

// A centred table row, a left-to-right paragraph and two right-to-left ones: the first
// right-to-left paragraph becomes a bulleted item by the Bullets tool, the text's only
// right-to-left list item, and then a plain paragraph again. The room its label takes on
// the right narrows every paragraph's lines and moves the row, and each word of each
// paragraph and cell stands where print draws it at the width the editor's text has then.
TEST_F(RtfEditorWrapTest, WordsStandWherePrintDrawsThemAsTheLastRightToLeftItemComesAndGoes)
{
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}"
        "\\trowd\\trqc\\trgaph108\\cellx2400\\cellx6000\\pard\\intbl\\f0\\fs20 Riverside High School\\cell"
        "\\pard\\intbl\\qj\\f0\\fs20 Year 10 mathematics, second term: algebra, "
        "geometry and statistics. Time allowed ninety minutes.\\cell\\row\\pard\\f0\\fs22 " +
        kInstructions + "\\par\\pard\\rtlpar\\qr\\f0\\fs24 " + rtf_text(kHebrew) +
        "\\par\\pard\\rtlpar\\qj\\f0\\fs20 " + rtf_text(kHebrewAndLatin) + "\\par}";
    ctrl->SetRTF(wxString::FromUTF8(rtf));
    text().CompleteLayout();
    const int plain = rtftest::text_width(text());
    EXPECT_EQ(misplaced_words(12), "") << "as set";
    const auto [value, positions] = rtftest::shown_characters(text());
    const size_t first_word = value.find(wxString::FromUTF8(words_of(kHebrew).front()));
    ASSERT_NE(first_word, wxString::npos);
    const long item = positions[first_word];
    for (const bool bulleted : {true, false}) {
        SCOPED_TRACE(bulleted ? "bulleted" : "bullet taken away");
        text().SetInsertionPoint(item + 2);
        wxCommandEvent bullets(wxEVT_TOOL, kToggleBulletsTool);
        bullets.SetEventObject(ctrl->GetToolBar());
        ctrl->ProcessWindowEvent(bullets);
        text().CompleteLayout();
        ASSERT_EQ(richtext::read_rtf(ctrl->GetRTF()).paragraphs.at(2).format.bullet, bulleted);
        // (the room comes with the item; an edit leaves it, so that typing moves no other lines)
        EXPECT_LT(rtftest::text_width(text()), plain);
        EXPECT_EQ(misplaced_words(12), "") << "words stand elsewhere than print draws them";
    }
}

// Words of several formats (a superscript, a subscript, bold, italic, a colour, a size,
// hidden text inside a word, and all of them at once), at 8, 10 and 12 points, in a
// paragraph outside a table and in a table's cell: each word shows whole, its letters one
// after another with no gap inside it, and each word starts where print starts it, within a
// pixel.
TEST_F(RtfEditorWrapTest, AWordOfSeveralFormatsShowsWholeWherePrintStartsIt)
{
    const std::vector<std::pair<std::string, std::string>> formats = {
        {"superscript", "\\super"}, {"subscript", "\\sub"}, {"bold", "\\b"},        {"italic", "\\i"},
        {"a colour", "\\cf1"},      {"a size", "\\fs32"},   {"hidden text", "\\v"}, {"underlined", "\\ul"},
    };
    const auto words = [](const std::string& format) {
        const auto in = [&](const std::string& letters) { return "{" + format + " " + letters + "}"; };
        return "cubic centimetres" + in("2") + " and square millimetres" + in("3") + ", Hypotenuse" + in("s") +
               " and Parallelogram" + in("s") + ". Internationali" + in("x") + "zation of mmmmmmmmmmmm" + in("m") +
               " and te" + in("ach") + "er, " + in("Answer") + " every ques" + in("ti") + "on in the space pro" +
               in("vid") + "ed and show all of your working. ";
    };
    struct Case {
        std::string name;
        std::string text;
    };
    std::vector<Case> cases;
    for (const auto& [name, format] : formats)
        cases.push_back({name, words(format) + kInstructions});
    cases.push_back({"all at once", "cubic centi{\\b me}{\\v x}{\\super 2}tres, te{\\b ach}{\\v x}{\\super 2}er, "
                                    "{\\i Hypo}{\\cf1 ten}{\\fs30 use}{\\sub s} " +
                                        kInstructions + " te{\\b ach}{\\v x}{\\super 2}er."});
    const int text_twips = rtftest::text_width(text()) * 15;
    const int margin = text().GetMargins().x;
    int failing = 0;
    for (const Case& c : cases)
        for (const int half_points : {16, 20, 24})
            for (const bool in_cell : {false, true})
                for (const std::string& face :
                     {std::string("\\froman Times New Roman"), std::string("\\fswiss Arial")}) {
                    const std::string paragraph = "\\f0\\fs" + std::to_string(half_points) + " " + c.text;
                    const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0" + face +
                                             ";}}{\\colortbl;\\red200\\green0\\blue0;}";
                    const std::string rtf = in_cell
                                                ? head + "\\trowd\\trgaph108\\cellx6400\\cellx8600\\pard\\intbl" +
                                                      paragraph + "\\cell\\pard\\intbl B1\\cell\\row\\pard After\\par}"
                                                : head + "\\pard\\ri" + std::to_string(text_twips - 6200) + paragraph +
                                                      "\\par}";
                    SCOPED_TRACE(c.name + ", " + face.substr(face.find(' ') + 1) + " " +
                                 std::to_string(half_points / 2) + " pt, " + (in_cell ? "in a cell" : "a paragraph"));
                    ctrl->SetRTF(wxString::FromUTF8(rtf));
                    text().CompleteLayout();
                    const auto [value, positions] = rtftest::shown_characters(text());
                    // Each word's start where print starts it.
                    const std::vector<PrintedWordStart> starts = printed_word_starts(
                        richtext::read_rtf(ctrl->GetRTF()), text_twips / 56.7, value, positions);
                    EXPECT_GT(starts.size(), 30u);
                    // (where the screen's font makes the word before wider than print does,
                    // a word stands right of print's place, half a blank after that word's
                    // last letter: at most 3 pixels)
                    std::string misplaced;
                    for (const PrintedWordStart& start : starts) {
                        const wxPoint caret = caret_at(start.position);
                        const int shown_x = caret.x - margin;
                        const wxPoint word_before_end = caret_at(start.position - 1);
                        const bool kept_apart = shown_x > start.x && word_before_end.y == caret.y &&
                                                caret.x - word_before_end.x <= 3;
                        if (std::abs(shown_x - start.x) > 1.0 && !kept_apart)
                            misplaced += " \"" + start.word + "\" at " + std::to_string(shown_x) + " px, print at " +
                                         std::to_string(start.x) + ";";
                    }
                    EXPECT_EQ(misplaced, "") << "words start elsewhere than print starts them";
                    // Each word of the paragraph (up to its cell's end) as wide as its letters.
                    std::string gaps;
                    const size_t end = std::min(value.find('\t'), value.size());
                    for (size_t first = 0; first < end;) {
                        if (value[first] == ' ') {
                            ++first;
                            continue;
                        }
                        size_t after = first;
                        while (after < end && value[after] != ' ')
                            ++after;
                        if (after < end) {
                            const long from = positions[first], to = positions[after];
                            const wxPoint left = caret_at(from), right = caret_at(to);
                            const int laid_out = rtftest::laid_out_width(text(), from, to - 1);
                            if (left.y == right.y && right.x - left.x > laid_out + 1)
                                gaps += " \"" + value.substr(first, after - first).utf8_string() + "\" " +
                                        std::to_string(right.x - left.x) + " px for " + std::to_string(laid_out) + ";";
                        }
                        first = after;
                    }
                    EXPECT_EQ(gaps, "") << "words shown wider than their letters: a gap inside them";
                    failing += !misplaced.empty() || !gaps.empty();
                }
    EXPECT_EQ(failing, 0) << "of " << cases.size() * 12 << " cases";
}

// Where the screen's font makes a word a little wider than print does (small sizes, whose
// letters the screen rounds to whole pixels), the word after it still stands apart from it:
// two words never show run together.
TEST_F(RtfEditorWrapTest, WordsOnALineNeverRunTogether)
{
    const std::string times = "{\\f0\\froman Times New Roman;}", arial = "{\\f0\\fswiss Arial;}";
    for (const auto& [face_name, face] : {std::pair{"Times", times}, std::pair{"Arial", arial}})
        for (const int half_points : {16, 17, 18, 19}) {
            SCOPED_TRACE(std::string(face_name) + " at " + std::to_string(half_points) + " half-points");
            ctrl->SetRTF(wxString::FromUTF8("{\\rtf1\\ansi{\\fonttbl" + face + "}\\pard\\f0\\fs" +
                                            std::to_string(half_points) + " " + kInstructions + "\\par}"));
            text().CompleteLayout();
            const wxString value = text().GetValue();
            std::string touching;
            size_t from = 0;
            wxPoint end_before(-1, -1);
            std::string word_before;
            for (const std::string& word : words_of(kInstructions)) {
                const size_t where = value.find(wxString::FromUTF8(word), from);
                ASSERT_NE(where, wxString::npos) << word;
                from = where + wxString::FromUTF8(word).length();
                const wxPoint start = caret_at(long(where));
                if (start.y == end_before.y && start.x - end_before.x < 2)
                    touching += " \"" + word_before + " " + word + "\" (" + std::to_string(start.x - end_before.x) +
                                " px);";
                end_before = caret_at(long(from));
                word_before = word;
            }
            EXPECT_EQ(touching, "") << "words shown with less than 2 px between them";
        }
}
