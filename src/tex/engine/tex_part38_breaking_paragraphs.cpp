// Breaking paragraphs into lines: line_break with its active list, try_break
// and finite_shrink.
#include "tex/engine/tex_output.h"
#include "tex/engine/tex_part50_hooks.h"
#include "tex/engine/tex_part51_run_budget.h"

namespace texwx {

namespace {

// Calls of try_break since the paragraph began, the work of its passes.
long try_break_steps = 0;

// The width of a character, ligature, box, rule or kern inside a discretionary;
// other nodes there are the confusion named by `what`.
scaled disc_node_width(pointer s, str_number what)
{
    internal_font_number fnt;
    if (is_char_node(s)) {
        fnt = font(s);
        return char_width(fnt, char_info(fnt, character(s)));
    }
    switch (type(s)) {
    case ligature_node:
        fnt = font(lig_char(s));
        return char_width(fnt, char_info(fnt, character(lig_char(s))));
    case hlist_node:
    case vlist_node:
    case rule_node:
    case kern_node:
        return width(s);
    default:
        confusion(what);
    }
    return 0;
}

} // namespace

pointer finite_shrink(pointer p)
{
    pointer q;
    if (no_shrink_error_yet) {
        no_shrink_error_yet = false;
        print_err(S("Infinite glue shrinkage found in a paragraph"));
        help5(S("The paragraph just ended includes some glue that has"),
              S("infinite shrinkability, e.g., `\\hskip 0pt minus 1fil'."),
              S("Such glue doesn't belong there---it allows a paragraph"),
              S("of any length to fit on one line. But it's safe to proceed,"),
              S("since the offensive shrinkability has been made finite."));
        error();
    }
    q = new_spec(p);
    shrink_order(q) = normal;
    delete_glue_ref(p);
    return q;
}

namespace {

// The statistics build's symbolic description of a feasible break from r to cur_p,
// after the part of the paragraph not yet shown.
[[maybe_unused]] void print_feasible_break(pointer r, halfword b, integer pi, integer d, bool artificial_demerits)
{
    if (printed_node != cur_p) {
        // Print the list between printed_node and cur_p, then set printed_node:=cur_p
        print_nl(S(""));
        if (cur_p == null)
            short_display(link(printed_node));
        else {
            pointer save_link = link(cur_p);
            link(cur_p) = null;
            print_nl(S(""));
            short_display(link(printed_node));
            link(cur_p) = save_link;
        }
        printed_node = cur_p;
    }
    print_nl('@');
    if (cur_p == null)
        print_esc(S("par"));
    else if (type(cur_p) != glue_node) {
        if (type(cur_p) == penalty_node)
            print_esc(S("penalty"));
        else if (type(cur_p) == disc_node)
            print_esc(S("discretionary"));
        else if (type(cur_p) == kern_node)
            print_esc(S("kern"));
        else
            print_esc(S("math"));
    }
    print(S(" via @@"));
    if (break_node(r) == null)
        print_char('0');
    else
        print_int(serial(break_node(r)));
    print(S(" b="));
    if (b > inf_bad)
        print_char('*');
    else
        print_int(b);
    print(S(" p="));
    print_int(pi);
    print(S(" d="));
    if (artificial_demerits)
        print_char('*');
    else
        print_int(d);
}

// The statistics build's symbolic description of the new break node q.
[[maybe_unused]] void print_new_break_node(pointer q, integer fit_class, small_number break_type)
{
    print_nl(S("@@"));
    print_int(serial(passive));
    print(S(": line "));
    print_int(line_number(q) - 1);
    print_char('.');
    print_int(fit_class);
    if (break_type == hyphenated) print_char('-');
    print(S(" t="));
    print_int(total_demerits(q));
    print(S(" -> @@"));
    if (prev_break(passive) == null)
        print_char('0');
    else
        print_int(serial(prev_break(passive)));
}

// The discretionary's pre-break and post-break lists have been shown with it; the
// replaced nodes after it are skipped, so they do not appear twice.
[[maybe_unused]] void update_printed_node()
{
    if (cur_p == printed_node && cur_p != null && type(cur_p) == disc_node) {
        integer t = replace_count(cur_p);
        while (t > 0) {
            decr(t);
            printed_node = link(printed_node);
        }
    }
}

void try_break_body(integer pi, small_number break_type);

}  // namespace

void try_break(integer pi, small_number break_type)
{
    try_break_body(pi, break_type);
    if constexpr (stat_code) update_printed_node();
}

namespace {

void try_break_body(integer pi, small_number break_type)
{
    ++try_break_steps;
    pointer r, prev_r;
    halfword old_l;
    bool no_break_yet;
    pointer prev_prev_r = null;
    pointer s, q, v;
    integer t;
    halfword l = 0;
    bool node_r_stays_active;
    scaled line_width = 0;
    integer fit_class;
    halfword b;
    integer d;
    bool artificial_demerits;
    scaled shortfall;

    // Make sure that pi is in the proper range
    if (wrap_abs(pi) >= inf_penalty) {
        if (pi > 0) return;
        pi = eject_penalty;
    }
    no_break_yet = true;
    prev_r = active;
    old_l = 0;
    for (int k = 1; k <= 6; ++k) cur_active_width[k] = active_width[k];
    for (;;) {
    continue_:
        r = link(prev_r);
        // If node r is of type delta_node, update cur_active_width, set prev_r
        // and prev_prev_r, then goto continue
        if (type(r) == delta_node) {
            for (int k = 1; k <= 6; ++k) cur_active_width[k] = cur_active_width[k] + mem[r + k].sc;
            prev_prev_r = prev_r;
            prev_r = r;
            goto continue_;
        }
        // If a line number class has ended, create new active nodes for the
        // best feasible breaks in that class; then return if r = last_active,
        // otherwise compute the new line_width
        l = line_number(r);
        if (l > old_l) {
            if (minimum_demerits < awful_bad && (old_l != easy_line || r == last_active)) {
                // Create new active nodes for the best feasible breaks just found
                if (no_break_yet) {
                    // Compute the values of break_width
                    no_break_yet = false;
                    for (int k = 1; k <= 6; ++k) break_width[k] = background[k];
                    s = cur_p;
                    if (break_type > unhyphenated && cur_p != null) {
                        // Compute the discretionary break_width values
                        t = replace_count(cur_p);
                        v = cur_p;
                        s = post_break(cur_p);
                        while (t > 0) {
                            decr(t);
                            v = link(v);
                            break_width[1] = wrap_sub(break_width[1], disc_node_width(v, S("disc1")));
                        }
                        while (s != null) {
                            break_width[1] = wrap_add(break_width[1], disc_node_width(s, S("disc2")));
                            s = link(s);
                        }
                        break_width[1] = wrap_add(break_width[1], disc_width);
                        if (post_break(cur_p) == null) s = link(v);
                    }
                    while (s != null) {
                        if (is_char_node(s)) goto done;
                        switch (type(s)) {
                        case glue_node:
                            v = glue_ptr(s);
                            break_width[1] = wrap_sub(break_width[1], width(v));
                            break_width[2 + stretch_order(v)] =
                                break_width[2 + stretch_order(v)] - stretch(v);
                            break_width[6] = wrap_sub(break_width[6], shrink(v));
                            break;
                        case penalty_node:
                            break;
                        case math_node:
                            break_width[1] = wrap_sub(break_width[1], width(s));
                            break;
                        case kern_node:
                            if (subtype(s) != explicit_kern) goto done;
                            break_width[1] = wrap_sub(break_width[1], width(s));
                            break;
                        default:
                            goto done;
                        }
                        s = link(s);
                    }
                done:;
                }
                // Insert a delta node to prepare for breaks at cur_p
                if (type(prev_r) == delta_node) {
                    for (int k = 1; k <= 6; ++k)
                        mem[prev_r + k].sc = wrap_add(wrap_sub(mem[prev_r + k].sc, cur_active_width[k]), break_width[k]);
                } else if (prev_r == active) {
                    for (int k = 1; k <= 6; ++k) active_width[k] = break_width[k];
                } else {
                    q = get_node(delta_node_size);
                    link(q) = r;
                    type(q) = delta_node;
                    subtype(q) = 0;
                    for (int k = 1; k <= 6; ++k) mem[q + k].sc = break_width[k] - cur_active_width[k];
                    link(prev_r) = q;
                    prev_prev_r = prev_r;
                    prev_r = q;
                }
                if (wrap_abs(adj_demerits()) >= wrap_sub(awful_bad, minimum_demerits))
                    minimum_demerits = awful_bad - 1;
                else
                    minimum_demerits = wrap_add(minimum_demerits, wrap_abs(adj_demerits()));
                for (fit_class = very_loose_fit; fit_class <= tight_fit; ++fit_class) {
                    if (minimal_demerits[fit_class] <= minimum_demerits) {
                        // Insert a new active node from best_place[fit_class] to cur_p
                        q = get_node(passive_node_size);
                        link(q) = passive;
                        passive = q;
                        cur_break(q) = cur_p;
                        if constexpr (stat_code) {
                            incr(pass_number);
                            serial(q) = pass_number;
                        }
                        prev_break(q) = best_place[fit_class];
                        q = get_node(active_node_size);
                        break_node(q) = passive;
                        line_number(q) = best_pl_line[fit_class] + 1;
                        fitness(q) = quarterword(fit_class);
                        type(q) = break_type;
                        total_demerits(q) = minimal_demerits[fit_class];
                        link(q) = r;
                        link(prev_r) = q;
                        prev_r = q;
                        if constexpr (stat_code)
                            if (tracing_paragraphs() > 0) print_new_break_node(q, fit_class, break_type);
                    }
                    minimal_demerits[fit_class] = awful_bad;
                }
                minimum_demerits = awful_bad;
                // Insert a delta node to prepare for the next active node
                if (r != last_active) {
                    q = get_node(delta_node_size);
                    link(q) = r;
                    type(q) = delta_node;
                    subtype(q) = 0;
                    for (int k = 1; k <= 6; ++k) mem[q + k].sc = cur_active_width[k] - break_width[k];
                    link(prev_r) = q;
                    prev_prev_r = prev_r;
                    prev_r = q;
                }
            }
            if (r == last_active) return;
            // Compute the new line width
            if (l > easy_line) {
                line_width = second_width;
                old_l = max_halfword - 1;
            } else {
                old_l = l;
                if (l > last_special_line) line_width = second_width;
                else if (par_shape_ptr() == null) line_width = first_width;
                else line_width = mem[par_shape_ptr() + 2 * l].sc;
            }
        }
        // Consider the demerits for a line from r to cur_p; deactivate node r
        // if it should no longer be active; then goto continue if a line from
        // r to cur_p is infeasible, otherwise record a new feasible break
        artificial_demerits = false;
        shortfall = wrap_sub(line_width, cur_active_width[1]);
        if (shortfall > 0) {
            // Set the value of b to the badness for stretching the line
            if (cur_active_width[3] != 0 || cur_active_width[4] != 0 || cur_active_width[5] != 0) {
                b = 0;
                fit_class = decent_fit;
            } else if (shortfall > 7230584 && cur_active_width[2] < 1663497) {
                b = inf_bad;
                fit_class = very_loose_fit;
            } else {
                b = badness(shortfall, cur_active_width[2]);
                if (b > 12) {
                    if (b > 99) fit_class = very_loose_fit;
                    else fit_class = loose_fit;
                } else {
                    fit_class = decent_fit;
                }
            }
        } else {
            // Set the value of b to the badness for shrinking the line
            if (-shortfall > cur_active_width[6]) b = inf_bad + 1;
            else b = badness(-shortfall, cur_active_width[6]);
            if (b > 12) fit_class = tight_fit;
            else fit_class = decent_fit;
        }
        if (b > inf_bad || pi == eject_penalty) {
            // Prepare to deactivate node r, and goto deactivate unless there is
            // a reason to consider lines of text from r to cur_p
            if (final_pass && minimum_demerits == awful_bad && link(r) == last_active && prev_r == active)
                artificial_demerits = true;
            else if (b > threshold)
                goto deactivate;
            node_r_stays_active = false;
        } else {
            prev_r = r;
            if (b > threshold) goto continue_;
            node_r_stays_active = true;
        }
        // Record a new feasible break
        if (artificial_demerits) {
            d = 0;
        } else {
            // Compute the demerits, d, from r to cur_p
            d = wrap_add(line_penalty(), b);
            if (wrap_abs(d) >= 10000) d = 100000000;
            else d = wrap_mul(d, d);  // |-2^31| is -2^31 (above), whose square wraps to 0
            if (pi != 0) {
                if (pi > 0) d = d + pi * pi;
                else if (pi > eject_penalty) d = d - pi * pi;
            }
            if (break_type == hyphenated && type(r) == hyphenated) {
                if (cur_p != null) d = wrap_add(d, double_hyphen_demerits());
                else d = wrap_add(d, final_hyphen_demerits());
            }
            if (wrap_abs(fit_class - integer(fitness(r))) > 1) d = wrap_add(d, adj_demerits());
        }
        if constexpr (stat_code)
            if (tracing_paragraphs() > 0) print_feasible_break(r, b, pi, d, artificial_demerits);
        d = wrap_add(d, total_demerits(r));
        if (d <= minimal_demerits[fit_class]) {
            minimal_demerits[fit_class] = d;
            best_place[fit_class] = break_node(r);
            best_pl_line[fit_class] = l;
            if (d < minimum_demerits) minimum_demerits = d;
        }
        if (node_r_stays_active) goto continue_;
    deactivate:
        // Deactivate node r
        link(prev_r) = link(r);
        free_node(r, active_node_size);
        if (prev_r == active) {
            // Update the active widths, since the first active node has been deleted
            r = link(active);
            if (type(r) == delta_node) {
                for (int k = 1; k <= 6; ++k) active_width[k] = active_width[k] + mem[r + k].sc;
                for (int k = 1; k <= 6; ++k) cur_active_width[k] = active_width[k];
                link(active) = link(r);
                free_node(r, delta_node_size);
            }
        } else if (type(prev_r) == delta_node) {
            r = link(prev_r);
            if (r == last_active) {
                for (int k = 1; k <= 6; ++k)
                    cur_active_width[k] = wrap_sub(cur_active_width[k], mem[prev_r + k].sc);
                link(prev_prev_r) = last_active;
                free_node(prev_r, delta_node_size);
                prev_r = prev_prev_r;
            } else if (type(r) == delta_node) {
                for (int k = 1; k <= 6; ++k) cur_active_width[k] = cur_active_width[k] + mem[r + k].sc;
                for (int k = 1; k <= 6; ++k) mem[prev_r + k].sc = mem[prev_r + k].sc + mem[r + k].sc;
                link(prev_r) = link(r);
                free_node(r, delta_node_size);
            }
        }
    }
}

}  // namespace

void line_break(integer final_widow_penalty)
{
    bool auto_breaking;
    pointer prev_p;
    pointer q, r, s, prev_s;
    internal_font_number fnt;
    small_number j;
    integer ch;

    pack_begin_line = mode_line();
    // Get ready to start line breaking
    link(temp_head) = link(head());
    if (is_char_node(tail())) {
        tail_append(new_penalty(inf_penalty));
    } else if (type(tail()) != glue_node) {
        tail_append(new_penalty(inf_penalty));
    } else {
        type(tail()) = penalty_node;
        delete_glue_ref(glue_ptr(tail()));
        flush_node_list(leader_ptr(tail()));
        penalty(tail()) = inf_penalty;
    }
    link(tail()) = new_param_glue(par_fill_skip_code);
    init_cur_lang = ASCII_code(prev_graf() % 0200000);
    init_l_hyf = prev_graf() / 020000000;
    init_r_hyf = (prev_graf() / 0200000) % 0100;
    pop_nest();
    no_shrink_error_yet = true;
    if (shrink_order(left_skip()) != normal && shrink(left_skip()) != 0)
        left_skip() = finite_shrink(left_skip());
    if (shrink_order(right_skip()) != normal && shrink(right_skip()) != 0)
        right_skip() = finite_shrink(right_skip());
    q = left_skip();
    r = right_skip();
    background[1] = width(q) + width(r);
    background[2] = 0;
    background[3] = 0;
    background[4] = 0;
    background[5] = 0;
    background[2 + stretch_order(q)] = stretch(q);
    background[2 + stretch_order(r)] = wrap_add(background[2 + stretch_order(r)], stretch(r));
    background[6] = shrink(q) + shrink(r);
    minimum_demerits = awful_bad;
    minimal_demerits[tight_fit] = awful_bad;
    minimal_demerits[decent_fit] = awful_bad;
    minimal_demerits[loose_fit] = awful_bad;
    minimal_demerits[very_loose_fit] = awful_bad;
    if (par_shape_ptr() == null) {
        if (hang_indent() == 0) {
            last_special_line = 0;
            second_width = hsize();
            second_indent = 0;
        } else {
            // Set line length parameters in preparation for hanging indentation
            last_special_line = wrap_abs(hang_after());
            if (hang_after() < 0) {
                first_width = wrap_sub(hsize(), wrap_abs(hang_indent()));
                if (hang_indent() >= 0) first_indent = hang_indent();
                else first_indent = 0;
                second_width = hsize();
                second_indent = 0;
            } else {
                first_width = hsize();
                first_indent = 0;
                second_width = wrap_sub(hsize(), wrap_abs(hang_indent()));
                if (hang_indent() >= 0) second_indent = hang_indent();
                else second_indent = 0;
            }
        }
    } else {
        last_special_line = info(par_shape_ptr()) - 1;
        second_width = mem[par_shape_ptr() + 2 * (last_special_line + 1)].sc;
        second_indent = mem[par_shape_ptr() + 2 * last_special_line + 1].sc;
    }
    if (looseness() == 0) easy_line = last_special_line;
    else easy_line = max_halfword;

    // Find optimal breakpoints
    int final_passes = 0;
    try_break_steps = 0;
    threshold = pretolerance();
    if (threshold >= 0) {
        if constexpr (stat_code)
            if (tracing_paragraphs() > 0) {
                begin_diagnostic();
                print_nl(S("@firstpass"));
            }
        second_pass = false;
        final_pass = false;
    } else {
        threshold = tolerance();
        second_pass = true;
        final_pass = (emergency_stretch() <= 0);
        if constexpr (stat_code)
            if (tracing_paragraphs() > 0) begin_diagnostic();
    }
    for (;;) {
        if (threshold > inf_bad) threshold = inf_bad;
        if (second_pass) {
            // Initialize for hyphenating a paragraph
            if (tex_init_trie_hook != nullptr) tex_init_trie_hook();  // the format maker packs its trie
            cur_lang = init_cur_lang;
            l_hyf = init_l_hyf;
            r_hyf = init_r_hyf;
        }
        // Create an active breakpoint representing the beginning of the paragraph
        q = get_node(active_node_size);
        type(q) = unhyphenated;
        fitness(q) = decent_fit;
        link(q) = last_active;
        break_node(q) = null;
        line_number(q) = prev_graf() + 1;
        total_demerits(q) = 0;
        link(active) = q;
        for (int k = 1; k <= 6; ++k) active_width[k] = background[k];
        passive = null;
        printed_node = temp_head;
        pass_number = 0;
        font_in_short_display = null_font;

        cur_p = link(temp_head);
        auto_breaking = true;
        prev_p = cur_p;
        while (cur_p != null && link(active) != last_active) {
            // Call try_break if cur_p is a legal breakpoint; on the second pass,
            // also try to hyphenate the next word, if cur_p is a glue node; then
            // advance cur_p to the next node of the paragraph that could possibly
            // be a legal breakpoint
            if (is_char_node(cur_p)) {
                prev_p = cur_p;
                do {
                    fnt = font(cur_p);
                    active_width[1] = wrap_add(active_width[1], char_width(fnt, char_info(fnt, character(cur_p))));
                    cur_p = link(cur_p);
                } while (is_char_node(cur_p));
            }
            switch (type(cur_p)) {
            case hlist_node:
            case vlist_node:
            case rule_node:
                active_width[1] = wrap_add(active_width[1], width(cur_p));
                break;
            case whatsit_node:
                if (subtype(cur_p) == language_node) {
                    cur_lang = ASCII_code(what_lang(cur_p));
                    l_hyf = what_lhm(cur_p);
                    r_hyf = what_rhm(cur_p);
                }
                break;
            case glue_node:
                // If node cur_p is a legal breakpoint, call try_break; then update
                // the active widths by including the glue in glue_ptr(cur_p)
                if (auto_breaking) {
                    if (is_char_node(prev_p)) try_break(0, unhyphenated);
                    else if (precedes_break(prev_p)) try_break(0, unhyphenated);
                    else if (type(prev_p) == kern_node && subtype(prev_p) != explicit_kern)
                        try_break(0, unhyphenated);
                }
                if (shrink_order(glue_ptr(cur_p)) != normal && shrink(glue_ptr(cur_p)) != 0)
                    glue_ptr(cur_p) = finite_shrink(glue_ptr(cur_p));
                q = glue_ptr(cur_p);
                active_width[1] = wrap_add(active_width[1], width(q));
                active_width[2 + stretch_order(q)] = wrap_add(active_width[2 + stretch_order(q)], stretch(q));
                active_width[6] = wrap_add(active_width[6], shrink(q));
                if (second_pass && auto_breaking) {
                    // Try to hyphenate the following word
                    prev_s = cur_p;
                    s = link(prev_s);
                    if (s != null) {
                        // Skip to node ha, or goto done1 if no hyphenation should be attempted
                        for (;;) {
                            if (is_char_node(s)) {
                                ch = character(s);
                                hf = font(s);
                            } else if (type(s) == ligature_node) {
                                if (lig_ptr(s) == null) goto continue_;
                                q = lig_ptr(s);
                                ch = character(q);
                                hf = font(q);
                            } else if (type(s) == kern_node && subtype(s) == normal) {
                                goto continue_;
                            } else if (type(s) == whatsit_node) {
                                if (subtype(s) == language_node) {
                                    cur_lang = ASCII_code(what_lang(s));
                                    l_hyf = what_lhm(s);
                                    r_hyf = what_rhm(s);
                                }
                                goto continue_;
                            } else {
                                goto done1;
                            }
                            if (lc_code(ch) != 0) {
                                if (lc_code(ch) == ch || uc_hyph() > 0) goto done2;
                                else goto done1;
                            }
                        continue_:
                            prev_s = s;
                            s = link(prev_s);
                        }
                    done2:
                        hyf_char = hyphen_char[hf];
                        if (hyf_char < 0) goto done1;
                        if (hyf_char > 255) goto done1;
                        ha = prev_s;
                        if (l_hyf + r_hyf > 63) goto done1;
                        // Skip to node hb, putting letters into hu and hc
                        hn = 0;
                        for (;;) {
                            if (is_char_node(s)) {
                                if (font(s) != hf) goto done3;
                                hyf_bchar = character(s);
                                ch = hyf_bchar;
                                if (lc_code(ch) == 0) goto done3;
                                if (hn == 63) goto done3;
                                hb = s;
                                incr(hn);
                                hu[hn] = ch;
                                hc[hn] = lc_code(ch);
                                hyf_bchar = non_char();
                            } else if (type(s) == ligature_node) {
                                // Move the characters of a ligature node to hu and hc;
                                // but goto done3 if they are not all letters
                                if (font(lig_char(s)) != hf) goto done3;
                                j = hn;
                                q = lig_ptr(s);
                                if (q > null) hyf_bchar = character(q);
                                while (q > null) {
                                    ch = character(q);
                                    if (lc_code(ch) == 0) goto done3;
                                    if (j == 63) goto done3;
                                    incr(j);
                                    hu[j] = ch;
                                    hc[j] = lc_code(ch);
                                    q = link(q);
                                }
                                hb = s;
                                hn = j;
                                if (odd(subtype(s))) hyf_bchar = font_bchar[hf];
                                else hyf_bchar = non_char();
                            } else if (type(s) == kern_node && subtype(s) == normal) {
                                hb = s;
                                hyf_bchar = font_bchar[hf];
                            } else {
                                goto done3;
                            }
                            s = link(s);
                        }
                    done3:
                        // Check that the nodes following hb permit hyphenation and that
                        // at least l_hyf + r_hyf letters have been found
                        if (hn < l_hyf + r_hyf) goto done1;
                        for (;;) {
                            if (!is_char_node(s)) {
                                switch (type(s)) {
                                case ligature_node:
                                    break;
                                case kern_node:
                                    if (subtype(s) != normal) goto done4;
                                    break;
                                case whatsit_node:
                                case glue_node:
                                case penalty_node:
                                case ins_node:
                                case adjust_node:
                                case mark_node:
                                    goto done4;
                                default:
                                    goto done1;
                                }
                            }
                            s = link(s);
                        }
                    done4:
                        hyphenate();
                    }
                done1:;
                }
                break;
            case kern_node:
                if (subtype(cur_p) == explicit_kern) {
                    if (!is_char_node(link(cur_p)) && auto_breaking && type(link(cur_p)) == glue_node)
                        try_break(0, unhyphenated);
                    active_width[1] = wrap_add(active_width[1], width(cur_p));
                } else {
                    active_width[1] = wrap_add(active_width[1], width(cur_p));
                }
                break;
            case ligature_node:
                fnt = font(lig_char(cur_p));
                active_width[1] = wrap_add(active_width[1], char_width(fnt, char_info(fnt, character(lig_char(cur_p)))));
                break;
            case disc_node:
                // Try to break after a discretionary fragment, then goto done5
                s = pre_break(cur_p);
                disc_width = 0;
                if (s == null) {
                    try_break(ex_hyphen_penalty(), hyphenated);
                } else {
                    do {
                        disc_width = wrap_add(disc_width, disc_node_width(s, S("disc3")));
                        s = link(s);
                    } while (s != null);
                    active_width[1] = wrap_add(active_width[1], disc_width);
                    try_break(hyphen_penalty(), hyphenated);
                    active_width[1] = wrap_sub(active_width[1], disc_width);
                }
                r = replace_count(cur_p);
                s = link(cur_p);
                while (r > 0) {
                    active_width[1] = wrap_add(active_width[1], disc_node_width(s, S("disc4")));
                    decr(r);
                    s = link(s);
                }
                prev_p = cur_p;
                cur_p = s;
                goto done5;
            case math_node:
                auto_breaking = (subtype(cur_p) == after);
                if (!is_char_node(link(cur_p)) && auto_breaking && type(link(cur_p)) == glue_node)
                    try_break(0, unhyphenated);
                active_width[1] = wrap_add(active_width[1], width(cur_p));
                break;
            case penalty_node:
                try_break(penalty(cur_p), unhyphenated);
                break;
            case mark_node:
            case ins_node:
            case adjust_node:
                break;
            default:
                confusion(S("paragraph"));
            }
            prev_p = cur_p;
            cur_p = link(cur_p);
        done5:;
        }
        if (cur_p == null) {
            // Try the final line break at the end of the paragraph, and goto
            // done if the desired breakpoints have been found
            try_break(eject_penalty, hyphenated);
            if (link(active) != last_active) {
                // Find an active node with fewest demerits
                r = link(active);
                fewest_demerits = awful_bad;
                do {
                    if (type(r) != delta_node && total_demerits(r) < fewest_demerits) {
                        fewest_demerits = total_demerits(r);
                        best_bet = r;
                    }
                    r = link(r);
                } while (r != last_active);
                best_line = line_number(best_bet);
                if (looseness() == 0) goto done;
                // Find the best active node for the desired looseness
                r = link(active);
                actual_looseness = 0;
                do {
                    if (type(r) != delta_node) {
                        line_diff = integer(line_number(r)) - integer(best_line);
                        if ((line_diff < actual_looseness && looseness() <= line_diff)
                            || (line_diff > actual_looseness && looseness() >= line_diff)) {
                            best_bet = r;
                            actual_looseness = line_diff;
                            fewest_demerits = total_demerits(r);
                        } else if (line_diff == actual_looseness && total_demerits(r) < fewest_demerits) {
                            best_bet = r;
                            fewest_demerits = total_demerits(r);
                        }
                    }
                    r = link(r);
                } while (r != last_active);
                best_line = line_number(best_bet);
                if (actual_looseness == looseness() || final_pass) goto done;
            }
        }
        // Clean up the memory by removing the break nodes
        q = link(active);
        while (q != last_active) {
            cur_p = link(q);
            if (type(q) == delta_node) free_node(q, delta_node_size);
            else free_node(q, active_node_size);
            q = cur_p;
        }
        q = passive;
        while (q != null) {
            cur_p = link(q);
            free_node(q, passive_node_size);
            q = cur_p;
        }
        if (!second_pass) {
            if constexpr (stat_code)
                if (tracing_paragraphs() > 0) print_nl(S("@secondpass"));
            threshold = tolerance();
            second_pass = true;
            final_pass = (emergency_stretch() <= 0);
        } else {
            if constexpr (stat_code)
                if (tracing_paragraphs() > 0) print_nl(S("@emergencypass"));
            // A final pass that found no breakpoints (demerits that overflowed) is
            // repeated, reading no input: for ever when nothing changes between passes
            // (no \emergencystretch), else until the stretch added makes it succeed.
            if (final_pass) {
                ++final_passes;
                if ((emergency_stretch() == 0 && final_passes > tex_identical_final_passes)
                    || try_break_steps > tex_max_line_break_steps)
                    tex_line_break_passes_exceeded(final_passes);
            }
            background[2] = wrap_add(background[2], emergency_stretch());
            final_pass = true;
        }
    }
done:
    if constexpr (stat_code)
        if (tracing_paragraphs() > 0) {
            end_diagnostic(true);
            normalize_selector();
        }
    // Break the paragraph at the chosen breakpoints, justify the resulting
    // lines to the correct widths, and append them to the current vertical list
    post_line_break(final_widow_penalty);
    // Clean up the memory by removing the break nodes
    q = link(active);
    while (q != last_active) {
        cur_p = link(q);
        if (type(q) == delta_node) free_node(q, delta_node_size);
        else free_node(q, active_node_size);
        q = cur_p;
    }
    q = passive;
    while (q != null) {
        cur_p = link(q);
        free_node(q, passive_node_size);
        q = cur_p;
    }
    pack_begin_line = 0;
}

}  // namespace texwx
