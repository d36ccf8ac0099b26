// Copying node lists.
#include "tex/engine/tex_base.h"

namespace texwx {

// Builds a deep copy of a node list and returns its first node, or null for an empty list. Copies
// are appended behind a temporary one-word head cell from the avail list, so the first node needs
// no special case, and that head is freed at the end. Each node gets a fresh node of its type's
// size; owned sublists are copied recursively, while shared glue specs and token lists gain a
// reference instead of being duplicated. A final loop copies the node's low words verbatim, and
// each case sets how many so the words it filled in by hand are not overwritten.
pointer copy_node_list(pointer p) {
    pointer Result;
    halfword h;
    halfword q;
    halfword r = null;
    integer words;

    h = get_avail();
    q = h;
    while (p != null) {
        // The default of 1 copies only word 0, which is enough for a character node and for the
        // kinds whose other words are set by hand in their case below.
        words = 1;
        if (is_char_node(p))
            r = get_avail();
        else
            switch (type(p)) {
                case hlist_node:
                case vlist_node:
                case unset_node: {
                    r = get_node(box_node_size);
                    // The two highest words are copied by hand and the sublist pointer is replaced
                    // by a fresh copy; words = 5 then copies only words 0 to 4.
                    mem[r + 6] = mem[p + 6];
                    mem[r + 5] = mem[p + 5];
                    list_ptr(r) = copy_node_list(list_ptr(p));
                    words = 5;
                }

                break;
                case rule_node: {
                    r = get_node(rule_node_size);
                    words = rule_node_size;
                }

                break;
                case ins_node: {
                    r = get_node(ins_node_size);
                    mem[r + 4] = mem[p + 4];
                    // The split-top spec is shared with the original, so its reference count is
                    // raised; ins_node_size - 1 keeps the verbatim loop below word 4, which was
                    // copied by hand above.
                    add_glue_ref(split_top_ptr(p));
                    ins_ptr(r) = copy_node_list(ins_ptr(p));
                    words = ins_node_size - 1;
                }

                break;
                case whatsit_node:
                    switch (subtype(p)) {
                        case open_node: {
                            r = get_node(open_node_size);
                            words = open_node_size;
                        }

                        break;
                        case write_node:
                        case special_node: {
                            r = get_node(write_node_size);
                            // The copy shares the write token list, so its count is raised before
                            // the loop copies the pointer word itself.
                            add_token_ref(write_tokens(p));
                            words = write_node_size;
                        }

                        break;
                        case close_node:
                        case language_node:
                        case wide_char_node: {
                            r = get_node(small_node_size);
                            words = small_node_size;
                        }

                        break;
                        default:
                            confusion(S("ext2"));

                            break;
                    }

                    break;
                case glue_node: {
                    r = get_node(small_node_size);
                    // The glue spec is shared, not duplicated, so a reference is added before it
                    // is stored in the copy.
                    add_glue_ref(glue_ptr(p));
                    glue_ptr(r) = glue_ptr(p);
                    // words stays 1 for glue, so the spec and leader pointers set here are not
                    // overwritten by the loop.
                    leader_ptr(r) = copy_node_list(leader_ptr(p));
                }

                break;
                case kern_node:
                case math_node:
                case penalty_node: {
                    r = get_node(small_node_size);
                    words = small_node_size;
                }

                break;
                case ligature_node: {
                    r = get_node(small_node_size);
                    // The character word is copied on its own because words stays 1 for ligatures.
                    mem[lig_char(r)] = mem[lig_char(p)];
                    lig_ptr(r) = copy_node_list(lig_ptr(p));
                }

                break;
                case disc_node: {
                    r = get_node(small_node_size);
                    pre_break(r) = copy_node_list(pre_break(p));
                    post_break(r) = copy_node_list(post_break(p));
                }

                break;
                case mark_node: {
                    r = get_node(small_node_size);
                    add_token_ref(mark_ptr(p));
                    words = small_node_size;
                }

                break;
                case adjust_node: {
                    r = get_node(small_node_size);
                    adjust_ptr(r) = copy_node_list(adjust_ptr(p));
                }

                break;
                default:
                    confusion(S("copying"));

                    break;
            }
        // Copies words words-1 down to 0 from p to r; e.g. a rule node copies all rule_node_size
        // words, while a glue node copies only word 0.
        while (words > 0) {
            decr(words);
            mem[r + words] = mem[p + words];
        }
        // Appends r after the current tail q of the copy.
        link(q) = r;
        q = r;
        p = link(p);
    }
    // Ends the copy and frees the temporary head; for an empty input q is still h, so link(h) is
    // null and null is returned.
    link(q) = null;
    q = link(h);
    free_avail(h);
    Result = q;
    return Result;
}

}  // namespace texwx
