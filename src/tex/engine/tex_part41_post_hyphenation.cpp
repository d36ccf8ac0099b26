// Post-hyphenation: reconstitute rebuilds ligatures and kerns for a stretch of
// the word being hyphenated.
#include "tex/engine/tex_output.h"

namespace texwx {

// Rebuilds the characters of hu from position j onward, using the ligature and kern program of
// font hf, as a list after hold_head. It returns the last hu position the rebuilt piece absorbed,
// so callers add one to get the next start. n is the last position of the word, and bchar stands
// for the character after hu[n]. Where hyf[j] is odd, hchar is tried before the real next
// character, and hyphen_passed records the position where it matched.
small_number reconstitute(small_number j, small_number n, halfword bchar, halfword hchar)
{
    pointer p;
    pointer t;
    four_quarters q;
    halfword cur_rh;
    halfword test_char;
    scaled w;
    font_index k;

    // Each appended node becomes t, so t always names the tail of the list being built.
    auto append_charnode_to_t = [&](integer ch) {
        link(t) = get_avail();
        t = link(t);
        font(t) = hf;
        character(t) = quarterword(ch);
    };
    // When j reaches n, the right neighbour is bchar. cur_rh holds the hyphen character only where
    // a hyphen may follow j; otherwise it is non_char, which turns the hyphen test off.
    auto set_cur_r = [&] {
        if (j < n) cur_r = hu[j + 1];
        else cur_r = bchar;
        if (odd(hyf[j])) cur_rh = hchar;
        else cur_rh = non_char();
    };
    // Moves the characters after cur_q into the original list of a single ligature node for cur_l.
    // Subtype 2 records a left-boundary hit. One more is added when rt is true and the stack is
    // empty, recording a right-boundary hit. Both flags reset, so each hit is counted once.
    auto wrap_lig = [&](bool rt) {
        if (ligature_present) {
            p = new_ligature(hf, quarterword(cur_l), link(cur_q));
            if (lft_hit) {
                subtype(p) = 2;
                lft_hit = false;
            }
            if (rt && lig_stack == null) {
                incr(subtype(p));
                rt_hit = false;
            }
            link(cur_q) = p;
            t = p;
            ligature_present = false;
        }
    };
    // A stack item with a lig_ptr stands for a real hu character. Appending that character
    // therefore advances j. Items made by insertions carry none and leave j alone.
    auto pop_lig_stack = [&] {
        if (lig_ptr(lig_stack) > null) {
            link(t) = lig_ptr(lig_stack);
            t = link(t);
            incr(j);
        }
        p = lig_stack;
        lig_stack = link(p);
        free_node(p, small_node_size);
        if (lig_stack == null) set_cur_r();
        else cur_r = character(lig_stack);
    };

    hyphen_passed = 0;
    t = hold_head;
    w = 0;
    link(hold_head) = null;
    // Set up data structures with the cursor following position j
    cur_l = hu[j];
    cur_q = t;
    // At j == 0, the characters and flags kept from before the word are replayed, so a ligature
    // that crossed the word's start is rebuilt. A cur_l of non_char is a boundary with no node to
    // append.
    if (j == 0) {
        ligature_present = init_lig;
        p = init_list;
        if (ligature_present) lft_hit = init_lft;
        while (p > null) {
            append_charnode_to_t(character(p));
            p = link(p);
        }
    } else if (cur_l < non_char()) {
        append_charnode_to_t(cur_l);
    }
    lig_stack = null;
    set_cur_r();
continue_:
    // If there's a ligature or kern at the cursor position, update the data
    // structures, possibly advancing j; continue until the cursor moves
    if (cur_l == non_char()) {
        // With a boundary on the left, the font's boundary program at bchar_label is used; if
        // there is none, nothing changes.
        k = bchar_label[hf];
        if (k == non_address) goto done;
        q = font_info[k].qqqq;
    } else {
        q = char_info(hf, cur_l);
        if (char_tag(q) != lig_tag) goto done;
        k = lig_kern_start(hf, q);
        q = font_info[k].qqqq;
        // A first instruction whose skip byte exceeds stop_flag only points to where the real
        // program starts.
        if (skip_byte(q) > stop_flag()) {
            k = lig_kern_restart(hf, q);
            q = font_info[k].qqqq;
        }
    }
    // The hyphen character is tested first. If nothing matches it, the stop branch clears cur_rh
    // and the scan is repeated with cur_r.
    if (cur_rh < non_char()) test_char = cur_rh;
    else test_char = cur_r;
    for (;;) {
        if (next_char(q) == test_char && skip_byte(q) <= stop_flag()) {
            // A match on the hyphen character is recorded once; hchar is then dropped and the
            // ordinary pair is rescanned.
            if (cur_rh < non_char()) {
                hyphen_passed = j;
                hchar = non_char();
                cur_rh = non_char();
                goto continue_;
            }
            // A ligature on the real pair across a permitted hyphen also records the position,
            // since the hyphen may fall inside it.
            if (hchar < non_char() && odd(hyf[j])) {
                hyphen_passed = j;
                hchar = non_char();
            }
            if (op_byte(q) < kern_flag()) {
                // Carry out a ligature replacement, updating the cursor structure
                // and possibly advancing j; goto continue if the cursor doesn't
                // advance, otherwise goto done
                if (cur_l == non_char()) lft_hit = true;
                if (j == n && lig_stack == null) rt_hit = true;
                check_interrupt();
                // Op 0 replaces both characters and 1/5 replace only the left one. 2/6 replace the
                // right one, and 3/7/11 insert a character between the two. The op values above 4
                // move the cursor on.
                switch (op_byte(q)) {
                case 1:
                case 5:
                    cur_l = rem_byte(q);
                    ligature_present = true;
                    break;
                case 2:
                case 6:
                    cur_r = rem_byte(q);
                    if (lig_stack > null) {
                        character(lig_stack) = quarterword(cur_r);
                    } else {
                        lig_stack = new_lig_item(quarterword(cur_r));
                        // At the end of the word, the replaced right character was the boundary,
                        // so bchar is cleared and not used again.
                        if (j == n) {
                            bchar = non_char();
                        } else {
                            p = get_avail();
                            lig_ptr(lig_stack) = p;
                            character(p) = quarterword(hu[j + 1]);
                            font(p) = hf;
                        }
                    }
                    break;
                case 3:
                    cur_r = rem_byte(q);
                    p = lig_stack;
                    lig_stack = new_lig_item(quarterword(cur_r));
                    link(lig_stack) = p;
                    break;
                case 7:
                case 11:
                    wrap_lig(false);
                    cur_q = t;
                    cur_l = rem_byte(q);
                    ligature_present = true;
                    break;
                default:
                    cur_l = rem_byte(q);
                    ligature_present = true;
                    // Op 0 absorbs the right character: from the stack if there is one, otherwise
                    // the next hu character, advancing j. At the end of the word there is nothing
                    // to absorb.
                    if (lig_stack > null) {
                        pop_lig_stack();
                    } else if (j == n) {
                        goto done;
                    } else {
                        append_charnode_to_t(cur_r);
                        incr(j);
                        set_cur_r();
                    }
                    break;
                }
                if (op_byte(q) > 4 && op_byte(q) != 7) goto done;
                goto continue_;
            }
            // A kern ends the scan; w is appended after any pending ligature at done.
            w = char_kern(hf, q);
            goto done;
        }
        if (skip_byte(q) >= stop_flag()) {
            if (cur_rh == non_char()) goto done;
            cur_rh = non_char();
            goto continue_;
        }
        // A skip byte of s jumps over s instructions to the next one for this left character.
        k = k + skip_byte(q) + 1;
        q = font_info[k].qqqq;
    }
done:
    // Append a ligature and/or kern to the translation; goto continue if the
    // stack of inserted ligatures is nonempty
    wrap_lig(rt_hit);
    if (w != 0) {
        link(t) = new_kern(w);
        t = link(t);
        w = 0;
    }
    // Characters still on the stack become the left character in turn, and scanning continues
    // until the stack is empty.
    if (lig_stack > null) {
        cur_q = t;
        cur_l = character(lig_stack);
        ligature_present = true;
        pop_lig_stack();
        goto continue_;
    }
    return j;
}

}  // namespace texwx
