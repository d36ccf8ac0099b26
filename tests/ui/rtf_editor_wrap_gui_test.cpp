// Where the header editor wraps a table cell's paragraph: on the same words as print, at
// each size, bulleted, numbered or plain, aligned any way, indented, at any zoom. The
// editor's lines are read from where it shows the caret in each word, print's from the
// text records of the printed picture.
#include "platform/emf/emf_reader.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"

#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/frame.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kWrapHead = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}";

// A header's instructions, long enough to wrap a few times in a narrow cell.
const std::string kInstructions = "Answer every question in the space provided and show all of your working, "
                                  "since marks are given for a correct method as well as for the final answer. "
                                  "Calculators may be used unless a question says otherwise.";

// The words of the text, in order.
std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The lines of a printed picture left of `right_mm`, top to bottom, each its words between
// single blanks; only the words of `text` (no list label, nothing of another paragraph).
// With `letters`, each line's letters without its blanks: a word may be broken across
// lines, or drawn in parts of different formats.
std::vector<std::string> printed_lines(const richtext::Document& document, double width_mm, double right_mm,
                                       const std::string& text, bool letters = false)
{
    const std::vector<std::string> words = words_of(text);
    const std::set<std::string> wanted(words.begin(), words.end());
    double height = 0;
    const std::vector<uint8_t> emf = richtext::render_to_emf(document, width_mm, &height);
    std::map<int32_t, std::string> by_baseline;
    gfx::EmfRecordReader reader(emf.data(), emf.size());
    gfx::EmfRecord r;
    while (reader.next(r)) {
        if (r.type != gfx::emr::EXTTEXTOUTW)
            continue;
        // (the reference point's y, then the count of characters and where they start)
        if (r.i32(28) >= right_mm * 100)
            continue;
        const int32_t baseline = r.i32(32);
        const uint32_t count = r.u32(36), offset = r.u32(40);
        std::string text = " ";
        for (uint32_t i = 0; i < count && offset >= 8 && r.has(offset - 8 + 2 * i, 2); ++i)
            text.push_back(char(r.u16(offset - 8 + 2 * i)));
        by_baseline[baseline] += text;
    }
    std::vector<std::string> lines;
    for (const auto& [baseline, text] : by_baseline) {
        std::string line;
        for (const std::string& word : words_of(text))
            if (letters)
                line += word;
            else if (wanted.count(word))
                line += (line.empty() ? "" : " ") + word;
        if (!line.empty())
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
    wxPoint caret_at(long position)
    {
        text().SetInsertionPoint(position);
        text().PositionCaret();
        return text().GetCaret() ? text().GetCaret()->GetPosition() : wxPoint(-1, -1);
    }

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
            from = long(where + word.size());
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
        wxString value;
        std::vector<long> positions;
        for (long at = 0; at < text().GetLastPosition(); ++at)
            for (const wxUniChar c : text().GetRange(at, at + 1)) {
                value += c;
                positions.push_back(at);
            }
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
        const double width = (text().GetClientSize().x - 2 * text().GetMargins().x) * 25.4 / 96;
        return printed_lines(richtext::read_rtf(ctrl->GetRTF()), width, right_mm, words_text, letters);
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
// in cells of a few widths, aligned each way and indented. Each line shows the words print
// puts on it, at the editor's own scale and zoomed.
TEST_F(RtfEditorWrapTest, ACellsParagraphWrapsOnTheWordsPrintWrapsItOn)
{
    struct Case {
        const char* name;
        int cell_twips;   // the cell's right edge
        std::string para; // the paragraph's format
        int half_points;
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
    for (const double scale : {1.0, 1.5}) {
        text().SetScale(scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.half_points / 2.0) + " pt in a cell to " +
                         std::to_string(c.cell_twips) + " twips, zoomed " + std::to_string(scale));
            ctrl->SetRTF(wxString::FromUTF8(kWrapHead + "\\trowd\\trgaph108\\cellx" + std::to_string(c.cell_twips) +
                                            "\\cellx8000\\pard\\intbl" + c.para + "\\f0\\fs" +
                                            std::to_string(c.half_points) + " " + kInstructions +
                                            "\\cell\\pard\\intbl B1\\cell\\row\\pard\\f0\\fs24 After\\par}"));
            text().CompleteLayout();
            const std::vector<std::string> shown = shown_lines(kInstructions, 0);
            EXPECT_GT(shown.size(), 2u);
            EXPECT_EQ(shown, printed(c.cell_twips / 56.7, kInstructions))
                << "the editor wraps the cell's lines on other words than print";
        }
    }
}

// What print draws of a document laid out `width_mm` wide: each text it draws, where it
// starts (x in hundredths of a millimetre from the picture's left) and on which baseline.
struct PrintedText {
    std::string text;
    int32_t left;
    int32_t baseline;
};

std::vector<PrintedText> printed_texts(const richtext::Document& document, double width_mm)
{
    double height = 0;
    const std::vector<uint8_t> emf = richtext::render_to_emf(document, width_mm, &height);
    std::vector<PrintedText> texts;
    gfx::EmfRecordReader reader(emf.data(), emf.size());
    gfx::EmfRecord r;
    while (reader.next(r)) {
        if (r.type != gfx::emr::EXTTEXTOUTW)
            continue;
        const uint32_t count = r.u32(36), offset = r.u32(40);
        std::string drawn;
        for (uint32_t i = 0; i < count && offset >= 8 && r.has(offset - 8 + 2 * i, 2); ++i)
            drawn.push_back(char(r.u16(offset - 8 + 2 * i)));
        texts.push_back({drawn, r.i32(28), r.i32(32)});
    }
    return texts;
}

// The x (mm from the picture's left) at which print draws the first word of each of its
// lines of `text`, top to bottom, on lines laid out as the editor's text is wide.
std::vector<double> printed_line_starts(const richtext::Document& document, double width_mm, const std::string& text)
{
    const std::vector<std::string> words = words_of(text);
    const std::set<std::string> wanted(words.begin(), words.end());
    std::map<int32_t, int32_t> left_by_baseline;
    for (const PrintedText& drawn : printed_texts(document, width_mm)) {
        const std::vector<std::string> drawn_words = words_of(drawn.text);
        if (drawn_words.empty() || !wanted.count(drawn_words.front()))
            continue;
        const auto [at, inserted] = left_by_baseline.emplace(drawn.baseline, drawn.left);
        if (!inserted)
            at->second = std::min(at->second, drawn.left);
    }
    std::vector<double> starts;
    for (const auto& [baseline, left] : left_by_baseline)
        starts.push_back(left / 100.0);
    return starts;
}

} // namespace

