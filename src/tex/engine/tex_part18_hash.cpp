// The hash table of control sequences.
#include "tex/engine/tex_base.h"

namespace texwx {

// Maps a control-sequence name held in buffer[j..j+l-1] to its hash table slot, and prints control
// sequences back from their slots. id_lookup hashes the name and walks the chain of next links
// from the hashed slot. Unless no_new_control_sequence is set, a missing name is stored in the
// chain's empty end slot or in a free slot found by moving hash_used downward, with its text made
// into a new pool string. print_cs and sprint_cs read slots below hash_base as active characters,
// single-character names or the null name.
pointer id_lookup(integer j, integer l) {
    pointer Result;
    integer h;
    integer d;
    halfword p;
    halfword k;

    h = buffer[j];
    for (k = j + 1; k <= j + l - 1; incr(k)) {
        // Each step doubles h and adds the next character, then reduces it below hash_prime; e.g.
        // characters 1 and 2 give 1*2+2 = 4.
        h = h + h + buffer[k];
        while (h >= hash_prime) h = h - hash_prime;
    }
    p = h + hash_base;
    while (true) {
        if (text(p) > 0) {
            if (length(text(p)) == l) {
                if (str_eq_buf(text(p), j)) goto found;
            }
        }
        // End of the chain with no match: the result is either undefined_control_sequence or a
        // newly inserted name.
        if (next(p) == 0) {
            if (no_new_control_sequence)
                p = undefined_control_sequence;
            else {
                // If the chain's last slot is occupied, hash_used moves down to an empty slot,
                // which is linked onto the chain; overflow is reported when the table is full.
                if (text(p) > 0) {
                    do {
                        if (hash_is_full()) overflow(S("hash size"), hash_size);
                        decr(hash_used);
                    } while (!(text(hash_used) == 0));
                    next(p) = hash_used;
                    p = hash_used;
                }
                str_room(l);
                d = cur_length();
                // A string may be under construction at the top of the pool; it is shifted up by l
                // so the name can be made into a whole string first, after which pool_ptr moves
                // past the d shifted characters again.
                while (pool_ptr > str_start[str_ptr]) {
                    decr(pool_ptr);
                    str_pool[pool_ptr + l] = str_pool[pool_ptr];
                }
                for (k = j; k <= j + l - 1; incr(k)) append_char(buffer[k]);
                text(p) = make_string();
                pool_ptr = pool_ptr + d;
                if constexpr (stat_code) incr(cs_count);
            }
            goto found;
        }
        p = next(p);
    }
found:
    Result = p;
    return Result;
}

void print_cs(integer p) {
    if (p < hash_base) {
        if (p >= single_base) {
            if (p == null_cs) {
                print_esc(S("csname"));
                print_esc(S("endcsname"));
            } else {
                print_esc(p - single_base);
                // A single-letter name is followed by a space, as multi-letter names are below.
                if (cat_code(p - single_base) == letter) print_char(' ');
            }
        } else if (p < active_base)
            print_esc(S("IMPOSSIBLE."));
        else
            print(p - active_base);
    } else if (p >= undefined_control_sequence)
        print_esc(S("IMPOSSIBLE."));
    else if (text(p) >= str_ptr)
        print_esc(S("NONEXISTENT."));
    else {
        print_esc(text(p));
        print_char(' ');
    }
}

// Unlike print_cs, prints no trailing space and makes no range checks.
void sprint_cs(pointer p) {
    if (p < hash_base) {
        if (p < single_base)
            print(p - active_base);
        else if (p < null_cs)
            print_esc(p - single_base);
        else {
            print_esc(S("csname"));
            print_esc(S("endcsname"));
        }
    } else
        print_esc(text(p));
}

}  // namespace texwx
