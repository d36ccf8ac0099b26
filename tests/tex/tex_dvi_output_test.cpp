// DVI output: the bytes ship_out writes for hand-built boxes (preamble, pages,
// fonts, specials, wide characters) and the postamble, checked by decoding the
// commands and by Debian's dvitype.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_environment.h"
#include "tex_engine_state_support.h"

namespace {

using namespace engine_state_test;

// One decoded DVI command.
struct Cmd {
    // The opcode byte, 0 to 255.
    int op = 0;
    // Operands in the order the format lists them, each read signed or unsigned as its opcode
    // requires.
    std::vector<long long> args;
    std::string text; // special text or font name
};

struct Dvi {
    std::vector<Cmd> pre;
    // Each inner vector runs from its bop to its eop inclusive.
    std::vector<std::vector<Cmd>> pages; // each from bop to eop
    std::vector<Cmd> post;               // post .. post_post
    // Number of 223 padding bytes after post_post.
    std::size_t trailer_223 = 0;
    // Set only when the whole input decoded with no bytes left over.
    bool ok = false;
    std::string error;
};

// Reads n bytes big-endian and advances at; it throws before moving at when fewer than n remain.
// For signed widths under 8 the top bit is sign-extended: one byte 0xFF gives 255 − 256 = −1.
long long be(const std::string& b, std::size_t& at, int n, bool is_signed)
{
    if (at + std::size_t(n) > b.size())
        throw std::runtime_error("truncated");
    unsigned long long v = 0;
    for (int k = 0; k < n; ++k)
        v = v << 8 | uint8_t(b[at++]);
    if (is_signed && n < 8 && (v >> (8 * n - 1)) & 1)
        return (long long)v - (1LL << (8 * n));
    return (long long)v;
}

Cmd decode_one(const std::string& b, std::size_t& at)
{
    Cmd c;
    // b.at throws std::out_of_range at the end of the input, which decode catches like any other
    // error.
    c.op = uint8_t(b.at(at++));
    int op = c.op;
    auto arg = [&](int n, bool s) { c.args.push_back(be(b, at, n, s)); };
    auto text = [&](long long len) {
        if (at + std::size_t(len) > b.size())
            throw std::runtime_error("truncated text");
        c.text += b.substr(at, std::size_t(len));
        at += std::size_t(len);
    };
    // Opcodes without operands: set_char 0–127, nop, eop, push, pop, w0, x0, y0, z0, and fnt_num
    // 171–234.
    if (op <= 127 || op == 138 || op == 140 || op == 141 || op == 142 || op == 147 || op == 152 || op == 161 ||
        op == 166 || (op >= 171 && op <= 234)) {
    } else if (op >= 128 && op <= 131)
        arg(op - 127, false);
    else if (op == 132 || op == 137) {
        // set_rule and put_rule: height, then width, each a signed 4-byte value.
        arg(4, true);
        arg(4, true);
    } else if (op >= 133 && op <= 136)
        arg(op - 132, false);
    else if (op == 139) {
        // bop: \count0 to \count9, then the pointer to the previous bop.
        for (int k = 0; k < 11; ++k)
            arg(4, true);
    } else if (op >= 143 && op <= 146)
        arg(op - 142, true);
    else if (op >= 148 && op <= 151)
        arg(op - 147, true);
    else if (op >= 153 && op <= 156)
        arg(op - 152, true);
    else if (op >= 157 && op <= 160)
        arg(op - 156, true);
    else if (op >= 162 && op <= 165)
        arg(op - 161, true);
    else if (op >= 167 && op <= 170)
        arg(op - 166, true);
    else if (op >= 235 && op <= 238)
        arg(op - 234, false);
    else if (op >= 239 && op <= 242) {
        // xxx1 to xxx4: the length operand takes 1 to 4 bytes (op − 238), and the special's text
        // follows it.
        arg(op - 238, false);
        text(c.args.back());
    } else if (op >= 243 && op <= 246) {
        // fnt_def1 to fnt_def4: the font number, then checksum, scale, design size, area length
        // and name length.
        arg(op - 242, false);
        arg(4, false);
        arg(4, true);
        arg(4, true);
        arg(1, false);
        arg(1, false);
        // The area and the name are read as one string; with an empty area, text is just the font
        // name.
        text(c.args[4] + c.args[5]);
    } else if (op == 247) {
        // pre: format id, num, den, mag, then the comment's length and the comment itself.
        arg(1, false);
        arg(4, true);
        arg(4, true);
        arg(4, true);
        arg(1, false);
        text(c.args.back());
    } else if (op == 248) {
        // post: pointer to the last bop, num, den, mag, largest height plus depth, largest width,
        // then stack depth and page count at 2 bytes each.
        for (int k = 0; k < 6; ++k)
            arg(4, true);
        arg(2, false);
        arg(2, false);
    } else if (op == 249) {
        // post_post: pointer to post, then the format id.
        arg(4, true);
        arg(1, false);
    } else
        throw std::runtime_error("undefined opcode " + std::to_string(op));
    // Opcodes 250–255 have already thrown above.
    return c;
}

// Expects exactly this layout: preamble, any number of bop..eop pages, post through post_post, and
// only 223 bytes after that; anything else ends up in error with ok left false.
Dvi decode(const std::string& b)
{
    Dvi d;
    try {
        std::size_t at = 0;
        d.pre.push_back(decode_one(b, at));
        for (;;) {
            Cmd c = decode_one(b, at);
            if (c.op == 139) {
                d.pages.push_back({c});
                // The closing eop is pushed separately because the loop test consumes it.
                while ((c = decode_one(b, at)).op != 140)
                    d.pages.back().push_back(c);
                d.pages.back().push_back(c);
            } else if (c.op == 248) {
                d.post.push_back(c);
                do {
                    c = decode_one(b, at);
                    d.post.push_back(c);
                } while (c.op != 249);
                break;
            } else {
                // A font definition between pages also lands here; the files built in these tests
                // keep their definitions inside pages.
                throw std::runtime_error("command outside a page: " + std::to_string(c.op));
            }
        }
        while (at < b.size() && uint8_t(b[at]) == 223) {
            ++d.trailer_223;
            ++at;
        }
        if (at != b.size())
            throw std::runtime_error("bytes after the trailer");
        d.ok = true;
    } catch (const std::exception& e) {
        d.error = e.what();
    }
    return d;
}

// Keeps commands whose opcode lies in [lo, hi], inclusive, in their original order.
std::vector<Cmd> with_op(const std::vector<Cmd>& cmds, int lo, int hi)
{
    std::vector<Cmd> out;
    for (const auto& c : cmds)
        if (c.op >= lo && c.op <= hi)
            out.push_back(c);
    return out;
}

// Runs dvitype on the bytes; returns its status and listing.
qmtest::RunResult run_dvitype(const std::string& bytes)
{
    auto dir = std::filesystem::absolute(qmtest::make_temp_dir("dvi"));
    qmtest::write_file(dir / "page.dvi", bytes);
    // dvitype runs in the temporary directory; callers read a status of −1 or empty output as the
    // program being absent.
    return qmtest::run_program({"dvitype", (dir / "page.dvi").string()}, dir);
}

class DviOutput : public ::testing::Test {
protected:
    // cmr10's internal number, loaded in SetUp.
    internal_font_number f = null_font;

