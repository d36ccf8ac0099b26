// Line breaking and hyphenation: a paragraph breaks where Debian's TeX breaks
// it, and words are hyphenated by a small pattern trie and the exception
// dictionary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "test_environment.h"
#include "tex_engine_state_support.h"
#include "tex_initex/tex_initex_harness.h"

namespace {

using namespace engine_state_test;

// The words of the test paragraph, lower case, with no ligature or kern between
// their letters in cmr10 (checked below), so that a list built letter by letter
// is the list TeX's main loop builds.
const char* const paragraph_text = "the riddles of reels slide aside as six idle riders resided in deserted sheds "
                                   "while sleek seals sized the tides near sliding dire sleds her desire is a silly "
                                   "rule made in eerie fields her sister seized sixteen lilies and left a jester "
                                   "seller in a daze their eldest rider sells rises slides and hides the eel sled "
                                   "since idle deer are lesser riders in lieu of sleds sizzle drizzle sires ride";

// For each word, walks the cmr10 lig/kern program of every letter but the last. The word is
// dropped if any step names the following letter, whether that step is a ligature or a kern.
std::vector<std::string> usable_words(internal_font_number f)
{
    std::vector<std::string> out;
    std::istringstream in(paragraph_text);
    std::string w;
    while (in >> w) {
        bool ok = true;
        for (std::size_t k = 0; k + 1 < w.size() && ok; ++k) {
            four_quarters ci = char_info(f, static_cast<unsigned char>(w[k]));
            if (char_tag(ci) != lig_tag)
                continue;
            integer a = lig_kern_start(f, ci);
            four_quarters q = font_info[a].qqqq;
            // A first instruction whose skip byte exceeds stop_flag redirects to the real start of
            // the program.
            if (skip_byte(q) > stop_flag())
                q = font_info[a = lig_kern_restart(f, q)].qqqq;
            for (;;) {
                // An instruction counts only if its skip byte is at most stop_flag; larger ones
                // are not real steps.
                if (next_char(q) == static_cast<unsigned char>(w[k + 1]) && skip_byte(q) <= stop_flag())
                    ok = false;
                // A skip byte of stop_flag or more ends the program; otherwise skip_byte + 1 words
                // are skipped to reach the next step.
                if (skip_byte(q) >= stop_flag())
                    break;
                a = a + skip_byte(q) + 1;
                q = font_info[a].qqqq;
            }
        }
        if (ok)
            out.push_back(w);
    }
    return out;
}

struct LineReport {
    std::string kind; // Loose, Tight, Underfull, Overfull
    // Badness digits, or the excess without its unit (for "1.5pt too wide" this holds "1.5").
    std::string amount;
    std::string text;
    bool operator==(const LineReport&) const = default;
};

std::ostream& operator<<(std::ostream& os, const LineReport& r)
{
    return os << r.kind << " (" << r.amount << ") " << r.text;
}

// The box reports of a log: kind, badness or excess, and the short display of
// the line (joined across the log's line breaks).
std::vector<LineReport> reports_of(const std::string& log)
{
    std::vector<LineReport> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // "Loose \hbox (badness 12) ..." or "Overfull \hbox (1.5pt too wide) ..."
        auto kind_end = line.find(" \\hbox (");
        if (kind_end == std::string::npos)
            continue;
        std::string kind = line.substr(0, kind_end);
        if (kind != "Loose" && kind != "Tight" && kind != "Underfull" && kind != "Overfull")
            continue;
        // Eight characters skip " \hbox (" itself.
        std::string rest = line.substr(kind_end + 8);
        // rfind at position 0 tests whether rest starts with "badness "; the amount then runs to
        // the first character that is neither a digit nor a dot.
        if (rest.rfind("badness ", 0) == 0)
            rest = rest.substr(8);
        LineReport r{kind, rest.substr(0, rest.find_first_not_of("0123456789.")), ""};
        // Gathers the following log lines until a blank line or the "\hbox(" line of the box
        // display. The line that ends the loop is consumed and not scanned as a report.
        while (std::getline(in, line) && !line.empty() && line.rfind("\\hbox(", 0) != 0)
            r.text += line;
        out.push_back(r);
    }
    return out;
}

