// Print's line breaks tried on header paragraphs no rule was written for: paragraphs drawn
// from fixed seeds (words, numbers and units, runs of marks, every kind of hyphen and dash,
// formats changing inside words, Hebrew and Arabic, four faces, three alignments, plain
// paragraphs and cells at many widths), each laid out by print and by LibreOffice Writer
// (where installed) and compared line by line. A difference fails unless the kept list of
// known differences explains it. `qmtool line-breaks` runs the same with any seed.
#include "generated_paragraphs.h"
#include "line_differences.h"

#include "emf_reference.h"
#include "test_environment.h"

#include <gtest/gtest.h>

#include <set>

using namespace qmtest;

namespace {

// The seeds the suite runs, and how many paragraphs of each.
constexpr uint64_t kSeeds[] = {1, 2};
constexpr int kParagraphsPerSeed = 40;
// Paragraphs to an RTF: a page each, so one that runs long hides none after it.
constexpr size_t kBatch = 20;

std::vector<KnownDifference> kept_known_differences()
{
    std::string error;
    const std::vector<KnownDifference> known = read_known_differences(
        read_file(source_dir() / "tests/platform/data/known_line_differences.txt"), &error);
    EXPECT_EQ(error, "");
    return known;
}

GeneratedParagraph paragraph_showing(const std::u32string& shown)
{
    GeneratedParagraph p;
    p.face = "Arial";
    p.shown = shown;
    return p;
}

} // namespace

TEST(RichTextGeneratedLines, ASeedDrawsTheSameParagraphsAndTheSeedsDrawEveryKindOfText)
{
    const std::vector<GeneratedParagraph> a = generate_paragraphs(7, 30), b = generate_paragraphs(7, 30);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].runs, b[i].runs) << a[i].description();
    EXPECT_NE(generate_paragraphs(8, 1).front().runs, a.front().runs);

    std::set<std::string> kinds, faces;
    std::set<char> alignments;
    std::set<bool> places;
    for (const uint64_t seed : kSeeds)
        for (const GeneratedParagraph& p : generate_paragraphs(seed, kParagraphsPerSeed)) {
            kinds.insert(p.kinds.begin(), p.kinds.end());
            faces.insert(p.face);
            alignments.insert(p.align);
            places.insert(p.in_cell);
            EXPECT_GE(p.width_twips, 1500) << p.description();
        }
    for (const char* kind : {"marks", "hyphens", "format change", "hidden text", "raised", "units", "long word",
                             "hebrew", "arabic", "right to left", "tab", "non-breaking space"})
        EXPECT_TRUE(kinds.count(kind)) << "the suite's seeds draw no " << kind;
    EXPECT_EQ(faces.size(), 4u);
    EXPECT_EQ(alignments.size(), 3u);
    EXPECT_EQ(places.size(), 2u);
}

// Which side ends a line first, and the text round that place, are what a known
// difference is matched by.
TEST(RichTextGeneratedLines, TheFirstDifferenceSaysWhoEndsALineAndWhere)
{
    struct Case {
        const char* name;
        std::u32string shown;
        LineLetters ours, theirs;
        std::optional<LineDifference> expected;
    };
    const std::vector<Case> cases = {
        {"the same lines", U"one two three", {U"onetwo", U"three"}, {U"onetwo", U"three"}, std::nullopt},
        {"LibreOffice ends a line first",
         U"integer -3 is small",
         {U"integer-3", U"issmall"},
         {U"integer-", U"3issmall"},
         LineDifference{"libreoffice", "integer -|3 is small"}},
        {"print ends a line first",
         U"Name: ..... Class",
         {U"Name:", U".....Class"},
         {U"Name:.....", U"Class"},
         LineDifference{"ours", "Name:| ..... Class"}},
        {"an optional hyphen shown at the end of a line",
         U"self\u00ADassessment done",
         {U"self-", U"assessmentdone"},
         {U"selfassessment", U"done"},
         LineDifference{"ours", "self|assessment done"}},
        {"right-to-left letters in another order", U"ab גד", {U"abדג"}, {U"גדab"}, std::nullopt},
        {"other letters at the same place", U"x2 y", {U"x2", U"y"}, {U"x²", U"y"}, LineDifference{"letters", "x2| y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LineDifference> d = first_line_difference(paragraph_showing(c.shown), c.ours, c.theirs);
        ASSERT_EQ(d.has_value(), c.expected.has_value());
        if (d) {
            EXPECT_EQ(d->breaks, c.expected->breaks);
            EXPECT_EQ(d->at, c.expected->at);
        }
    }
}

TEST(RichTextGeneratedLines, AKnownDifferenceMatchesByWhoBreaksTheTextRoundItAndTheParagraph)
{
    std::string error;
    const std::vector<KnownDifference> known = read_known_differences("# a comment\n"
                                                                      "breaks: libreoffice\n"
                                                                      "at: [ ]-\\|[0-9]\n"
                                                                      "reason: a sign\n"
                                                                      "  kept with its digits\n"
                                                                      "\n"
                                                                      "paragraph: centred\n"
                                                                      "reason: centred tabs\n",
                                                                      &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0].reason, "a sign kept with its digits");
    GeneratedParagraph left = paragraph_showing(U""), centred = left;
    centred.align = 'c';
    struct Case {
        LineDifference difference;
        const GeneratedParagraph* paragraph;
        const KnownDifference* expected;
    };
    const std::vector<Case> cases = {
        {{"libreoffice", "integer -|3"}, &left, &known[0]},
        {{"ours", "integer -|3"}, &left, nullptr},
        {{"libreoffice", "self-|assessment"}, &left, nullptr},
        {{"ours", "self-|assessment"}, &centred, &known[1]},
    };
    for (const Case& c : cases)
        EXPECT_EQ(known_difference(known, c.difference, *c.paragraph), c.expected) << c.difference.at;

    for (const char* broken : {"at: x\n", "reason: r\nat: [unclosed\n", "colour: red\nreason: r\n"}) {
        std::string why;
        read_known_differences(broken, &why);
        EXPECT_NE(why, "") << broken;
    }
    EXPECT_FALSE(kept_known_differences().empty());
}

TEST(RichTextGeneratedLinesBesideLibreOffice, PrintEndsEachLineWhereLibreOfficeDoes)
{
    if (!libreoffice_available() || !program_on_path("pdftotext"))
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    const std::vector<KnownDifference> known = kept_known_differences();
    std::vector<GeneratedParagraph> paragraphs;
    for (const uint64_t seed : kSeeds) {
        const std::vector<GeneratedParagraph> drawn = generate_paragraphs(seed, kParagraphsPerSeed);
        paragraphs.insert(paragraphs.end(), drawn.begin(), drawn.end());
    }
    std::vector<ParagraphVerdict> verdicts;
    std::string error;
    if (!lines_beside_libreoffice(paragraphs, known, make_temp_dir("generated-lines"), kBatch, &verdicts, &error))
        GTEST_SKIP() << "LibreOffice could not convert RTF: " << error;
    for (const ParagraphVerdict& v : verdicts) {
        EXPECT_EQ(v.missing, "") << describe_verdict(v);
        if (v.difference && !v.known)
            ADD_FAILURE() << "print's lines differ from LibreOffice's\n" << describe_verdict(v);
    }
}
