// Whole runs of the engine on the plain format made by the build: typesetting
// compared with Debian's TeX through dvitype, the wide-character primitive, the
// token budget and the format maker's commands in an ordinary run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_environment.h"
#include "tex/engine/tex_part51_run_budget.h"
#include "tex_whole_run_support.h"

namespace {

using whole_run_test::EngineRun;
using whole_run_test::plain_format;
using whole_run_test::run_engine;

// The date of every run of the engine, so Debian's TeX writes the same preamble.
const std::string fixed_date = "\\time=720 \\day=4 \\month=7 \\year=1776 ";

// Looks only in these three folders, not along PATH. The comparison test is skipped when either
// program is absent.
bool have_program(const char* name)
{
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
        if (std::filesystem::exists(std::string(dir) + name))
            return true;
    return false;
}

// dvitype runs in the DVI's own folder. A failing status is recorded as a test failure, but the
// output is still returned for the comparison.
std::string dvitype_text(const std::filesystem::path& dvi)
{
    qmtest::RunResult r = qmtest::run_program({"dvitype", dvi.string()}, dvi.parent_path());
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
}

// The listings as words and numbers: the words must be equal, the numbers may differ
// by at most tolerance. why says where they part.
bool listings_agree(const std::string& a, const std::string& b, long tolerance, std::string& why)
{
    // Splits a listing into words (a letter and the letters and digits after it), numbers (digits,
    // with a minus only when a digit follows at once) and single other characters, spaces
    // included. For example, h:=-123 gives h, :, = and -123.
    auto tokens = [](const std::string& s) {
        std::vector<std::string> out;
        std::size_t i = 0;
        while (i < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            std::size_t j = i + 1;
            if (std::isalpha(c)) {
                while (j < s.size() && std::isalnum(static_cast<unsigned char>(s[j])))
                    ++j;
            } else if (std::isdigit(c) ||
                       (c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
                while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                    ++j;
            }
            out.push_back(s.substr(i, j - i));
            i = j;
        }
        return out;
    };
    // The tokenizer makes a lone minus its own token. So a number token is one that starts with a
    // digit, or a minus with digits after it.
    auto is_number = [](const std::string& t) {
        return !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || (t[0] == '-' && t.size() > 1));
    };
    std::vector<std::string> x = tokens(a), y = tokens(b);
    // Tokens are compared by position, so a listing with one more line or word fails here before
    // any value is looked at.
    if (x.size() != y.size()) {
        why = "the listings have different lengths";
        return false;
    }
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (x[k] == y[k])
            continue;
        // Differing numbers pass when they are within tolerance. With 2, 1234 against 1236 agrees
        // but 1234 against 1237 does not; words must match exactly.
        if (is_number(x[k]) && is_number(y[k]) && std::labs(std::stol(x[k]) - std::stol(y[k])) <= tolerance)
            continue;
        why = "token " + std::to_string(k) + ": " + x[k] + " vs " + y[k];
        return false;
    }
    return true;
}

// A named source: the test wraps it between the fixed date and \bye, and the name becomes the
// test's name.
struct Differential {
    const char* name;
    const char* source;
};

class AgainstDebianTex : public ::testing::TestWithParam<Differential> {};