    void SetUp() override
    {
        start_engine();
        if (!serve_cm_tfm("cmr10"))
            GTEST_SKIP() << "texlive-base's cmr10.tfm is not installed";
        f = load_font("cmr10");
        // The first font loaded is internal font 1; DVI numbers fonts from 0, one less than the
        // internal number.
        ASSERT_EQ(f, 1);
        text(font_id_base + f) = make_tex_string("tenrm");
        // Drains the log so each test only sees what its own shipping writes.
        take_log();
    }

    // A 2-word whatsit holding one wide character.
    pointer wide_char(internal_font_number font, int code)
    {
        // Two words: the first holds the whatsit type and subtype, the second the character code
        // in its link field and the font in its type field.
        pointer p = get_node(small_node_size);
        type(p) = whatsit_node;
        subtype(p) = wide_char_node;
        link(p + 1) = halfword(code);
        type(p + 1) = font;
        return p;
    }

    // The box the wide-character command builds: the whatsit alone, with the
    // measured size of the glyph.
    pointer wide_char_box(internal_font_number font, int code, scaled w)
    {
        pointer b = new_null_box();
        width(b) = w;
        height(b) = 7 * pt;
        list_ptr(b) = wide_char(font, code);
        return b;
    }

    pointer special(const std::string& text)
    {
        // A special whose text is a reference-counted token list, with one other_token per byte;
        // the cast to unsigned char keeps bytes above 127 from turning into negative token values.
        pointer p = get_node(write_node_size);
        type(p) = whatsit_node;
        subtype(p) = special_node;
        write_stream(p) = null;
        pointer ref = get_avail();
        token_ref_count(ref) = null;
        pointer t = ref;
        for (char ch : text) {
            link(t) = get_avail();
            t = link(t);
            info(t) = other_token + static_cast<unsigned char>(ch);
        }
        write_tokens(p) = ref;
        return p;
    }