// Plain TeX's paragraph values. The exception is \hbadness=-1, which makes hpack report every line
// set with finite stretch or shrink. The last line stretches with \parfillskip's fil glue and so
// gets no report.
void set_plain_paragraph_parameters(scaled hsize_value)
{
    pretolerance() = 100;
    tolerance() = 200;
    line_penalty() = 10;
    hyphen_penalty() = 50;
    ex_hyphen_penalty() = 50;
    club_penalty() = 150;
    widow_penalty() = 150;
    broken_penalty() = 100;
    adj_demerits() = 10000;
    double_hyphen_demerits() = 10000;
    final_hyphen_demerits() = 5000;
    hbadness() = -1;
    hfuzz() = pt / 10;
    hsize() = hsize_value;
    overfull_rule() = 5 * pt;
    // \parfillskip is 0pt plus 1fil; the spec is new, so the engine's zero_glue is left untouched.
    pointer pfs = new_spec(zero_glue);
    stretch(pfs) = unity;
    stretch_order(pfs) = fil;
    par_fill_skip() = pfs;
    pointer bs = new_spec(zero_glue);
    width(bs) = 12 * pt;
    baseline_skip() = bs;
}

// Starts a paragraph (no indentation) whose hyphenation minima are l and r.
void begin_paragraph(int l, int r)
{
    // TeX keeps the hyphenation minima of a paragraph in prev_graf as (l*64 + r)*65536. For l=2
    // and r=3 this is 131*65536 = 8585216. No indentation box is appended.
    push_nest();
    mode() = hmode;
    space_factor() = 1000;
    clang() = 0;
    prev_graf() = (l * 64 + r) * 65536;
}

// p may head a chain of nodes, so tail is advanced to the chain's last node.
void append(pointer p)
{
    link(tail()) = p;
    tail() = p;
    while (link(tail()) != null)
        tail() = link(tail());
}

void append_word(internal_font_number f, const std::string& w)
{
    for (char c : w)
        append(char_node(f, static_cast<unsigned char>(c)));
}

pointer interword_glue(internal_font_number f)
{
    // Interword glue comes straight from the font's space, stretch and shrink. That is the glue
    // TeX uses at space factor 1000, which begin_paragraph sets.
    return glue_node_of(space(f), space_stretch(f), normal, space_shrink(f), normal);
}

// The lines that line_break appended to the vertical list.
std::vector<pointer> lines_on_contrib_list()
{
    std::vector<pointer> out;
    // Glue and penalties between the lines, and any character nodes, are skipped.
    for (pointer p = link(contrib_head); p != null; p = link(p))
        if (!is_char_node(p) && type(p) == hlist_node)
            out.push_back(p);
    return out;
}

class LineBreaking : public ::testing::Test {
protected:
    internal_font_number f = null_font;

    void SetUp() override
    {
        // Each test, and each explicit SetUp call, starts from a fresh engine. The font gets the
        // identifier tenrm so box displays print "\tenrm" as plain's do. take_log is called here
        // so that later calls return only what the test itself logs.
        start_engine();
        if (!serve_cm_tfm("cmr10"))
            GTEST_SKIP() << "texlive-base's cmr10.tfm is not installed";
        f = load_font("cmr10");
        text(font_id_base + f) = make_tex_string("tenrm");
        hyphen_char[f] = '-';
        take_log();
    }
};

