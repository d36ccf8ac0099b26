// Building token lists.
#include "tex/engine/tex_base.h"

namespace texwx {

// Converts the pool characters from b up to pool_ptr into a token list hung from link(temp_head)
// and returns its tail. For an empty range it returns temp_head with a null link.
pointer str_toks(pool_pointer b) {
    pointer Result;
    halfword p;
    halfword q;
    halfword t;
    pool_pointer k;

    str_room(1);
    p = temp_head;
    link(p) = null;
    k = b;
    while (k < pool_ptr) {
        t = so(str_pool[k]);
        // A space becomes space_token. Any other character c becomes other_token + c, so 'A' gives
        // other_token + 65.
        if (t == ' ')
            t = space_token;
        else
            t = other_token + t;
        {
            fast_get_avail(q);
            link(p) = q;
            info(q) = t;
            p = q;
        }
        incr(k);
    }
    // The printed characters were only a staging area. Moving pool_ptr back to b discards them
    // once they are tokens.
    pool_ptr = b;
    Result = p;
    return Result;
}

// Expands the next token, then scans an internal quantity. Token-valued results are copied as
// tokens. Numbers, dimensions and glue are printed into the pool and turned into character tokens
// by str_toks. Returns the tail of the list at link(temp_head).
pointer the_toks() {
    pointer Result;
    integer old_setting;
    halfword p;
    halfword q;
    halfword r;
    pool_pointer b;

    get_x_token();
    scan_something_internal(tok_val, false);
    if (cur_val_level >= ident_val) {
        p = temp_head;
        link(p) = null;
        // An ident_val result becomes one control-sequence token, cs_token_flag + cur_val. A
        // tok_val result is copied node by node. A null list gives an empty result.
        if (cur_val_level == ident_val) {
            q = get_avail();
            link(p) = q;
            info(q) = cs_token_flag + cur_val;
            p = q;
        } else if (cur_val != null) {
            // The first node of a stored token list is its reference count, so copying starts at
            // its link.
            r = link(cur_val);
            while (r != null) {
                {
                    fast_get_avail(q);
                    link(p) = q;
                    info(q) = info(r);
                    p = q;
                }
                r = link(r);
            }
        }
        Result = p;
    } else {
        // Printing is sent to the string pool. b marks where it starts, so str_toks converts
        // exactly what gets printed here.
        old_setting = selector;
        selector = new_string;
        b = pool_ptr;
        switch (cur_val_level) {
            case int_val:
                print_int(cur_val);

                break;
            case dimen_val: {
                print_scaled(cur_val);
                print(S("pt"));
            }

            break;
            case glue_val: {
                print_spec(cur_val, S("pt"));
                // The glue spec scanned into cur_val is released once it has been printed.
                delete_glue_ref(cur_val);
            }

            break;
            case mu_val: {
                print_spec(cur_val, S("mu"));
                delete_glue_ref(cur_val);
            }

            break;
        }
        selector = old_setting;
        Result = str_toks(b);
    }
    return Result;
}

// the_toks returns the tail, which is not needed here, so it is parked in link(garbage). The list
// itself starts at link(temp_head) and is pushed onto the input by ins_list.
void ins_the_toks() {
    link(garbage) = the_toks();
    ins_list(link(temp_head));
}

// The first switch scans the argument for the code in cur_chr. The second prints the result into
// the pool. The text is then converted to tokens and inserted into the input, as in ins_the_toks.
void conv_toks() {
    integer old_setting;
    integer c;
    small_number save_scanner_status;
    pool_pointer b;

    // c keeps the code because scan_int and get_token overwrite cur_chr.
    c = cur_chr;
    switch (c) {
        case number_code:
        case roman_numeral_code:
            scan_int();

            break;
        case string_code:
        case meaning_code: {
            // One unexpanded token is read with scanner_status made normal for that read only,
            // then restored.
            save_scanner_status = scanner_status;
            scanner_status = normal;
            get_token();
            scanner_status = save_scanner_status;
        }

        break;
        case font_name_code:
            scan_font_ident();

            break;
        case job_name_code:
            // job_name 0 is treated as unset, and open_log_file runs before job_name is printed.
            if (job_name == 0) open_log_file();

            break;
    }
    old_setting = selector;
    selector = new_string;
    b = pool_ptr;
    switch (c) {
        case number_code:
            print_int(cur_val);

            break;
        case roman_numeral_code:
            print_roman_int(cur_val);

            break;
        case string_code:
            // A nonzero cur_cs is printed as a control-sequence name. Otherwise the single
            // character cur_chr is printed.
            if (cur_cs != 0)
                sprint_cs(cur_cs);
            else
                print_char(cur_chr);

            break;
        case meaning_code:
            print_meaning();

            break;
        case font_name_code: {
            print(font_name[cur_val]);
            // " at <size>pt" is added only when the loaded size differs from the design size.
            if (font_size[cur_val] != font_dsize[cur_val]) {
                print(S(" at "));
                print_scaled(font_size[cur_val]);
                print(S("pt"));
            }
        }

        break;
        case job_name_code:
            print(job_name);

            break;
    }
    selector = old_setting;
    link(garbage) = str_toks(b);
    ins_list(link(temp_head));
}

// Builds a token list at def_ref whose first node holds a null (zero) reference count, and returns
// its tail. For a macro, the parameter text, closed by end_match_token, comes first. The body
// follows until braces balance. With xpand set, expandable tokens are expanded while the body is
// read.
pointer scan_toks(bool macro_def, bool xpand) {
    pointer Result;
    halfword t;
    halfword s;
    halfword p;
    halfword q;
    halfword unbalance;
    halfword hash_brace;

    if (macro_def)
        scanner_status = defining;
    else
        scanner_status = absorbing;
    warning_index = cur_cs;
    def_ref = get_avail();
    token_ref_count(def_ref) = null;
    p = def_ref;
    hash_brace = 0;
    // t is the last parameter number used, starting at zero_token. After #1 and #2 it is
    // zero_token + 2.
    t = zero_token;
    if (macro_def) {
        while (true) {
            get_token();
            // A token below right_brace_limit is a left or right brace, and it ends the parameter
            // text.
            if (cur_tok < right_brace_limit) goto done1;
            if (cur_cmd == mac_param) {
                s = match_token + cur_chr;
                get_token();
                // For "#{" the brace is stored before end_match_token and also kept in hash_brace,
                // which is appended to the body at found. The jump to done skips the
                // end_match_token step, which is already done.
                if (cur_cmd == left_brace) {
                    hash_brace = cur_tok;
                    {
                        q = get_avail();
                        link(p) = q;
                        info(q) = cur_tok;
                        p = q;
                    }
                    {
                        q = get_avail();
                        link(p) = q;
                        info(q) = end_match_token;
                        p = q;
                    }
                    goto done;
                }
                // Past nine parameters the # is ignored and the following token is stored as it
                // is.
                if (t == zero_token + 9) {
                    print_err(S("You already have nine parameters"));
                    help1(S("I'm going to ignore the # sign you just used."));
                    error();
                } else {
                    incr(t);
                    // The digit must equal the new t. After #1, a "#3" is reported, pushed back by
                    // back_error, and the match token s is stored anyway.
                    if (cur_tok != t) {
                        print_err(S("Parameters must be numbered consecutively"));
                        help2(S("I've inserted the digit you should have used after the #."),
                              S("Type `1' to delete what you did use."));
                        back_error();
                    }
                    cur_tok = s;
                }
            }
            {
                q = get_avail();
                link(p) = q;
                info(q) = cur_tok;
                p = q;
            }
        }
    done1 : {
        q = get_avail();
        link(p) = q;
        info(q) = end_match_token;
        p = q;
    }
        // A right brace here means there is no body. align_state is raised to account for the
        // brace, and found is reached with an empty body.
        if (cur_cmd == right_brace) {
            print_err(S("Missing { inserted"));
            incr(align_state);
            help2(S("Where was the left brace? You said something like `\\def\\a}',"),
                  S("which I'm going to interpret as `\\def\\a{}'."));
            error();
            goto found;
        }
    done:;
    } else
        scan_left_brace();
    // unbalance counts open braces, starting at 1 for the brace already read. The closing brace
    // that brings it to 0 jumps to found before being stored.
    unbalance = 1;
    while (true) {
        if (xpand) {
            // get_next reads raw tokens, and commands above max_command are expandable. A the
            // command is not expanded. Instead its the_toks result is spliced straight onto the
            // list, and p moves to that result's tail.
            while (true) {
                get_next();
                if (cur_cmd <= max_command) goto done2;
                if (cur_cmd != the)
                    expand();
                else {
                    q = the_toks();
                    // Splicing is skipped when the_toks produced an empty list.
                    if (link(temp_head) != null) {
                        link(p) = link(temp_head);
                        p = q;
                    }
                }
            }
        done2:
            x_token();
        } else
            get_token();
        if (cur_tok < right_brace_limit) {
            if (cur_cmd < right_brace)
                incr(unbalance);
            else {
                decr(unbalance);
                if (unbalance == 0) goto found;
            }
        } else if (cur_cmd == mac_param) {
            // In a macro body, ## keeps the second # as a mac_param token. # followed by a valid
            // digit becomes an out-parameter token.
            if (macro_def) {
                s = cur_tok;
                if (xpand)
                    get_x_token();
                else
                    get_token();
                if (cur_cmd != mac_param) {
                    // Valid digits run from zero_token + 1 to t. With two parameters, "#3" is an
                    // error and # itself is stored.
                    if ((cur_tok <= zero_token) || (cur_tok > t)) {
                        print_err(S("Illegal parameter number in definition of "));
                        sprint_cs(warning_index);
                        help3(S("You meant to type ## instead of #, right?"),
                              S("Or maybe a } was forgotten somewhere earlier, and things"),
                              S("are all screwed up? I'm going to assume that you meant ##."));
                        back_error();
                        cur_tok = s;
                    } else
                        cur_tok = out_param_token - '0' + cur_chr;
                }
            }
        }
        {
            q = get_avail();
            link(p) = q;
            info(q) = cur_tok;
            p = q;
        }
    }
found:
    scanner_status = normal;
    if (hash_brace != 0) {
        q = get_avail();
        link(p) = q;
        info(q) = hash_brace;
        p = q;
    }
    Result = p;
    return Result;
}

// Reads lines from stream n, or from the terminal, into a parameterless macro list at def_ref,
// with a reference count and end_match_token. Reading continues until braces balance. The list is
// returned in cur_val.
void read_toks(integer n, pointer r) {
    halfword p;
    halfword q;
    integer s;
    small_number m;

    scanner_status = defining;
    warning_index = r;
    def_ref = get_avail();
    token_ref_count(def_ref) = null;
    p = def_ref;
    {
        q = get_avail();
        link(p) = q;
        info(q) = end_match_token;
        p = q;
    }
    // Any n outside 0..15 uses slot 16.
    if ((n < 0) || (n > 15))
        m = 16;
    else
        m = n;
    // The outer align_state is saved. 1000000 is the balanced baseline, and lines are read until
    // align_state is back at it.
    s = align_state;
    align_state = 1000000;
    do {
        begin_file_reading();
        name() = m + 1;
        if (read_open[m] == closed) {
            if (interaction > nonstop_mode) {
                // A named read prints the control sequence r and "=". n is then set to -1 so later
                // lines of the same read get an empty prompt.
                if (n < 0)
                    prompt_input(S(""));
                else {
                    wake_up_terminal();
                    print_ln();
                    sprint_cs(r);
                    prompt_input('=');
                    n = -1;
                }
            } else
                fatal_error(S("*** (cannot \\read from terminal in nonstop modes)"));
        } else if (read_open[m] == just_open) {
            // On a just-opened file the first line is read, and a failure closes the stream.
            if (input_ln(read_file[m], false))
                read_open[m] = normal;
            else {
                a_close(read_file[m]);
                read_open[m] = closed;
            }
        } else {
            // At end of file the stream is closed. If braces are still open, an error is given and
            // align_state is reset so the read ends.
            if (!input_ln(read_file[m], true)) {
                a_close(read_file[m]);
                read_open[m] = closed;
                if (align_state != 1000000) {
                    runaway();
                    print_err(S("File ended within "));
                    print_esc(S("read"));
                    help1(S("This \\read has unbalanced braces."));
                    align_state = 1000000;
                    error();
                }
            }
        }
        // The line ends at last. end_line_char is appended unless it is inactive, in which case
        // limit drops by one.
        limit() = last;
        if (end_line_char_inactive())
            decr(limit());
        else
            buffer[limit()] = end_line_char();
        first = limit() + 1;
        loc() = start();
        state() = new_line;
        while (true) {
            get_token();
            // Here a cur_tok of 0 ends the current line.
            if (cur_tok == 0) goto done;
            // A value below 1000000 means an extra right brace. The rest of the line is discarded
            // and the balance is reset.
            if (align_state < 1000000) {
                do {
                    get_token();
                } while (!(cur_tok == 0));
                align_state = 1000000;
                goto done;
            }
            {
                q = get_avail();
                link(p) = q;
                info(q) = cur_tok;
                p = q;
            }
        }
    done:
        end_file_reading();
    } while (!(align_state == 1000000));
    cur_val = def_ref;
    scanner_status = normal;
    align_state = s;
}

}  // namespace texwx
