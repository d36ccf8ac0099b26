// Allocation of one-word and variable-size nodes.
#include "tex/engine/tex_base.h"

namespace texwx {

// Takes a one-word node from the avail free list. When that list is empty it grows mem_end toward
// mem_max, and after that it lowers hi_mem_min. Overflow is reported once the one-word region
// meets lo_mem_max.
pointer get_avail() {
    pointer Result;
    halfword p;

    p = avail;
    if (p != null)
        avail = link(avail);
    else if (mem_end < mem_max) {
        incr(mem_end);
        p = mem_end;
    } else {
        decr(hi_mem_min);
        p = hi_mem_min;
        if (hi_mem_min <= lo_mem_max) {
            runaway();
            overflow(S("main memory size"), mem_max + 1 - mem_min);
        }
    }
    // Whichever source supplied the node, it is returned with a null link.
    link(p) = null;
    if constexpr (stat_code) incr(dyn_used);
    Result = p;
    return Result;
}

void flush_list(pointer p) {
    halfword q;
    halfword r;

    if (p != null) {
        // Walks to the tail so the whole list can be spliced onto avail in one step, decrementing
        // dyn_used once per node.
        r = p;
        do {
            q = r;
            r = link(r);
            if constexpr (stat_code) decr(dyn_used);
        } while (!(r == null));
        link(q) = avail;
        avail = p;
    }
}

// Carves s words from a ring of free blocks that starts at rover and is linked through llink and
// rlink. Each block is first merged with the empty blocks that directly follow it, and the request
// is then taken from its upper end, so the lower part keeps its links.
pointer get_node(integer s) {
    pointer Result;
    halfword p;
    halfword q;
    integer r;
    integer t;

restart:
    p = rover;
    do {
        q = p + node_size(p);
        while (is_empty(q)) {
            t = rlink(q);
            if (q == rover) rover = t;
            llink(t) = llink(q);
            rlink(llink(q)) = t;
            q = q + node_size(q);
        }
        r = q - s;
        // A block is split only when at least two words stay free. For example, p=100, merged end
        // q=120 and s=10 give r=110, leaving a 10-word block.
        if (r > p + 1) {
            node_size(p) = r - p;
            rover = p;
            goto found;
        }
        if (r == p) {
            // On an exact fit the block is unlinked, but the ring's only block is kept so that
            // rover stays valid, and the search goes on.
            if (rlink(p) != p) {
                rover = rlink(p);
                t = llink(p);
                llink(rover) = t;
                rlink(t) = rover;
                goto found;
            }
        }
        node_size(p) = q - p;
        p = rlink(p);
    } while (!(p == rover));
    // For this size, once a full merging pass is done, max_halfword is returned instead of growing
    // memory or reporting overflow.
    if (s == 010000000000) {
        Result = max_halfword;
        return Result;
    }
    if (lo_mem_max + 2 < hi_mem_min) {
        if (lo_mem_max + 2 <= mem_bot + max_halfword) {
            // Grows the variable-size region by 1000 words, or by half the gap when fewer than
            // 1998 words remain, never past mem_bot+max_halfword. The new block is linked just
            // before rover and the search restarts.
            if (hi_mem_min - lo_mem_max >= 1998)
                t = lo_mem_max + 1000;
            else
                t = lo_mem_max + 1 + (hi_mem_min - lo_mem_max) / 2;
            p = llink(rover);
            q = lo_mem_max;
            rlink(p) = q;
            llink(rover) = q;
            if (t > mem_bot + max_halfword) t = mem_bot + max_halfword;
            rlink(q) = rover;
            llink(q) = p;
            link(q) = empty_flag;
            node_size(q) = t - lo_mem_max;
            lo_mem_max = t;
            link(lo_mem_max) = null;
            info(lo_mem_max) = null;
            rover = q;
            goto restart;
        }
    }
    overflow(S("main memory size"), mem_max + 1 - mem_min);
found:
    link(r) = null;
    if constexpr (stat_code) var_used = var_used + s;
    Result = r;
    return Result;
}

void free_node(pointer p, halfword s) {
    halfword q;

    // Does not merge: it marks the block empty and inserts it before rover, and get_node joins it
    // with its neighbours later. s must match the size given to get_node for var_used to balance.
    node_size(p) = s;
    link(p) = empty_flag;
    q = llink(rover);
    llink(p) = q;
    rlink(p) = rover;
    llink(rover) = p;
    rlink(q) = p;
    if constexpr (stat_code) var_used = var_used - s;
}

}  // namespace texwx