TEST_F(LineBreaking, ParagraphBreaksWhereTexBreaksIt)
{
    std::vector<std::string> words = usable_words(f);
    // The filter must leave enough words for several lines at each width.
    ASSERT_GT(words.size(), 60u);
    std::string joined;
    for (const auto& w : words)
        joined += (joined.empty() ? "" : " ") + w;

    for (int width_pt : {150, 200, 288}) {
        SCOPED_TRACE("hsize " + std::to_string(width_pt) + "pt");
        // What Debian's TeX reports for this paragraph with plain's parameters.
        auto dir = std::filesystem::absolute(qmtest::make_temp_dir("para"));
        // Minima of 63 on both sides keep Debian's run from hyphenating any of these short words.
        // begin_paragraph(63, 63) does the same here, and \noindent matches the missing
        // indentation box.
        qmtest::write_file(dir / "para.tex", "\\hsize=" + std::to_string(width_pt) +
                                                 "pt \\hbadness=-1 \\lefthyphenmin=63 \\righthyphenmin=63\n"
                                                 "\\noindent " +
                                                 joined + "\\par\n\\bye\n");
        auto run = qmtest::run_program({"tex", "-interaction=batchmode", "para.tex"}, dir);
        // A status of -1, or no log, means the system tex could not run, so the comparison is
        // skipped.
        if (run.status == -1 || !std::filesystem::exists(dir / "para.log"))
            GTEST_SKIP() << "Debian's tex is needed";
        std::vector<LineReport> expected = reports_of(qmtest::read_file(dir / "para.log"));
        ASSERT_GT(expected.size(), 3u);

        // The engine is restarted for every width, so the font must be loaded again and given its
        // identifier again.
        start_engine();
        serve_cm_tfm("cmr10");
        f = load_font("cmr10");
        text(font_id_base + f) = make_tex_string("tenrm");
        set_plain_paragraph_parameters(width_pt * pt);
        begin_paragraph(63, 63);
        for (std::size_t k = 0; k < words.size(); ++k) {
            if (k > 0)
                append(interword_glue(f));
            append_word(f, words[k]);
        }
        line_break(widow_penalty());
        std::vector<LineReport> got = reports_of(take_log());
        EXPECT_EQ(got, expected);
        // The last line is set with fil glue and gets no report, so there is one more line than
        // reports.
        EXPECT_EQ(lines_on_contrib_list().size(), expected.size() + 1) << "every line but the last is reported";
        // After line_break, prev_graf holds the number of lines and no longer the packed minima.
        EXPECT_EQ(prev_graf(), integer(expected.size() + 1));
        for (pointer line : lines_on_contrib_list())
            EXPECT_EQ(width(line), width_pt * pt);
    }
}

TEST_F(LineBreaking, ParagraphWithoutGlueIsOneOverfullLine)
{
    // A single 21-letter word with no glue offers no break, so it becomes one line wider than the
    // 20pt measure.
    set_plain_paragraph_parameters(20 * pt);
    begin_paragraph(2, 3);
    append_word(f, "riddlesriddlesriddles");
    line_break(widow_penalty());
    auto lines = lines_on_contrib_list();
    ASSERT_EQ(lines.size(), 1u);
    std::string log = take_log();
    EXPECT_NE(log.find("Overfull \\hbox ("), std::string::npos) << log;
    EXPECT_EQ(prev_graf(), 1);
}

TEST_F(LineBreaking, Passes)
{
    // The same paragraph breaks the same way whether the first pass runs or not,
    // when the first pass finds a feasible set of breaks.
    std::vector<std::vector<std::string>> results;
    // A \pretolerance of -1 skips the first pass. The minima of 63 stop the second pass from
    // hyphenating, so both passes choose among the same breakpoints.
    for (integer pre : {100, -1}) {
        start_engine();
        serve_cm_tfm("cmr10");
        f = load_font("cmr10");
        set_plain_paragraph_parameters(200 * pt);
        pretolerance() = pre;
        begin_paragraph(63, 63);
        auto words = usable_words(f);
        for (std::size_t k = 0; k < words.size(); ++k) {
            if (k > 0)
                append(interword_glue(f));
            append_word(f, words[k]);
        }
        line_break(widow_penalty());
        std::vector<std::string> widths;
        for (pointer line : lines_on_contrib_list())
            widths.push_back(std::to_string(glue_set(line)));
        results.push_back(widths);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(LineBreaking, LineWidthsFollowHangIndent)
{
    set_plain_paragraph_parameters(200 * pt);
    hang_indent() = 30 * pt;
    hang_after() = -2;
    begin_paragraph(63, 63);
    auto words = usable_words(f);
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0)
            append(interword_glue(f));
        append_word(f, words[k]);
    }
    line_break(widow_penalty());
    auto lines = lines_on_contrib_list();
    ASSERT_GT(lines.size(), 3u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(width(lines[k]), k < 2 ? 170 * pt : 200 * pt) << "line " << k;
        EXPECT_EQ(shift_amount(lines[k]), k < 2 ? 30 * pt : 0) << "line " << k;
    }
}

// ---- hyphenation -----------------------------------------------------------

