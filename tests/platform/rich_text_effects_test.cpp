// The character effects word processors write and draw: highlight, the underline styles,
// double strike-through, capitals and small capitals, raised and lowered text. Read,
// written back, and drawn where LibreOffice draws them.
#include "rich_text_reference.h"

#include "platform/richtext/letter_case.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/richtext/text_decorations.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace qmtest;
using richtext::CharFormat;
using richtext::UnderlineStyle;

namespace {

// Colour table with an empty entry 0, then yellow at index 1 and blue at index 2; the highlight
// expectations below rely on these indexes giving 0xFFFF00 and 0x0000FF.
const std::string kColors = "{\\colortbl ;\\red255\\green255\\blue0;\\red0\\green0\\blue255;}";

// The format of the first run of "{\rtf1<fonts><colours>\pard<words> x\par}".
CharFormat format_after(const std::string& words)
{
    // The trailing " x" gives the paragraph text, so the control words under test set the format
    // of a run that really exists.
    const richtext::Document doc = richtext::read_rtf_bytes("{\\rtf1\\ansi" + kRichTextFonts + kColors + "\\pard" +
                                                            words + " x\\par}");
    // An empty document gives a default format, so a failed read shows up as a failed expectation
    // instead of an out-of-range access.
    if (doc.paragraphs.empty() || doc.paragraphs[0].runs.empty())
        return CharFormat{};
    return doc.paragraphs[0].runs[0].format;
}

// Each case has a name, a one-paragraph RTF document, and the control words its written-back RTF
// must contain. The list is shared by this file's round-trip test and by `rich_text_effect_cases`.
std::vector<RichTextCase> effect_cases()
{
    // Every case starts in font 0 at 28 half-points (14 pt), so only the effect words differ
    // between cases.
    const std::string head = "{\\rtf1\\ansi" + kRichTextFonts + kColors + "\\pard\\f0\\fs28 ";
    return {
        {"capitals",
         head + "\\caps capital letters\\caps0  and \\scaps Small Capitals\\scaps0  after\\par}",
         {"\\caps", "\\caps0", "\\scaps", "\\scaps0"},
         0.8},
        {"highlight", head + "plain {\\highlight1 highlighted words} plain\\par}", {"\\highlight1"}, 0.6},
        {"raised and lowered",
         head + "base\\up12 up\\up0  base\\dn12 down\\dn0  base\\par}",
         {"\\up12", "\\dn12"},
         0.6},
        {"underline styles",
         head + "\\uldb double\\ulnone  \\ulwave wave\\ulnone  \\ulth thick\\ulnone  \\uldash dash\\ulnone  "
                "\\ulw two words\\ulnone\\par}",
         {"\\uldb", "\\ulwave", "\\ulth", "\\uldash", "\\ulw"},
         0.6},
        {"double strike", head + "\\striked1 struck twice\\striked0  once\\par}", {"\\striked1", "\\striked0"}, 0.6},
    };
}

} // namespace

std::vector<RichTextCase> qmtest::rich_text_effect_cases()
{
    return effect_cases();
}

