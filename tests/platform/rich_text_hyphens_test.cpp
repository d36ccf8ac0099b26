// Words broken at hyphens, over-long words broken before their punctuation, and raised and
// lowered text sized and placed, beside LibreOffice 7.4's print of the same paragraphs: its
// lines and the places of its words are recorded here from its PDFs (pdftotext -bbox, the
// page's text operators), so that these tests need no LibreOffice.
#include "rich_text_reference.h"

#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace qmtest;

namespace {

const std::string kHyphenFonts = "{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Verdana;}"
                                 "{\\f2\\fswiss\\fcharset0 Arial;}{\\f3\\fswiss\\fcharset0 Carlito;}}";

// A document of one paragraph of `text` in font f`font` at `half_points`.
richtext::Document hyphen_paragraph(int font, int half_points, const std::string& text)
{
    return richtext::read_rtf_bytes("{\\rtf1\\ansi" + kHyphenFonts + "\\pard\\f" + std::to_string(font) + "\\fs" +
                                    std::to_string(half_points) + " " + text + "\\par}");
}

// Optional hyphens are read as such, kept in the model and written back as RTF says them.
TEST(RichTextOptionalHyphens, AreReadKeptAndWrittenBack)
{
    struct Case {
        const char* name;
        std::string text;       // of the paragraph, in RTF
        std::u32string letters; // its text in the model
    };
    const std::vector<Case> cases = {
        {"as Word writes them", "extra\\-ordi\\-nary", U"extra\u00ADordi\u00ADnary"},
        {"as a Unicode character", "respon\\u173?sibility", U"respon\u00ADsibility"},
        {"before a bold syllable", "inter\\-{\\b nation}\\-ally", U"inter\u00ADnation\u00ADally"},
        {"before a blank", "circum\\- ference", U"circum\u00AD ference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const richtext::Document read = hyphen_paragraph(0, 24, c.text);
        ASSERT_EQ(read.paragraphs.size(), 1u);
        std::u32string letters;
        for (const richtext::Run& run : read.paragraphs[0].runs)
            letters += run.text;
        EXPECT_EQ(letters, c.letters);
        const std::string written = richtext::write_rtf(read);
        EXPECT_NE(written.find("\\-"), std::string::npos) << written;
        const richtext::Document again = richtext::read_rtf_bytes(written);
        EXPECT_EQ(again.paragraphs, read.paragraphs) << written;
        EXPECT_EQ(richtext::write_rtf(again), written);
    }
}

// LibreOffice's lines of a paragraph at a width, each its letters without blanks.
struct LibreOfficeLines {
    const char* name;
    int font; // 0 Times New Roman, 1 Verdana, 2 Arial, 3 Carlito
    int half_points;
    int twips; // the line's width
    std::string text;
    std::vector<std::u16string> lines;
};

void expect_libreoffice_lines(const std::vector<LibreOfficeLines>& cases)
{
    for (const LibreOfficeLines& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.twips) + " twips");
        const richtext::Document doc = hyphen_paragraph(c.font, c.half_points, c.text);
        EXPECT_EQ(line_letters(doc, c.twips / richtext::kTwipsPerMm), c.lines);
    }
}

const std::string kOptionalHyphens = "Only an extra\\-ordi\\-nary respon\\-sibility: inter\\-nationally "
                                     "recog\\-nised mathe\\-mati\\-cians meas\\-ure the circum\\-ference.";

