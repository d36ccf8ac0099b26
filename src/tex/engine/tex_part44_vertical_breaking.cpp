// Breaking vertical lists into pages: pruning the top of a split list, finding the
// best break of a vertical list and \vsplit.
#include "tex/engine/tex_base.h"

namespace texwx {

namespace {
// The break scan reuses active_width. Entry 1 is the height, entries 2 to 5 collect stretch at
// index 2 plus its order, and entry 6 collects shrink.
inline scaled& active_height(integer k) { return active_width[k]; }
inline scaled& cur_height() { return active_width[1]; }
}  // namespace

// Removes glue, kerns and penalties from the front of the list, up to the first box or rule;
// whatsits, marks and inserts are kept. \splittopskip glue is then put before that box, reduced by
// the box's height. temp_head serves as a predecessor, so the head itself can be deleted. Returns
// the new head, or null if nothing remains.
pointer prune_page_top(pointer p)
{
    pointer prev_p = temp_head;
    pointer q;
    link(temp_head) = p;
    while (p != null) {
        switch (type(p)) {
        case hlist_node:
        case vlist_node:
        case rule_node:
            // Insert glue for \splittopskip and stop.
            q = new_skip_param(split_top_skip_code);
            link(prev_p) = q;
            link(q) = p;
            // new_skip_param leaves its new spec in temp_ptr. Example: \splittopskip 10pt over a
            // 7pt box gives 3pt, and over a 12pt box it gives 0pt rather than a negative amount.
            if (width(temp_ptr) > height(p))
                width(temp_ptr) = wrap_sub(width(temp_ptr), height(p));
            else
                width(temp_ptr) = 0;
            p = null;
            break;
        case whatsit_node:
        case mark_node:
        case ins_node:
            prev_p = p;
            p = link(prev_p);
            break;
        case glue_node:
        case kern_node:
        case penalty_node:
            q = p;
            p = link(q);
            link(q) = null;
            link(prev_p) = p;
            flush_node_list(q);
            break;
        default:
            confusion(S("pruning"));
        }
    }
    return link(temp_head);
}

// Walks list p, treating each legal break as a candidate for a piece of height h whose depth is at
// most d. Returns the node of the cheapest break (null means the end of the list) and leaves that
// break's height plus depth in best_height_plus_depth.
pointer vert_break(pointer p, scaled h, scaled d)
{
    pointer prev_p = p;  // an initial glue node is not a legal breakpoint
    pointer q, r;
    integer pi = 0;
    integer b;
    integer least_cost = awful_bad;
    pointer best_place = null;
    scaled prev_dp = 0;
    small_number t;
    for (integer k = 1; k <= 6; ++k) active_height(k) = 0;
    while (true) {
        // The end of the list counts as a forced break, so it is always a candidate.
        if (p == null)
            pi = eject_penalty;
        else {
            switch (type(p)) {
            case hlist_node:
            case vlist_node:
            case rule_node:
                // The previous depth is added only once another item follows; prev_dp carries the
                // pending depth.
                cur_height() = wrap_add(wrap_add(cur_height(), prev_dp), height(p));
                prev_dp = depth(p);
                goto not_found;
            case whatsit_node:
                goto not_found;
            case glue_node:
                if (precedes_break(prev_p))
                    pi = 0;
                else
                    goto update_heights;
                break;
            case kern_node:
                // A kern is a break only when glue follows it; a kern at the end is treated as if
                // a penalty followed, so it is never a break.
                if (link(p) == null)
                    t = penalty_node;
                else
                    t = type(link(p));
                if (t == glue_node)
                    pi = 0;
                else
                    goto update_heights;
                break;
            case penalty_node:
                pi = penalty(p);
                break;
            case mark_node:
            case ins_node:
                goto not_found;
            default:
                confusion(S("vertbreak"));
            }
        }
        // Is p a new champion breakpoint?
        if (pi < inf_penalty) {
            // When short of h, any infinite stretch makes the badness 0; otherwise the shortfall
            // is measured against the finite stretch. Overshooting by more than the shrink is
            // awful_bad.
            if (cur_height() < h) {
                if (active_height(3) != 0 || active_height(4) != 0 || active_height(5) != 0)
                    b = 0;
                else
                    b = badness(wrap_sub(h, cur_height()), active_height(2));
            } else if (wrap_sub(cur_height(), h) > active_height(6))
                b = awful_bad;
            else
                b = badness(wrap_sub(cur_height(), h), active_height(6));
            // Cost is badness plus penalty: b = 100 with pi = 50 gives 150. A forced break costs
            // just pi, and a badness of inf_bad or more becomes deplorable.
            if (b < awful_bad) {
                if (pi <= eject_penalty)
                    b = pi;
                else if (b < inf_bad)
                    b = wrap_add(b, pi);
                else
                    b = deplorable;
            }
            // With <=, a tie goes to the later break.
            if (b <= least_cost) {
                best_place = p;
                least_cost = b;
                best_height_plus_depth = wrap_add(cur_height(), prev_dp);
            }
            // The scan stops at the first overfull break or forced break, so nodes beyond it are
            // never examined.
            if (b == awful_bad || pi <= eject_penalty) goto done;
        }
        // Penalties reach here without changing the heights.
        if (type(p) < glue_node || type(p) > kern_node) goto not_found;
    update_heights:
        if (type(p) == kern_node)
            q = p;
        else {
            q = glue_ptr(p);
            active_height(2 + stretch_order(q)) = wrap_add(active_height(2 + stretch_order(q)), stretch(q));
            active_height(6) = wrap_add(active_height(6), shrink(q));
            // The shrink of infinite order is made finite on a private copy of the spec, and the
            // list's reference to the old spec is released.
            if (shrink_order(q) != normal && shrink(q) != 0) {
                print_err(S("Infinite glue shrinkage found in box being split"));
                help4(S("The box you are \\vsplitting contains some infinitely"),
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
        cur_height() = wrap_add(wrap_add(cur_height(), prev_dp), width(q));
        prev_dp = 0;
    not_found:
        // Depth beyond d is moved into the height. Example: prev_dp 5pt with d 2pt adds 3pt to the
        // height and keeps 2pt.
        if (prev_dp > d) {
            cur_height() = wrap_sub(wrap_add(cur_height(), prev_dp), d);
            prev_dp = d;
        }
        prev_p = p;
        p = link(prev_p);
    }
done:
    return best_place;
}

// Cuts box n at the best break for height h and returns the top part packed to exactly h. The
// pruned remainder goes back into box n, and the split marks are set from the marks in the part
// removed.
pointer vsplit(eight_bits n, scaled h)
{
    pointer v = box(n);
    pointer p, q;
    // Marks left by an earlier split are released first.
    if (split_first_mark() != null) {
        delete_token_ref(split_first_mark());
        split_first_mark() = null;
        delete_token_ref(split_bot_mark());
        split_bot_mark() = null;
    }
    // Dispense with trivial cases of void or bad boxes.
    if (v == null) return null;
    if (type(v) != vlist_node) {
        print_err(S(""));
        print_esc(S("vsplit"));
        print(S(" needs a "));
        print_esc(S("vbox"));
        help2(S("The box you are trying to split is an \\hbox."),
              S("I can't split such a box, so I'll leave it alone."));
        error();
        return null;
    }
    q = vert_break(list_ptr(v), h, split_max_depth());
    // Look at all the marks in nodes before the break; end the list at the break.
    p = list_ptr(v);
    // A break at the first node leaves the top part empty.
    if (p == q)
        list_ptr(v) = null;
    else
        while (true) {
            if (type(p) == mark_node) {
                if (split_first_mark() == null) {
                    split_first_mark() = mark_ptr(p);
                    split_bot_mark() = split_first_mark();
                    // The first and bottom split marks share one token list, so it gains two
                    // references.
                    token_ref_count(split_first_mark()) = wrap_add(token_ref_count(split_first_mark()), 2);
                } else {
                    delete_token_ref(split_bot_mark());
                    split_bot_mark() = mark_ptr(p);
                    add_token_ref(split_bot_mark());
                }
            }
            if (link(p) == q) {
                link(p) = null;
                break;
            }
            p = link(p);
        }
    // If nothing follows the break, box n becomes void.
    q = prune_page_top(q);
    p = list_ptr(v);
    // Only the box node is freed; its list is already kept in p.
    free_node(v, box_node_size);
    if (q == null)
        box(n) = null;  // the eq_level of the box stays the same
    else
        box(n) = vpack(q, 0, additional);
    return vpackage(p, h, exactly, split_max_depth());
}

}  // namespace texwx
