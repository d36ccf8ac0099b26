// Print ends a line only where it would end a line of plain text: after a blank (but one
// before a full stop, a comma or a closing bracket, where the line is not full at it), or
// inside a word wider than the whole line. A word of several formats (a bold syllable,
// another face, size or colour), a unit and its power, a power and the comma after it, a word
// with hidden text inside: each goes on the next line whole. The same texts beside
// LibreOffice's lines are compared in rich_text_libreoffice_test.cpp's run.
#include "line_differences.h"
#include "rich_text_reference.h"

#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace qmtest;

namespace {

const std::string kWordBreakFonts = "{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset0 Arial;}}"
                                    "{\\colortbl;\\red200\\green0\\blue0;}";

struct WordsCase {
    const char* name;
    std::string runs;        // the paragraph's text, in RTF
    bool libreoffice = true; // its lines compared with LibreOffice's (pdftotext reads a line of
                             // letters of several sizes as several lines)
};

// Texts whose words of several formats come often enough that lines end next to them at
// most widths.
const std::vector<WordsCase>& word_cases()
{
    static const std::vector<WordsCase> cases = {
        {"a bold syllable",
         "Write your teach{\\b er's} name in the space pro{\\b vided} before you ans{\\b wer} it, and show all of your "
         "work{\\b ing} in full. Marks are giv{\\b en} for a cor{\\b rect} meth{\\b od} as well as for the fin{\\b al} "
         "ans{\\b wer}, so write neat{\\b ly} and check each ans{\\b wer} before you go on to the next ques{\\b tion}."},
        {"hidden text inside words",
         "Write your name in the space pro{\\v x}vided, then ans{\\v a note}wer every ques{\\v 3}tion. Show all of "
         "your work{\\v out}ing, since marks are giv{\\v 2}en for a cor{\\v r}rect meth{\\v od}od as well as for the "
         "fin{\\v al}al ans{\\v w}wer. Write neat{\\v x}ly and check each ans{\\v w}wer before you go on."},
        {"a unit and its power",
         "The area in cm\\super 2\\nosupersub  is the product of the two sides, and the volume in "
         "cm\\super 3\\nosupersub  is the product of all three. A square of side 4 cm has an area of 16 "
         "cm\\super 2\\nosupersub  and a cube of side 2 cm a volume of 8 cm\\super 3\\nosupersub  in all, so a "
         "tank of 1000 cm\\super 3\\nosupersub  holds one litre and a field of 10000 m\\super 2\\nosupersub  is a "
         "hectare; a room of 12 m\\super 2\\nosupersub  has a floor of 120000 cm\\super 2\\nosupersub  and a box "
         "of 6 m\\super 3\\nosupersub  holds 6000000 cm\\super 3\\nosupersub  of sand."},
        {"a power before a comma",
         "Give the area in cm{\\super 2}, the volume in cm{\\super 3}, the speed in m s{\\super \\u8722?1}, the "
         "rate in m s{\\super \\u8722?2}, the area again in mm{\\super 2}, and the terms x{\\super 2}, "
         "y{\\super 2}, z{\\super 3}, 2{\\super 10}, 10{\\super 6}, each as it stands; then the square of "
         "(a+b){\\super 2}, the cube of (a+c){\\super 3}, and the sum of cm{\\super 2}, mm{\\super 2}, "
         "km{\\super 2}."},
        {"subscripts",
         "Find x{\\sub 1}, x{\\sub 2} and x{\\sub 3} when a{\\sub 1} is 2 and a{\\sub 2} is 5, then the terms "
         "u{\\sub 10}, u{\\sub 20} and u{\\sub 100} of the sequence, the molecule H{\\sub 2}O and the gas "
         "CO{\\sub 2}, and log{\\sub 10} of each, before you write v{\\sub 0} and v{\\sub 1} in the table."},
        {"another face or colour",
         "Write your {\\f1 teach}er's name in the {\\cf1 spa}ce pro{\\f1 vid}ed be{\\i fore} you "
         "an{\\ul swer} it, and show all of {\\f1 your} wor{\\cf1 king} in full. Marks are gi{\\f1 ven} for a "
         "cor{\\i rect} me{\\f1 thod} as well as for the {\\cf1 fin}al ans{\\f1 wer}, so write ne{\\i atly}."},
        {"another size",
         "Write your teach{\\fs32 er's} name in the spa{\\fs16 ce} pro{\\fs32 vid}ed before you an{\\fs28 swer} "
         "it, and show all of your wor{\\fs16 king} in full. Marks are gi{\\fs32 ven} for a cor{\\fs28 rect} "
         "me{\\fs16 thod} as well as for the fin{\\fs32 al} ans{\\fs16 wer}, so write ne{\\fs28 atly}.",
         false},
    };
    return cases;
}

std::string paragraph(const WordsCase& c, int half_points, int right_indent = 0)
{
    return "\\pard\\ri" + std::to_string(right_indent) + "\\f0\\fs" + std::to_string(half_points) + " " + c.runs +
           "\\par";
}

} // namespace

