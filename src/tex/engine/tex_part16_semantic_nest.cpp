// The semantic nest of lists under construction.
#include "tex/engine/tex_base.h"

namespace texwx {

// Keeps the stack of lists under construction and reports it. The current list lives in cur_list:
// push_nest saves it into nest[nest_ptr] and starts a new list with its own head cell, and
// pop_nest frees that head and restores the saved entry, so calls must pair up. print_mode names a
// mode from its sign and its quotient by max_command + 1. show_activities walks the nest from the
// current list outward, printing each list and its aux data, and adds the current page and its
// inserts when it reaches the outermost level.
void print_mode(integer m) {
    if (m > 0) switch (m / (max_command + 1)) {
            case 0:
                print(S("vertical"));

                break;
            case 1:
                print(S("horizontal"));

                break;
            case 2:
                print(S("display math"));

                break;
        }
    else if (m == 0)
        print(S("no"));
    else
        switch ((-m) / (max_command + 1)) {
            case 0:
                print(S("internal vertical"));

                break;
            case 1:
                print(S("restricted horizontal"));

                break;
            case 2:
                print(S("math"));

                break;
        }
    print(S(" mode"));
}

void push_nest() {
    // max_nest_stack records the deepest nest seen, so the overflow test runs only when a new
    // depth is reached; a depth equal to nest_size is reported through overflow.
    if (nest_ptr > max_nest_stack) {
        max_nest_stack = nest_ptr;
        if (nest_ptr == nest_size) overflow(S("semantic nest size"), nest_size);
    }
    // The saved entry keeps every field, and the new list inherits them all except head, tail,
    // prev_graf and mode_line, which are reset below.
    nest[nest_ptr] = cur_list;
    incr(nest_ptr);
    // Each list starts with a one-word head cell that tail can always be appended to; an empty
    // list has head equal to tail.
    head() = get_avail();
    tail() = head();
    prev_graf() = 0;
    mode_line() = line;
}

void pop_nest() {
    // Only the head cell from push_nest is freed here; any nodes still linked after it are not.
    free_avail(head());
    decr(nest_ptr);
    cur_list = nest[nest_ptr];
}

void show_activities() {
    integer p;
    integer m;
    memory_word a;
    halfword q;
    halfword r;
    integer t;

    // Storing cur_list into the slot above the saved entries lets the loop treat the current list
    // like the rest.
    nest[nest_ptr] = cur_list;
    print_nl(S(""));
    print_ln();
    for (p = nest_ptr; p >= 0; decr(p)) {
        m = nest[p].mode_field;
        a = nest[p].aux_field;
        print_nl(S("### "));
        print_mode(m);
        print(S(" entered at line "));
        // abs is used because a negative mode_line marks a list begun in the output routine, as
        // printed below.
        print_int(abs(nest[p].ml_field));
        if (m == hmode) {
            // In horizontal mode pg_field packs the language and hyphenmin values that the
            // divisions and remainders below split out; they are printed only when the field
            // differs from this constant.
            if (nest[p].pg_field != 040600000) {
                print(S(" (language"));
                print_int(nest[p].pg_field % 0200000);
                print(S(":hyphenmin"));
                print_int(nest[p].pg_field / 020000000);
                print_char(',');
                print_int((nest[p].pg_field / 0200000) % 0100);
                print_char(')');
            }
        }
        if (nest[p].ml_field < 0) print(S(" (\\output routine)"));
        // The current page and the contribution list belong to the outermost level, so they are
        // shown only when p reaches 0.
        if (p == 0) {
            if (page_head != page_tail) {
                print_nl(S("### current page:"));
                if (output_active) print(S(" (held over for next output)"));
                show_box(link(page_head));
                if (page_contents > empty) {
                    print_nl(S("total height "));
                    print_totals();
                    print_nl(S(" goal height "));
                    print_scaled(page_goal());
                    r = link(page_ins_head);
                    while (r != page_ins_head) {
                        print_ln();
                        print_esc(S("insert"));
                        t = qo(subtype(r));
                        print_int(t);
                        print(S(" adds "));
                        // The insert's height is scaled by its count over 1000, e.g. 10pt with
                        // count 500 prints 5pt; a count of exactly 1000 skips the division and its
                        // rounding.
                        if (count(t) == 1000)
                            t = height(r);
                        else
                            t = x_over_n(height(r), 1000) * count(t);
                        print_scaled(t);
                        // For a split insertion, counts the ins nodes of the same class on the
                        // page from its start through broken_ins(r).
                        if (type(r) == split_up) {
                            q = page_head;
                            t = 0;
                            do {
                                q = link(q);
                                if ((type(q) == ins_node) && (subtype(q) == subtype(r))) incr(t);
                            } while (!(q == broken_ins(r)));
                            print(S(", #"));
                            print_int(t);
                            print(S(" might split"));
                        }
                        r = link(r);
                    }
                }
            }
            if (link(contrib_head) != null) print_nl(S("### recent contributions:"));
        }
        show_box(link(nest[p].head_field));
        // The quotient by max_command + 1 picks how the aux word is read: prevdepth for vertical,
        // spacefactor and language for horizontal, the pending fraction for math.
        switch (abs(m) / (max_command + 1)) {
            case 0: {
                print_nl(S("prevdepth "));
                if (a.int_ <= ignore_depth)
                    print(S("ignored"));
                else
                    print_scaled(a.int_);
                if (nest[p].pg_field != 0) {
                    print(S(", prevgraf "));
                    print_int(nest[p].pg_field);
                    print(S(" line"));
                    if (nest[p].pg_field != 1) print_char('s');
                }
            }

            break;
            case 1: {
                print_nl(S("spacefactor "));
                print_int(a.hh.lh);
                // The language is printed only for positive m, i.e. unrestricted horizontal mode.
                if (m > 0) {
                    if (a.hh.rh > 0) {
                        print(S(", current language "));
                        print_int(a.hh.rh);
                    }
                }
            }

            break;
            case 2:
                if (a.int_ != null) {
                    print(S("this will be denominator of:"));
                    show_box(a.int_);
                }

                break;
        }
    }
}

}  // namespace texwx