// Each case typesets its source with the engine and with the installed tex. It compares the two
// DVIs byte for byte and, failing that, their dvitype listings.
TEST_P(AgainstDebianTex, DvitypeListingsAgree)
{
    if (!have_program("tex") || !have_program("dvitype"))
        GTEST_SKIP() << "tex or dvitype not installed";
    const std::string source = fixed_date + GetParam().source + "\n\\bye\n";
    EngineRun ours = run_engine(plain_format(), source);
    // The engine must finish the source cleanly and ship at least one page before anything is
    // compared.
    ASSERT_EQ(ours.exit_code, 0) << ours.log;
    ASSERT_FALSE(ours.dvi.empty()) << ours.log;

    auto dir = qmtest::make_temp_dir("diff");
    qmtest::write_file(dir / "ours.dvi", ours.dvi);
    qmtest::write_file(dir / "texput.tex", source);
    // Debian's TeX with the engine's DVI buffer size, which decides how moves are coded.
    qmtest::RunResult tex = qmtest::run_program({"env", "dvi_buf_size=800", "tex", "\\batchmode\\input texput"}, dir);
    ASSERT_EQ(tex.status, 0) << tex.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "texput.dvi"));

    // Both listings are made before the bytes are compared, so each DVI is checked to be readable
    // by dvitype even when the files are equal.
    const std::string a = dvitype_text(dir / "ours.dvi");
    const std::string b = dvitype_text(dir / "texput.dvi");
    if (ours.dvi == qmtest::read_file(dir / "texput.dvi"))
        return; // identical bytes
    // The engine keeps glue ratios in single precision, Debian's TeX in double: a
    // position after stretched or shrunk glue may differ by a scaled point or two.
    std::string why;
    EXPECT_TRUE(listings_agree(a, b, 2, why)) << why << "\n--- ours:\n" << a << "\n--- Debian:\n" << b;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AgainstDebianTex,
    ::testing::Values(
        Differential{"hello_math", "Hello $x^2$"},
        Differential{"ligatures_kerns_accents",
                     "Office affluent flight AVA To{}ward \\'ecole na\\\"\\i ve \\c ca \\v s \\^u"},
        Differential{"paragraph_with_hyphenation", "\\hsize=2in The quick brown fox jumps over the lazy dog while the "
                                                   "extraordinarily incomprehensible characteristics of typesetting "
                                                   "demonstrate hyphenation and justification of paragraphs.\\par"},
        Differential{"display_math", "Text before $$\\sum_{k=1}^n k = {n(n+1)\\over 2}\\eqno(1)$$ and "
                                     "$\\sqrt{x^2+y^2}$, $\\left(a\\over b\\right)$."},
        Differential{"alignment_and_rules",
                     "\\halign{#\\hfil\\tabskip=1em&\\hfil#\\cr one&1\\cr two&22\\cr\\noalign{\\hrule}"
                     "three&333\\cr}\\vrule width 1pt height 2pt \\hrule"},
        Differential{"two_pages_and_marks", "\\vsize=1in \\mark{a}First page text.\\vfill\\eject \\mark{b}Second page "
                                            "\\footnote*{A note.}\\par"},
        Differential{"boxes_and_leaders",
                     "\\setbox1\\hbox to 2in{a\\dotfill b}\\noindent\\copy1 \\hbox to 1in{\\hrulefill}"
                     "\\vbox{\\moveright 1em\\hbox{c}\\hbox{d}} \\raise2pt\\hbox{e}\\special{label}\\vtop{\\hbox{f}}"},
        Differential{"vsplit_and_inserts",
                     "\\setbox2\\vbox{\\hsize=1in A B C D E F G H I J K L M N O P Q R S T U V W X Y Z "
                     "a b c d e f g h i j k l m n o p q r s t u v w x y z}"
                     "\\setbox3\\vsplit2 to 24pt \\box3 \\topinsert\\hbox{top}\\endinsert "
                     "\\midinsert\\hbox{mid}\\endinsert \\box2 \\vskip 2pt\\leaders\\hrule\\vskip 10pt"},
        Differential{"paragraph_shapes",
                     "\\parshape 3 0pt 3in 1em 2in 2em 1.5in \\looseness=1 Paragraph shapes "
                     "test the line breaker together with the chief executive in many lines of text "
                     "that keep going on and on.\\par\\raggedright\\hangindent=1in\\hangafter=-2 "
                     "Ragged right text with hanging indentation and a discretionary "
                     "super\\discretionary{-}{}{}cali\\-fragilistic and more words to fill lines.\\par"},
        Differential{"math_structures",
                     "$$\\pmatrix{a&b\\cr c&d\\cr}\\quad f(x)=\\cases{1&if $x>0$\\cr 0&else\\cr}"
                     "\\leqno(2)$$ $\\underline{x}+\\overline{y}\\over\\mathop{\\rm lim}\\limits_{n}$ "
                     "$\\hat a\\buildrel\\rm def\\over=\\mathchoice{D}{T}{S}{s}$ "
                     "$$\\displaylines{x\\cr y\\cr}$$ $$\\eqalignno{a&=b&(3)\\cr c&=d\\cr}$$"},
        Differential{"lists_and_registers",
                     "\\count1=5 \\advance\\count1 by 7 \\multiply\\count1 3 \\divide\\count1 2 "
                     "\\dimen0=1in \\advance\\dimen0 by -3pt \\skip0=1pt plus 2fil \\advance\\skip0 by 3pt minus 1pt "
                     "\\number\\count1\\ \\the\\dimen0\\ \\the\\skip0 \\hbox{a\\hskip3pt\\unskip b\\kern1pt\\unkern c}"
                     "\\setbox0\\hbox{x}\\wd0=20pt \\box0 \\uppercase{up}\\lowercase{LOW} "
                     "\\vadjust{\\hrule}\\accent'177 o\\/ \\char'101 \\afterassignment\\relax\\def\\q{Q}\\q"},
        Differential{"output_routine_and_marks",
                     "\\output={\\shipout\\vbox{\\hbox{\\topmark/\\firstmark/\\botmark}\\box255}"
                     "\\advancepageno}\\vsize=2in \\mark{one}First.\\par\\mark{two}\\penalty-10000 "
                     "\\mark{three}Second.\\par\\vfill\\eject Third."}),
    [](const ::testing::TestParamInfo<Differential>& info) { return std::string(info.param.name); });