// At 10, 11 and 12 points and at widths from 2000 to 9000 twips, every line of the text ends
// between two of its words.
TEST(RichTextWordBreaks, ALineEndsOnlyBetweenWordsWhateverTheirFormats)
{
    for (const WordsCase& c : word_cases())
        for (const int half_points : {20, 22, 24}) {
            const richtext::Document doc = richtext::read_rtf_bytes("{\\rtf1\\ansi" + kWordBreakFonts +
                                                                    paragraph(c, half_points) + "}");
            for (const int twips : {2000, 2900, 3800, 4700, 5600, 6500, 7400, 8300, 9000}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(half_points / 2) + " pt in " +
                             std::to_string(twips) + " twips");
                const std::vector<std::u16string> lines = line_letters(doc, twips / richtext::kTwipsPerMm);
                ASSERT_GE(lines.size(), 2u) << "the text does not wrap";
                EXPECT_EQ(split_word(lines, doc), "") << "a line ends inside this word";
            }
        }
}

// A word wider than a whole line is still broken after its last letter that fits, whatever
// formats its parts are in: each of its lines but the last reaches the right edge.
TEST(RichTextWordBreaks, AWordOfSeveralFormatsWiderThanTheLineIsBrokenWhereItNoLongerFits)
{
    const std::string word = "Pneumono{\\b ultramicro}scopic{\\i silico}volcano{\\b coniosis}";
    for (const int twips : {1500, 2000, 2600}) {
        SCOPED_TRACE(std::to_string(twips) + " twips");
        const double width = twips / richtext::kTwipsPerMm;
        const richtext::Document doc = richtext::read_rtf_bytes("{\\rtf1\\ansi" + kWordBreakFonts +
                                                                "\\pard\\f0\\fs24 Short " + word + word + " end\\par}");
        std::vector<std::vector<PlacedText>> lines;
        double baseline = -1;
        for (const PlacedText& t : placed_texts(doc, width)) {
            if (lines.empty() || t.baseline != baseline)
                lines.emplace_back();
            baseline = t.baseline;
            lines.back().push_back(t);
        }
        ASSERT_GE(lines.size(), 4u);
        // (the first line holds "Short"; the word's last part may end a line of its own,
        // before "end")
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            if (lines[i + 1].front().text.starts_with(u"end") || lines[i + 1].front().text.starts_with(u" end"))
                continue;
            double right = 0;
            for (const PlacedText& t : lines[i])
                right = std::max(right, t.right);
            EXPECT_GT(right, width - 3.5) << "line " << i << " ends short of the edge";
            EXPECT_LE(right, width + 0.01) << "line " << i;
        }
        std::u16string all;
        for (const std::u16string& line : line_letters(doc, width))
            all += line;
        EXPECT_EQ(all, u"ShortPneumonoultramicroscopicsilicovolcanoconiosisPneumonoultramicroscopicsilicovolcano"
                       u"coniosisend");
    }
}

namespace qmtest {

// Each text at a few sizes and widths (its right indent on LibreOffice's page 120 mm wide),
// its lines beside LibreOffice's.
std::vector<RichTextCase> rich_text_word_break_cases()
{
    constexpr int kPageTwips = 6804;
    const std::vector<std::pair<int, int>> sizes_and_widths = {
        {20, 2000}, {20, 2900}, {22, 3400}, {24, 4800}, {20, kPageTwips}};
    std::vector<RichTextCase> cases;
    for (const WordsCase& c : word_cases()) {
        if (!c.libreoffice)
            continue;
        std::string rtf = "{\\rtf1\\ansi" + kWordBreakFonts;
        for (const auto& [half_points, twips] : sizes_and_widths)
            rtf += paragraph(c, half_points, kPageTwips - twips);
        rtf += "}";
        RichTextCase made{c.name, rtf, {}, -1};
        made.lines = LinesBeside::Same;
        cases.push_back(made);
    }
    return cases;
}

} // namespace qmtest

