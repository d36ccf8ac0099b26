// The tokenizer.
#include "tex/engine/tex_base.h"
#include "tex/files/tex_file_set.h"

namespace texwx {

// Turns buffer characters and stored tokens into cur_cmd, cur_chr and cur_cs. get_next reads the
// current input level. On a line level it looks up each character's category, combines it with
// state() to pick a case, and builds control-sequence names. It also decodes pairs of sup_mark
// characters in place and refills lines from a file or the terminal. On a token-list level it
// follows loc. check_outer_validity runs when an outer macro or the end of a file appears while
// scanner_status is not normal, and it inserts recovery tokens. firm_up_the_line finishes each
// line read from a file, and get_token packs get_next's result into cur_tok.
void check_outer_validity() {
    halfword p;
    halfword q;

    if (scanner_status != normal) {
        // Deletions are blocked while this error runs and are allowed again at the end.
        deletions_allowed = false;
        if (cur_cs != 0) {
            // A control sequence is put back for rereading unless it came from a level named 1 to
            // 17 that is not a token list; either way the caller then sees a plain space.
            if ((state() == token_list) || (name() < 1) || (name() > 17)) {
                p = get_avail();
                info(p) = cs_token_flag + cur_cs;
                back_list(p);
            }
            cur_cmd = spacer;
            cur_chr = ' ';
        }
        // States above skipping are runaway scans: after runaway prints the partial list, one or
        // two closing tokens are inserted so the scan can finish.
        if (scanner_status > skipping) {
            runaway();
            if (cur_cs == 0)
                print_err(S("File ended"));
            else {
                cur_cs = 0;
                print_err(S("Forbidden control sequence found"));
            }
            print(S(" while scanning "));
            p = get_avail();
            switch (scanner_status) {
                case defining: {
                    print(S("definition"));
                    info(p) = right_brace_token + '}';
                }

                break;
                case matching: {
                    print(S("use"));
                    // An unfinished macro argument is closed with a par token, and long_state is
                    // set to outer_call.
                    info(p) = par_token;
                    long_state = outer_call;
                }

                break;
                case aligning: {
                    print(S("preamble"));
                    info(p) = right_brace_token + '}';
                    // For a preamble, a frozen_cr token is linked in front of the closing brace,
                    // and align_state is pushed far negative.
                    q = p;
                    p = get_avail();
                    link(p) = q;
                    info(p) = cs_token_flag + frozen_cr;
                    align_state = -1000000;
                }

                break;
                case absorbing: {
                    print(S("text"));
                    info(p) = right_brace_token + '}';
                }

                break;
            }
            // The recovery tokens are inserted ahead of the remaining input, so they are read
            // next.
            ins_list(p);
            print(S(" of "));
            sprint_cs(warning_index);
            help4(S("I suspect you have forgotten a `}', causing me"),
                  S("to read past where you wanted me to stop."),
                  S("I'll try to recover; but if the error is serious,"),
                  S("you'd better type `E' or `X' now and fix your file."));
            error();
        } else {
            // Any other non-normal state is skipped conditional text: the error names the open
            // conditional and inserts a frozen_fi token via ins_error.
            print_err(S("Incomplete "));
            print_cmd_chr(if_test, cur_if);
            print(S("; all text was ignored after line "));
            print_int(skip_line);
            help3(S("A forbidden control sequence occurred in skipped text."),
                  S("This kind of error happens when you say `\\if...' and forget"),
                  S("the matching `\\fi'. I've inserted a `\\fi'; this might work."));
            // cur_cs 0 means the file ended rather than a control sequence being found, so one
            // help line is swapped for the end-of-file wording.
            if (cur_cs != 0)
                cur_cs = 0;
            else
                help_line[2] = S("The file ended while I was skipping conditional text.");
            cur_tok = cs_token_flag + frozen_fi;
            ins_error();
        }
        deletions_allowed = true;
    }
}

void get_next() {
    integer k;
    halfword t;
    integer cat;
    ASCII_code c;
    ASCII_code cc;
    integer d;

restart:
    call_get_next_hook();
    // cur_cs stays 0 for character tokens; only control sequences and active characters set it.
    cur_cs = 0;
    if (state() != token_list) {
    switch_:
        if (loc() <= limit()) {
            cur_chr = buffer[loc()];
            incr(loc());
        reswitch:
            cur_cmd = cat_code(cur_chr);
            // state() and cur_cmd are added into one switch key, so each pair of state and
            // category picks its own case.
            switch (state() + cur_cmd) {
                case mid_line + ignore:
                case skip_blanks + ignore:
                case new_line + ignore:
                case skip_blanks + spacer:
                case new_line + spacer:
                    // Ignored characters, and spaces met in skip_blanks or new_line state, produce
                    // no token; scanning goes on with the next character.
                    goto switch_;

                    break;
                case mid_line + escape:
                case skip_blanks + escape:
                case new_line + escape: {
                    // An escape at the very end of the line gives the empty control sequence
                    // null_cs.
                    if (loc() > limit())
                        cur_cs = null_cs;
                    else {
                    start_cs:
                        k = loc();
                        cur_chr = buffer[k];
                        cat = cat_code(cur_chr);
                        incr(k);
                        // After an escape, a letter or a space moves to skip_blanks so that
                        // following spaces are dropped; any other character gives mid_line.
                        if (cat == letter)
                            state() = skip_blanks;
                        else if (cat == spacer)
                            state() = skip_blanks;
                        else
                            state() = mid_line;
                        // Gathers a run of letters; k ends one past the last character examined.
                        if ((cat == letter) && (k <= limit())) {
                            do {
                                cur_chr = buffer[k];
                                cat = cat_code(cur_chr);
                                incr(k);
                            } while (!((cat != letter) || (k > limit())));
                            {
                                // If the run ends in two equal sup_mark characters, the code they
                                // encode is written over the first sup_mark. The rest of the line
                                // shifts left by d, limit and first shrink by d, and the name is
                                // rescanned. With sup_mark, sup_mark, '4', '1', d is 3 and the new
                                // character is 4*16+1 = 65. With a single 'M' following, d is 2
                                // and the character is 77-64 = 13.
                                if (buffer[k] == cur_chr) {
                                    if (cat == sup_mark) {
                                        if (k < limit()) {
                                            c = buffer[k + 1];
                                            if (c < 0200) {
                                                d = 2;
                                                if ((((c >= '0') && (c <= '9')) ||
                                                     ((c >= 'a') && (c <= 'f')))) {
                                                    if (k + 2 <= limit()) {
                                                        cc = buffer[k + 2];
                                                        if ((((cc >= '0') && (cc <= '9')) ||
                                                             ((cc >= 'a') && (cc <= 'f'))))
                                                            incr(d);
                                                    }
                                                }
                                                if (d > 2) {
                                                    if (c <= '9')
                                                        cur_chr = c - '0';
                                                    else
                                                        cur_chr = c - 'a' + 10;
                                                    if (cc <= '9')
                                                        cur_chr = 16 * cur_chr + cc - '0';
                                                    else
                                                        cur_chr = 16 * cur_chr + cc - 'a' + 10;
                                                    buffer[k - 1] = cur_chr;
                                                } else if (c < 0100)
                                                    buffer[k - 1] = c + 0100;
                                                else
                                                    buffer[k - 1] = c - 0100;
                                                limit() = limit() - d;
                                                first = first - d;
                                                while (k <= limit()) {
                                                    buffer[k] = buffer[k + d];
                                                    incr(k);
                                                }
                                                goto start_cs;
                                            }
                                        }
                                    }
                                }
                            }
                            // A non-letter that ended the run is not part of the name; a name of
                            // two or more characters is looked up by buffer start and length.
                            if (cat != letter) decr(k);
                            if (k > loc() + 1) {
                                cur_cs = id_lookup(loc(), k - loc());
                                loc() = k;
                                goto found;
                            }
                        } else {
                            // The same in-place decoding applies after a single non-letter
                            // following the escape.
                            if (buffer[k] == cur_chr) {
                                if (cat == sup_mark) {
                                    if (k < limit()) {
                                        c = buffer[k + 1];
                                        if (c < 0200) {
                                            d = 2;
                                            if ((((c >= '0') && (c <= '9')) ||
                                                 ((c >= 'a') && (c <= 'f')))) {
                                                if (k + 2 <= limit()) {
                                                    cc = buffer[k + 2];
                                                    if ((((cc >= '0') && (cc <= '9')) ||
                                                         ((cc >= 'a') && (cc <= 'f'))))
                                                        incr(d);
                                                }
                                            }
                                            if (d > 2) {
                                                if (c <= '9')
                                                    cur_chr = c - '0';
                                                else
                                                    cur_chr = c - 'a' + 10;
                                                if (cc <= '9')
                                                    cur_chr = 16 * cur_chr + cc - '0';
                                                else
                                                    cur_chr = 16 * cur_chr + cc - 'a' + 10;
                                                buffer[k - 1] = cur_chr;
                                            } else if (c < 0100)
                                                buffer[k - 1] = c + 0100;
                                            else
                                                buffer[k - 1] = c - 0100;
                                            limit() = limit() - d;
                                            first = first - d;
                                            while (k <= limit()) {
                                                buffer[k] = buffer[k + d];
                                                incr(k);
                                            }
                                            goto start_cs;
                                        }
                                    }
                                }
                            }
                        }
                        // A one-character name maps to single_base plus its character code.
                        cur_cs = single_base + buffer[loc()];
                        incr(loc());
                    }
                found:
                    cur_cmd = eq_type(cur_cs);
                    cur_chr = equiv(cur_cs);
                    // Commands of outer_call and above may be forbidden in the current scan, so
                    // they are checked.
                    if (cur_cmd >= outer_call) check_outer_validity();
                }

                break;
                case mid_line + active_char:
                case skip_blanks + active_char:
                case new_line + active_char: {
                    // Active characters map to active_base plus the character code and then act as
                    // control sequences.
                    cur_cs = cur_chr + active_base;
                    cur_cmd = eq_type(cur_cs);
                    cur_chr = equiv(cur_cs);
                    state() = mid_line;
                    if (cur_cmd >= outer_call) check_outer_validity();
                }

                break;
                case mid_line + sup_mark:
                case skip_blanks + sup_mark:
                case new_line + sup_mark: {
                    // Two equal sup_mark characters followed by a code below 0200 are decoded, and
                    // the result is reclassified from reswitch by its own category; otherwise the
                    // sup_mark is returned as it stands.
                    if (cur_chr == buffer[loc()]) {
                        if (loc() < limit()) {
                            c = buffer[loc() + 1];
                            if (c < 0200) {
                                // loc skips both sup_mark characters; a hex form needs two
                                // lowercase hex digits, so '4','a' gives 4*16+10 = 74.
                                loc() = loc() + 2;
                                if ((((c >= '0') && (c <= '9')) || ((c >= 'a') && (c <= 'f')))) {
                                    if (loc() <= limit()) {
                                        cc = buffer[loc()];
                                        if ((((cc >= '0') && (cc <= '9')) ||
                                             ((cc >= 'a') && (cc <= 'f')))) {
                                            incr(loc());
                                            if (c <= '9')
                                                cur_chr = c - '0';
                                            else
                                                cur_chr = c - 'a' + 10;
                                            if (cc <= '9')
                                                cur_chr = 16 * cur_chr + cc - '0';
                                            else
                                                cur_chr = 16 * cur_chr + cc - 'a' + 10;
                                            goto reswitch;
                                        }
                                    }
                                }
                                if (c < 0100)
                                    cur_chr = c + 0100;
                                else
                                    cur_chr = c - 0100;
                                goto reswitch;
                            }
                        }
                    }
                    state() = mid_line;
                }

                break;
                case mid_line + invalid_char:
                case skip_blanks + invalid_char:
                case new_line + invalid_char: {
                    print_err(S("Text line contains an invalid character"));
                    help2(S("A funny symbol that I can't read has just been input."),
                          S("Continue, and I'll forget that it ever happened."));
                    // Deletions are blocked during the error, and the bad character is then
                    // dropped by restarting.
                    deletions_allowed = false;
                    error();
                    deletions_allowed = true;
                    goto restart;
                }

                break;
                case mid_line + spacer: {
                    // The first space in mid_line yields one space token; skip_blanks drops the
                    // spaces after it.
                    state() = skip_blanks;
                    cur_chr = ' ';
                }

                break;
                case mid_line + car_ret: {
                    // An end-of-line character in mid_line ends the line and yields a space.
                    loc() = limit() + 1;
                    cur_cmd = spacer;
                    cur_chr = ' ';
                }

                break;
                case skip_blanks + car_ret:
                case mid_line + comment:
                case skip_blanks + comment:
                case new_line + comment: {
                    // A comment, or an end of line after skipped blanks, discards the rest of the
                    // line with no token.
                    loc() = limit() + 1;
                    goto switch_;
                }

                break;
                case new_line + car_ret: {
                    // An end of line in new_line state, meaning an empty line, yields whatever
                    // par_loc currently means.
                    loc() = limit() + 1;
                    cur_cs = par_loc;
                    cur_cmd = eq_type(cur_cs);
                    cur_chr = equiv(cur_cs);
                    if (cur_cmd >= outer_call) check_outer_validity();
                }

                break;
                case mid_line + left_brace:
                    // align_state tracks brace depth: a left brace raises it and a right brace
                    // lowers it.
                    incr(align_state);

                    break;
                case skip_blanks + left_brace:
                case new_line + left_brace: {
                    state() = mid_line;
                    incr(align_state);
                }

                break;
                case mid_line + right_brace:
                    decr(align_state);

                    break;
                case skip_blanks + right_brace:
                case new_line + right_brace: {
                    state() = mid_line;
                    decr(align_state);
                }

                break;
                case skip_blanks + math_shift:
                case skip_blanks + tab_mark:
                case skip_blanks + mac_param:
                case skip_blanks + sub_mark:
                case skip_blanks + letter:
                case skip_blanks + other_char:
                case new_line + math_shift:
                case new_line + tab_mark:
                case new_line + mac_param:
                case new_line + sub_mark:
                case new_line + letter:
                case new_line + other_char:
                    // Any other character starts mid-line text; mid_line cases without their own
                    // label fall to the default and return the token unchanged.
                    state() = mid_line;

                    break;
                default:;
                    break;
            }
        } else {
            // The line is used up, so a file level reads its next line and counts it in line.
            state() = new_line;
            if (name() > 17) {
                incr(line);
                first = start();
                if (!force_eof) {
                    if (input_ln(cur_file(), true))
                        firm_up_the_line();
                    else
                        force_eof = true;
                }
                // At end of file, ')' is printed, the level is popped, and the outer check is run
                // with cur_cs 0, which reports "File ended" in a runaway scan.
                if (force_eof) {
                    print_char(')');
                    decr(open_parens);
                    update_terminal();
                    force_eof = false;
                    end_file_reading();
                    check_outer_validity();
                    goto restart;
                }
                // The end_line_char is stored at limit; when it is inactive, limit backs up so
                // that the line ends before it.
                if (end_line_char_inactive())
                    decr(limit());
                else
                    buffer[limit()] = end_line_char();
                // first moves past this line so that buffer space above it stays free for other
                // levels.
                first = limit() + 1;
                loc() = start();
            } else {
                // Levels named 1 to 17 that are not terminal input signal end of line to the
                // caller with cur_cmd and cur_chr both 0.
                if (!terminal_input()) {
                    cur_cmd = 0;
                    cur_chr = 0;
                    return;
                }
                // A terminal level above the bottom is simply popped once its line is finished.
                if (input_ptr > 0) {
                    end_file_reading();
                    goto restart;
                }
                if (selector < log_only) open_log_file();
                if (interaction > nonstop_mode) {
                    // This undoes the earlier decrement, so an empty line gives limit == start and
                    // the reminder is printed.
                    if (end_line_char_inactive()) incr(limit());
                    if (limit() == start()) print_nl(S("(Please type a command or say `\\end')"));
                    print_ln();
                    first = start();
                    prompt_input('*');
                    limit() = last;
                    if (end_line_char_inactive())
                        decr(limit());
                    else
                        buffer[limit()] = end_line_char();
                    first = limit() + 1;
                    loc() = start();
                } else
                    fatal_error(S("*** (job aborted, no legal \\end found)"));
            }
            check_interrupt();
            goto switch_;
        }
    } else if (loc() != null) {
        t = info(loc());
        loc() = link(loc());
        // Values of cs_token_flag and above are control sequences; smaller values pack the command
        // as t / 0400 and the character as t % 0400.
        if (t >= cs_token_flag) {
            cur_cs = t - cs_token_flag;
            cur_cmd = eq_type(cur_cs);
            cur_chr = equiv(cur_cs);
            if (cur_cmd >= outer_call) {
                // dont_expand takes the next token as the control sequence and ends the list; an
                // expandable meaning becomes relax marked with no_expand_flag.
                if (cur_cmd == dont_expand) {
                    cur_cs = info(loc()) - cs_token_flag;
                    loc() = null;
                    cur_cmd = eq_type(cur_cs);
                    cur_chr = equiv(cur_cs);
                    if (cur_cmd > max_command) {
                        cur_cmd = relax;
                        cur_chr = no_expand_flag;
                    }
                } else
                    check_outer_validity();
            }
        } else {
            cur_cmd = t / 0400;
            cur_chr = t % 0400;
            switch (cur_cmd) {
                case left_brace:
                    incr(align_state);

                    break;
                case right_brace:
                    decr(align_state);

                    break;
                case out_param: {
                    // out_param starts its argument list, numbered from 1 and taken from
                    // param_start on, as a new parameter level.
                    begin_token_list(param_stack[param_start() + cur_chr - 1], parameter);
                    goto restart;
                }

                break;
                default:;
                    break;
            }
        }
    } else {
        // An exhausted list is popped and reading retries on the level below.
        end_token_list();
        goto restart;
    }
    if (cur_cmd <= car_ret) {
        if (cur_cmd >= tab_mark) {
            // At align_state 0, a tab_mark or car_ret command ends an alignment entry. The value
            // saved in extra_info becomes cur_cmd, cur_chr is stored in its place, and the v part
            // or omit_template is inserted while align_state is held at 1000000.
            if (align_state == 0) {
                if ((scanner_status == aligning) || (cur_align == null))
                    fatal_error(S("(interwoven alignment preambles are not allowed)"));
                cur_cmd = extra_info(cur_align);
                extra_info(cur_align) = cur_chr;
                if (cur_cmd == omit)
                    begin_token_list(omit_template, v_template);
                else
                    begin_token_list(v_part(cur_align), v_template);
                align_state = 1000000;
                goto restart;
            }
        }
    };
}

void firm_up_the_line() {
    integer k;

    // last is the end of the line just read into the buffer.
    limit() = last;
    // In pausing mode with interaction, the line is shown and the user may type a replacement; a
    // non-empty reply is copied down to start, while an empty reply keeps the line as read.
    if (pausing() > 0) {
        if (interaction > nonstop_mode) {
            wake_up_terminal();
            print_ln();
            if (start() < limit()) {
                const integer for_end = limit() - 1;
                k = start();
                if (k <= for_end) do
                        print(buffer[k]);
                    while (k++ < for_end);
            }
            first = limit();
            prompt_input(S("=>"));
            if (last > first) {
                for (k = first; k <= last - 1; incr(k)) buffer[k + start() - first] = buffer[k];
                limit() = start() + last - first;
            }
        }
    }
}

void get_token() {
    // The flag is false only while this get_next call runs and is true again afterwards.
    no_new_control_sequence = false;
    get_next();
    no_new_control_sequence = true;
    // A character token packs its command as cur_cmd * 256 + cur_chr, so command 3 with character
    // 65 gives 833; a control sequence becomes cs_token_flag + cur_cs.
    if (cur_cs == 0)
        cur_tok = (cur_cmd * 0400) + cur_chr;
    else
        cur_tok = cs_token_flag + cur_cs;
}

}  // namespace texwx
