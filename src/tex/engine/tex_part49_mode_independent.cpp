// Mode-independent processing: every assignment (definitions, \let, registers,
// codes, fonts, parameters, the interaction mode), \openin and \closein,
// \message and \errmessage, \lowercase and \uppercase, and the \show commands.
#include "tex/engine/tex_base.h"
#include "tex/engine/tex_part50_hooks.h"

namespace texwx {

// When set, \patterns is handed to this hook. While it is null, \patterns gives an error and its
// braced text is skipped.
TexInitexAction tex_patterns_hook = nullptr;
TexInitexAction tex_init_trie_hook = nullptr;

namespace {

// `a` holds the sum of the prefix codes seen. A value of 4 or more means \global, and a % 4 holds
// the \long and \outer bits.
inline bool is_global(small_number a) { return a >= 4; }

void define(small_number a, pointer p, quarterword t, halfword e)
{
    if (is_global(a))
        geq_define(p, t, e);
    else
        eq_define(p, t, e);
}

void word_define(small_number a, pointer p, integer w)
{
    if (is_global(a))
        geq_word_define(p, w);
    else
        eq_word_define(p, w);
}

}  // namespace

// Reads any prefixes and then performs one assignment. Each prefix code is added only if its bit
// is not yet set, so `\global\global` counts once: after the first, a=4, a/4 is odd, and nothing
// more is added.
void prefixed_command()
{
    small_number a = 0;
    internal_font_number f;
    integer j;
    font_index k;
    pointer p, q;
    integer n;
    bool e;
    while (cur_cmd == prefix) {
        if (!odd(a / cur_chr)) a = static_cast<small_number>(a + cur_chr);
        get_next_nonblank_nonrelax_noncall();
        // A command that cannot take prefixes is put back and the prefixes are dropped.
        if (cur_cmd <= max_non_prefixed_command) {
            // Discard erroneous prefixes and return.
            print_err(S("You can't use a prefix with `"));
            print_cmd_chr(cur_cmd, cur_chr);
            print_char('\'');
            help1(S("I'll pretend you didn't say \\long or \\outer or \\global."));
            back_error();
            return;
        }
    }
    // Discard the prefixes \long and \outer if they are irrelevant.
    if (cur_cmd != def && a % 4 != 0) {
        print_err(S("You can't use `"));
        print_esc(S("long"));
        print(S("' or `"));
        print_esc(S("outer"));
        print(S("' with `"));
        print_cmd_chr(cur_cmd, cur_chr);
        print_char('\'');
        help1(S("I'll pretend you didn't say \\long or \\outer here."));
        error();
    }
    // Adjust for the setting of \globaldefs.
    if (global_defs() != 0) {
        if (global_defs() < 0) {
            if (is_global(a)) a = static_cast<small_number>(a - 4);
        } else {
            if (!is_global(a)) a = static_cast<small_number>(a + 4);
        }
    }
    switch (cur_cmd) {
    case set_font:
        define(a, cur_font_loc, data, cur_chr);
        break;
    case def:
        // An odd cur_chr (\gdef, \xdef) makes the definition global unless \globaldefs is
        // negative. cur_chr of 2 or more asks scan_toks to expand the body (\edef, \xdef). The
        // \long and \outer bits are added to `call` to form the macro's command code.
        if (odd(cur_chr) && !is_global(a) && global_defs() >= 0) a = static_cast<small_number>(a + 4);
        e = (cur_chr >= 2);
        get_r_token();
        p = cur_cs;
        q = scan_toks(true, e);
        define(a, p, static_cast<quarterword>(call + (a % 4)), def_ref);
        break;
    case let:
        n = cur_chr;
        get_r_token();
        p = cur_cs;
        // Plain \let skips spaces, an optional `=`, and then at most one more space. The other
        // form (\futurelet) reads two tokens and puts both back in their original order. p then
        // takes the meaning of the second token, whose cmd and chr are still current.
        if (n == normal) {
            do {
                get_token();
            } while (cur_cmd == spacer);
            if (cur_tok == other_token + '=') {
                get_token();
                if (cur_cmd == spacer) get_token();
            }
        } else {
            get_token();
            q = cur_tok;
            get_token();
            back_input();
            cur_tok = q;
            back_input();  // look ahead, then back up
        }
        // Macros are reference counted, so the new name adds a reference to the shared token list.
        if (cur_cmd >= call) add_token_ref(cur_chr);
        define(a, p, cur_cmd, cur_chr);
        break;
    case shorthand_def:
        n = cur_chr;
        get_r_token();
        p = cur_cs;
        // During the scan of the number, p is temporarily \relax, so the control sequence being
        // defined never shows its old meaning. Register definitions then map p to base + register
        // number.
        define(a, p, relax, 256);
        scan_optional_equals();
        switch (n) {
        case char_def_code:
            scan_char_num();
            define(a, p, char_given, cur_val);
            break;
        case math_char_def_code:
            scan_fifteen_bit_int();
            define(a, p, math_given, cur_val);
            break;
        default:
            scan_eight_bit_int();
            switch (n) {
            case count_def_code:
                define(a, p, assign_int, count_base + cur_val);
                break;
            case dimen_def_code:
                define(a, p, assign_dimen, scaled_base + cur_val);
                break;
            case skip_def_code:
                define(a, p, assign_glue, skip_base + cur_val);
                break;
            case mu_skip_def_code:
                define(a, p, assign_mu_glue, mu_skip_base + cur_val);
                break;
            case toks_def_code:
                define(a, p, assign_toks, toks_base + cur_val);
                break;
            }
            break;
        }
        break;
    case read_to_cs:
        scan_int();
        n = cur_val;
        if (!scan_keyword(S("to"))) {
            print_err(S("Missing `to' inserted"));
            help2(S("You should have said `\\read<number> to \\cs'."),
                  S("I'm going to look for the \\cs now."));
            error();
        }
        get_r_token();
        p = cur_cs;
        // read_toks leaves the token list it read in cur_val, and it becomes a parameterless
        // macro.
        read_toks(n, p);
        define(a, p, call, cur_val);
        break;
    case toks_register:
    case assign_toks:
        // q saves the control sequence being assigned, so that cur_cs can be restored before
        // scan_toks reads a braced list.
        q = cur_cs;
        if (cur_cmd == toks_register) {
            scan_eight_bit_int();
            p = toks_base + cur_val;
        } else
            p = cur_chr;  // every_par_loc or output_routine_loc or ...
        scan_optional_equals();
        get_next_nonblank_nonrelax_noncall();
        if (cur_cmd != left_brace) {
            // A token parameter or register on the right-hand side.
            if (cur_cmd == toks_register) {
                scan_eight_bit_int();
                cur_cmd = assign_toks;
                cur_chr = toks_base + cur_val;
            }
            // Assigning one token parameter or register to another shares its list through a
            // reference count. An empty source makes the target null.
            if (cur_cmd == assign_toks) {
                q = equiv(cur_chr);
                if (q == null)
                    define(a, p, undefined_cs, null);
                else {
                    add_token_ref(q);
                    define(a, p, call, q);
                }
                goto done;
            }
        }
        back_input();
        cur_cs = q;
        q = scan_toks(false, false);
        // An empty braced list makes the target null rather than storing an empty list, and the
        // unused reference-count node is freed.
        if (link(def_ref) == null) {  // empty list: revert to the default
            define(a, p, undefined_cs, null);
            free_avail(def_ref);
        } else {
            // The \output list is wrapped in an extra pair of braces.
            if (p == output_routine_loc) {  // enclose in curlies
                link(q) = get_avail();
                q = link(q);
                info(q) = right_brace_token + '}';
                q = get_avail();
                info(q) = left_brace_token + '{';
                link(q) = link(def_ref);
                link(def_ref) = q;
            }
            define(a, p, call, def_ref);
        }
        break;
    case assign_int:
        p = cur_chr;
        scan_optional_equals();
        scan_int();
        word_define(a, p, cur_val);
        break;
    case assign_dimen:
        p = cur_chr;
        scan_optional_equals();
        scan_normal_dimen();
        word_define(a, p, cur_val);
        break;
    case assign_glue:
    case assign_mu_glue:
        p = cur_chr;
        n = cur_cmd;
        scan_optional_equals();
        if (n == assign_mu_glue)
            scan_glue(mu_val);
        else
            scan_glue(glue_val);
        // Glue with all three components zero is replaced by the shared zero_glue.
        trap_zero_glue();
        define(a, p, glue_ref, cur_val);
        break;
    case def_code:
        // Let n be the largest legal code value, based on cur_chr.
        if (cur_chr == cat_code_base)
            n = max_char_code;
        else if (cur_chr == math_code_base)
            n = 0100000;
        else if (cur_chr == sf_code_base)
            n = 077777;
        else if (cur_chr == del_code_base)
            n = 077777777;
        else
            n = 255;
        p = cur_chr;
        scan_char_num();
        p = p + cur_val;
        scan_optional_equals();
        scan_int();
        if ((cur_val < 0 && p < del_code_base) || cur_val > n) {
            print_err(S("Invalid code ("));
            print_int(cur_val);
            if (p < del_code_base)
                print(S("), should be in the range 0.."));
            else
                print(S("), should be at most "));
            print_int(n);
            help1(S("I'm going to use 0 instead of that illegal code value."));
            error();
            cur_val = 0;
        }
        // Codes below math_code_base are stored as halfword data and math codes through hi.
        // \delcode values are stored as full words, since they may be negative.
        if (p < math_code_base)
            define(a, p, data, cur_val);
        else if (p < del_code_base)
            define(a, p, data, hi(cur_val));
        else
            word_define(a, p, cur_val);
        break;
    case def_family:
        // cur_chr selects the family table for one size, and the scanned family number indexes
        // into it.
        p = cur_chr;
        scan_four_bit_int();
        p = p + cur_val;
        scan_optional_equals();
        scan_font_ident();
        define(a, p, data, cur_val);
        break;
    case register_cmd:
    case advance:
    case multiply:
    case divide:
        do_register_command(a);
        break;
    case set_box:
        scan_eight_bit_int();
        // \global adds 256 to the box number, so the flag passed to scan_box carries both the box
        // number and whether the assignment is global. Example: `\global\setbox3` passes
        // box_flag+259.
        if (is_global(a))
            n = 256 + cur_val;
        else
            n = cur_val;
        scan_optional_equals();
        // set_box_allowed is false while do_assignments runs, so \setbox there is reported and
        // does nothing.
        if (set_box_allowed)
            scan_box(box_flag + n);
        else {
            print_err(S("Improper "));
            print_esc(S("setbox"));
            help2(S("Sorry, \\setbox is not allowed after \\halign in a display,"),
                  S("or between \\accent and an accented character."));
            error();
        }
        break;
    case set_aux:
        alter_aux();
        break;
    case set_prev_graf:
        alter_prev_graf();
        break;
    case set_page_dimen:
        alter_page_so_far();
        break;
    case set_page_int:
        alter_integer();
        break;
    case set_box_dimen:
        alter_box_dimen();
        break;
    case set_shape:
        scan_optional_equals();
        scan_int();
        n = cur_val;
        // n of 0 or less clears \parshape. Otherwise the node holds n, then an (indent, width)
        // pair per line, which is 2n+1 words in all.
        if (n <= 0)
            p = null;
        else {
            // A shape that memory as a whole cannot hold: 2n + 1 might not even fit an integer.
            if (n > (mem_max - mem_min) / 2) overflow(S("main memory size"), mem_max + 1 - mem_min);
            p = get_node(2 * n + 1);
            info(p) = n;
            for (j = 1; j <= n; ++j) {
                scan_normal_dimen();
                mem[p + 2 * j - 1].sc = cur_val;  // indentation
                scan_normal_dimen();
                mem[p + 2 * j].sc = cur_val;  // width
            }
        }
        define(a, par_shape_loc, shape_ref, p);
        break;
    case hyph_data:
        // cur_chr 1 means \patterns; any other value means \hyphenation.
        if (cur_chr == 1) {
            if (tex_patterns_hook != nullptr) {
                tex_patterns_hook();
                goto done;
            }
            print_err(S("Patterns can be loaded only by INITEX"));
            help0();
            error();
            do {
                get_token();
            } while (cur_cmd != right_brace);  // flush the patterns
            return;
        } else {
            new_hyph_exceptions();
            goto done;
        }
    case assign_font_dimen:
        // find_font_dimen(true) leaves in cur_val the index in font_info of the requested
        // parameter, which is then overwritten directly.
        find_font_dimen(true);
        k = cur_val;
        scan_optional_equals();
        scan_normal_dimen();
        font_info[k].sc = cur_val;
        break;
    case assign_font_int:
        n = cur_chr;
        scan_font_ident();
        f = static_cast<internal_font_number>(cur_val);
        scan_optional_equals();
        scan_int();
        // cur_chr 0 sets the font's \hyphenchar; any other value sets its \skewchar.
        if (n == 0)
            hyphen_char[f] = cur_val;
        else
            skew_char[f] = cur_val;
        break;
    case def_font:
        new_font(a);
        break;
    case set_interaction:
        new_interaction();
        break;
    default:
        confusion(S("prefix"));
    }
done:
    // Insert a token saved by \afterassignment, if any.
    if (after_token != 0) {
        cur_tok = after_token;
        back_input();
        after_token = 0;
    }
}

// Reads the control sequence an assignment is about to define, skipping spaces. A
// non-control-sequence or a frozen control sequence is refused. A protected control sequence is
// inserted in its place and scanning restarts, and a refused character token is put back to be
// read later.
void get_r_token()
{
restart:
    do {
        get_token();
    } while (cur_tok == space_token);
    if (cur_cs == 0 || cur_cs > frozen_control_sequence) {
        print_err(S("Missing control sequence inserted"));
        help5(S("Please don't say `\\def cs{...}', say `\\def\\cs{...}'."),
              S("I've inserted an inaccessible control sequence so that your"),
              S("definition will be completed without mixing me up too badly."),
              S("You can recover graciously from this error, if you're"),
              S("careful; see exercise 27.2 in The TeXbook."));
        if (cur_cs == 0) back_input();
        cur_tok = cs_token_flag + frozen_protection;
        ins_error();
        goto restart;
    }
}

// The new reference to zero_glue is taken before the scanned spec is released. This keeps
// zero_glue alive even when cur_val already points to it.
void trap_zero_glue()
{
    if (width(cur_val) == 0 && stretch(cur_val) == 0 && shrink(cur_val) == 0) {
        add_glue_ref(zero_glue);
        delete_glue_ref(cur_val);
        cur_val = zero_glue;
    }
}

void do_register_command(small_number a)
{
    pointer l = 0, q, r, s;
    integer p;
    q = cur_cmd;
    // Compute the register location l and its type p; return if invalid.
    if (q != register_cmd) {
        get_x_token();
        if (cur_cmd >= assign_int && cur_cmd <= assign_mu_glue) {
            l = cur_chr;
            p = cur_cmd - assign_int;
            goto found;
        }
        if (cur_cmd != register_cmd) {
            print_err(S("You can't use `"));
            print_cmd_chr(cur_cmd, cur_chr);
            print(S("' after "));
            print_cmd_chr(static_cast<quarterword>(q), 0);
            help1(S("I'm forgetting what you said and not changing anything."));
            error();
            return;
        }
    }
    p = cur_chr;
    scan_eight_bit_int();
    switch (p) {
    case int_val:
        l = cur_val + count_base;
        break;
    case dimen_val:
        l = cur_val + scaled_base;
        break;
    case glue_val:
        l = cur_val + skip_base;
        break;
    case mu_val:
        l = cur_val + mu_skip_base;
        break;
    }
found:
    // A register assignment takes an optional `=`; the arithmetic commands take an optional `by`.
    if (q == register_cmd)
        scan_optional_equals();
    else if (scan_keyword(S("by"))) {
        // optional `by'
    }
    // arith_error is cleared here, so a failed step in the arithmetic below can be detected
    // afterwards.
    arith_error = false;
    if (q < multiply) {
        // Compute the result of register or advance.
        if (p < glue_val) {
            if (p == int_val)
                scan_int();
            else
                scan_normal_dimen();
            if (q == advance) cur_val = wrap_add(cur_val, eqtb[l].int_);
        } else {
            scan_glue(static_cast<small_number>(p));
            if (q == advance) {
                // Compute the sum of two glue specs.
                q = new_spec(cur_val);
                r = equiv(l);
                delete_glue_ref(cur_val);
                width(q) = wrap_add(width(q), width(r));
                if (stretch(q) == 0) stretch_order(q) = normal;
                if (stretch_order(q) == stretch_order(r))
                    stretch(q) = wrap_add(stretch(q), stretch(r));
                else if (stretch_order(q) < stretch_order(r) && stretch(r) != 0) {
                    stretch(q) = stretch(r);
                    stretch_order(q) = stretch_order(r);
                }
                if (shrink(q) == 0) shrink_order(q) = normal;
                if (shrink_order(q) == shrink_order(r))
                    shrink(q) = wrap_add(shrink(q), shrink(r));
                else if (shrink_order(q) < shrink_order(r) && shrink(r) != 0) {
                    shrink(q) = shrink(r);
                    shrink_order(q) = shrink_order(r);
                }
                cur_val = q;
            }
        }
    } else {
        // Compute the result of multiply or divide.
        scan_int();
        // Integers are multiplied with mult_integers, and dimensions and glue components with
        // nx_plus_y. Division uses x_over_n. Each reports failure through arith_error.
        if (p < glue_val) {
            if (q == multiply) {
                if (p == int_val)
                    cur_val = mult_integers(eqtb[l].int_, cur_val);
                else
                    cur_val = nx_plus_y(eqtb[l].int_, cur_val, 0);
            } else
                cur_val = x_over_n(eqtb[l].int_, cur_val);
        } else {
            s = equiv(l);
            r = new_spec(s);
            if (q == multiply) {
                width(r) = nx_plus_y(width(s), cur_val, 0);
                stretch(r) = nx_plus_y(stretch(s), cur_val, 0);
                shrink(r) = nx_plus_y(shrink(s), cur_val, 0);
            } else {
                width(r) = x_over_n(width(s), cur_val);
                stretch(r) = x_over_n(stretch(s), cur_val);
                shrink(r) = x_over_n(shrink(s), cur_val);
            }
            cur_val = r;
        }
    }
    if (arith_error) {
        print_err(S("Arithmetic overflow"));
        help2(S("I can't carry out that multiplication or division,"),
              S("since the result is out of range."));
        // On overflow the new glue spec is released and the register keeps its value.
        if (p >= glue_val) delete_glue_ref(cur_val);
        error();
        return;
    }
    if (p < glue_val)
        word_define(a, l, cur_val);
    else {
        trap_zero_glue();
        define(a, l, glue_ref, cur_val);
    }
}

// One command serves as both \prevdepth and \spacefactor: cur_chr is the mode it belongs to and
// must match the current mode. \spacefactor accepts only 1 to 32767.
void alter_aux()
{
    halfword c;
    if (cur_chr != abs(mode()))
        report_illegal_case();
    else {
        c = cur_chr;
        scan_optional_equals();
        if (c == vmode) {
            scan_normal_dimen();
            prev_depth() = cur_val;
        } else {
            scan_int();
            if (cur_val <= 0 || cur_val > 32767) {
                print_err(S("Bad space factor"));
                help1(S("I allow only values in the range 1..32767 here."));
                int_error(cur_val);
            } else
                space_factor() = cur_val;
        }
    }
}

void alter_prev_graf()
{
    integer p;
    // The current list is copied into the nest so the search also covers it. The search goes
    // outward to the nearest vertical list, and the current list is reloaded afterwards, so a
    // change to the current list itself takes effect.
    nest[nest_ptr] = cur_list;
    p = nest_ptr;
    while (abs(nest[p].mode_field) != vmode) decr(p);
    scan_optional_equals();
    scan_int();
    if (cur_val < 0) {
        print_err(S("Bad "));
        print_esc(S("prevgraf"));
        help1(S("I allow only nonnegative values here."));
        int_error(cur_val);
    } else {
        nest[p].pg_field = cur_val;
        cur_list = nest[nest_ptr];
    }
}

void alter_page_so_far()
{
    integer c = cur_chr;
    scan_optional_equals();
    scan_normal_dimen();
    // cur_chr picks which \pagegoal-style dimension in page_so_far is set.
    page_so_far[c] = cur_val;
}

void alter_integer()
{
    integer c = cur_chr;
    scan_optional_equals();
    scan_int();
    // cur_chr 0 sets \deadcycles; any other value sets \insertpenalties.
    if (c == 0)
        dead_cycles = cur_val;
    else
        insert_penalties = cur_val;
}

// cur_chr is the word offset of width, height or depth in a box node. For a void box the dimension
// is scanned but discarded.
void alter_box_dimen()
{
    integer c = cur_chr;
    eight_bits b;
    scan_eight_bit_int();
    b = static_cast<eight_bits>(cur_val);
    scan_optional_equals();
    scan_normal_dimen();
    if (box(b) != null) mem[box(b) + c].sc = cur_val;
}

void new_font(small_number a)
{
    pointer u;
    scaled s;
    internal_font_number f;
    str_number t;
    integer old_setting;
    str_number flushable_string;
    // The log is opened first, so the job name is not taken from the font's file name.
    if (job_name == 0) open_log_file();  // avoid confusing texput with the font name
    get_r_token();
    u = cur_cs;
    // t is the text used to identify the font. It is the name of a multi-letter control sequence,
    // the character of a one-letter one, `FONT` for the null control sequence, or `FONT` followed
    // by the character for an active character.
    if (u >= hash_base)
        t = text(u);
    else if (u >= single_base) {
        if (u == null_cs)
            t = S("FONT");
        else
            t = u - single_base;
    } else {
        old_setting = selector;
        selector = new_string;
        print(S("FONT"));
        print(u - active_base);
        selector = old_setting;
        str_room(1);
        t = make_string();
    }
    // The identifier means the null font until loading succeeds.
    define(a, u, set_font, null_font);
    scan_optional_equals();
    scan_file_name();
    // Scan the font size specification.
    name_in_progress = true;  // this keeps cur_name from being changed
    // An `at` size must be positive and below 01000000000 (2048pt), or 10pt is used. A `scaled`
    // factor is stored negated; 1000 is the default and replaces any factor outside 1..32768.
    if (scan_keyword(S("at"))) {
        // Put the (positive) `at' size into s.
        scan_normal_dimen();
        s = cur_val;
        if (s <= 0 || s >= 01000000000) {
            print_err(S("Improper `at' size ("));
            print_scaled(s);
            print(S("pt), replaced by 10pt"));
            help2(S("I can only handle fonts at positive sizes that are"),
                  S("less than 2048pt, so I've changed what you said to 10pt."));
            error();
            s = 10 * unity;
        }
    } else if (scan_keyword(S("scaled"))) {
        scan_int();
        s = -cur_val;
        if (cur_val <= 0 || cur_val > 32768) {
            print_err(S("Illegal magnification has been changed to 1000"));
            help1(S("The magnification ratio must be between 1 and 32768."));
            int_error(cur_val);
            s = -1000;
        }
    } else
        s = -1000;
    name_in_progress = false;
    // If this font has already been loaded, use it.
    flushable_string = str_ptr - 1;
    for (integer ff = font_base + 1; ff <= font_ptr; ++ff) {
        f = static_cast<internal_font_number>(ff);
        if (str_eq_str(font_name[f], cur_name) && str_eq_str(font_area[f], cur_area)) {
            if (cur_name == flushable_string) {
                flush_string();
                cur_name = font_name[f];
            }
            if (s > 0) {
                if (s == font_size[f]) goto common_ending;
            } else if (font_size[f] == xn_over_d(font_dsize[f], -s, 1000))
                goto common_ending;
        }
    }
    f = read_font_info(u, cur_name, cur_area, s);
common_ending:
    equiv(u) = f;
    // The font's identifier entry copies u's eqtb entry, and t becomes the text shown for the
    // font.
    eqtb[font_id_base + f] = eqtb[u];
    font_id_text(f) = t;
}

void new_interaction()
{
    print_ln();
    interaction = cur_chr;
    // Initialize the print selector based on interaction.
    if (interaction == batch_mode)
        selector = no_print;
    else
        selector = term_only;
    // Adding 2 to term_only or no_print selects the setting that also writes to the transcript,
    // once the log is open.
    if (log_opened) selector = selector + 2;
}

// Performs assignments until a token that is not one, which stays in cur_cmd for the caller.
// \setbox is disallowed meanwhile.
void do_assignments()
{
    while (true) {
        get_next_nonblank_nonrelax_noncall();
        if (cur_cmd <= max_non_prefixed_command) return;
        set_box_allowed = false;
        prefixed_command();
        set_box_allowed = true;
    }
}

void open_or_close_in()
{
    integer c = cur_chr;
    integer n;
    scan_four_bit_int();
    n = cur_val;
    // Stream n is always closed first, so \openin to an open stream replaces it. With c nonzero, a
    // file is opened, with `.tex` added when no extension is given. The stream is marked just_open
    // only if the open succeeds.
    if (read_open[n] != closed) {
        a_close(read_file[n]);
        read_open[n] = closed;
    }
    if (c != 0) {
        scan_optional_equals();
        scan_file_name();
        if (cur_ext == S("")) cur_ext = S(".tex");
        pack_cur_name();
        if (a_open_in(read_file[n])) read_open[n] = just_open;
    }
}

void issue_message()
{
    integer old_setting;
    integer c = cur_chr;
    str_number s;
    // The message is expanded into a token list, printed into a new string and the list freed. The
    // string is printed and then also freed.
    link(garbage) = scan_toks(false, true);
    old_setting = selector;
    selector = new_string;
    token_show(def_ref);
    selector = old_setting;
    flush_list(def_ref);
    str_room(1);
    s = make_string();
    if (c == 0) {
        // Print string s on the terminal.
        if (term_offset + length(s) > max_print_line - 2)
            print_ln();
        else if (term_offset > 0 || file_offset > 0)
            print_char(' ');
        slow_print(s);
        update_terminal();
    } else {
        // Print string s as an error message.
        print_err(S(""));
        slow_print(s);
        // \errhelp text, when set, is used as the help. Otherwise the long help is shown once, and
        // later \errmessage calls get a one-line help. Only non-stop interaction modes mark the
        // long help as seen.
        if (err_help() != null)
            use_err_help = true;
        else if (long_help_seen)
            help1(S("(That was another \\errmessage.)"));
        else {
            if (interaction < error_stop_mode) long_help_seen = true;
            help4(S("This error message was generated by an \\errmessage"),
                  S("command, so I can't give any explicit help."),
                  S("Pretend that you're Hercule Poirot: Examine all clues,"),
                  S("and deduce the truth by order and method."));
        }
        error();
        use_err_help = false;
    }
    flush_string();
}

void give_err_help() { token_show(err_help()); }

void shift_case()
{
    pointer b = cur_chr;
    pointer p;
    halfword t;
    eight_bits c;
    p = scan_toks(false, false);
    p = link(def_ref);
    while (p != null) {
        // Change the case of the token in p, if a change is appropriate.
        t = info(p);
        if (t < cs_token_flag + single_base) {
            c = static_cast<eight_bits>(t % 256);
            if (equiv(b + c) != 0) info(p) = t - c + equiv(b + c);
        }
        p = link(p);
    }
    back_list(link(def_ref));
    // Only the head node of the scanned list is freed here; the rest was passed to back_list.
    free_avail(def_ref);  // omit reference count
}

// \showlists and \showbox end a diagnostic and print OK, noting the transcript when output is not
// traced online. \show and \showthe skip straight to the help.
void show_whatever()
{
    pointer p;
    switch (cur_chr) {
    case show_lists:
        begin_diagnostic();
        show_activities();
        break;
    case show_box_code:
        // Show the current contents of a box.
        scan_eight_bit_int();
        begin_diagnostic();
        print_nl(S("> \\box"));
        print_int(cur_val);
        print_char('=');
        if (box(cur_val) == null)
            print(S("void"));
        else
            show_box(box(cur_val));
        break;
    case show_code:
        // Show the current meaning of a token.
        get_token();
        if (interaction == error_stop_mode) wake_up_terminal();
        print_nl(S("> "));
        if (cur_cs != 0) {
            sprint_cs(cur_cs);
            print_char('=');
        }
        print_meaning();
        goto common_ending;
    default:
        // Show the current value of some parameter or register.
        p = the_toks();
        (void)p;
        if (interaction == error_stop_mode) wake_up_terminal();
        print_nl(S("> "));
        token_show(temp_head);
        flush_list(link(temp_head));
        goto common_ending;
    }
    // Complete a potentially long \show command.
    end_diagnostic(true);
    print_err(S("OK"));
    if (selector == term_and_log && tracing_online() <= 0) {
        selector = term_only;
        print(S(" (see the transcript file)"));
        selector = term_and_log;
    }
common_ending:
    // In the non-stop modes the help is empty, and error_count is decreased so that \show commands
    // do not count toward the error limit.
    if (interaction < error_stop_mode) {
        help0();
        decr(error_count);
    } else if (tracing_online() > 0) {
        help3(S("This isn't an error message; I'm just \\showing something."),
              S("Type `I\\show...' to show more (e.g., \\show\\cs,"),
              S("\\showthe\\count10, \\showbox255, \\showlists)."));
    } else {
        help5(S("This isn't an error message; I'm just \\showing something."),
              S("Type `I\\show...' to show more (e.g., \\show\\cs,"),
              S("\\showthe\\count10, \\showbox255, \\showlists)."),
              S("And type `I\\tracingonline=1\\show...' to show boxes and"),
              S("lists on your terminal as well as in the transcript file."));
    }
    error();
}

}  // namespace texwx
