// Scanning numbers, dimensions and glue.
#include "tex/engine/tex_base.h"
#include "tex/engine/tex_part51_run_budget.h"

namespace texwx {

void scan_left_brace() {
    // Spaces and \relax are skipped after expansion. Anything else is pushed back, reported, and
    // replaced by an assumed '{', with align_state incremented to count that brace.
    do {
        get_x_token();
    } while (!((cur_cmd != spacer) && (cur_cmd != relax)));
    if (cur_cmd != left_brace) {
        print_err(S("Missing { inserted"));
        help4(S("A left brace was mandatory here, so I've put one in."),
              S("You might want to delete and/or insert some corrections"),
              S("so that I will find a matching right brace soon."),
              S("(If you're confused by all this, try typing `I}' now.)"));
        back_error();
        cur_tok = left_brace_token + '{';
        cur_cmd = left_brace;
        cur_chr = '{';
        incr(align_state);
    }
}

void scan_optional_equals() {
    do {
        get_x_token();
    } while (!(cur_cmd != spacer));
    // At most one '=' character token is consumed, and any other token is pushed back.
    if (cur_tok != other_token + '=') back_input();
}

bool scan_keyword(str_number s) {
    bool Result;
    halfword p;
    halfword q;
    pool_pointer k;

    // Matched tokens are saved on the backup_head list so a partial match can be undone with
    // back_list. A keyword character matches either itself or that character minus 'a' plus 'A',
    // so lowercase keywords also accept capitals.
    p = backup_head;
    link(p) = null;
    k = str_start[s];
    while (k < str_start[s + 1]) {
        get_x_token();
        if ((cur_cs == 0) &&
            ((cur_chr == so(str_pool[k])) || (cur_chr == so(str_pool[k]) - 'a' + 'A'))) {
            {
                q = get_avail();
                link(p) = q;
                info(q) = cur_tok;
                p = q;
            }
            incr(k);
        } else if ((cur_cmd != spacer) || (p != backup_head)) {
            back_input();
            if (p != backup_head) back_list(link(backup_head));
            Result = false;
            return Result;
        }
    }
    flush_list(link(backup_head));
    Result = true;
    ;
    return Result;
}

void mu_error() {
    print_err(S("Incompatible glue units"));
    help1(S("I'm going to assume that 1mu=1pt when they're mixed."));
    error();
}

void scan_something_internal(small_number level, bool negative) {
    halfword m;
    integer p;
    const TexExpandLevel depth;

    // m keeps the command's chr before nested scans overwrite cur_chr.
    m = cur_chr;
    switch (cur_cmd) {
        case def_code: {
            scan_char_num();
            // math_code entries and tables below math_code_base are read as halfwords (ho, equiv).
            // Tables above it are read through the int_ field.
            if (m == math_code_base) {
                cur_val = ho(math_code(cur_val));
                cur_val_level = int_val;
            } else if (m < math_code_base) {
                cur_val = equiv(m + cur_val);
                cur_val_level = int_val;
            } else {
                cur_val = eqtb[m + cur_val].int_;
                cur_val_level = int_val;
            }
        }

        break;
        case toks_register:
        case assign_toks:
        case def_family:
        case set_font:
        case def_font:
            // Token lists and fonts can be fetched only for \the (level tok_val). Elsewhere they
            // give an error and zero.
            if (level != tok_val) {
                print_err(S("Missing number, treated as zero"));
                help3(S("A number should have been here; I inserted `0'."),
                      S("(If you can't figure out why I needed to see a number,"),
                      S("look up `weird error' in the index to The TeXbook.)"));
                back_error();
                {
                    cur_val = 0;
                    cur_val_level = dimen_val;
                }
            } else if (cur_cmd <= assign_toks) {
                // For toks_register the register number is scanned and added to toks_base;
                // assign_toks already names its entry in m.
                if (cur_cmd < assign_toks) {
                    scan_eight_bit_int();
                    m = toks_base + cur_val;
                }
                {
                    cur_val = equiv(m);
                    cur_val_level = tok_val;
                }
            } else {
                // The font token is pushed back so scan_font_ident reads it itself. Its number is
                // offset by font_id_base to give an ident_val.
                back_input();
                scan_font_ident();
                {
                    cur_val = font_id_base + cur_val;
                    cur_val_level = ident_val;
                }
            }

            break;
        case assign_int: {
            cur_val = eqtb[m].int_;
            cur_val_level = int_val;
        }

        break;
        case assign_dimen: {
            cur_val = eqtb[m].int_;
            cur_val_level = dimen_val;
        }

        break;
        case assign_glue: {
            cur_val = equiv(m);
            cur_val_level = glue_val;
        }

        break;
        case assign_mu_glue: {
            cur_val = equiv(m);
            cur_val_level = mu_val;
        }

        break;
        case set_aux:
            // m is the mode in which the quantity exists. A different mode gives zero after an
            // error. vmode selects prev_depth; any other matching mode selects space_factor.
            if (abs(mode()) != m) {
                print_err(S("Improper "));
                print_cmd_chr(set_aux, m);
                help4(S("You can refer to \\spacefactor only in horizontal mode;"),
                      S("you can refer to \\prevdepth only in vertical mode; and"),
                      S("neither of these is meaningful inside \\write. So"),
                      S("I'm forgetting what you said and using zero instead."));
                error();
                if (level != tok_val) {
                    cur_val = 0;
                    cur_val_level = dimen_val;
                } else {
                    cur_val = 0;
                    cur_val_level = int_val;
                }
            } else if (m == vmode) {
                cur_val = prev_depth();
                cur_val_level = dimen_val;
            } else {
                cur_val = space_factor();
                cur_val_level = int_val;
            }

            break;
        case set_prev_graf:
            if (mode() == 0) {
                cur_val = 0;
                cur_val_level = int_val;
            } else {
                // The current list is stored into nest[nest_ptr] so the downward walk can stop at
                // it. The walk finds the nearest enclosing vertical list and reads its pg_field.
                nest[nest_ptr] = cur_list;
                p = nest_ptr;
                while (abs(nest[p].mode_field) != vmode) decr(p);
                {
                    cur_val = nest[p].pg_field;
                    cur_val_level = int_val;
                }
            }

            break;
        case set_page_int: {
            if (m == 0)
                cur_val = dead_cycles;
            else
                cur_val = insert_penalties;
            cur_val_level = int_val;
        }

        break;
        case set_page_dimen: {
            // On an empty page outside output, m == 0 reports max_dimen and the other codes report
            // 0.
            if ((page_contents == empty) && (!output_active)) {
                if (m == 0)
                    cur_val = max_dimen;
                else
                    cur_val = 0;
            } else
                cur_val = page_so_far[m];
            cur_val_level = dimen_val;
        }

        break;
        case set_shape: {
            if (par_shape_ptr() == null)
                cur_val = 0;
            else
                cur_val = info(par_shape_ptr());
            cur_val_level = int_val;
        }

        break;
        case set_box_dimen: {
            scan_eight_bit_int();
            // m is the word offset of the wanted dimension inside the box node; an empty register
            // gives 0.
            if (box(cur_val) == null)
                cur_val = 0;
            else
                cur_val = mem[box(cur_val) + m].int_;
            cur_val_level = dimen_val;
        }

        break;
        case char_given:
        case math_given: {
            cur_val = cur_chr;
            cur_val_level = int_val;
        }

        break;
        case assign_font_dimen: {
            find_font_dimen(false);
            // The slot at fmem_ptr is cleared before reading, so a cur_val that refers to that
            // slot reads as zero.
            font_info[fmem_ptr].int_ = 0;
            {
                cur_val = font_info[cur_val].int_;
                cur_val_level = dimen_val;
            }
        }

        break;
        case assign_font_int: {
            scan_font_ident();
            if (m == 0) {
                cur_val = hyphen_char[cur_val];
                cur_val_level = int_val;
            } else {
                cur_val = skew_char[cur_val];
                cur_val_level = int_val;
            }
        }

        break;
        case 89: {
            // An 8-bit number selects the entry, and m picks the table (count, dimen, skip or
            // mu_skip) and also becomes the result level.
            scan_eight_bit_int();
            switch (m) {
                case int_val:
                    cur_val = count(cur_val);

                    break;
                case dimen_val:
                    cur_val = dimen(cur_val);

                    break;
                case glue_val:
                    cur_val = skip(cur_val);

                    break;
                case mu_val:
                    cur_val = mu_skip(cur_val);

                    break;
            }
            cur_val_level = m;
        }

        break;
        case last_item:
            // Codes above glue_val give the input line or last_badness. Lower codes look at the
            // tail of the current list: a penalty, kern or glue node gives its value, and mu glue
            // raises the level to mu_val. An empty vertical list falls back to last_penalty,
            // last_kern or last_glue, with last_glue == max_halfword meaning none.
            if (cur_chr > glue_val) {
                if (cur_chr == input_line_no_code)
                    cur_val = line;
                else
                    cur_val = last_badness;
                cur_val_level = int_val;
            } else {
                if (cur_chr == glue_val)
                    cur_val = zero_glue;
                else
                    cur_val = 0;
                cur_val_level = cur_chr;
                if (!is_char_node(tail()) && (mode() != 0)) switch (cur_chr) {
                        case int_val:
                            if (type(tail()) == penalty_node) cur_val = penalty(tail());

                            break;
                        case dimen_val:
                            if (type(tail()) == kern_node) cur_val = width(tail());

                            break;
                        case glue_val:
                            if (type(tail()) == glue_node) {
                                cur_val = glue_ptr(tail());
                                if (subtype(tail()) == mu_glue) cur_val_level = mu_val;
                            }

                            break;
                    }
                else if ((mode() == vmode) && (tail() == head()))
                    switch (cur_chr) {
                        case int_val:
                            cur_val = last_penalty;

                            break;
                        case dimen_val:
                            cur_val = last_kern;

                            break;
                        case glue_val:
                            if (last_glue != max_halfword) cur_val = last_glue;

                            break;
                    }
            }

            break;
        default: {
            print_err(S("You can't use `"));
            print_cmd_chr(cur_cmd, cur_chr);
            print(S("' after "));
            print_esc(S("the"));
            help1(S("I'm forgetting what you said and using zero instead."));
            error();
            if (level != tok_val) {
                cur_val = 0;
                cur_val_level = dimen_val;
            } else {
                cur_val = 0;
                cur_val_level = int_val;
            }
        }

        break;
    }
    // Levels are reduced one step at a time: glue becomes dimen by taking its width, and mu gives
    // mu_error before dropping to glue. For example, a \skip asked for at dimen_val becomes its
    // width.
    while (cur_val_level > level) {
        if (cur_val_level == glue_val)
            cur_val = width(cur_val);
        else if (cur_val_level == mu_val)
            mu_error();
        decr(cur_val_level);
    }
    // Negated glue is built from the spec that new_spec returns, with width, stretch and shrink
    // each negated. Glue that is not negated gets an added reference because cur_val now holds it.
    if (negative) {
        if (cur_val_level >= glue_val) {
            cur_val = new_spec(cur_val);
            {
                negate(width(cur_val));
                negate(stretch(cur_val));
                negate(shrink(cur_val));
            }
        } else
            negate(cur_val);
    } else if ((cur_val_level >= glue_val) && (cur_val_level <= mu_val))
        add_glue_ref(cur_val);
}

void scan_eight_bit_int() {
    scan_int();
    // Each of these range checks reports the bad value through int_error and then uses 0.
    if ((cur_val < 0) || (cur_val > 255)) {
        print_err(S("Bad register code"));
        help2(S("A register number must be between 0 and 255."), S("I changed this one to zero."));
        int_error(cur_val);
        cur_val = 0;
    }
}

void scan_char_num() {
    scan_int();
    if ((cur_val < 0) || (cur_val > 255)) {
        print_err(S("Bad character code"));
        help2(S("A character number must be between 0 and 255."), S("I changed this one to zero."));
        int_error(cur_val);
        cur_val = 0;
    }
}

void scan_four_bit_int() {
    scan_int();
    if ((cur_val < 0) || (cur_val > 15)) {
        print_err(S("Bad number"));
        help2(S("Since I expected to read a number between 0 and 15,"),
              S("I changed this one to zero."));
        int_error(cur_val);
        cur_val = 0;
    }
}

void scan_fifteen_bit_int() {
    scan_int();
    // 077777 is 32767 and 0777777777 is 2^27-1.
    if ((cur_val < 0) || (cur_val > 077777)) {
        print_err(S("Bad mathchar"));
        help2(S("A mathchar number must be between 0 and 32767."),
              S("I changed this one to zero."));
        int_error(cur_val);
        cur_val = 0;
    }
}

void scan_twenty_seven_bit_int() {
    scan_int();
    if ((cur_val < 0) || (cur_val > 0777777777)) {
        print_err(S("Bad delimiter code"));
        help2(S("A numeric delimiter code must be between 0 and 2^{27}-1."),
              S("I changed this one to zero."));
        int_error(cur_val);
        cur_val = 0;
    }
}

void scan_int() {
    bool negative;
    integer m;
    small_number d;
    bool vacuous;
    bool OK_so_far;

    radix = 0;
    OK_so_far = true;
    negative = false;
    // Any run of signs and spaces is accepted, and each '-' flips negative. The '-' is rewritten
    // as '+' so the loop keeps going, which means "- -5" gives 5.
    do {
        do {
            get_x_token();
        } while (!(cur_cmd != spacer));
        if (cur_tok == other_token + '-') {
            negative = !negative;
            cur_tok = other_token + '+';
        }
    } while (!(cur_tok != other_token + '+'));
    // After ` the next token is read without expansion. A character gives its code, adjusting
    // align_state for braces to undo their brace count. An active character or single-letter
    // control sequence gives its code by subtracting active_base or single_base. A longer name
    // comes out above 255, is reported, and is replaced by '0'.
    if (cur_tok == alpha_token) {
        get_token();
        if (cur_tok < cs_token_flag) {
            cur_val = cur_chr;
            if (cur_cmd <= right_brace) {
                if (cur_cmd == right_brace)
                    incr(align_state);
                else
                    decr(align_state);
            }
        } else if (cur_tok < cs_token_flag + single_base)
            cur_val = cur_tok - cs_token_flag - active_base;
        else
            cur_val = cur_tok - cs_token_flag - single_base;
        if (cur_val > 255) {
            print_err(S("Improper alphabetic constant"));
            help2(S("A one-character control sequence belongs after a ` mark."),
                  S("So I'm essentially inserting \\0 here."));
            cur_val = '0';
            back_error();
        } else {
            // One optional space is consumed after a valid constant.
            get_x_token();
            if (cur_cmd != spacer) back_input();
        }
    } else if ((cur_cmd >= min_internal) && (cur_cmd <= max_internal))
        scan_something_internal(int_val, false);
    else {
        radix = 10;
        // m is the largest value that can still take another digit. For decimal, 214748364*10+7 =
        // 2147483647, so a digit above 7 at m overflows. For octal and hex, 02000000000*8 and
        // 01000000000*16 both equal 2^31, so any digit at m overflows.
        m = 214748364;
        if (cur_tok == octal_token) {
            radix = 8;
            m = 02000000000;
            get_x_token();
        } else if (cur_tok == hex_token) {
            radix = 16;
            m = 01000000000;
            get_x_token();
        }
        vacuous = true;
        cur_val = 0;
        while (true) {
            // Decimal digits are accepted only below radix. Hex also accepts A–F as letter tokens
            // or as other-character tokens.
            if ((cur_tok < zero_token + radix) && (cur_tok >= zero_token) &&
                (cur_tok <= zero_token + 9))
                d = cur_tok - zero_token;
            else if (radix == 16) {
                if ((cur_tok <= A_token + 5) && (cur_tok >= A_token))
                    d = cur_tok - A_token + 10;
                else if ((cur_tok <= other_A_token + 5) && (cur_tok >= other_A_token))
                    d = cur_tok - other_A_token + 10;
                else
                    goto done;
            } else
                goto done;
            vacuous = false;
            // For 2147483648, after 214748364 the digit 8 triggers the error and infinity is used.
            // OK_so_far stops the error repeating while the remaining digits are still consumed.
            if ((cur_val >= m) && ((cur_val > m) || (d > 7) || (radix != 10))) {
                if (OK_so_far) {
                    print_err(S("Number too big"));
                    help2(S("I can only go up to 2147483647='17777777777=\"7FFFFFFF,"),
                          S("so I'm using that number instead of yours."));
                    error();
                    cur_val = infinity;
                    OK_so_far = false;
                }
            } else
                cur_val = cur_val * radix + d;
            get_x_token();
        }
    done:;
        // No digits at all reports a missing number, leaving cur_val at 0. Otherwise one trailing
        // space is consumed.
        if (vacuous) {
            print_err(S("Missing number, treated as zero"));
            help3(S("A number should have been here; I inserted `0'."),
                  S("(If you can't figure out why I needed to see a number,"),
                  S("look up `weird error' in the index to The TeXbook.)"));
            back_error();
        } else if (cur_cmd != spacer)
            back_input();
    }
    if (negative) negate(cur_val);
}

void scan_dimen(bool mu, bool inf, bool shortcut) {
    bool negative;
    integer f;
    integer num;
    integer denom;
    small_number k;
    small_number kk;
    halfword p;
    halfword q;
    scaled v;
    integer save_cur_val;

    // f holds the decimal fraction in units of 1/0200000 (2^16). cur_val holds the integer part
    // until attach_fraction combines them. With shortcut, the caller has already put the integer
    // in cur_val and consumed any sign.
    f = 0;
    arith_error = false;
    cur_order = normal;
    negative = false;
    if (!shortcut) {
        negative = false;
        do {
            do {
                get_x_token();
            } while (!(cur_cmd != spacer));
            if (cur_tok == other_token + '-') {
                negative = !negative;
                cur_tok = other_token + '+';
            }
        } while (!(cur_tok != other_token + '+'));
        // An internal dimension (or mu value when mu) is already a full result and goes straight
        // to attach_sign. An internal integer, or glue reduced to its width, becomes the
        // coefficient of a unit that follows.
        if ((cur_cmd >= min_internal) && (cur_cmd <= max_internal)) {
            if (mu) {
                scan_something_internal(mu_val, false);
                if (cur_val_level >= glue_val) {
                    v = width(cur_val);
                    delete_glue_ref(cur_val);
                    cur_val = v;
                }
                if (cur_val_level == mu_val) goto attach_sign;
                if (cur_val_level != int_val) mu_error();
            } else {
                scan_something_internal(dimen_val, false);
                if (cur_val_level == dimen_val) goto attach_sign;
            }
        } else {
            back_input();
            // A comma is treated as a decimal point. The check is repeated because scan_int may
            // stop on that comma.
            if (cur_tok == continental_point_token) cur_tok = point_token;
            if (cur_tok != point_token)
                scan_int();
            else {
                radix = 10;
                cur_val = 0;
            }
            if (cur_tok == continental_point_token) cur_tok = point_token;
            if ((radix == 10) && (cur_tok == point_token)) {
                // The point itself is consumed by get_token. Up to 17 digits are stacked in
                // reverse and then copied back into dig[0..k-1] in reading order.
                // round_decimals(k) turns them into f.
                k = 0;
                p = null;
                get_token();
                while (true) {
                    get_x_token();
                    if ((cur_tok > zero_token + 9) || (cur_tok < zero_token)) goto done1;
                    if (k < 17) {
                        q = get_avail();
                        link(q) = p;
                        info(q) = cur_tok - zero_token;
                        p = q;
                        incr(k);
                    }
                }
            done1 : {
                const integer for_end = 1;
                kk = k;
                if (kk >= for_end) do {
                        dig[kk - 1] = info(p);
                        q = p;
                        p = link(p);
                        free_avail(q);
                    } while (kk-- > for_end);
            }
                f = round_decimals(k);
                if (cur_cmd != spacer) back_input();
            }
        }
    }
    // The sign is kept separately so the rest of the arithmetic works on a non-negative magnitude.
    if (cur_val < 0) {
        negative = !negative;
        negate(cur_val);
    }
    if (inf) {
        // Each extra 'l' after "fil" raises cur_order one step, up to filll; further l's are
        // reported and ignored. The value then needs no unit conversion.
        if (scan_keyword(S("fil"))) {
            cur_order = fil;
            while (scan_keyword('l')) {
                if (cur_order == filll) {
                    print_err(S("Illegal unit of measure ("));
                    print(S("replaced by filll)"));
                    help1(S("I dddon't go any higher than filll."));
                    error();
                } else
                    incr(cur_order);
            }
            goto attach_fraction;
        }
    }
    // An internal quantity after the number acts as the unit v. The result is save_cur_val*v plus
    // v*f/2^16, so 2.5\hsize gives 2·hsize + hsize/2.
    save_cur_val = cur_val;
    do {
        get_x_token();
    } while (!(cur_cmd != spacer));
    if ((cur_cmd < min_internal) || (cur_cmd > max_internal))
        back_input();
    else {
        if (mu) {
            scan_something_internal(mu_val, false);
            if (cur_val_level >= glue_val) {
                v = width(cur_val);
                delete_glue_ref(cur_val);
                cur_val = v;
            }
            if (cur_val_level != mu_val) mu_error();
        } else
            scan_something_internal(dimen_val, false);
        v = cur_val;
        goto found;
    }
    if (mu) goto not_found;
    // em and ex take the current font's quad or x_height as the unit, and one trailing space is
    // consumed. Neither is tried in mu mode.
    if (scan_keyword(S("em")))
        v = (quad(cur_font()));
    else if (scan_keyword(S("ex")))
        v = (x_height(cur_font()));
    else
        goto not_found;
    {
        get_x_token();
        if (cur_cmd != spacer) back_input();
    }
found:
    cur_val = nx_plus_y(save_cur_val, v, xn_over_d(v, f, 0200000));
    goto attach_sign;
not_found:;
    if (mu) {
        // In mu mode only "mu" is accepted; anything else is reported and treated as mu.
        if (scan_keyword(S("mu")))
            goto attach_fraction;
        else {
            print_err(S("Illegal unit of measure ("));
            print(S("mu inserted)"));
            help4(S("The unit of measurement in math glue must be mu."),
                  S("To recover gracefully from this error, it's best to"),
                  S("delete the erroneous units; e.g., type `2' to delete"),
                  S("two letters. (See Chapter 27 of The TeXbook.)"));
            error();
            goto attach_fraction;
        }
    }
    // "true" scales the value by 1000/mag. The remainder is carried into f, and any whole units in
    // f move back into cur_val.
    if (scan_keyword(S("true"))) {
        prepare_mag();
        if (mag() != 1000) {
            cur_val = xn_over_d(cur_val, 1000, mag());
            f = (1000 * f + 0200000 * remainder) / mag();
            cur_val = cur_val + (f / 0200000);
            f = f % 0200000;
        }
    }
    if (scan_keyword(S("pt"))) goto attach_fraction;
    // Each unit is converted to points by num/denom, carrying the remainder into f. For 3in:
    // xn_over_d gives 216 with remainder 81, and f = 65536*81/100 = 53084. The result is therefore
    // 216 points plus 53084/65536.
    if (scan_keyword(S("in"))) {
        num = 7227;
        denom = 100;
    } else if (scan_keyword(S("pc"))) {
        num = 12;
        denom = 1;
    } else if (scan_keyword(S("cm"))) {
        num = 7227;
        denom = 254;
    } else if (scan_keyword(S("mm"))) {
        num = 7227;
        denom = 2540;
    } else if (scan_keyword(S("bp"))) {
        num = 7227;
        denom = 7200;
    } else if (scan_keyword(S("dd"))) {
        num = 1238;
        denom = 1157;
    } else if (scan_keyword(S("cc"))) {
        num = 14856;
        denom = 1157;
    } else if (scan_keyword(S("sp")))
        goto done;
    else {
        print_err(S("Illegal unit of measure ("));
        print(S("pt inserted)"));
        help6(S("Dimensions can be in units of em, ex, in, pt, pc,"),
              S("cm, mm, dd, cc, bp, or sp; but yours is a new one!"),
              S("I'll assume that you meant to say pt, for printer's points."),
              S("To recover gracefully from this error, it's best to"),
              S("delete the erroneous units; e.g., type `2' to delete"),
              S("two letters. (See Chapter 27 of The TeXbook.)"));
        error();
        // An unknown unit is reported and treated as pt.
        goto done2;
    }
    cur_val = xn_over_d(cur_val, num, denom);
    f = (num * f + 0200000 * remainder) / denom;
    cur_val = cur_val + (f / 0200000);
    f = f % 0200000;
done2:;
attach_fraction:
    // 040000 is 2^14; an integer part that large, multiplied by unity, would reach the limit
    // tested at attach_sign.
    if (cur_val >= 040000)
        arith_error = true;
    else
        cur_val = wrap_add(wrap_mul(cur_val, unity), f);
done:;
    {
        // Results that went through attach_fraction or sp consume one optional space;
        // internal-quantity results jump past this to attach_sign.
        get_x_token();
        if (cur_cmd != spacer) back_input();
    }
attach_sign:
    // Magnitudes of 010000000000 (2^30) or more, or an arithmetic error, are reported and replaced
    // by max_dimen.
    if (arith_error || (wrap_abs(cur_val) >= 010000000000)) {
        print_err(S("Dimension too large"));
        help2(S("I can't work with sizes bigger than about 19 feet."),
              S("Continue and I'll use the largest value I can."));
        error();
        cur_val = max_dimen;
        arith_error = false;
    }
    if (negative) negate(cur_val);
}

void scan_glue(small_number level) {
    bool negative;
    halfword q;
    bool mu;

    // level is glue_val or mu_val. mu decides which units scan_dimen accepts.
    mu = (level == mu_val);
    negative = false;
    do {
        do {
            get_x_token();
        } while (!(cur_cmd != spacer));
        if (cur_tok == other_token + '-') {
            negative = !negative;
            cur_tok = other_token + '+';
        }
    } while (!(cur_tok != other_token + '+'));
    // Internal glue is returned as it is, with signs already applied by scan_something_internal.
    // An internal integer becomes the coefficient through the scan_dimen shortcut. An internal
    // dimension becomes the width.
    if ((cur_cmd >= min_internal) && (cur_cmd <= max_internal)) {
        scan_something_internal(level, negative);
        if (cur_val_level >= glue_val) {
            if (cur_val_level != level) mu_error();
            return;
        }
        if (cur_val_level == int_val)
            scan_dimen(mu, false, true);
        else if (level == mu_val)
            mu_error();
    } else {
        // Only the last non-sign token is pushed back, so scan_dimen sees no sign and the sign has
        // to be applied here.
        back_input();
        scan_dimen(mu, false, false);
        if (negative) negate(cur_val);
    }
    // The width goes into a spec made by new_spec(zero_glue). "plus" and "minus" are scanned with
    // inf set, so fil orders are allowed, and the returned cur_val is the spec pointer.
    q = new_spec(zero_glue);
    width(q) = cur_val;
    if (scan_keyword(S("plus"))) {
        scan_dimen(mu, true, false);
        stretch(q) = cur_val;
        stretch_order(q) = cur_order;
    }
    if (scan_keyword(S("minus"))) {
        scan_dimen(mu, true, false);
        shrink(q) = cur_val;
        shrink_order(q) = cur_order;
    }
    cur_val = q;
    ;
}

pointer scan_rule_spec() {
    pointer Result;
    halfword q;

    q = new_rule();
    // \vrule starts with default_rule width; the other kind starts with default_rule height and
    // zero depth.
    if (cur_cmd == vrule)
        width(q) = default_rule;
    else {
        height(q) = default_rule;
        depth(q) = 0;
    }
// The keywords may come in any order and may repeat; the last value given for each dimension wins.
reswitch:
    if (scan_keyword(S("width"))) {
        scan_normal_dimen();
        width(q) = cur_val;
        goto reswitch;
    }
    if (scan_keyword(S("height"))) {
        scan_normal_dimen();
        height(q) = cur_val;
        goto reswitch;
    }
    if (scan_keyword(S("depth"))) {
        scan_normal_dimen();
        depth(q) = cur_val;
        goto reswitch;
    }
    Result = q;
    return Result;
}

}  // namespace texwx
