// The plain-label typesetter: which font and code each character becomes, widths
// widened only when drawing, and the fixed height of a label.
#include "figure_fonts.h"
#include "quizmint/figures/plain_label.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using qm::PlainGlyph;

std::string describe(const std::vector<PlainGlyph>& glyphs)
{
    std::string out;
    for (const PlainGlyph& g : glyphs)
        out += g.family + (g.system ? "(sys)" : "") + ":" + std::to_string(g.code) + (g.widened ? "+" : "") + " ";
    return out;
}

TEST(PlainLabelGlyphs, FontsAndCodesPerCharacter)
{
    struct Case {
        const wchar_t* text;
        const char* glyphs;
    };
    const Case cases[] = {
        // math italic x, the minus as code 0 of the symbols, the digit in roman
        {L"x-2", "cmmi9:120+ cmsy9:161+ cmr9:50+ "},
        // "@" switches to Times text and back; the space stays Times
        {L"@abc@ d", "Times New Roman(sys):97 Times New Roman(sys):98 Times New Roman(sys):99 "
                     "Times New Roman(sys):32+ cmmi9:100+ "},
        // "@@" sets one "@" and stays in math mode
        {L"a@@b", "cmmi9:97+ Times New Roman(sys):64+ cmmi9:98+ "},
        // the period is code 58 of the math italic
        {L"1.5", "cmr9:49+ cmmi9:58+ cmr9:53+ "},
        // the asterisk of the symbols (code 3), π for the trigonometric mark (code 25)
        {L"*\u00f0", "cmsy9:164+ cmmi9:188+ "},
        // the degree sign in Times; "=" and "/" as the signs they are
        {L"\u00b0=/", "Times New Roman(sys):176+ cmr9:61+ cmmi9:61+ "},
        // signs math italic does not hold as typed
        {L"#_", "cmr9:35+ Times New Roman(sys):95+ "},
        // a lone "@" sets nothing
        {L"@", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(qm::plainLabelGlyphs(wxString(c.text))), c.glyphs) << wxString(c.text);
}

TEST(PlainLabelTypesetter, MeasuredHeightIsOneLineAndAscentComesBack)
{
    if (!figtest::label_fonts())
        GTEST_SKIP() << "no fonts.dat in this build";
    for (const char* text : {"x", "x-2", "@abc@", "(a+b)", "1.5"}) {
        double baseline = qm::plainLabelMeasure;
        const qm::PlainLabelSize size = qm::typeset_plain_label(text, baseline, nullptr, "cmr9", false);
        EXPECT_DOUBLE_EQ(size.height, 3.175) << text;
        EXPECT_GT(size.width, 0.5) << text;
        EXPECT_GT(baseline, 0.05) << text; // inches: about 7 points
        EXPECT_LT(baseline, 0.15) << text;
    }
}

TEST(PlainLabelTypesetter, DrawingWidensMathGlyphsMeasuringDoesNot)
{
    if (!figtest::label_fonts())
        GTEST_SKIP() << "no fonts.dat in this build";
    double baseline = qm::plainLabelMeasure;
    const qm::PlainLabelSize measured = qm::typeset_plain_label("x-2", baseline, nullptr, "cmr9", false);
    const double measuredPx = measured.width * 160 / 25.4;

    SVG::SVGRenderer renderer;
    std::unique_ptr<SVG::SVGContext> context(renderer.CreateSizedContext(50, 20));
    const qm::PlainLabelSize drawn = qm::typeset_plain_label("x-2", baseline, context.get(), "cmr9", false);
    EXPECT_NEAR(drawn.width, measuredPx * 1.05, 0.01);

    // The recorded glyphs start where the widened widths put them, on one baseline.
    const std::string svg = context->GetDocument().SaveToString();
    EXPECT_NE(svg.find("font-family:cmsy9"), std::string::npos);
    EXPECT_NE(svg.find("font-family:cmr9"), std::string::npos);
    EXPECT_EQ(svg.find("x=\"0.000000\" y=\"0.000000\""), std::string::npos) << "baseline below the top";
}

TEST(PlainLabelTypesetter, TimesFaceSetsTheWholeText)
{
    double baseline = qm::plainLabelMeasure;
    const qm::PlainLabelSize size = qm::typeset_plain_label("AB", baseline, nullptr, "Times New Roman", false);
    EXPECT_EQ(baseline, 0);
    EXPECT_GT(size.width, 1.0);
}

} // namespace