namespace {

// `count` times the RTF of a mark.
std::string repeated(const std::string& mark, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += mark;
    return out;
}

// A line of LibreOffice's: letters, then `count` marks, then letters.
std::u16string marks_line(std::u16string_view before, char16_t mark, size_t count, std::u16string_view after = u"")
{
    return std::u16string(before) + std::u16string(count, mark) + std::u16string(after);
}

} // namespace

// A run of marks wider than its line (the dotted line of a header, commas, closing brackets)
// is broken where the line is full: a run of full stops, commas, colons, semicolons, question
// and exclamation marks, closing brackets or slashes holds to the word before the blank (or
// the tab) before it and goes on where the line is, a word that ends in such a run goes on
// the next line and is broken there, underscores go on the next line, and only a word's last
// letter is kept with the punctuation that closes it where the two fit on a line and none of
// that punctuation fits on the line before (a run begun on a line goes on there). Times New
// Roman 12 pt, as LibreOffice breaks the paragraphs (a cell of 82 mm, \trgaph108).
TEST(RichTextWordBreaks, ARunOfMarksWiderThanTheLineBreaksWhereTheLineIsFull)
{
    struct Case {
        const char* name;
        int twips;       // the paragraph's width
        std::string rtf; // the paragraph, or a row of one cell
        std::vector<std::u16string> libreoffice;
    };
    const auto text = [](const std::string& letters) { return "\\pard\\f0\\fs24 " + letters + "\\par"; };
    const auto cell = [](const std::string& letters) {
        return "\\trowd\\trgaph108\\trleft0\\cellx4649\\pard\\intbl\\f0\\fs24 " + letters + "\\cell\\row";
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"a header's dotted line", 9360, text("Name: " + repeated(".", 200) + " Class: ......"),
         {marks_line(u"Name:", u'.', 144), marks_line(u"", u'.', 56, u"Class:......")}},
        {"dots after a word", 3000, text("Answer" + repeated(".", 100) + " end"),
         {marks_line(u"Answer", u'.', 37), marks_line(u"", u'.', 50), marks_line(u"", u'.', 13, u"end")}},
        {"dots after a word that goes on the next line", 3000, text("The answer" + repeated(".", 100) + " end"),
         {u"The", marks_line(u"answer", u'.', 38), marks_line(u"", u'.', 50), marks_line(u"", u'.', 12, u"end")}},
        {"dots after a colon", 3000, text("Name:" + repeated(".", 100) + " end"),
         {marks_line(u"Name:", u'.', 39), marks_line(u"", u'.', 50), marks_line(u"", u'.', 11, u"end")}},
        {"dots alone", 3000, text(repeated(".", 150)),
         {marks_line(u"", u'.', 50), marks_line(u"", u'.', 50), marks_line(u"", u'.', 50)}},
        {"dots after a tab", 3000, text("Name:\\tab " + repeated(".", 100) + " end"),
         {marks_line(u"Name:", u'.', 38), marks_line(u"", u'.', 50), marks_line(u"", u'.', 12, u"end")}},
        {"commas after a tab", 3000, text("Name:\\tab " + repeated(",", 100) + " end"),
         {marks_line(u"Name:", u',', 38), marks_line(u"", u',', 50), marks_line(u"", u',', 12, u"end")}},
        {"commas", 3000, text("Name: " + repeated(",", 120) + " end"),
         {marks_line(u"Name:", u',', 38), marks_line(u"", u',', 50), marks_line(u"", u',', 32, u"end")}},
        {"closing brackets after a word", 3000, text("Solve f(x" + repeated(")", 100) + " now"),
         {u"Solve", marks_line(u"f(x", u')', 34), marks_line(u"", u')', 37), marks_line(u"", u')', 29, u"now")}},
        {"closing brackets begun after a word wider than the line", 3000,
         text("Write (Antidisestablishment)" + repeated("]", 30) + " working"),
         {u"Write", marks_line(u"(Antidisestablishment)", u']', 10), marks_line(u"", u']', 20, u"working")}},
        {"a full stop begun after the rest of a broken word", 1500,
         text("Write Antidisestablishmentarianism.)] working"),
         {u"Write", u"Antidisestablis", u"hmentarianism.", u")]working"}},
        {"closing brackets alone", 3000, text("Name: " + repeated(")", 100) + " end"),
         {marks_line(u"Name:", u')', 28), marks_line(u"", u')', 37), marks_line(u"", u')', 35), u"end"}},
        {"underscores", 3000, text("Name: " + repeated("_", 100) + " end"),
         {u"Name:", marks_line(u"", u'_', 25), marks_line(u"", u'_', 25), marks_line(u"", u'_', 25),
          marks_line(u"", u'_', 25), u"end"}},
        {"dots in a cell", 9360, cell("Name: " + repeated(".", 90)),
         {marks_line(u"Name:", u'.', 62), marks_line(u"", u'.', 28)}},
        {"more dots in a cell", 9360, cell("Name: " + repeated(".", 170)),
         {marks_line(u"Name:", u'.', 62), marks_line(u"", u'.', 73), marks_line(u"", u'.', 35)}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const richtext::Document doc = richtext::read_rtf_bytes("{\\rtf1\\ansi" + kWordBreakFonts + c.rtf + "}");
        EXPECT_EQ(line_letters(doc, c.twips / richtext::kTwipsPerMm), c.libreoffice);
    }
}

