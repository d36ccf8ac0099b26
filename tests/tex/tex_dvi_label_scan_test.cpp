// The walk that lets label measuring skip a DVI without specials: it may say "no labels"
// only where the measuring pass would find none and refuse nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tex/dvi/dvi_label_scan.h"
#include "tex/dvi/dvi_renderer.h"
#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"
#include "tex_dvi_builder.h"

namespace {

using dvitest::DviBuilder;

// A page with every kind of command that neither labels nor fails.
DviBuilder page_without_specials()
{
    DviBuilder b;
    // byte('A') is setchar 65 written directly, and byte(128).byte('B') is set1 with 'B', so both
    // character forms appear.
    b.pre().bop().fnt_def(0, "cmr10").fnt_num(0).byte('A').byte(128).byte('B');
    // push and pop stay balanced and down takes a negative distance, so the measuring pass has
    // nothing to refuse.
    b.push().right(100).down(-5).set_rule(10, 20).put_rule(3, 4).pop();
    // Raw opcodes with their parameter bytes cover the commands that the builder has no helper
    // for, ending with 235 and its one-byte font number 0, which selects the font defined above.
    b.byte(147).byte(148).byte(7).byte(152).byte(169).be(1, 3).byte(161).byte(166).byte(235).byte(0);
    // No post is written, so each case decides what follows the page.
    return b.eop();
}

struct ScanCase {
    const char* name;
    std::string dvi;
    bool may_have_labels;
};

// gtest prints a parameter with this, so failures show the case name instead of the raw DVI bytes.
void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<ScanCase> scan_cases()
{
    // Dropping the last byte leaves an xxx1 that promises one byte of text which is not there.
    std::string truncated = page_without_specials().special("x").bytes();
    truncated.pop_back();
    // Every case expected to answer true either holds a special or is input the renderer would
    // refuse; the walk may answer false only for DVIs it can prove harmless, and it stops reading
    // at post.
    return {
        {"Empty", "", false},
        {"PageWithoutSpecials", page_without_specials().post().bytes(), false},
        {"SpecialAfterThePostambleIsNotRead", page_without_specials().post().special("x").bytes(), false},
        {"Special", page_without_specials().special("eop").bytes(), true},
        {"DrawingSpecial", page_without_specials().special("!rgb 1 2 3").bytes(), true},
        {"Truncated", truncated, true},
        {"TruncatedMove", page_without_specials().byte(146).byte(1).bytes(), true},
        {"UnknownOpcode", page_without_specials().byte(250).bytes(), true},
        {"PopWithoutPush", page_without_specials().pop().bytes(), true},
        {"RedefinedFont", page_without_specials().fnt_def(0, "cmr10").bytes(), true},
        {"WrongDviId", DviBuilder().byte(247).byte(3).be(1, 4).be(1, 4).be(1000, 4).byte(0).bytes(), true},
        {"ZeroUnits", DviBuilder().pre(0).bytes(), true},
    };
}

class TexDviLabelScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(TexDviLabelScan, SaysNoLabelsOnlyWhereMeasuringFindsNoneAndRefusesNothing)
{
    const ScanCase& c = GetParam();
    EXPECT_EQ(texwx::dvi_may_have_labels(c.dvi), c.may_have_labels);
    // A true answer promises nothing, so only the false answers are checked against a real
    // measuring pass.
    if (c.may_have_labels)
        return;
    // Measuring without the walk: no label and no error either.
    texwx::DviLabelMap labels;
    // Measuring draws nothing, so it is given no graphics object.
    texwx::DviRenderer renderer(texwx::DviRenderer::measuring, nullptr, c.dvi, 1.0, &labels);
    EXPECT_NO_THROW(renderer.render());
    EXPECT_TRUE(labels.empty());
}

// The case names become the test names, so they must be valid identifiers.
INSTANTIATE_TEST_SUITE_P(Dvis, TexDviLabelScan, ::testing::ValuesIn(scan_cases()),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

// Whether a label's place could depend on the widths of characters: where the walk says
// no, measuring without fonts places every label where measuring with them does.
TEST(TexDviLabelScan, LabelsFollowGlyphsOnlyWhereACharacterMovedTheirLine)
{
    // Each call returns a fresh builder with the preamble, a page and font 0 already selected.
    const auto page = [] {
        DviBuilder b;
        b.pre().bop().fnt_def(0, "cmr10").fnt_num(0);
        return b;
    };
    struct Case {
        const char* name;
        std::string dvi;
        bool follow;
    } const cases[] = {
        {"LabelBeforeAnyCharacter", page().special("qnum").set_char('A').eop().post().bytes(), false},
        {"LineOfItsOwnThenLabel",
         page().push().set_char('A').set_char(200).pop().down(100).special("eop").eop().post().bytes(), false},
        {"PutMovesNothing", page().byte(133).byte('A').special("x").eop().post().bytes(), false},
        {"CharactersOfAnEarlierPage", page().set_char('A').eop().bop().fnt_num(0).special("x").eop().post().bytes(),
         false},
        {"LabelAfterCharacters", page().set_char('A').special("x").eop().post().bytes(), true},
        {"LabelAfterAWideCharacter", page().set_char(200).special("x").eop().post().bytes(), true},
        {"InsideAPushAfterCharacters", page().set_char('A').push().special("x").pop().eop().post().bytes(), true},
        {"DrawingSpecialAfterCharacters", page().set_char('A').special("!rgb 1 2 3").eop().post().bytes(), true},
        {"Refused", page().special("x").byte(250).bytes(), true},
    };
    // For each case that the walk calls independent of glyphs, measuring with and without fonts
    // must give the same non-empty label map; the cases answering true are not rendered, and
    // "Refused" would throw if it were.
    for (const Case& c : cases) {
        EXPECT_EQ(texwx::dvi_labels_follow_glyphs(c.dvi), c.follow) << c.name;
        if (c.follow)
            continue;
        texwx::DviLabelMap measured, without_fonts;
        texwx::DviRenderer(texwx::DviRenderer::measuring, nullptr, c.dvi, 1.0, &measured).render();
        texwx::DviRenderer(texwx::DviRenderer::measuring_without_fonts, nullptr, c.dvi, 1.0, &without_fonts).render();
        // An empty map would make the equality below trivially true.
        EXPECT_FALSE(measured.empty()) << c.name;
        EXPECT_EQ(without_fonts, measured) << c.name;
    }
}

TEST(TexDviLabelScanResult, LabelsAreStillMeasuredAndErrorsStillReported)
{
    TexResult with_label(page_without_specials().special("qnum").post().bytes());
    with_label.compute_labels(1.0);
    // The walk says labels may exist here, so measuring still runs and finds the "qnum" special.
    EXPECT_EQ(with_label.labels().count("qnum"), 1u);
    TexResult refused(page_without_specials().byte(250).bytes());
    // 250 is not a DVI opcode, so the refusal has to reach the caller as a DviError rather than be
    // skipped by the walk.
    EXPECT_THROW(refused.compute_labels(1.0), texwx::DviError);
}

} // namespace
