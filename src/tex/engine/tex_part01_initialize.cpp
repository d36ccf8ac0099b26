// Initialisation of the engine globals at the start of every run.
#include <cstring>

#include "tex/engine/tex_base.h"

namespace texwx {

// Puts the engine's globals into their starting state for a run: the character tables, the
// semantic nest in vertical mode with empty contribution and page lists, the save stack at level
// one, closed read and write streams, an empty DVI buffer, and cleared alignment, hyphenation and
// error-recovery state. Nearly every statement is an independent assignment. Order matters only
// where a later loop overwrites an earlier one, as in the character tables.
void initialize() {
    integer i;
    integer k;
    hyph_pointer z;

    // Character set: the printable ASCII codes map to themselves, the rest to a blank.
    for (i = 0; i <= 0377; incr(i)) xchr[i] = ' ';
    for (i = 040; i <= 0176; incr(i)) xchr[i] = static_cast<text_char>(i);
    for (i = first_text_char; i <= last_text_char; incr(i)) xord[i] = invalid_code;
    // xchr maps every code outside 040..0176 to a blank, so this loop and the next keep writing
    // xord[' ']. The last loop ends on i = 040 and leaves xord[' '] = 040, while the other
    // unprintable codes keep invalid_code.
    for (i = 0200; i <= 0377; incr(i)) xord[xchr[i]] = i;
    for (i = 0; i <= 0176; incr(i)) xord[xchr[i]] = i;
    interaction = error_stop_mode;
    deletions_allowed = true;
    set_box_allowed = true;
    error_count = 0;
    help_ptr = 0;
    use_err_help = false;
    interrupt = 0;
    OK_to_interrupt = true;
    nest_ptr = 0;
    max_nest_stack = 0;
    mode() = vmode;
    head() = contrib_head;
    tail() = contrib_head;
    prev_depth() = ignore_depth;
    mode_line() = 0;
    prev_graf() = 0;
    shown_mode = 0;
    page_contents = empty;
    page_tail = page_head;
    link(page_head) = null;
    last_glue = max_halfword;
    last_penalty = 0;
    last_kern = 0;
    page_depth() = 0;
    page_max_depth = 0;
    for (k = int_base; k <= eqtb_size; incr(k)) xeq_level[k] = level_one;
    no_new_control_sequence = true;
    next(hash_base) = 0;
    text(hash_base) = 0;
    // Every hash slot from hash_base up to just below undefined_control_sequence is copied from
    // the cleared first entry, so all of them start with next and text at 0.
    for (k = hash_base + 1; k <= undefined_control_sequence - 1; incr(k)) hash[k] = hash[hash_base];
    save_ptr = 0;
    cur_level = level_one;
    cur_group = bottom_level;
    cur_boundary = 0;
    max_save_stack = 0;
    mag_set = 0;
    top_mark() = null;
    first_mark() = null;
    bot_mark() = null;
    split_first_mark() = null;
    split_bot_mark() = null;
    cur_val = 0;
    cur_val_level = int_val;
    radix = 0;
    cur_order = normal;
    for (k = 0; k <= 16; incr(k)) read_open[k] = closed;
    cond_ptr = null;
    if_limit = normal;
    cur_if = 0;
    if_line = 0;
    std::memcpy(&TEX_format_default[1], "TeXformats:plain.fmt", format_default_length);
    for (k = font_base; k <= font_max; incr(k)) font_used[k] = false;
    null_character.b0 = min_quarterword;
    null_character.b1 = min_quarterword;
    null_character.b2 = min_quarterword;
    null_character.b3 = min_quarterword;
    total_pages = 0;
    max_v = 0;
    max_h = 0;
    max_push = 0;
    last_bop = -1;
    doing_leaders = false;
    dead_cycles = 0;
    cur_s = -1;
    // half_buf splits the DVI buffer in two: with an 800-byte buffer it is 400, and dvi_limit
    // starts at the full size.
    half_buf = dvi_buf_size / 2;
    dvi_limit = dvi_buf_size;
    dvi_ptr = 0;
    dvi_offset = 0;
    dvi_gone = 0;
    down_ptr = null;
    right_ptr = null;
    adjust_tail = null;
    last_badness = 0;
    pack_begin_line = 0;
    empty_field.rh = empty;
    empty_field.lh = null;
    null_delimiter.b0 = 0;
    null_delimiter.b1 = min_quarterword;
    null_delimiter.b2 = 0;
    null_delimiter.b3 = min_quarterword;
    align_ptr = null;
    cur_align = null;
    cur_span = null;
    cur_loop = null;
    cur_head = null;
    cur_tail = null;
    for (z = 0; z <= hyph_size; incr(z)) {
        hyph_word[z] = 0;
        hyph_list[z] = null;
    }
    hyph_count = 0;
    output_active = false;
    insert_penalties = 0;
    ligature_present = false;
    cancel_boundary = false;
    lft_hit = false;
    rt_hit = false;
    ins_disc = false;
    after_token = 0;
    long_help_seen = false;
    format_ident = 0;
    for (k = 0; k <= 17; incr(k)) write_open[k] = false;
}

}  // namespace texwx