namespace {

const std::string kClosingMarks = "Give it to me ) and ( then ! and ? or ; and : now / here";
const std::string kStopsAndCommas = "Give it to me . and , then : and ; or \\u8230? it ! so ] x";

// A paragraph of plain text in Times New Roman 12 pt, its width, and LibreOffice's lines of it.
struct PlainTextCase {
    std::string text;
    int twips;
    std::vector<std::u16string> libreoffice;
};

void expect_lines_of_libreoffice(const std::vector<PlainTextCase>& cases)
{
    for (const PlainTextCase& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.twips) + " twips");
        const richtext::Document doc = richtext::read_rtf_bytes("{\\rtf1\\ansi" + kWordBreakFonts +
                                                                "\\pard\\f0\\fs24 " + c.text + "\\par}");
        EXPECT_EQ(line_letters(doc, c.twips / richtext::kTwipsPerMm), c.libreoffice);
    }
}

} // namespace

// A blank before a full stop, a comma, a colon, a semicolon, a question or exclamation mark, a
// closing bracket or a slash ends no line, unless the line is full at that blank: the word
// before goes on the next line with the mark. An ellipsis may start a line. Times New Roman
// 12 pt, as LibreOffice breaks the paragraphs.
TEST(RichTextWordBreaks, PunctuationAfterABlankStaysWithTheWordBeforeIt)
{
    // clang-format off
    const std::vector<PlainTextCase> cases = {
        {kClosingMarks, 1000, {u"Giveitto", u"me)and(", u"then!and", u"?or;", u"and:now", u"/here"}},
        {kClosingMarks, 1300, {u"Giveittome", u")and(then!", u"and?or;", u"and:now/", u"here"}},
        {kClosingMarks, 1600, {u"Giveittome)", u"and(then!", u"and?or;and:", u"now/here"}},
        {kStopsAndCommas, 900, {u"Giveit", u"tome.", u"and,", u"then:", u"and;or", u"\u2026it!so", u"]x"}},
        {kStopsAndCommas, 1000, {u"Giveitto", u"me.and,", u"then:and", u";or\u2026it!", u"so]x"}},
        {kStopsAndCommas, 1100, {u"Giveitto", u"me.and,", u"then:and;", u"or\u2026it!", u"so]x"}},
        {kStopsAndCommas, 1200, {u"Giveitto", u"me.and,", u"then:and;", u"or\u2026it!", u"so]x"}},
        {kStopsAndCommas, 1300, {u"Giveittome", u".and,then:", u"and;or\u2026", u"it!so]x"}},
        {kStopsAndCommas, 1400, {u"Giveittome.", u"and,then:", u"and;or\u2026it!", u"so]x"}},
        {kStopsAndCommas, 1600, {u"Giveittome.", u"and,then:and;", u"or\u2026it!so]x"}},
    };
    // clang-format on
    expect_lines_of_libreoffice(cases);
}

