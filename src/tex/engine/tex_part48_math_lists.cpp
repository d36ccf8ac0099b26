// Building math lists: entering and leaving math mode, math characters, limits,
// delimiters, radicals, accents, choices, scripts, fractions, \left...\right and
// the finishing of displays with their equation numbers.
#include "tex/engine/tex_base.h"

namespace texwx {

namespace {

// Starts a formula that is not a display: a text formula after `$`, or an equation number. It
// opens a math_shift_group with a negative (non-display) math mode and sets \fam to -1 inside that
// group only. Then it inserts the \everymath tokens, so they are read before the formula's own
// material.
void go_into_ordinary_math()
{
    push_math(math_shift_group);
    eq_word_define(int_base + cur_fam_code, -1);
    if (every_math() != null) begin_token_list(every_math(), every_math_text);
}

// Treat cur_chr as an active character: expand it and put it back.
void treat_cur_chr_as_active()
{
    // Adding active_base to cur_chr gives the eqtb slot of the active character with that code.
    // x_token expands it, and back_input pushes the result back, so the caller's next fetch reads
    // the expansion instead of the character.
    cur_cs = cur_chr + active_base;
    cur_cmd = eq_type(cur_cs);
    cur_chr = equiv(cur_cs);
    x_token();
    back_input();
}

// Returns true after reporting an error and flushing the current math list. A formula needs family
// 2 to have at least total_mathsy_params font dimensions, and family 3 at least
// total_mathex_params, in each of the text, script and scriptscript sizes. after_math keeps the
// result as `danger` and then ignores any equation number's width.
bool check_math_fonts()
{
    if (font_params[fam_fnt(2 + text_size)] < total_mathsy_params ||
        font_params[fam_fnt(2 + script_size)] < total_mathsy_params ||
        font_params[fam_fnt(2 + script_script_size)] < total_mathsy_params) {
        print_err(S("Math formula deleted: Insufficient symbol fonts"));
        help3(S("Sorry, but I can't typeset math unless \\textfont 2"),
              S("and \\scriptfont 2 and \\scriptscriptfont 2 have all"),
              S("the \\fontdimen values needed in math symbol fonts."));
        error();
        flush_math();
        return true;
    }
    if (font_params[fam_fnt(3 + text_size)] < total_mathex_params ||
        font_params[fam_fnt(3 + script_size)] < total_mathex_params ||
        font_params[fam_fnt(3 + script_script_size)] < total_mathex_params) {
        print_err(S("Math formula deleted: Insufficient extension fonts"));
        help3(S("Sorry, but I can't typeset math unless \\textfont 3"),
              S("and \\scriptfont 3 and \\scriptscriptfont 3 have all"),
              S("the \\fontdimen values needed in math extension fonts."));
        error();
        flush_math();
        return true;
    }
    return false;
}

// Reads one expanded token after a closing `$` of a display. If it is not a math shift, back_error
// reports it and puts it back, and processing goes on as though `$$` had been typed.
void check_another_dollar()
{
    get_x_token();
    if (cur_cmd != math_shift) {
        print_err(S("Display math should end with $$"));
        help2(S("The `$' that I just saw supposedly matches a previous `$$'."),
              S("So I shall assume that you typed `$$' both times."));
        back_error();
    }
}

}  // namespace

// Pushes a new semantic list in negative math mode; init_math later flips it to mmode for
// displays. incompleat_noad is cleared so that an enclosing list's pending \over cannot capture
// this list. The save level is tagged with c, so the matching unsave closes exactly this group.
void push_math(group_code c)
{
    push_nest();
    mode() = -mmode;
    incompleat_noad() = null;
    new_save_level(c);
}

void init_math()
{
    scaled w, l, s;
    pointer p, q;
    internal_font_number f;
    integer n;
    scaled v, d;
    get_token();  // get_x_token would fail on \ifmmode!
    // A second `$` seen in unrestricted horizontal mode (positive mode) starts a display.
    // Otherwise the token is put back and a text formula begins.
    if (cur_cmd == math_shift && mode() > 0) {
        // Go into display math mode.
        if (head() == tail()) {  // `\noindent$$' or `$${ }$$'
            // The paragraph so far is empty (only its head). The empty horizontal list is
            // discarded, and w = -max_dimen marks "no preceding line".
            pop_nest();
            w = -max_dimen;
        } else {
            // Breaks the paragraph before the display into lines. just_box is the box of the last
            // line, which is the line the display width test looks at.
            line_break(display_widow_penalty());
            // Calculate the natural width w of the final line's material plus
            // two ems, or max_dimen if it is affected by stretching or shrinking.
            v = shift_amount(just_box) + 2 * quad(cur_font());
            w = -max_dimen;
            p = list_ptr(just_box);
            while (p != null) {
            reswitch:
                if (is_char_node(p)) {
                    f = font(p);
                    d = char_width(f, char_info(f, character(p)));
                    goto found;
                }
                switch (type(p)) {
                case hlist_node:
                case vlist_node:
                case rule_node:
                    d = width(p);
                    goto found;
                case ligature_node:
                    // Make node p look like a char_node and goto reswitch.
                    mem[lig_trick] = mem[lig_char(p)];
                    link(lig_trick) = link(p);
                    p = lig_trick;
                    goto reswitch;
                case kern_node:
                // Kerns and math nodes move v forward but are invisible, so they do not update w.
                case math_node:
                    d = width(p);
                    break;
                case glue_node:
                    q = glue_ptr(p);
                    d = width(q);
                    // Glue that actually stretched or shrank at the box's glue order makes every
                    // later position uncertain. v becomes max_dimen, and the next visible item
                    // then sets w to max_dimen.
                    if (glue_sign(just_box) == stretching) {
                        if (glue_order(just_box) == stretch_order(q) && stretch(q) != 0) v = max_dimen;
                    } else if (glue_sign(just_box) == shrinking) {
                        if (glue_order(just_box) == shrink_order(q) && shrink(q) != 0) v = max_dimen;
                    }
                    // Leaders are visible material, so they end the measured width just like a box
                    // does.
                    if (subtype(p) >= a_leaders) goto found;
                    break;
                case whatsit_node:
                    d = 0;
                    break;
                default:
                    d = 0;
                    break;
                }
                if (v < max_dimen) v = v + d;
                goto not_found;
            found:
                if (v < max_dimen) {
                    v = wrap_add(v, d);
                    w = v;
                } else {
                    // Once the position is uncertain, the whole line counts as max_dimen wide and
                    // the scan stops.
                    w = max_dimen;
                    goto done;
                }
            not_found:
                p = link(p);
            }
        done:;
        }
        // Now in vertical mode: the length l and shift s of the display lines.
        if (par_shape_ptr() == null) {
            // The display counts as lines prev_graf+1 to prev_graf+3 of the paragraph, and hanging
            // indentation is judged at line prev_graf+2 (the first half of the test) or
            // prev_graf+1 (the second). Example: hang_after=-3 and prev_graf=1 gives 2 < 3, so the
            // display is indented. When hang_after is 0 or more, the second test cannot hold,
            // because -hang_after is 0 or less.
            if (hang_indent() != 0 &&
                ((hang_after() >= 0 && prev_graf() + 2 > hang_after()) ||
                 (prev_graf() + 1 < -hang_after()))) {
                // A positive hang_indent indents from the left, so it becomes the shift s. A
                // negative one narrows the line from the right, so s stays 0.
                l = hsize() - abs(hang_indent());
                if (hang_indent() > 0)
                    s = hang_indent();
                else
                    s = 0;
            } else {
                l = hsize();
                s = 0;
            }
        } else {
            // A \parshape node holds n in its info word, followed by (indent, width) pairs at
            // p+2j-1 and p+2j. Line prev_graf+2 is used, clamped to the last pair. Example: n=3
            // and prev_graf=5 use pair 3.
            n = info(par_shape_ptr());
            if (prev_graf() + 2 >= n)
                p = par_shape_ptr() + 2 * n;
            else
                p = par_shape_ptr() + 2 * (prev_graf() + 2);
            s = mem[p - 1].sc;
            l = mem[p].sc;
        }
        push_math(math_shift_group);
        // push_math left the mode negative; setting mmode marks this list as a display, which
        // after_math uses to tell displays from text formulas.
        mode() = mmode;
        eq_word_define(int_base + cur_fam_code, -1);
        // These three parameters are defined inside the new math_shift_group, so they revert when
        // the display ends.
        eq_word_define(dimen_base + pre_display_size_code, w);
        eq_word_define(dimen_base + display_width_code, l);
        eq_word_define(dimen_base + display_indent_code, s);
        if (every_display() != null) begin_token_list(every_display(), every_display_text);
        // When the only enclosing list is the outermost vertical list, the lines just broken from
        // the paragraph are offered to the page builder.
        if (nest_ptr == 1) build_page();
    } else {
        back_input();
        go_into_ordinary_math();
    }
}

void start_eq_no()
{
    // The \eqno or \leqno code goes on the save stack below the equation number's group.
    // after_math reads it back: saved(0)==1 means the number goes on the left.
    saved(0) = cur_chr;
    incr(save_ptr);
    go_into_ordinary_math();
}

// Fills field p either with a single math character or by opening a brace group for a subformula.
// In the brace case, p is left on the save stack so the field can be filled when that group ends.
void scan_math(pointer p)
{
    integer c = 0;
restart:
    get_next_nonblank_nonrelax_noncall();
reswitch:
    switch (cur_cmd) {
    case letter:
    case other_char:
    case char_given:
        // The math code 0100000 makes the character behave as an active character. It is expanded
        // and scanning starts over with the result.
        c = ho(math_code(cur_chr));
        if (c == 0100000) {
            treat_cur_chr_as_active();
            goto restart;
        }
        break;
    case char_num:
        scan_char_num();
        // `\char` is turned into a char_given token with the scanned code, so it goes through the
        // same math code lookup as a typed character.
        cur_chr = cur_val;
        cur_cmd = char_given;
        goto reswitch;
    case math_char_num:
        scan_fifteen_bit_int();
        c = cur_val;
        break;
    case math_given:
        c = cur_chr;
        break;
    case delim_num:
        scan_twenty_seven_bit_int();
        // Dividing a 27-bit delimiter code by 010000 keeps its upper 15 bits, which are used as
        // the math code of the small variant.
        c = cur_val / 010000;
        break;
    default:
        // Scan a subformula enclosed in braces and return.
        back_input();
        scan_left_brace();
        saved(0) = p;
        incr(save_ptr);
        push_math(math_group);
        return;
    }
    // Only the character (c % 256) and the family ((c/256) % 16) are kept; the class bits are
    // dropped here. A code of at least var_code takes \fam instead, when \fam is a valid family.
    math_type(p) = math_char;
    character(p) = qi(c % 256);
    if (c >= var_code && fam_in_range())
        fam(p) = cur_fam();
    else
        fam(p) = (c / 256) % 16;
}

// Appends an ordinary-list noad for math code c: the class is c/010000, the family is (c/256)%16
// and the character is c%256. Example: c=010141 (octal) gives class 1, family 0 and character 97,
// so the noad type is ord_noad+1. Codes of 0100000 or more are handled as active characters and
// add no noad.
void set_math_char(integer c)
{
    pointer p;
    if (c >= 0100000)
        treat_cur_chr_as_active();
    else {
        p = new_noad();
        math_type(nucleus(p)) = math_char;
        character(nucleus(p)) = qi(c % 256);
        fam(nucleus(p)) = (c / 256) % 16;
        if (c >= var_code) {
            if (fam_in_range()) fam(nucleus(p)) = cur_fam();
            // A variable-family code always yields an ord_noad, whatever its class bits say.
            type(p) = ord_noad;
        } else
            type(p) = ord_noad + (c / 010000);
        link(tail()) = p;
        tail() = p;
    }
}

void math_limit_switch()
{
    // \limits and \nolimits act only on an op_noad at the end of the current list; cur_chr becomes
    // that noad's subtype. Anywhere else they are reported and ignored.
    if (head() != tail() && type(tail()) == op_noad) {
        subtype(tail()) = cur_chr;
        return;
    }
    print_err(S("Limit controls must follow a math operator"));
    help1(S("I'm ignoring this misplaced \\limits or \\nolimits command."));
    error();
}

// When r is true, \radical has already been read and a 27-bit code follows directly. Otherwise a
// letter or other character supplies its \delcode, \delimiter supplies a code, and anything else
// counts as -1.
void scan_delimiter(pointer p, bool r)
{
    if (r)
        scan_twenty_seven_bit_int();
    else {
        get_next_nonblank_nonrelax_noncall();
        switch (cur_cmd) {
        case letter:
        case other_char:
            cur_val = del_code(cur_chr);
            break;
        case delim_num:
            scan_twenty_seven_bit_int();
            break;
        default:
            cur_val = -1;
            break;
        }
    }
    // A negative code gives an error; back_error re-reads the offending token. Code 0 (the null
    // delimiter) is used instead.
    if (cur_val < 0) {
        print_err(S("Missing delimiter (. inserted)"));
        help6(S("I was expecting to see something like `(' or `\\{' or"),
              S("`\\}' here. If you typed, e.g., `{' instead of `\\{', you"),
              S("should probably delete the `{' by typing `1' now, so that"),
              S("braces don't get unbalanced. Otherwise just proceed."),
              S("Acceptable delimiters are characters whose \\delcode is"),
              S("nonnegative, or you can use `\\delimiter <delimiter code>'."));
        back_error();
        cur_val = 0;
    }
    // The code is split into four fields: bits 20-23 are the small family, 12-19 the small
    // character, 8-11 the large family and 0-7 the large character. Example: 0x028300 gives small
    // family 0, small character 0x28, large family 3 and large character 0.
    small_fam(p) = (cur_val / 04000000) % 16;
    small_char(p) = qi((cur_val / 010000) % 256);
    large_fam(p) = (cur_val / 256) % 16;
    large_char(p) = qi(cur_val % 256);
}

void math_radical()
{
    // The radical noad starts with empty nucleus and scripts. Its delimiter is scanned before the
    // nucleus, and scan_math may leave the nucleus to be filled by a brace group.
    tail_append(get_node(radical_noad_size));
    type(tail()) = radical_noad;
    subtype(tail()) = normal;
    mem[nucleus(tail())].hh = empty_field;
    mem[subscr(tail())].hh = empty_field;
    mem[supscr(tail())].hh = empty_field;
    scan_delimiter(left_delimiter(tail()), true);
    scan_math(nucleus(tail()));
}

void math_ac()
{
    // A text \accent in math mode is reported but then processed exactly as \mathaccent.
    if (cur_cmd == accent) {
        // Complain that the user should have said \mathaccent.
        print_err(S("Please use "));
        print_esc(S("mathaccent"));
        print(S(" for accents in math mode"));
        help2(S("I'm changing \\accent to \\mathaccent here; wish me luck."),
              S("(Accents are not the same in formulas as they are in text.)"));
        error();
    }
    tail_append(get_node(accent_noad_size));
    type(tail()) = accent_noad;
    subtype(tail()) = normal;
    mem[nucleus(tail())].hh = empty_field;
    mem[subscr(tail())].hh = empty_field;
    mem[supscr(tail())].hh = empty_field;
    math_type(accent_chr(tail())) = math_char;
    // The accent is a 15-bit math code. Its class is ignored, and its family follows the same
    // var_code and \fam rule as scan_math.
    scan_fifteen_bit_int();
    character(accent_chr(tail())) = qi(cur_val % 256);
    if (cur_val >= var_code && fam_in_range())
        fam(accent_chr(tail())) = cur_fam();
    else
        fam(accent_chr(tail())) = (cur_val / 256) % 16;
    scan_math(nucleus(tail()));
}

void append_choices()
{
    // saved(-1) counts which of the four \mathchoice branches is being read (0 to 3). It sits
    // below each branch's group, so build_choices can find it after unsave.
    tail_append(new_choice());
    incr(save_ptr);
    saved(-1) = 0;
    push_math(math_choice_group);
    scan_left_brace();
}

// Runs at the end of each \mathchoice branch group. It stores the finished list in the branch
// chosen by the counter. After the fourth branch it drops the counter; otherwise it increments the
// counter and requires the next `{`.
void build_choices()
{
    pointer p;
    unsave();
    p = fin_mlist(null);
    switch (saved(-1)) {
    case 0:
        display_mlist(tail()) = p;
        break;
    case 1:
        text_mlist(tail()) = p;
        break;
    case 2:
        script_mlist(tail()) = p;
        break;
    case 3:
        script_script_mlist(tail()) = p;
        decr(save_ptr);
        return;
    }
    incr(saved(-1));
    push_math(math_choice_group);
    scan_left_brace();
}

void sub_sup()
{
    // p is the script field of the tail that cur_cmd selects, and t is that field's current
    // contents. Both keep their defaults when the tail cannot take scripts.
    small_number t = empty;
    pointer p = null;
    if (tail() != head() && scripts_allowed(tail())) {
        p = supscr(tail()) + cur_cmd - sup_mark;  // supscr or subscr
        t = static_cast<small_number>(math_type(p));
    }
    // An empty ord noad is appended when the tail cannot take scripts, or when the chosen script
    // is already filled. Only the second case is an error. Example: `x^1^2` attaches `^2` to a new
    // empty noad after `x^1`.
    if (p == null || t != empty) {
        // Insert a dummy noad to be sub/superscripted.
        tail_append(new_noad());
        p = supscr(tail()) + cur_cmd - sup_mark;
        if (t != empty) {
            if (cur_cmd == sup_mark) {
                print_err(S("Double superscript"));
                help1(S("I treat `x^1^2' essentially like `x^1{}^2'."));
            } else {
                print_err(S("Double subscript"));
                help1(S("I treat `x_1_2' essentially like `x_1{}_2'."));
            }
            error();
        }
    }
    scan_math(p);
}

void math_fraction()
{
    small_number c = static_cast<small_number>(cur_chr);
    // A second fraction command in the same list is rejected. Its delimiters and \above thickness
    // are still scanned, into garbage, so they are not typeset as math.
    if (incompleat_noad() != null) {
        // Ignore the fraction operation and complain about this ambiguous case.
        if (c >= delimited_code) {
            scan_delimiter(garbage, false);
            scan_delimiter(garbage, false);
        }
        if (c % delimited_code == above_code) scan_normal_dimen();
        print_err(S("Ambiguous; you need another { and }"));
        help3(S("I'm ignoring this fraction specification, since I don't"),
              S("know whether a construction like `x \\over y \\over z'"),
              S("means `{x \\over y} \\over z' or `x \\over {y \\over z}'."));
        error();
    } else {
        // The whole current list becomes the numerator, and the list is emptied so that what
        // follows becomes the denominator. fin_mlist later supplies that denominator.
        incompleat_noad() = get_node(fraction_noad_size);
        type(incompleat_noad()) = fraction_noad;
        subtype(incompleat_noad()) = normal;
        math_type(numerator(incompleat_noad())) = sub_mlist;
        info(numerator(incompleat_noad())) = link(head());
        mem[denominator(incompleat_noad())].hh = empty_field;
        mem[left_delimiter(incompleat_noad())].qqqq = null_delimiter;
        mem[right_delimiter(incompleat_noad())].qqqq = null_delimiter;
        link(head()) = null;
        tail() = head();
        // Use code c to distinguish between generalized fractions.
        if (c >= delimited_code) {
            scan_delimiter(left_delimiter(incompleat_noad()), false);
            scan_delimiter(right_delimiter(incompleat_noad()), false);
        }
        switch (c % delimited_code) {
        case above_code:
            scan_normal_dimen();
            thickness(incompleat_noad()) = cur_val;
            break;
        case over_code:
            // \over stores the default_code marker instead of a thickness; \atop sets thickness 0,
            // and \above takes the scanned dimension.
            thickness(incompleat_noad()) = default_code;
            break;
        case atop_code:
            thickness(incompleat_noad()) = 0;
            break;
        }
    }
}

// Ends the current math list, pops the nest and returns the finished list. With a pending
// fraction, the list read since \over becomes its denominator, and the fraction itself is
// returned.
pointer fin_mlist(pointer p)
{
    pointer q;
    if (incompleat_noad() != null) {
        // Compleat the incompleat noad.
        math_type(denominator(incompleat_noad())) = sub_mlist;
        info(denominator(incompleat_noad())) = link(head());
        // When p is a \right noad, the \left noad at the start of the numerator is unlinked and
        // placed before the fraction, giving left, fraction, right. The numerator must begin with
        // a left_noad, or confusion stops the run.
        if (p == null)
            q = incompleat_noad();
        else {
            q = info(numerator(incompleat_noad()));
            if (type(q) != left_noad) confusion(S("right"));
            info(numerator(incompleat_noad())) = link(q);
            link(q) = incompleat_noad();
            link(incompleat_noad()) = p;
        }
    } else {
        // Without a fraction, p (null or the \right noad) is appended to the tail.
        link(tail()) = p;
        q = link(head());
    }
    pop_nest();
    return q;
}

void math_left_right()
{
    small_number t = static_cast<small_number>(cur_chr);
    pointer p;
    // A \right without a matching \left: inside a math_shift_group its delimiter is scanned and
    // thrown away with an error. In any other group, off_save handles the mismatch.
    if (t == right_noad && cur_group != math_left_group) {
        // Try to recover from mismatched \right.
        if (cur_group == math_shift_group) {
            scan_delimiter(garbage, false);
            print_err(S("Extra "));
            print_esc(S("right"));
            help1(S("I'm ignoring a \\right that had no matching \\left."));
            error();
        } else
            off_save();
    } else {
        p = new_noad();
        type(p) = t;
        scan_delimiter(delimiter(p), false);
        // \left opens a math_left_group whose list begins with the left noad itself. That is the
        // noad fin_mlist looks for when a fraction is pending.
        if (t == left_noad) {
            push_math(math_left_group);
            link(head()) = p;
            tail() = p;
        } else {
            // \right ends the list (moving the left noad around any fraction), closes the group,
            // and wraps the result in an inner_noad in the enclosing list.
            p = fin_mlist(p);
            unsave();  // end of math_left_group
            tail_append(new_noad());
            type(tail()) = inner_noad;
            math_type(nucleus(tail())) = sub_mlist;
            info(nucleus(tail())) = p;
        }
    }
}

void after_math()
{
    bool l;
    bool danger;
    integer m;
    pointer p, a;
    pointer b;
    scaled w, z, e, q, d, s;
    small_number g1, g2;
    pointer r, t;
    // The fonts are checked before fin_mlist, so on failure flush_math empties the list that is
    // about to be finished.
    danger = check_math_fonts();
    m = mode();
    l = false;
    p = fin_mlist(null);  // this pops the nest
    // The mode being the negation of m after popping means an equation number has just ended
    // inside a display. The number is typeset in text style into box a. Its group is closed and
    // the \eqno/\leqno code is popped. The code sets l for \leqno, and then the display's own list
    // is finished.
    if (mode() == -m) {   // end of equation number
        check_another_dollar();
        cur_mlist = p;
        cur_style = text_style;
        mlist_penalties = false;
        mlist_to_hlist();
        a = hpack(link(temp_head), 0, additional);
        unsave();
        decr(save_ptr);  // now cur_group=math_shift_group
        if (saved(0) == 1) l = true;
        danger = check_math_fonts();
        m = mode();
        p = fin_mlist(null);
    } else
        a = null;
    // Text formula: the converted list is framed by two math nodes carrying \mathsurround.
    // Penalties are inserted only when the enclosing mode is unrestricted horizontal mode.
    if (m < 0) {
        // Finish math in text.
        tail_append(new_math(math_surround(), before));
        cur_mlist = p;
        cur_style = text_style;
        mlist_penalties = (mode() > 0);
        mlist_to_hlist();
        link(tail()) = link(temp_head);
        while (link(tail()) != null) tail() = link(tail());
        tail_append(new_math(math_surround(), after));
        // The space factor after a formula is always 1000.
        space_factor() = 1000;
        unsave();
    } else {
        // With an equation number, the closing `$$` was already checked before the number was
        // boxed.
        if (a == null) check_another_dollar();
        // Finish displayed math.
        cur_mlist = p;
        cur_style = display_style;
        mlist_penalties = false;
        mlist_to_hlist();
        p = link(temp_head);
        // adjust_tail is set during hpack so that \vadjust and insertion material is collected
        // after adjust_head. t remembers where that collection ends.
        adjust_tail = adjust_head;
        b = hpack(p, 0, additional);
        p = list_ptr(b);
        t = adjust_tail;
        adjust_tail = null;
        w = width(b);
        z = display_width();
        s = display_indent();
        // With no number, or when the fonts were insufficient, e and q are 0, so the display is
        // laid out as if it had no number.
        if (a == null || danger) {
            e = 0;
            q = 0;
        } else {
            e = width(a);
            q = e + math_quad(text_size);
        }
        // Too wide: the number stays on the line only if shrinking to z-q is possible (finite
        // shrink reaches it, or infinite shrink exists). Otherwise e=0 moves it to a line of its
        // own, and the formula alone is squeezed to z if needed. Example: z=300, w=290, e=20, quad
        // 18 gives q=38. 328 > 300, so the box is packed to 262 when finite shrink is at least 28.
        if (wrap_add(w, q) > z) {
            // Squeeze the equation as much as possible; an equation number that
            // should go on a line by itself sets e to 0.
            if (e != 0 && (w - total_shrink[normal] + q <= z || total_shrink[fil] != 0 ||
                           total_shrink[fill] != 0 || total_shrink[filll] != 0)) {
                free_node(b, box_node_size);
                b = hpack(p, z - q, exactly);
            } else {
                e = 0;
                if (w > z) {
                    free_node(b, box_node_size);
                    b = hpack(p, z, exactly);
                }
            }
            w = width(b);
        }
        // Determine the displacement d of the left edge of the equation.
        d = half(z - w);
        if (e > 0 && d < 2 * e) {  // too close
            d = half(wrap_sub(wrap_sub(z, w), e));
            if (p != null && !is_char_node(p) && type(p) == glue_node) d = 0;
        }
        // Append the glue or equation number preceding the display.
        tail_append(new_penalty(pre_display_penalty()));
        // The full skips are used when the display starts at or before the end of the previous
        // line (d+s no more than pre_display_size), or with \leqno. Otherwise the short skips
        // apply.
        if (d + s <= pre_display_size() || l) {  // not enough clearance
            g1 = above_display_skip_code;
            g2 = below_display_skip_code;
        } else {
            g1 = above_display_short_skip_code;
            g2 = below_display_short_skip_code;
        }
        // A \leqno that could not stay on the line goes above the display, at the display's
        // indent. An infinite penalty ties it to the display.
        if (l && e == 0) {  // it follows that type(a)=hlist_node
            shift_amount(a) = s;
            append_to_vlist(a);
            tail_append(new_penalty(inf_penalty));
        } else
            tail_append(new_param_glue(g1));
        // Append the display and perhaps also the equation number.
        if (e != 0) {
            // The kern fills what is left of the line: z-w-e-d, which is 9 in the example above.
            // For \leqno the order is number, kern, formula, and d becomes 0 because the combined
            // box starts at the left margin. For \eqno it is formula, kern, number.
            r = new_kern(wrap_sub(wrap_sub(wrap_sub(z, w), e), d));
            if (l) {
                link(a) = r;
                link(r) = b;
                b = a;
                d = 0;
            } else {
                link(b) = r;
                link(r) = a;
            }
            b = hpack(b, 0, additional);
        }
        shift_amount(b) = s + d;
        append_to_vlist(b);
        // Append the glue or equation number following the display.
        if (a != null && e == 0 && !l) {
            tail_append(new_penalty(inf_penalty));
            shift_amount(a) = s + z - width(a);
            append_to_vlist(a);
            g2 = 0;
        }
        // Material gathered by hpack from \vadjust and insertions is placed after the display and
        // any number set below it.
        if (t != adjust_head) {  // migrating material comes after equation number
            link(tail()) = link(adjust_head);
            tail() = t;
        }
        tail_append(new_penalty(post_display_penalty()));
        if (g2 > 0) tail_append(new_param_glue(g2));
        resume_after_display();
    }
}

void resume_after_display()
{
    // Must be called with the display's math_shift_group current. That group is closed, and the
    // display counts as three lines of the paragraph.
    if (cur_group != math_shift_group) confusion(S("display"));
    unsave();
    prev_graf() = prev_graf() + 3;
    // A fresh horizontal list continues the paragraph. Its prev_graf field packs the hyphen
    // minimums and the language. Example: \lefthyphenmin 2, \righthyphenmin 3 and language 0 give
    // (2*64+3)*65536.
    push_nest();
    mode() = hmode;
    space_factor() = 1000;
    set_cur_lang();
    clang() = cur_lang;
    prev_graf() = (norm_min(left_hyphen_min()) * 0100 + norm_min(right_hyphen_min())) * 0200000 + cur_lang;
    // Scan an optional space.
    get_x_token();
    if (cur_cmd != spacer) back_input();
    // As in init_math, material on the outermost vertical list is offered to the page builder.
    if (nest_ptr == 1) build_page();
}

}  // namespace texwx