// Packs patterns such as "d1l" or ".ri1d" for language 0 into the engine's trie:
// every node gets its own block of 257 entries, and unused entries hold a
// character that never matches their position.
void load_patterns(const std::vector<std::string>& patterns)
{
    // A plain tree of the patterns; it is packed into the engine's arrays below.
    struct Node {
        std::map<int, int> children;          // character -> node index
        std::vector<std::pair<int, int>> ops; // (distance, value)
    };
    std::vector<Node> nodes(1);
    for (const auto& pat : patterns) {
        std::vector<int> letters;
        // digits has one entry more than letters: digits[i] is the digit before letter i, and the
        // last entry is the digit after the final letter. For "d1l", letters are d and l and
        // digits are 0,1,0.
        std::vector<int> digits(1, 0);
        for (char ch : pat) {
            if (ch >= '0' && ch <= '9') {
                digits.back() = ch - '0';
            } else {
                // A dot becomes character 0, the word-boundary marker, and letters go through
                // \lccode as the engine's own pattern reader does.
                letters.push_back(ch == '.' ? 0 : lc_code(static_cast<unsigned char>(ch)));
                digits.push_back(0);
            }
        }
        int n = 0;
        for (int c : letters) {
            auto it = nodes[n].children.find(c);
            if (it == nodes[n].children.end()) {
                nodes.push_back({});
                it = nodes[n].children.emplace(c, int(nodes.size() - 1)).first;
            }
            n = it->second;
        }
        int k = int(letters.size());
        // Each digit is stored with its distance from the end of the pattern. For "d1l", k = 2 and
        // the 1 at i = 1 gives the op (1, 1).
        for (int i = 0; i <= k; ++i)
            if (digits[i] > 0)
                nodes[n].ops.emplace_back(k - i, digits[i]);
    }
    for (auto& t : trie)
        t = two_halves{};
    std::vector<int> base(nodes.size());
    // Blocks start at 300, leaving the low entries free, among them entry 1 for the root.
    int next_base = 300;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        base[k] = next_base;
        next_base += 257;
    }
    int op_count = 0;
    op_start[0] = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        for (int c = 0; c <= 256; ++c)
            trie_char(base[k] + c) = quarterword((c + 1) & 0xff);
        for (auto [c, child] : nodes[k].children) {
            int z = base[k] + c;
            trie_char(z) = quarterword(c);
            // The entry leading to a child carries that child's ops as a chain through hyf_next,
            // ended by 0. Op numbers start at 1, and op_start[0] = 0 leaves them unshifted.
            trie_link(z) = base[child];
            int head = 0;
            for (auto [dist, value] : nodes[child].ops) {
                ++op_count;
                hyf_distance[op_count] = small_number(dist);
                hyf_num[op_count] = small_number(value);
                hyf_next[op_count] = quarterword(head);
                head = op_count;
            }
            trie_op(z) = quarterword(head);
        }
    }
    // The root of language 0.
    trie_char(1) = 0;
    trie_link(1) = base[0];
    trie_op(1) = 0;
}

// Enters an exception such as "ridle-size" for language 0 directly into the
// dictionary, the way \hyphenation stores it.
void add_exception(const std::string& word)
{
    std::vector<int> letters;
    pointer positions = null;
    for (char ch : word) {
        if (ch == '-') {
            // Each hyphen pushes the count of letters before it onto the front of the list.
            // "ridle-size" gives one node with info 5.
            pointer q = get_avail();
            link(q) = positions;
            info(q) = halfword(letters.size());
            positions = q;
        } else {
            letters.push_back(lc_code(static_cast<unsigned char>(ch)));
        }
    }
    letters.push_back(0); // the language
    integer h = 0;
    for (int c : letters) {
        // The hash runs over the lowercased letters and then the language code, and each character
        // also goes into the string pool as the stored word.
        h = (h + h + c) % hyph_size;
        append_char(c);
    }
    str_number s = make_string();
    // Takes the first empty slot at or below h, wrapping from 0 to hyph_size. A word entered twice
    // therefore gets a second slot.
    while (hyph_word[h] != 0)
        h = h > 0 ? h - 1 : hyph_size;
    hyph_word[h] = s;
    hyph_list[h] = positions;
    ++hyph_count;
}

// The word as it stands after line breaking, with "-" where a discretionary
// hyphen was inserted.
std::string hyphenated_word()
{
    // Any result other than exactly one line is returned as a line count, so a test case fails
    // visibly.
    auto lines = lines_on_contrib_list();
    if (lines.size() != 1)
        return "(lines: " + std::to_string(lines.size()) + ")";
    std::string out;
    for (pointer p = list_ptr(lines[0]); p != null; p = link(p)) {
        if (is_char_node(p))
            out += char(character(p));
        else if (type(p) == disc_node) {
            pointer pre = pre_break(p);
            // Discretionaries whose pre-break text is not a single '-' character show as "?"; glue
            // and other nodes are left out.
            out += (pre != null && is_char_node(pre) && character(pre) == '-') ? "-" : "?";
        }
    }
    return out;
}

