// Building the hyphenation trie from \patterns: a linked trie while patterns come in,
// compressed and packed into the engine's trie before the first paragraph or at
// \dump.
#include "tex_initex_dump/tex_initex_dump.h"

namespace texwx {

namespace {
// While the trie is packed, trie_hash is reused to hold, for each linked-trie node, the base its
// family was placed at (0 while unplaced).
inline trie_pointer& trie_ref(trie_pointer p)
{
    return trie_hash[p];
}
} // namespace

quarterword new_trie_op(small_number d, small_number n, quarterword v)
{
    // Hashes (d, n, v, language) into -trie_op_size..trie_op_size-1. The value returned is the
    // op's number within cur_lang (trie_used), while trie_op_ptr counts ops across all languages.
    integer h = abs(n + 313 * d + 361 * v + 1009 * cur_lang) % (trie_op_size + trie_op_size) - trie_op_size;
    integer l;
    integer u;
    while (true) {
        l = trie_op_hash[h];
        if (l == 0) { // empty position found for a new op
            if (trie_op_ptr == trie_op_size)
                overflow(S("pattern memory ops"), trie_op_size);
            u = trie_used[cur_lang];
            if (u == max_quarterword)
                overflow(S("pattern memory ops per language"), max_quarterword - min_quarterword);
            incr(trie_op_ptr);
            incr(u);
            trie_used[cur_lang] = static_cast<quarterword>(u);
            hyf_distance[trie_op_ptr] = d;
            hyf_num[trie_op_ptr] = n;
            hyf_next[trie_op_ptr] = v;
            trie_op_lang[trie_op_ptr] = cur_lang;
            trie_op_hash[h] = trie_op_ptr;
            trie_op_val[trie_op_ptr] = static_cast<quarterword>(u);
            return static_cast<quarterword>(u);
        }
        if (hyf_distance[l] == d && hyf_num[l] == n && hyf_next[l] == v && trie_op_lang[l] == cur_lang)
            return trie_op_val[l];
        // Probes downward, wrapping from -trie_op_size to trie_op_size, until an empty slot or an
        // equal op is found.
        if (h > -trie_op_size)
            decr(h);
        else
            h = trie_op_size;
    }
}

trie_pointer trie_node(trie_pointer p)
{
    // Hash-conses node p. A stored node with the same character, op, left and right is returned in
    // its place; otherwise p is entered. Probing goes downward and wraps to trie_size.
    trie_pointer h = abs(trie_c[p] + 1009 * trie_o[p] + 2718 * trie_l[p] + 3142 * trie_r[p]) % trie_size;
    trie_pointer q;
    while (true) {
        q = trie_hash[h];
        if (q == 0) {
            trie_hash[h] = p;
            return p;
        }
        if (trie_c[q] == trie_c[p] && trie_o[q] == trie_o[p] && trie_l[q] == trie_l[p] && trie_r[q] == trie_r[p])
            return q;
        if (h > 0)
            decr(h);
        else
            h = trie_size;
    }
}

// Children are compressed first, so equal subtries already share child pointers when trie_node
// compares this node.
trie_pointer compress_trie(trie_pointer p)
{
    if (p == 0)
        return 0;
    trie_l[p] = compress_trie(trie_l[p]);
    trie_r[p] = compress_trie(trie_r[p]);
    return trie_node(p);
}

// Picks a base h for the family made of p and its right siblings. Slot h must not already be a
// base, and each slot h + c must be a hole. trie_min[c] is the first hole worth trying for the
// smallest character c. Holes form a doubly linked chain through trie_link and trie_back.
void first_fit(trie_pointer p)
{
    trie_pointer h, z, q;
    ASCII_code c;
    trie_pointer l, r;
    integer ll;
    c = so(trie_c[p]);
    z = trie_min[c]; // get the first conceivably good hole
    while (true) {
        h = z - c;
        // Ensure that trie_max >= h + 256.
        if (trie_max < h + 256) {
            if (trie_size <= h + 256)
                overflow(S("pattern memory"), trie_size);
            do {
                incr(trie_max);
                trie_taken[trie_max] = false;
                trie_link(trie_max) = trie_max + 1;
                trie_back(trie_max) = trie_max - 1;
            } while (trie_max != h + 256);
        }
        if (trie_taken[h])
            goto not_found;
        // If all characters of the family fit relative to h, found.
        q = trie_r[p];
        while (q > 0) {
            if (trie_link(h + so(trie_c[q])) == 0)
                goto not_found;
            q = trie_r[q];
        }
        goto found;
    not_found:
        z = trie_link(z); // move to the next hole
    }
found:
    // Pack the family into trie relative to h.
    trie_taken[h] = true;
    trie_ref(p) = h;
    q = p;
    do {
        z = h + so(trie_c[q]);
        l = trie_back(z);
        r = trie_link(z);
        trie_back(r) = l;
        trie_link(l) = r;
        trie_link(z) = 0;
        // Removing hole z moves trie_min past it. E.g. taking z = 10 with back link l = 3 sets
        // trie_min[3..9] to r, the next hole.
        if (l < 256) {
            if (z < 256)
                ll = z;
            else
                ll = 256;
            do {
                trie_min[l] = r;
                incr(l);
            } while (l != ll);
        }
        q = trie_r[q];
    } while (q != 0);
}

// Places each child family that is not yet placed (trie_ref 0) and recurses into it. A subtrie
// shared after compression is placed only once.
void trie_pack(trie_pointer p)
{
    trie_pointer q;
    do {
        q = trie_l[p];
        if (q > 0 && trie_ref(q) == 0) {
            first_fit(q);
            trie_pack(q);
        }
        p = trie_r[p];
    } while (p != 0);
}

// For each node of the family at base z, slot z + c gets the character, the node's op, and the
// base of its child family. A node without children gets 0, because trie_ref(0) stays 0.
void trie_fix(trie_pointer p)
{
    trie_pointer q;
    ASCII_code c;
    trie_pointer z = trie_ref(p);
    do {
        q = trie_l[p];
        c = so(trie_c[p]);
        trie_link(z + c) = trie_ref(q);
        trie_char(z + c) = qi(c);
        trie_op(z + c) = trie_o[p];
        if (q > 0)
            trie_fix(q);
        p = trie_r[p];
    } while (p != 0);
}

void new_patterns()
{
    integer k, l;
    bool digit_sensed;
    quarterword v;
    trie_pointer p, q;
    bool first_child;
    integer c;
    // Patterns are taken only before the trie is packed. Afterwards the braced list is scanned and
    // freed, with an error.
    if (trie_not_ready) {
        set_cur_lang();
        scan_left_brace(); // a left brace must follow \patterns
        // Enter all of the patterns into a linked trie, until a right brace.
        k = 0;
        hyf[0] = 0;
        digit_sensed = false;
        while (true) {
            get_x_token();
            switch (cur_cmd) {
            case letter:
            case other_char:
                // Append a new letter or a hyphen level.
                if (digit_sensed || cur_chr < '0' || cur_chr > '9') {
                    if (cur_chr == '.')
                        cur_chr = 0; // edge-of-word delimiter
                    else {
                        cur_chr = lc_code(cur_chr);
                        if (cur_chr == 0) {
                            print_err(S("Nonletter"));
                            help1(S("(See Appendix H.)"));
                            error();
                        }
                    }
                    // Letters past the 63rd are dropped.
                    if (k < 63) {
                        incr(k);
                        hc[k] = cur_chr;
                        hyf[k] = 0;
                        digit_sensed = false;
                    }
                } else if (k < 63) {
                    hyf[k] = cur_chr - '0';
                    digit_sensed = true;
                }
                break;
            case spacer:
            case right_brace:
                if (k > 0) {
                    // Insert a new pattern into the linked trie: first its op code.
                    if (hc[1] == 0)
                        hyf[0] = 0;
                    if (hc[k] == 0)
                        hyf[k] = 0;
                    // Builds the op chain from the right end of the pattern, each new op pointing
                    // at the previous one through v. k - l is the distance from the end. The loop
                    // leaves l at 0.
                    l = k;
                    v = min_quarterword;
                    while (true) {
                        if (hyf[l] != 0)
                            v = new_trie_op(static_cast<small_number>(k - l), static_cast<small_number>(hyf[l]), v);
                        if (l > 0)
                            decr(l);
                        else
                            break;
                    }
                    q = 0;
                    // The language is the first character of the path, so each language gets its
                    // own branch under node 0's left link.
                    hc[0] = cur_lang;
                    while (l <= k) {
                        c = hc[l];
                        incr(l);
                        p = trie_l[q];
                        first_child = true;
                        // Siblings are kept in order of increasing character, and a missing one is
                        // inserted at its place.
                        while (p > 0 && c > so(trie_c[p])) {
                            q = p;
                            p = trie_r[q];
                            first_child = false;
                        }
                        if (p == 0 || c < so(trie_c[p])) {
                            // Insert a new trie node between q and p.
                            if (trie_ptr == trie_size)
                                overflow(S("pattern memory"), trie_size);
                            incr(trie_ptr);
                            trie_r[trie_ptr] = p;
                            p = trie_ptr;
                            trie_l[p] = 0;
                            if (first_child)
                                trie_l[q] = p;
                            else
                                trie_r[q] = p;
                            trie_c[p] = si(c);
                            trie_o[p] = min_quarterword;
                        }
                        q = p; // now node q represents p_1...p_{l-1}
                    }
                    // If the same letters already carry a non-empty op in this language, an error
                    // is given and the new op replaces the old one.
                    if (trie_o[q] != min_quarterword) {
                        print_err(S("Duplicate pattern"));
                        help1(S("(See Appendix H.)"));
                        error();
                    }
                    trie_o[q] = v;
                }
                if (cur_cmd == right_brace)
                    return;
                k = 0;
                hyf[0] = 0;
                digit_sensed = false;
                break;
            default:
                print_err(S("Bad "));
                print_esc(S("patterns"));
                help1(S("(See Appendix H.)"));
                error();
                break;
            }
        }
    } else {
        print_err(S("Too late for "));
        print_esc(S("patterns"));
        help1(S("All patterns must be given before typesetting begins."));
        error();
        // scan_toks reads the braced text into def_ref, which is then freed.
        link(garbage) = scan_toks(false, false);
        flush_list(def_ref);
    }
}

void init_trie()
{
    trie_pointer p;
    integer j, k, t;
    trie_pointer r, s;
    two_halves h;
    // Get ready to compress the trie: sort the hyphenation op tables into order.
    op_start[0] = -min_quarterword;
    for (j = 1; j <= 255; ++j)
        op_start[j] = op_start[j - 1] + qo(trie_used[j - 1]);
    for (j = 1; j <= trie_op_ptr; ++j)
        trie_op_hash[j] = op_start[trie_op_lang[j]] + trie_op_val[j];
    // trie_op_hash now holds each op's target place. The swaps sort in place: an entry is
    // exchanged with its target until slot j holds its own, so each language's ops become
    // contiguous, in language order.
    for (j = 1; j <= trie_op_ptr; ++j)
        while (trie_op_hash[j] > j) {
            k = trie_op_hash[j];
            t = hyf_distance[k];
            hyf_distance[k] = hyf_distance[j];
            hyf_distance[j] = static_cast<small_number>(t);
            t = hyf_num[k];
            hyf_num[k] = hyf_num[j];
            hyf_num[j] = static_cast<small_number>(t);
            t = hyf_next[k];
            hyf_next[k] = hyf_next[j];
            hyf_next[j] = static_cast<quarterword>(t);
            trie_op_hash[j] = trie_op_hash[k];
            trie_op_hash[k] = k;
        }
    // trie_hash is cleared for compress_trie and then cleared again up to trie_ptr, because after
    // that it serves as trie_ref.
    for (p = 0; p <= trie_size; ++p)
        trie_hash[p] = 0;
    trie_root() = compress_trie(trie_root()); // identify equivalent subtries
    for (p = 0; p <= trie_ptr; ++p)
        trie_ref(p) = 0;
    // With trie_min[c] = c + 1 and the hole chain starting at 1, the first base tried is 1, so
    // slot 0 is never taken.
    for (p = 0; p <= 255; ++p)
        trie_min[p] = p + 1;
    trie_link(0) = 1;
    trie_max = 0;
    if (trie_root() != 0) {
        first_fit(trie_root());
        trie_pack(trie_root());
    }
    // Move the data into trie.
    h.rh = 0;
    h.b0 = min_quarterword;
    h.b1 = min_quarterword;
    // Without patterns, slots 0..256 all get the empty entry.
    if (trie_root() == 0) { // no patterns were given
        for (r = 0; r <= 256; ++r)
            trie[r] = h;
        trie_max = 256;
    } else {
        trie_fix(trie_root()); // this fixes the non-holes in trie
        // Walks the hole chain from slot 0, which is never taken, and empties each hole. Taken
        // slots were filled by trie_fix, and the chain ends once a link passes trie_max.
        r = 0;                 // now zero out all the holes
        do {
            s = trie_link(r);
            trie[r] = h;
            r = s;
        } while (r <= trie_max);
    }
    trie_char(0) = qi('?'); // make trie_char(c) != c for all c
    trie_not_ready = false;
}

} // namespace texwx
