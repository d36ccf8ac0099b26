// Loading font metrics: read_font_info against Debian's cmr10.tfm as tftopl
// reads it, and the error paths that leave the null font.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "test_environment.h"
#include "tex_engine_state_support.h"

namespace {

using namespace engine_state_test;

// One character of a property list as tftopl writes it.
struct PlChar {
    // Dimensions are in design-size units, as tftopl prints them; Cmr10MatchesTftopl multiplies
    // them by design_size * 65536 to compare them in sp.
    double wd = 0, ht = 0, dp = 0, ic = 0;
    // A next character appears in at most one of ligs and kerns, because parse_pl drops any later
    // LIG or KRN for a next character already in either list.
    std::vector<std::pair<int, int>> ligs;     // next char -> ligature char
    std::vector<std::pair<int, double>> kerns; // next char -> kern
};

// Holds the expected values read from tftopl's output; chars is keyed by code, so begin() and
// rbegin() give the lowest and highest codes, which are compared with font_bc and font_ec.
struct PlFont {
    double design_size = 0;
    // Read from the octal "(CHECKSUM O nnn" value and compared with the four bytes of font_check
    // packed high byte first.
    unsigned long checksum = 0;
    // Keyed by the property name without its opening parenthesis, such as "SLANT", and filled only
    // while parse_pl is inside the FONTDIMEN list.
    std::map<std::string, double> dimens;
    std::map<int, PlChar> chars;
};

// Reads a character code written as "C x" or "O nnn" from the stream.
int read_code(std::istringstream& in)
{
    // Any kind other than "C" is parsed as octal: "O 173" gives 1*64 + 7*8 + 3 = 123, while "C A"
    // gives the byte of 'A'.
    std::string kind, value;
    in >> kind >> value;
    if (kind == "C")
        return static_cast<unsigned char>(value[0]);
    return std::stoi(value, nullptr, 8);
}

// Skips the type token before the number and returns the number, so "R 0.5))" yields 0.5.
double read_real(std::istringstream& in)
{
    std::string r, value;
    in >> r >> value;
    // One or more closing parentheses can follow the number when the value ends nested lists, and
    // std::stod could not parse them as part of the number.
    while (!value.empty() && value.back() == ')')
        value.pop_back();
    return std::stod(value);
}

// Works line by line on the first word after the indentation, so it relies on tftopl writing each
// property on its own line; unknown words are ignored.
PlFont parse_pl(const std::string& text)
{
    PlFont font;
    std::istringstream lines(text);
    std::string line;
    // Stays null until the first CHARACTER, so LIG and KRN lines before it, such as those of the
    // LIGTABLE, are skipped; only the steps listed inside a character's block are recorded.
    PlChar* cur = nullptr;
    // Set by FONTDIMEN and cleared by LIGTABLE or CHARACTER; only while it is set are lines like
    // "(QUAD R ...)" taken as parameters.
    bool in_dimen = false;
    while (std::getline(lines, line)) {
        std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        std::istringstream in(line.substr(start));
        std::string word;
        in >> word;
        if (word == "(DESIGNSIZE")
            font.design_size = read_real(in);
        else if (word == "(CHECKSUM") {
            // std::stoul stops at the first non-octal character, so a closing parenthesis after
            // the digits does no harm.
            std::string o, value;
            in >> o >> value;
            font.checksum = std::stoul(value, nullptr, 8);
        } else if (word == "(FONTDIMEN")
            in_dimen = true;
        else if (word == "(LIGTABLE")
            in_dimen = false;
        else if (in_dimen && word.size() > 1 && word[0] == '(')
            font.dimens[word.substr(1)] = read_real(in);
        else if (word == "(CHARACTER") {
            in_dimen = false;
            // operator[] creates the entry, so a character with no dimension lines still counts as
            // existing; the pointer stays valid because std::map never moves its nodes on
            // insertion.
            cur = &font.chars[read_code(in)];
        } else if (cur && word == "(CHARWD")
            cur->wd = read_real(in);
        else if (cur && word == "(CHARHT")
            cur->ht = read_real(in);
        else if (cur && word == "(CHARDP")
            cur->dp = read_real(in);
        else if (cur && word == "(CHARIC")
            cur->ic = read_real(in);
        else if (cur && (word == "(LIG" || word == "(KRN")) {
            // A program may name the same next character twice; the first step wins.
            int next = read_code(in);
            // Both lists are searched, so a ligature for a next character also blocks a later kern
            // for it, and a kern blocks a later ligature.
            bool seen = false;
            for (auto& l : cur->ligs)
                seen = seen || l.first == next;
            for (auto& k : cur->kerns)
                seen = seen || k.first == next;
            if (word == "(LIG") {
                int lig = read_code(in);
                if (!seen)
                    cur->ligs.emplace_back(next, lig);
            } else {
                double kern = read_real(in);
                if (!seen)
                    cur->kerns.emplace_back(next, kern);
            }
        }
    }
    return font;
}

// The lig/kern step of font f for the pair (c, next), or nullopt when the
// program of c has none.
std::optional<four_quarters> lig_kern_step(internal_font_number f, int c, int next)
{
    // Walks the lig/kern program of c the way the engine does, one four_quarters word at a time in
    // font_info.
    four_quarters ci = char_info(f, c);
    if (char_tag(ci) != lig_tag)
        return std::nullopt;
    integer a = lig_kern_start(f, ci);
    four_quarters q = font_info[a].qqqq;
    // A first word whose skip_byte is above stop_flag is not a step; it sends the walk to the
    // program's real start through lig_kern_restart.
    if (skip_byte(q) > stop_flag()) {
        a = lig_kern_restart(f, q);
        q = font_info[a].qqqq;
    }
    for (;;) {
        // A matching word counts only if its skip_byte is at most stop_flag; a larger skip_byte
        // marks a word that is not a live step.
        if (next_char(q) == next && skip_byte(q) <= stop_flag())
            return q;
        // A skip_byte at or above stop_flag marks the last step of the program, so the search ends
        // without a match.
        if (skip_byte(q) >= stop_flag())
            return std::nullopt;
        // Moves past the skipped words: a step at a with skip_byte 2 leads to a + 3.
        a = a + skip_byte(q) + 1;
        q = font_info[a].qqqq;
    }
}

// Each test starts a fresh engine and serves cmr10.tfm from the installed texlive files; without
// that file, the test is skipped rather than failed.
class FontLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_engine();
        if (!serve_cm_tfm("cmr10"))
            GTEST_SKIP() << "texlive-base's cmr10.tfm is not installed";
    }
};