TEST_F(LineBreaking, HyphenationWithASmallTrie)
{
    struct Case {
        std::vector<std::string> patterns;
        std::vector<std::string> exceptions;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{}, {}, "ridlesize"},
        {{"d1l"}, {}, "rid-lesize"},
        {{"d1l", "s1i"}, {}, "rid-les-ize"},
        {{"d1l", "id2l"}, {}, "ridlesize"}, // the larger value wins; even means no
        {{"i1d"}, {}, "ri-dlesize"},        // after two letters: \lefthyphenmin=2 allows it
        {{"r1i"}, {}, "ridlesize"},         // after one letter: too close to the start
        {{"z1e"}, {}, "ridlesize"},         // one letter before the end: \righthyphenmin=3
        {{".ri1d"}, {}, "ri-dlesize"},      // anchored at the start of the word
        {{".id1l"}, {}, "ridlesize"},       // anchored, but the word does not start so
        {{"e1s", "ize."}, {}, "ridle-size"},
        {{"d1l"}, {"ridle-size"}, "ridle-size"}, // the dictionary overrides the patterns
        {{"d1l"}, {"rid-dle"}, "rid-lesize"},    // another word in the dictionary changes nothing
    };
    for (const auto& c : cases) {
        std::string what;
        for (const auto& p : c.patterns)
            what += p + " ";
        for (const auto& e : c.exceptions)
            what += "[" + e + "] ";
        // Re-running SetUp gives every case a fresh engine, so patterns and exceptions from one
        // case never reach the next.
        SetUp();
        load_patterns(c.patterns);
        for (const auto& e : c.exceptions)
            add_exception(e);
        // A 500pt line holds the word on a single line, and \pretolerance=-1 forces the
        // hyphenating pass. That pass only considers words that follow glue, hence the glue before
        // the word.
        set_plain_paragraph_parameters(500 * pt);
        pretolerance() = -1; // straight to the pass that hyphenates
        begin_paragraph(2, 3);
        append(interword_glue(f));
        append_word(f, "ridlesize");
        line_break(widow_penalty());
        EXPECT_EQ(hyphenated_word(), c.expected) << what;
    }
}

TEST_F(LineBreaking, HyphenBreaksAnOtherwiseOverfullLine)
{
    load_patterns({"d1l"});
    set_plain_paragraph_parameters(0);
    // The first line can take "seed rid-" but not the whole word.
    begin_paragraph(2, 3);
    append_word(f, "seed");
    append(interword_glue(f));
    append_word(f, "ridlesize");
    // seed_rid is the natural width of "seed", one space and "rid-", so \hsize is exactly the
    // first line's width when it breaks at the hyphen.
    scaled seed_rid = 0;
    for (char ch : std::string("seed rid-")) {
        if (ch == ' ')
            seed_rid += space(f);
        else
            seed_rid += char_width(f, char_info(f, static_cast<unsigned char>(ch)));
    }
    hsize() = seed_rid;
    pretolerance() = -1;
    // \tolerance=10000 accepts any badness, so the whole word on the second line cannot fail the
    // pass.
    tolerance() = 10000;
    line_break(widow_penalty());
    auto lines = lines_on_contrib_list();
    ASSERT_EQ(lines.size(), 2u);
    std::string first;
    for (pointer p = list_ptr(lines[0]); p != null; p = link(p))
        if (is_char_node(p))
            first += char(character(p));
    EXPECT_EQ(first, "seedrid-");
    // After a hyphenated line comes \brokenpenalty (plus the club and widow penalties here).
    pointer pen = link(lines[0]);
    // Glue such as \baselineskip may come before the penalty, so the walk skips to the first
    // penalty node.
    while (pen != null && (is_char_node(pen) || type(pen) != penalty_node))
        pen = link(pen);
    ASSERT_NE(pen, null);
    EXPECT_EQ(penalty(pen), 150 + 150 + 100);
}

} // namespace

// ---- \hyphenation, read from input ------------------------------------------