// A line may end at an optional hyphen, which then shows as "-"; elsewhere it shows nothing.
// Verdana 13 pt, as LibreOffice breaks the paragraph.
TEST(RichTextOptionalHyphens, BreakLinesAsLibreOfficeBreaksThem)
{
    // clang-format off
    expect_libreoffice_lines({
        // (at 1800 twips LibreOffice's "responsibility:" fills the line to a hundredth of a point)
        {"optional hyphens", 1, 26, 1850, kOptionalHyphens,
         {u"Onlyan", u"extraordinary", u"responsibility:", u"inter-", u"nationally", u"recognised", u"mathemati-",
          u"ciansmeas-", u"urethe", u"circum-", u"ference."}},
        {"optional hyphens", 1, 26, 1950, kOptionalHyphens,
         {u"Onlyanextra-", u"ordinary", u"responsibility:", u"internationally", u"recognised", u"mathemati-",
          u"ciansmeasure", u"thecircum-", u"ference."}},
        {"optional hyphens", 1, 26, 2200, kOptionalHyphens,
         {u"Onlyanextra-", u"ordinaryrespon-", u"sibility:inter-", u"nationallyrecog-", u"nisedmathe-",
          u"maticiansmeas-", u"urethecircum-", u"ference."}},
        {"optional hyphens", 1, 26, 2900, kOptionalHyphens,
         {u"Onlyanextraordinary", u"responsibility:inter-", u"nationallyrecognised", u"mathematicians",
          u"measurethecircum-", u"ference."}},
        {"optional hyphens", 1, 26, 3400, kOptionalHyphens,
         {u"Onlyanextraordinary", u"responsibility:inter-", u"nationallyrecognised", u"mathematiciansmeasure",
          u"thecircumference."}},
        {"optional hyphens", 1, 26, 4000, kOptionalHyphens,
         {u"Onlyanextraordinaryrespon-", u"sibility:internationallyrecog-", u"nisedmathematiciansmeas-",
          u"urethecircumference."}},
        {"optional hyphens", 1, 26, 4600, kOptionalHyphens,
         {u"Onlyanextraordinaryrespon-", u"sibility:internationallyrecognised", u"mathematiciansmeasurethe",
          u"circumference."}},
        {"optional hyphens", 1, 26, 5200, kOptionalHyphens,
         {u"Onlyanextraordinaryresponsibility:", u"internationallyrecognisedmathemati-",
          u"ciansmeasurethecircumference."}},
        // (where the paragraph or a line break ends the line, it shows nothing)
        {"an optional hyphen at the paragraph's end", 0, 24, 4000, "Only the extra\\-", {u"Onlytheextra"}},
        {"an optional hyphen before a line break", 0, 24, 4000, "Only the extra\\-\\line ordinary",
         {u"Onlytheextra", u"ordinary"}},
    });
    // clang-format on
}

const std::string kHyphens = "For the self-assessment, give 12 cm or more for each well-known side of the half-open "
                             "box, then re-check it.";
const std::string kLongWord = "Overlong: Pneumonoultramicroscopicsilicovolcanoconiosis, and circumferences.";

// A line may end after a hyphen between letters, and a word wider than the line is broken
// where it no longer fits, but never so that its punctuation starts a line. Times New Roman
// 14 pt, as LibreOffice breaks the paragraphs.
TEST(RichTextHyphens, LinesEndAfterHyphensInsideWordsAsLibreOfficeEndsThem)
{
    // clang-format off
    expect_libreoffice_lines({
        {"hyphens", 0, 28, 1800, kHyphens,
         {u"Fortheself-", u"assessment,", u"give12cmor", u"moreforeach", u"well-known", u"sideofthehalf-",
          u"openbox,then", u"re-checkit."}},
        {"hyphens", 0, 28, 2300, kHyphens,
         {u"Fortheself-", u"assessment,give12", u"cmormoreforeach", u"well-knownsideof", u"thehalf-openbox,",
          u"thenre-checkit."}},
        {"hyphens", 0, 28, 2900, kHyphens,
         {u"Fortheself-assessment,", u"give12cmormorefor", u"eachwell-knownsideof", u"thehalf-openbox,then",
          u"re-checkit."}},
        {"hyphens", 0, 28, 3600, kHyphens,
         {u"Fortheself-assessment,give12", u"cmormoreforeachwell-", u"knownsideofthehalf-open",
          u"box,thenre-checkit."}},
        {"a word wider than the line", 0, 28, 1500, kLongWord,
         {u"Overlong:", u"Pneumonoult", u"ramicroscopi", u"csilicovolcan", u"oconiosis,", u"and", u"circumferenc",
          u"es."}},
        {"a word wider than the line", 0, 28, 1800, kLongWord,
         {u"Overlong:", u"Pneumonoultra", u"microscopicsili", u"covolcanoconio", u"sis,and", u"circumferences."}},
        {"a word wider than the line", 0, 28, 2300, kLongWord,
         {u"Overlong:", u"Pneumonoultramicr", u"oscopicsilicovolcan", u"oconiosis,and", u"circumferences."}},
        {"a word wider than the line", 0, 28, 1710, kLongWord,
         {u"Overlong:", u"Pneumonoultr", u"amicroscopicsi", u"licovolcanoco", u"niosis,and", u"circumference",
          u"s."}},
        // (LibreOffice leaves the full stop alone on the last line here: "circumferences / .")
        {"a word wider than the line before its full stop", 0, 28, 1740, kLongWord,
         {u"Overlong:", u"Pneumonoultra", u"microscopicsili", u"covolcanoconi", u"osis,and", u"circumference",
          u"s."}},
    });
    // clang-format on
}

