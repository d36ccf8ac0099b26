// Field accessors and other small access functions of the TeX engine, named as in
// the original. They return references where the original is a variable, so they
// can be assigned to.
#pragma once

#include "tex/engine/tex_globals.h"
#include "tex/engine/tex_procs.h"

namespace texwx {

// Each accessor returns a parenthesised lvalue, so decltype(auto) yields a reference and the field
// can be assigned, as in link(p) = null; comparisons such as is_empty instead yield a plain bool.
inline decltype(auto) loc() { return (cur_input.loc_field); }
// Each node word has two halves: link is the right half rh and info the left half lh of mem[p].
inline decltype(auto) link(integer p) { return (mem[p].hh.rh); }
inline decltype(auto) info(integer p) { return (mem[p].hh.lh); }
// A block whose link equals empty_flag counts as empty; node_size reuses info, and llink and rlink
// are the two halves of the second word.
inline decltype(auto) is_empty(integer p) { return ((link(p)==empty_flag)); }
inline decltype(auto) node_size(integer p) { return info(p); }
inline decltype(auto) llink(integer p) { return (info(p+1)); }
inline decltype(auto) rlink(integer p) { return (link(p+1)); }
// type and subtype are bytes b0 and b1 of the first word; a character node reuses them as font and
// character.
inline decltype(auto) type(integer p) { return (mem[p].hh.b0); }
inline decltype(auto) subtype(integer p) { return (mem[p].hh.b1); }
// The node kind is decided by address alone: anything at or above hi_mem_min is a character node.
inline decltype(auto) is_char_node(integer p) { return ((p>=hi_mem_min)); }
inline decltype(auto) font(integer p) { return type(p); }
inline decltype(auto) character(integer p) { return subtype(p); }
// Box dimensions sit at fixed offsets from p; shift_amount is word p+4.
inline decltype(auto) width(integer p) { return (mem[p+width_offset].sc); }
inline decltype(auto) depth(integer p) { return (mem[p+depth_offset].sc); }
inline decltype(auto) height(integer p) { return (mem[p+height_offset].sc); }
inline decltype(auto) shift_amount(integer p) { return (mem[p+4].sc); }
// list_ptr, glue_order and glue_sign share the word at p+list_offset: its link half, subtype byte
// and type byte.
inline decltype(auto) list_ptr(integer p) { return (link(p+list_offset)); }
inline decltype(auto) glue_order(integer p) { return (subtype(p+list_offset)); }
inline decltype(auto) glue_sign(integer p) { return (type(p+list_offset)); }
// glue_set reads word p+glue_offset as a glue ratio; glue_stretch below reads the same word as a
// scaled value.
inline decltype(auto) glue_set(integer p) { return (mem[p+glue_offset].gr); }
inline decltype(auto) is_running(integer p) { return ((p==null_flag)); }
// float_cost, mark_ptr, adjust_ptr and penalty all read word p+1 as an integer; which meaning
// holds depends on the node's type.
inline decltype(auto) float_cost(integer p) { return (mem[p+1].int_); }
// ins_ptr and split_top_ptr are the two halves of word p+4, the word shift_amount reads as a
// scaled value.
inline decltype(auto) ins_ptr(integer p) { return (info(p+4)); }
inline decltype(auto) split_top_ptr(integer p) { return (link(p+4)); }
inline decltype(auto) mark_ptr(integer p) { return (mem[p+1].int_); }
inline decltype(auto) adjust_ptr(integer p) { return mark_ptr(p); }
// lig_char returns the address p+1, not a field; lig_ptr is the link half of that word.
inline decltype(auto) lig_char(integer p) { return (p+1); }
inline decltype(auto) lig_ptr(integer p) { return (link(lig_char(p))); }
// replace_count reuses subtype; pre_break and post_break are llink and rlink, the two halves of
// word p+1.
inline decltype(auto) replace_count(integer p) { return subtype(p); }
inline decltype(auto) pre_break(integer p) { return llink(p); }
inline decltype(auto) post_break(integer p) { return rlink(p); }
// Both tests compare type with math_node, so every type code below math_node counts as preceding a
// break and as non-discardable.
inline decltype(auto) precedes_break(integer p) { return ((type(p)<math_node)); }
inline decltype(auto) non_discardable(integer p) { return ((type(p)<math_node)); }
// glue_ptr and leader_ptr split word p+1 the same way as pre_break and post_break.
inline decltype(auto) glue_ptr(integer p) { return llink(p); }
inline decltype(auto) leader_ptr(integer p) { return rlink(p); }
// A glue spec keeps its reference count in link and its orders in the type and subtype bytes;
// stretch and shrink are words p+2 and p+3.
inline decltype(auto) glue_ref_count(integer p) { return (link(p)); }
inline decltype(auto) stretch(integer p) { return (mem[p+2].sc); }
inline decltype(auto) shrink(integer p) { return (mem[p+3].sc); }
inline decltype(auto) stretch_order(integer p) { return type(p); }
inline decltype(auto) shrink_order(integer p) { return subtype(p); }
inline decltype(auto) penalty(integer p) { return (mem[p+1].int_); }
inline decltype(auto) glue_stretch(integer p) { return (mem[p+glue_offset].sc); }
// glue_shrink is the p+4 word of shift_amount, and glue_stretch the glue_offset word of glue_set,
// so both overlay box fields.
inline decltype(auto) glue_shrink(integer p) { return shift_amount(p); }
inline decltype(auto) span_count(integer p) { return subtype(p); }
// A token list's reference count is the info half of its first word; add_token_ref increments it.
inline decltype(auto) token_ref_count(integer p) { return (info(p)); }
inline decltype(auto) mode() { return (cur_list.mode_field); }
inline decltype(auto) head() { return (cur_list.head_field); }
inline decltype(auto) tail() { return (cur_list.tail_field); }
inline decltype(auto) prev_graf() { return (cur_list.pg_field); }
// aux is one word read four ways: prev_depth and incompleat_noad take the whole word while
// space_factor and clang share its halves, so these views overlap.
inline decltype(auto) aux() { return (cur_list.aux_field); }
inline decltype(auto) prev_depth() { return (aux().sc); }
inline decltype(auto) space_factor() { return (aux().hh.lh); }
inline decltype(auto) clang() { return (aux().hh.rh); }
inline decltype(auto) incompleat_noad() { return (aux().int_); }
inline decltype(auto) mode_line() { return (cur_list.ml_field); }
// The three _field forms take any memory word rather than an eqtb index; the forms below apply
// them to eqtb[p].
inline decltype(auto) eq_level_field(auto&& p) { return (p.hh.b1); }
inline decltype(auto) eq_type_field(auto&& p) { return (p.hh.b0); }
inline decltype(auto) equiv_field(auto&& p) { return (p.hh.rh); }
inline decltype(auto) eq_level(integer p) { return (eq_level_field(eqtb[p])); }
inline decltype(auto) eq_type(integer p) { return (eq_type_field(eqtb[p])); }
inline decltype(auto) equiv(integer p) { return (equiv_field(eqtb[p])); }
// skip, mu_skip and glue_par add a region base to p; the named glue parameters below are glue_par
// at fixed codes.
inline decltype(auto) skip(integer p) { return (equiv(skip_base+p)); }
inline decltype(auto) mu_skip(integer p) { return (equiv(mu_skip_base+p)); }
inline decltype(auto) glue_par(integer p) { return (equiv(glue_base+p)); }
inline decltype(auto) line_skip() { return (glue_par(line_skip_code)); }
inline decltype(auto) baseline_skip() { return (glue_par(baseline_skip_code)); }
inline decltype(auto) par_skip() { return (glue_par(par_skip_code)); }
inline decltype(auto) above_display_skip() { return (glue_par(above_display_skip_code)); }
inline decltype(auto) below_display_skip() { return (glue_par(below_display_skip_code)); }
inline decltype(auto) above_display_short_skip() { return (glue_par(above_display_short_skip_code)); }
inline decltype(auto) below_display_short_skip() { return (glue_par(below_display_short_skip_code)); }
inline decltype(auto) left_skip() { return (glue_par(left_skip_code)); }
inline decltype(auto) right_skip() { return (glue_par(right_skip_code)); }
inline decltype(auto) top_skip() { return (glue_par(top_skip_code)); }
inline decltype(auto) split_top_skip() { return (glue_par(split_top_skip_code)); }
inline decltype(auto) tab_skip() { return (glue_par(tab_skip_code)); }
inline decltype(auto) space_skip() { return (glue_par(space_skip_code)); }
inline decltype(auto) xspace_skip() { return (glue_par(xspace_skip_code)); }
inline decltype(auto) par_fill_skip() { return (glue_par(par_fill_skip_code)); }
inline decltype(auto) thin_mu_skip() { return (glue_par(thin_mu_skip_code)); }
inline decltype(auto) med_mu_skip() { return (glue_par(med_mu_skip_code)); }
inline decltype(auto) thick_mu_skip() { return (glue_par(thick_mu_skip_code)); }
// Token-list and other pointer parameters read equiv at fixed locations; toks and box index their
// regions by register number.
inline decltype(auto) par_shape_ptr() { return (equiv(par_shape_loc)); }
inline decltype(auto) output_routine() { return (equiv(output_routine_loc)); }
inline decltype(auto) every_par() { return (equiv(every_par_loc)); }
inline decltype(auto) every_math() { return (equiv(every_math_loc)); }
inline decltype(auto) every_display() { return (equiv(every_display_loc)); }
inline decltype(auto) every_hbox() { return (equiv(every_hbox_loc)); }
inline decltype(auto) every_vbox() { return (equiv(every_vbox_loc)); }
inline decltype(auto) every_job() { return (equiv(every_job_loc)); }
inline decltype(auto) every_cr() { return (equiv(every_cr_loc)); }
inline decltype(auto) err_help() { return (equiv(err_help_loc)); }
inline decltype(auto) toks(integer p) { return (equiv(toks_base+p)); }
inline decltype(auto) box(integer p) { return (equiv(box_base+p)); }
inline decltype(auto) cur_font() { return (equiv(cur_font_loc)); }
// fam_fnt(p) is the font equivalent at math_font_base + p; mathsy uses 2 + size and mathex 3 +
// cur_size.
inline decltype(auto) fam_fnt(integer p) { return (equiv(math_font_base+p)); }
// The code tables are equiv entries indexed by character; del_code alone reads its whole word as
// an integer.
inline decltype(auto) cat_code(integer p) { return (equiv(cat_code_base+p)); }
inline decltype(auto) lc_code(integer p) { return (equiv(lc_code_base+p)); }
inline decltype(auto) uc_code(integer p) { return (equiv(uc_code_base+p)); }
inline decltype(auto) sf_code(integer p) { return (equiv(sf_code_base+p)); }
inline decltype(auto) math_code(integer p) { return (equiv(math_code_base+p)); }
inline decltype(auto) del_code(integer p) { return (eqtb[del_code_base+p].int_); }
// count, int_par, dimen and dimen_par read the entire eqtb word as an integer or scaled value
// instead of its halves.
inline decltype(auto) count(integer p) { return (eqtb[count_base+p].int_); }
// Each named integer parameter below is int_par at its own code, returned as a reference so an
// assignment changes eqtb.
inline decltype(auto) int_par(integer p) { return (eqtb[int_base+p].int_); }
inline decltype(auto) pretolerance() { return (int_par(pretolerance_code)); }
inline decltype(auto) tolerance() { return (int_par(tolerance_code)); }
inline decltype(auto) line_penalty() { return (int_par(line_penalty_code)); }
inline decltype(auto) hyphen_penalty() { return (int_par(hyphen_penalty_code)); }
inline decltype(auto) ex_hyphen_penalty() { return (int_par(ex_hyphen_penalty_code)); }
inline decltype(auto) club_penalty() { return (int_par(club_penalty_code)); }
inline decltype(auto) widow_penalty() { return (int_par(widow_penalty_code)); }
inline decltype(auto) display_widow_penalty() { return (int_par(display_widow_penalty_code)); }
inline decltype(auto) broken_penalty() { return (int_par(broken_penalty_code)); }
inline decltype(auto) bin_op_penalty() { return (int_par(bin_op_penalty_code)); }
inline decltype(auto) rel_penalty() { return (int_par(rel_penalty_code)); }
inline decltype(auto) pre_display_penalty() { return (int_par(pre_display_penalty_code)); }
inline decltype(auto) post_display_penalty() { return (int_par(post_display_penalty_code)); }
inline decltype(auto) inter_line_penalty() { return (int_par(inter_line_penalty_code)); }
inline decltype(auto) double_hyphen_demerits() { return (int_par(double_hyphen_demerits_code)); }
inline decltype(auto) final_hyphen_demerits() { return (int_par(final_hyphen_demerits_code)); }
inline decltype(auto) adj_demerits() { return (int_par(adj_demerits_code)); }
inline decltype(auto) mag() { return (int_par(mag_code)); }
inline decltype(auto) delimiter_factor() { return (int_par(delimiter_factor_code)); }
inline decltype(auto) looseness() { return (int_par(looseness_code)); }
inline decltype(auto) time() { return (int_par(time_code)); }
inline decltype(auto) day() { return (int_par(day_code)); }
inline decltype(auto) month() { return (int_par(month_code)); }
inline decltype(auto) year() { return (int_par(year_code)); }
inline decltype(auto) show_box_breadth() { return (int_par(show_box_breadth_code)); }
inline decltype(auto) show_box_depth() { return (int_par(show_box_depth_code)); }
inline decltype(auto) hbadness() { return (int_par(hbadness_code)); }
inline decltype(auto) vbadness() { return (int_par(vbadness_code)); }
inline decltype(auto) pausing() { return (int_par(pausing_code)); }
inline decltype(auto) tracing_online() { return (int_par(tracing_online_code)); }
inline decltype(auto) tracing_macros() { return (int_par(tracing_macros_code)); }
inline decltype(auto) tracing_stats() { return (int_par(tracing_stats_code)); }
inline decltype(auto) tracing_paragraphs() { return (int_par(tracing_paragraphs_code)); }
inline decltype(auto) tracing_pages() { return (int_par(tracing_pages_code)); }
inline decltype(auto) tracing_output() { return (int_par(tracing_output_code)); }
inline decltype(auto) tracing_lost_chars() { return (int_par(tracing_lost_chars_code)); }
inline decltype(auto) tracing_commands() { return (int_par(tracing_commands_code)); }
inline decltype(auto) tracing_restores() { return (int_par(tracing_restores_code)); }
inline decltype(auto) uc_hyph() { return (int_par(uc_hyph_code)); }
inline decltype(auto) output_penalty() { return (int_par(output_penalty_code)); }
inline decltype(auto) max_dead_cycles() { return (int_par(max_dead_cycles_code)); }
inline decltype(auto) hang_after() { return (int_par(hang_after_code)); }
inline decltype(auto) floating_penalty() { return (int_par(floating_penalty_code)); }
inline decltype(auto) global_defs() { return (int_par(global_defs_code)); }
inline decltype(auto) cur_fam() { return (int_par(cur_fam_code)); }
inline decltype(auto) escape_char() { return (int_par(escape_char_code)); }
inline decltype(auto) default_hyphen_char() { return (int_par(default_hyphen_char_code)); }
inline decltype(auto) default_skew_char() { return (int_par(default_skew_char_code)); }
inline decltype(auto) end_line_char() { return (int_par(end_line_char_code)); }
inline decltype(auto) new_line_char() { return (int_par(new_line_char_code)); }
inline decltype(auto) language() { return (int_par(language_code)); }
inline decltype(auto) left_hyphen_min() { return (int_par(left_hyphen_min_code)); }
inline decltype(auto) right_hyphen_min() { return (int_par(right_hyphen_min_code)); }
inline decltype(auto) holding_inserts() { return (int_par(holding_inserts_code)); }
inline decltype(auto) error_context_lines() { return (int_par(error_context_lines_code)); }
// dimen indexes registers from scaled_base, dimen_par the named dimensions from dimen_base.
inline decltype(auto) dimen(integer p) { return (eqtb[scaled_base+p].sc); }
inline decltype(auto) dimen_par(integer p) { return (eqtb[dimen_base+p].sc); }
inline decltype(auto) par_indent() { return (dimen_par(par_indent_code)); }
inline decltype(auto) math_surround() { return (dimen_par(math_surround_code)); }
inline decltype(auto) line_skip_limit() { return (dimen_par(line_skip_limit_code)); }
inline decltype(auto) hsize() { return (dimen_par(hsize_code)); }
inline decltype(auto) vsize() { return (dimen_par(vsize_code)); }
inline decltype(auto) max_depth() { return (dimen_par(max_depth_code)); }
inline decltype(auto) split_max_depth() { return (dimen_par(split_max_depth_code)); }
inline decltype(auto) box_max_depth() { return (dimen_par(box_max_depth_code)); }
inline decltype(auto) hfuzz() { return (dimen_par(hfuzz_code)); }
inline decltype(auto) vfuzz() { return (dimen_par(vfuzz_code)); }
inline decltype(auto) delimiter_shortfall() { return (dimen_par(delimiter_shortfall_code)); }
inline decltype(auto) null_delimiter_space() { return (dimen_par(null_delimiter_space_code)); }
inline decltype(auto) script_space() { return (dimen_par(script_space_code)); }
inline decltype(auto) pre_display_size() { return (dimen_par(pre_display_size_code)); }
inline decltype(auto) display_width() { return (dimen_par(display_width_code)); }
inline decltype(auto) display_indent() { return (dimen_par(display_indent_code)); }
inline decltype(auto) overfull_rule() { return (dimen_par(overfull_rule_code)); }
inline decltype(auto) hang_indent() { return (dimen_par(hang_indent_code)); }
inline decltype(auto) h_offset() { return (dimen_par(h_offset_code)); }
inline decltype(auto) v_offset() { return (dimen_par(v_offset_code)); }
inline decltype(auto) emergency_stretch() { return (dimen_par(emergency_stretch_code)); }
// next and text are the lh and rh halves of a hash entry; font_id_text reads text at font_id_base
// + p.
inline decltype(auto) next(integer p) { return (hash[p].lh); }
inline decltype(auto) text(integer p) { return (hash[p].rh); }
// True exactly when hash_used equals hash_base.
inline decltype(auto) hash_is_full() { return ((hash_used==hash_base)); }
inline decltype(auto) font_id_text(integer p) { return (text(font_id_base+p)); }
inline decltype(auto) save_type(integer p) { return (save_stack[p].hh.b0); }
inline decltype(auto) save_level(integer p) { return (save_stack[p].hh.b1); }
inline decltype(auto) save_index(integer p) { return (save_stack[p].hh.rh); }
// Indexed relative to save_ptr, so saved(-1) reads the entry just below the top.
inline decltype(auto) saved(integer p) { return (save_stack[save_ptr+p].int_); }
// Fields of cur_input; token_type aliases index and param_start aliases limit, so each pair names
// one stored value.
inline decltype(auto) state() { return (cur_input.state_field); }
inline decltype(auto) index() { return (cur_input.index_field); }
inline decltype(auto) start() { return (cur_input.start_field); }
inline decltype(auto) limit() { return (cur_input.limit_field); }
inline decltype(auto) name() { return (cur_input.name_field); }
// True when name() is 0.
inline decltype(auto) terminal_input() { return ((name()==0)); }
// Selects input_file[index()], so index() must hold a valid file slot when this is used.
inline decltype(auto) cur_file() { return (input_file[index()]); }
inline decltype(auto) token_type() { return (index()); }
inline decltype(auto) param_start() { return (limit()); }
// True when end_line_char lies outside 0..255, e.g. -1 or 256.
inline decltype(auto) end_line_char_inactive() { return ((end_line_char()<0)||(end_line_char()>255)); }
inline decltype(auto) top_mark() { return (cur_mark[top_mark_code]); }
inline decltype(auto) first_mark() { return (cur_mark[first_mark_code]); }
inline decltype(auto) bot_mark() { return (cur_mark[bot_mark_code]); }
inline decltype(auto) split_first_mark() { return (cur_mark[split_first_mark_code]); }
inline decltype(auto) split_bot_mark() { return (cur_mark[split_bot_mark_code]); }
// scan_dimen with all three flags false.
inline decltype(auto) scan_normal_dimen() { return (scan_dimen(false,false,false)); }
inline decltype(auto) if_line_field(integer p) { return (mem[p+1].int_); }
inline decltype(auto) pack_cur_name() { return (pack_file_name(cur_name,cur_area,cur_ext)); }
inline decltype(auto) stop_flag() { return (128); }
inline decltype(auto) kern_flag() { return (128); }
inline decltype(auto) non_char() { return (256); }
inline decltype(auto) location(integer p) { return (mem[p+2].int_); }
// Noad fields are addresses: nucleus, supscr and subscr are words p+1 to p+3, and math_type and
// fam read the link half and type byte of such a word. Example: math_type(nucleus(q)) is
// link(q+1).
inline decltype(auto) nucleus(integer p) { return (p+1); }
inline decltype(auto) supscr(integer p) { return (p+2); }
inline decltype(auto) subscr(integer p) { return (p+3); }
inline decltype(auto) math_type(integer p) { return link(p); }
inline decltype(auto) fam(integer p) { return font(p); }
// left_delimiter and right_delimiter are words p+4 and p+5; numerator and denominator reuse supscr
// and subscr.
inline decltype(auto) left_delimiter(integer p) { return (p+4); }
inline decltype(auto) right_delimiter(integer p) { return (p+5); }
// A delimiter word holds four bytes: small family, small character, large family, large character.
inline decltype(auto) small_fam(integer p) { return (mem[p].qqqq.b0); }
inline decltype(auto) small_char(integer p) { return (mem[p].qqqq.b1); }
inline decltype(auto) large_fam(integer p) { return (mem[p].qqqq.b2); }
inline decltype(auto) large_char(integer p) { return (mem[p].qqqq.b3); }
// thickness reuses width, so the rule thickness sits at width_offset.
inline decltype(auto) thickness(integer p) { return width(p); }
inline decltype(auto) numerator(integer p) { return supscr(p); }
inline decltype(auto) denominator(integer p) { return subscr(p); }
inline decltype(auto) accent_chr(integer p) { return (p+4); }
inline decltype(auto) delimiter(integer p) { return nucleus(p); }
// True for type codes from ord_noad up to but not including left_noad.
inline decltype(auto) scripts_allowed(integer p) { return ((type(p)>=ord_noad)&&(type(p)<left_noad)); }
// The four list fields fill words p+1 and p+2, info then link in each.
inline decltype(auto) display_mlist(integer p) { return (info(p+1)); }
inline decltype(auto) text_mlist(integer p) { return (link(p+1)); }
inline decltype(auto) script_mlist(integer p) { return (info(p+2)); }
inline decltype(auto) script_script_mlist(integer p) { return (link(p+2)); }
// Reads parameter p of the font at family index 3 + cur_size, so the result depends on the global
// cur_size; default_rule_thickness and the big_op_spacing names are fixed parameter numbers.
inline decltype(auto) mathex(integer p) { return (font_info[p+param_base[fam_fnt(3+cur_size)]].sc); }
inline decltype(auto) default_rule_thickness() { return (mathex(8)); }
inline decltype(auto) big_op_spacing1() { return (mathex(9)); }
inline decltype(auto) big_op_spacing2() { return (mathex(10)); }
inline decltype(auto) big_op_spacing3() { return (mathex(11)); }
inline decltype(auto) big_op_spacing4() { return (mathex(12)); }
inline decltype(auto) big_op_spacing5() { return (mathex(13)); }
// Styles come in pairs and p/2 picks the pair, as in print_style. cramped_style keeps the pair and
// adds cramped: p = 2 or 3 gives 2 + cramped.
inline decltype(auto) cramped_style(integer p) { return (2*(p / 2)+cramped); }
// Scripts use p/4: p from 0 to 3 gives script_style + cramped, 4 to 7 gives script_style + 2 +
// cramped. sup_style keeps p's low bit instead, so p = 3 gives script_style + 1.
inline decltype(auto) sub_style(integer p) { return (2*(p / 4)+script_style+cramped); }
inline decltype(auto) sup_style(integer p) { return (2*(p / 4)+script_style+(p % 2)); }
// num_style adds 2 until p/6 reaches 1: p = 0 gives 2, p = 4 gives 6, p = 6 or 7 stays.
// denom_style does the same on the cramped form: p = 2 gives 4 + cramped.
inline decltype(auto) num_style(integer p) { return (p+2-2*(p / 6)); }
inline decltype(auto) denom_style(integer p) { return (2*(p / 2)+cramped+2-2*(p / 6)); }
// Reads the whole nucleus word as an integer, overlaying its math_type and fam fields.
inline decltype(auto) new_hlist(integer p) { return (mem[nucleus(p)].int_); }
// u_part and v_part read the height and depth words as integers rather than scaled values.
inline decltype(auto) u_part(integer p) { return (mem[p+height_offset].int_); }
inline decltype(auto) v_part(integer p) { return (mem[p+depth_offset].int_); }
// The info half of the list_offset word, beside list_ptr.
inline decltype(auto) extra_info(integer p) { return (info(p+list_offset)); }
// The preamble list hangs from align_head's link.
inline decltype(auto) preamble() { return (link(align_head)); }
// fitness is subtype, break_node and line_number are rlink and llink, and total_demerits is word
// p+2 as an integer.
inline decltype(auto) fitness(integer p) { return subtype(p); }
inline decltype(auto) break_node(integer p) { return rlink(p); }
inline decltype(auto) line_number(integer p) { return llink(p); }
inline decltype(auto) total_demerits(integer p) { return (mem[p+2].int_); }
// cur_break and prev_break are rlink and llink; next_break is prev_break itself, and serial reuses
// info.
inline decltype(auto) cur_break(integer p) { return rlink(p); }
inline decltype(auto) prev_break(integer p) { return llink(p); }
inline decltype(auto) serial(integer p) { return info(p); }
inline decltype(auto) next_break(integer p) { return prev_break(p); }
inline decltype(auto) trie_link(integer p) { return (trie[p].rh); }
inline decltype(auto) trie_char(integer p) { return (trie[p].b1); }
inline decltype(auto) trie_op(integer p) { return (trie[p].b0); }
inline decltype(auto) trie_back(integer p) { return (trie[p].lh); }
// broken_ptr, broken_ins, last_ins_ptr and best_ins_ptr split words p+1 and p+2 into link and info
// halves.
inline decltype(auto) broken_ptr(integer p) { return (link(p+1)); }
inline decltype(auto) broken_ins(integer p) { return (info(p+1)); }
inline decltype(auto) last_ins_ptr(integer p) { return (link(p+2)); }
inline decltype(auto) best_ins_ptr(integer p) { return (info(p+2)); }
inline decltype(auto) page_goal() { return (page_so_far[0]); }
inline decltype(auto) page_total() { return (page_so_far[1]); }
inline decltype(auto) page_shrink() { return (page_so_far[6]); }
inline decltype(auto) page_depth() { return (page_so_far[7]); }
// Reads the tail of the outermost nest level, nest[0], not the current tail().
inline decltype(auto) contrib_tail() { return (nest[0].tail_field); }
// True for cur_fam from 0 to 15; -1 or 16 is out of range.
inline decltype(auto) fam_in_range() { return (((cur_fam()>=0)&&(cur_fam()<16))); }
// The language sits in the link half of word p+1, the left and right minimums in its type and
// subtype bytes.
inline decltype(auto) what_lang(integer p) { return (link(p+1)); }
inline decltype(auto) what_lhm(integer p) { return (type(p+1)); }
inline decltype(auto) what_rhm(integer p) { return (subtype(p+1)); }
// write_tokens and write_stream share word p+1; open_name uses the same link half as write_tokens,
// and open_area and open_ext split word p+2.
inline decltype(auto) write_tokens(integer p) { return (link(p+1)); }
inline decltype(auto) write_stream(integer p) { return (info(p+1)); }
inline decltype(auto) open_name(integer p) { return (link(p+1)); }
inline decltype(auto) open_area(integer p) { return (info(p+2)); }
inline decltype(auto) open_ext(integer p) { return (link(p+2)); }

}  // namespace texwx