namespace {

using namespace engine_state_test;

// Runs the \hyphenation commands of `source` through new_hyph_exceptions.
void read_exceptions(InitexHarness&)
{
    // Reads expanded tokens and ignores everything except \hyphenation (hyph_data with chr 0),
    // handing each one to new_hyph_exceptions. The loop ends at a relax token with chr 1000, which
    // the callers' sources end with.
    for (;;) {
        get_x_token();
        if (cur_cmd == hyph_data && cur_chr == 0)
            new_hyph_exceptions();
        else if (cur_cmd == relax && cur_chr == 1000)
            return; // \endtest
    }
}

// Hyphenates `word` after the exceptions of `source` have been entered.
std::string with_exceptions(const std::string& source, const std::string& word, int l, int r,
                            std::string* log = nullptr)
{
    // The exceptions are entered before cmr10 is loaded, and the font comes from the TFM bytes
    // added to the harness.
    InitexHarness harness(source + "\\endtest");
    read_exceptions(harness);
    std::ifstream in(cm_tfm_dir() + "cmr10.tfm", std::ios::binary);
    harness.add_file("cmr10.tfm", std::string(std::istreambuf_iterator<char>(in), {}));
    // A size of -1000 asks for the font at its design size, scaled 1000.
    internal_font_number f = read_font_info(null_cs, make_tex_string("cmr10"), S(""), -1000);
    hyphen_char[f] = '-';
    set_plain_paragraph_parameters(500 * pt);
    pretolerance() = -1;
    begin_paragraph(l, r);
    append(interword_glue(f));
    append_word(f, word);
    line_break(widow_penalty());
    if (log)
        *log = harness.log();
    return hyphenated_word();
}

TEST(HyphenationExceptions, EnteredWordsHyphenateAsGiven)
{
    std::ifstream probe(cm_tfm_dir() + "cmr10.tfm");
    if (!probe)
        GTEST_SKIP() << "texlive-base's cmr10.tfm is not installed";
    struct Case {
        const char* source;
        const char* word;
        int l, r;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"\\hyphenation{ta-ble}", "table", 2, 2, "ta-ble"},
        {"\\hyphenation{ta-ble}", "tables", 2, 2, "tables"}, // only the word itself
        {"\\hyphenation{Ta-ble}", "table", 2, 2, "ta-ble"},  // stored in lower case
        {"\\hyphenation{t-a-b-l-e}", "table", 1, 1, "t-a-b-l-e"},
        {"\\hyphenation{t-a-b-l-e}", "table", 2, 3, "ta-ble"},                   // the minima still apply
        {"\\hyphenation{ta-ble}\\hyphenation{tab-le}", "table", 1, 1, "tab-le"}, // the later entry wins
        {"\\hyphenation{tab-le ta-ble}", "table", 1, 1, "ta-ble"},
        {"\\hyphenation{riddle ta-ble}", "table", 1, 1, "ta-ble"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(with_exceptions(c.source, c.word, c.l, c.r), c.expected) << c.source << " " << c.word;
    }
}

TEST(HyphenationExceptions, LanguageIsPartOfTheEntry)
{
    std::ifstream probe(cm_tfm_dir() + "cmr10.tfm");
    if (!probe)
        GTEST_SKIP() << "texlive-base's cmr10.tfm is not installed";
    InitexHarness harness("\\hyphenation{ta-ble}\\endtest");
    // The current language is 5 while the list is read, so the entry's extra character must be 5.
    language() = 5;
    read_exceptions(harness);
    ASSERT_EQ(hyph_count, 1);
    str_number s = 0;
    // The loop includes slot hyph_size, which is a valid slot of the table.
    for (integer h = 0; h <= hyph_size; ++h)
        if (hyph_word[h] != 0)
            s = hyph_word[h];
    ASSERT_NE(s, 0);
    // Five letters plus one language code.
    ASSERT_EQ(length(s), 6);
    EXPECT_EQ(str_pool[str_start[s] + 5], 5) << "the language code follows the letters";
}

TEST(HyphenationExceptions, ErrorsInTheList)
{
    std::ifstream probe(cm_tfm_dir() + "cmr10.tfm");
    if (!probe)
        GTEST_SKIP() << "texlive-base's cmr10.tfm is not installed";
    std::string log;
    // The digit is reported and dropped, so the entry still holds ta-ble.
    EXPECT_EQ(with_exceptions("\\hyphenation{ta-b1le}", "table", 1, 1, &log), "ta-ble");
    EXPECT_NE(log.find("! Not a letter."), std::string::npos) << log;
    // The entry before \relax is kept even though the rest of the list is flushed; log is
    // overwritten by the second call.
    EXPECT_EQ(with_exceptions("\\hyphenation{ta-ble\\relax}", "table", 1, 1, &log), "ta-ble");
    EXPECT_NE(log.find("! Improper \\hyphenation will be flushed."), std::string::npos) << log;
}

} // namespace