    std::string ship(pointer list)
    {
        // hpack with 0 additional packs the list at its natural width; finish_dvi writes the
        // postamble and returns the file's bytes.
        ship_out(hpack(list, 0, additional));
        return finish_dvi();
    }
};

TEST_F(DviOutput, PageWithTextAndRuleIsAValidDviFile)
{
    pointer list = chain({char_node(f, 'H'), char_node(f, 'i'), glue_node_of(3 * pt, 0, normal, 0, normal),
                          rule_node_of(10 * pt, 2 * pt, pt)});
    // \count0 becomes the first bop operand, checked below.
    count(0) = 7;
    std::string bytes = ship(list);
    Dvi d = decode(bytes);
    ASSERT_TRUE(d.ok) << d.error;

    // Preamble: id 2, the ratio of sp to 10^-7 m, \mag, and the date comment.
    const Cmd& pre = d.pre[0];
    EXPECT_EQ(pre.op, 247);
    EXPECT_EQ(pre.args[0], 2);
    EXPECT_EQ(pre.args[1], 25400000);
    EXPECT_EQ(pre.args[2], 473628672);
    EXPECT_EQ(pre.args[3], 1000);
    EXPECT_EQ(pre.text, " TeX output 1776.07.04:1200");

    // One page: bop with \count0..9 and no previous page, then the contents.
    ASSERT_EQ(d.pages.size(), 1u);
    const auto& page = d.pages[0];
    EXPECT_EQ(page.front().args[0], 7);
    // args[10] is the previous-bop pointer, −1 on the first page.
    EXPECT_EQ(page.front().args[10], -1);
    auto defs = with_op(page, 243, 243);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].args[0], 0) << "internal font 1 is DVI font 0";
    // Scale and design size both equal 10pt because cmr10 is loaded at its design size.
    EXPECT_EQ(defs[0].args[2], 10 * pt);
    EXPECT_EQ(defs[0].args[3], 10 * pt);
    EXPECT_EQ(defs[0].text, "cmr10");
    EXPECT_EQ(with_op(page, 171, 171).size(), 1u);
    auto chars = with_op(page, 0, 127);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].op, 'H');
    EXPECT_EQ(chars[1].op, 'i');
    auto rules = with_op(page, 132, 132);
    ASSERT_EQ(rules.size(), 1u);
    // The rule was built with 2pt and 1pt as its vertical sizes, so its height operand is 3pt.
    EXPECT_EQ(rules[0].args[0], 3 * pt) << "height plus depth";
    EXPECT_EQ(rules[0].args[1], 10 * pt);

    // Postamble: last bop, sizes, one font definition, post_post, 4 to 7 bytes 223.
    ASSERT_GE(d.post.size(), 3u);
    EXPECT_EQ(d.post[0].args[0], 42) << "the bop follows the 15-byte preamble and its 27-byte comment";
    // post's args[4] and args[5] are the largest height plus depth and the largest width that the
    // engine tracked.
    EXPECT_EQ(d.post[0].args[4], max_v);
    EXPECT_EQ(d.post[0].args[5], max_h);
    EXPECT_EQ(d.post[0].args[7], 1) << "one page";
    EXPECT_EQ(d.post[1].op, 243);
    EXPECT_EQ(d.post.back().op, 249);
    EXPECT_EQ(d.post.back().args[1], 2);
    // The padding is between 4 and 7 bytes, enough to make the total length a multiple of 4.
    EXPECT_GE(d.trailer_223, 4u);
    EXPECT_LE(d.trailer_223, 7u);
    EXPECT_EQ(bytes.size() % 4, 0u);

    auto typed = run_dvitype(bytes);
    if (typed.status == -1 || typed.output.empty())
        GTEST_SKIP() << "dvitype is not installed";
    EXPECT_EQ(typed.status, 0) << typed.output;
    EXPECT_NE(typed.output.find("Font 0: cmr10"), std::string::npos) << typed.output;
    EXPECT_NE(typed.output.find("maxv=" + std::to_string(max_v)), std::string::npos) << typed.output;
    EXPECT_EQ(typed.output.find("Bad DVI"), std::string::npos) << typed.output;
    // dvitype marks its complaints with "!", so the listing must contain none.
    EXPECT_EQ(typed.output.find("!"), std::string::npos) << typed.output;
}

