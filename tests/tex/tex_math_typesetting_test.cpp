// Math typesetting: formulas built as noad lists and converted by
// mlist_to_hlist have the size that Debian's TeX gives the same formulas in an
// \hbox with plain TeX's fonts and parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "test_environment.h"
#include "tex_engine_state_support.h"

namespace {

using namespace engine_state_test;

// A dimension as TeX prints it ("4.30554") back into scaled points, exactly as
// TeX's scanner would read it.
scaled parse_printed(const std::string& text)
{
    // Rounds the fraction as TeX does. Digits are taken from last to first as a = (a + d*two)/10,
    // and then (a + 1)/2 is added. For "0.5", a = 5*131072/10 = 65536, giving 32768 scaled points.
    bool negative = !text.empty() && text[0] == '-';
    std::string t = negative ? text.substr(1) : text;
    auto dot = t.find('.');
    integer whole = std::stoi(t.substr(0, dot));
    std::string digits = dot == std::string::npos ? "" : t.substr(dot + 1);
    integer a = 0;
    for (int k = int(digits.size()) - 1; k >= 0; --k)
        a = (a + (digits[k] - '0') * two) / 10;
    scaled v = whole * unity + (a + 1) / 2;
    return negative ? -v : v;
}

struct Size {
    // Height, depth and width in scaled points.
    scaled h = 0, d = 0, w = 0;
    bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Size& s)
{
    return os << "(" << s.h << "+" << s.d << ")x" << s.w;
}

// Fills a noad field with a math character.
void set_char(pointer field, int fam_number, int c)
{
    math_type(field) = math_char;
    fam(field) = quarterword(fam_number);
    character(field) = quarterword(c);
}

pointer char_noad(int noad_type, int fam_number, int c)
{
    pointer p = new_noad();
    type(p) = quarterword(noad_type);
    set_char(nucleus(p), fam_number, c);
    return p;
}

void set_list(pointer field, pointer list)
{
    math_type(field) = sub_mlist;
    info(field) = list;
}

pointer mu_glue_spec(scaled w, scaled st, scaled sh)
{
    // stretch and shrink keep zero_glue's normal order; the values are taken as mu, with unity
    // standing for 1mu.
    pointer g = new_spec(zero_glue);
    width(g) = w;
    stretch(g) = st;
    shrink(g) = sh;
    return g;
}

class MathTypesetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_engine();
        // plain TeX's math fonts: families 0 to 3 in three sizes
        const char* names[4][3] = {{"cmr10", "cmr7", "cmr5"},
                                   {"cmmi10", "cmmi7", "cmmi5"},
                                   {"cmsy10", "cmsy7", "cmsy5"},
                                   {"cmex10", "cmex10", "cmex10"}};
        for (int fam_number = 0; fam_number < 4; ++fam_number) {
            for (int size = 0; size < 3; ++size) {
                if (!serve_cm_tfm(names[fam_number][size]))
                    GTEST_SKIP() << "texlive-base's cm metrics are missing";
                internal_font_number f = load_font(names[fam_number][size]);
                ASSERT_NE(f, null_font);
                // TeX indexes families by fam + 16*size: text fonts at 0 to 3, script at 16 to 19
                // and scriptscript at 32 to 35.
                fam_fnt(fam_number + 16 * size) = f;
            }
        }
        // Plain TeX's values for the delimiter, script and math-spacing parameters and the two
        // math penalties.
        delimiter_factor() = 901;
        delimiter_shortfall() = 5 * pt;
        null_delimiter_space() = pt + pt / 5;
        script_space() = pt / 2;
        glue_par(thin_mu_skip_code) = mu_glue_spec(3 * unity, 0, 0);
        glue_par(med_mu_skip_code) = mu_glue_spec(4 * unity, 2 * unity, 4 * unity);
        glue_par(thick_mu_skip_code) = mu_glue_spec(5 * unity, 5 * unity, 0);
        bin_op_penalty() = 700;
        rel_penalty() = 500;
        take_log();
    }

    Size typeset(pointer mlist)
    {
        // Text style with no breaking penalties, as TeX sets math inside an \hbox. The result is
        // packed to its natural width and its size returned.
        cur_mlist = mlist;
        cur_style = text_style;
        mlist_penalties = false;
        mlist_to_hlist();
        pointer b = hpack(link(temp_head), 0, additional);
        return {height(b), depth(b), width(b)};
    }
};

struct Formula {
    const char* tex;
    std::function<pointer()> build;
};