TEST_F(FontLoading, Cmr10MatchesTftopl)
{
    // tftopl reads the same file that the engine loads, and its property list is the reference.
    auto pl = qmtest::run_program({"tftopl", cm_tfm_dir() + "cmr10.tfm"});
    ASSERT_EQ(pl.status, 0) << "tftopl is needed for this test";
    PlFont expected = parse_pl(pl.output);
    ASSERT_GT(expected.chars.size(), 100u);

    internal_font_number f = load_font("cmr10");
    // On a fresh engine the first font loaded gets number 1, and font_ptr moves to it.
    ASSERT_EQ(f, 1);
    EXPECT_EQ(font_ptr, 1);
    // With a design size of 10, the unit is 655360 sp.
    const double unit = expected.design_size * 65536.0; // sp per design-size unit
    // tftopl rounds to six decimals (up to 1/3 sp here) and TeX truncates the
    // product (under 1 sp), so values agree within 1.5 sp.
    const double tol = 1.5;
    EXPECT_EQ(font_dsize[f], integer(std::lround(unit)));
    // Without an at size, the font is loaded at its design size.
    EXPECT_EQ(font_size[f], font_dsize[f]);
    unsigned long check = (unsigned long)font_check[f].b0 << 24 | (unsigned long)font_check[f].b1 << 16 |
                          (unsigned long)font_check[f].b2 << 8 | font_check[f].b3;
    EXPECT_EQ(check, expected.checksum);

    // Parameters: slant is a pure number, the others scale with the size.
    const std::vector<std::pair<std::string, int>> params = {
        {"SLANT", slant_code},           {"SPACE", space_code},      {"STRETCH", space_stretch_code},
        {"SHRINK", space_shrink_code},   {"XHEIGHT", x_height_code}, {"QUAD", quad_code},
        {"EXTRASPACE", extra_space_code}};
    EXPECT_EQ(font_params[f], 7);
    for (const auto& [name, code] : params) {
        // Slant is a fixed-point pure number with 65536 meaning 1.0, so it is not scaled by the
        // design size.
        double scale = code == slant_code ? 65536.0 : unit;
        EXPECT_NEAR(param(code, f), expected.dimens.at(name) * scale, tol) << name;
    }

    // Every character: existence, dimensions and its ligature/kern program.
    EXPECT_EQ(font_bc[f], expected.chars.begin()->first);
    EXPECT_EQ(font_ec[f], expected.chars.rbegin()->first);
    for (int c = font_bc[f]; c <= font_ec[f]; ++c) {
        four_quarters ci = char_info(f, c);
        auto it = expected.chars.find(c);
        ASSERT_EQ(char_exists(ci), it != expected.chars.end()) << "char " << c;
        if (it == expected.chars.end())
            continue;
        const PlChar& pc = it->second;
        // Both height and depth come from this one packed index.
        integer hd = height_depth(ci);
        EXPECT_NEAR(char_width(f, ci), pc.wd * unit, tol) << "width of " << c;
        EXPECT_NEAR(char_height(f, hd), pc.ht * unit, tol) << "height of " << c;
        EXPECT_NEAR(char_depth(f, hd), pc.dp * unit, tol) << "depth of " << c;
        EXPECT_NEAR(char_italic(f, ci), pc.ic * unit, tol) << "italic of " << c;
        for (auto [next, lig] : pc.ligs) {
            auto step = lig_kern_step(f, c, next);
            ASSERT_TRUE(step) << "ligature " << c << "+" << next;
            // Ligature steps have op_byte below kern_flag, and kern steps have it at or above, as
            // the next loop checks.
            EXPECT_LT(op_byte(*step), kern_flag());
            EXPECT_EQ(rem_byte(*step), lig) << "ligature " << c << "+" << next;
        }
        for (auto [next, kern] : pc.kerns) {
            auto step = lig_kern_step(f, c, next);
            ASSERT_TRUE(step) << "kern " << c << "+" << next;
            EXPECT_GE(op_byte(*step), kern_flag());
            EXPECT_NEAR(char_kern(f, *step), kern * unit, tol) << "kern " << c << "+" << next;
        }
    }
    // A pair without a program step: "a" followed by "z".
    EXPECT_FALSE(lig_kern_step(f, 'a', 'z'));
    // cmr10 has no boundary characters.
    EXPECT_EQ(font_bchar[f], non_char());
    EXPECT_EQ(bchar_label[f], non_address);
    EXPECT_EQ(hyphen_char[f], default_hyphen_char());
    // No "!" in the log means loading reported no error.
    EXPECT_EQ(take_log().find("!"), std::string::npos);
}