TEST(RichTextEffects, ReadFromTheirControlWords)
{
    // Pairs the RTF control words that open the paragraph with a check on the format they produce.
    struct Expectation {
        const char* words;
        std::function<bool(const CharFormat&)> holds;
    };
    const Expectation cases[] = {
        {"\\highlight1", [](const CharFormat& f) { return f.highlight == 0xFFFF00; }},
        {"\\highlight2\\cf1", [](const CharFormat& f) { return f.highlight == 0x0000FF && f.color == 0xFFFF00; }},
        {"\\highlight1\\highlight0", [](const CharFormat& f) { return f.highlight == -1; }},
        {"\\highlight9", [](const CharFormat& f) { return f.highlight == -1; }}, // no such colour
        {"\\highlight1\\plain", [](const CharFormat& f) { return f.highlight == -1; }},
        {"\\striked1", [](const CharFormat& f) { return f.double_strike && !f.strike; }},
        {"\\striked1\\striked0", [](const CharFormat& f) { return !f.double_strike; }},
        {"\\caps", [](const CharFormat& f) { return f.caps && !f.small_caps; }},
        {"\\scaps", [](const CharFormat& f) { return f.small_caps && !f.caps; }},
        {"\\caps\\caps0", [](const CharFormat& f) { return !f.caps; }},
        {"\\up", [](const CharFormat& f) { return f.raise == 6; }},
        {"\\up10", [](const CharFormat& f) { return f.raise == 10; }},
        {"\\dn", [](const CharFormat& f) { return f.raise == -6; }},
        {"\\dn4", [](const CharFormat& f) { return f.raise == -4; }},
        {"\\up10\\up0", [](const CharFormat& f) { return f.raise == 0; }},
        {"\\up99999999", [](const CharFormat& f) { return f.raise == 3276; }},
        {"\\uldb", [](const CharFormat& f) { return f.underline && f.underline_style == UnderlineStyle::Double; }},
        {"\\ulwave", [](const CharFormat& f) { return f.underline && f.underline_style == UnderlineStyle::Wave; }},
        {"\\uld", [](const CharFormat& f) { return f.underline && f.underline_style == UnderlineStyle::Dotted; }},
        {"\\ulw", [](const CharFormat& f) { return f.underline && f.underline_style == UnderlineStyle::Words; }},
        {"\\uldb\\ulnone",
         [](const CharFormat& f) { return !f.underline && f.underline_style == UnderlineStyle::Single; }},
        {"\\uldb\\uldb0",
         [](const CharFormat& f) { return !f.underline && f.underline_style == UnderlineStyle::Single; }},
        {"\\uldb\\ul", [](const CharFormat& f) { return f.underline && f.underline_style == UnderlineStyle::Single; }},
    };
    for (const Expectation& c : cases) {
        // Reads the words inside the shared document frame.
        const CharFormat f = format_after(c.words);
        EXPECT_TRUE(c.holds(f)) << c.words;
        // The same format comes back from the RTF we write.
        richtext::Document doc;
        // Builds a one-run paragraph from the read format. The end format is set too because the
        // paragraph comparison below includes it, and the reader fills it from the written RTF.
        doc.paragraphs.emplace_back();
        richtext::Run run;
        run.text = U"x";
        run.format = f;
        doc.paragraphs[0].runs.push_back(run);
        doc.paragraphs[0].end_format = f;
        const std::string written = richtext::write_rtf(doc);
        const richtext::Document back = richtext::read_rtf_bytes(written);
        ASSERT_EQ(back.paragraphs.size(), 1u) << written;
        EXPECT_EQ(back.paragraphs[0], doc.paragraphs[0]) << c.words << "\n" << written;
    }
}

TEST(RichTextEffects, EveryUnderlineStyleHasItsOwnWordAndComesBack)
{
    // Collects each style's keyword. `insert(...).second` is false on a repeat, so two styles
    // sharing a word fail here.
    std::set<std::string> words;
    // Casts each integer below `kUnderlineStyles` to a style, so the enum's values are taken to
    // run from 0 without gaps.
    for (int i = 0; i < richtext::kUnderlineStyles; ++i) {
        const auto style = UnderlineStyle(i);
        const std::string word = richtext::underline_keyword(style);
        EXPECT_TRUE(words.insert(word).second) << word;
        const CharFormat f = format_after("\\" + word);
        EXPECT_TRUE(f.underline) << word;
        EXPECT_EQ(f.underline_style, style) << word;
        // Each style draws something, within its stretch.
        const std::vector<richtext::Stroke> strokes = richtext::underline_strokes(style, 10, 30, 5, 0.2);
        ASSERT_FALSE(strokes.empty()) << word;
        for (const richtext::Stroke& s : strokes) {
            EXPECT_GE(std::min(s.x1, s.x2), 10 - 1e-9) << word;
            EXPECT_LE(std::max(s.x1, s.x2), 30 + 1e-9) << word;
            EXPECT_NEAR(s.y1, 5.5, 1.0) << word;
        }
    }
}

