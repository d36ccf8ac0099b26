// Constructors of box, glue, kern and penalty nodes.
#include "tex/engine/tex_base.h"

namespace texwx {

pointer new_null_box() {
    pointer Result;
    halfword p;

    // Builds an hlist box with zero dimensions, no shift, no contents and a zero glue ratio with
    // normal sign and order.
    p = get_node(box_node_size);
    type(p) = hlist_node;
    subtype(p) = min_quarterword;
    width(p) = 0;
    depth(p) = 0;
    height(p) = 0;
    shift_amount(p) = 0;
    list_ptr(p) = null;
    glue_sign(p) = normal;
    glue_order(p) = normal;
    set_glue_ratio_zero(glue_set(p));
    Result = p;
    return Result;
}

pointer new_rule() {
    pointer Result;
    halfword p;

    p = get_node(rule_node_size);
    type(p) = rule_node;
    subtype(p) = 0;
    // Unlike box dimensions, rule dimensions start as null_flag instead of zero.
    width(p) = null_flag;
    depth(p) = null_flag;
    height(p) = null_flag;
    Result = p;
    return Result;
}

pointer new_lig_item(quarterword c) {
    pointer Result;
    halfword p;

    // Only the character and lig_ptr are set; type, subtype and font are left as get_node returned
    // them.
    p = get_node(small_node_size);
    character(p) = c;
    lig_ptr(p) = null;
    Result = p;
    return Result;
}

pointer new_ligature(quarterword f, quarterword c, pointer q) {
    pointer Result;
    halfword p;

    p = get_node(small_node_size);
    type(p) = ligature_node;
    font(lig_char(p)) = f;
    character(lig_char(p)) = c;
    // q becomes the ligature's own list, which short_display prints through lig_ptr.
    lig_ptr(p) = q;
    subtype(p) = 0;
    Result = p;
    return Result;
}

pointer new_disc() {
    pointer Result;
    halfword p;

    p = get_node(small_node_size);
    type(p) = disc_node;
    replace_count(p) = 0;
    pre_break(p) = null;
    post_break(p) = null;
    Result = p;
    return Result;
}

pointer new_math(scaled w, small_number s) {
    pointer Result;
    halfword p;

    p = get_node(small_node_size);
    type(p) = math_node;
    subtype(p) = s;
    width(p) = w;
    Result = p;
    return Result;
}

pointer new_spec(pointer p) {
    pointer Result;
    halfword q;

    q = get_node(glue_spec_size);
    // Copies the whole first word and then clears the reference count, so the copy starts unshared
    // but keeps the rest of that word.
    mem[q] = mem[p];
    glue_ref_count(q) = null;
    width(q) = width(p);
    stretch(q) = stretch(p);
    shrink(q) = shrink(p);
    Result = q;
    return Result;
}

pointer new_param_glue(small_number n) {
    pointer Result;
    halfword p;
    halfword q;

    p = get_node(small_node_size);
    type(p) = glue_node;
    // The subtype stores n+1 so that 0 still means normal; show_node_list subtracts 1 before
    // calling print_skip_param.
    subtype(p) = n + 1;
    leader_ptr(p) = null;
    q = glue_par(n);
    glue_ptr(p) = q;
    // The parameter's spec is shared rather than copied, which is why its count goes up.
    incr(glue_ref_count(q));
    Result = p;
    return Result;
}

pointer new_glue(pointer q) {
    pointer Result;
    halfword p;

    p = get_node(small_node_size);
    type(p) = glue_node;
    subtype(p) = normal;
    leader_ptr(p) = null;
    glue_ptr(p) = q;
    incr(glue_ref_count(q));
    Result = p;
    return Result;
}

pointer new_skip_param(small_number n) {
    pointer Result;
    halfword p;

    // Unlike new_param_glue, this gives the node a private copy of the spec and leaves it in
    // temp_ptr for the caller.
    temp_ptr = new_spec(glue_par(n));
    p = new_glue(temp_ptr);
    // Undoes new_glue's increment, returning the copy's count to the null value new_spec set, with
    // this node as its only user.
    glue_ref_count(temp_ptr) = null;
    subtype(p) = n + 1;
    Result = p;
    return Result;
}

pointer new_kern(scaled w) {
    pointer Result;
    halfword p;

    p = get_node(small_node_size);
    type(p) = kern_node;
    subtype(p) = normal;
    width(p) = w;
    Result = p;
    return Result;
}

pointer new_penalty(integer m) {
    pointer Result;
    halfword p;

    p = get_node(small_node_size);
    type(p) = penalty_node;
    subtype(p) = 0;
    penalty(p) = m;
    Result = p;
    return Result;
}

}  // namespace texwx