// A paragraph outside a table, plain, bulleted or numbered, at 10, 11 and 12 points, in a
// serif and a sans face, its lines a few widths wide (a right indent narrows them) and
// aligned each way: the editor breaks its lines on the words print breaks them on, and
// starts each line where print starts it, to the pixel.
TEST_F(RtfEditorWrapTest, AParagraphShowsPrintsLinesAndWhereTheyStart)
{
    struct Case {
        std::string name;
        std::string face; // the font table's entry
        std::string para; // the paragraph's format
        int half_points;
        int width_twips; // of its lines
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
    // (the editor's text is as wide as its window less its margins, 15 twips a pixel)
    const int text_twips = (text().GetClientSize().x - 2 * text().GetMargins().x) * 15;
    const double px_per_mm = 96 / 25.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.half_points / 2.0) + " pt, lines " +
                     std::to_string(c.width_twips) + " twips wide");
        ctrl->SetRTF(wxString::FromUTF8("{\\rtf1\\ansi{\\fonttbl" + c.face + "}\\pard" + c.para + "\\ri" +
                                        std::to_string(text_twips - c.width_twips) + "\\f0\\fs" +
                                        std::to_string(c.half_points) + " " + kInstructions + "\\par}"));
        text().CompleteLayout();
        const std::vector<std::string> shown = shown_lines(kInstructions, 0);
        EXPECT_EQ(shown, printed(1000, kInstructions)) << "the editor breaks the lines on other words than print";
        // Where each line's first word starts, on screen and on paper.
        const std::vector<double> printed_starts = printed_line_starts(richtext::read_rtf(ctrl->GetRTF()),
                                                                       text_twips / 56.7, kInstructions);
        const wxString value = text().GetValue();
        size_t from = 0;
        for (size_t line = 0; line < shown.size() && line < printed_starts.size(); ++line) {
            const std::vector<std::string> words = words_of(shown[line]);
            const size_t where = value.find(wxString::FromUTF8(words.front()), from);
            ASSERT_NE(where, wxString::npos);
            for (const std::string& word : words)
                from = value.find(wxString::FromUTF8(word), from) + word.size();
            const int shown_x = caret_at(long(where)).x - text().GetMargins().x;
            EXPECT_NEAR(shown_x, printed_starts[line] * px_per_mm, 1.0)
                << "line " << line + 1 << " (\"" << shown[line] << "\") starts elsewhere than print starts it";
        }
    }
}

// A paragraph outside a table with a tab to each kind of stop, a label wider than its
// hanging indent, words in several formats or hidden text inside its words: the editor
// breaks its lines where print breaks them.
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
    };
    const int text_twips = (text().GetClientSize().x - 2 * text().GetMargins().x) * 15;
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
// paragraph, or the text after a tab, wraps in the room print gives it. The editor breaks
// those lines there too.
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
// starts with `word`; -1 when it draws none.
double printed_word_x(const richtext::Document& document, double width_mm, const std::string& word)
{
    for (const PrintedText& drawn : printed_texts(document, width_mm)) {
        const std::vector<std::string> drawn_words = words_of(drawn.text);
        if (!drawn_words.empty() && drawn_words.front() == word)
            return drawn.left / 100.0;
    }
    return -1;
}

} // namespace

