// Whole runs on the plain format made by the build, compared with Debian's TeX
// through dvitype: alignments, paragraphs with their shapes and hyphenation,
// leaders, math with delimiters. These exercise the alignment, line-breaking,
// hyphenation, packaging, math and DVI procedures together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_environment.h"
#include "tex_whole_run_support.h"

namespace {

// Both runs read the same source, so each sees the same fixed date and time, and anything TeX
// derives from them matches.
const std::string fixed_date = "\\time=720 \\day=4 \\month=7 \\year=1776 ";

// Looks only in /usr/bin, not on PATH.
bool installed(const char* name)
{
    return std::filesystem::exists(std::string("/usr/bin/") + name);
}

// Runs dvitype in the file's folder. A nonzero status records a test failure, but the output is
// still returned for comparison.
std::string listing(const std::filesystem::path& dvi)
{
    qmtest::RunResult r = qmtest::run_program({"dvitype", dvi.string()}, dvi.parent_path());
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
}

// The listings as whitespace-separated words; numbers may differ by two (the
// engine keeps glue ratios in single precision, Debian's TeX in double).
std::string first_difference(const std::string& a, const std::string& b)
{
    // k counts words from zero. An empty result means the listings agree word for word within the
    // numeric tolerance.
    std::istringstream x(a), y(b);
    std::string s, t;
    for (int k = 0;; ++k) {
        bool more_x = bool(x >> s), more_y = bool(y >> t);
        if (!more_x && !more_y)
            return "";
        // One listing ran out of words before the other.
        if (more_x != more_y)
            return "the listings have different lengths";
        if (s == t)
            continue;
        char* end_s = nullptr;
        char* end_t = nullptr;
        // A word counts as a number only when strtol consumes all of it. Thus "1234" and "1236"
        // pass, "1234" and "1237" give "word k: 1234 vs 1237", and a word like "h:=100" must match
        // exactly.
        long u = std::strtol(s.c_str(), &end_s, 10);
        long v = std::strtol(t.c_str(), &end_t, 10);
        bool numbers = end_s && *end_s == 0 && end_t && *end_t == 0 && !s.empty() && !t.empty();
        if (numbers && std::labs(u - v) <= 2)
            continue;
        return "word " + std::to_string(k) + ": " + s + " vs " + t;
    }
}

// name becomes the test's suffix, and text is the body placed between the fixed date and \bye.
struct Source {
    const char* name;
    const char* text;
};

// Each Source gives one test case.
class SameAsDebianTex : public ::testing::TestWithParam<Source> {};

// The engine's DVI is compared with Debian's byte for byte first, and only on a mismatch are the
// two dvitype listings compared word by word.
TEST_P(SameAsDebianTex, DvitypeListingsAgree)
{
    // Each case is skipped, not failed, when the system tools or the built plain format are
    // missing.
    if (!installed("tex") || !installed("dvitype"))
        GTEST_SKIP() << "Debian's tex and dvitype are needed";
    if (!std::filesystem::exists(whole_run_test::plain_format_path()))
        GTEST_SKIP() << "the plain format is not built";
    // The source ends with \bye, so both engines finish the job and write the DVI.
    const std::string source = fixed_date + GetParam().text + "\n\\bye\n";
    whole_run_test::EngineRun ours = whole_run_test::run_engine(whole_run_test::plain_format(), source);
    ASSERT_EQ(ours.exit_code, 0) << ours.log;
    ASSERT_FALSE(ours.dvi.empty()) << ours.log;

    // Made absolute so the paths handed to dvitype stay valid whatever folder each program runs
    // in.
    auto dir = std::filesystem::absolute(qmtest::make_temp_dir("same"));
    qmtest::write_file(dir / "ours.dvi", ours.dvi);
    qmtest::write_file(dir / "texput.tex", source);
    // The engine's DVI buffer size decides how movements are coded.
    auto tex = qmtest::run_program({"env", "dvi_buf_size=800", "tex", "\\batchmode\\input texput"}, dir);
    // Some sources make errors on purpose; Debian's tex then exits with 1.
    ASSERT_TRUE(std::filesystem::exists(dir / "texput.dvi")) << tex.output;
    // Debian's tex writes texput.dvi, named after the texput.tex it reads.
    std::string theirs = qmtest::read_file(dir / "texput.dvi");
    // Identical bytes need no dvitype listings.
    if (ours.dvi == theirs)
        return;
    const std::string a = listing(dir / "ours.dvi");
    const std::string b = listing(dir / "texput.dvi");
    std::string why = first_difference(a, b);
    // Only the first differing word is named; both full listings follow it for inspection.
    EXPECT_EQ(why, "") << "--- ours:\n" << a << "\n--- Debian:\n" << b;
}

// The name lambda uses each Source's name as its test name, so the names must be unique and valid
// test identifiers.
INSTANTIATE_TEST_SUITE_P(
    Sources, SameAsDebianTex,
    ::testing::Values(
        Source{"periodic_preamble", "\\halign{#\\tabskip=2pt&&\\hfil#\\hfil\\tabskip=1em plus 1fil\\cr"
                                    "a&b&c&d&e\\cr aa&bb\\cr\\noalign{\\kern3pt}x&y&z\\cr}"},
        Source{"spans_and_omit", "\\halign to 3in{\\tabskip=0pt plus 1fil#&#\\hfil&\\hfil#\\cr"
                                 "left&middle&right\\cr\\multispan2 a span over two columns&x\\cr"
                                 "\\omit\\vrule height 5pt&\\omit\\hrulefill&\\omit\\span\\omit wide span text\\cr}"},
        Source{"extra_tab_and_unused_column",
               "\\halign{#&#&#\\cr a&b\\cr c&d&e&f\\cr}\\halign{#\\tabskip 5pt&#\\cr a\\cr\\crcr b\\cr}"},
        Source{"valign", "\\valign{\\hbox{#}\\vfil&\\hbox{#}\\cr a&b\\cr c\\cr\\noalign{\\hskip 1em}d&e\\cr}"},
        Source{"display_alignment",
               "Text $$\\displaylines{x=1\\cr y=2\\cr}$$ more $$\\eqalignno{a&=b+c&(1)\\cr d&=e&(2)\\cr}$$ end."},
        Source{"parshape_looseness",
               "\\parshape 3 0pt 4in 1in 3in 2in 2in The paragraph shape gives every line its own "
               "width and indentation, and the last pair holds for all lines after it. "
               "\\looseness=1 This paragraph is asked to be one line longer than its optimum "
               "if that can be done within the tolerance of the pass.\\par"
               "\\hangindent=1in \\hangafter=-2 Hanging indentation works on the first two lines "
               "here and not on those that follow them in this paragraph.\\par"},
        Source{"ragged_and_emergency", "\\raggedright\\hsize=2in Ragged right setting gives lines that stretch only at "
                                       "the right margin.\\par \\emergencystretch=1em \\tolerance=100 \\hsize=1.5in "
                                       "Supercalifragilisticexpialidocious characteristically incomprehensible.\\par"},
        Source{"hyphenation_exceptions",
               "\\hyphenation{dis-tri-bu-tion tab-le-cloth}\\hsize=1in The distribution of "
               "tablecloth in distribution centres.\\par \\lefthyphenmin=1 \\righthyphenmin=1 "
               "\\hsize=.8in unaccountably disagreeable\\par"},
        Source{"discretionaries_and_ligatures",
               "\\hsize=1in office\\-building baffling{}offload dif\\discretionary{f-}{fi}{ffi}cult "
               "waffle-iron affix\\par"},
        Source{"leaders", "\\hbox to 3in{a\\leaders\\hbox to 7pt{\\hss.\\hss}\\hfil b}"
                          "\\hbox to 3in{a\\cleaders\\hbox to 7pt{\\hss.\\hss}\\hfil b}"
                          "\\hbox to 3in{a\\xleaders\\hbox to 7pt{\\hss.\\hss}\\hfil b}"
                          "\\vbox to 1in{\\cleaders\\vbox to 5pt{\\vss\\hrule\\vss}\\vfil}"},
        Source{"math_delimiters_and_accents",
               "$\\left\\{\\matrix{a&b\\cr c&d\\cr}\\right\\}$ $\\hat x\\tilde{xy}\\bar a$ "
               "$$\\left(\\sum_{k=0}^\\infty{x^k\\over k!}\\right)^{1/2}\\sqrt{\\sqrt{\\sqrt{y}}}$$ "
               "$a\\choose b$ $\\underline{u}\\overline{o}\\vcenter{\\hbox{v}}\\mathop{\\rm lim}\\limits_{x}$"},
        Source{"specials_and_rules", "\\special{first}\\hrule height 2pt width 1in\\special{!rgb 1 2 3}"
                                     "\\vrule\\vbox{\\special{x}\\hrule}\\hbox{\\vrule depth 3pt\\special{label}}"}),
    [](const ::testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

} // namespace
