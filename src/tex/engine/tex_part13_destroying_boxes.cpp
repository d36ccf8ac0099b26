// Freeing node lists and token lists.
#include "tex/engine/tex_base.h"

namespace texwx {

// Returns node lists and token lists to the free pools once nothing else uses them.
// delete_token_ref drops one reference to a shared token list and frees the whole list only when
// its count field already holds null, while delete_glue_ref passes its pointer to
// fast_delete_glue_ref. flush_node_list walks a list by its link field, recursing into every
// sublist a node owns and dropping references to shared glue specs and token lists. Most node
// kinds break out of the switch to a shared small_node_size release at the bottom of the loop;
// larger or variable-size kinds free themselves and jump past it to done.
void delete_glue_ref(pointer p) { fast_delete_glue_ref(p); }

void delete_token_ref(pointer p) {
    // A count field equal to null is treated as the last reference, so the list is freed;
    // otherwise the count is decremented, e.g. from 2 to 1, and the list stays.
    if (token_ref_count(p) == null)
        flush_list(p);
    else
        decr(token_ref_count(p));
}

// Frees every node reachable from p, sublists included, so neither p nor any pointer into the list
// may be used afterwards; p == null does nothing.
void flush_node_list(pointer p) {
    halfword q;

    while (p != null) {
        // The successor is read before p is freed, since a freed node's words may be reused.
        q = link(p);
        // Character nodes are one-word avail cells, so they go back to the avail list rather than
        // through free_node.
        if (is_char_node(p))
            free_avail(p);
        else {
            switch (type(p)) {
                case hlist_node:
                case vlist_node:
                case unset_node: {
                    // A box owns its contents, so the sublist is flushed before the box node
                    // itself.
                    flush_node_list(list_ptr(p));
                    free_node(p, box_node_size);
                    // Jumping to done skips the small_node_size release at the bottom of the loop,
                    // which would otherwise free this node a second time.
                    goto done;
                }

                break;
                case rule_node: {
                    free_node(p, rule_node_size);
                    goto done;
                }

                break;
                case ins_node: {
                    flush_node_list(ins_ptr(p));
                    // The split-top glue spec is shared, so only this node's reference to it is
                    // dropped.
                    delete_glue_ref(split_top_ptr(p));
                    free_node(p, ins_node_size);
                    goto done;
                }

                break;
                case whatsit_node: {
                    // Each whatsit subtype frees itself at its own size; an unknown subtype goes
                    // to confusion.
                    switch (subtype(p)) {
                        case open_node:
                            free_node(p, open_node_size);

                            break;
                        case write_node:
                        case special_node: {
                            delete_token_ref(write_tokens(p));
                            free_node(p, write_node_size);
                            goto done;
                        }

                        break;
                        case close_node:
                        case language_node:
                        case wide_char_node:
                            free_node(p, small_node_size);

                            break;
                        default:
                            confusion(S("ext3"));

                            break;
                    }
                    // Every subtype branch above has already freed the node, so the common release
                    // is skipped.
                    goto done;
                }

                break;
                case glue_node: {
                    // A glue node drops its reference to the shared spec and owns its leader list,
                    // then breaks to the small_node_size release below.
                    fast_delete_glue_ref(glue_ptr(p));
                    if (leader_ptr(p) != null) flush_node_list(leader_ptr(p));
                }

                break;
                // These nodes own nothing else, so only the common release below applies.
                case kern_node:
                case math_node:
                case penalty_node:;
                    break;
                case ligature_node:
                    flush_node_list(lig_ptr(p));

                    break;
                case mark_node:
                    // A mark shares its token list, so one reference is dropped instead of
                    // flushing the list.
                    delete_token_ref(mark_ptr(p));

                    break;
                case disc_node: {
                    flush_node_list(pre_break(p));
                    flush_node_list(post_break(p));
                }

                break;
                case adjust_node:
                    flush_node_list(adjust_ptr(p));

                    break;
                case style_node: {
                    free_node(p, style_node_size);
                    goto done;
                }

                break;
                case choice_node: {
                    flush_node_list(display_mlist(p));
                    flush_node_list(text_mlist(p));
                    flush_node_list(script_mlist(p));
                    flush_node_list(script_script_mlist(p));
                    free_node(p, style_node_size);
                    goto done;
                }

                break;
                case ord_noad:
                case op_noad:
                case bin_noad:
                case rel_noad:
                case open_noad:
                case close_noad:
                case punct_noad:
                case inner_noad:
                case radical_noad:
                case over_noad:
                case under_noad:
                case vcenter_noad:
                case accent_noad: {
                    // A field's info is flushed as a node list only when its math_type is at least
                    // sub_box; fields of lower math types are not flushed.
                    if (math_type(nucleus(p)) >= sub_box) flush_node_list(info(nucleus(p)));
                    if (math_type(supscr(p)) >= sub_box) flush_node_list(info(supscr(p)));
                    if (math_type(subscr(p)) >= sub_box) flush_node_list(info(subscr(p)));
                    if (type(p) == radical_noad)
                        free_node(p, radical_noad_size);
                    else if (type(p) == accent_noad)
                        free_node(p, accent_noad_size);
                    else
                        free_node(p, noad_size);
                    goto done;
                }

                break;
                case left_noad:
                case right_noad: {
                    free_node(p, noad_size);
                    goto done;
                }

                break;
                case fraction_noad: {
                    // Numerator and denominator are flushed through their info fields with no
                    // math_type check.
                    flush_node_list(info(numerator(p)));
                    flush_node_list(info(denominator(p)));
                    free_node(p, fraction_noad_size);
                    goto done;
                }

                break;
                default:
                    confusion(S("flushing"));

                    break;
            }
            // Common release for the node kinds that break out of the switch: glue, kern, math,
            // penalty, ligature, mark, disc and adjust.
            free_node(p, small_node_size);
        done:;
        }
        p = q;
    }
}

}  // namespace texwx