const std::string kHebrewWord = "\\u1502?\\u1489?\\u1495?\\u1503?-\\u1489?\\u1502?\\u1514?\\u1502?\\u1496?\\u1497?"
                                "\\u1511?\\u1492?";
const std::string kDashes = "In the years 2000\\u8211?2010 the value x \\u8212? y grew, and the 1990s-2000s data "
                            "show x\\u8212?y too.";
const std::string kDigitHyphens = "The sides 3-4-5 make a right triangle; solve x-2=y for ABC-123 on a 3-by-4 grid of "
                                  "1990s-2000s cards.";
const std::string kDoubleHyphens = "Count from 10--20 or from ten--twenty, then check 3-4-5 and 2000\\u8211?2010 "
                                   "again in x-2=y.";

// "w" and six times the text, between blanks.
std::string repeated_after_w(const std::string& text)
{
    std::string out = "w";
    for (int i = 0; i < 6; ++i)
        out += " " + text;
    return out;
}

// A line ends after a hyphen whatever runs its neighbours stand in, never after a Hebrew
// letter and a hyphen, after a hyphen rather than at an optional hyphen before it (which then
// shows nothing), after en and em dashes, hyphens beside digits and double hyphens, and
// before an em dash; a hyphen or a dash after closing punctuation or before an opening
// bracket too, but not after an equals sign, and no em dash leaves a quotation mark. Arial
// 12 pt, Carlito 12 pt, Arial 9 pt and Times New Roman 12 pt, as LibreOffice breaks the
// paragraphs.
TEST(RichTextHyphens, LinesEndAfterHyphensAndDashesAsLibreOfficeEndsThem)
{
    // clang-format off
    expect_libreoffice_lines({
        {"a bold word before a hyphen", 2, 24, 1500, "The {\\b self}-assessment, is due.",
         {u"Theself-", u"assessment,", u"isdue."}},
        {"a bold hyphen", 2, 24, 1500, "The self{\\b -}assessment, is due.",
         {u"Theself-", u"assessment,", u"isdue."}},
        {"a bold word after a hyphen", 2, 24, 1500, "The self-{\\b assessment}, is due.",
         {u"Theself-", u"assessment,", u"isdue."}},
        {"a bold word before a hyphen", 2, 24, 2300, "Each side is {\\b well}-known, as said.",
         {u"Eachsideiswell-", u"known,assaid."}},
        {"an italic hyphen and word", 2, 24, 2300, "Each side is well{\\i -known}, as said.",
         {u"Eachsideiswell-", u"known,assaid."}},
        {"a hyphen after Hebrew letters", 3, 24, 2300, "Mixed: the word {\\rtlch " + kHebrewWord + "} means a test.",
         {u"Mixed:theword", u"\u05D4\u05E7\u05D9\u05D8\u05DE\u05EA\u05DE\u05D1-\u05DF\u05D7\u05D1\u05DE",
          u"meansatest."}},
        {"an optional hyphen before a hyphen", 2, 18, 1500, "Take the soft\\--hard word and the soft\\--hard one again.",
         {u"Takethesoft-hard", u"wordandthesoft-", u"hardoneagain."}},
        {"an optional hyphen before a hyphen", 2, 18, 2900,
         "Take the word and then the soft\\--hard word and the soft\\--hard one.",
         {u"Takethewordandthenthesoft-", u"hardwordandthesoft-hardone."}},
        // (after a hard hyphen the line ends at the optional one, which shows too)
        {"an optional hyphen after a hyphen", 2, 18, 1850, "So we take the hard-\\-soft word and the hard-\\-soft one again.",
         {u"Sowetakethehard--", u"softwordandthe", u"hard-softoneagain."}},
        {"en and em dashes", 0, 24, 1200, kDashes,
         {u"Intheyears", u"2000\u20132010", u"thevaluex", u"\u2014ygrew,", u"andthe", u"1990s-", u"2000sdata", u"showx\u2014y", u"too."}},
        {"en and em dashes", 0, 24, 1500, kDashes,
         {u"Intheyears", u"2000\u20132010the", u"valuex\u2014y", u"grew,andthe", u"1990s-2000s", u"datashowx\u2014", u"ytoo."}},
        {"en and em dashes", 0, 24, 1800, kDashes,
         {u"Intheyears2000\u2013", u"2010thevaluex", u"\u2014ygrew,andthe", u"1990s-2000sdata", u"showx\u2014ytoo."}},
        {"en and em dashes", 0, 24, 2100, kDashes,
         {u"Intheyears2000\u2013", u"2010thevaluex\u2014y", u"grew,andthe1990s-", u"2000sdatashowx\u2014", u"ytoo."}},
        {"en and em dashes", 0, 24, 2400, kDashes,
         {u"Intheyears2000\u20132010", u"thevaluex\u2014ygrew,", u"andthe1990s-2000s", u"datashowx\u2014ytoo."}},
        {"en and em dashes", 0, 24, 2700, kDashes,
         {u"Intheyears2000\u20132010the", u"valuex\u2014ygrew,andthe", u"1990s-2000sdatashowx\u2014", u"ytoo."}},
        {"en and em dashes", 0, 24, 3000, kDashes,
         {u"Intheyears2000\u20132010the", u"valuex\u2014ygrew,andthe", u"1990s-2000sdatashowx\u2014y", u"too."}},
        {"en and em dashes", 0, 24, 3300, kDashes,
         {u"Intheyears2000\u20132010thevalue", u"x\u2014ygrew,andthe1990s-2000s", u"datashowx\u2014ytoo."}},
        {"en and em dashes", 0, 24, 3600, kDashes,
         {u"Intheyears2000\u20132010thevaluex", u"\u2014ygrew,andthe1990s-2000sdata", u"showx\u2014ytoo."}},
        {"hyphens beside digits", 0, 24, 1200, kDigitHyphens,
         {u"Thesides3-", u"4-5makea", u"right", u"triangle;", u"solvex-2=y", u"forABC-", u"123ona3-", u"by-4gridof", u"1990s-", u"2000scards."}},
        {"hyphens beside digits", 0, 24, 1500, kDigitHyphens,
         {u"Thesides3-4-5", u"makearight", u"triangle;solve", u"x-2=yfor", u"ABC-123ona", u"3-by-4gridof", u"1990s-2000s", u"cards."}},
        {"hyphens beside digits", 0, 24, 1800, kDigitHyphens,
         {u"Thesides3-4-5", u"makearight", u"triangle;solvex-", u"2=yforABC-123", u"ona3-by-4grid", u"of1990s-2000s", u"cards."}},
        {"hyphens beside digits", 0, 24, 2100, kDigitHyphens,
         {u"Thesides3-4-5make", u"arighttriangle;solve", u"x-2=yforABC-123", u"ona3-by-4gridof", u"1990s-2000scards."}},
        {"hyphens beside digits", 0, 24, 2400, kDigitHyphens,
         {u"Thesides3-4-5makea", u"righttriangle;solvex-", u"2=yforABC-123ona", u"3-by-4gridof1990s-", u"2000scards."}},
        {"hyphens beside digits", 0, 24, 2700, kDigitHyphens,
         {u"Thesides3-4-5makea", u"righttriangle;solvex-2=y", u"forABC-123ona3-by-4", u"gridof1990s-2000scards."}},
        {"hyphens beside digits", 0, 24, 3000, kDigitHyphens,
         {u"Thesides3-4-5makearight", u"triangle;solvex-2=yforABC-", u"123ona3-by-4gridof1990s-", u"2000scards."}},
        {"hyphens beside digits", 0, 24, 3300, kDigitHyphens,
         {u"Thesides3-4-5makearight", u"triangle;solvex-2=yforABC-", u"123ona3-by-4gridof1990s-", u"2000scards."}},
        {"hyphens beside digits", 0, 24, 3600, kDigitHyphens,
         {u"Thesides3-4-5makearight", u"triangle;solvex-2=yforABC-123", u"ona3-by-4gridof1990s-2000s", u"cards."}},
        {"a hyphen before a bracket", 0, 24, 1000, repeated_after_w("a-(b)"),
         {u"wa-(b)a-", u"(b)a-(b)", u"a-(b)a-(b)", u"a-(b)"}},
        {"a hyphen after a full stop", 0, 24, 1000, repeated_after_w("a.-b"),
         {u"wa.-ba.-", u"ba.-ba.-b", u"a.-ba.-b"}},
        {"an en dash after a bracket", 0, 24, 1000, repeated_after_w("(x)\\u8211?y"),
         {u"w(x)\u2013y", u"(x)\u2013y(x)\u2013", u"y(x)\u2013y", u"(x)\u2013y(x)\u2013", u"y"}},
        {"an em dash before a comma", 0, 24, 1000, repeated_after_w("x\\u8212?,y"),
         {u"wx\u2014,yx", u"\u2014,yx", u"\u2014,yx", u"\u2014,yx", u"\u2014,yx", u"\u2014,y"}},
        {"two em dashes", 0, 24, 1000, repeated_after_w("x\\u8212?\\u8212?y"),
         {u"wx\u2014\u2014y", u"x\u2014\u2014yx", u"\u2014\u2014yx", u"\u2014\u2014yx", u"\u2014\u2014yx", u"\u2014\u2014y"}},
        {"an em dash after a quotation mark", 0, 24, 1000, repeated_after_w("\\'93a\\'94\\u8212?b"),
         {u"w\u201Ca\u201D\u2014b", u"\u201Ca\u201D\u2014b", u"\u201Ca\u201D\u2014b", u"\u201Ca\u201D\u2014b", u"\u201Ca\u201D\u2014b", u"\u201Ca\u201D\u2014b"}},
        {"a minus after an equals sign", 0, 24, 1000, repeated_after_w("x=-5"),
         {u"wx=-5", u"x=-5x=-5", u"x=-5x=-5", u"x=-5"}},
        // (at 1800 and 3000 twips LibreOffice's lines fill theirs to half a point, closer than
        // the two measure alike)
        {"double hyphens", 0, 24, 1200, kDoubleHyphens,
         {u"Countfrom", u"10--20or", u"fromten--", u"twenty,then", u"check3-4-5", u"and2000\u2013", u"2010again", u"inx-2=y."}},
        {"double hyphens", 0, 24, 1500, kDoubleHyphens,
         {u"Countfrom", u"10--20orfrom", u"ten--twenty,", u"thencheck3-4-", u"5and2000\u2013", u"2010againin", u"x-2=y."}},
        {"double hyphens", 0, 24, 2100, kDoubleHyphens,
         {u"Countfrom10--20or", u"fromten--twenty,", u"thencheck3-4-5and", u"2000\u20132010againin", u"x-2=y."}},
        {"double hyphens", 0, 24, 2400, kDoubleHyphens,
         {u"Countfrom10--20or", u"fromten--twenty,then", u"check3-4-5and2000\u2013", u"2010againinx-2=y."}},
        {"double hyphens", 0, 24, 2700, kDoubleHyphens,
         {u"Countfrom10--20orfrom", u"ten--twenty,thencheck3-", u"4-5and2000\u20132010againin", u"x-2=y."}},
        {"double hyphens", 0, 24, 3300, kDoubleHyphens,
         {u"Countfrom10--20orfromten--", u"twenty,thencheck3-4-5and", u"2000\u20132010againinx-2=y."}},
        {"double hyphens", 0, 24, 3600, kDoubleHyphens,
         {u"Countfrom10--20orfromten--", u"twenty,thencheck3-4-5and2000\u2013", u"2010againinx-2=y."}},
    });
    // clang-format on
}

