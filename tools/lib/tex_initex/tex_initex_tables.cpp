// Table initialisation of a fresh engine without a format: memory, eqtb, hash,
// fonts, hyphenation tables and the frozen control sequences.
#include "tex/engine/tex_base.h"
#include "tex_initex/tex_initex.h"

namespace texwx {

void initex_tables()
{
    integer k;

    // Clears the low static area. Then, from mem_bot in steps of glue_spec_size, each glue spec
    // gets a reference count of null + 1 and finite stretch and shrink orders.
    for (k = mem_bot + 1; k <= lo_mem_stat_max; incr(k))
        mem[k].int_ = 0;
    k = mem_bot;
    while (k <= lo_mem_stat_max) {
        glue_ref_count(k) = null + 1;
        stretch_order(k) = normal;
        shrink_order(k) = normal;
        k = k + glue_spec_size;
    }
    // Of the four fixed specs, ss_glue both stretches and shrinks, and fil_neg_glue stretches by
    // minus one unit.
    stretch(fil_glue) = unity;
    stretch_order(fil_glue) = fil;
    stretch(fill_glue) = unity;
    stretch_order(fill_glue) = fill;
    stretch(ss_glue) = unity;
    stretch_order(ss_glue) = fil;
    shrink(ss_glue) = unity;
    shrink_order(ss_glue) = fil;
    stretch(fil_neg_glue) = -unity;
    stretch_order(fil_neg_glue) = fil;
    // The variable-size area starts as one free block of 1000 words just above the static area.
    // Its llink and rlink point to itself, so it is the only member of the rover ring, and
    // lo_mem_max is its end.
    rover = lo_mem_stat_max + 1;
    link(rover) = empty_flag;
    node_size(rover) = 1000;
    llink(rover) = rover;
    rlink(rover) = rover;
    lo_mem_max = rover + 1000;
    link(lo_mem_max) = null;
    info(lo_mem_max) = null;
    // Every word of the high static area starts as a copy of the word at lo_mem_max, whose link
    // and info are null.
    for (k = hi_mem_stat_min; k <= mem_top; incr(k))
        mem[k] = mem[lo_mem_max];
    info(omit_template) = end_template_token;
    link(end_span) = max_quarterword + 1;
    info(end_span) = null;
    type(last_active) = hyphenated;
    line_number(last_active) = max_halfword;
    subtype(last_active) = 0;
    subtype(page_ins_head) = qi(255);
    type(page_ins_head) = split_up;
    link(page_ins_head) = page_ins_head;
    type(page_head) = glue_node;
    subtype(page_head) = normal;
    avail = null;
    mem_end = mem_top;
    hi_mem_min = hi_mem_stat_min;
    var_used = lo_mem_stat_max + 1 - mem_bot;
    dyn_used = hi_mem_stat_usage;
    eq_type(undefined_control_sequence) = undefined_cs;
    equiv(undefined_control_sequence) = null;
    eq_level(undefined_control_sequence) = level_zero;
    // Every entry from active_base up to the one before undefined_control_sequence starts
    // undefined, with a null equiv and level zero.
    for (k = active_base; k <= undefined_control_sequence - 1; incr(k))
        eqtb[k] = eqtb[undefined_control_sequence];
    equiv(glue_base) = zero_glue;
    eq_level(glue_base) = level_one;
    eq_type(glue_base) = glue_ref;
    // All glue parameters share zero_glue, so its reference count rises by one per entry,
    // local_base - glue_base in all.
    for (k = glue_base + 1; k <= local_base - 1; incr(k))
        eqtb[k] = eqtb[glue_base];
    glue_ref_count(zero_glue) = glue_ref_count(zero_glue) + local_base - glue_base;
    par_shape_ptr() = null;
    eq_type(par_shape_loc) = shape_ref;
    eq_level(par_shape_loc) = level_one;
    // Token-list parameters and the 256 \toks registers start as undefined entries.
    for (k = output_routine_loc; k <= toks_base + 255; incr(k))
        eqtb[k] = eqtb[undefined_control_sequence];
    box(0) = null;
    eq_type(box_base) = box_ref;
    eq_level(box_base) = level_one;
    for (k = box_base + 1; k <= box_base + 255; incr(k))
        eqtb[k] = eqtb[box_base];
    cur_font() = null_font;
    eq_type(cur_font_loc) = data;
    eq_level(cur_font_loc) = level_one;
    // The 48 math font entries copy cur_font_loc, so all of them start at null_font.
    for (k = math_font_base; k <= math_font_base + 47; incr(k))
        eqtb[k] = eqtb[cur_font_loc];
    equiv(cat_code_base) = 0;
    eq_type(cat_code_base) = data;
    eq_level(cat_code_base) = level_one;
    for (k = cat_code_base + 1; k <= int_base - 1; incr(k))
        eqtb[k] = eqtb[cat_code_base];
    // Every character starts as other_char with its own code as math code and a space factor of
    // 1000. The lines after this loop override letters, space, escape, comment, carriage return,
    // the invalid code and the null code.
    for (k = 0; k <= 255; incr(k)) {
        cat_code(k) = other_char;
        math_code(k) = hi(k);
        sf_code(k) = 1000;
    }
    cat_code(carriage_return) = car_ret;
    cat_code(' ') = spacer;
    cat_code('\\') = escape;
    cat_code('%') = comment;
    cat_code(invalid_code) = invalid_char;
    cat_code(null_code) = ignore;
    for (k = '0'; k <= '9'; incr(k))
        math_code(k) = hi(k + var_code);
    // E.g. 'A' and 'a' both become letters, both get lc_code 'a' and uc_code 'A', and only 'A'
    // gets space factor 999. Their math codes add var_code + 0x100.
    for (k = 'A'; k <= 'Z'; incr(k)) {
        cat_code(k) = letter;
        cat_code(k + 'a' - 'A') = letter;
        math_code(k) = hi(k + var_code + 0x100);
        math_code(k + 'a' - 'A') = hi(k + 'a' - 'A' + var_code + 0x100);
        lc_code(k) = k + 'a' - 'A';
        lc_code(k + 'a' - 'A') = k + 'a' - 'A';
        uc_code(k) = k;
        uc_code(k + 'a' - 'A') = k;
        sf_code(k) = 999;
    }
    // Every integer parameter is zeroed first; the lines after give a few of them non-zero values.
    for (k = int_base; k <= del_code_base - 1; incr(k))
        eqtb[k].int_ = 0;
    mag() = 1000;
    tolerance() = 10000;
    hang_after() = 1;
    max_dead_cycles() = 25;
    escape_char() = '\\';
    end_line_char() = carriage_return;
    // No character has a delimiter code except '.', which gets code 0.
    for (k = 0; k <= 255; incr(k))
        del_code(k) = -1;
    del_code('.') = 0;
    for (k = dimen_base; k <= eqtb_size; incr(k))
        eqtb[k].int_ = 0;
    hash_used = frozen_control_sequence;
    cs_count = 0;
    eq_type(frozen_dont_expand) = dont_expand;
    text(frozen_dont_expand) = S("notexpanded:");
    // Only the null font exists. Its bc of 1 above its ec of 0 gives it an empty character range,
    // and it owns font_info words 0..6, which are zeroed below. This matches fmem_ptr = 7 and
    // font_params = 7.
    font_ptr = null_font;
    fmem_ptr = 7;
    font_name[null_font] = S("nullfont");
    font_area[null_font] = S("");
    hyphen_char[null_font] = '-';
    skew_char[null_font] = -1;
    bchar_label[null_font] = non_address;
    font_bchar[null_font] = non_char();
    font_false_bchar[null_font] = non_char();
    font_bc[null_font] = 1;
    font_ec[null_font] = 0;
    font_size[null_font] = 0;
    font_dsize[null_font] = 0;
    char_base[null_font] = 0;
    width_base[null_font] = 0;
    height_base[null_font] = 0;
    depth_base[null_font] = 0;
    italic_base[null_font] = 0;
    lig_kern_base[null_font] = 0;
    kern_base[null_font] = 0;
    exten_base[null_font] = 0;
    font_glue[null_font] = null;
    font_params[null_font] = 7;
    param_base[null_font] = -1;
    for (k = 0; k <= 6; incr(k))
        font_info[k].int_ = 0;
    // Resets the pattern op hash, the per-language op counts and the linked trie. trie_not_ready
    // makes init_trie pack the trie later.
    for (k = -trie_op_size; k <= trie_op_size; incr(k))
        trie_op_hash[k] = 0;
    for (k = 0; k <= 255; incr(k))
        trie_used[k] = min_quarterword;
    trie_op_ptr = 0;
    trie_not_ready = true;
    trie_root() = 0;
    trie_c[0] = si(0);
    trie_ptr = 0;
    text(frozen_protection) = S("inaccessible");
    format_ident = S(" (INITEX)");
    text(end_write) = S("endwrite");
    eq_level(end_write) = level_one;
    eq_type(end_write) = outer_call;
    equiv(end_write) = null;
}

} // namespace texwx
