// Macro expansion.
#include "tex/engine/tex_base.h"
#include "tex/engine/tex_part51_run_budget.h"

namespace texwx {

void expand() {
    halfword t;
    halfword p;
    halfword q;
    halfword r;
    integer j;
    integer cv_backup;
    small_number cvl_backup;
    small_number radix_backup;
    small_number co_backup;
    halfword backup_backup;
    small_number save_scanner_status;
    // Constructed on entry and destroyed on every return from expand, so it spans the whole call,
    // including the recursive expand made for \expandafter.
    const TexExpandLevel level;

    // These globals and the backup_head list are restored at the end, so a caller that was partway
    // through a number, a dimension or a keyword sees them unchanged after expansion. backup_head
    // is the scratch list that scan_keyword builds.
    cv_backup = cur_val;
    cvl_backup = cur_val_level;
    radix_backup = radix;
    co_backup = cur_order;
    backup_backup = link(backup_head);
    // Commands below call are expandable primitives handled by the switch. Commands from call up
    // to end_template are macros. Anything at or above end_template is replaced by frozen_endv.
    if (cur_cmd < call) {
        if (tracing_commands() > 1) show_cur_cmd_chr();
        switch (cur_cmd) {
            case top_bot_mark: {
                // A null mark expands to nothing; otherwise the mark's list is pushed to be read
                // next.
                if (cur_mark[cur_chr] != null) begin_token_list(cur_mark[cur_chr], mark_text);
            }

            break;
            case expand_after: {
                // back_input stacks its tokens, so the last one pushed is read first. The second
                // token is expanded once, or pushed back unchanged, before t is pushed. Reading
                // then yields t followed by that result.
                get_token();
                t = cur_tok;
                get_token();
                if (cur_cmd > max_command)
                    expand();
                else
                    back_input();
                cur_tok = t;
                back_input();
            }

            break;
            case no_expand: {
                // scanner_status is forced to normal for this one read and then restored for the
                // caller.
                save_scanner_status = scanner_status;
                scanner_status = normal;
                get_token();
                scanner_status = save_scanner_status;
                t = cur_tok;
                back_input();
                // Only a control sequence needs protecting. A frozen_dont_expand token is spliced
                // in front of the list that back_input just made: it is linked ahead of loc, and
                // start and loc are moved to it.
                if (t >= cs_token_flag) {
                    p = get_avail();
                    info(p) = cs_token_flag + frozen_dont_expand;
                    link(p) = loc();
                    start() = p;
                    loc() = p;
                }
            }

            break;
            case cs_name: {
                // r is a dummy head. Fully expanded character tokens (cur_cs == 0) are appended
                // until the first control sequence token, which should be \endcsname.
                r = get_avail();
                p = r;
                do {
                    get_x_token();
                    if (cur_cs == 0) {
                        q = get_avail();
                        link(p) = q;
                        info(q) = cur_tok;
                        p = q;
                    }
                } while (!(cur_cs != 0));
                if (cur_cmd != end_cs_name) {
                    print_err(S("Missing "));
                    print_esc(S("endcsname"));
                    print(S(" inserted"));
                    help2(S("The control sequence marked <to be read again> should"),
                          S("not appear between \\csname and \\endcsname."));
                    back_error();
                }
                // Each token is cmd*0400+chr, so taking it mod 0400 recovers the character. For
                // example, cmd 11 with 'a' (97) is 2913, and 2913 % 256 = 97. The codes are copied
                // into buffer starting at first, and max_buf_stack tracks the high-water mark.
                j = first;
                p = link(r);
                while (p != null) {
                    if (j >= max_buf_stack) {
                        max_buf_stack = j + 1;
                        if (max_buf_stack == buf_size) overflow(S("buffer size"), buf_size);
                    }
                    buffer[j] = info(p) % 0400;
                    incr(j);
                    p = link(p);
                }
                // A name of two or more characters goes through id_lookup with creation allowed.
                // An empty name becomes null_cs. One character maps straight to single_base plus
                // its code, so \csname x\endcsname gives single_base+'x'.
                if (j > first + 1) {
                    no_new_control_sequence = false;
                    cur_cs = id_lookup(first, j - first);
                    no_new_control_sequence = true;
                } else if (j == first)
                    cur_cs = null_cs;
                else
                    cur_cs = single_base + buffer[first];
                flush_list(r);
                // A name that has no meaning yet is defined as \relax before its token is pushed
                // back for the caller to read.
                if (eq_type(cur_cs) == undefined_cs) {
                    eq_define(cur_cs, relax, 256);
                }
                cur_tok = cur_cs + cs_token_flag;
                back_input();
            }

            break;
            case convert:
                conv_toks();

                break;
            case the:
                ins_the_toks();

                break;
            case if_test:
                conditional();

                break;
            case fi_or_else:
                // A \fi, \else or \or whose code exceeds if_limit does not belong to the current
                // conditional. While the condition is still being evaluated (if_limit == if_code),
                // a \relax is inserted so the test can finish first. Otherwise the token is
                // reported and dropped.
                if (cur_chr > if_limit) {
                    if (if_limit == if_code)
                        insert_relax();
                    else {
                        print_err(S("Extra "));
                        print_cmd_chr(fi_or_else, cur_chr);
                        help1(S("I'm ignoring this; it doesn't match any \\if."));
                        error();
                    }
                } else {
                    while (cur_chr != fi_code) pass_text();
                    {
                        // After pass_text has skipped to the matching \fi, the top condition node
                        // is popped. Its saved if_line, cur_if and if_limit are restored and the
                        // node is freed.
                        p = cond_ptr;
                        if_line = if_line_field(p);
                        cur_if = subtype(p);
                        if_limit = type(p);
                        cond_ptr = link(p);
                        free_node(p, if_node_size);
                    }
                }

                break;
            case input:
                // A positive cur_chr only sets force_eof. While a file name is being scanned,
                // \input is put off with insert_relax so the name is not interrupted.
                if (cur_chr > 0)
                    force_eof = true;
                else if (name_in_progress)
                    insert_relax();
                else
                    start_input();

                break;
            default: {
                print_err(S("Undefined control sequence"));
                help5(S("The control sequence at the end of the top line"),
                      S("of your error message was never \\def'ed. If you have"),
                      S("misspelled it (e.g., `\\hobx'), type `I' and the correct"),
                      S("spelling (e.g., `I\\hbox'). Otherwise just continue,"),
                      S("and I'll forget about whatever was undefined."));
                error();
            }

            break;
        }
    } else if (cur_cmd < end_template)
        macro_call();
    else {
        // The frozen_endv token is pushed back so the alignment code reads it.
        cur_tok = cs_token_flag + frozen_endv;
        back_input();
    }
    cur_val = cv_backup;
    cur_val_level = cvl_backup;
    radix = radix_backup;
    cur_order = co_backup;
    link(backup_head) = backup_backup;
}

void insert_relax() {
    // The current control sequence is pushed first and frozen_relax last, so \relax is read first
    // and the original token follows. The inserted mark goes on the list holding \relax.
    cur_tok = cs_token_flag + cur_cs;
    back_input();
    cur_tok = cs_token_flag + frozen_relax;
    back_input();
    token_type() = inserted;
}

void get_x_token() {
// Each expandable token is expanded and reading restarts, so the loop ends only on an unexpandable
// token. A token at or above end_template is turned into endv with cur_cs = frozen_endv, without
// being pushed back.
restart:
    get_next();
    if (cur_cmd <= max_command) goto done;
    if (cur_cmd >= call) {
        if (cur_cmd < end_template)
            macro_call();
        else {
            cur_cs = frozen_endv;
            cur_cmd = endv;
            goto done;
        }
    } else
        expand();
    goto restart;
done:
    // Characters pack as cur_cmd*0400+cur_chr and control sequences as cs_token_flag+cur_cs. The
    // same encoding is used throughout: for example, \csname recovers a character with % 0400.
    if (cur_cs == 0)
        cur_tok = (cur_cmd * 0400) + cur_chr;
    else
        cur_tok = cs_token_flag + cur_cs;
}

void x_token() {
    // Unlike get_x_token, this starts from a token already in cur_cmd/cur_chr, and it sends every
    // expandable token, macros included, through expand.
    while (cur_cmd > max_command) {
        expand();
        get_next();
    }
    if (cur_cs == 0)
        cur_tok = (cur_cmd * 0400) + cur_chr;
    else
        cur_tok = cs_token_flag + cur_cs;
}

void macro_call() {
    halfword r;
    halfword p = null;
    halfword q;
    halfword s;
    halfword t;
    halfword u;
    halfword v;
    halfword rbrace_ptr = null;
    small_number n;
    halfword unbalance;
    halfword m = 0; // set with s before any use; gcc cannot see it (-Wmaybe-uninitialized)
    halfword ref_count;
    small_number save_scanner_status;
    halfword save_warning_index;
    ASCII_code match_chr = 0;

    // ref_count (cur_chr) heads the macro's stored list. r walks its parameter text, and n counts
    // arguments placed in pstack. Each argument is built on temp_head with p as its tail and m as
    // its token count.
    save_scanner_status = scanner_status;
    save_warning_index = warning_index;
    warning_index = cur_cs;
    ref_count = cur_chr;
    r = link(ref_count);
    n = 0;
    if (tracing_macros() > 0) {
        begin_diagnostic();
        print_ln();
        print_cs(warning_index);
        token_show(ref_count);
        end_diagnostic(false);
    }
    // A macro whose list starts with end_match_token has no parameters, so matching is skipped.
    if (info(r) != end_match_token) {
        scanner_status = matching;
        unbalance = 0;
        long_state = eq_type(cur_cs);
        // Subtracting 2 folds the outer variants onto the codes tested below, so only call and
        // long_call are compared later.
        if (long_state >= outer_call) long_state = long_state - 2;
        do {
            link(temp_head) = null;
            // A match token starts a parameter. match_chr keeps its character for tracing, s marks
            // the first delimiter token after it, and p and m restart the argument. When s is
            // null, r is matching literal text that comes before any parameter.
            if ((info(r) > match_token + 255) || (info(r) < match_token))
                s = null;
            else {
                match_chr = info(r) - match_token;
                s = link(r);
                r = s;
                p = temp_head;
                m = 0;
            }
        continue_:
            get_token();
            // When the expected token is matched, r advances. Reaching a match or end_match token
            // means the delimiter is complete.
            if (cur_tok == info(r)) {
                r = link(r);
                if ((info(r) >= match_token) && (info(r) <= end_match_token)) {
                    if (cur_tok < left_brace_limit) decr(align_state);
                    goto found;
                } else
                    goto continue_;
            }
            // If a delimiter was partly matched, the matched prefix is copied into the argument
            // one token at a time. After each copy, the loop checks whether the rest of that
            // prefix plus cur_tok is again a prefix of the delimiter, and if so resumes matching
            // there. For delimiter "ab" and input "aab", the first 'a' goes to the argument, the
            // second restarts the match, and 'b' completes it, so the argument is "a". With s
            // null, a mismatch in the literal text abandons the macro.
            if (s != r) {
                if (s == null) {
                    print_err(S("Use of "));
                    sprint_cs(warning_index);
                    print(S(" doesn't match its definition"));
                    help4(S("If you say, e.g., `\\def\\a1{...}', then you must always"),
                          S("put `1' after `\\a', since control sequence names are"),
                          S("made up of letters only. The macro here has not been"),
                          S("followed by the required stuff, so I'm ignoring it."));
                    error();
                    goto exit_;
                } else {
                    t = s;
                    do {
                        {
                            q = get_avail();
                            link(p) = q;
                            info(q) = info(t);
                            p = q;
                        }
                        incr(m);
                        u = link(t);
                        v = s;
                        while (true) {
                            if (u == r) {
                                if (cur_tok != info(v))
                                    goto done;
                                else {
                                    r = link(v);
                                    goto continue_;
                                }
                            }
                            if (info(u) != info(v)) goto done;
                            u = link(u);
                            v = link(v);
                        }
                    done:
                        t = link(t);
                    } while (!(t == r));
                    r = s;
                }
            }
            // In a macro that is not long, \par stops matching. The runaway message is given only
            // when long_state equals call. In both cases every list in pstack[0..n] is flushed,
            // align_state loses unbalance, and the macro is abandoned.
            if (cur_tok == par_token) {
                if (long_state != long_call) {
                    if (long_state == call) {
                        runaway();
                        print_err(S("Paragraph ended before "));
                        sprint_cs(warning_index);
                        print(S(" was complete"));
                        help3(S("I suspect you've forgotten a `}', causing me to apply this"),
                              S("control sequence to too much text. How can we recover?"),
                              S("My plan is to forget the whole thing and hope for the best."));
                        back_error();
                    }
                    pstack[n] = link(temp_head);
                    align_state = align_state - unbalance;
                    for (m = 0; m <= n; incr(m)) flush_list(pstack[m]);
                    goto exit_;
                }
            }
            if (cur_tok < right_brace_limit) {
                // A left brace starts a group that is copied whole, with unbalance counting
                // nesting depth; \par inside it is handled as above. rbrace_ptr keeps the node
                // just before the closing brace, so that braces can be stripped later.
                if (cur_tok < left_brace_limit) {
                    unbalance = 1;
                    while (true) {
                        {
                            fast_get_avail(q);
                            link(p) = q;
                            info(q) = cur_tok;
                            p = q;
                        }
                        get_token();
                        if (cur_tok == par_token) {
                            if (long_state != long_call) {
                                if (long_state == call) {
                                    runaway();
                                    print_err(S("Paragraph ended before "));
                                    sprint_cs(warning_index);
                                    print(S(" was complete"));
                                    help3(
                                        S("I suspect you've forgotten a `}', causing me to apply "
                                          "this"),
                                        S("control sequence to too much text. How can we recover?"),
                                        S("My plan is to forget the whole thing and hope for the "
                                          "best."));
                                    back_error();
                                }
                                pstack[n] = link(temp_head);
                                align_state = align_state - unbalance;
                                for (m = 0; m <= n; incr(m)) flush_list(pstack[m]);
                                goto exit_;
                            }
                        }
                        if (cur_tok < right_brace_limit) {
                            if (cur_tok < left_brace_limit)
                                incr(unbalance);
                            else {
                                decr(unbalance);
                                if (unbalance == 0) goto done1;
                            }
                        }
                    }
                done1:
                    rbrace_ptr = p;
                    {
                        q = get_avail();
                        link(p) = q;
                        info(q) = cur_tok;
                        p = q;
                    }
                } else {
                    // A right brace where an argument should start is pushed back and reported. A
                    // \par is then inserted with long_state forced to call, so the next pass
                    // reports the runaway and abandons the macro.
                    back_input();
                    print_err(S("Argument of "));
                    sprint_cs(warning_index);
                    print(S(" has an extra }"));
                    help6(S("I've run across a `}' that doesn't seem to match anything."),
                          S("For example, `\\def\\a#1{...}' and `\\a}' would produce"),
                          S("this error. If you simply proceed now, the `\\par' that"),
                          S("I've just inserted will cause me to report a runaway"),
                          S("argument that might be the root of the problem. But if"),
                          S("your `}' was spurious, just type `2' and it will go away."));
                    incr(align_state);
                    long_state = call;
                    cur_tok = par_token;
                    ins_error();
                    goto continue_;
                }
            } else {
                // A space is skipped when the next parameter-text item is a match token, so
                // undelimited arguments skip leading spaces.
                if (cur_tok == space_token) {
                    if (info(r) <= end_match_token) {
                        if (info(r) >= match_token) goto continue_;
                    }
                }
                {
                    q = get_avail();
                    link(p) = q;
                    info(q) = cur_tok;
                    p = q;
                }
            }
            // One token or one group has been read. If r points at ordinary delimiter text,
            // reading continues; otherwise the argument is complete.
            incr(m);
            if (info(r) > end_match_token) goto continue_;
            if (info(r) < match_token) goto continue_;
        found:
            if (s != null) {
                // An argument that is exactly one braced group loses its outer braces. The list is
                // cut at rbrace_ptr to drop the '}', and then the leading '{' node is freed. For
                // example, {xy} stores just x y.
                if ((m == 1) && (info(p) < right_brace_limit) && (p != temp_head)) {
                    link(rbrace_ptr) = null;
                    free_avail(p);
                    p = link(temp_head);
                    pstack[n] = link(p);
                    free_avail(p);
                } else
                    pstack[n] = link(temp_head);
                incr(n);
                if (tracing_macros() > 0) {
                    begin_diagnostic();
                    print_nl(match_chr);
                    print_int(n);
                    print(S("<-"));
                    show_token_list(pstack[n - 1], null, 1000);
                    end_diagnostic(false);
                }
            }
        } while (!(info(r) == end_match_token));
    }
    // Token lists that are already exhausted (except v_template ones) are popped first, so a macro
    // called at the end of another list does not leave empty levels on the input stack.
    while ((state() == token_list) && (loc() == null) && (token_type() != v_template))
        end_token_list();
    begin_token_list(ref_count, macro);
    name() = warning_index;
    // loc skips past the end_match token, so reading starts at the macro body.
    loc() = link(r);
    if (n > 0) {
        // The arguments move from pstack to param_stack, and max_param_stack keeps the high-water
        // mark that is checked against param_size.
        if (param_ptr + n > max_param_stack) {
            max_param_stack = param_ptr + n;
            if (max_param_stack > param_size) overflow(S("parameter stack size"), param_size);
        }
        for (m = 0; m <= n - 1; incr(m)) param_stack[param_ptr + m] = pstack[m];
        param_ptr = param_ptr + n;
    }
exit_:
    // Every path, including error exits, restores the caller's scanner_status and warning_index.
    scanner_status = save_scanner_status;
    warning_index = save_warning_index;
}

}  // namespace texwx