// Where each word that follows a blank starts on a one-line paragraph (mm from its first).
std::vector<double> word_starts_after_blanks(const richtext::Document& doc)
{
    std::vector<double> starts;
    bool after_blank = true;
    for (const PlacedText& t : placed_texts(doc, 200)) {
        if (after_blank && !t.text.empty() && t.text.front() != u' ')
            starts.push_back(t.left);
        after_blank = !t.text.empty() && t.text.back() == u' ';
    }
    for (size_t i = starts.size(); i-- > 0;)
        starts[i] -= starts.front();
    return starts;
}

// Superscripts and subscripts at LibreOffice's size and raise, \up and \dn by LibreOffice's
// share of the font's height: the words after them stand where LibreOffice's do.
TEST(RichTextRaisedText, WordsAfterRaisedAndLoweredTextStandWhereLibreOfficePutsThem)
{
    struct Case {
        const char* name;
        int font, half_points;
        std::string text;
        std::vector<double> libreoffice; // its words' starts, mm from the first's
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"twelve powers at 9 pt", 0, 18,
         "Powers: a{\\super 2} b{\\super 3} c{\\super 4} d{\\super 5} e{\\super 6} f{\\super 7} g{\\super 8} "
         "h{\\super 9} k{\\super 10} m{\\super 11} n{\\super 12} p{\\super 13} end",
         {0, 10.99, 14.14, 17.42, 20.56, 23.84, 26.98, 29.73, 33.05, 36.33, 40.56, 45.57, 49.81, 54.00}},
        {"twelve powers at 12 pt", 0, 24,
         "Powers: a{\\super 2} b{\\super 3} c{\\super 4} d{\\super 5} e{\\super 6} f{\\super 7} g{\\super 8} "
         "h{\\super 9} k{\\super 10} m{\\super 11} n{\\super 12} p{\\super 13} end",
         {0, 14.66, 18.87, 23.28, 27.48, 31.89, 36.05, 39.75, 44.16, 48.57, 54.22, 60.92, 66.56, 72.17}},
        {"indices at 9 pt", 0, 18,
         "Indices: a{\\sub 12} b{\\sub 34} c{\\sub 56} d{\\sub 78} e{\\sub 90} f{\\sub 12} g{\\sub 34} h{\\sub 56} "
         "k{\\sub 78} end",
         {0, 10.81, 14.88, 19.08, 23.14, 27.33, 31.39, 35.06, 39.29, 43.49, 47.72}},
        {"moved up and down at 9 pt", 0, 18,
         "Moved: a{\\up6 12} b{\\dn6 34} c{\\up6 56} d{\\dn6 78} e{\\up6 90} f{\\up6 12} g{\\dn6 34} h{\\up6 56} "
         "k{\\dn6 78} end",
         {0, 10.64, 16.05, 21.58, 26.98, 32.52, 37.92, 42.93, 48.50, 54.04, 59.61}},
        {"units in Verdana 11 pt", 1, 22,
         "Areas: 4 cm{\\super 2} 9 m{\\super 2} 8 cm{\\super 3} 2 km{\\super 2} 6 mm{\\super 2} 5 m{\\super 3} end",
         {0, 13.46, 17.16, 25.78, 29.48, 35.94, 39.64, 48.22, 51.91, 60.60, 64.30, 74.53, 78.23, 84.69}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> ours = word_starts_after_blanks(hyphen_paragraph(c.font, c.half_points, c.text));
        ASSERT_EQ(ours.size(), c.libreoffice.size());
        for (size_t i = 0; i < ours.size(); ++i)
            EXPECT_NEAR(ours[i], c.libreoffice[i], 0.6) << "word " << i;
    }
}

