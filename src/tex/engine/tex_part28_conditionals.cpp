// Conditionals.
#include "tex/engine/tex_base.h"

namespace texwx {

// Skips tokens without expanding them and counts nested if_test commands. It stops at a fi_or_else
// at depth 0, leaving its code in cur_chr. skip_line records the line where skipping began.
void pass_text() {
    integer l;
    small_number save_scanner_status;

    save_scanner_status = scanner_status;
    scanner_status = skipping;
    l = 0;
    skip_line = line;
    while (true) {
        get_next();
        if (cur_cmd == fi_or_else) {
            if (l == 0) goto done;
            // Only a nested \fi lowers the depth. A nested else or or is passed over.
            if (cur_chr == fi_code) decr(l);
        } else if (cur_cmd == if_test)
            incr(l);
    }
done:
    scanner_status = save_scanner_status;
}

// If p is the current conditional, its limit is if_limit. Otherwise p's limit is stored in the
// type field of the node linked just before p, since each node saves the limit of the conditional
// outside it.
void change_if_limit(small_number l, pointer p) {
    halfword q;

    if (p == cond_ptr)
        if_limit = l;
    else {
        q = cond_ptr;
        while (true) {
            if (q == null) confusion(S("if"));
            if (link(q) == p) {
                type(q) = l;
                return;
            }
            q = link(q);
        }
    };
}

void conditional() {
    bool b = false;
    integer r;
    integer m;
    integer n;
    halfword p;
    halfword q;
    small_number save_scanner_status;
    halfword save_cond_ptr;
    small_number this_if;

    {
        // The node saves the outer if_limit, cur_if and if_line, which are restored when it is
        // popped at \fi.
        p = get_node(if_node_size);
        link(p) = cond_ptr;
        type(p) = if_limit;
        subtype(p) = cur_if;
        if_line_field(p) = if_line;
        cond_ptr = p;
        cur_if = cur_chr;
        if_limit = if_code;
        if_line = line;
    }
    // save_cond_ptr marks this conditional. That lets a stop by pass_text be told apart at this
    // level or inside one begun during the test.
    save_cond_ptr = cond_ptr;
    this_if = cur_chr;
    switch (this_if) {
        case if_char_code:
        case if_cat_code: {
            {
                get_x_token();
                // A relax token carrying no_expand_flag is turned back into the active character
                // it came from.
                if (cur_cmd == relax) {
                    if (cur_chr == no_expand_flag) {
                        cur_cmd = active_char;
                        cur_chr = cur_tok - cs_token_flag - active_base;
                    }
                }
            }
            // Non-character tokens compare as relax with code 256. They all match each other and
            // never match a real character.
            if ((cur_cmd > active_char) || (cur_chr > 255)) {
                m = relax;
                n = 256;
            } else {
                m = cur_cmd;
                n = cur_chr;
            }
            {
                get_x_token();
                if (cur_cmd == relax) {
                    if (cur_chr == no_expand_flag) {
                        cur_cmd = active_char;
                        cur_chr = cur_tok - cs_token_flag - active_base;
                    }
                }
            }
            if ((cur_cmd > active_char) || (cur_chr > 255)) {
                cur_cmd = relax;
                cur_chr = 256;
            }
            if (this_if == if_char_code)
                b = (n == cur_chr);
            else
                b = (m == cur_cmd);
        }

        break;
        case if_int_code:
        case if_dim_code: {
            if (this_if == if_int_code)
                scan_int();
            else
                scan_normal_dimen();
            n = cur_val;
            do {
                get_x_token();
            } while (!(cur_cmd != spacer));
            // '<', '=' and '>' are consecutive ASCII codes, so this range accepts exactly these
            // three as other tokens.
            if ((cur_tok >= other_token + '<') && (cur_tok <= other_token + '>'))
                r = cur_tok - other_token;
            else {
                print_err(S("Missing = inserted for "));
                print_cmd_chr(if_test, this_if);
                help1(S("I was expecting to see `<', `=', or `>'. Didn't."));
                back_error();
                r = '=';
            }
            if (this_if == if_int_code)
                scan_int();
            else
                scan_normal_dimen();
            switch (r) {
                case '<':
                    b = (n < cur_val);

                    break;
                case '=':
                    b = (n == cur_val);

                    break;
                case '>':
                    b = (n > cur_val);

                    break;
            }
        }

        break;
        case if_odd_code: {
            scan_int();
            b = odd(cur_val);
        }

        break;
        case if_vmode_code:
            // abs is used because a negative mode marks the inner form of a mode.
            b = (abs(mode()) == vmode);

            break;
        case if_hmode_code:
            b = (abs(mode()) == hmode);

            break;
        case if_mmode_code:
            b = (abs(mode()) == mmode);

            break;
        case if_inner_code:
            b = (mode() < 0);

            break;
        case if_void_code:
        case if_hbox_code:
        case if_vbox_code: {
            scan_eight_bit_int();
            p = box(cur_val);
            // \ifvoid is true for an empty register, while the hbox and vbox tests are false for
            // one.
            if (this_if == if_void_code)
                b = (p == null);
            else if (p == null)
                b = false;
            else if (this_if == if_hbox_code)
                b = (type(p) == hlist_node);
            else
                b = (type(p) == vlist_node);
        }

        break;
        case ifx_code: {
            // Two tokens are read unexpanded. Different cmd values give false. Below call, chr
            // values are compared. For macros, the token lists after the reference-count node are
            // compared.
            save_scanner_status = scanner_status;
            scanner_status = normal;
            get_next();
            n = cur_cs;
            p = cur_cmd;
            q = cur_chr;
            get_next();
            if (cur_cmd != p)
                b = false;
            else if (cur_cmd < call)
                b = (cur_chr == q);
            else {
                p = link(cur_chr);
                q = link(equiv(n));
                if (p == q)
                    b = true;
                else {
                    // A mismatch sets p to null and ends the loop with q still set, so the result
                    // is false. A list that is shorter also gives false.
                    while ((p != null) && (q != null))
                        if (info(p) != info(q))
                            p = null;
                        else {
                            p = link(p);
                            q = link(q);
                        }
                    b = ((p == null) && (q == null));
                }
            }
            scanner_status = save_scanner_status;
        }

        break;
        case if_eof_code: {
            scan_four_bit_int();
            b = (read_open[cur_val] == closed);
        }

        break;
        case if_true_code:
            b = true;

            break;
        case if_false_code:
            b = false;

            break;
        case if_case_code: {
            scan_int();
            n = cur_val;
            if (tracing_commands() > 1) {
                begin_diagnostic();
                print(S("{case "));
                print_int(n);
                print_char('}');
                end_diagnostic(false);
            }
            // Each \or at this level counts n down. A \fi of a conditional started during the test
            // pops its node. Reaching \else or \fi first ends at common_ending.
            while (n != 0) {
                pass_text();
                if (cond_ptr == save_cond_ptr) {
                    if (cur_chr == or_code)
                        decr(n);
                    else
                        goto common_ending;
                } else if (cur_chr == fi_code) {
                    p = cond_ptr;
                    if_line = if_line_field(p);
                    cur_if = subtype(p);
                    if_limit = type(p);
                    cond_ptr = link(p);
                    free_node(p, if_node_size);
                }
            }
            // The selected case gets limit or_code, so its next \or ends it.
            change_if_limit(or_code, save_cond_ptr);
            return;
        }

        break;
    }
    if (tracing_commands() > 1) {
        begin_diagnostic();
        if (b)
            print(S("{true}"));
        else
            print(S("{false}"));
        end_diagnostic(false);
    }
    // A true test sets the limit to else_code, and the true branch is then read normally.
    if (b) {
        change_if_limit(else_code, save_cond_ptr);
        return;
    }
    // A false test skips to this conditional's \else or \fi. Here \or is reported and ignored.
    while (true) {
        pass_text();
        if (cond_ptr == save_cond_ptr) {
            if (cur_chr != or_code) goto common_ending;
            print_err(S("Extra "));
            print_esc(S("or"));
            help1(S("I'm ignoring this; it doesn't match any \\if."));
            error();
        } else if (cur_chr == fi_code) {
            p = cond_ptr;
            if_line = if_line_field(p);
            cur_if = subtype(p);
            if_limit = type(p);
            cond_ptr = link(p);
            free_node(p, if_node_size);
        }
    }
common_ending:
    // A \fi pops this conditional. An \else instead sets the limit to fi_code.
    if (cur_chr == fi_code) {
        p = cond_ptr;
        if_line = if_line_field(p);
        cur_if = subtype(p);
        if_limit = type(p);
        cond_ptr = link(p);
        free_node(p, if_node_size);
    } else
        if_limit = fi_code;
    ;
}

}  // namespace texwx
