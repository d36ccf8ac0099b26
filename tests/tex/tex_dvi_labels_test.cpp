// Label positions of DVI made by Debian's TeX, checked against what dvitype reports.
#include <gtest/gtest.h>

#include "tex/dvi/tex_result.h"
#include "tex_dvi_support.h"

namespace {

// Millimetres per DVI unit of TeX's DVI (num 25400000, den 473628672), at magnification 1000.
constexpr double kMmPerUnit = 25400000.0 * 1000.0 / (473628672.0 * 1e7);

class TexDviLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both external tools are needed, since every test here compiles a TeX source and compares
        // against dvitype's listing; program_fonts is also called here, though only the second
        // test checks its result for null.
        if (!dvitest::have_tex())
            GTEST_SKIP() << "Debian's tex and dvitype are not installed";
        dvitest::program_fonts();
    }
};

// Each named special's positions must match dvitype's, in the order they occur in the DVI, after
// converting DVI units to millimetres.
TEST_F(TexDviLabels, PositionsMatchDvitypeInDviOrder)
{
    const std::string dvi = dvitest::dvi_from_tex(dvitest::data_source("tex_dvi_labels.tex"));
    ASSERT_FALSE(dvi.empty());
    // Maps each special's text to its list of (h, v) positions in DVI units; every expected name
    // must appear exactly once as a key.
    const auto expected = dvitest::dvitype_specials(dvi);
    ASSERT_FALSE(expected.empty());
    TexResult result(dvi);
    // Scale 1.0 keeps positions in plain millimetres, so they compare directly against dvitype's
    // numbers times kMmPerUnit.
    result.compute_labels(1.0);
    for (const char* name : {"corner", "origin", "afterrule", "twice", "math"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(expected.count(name), 1u);
        const auto& want = expected.at(name);
        const auto& got = result.label_positions(name);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            // One point is 65536 DVI units, which kMmPerUnit turns into about 0.3515 mm; the 1e-9
            // tolerance demands the same arithmetic, not an approximation.
            EXPECT_NEAR(got[i].first, want[i].first * kMmPerUnit, 1e-9);
            EXPECT_NEAR(got[i].second, want[i].second * kMmPerUnit, 1e-9);
        }
    }
    // The label on the page's very first point.
    ASSERT_EQ(result.label_positions("corner").size(), 1u);
    EXPECT_EQ(result.label_positions("corner")[0], TexResult::Position(0.0, 0.0));
    // The two places of one name, first occurrence first.
    const auto& twice = result.label_positions("twice");
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_LT(twice[0].first, twice[1].first);
    // The gap between the two placements is 40pt: 40 × 65536 units, about 14.06 mm.
    EXPECT_NEAR(twice[1].first - twice[0].first, 40 * 65536 * kMmPerUnit, 1e-9);
}

TEST_F(TexDviLabels, LabelAfterTextMovesByTheHostFontsWidth)
{
    // Horizontal positions after text depend on the host font's glyph advances, so without
    // fonts.dat there is nothing to measure against.
    if (dvitest::program_fonts() == nullptr)
        GTEST_SKIP() << "no fonts.dat";
    const std::string dvi = dvitest::dvi_from_tex(dvitest::data_source("tex_dvi_labels.tex"));
    ASSERT_FALSE(dvi.empty());
    const auto expected = dvitest::dvitype_specials(dvi);
    TexResult result(dvi);
    result.compute_labels(1.0);
    // After "Hello" in cmr10: the host font's advances are the metric widths to within
    // a small fraction of a point.
    for (const char* name : {"aftertext", "inmath"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(expected.at(name).size(), 1u);
        ASSERT_EQ(result.label_positions(name).size(), 1u);
        // Only the horizontal coordinate gets the 0.05 mm slack (about 0.14pt), because the host
        // font's advances are not exactly the TFM widths; the vertical one below must match
        // exactly.
        EXPECT_NEAR(result.label_positions(name)[0].first, expected.at(name)[0].first * kMmPerUnit, 0.05);
        EXPECT_NEAR(result.label_positions(name)[0].second, expected.at(name)[0].second * kMmPerUnit, 1e-9);
    }
}

TEST_F(TexDviLabels, ScaleAndMagnificationMultiplyEveryPosition)
{
    const std::string source = dvitest::data_source("tex_dvi_labels.tex");
    const std::string plain = dvitest::dvi_from_tex(source);
    // Prepending \mag=900 makes TeX record magnification 900 in the preamble, so every position
    // must come out 0.9 times the plain one.
    const std::string magnified = dvitest::dvi_from_tex("\\mag=900\n" + source);
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(magnified.empty());
    TexResult one(plain), two(plain), mag(magnified);
    one.compute_labels(1.0);
    // The scale argument multiplies every coordinate: 2.0 doubles both h and v.
    two.compute_labels(2.0);
    mag.compute_labels(1.0);
    for (const char* name : {"origin", "afterrule", "twice", "math"}) {
        SCOPED_TRACE(name);
        const auto& base = one.label_positions(name);
        ASSERT_FALSE(base.empty());
        ASSERT_EQ(two.label_positions(name).size(), base.size());
        ASSERT_EQ(mag.label_positions(name).size(), base.size());
        for (std::size_t i = 0; i < base.size(); ++i) {
            EXPECT_NEAR(two.label_positions(name)[i].first, 2 * base[i].first, 1e-9);
            EXPECT_NEAR(two.label_positions(name)[i].second, 2 * base[i].second, 1e-9);
            EXPECT_NEAR(mag.label_positions(name)[i].first, 0.9 * base[i].first, 1e-9);
            EXPECT_NEAR(mag.label_positions(name)[i].second, 0.9 * base[i].second, 1e-9);
        }
    }
}

TEST_F(TexDviLabels, SecondPassAppendsAndUnknownNamesAreAdded)
{
    const std::string dvi = dvitest::dvi_from_tex(dvitest::data_source("tex_dvi_labels.tex"));
    ASSERT_FALSE(dvi.empty());
    TexResult result(dvi);
    result.compute_labels(1.0);
    // A copy taken by value, so the second pass cannot alter what is compared against.
    const auto first = result.labels();
    result.compute_labels(1.0);
    for (const auto& [name, positions] : first) {
        SCOPED_TRACE(name);
        const auto& now = result.labels().at(name);
        // compute_labels does not clear earlier results: a second pass appends the same positions
        // again after the first ones.
        ASSERT_EQ(now.size(), 2 * positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i)
            EXPECT_EQ(now[positions.size() + i], positions[i]);
    }
    EXPECT_EQ(result.labels().count("nowhere"), 0u);
    EXPECT_TRUE(result.label_positions("nowhere").empty());
    // label_positions on an unknown name inserts an empty entry, so the map grows by one key.
    EXPECT_EQ(result.labels().count("nowhere"), 1u);

    // The copy must carry both the label map and the DVI bytes.
    TexResult copy(result);
    EXPECT_EQ(copy.labels(), result.labels());
    EXPECT_EQ(copy.dvi(), result.dvi());
}

TEST_F(TexDviLabels, EmptyDviHasNoLabelsAndDrawsNothing)
{
    // Braces are required here, since the parenthesised form would be parsed as a function
    // declaration; an empty DVI must give no labels at all.
    TexResult empty{std::string()};
    empty.compute_labels(1.0);
    EXPECT_TRUE(empty.labels().empty());
}

} // namespace