TEST(RichTextEffects, BrokenAndWavyLinesAreMadeOfShortStrokes)
{
    using richtext::underline_strokes;
    // Dots leave gaps as long as the dots; the pattern runs on across pieces side by side.
    const auto dots = underline_strokes(UnderlineStyle::Dotted, 0, 2, 1, 0.1);
    // With thickness 0.1 each dot and each gap is 0.1, so the pattern repeats every 0.2 and the
    // stretch from 0 to 2 holds 2 / 0.2 = 10 dots.
    ASSERT_EQ(dots.size(), 10u);
    EXPECT_NEAR(dots[1].x1 - dots[0].x2, 0.1, 1e-9);
    // The pattern is phased from x = 0, not from the piece's start. The dot running from 2.0 to
    // 2.1 is therefore cut to 2.05..2.1 in a piece that starts at 2.05.
    const auto second = underline_strokes(UnderlineStyle::Dotted, 2.05, 3, 1, 0.1);
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(second[0].x1, 2.05, 1e-9); // the half dot that continues the first piece's pattern
    EXPECT_NEAR(second[0].x2, 2.1, 1e-9);
    // A double line is two lines; a wave goes up and down; a thick line is twice as wide.
    const auto twice = underline_strokes(UnderlineStyle::Double, 0, 5, 1, 0.1);
    ASSERT_EQ(twice.size(), 2u);
    // The two lines must be farther apart than the line thickness, so they do not merge into one
    // line.
    EXPECT_GT(twice[1].y1 - twice[0].y1, 0.1);
    double low = 1e9, high = -1e9;
    for (const auto& s : underline_strokes(UnderlineStyle::Wave, 0, 5, 1, 0.1)) {
        low = std::min({low, s.y1, s.y2});
        high = std::max({high, s.y1, s.y2});
    }
    // The wave's full height from peak to trough is about twice the thickness: 2 × 0.1 = 0.2.
    EXPECT_NEAR(high - low, 0.2, 0.02);
    EXPECT_DOUBLE_EQ(underline_strokes(UnderlineStyle::Thick, 0, 5, 1, 0.1)[0].width, 0.2);
    EXPECT_EQ(richtext::strike_strokes(true, 0, 5, 1, 0.1).size(), 2u);
    // A zero-length stretch (5 to 5) draws nothing.
    EXPECT_TRUE(underline_strokes(UnderlineStyle::Dash, 5, 5, 1, 0.1).empty());
}

TEST(RichTextEffects, CapitalsAndSmallCapitals)
{
    // Covers Latin-1, Greek (final sigma becomes Σ), Cyrillic and Latin Extended-A. Digits, blanks
    // and "!" pass through unchanged.
    EXPECT_EQ(richtext::in_capitals(U"abc xyz \u00e9\u00ff\u03b1\u03c2\u0436\u0451\u0101\u013a 1!"),
              U"ABC XYZ \u00c9\u0178\u0391\u03a3\u0416\u0401\u0100\u0139 1!");
    // With small capitals only, capitals that were already there stay full size. Each run of
    // lower-case letters is upper-cased into a small span that also takes the blank after it. So
    // "Small Caps" becomes "S", "MALL ", "C", "APS".
    const auto spans = richtext::case_spans(U"Small Caps", false, true);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].text, U"S");
    EXPECT_FALSE(spans[0].small);
    EXPECT_EQ(spans[1].text, U"MALL ");
    EXPECT_TRUE(spans[1].small);
    EXPECT_EQ(spans[3].text, U"APS");
    // Capitals win over small capitals.
    const auto caps = richtext::case_spans(U"Both", true, true);
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0].text, U"BOTH");
}

TEST(RichTextEffects, WrittenRtfKeepsWhatWasRead)
{
    // Checks that each case's written RTF contains its listed control words and reads back to the
    // same paragraphs.
    expect_written_rtf_keeps(effect_cases());
}