// Lengths up to 255 fit a 1-byte length and use xxx1 (239); longer ones jump straight to xxx4
// (242), never xxx2 or xxx3.
TEST_F(DviOutput, SpecialLengthPicksXxx1OrXxx4)
{
    struct Case {
        std::size_t length;
        int op;
    };
    for (Case c : {Case{0, 239}, Case{1, 239}, Case{255, 239}, Case{256, 242}, Case{700, 242}}) {
        // Each case restarts the engine, so every shipped page stands alone.
        start_engine();
        std::string text(c.length, 'x');
        if (!text.empty())
            text.front() = 'a';
        Dvi d = decode(ship(special(text)));
        ASSERT_TRUE(d.ok) << d.error;
        auto xxx = with_op(d.pages.at(0), 239, 242);
        ASSERT_EQ(xxx.size(), 1u) << c.length;
        EXPECT_EQ(xxx[0].op, c.op) << c.length;
        // args[0] is the length operand, whichever width it was written in.
        EXPECT_EQ(xxx[0].args[0], (long long)c.length);
        EXPECT_EQ(xxx[0].text, text);
    }
}

TEST_F(DviOutput, WideCharacterIsPut2InItsFont)
{
    // Two boxes, 8pt and 9pt wide, each holding only a wide-character whatsit.
    std::string bytes = ship(chain({wide_char_box(f, 0x03A9, 8 * pt), wide_char_box(f, 0x0416, 9 * pt)}));
    Dvi d = decode(bytes);
    ASSERT_TRUE(d.ok) << d.error;
    const auto& page = d.pages.at(0);
    // Each character selects its font, whatever the current one is.
    std::vector<int> ops;
    for (const auto& c : page)
        ops.push_back(c.op);
    auto puts = with_op(page, 134, 134);
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].args[0], 0x03A9);
    EXPECT_EQ(puts[1].args[0], 0x0416);
    EXPECT_EQ(with_op(page, 171, 171).size(), 2u) << "one font selection per character";
    EXPECT_EQ(with_op(page, 243, 243).size(), 1u) << "the font is defined once, before its first use";
    // The first is set at the box's reference point, on its baseline 7pt down;
    // the second one box width further right; each inside the push and pop of
    // its box: push, [fnt_def1], fnt_num_0, [right3], down3, put2, pop.
    std::vector<int> expected = {139, 141, 243, 171, 159, 134, 142, 141, 171, 145, 159, 134, 142, 140};
    EXPECT_EQ(ops, expected);
    auto rights = with_op(page, 143, 146);
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(rights[0].args[0], 8 * pt) << "the first box's width";
    // The postamble repeats the definition.
    EXPECT_EQ(with_op(d.post, 243, 243).size(), 1u);
}