// A line may end between closing punctuation and an opening bracket, though no blank stands
// between them: after a closing bracket, a full stop, a comma, a question mark, a percent or a
// plus sign, before one opening bracket or a run of them, the run of marks on either side
// kept whole. After a letter, a slash or a quotation mark the bracket stays with what it
// follows. Times New Roman 12 pt, as LibreOffice breaks the paragraphs.
TEST(RichTextWordBreaks, ALineMayEndBeforeAnOpeningBracketAfterClosingPunctuation)
{
    // clang-format off
    const std::vector<PlainTextCase> cases = {
        {"Write the answer (marks)(marks here now", 1500, {u"Writethe", u"answer(marks)", u"(markshere", u"now"}},
        {"Write the answer (a)(b)(c)(d)(e) now", 1300, {u"Writethe", u"answer(a)(b)", u"(c)(d)(e)now"}},
        {"Write the answer (show)[[[[ here now", 1450, {u"Writethe", u"answer(show)", u"[[[[herenow"}},
        {"Write the answer [show](((( here now", 1450, {u"Writethe", u"answer[show]", u"((((herenow"}},
        {"Write the answer ))))(((( here now", 1450, {u"Writethe", u"answer))))", u"((((herenow"}},
        {"Write the answer x]]]][[[[ here now", 1300, {u"Writethe", u"answerx]]]]", u"[[[[herenow"}},
        {"Write the answer 12)(3 here now", 1150, {u"Writethe", u"answer12)", u"(3herenow"}},
        {"Write the answer ....(((( here now", 1400, {u"Writethe", u"answer....", u"((((herenow"}},
        {"Write the answer ,,,,(((( here now", 1400, {u"Writethe", u"answer,,,,", u"((((herenow"}},
        {"Write the answer x?(here now", 1100, {u"Writethe", u"answerx?", u"(herenow"}},
        {"Write the answer x%(here now", 1100, {u"Writethe", u"answerx%", u"(herenow"}},
        {"Write the answer x+(here now", 1100, {u"Writethe", u"answerx+", u"(herenow"}},
        {"Write the answer word(((( here now", 1450, {u"Writethe", u"answer", u"word((((here", u"now"}},
        {"Write the answer x'(here now", 1130, {u"Writethe", u"answer", u"x'(herenow"}},
    };
    // clang-format on
    expect_lines_of_libreoffice(cases);
}

// The blanks after an opening bracket end a line before a Hebrew or Arabic word that does not
// fit after them, in a paragraph of either direction; before Latin letters the bracket goes on
// with them. Arial 14 pt, the Hebrew and Arabic words in DejaVu Sans, as LibreOffice breaks the
// paragraphs (each line's letters compared in any order: the two give right-to-left text in
// either).
TEST(RichTextWordBreaks, TheBlanksAfterAnOpeningBracketEndALineBeforeAHebrewOrArabicWord)
{
    const std::string fonts = "{\\fonttbl{\\f1\\fswiss Arial;}{\\f3\\fswiss DejaVu Sans;}}";
    const std::string arabic = "{\\rtlch\\af3\\ltrch\\f3 \\u1585?\\u1610?\\u1575?\\u1590?\\u1610?\\u1575?\\u1578?}";
    const std::string hebrew = "{\\rtlch\\af3\\ltrch\\f3 \\u1489?\\u1502?\\u1511?\\u1493?\\u1501?}";
    struct Case {
        const char* direction; // of the paragraph
        std::string text;
        std::vector<std::u32string> libreoffice;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"rtl", "space a of Class Answer [[[[ " + arabic + " every marks here",
         {U"[[[[spaceaofClassAnswer", U"everymarkshere\u062A\u0627\u064A\u0636\u0627\u064A\u0631"}},
        {"ltr", "space a of Class Answer [[[[ " + arabic + " every marks here",
         {U"spaceaofClassAnswer[[[[", U"\u062A\u0627\u064A\u0636\u0627\u064A\u0631everymarkshere"}},
        {"rtl", "space a of Class Answer ( " + hebrew + " every marks here",
         {U"(spaceaofClassAnswer", U"everymarkshere\u05DD\u05D5\u05E7\u05DE\u05D1"}},
        {"ltr", "space a of Class Answer ( word every marks here", {U"spaceaofClassAnswer", U"(wordeverymarkshere"}},
    };
    // clang-format on
    const auto sorted = [](std::u32string letters) {
        std::sort(letters.begin(), letters.end());
        return letters;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + ": " + c.text);
        const richtext::Document doc = richtext::read_rtf_bytes(
            "{\\rtf1\\ansi" + fonts + "\\pard\\plain\\" + c.direction + "par\\rtlch\\af1\\afs28\\ltrch\\f1\\fs28 " +
            c.text + "\\par}");
        std::vector<std::u32string> ours, theirs;
        for (const std::u16string& line : line_letters(doc, 3600 / richtext::kTwipsPerMm))
            ours.push_back(sorted(comparable_letters(std::u32string(line.begin(), line.end()))));
        for (const std::u32string& line : c.libreoffice)
            theirs.push_back(sorted(comparable_letters(line)));
        EXPECT_EQ(ours, theirs);
    }
}
