// Grouping: the save stack.
#include "tex/engine/tex_base.h"

namespace texwx {

// Pushes a boundary entry that remembers the enclosing group code in its level field and the
// previous boundary position in its index field; unsave reads both back when it reaches this
// entry. The level check comes before any counter moves, so overflow reports the limit while the
// stack is still consistent.
void new_save_level(group_code c) {
    check_full_save_stack();
    save_type(save_ptr) = level_boundary;
    save_level(save_ptr) = cur_group;
    save_index(save_ptr) = cur_boundary;
    if (cur_level == max_quarterword)
        overflow(S("grouping levels"), max_quarterword - min_quarterword);
    cur_boundary = save_ptr;
    incr(cur_level);
    incr(save_ptr);
    cur_group = c;
}

void eq_destroy(memory_word w) {
    halfword q;

    // Releases whatever the equivalent owns: macros and glue drop a reference, while par shapes
    // and boxes are freed outright. Every other type owns nothing and is left alone.
    switch (eq_type_field(w)) {
        case call:
        case long_call:
        case outer_call:
        case long_outer_call:
            delete_token_ref(equiv_field(w));

            break;
        case glue_ref:
            delete_glue_ref(equiv_field(w));

            break;
        case shape_ref: {
            q = equiv_field(w);
            // The shape node holds a count n in info(q) followed by two words per line, so its
            // size is 2n+1. For example, n = 3 frees 7 words.
            if (q != null) free_node(q, info(q) + info(q) + 1);
        }

        break;
        case box_ref:
            flush_node_list(equiv_field(w));

            break;
        default:;
            break;
    }
}

// A level of zero pushes one restore_zero entry. Any other level pushes two slots: first the old
// eqtb word, then a restore_old_value header. unsave relies on this order when it pops the header
// first.
void eq_save(pointer p, quarterword l) {
    check_full_save_stack();
    if (l == level_zero)
        save_type(save_ptr) = restore_zero;
    else {
        save_stack[save_ptr] = eqtb[p];
        incr(save_ptr);
        save_type(save_ptr) = restore_old_value;
    }
    save_level(save_ptr) = l;
    save_index(save_ptr) = p;
    incr(save_ptr);
}

void eq_define(pointer p, quarterword t, halfword e) {
    // A redefinition at the same level just destroys the old value, because an earlier save
    // already covers it. At the outermost level nothing is saved.
    if (eq_level(p) == cur_level)
        eq_destroy(eqtb[p]);
    else if (cur_level > level_one)
        eq_save(p, eq_level(p));
    eq_level(p) = cur_level;
    eq_type(p) = t;
    equiv(p) = e;
}

void eq_word_define(pointer p, integer w) {
    // Integer-like entries keep their levels in xeq_level. A save happens only on the first change
    // at a new level, so repeated assignments in one group push a single entry.
    if (xeq_level[p] != cur_level) {
        eq_save(p, xeq_level[p]);
        xeq_level[p] = cur_level;
    }
    eqtb[p].int_ = w;
}

void geq_define(pointer p, quarterword t, halfword e) {
    // Setting the level to level_one is what makes unsave keep this value instead of restoring a
    // saved one.
    eq_destroy(eqtb[p]);
    eq_level(p) = level_one;
    eq_type(p) = t;
    equiv(p) = e;
}

void geq_word_define(pointer p, integer w) {
    eqtb[p].int_ = w;
    xeq_level[p] = level_one;
}

void save_for_after(halfword t) {
    // At the outermost level the token is dropped, because no group end will ever pop it.
    if (cur_level > level_one) {
        check_full_save_stack();
        save_type(save_ptr) = insert_token;
        save_level(save_ptr) = level_zero;
        save_index(save_ptr) = t;
        incr(save_ptr);
    }
}

// eqtb[p] has just been restored or retained (statistics build only).
void restore_trace(pointer p, str_number s) {
    begin_diagnostic();
    print_char('{');
    print(s);
    print_char(' ');
    show_eqtb(p);
    print_char('}');
    end_diagnostic(false);
}

// Pops entries down to the nearest level_boundary and undoes each saved change. It reports
// confusion if there is no group open.
void unsave() {
    halfword p;
    quarterword l = 0;
    halfword t;

    if (cur_level > level_one) {
        decr(cur_level);
        while (true) {
            decr(save_ptr);
            if (save_type(save_ptr) == level_boundary) goto done;
            p = save_index(save_ptr);
            if (save_type(save_ptr) == insert_token) {
                // cur_tok is swapped around back_input so the saved token goes back into the input
                // without disturbing the token currently held.
                t = cur_tok;
                cur_tok = p;
                back_input();
                cur_tok = t;
            } else {
                if (save_type(save_ptr) == restore_old_value) {
                    l = save_level(save_ptr);
                    decr(save_ptr);
                } else
                    save_stack[save_ptr] = eqtb[undefined_control_sequence];
                if (p < int_base) {
                    // A value assigned globally since the save is kept, and the saved copy is
                    // destroyed instead.
                    if (eq_level(p) == level_one) {
                        eq_destroy(save_stack[save_ptr]);
                        if constexpr (stat_code)
                            if (tracing_restores() > 0) restore_trace(p, S("retaining"));
                    } else {
                        eq_destroy(eqtb[p]);
                        eqtb[p] = save_stack[save_ptr];
                        if constexpr (stat_code)
                            if (tracing_restores() > 0) restore_trace(p, S("restoring"));
                    }
                } else if (xeq_level[p] != level_one) {
                    eqtb[p] = save_stack[save_ptr];
                    xeq_level[p] = l;
                    if constexpr (stat_code)
                        if (tracing_restores() > 0) restore_trace(p, S("restoring"));
                } else {
                    if constexpr (stat_code)
                        if (tracing_restores() > 0) restore_trace(p, S("retaining"));
                }
            }
        }
    done:
        cur_group = save_level(save_ptr);
        cur_boundary = save_index(save_ptr);
    } else
        confusion(S("curlevel"));
}

void prepare_mag() {
    // Only the first magnification of a job sticks: a later different value is reported and
    // globally reset to mag_set.
    if ((mag_set > 0) && (mag() != mag_set)) {
        print_err(S("Incompatible magnification ("));
        print_int(mag());
        print(S(");"));
        print_nl(S(" the previous value will be retained"));
        help2(S("I can handle only one magnification ratio per job. So I've"),
              S("reverted to the magnification you used earlier on this run."));
        int_error(mag_set);
        geq_word_define(int_base + mag_code, mag_set);
    }
    // Values outside 1..32768 are replaced by 1000. For example, 0 or 40000 both become 1000.
    if ((mag() <= 0) || (mag() > 32768)) {
        print_err(S("Illegal magnification has been changed to 1000"));
        help1(S("The magnification ratio must be between 1 and 32768."));
        int_error(mag());
        geq_word_define(int_base + mag_code, 1000);
    }
    mag_set = mag();
}

}  // namespace texwx
