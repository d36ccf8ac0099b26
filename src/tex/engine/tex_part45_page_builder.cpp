// The page builder: moving contributions to the current page, insertions, marks,
// and firing up the output routine or shipping the page out.
#include "tex/engine/tex_base.h"

namespace texwx {

namespace {
// Prints a stretch total with its order suffix s, and only when it is nonzero.
void print_plus(integer i, str_number s)
{
    if (page_so_far[i] != 0) {
        print(S(" plus "));
        print_scaled(page_so_far[i]);
        print(s);
    }
}

// Empties the current page; last_glue set to max_halfword means no glue was last.
void start_new_current_page()
{
    page_contents = empty;
    page_tail = page_head;
    link(page_head) = null;
    last_glue = max_halfword;
    last_penalty = 0;
    last_kern = 0;
    page_depth() = 0;
    page_max_depth = 0;
}
}  // namespace

// Prints the page's height, its stretch of each order and its shrink, for the tracing output.
void print_totals()
{
    print_scaled(page_total());
    print_plus(2, S(""));
    print_plus(3, S("fil"));
    print_plus(4, S("fill"));
    print_plus(5, S("filll"));
    if (page_shrink() != 0) {
        print(S(" minus "));
        print_scaled(page_shrink());
    }
}

// Called when the first box or insertion reaches an empty page. It fixes the goal and the maximum
// depth from \vsize and \maxdepth and zeroes the totals. least_page_cost is reset so that the
// page's first legal break is always recorded as best.
void freeze_page_specs(small_number s)
{
    page_contents = s;
    page_goal() = vsize();
    page_max_depth = max_depth();
    page_depth() = 0;
    for (integer k = 1; k <= 6; ++k) page_so_far[k] = 0;
    least_page_cost = awful_bad;
    if constexpr (stat_code)
        if (tracing_pages() > 0) {
            begin_diagnostic();
            print_nl(S("%% goal height="));
            print_scaled(page_goal());
            print(S(", max depth="));
            print_scaled(page_max_depth);
            end_diagnostic(false);
        }
}

// Shows box n, then frees it, leaving the register void.
void box_error(eight_bits n)
{
    error();
    begin_diagnostic();
    print_nl(S("The following box has been deleted:"));
    show_box(box(n));
    end_diagnostic(true);
    flush_node_list(box(n));
    box(n) = null;
}

// An hbox in an insertion register is deleted, so insertion material always goes into a vbox or a
// void register.
void ensure_vbox(eight_bits n)
{
    pointer p = box(n);
    if (p != null && type(p) == hlist_node) {
        print_err(S("Insertions can only be added to a vbox"));
        help3(S("Tut tut: You're trying to \\insert into a"),
              S("\\box register that now contains an \\hbox."),
              S("Proceed, and I'll discard its present contents."));
        box_error(n);
    }
}

// Takes the page up to best_page_break and packs it into box 255. Insertions are sent to their
// boxes or held over, and marks are updated. Then either the output routine is started or the box
// is shipped out. c is the node build_page was testing when the page was ended.
void fire_up(pointer c)
{
    pointer p, q, r, s;
    pointer prev_p;
    integer n;
    bool wait;
    integer save_vbadness;
    scaled save_vfuzz;
    pointer save_split_top_skip;
    // Set the value of \outputpenalty.
    if (type(best_page_break) == penalty_node) {
        // The break penalty is set to inf_penalty, so the node cannot serve as a break again once
        // it returns to the contributions.
        geq_word_define(int_base + output_penalty_code, penalty(best_page_break));
        penalty(best_page_break) = inf_penalty;
    } else
        geq_word_define(int_base + output_penalty_code, inf_penalty);
    // The new top mark is the previous page's bottom mark; the first mark is recomputed during the
    // scan.
    if (bot_mark() != null) {
        if (top_mark() != null) delete_token_ref(top_mark());
        top_mark() = bot_mark();
        add_token_ref(top_mark());
        delete_token_ref(first_mark());
        first_mark() = null;
    }
    // Put the optimal current page into box 255, update the marks, append the
    // insertions to their boxes and put the rest back on the contribution list.
    if (c == best_page_break) best_page_break = null;  // c not yet linked in
    if (box(255) != null) {
        print_err(S(""));
        print_esc(S("box"));
        print(S("255 is not void"));
        help2(S("You shouldn't use \\box255 except in \\output routines."),
              S("Proceed, and I'll discard its present contents."));
        box_error(255);
    }
    insert_penalties = 0;
    // Splitting an insertion changes \splittopskip for a while, so it is restored after the scan.
    save_split_top_skip = split_top_skip();
    if (holding_inserts() <= 0) {
        // Prepare all the boxes involved in insertions to act as queues.
        r = link(page_ins_head);
        while (r != page_ins_head) {
            // Only classes that contributed to the chosen break get a box. last_ins_ptr is set to
            // that box's list tail, so material can be added there.
            if (best_ins_ptr(r) != null) {
                n = qo(subtype(r));
                ensure_vbox(n);
                if (box(n) == null) box(n) = new_null_box();
                p = box(n) + list_offset;
                while (link(p) != null) p = link(p);
                last_ins_ptr(r) = p;
            }
            r = link(r);
        }
    }
    q = hold_head;
    link(q) = null;
    prev_p = page_head;
    p = link(prev_p);
    while (p != best_page_break) {
        if (type(p) == ins_node) {
            if (holding_inserts() <= 0) {
                r = link(page_ins_head);
                while (subtype(r) != subtype(p)) r = link(r);
                // A class with nothing before the best break has its insertion held for the next
                // page.
                if (best_ins_ptr(r) == null)
                    wait = true;
                else {
                    wait = false;
                    s = last_ins_ptr(r);
                    link(s) = ins_ptr(p);
                    // At the last insertion of its class before the break, the class's box is
                    // finished.
                    if (best_ins_ptr(r) == p) {
                        // Wrap up the box of r, splitting p if called for.
                        if (type(r) == split_up && broken_ins(r) == p && broken_ptr(r) != null) {
                            while (link(s) != broken_ptr(r)) s = link(s);
                            link(s) = null;
                            split_top_skip() = split_top_ptr(p);
                            ins_ptr(p) = prune_page_top(broken_ptr(r));
                            if (ins_ptr(p) != null) {
                                temp_ptr = vpack(ins_ptr(p), 0, additional);
                                height(p) = wrap_add(height(temp_ptr), depth(temp_ptr));
                                free_node(temp_ptr, box_node_size);
                                wait = true;
                            }
                        }
                        best_ins_ptr(r) = null;
                        n = qo(subtype(r));
                        temp_ptr = list_ptr(box(n));
                        free_node(box(n), box_node_size);
                        box(n) = vpack(temp_ptr, 0, additional);
                    } else {
                        while (link(s) != null) s = link(s);
                        last_ins_ptr(r) = s;
                    }
                }
                // Either append p after q and take it off the page, or delete it.
                link(prev_p) = link(p);
                link(p) = null;
                if (wait) {
                    link(q) = p;
                    q = p;
                    incr(insert_penalties);
                } else {
                    delete_glue_ref(split_top_ptr(p));
                    free_node(p, ins_node_size);
                }
                p = prev_p;
            }
        } else if (type(p) == mark_node) {
            // first_mark is the first mark on the page and bot_mark the last.
            if (first_mark() == null) {
                first_mark() = mark_ptr(p);
                add_token_ref(first_mark());
            }
            if (bot_mark() != null) delete_token_ref(bot_mark());
            bot_mark() = mark_ptr(p);
            add_token_ref(bot_mark());
        }
        prev_p = p;
        p = link(prev_p);
    }
    split_top_skip() = save_split_top_skip;
    // Break the page at p, put it in box 255, the rest on the contribution list.
    if (p != null) {
        if (link(contrib_head) == null) {
            if (nest_ptr == 0)
                tail() = page_tail;
            else
                contrib_tail() = page_tail;
        }
        link(page_tail) = link(contrib_head);
        link(contrib_head) = p;
        link(prev_p) = null;
    }
    save_vbadness = vbadness();
    // The page is packed to best_size with the badness and fuzz limits lifted, so box 255 raises
    // no underfull or overfull report.
    vbadness() = inf_bad;
    save_vfuzz = vfuzz();
    vfuzz() = max_dimen;
    box(255) = vpackage(link(page_head), best_size, exactly, page_max_depth);
    vbadness() = save_vbadness;
    vfuzz() = save_vfuzz;
    if (last_glue != max_halfword) delete_glue_ref(last_glue);
    start_new_current_page();
    // Held-over insertions begin the next page.
    if (q != hold_head) {
        link(page_head) = link(hold_head);
        page_tail = q;
    }
    // Delete the page-insertion nodes.
    r = link(page_ins_head);
    while (r != page_ins_head) {
        q = link(r);
        free_node(r, page_ins_node_size);
        r = q;
    }
    link(page_ins_head) = page_ins_head;

    // A page without marks gets the top mark as its first mark.
    if (top_mark() != null && first_mark() == null) {
        first_mark() = top_mark();
        add_token_ref(top_mark());
    }
    if (output_routine() != null) {
        // Once dead_cycles reaches the limit, the output routine is skipped and the default
        // shipping below is used.
        if (dead_cycles >= max_dead_cycles()) {
            print_err(S("Output loop---"));
            print_int(dead_cycles);
            print(S(" consecutive dead cycles"));
            help3(S("I've concluded that your \\output is awry; it never does a"),
                  S("\\shipout, so I'm shipping \\box255 out myself. Next time"),
                  S("increase \\maxdeadcycles if you want me to be more patient!"));
            error();
        } else {
            // Fire up the user's output routine and return.
            output_active = true;
            incr(dead_cycles);
            push_nest();
            mode() = -vmode;
            prev_depth() = ignore_depth;
            mode_line() = -line;
            begin_token_list(output_routine(), output_text);
            new_save_level(output_group);
            normal_paragraph();
            scan_left_brace();
            return;
        }
    }
    // Perform the default output routine.
    if (link(page_head) != null) {
        if (link(contrib_head) == null) {
            if (nest_ptr == 0)
                tail() = page_tail;
            else
                contrib_tail() = page_tail;
        } else
            link(page_tail) = link(contrib_head);
        link(contrib_head) = link(page_head);
        link(page_head) = null;
        page_tail = page_head;
    }
    ship_out(box(255));
    box(255) = null;
}

// Moves nodes one at a time from the contributions onto the current page and keeps the page
// totals. Each legal break is scored, and the cheapest so far is remembered. fire_up is called
// once a break is forced or the page is overfull; the loop continues after fire_up unless the
// output routine is now active.
void build_page()
{
    pointer p;
    pointer q, r;
    integer b, c;
    integer pi = 0;
    integer n;
    scaled delta, h, w;
    // Nothing is moved while the output routine is running.
    if (link(contrib_head) == null || output_active) return;
    do {
    continue_:
        p = link(contrib_head);
        // Update the values of last_glue, last_penalty and last_kern.
        if (last_glue != max_halfword) delete_glue_ref(last_glue);
        last_penalty = 0;
        last_kern = 0;
        if (type(p) == glue_node) {
            last_glue = glue_ptr(p);
            add_glue_ref(last_glue);
        } else {
            last_glue = max_halfword;
            if (type(p) == penalty_node)
                last_penalty = penalty(p);
            else if (type(p) == kern_node)
                last_kern = width(p);
        }
        // Move node p to the current page; break the page when it is time.
        switch (type(p)) {
        case hlist_node:
        case vlist_node:
        case rule_node:
            // The first box of a page gets \topskip glue, reduced by the box's height (10pt over a
            // 7pt box gives 3pt). The glue goes to the head of the contributions so it is handled
            // first.
            if (page_contents < box_there) {
                // Initialize the current page, insert \topskip glue ahead of p.
                if (page_contents == empty)
                    freeze_page_specs(box_there);
                else
                    page_contents = box_there;
                q = new_skip_param(top_skip_code);
                if (width(temp_ptr) > height(p))
                    width(temp_ptr) = wrap_sub(width(temp_ptr), height(p));
                else
                    width(temp_ptr) = 0;
                link(q) = p;
                link(contrib_head) = q;
                goto continue_;
            } else {
                page_total() = wrap_add(wrap_add(page_total(), page_depth()), height(p));
                page_depth() = depth(p);
                goto contribute;
            }
        case whatsit_node:
            goto contribute;
        case glue_node:
            // Glue, kerns and penalties that come before the first box are thrown away.
            if (page_contents < box_there)
                goto done1;
            else if (precedes_break(page_tail))
                pi = 0;
            else
                goto update_heights;
            break;
        case kern_node:
            if (page_contents < box_there)
                goto done1;
            else if (link(p) == null)
                return;
            else if (type(link(p)) == glue_node)
                pi = 0;
            else
                goto update_heights;
            break;
        case penalty_node:
            if (page_contents < box_there)
                goto done1;
            else
                pi = penalty(p);
            break;
        case mark_node:
            goto contribute;
        case ins_node:
            // Append an insertion to the current page.
            if (page_contents == empty) freeze_page_specs(inserts_only);
            // Page-insertion records are kept in order of class; r stops at the last record whose
            // class is at most n.
            n = subtype(p);
            r = page_ins_head;
            while (n >= subtype(link(r))) r = link(r);
            n = qo(n);
            // A new class takes its box's current height and its \skip from the goal. The box
            // height is scaled by \count/1000.
            if (subtype(r) != qi(n)) {
                // Create a page insertion node and include the glue correction.
                q = get_node(page_ins_node_size);
                link(q) = link(r);
                link(r) = q;
                r = q;
                subtype(r) = qi(n);
                type(r) = inserting;
                ensure_vbox(n);
                if (box(n) == null)
                    height(r) = 0;
                else
                    height(r) = wrap_add(height(box(n)), depth(box(n)));
                best_ins_ptr(r) = null;
                q = skip(n);
                // Example: count 500 with a height of 20pt removes 20pt/1000*500 = 10pt from the
                // goal.
                if (count(n) == 1000)
                    h = height(r);
                else
                    h = wrap_mul(x_over_n(height(r), 1000), count(n));
                page_goal() = wrap_sub(wrap_sub(page_goal(), h), width(q));
                page_so_far[2 + stretch_order(q)] = wrap_add(page_so_far[2 + stretch_order(q)], stretch(q));
                page_shrink() = wrap_add(page_shrink(), shrink(q));
                if (shrink_order(q) != normal && shrink(q) != 0) {
                    print_err(S("Infinite glue shrinkage inserted from "));
                    print_esc(S("skip"));
                    print_int(n);
                    help3(S("The correction glue for page breaking with insertions"),
                          S("must have finite shrinkability. But you may proceed,"),
                          S("since the offensive shrinkability has been made finite."));
                    error();
                }
            }
            // Once a class has been split, further insertions wait for the next page and add their
            // float cost.
            if (type(r) == split_up)
                insert_penalties = wrap_add(insert_penalties, float_cost(p));
            else {
                last_ins_ptr(r) = p;
                // delta is the room left on the page, counting its shrink.
                delta = wrap_add(wrap_sub(wrap_sub(page_goal(), page_total()), page_depth()), page_shrink());
                if (count(n) == 1000)
                    h = height(p);
                else
                    h = wrap_mul(x_over_n(height(p), 1000), count(n));
                // The insertion is kept whole if its scaled height fits the room left and the
                // class total stays within \dimen n.
                if ((h <= 0 || h <= delta) && wrap_add(height(p), height(r)) <= dimen(n)) {
                    page_goal() = wrap_sub(page_goal(), h);
                    height(r) = wrap_add(height(r), height(p));
                } else {
                    // Find the best way to split the insertion.
                    if (count(n) <= 0)
                        w = max_dimen;
                    else {
                        w = wrap_sub(wrap_sub(page_goal(), page_total()), page_depth());
                        if (count(n) != 1000) w = wrap_mul(x_over_n(w, count(n)), 1000);
                    }
                    if (w > wrap_sub(dimen(n), height(r))) w = wrap_sub(dimen(n), height(r));
                    // The insertion is split at the cheapest break for height w; depth(p) is the
                    // depth limit.
                    q = vert_break(ins_ptr(p), w, depth(p));
                    height(r) = wrap_add(height(r), best_height_plus_depth);
                    if constexpr (stat_code)
                        if (tracing_pages() > 0) {
                            // Display the insertion split cost
                            begin_diagnostic();
                            print_nl(S("% split"));
                            print_int(n);
                            print(S(" to "));
                            print_scaled(w);
                            print_char(',');
                            print_scaled(best_height_plus_depth);
                            print(S(" p="));
                            if (q == null)
                                print_int(eject_penalty);
                            else if (type(q) == penalty_node)
                                print_int(penalty(q));
                            else
                                print_char('0');
                            end_diagnostic(false);
                        }
                    if (count(n) != 1000)
                        best_height_plus_depth = wrap_mul(x_over_n(best_height_plus_depth, 1000), count(n));
                    page_goal() = wrap_sub(page_goal(), best_height_plus_depth);
                    // The class is now split. The break node and the insertion are kept for
                    // fire_up, and the break's penalty is charged to the page.
                    type(r) = split_up;
                    broken_ptr(r) = q;
                    broken_ins(r) = p;
                    if (q == null)
                        insert_penalties = wrap_add(insert_penalties, eject_penalty);
                    else if (type(q) == penalty_node)
                        insert_penalties = wrap_add(insert_penalties, penalty(q));
                }
            }
            goto contribute;
        default:
            confusion(S("page"));
        }
        // Is p a new champion breakpoint? Break the page if it is time.
        if (pi < inf_penalty) {
            // The badness is computed as in vert_break, from the page goal and the page totals.
            if (page_total() < page_goal()) {
                if (page_so_far[3] != 0 || page_so_far[4] != 0 || page_so_far[5] != 0)
                    b = 0;
                else
                    b = badness(wrap_sub(page_goal(), page_total()), page_so_far[2]);
            } else if (wrap_sub(page_total(), page_goal()) > page_shrink())
                b = awful_bad;
            else
                b = badness(wrap_sub(page_total(), page_goal()), page_shrink());
            // Cost is badness plus penalty plus insert_penalties. A forced break costs just pi,
            // and an overfull page costs awful_bad.
            if (b < awful_bad) {
                if (pi <= eject_penalty)
                    c = pi;
                else if (b < inf_bad)
                    c = wrap_add(wrap_add(b, pi), insert_penalties);
                else
                    c = deplorable;
            } else
                c = b;
            // Insertion penalties of 10000 or more make this break unacceptable.
            if (insert_penalties >= 10000) c = awful_bad;
            if constexpr (stat_code)
                if (tracing_pages() > 0) {
                    // Display the page break cost
                    begin_diagnostic();
                    print_nl('%');
                    print(S(" t="));
                    print_totals();
                    print(S(" g="));
                    print_scaled(page_goal());
                    print(S(" b="));
                    if (b == awful_bad)
                        print_char('*');
                    else
                        print_int(b);
                    print(S(" p="));
                    print_int(pi);
                    print(S(" c="));
                    if (c == awful_bad)
                        print_char('*');
                    else
                        print_int(c);
                    if (c <= least_page_cost) print_char('#');
                    end_diagnostic(false);
                }
            // For each class, the best break stores the last insertion so far, so fire_up knows
            // which insertions belong to the page.
            if (c <= least_page_cost) {
                best_page_break = p;
                best_size = page_goal();
                least_page_cost = c;
                r = link(page_ins_head);
                while (r != page_ins_head) {
                    best_ins_ptr(r) = last_ins_ptr(r);
                    r = link(r);
                }
            }
            // If the output routine started, control returns to it; otherwise the remaining
            // contributions are processed.
            if (c == awful_bad || pi <= eject_penalty) {
                fire_up(p);
                if (output_active) return;
                goto done;
            }
        }
        // Only glue and kerns change the page height.
        if (type(p) < glue_node || type(p) > kern_node) goto contribute;
    update_heights:
        if (type(p) == kern_node)
            q = p;
        else {
            q = glue_ptr(p);
            page_so_far[2 + stretch_order(q)] = wrap_add(page_so_far[2 + stretch_order(q)], stretch(q));
            page_shrink() = wrap_add(page_shrink(), shrink(q));
            if (shrink_order(q) != normal && shrink(q) != 0) {
                print_err(S("Infinite glue shrinkage found on current page"));
                help4(S("The page about to be output contains some infinitely"),
                      S("shrinkable glue, e.g., `\\vss' or `\\vskip 0pt minus 1fil'."),
                      S("Such glue doesn't belong there; but you can safely proceed,"),
                      S("since the offensive shrinkability has been made finite."));
                error();
                r = new_spec(q);
                shrink_order(r) = normal;
                delete_glue_ref(q);
                glue_ptr(p) = r;
                q = r;
            }
        }
        page_total() = wrap_add(wrap_add(page_total(), page_depth()), width(q));
        page_depth() = 0;
    contribute:
        // Depth beyond the page's maximum is moved into the height, as in vert_break.
        if (page_depth() > page_max_depth) {
            page_total() = wrap_sub(wrap_add(page_total(), page_depth()), page_max_depth);
            page_depth() = page_max_depth;
        }
        // Link node p into the current page.
        link(page_tail) = p;
        page_tail = p;
        link(contrib_head) = link(p);
        link(p) = null;
        goto done;
    done1:
        // Recycle node p.
        link(contrib_head) = link(p);
        link(p) = null;
        flush_node_list(p);
    done:;
    } while (link(contrib_head) != null);
    // Make the contribution list empty by setting its tail to contrib_head.
    if (nest_ptr == 0)
        tail() = contrib_head;
    else
        contrib_tail() = contrib_head;
}

}  // namespace texwx