TEST_F(MathTypesetting, FormulasHaveTheSizesTexGivesThem)
{
    const std::vector<Formula> formulas = {
        {"x^2",
         [] {
             pointer x = char_noad(ord_noad, 1, 'x');
             set_char(supscr(x), 0, '2');
             return x;
         }},
        {"x_i^2",
         [] {
             pointer x = char_noad(ord_noad, 1, 'x');
             set_char(supscr(x), 0, '2');
             set_char(subscr(x), 1, 'i');
             return x;
         }},
        {"a+b=c",
         [] {
             return chain({char_noad(ord_noad, 1, 'a'), char_noad(bin_noad, 0, '+'), char_noad(ord_noad, 1, 'b'),
                           char_noad(rel_noad, 0, '='), char_noad(ord_noad, 1, 'c')});
         }},
        {"+a",
         [] {
             return chain({char_noad(bin_noad, 0, '+'), char_noad(ord_noad, 1, 'a')});
         }},
        {"a\\over b",
         [] {
             pointer q = get_node(fraction_noad_size);
             type(q) = fraction_noad;
             subtype(q) = normal;
             // default_code makes the fraction rule take the font's default rule thickness; a
             // thickness of 0, as in the \atop case, gives no rule.
             thickness(q) = default_code;
             set_char(numerator(q), 1, 'a');
             set_char(denominator(q), 1, 'b');
             mem[left_delimiter(q)].qqqq = null_delimiter;
             mem[right_delimiter(q)].qqqq = null_delimiter;
             return q;
         }},
        {"\\displaystyle{a\\atop b}",
         [] {
             pointer q = get_node(fraction_noad_size);
             type(q) = fraction_noad;
             subtype(q) = normal;
             thickness(q) = 0;
             set_char(numerator(q), 1, 'a');
             set_char(denominator(q), 1, 'b');
             mem[left_delimiter(q)].qqqq = null_delimiter;
             mem[right_delimiter(q)].qqqq = null_delimiter;
             // The style node before the fraction switches the rest of the list to display style.
             return chain({new_style(display_style), q});
         }},
        {"\\sqrt x",
         [] {
             pointer q = get_node(radical_noad_size);
             type(q) = radical_noad;
             subtype(q) = normal;
             mem[nucleus(q)].hh = empty_field;
             mem[subscr(q)].hh = empty_field;
             mem[supscr(q)].hh = empty_field;
             set_char(nucleus(q), 1, 'x');
             small_fam(left_delimiter(q)) = 2;
             small_char(left_delimiter(q)) = 0x70;
             large_fam(left_delimiter(q)) = 3;
             large_char(left_delimiter(q)) = 0x70;
             return q;
         }},
        {"\\overline{x}",
         [] {
             pointer q = char_noad(over_noad, 1, 'x');
             return q;
         }},
        {"\\displaystyle\\sum_{i=1}^n",
         [] {
             pointer op = char_noad(op_noad, 3, 0x50);
             set_list(subscr(op),
                      chain({char_noad(ord_noad, 1, 'i'), char_noad(rel_noad, 0, '='), char_noad(ord_noad, 0, '1')}));
             set_char(supscr(op), 1, 'n');
             // In display style an operator puts its limits above and below, so this case and the
             // next, in text style, have different sizes.
             return chain({new_style(display_style), op});
         }},
        {"\\sum_{i=1}^n",
         [] {
             pointer op = char_noad(op_noad, 3, 0x50);
             set_list(subscr(op),
                      chain({char_noad(ord_noad, 1, 'i'), char_noad(rel_noad, 0, '='), char_noad(ord_noad, 0, '1')}));
             set_char(supscr(op), 1, 'n');
             return op;
         }},
        {"\\left(x\\over y\\right)",
         [] {
             pointer l = new_noad();
             type(l) = left_noad;
             small_fam(delimiter(l)) = 0;
             small_char(delimiter(l)) = '(';
             large_fam(delimiter(l)) = 3;
             large_char(delimiter(l)) = 0;
             pointer q = get_node(fraction_noad_size);
             type(q) = fraction_noad;
             subtype(q) = normal;
             thickness(q) = default_code;
             set_char(numerator(q), 1, 'x');
             set_char(denominator(q), 1, 'y');
             mem[left_delimiter(q)].qqqq = null_delimiter;
             mem[right_delimiter(q)].qqqq = null_delimiter;
             pointer r = new_noad();
             type(r) = right_noad;
             small_fam(delimiter(r)) = 0;
             small_char(delimiter(r)) = ')';
             large_fam(delimiter(r)) = 3;
             large_char(delimiter(r)) = 1;
             // \left...\right makes an inner noad around the list
             pointer inner = new_noad();
             type(inner) = inner_noad;
             set_list(nucleus(inner), chain({l, q, r}));
             return inner;
         }},
    };

    // What Debian's TeX makes of the same formulas.
    std::string source = "\\showboxdepth=1 \\showboxbreadth=1\n";
    for (const auto& f : formulas)
        source += "\\setbox0\\hbox{$" + std::string(f.tex) + "$}\\showbox0\n";
    source += "\\bye\n";
    auto dir = std::filesystem::absolute(qmtest::make_temp_dir("math"));
    qmtest::write_file(dir / "math.tex", source);
    auto run = qmtest::run_program({"tex", "-interaction=batchmode", "math.tex"}, dir);
    if (run.status == -1 || !std::filesystem::exists(dir / "math.log"))
        GTEST_SKIP() << "Debian's tex is needed";
    std::string log = qmtest::read_file(dir / "math.log");
    // "> \box0=" and on the next line "\hbox(h+d)xw"
    std::vector<Size> expected;
    const std::string mark = "> \\box0=\n\\hbox(";
    for (auto at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        std::size_t h = at + mark.size();
        std::size_t plus = log.find('+', h);
        std::size_t close = log.find(")x", plus);
        // The width ends at the first character that cannot be part of a printed dimension.
        std::size_t end = log.find_first_not_of("-0123456789.", close + 2);
        expected.push_back({parse_printed(log.substr(h, plus - h)),
                            parse_printed(log.substr(plus + 1, close - plus - 1)),
                            parse_printed(log.substr(close + 2, end - close - 2))});
    }
    // One shown box is expected per formula, in order; the expected sizes are matched to the
    // formulas by position.
    ASSERT_EQ(expected.size(), formulas.size()) << log;

    for (std::size_t k = 0; k < formulas.size(); ++k) {
        Size got = typeset(formulas[k].build());
        EXPECT_EQ(got, expected[k]) << formulas[k].tex;
    }
    // No error message may appear in this engine's log.
    EXPECT_EQ(take_log().find("!"), std::string::npos);
}

