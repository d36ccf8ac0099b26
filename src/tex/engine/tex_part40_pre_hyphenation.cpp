// Pre-hyphenation: the word found by line_break and hyphenate, which finds its
// hyphens and rebuilds the word with discretionaries.
#include "tex/engine/tex_output.h"

namespace texwx {

void hyphenate()
{
    integer i, j, l;
    pointer q, r, s;
    halfword bchar;
    pointer major_tail, minor_tail;
    ASCII_code c = 0;
    integer c_loc;
    integer r_count;
    pointer hyf_node;
    trie_pointer z;
    integer v;
    hyph_pointer h;
    str_number k;
    pool_pointer u;

    // Find hyphen locations for the word in hc, or return
    for (j = 0; j <= hn; ++j) hyf[j] = 0;
    // Look for the word hc[1..hn] in the exception table, and goto found (with
    // hyf containing the hyphens) if an entry is found
    h = hc[1];
    incr(hn);
    hc[hn] = cur_lang;
    for (j = 2; j <= hn; ++j) h = (h + h + hc[j]) % hyph_size;
    for (;;) {
        // If the string hyph_word[h] is less than hc[1..hn], goto not_found;
        // but if the two strings are equal, set hyf to the hyphen positions and goto found
        k = hyph_word[h];
        if (k == 0) goto not_found;
        if (length(k) < hn) goto not_found;
        if (length(k) == hn) {
            j = 1;
            u = str_start[k];
            do {
                if (str_pool[u] < hc[j]) goto not_found;
                if (str_pool[u] > hc[j]) goto done;
                incr(j);
                incr(u);
            } while (j <= hn);
            // Insert hyphens as specified in hyph_list[h]
            s = hyph_list[h];
            while (s != null) {
                hyf[info(s)] = 1;
                s = link(s);
            }
            decr(hn);
            goto found;
        }
    done:
        if (h > 0) decr(h);
        else h = hyph_size;
    }
not_found:
    decr(hn);
    if (trie_char(cur_lang + 1) != cur_lang) return;
    hc[0] = 0;
    hc[hn + 1] = 0;
    hc[hn + 2] = 256;
    for (j = 0; j <= hn - r_hyf + 1; ++j) {
        z = trie_link(cur_lang + 1) + hc[j];
        l = j;
        while (hc[l] == trie_char(z)) {
            if (trie_op(z) != min_quarterword) {
                // Store maximum values in the hyf table
                v = trie_op(z);
                do {
                    v = v + op_start[cur_lang];
                    i = l - hyf_distance[v];
                    if (hyf_num[v] > hyf[i]) hyf[i] = hyf_num[v];
                    v = hyf_next[v];
                } while (v != min_quarterword);
            }
            incr(l);
            z = trie_link(z) + hc[l];
        }
    }
found:
    for (j = 0; j <= l_hyf - 1; ++j) hyf[j] = 0;
    for (j = 0; j <= r_hyf - 1; ++j) hyf[hn - j] = 0;

    // If no hyphens were found, return
    for (j = l_hyf; j <= hn - r_hyf; ++j)
        if (odd(hyf[j])) goto found1;
    return;
found1:

    // Replace nodes ha..hb by a sequence of nodes that includes the
    // discretionary hyphens
    q = link(hb);
    link(hb) = null;
    r = link(ha);
    link(ha) = null;
    bchar = hyf_bchar;
    if (is_char_node(ha)) {
        if (font(ha) != hf) goto found2;
        init_list = ha;
        init_lig = false;
        hu[0] = character(ha);
    } else if (type(ha) == ligature_node) {
        if (font(lig_char(ha)) != hf) goto found2;
        init_list = lig_ptr(ha);
        init_lig = true;
        init_lft = (subtype(ha) > 1);
        hu[0] = character(lig_char(ha));
        if (init_list == null && init_lft) {
            hu[0] = 256;
            init_lig = false;
        }
        free_node(ha, small_node_size);
    } else {
        // no punctuation found; look for left boundary
        if (!is_char_node(r) && type(r) == ligature_node && subtype(r) > 1) goto found2;
        j = 1;
        s = ha;
        init_list = null;
        goto common_ending;
    }
    s = cur_p;
    while (link(s) != ha) s = link(s);
    j = 0;
    goto common_ending;
found2:
    s = ha;
    j = 0;
    hu[0] = 256;
    init_lig = false;
    init_list = null;
common_ending:
    flush_node_list(r);
    // Reconstitute nodes for the hyphenated word, inserting discretionary hyphens
    do {
        l = j;
        j = reconstitute(small_number(j), hn, bchar, hyf_char) + 1;
        if (hyphen_passed == 0) {
            link(s) = link(hold_head);
            while (link(s) > null) s = link(s);
            if (odd(hyf[j - 1])) {
                l = j;
                hyphen_passed = small_number(j - 1);
                link(hold_head) = null;
            }
        }
        if (hyphen_passed > 0) {
            // Create and append a discretionary node as an alternative to the
            // unhyphenated word, and continue to develop both branches until
            // they become equivalent
            do {
                r = get_node(small_node_size);
                link(r) = link(hold_head);
                type(r) = disc_node;
                major_tail = r;
                r_count = 0;
                while (link(major_tail) > null) {
                    major_tail = link(major_tail);
                    incr(r_count);
                }
                i = hyphen_passed;
                hyf[i] = 0;
                // Put the characters hu[l..i] and a hyphen into pre_break(r)
                minor_tail = null;
                pre_break(r) = null;
                hyf_node = new_character(hf, eight_bits(hyf_char));
                if (hyf_node != null) {
                    incr(i);
                    c = ASCII_code(hu[i]);
                    hu[i] = hyf_char;
                    free_avail(hyf_node);
                }
                while (l <= i) {
                    l = reconstitute(small_number(l), small_number(i), font_bchar[hf], non_char()) + 1;
                    if (link(hold_head) > null) {
                        if (minor_tail == null) pre_break(r) = link(hold_head);
                        else link(minor_tail) = link(hold_head);
                        minor_tail = link(hold_head);
                        while (link(minor_tail) > null) minor_tail = link(minor_tail);
                    }
                }
                if (hyf_node != null) {
                    hu[i] = c;
                    l = i;
                    decr(i);
                }
                // Put the characters hu[i+1..] into post_break(r), appending to
                // this list and to major_tail until synchronization has been achieved
                minor_tail = null;
                post_break(r) = null;
                c_loc = 0;
                if (bchar_label[hf] != non_address) {
                    decr(l);
                    c = ASCII_code(hu[l]);
                    c_loc = l;
                    hu[l] = 256;
                }
                while (l < j) {
                    do {
                        l = reconstitute(small_number(l), hn, bchar, non_char()) + 1;
                        if (c_loc > 0) {
                            hu[c_loc] = c;
                            c_loc = 0;
                        }
                        if (link(hold_head) > null) {
                            if (minor_tail == null) post_break(r) = link(hold_head);
                            else link(minor_tail) = link(hold_head);
                            minor_tail = link(hold_head);
                            while (link(minor_tail) > null) minor_tail = link(minor_tail);
                        }
                    } while (l < j);
                    while (l > j) {
                        // Append characters of hu[j..] to major_tail, advancing j
                        j = reconstitute(small_number(j), hn, bchar, non_char()) + 1;
                        link(major_tail) = link(hold_head);
                        while (link(major_tail) > null) {
                            major_tail = link(major_tail);
                            incr(r_count);
                        }
                    }
                }
                // Move pointer s to the end of the current list, and set
                // replace_count(r) appropriately
                if (r_count > 127) {
                    link(s) = link(r);
                    link(r) = null;
                    flush_node_list(r);
                } else {
                    link(s) = r;
                    replace_count(r) = quarterword(r_count);
                }
                s = major_tail;
                hyphen_passed = small_number(j - 1);
                link(hold_head) = null;
            } while (odd(hyf[j - 1]));
        }
    } while (j <= hn);
    link(s) = q;
    flush_list(init_list);
}

}  // namespace texwx
