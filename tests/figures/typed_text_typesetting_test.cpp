// Text typed into a question's text input, through the sample database's conversion
// (qm.textToTex) and the program's TeX format: every printable ASCII character and the
// common others print as typed, and the text after them stays in the text font. The DVI
// tells which font and code each character is set in; a wide character is drawn from the
// font the DVI renderer picks for it, which must have it.
#include "figure_fonts.h"
#include "question_fixture.h"
#include "platform/graphics/font.h"
#include "platform/graphics/font_face.h"
#include "tex/dvi/dvi_reader.h"
#include "tex/fonts/char_maps.h"
#include "tex/fonts/dvi_font.h"
#include "tex/runner/tex_runner.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One character the DVI sets or puts: its font and code; a put of the engine's wide
// characters names a Unicode character.
struct SetChar {
    std::string font;
    std::uint32_t code = 0;
    bool wide = false;
};

// The parameter bytes of a move right or down (right, w, x, down, y, z with 1 to 4 bytes);
// 0 for any other command.
std::uint32_t movement_bytes(std::uint32_t op)
{
    for (std::uint32_t first : {143u, 148u, 153u, 157u, 162u, 167u})
        if (op >= first && op < first + 4)
            return op - first + 1;
    return 0;
}

// The characters of the DVI's first page, in order.
std::vector<SetChar> characters_of(const std::string& dvi)
{
    texwx::DviReader in(dvi);
    std::map<std::uint32_t, std::string> fonts;
    std::string font;
    std::vector<SetChar> out;
    auto define = [&](int bytes) {
        const std::uint32_t number = in.u(bytes);
        in.skip(12);
        const std::uint32_t area = in.u1(), name = in.u1();
        in.skip(area);
        fonts[number] = in.bytes(name);
    };
    while (!in.at_end()) {
        const std::uint32_t op = in.u1();
        if (op < 128) {
            out.push_back({font, op, false});
        } else if (op >= 128 && op <= 131) {
            out.push_back({font, in.u(int(op - 127)), false});
        } else if (op >= 133 && op <= 136) {
            out.push_back({font, in.u(int(op - 132)), op == 134});
        } else if (op == 132 || op == 137) {
            in.skip(8);
        } else if (op == 139) {
            in.skip(44);
        } else if (op == 140 || op == 248) {
            break; // the page's end
        } else if (const std::uint32_t moved = movement_bytes(op)) {
            in.skip(moved);
        } else if (op >= 171 && op <= 234) {
            font = fonts[op - 171];
        } else if (op >= 235 && op <= 238) {
            font = fonts[in.u(int(op - 234))];
        } else if (op >= 239 && op <= 242) {
            in.skip(in.u(int(op - 238)));
        } else if (op >= 243 && op <= 246) {
            define(int(op - 242));
        } else if (op == 247) {
            in.skip(13);
            in.skip(in.u1());
        }
    }
    return out;
}

// What a text input hands to Lua: a space, letter or digit as it is, any other character
// as \U+XXXX of its UTF-16 units.
std::string as_input(const std::u16string& typed)
{
    std::string out;
    for (char16_t c : typed) {
        if (c == ' ' || (c < 128 && std::isalnum(c))) {
            out += char(c);
        } else {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\U+%04X", unsigned(c));
            out += hex;
        }
    }
    return out;
}

// The question engine and the program's format, with the sample database's own library.
class TypedText : public qmtest::QuestionTest {
protected:
    void SetUp() override
    {
        QuestionTest::SetUp();
        reader.files["quizmint.lua"] = qmtest::read_file(fs::path(QM_SOURCE_DIR) / "data/sample/quizmint.lua");
        qm::luaEngine.runFile("quizmint.lua");
        fonts = figtest::label_fonts();
    }

    // The TeX the sample's conversion makes of the typed text.
    std::string to_tex(const std::u16string& typed)
    {
        std::string tex = run("print(qm.textToTex([[" + as_input(typed) + "]]))");
        while (!tex.empty() && tex.back() == '\n')
            tex.pop_back();
        return tex;
    }

    // The Unicode character the renderer draws for a character of the DVI, or 0 when the
    // font it is drawn from lacks it.
    char32_t drawn(const SetChar& c) const
    {
        // Of the TeX fonts only the text fonts' layout is known here: a character set in a
        // math font counts as drawn wrong.
        if (!c.wide)
            return c.font == "cmr10" ? ot1_to_unicode(c.code & 0xFF) : 0;
        const DviFont font(std::string_view(c.font), 10.0, 1.0);
        const DviFont::Glyph glyph = font.wide_glyph(c.code);
        if (glyph.font == nullptr || glyph.font->face() == nullptr || glyph.font->face()->glyph_for(glyph.code) == 0)
            return 0;
        // A wide character the text font holds is drawn as its own code there.
        return glyph.font == &font.font() ? ot1_to_unicode(std::uint8_t(ot1_code_of(c.code))) : glyph.code;
    }

    const gfx::PrivateFontCollection* fonts = nullptr;
};

TEST_F(TypedText, EveryCharacterPrintsAsTypedAndTheTextFontGoesOn)
{
    if (!fonts)
        GTEST_SKIP() << "no fonts.dat in this build";
    std::u16string all;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        all += c;
    all += u"\u00a3\u20ac\u00e9\u00f1\u00fc\u00df";
    for (char16_t typed : all) {
        const std::u16string text{typed};
        const std::string tex = to_tex(text);
        SCOPED_TRACE("typed U+" + std::to_string(unsigned(typed)) + " as TeX \"" + tex + "\"");
        const std::vector<SetChar> set = characters_of(texwx::run_tex("Ax" + tex + "yB\\bye", 150).dvi());
        ASSERT_GE(set.size(), 4u);
        ASSERT_EQ(set[1].code, unsigned('x'));
        ASSERT_EQ(set[1].font, "cmr10");
        // x, what was typed (nothing for a space), y and B in the same font.
        const size_t glyphs = set.size() - 4;
        ASSERT_EQ(glyphs, typed == ' ' ? 0u : 1u);
        if (glyphs == 1) {
            EXPECT_EQ(drawn(set[2]), char32_t(typed)) << set[2].font << " " << set[2].code;
        }
        EXPECT_EQ(set[set.size() - 2].code, unsigned('y'));
        EXPECT_EQ(set[set.size() - 2].font, "cmr10");
        EXPECT_EQ(set.back().font, "cmr10");
    }
}

TEST_F(TypedText, RunsOfMarksStayAsTyped)
{
    if (!fonts)
        GTEST_SKIP() << "no fonts.dat in this build";
    // Pairs TeX's fonts would join into dashes, quotes or inverted marks.
    for (const std::u16string typed : {u"a--b", u"a---b", u"''x``", u"!`?`", u"<<>>", u"{}}"}) {
        const std::vector<SetChar> set = characters_of(texwx::run_tex("x" + to_tex(typed) + "\\bye", 150).dvi());
        std::u32string printed;
        for (const SetChar& c : set)
            printed += drawn(c);
        EXPECT_EQ(printed, U"x" + std::u32string(typed.begin(), typed.end()));
    }
}

} // namespace