// In a table cell, a list label wider than its hanging indent followed by a right or centre
// stop, and a tab on a wrapped line of the cell: the text after the tab stands where print
// puts it, to the pixel.
TEST_F(RtfEditorWrapTest, ACellsTabAfterAWideLabelOrOnAWrappedLineStandsWherePrintPutsIt)
{
    const std::string label = "{\\pntext\\f0 Question 10:\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent360\\pnstart10"
                              "\\pndec{\\pntxtb Question }{\\pntxta :}}\\fi-360\\li360";
    struct Case {
        const char* name;
        int cell_twips;   // the cell's right edge
        std::string rtf;  // the cell's paragraph
        std::string word; // the word after the tab
    };
    const std::vector<Case> cases = {
        {"a wide label, a right stop", 5000, label + "\\tqr\\tx3500\\fs24 Solve 2x = 6", "Solve"},
        {"a wide label, a centre stop", 5000, label + "\\tqc\\tx3500\\fs24 Solve 2x = 6", "Solve"},
        {"a tab on a wrapped line", 2700, "\\tx1000\\fs24 Answer every question in the space provided\\tab Marks",
         "Marks"},
        {"a right stop on a wrapped line", 3500,
         "\\tqr\\tx1800\\fs20 Answer every question in the space provided\\tab Marks", "Marks"},
    };
    const double px_per_mm = 96 / 25.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in a cell to " + std::to_string(c.cell_twips) + " twips");
        ctrl->SetRTF(wxString::FromUTF8(kWrapHead + "\\trowd\\trgaph108\\cellx" + std::to_string(c.cell_twips) +
                                        "\\cellx8000\\pard\\intbl\\f0" + c.rtf + "\\cell\\pard\\intbl B1\\cell\\row}"));
        text().CompleteLayout();
        const double width = (text().GetClientSize().x - 2 * text().GetMargins().x) * 25.4 / 96;
        const double printed_x = printed_word_x(richtext::read_rtf(ctrl->GetRTF()), width, c.word);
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
// a text that does not go on from there (a list label) is passed over.
std::vector<PrintedWordStart> printed_word_starts(const richtext::Document& document, double width_mm,
                                                  const wxString& value, const std::vector<long>& positions)
{
    std::vector<PrintedText> texts = printed_texts(document, width_mm);
    std::stable_sort(texts.begin(), texts.end(), [](const PrintedText& a, const PrintedText& b) {
        return a.baseline != b.baseline ? a.baseline < b.baseline : a.left < b.left;
    });
    const double px_per_mm = 96 / 25.4;
    std::vector<PrintedWordStart> starts;
    size_t from = 0;
    for (const PrintedText& drawn : texts) {
        const std::vector<std::string> words = words_of(drawn.text);
        if (words.empty() || drawn.text.find_first_not_of(' ') != 0)
            continue;
        // (a list label's text is not the paragraph's: the paragraph's text goes on with
        // another; hidden text gives the text no character)
        size_t first = from;
        while (first < value.size() && (value[first] == ' ' || value[first] == '\t'))
            ++first;
        if (value.compare(first, words.front().size(), wxString::FromUTF8(words.front())) != 0)
            continue;
        starts.push_back({words.front(), positions[first], drawn.left / 100.0 * px_per_mm});
        size_t at = first;
        for (const std::string& word : words)
            if (const size_t found = value.find(wxString::FromUTF8(word), at); found != wxString::npos)
                at = found + word.size();
        from = at;
    }
    return starts;
}

} // namespace

// A paragraph outside a table, plain or a list item, at 10, 11 and 12 points, in a serif and
// a sans face, a few widths wide, aligned each way, with a tab to each kind of stop, words
// in several formats or hidden text inside its words: each word print starts a text with
// stands where print draws it, to the pixel, however far along its line (the caret before
// it shows there), and a click there puts the caret before it.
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
    const int text_twips = (text().GetClientSize().x - 2 * text().GetMargins().x) * 15;
    const int margin = text().GetMargins().x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + ", lines " + std::to_string(c.width_twips) + " twips wide");
        ctrl->SetRTF(wxString::FromUTF8("{\\rtf1\\ansi{\\fonttbl" + c.face + "}\\pard\\ri" +
                                        std::to_string(text_twips - c.width_twips) + "\\f0 " + c.rtf + "\\par}"));
        text().CompleteLayout();
        // (hidden text takes positions but gives the text no character)
        wxString value;
        std::vector<long> positions;
        for (long at = 0; at < text().GetLastPosition(); ++at)
            for (const wxUniChar ch : text().GetRange(at, at + 1)) {
                value += ch;
                positions.push_back(at);
            }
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
            for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                wxMouseEvent event(type);
                event.SetPosition(at);
                event.SetLeftDown(type == wxEVT_LEFT_DOWN);
                event.SetEventObject(&text());
                text().ProcessWindowEvent(event);
            }
            if (text().GetInsertionPoint() != start.position)
                missed += " \"" + start.word + "\" (" + std::to_string(text().GetInsertionPoint()) + " for " +
                          std::to_string(start.position) + ");";
        }
        EXPECT_EQ(missed, "") << "a click where print draws a word puts the caret elsewhere than before it";
    }
}
