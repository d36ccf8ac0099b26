// TeX font names to host fonts: the three character maps, the choice of family, style,
// map and direction, and glyph measuring without a display.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/graphics/font.h"
#include "tex/fonts/char_maps.h"
#include "tex/fonts/dvi_font.h"
#include "tex_dvi_support.h"

namespace {

struct MapCase {
    int code;
    int expected;
};

// The cases require codes 0–9 to map to 161–170, codes 10–32 to move up by 163 (10 → 173, 32 →
// 195), 127 to map to 196, and the sampled codes 33–126 and 128–255 to pass unchanged.
TEST(TexDviCharMaps, ComputerModernMovesLowCodesToTheUpperHalf)
{
    const MapCase cases[] = {{0, 161}, {9, 170},   {10, 173},  {20, 183},  {32, 195},  {33, 33},
                             {65, 65}, {126, 126}, {127, 196}, {128, 128}, {161, 161}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(cm_to_unicode(static_cast<std::uint8_t>(c.code)), c.expected) << "code " << c.code;
}

TEST(TexDviCharMaps, Ot1TextLayoutGivesTheAccentsLigaturesAndQuotes)
{
    // OT1 positions hold accents, ligature letters and typographic quotes, for example 92 → left
    // double quote 0x201C and 123/124 → en and em dash.
    const MapCase cases[] = {{18, 0x60},
                             {19, 0xB4},
                             {22, 0xAF},
                             {23, 0xB0},
                             {24, 0xB8},
                             {25, 0xDF},
                             {26, 0xE6},
                             {27, 0x153},
                             {28, 0xF8},
                             {29, 0xC6},
                             {30, 0x152},
                             {31, 0xD8},
                             {34, 0x201D},
                             {39, 0x2019},
                             {60, 0xA1},
                             {62, 0xBF},
                             {92, 0x201C},
                             {94, 0x2C6},
                             {95, 0xB7},
                             {96, 0x2018},
                             {123, 0x2013},
                             {124, 0x2014},
                             {126, 0x2DC},
                             {127, 0xA8},
                             // unmapped codes: the control range and 125 become "?", the rest pass
                             {0, '?'},
                             {17, '?'},
                             {20, '?'},
                             {21, '?'},
                             {32, '?'},
                             {125, '?'},
                             {33, 33},
                             {65, 65},
                             {122, 122},
                             {128, 128},
                             {200, 200},
                             {255, 255}};
    // Each code is cast to uint8_t, matching the map's one-byte input.
    for (const auto& c : cases)
        EXPECT_EQ(ot1_to_unicode(static_cast<std::uint8_t>(c.code)), c.expected) << "code " << c.code;
}

TEST(TexDviCharMaps, ArabicMapsPresentationFormsAndSwapsParentheses)
{
    // 0 means the code is unused; 40 and 41 swap for right-to-left text, and 48–57 map to
    // Arabic-Indic digits 0x0660–0x0669 (53 → 0x0665).
    const MapCase cases[] = {{0, 0xFE8D},   {7, 0xFE91},   {8, 0},       {12, 0},      {31, 0},       {32, 0x062F},
                             {40, 0x0029},  {41, 0x0028},  {48, 0x0660}, {53, 0x0665}, {57, 0x0669},  {61, 0},
                             {85, 0xFEEE},  {119, 0xFEEE}, {126, 0},     {135, 0},     {136, 0xFECB}, {172, 0},
                             {186, 0x0621}, {204, 0x0651}, {209, 0},     {251, 0},     {252, 0xFDF2}, {253, 0},
                             {254, 0x0640}, {255, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(arabic_to_unicode(static_cast<std::uint8_t>(c.code)), c.expected) << "code " << c.code;
    int unused = 0;
    // Counting zeros over all 256 codes pins down the exact size of the unused set, so mapping or
    // dropping any single code changes the count.
    for (int c = 0; c < 256; ++c)
        unused += arabic_to_unicode(static_cast<std::uint8_t>(c)) == 0;
    EXPECT_EQ(unused, 83); // the unused codes of the font's layout
}

// One expected outcome of choose_host_font: the host family name, whether it comes from the
// private collection, the character map (null for none), the direction and the style.
struct ChoiceCase {
    const char* tex_name;
    const char* family;
    bool from_private;
    CharMap map;
    bool rtl;
    int style;
};

TEST(TexDviFontChoice, NamesChooseFamilyCollectionMapDirectionAndStyle)
{
    // In these cases "swtimes" and "arial" names become installed families with the OT1 map, where
    // a trailing r, b, i or bi picks the style and "ib" falls back to regular. Upper-case
    // "SWTIMES" and unknown names stay private under their own name with the CM map. "ae" names
    // are private right-to-left Arabic fonts whose b suffix does not change the style, and
    // "spec_no" alone gets no map.
    const ChoiceCase cases[] = {
        {"spec_no", "spec_no", true, nullptr, false, gfx::FontStyleRegular},
        {"spec_nox", "spec_nox", true, &cm_to_unicode, false, gfx::FontStyleRegular},
        {"swtimes", "Times New Roman", false, &ot1_to_unicode, false, gfx::FontStyleRegular},
        {"swtimesr", "Times New Roman", false, &ot1_to_unicode, false, gfx::FontStyleRegular},
        {"swtimesb", "Times New Roman", false, &ot1_to_unicode, false, gfx::FontStyleBold},
        {"swtimesi", "Times New Roman", false, &ot1_to_unicode, false, gfx::FontStyleItalic},
        {"swtimesbi", "Times New Roman", false, &ot1_to_unicode, false, gfx::FontStyleBoldItalic},
        {"swtimesib", "Times New Roman", false, &ot1_to_unicode, false, gfx::FontStyleRegular},
        {"SWTIMES", "SWTIMES", true, &cm_to_unicode, false, gfx::FontStyleRegular},
        {"arial", "Arial", false, &ot1_to_unicode, false, gfx::FontStyleRegular},
        {"arialb", "Arial", false, &ot1_to_unicode, false, gfx::FontStyleBold},
        {"arialbi", "Arial", false, &ot1_to_unicode, false, gfx::FontStyleBoldItalic},
        {"aealmohanad", "ALMohanad", true, &arabic_to_unicode, true, gfx::FontStyleRegular},
        {"aealmohanadb", "ALMohanad", true, &arabic_to_unicode, true, gfx::FontStyleRegular},
        {"aedimnah", "Dimnah", true, &arabic_to_unicode, true, gfx::FontStyleRegular},
        {"cmr10", "cmr10", true, &cm_to_unicode, false, gfx::FontStyleRegular},
        {"cmmi7", "cmmi7", true, &cm_to_unicode, false, gfx::FontStyleRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tex_name);
        const HostFontChoice choice = choose_host_font(c.tex_name);
        EXPECT_EQ(choice.family, c.family);
        EXPECT_EQ(choice.from_private_collection, c.from_private);
        EXPECT_EQ(choice.char_map, c.map);
        EXPECT_EQ(choice.right_to_left, c.rtl);
        EXPECT_EQ(choice.style, c.style);
    }
}

TEST(TexDviFont, SystemTimesIsBoldItalicAtItsSize)
{
    // Only the constructor's first two arguments are checked here: the name and the size of 10
    // points.
    DviFont font(std::string_view("swtimesbi"), 10.0, 1.0);
    EXPECT_EQ(font.font().GetStyle(), gfx::FontStyleBoldItalic);
    EXPECT_FLOAT_EQ(font.font().GetSize(), 10.0f);
    EXPECT_EQ(font.font().GetUnit(), gfx::Unit::Point);
    EXPECT_FALSE(font.right_to_left());
    // Glyph metrics depend on the host having the family, so the loose ascent bounds for a 10pt
    // font are checked only when it is present.
    if (font.available()) {
        EXPECT_GT(font.ascent(), 5.0);
        EXPECT_LT(font.ascent(), 12.0);
    }
}

TEST(TexDviFont, MapCharPassesWideCodesAndUsesTheFontsMap)
{
    DviFont spec(std::string_view("spec_no"), 10.0, 1.0);
    DviFont cm(std::string_view("cmr10"), 10.0, 1.0);
    DviFont times(std::string_view("swtimes"), 10.0, 1.0);
    // A font without a map passes every code, even control codes and codes above 255.
    EXPECT_EQ(spec.map_char(65), 65);
    EXPECT_EQ(spec.map_char(5), 5);
    EXPECT_EQ(spec.map_char(300), 300);
    // 5 → 166 follows the CM rule tested above (0–9 → 161–170); 300 exceeds one byte and is passed
    // through.
    EXPECT_EQ(cm.map_char(5), 166);
    EXPECT_EQ(cm.map_char(300), 300);
    EXPECT_EQ(cm.map_char(0x10041), 0x41); // only 16 bits reach the host font
    // OT1 maps 92 to the left double quote, while 0x2013 is already above a byte and passes
    // unchanged.
    EXPECT_EQ(times.map_char(92), 0x201C);
    EXPECT_EQ(times.map_char(0x2013), 0x2013);
}

TEST(TexDviFont, MissingFamilyHasNoAscentAndDrawsNothing)
{
    gfx::PrivateFontCollection empty;
    // set_font_collection replaces the collection that TeX font names are looked up in, so the
    // unknown name cannot be found anywhere else.
    set_font_collection(&empty);
    DviFont font(std::string_view("nosuchfont42"), 10.0, 96.0 / 72.0);
    EXPECT_FALSE(font.available());
    EXPECT_EQ(font.ascent(), 0.0);
    EXPECT_EQ(font.descent(), 0.0);
    int w = -1, h = -1, d = -1;
    // The -1 starting values prove that measure_glyph writes zeros for a missing family rather
    // than leaving the outputs untouched.
    measure_glyph("nosuchfont42", 'A', 10.0, &w, &h, &d);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(d, 0);
    // The collection is reset for later tests; only EXPECTs come before this line, so it runs even
    // when a check fails.
    set_font_collection(nullptr);
}

TEST(TexDviFont, MeasureGlyphGivesCellAscentAndAdvanceInScaledPoints)
{
    const gfx::PrivateFontCollection* fonts = dvitest::program_fonts();
    if (fonts == nullptr)
        GTEST_SKIP() << "no fonts.dat";
    gfx::FontFamily family("cmr10", fonts);
    ASSERT_TRUE(family.IsAvailable());
    int w = 0, h = 0, d = 0;
    measure_glyph("cmr10", 'A', 10.0, &w, &h, &d);
    const double em = family.GetEmHeight(0);
    // The height is the family's cell ascent converted from design units to scaled points and
    // truncated: size / em × ascent × 65536, so with em 1000 and ascent 750 at 10pt it would be
    // 491520.
    EXPECT_EQ(h, static_cast<int>(10.0 / em * family.GetCellAscent(0) * 65536.0));
    EXPECT_EQ(d, static_cast<int>(10.0 / em * family.GetCellDescent(0) * 65536.0));
    // cmr10's "A" is 7.50002 pt wide in its metrics.
    EXPECT_NEAR(w / 65536.0, 7.5, 0.02);
    // At twice the size, twice the box.
    int w2 = 0, h2 = 0, d2 = 0;
    measure_glyph("cmr10", 'A', 20.0, &w2, &h2, &d2);
    // Each measurement truncates on its own, so doubling the size is allowed to miss twice the
    // first result by up to 2 sp.
    EXPECT_NEAR(w2, 2.0 * w, 2.0);
    EXPECT_NEAR(h2, 2.0 * h, 2.0);
}

} // namespace