// Two whole runs in one process from the same format must give byte-equal DVI and log, so nothing
// the first run sets may carry into the second.
TEST(EngineRuns, TwoRunsInARowGiveTheSameDvi)
{
    const std::string source = "Hello $x^2$ \\vfill\\eject again\n\\bye\n";
    EngineRun first = run_engine(plain_format(), source);
    EngineRun second = run_engine(plain_format(), source);
    ASSERT_EQ(first.exit_code, 0);
    ASSERT_FALSE(first.dvi.empty());
    EXPECT_EQ(first.dvi, second.dvi);
    EXPECT_EQ(first.log, second.log);
}

TEST(EngineRuns, LogHasTheBannerAndTheFormatIdentifier)
{
    EngineRun run = run_engine(plain_format(), "x\\bye\n");
    // rfind from position 0 can only match at the start, so the banner must be the log's very
    // first text. The second check asks for a one-page DVI.
    EXPECT_EQ(run.log.rfind("This is PlenkTeX, Version 3.1415926 (preloaded format=plain 1776.7.4)", 0), 0u) << run.log;
    EXPECT_NE(run.log.find("Output written on texput.dvi (1 page"), std::string::npos) << run.log;
}

TEST(EngineRuns, ASourceWithoutEndStopsWithAFatalError)
{
    // Without \bye the source ends in batch mode with no more input to read. This is a fatal stop,
    // and the engine reports it with a nonzero exit code.
    EngineRun run = run_engine(plain_format(), "Hello");
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.log.find("*** (job aborted, no legal \\end found)"), std::string::npos) << run.log;
}

// A macro use that is abandoned (its delimiter missing, or a paragraph ending inside an
// argument) ends the scanning of its arguments: an \outer macro that follows is not
// "forbidden" inside an argument that is no longer being read.
TEST(EngineRuns, AnAbandonedMacroUseEndsTheScanningOfItsArguments)
{
    // \T requires a period after it and gets x, while \p's argument meets \par, so each use is
    // abandoned with an error. \o, declared outer, then follows. It must cause neither a
    // forbidden-control-sequence error nor the flood of errors that ends at a hundred.
    for (const char* use : {"\\T x\\o", "\\p\\par\\o"}) {
        EngineRun run = run_engine(plain_format(),
                                   std::string("\\def\\T.{}\\def\\p#1{}\\outer\\def\\o{}") + use + "\n\\bye\n");
        EXPECT_EQ(run.exit_code, 0) << use;
        EXPECT_EQ(run.log.find("Forbidden control sequence"), std::string::npos) << use << "\n" << run.log;
        EXPECT_EQ(run.log.find("That makes 100 errors"), std::string::npos) << use << "\n" << run.log;
    }
}

// The statistics and tracing that only the torture-test build keeps are not printed by
// the program's engine, whatever the source asks for.
TEST(EngineRuns, StatisticsAndTheirTracingAreLeftOut)
{
    // Every tracing parameter that would report the line breaker, the page builder, restores and
    // statistics is switched on, and a group makes restores happen.
    EngineRun run = run_engine(plain_format(),
                               "\\tracingonline1 \\tracingparagraphs1 \\tracingpages1 \\tracingrestores1 "
                               "\\tracingstats2 {\\count1=5 Some words in a paragraph.\\par}\\vfill\\eject\n\\bye\n");
    EXPECT_EQ(run.exit_code, 0);
    for (const char* absent : {"@firstpass", "@secondpass", "% t=", "%% goal height", "{restoring", "{retaining",
                               "Memory usage", "Here is how much of TeX's memory you used"})
        EXPECT_EQ(run.log.find(absent), std::string::npos) << absent << "\n" << run.log;
    // Leaving out the statistics must not cut the ordinary end-of-run line.
    EXPECT_NE(run.log.find("Output written on texput.dvi"), std::string::npos) << run.log;
}

TEST(WideCharacter, ShowboxShowsItsNameAndCode)
{
    // A \widechar sits in a zero-size hbox of its own, and the box display prints it with its
    // number.
    EngineRun run = run_engine(plain_format(), "\\setbox0\\hbox{\\widechar937}\\showbox0 \\bye\n");
    ASSERT_EQ(run.exit_code, 0) << run.log;
    EXPECT_NE(run.log.find("> \\box0=\n\\hbox(0.0+0.0)x0.0\n.\\hbox(0.0+0.0)x0.0\n..\\widechar 937\n"),
              std::string::npos)
        << run.log;
}

