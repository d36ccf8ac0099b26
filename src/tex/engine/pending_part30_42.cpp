// Placeholders for the engine procedures of font loading, DVI output, packaging, math, alignment, line breaking and hyphenation that are not written yet.
// Each stops the run loudly through the fatal-error path; delete a placeholder when
// the real procedure lands in its part file.
#include "tex/engine/tex_base.h"

namespace texwx {

internal_font_number read_font_info(pointer, str_number, str_number, scaled) { not_yet_translated("read_font_info"); }
void scan_font_ident() { not_yet_translated("scan_font_ident"); }
void find_font_dimen(bool) { not_yet_translated("find_font_dimen"); }
void char_warning(internal_font_number, eight_bits) { not_yet_translated("char_warning"); }
pointer new_character(internal_font_number, eight_bits) { not_yet_translated("new_character"); }
void write_dvi(dvi_index, dvi_index) { not_yet_translated("write_dvi"); }
void dvi_swap() { not_yet_translated("dvi_swap"); }
void dvi_four(integer) { not_yet_translated("dvi_four"); }
void dvi_pop(integer) { not_yet_translated("dvi_pop"); }
void dvi_font_def(internal_font_number) { not_yet_translated("dvi_font_def"); }
void movement(scaled, eight_bits) { not_yet_translated("movement"); }
void prune_movements(integer) { not_yet_translated("prune_movements"); }
void hlist_out() { not_yet_translated("hlist_out"); }
void vlist_out() { not_yet_translated("vlist_out"); }
void ship_out(pointer) { not_yet_translated("ship_out"); }
void scan_spec(group_code, bool) { not_yet_translated("scan_spec"); }
pointer hpack(pointer, scaled, small_number) { not_yet_translated("hpack"); }
pointer vpackage(pointer, scaled, small_number, scaled) { not_yet_translated("vpackage"); }
void append_to_vlist(pointer) { not_yet_translated("append_to_vlist"); }
pointer new_noad() { not_yet_translated("new_noad"); }
pointer new_style(small_number) { not_yet_translated("new_style"); }
pointer new_choice() { not_yet_translated("new_choice"); }
pointer fraction_rule(scaled) { not_yet_translated("fraction_rule"); }
pointer overbar(pointer, scaled, scaled) { not_yet_translated("overbar"); }
pointer var_delimiter(pointer, small_number, scaled) { not_yet_translated("var_delimiter"); }
pointer char_box(internal_font_number, quarterword) { not_yet_translated("char_box"); }
void stack_into_box(pointer, internal_font_number, quarterword) { not_yet_translated("stack_into_box"); }
scaled height_plus_depth(internal_font_number, quarterword) { not_yet_translated("height_plus_depth"); }
pointer rebox(pointer, scaled) { not_yet_translated("rebox"); }
pointer math_glue(pointer, scaled) { not_yet_translated("math_glue"); }
void math_kern(pointer, scaled) { not_yet_translated("math_kern"); }
void flush_math() { not_yet_translated("flush_math"); }
pointer clean_box(pointer, small_number) { not_yet_translated("clean_box"); }
void fetch(pointer) { not_yet_translated("fetch"); }
void mlist_to_hlist() { not_yet_translated("mlist_to_hlist"); }
void make_over(pointer) { not_yet_translated("make_over"); }
void make_under(pointer) { not_yet_translated("make_under"); }
void make_vcenter(pointer) { not_yet_translated("make_vcenter"); }
void make_radical(pointer) { not_yet_translated("make_radical"); }
void make_math_accent(pointer) { not_yet_translated("make_math_accent"); }
void make_fraction(pointer) { not_yet_translated("make_fraction"); }
scaled make_op(pointer) { not_yet_translated("make_op"); }
void make_ord(pointer) { not_yet_translated("make_ord"); }
void make_scripts(pointer, scaled) { not_yet_translated("make_scripts"); }
small_number make_left_right(pointer, small_number, scaled, scaled) { not_yet_translated("make_left_right"); }
void push_alignment() { not_yet_translated("push_alignment"); }
void pop_alignment() { not_yet_translated("pop_alignment"); }
void init_align() { not_yet_translated("init_align"); }
void get_preamble_token() { not_yet_translated("get_preamble_token"); }
void align_peek() { not_yet_translated("align_peek"); }
void init_row() { not_yet_translated("init_row"); }
void init_span(pointer) { not_yet_translated("init_span"); }
void init_col() { not_yet_translated("init_col"); }
bool fin_col() { not_yet_translated("fin_col"); }
void fin_row() { not_yet_translated("fin_row"); }
void fin_align() { not_yet_translated("fin_align"); }
void line_break(integer) { not_yet_translated("line_break"); }
pointer finite_shrink(pointer) { not_yet_translated("finite_shrink"); }
void try_break(integer, small_number) { not_yet_translated("try_break"); }
void post_line_break(integer) { not_yet_translated("post_line_break"); }
void hyphenate() { not_yet_translated("hyphenate"); }
small_number reconstitute(small_number, small_number, halfword, halfword) { not_yet_translated("reconstitute"); }
void new_hyph_exceptions() { not_yet_translated("new_hyph_exceptions"); }
void out_wide_char(pointer) { not_yet_translated("out_wide_char"); }

}  // namespace texwx