TEST_F(DviOutput, WideCharacterInTheNullFontWritesNothing)
{
    // A null-font character followed by a rule, to show the empty box still takes up its width.
    std::string bytes = ship(chain({wide_char_box(null_font, 0x03A9, 5 * pt), rule_node_of(pt, pt, 0)}));
    Dvi d = decode(bytes);
    ASSERT_TRUE(d.ok) << d.error;
    const auto& page = d.pages.at(0);
    EXPECT_TRUE(with_op(page, 133, 136).empty()) << "no put";
    // 171–238 covers fnt_num_0..63 and fnt1..fnt4.
    EXPECT_TRUE(with_op(page, 171, 238).empty()) << "no font selection, in particular not font -1";
    EXPECT_TRUE(with_op(page, 243, 246).empty()) << "no font definition";
    // The box keeps its width: the rule after it starts 5pt to the right.
    auto rights = with_op(page, 143, 146);
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(rights[0].args[0], 5 * pt);
    EXPECT_EQ(with_op(page, 132, 132).size(), 1u);
}

// Internal font k becomes DVI font k − 1: fnt_num_0..63 (171–234) covers internal fonts 1 to 64,
// and beyond that fnt1 (235) carries the number, so internal 70 is fnt1 69.
TEST_F(DviOutput, FontNumbersUseFntNumUpTo64AndFnt1Beyond)
{
    struct Case {
        int font;
        int op;     // the selecting command
        int number; // its argument for fnt1, -1 for none
    };
    const std::vector<Case> cases = {{1, 171, -1}, {3, 173, -1}, {64, 234, -1}, {65, 235, 64}, {70, 235, 69}};
    for (const auto& c : cases) {
        for (bool wide : {false, true}) {
            // SetUp again for each case restarts the engine and reloads cmr10 as font 1.
            SetUp();
            // Fonts 2..70 share cmr10's metrics.
            for (int k = 2; k <= 70; ++k) {
                font_check[k] = font_check[f];
                font_size[k] = font_size[f];
                font_dsize[k] = font_dsize[f];
                font_name[k] = font_name[f];
                font_area[k] = font_area[f];
                font_bc[k] = font_bc[f];
                font_ec[k] = font_ec[f];
                char_base[k] = char_base[f];
                width_base[k] = width_base[f];
                height_base[k] = height_base[f];
                depth_base[k] = depth_base[f];
                italic_base[k] = italic_base[f];
                param_base[k] = param_base[f];
            }
            // Marks fonts up to 70 as allocated.
            font_ptr = 70;
            auto font = internal_font_number(c.font);
            // Ordinary and wide characters must pick the same selecting command for the same font.
            Dvi d = decode(ship(wide ? wide_char_box(font, 'A', 7 * pt) : char_node(font, 'A')));
            ASSERT_TRUE(d.ok) << d.error;
            const std::string what = "font " + std::to_string(c.font) + (wide ? " (wide)" : "");
            auto sel = with_op(d.pages.at(0), 171, 238);
            ASSERT_EQ(sel.size(), 1u) << what;
            EXPECT_EQ(sel[0].op, c.op) << what;
            if (c.number >= 0) {
                EXPECT_EQ(sel[0].args.at(0), c.number) << what;
            }
            auto defs = with_op(d.pages.at(0), 243, 243);
            ASSERT_EQ(defs.size(), 1u) << what;
            // Defined once, under the internal number minus one.
            EXPECT_EQ(defs[0].args[0], c.font - 1) << what;
        }
    }
}

TEST_F(DviOutput, HugePageIsNotShipped)
{
    pointer b = new_null_box();
    // Height max_dimen plus 1pt of depth goes past max_dimen, so ship_out must refuse the page.
    height(b) = max_dimen;
    depth(b) = pt;
    ship_out(b);
    EXPECT_EQ(total_pages, 0);
    std::string log = take_log();
    EXPECT_NE(log.find("! Huge page cannot be shipped out."), std::string::npos) << log;
    EXPECT_NE(log.find("The following box has been deleted:"), std::string::npos) << log;
    // With no page shipped, finish_dvi writes no file and returns an empty string.
    EXPECT_EQ(finish_dvi(), "") << "no DVI file without a page";
}

