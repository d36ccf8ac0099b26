// Symbolic display of boxes.
#include "tex/engine/tex_base.h"

namespace texwx {

// Prints a list in short form. Characters appear as text, with a font identifier only when the
// font changes (font_in_short_display remembers it across calls). Boxes and similar nodes print as
// [], rules as |, non-zero glue as a space and math nodes as $; ligatures and discretionaries
// print through their sub-lists. The walk ends at the first link not above mem_min.
void short_display(integer p) {
    integer n;

    while (p > mem_min) {
        if (is_char_node(p)) {
            // Character nodes beyond mem_end are skipped without reading their fields.
            if (p <= mem_end) {
                if (font(p) != font_in_short_display) {
                    // A font number outside font_base..font_max prints '*' instead of an
                    // identifier.
                    if ((font(p) < font_base) || (font(p) > font_max))
                        print_char('*');
                    else
                        print_esc(font_id_text(font(p)));
                    print_char(' ');
                    font_in_short_display = font(p);
                }
                print_ASCII(qo(character(p)));
            }
        } else
            switch (type(p)) {
                case hlist_node:
                case vlist_node:
                case ins_node:
                case whatsit_node:
                case mark_node:
                case adjust_node:
                case unset_node:
                    print(S("[]"));

                    break;
                case rule_node:
                    print_char('|');

                    break;
                case glue_node:
                    // Glue whose spec is zero_glue prints nothing; any other glue prints one
                    // space.
                    if (glue_ptr(p) != zero_glue) print_char(' ');

                    break;
                case math_node:
                    print_char('$');

                    break;
                case ligature_node:
                    // The recursion prints the characters the ligature replaced, not the ligature
                    // character itself.
                    short_display(lig_ptr(p));

                    break;
                case disc_node: {
                    short_display(pre_break(p));
                    short_display(post_break(p));
                    // The next replace_count nodes are skipped because the pre-break and
                    // post-break text already stand for them. The skip stops early at the last
                    // node of the list, and the final link step then moves past the last node
                    // skipped.
                    n = replace_count(p);
                    while (n > 0) {
                        if (link(p) != null) p = link(p);
                        decr(n);
                    }
                }

                break;
                default:;
                    break;
            }
        p = link(p);
    }
}

void print_font_and_char(integer p) {
    // A pointer beyond mem_end prints \CLOBBERED. instead of being read, and an out-of-range font
    // prints '*'.
    if (p > mem_end)
        print_esc(S("CLOBBERED."));
    else {
        if ((font(p) < font_base) || (font(p) > font_max))
            print_char('*');
        else
            print_esc(font_id_text(font(p)));
        print_char(' ');
        print_ASCII(qo(character(p)));
    }
}

void print_mark(integer p) {
    print_char('{');
    // The token list's head must lie in the one-word region from hi_mem_min to mem_end. The tokens
    // after the head are printed within max_print_line-10 characters, always between braces.
    if ((p < hi_mem_min) || (p > mem_end))
        print_esc(S("CLOBBERED."));
    else
        show_token_list(link(p), null, max_print_line - 10);
    print_char('}');
}

void print_rule_dimen(scaled d) {
    if (is_running(d))
        print_char('*');
    else
        print_scaled(d);
}

// Prints d followed by its order. At normal order the unit s is added when s is non-zero; higher
// orders print fil plus one l per step above fil, so two steps above fil gives filll. Out-of-range
// orders print foul, and no unit follows a fil order.
void print_glue(scaled d, integer order, str_number s) {
    print_scaled(d);
    if ((order < normal) || (order > filll))
        print(S("foul"));
    else if (order > normal) {
        print(S("fil"));
        while (order > fil) {
            print_char('l');
            decr(order);
        }
    } else if (s != 0)
        print(s);
}

void print_spec(integer p, str_number s) {
    // The spec must lie in the variable-size region below lo_mem_max, or '*' is printed. The unit
    // s follows the width, and print_glue adds it after stretch or shrink only at normal order.
    if ((p < mem_min) || (p >= lo_mem_max))
        print_char('*');
    else {
        print_scaled(width(p));
        if (s != 0) print(s);
        if (stretch(p) != 0) {
            print(S(" plus "));
            print_glue(stretch(p), stretch_order(p), s);
        }
        if (shrink(p) != 0) {
            print(S(" minus "));
            print_glue(shrink(p), shrink_order(p), s);
        }
    }
}

// Prints one line per node, each prefixed by the current string, whose characters mark the nesting
// depth. Each sub-list is shown by appending a marker character, recursing and then flushing the
// marker, so every append needs its flush. Depth is capped by depth_threshold, and the count on
// each level by breadth_max.
void show_node_list(integer p) {
    integer n;
    float g;

    // Beyond depth_threshold the list is not entered; a non-empty list is shown only as " []".
    if (cur_length() > depth_threshold) {
        if (p > null) print(S(" []"));
        return;
    }
    n = 0;
    while (p > mem_min) {
        print_ln();
        print_current_string();
        // A link past mem_end stops the display of this level at once.
        if (p > mem_end) {
            print(S("Bad link, display aborted."));
            return;
        }
        incr(n);
        // n counts the nodes on this level only; the node after breadth_max prints "etc." and ends
        // the level.
        if (n > breadth_max) {
            print(S("etc."));
            return;
        }
        if (is_char_node(p))
            print_font_and_char(p);
        else
            switch (type(p)) {
                case hlist_node:
                case vlist_node:
                case unset_node: {
                    if (type(p) == hlist_node)
                        print_esc('h');
                    else if (type(p) == vlist_node)
                        print_esc('v');
                    else
                        print_esc(S("unset"));
                    print(S("box("));
                    print_scaled(height(p));
                    print_char('+');
                    print_scaled(depth(p));
                    print(S(")x"));
                    print_scaled(width(p));
                    if (type(p) == unset_node) {
                        if (span_count(p) != min_quarterword) {
                            print(S(" ("));
                            // span_count holds one less than the number of columns spanned, hence
                            // the +1.
                            print_int(qo(span_count(p)) + 1);
                            print(S(" columns)"));
                        }
                        if (glue_stretch(p) != 0) {
                            print(S(", stretch "));
                            // In unset nodes glue_order and glue_sign hold the stretch and shrink
                            // orders, so glue_sign is passed as the order for shrink.
                            print_glue(glue_stretch(p), glue_order(p), 0);
                        }
                        if (glue_shrink(p) != 0) {
                            print(S(", shrink "));
                            print_glue(glue_shrink(p), glue_sign(p), 0);
                        }
                    } else {
                        g = float(glue_set(p));
                        // The ratio is shown only when it is non-zero and the sign is not normal;
                        // a shrinking sign adds "- ".
                        if ((g != float_constant(0)) && (glue_sign(p) != normal)) {
                            print(S(", glue set "));
                            if (glue_sign(p) == shrinking) print(S("- "));
                            // When the raw word at p+glue_offset is below 04000000 in magnitude,
                            // ?.? is printed instead of converting the ratio.
                            if (wrap_abs(mem[p + glue_offset].int_) < 04000000)
                                print(S("?.?"));
                            else if (abs(g) > float_constant(20000)) {
                                if (g > float_constant(0))
                                    print_char('>');
                                else
                                    print(S("< -"));
                                print_glue(20000 * unity, glue_order(p), 0);
                            } else
                                print_glue(round(unity * g), glue_order(p), 0);
                        }
                        if (shift_amount(p) != 0) {
                            print(S(", shifted "));
                            print_scaled(shift_amount(p));
                        }
                    }
                    {
                        // The contents are shown one level deeper under '.', and flush_char
                        // removes the marker afterwards.
                        append_char('.');
                        show_node_list(list_ptr(p));
                        flush_char();
                    }
                }

                break;
                case rule_node: {
                    print_esc(S("rule("));
                    print_rule_dimen(height(p));
                    print_char('+');
                    print_rule_dimen(depth(p));
                    print(S(")x"));
                    print_rule_dimen(width(p));
                }

                break;
                case ins_node: {
                    print_esc(S("insert"));
                    print_int(qo(subtype(p)));
                    print(S(", natural size "));
                    print_scaled(height(p));
                    print(S("; split("));
                    // The split part shows the glue spec at split_top_ptr and then the node's
                    // depth field.
                    print_spec(split_top_ptr(p), 0);
                    print_char(',');
                    print_scaled(depth(p));
                    print(S("); float cost "));
                    print_int(float_cost(p));
                    {
                        append_char('.');
                        show_node_list(ins_ptr(p));
                        flush_char();
                    }
                }

                break;
                case whatsit_node:
                    switch (subtype(p)) {
                        case open_node: {
                            print_write_whatsit(S("openout"), p);
                            print_char('=');
                            print_file_name(open_name(p), open_area(p), open_ext(p));
                        }

                        break;
                        case write_node: {
                            print_write_whatsit(S("write"), p);
                            print_mark(write_tokens(p));
                        }

                        break;
                        case close_node:
                            print_write_whatsit(S("closeout"), p);

                            break;
                        case special_node: {
                            print_esc(S("special"));
                            print_mark(write_tokens(p));
                        }

                        break;
                        case language_node: {
                            print_esc(S("setlanguage"));
                            print_int(what_lang(p));
                            print(S(" (hyphenmin "));
                            print_int(what_lhm(p));
                            print_char(',');
                            print_int(what_rhm(p));
                            print_char(')');
                        }

                        break;
                        case wide_char_node:
                            print_esc(S("widechar "));
                            print_int(wide_char_code(p));

                            break;
                        default:
                            print(S("whatsit?"));

                            break;
                    }

                    break;
                case glue_node:
                    // Subtypes from a_leaders upward are leaders. The empty print_esc string lets
                    // c or x follow the escape prefix directly, before "leaders ".
                    if (subtype(p) >= a_leaders) {
                        print_esc(S(""));
                        if (subtype(p) == c_leaders)
                            print_char('c');
                        else if (subtype(p) == x_leaders)
                            print_char('x');
                        print(S("leaders "));
                        print_spec(glue_ptr(p), 0);
                        {
                            append_char('.');
                            show_node_list(leader_ptr(p));
                            flush_char();
                        }
                    } else {
                        print_esc(S("glue"));
                        if (subtype(p) != normal) {
                            print_char('(');
                            // Parameter glue stores its number plus one, so 1 is subtracted.
                            // cond_math_glue prints as nonscript, and larger subtypes print as
                            // mskip.
                            if (subtype(p) < cond_math_glue)
                                print_skip_param(subtype(p) - 1);
                            else if (subtype(p) == cond_math_glue)
                                print_esc(S("nonscript"));
                            else
                                print_esc(S("mskip"));
                            print_char(')');
                        }
                        // nonscript glue prints no spec, while mskip glue is shown in mu.
                        if (subtype(p) != cond_math_glue) {
                            print_char(' ');
                            if (subtype(p) < cond_math_glue)
                                print_spec(glue_ptr(p), 0);
                            else
                                print_spec(glue_ptr(p), S("mu"));
                        }
                    }

                    break;
                case kern_node:
                    // Kerns of subtype mu_glue print as \mkern in mu. Any other non-normal subtype
                    // puts a space before the width, and acc_kern also notes the accent.
                    if (subtype(p) != mu_glue) {
                        print_esc(S("kern"));
                        if (subtype(p) != normal) print_char(' ');
                        print_scaled(width(p));
                        if (subtype(p) == acc_kern) print(S(" (for accent)"));
                    } else {
                        print_esc(S("mkern"));
                        print_scaled(width(p));
                        print(S("mu"));
                    }

                    break;
                case math_node: {
                    print_esc(S("math"));
                    // The subtype before prints on and any other value prints off; a non-zero
                    // width adds the surrounding space.
                    if (subtype(p) == before)
                        print(S("on"));
                    else
                        print(S("off"));
                    if (width(p) != 0) {
                        print(S(", surrounded "));
                        print_scaled(width(p));
                    }
                }

                break;
                case ligature_node: {
                    print_font_and_char(lig_char(p));
                    print(S(" (ligature "));
                    // Subtype values above 1 print a leading | and odd values a trailing |, so
                    // subtype 3 prints both.
                    if (subtype(p) > 1) print_char('|');
                    // Setting the font here stops short_display from repeating the font that
                    // print_font_and_char just printed.
                    font_in_short_display = font(lig_char(p));
                    short_display(lig_ptr(p));
                    if (odd(subtype(p))) print_char('|');
                    print_char(')');
                }

                break;
                case penalty_node: {
                    print_esc(S("penalty "));
                    print_int(penalty(p));
                }

                break;
                case disc_node: {
                    print_esc(S("discretionary"));
                    // The count of replaced nodes is shown only when positive. The pre-break list
                    // then appears under '.' and the post-break list under '|'.
                    if (replace_count(p) > 0) {
                        print(S(" replacing "));
                        print_int(replace_count(p));
                    }
                    {
                        append_char('.');
                        show_node_list(pre_break(p));
                        flush_char();
                    }
                    append_char('|');
                    show_node_list(post_break(p));
                    flush_char();
                }

                break;
                case mark_node: {
                    print_esc(S("mark"));
                    print_mark(mark_ptr(p));
                }

                break;
                case adjust_node: {
                    print_esc(S("vadjust"));
                    {
                        append_char('.');
                        show_node_list(adjust_ptr(p));
                        flush_char();
                    }
                }

                break;
                case style_node:
                    print_style(subtype(p));

                    break;
                case choice_node: {
                    // Each of the four sub-lists is shown under its own marker: D, T, S and s.
                    print_esc(S("mathchoice"));
                    append_char('D');
                    show_node_list(display_mlist(p));
                    flush_char();
                    append_char('T');
                    show_node_list(text_mlist(p));
                    flush_char();
                    append_char('S');
                    show_node_list(script_mlist(p));
                    flush_char();
                    append_char('s');
                    show_node_list(script_script_mlist(p));
                    flush_char();
                }

                break;
                case ord_noad:
                case op_noad:
                case bin_noad:
                case rel_noad:
                case open_noad:
                case close_noad:
                case punct_noad:
                case inner_noad:
                case radical_noad:
                case over_noad:
                case under_noad:
                case vcenter_noad:
                case accent_noad:
                case left_noad:
                case right_noad: {
                    switch (type(p)) {
                        case ord_noad:
                            print_esc(S("mathord"));

                            break;
                        case op_noad:
                            print_esc(S("mathop"));

                            break;
                        case bin_noad:
                            print_esc(S("mathbin"));

                            break;
                        case rel_noad:
                            print_esc(S("mathrel"));

                            break;
                        case open_noad:
                            print_esc(S("mathopen"));

                            break;
                        case close_noad:
                            print_esc(S("mathclose"));

                            break;
                        case punct_noad:
                            print_esc(S("mathpunct"));

                            break;
                        case inner_noad:
                            print_esc(S("mathinner"));

                            break;
                        case over_noad:
                            print_esc(S("overline"));

                            break;
                        case under_noad:
                            print_esc(S("underline"));

                            break;
                        case vcenter_noad:
                            print_esc(S("vcenter"));

                            break;
                        case radical_noad: {
                            print_esc(S("radical"));
                            print_delimiter(left_delimiter(p));
                        }

                        break;
                        case accent_noad: {
                            print_esc(S("accent"));
                            print_fam_and_char(accent_chr(p));
                        }

                        break;
                        case left_noad: {
                            print_esc(S("left"));
                            print_delimiter(delimiter(p));
                        }

                        break;
                        case right_noad: {
                            print_esc(S("right"));
                            print_delimiter(delimiter(p));
                        }

                        break;
                    }
                    // A non-normal subtype prints limits only when it equals limits; every other
                    // value prints nolimits.
                    if (subtype(p) != normal) {
                        if (subtype(p) == limits)
                            print_esc(S("limits"));
                        else
                            print_esc(S("nolimits"));
                    }
                    // The nucleus is printed only for types below left_noad, so left and right
                    // noads show just their delimiter; every noad here shows its superscript and
                    // subscript.
                    if (type(p) < left_noad) print_subsidiary_data(nucleus(p), '.');
                    print_subsidiary_data(supscr(p), '^');
                    print_subsidiary_data(subscr(p), '_');
                }

                break;
                case fraction_noad: {
                    print_esc(S("fraction, thickness "));
                    if (thickness(p) == default_code)
                        print(S("= default"));
                    else
                        print_scaled(thickness(p));
                    // A delimiter whose four fields are all zero or min_quarterword is left out.
                    if ((small_fam(left_delimiter(p)) != 0) ||
                        (small_char(left_delimiter(p)) != min_quarterword) ||
                        (large_fam(left_delimiter(p)) != 0) ||
                        (large_char(left_delimiter(p)) != min_quarterword)) {
                        print(S(", left-delimiter "));
                        print_delimiter(left_delimiter(p));
                    }
                    if ((small_fam(right_delimiter(p)) != 0) ||
                        (small_char(right_delimiter(p)) != min_quarterword) ||
                        (large_fam(right_delimiter(p)) != 0) ||
                        (large_char(right_delimiter(p)) != min_quarterword)) {
                        print(S(", right-delimiter "));
                        print_delimiter(right_delimiter(p));
                    }
                    // The numerator is marked with a backslash and the denominator with '/'.
                    print_subsidiary_data(numerator(p), '\\');
                    print_subsidiary_data(denominator(p), '/');
                }

                break;
                default:
                    // An unknown type prints a message, and the walk goes on with the next link.
                    print(S("Unknown node type!"));

                    break;
            }
        p = link(p);
    };
}

void show_box(pointer p) {
    // Takes the depth and breadth limits from the show-box parameters and replaces a non-positive
    // breadth with 5, then displays the list and ends the line.
    depth_threshold = show_box_depth();
    breadth_max = show_box_breadth();
    if (breadth_max <= 0) breadth_max = 5;
    // In 64 bits: a \showboxdepth near the largest integer must still leave room in
    // the string pool for the nesting dots (web2c's sum wraps and skips this limit).
    if (std::int64_t{pool_ptr} + depth_threshold >= pool_size) depth_threshold = pool_size - pool_ptr - 1;
    show_node_list(p);
    print_ln();
}

}  // namespace texwx