TEST_F(FontLoading, AtSizeScalesEveryDimension)
{
    internal_font_number ten = load_font("cmr10");
    // At 20pt every dimension should double; each is truncated separately, which allows 2 sp of
    // difference.
    internal_font_number twenty = load_font("cmr10", 20 * unity);
    ASSERT_EQ(twenty, 2);
    EXPECT_EQ(font_size[twenty], 20 * unity);
    EXPECT_EQ(font_dsize[twenty], 10 * unity);
    for (int c : {'A', 'g', 'x', '('}) {
        EXPECT_NEAR(char_width(twenty, char_info(twenty, c)), 2.0 * char_width(ten, char_info(ten, c)), 2.0);
    }
    EXPECT_NEAR(quad(twenty), 2.0 * quad(ten), 2.0);
    // "scaled 500" is written as a negative size.
    internal_font_number half = load_font("cmr10", -500);
    EXPECT_EQ(font_size[half], 5 * unity);
}

TEST_F(FontLoading, MissingMetricFileGivesErrorAndNullFont)
{
    integer fonts_before = font_ptr;
    integer memory_before = fmem_ptr;
    EXPECT_EQ(load_font("nosuchfont"), null_font);
    EXPECT_EQ(font_ptr, fonts_before);
    // A refused load must leave both the font table and font memory where they were.
    EXPECT_EQ(fmem_ptr, memory_before);
    std::string log = take_log();
    EXPECT_NE(log.find("! Font \\csname\\endcsname=nosuchfont not loadable: Metric (TFM) file not found."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("I wasn't able to read the size data for this font,"), std::string::npos) << log;
    EXPECT_EQ(history, error_message_issued);
}

TEST_F(FontLoading, AtSizeIsPartOfTheMessage)
{
    EXPECT_EQ(load_font("nosuchfont", 12 * unity), null_font);
    EXPECT_NE(take_log().find("=nosuchfont at 12.0pt not loadable"), std::string::npos);
    // A negative size is a scale factor and is printed as "scaled 2000", while a positive one is
    // printed in points.
    EXPECT_EQ(load_font("nosuchfont", -2000), null_font);
    EXPECT_NE(take_log().find("=nosuchfont scaled 2000 not loadable"), std::string::npos);
}

TEST_F(FontLoading, DamagedMetricFilesAreRefused)
{
    std::ifstream in(cm_tfm_dir() + "cmr10.tfm", std::ios::binary);
    const std::string good(std::istreambuf_iterator<char>(in), {});
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string zero_width = good;
    // header word 0 of the width table must be zero: the table starts after the
    // header (lh words) and the char_info words.
    int lh = (uint8_t(good[2]) << 8) | uint8_t(good[3]);
    int bc = (uint8_t(good[4]) << 8) | uint8_t(good[5]);
    int ec = (uint8_t(good[6]) << 8) | uint8_t(good[7]);
    // The width table starts at word 6 + lh + (ec - bc + 1); for example, lh = 2, bc = 0 and ec =
    // 127 give word 136, which is byte 544.
    std::size_t width0 = std::size_t(4 * (6 + lh + (ec - bc + 1)));
    // Sets the second byte of width[0], so the first width is no longer zero.
    zero_width[width0 + 1] = 0x10;
    std::string wrong_length = good;
    // Changing the low byte of lf makes the declared length disagree with the other fields and
    // with the file size.
    wrong_length[1] = char(uint8_t(good[1]) + 1);
    std::string negative_first_size = good;
    // A high byte of 0x80 makes lf negative as a signed 16-bit value.
    negative_first_size[0] = char(0x80);
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() - 8)},
        {"empty", std::string()},
        {"nonzero first width", zero_width},
        {"length fields disagree", wrong_length},
        {"negative length", negative_first_size},
    };
    for (const auto& c : cases) {
        // Each case restarts the engine, so a refusal must leave font_ptr at null_font.
        start_engine();
        serve_file("bad.tfm", c.bytes);
        EXPECT_EQ(load_font("bad"), null_font) << c.what;
        EXPECT_EQ(font_ptr, null_font) << c.what;
        EXPECT_NE(take_log().find("=bad not loadable: Bad metric (TFM) file."), std::string::npos) << c.what;
        // The metric file must be closed after a refusal, leaving only the log open.
        EXPECT_EQ(texio_open_count(), 1) << c.what << ": only the log stays open";
    }
}

TEST_F(FontLoading, FullFontTableIsReported)
{
    load_font("cmr10");
    // With no free slot, the message says "not loaded" instead of "not loadable".
    font_ptr = font_max; // pretend every slot is taken
    EXPECT_EQ(load_font("cmr10"), null_font);
    EXPECT_NE(take_log().find("=cmr10 not loaded: Not enough room left"), std::string::npos);
}

TEST_F(FontLoading, NewCharacterOfAMissingCharacter)
{
    internal_font_number f = load_font("cmr10");
    pointer p = new_character(f, 'A');
    ASSERT_NE(p, null);
    EXPECT_EQ(font(p), f);
    EXPECT_EQ(character(p), 'A');
    // Clears the log, so the next check sees only what new_character writes.
    take_log();
    EXPECT_EQ(new_character(f, 200), null);
    EXPECT_EQ(take_log(), "") << "silent unless \\tracinglostchars is positive";
    tracing_lost_chars() = 1;
    EXPECT_EQ(new_character(f, 200), null);
    // The missing code 200 is printed in hex as ^^c8.
    EXPECT_NE(take_log().find("Missing character: There is no ^^c8 in font cmr10!"), std::string::npos);
}

} // namespace