TEST_F(DviOutput, RepeatedMovementsReuseWAndY)
{
    // Three equal gaps: the first is a right, the others reuse it through w.
    std::vector<pointer> items;
    // set_rule moves h past each rule, so only the kerns need movement commands; the expected
    // total of three movements means the last kern, with nothing after it, emits none.
    for (int k = 0; k < 4; ++k) {
        items.push_back(rule_node_of(pt, pt, 0));
        items.push_back(kern_node_of(3 * pt));
    }
    Dvi d = decode(ship(chain(items)));
    ASSERT_TRUE(d.ok) << d.error;
    const auto& page = d.pages.at(0);
    auto w_set = with_op(page, 148, 151);
    // w0 (147) repeats the last w distance with no operand.
    auto w_use = with_op(page, 147, 147);
    EXPECT_EQ(w_set.size(), 1u);
    EXPECT_EQ(w_use.size(), 2u);
    EXPECT_TRUE(with_op(page, 143, 146).empty()) << "the first right became w1..4";
}

} // namespace

namespace {

using namespace engine_state_test;

class WhatsitOutput : public DviOutput {
protected:
    // Reuses the special's node layout and changes only its subtype and stream.
    pointer write_whatsit(int subtype_code, int stream, const std::string& text)
    {
        pointer p = special(text);
        subtype(p) = quarterword(subtype_code);
        write_stream(p) = halfword(stream);
        return p;
    }
};

TEST_F(WhatsitOutput, WriteToAClosedStreamGoesToTheLog)
{
    // Streams 16 and 17 are beyond the numbered ones, and stream 5 has not been opened; all three
    // send the text to the log.
    for (int stream : {17, 5, 16}) {
        // Restarts the engine for each stream so each log holds a single write.
        SetUp();
        std::string bytes = ship(write_whatsit(write_node, stream, "hello world"));
        std::string log = take_log();
        EXPECT_NE(log.find("\nhello world\n"), std::string::npos) << stream << ": " << log;
        Dvi d = decode(bytes);
        ASSERT_TRUE(d.ok) << d.error;
        // A \write is carried out during shipping and writes nothing into the DVI itself.
        EXPECT_TRUE(with_op(d.pages.at(0), 239, 242).empty()) << "a \\write leaves no special";
    }
}

TEST_F(WhatsitOutput, OpenoutOfAFileThatCannotBeWrittenEndsTheRun)
{
    pointer p = get_node(open_node_size);
    type(p) = whatsit_node;
    subtype(p) = open_node;
    write_stream(p) = 1;
    open_name(p) = make_tex_string("notes");
    open_area(p) = S("");
    open_ext(p) = S("");
    // out_what is expected to throw an int when the file cannot be opened.
    EXPECT_THROW(out_what(p), int);
    std::string log = take_log();
    EXPECT_NE(log.find("! I can't write on file `notes.tex'."), std::string::npos) << log;
    // The stream must stay closed after the failed open.
    EXPECT_FALSE(write_open[1]);
}

TEST_F(WhatsitOutput, CloseOfAStreamThatIsNotOpenOnlyMarksItClosed)
{
    pointer p = write_whatsit(close_node, 3, "");
    write_open[3] = false;
    // Closing a stream that is not open leaves it closed and writes nothing to the log.
    out_what(p);
    EXPECT_FALSE(write_open[3]);
    EXPECT_EQ(take_log(), "");
}

TEST_F(WhatsitOutput, UnknownSubtypeIsAConfusion)
{
    pointer p = write_whatsit(language_node, 0, "");
    out_what(p); // a language whatsit does nothing at shipout
    EXPECT_EQ(take_log(), "");
    // Subtype 7 matches none of the whatsit kinds out_what handles, so it reports a confusion and
    // throws.
    subtype(p) = 7;
    EXPECT_THROW(out_what(p), int);
    std::string log = take_log();
    EXPECT_NE(log.find("This can't happen (ext4)"), std::string::npos) << log;
}

} // namespace