TEST(WideCharacter, UsesTheLowSixteenBitsOfTheCode)
{
    // 65601 is 65536 + 65, so keeping the low sixteen bits leaves 65.
    EngineRun run = run_engine(plain_format(), "\\setbox0\\hbox{\\widechar65601}\\showbox0 \\bye\n");
    EXPECT_NE(run.log.find("..\\widechar 65\n"), std::string::npos) << run.log;
}

TEST(WideCharacter, InVerticalModeStartsAnIndentedParagraph)
{
    // The paragraph opens with plain's 20pt indent box, followed by the character's zero-size
    // hbox.
    EngineRun run = run_engine(plain_format(), "\\widechar66\\showlists \\bye\n");
    ASSERT_EQ(run.exit_code, 0) << run.log;
    EXPECT_NE(run.log.find("### horizontal mode entered at line 1\n\\hbox(0.0+0.0)x20.0\n"
                           "\\hbox(0.0+0.0)x0.0\n.\\widechar 66\n"),
              std::string::npos)
        << run.log;
}

TEST(WideCharacter, IsAnErrorInMathMode)
{
    EngineRun run = run_engine(plain_format(), "$\\widechar67$\\bye\n");
    EXPECT_NE(run.log.find("! You can't use `\\widechar' in math mode."), std::string::npos) << run.log;
}

TEST(WideCharacter, IsWrittenAsPut2AfterItsFont)
{
    EngineRun run = run_engine(plain_format(), "\\noindent\\widechar937\\bye\n");
    ASSERT_EQ(run.exit_code, 0) << run.log;
    // The font of the character (cmr10, the first font plain loads: DVI number 0) is
    // selected with fnt_num_0 before put2 with the code's two bytes.
    std::size_t put = run.dvi.find(std::string("\x86\x03\xA9", 3));
    ASSERT_NE(put, std::string::npos);
    // Looks back from put2 for the latest fnt_num_0. Fewer than 12 bytes between them ties that
    // selection to this character.
    std::size_t select = run.dvi.rfind('\xAB', put);
    ASSERT_NE(select, std::string::npos);
    EXPECT_LT(put - select, 12u);
}

TEST(RunBudget, ALoopingSourceEndsWithACapacityError)
{
    // The budget is lowered so the loop hits it quickly. It is set back to the default straight
    // after the run so later runs keep the usual limit, and the log names the limit that was hit.
    texwx::tex_set_token_budget(100000);
    EngineRun run = run_engine(plain_format(), "\\def\\a{\\a}\\a\n\\bye\n");
    texwx::tex_set_token_budget(texwx::tex_default_token_budget);
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.log.find("! TeX capacity exceeded, sorry [token budget=100000]."), std::string::npos) << run.log;
}

TEST(RunBudget, ARealDocumentStaysFarBelowTheBudget)
{
    EngineRun run = run_engine(plain_format(), "Hello $x^2$\\bye\n");
    ASSERT_EQ(run.exit_code, 0);
    // tex_tokens_read counts the tokens of the run just made. A short document uses under a
    // thousandth of the default budget.
    EXPECT_LT(texwx::tex_tokens_read(), texwx::tex_default_token_budget / 1000);
}

// A source with a format-making command, and one line its log must contain.
struct MakerCommand {
    const char* source;
    const char* expected;
};

class FormatMakerCommandsInARun : public ::testing::TestWithParam<MakerCommand> {};

TEST_P(FormatMakerCommandsInARun, AreRefusedAndTheRunGoesOn)
{
    // Each command is refused with a message, and the run still ends with exit code 0.
    EngineRun run = run_engine(plain_format(), GetParam().source);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.log.find(GetParam().expected), std::string::npos) << run.log;
}

// The patterns source appears twice: once for the refusal and once to show that the page after it
// still ships. \dump ends the job itself, since its source has no \bye yet exits with 0.
INSTANTIATE_TEST_SUITE_P(
    Commands, FormatMakerCommandsInARun,
    ::testing::Values(MakerCommand{"\\patterns{a1b}after\\bye\n", "! Patterns can be loaded only by INITEX."},
                      MakerCommand{"\\patterns{a1b}after\\bye\n", "Output written on texput.dvi (1 page"},
                      MakerCommand{"x\\dump\n", "(\\dump is performed only by INITEX)"}));

} // namespace