// At 100 pt, where a tenth of a point shows: a superscript and a subscript at 58 % of the
// size, raised and lowered as LibreOffice draws them (the page's text operators), \up24 and
// \dn24 (12 pt) by 12 % of the font's height.
TEST(RichTextRaisedText, SizeAndRaiseAreLibreOffices)
{
    constexpr double kMmPerPoint = 25.4 / 72;
    struct Case {
        const char* name;
        int font;
        const char* raised;  // RTF of "H" after "x"
        double raise_points; // LibreOffice's (down: negative)
        double size;         // of the full size
    };
    const std::vector<Case> cases = {
        {"Times superscript", 0, "{\\super H}", 39.2, 0.58},   {"Times subscript", 0, "{\\sub H}", -9.1, 0.58},
        {"Times up 12 pt", 0, "{\\up24 H}", 13.8, 1},          {"Times down 12 pt", 0, "{\\dn24 H}", -13.7, 1},
        {"Verdana superscript", 1, "{\\super H}", 39.0, 0.58}, {"Verdana subscript", 1, "{\\sub H}", -9.9, 0.58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PlacedText> texts;
        for (const PlacedText& t : placed_texts(hyphen_paragraph(c.font, 200, std::string("x") + c.raised + " H"), 200))
            if (t.text.find_first_not_of(u' ') != std::u16string::npos)
                texts.push_back(t);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_NEAR(texts[0].baseline - texts[1].baseline, c.raise_points * kMmPerPoint, 0.1);
        EXPECT_NEAR((texts[1].right - texts[1].left) / (texts[2].right - texts[2].left), c.size, 0.01);
    }
}

} // namespace
