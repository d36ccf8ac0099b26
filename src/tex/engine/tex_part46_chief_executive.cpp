// The chief executive: main_control with its inner loop for characters, ligatures
// and kerns, and the small action procedures it shares with the rest.
#include "tex/engine/tex_base.h"

namespace texwx {

namespace {

// Updates space_factor from the sf_code of cur_chr and leaves the code in main_s for the caller. A
// code of 1000 sets the factor to 1000, and a code of 0 leaves it unchanged. A code below 1000,
// such as 999, is copied as it stands. A code above 1000 takes effect only when the factor is
// already at least 1000. So with sf_code 3000 after a factor of 999, the factor becomes 1000, not
// 3000.
void adjust_space_factor()
{
    main_s = sf_code(cur_chr);
    if (main_s == 1000)
        space_factor() = 1000;
    else if (main_s < 1000) {
        if (main_s > 0) space_factor() = main_s;
    } else if (space_factor() < 1000)
        space_factor() = 1000;
    else
        space_factor() = main_s;
}

void pack_lig(bool z)
{
    // Builds a ligature node for character cur_l whose component list is whatever follows cur_q,
    // so the characters appended since cur_q are absorbed into it. The ligature node then replaces
    // them in the list.
    main_p = new_ligature(main_f, cur_l, link(cur_q));
    // Subtype 2 records that a left boundary took part. It is cleared here so it marks only one
    // ligature.
    if (lft_hit) {
        subtype(main_p) = 2;
        lft_hit = false;
    }
    // A right-boundary hit counts only when z is true and no characters remain on lig_stack. It
    // adds 1 to the subtype, giving 1 alone, or 3 together with a left hit.
    if (z && lig_stack == null) {
        incr(subtype(main_p));
        rt_hit = false;
    }
    link(cur_q) = main_p;
    tail() = main_p;
    // Clearing the flag lets the next character start a new ligature rather than extend this one.
    ligature_present = false;
}

// Finishes the pending item at the cursor before the cursor moves. It packs any ligature and then
// appends a discretionary if one was requested.
void wrapup(bool z)
{
    // Nothing is packed when cur_l is non_char(), that is, when the cursor is still at the left
    // boundary.
    if (cur_l < non_char()) {
        // A node after cur_q means characters were appended. If the last one is the font's
        // hyphen_char, a discretionary must follow it.
        if (link(cur_q) > null)
            if (character(tail()) == qi(hyphen_char[main_f])) ins_disc = true;
        if (ligature_present) pack_lig(z);
        if (ins_disc) {
            ins_disc = false;
            // The discretionary is appended only when mode() is positive, not in restricted
            // horizontal mode.
            if (mode() > 0) tail_append(new_disc());
        }
    }
}

// The glue specification for text spaces in the current font, made on first use.
void find_font_glue()
{
    // The spec is cached per font in font_glue, so later spaces in the same font reuse it. The
    // result is left in main_p for the caller.
    main_p = font_glue[cur_font()];
    if (main_p == null) {
        main_p = new_spec(zero_glue);
        // Width, stretch and shrink are read as three consecutive font parameters, starting at the
        // space parameter.
        main_k = param_base[cur_font()] + space_code;
        width(main_p) = font_info[main_k].sc;
        stretch(main_p) = font_info[main_k + 1].sc;
        shrink(main_p) = font_info[main_k + 2].sc;
        font_glue[cur_font()] = main_p;
    }
}

// Returns base + cmd, the same value as the plain sums in the other case labels. It only groups
// the labels of mode-independent commands.
constexpr integer any(integer base, integer cmd) { return base + cmd; }

}  // namespace

void main_control()
{
    integer t;
    // The every_job tokens are inserted once, before the first token is read.
    if (every_job() != null) begin_token_list(every_job(), every_job_text);
big_switch:
    get_x_token();
reswitch:
    // Give diagnostic information, if requested.
    if (interrupt != 0 && OK_to_interrupt) {
        // The current token is pushed back so that it is read again after the interrupt has been
        // handled.
        back_input();
        check_interrupt();
        goto big_switch;
    }
    if (tracing_commands() > 0) show_cur_cmd_chr();
    // Each mode is an offset, so mode plus command gives one case value per pair; the switch could
    // not compile with duplicates. Taking abs() folds internal and restricted modes, which are
    // negative, into their positive forms.
    switch (abs(mode()) + cur_cmd) {
    case hmode + letter:
    case hmode + other_char:
    case hmode + char_given:
        goto main_loop;
    case hmode + char_num:
        scan_char_num();
        cur_chr = cur_val;
        goto main_loop;
    case hmode + no_boundary:
        get_x_token();
        // The token after \noboundary is fetched here. If it starts a character, cancel_boundary
        // makes main_loop skip the left boundary. In either case, reswitch then handles that token
        // without reading again.
        if (cur_cmd == letter || cur_cmd == other_char || cur_cmd == char_given ||
            cur_cmd == char_num)
            cancel_boundary = true;
        goto reswitch;
    case hmode + spacer:
        // A factor of exactly 1000 takes the fast path with the plain interword glue. Any other
        // factor needs app_space to scale the glue.
        if (space_factor() == 1000)
            goto append_normal_space;
        else
            app_space();
        break;
    case hmode + ex_space:
    case mmode + ex_space:
        // An explicit space always gets the normal glue, whatever the space factor.
        goto append_normal_space;

    // Cases that are not part of the inner loop.
    case vmode + relax:
    case hmode + relax:
    case mmode + relax:
    case vmode + spacer:
    case mmode + spacer:
    case mmode + no_boundary:
        break;
    case vmode + ignore_spaces:
    case hmode + ignore_spaces:
    case mmode + ignore_spaces:
        // Spacer tokens are read and dropped until some other token arrives. That token is then
        // dispatched at reswitch.
        do {
            get_x_token();
        } while (cur_cmd == spacer);
        goto reswitch;
    case vmode + stop:
        // When its_all_over() returns false, it has queued residual material and pushed the stop
        // token back, so the end is tried again later.
        if (its_all_over()) return;  // this is the only way out
        break;
    // Forbidden cases.
    case vmode + vmove:
    case hmode + hmove:
    case mmode + hmove:
    case vmode + last_item:
    case hmode + last_item:
    case mmode + last_item:
    case vmode + vadjust:
    case vmode + ital_corr:
    case vmode + eq_no:
    case hmode + eq_no:
    case vmode + mac_param:
    case hmode + mac_param:
    case mmode + mac_param:
        report_illegal_case();
        break;
    // Math-only cases in non-math modes, or vice versa.
    case vmode + sup_mark:
    case hmode + sup_mark:
    case vmode + sub_mark:
    case hmode + sub_mark:
    case vmode + math_char_num:
    case hmode + math_char_num:
    case vmode + math_given:
    case hmode + math_given:
    case vmode + math_comp:
    case hmode + math_comp:
    case vmode + delim_num:
    case hmode + delim_num:
    case vmode + left_right:
    case hmode + left_right:
    case vmode + above:
    case hmode + above:
    case vmode + radical:
    case hmode + radical:
    case vmode + math_style:
    case hmode + math_style:
    case vmode + math_choice:
    case hmode + math_choice:
    case vmode + vcenter:
    case hmode + vcenter:
    case vmode + non_script:
    case hmode + non_script:
    case vmode + mkern:
    case hmode + mkern:
    case vmode + limit_switch:
    case hmode + limit_switch:
    case vmode + mskip:
    case hmode + mskip:
    case vmode + math_accent:
    case hmode + math_accent:
    case mmode + endv:
    case mmode + par_end:
    case mmode + stop:
    case mmode + vskip:
    case mmode + un_vbox:
    case mmode + valign:
    case mmode + hrule:
        // Each of these cases pushes the token back and offers a math shift in front of it, so the
        // same command is retried in the other mode.
        insert_dollar_sign();
        break;

    // Cases that build boxes and lists.
    case vmode + hrule:
    case hmode + vrule:
    case mmode + vrule:
        tail_append(scan_rule_spec());
        // In vertical mode a rule resets prev_depth to ignore_depth. In horizontal mode it resets
        // the space factor to 1000. Math mode changes neither.
        if (abs(mode()) == vmode)
            prev_depth() = ignore_depth;
        else if (abs(mode()) == hmode)
            space_factor() = 1000;
        break;
    case vmode + vskip:
    case hmode + hskip:
    case mmode + hskip:
    case mmode + mskip:
        append_glue();
        break;
    case vmode + kern:
    case hmode + kern:
    case mmode + kern:
    case mmode + mkern:
        append_kern();
        break;
    case vmode + left_brace:
    case hmode + left_brace:
        new_save_level(simple_group);
        break;
    case vmode + begin_group:
    case hmode + begin_group:
    case mmode + begin_group:
        new_save_level(semi_simple_group);
        break;
    case vmode + end_group:
    case hmode + end_group:
    case mmode + end_group:
        if (cur_group == semi_simple_group)
            unsave();
        else
            off_save();
        break;
    case vmode + right_brace:
    case hmode + right_brace:
    case mmode + right_brace:
        handle_right_brace();
        break;
    case vmode + hmove:
    case hmode + vmove:
    case mmode + vmove:
        // cur_chr is saved before scan_normal_dimen reads more tokens. A value of 0 passes the
        // scanned dimension to scan_box unchanged; any other value negates it.
        t = cur_chr;
        scan_normal_dimen();
        if (t == 0)
            scan_box(cur_val);
        else
            scan_box(-cur_val);
        break;
    case vmode + leader_ship:
    case hmode + leader_ship:
    case mmode + leader_ship:
        // The chr code is shifted so that a_leaders maps to leader_flag, and the other leader
        // kinds follow it in order.
        scan_box(leader_flag - a_leaders + cur_chr);
        break;
    case vmode + make_box:
    case hmode + make_box:
    case mmode + make_box:
        begin_box(0);
        break;
    case vmode + start_par:
        // A positive cur_chr asks for an indented paragraph.
        new_graf(cur_chr > 0);
        break;
    case vmode + letter:
    case vmode + other_char:
    case vmode + char_num:
    case vmode + char_given:
    case vmode + math_shift:
    case vmode + un_hbox:
    case vmode + vrule:
    case vmode + accent:
    case vmode + discretionary:
    case vmode + hskip:
    case vmode + valign:
    case vmode + ex_space:
    case vmode + no_boundary:
        // The token that starts the paragraph is pushed back, so after new_graf(true) it is read
        // again in horizontal mode.
        back_input();
        new_graf(true);
        break;
    case hmode + start_par:
    case mmode + start_par:
        indent_in_hmode();
        break;
    case vmode + par_end:
        normal_paragraph();
        if (mode() > 0) build_page();
        break;
    case hmode + par_end:
        if (align_state < 0) off_save();  // recover from an unfinished alignment
        end_graf();
        if (mode() == vmode) build_page();
        break;
    case hmode + stop:
    case hmode + vskip:
    case hmode + hrule:
    case hmode + un_vbox:
    case hmode + halign:
        // These commands cannot appear in a paragraph, so head_for_vmode handles them; the name
        // suggests it heads back to vertical mode.
        head_for_vmode();
        break;
    case vmode + insert:
    case hmode + insert:
    case mmode + insert:
    case hmode + vadjust:
    case mmode + vadjust:
        begin_insert_or_adjust();
        break;
    case vmode + mark:
    case hmode + mark:
    case mmode + mark:
        make_mark();
        break;
    case vmode + break_penalty:
    case hmode + break_penalty:
    case mmode + break_penalty:
        append_penalty();
        break;
    case vmode + remove_item:
    case hmode + remove_item:
    case mmode + remove_item:
        delete_last();
        break;
    case vmode + un_vbox:
    case hmode + un_hbox:
    case mmode + un_hbox:
        unpackage();
        break;
    case hmode + ital_corr:
        append_italic_correction();
        break;
    case mmode + ital_corr:
        tail_append(new_kern(0));
        break;
    case hmode + discretionary:
    case mmode + discretionary:
        append_discretionary();
        break;
    case hmode + accent:
        make_accent();
        break;
    case vmode + car_ret:
    case hmode + car_ret:
    case mmode + car_ret:
    case vmode + tab_mark:
    case hmode + tab_mark:
    case mmode + tab_mark:
        align_error();
        break;
    case vmode + no_align:
    case hmode + no_align:
    case mmode + no_align:
        no_align_error();
        break;
    case vmode + omit:
    case hmode + omit:
    case mmode + omit:
        omit_error();
        break;
    case vmode + halign:
    case hmode + valign:
        init_align();
        break;
    case mmode + halign:
        // In an internal math mode, privileged() reports the error and returns false, so nothing
        // else is done.
        if (privileged()) {
            if (cur_group == math_shift_group)
                init_align();
            else
                off_save();
        }
        break;
    case vmode + endv:
    case hmode + endv:
        do_endv();
        break;
    case vmode + end_cs_name:
    case hmode + end_cs_name:
    case mmode + end_cs_name:
        cs_error();
        break;
    case hmode + math_shift:
        init_math();
        break;
    case mmode + eq_no:
        if (privileged()) {
            if (cur_group == math_shift_group)
                start_eq_no();
            else
                off_save();
        }
        break;
    case mmode + left_brace:
        tail_append(new_noad());
        // The brace is pushed back so that scan_math reads the whole group into the nucleus of the
        // new noad.
        back_input();
        scan_math(nucleus(tail()));
        break;
    case mmode + letter:
    case mmode + other_char:
    case mmode + char_given:
        set_math_char(ho(math_code(cur_chr)));
        break;
    case mmode + char_num:
        scan_char_num();
        cur_chr = cur_val;
        set_math_char(ho(math_code(cur_chr)));
        break;
    case mmode + math_char_num:
        scan_fifteen_bit_int();
        set_math_char(cur_val);
        break;
    case mmode + math_given:
        set_math_char(cur_chr);
        break;
    case mmode + delim_num:
        scan_twenty_seven_bit_int();
        // The integer division by octal 010000 (4096) drops the low twelve bits and passes the
        // rest to set_math_char.
        set_math_char(cur_val / 010000);
        break;
    case mmode + math_comp:
        tail_append(new_noad());
        type(tail()) = cur_chr;
        scan_math(nucleus(tail()));
        break;
    case mmode + limit_switch:
        math_limit_switch();
        break;
    case mmode + radical:
        math_radical();
        break;
    case mmode + accent:
    case mmode + math_accent:
        math_ac();
        break;
    case mmode + vcenter:
        scan_spec(vcenter_group, false);
        normal_paragraph();
        push_nest();
        // A negative mode marks internal vertical mode, which is used for the vcenter contents.
        mode() = -vmode;
        prev_depth() = ignore_depth;
        if (every_vbox() != null) begin_token_list(every_vbox(), every_vbox_text);
        break;
    case mmode + math_style:
        tail_append(new_style(cur_chr));
        break;
    case mmode + non_script:
        // The glue is a zero glue whose subtype marks it as conditional math glue.
        tail_append(new_glue(zero_glue));
        subtype(tail()) = cond_math_glue;
        break;
    case mmode + math_choice:
        append_choices();
        break;
    case mmode + sub_mark:
    case mmode + sup_mark:
        sub_sup();
        break;
    case mmode + above:
        math_fraction();
        break;
    case mmode + left_right:
        math_left_right();
        break;
    case mmode + math_shift:
        if (cur_group == math_shift_group)
            after_math();
        else
            off_save();
        break;

    // Cases that don't depend on the mode.
    case any(vmode, toks_register): case any(hmode, toks_register): case any(mmode, toks_register):
    case any(vmode, assign_toks): case any(hmode, assign_toks): case any(mmode, assign_toks):
    case any(vmode, assign_int): case any(hmode, assign_int): case any(mmode, assign_int):
    case any(vmode, assign_dimen): case any(hmode, assign_dimen): case any(mmode, assign_dimen):
    case any(vmode, assign_glue): case any(hmode, assign_glue): case any(mmode, assign_glue):
    case any(vmode, assign_mu_glue): case any(hmode, assign_mu_glue): case any(mmode, assign_mu_glue):
    case any(vmode, assign_font_dimen): case any(hmode, assign_font_dimen):
    case any(mmode, assign_font_dimen):
    case any(vmode, assign_font_int): case any(hmode, assign_font_int):
    case any(mmode, assign_font_int):
    case any(vmode, set_aux): case any(hmode, set_aux): case any(mmode, set_aux):
    case any(vmode, set_prev_graf): case any(hmode, set_prev_graf): case any(mmode, set_prev_graf):
    case any(vmode, set_page_dimen): case any(hmode, set_page_dimen): case any(mmode, set_page_dimen):
    case any(vmode, set_page_int): case any(hmode, set_page_int): case any(mmode, set_page_int):
    case any(vmode, set_box_dimen): case any(hmode, set_box_dimen): case any(mmode, set_box_dimen):
    case any(vmode, set_shape): case any(hmode, set_shape): case any(mmode, set_shape):
    case any(vmode, def_code): case any(hmode, def_code): case any(mmode, def_code):
    case any(vmode, def_family): case any(hmode, def_family): case any(mmode, def_family):
    case any(vmode, set_font): case any(hmode, set_font): case any(mmode, set_font):
    case any(vmode, def_font): case any(hmode, def_font): case any(mmode, def_font):
    case any(vmode, register_cmd): case any(hmode, register_cmd): case any(mmode, register_cmd):
    case any(vmode, advance): case any(hmode, advance): case any(mmode, advance):
    case any(vmode, multiply): case any(hmode, multiply): case any(mmode, multiply):
    case any(vmode, divide): case any(hmode, divide): case any(mmode, divide):
    case any(vmode, prefix): case any(hmode, prefix): case any(mmode, prefix):
    case any(vmode, let): case any(hmode, let): case any(mmode, let):
    case any(vmode, shorthand_def): case any(hmode, shorthand_def): case any(mmode, shorthand_def):
    case any(vmode, read_to_cs): case any(hmode, read_to_cs): case any(mmode, read_to_cs):
    case any(vmode, def): case any(hmode, def): case any(mmode, def):
    case any(vmode, set_box): case any(hmode, set_box): case any(mmode, set_box):
    case any(vmode, hyph_data): case any(hmode, hyph_data): case any(mmode, hyph_data):
    case any(vmode, set_interaction): case any(hmode, set_interaction):
    case any(mmode, set_interaction):
        // All assignments and definitions, whether or not they carry prefixes, go through
        // prefixed_command in every mode.
        prefixed_command();
        break;
    case vmode + after_assignment:
    case hmode + after_assignment:
    case mmode + after_assignment:
        get_token();
        // The raw token is kept without expansion. after_token holds only one token, so a later
        // \afterassignment replaces it.
        after_token = cur_tok;
        break;
    case vmode + after_group:
    case hmode + after_group:
    case mmode + after_group:
        get_token();
        save_for_after(cur_tok);
        break;
    case vmode + in_stream:
    case hmode + in_stream:
    case mmode + in_stream:
        open_or_close_in();
        break;
    case vmode + message:
    case hmode + message:
    case mmode + message:
        issue_message();
        break;
    case vmode + case_shift:
    case hmode + case_shift:
    case mmode + case_shift:
        shift_case();
        break;
    case vmode + xray:
    case hmode + xray:
    case mmode + xray:
        show_whatever();
        break;
    // Extensions.
    case vmode + extension:
    case hmode + extension:
    case mmode + extension:
        do_extension();
        break;
    default:
        break;
    }
    goto big_switch;

// Uses the shared globals main_f, main_i, main_j, main_k, cur_l, cur_r, cur_q and lig_stack. cur_l
// is the character left of the cursor, cur_r is the one to its right, and lig_stack holds the
// characters still waiting to be processed.
main_loop:
    // Append character cur_chr and the following characters (if any) to the
    // current hlist in the current font; goto reswitch at a non-character.
    adjust_space_factor();
    main_f = cur_font();
    // bchar is the font's right boundary character. A right neighbour equal to false_bchar is
    // treated as no character.
    bchar = font_bchar[main_f];
    false_bchar = font_false_bchar[main_f];
    if (mode() > 0 && language() != clang()) fix_language();
    fast_get_avail(lig_stack);
    font(lig_stack) = main_f;
    cur_l = qi(cur_chr);
    character(lig_stack) = cur_l;
    cur_q = tail();
    // cancel_boundary applies to one character only and is cleared as soon as it is used.
    if (cancel_boundary) {
        cancel_boundary = false;
        main_k = non_address;
    } else
        main_k = bchar_label[main_f];
    // If the font has no boundary program, the first character is appended directly.
    if (main_k == non_address) goto main_loop_move_2;  // no left boundary processing
    cur_r = cur_l;
    // When the font has a boundary program, the first character becomes the right side and cur_l
    // is set to non_char(). The ligature program then starts at bchar_label.
    cur_l = non_char();
    goto main_lig_loop_1;  // begin with cursor after left boundary

main_loop_wrapup:
    // rt_hit is passed on so that pack_lig can record a right-boundary ligature.
    wrapup(rt_hit);
main_loop_move:
    // An empty lig_stack means the look-ahead hit a non-character. That token is still in cur_cmd
    // and cur_chr, so reswitch dispatches it.
    if (lig_stack == null) goto reswitch;
    cur_q = tail();
    cur_l = character(lig_stack);
main_loop_move_1:
    // A node that is not a character on lig_stack is a pseudo-ligature item left by an insertion
    // operation.
    if (!is_char_node(lig_stack)) goto main_loop_move_lig;
main_loop_move_2:
    // A character outside the font's range, or one missing from the font, is warned about and
    // dropped. Control then returns to big_switch, not to reswitch.
    if (cur_chr < font_bc[main_f] || cur_chr > font_ec[main_f]) {
        char_warning(main_f, cur_chr);
        free_avail(lig_stack);
        goto big_switch;
    }
    main_i = char_info(main_f, cur_l);
    if (!char_exists(main_i)) {
        char_warning(main_f, cur_chr);
        free_avail(lig_stack);
        goto big_switch;
    }
    // The character node on lig_stack is moved to the end of the list and becomes the new tail.
    link(tail()) = lig_stack;
    tail() = lig_stack;  // main_loop_lookahead is next

main_loop_lookahead:
    get_next();  // sets only cur_cmd and cur_chr, for speed
    if (cur_cmd == letter) goto main_loop_lookahead_1;
    if (cur_cmd == other_char) goto main_loop_lookahead_1;
    if (cur_cmd == char_given) goto main_loop_lookahead_1;
    // Only a token that is not a character gets expanded. Expansion may still produce a character
    // command, so the same three tests are repeated.
    x_token();  // now expand and set cur_cmd, cur_chr, cur_tok
    if (cur_cmd == letter) goto main_loop_lookahead_1;
    if (cur_cmd == other_char) goto main_loop_lookahead_1;
    if (cur_cmd == char_given) goto main_loop_lookahead_1;
    if (cur_cmd == char_num) {
        scan_char_num();
        cur_chr = cur_val;
        goto main_loop_lookahead_1;
    }
    // \noboundary suppresses the right boundary for this word. Any other non-character uses the
    // font's bchar as the right neighbour.
    if (cur_cmd == no_boundary) bchar = non_char();
    cur_r = bchar;
    // A null lig_stack tells the later steps that no characters follow the cursor.
    lig_stack = null;
    goto main_lig_loop;
main_loop_lookahead_1:
    adjust_space_factor();
    fast_get_avail(lig_stack);
    font(lig_stack) = main_f;
    cur_r = qi(cur_chr);
    character(lig_stack) = cur_r;
    // The node keeps the real character, but matching against false_bchar is turned off.
    if (cur_r == false_bchar) cur_r = non_char();  // this prevents spurious ligatures

main_lig_loop:
    // If there's a ligature/kern command relevant to cur_l and cur_r, adjust the
    // text appropriately; exit to main_loop_wrapup.
    if (char_tag(main_i) != lig_tag) goto main_loop_wrapup;
    if (cur_r == non_char()) goto main_loop_wrapup;
    main_k = lig_kern_start(main_f, main_i);
    main_j = font_info[main_k].qqqq;
    // If the first instruction's skip_byte is above stop_flag(), that instruction only points to
    // where the real program starts.
    if (skip_byte(main_j) <= stop_flag()) goto main_lig_loop_2;
    main_k = lig_kern_restart(main_f, main_j);
main_lig_loop_1:
    main_j = font_info[main_k].qqqq;
main_lig_loop_2:
    // An instruction applies only when its next_char equals cur_r and its skip_byte does not
    // exceed stop_flag().
    if (next_char(main_j) == cur_r && skip_byte(main_j) <= stop_flag()) {
        // Do ligature or kern command.
        if (op_byte(main_j) >= kern_flag()) {
            wrapup(rt_hit);
            tail_append(new_kern(char_kern(main_f, main_j)));
            goto main_loop_move;
        }
        // These flags record whether this ligature used the left boundary (cur_l is non_char) or
        // the right boundary (lig_stack is empty).
        if (cur_l == non_char())
            lft_hit = true;
        else if (lig_stack == null)
            rt_hit = true;
        check_interrupt();
        switch (op_byte(main_j)) {
        // The ligature character replaces the left side. The right side stays, so the new pair is
        // tested again.
        case 1:
        case 5:  // =:|, =:|>
            cur_l = rem_byte(main_j);
            main_i = char_info(main_f, cur_l);
            ligature_present = true;
            break;
        case 2:
        case 6:  // |=:, |=:>
            cur_r = rem_byte(main_j);
            // A ligature character is inserted to the left of cur_r. The insertion is held as a
            // lig item on lig_stack, which has three cases: no characters follow, a single
            // character follows, or an existing item is reused.
            if (lig_stack == null) {  // right boundary character is being consumed
                lig_stack = new_lig_item(cur_r);
                bchar = non_char();
            } else if (is_char_node(lig_stack)) {  // link(lig_stack)=null
                main_p = lig_stack;
                lig_stack = new_lig_item(cur_r);
                lig_ptr(lig_stack) = main_p;
            } else
                character(lig_stack) = cur_r;
            break;
        case 3:  // |=:|
            // A new lig item is pushed in front of the existing stack, so the inserted character
            // sits between cur_l and the old right side.
            cur_r = rem_byte(main_j);
            main_p = lig_stack;
            lig_stack = new_lig_item(cur_r);
            link(lig_stack) = main_p;
            break;
        case 7:
        case 11:  // |=:|>, |=:|>>
            // The current item is finished first, and cur_q moves to the tail. The inserted
            // character then becomes the new left side, starting a separate ligature.
            wrapup(false);
            cur_q = tail();
            cur_l = rem_byte(main_j);
            main_i = char_info(main_f, cur_l);
            ligature_present = true;
            break;
        // Both sides are replaced by the ligature character. The cursor then moves to the next
        // waiting character, or wraps up if none are left.
        default:  // =:
            cur_l = rem_byte(main_j);
            ligature_present = true;
            if (lig_stack == null)
                goto main_loop_wrapup;
            else
                goto main_loop_move_1;
        }
        // Operations 5, 6 and 11, and any other above 4 except 7, move the cursor past the result,
        // so matching ends here. Operations 1, 2, 3 and 7 keep testing the new pair.
        if (op_byte(main_j) > qi(4))
            if (op_byte(main_j) != qi(7)) goto main_loop_wrapup;
        // If cur_l is still the left boundary, main_i does not describe it, so the boundary
        // program is restarted instead.
        if (cur_l < non_char()) goto main_lig_loop;
        main_k = bchar_label[main_f];
        goto main_lig_loop_1;
    }
    // A skip_byte of 0 goes to the next instruction. A skip_byte of s below stop_flag() jumps over
    // s instructions. A skip_byte at or above stop_flag() ends the program.
    if (skip_byte(main_j) == qi(0))
        incr(main_k);
    else {
        if (skip_byte(main_j) >= stop_flag()) goto main_loop_wrapup;
        main_k = main_k + qo(skip_byte(main_j)) + 1;
    }
    goto main_lig_loop_1;

main_loop_move_lig:
    // Move the cursor past a pseudo-ligature.
    main_p = lig_ptr(lig_stack);
    if (main_p > null) tail_append(main_p);  // append a single character
    temp_ptr = lig_stack;
    lig_stack = link(temp_ptr);
    free_node(temp_ptr, small_node_size);
    main_i = char_info(main_f, cur_l);
    ligature_present = true;
    // When the stack runs out after a real character was appended, more input is read. Otherwise
    // the right boundary becomes the new right side.
    if (lig_stack == null) {
        if (main_p > null)
            goto main_loop_lookahead;
        else
            cur_r = bchar;
    } else
        cur_r = character(lig_stack);
    goto main_lig_loop;

append_normal_space:
    // Append a normal inter-word space to the current list.
    if (space_skip() == zero_glue) {
        find_font_glue();
        temp_ptr = new_glue(main_p);
    } else
        temp_ptr = new_param_glue(space_skip_code);
    link(tail()) = temp_ptr;
    tail() = temp_ptr;
    goto big_switch;
}

void app_space()
{
    pointer q;
    // xspace_skip replaces all scaling when the factor is at least 2000 and xspace_skip is
    // nonzero.
    if (space_factor() >= 2000 && xspace_skip() != zero_glue)
        q = new_param_glue(xspace_skip_code);
    else {
        if (space_skip() != zero_glue)
            main_p = space_skip();
        else
            find_font_glue();
        // A copy is made because the scaling below must not change the shared or cached spec.
        main_p = new_spec(main_p);
        // Modify the glue specification in main_p according to the space factor.
        if (space_factor() >= 2000) width(main_p) = width(main_p) + extra_space(cur_font());
        stretch(main_p) = xn_over_d(stretch(main_p), space_factor(), 1000);
        shrink(main_p) = xn_over_d(shrink(main_p), 1000, space_factor());
        q = new_glue(main_p);
        glue_ref_count(main_p) = null;
    }
    link(tail()) = q;
    tail() = q;
}

void insert_dollar_sign()
{
    back_input();
    // The offending token is pushed back first. cur_tok is then set to a math shift token before
    // ins_error, so the math shift token is read before the original one.
    cur_tok = math_shift_token + '$';
    print_err(S("Missing $ inserted"));
    help2(S("I've inserted a begin-math/end-math symbol since I think"),
          S("you left one out. Proceed, with fingers crossed."));
    ins_error();
}

void you_cant()
{
    // Prints only the start of the message. Callers add help lines and call error().
    print_err(S("You can't use `"));
    print_cmd_chr(cur_cmd, cur_chr);
    print(S("' in "));
    print_mode(mode());
}

void report_illegal_case()
{
    you_cant();
    help4(S("Sorry, but I'm not programmed to handle this case;"),
          S("I'll just pretend that you didn't ask for it."),
          S("If you're in the wrong mode, you might be able to"),
          S("return to the right one by typing `I}' or `I$' or `I\\par'."));
    error();
}

// Returns true for vertical, horizontal or math mode that is not internal. Internal modes, which
// are negative, get an error report and false.
bool privileged()
{
    if (mode() > 0) return true;
    report_illegal_case();
    return false;
}

bool its_all_over()
{
    if (privileged()) {
        // Ending succeeds only when the page and the current list are empty and dead_cycles is
        // zero.
        if (page_head == page_tail && head() == tail() && dead_cycles == 0) return true;
        // The stop token is pushed back. A full-width empty box, fill glue and a negative penalty
        // are then appended, and build_page() runs so the remaining material is ejected before the
        // stop token is read again.
        back_input();  // we will try to end again after ejecting residual material
        tail_append(new_null_box());
        width(tail()) = hsize();
        tail_append(new_glue(fill_glue));
        tail_append(new_penalty(-010000000000));
        build_page();
    }
    return false;
}

}  // namespace texwx