TEST_F(MathTypesetting, UndefinedFamilyIsAnError)
{
    // Family 5 has no fonts in SetUp, so the character cannot be set and the box is empty.
    pointer x = char_noad(ord_noad, 5, 'x');
    Size s = typeset(x);
    EXPECT_EQ(s, Size{});
    std::string log = take_log();
    EXPECT_NE(log.find("! \\textfont 5 is undefined (character x)."), std::string::npos) << log;
}

TEST_F(MathTypesetting, ChoiceTakesTheListOfTheCurrentStyle)
{
    // In text style only the text branch is converted, so the result is the single character b.
    pointer c = new_choice();
    display_mlist(c) = char_noad(ord_noad, 1, 'a');
    text_mlist(c) = char_noad(ord_noad, 1, 'b');
    script_mlist(c) = char_noad(ord_noad, 1, 'c');
    script_script_mlist(c) = char_noad(ord_noad, 1, 'd');
    cur_mlist = c;
    cur_style = text_style;
    mlist_penalties = false;
    mlist_to_hlist();
    pointer p = link(temp_head);
    ASSERT_NE(p, null);
    ASSERT_TRUE(is_char_node(p));
    EXPECT_EQ(character(p), 'b');
    EXPECT_EQ(link(p), null);
}

TEST_F(MathTypesetting, PenaltiesAfterBinaryAndRelation)
{
    cur_mlist = chain({char_noad(ord_noad, 1, 'a'), char_noad(bin_noad, 0, '+'), char_noad(ord_noad, 1, 'b'),
                       char_noad(rel_noad, 0, '='), char_noad(ord_noad, 1, 'c')});
    cur_style = text_style;
    // With penalties enabled, the binary operator and the relation are each followed by their
    // penalty, 700 and then 500, in list order.
    mlist_penalties = true;
    mlist_to_hlist();
    std::vector<integer> penalties;
    for (pointer p = link(temp_head); p != null; p = link(p))
        if (!is_char_node(p) && type(p) == penalty_node)
            penalties.push_back(penalty(p));
    EXPECT_EQ(penalties, (std::vector<integer>{700, 500}));
}

} // namespace
